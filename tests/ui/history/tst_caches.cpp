#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "ContentKindCache.h"
#include "DecodedImageCache.h"
#include "ItemDisplay.h"
#include "ThumbnailCache.h"
#include "ThumbnailImageProvider.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QThread>

using namespace historytest;

namespace {

ClipboardItemPtr imageClip(const QByteArray &bytes)
{
    ClipboardItem::Values v;
    v.type = ClipboardType::image;
    v.content = bytes;
    v.preview = QStringLiteral("Image");
    v.size = bytes.size();
    return std::make_shared<ClipboardItem>(v);
}

QByteArray png(int w, int h, QColor left = Qt::red, QColor right = Qt::blue)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(left);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixelColor(x, y, right);
    return encodedImage(image, "PNG");
}

// The thumbnail once it has been made.
QImage waitForThumbnail(const ClipboardItem &clip)
{
    ThumbnailCache &cache = ThumbnailCache::shared();
    QSignalSpy ready(&cache, &ThumbnailCache::thumbnailReady);
    QImage image = cache.thumbnail(clip);
    if (image.isNull() && ready.wait(5000))
        image = cache.thumbnail(clip);
    return image;
}

} // namespace

// The per-clip caches: keyed by id and revision, bounded, decoding off the
// main thread.
class TestClipCaches : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contentKindFollowsEveryChange()
    {
        auto clip = textClip(QStringLiteral("plain words"));
        ContentKindCache &kinds = ContentKindCache::shared();
        QCOMPARE(kinds.kind(*clip), QBContentKind(QBContentKind::text));
        clip->setFileExtension(QStringLiteral("py"));  // same size
        QCOMPARE(kinds.kind(*clip), QBContentKind(QBContentKind::code));
        clip->setType(QStringLiteral("link"));
        QCOMPARE(kinds.kind(*clip), QBContentKind(QBContentKind::link));
        clip->setType(QStringLiteral("sticker"));  // unknown names read as text
        QCOMPARE(kinds.kind(*clip), QBContentKind(QBContentKind::code));
    }

    void detectorKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");  // empty: none
        QTest::newRow("card") << "4111 1111 1111 1111" << "creditCard";
        QTest::newRow("e-mail") << "  ada@example.org\n" << "email";
        QTest::newRow("private IPv4 address") << "192.168.1.44" << "privateIP";
        QTest::newRow("phone number") << "+49 30 1234567" << "phone";
        QTest::newRow("API token") << "ghp_a8Kd9s7Fq2Lm4Np6Rt8Vx0Zb3Cd5Ef7Gh9Jk" << "apiKey";
        QTest::newRow("tracking link is never a tile") << "https://shop.example/p?utm_source=news" << "";
        QTest::newRow("prose") << "see you tomorrow" << "";
        QTest::newRow("empty") << "" << "";
    }
    void detectorKind()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        const auto clip = textClip(text);
        const std::optional<DetectorKind> found = DetectorKindCache::shared().kind(*clip);
        QCOMPARE(found ? found->rawValue() : QString(), kind);
        const ItemDisplay::Tile tile = ItemDisplay::tile(*clip);
        QCOMPARE(tile.style == ItemDisplay::Tile::Style::detector, !kind.isEmpty());
    }

    void detectorKindFollowsAnEditOfTheSameSize()
    {
        auto clip = textClip(QStringLiteral("call me maybe"));
        QVERIFY(!DetectorKindCache::shared().kind(*clip));
        clip->setContent("a@example.org");
        QCOMPARE(clip->size(), qint64(13));
        QCOMPARE(DetectorKindCache::shared().kind(*clip), std::optional<DetectorKind>(DetectorKind::email));
    }

    void largeClipsAreScannedOnTheirPreview()
    {
        ClipboardItem::Values v;
        v.content = QByteArray(20000, 'x') + " ada@example.org";
        v.preview = QStringLiteral("nothing here");
        v.size = v.content.size();
        QVERIFY(!DetectorKindCache::detect(ClipboardItem(v)));
        v.preview = QStringLiteral("ada@example.org");
        QCOMPARE(DetectorKindCache::detect(ClipboardItem(v)), std::optional<DetectorKind>(DetectorKind::email));
    }

    void thumbnails_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide, enlarged") << 40 << 20;
        QTest::newRow("one pixel") << 1 << 1;
        QTest::newRow("large, decoded small") << 3000 << 2000;
        QTest::newRow("tall") << 50 << 900;
    }
    void thumbnails()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const auto clip = imageClip(png(width, height));
        QVERIFY(ThumbnailCache::shared().thumbnail(*clip).isNull());  // made off the main thread
        const QImage thumb = waitForThumbnail(*clip);
        QCOMPARE(thumb.size(), QSize(ThumbnailCache::edge, ThumbnailCache::edge));
        if (width > 1) {
            // Cropped to the centre: both halves of a wide image show.
            QCOMPARE(thumb.pixelColor(2, 48).red(), 255);
            QCOMPARE(thumb.pixelColor(93, 48).blue(), 255);
        }
        const ItemDisplay::Tile tile = ItemDisplay::tile(*clip);
        QCOMPARE(tile.style, ItemDisplay::Tile::Style::thumbnail);
        QVERIFY(ThumbnailImageProvider().requestImage(
                    ThumbnailImageProvider::source(*clip).section(u'/', 3), nullptr, {}) == thumb);
    }

    void listRowsShowThumbnailsOnceMade()
    {
        HistoryHarness h;
        ClipboardItem::Values v;
        v.type = ClipboardType::image;
        v.content = png(30, 20);
        v.preview = QStringLiteral("Image");
        v.size = v.content.size();
        const auto clip = h.store_({std::make_shared<ClipboardItem>(v)}).first();
        h.setup();
        HistoryListModel &model = *h.vm->items();
        QCOMPARE(model.data(model.index(0), HistoryListModel::TileStyleRole).value<ClipListModel::TileStyle>(),
                 ClipListModel::TileStyle::Type);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(changed.wait(5000));
        QCOMPARE(model.data(model.index(0), HistoryListModel::TileStyleRole).value<ClipListModel::TileStyle>(),
                 ClipListModel::TileStyle::Thumbnail);
        QCOMPARE(model.data(model.index(0), HistoryListModel::TileThumbnailRole).toString(),
                 ThumbnailImageProvider::source(*h.mine(clip)));
    }

    // Code and colours read in the monospaced font; their tiles by style.
    void listRowsByKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("monospaced");
        QTest::addColumn<ClipListModel::TileStyle>("tile");
        QTest::newRow("plain text") << "plainText" << "plain words" << "" << false << ClipListModel::TileStyle::Type;
        QTest::newRow("code") << "plainText" << "print(name)" << "py" << true << ClipListModel::TileStyle::Type;
        QTest::newRow("colour") << "color" << "#3a7" << "" << true << ClipListModel::TileStyle::Swatch;
        QTest::newRow("link") << "link" << "https://example.org" << "" << false << ClipListModel::TileStyle::Type;
        QTest::newRow("secret") << "plainText" << "sk_live_4eC39HqLyjWDarjtT1zdp7dc" << "" << false
                                << ClipListModel::TileStyle::Detector;
    }
    void listRowsByKind()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, extension);
        auto clip = textClip(text);
        clip->setType(type);
        if (!extension.isEmpty())
            clip->setFileExtension(extension);
        HistoryHarness h;
        h.store_({clip});
        h.setup();
        HistoryListModel &model = *h.vm->items();
        QCOMPARE(model.rowCount(), 1);
        QTEST(model.data(model.index(0), HistoryListModel::MonospacedRole).toBool(), "monospaced");
        QTEST(model.data(model.index(0), HistoryListModel::TileStyleRole).value<ClipListModel::TileStyle>(), "tile");
    }

    void undecodableImagesAreNotRetried()
    {
        const auto clip = imageClip("not an image at all");
        ThumbnailCache &cache = ThumbnailCache::shared();
        QSignalSpy ready(&cache, &ThumbnailCache::thumbnailReady);
        QVERIFY(cache.thumbnail(*clip).isNull());
        QVERIFY(ready.wait(5000));
        QVERIFY(cache.thumbnail(*clip).isNull());
        // Any decode started again has ended and been handed back.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ItemDisplay::tile(*clip).style, ItemDisplay::Tile::Style::type);
        // A changed clip is tried again.
        clip->setContent(png(4, 4));
        QVERIFY(!waitForThumbnail(*clip).isNull());
    }

    void aChangedImageKeepsItsOldThumbnailUntilTheNewOne()
    {
        const auto clip = imageClip(png(10, 10, Qt::red, Qt::red));
        QCOMPARE(waitForThumbnail(*clip).pixelColor(48, 48), QColor(Qt::red));
        clip->setContent(png(10, 10, Qt::green, Qt::green));
        QCOMPARE(ThumbnailCache::shared().thumbnail(*clip).pixelColor(48, 48), QColor(Qt::red));
        QTRY_COMPARE(ThumbnailCache::shared().thumbnail(*clip).pixelColor(48, 48), QColor(Qt::green));
    }

    void theCacheIsBoundedByBytes()
    {
        ThumbnailCache &cache = ThumbnailCache::shared();
        const qint64 one = qint64(ThumbnailCache::edge) * ThumbnailCache::edge * 4;
        cache.setMaxCost(2 * one);
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 3; ++i) {
            clips.append(imageClip(png(5 + i, 5)));
            QVERIFY(!waitForThumbnail(*clips.last()).isNull());
        }
        QVERIFY(cache.peek(clips[0]->id()).isNull());
        QVERIFY(!cache.peek(clips[2]->id()).isNull());
        cache.setMaxCost(16 * 1024 * 1024);
    }

    void swatchTile()
    {
        ClipboardItem::Values v;
        v.type = ClipboardType::color;
        v.content = "#3a7";
        v.preview = QStringLiteral("#3a7");
        v.size = 4;
        const ItemDisplay::Tile tile = ItemDisplay::tile(ClipboardItem(v));
        QCOMPARE(tile.style, ItemDisplay::Tile::Style::swatch);
        QCOMPARE(tile.color, QColor(0x33, 0xaa, 0x77));
        v.content = "\xff";  // no readable value: the type tile
        QCOMPARE(ItemDisplay::tile(ClipboardItem(v)).style, ItemDisplay::Tile::Style::type);
    }

    // A slow decode of an older revision that ends after the newer one was
    // asked for and made is dropped: the newer image stays.
    void aLateDecodeOfAnOlderRevisionIsDropped()
    {
        QObject owner;
        QStringList finished;
        DecodedImageCache<QString> cache(&owner, 1024 * 1024, [&](const QString &key) { finished.append(key); });
        using State = DecodedImageCache<QString>::State;
        const auto filled = [](QColor color) {
            QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(color);
            return image;
        };
        // The two decodes run side by side.
        QThreadPool &pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(std::max(2, threads));
        const auto restore = qScopeGuard([&] { pool.setMaxThreadCount(threads); });
        auto release = std::make_shared<QSemaphore>();
        const auto unblock = qScopeGuard([release] { release->release(); });
        QCOMPARE(cache.request(QStringLiteral("k"), 1, [&] {
            return [release, image = filled(Qt::red)] {
                release->acquire();
                return image;
            };
        }), State::loading);
        QCOMPARE(cache.request(QStringLiteral("k"), 2, [&] { return [image = filled(Qt::green)] { return image; }; }),
                 State::loading);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(cache.peek(QStringLiteral("k")).pixelColor(0, 0), QColor(Qt::green));
        release->release();
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(finished.size(), 1);
        QImage image;
        QCOMPARE(cache.request(QStringLiteral("k"), 2, [] { return [] { return QImage(); }; }, &image), State::ready);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(cache.decodeCount(), 2);
    }
};

QB_TEST(TestClipCaches)
#include "tst_caches.moc"
