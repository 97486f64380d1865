#include "TestSupport.h"

#include "FuzzyScoring.h"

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

    void rangesCountUnitsOfTheLoweredText()
    {
        // "İ" lower-cases to two units, which moves what follows by one.
        const auto match = FuzzySearch::scoreField(u"tag", u"\u0130 tag", 10);
        QVERIFY(match);
        QCOMPARE(match->ranges, (Ranges{{3, 3}}));
    }
};

QB_TEST(FuzzyFieldScoreTest)
#include "tst_fuzzysearch.moc"
