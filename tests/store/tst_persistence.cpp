#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "Dates.h"
#include "PersistenceService.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace {
const QDateTime base(QDate(2024, 5, 1), QTime(12, 0));

QImage noise(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, rng.generate());
    return image;
}
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

class TestPersistenceService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { UserDefaults::standard().clear(); }

    void trimToTheItemLimit_data()
    {
        QTest::addColumn<QVariant>("maxItems");  // invalid: the key is absent
        QTest::addColumn<int>("unpinned");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<int>("remainingUnpinned");
        QTest::newRow("over the limit") << QVariant(250) << 300 << 40 << 250;
        QTest::newRow("exactly the limit") << QVariant(250) << 250 << 0 << 250;
        QTest::newRow("absent") << QVariant() << 30 << 0 << 30;
        QTest::newRow("zero") << QVariant(0) << 30 << 0 << 30;
        QTest::newRow("negative") << QVariant(-5) << 30 << 0 << 30;
        QTest::newRow("value the settings do not offer") << QVariant(10) << 30 << 5 << 10;
        // A value of another kind is no limit: it never trims to one clip.
        QTest::newRow("bool") << QVariant(true) << 30 << 0 << 30;
        QTest::newRow("bool as file text") << QVariant(QStringLiteral("true")) << 30 << 0 << 30;
        QTest::newRow("fraction") << QVariant(1.9) << 30 << 0 << 30;
        QTest::newRow("fraction as file text") << QVariant(QStringLiteral("1.9")) << 30 << 0 << 30;
        QTest::newRow("limit as file text") << QVariant(QStringLiteral("10")) << 30 << 0 << 10;
        QTest::newRow("all pinned") << QVariant(250) << 0 << 400 << 0;
    }
    void trimToTheItemLimit()
    {
        QFETCH(QVariant, maxItems);
        QFETCH(int, unpinned);
        QFETCH(int, pinned);
        QFETCH(int, remainingUnpinned);
        if (maxItems.isValid())
            UserDefaults::standard().set(QStringLiteral("maxItems"), maxItems);
        TempStore store;
        ModelContext context(*store.container);
        // Pinned clips are the oldest of all, and still stay.
        for (int i = 0; i < pinned; ++i) {
            auto clip = textClip(QStringLiteral("pinned %1").arg(i), base.addDays(-1000 + i));
            clip->setIsPinned(true);
            context.insert(clip);
        }
        for (int i = 0; i < unpinned; ++i)
            context.insert(textClip(QString::number(i), base.addSecs(i)));
        context.save();

        QSignalSpy saves(&context, &ModelContext::didSave);
        PersistenceService(context).cleanupOldItems();
        QCOMPARE(saves.size(), remainingUnpinned < unpinned ? 1 : 0);

        ModelContext reader(*store.container);
        FetchDescriptor<ClipboardItem> d;
        d.predicate = ClipboardItem::Fields::isPinned == false;
        d.sortBy = {ClipboardItem::Fields::timestamp};
        const auto left = reader.fetch(d);
        QCOMPARE(left.size(), remainingUnpinned);
        if (!left.isEmpty())
            QCOMPARE(left.first()->preview(), QString::number(unpinned - remainingUnpinned));
        d.predicate = ClipboardItem::Fields::isPinned == true;
        QCOMPARE(reader.fetchCount(d), pinned);
    }

    void retentionCountsCalendarDays()
    {
        // Tests run in Europe/Berlin: 30 days before 15 April crosses the
        // change to summer time, so the cut-off is 12:00, not 11:00.
        const QDateTime now(QDate(2024, 4, 15), QTime(12, 0));
        Clock::setNowFunction([now] { return now; });
        const QDateTime cutoff(QDate(2024, 3, 16), QTime(12, 0));
        TempStore store;
        ModelContext context(*store.container);
        context.insert(textClip(QStringLiteral("at the cut-off"), cutoff));
        context.insert(textClip(QStringLiteral("one second older"), cutoff.addSecs(-1)));
        context.insert(textClip(QStringLiteral("an hour older"), cutoff.addSecs(-3600)));
        auto pinned = textClip(QStringLiteral("pinned"), cutoff.addDays(-400));
        pinned->setIsPinned(true);
        context.insert(pinned);
        context.save();

        qbtest::DiagnosticsCapture out;
        PersistenceService service(context);
        service.deleteItemsOlderThan(30);
        QCOMPARE(out.lines(), QStringList{QStringLiteral("Deleted 2 items older than 30 days")});
        QCOMPARE(previews(service.fetchAllItems()), (QStringList{"at the cut-off", "pinned"}));

        out.clear();
        QSignalSpy saves(&context, &ModelContext::didSave);
        service.deleteItemsOlderThan(30);
        QVERIFY(out.lines().isEmpty());
        QCOMPARE(saves.size(), 0);
        Clock::setNowFunction({});
    }

    void duplicateCandidatesAreNewestOfOneType()
    {
        TempStore store;
        ModelContext context(*store.container);
        for (int i = 0; i < 6; ++i)
            context.insert(textClip(QString::number(i), base.addSecs(i), i % 2 ? ClipboardType::link : ClipboardType::plainText));
        context.save();
        QCOMPARE(previews(PersistenceService(context).fetchRecentDuplicateCandidates(QStringLiteral("link"), 2)),
                 (QStringList{"5", "3"}));
        QVERIFY(PersistenceService(context).fetchRecentDuplicateCandidates(QStringLiteral("Link"), 10).isEmpty());
    }

    void pinAndContentChangesAreSaved()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto older = textClip(QStringLiteral("older"), base);
        context.insert(older);
        context.insert(textClip(QStringLiteral("newer"), base.addSecs(60)));
        context.save();
        PersistenceService service(context);
        QSignalSpy saves(&context, &ModelContext::didSave);
        service.togglePin(*older);
        service.togglePin(*older);
        QCOMPARE(saves.size(), 2);
        QCOMPARE(older->isPinned(), false);

        service.updateItemContent(*older, QByteArray("{\\rtf1 x}"), ClipboardType::richText);
        ModelContext reader(*store.container);
        const auto top = PersistenceService(reader).fetchAllItems().first();
        QCOMPARE(top->id(), older->id());
        QCOMPARE(top->type(), QStringLiteral("richText"));
        QCOMPARE(top->content(), QByteArray("{\\rtf1 x}"));
        // Preview and size follow the new content.
        QCOMPARE(top->preview(), QStringLiteral("x"));
        QCOMPARE(top->size(), qint64(9));
    }

    void compressImage_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QByteArray>("format");  // empty: nothing comes back
        QTest::addColumn<bool>("fits");
        QImage small(32, 32, QImage::Format_ARGB32);
        small.fill(Qt::transparent);
        QTest::newRow("PNG within the budget") << small << qint64(1000000) << QByteArray("png") << true;
        QTest::newRow("JPEG when PNG is too big") << noise(256) << qint64(150000) << QByteArray("jpeg") << true;
        QTest::newRow("last JPEG although over the budget") << noise(256) << qint64(100) << QByteArray("jpeg") << false;
        QTest::newRow("null image") << QImage() << qint64(1000000) << QByteArray() << false;
    }
    void compressImage()
    {
        QFETCH(QImage, image);
        QFETCH(qint64, budget);
        QFETCH(QByteArray, format);
        QFETCH(bool, fits);
        const auto bytes = PersistenceService::compressImage(image, budget);
        QCOMPARE(bytes.has_value(), !format.isEmpty());
        if (!bytes)
            return;
        QBuffer buffer(const_cast<QByteArray *>(&*bytes));
        QCOMPARE(QImageReader(&buffer).format(), format);
        QCOMPARE(bytes->size() <= budget, fits);
        if (!fits) {
            // The eighth attempt, at quality 0.1.
            QByteArray lowest;
            QBuffer out(&lowest);
            out.open(QIODevice::WriteOnly);
            QImageWriter writer(&out, "jpeg");
            writer.setQuality(10);
            writer.write(image);
            QCOMPARE(bytes->size(), lowest.size());
        }
    }

    void compressEncodedImageRefusesBadInput()
    {
        QVERIFY(!PersistenceService::compressImage(QByteArray("not an image"), 1000000));
        // A PNG header that claims 50000 × 50000 pixels is refused before decoding.
        QByteArray header;
        QBuffer buffer(&header);
        buffer.open(QIODevice::WriteOnly);
        QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
        header[16] = 0, header[17] = 0, header[18] = char(0xC3), header[19] = 0x50;  // width 50000
        header[20] = 0, header[21] = 0, header[22] = char(0xC3), header[23] = 0x50;  // height 50000
        const quint32 crc = crc32(header.mid(12, 17));
        for (int i = 0; i < 4; ++i)
            header[29 + i] = char(crc >> (24 - 8 * i));
        QVERIFY(QImageReader(new QBuffer(&header, this)).size() == QSize(50000, 50000));
        QVERIFY(!PersistenceService::compressImage(header, 1000000));
        QByteArray ok;
        QBuffer okBuffer(&ok);
        okBuffer.open(QIODevice::WriteOnly);
        noise(16).save(&okBuffer, "BMP");
        QVERIFY(PersistenceService::compressImage(ok, 1000000).has_value());
    }
};

QB_TEST(TestPersistenceService)
#include "tst_persistence.moc"
