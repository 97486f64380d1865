#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "ContentDetector.h"
#include "Dates.h"
#include "Formatters.h"
#include "ItemDisplay.h"
#include "ItemDisplayFunctions.h"

#include <QDir>
#include <QScopeGuard>

using namespace historytest;

namespace {

// A clip described field by field for a table of cases.
struct Described {
    ClipboardType type = ClipboardType::plainText;
    QByteArray content;
    QString preview;
    std::optional<QString> mask, linkTitle, fileName, filePath, extension, ocrText;
    QDateTime when;
};

ClipboardItemPtr clipOf(const Described &d)
{
    ClipboardItem::Values v;
    v.type = d.type;
    v.content = d.content;
    v.preview = d.preview.isNull() ? QString::fromUtf8(d.content) : d.preview;
    v.size = d.content.size();
    v.linkTitle = d.linkTitle;
    v.sourceFileName = d.fileName;
    v.sourceFilePath = d.filePath;
    v.fileExtension = d.extension;
    v.imageTextContent = d.ocrText;
    v.timestamp = d.when.isValid() ? d.when : march(5, 9, 7);
    auto clip = std::make_shared<ClipboardItem>(v);
    clip->setMaskMode(d.mask);
    return clip;
}

Described text(const QByteArray &content)
{
    Described d;
    d.content = content;
    return d;
}

QByteArray bluePng(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return encodedImage(image, "PNG");
}

// "now" for the time texts: Wednesday 20 March 2024, 15:00 local time.
const QDateTime kNow(QDate(2024, 3, 20), QTime(15, 0));

} // namespace

Q_DECLARE_METATYPE(Described)

// What lists show for a clip: titles, subtitles, tiles and time texts.
class TestItemDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setNowFunction({}); }

    void titleAndSubtitle_data()
    {
        QTest::addColumn<Described>("clip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");  // null: none
        QTest::newRow("one line of text") << text("  just this  ") << "just this" << QString();
        QTest::newRow("lines trimmed, blank ones skipped")
            << text("  first  \n\n second\tline \r\n third") << "first" << "second\tline third";

        Described large = text(QByteArray(20000, 'A') + "\nnot read");
        large.preview = QStringLiteral("preview line\nnext");
        QTest::newRow("a large clip reads its preview only") << large << "preview line" << "next";

        Described json = text("{\"a\": 1,\n \"b\": 2}\n");
        json.extension = QStringLiteral("json");
        QTest::newRow("code counts lines, the empty last one too") << json << "{\"a\": 1," << "JSON · 3 lines";
        Described yaml = text("key: value");
        yaml.extension = QStringLiteral("yaml");
        QTest::newRow("one line of code") << yaml << "key: value" << "YAML · 1 line";
        Described largeCode = text("\n  " + QByteArray(20000, 'x'));
        largeCode.extension = QStringLiteral("json");
        largeCode.preview = QStringLiteral("\n  {\"big\": true}");
        QTest::newRow("large code names its language only") << largeCode << "{\"big\": true}" << "JSON";

        Described link = text("https://www.example.org/p/");
        link.type = ClipboardType::link;
        link.linkTitle = QStringLiteral("Example page");
        QTest::newRow("link with a title") << link << "Example page" << "example.org/p";
        link.linkTitle = QString();
        QTest::newRow("link with an empty title") << link << "example.org/p" << QString();

        Described image;
        image.type = ClipboardType::image;
        image.content = bluePng(8, 4);
        image.preview = QStringLiteral("Image");
        QTest::newRow("image without a name") << image << "Image 09.07"
                                              << "8 × 4 · " + Formatters::byteCount(image.content.size());
        image.ocrText = QStringLiteral("\n  Total 42\nmore");
        image.fileName = QStringLiteral("receipt.png");
        QTest::newRow("image with recognised text") << image << "receipt.png" << "  Total 42";

        Described file = text("/home/ada/Documents/a.pdf");
        file.type = ClipboardType::file;
        file.fileName = QStringLiteral("a.pdf");
        file.filePath = QDir::homePath() + QStringLiteral("/Documents/a.pdf");
        QTest::newRow("file in the home folder") << file << "a.pdf" << "~/Documents";
        file.fileName = QStringLiteral("");
        file.filePath = QStringLiteral("/srv/data/b.csv");
        QTest::newRow("file with an empty name") << file << "" << "/srv/data";
        const QString notes = QDir::homePath() + QStringLiteral("/Notes/");
        Described files = text((notes + QStringLiteral("a.txt\n") + notes + QStringLiteral("b.txt\n") + notes
                                + QStringLiteral("c.txt")).toUtf8());
        files.type = ClipboardType::file;
        files.fileName = QStringLiteral("a.txt");
        files.filePath = QDir::homePath() + QStringLiteral("/Notes/a.txt");
        QTest::newRow("files in one folder") << files << "a.txt and 2 more" << "3 files in ~/Notes";
        files.content = QStringLiteral("/srv/a.txt\n/srv/old/b.txt").toUtf8();
        files.filePath = QStringLiteral("/srv/a.txt");
        QTest::newRow("files in two folders") << files << "a.txt and 1 more" << "2 files";

        Described colour = text("#ff8800");
        colour.type = ClipboardType::color;
        QTest::newRow("colour") << colour << "#FF8800" << "Dark Orange · 255, 136, 0";

        Described masked = text("hunter2 is the password\nline two");
        masked.mask = QStringLiteral("listOnly");
        QTest::newRow("masked") << masked << ContentDetector::maskedPreview(u"hunter2 is the password\nline two")
                                << QString();
    }
    void titleAndSubtitle()
    {
        QFETCH(Described, clip);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const ClipboardItemPtr item = clipOf(clip);
        QCOMPARE(ItemDisplay::title(*item), title);
        const std::optional<QString> sub = ItemDisplay::subtitle(*item);
        QCOMPARE(sub.has_value(), !subtitle.isNull());
        if (sub)
            QCOMPARE(*sub, subtitle);
    }

    // Files are counted as the clip lists them (ClipboardItem::filePaths).
    void fileCountReadsTheList_data()
    {
        QTest::addColumn<ClipboardType>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");  // null: none
        QTest::newRow("one file") << ClipboardType::file << QByteArray("/a/x.pdf") << "/a/x.pdf";
        QTest::newRow("several files") << ClipboardType::file << QByteArray("/a/x.pdf\n/a/y z.txt\n/b")
                                       << "/a/x.pdf";
        QTest::newRow("empty and relative lines") << ClipboardType::file << QByteArray("/a/x.pdf\n\nrelative\n/b\n")
                                                  << "/a/x.pdf";
        QTest::newRow("a path with a line break") << ClipboardType::file << QByteArray("/a/x\n/etc/passwd")
                                                  << "/a/x\n/etc/passwd";
        QTest::newRow("content not listing the path") << ClipboardType::file << QByteArray("/other\n/b")
                                                      << "/a/x.pdf";
        QTest::newRow("no path") << ClipboardType::file << QByteArray("/a/x.pdf") << QString();
        QTest::newRow("not a file") << ClipboardType::plainText << QByteArray("/a/x.pdf\n/b")
                                    << "/a/x.pdf";
    }
    void fileCountReadsTheList()
    {
        QFETCH(ClipboardType, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        Described d;
        d.type = type;
        d.content = content;
        if (!path.isNull())
            d.filePath = path;
        const ClipboardItemPtr clip = clipOf(d);
        QCOMPARE(ItemDisplay::fileCount(*clip), clip->filePaths().size());
    }

    void unmaskedTitle()
    {
        Described masked = text("secret\nsecond");
        masked.mask = QStringLiteral("listAndPreviews");
        QCOMPARE(ItemDisplay::title(*clipOf(masked), true), QStringLiteral("secret"));
    }

    void headTextIsBounded()
    {
        const auto clip = clipOf(text(QByteArray("é").repeated(3000)));
        QCOMPARE(ItemDisplay::headText(*clip, 10), QString(10, QChar(0xE9)));
        QCOMPARE(ItemDisplay::lines(*clip).first().size(), 512);
    }

    void linkDisplay_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("everything") << "  https://www.h/p/  " << "h/p";
        QTest::newRow("http and slash") << "http://a/" << "a";
        QTest::newRow("www only") << "www.a" << "a";
        QTest::newRow("both schemes") << "https://http://a" << "a";
    }
    void linkDisplay()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(ItemDisplay::linkDisplay(address), shown);
    }

    void timeTexts_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("shortTime");
        QTest::addColumn<QString>("longTime");
        QTest::addColumn<QString>("section");
        QTest::newRow("today") << kNow << kNow.addSecs(-3600) << "14:00" << "Today at 14:00" << "Today";
        QTest::newRow("just after midnight yesterday")
            << kNow << QDateTime(QDate(2024, 3, 19), QTime(0, 5)) << "00:05" << "Yesterday at 00:05" << "Yesterday";
        QTest::newRow("six calendar days") << kNow << QDateTime(QDate(2024, 3, 14), QTime(9, 30)) << "Thu 09:30"
                                           << "14 Mar 2024 at 09:30" << "Thursday";
        QTest::newRow("seven calendar days, under seven whole days")
            << kNow << QDateTime(QDate(2024, 3, 13), QTime(16, 0)) << "Wed 16:00" << "13 Mar 2024 at 16:00"
            << "13 March 2024";
        QTest::newRow("long ago") << kNow << QDateTime(QDate(2023, 12, 24), QTime(18, 0)) << "24 Dec"
                                  << "24 Dec 2023 at 18:00" << "24 December 2023";
        // Across a change of the zone's offset (summer time starts 31 March 2024 at 02:00, ends 27 October
        // at 03:00): whole days are counted by the clock on the wall.
        const QDateTime spring(QDate(2024, 4, 2), QTime(10, 0));
        const QDateTime autumn(QDate(2024, 10, 28), QTime(9, 0));
        const QDateTime changeDay(QDate(2024, 3, 31), QTime(12, 0));
        QTest::newRow("into summer time, under seven whole days") << spring << QDateTime(QDate(2024, 3, 26), QTime(10, 30))
                                                                   << "Tue 10:30" << "26 Mar 2024 at 10:30" << "26 March 2024";
        QTest::newRow("into summer time, seven whole days") << spring << QDateTime(QDate(2024, 3, 26), QTime(9, 30))
                                                             << "26 Mar" << "26 Mar 2024 at 09:30" << "26 March 2024";
        QTest::newRow("out of summer time, under seven whole days")
            << autumn << QDateTime(QDate(2024, 10, 21), QTime(9, 30)) << "Mon 09:30" << "21 Oct 2024 at 09:30"
            << "21 October 2024";
        QTest::newRow("out of summer time, seven whole days") << autumn << QDateTime(QDate(2024, 10, 21), QTime(8, 30))
                                                               << "21 Oct" << "21 Oct 2024 at 08:30" << "21 October 2024";
        QTest::newRow("the change's day, before it") << spring << QDateTime(QDate(2024, 3, 31), QTime(1, 30))
                                                      << "Sun 01:30" << "31 Mar 2024 at 01:30" << "Sunday";
        QTest::newRow("the change's day, after it") << spring << QDateTime(QDate(2024, 3, 31), QTime(3, 30))
                                                     << "Sun 03:30" << "31 Mar 2024 at 03:30" << "Sunday";
        QTest::newRow("today the change's day, yesterday") << changeDay << QDateTime(QDate(2024, 3, 30), QTime(23, 30))
                                                            << "23:30" << "Yesterday at 23:30" << "Yesterday";
        QTest::newRow("today the change's day, before it") << changeDay << QDateTime(QDate(2024, 3, 31), QTime(1, 30))
                                                            << "01:30" << "Today at 01:30" << "Today";
    }
    void timeTexts()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, date);
        QFETCH(QString, shortTime);
        QFETCH(QString, longTime);
        QFETCH(QString, section);
        Clock::setNowFunction([now] { return now; });
        // Again, as the rows of one listing are: the days met are kept.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(ItemDisplay::shortTime(date.toUTC()), shortTime);
            QCOMPARE(ItemDisplay::longTime(date.toUTC()), longTime);
            QCOMPARE(ItemDisplay::sectionTitle(date.toUTC()), section);
        }
    }
    // The times follow a change of the time zone.
    void timeTextsFollowTheZone()
    {
        const QByteArray zone = qgetenv("TZ");
        const auto restore = qScopeGuard([&] { zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone); });
        const QDateTime date = QDateTime(QDate(2024, 3, 19), QTime(18, 30), Qt::UTC);
        Clock::setNowFunction([] { return QDateTime(QDate(2024, 3, 20), QTime(15, 0), Qt::UTC); });
        qputenv("TZ", "Europe/Berlin");
        QTRY_COMPARE(ItemDisplay::shortTime(date), QStringLiteral("19:30"));
        qputenv("TZ", "America/New_York");
        QTRY_COMPARE(ItemDisplay::shortTime(date), QStringLiteral("14:30"));
        QCOMPARE(ItemDisplay::sectionTitle(date), QStringLiteral("Yesterday"));
        // Back: the tests that follow read the zone they were given (theirs is Berlin's).
        qputenv("TZ", "Europe/Berlin");
        QTRY_COMPARE(ItemDisplay::shortTime(date), QStringLiteral("19:30"));
    }

    void relative_data()
    {
        QTest::addColumn<double>("secondsAgo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59.9 s") << 59.9 << "just now";
        QTest::newRow("future") << -30.0 << "just now";
        QTest::newRow("60 s") << 60.0 << "1 min ago";
        QTest::newRow("3599 s") << 3599.0 << "59 min ago";
        QTest::newRow("3600 s") << 3600.0 << "1 h ago";
        QTest::newRow("86400 s") << 86400.0 << "1 d ago";
    }
    void relative()
    {
        QFETCH(double, secondsAgo);
        QFETCH(QString, shown);
        Clock::setNowFunction([] { return kNow; });
        QCOMPARE(ItemDisplay::relative(kNow.addMSecs(-qint64(secondsAgo * 1000))), shown);
    }

    void detectorTiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("red");
        QTest::newRow("password") << "password" << "key.horizontal" << true;
        QTest::newRow("apiKey") << "apiKey" << "key" << true;
        QTest::newRow("privateKey") << "privateKey" << "lock.doc" << true;
        QTest::newRow("jwt") << "jwt" << "checkmark.seal" << true;
        QTest::newRow("creditCard") << "creditCard" << "creditcard" << true;
        QTest::newRow("oneTimeCode") << "oneTimeCode" << "number" << false;
        QTest::newRow("email") << "email" << "envelope" << false;
        QTest::newRow("phone") << "phone" << "phone" << false;
        QTest::newRow("iban") << "iban" << "building.columns" << true;
        QTest::newRow("trackingURL") << "trackingURL" << "link" << false;
        QTest::newRow("privateIP") << "privateIP" << "network" << false;
    }
    void detectorTiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, symbol);
        QFETCH(bool, red);
        ItemDisplayFunctions functions;
        QCOMPARE(functions.detectorSymbol(kind), symbol);
        QCOMPARE(functions.detectorIsRed(kind), red);
    }

    void countdownFromTheClock()
    {
        Clock::setNowFunction([] { return kNow; });
        QCOMPARE(ItemDisplayFunctions().formatRemaining(kNow.addSecs(1800)), QStringLiteral("30m 0s"));
        QCOMPARE(ItemDisplayFunctions().formatRemaining(kNow.addMSecs(-1)), QStringLiteral("Expired"));
    }

    void formatRemaining_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59.9 s") << 59.9 << "59s";
        QTest::newRow("a minute") << 60.0 << "1m 0s";
        QTest::newRow("half a second") << 0.5 << "0s";
        QTest::newRow("zero") << 0.0 << "Expired";
        QTest::newRow("past") << -4.0 << "Expired";
        QTest::newRow("30 minutes") << 1800.0 << "30m 0s";
        QTest::newRow("a second later") << 1799.0 << "29m 59s";
        QTest::newRow("a day") << 86400.0 << "1440m 0s";
        QTest::newRow("not a number") << std::nan("") << "Expired";
    }
    void formatRemaining()
    {
        QFETCH(double, seconds);
        QFETCH(QString, shown);
        QCOMPARE(ItemDisplay::formatRemaining(seconds), shown);
    }
};

QB_TEST(TestItemDisplay)
#include "tst_itemdisplay.moc"
