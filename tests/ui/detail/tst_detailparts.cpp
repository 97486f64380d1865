// The parts of the detail pane under and around the preview: the card view's
// brands and number, the info line, the metadata table, the tags row, the
// image's recognised text, the file thumbnail, the video clock and the
// action bar.

#include "../clips/ClipsTestSupport.h"

#include "CardBrand.h"
#include "DetailDisplay.h"
#include "DetailFormat.h"
#include "DetailTestSupport.h"
#include "DetailViewModel.h"
#include "Dates.h"
#include "FileThumbnail.h"
#include "ItemDisplay.h"
#include "PreviewImageCache.h"
#include "TagManager.h"
#include "TargetAppTracker.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <limits>

using namespace clipstest;

namespace {

// A PNG with tEXt chunks as the desktop's thumbnailers write them (Qt's own
// writer cannot write keys with a colon).
QByteArray pngWithText(const QImage &image, const QList<std::pair<QByteArray, QByteArray>> &texts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto crc32 = [](const QByteArray &data) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char c : data) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xFFFFFFFFu;
    };
    auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    QByteArray chunks;
    for (const auto &[key, value] : texts) {
        const QByteArray body = QByteArray("tEXt") + key + '\0' + value;
        chunks += be32(quint32(body.size() - 4)) + body + be32(crc32(body));
    }
    // After the signature (8 bytes) and IHDR (25 bytes).
    return bytes.left(33) + chunks + bytes.mid(33);
}

ClipboardItemPtr imageClip()
{
    ClipboardItem::Values v;
    v.type = ClipboardType::image;
    v.content = png({64, 32});
    v.size = v.content.size();
    v.preview = QStringLiteral("Image");
    return std::make_shared<ClipboardItem>(v);
}

ClipboardItemPtr fileClip(const QString &path, const QString &extension)
{
    auto clip = makeClip(Clip(path).of(ClipboardType::file).from(QStringLiteral("Files")));
    clip->setSourceFilePath(path);
    clip->setFileExtension(extension);
    return clip;
}

struct PaneHarness : PaneClipsHarness {
    FakePasteCapability trust;
    ScopedService<PasteCapability> pc{&trust};
    std::unique_ptr<DetailViewModel> detail;

    explicit PaneHarness(bool withMonitor = false) : PaneClipsHarness(withMonitor)
    {
        detail = std::make_unique<DetailViewModel>(source.get(), &source->actions);
    }

    ClipboardItemPtr show(const ClipboardItemPtr &clip)
    {
        store_({clip});
        source->read();
        detail->setClipId(clip->id().toString(QUuid::WithoutBraces));
        return mine(clip);
    }
    QStringList rows() const
    {
        QStringList out;
        for (const auto &row : detail->preview()->metadata()->rows())
            out.append(row.label + u'=' + row.value);
        return out;
    }
};

} // namespace

class TestCardBrands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void brandFromLeadingDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("brand");
        QTest::newRow("visa with spaces") << "4111 1111 1111 1111" << "visa";
        QTest::newRow("visa with dashes") << "4111-1111-1111-1111" << "visa";
        QTest::newRow("visa of 13 digits") << "4222222222222" << "visa";
        QTest::newRow("51") << "5105105105105100" << "mastercard";
        QTest::newRow("55") << "5555555555554444" << "mastercard";
        QTest::newRow("2221") << "2221000000000009" << "mastercard";
        QTest::newRow("2720") << "2720990000000000" << "mastercard";
        QTest::newRow("2721") << "2721000000000000" << "other";
        QTest::newRow("50") << "5000000000000000" << "other";
        QTest::newRow("56") << "5600000000000000" << "other";
        QTest::newRow("34") << "340000000000009" << "amex";
        QTest::newRow("37 of 16 digits") << "3782822463100051" << "amex";
        QTest::newRow("6011") << "6011111111111117" << "discover";
        QTest::newRow("65") << "6500000000000000" << "discover";
        QTest::newRow("644") << "6440000000000000" << "discover";
        QTest::newRow("649") << "6490000000000000" << "discover";
        QTest::newRow("6012") << "6012000000000000" << "other";
        QTest::newRow("643") << "6430000000000000" << "other";
        QTest::newRow("a single 5") << "5" << "other";
        QTest::newRow("no digits") << "card" << "other";
        QTest::newRow("Arabic-Indic numerals") << QString::fromUtf8("٤١١١") << "other";
    }
    void brandFromLeadingDigits()
    {
        QFETCH(QString, number);
        QFETCH(QString, brand);
        QCOMPARE(CardBrands::rawValue(CardBrands::brand(number)), brand);
    }

    void numberAsShown_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<QString>("shown");
        const QString dot4 = QString(4, QChar(0x2022));
        QTest::newRow("visa revealed") << "4111-1111-1111-1234" << true << "4111  1111  1111  1234";
        QTest::newRow("visa masked") << "4111 1111 1111 1234" << false
                                     << dot4 + "  " + dot4 + "  " + dot4 + "  1234";
        QTest::newRow("amex revealed") << "378282246310005" << true << "3782  822463  10005";
        QTest::newRow("amex masked shows four of five")
            << "378282246310005" << false << dot4 + "  " + QString(6, QChar(0x2022)) + "  0005";
        QTest::newRow("amex of 16 digits groups 15") << "3782822463100051" << true << "3782  822463  10005";
        QTest::newRow("amex of 16 masked ends with the last four of all")
            << "3782822463100051" << false << dot4 + "  " + QString(6, QChar(0x2022)) + "  0051";
        QTest::newRow("four digits stay unmasked") << "1234" << false << "1234";
        QTest::newRow("five digits") << "12345" << false << dot4 + "  5";
        QTest::newRow("no digits") << "none" << true << "";
    }
    void numberAsShown()
    {
        QFETCH(QString, number);
        QFETCH(bool, revealed);
        QFETCH(QString, shown);
        QCOMPARE(CardBrands::displayNumber(number, revealed), shown);
    }

    void namesForAssistiveTechnology()
    {
        QCOMPARE(CardBrands::accessibleName(QStringLiteral("4111 1111 1111 1234")), "Visa ending in 1234");
        QCOMPARE(CardBrands::accessibleName(QStringLiteral("37828")), "American Express ending in 7828");
        QCOMPARE(CardBrands::accessibleName(QStringLiteral("none")), "Card ending in ");
    }
};

class TestDetailParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void infoLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("line");
        QTest::newRow("one character") << "a" << "" << false << "1 line · 1 characters";
        QTest::newRow("empty") << "" << "" << false << "1 line · 0 characters";
        QTest::newRow("trailing break counts a line") << "a\nb\n" << "" << false << "3 lines · 4 characters";
        QTest::newRow("CR LF is one break") << "a\r\nb" << "" << false << "2 lines · 3 characters";
        QTest::newRow("every line break") << "a\u000Bb\u000Cc\u2028d\u2029e\u0085f" << "" << false
                                          << "6 lines · 11 characters";
        QTest::newRow("characters, not code units") << QString::fromUtf8("👍🏽é") << "" << false
                                                    << "1 line · 2 characters";
        QTest::newRow("rich text detected as code") << "x = 1" << "Python" << true
                                                    << "1 line · 5 characters · Detected as Python · Rich text";
    }
    void infoLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(bool, rich);
        QFETCH(QString, line);
        QCOMPARE(DetailDisplay::infoLine(text, language.isEmpty() ? std::nullopt : std::optional(language), rich),
                 line);
    }

    void expiresText_data()
    {
        QTest::addColumn<qint64>("msFromNow");  // INT64_MIN: no expiry
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::numeric_limits<qint64>::min() << "Never";
        QTest::newRow("past") << qint64(-5000) << "Expired";
        QTest::newRow("now") << qint64(0) << "Expired";
        QTest::newRow("half a second") << qint64(500) << "In 0 s";
        QTest::newRow("59.9 s") << qint64(59900) << "In 59 s";
        QTest::newRow("60 s") << qint64(60000) << "In 1 min";
        QTest::newRow("3599 s") << qint64(3599000) << "In 59 min";
    }
    void expiresText()
    {
        QFETCH(qint64, msFromNow);
        QFETCH(QString, text);
        const QDateTime now = QDateTime::currentDateTime();
        const std::optional<QDateTime> at = msFromNow == std::numeric_limits<qint64>::min()
                                                ? std::nullopt
                                                : std::optional(now.addMSecs(msFromNow));
        QCOMPARE(DetailDisplay::expiresText(at, now), text);
        // An hour or more away: the long date.
        QVERIFY(DetailDisplay::expiresText(now.addSecs(7200), now).contains(QStringLiteral(" at ")));
    }

    // Which rows each kind of clip gets, and their values.
    void metadataRows_data()
    {
        QTest::addColumn<ClipboardItemPtr>("clip");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("labels");
        const QDateTime when = QDateTime::currentDateTime().addDays(-3);

        auto text = makeClip(Clip(QStringLiteral("héllo")).from(QStringLiteral("Firefox")).at(when));
        QTest::newRow("text") << text << "text"
                              << QStringList{"Source app", "First copied", "Length", "Expires"};
        auto counted = makeClip(Clip(QStringLiteral("x")).copied(2).at(when));
        counted->setLastCopyDate(QDateTime::currentDateTime().addSecs(-300));
        QTest::newRow("copied, no app") << counted << "text" << QStringList{"First copied", "Copied", "Length", "Expires"};
        auto file = fileClip(QDir::homePath() + QStringLiteral("/Documents/a.pdf"), QStringLiteral("pdf"));
        QTest::newRow("file") << file << "file"
                              << QStringList{"Source app", "First copied", "Location", "Size", "Expires"};
        auto noPath = makeClip(Clip(QStringLiteral("a.pdf")).of(ClipboardType::file));
        QTest::newRow("file without path") << noPath << "file" << QStringList{"First copied", "Size", "Expires"};
        const QString documents = QDir::homePath() + QStringLiteral("/Documents/");
        auto files = fileClip(documents + QStringLiteral("a.pdf"), QStringLiteral("pdf"));
        files->setContent((documents + QStringLiteral("a.pdf\n") + documents + QStringLiteral("b.txt")).toUtf8());
        QTest::newRow("two files")
            << files << "file" << QStringList{"Source app", "First copied", "Files", "Location", "Size", "Expires"};
        auto apart = fileClip(QStringLiteral("/srv/a.pdf"), QStringLiteral("pdf"));
        apart->setContent("/srv/a.pdf\n/tmp/b.txt");
        QTest::newRow("two files apart")
            << apart << "file" << QStringList{"Source app", "First copied", "Files", "Size", "Expires"};
        auto colour = makeClip(Clip(QStringLiteral("#FF0000")).of(ClipboardType::color).from(QString()));
        QTest::newRow("colour, empty app name") << colour << "color"
                                                << QStringList{"Source app", "First copied", "Expires"};
    }
    void metadataRows()
    {
        QFETCH(ClipboardItemPtr, clip);
        QFETCH(QString, kind);
        QFETCH(QStringList, labels);
        const auto rows = DetailDisplay::metadataRows(*clip, *QBContentKind::fromRawValue(kind),
                                                      QDateTime::currentDateTime());
        QStringList got;
        for (const auto &row : rows)
            got.append(row.label);
        QCOMPARE(got, labels);
        for (const auto &row : rows) {
            if (row.label == u"Length")
                QCOMPARE(row.value, QStringLiteral("%1 characters").arg(clip->getContentAsString()->size()));
            if (row.label == u"Location")
                QCOMPARE(row.value, ItemDisplay::fileCount(*clip) > 1 ? QStringLiteral("~/Documents") : QStringLiteral("~/Documents/a.pdf"));
            if (row.label == u"Files")
                QCOMPARE(row.value, QStringLiteral("2 files"));
            if (row.label == u"Copied")
                QCOMPARE(row.value, QStringLiteral("2 times · last 5 min ago"));
            if (row.label == u"Expires")
                QCOMPARE(row.value, QStringLiteral("Never"));
        }
    }

    void copiedOnceWithoutDate()
    {
        auto clip = makeClip(Clip(QStringLiteral("x")).copied(1));
        const auto rows = DetailDisplay::metadataRows(*clip, QBContentKind::text, QDateTime::currentDateTime());
        QCOMPARE(rows.at(1), (DetailDisplay::MetadataRow{QStringLiteral("Copied"), QStringLiteral("1 time")}));
    }

    void pasteTitle_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("wide");
        QTest::addColumn<QString>("narrow");
        QTest::newRow("text to Firefox") << false << "Firefox" << "Paste to Firefox" << "Paste";
        QTest::newRow("image") << true << "GIMP" << "Paste image to GIMP" << "Paste image";
        QTest::newRow("no target") << false << "" << "Paste" << "Paste";
        QTest::newRow("14 characters whole") << false << "ABCDEFGHIJKLMN" << "Paste to ABCDEFGHIJKLMN" << "Paste";
        QTest::newRow("20 characters cut") << false << "ABCDEFGHIJKLMNOPQRST"
                                           << QString::fromUtf8("Paste to ABCDEFGHIJKLM…") << "Paste";
    }
    void pasteTitle()
    {
        QFETCH(bool, image);
        QFETCH(QString, target);
        QFETCH(QString, wide);
        QFETCH(QString, narrow);
        QCOMPARE(DetailDisplay::pasteTitle(image, target, true), wide);
        QCOMPARE(DetailDisplay::pasteTitle(image, target, false), narrow);
    }

    void confidence()
    {
        QCOMPARE(DetailDisplay::confidenceText(0.999f), QStringLiteral("99% confidence"));
        QCOMPARE(DetailDisplay::confidenceText(1.0f), QStringLiteral("100% confidence"));
        QCOMPARE(DetailDisplay::confidenceText(0.0f), QStringLiteral("0% confidence"));
        QCOMPARE(DetailDisplay::confidenceText(0.29f), QStringLiteral("29% confidence"));
        QCOMPARE(DetailDisplay::confidenceText(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
        QCOMPARE(DetailDisplay::confidenceText(std::nullopt), std::nullopt);
    }

    void playbackTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0:00";
        QTest::newRow("0.9") << 0.9 << "0:00";
        QTest::newRow("59.9") << 59.9 << "0:59";
        QTest::newRow("60") << 60.0 << "1:00";
        QTest::newRow("3725") << 3725.0 << "62:05";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0:00";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00";
    }
    void playbackTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(DetailFormat::formatTime(seconds), text);
    }

    // Sizes come out in pixels, as all other text is set: a run's points
    // count as pixels, small runs are raised to 13 in their own face, runs
    // without a font become 13-pixel monospaced, a face without a size takes
    // the document's 13 pixels; larger runs and colours stay.
    void richTextIsRefonted()
    {
        const QString html = QStringLiteral(
            "<p><span style=\"font-family:Serif; font-size:9pt; color:#ff0000\">nine</span>"
            "<span style=\"font-family:Serif; font-size:11pt\">eleven</span>"
            "<span style=\"font-family:Serif; font-size:12pt\">twelve</span>"
            "<span style=\"font-family:Serif; font-size:10.5pt\">half</span>"
            "<span style=\"font-family:Serif; font-size:20pt\">twenty</span>"
            "<span style=\"font-family:Serif; font-size:8px\">eightpx</span>"
            "<span style=\"font-family:Serif\">serif</span>plain</p>");
        QTextDocument out;
        out.setHtml(DetailFormat::prepareRichText(html));
        auto formatOf = [&](const QString &word) {
            QTextCursor cursor = out.find(word);
            return cursor.charFormat();
        };
        const QList<std::pair<QString, int>> sizes{{QStringLiteral("nine"), 13},   {QStringLiteral("eleven"), 13},
                                                   {QStringLiteral("twelve"), 12}, {QStringLiteral("half"), 13},
                                                   {QStringLiteral("twenty"), 20}, {QStringLiteral("eightpx"), 13},
                                                   {QStringLiteral("serif"), 13},  {QStringLiteral("plain"), 13}};
        for (const auto &[word, pixels] : sizes) {
            const QTextCharFormat format = formatOf(word);
            QVERIFY2(!format.hasProperty(QTextFormat::FontPointSize), qPrintable(word));
            QCOMPARE(format.intProperty(QTextFormat::FontPixelSize), pixels);
        }
        QCOMPARE(formatOf(QStringLiteral("nine")).foreground().color(), QColor(Qt::red));
        QCOMPARE(formatOf(QStringLiteral("nine")).fontFamilies().toStringList().value(0), QStringLiteral("Serif"));
        QCOMPARE(formatOf(QStringLiteral("plain")).fontFamilies().toStringList().value(0),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }

    // A table whose cells draw its lines (as a word processor writes it) gets
    // a border of its own in their colour, which the text view draws; one
    // without lines, or with a border already, stays as it is.
    void tableLinesDrawnByCellsAreKept_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<qreal>("border");
        QTest::addColumn<QColor>("color");
        const QString cells = QStringLiteral("<tr><td style=\"border: 1px solid #336699\">a</td>"
                                             "<td style=\"border-top: none; border-bottom: 1px solid #336699\">b</td></tr>");
        QTest::newRow("cells with lines") << QStringLiteral("<table cellspacing=\"0\">") + cells + QStringLiteral("</table>")
                                          << 1.0 << QColor(0x33, 0x66, 0x99);
        QTest::newRow("inside another table")
            << QStringLiteral("<table><tr><td><table cellspacing=\"0\">") + cells + QStringLiteral("</table></td></tr></table>")
            << 1.0 << QColor(0x33, 0x66, 0x99);
        QTest::newRow("no lines") << QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>") << 0.0 << QColor();
        QTest::newRow("a border of its own")
            << QStringLiteral("<table border=\"3\">") + cells + QStringLiteral("</table>") << 3.0 << QColor();
    }
    void tableLinesDrawnByCellsAreKept()
    {
        QFETCH(QString, html);
        QFETCH(qreal, border);
        QFETCH(QColor, color);
        QTextDocument out;
        out.setHtml(DetailFormat::prepareRichText(html));
        QTextTable *table = nullptr;
        std::function<void(QTextFrame *)> innermost = [&](QTextFrame *frame) {
            for (QTextFrame *child : frame->childFrames()) {
                if (auto *t = qobject_cast<QTextTable *>(child))
                    table = t;
                innermost(child);
            }
        };
        innermost(out.rootFrame());
        QVERIFY(table);
        QCOMPARE(table->format().border(), border);
        if (color.isValid())
            QCOMPARE(table->format().borderBrush().color(), color);
        QCOMPARE(out.toPlainText().simplified(), QStringLiteral("a b"));
    }
};

class TestDetailPaneParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void metadataModel()
    {
        PaneHarness h;
        QAbstractItemModelTester tester(h.detail->preview()->metadata(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        h.show(makeClip(Clip(QStringLiteral("hello")).from(QStringLiteral("Firefox"))));
        MetadataTableModel *model = h.detail->preview()->metadata();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->data(model->index(0), MetadataTableModel::LabelRole), QVariant("Source app"));
        QCOMPARE(model->data(model->index(0), MetadataTableModel::ValueRole), QVariant("Firefox"));
        QCOMPARE(model->data(model->index(2), MetadataTableModel::LastRole), QVariant(false));
        // The last row draws no hairline.
        QCOMPARE(model->data(model->index(3), MetadataTableModel::LastRole), QVariant(true));
        QVERIFY(h.detail->preview()->showMetadata());
        // An expiry set from the header shows at once.
        h.detail->setExpiry(30);
        QVERIFY(model->data(model->index(3), MetadataTableModel::ValueRole).toString().startsWith(QStringLiteral("In ")));
    }

    // The expiry counts down as the times are read again: only the rows that
    // read differently change, and the count stops once the clip has expired.
    void expiryCountsDown()
    {
        QDateTime now = QDateTime::currentDateTimeUtc();
        Clock::setNowFunction([&now] { return now; });
        const auto resetClock = qScopeGuard([] { Clock::setNowFunction({}); });
        PaneHarness h;
        auto clip = h.show(makeClip(Clip(QStringLiteral("hello")).from(QStringLiteral("Firefox"))));
        DetailPreviewModel *preview = h.detail->preview();
        QVERIFY(!preview->expiryCounting());
        h.detail->setExpiry(30);
        QVERIFY(preview->expiryCounting());
        QCOMPARE(h.rows().last(), QStringLiteral("Expires=In 30 s"));

        QSignalSpy changed(preview->metadata(), &QAbstractItemModel::dataChanged);
        now = now.addMSecs(5500);
        preview->refreshTimes();
        QCOMPARE(h.rows().last(), QStringLiteral("Expires=In 24 s"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 3);
        QVERIFY(preview->expiryCounting());
        preview->refreshTimes();
        QCOMPARE(changed.size(), 1);

        now = now.addSecs(25);
        preview->refreshTimes();
        QCOMPARE(h.rows().last(), QStringLiteral("Expires=Expired"));
        QVERIFY(!preview->expiryCounting());
    }

    // A clip of several files lists each (through the model tester); the
    // first ones get their thumbnails, a missing file none; a clip of one
    // file lists nothing.
    void severalFilesAreListed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath(QStringLiteral("a.png"));
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png({20, 10}));
        }
        const QString missing = dir.filePath(QStringLiteral("gone.txt"));
        const QString other = QStringLiteral("/nowhere/c.pdf");
        PaneHarness h;
        FileListModel *files = h.detail->preview()->files();
        QAbstractItemModelTester tester(files, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto clip = fileClip(picture, QStringLiteral("PNG"));
        clip->setContent((QStringList{picture, missing, other}.join(u'\n')).toUtf8());
        h.show(clip);
        QCOMPARE(h.detail->preview()->previewKind(), DetailStates::PreviewKind::FileList);
        QCOMPARE(files->rowCount(), 3);
        QCOMPARE(files->data(files->index(0), FileListModel::NameRole), QVariant(QStringLiteral("a.png")));
        QCOMPARE(files->data(files->index(2), FileListModel::NameRole), QVariant(QStringLiteral("c.pdf")));
        QCOMPARE(files->data(files->index(2), FileListModel::FolderRole), QVariant(QStringLiteral("/nowhere")));
        QCOMPARE(files->data(files->index(1), FileListModel::ThumbnailStateRole).value<DetailStates::PictureState>(),
                 DetailStates::PictureState::PictureFailed);
        QTRY_COMPARE(files->data(files->index(0), FileListModel::ThumbnailStateRole).value<DetailStates::PictureState>(),
                     DetailStates::PictureState::PictureReady);
        QVERIFY(files->data(files->index(0), FileListModel::ThumbnailSourceRole).toString().startsWith(
            QStringLiteral("image://")));

        // One file: the single file's own preview.
        PaneHarness one;
        one.show(fileClip(picture, QStringLiteral("PNG")));
        QCOMPARE(one.detail->preview()->previewKind(), DetailStates::PreviewKind::File);
        QCOMPARE(one.detail->preview()->files()->rowCount(), 0);
    }

    // Info line and table by kind; a concealed clip has no info line.
    void partsByKind()
    {
        PaneHarness h;
        h.show(makeClip(Clip(QStringLiteral("def f(x):\n    return x\n"))));
        QCOMPARE(h.detail->header()->kind(), QStringLiteral("code"));
        QVERIFY(!h.detail->preview()->showMetadata());
        QVERIFY(h.detail->preview()->infoLine().startsWith(QStringLiteral("3 lines · ")));

        PaneHarness s;
        auto secret = makeClip(Clip(QStringLiteral("ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345")));
        secret->setMaskMode(QStringLiteral("listAndPreviews"));
        s.show(secret);
        QVERIFY(s.detail->concealed());
        QCOMPARE(s.detail->preview()->infoLine(), QString());
        QVERIFY(s.detail->preview()->showMetadata());
        QVERIFY(!s.detail->actionBar()->showTransformButton());
        s.detail->reveal();
        QVERIFY(!s.detail->preview()->infoLine().isEmpty());
        QVERIFY(s.detail->actionBar()->showTransformButton());
    }

    // Tags: added once in any case, 1 to 30 characters, at most ten; the
    // colour goes to every clip with that tag; the store is saved.
    void tags()
    {
        PaneHarness h;
        const auto clip = h.show(makeClip(Clip(QStringLiteral("x")).tagged({QStringLiteral("Work")})));
        DetailViewModel &d = *h.detail;
        d.showSheet(DetailStates::Sheet::AddTag);
        QVERIFY(!d.addTag(QStringLiteral("work"), QStringLiteral("red")));
        QVERIFY(!d.addTag(QStringLiteral("   "), QStringLiteral("red")));
        QVERIFY(!d.addTag(QString(31, u'a'), QStringLiteral("red")));
        QCOMPARE(d.openSheet(), DetailStates::Sheet::AddTag);
        QVERIFY(d.addTag(QStringLiteral("  Ideas "), QStringLiteral("green")));
        QVERIFY(d.openSheet() != DetailStates::Sheet::AddTag);
        QCOMPARE(d.preview()->tags(), (QStringList{"Work", "Ideas"}));
        QCOMPARE(TagManager::shared().color(QStringLiteral("ideas")), TagColor::green);
        // Saved: another context reads it.
        QCOMPARE(h.store.clips().first()->tags(), (QStringList{"Work", "Ideas"}));

        for (int i = 0; i < 7; ++i)
            QVERIFY(d.addTag(QStringLiteral("t%1").arg(i), QStringLiteral("blue")));
        QVERIFY(d.preview()->canAddTag());
        QVERIFY(d.addTag(QStringLiteral("tenth"), QStringLiteral("blue")));
        QVERIFY(!d.preview()->canAddTag());
        QVERIFY(!d.addTag(QStringLiteral("eleventh"), QStringLiteral("blue")));
        d.removeTag(QStringLiteral("t0"));
        QVERIFY(d.preview()->canAddTag());
        QCOMPARE(h.store.clips().first()->tags().size(), 9);
        Q_UNUSED(clip);
    }

    // The recognised-text section: full, recognising or absent.
    void recognisedTextSection_data()
    {
        QTest::addColumn<QString>("text");   // "-" for none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("section");
        QTest::newRow("text while still processing") << "Hello" << "processing" << "OcrRecognised";
        QTest::newRow("processing") << "-" << "processing" << "OcrRecognising";
        QTest::newRow("empty text, completed") << "" << "completed" << "NoOcrSection";
        QTest::newRow("nothing found") << "-" << "noTextFound" << "NoOcrSection";
        QTest::newRow("failed") << "-" << "failed" << "NoOcrSection";
    }
    void recognisedTextSection()
    {
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(QString, section);
        PaneHarness h;
        auto clip = imageClip();
        if (text != u"-")
            clip->setImageTextContent(text);
        clip->setOcrStatus(status);
        h.show(clip);
        QCOMPARE(detailtest::stateName(h.detail->preview()->ocrSection()), section);
        QCOMPARE(h.detail->actionBar()->saveButton(), section == u"OcrRecognised" ? DetailStates::SaveButton::SaveImageText
                                                                                : DetailStates::SaveButton::NoSaveButton);
        QVERIFY(!h.detail->preview()->showMetadata());
        QVERIFY(!h.detail->actionBar()->showTransformButton());
        QCOMPARE(h.detail->actionBar()->pasteShortTitle(), QStringLiteral("Paste image"));
    }

    void recognisedTextDetails()
    {
        PaneHarness h;
        auto clip = imageClip();
        clip->setImageTextContent(QStringLiteral("line one\nline two"));
        clip->setOcrConfidence(0.999f);
        clip->setOcrCodeLanguage(QString());
        clip->setOcrDetectedURLs(QStringList{"https://www.a.example/", "http://b.example", "https://c.example"});
        clip->setOcrDetectedColors(QStringList{"#aabbcc", "#12345", "#000000", "#FFFFFF", "#111111"});
        h.show(clip);
        DetailViewModel &d = *h.detail;
        QCOMPARE(d.preview()->confidenceText(), QStringLiteral("99% confidence"));
        QCOMPARE(d.preview()->ocrLanguage(), QString());
        QCOMPARE(d.preview()->ocrLinks(), (QStringList{"a.example", "b.example"}));
        QCOMPARE(d.preview()->ocrColors(), (QStringList{"#AABBCC", "#12345", "#000000"}));

        // "Copy text" is a copy like any other: the whole text, line breaks included.
        const int writes = h.pasteboard.writeCount;
        d.copyExtractedText();
        QCOMPARE(h.pasteboard.writeCount, writes + 1);
        QCOMPARE(h.pasteboard.textData().value_or(QByteArray()), QByteArray("line one\nline two"));

        // Save text as clip: a new text clip in the history.
        const int before = h.store.clips().size();
        d.saveTextAsClip();
        QCOMPARE(h.store.clips().size(), before + 1);
    }

    // While the image is concealed its recognised text is neither shown in
    // the image-text sheet, copied nor saved as a clip; once revealed it is,
    // and hiding the image again closes the sheet.
    void recognisedTextStaysHiddenWhileConcealed()
    {
        PaneHarness h;
        auto clip = imageClip();
        clip->setImageTextContent(QStringLiteral("the code is 1234"));
        clip->setMaskMode(QStringLiteral("listAndPreviews"));
        h.show(clip);
        DetailViewModel &d = *h.detail;
        QCOMPARE(d.actionBar()->saveButton(), DetailStates::SaveButton::NoSaveButton);
        QVERIFY(!d.header()->canExtractText());
        d.extractText();
        QCOMPARE(d.openSheet(), DetailStates::Sheet::NoSheet);
        const int writes = h.pasteboard.writeCount;
        const int before = h.store.clips().size();
        d.copyExtractedText();
        d.saveTextAsClip();
        QCOMPARE(h.pasteboard.writeCount, writes);
        QCOMPARE(h.store.clips().size(), before);
        d.reveal();
        QCOMPARE(d.actionBar()->saveButton(), DetailStates::SaveButton::SaveImageText);
        d.extractText();
        QCOMPARE(d.openSheet(), DetailStates::Sheet::ImageText);
        d.hide();
        QCOMPARE(d.openSheet(), DetailStates::Sheet::NoSheet);
        d.reveal();
        d.saveTextAsClip();
        QCOMPARE(h.store.clips().size(), before + 1);
    }

    // The picture is decoded off the main thread, fitted to its box.
    void imageDecodes()
    {
        PaneHarness h;
        h.show(imageClip());
        QCOMPARE(h.detail->preview()->previewKind(), DetailStates::PreviewKind::Image);
        QTRY_COMPARE(h.detail->preview()->imageState(), DetailStates::PictureState::PictureReady);
        QVERIFY(h.detail->preview()->imageSource().startsWith(QStringLiteral("image://quillbox-preview/")));
    }

    // The desktop's cached thumbnail when it is fresh, else the file's own
    // picture, else nothing (the pane shows the type's icon).
    void fileThumbnail()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("holiday photo.png"));
        QImage big(800, 400, QImage::Format_RGB32);
        big.fill(Qt::blue);
        QVERIFY(big.save(picture, "PNG"));
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 not really");
        }

        // No cached thumbnail: the picture itself, fitted.
        QImage own = FileThumbnail::load(picture, {200, 200});
        QCOMPARE(own.size(), QSize(200, 100));
        QVERIFY(FileThumbnail::load(pdf, {200, 200}).isNull());
        QVERIFY(FileThumbnail::load(dir.filePath(QStringLiteral("gone.png")), {200, 200}).isNull());

        // A thumbnail in the cache, named by the MD5 of the file's URI.
        const QString uri = QString::fromLatin1(QUrl::fromLocalFile(pdf).toEncoded());
        QVERIFY(uri.startsWith(QStringLiteral("file:///")));
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex());
        const QString cacheDir =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails/large");
        QVERIFY(QDir().mkpath(cacheDir));
        const QString thumbPath = cacheDir + u'/' + md5 + QStringLiteral(".png");
        QCOMPARE(FileThumbnail::cachePaths(pdf).value(2), thumbPath);
        auto writeThumb = [&](qint64 mtime) {
            QImage thumb(256, 128, QImage::Format_RGB32);
            thumb.fill(Qt::red);
            QFile file(thumbPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(pngWithText(thumb, {{"Thumb::URI", uri.toLatin1()},
                                           {"Thumb::MTime", QByteArray::number(mtime)}}));
        };
        const qint64 mtime = QFileInfo(pdf).lastModified().toSecsSinceEpoch();
        writeThumb(mtime - 100);
        // Stale (the file changed since): not used.
        QVERIFY(FileThumbnail::load(pdf, {200, 200}).isNull());
        writeThumb(mtime);
        QCOMPARE(FileThumbnail::freshCachedThumbnail(pdf), std::optional<QString>(thumbPath));
        const QImage cached = FileThumbnail::load(pdf, {200, 200});
        QCOMPARE(cached.size(), QSize(200, 100));
        QCOMPARE(cached.pixelColor(10, 10), QColor(Qt::red));

        // In the pane: loading, then ready; a missing file has no thumbnail.
        PaneHarness h;
        h.show(fileClip(pdf, QStringLiteral("pdf")));
        QVERIFY(h.detail->preview()->fileExists());
        QTRY_COMPARE(h.detail->preview()->thumbnailState(), DetailStates::PictureState::PictureReady);
        PaneHarness m;
        m.show(fileClip(dir.filePath(QStringLiteral("deleted.pdf")), QStringLiteral("pdf")));
        QCOMPARE(m.detail->preview()->thumbnailState(), DetailStates::PictureState::PictureFailed);
        QVERIFY(!m.detail->preview()->fileExists());
        QVERIFY(m.detail->preview()->metadata()->rows().size() >= 4);
    }

    // Which buttons the bar has for each kind of clip.
    void actionBarButtons_data()
    {
        QTest::addColumn<ClipboardItemPtr>("clip");
        QTest::addColumn<bool>("plainText");
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("transform");
        QTest::addColumn<QString>("context");
        QTest::newRow("text") << makeClip(Clip(QStringLiteral("hello"))) << true << "NoSaveButton" << true << "Text";
        QTest::newRow("link") << makeClip(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link)) << true
                              << "NoSaveButton" << true << "Link";
        QTest::newRow("python") << makeClip(Clip(QStringLiteral("def f(x):\n    return x\n"))) << true << "SaveSnippet"
                                << true << "Python code";
        QTest::newRow("file") << fileClip(QStringLiteral("/nowhere/a.pdf"), QStringLiteral("pdf")) << false << "NoSaveButton"
                              << false << "File";
        QTest::newRow("colour") << makeClip(Clip(QStringLiteral("#FF0000")).of(ClipboardType::color)) << false << "NoSaveButton"
                                << false << "Color";
        QTest::newRow("image without text") << imageClip() << true << "NoSaveButton" << false << "Image";
    }
    void actionBarButtons()
    {
        QFETCH(ClipboardItemPtr, clip);
        QFETCH(bool, plainText);
        QFETCH(QString, save);
        QFETCH(bool, transform);
        QFETCH(QString, context);
        PaneHarness h;
        h.show(clip);
        QCOMPARE(h.detail->actionBar()->showPlainTextButton(), plainText);
        QCOMPARE(detailtest::stateName(h.detail->actionBar()->saveButton()), save);
        QCOMPARE(h.detail->actionBar()->showTransformButton(), transform);
        QCOMPARE(h.detail->actionBar()->transformContextLabel(), context);
    }

    // Paste and plain paste go to the window, or raise the alert where
    // synthetic keys cannot be sent; the target's name is in the title.
    void pasteButtons()
    {
        PaneHarness h;
        h.show(makeClip(Clip(QStringLiteral("hello"))));
        DetailViewModel &d = *h.detail;
        QSignalSpy pastes(&d, &DetailViewModel::pasteRequested);
        QSignalSpy plain(&d, &DetailViewModel::pastePlainRequested);
        QCOMPARE(d.actionBar()->pasteHelp(), QStringLiteral("Paste into the app you were using (Enter)"));

        h.trust.trusted = false;
        d.paste();
        d.pastePlain();
        QCOMPARE(d.openSheet(), DetailStates::Sheet::PasteUnavailable);
        QCOMPARE(pastes.size(), 0);
        QCOMPARE(plain.size(), 0);

        d.closeSheet(DetailStates::Sheet::PasteUnavailable);
        h.trust.trusted = true;
        d.paste();
        d.pastePlain();
        QVERIFY(d.openSheet() != DetailStates::Sheet::PasteUnavailable);
        QCOMPARE(pastes.size(), 1);
        QCOMPARE(plain.size(), 1);

        h.workspace.front = RunningApp{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), 42, 7, true};
        h.workspace.running = {*h.workspace.front};
        TargetAppTracker tracker(QStringLiteral("quillbox"), 1);
        d.setTargetAppTracker(&tracker);
        QCOMPARE(d.actionBar()->targetAppName(), QStringLiteral("Firefox"));
        QCOMPARE(d.actionBar()->pasteTitle(), QStringLiteral("Paste to Firefox"));
        QCOMPARE(d.actionBar()->pasteShortTitle(), QStringLiteral("Paste"));
        QCOMPARE(d.actionBar()->pasteHelp(), QStringLiteral("Paste into Firefox (Enter)"));
    }

    // Choose, Apply, Undo: the result is recorded as a new clip, the text
    // goes back onto the clipboard silently; Copy result is silent too.
    void transformRecord()
    {
        PaneHarness h(true);
        h.show(makeClip(Clip(QStringLiteral("hello world"))));
        DetailViewModel &d = *h.detail;
        const int before = h.store.clips().size();

        d.showSheet(DetailStates::Sheet::TransformPicker);
        QVERIFY(!d.transform()->choose(QStringLiteral("noSuchTransform")));
        QVERIFY(d.openSheet() != DetailStates::Sheet::TransformPicker);
        QVERIFY(d.transform()->choose(QStringLiteral("uppercase")));
        QVERIFY(d.transform()->hasPreview());
        QCOMPARE(d.transform()->before(), QStringLiteral("hello world"));
        QCOMPARE(d.transform()->after(), QStringLiteral("HELLO WORLD"));
        QVERIFY(!d.transform()->applied());
        QCOMPARE(h.pasteboard.writeCount, 0);  // choosing writes nothing

        d.transform()->apply();
        QVERIFY(d.transform()->applied());
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(h.store.clips().size(), before + 1);
        const int writes = h.pasteboard.writeCount;
        d.transform()->apply();  // a second Apply does nothing
        QCOMPARE(h.pasteboard.writeCount, writes);

        d.transform()->undo();
        QVERIFY(!d.transform()->hasPreview());
        QCOMPARE(h.pasteboard.textData().value_or(QByteArray()), QByteArray("hello world"));
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(h.store.clips().size(), before + 1);

        QVERIFY(d.transform()->choose(QStringLiteral("uppercase")));
        d.transform()->copyResult();
        d.transform()->copyResult();
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(h.store.clips().size(), before + 1);
        // Undo before Apply leaves the clipboard alone.
        const int silent = h.pasteboard.writeCount;
        d.transform()->undo();
        QCOMPARE(h.pasteboard.writeCount, silent);

        // Another clip: the record is gone.
        QVERIFY(d.transform()->choose(QStringLiteral("lowercase")));
        d.setClipId(QString());
        QVERIFY(!d.transform()->hasPreview());
    }

    // A concealed card shows no more than its last digits; after Reveal all.
    void cardStaysMaskedWhileConcealed()
    {
        PaneHarness h;
        auto card = makeClip(Clip(QStringLiteral(" 4242 4242 4242 4242\n")).from(QStringLiteral("Keys")));
        card->setMaskMode(QStringLiteral("listAndPreviews"));
        h.show(card);
        DetailViewModel &d = *h.detail;
        QVERIFY(d.preview()->showCard());
        QCOMPARE(d.preview()->cardNumberText().count(QStringLiteral("4242")), 1);
        QVERIFY(d.preview()->cardNumberText().endsWith(QStringLiteral("4242")));
        QCOMPARE(d.preview()->cardBrand(), DetailStates::CardMark::Visa);
        QCOMPARE(d.preview()->cardSourceText(), QStringLiteral("Copied from Keys"));
        d.reveal();
        QCOMPARE(d.preview()->cardNumberText(), QStringLiteral("4242  4242  4242  4242"));
    }
};

QB_TEST(TestCardBrands)
QB_TEST(TestDetailParts)
QB_TEST(TestDetailPaneParts)

#include "tst_detailparts.moc"
