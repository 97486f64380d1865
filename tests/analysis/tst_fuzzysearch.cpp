#include "TestSupport.h"

#include "FuzzyScoring.h"
#include "FuzzySearch.h"

#include <QRandomGenerator>

using FuzzySearch::FieldMatch;
using Ranges = QList<Utf16Range>;

Q_DECLARE_METATYPE(Ranges)

// Field scores of the search over lower-cased text.
class FuzzyFieldScoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scoreField_data()
    {
        QTest::addColumn<QString>("query");   // lower-cased already
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qint64>("score");    // -1: no match
        QTest::addColumn<Ranges>("ranges");

        // Equal beats prefix, prefix beats substring.
        QTest::newRow("equal") << "logs" << "logs" << 6 << qint64(600) << Ranges{{0, 4}};
        QTest::newRow("equal after lower-casing") << "logs" << "LoGs" << 6 << qint64(600) << Ranges{{0, 4}};
        QTest::newRow("prefix") << "log" << "logs" << 6 << qint64(480) << Ranges{{0, 3}};
        QTest::newRow("equal past a byte-order mark")
            << "logs" << QStringLiteral("\uFEFFlogs") << 6 << qint64(600) << Ranges{{1, 4}};
        QTest::newRow("prefix past a byte-order mark")
            << "log" << QStringLiteral("\uFEFFLogs") << 6 << qint64(480) << Ranges{{1, 3}};
        QTest::newRow("prefix of a long text")
            << "log" << "Login failed: log file missing" << 10 << qint64(800) << Ranges{{0, 3}};
        QTest::newRow("no subsequence after the first letter") << "log" << "Console" << 5 << qint64(-1) << Ranges{};

        // Substring: word start or inside a word, plus one weight per occurrence.
        QTest::newRow("substring inside a word")
            << "tag list" << "hashtag list" << 10 << qint64(510) << Ranges{{4, 8}};
        QTest::newRow("two occurrences after a space")
            << "tag" << "my tag and tag" << 10 << qint64(720) << Ranges{{3, 3}, {11, 3}};
        QTest::newRow("occurrences do not overlap")
            << "aa" << "baaaa" << 10 << qint64(520) << Ranges{{1, 2}, {3, 2}};
        QTest::newRow("after a digit is inside a word") << "tag" << "1tag" << 10 << qint64(510) << Ranges{{1, 3}};
        QTest::newRow("after punctuation is a word start") << "tag" << "#tag" << 10 << qint64(710) << Ranges{{1, 3}};
        QTest::newRow("after a decomposed accented letter is inside a word")
            << "tag" << "e\u0301tag" << 10 << qint64(510) << Ranges{{2, 3}};
        QTest::newRow("after an emoji and a space, ranges in UTF-16 units")
            << "tag" << "😀 tag" << 10 << qint64(710) << Ranges{{3, 3}};
        QTest::newRow("a query of one space is searched") << " " << "a b" << 10 << qint64(510) << Ranges{{1, 1}};

        // All words, in query order.
        QTest::newRow("all words") << "red car" << "the car is red" << 10 << qint64(300) << Ranges{{11, 3}, {4, 3}};
        QTest::newRow("all words, every occurrence")
            << "red car" << "car? red. no: car, red" << 10 << qint64(300)
            << Ranges{{5, 3}, {19, 3}, {0, 3}, {14, 3}};
        QTest::newRow("a missing word and a long query") << "red car" << "the car is blue" << 10 << qint64(-1)
                                                         << Ranges{};

        // Subsequence, only for queries of up to four characters.
        QTest::newRow("subsequence") << "cpy" << "copy" << 10 << qint64(18) << Ranges{{0, 4}};
        QTest::newRow("subsequence over an emoji") << "ac" << "😀abc" << 10 << qint64(18) << Ranges{{2, 3}};
        QTest::newRow("four characters may") << "abcd" << "axbxcxd" << 10 << qint64(14) << Ranges{{0, 7}};
        QTest::newRow("five characters may not") << "abcde" << "axbxcxdxe" << 10 << qint64(-1) << Ranges{};
        QTest::newRow("span of three times the query") << "abc" << "axxxxxxbc" << 10 << qint64(8) << Ranges{{0, 9}};
        QTest::newRow("span one longer") << "abc" << "axxxxxxxbc" << 10 << qint64(-1) << Ranges{};
        QTest::newRow("greedy from the first match only")
            << "abc" << "axxxxxxxxxabxc" << 10 << qint64(-1) << Ranges{};
        QTest::newRow("weight 7, factor 8") << "abc" << "axbxc" << 7 << qint64(11) << Ranges{{0, 5}};
        QTest::newRow("weight 3, factor 6 rounds down") << "ab" << "axxxxb" << 3 << qint64(3) << Ranges{{0, 6}};
        QTest::newRow("composed query, decomposed text")
            << "\u00e9" << "cafe\u0301" << 10 << qint64(20) << Ranges{{3, 2}};
        QTest::newRow("decomposed query, composed text")
            << "e\u0301" << "caf\u00e9" << 10 << qint64(20) << Ranges{{3, 1}};
        QTest::newRow("spaced query of few characters falls back to subsequence")
            << "ab c" << "a b c" << 10 << qint64(18) << Ranges{{0, 5}};
        QTest::newRow("CR LF is one character")
            << "ab" << "a\r\nb" << 10 << qint64(18) << Ranges{{0, 4}};
        QTest::newRow("three CR LF within the span limit")
            << "ab" << "a\r\n\r\n\r\nb" << 10 << qint64(14) << Ranges{{0, 8}};
        QTest::newRow("five CR LF beyond it") << "ab" << "a\r\n\r\n\r\n\r\n\r\nb" << 10 << qint64(-1) << Ranges{};
        QTest::newRow("greek question mark is a semicolon")
            << ";x" << "a\u037Ebx" << 10 << qint64(18) << Ranges{{1, 3}};

        QTest::newRow("empty text never matches") << "a" << "" << 10 << qint64(-1) << Ranges{};
    }
    void scoreField()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(int, weight);
        QFETCH(qint64, score);
        QFETCH(Ranges, ranges);
        const std::optional<FieldMatch> match = FuzzySearch::scoreField(query, text, weight);
        if (score < 0) {
            QVERIFY2(!match, qPrintable(QString::number(match ? match->score : 0)));
            return;
        }
        QVERIFY(match);
        QCOMPARE(match->score, score);
        QCOMPARE(match->ranges, ranges);
    }

    void lowerCasingIsFullAndLocaleFree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lowered");
        QTest::newRow("ascii") << "Hello WORLD 42" << "hello world 42";
        QTest::newRow("dotted capital I grows") << "\u0130x" << "i\u0307x";
        QTest::newRow("greek and sharp s") << "\u03A3\u00DF" << "\u03C3\u00DF";
    }
    void lowerCasingIsFullAndLocaleFree()
    {
        QFETCH(QString, text);
        QFETCH(QString, lowered);
        QCOMPARE(FuzzySearch::lowercased(text), lowered);
    }

    // The vectorised scans must agree with plain Qt on every length and
    // alignment, across their 8- and 16-unit blocks.
    void scansAgreeWithQt()
    {
        QRandomGenerator rng(7);
        const QString alphabet = QStringLiteral("abAB \u00e9\u00c9\u0130x");
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int length = rng.bounded(45);
            for (int i = 0; i < length; ++i)
                text += alphabet[rng.bounded(round % 2 ? 4 : alphabet.size())];
            QString buffer = QStringLiteral("stale");
            const bool ascii = FuzzySearch::lowercase(text, buffer);
            QCOMPARE(buffer, text.toLower());
            QCOMPARE(ascii, text.toUtf8().size() == text.size());

            const QByteArray bytes = text.toUtf8();
            const bool byteAscii = FuzzySearch::lowercaseAscii(bytes, buffer);
            QCOMPARE(byteAscii, bytes.size() == text.size());
            if (byteAscii)
                QCOMPARE(buffer, text.toLower());

            const QString lowered = text.toLower();
            const int needleLength = 1 + rng.bounded(4);
            const qsizetype at = lowered.isEmpty() ? 0 : rng.bounded(int(lowered.size()));
            const QString needle = round % 3 ? lowered.mid(at, needleLength) : QStringLiteral("ab").left(needleLength);
            if (needle.isEmpty())
                continue;
            for (qsizetype from = 0; from <= lowered.size(); from += 7)
                QCOMPARE(FuzzySearch::find(lowered, needle, from), lowered.indexOf(needle, from));
            QList<Utf16Range> ranges;
            const qsizetype count = FuzzySearch::appendOccurrences(lowered, needle, &ranges);
            QCOMPARE(count, ranges.size());
            qsizetype from = 0;
            for (const Utf16Range &r : ranges) {
                QCOMPARE(r.location, lowered.indexOf(needle, from));
                from = r.end();
            }
            QCOMPARE(lowered.indexOf(needle, from), -1);
        }
    }

    void rangesCountUnitsOfTheLoweredText()
    {
        // "İ" lower-cases to two units, which moves what follows by one.
        const auto match = FuzzySearch::scoreField(u"tag", u"\u0130 tag", 10);
        QVERIFY(match);
        QCOMPARE(match->ranges, (Ranges{{3, 3}}));
    }
};

namespace {
using MatchField = FuzzySearchResult::MatchRange::MatchField;

ClipboardItemPtr textClip(const QString &text, const QString &preview = QString())
{
    ClipboardItem::Values v;
    v.type = ClipboardType::plainText;
    v.content = text.toUtf8();
    v.preview = preview.isNull() ? text : preview;
    v.size = v.content.size();
    return std::make_shared<ClipboardItem>(v);
}

ClipboardItemPtr makeClip(const ClipboardItem::Values &v) { return std::make_shared<ClipboardItem>(v); }

// "preview 0+3 14+3; tags 0+3": each matched field with its ranges.
QString describe(const FuzzySearchResult &r)
{
    static const char *const names[] = {"preview", "sourceAppName", "sourceFileName", "fileExtension", "tags",
                                        "imageTextContent", "ocrDetectedColors", "ocrDetectedURLs",
                                        "ocrCodeLanguage"};
    QStringList parts;
    for (const auto &m : r.matchRanges) {
        QString part = QString::fromLatin1(names[int(m.field)]);
        for (const Utf16Range &range : m.ranges)
            part += u' ' + QString::number(range.location) + u'+' + QString::number(range.length);
        parts.append(part);
    }
    return parts.join(u"; ");
}
} // namespace

// The search over clips: which fields are scored, the highlight ranges, the order.
class FuzzySearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExample()
    {
        ClipboardItem::Values v;
        v.content = QByteArray("Login failed: log file missing");
        v.preview = QStringLiteral("Login failed: log file missing");
        v.size = v.content.size();
        v.sourceAppName = QStringLiteral("Console");
        v.tags = {QStringLiteral("logs")};
        const auto results = FuzzySearch::search(QStringLiteral("Log"), {makeClip(v)});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].score, 1280);
        QCOMPARE(describe(results[0]), QStringLiteral("preview 0+3 14+3; tags 0+3"));
        QCOMPARE(results[0].matchRanges[0].field, MatchField::preview);
    }

    void clipScore_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<ClipboardItemPtr>("clip");
        QTest::addColumn<qint64>("score");   // 0: not a result
        QTest::addColumn<QString>("ranges");

        QTest::newRow("a space is a query") << " " << textClip("a b") << qint64(510) << "preview 1+1";
        QTest::newRow("no match") << "zebra" << textClip("hello world") << qint64(0) << "";
        QTest::newRow("non-ASCII text")
            << "M\u00DCNCHEN" << textClip("Gr\u00FC\u00DFe aus M\u00FCnchen") << qint64(710) << "preview 10+7";
        QTest::newRow("full text ranges when the preview lacks the query")
            << "needle" << textClip("first line\nsecond needle", "first line") << qint64(710) << "preview 18+6";
        // Ranges count the byte-order mark the clip's text begins with.
        QTest::newRow("full text ranges past a byte-order mark")
            << "needle"
            << textClip(QStringLiteral("\uFEFFfirst line\nsecond needle"), QStringLiteral("\uFEFFfirst line"))
            << qint64(710) << "preview 19+6";
        QTest::newRow("equal past a byte-order mark")
            << "logs" << textClip(QStringLiteral("\uFEFFlogs")) << qint64(1000) << "preview 1+4";
        QTest::newRow("empty text, then the preview with its own ranges")
            << "tag" << textClip("", "tag and tag") << qint64(800) << "preview 0+3";
        QTest::newRow("preview when the full text does not match")
            << "tag" << textClip("abc", "xyz tag") << qint64(710) << "preview 4+3";

        ClipboardItem::Values image;
        image.type = ClipboardType::image;
        image.content = QByteArray("\x89PNG not really");
        image.preview = QStringLiteral("Screenshot 1280\u00D7800");
        image.imageTextContent = QStringLiteral("Invoice total 42 EUR");
        image.ocrDetectedColors = QStringList{QStringLiteral("#FF0000"), QStringLiteral("#00FF00")};
        image.ocrDetectedURLs = QStringList{QStringLiteral("https://shop.example/invoice")};
        image.ocrCodeLanguage = QStringLiteral("Swift");
        const ClipboardItemPtr imageClip = makeClip(image);
        QTest::newRow("image: preview instead of content")
            << "screen" << imageClip << qint64(800) << "preview 0+6";
        QTest::newRow("image: recognised text") << "total" << imageClip << qint64(568) << "imageTextContent 8+5";
        QTest::newRow("image: each colour by itself")
            << "#ff" << imageClip << qint64(320 + 6) << "ocrDetectedColors 0+3; ocrDetectedColors 0+5";
        QTest::newRow("image: text and address")
            << "invoice" << imageClip << qint64(640 + 426)
            << "imageTextContent 0+7; ocrDetectedURLs 21+7";
        QTest::newRow("image: stored language") << "SWIFT" << imageClip << qint64(500) << "ocrCodeLanguage 0+5";

        ClipboardItem::Values file;
        file.type = ClipboardType::file;
        file.content = QByteArray("/home/ada/Reports/q3-report.pdf");
        file.preview = QStringLiteral("q3-report.pdf");
        file.sourceFileName = QStringLiteral("q3-report.pdf");
        file.fileExtension = QStringLiteral("PDF");
        file.sourceAppName = QStringLiteral("Files");
        QTest::newRow("file: path, name, extension")
            << "pdf" << makeClip(file) << qint64(710 + 7 * 70 + 7 + 300)
            << "preview 10+3; sourceFileName 10+3; fileExtension 0+3";

        ClipboardItem::Values tagged;
        tagged.content = QByteArray("xyz");
        tagged.preview = QStringLiteral("xyz");
        tagged.tags = {QStringLiteral("red"), QStringLiteral("car")};
        QTest::newRow("words in two tags match neither") << "red car" << makeClip(tagged) << qint64(0) << "";
        QTest::newRow("each tag by itself") << "r" << makeClip(tagged) << qint64(480 + 6 * 50 + 6)
                                            << "tags 0+1; tags 2+1";

        ClipboardItem::Values broken;
        broken.content = QByteArray("\xff\xfe bad bytes");
        broken.preview = QStringLiteral("Readable preview");
        QTest::newRow("invalid UTF-8 falls back to the preview")
            << "readable" << makeClip(broken) << qint64(800) << "preview 0+8";

        ClipboardItem::Values rich;
        rich.type = ClipboardType::richText;
        rich.content = QByteArray("{\\rtf1\\ansi Hello {\\b World}}");
        rich.preview = QStringLiteral("Hello World");
        QTest::newRow("rich text is searched as plain text")
            << "world" << makeClip(rich) << qint64(710) << "preview 6+5";
        QTest::newRow("rich text markup is not searched") << "rtf1" << makeClip(rich) << qint64(0) << "";
    }
    void clipScore()
    {
        QFETCH(QString, query);
        QFETCH(ClipboardItemPtr, clip);
        QFETCH(qint64, score);
        QFETCH(QString, ranges);
        const auto results = FuzzySearch::search(query, {clip});
        if (score == 0) {
            QVERIFY2(results.isEmpty(), qPrintable(results.isEmpty() ? QString() : describe(results[0])));
            return;
        }
        QCOMPARE(results.size(), 1);
        QCOMPARE(describe(results[0]), ranges);
        QCOMPARE(results[0].score, score);
        QCOMPARE(results[0].item, clip);
    }

    void emptyQueryFindsNothing()
    {
        QVERIFY(FuzzySearch::search(QString(), {textClip("anything")}).isEmpty());
        QVERIFY(FuzzySearch::search(QStringLiteral(""), {textClip("")}).isEmpty());
    }

    void bestFirstAndTiesKeepInputOrder()
    {
        const auto a = textClip("my tag");           // substring at a word start: 710
        const auto b = textClip("tag cloud");        // prefix: 800
        const auto c = textClip("hashtag");          // inside a word: 510
        const auto d = textClip("your tag");         // 710, same as a
        const auto e = textClip("nothing here");
        const auto results = FuzzySearch::search(QStringLiteral("tag"), {a, b, c, d, e});
        QList<ClipboardItemPtr> order;
        for (const auto &r : results)
            order.append(r.item);
        QCOMPARE(order, (QList<ClipboardItemPtr>{b, a, d, c}));

        const auto reversed = FuzzySearch::search(QStringLiteral("tag"), {d, c, b, a});
        QCOMPARE(reversed[1].item, d);
        QCOMPARE(reversed[2].item, a);
    }

    void searchChangesNoClip()
    {
        const auto clip = textClip("Some Text");
        FuzzySearch::search(QStringLiteral("text"), {clip});
        QCOMPARE(clip->content(), QByteArray("Some Text"));
        QCOMPARE(clip->preview(), QStringLiteral("Some Text"));
        QVERIFY(!clip->hasChanges());
    }
};

QB_TEST(FuzzyFieldScoreTest)
QB_TEST(FuzzySearchTest)
#include "tst_fuzzysearch.moc"
