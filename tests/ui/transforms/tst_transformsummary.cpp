#include "TestSupport.h"

#include "TextTransformer.h"
#include "TransformResultModel.h"
#include "TransformSummary.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

const QString kMinus(QChar(0x2212));

// A column as "1 a|2 –*|…": number, text (– for a marked empty line), * when marked.
QString columnOf(const TransformLineModel &model, bool more)
{
    QStringList out;
    for (const auto &line : model.lines()) {
        const QString text = line.text.isEmpty() && line.marked ? QStringLiteral("–") : line.text;
        out.append(QString::number(line.number) + u' ' + text + (line.marked ? QStringLiteral("*") : QString()));
    }
    if (more)
        out.append(QStringLiteral("…"));
    return out.join(u'|');
}

} // namespace

// The counts and badge of a transform's result, and the result panel's columns.
class TestTransformSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one word") << "word" << 1;
        QTest::newRow("word and line feed") << "word\n" << 2;
        QTest::newRow("a lone line feed") << "\n" << 2;
        // One break, as everywhere else in the program.
        QTest::newRow("CR LF is one break") << "a\r\nb" << 2;
        QTest::newRow("LF CR is two") << "a\n\rb" << 3;
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c\u0085d") << 4;
    }
    void lineCount()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QCOMPARE(TransformSummary::lineCount(text), lines);
    }

    void counts_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("counts");
        QTest::newRow("lines differ") << "a\nb\n\nc" << "a\nb\nc" << true << "4 → 3 lines";
        QTest::newRow("lines not asked for") << "a\nb\n\nc" << "a\nb\nc" << false << "6 → 5 chars";
        QTest::newRow("equal lines fall back to characters") << "abc" << "ABC" << true << "3 → 3 chars";
        QTest::newRow("one character is still chars") << "a" << "A" << false << "1 → 1 chars";
        QTest::newRow("characters are perceived characters")
            << QStringLiteral("e\u0301 🇩🇪") << QStringLiteral("x y") << false << "3 → 3 chars";
    }
    void counts()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, lines);
        QFETCH(QString, counts);
        QCOMPARE(TransformSummary::counts(before, after, lines), counts);
    }

    void delta_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("badge");
        QTest::newRow("one line fewer") << "a\nb" << "ab" << kMinus + "1 line";
        QTest::newRow("two lines more") << "a" << "a\nb\nc" << "+2 lines";
        QTest::newRow("one character more") << "abc" << "abcd" << "+1 chars";
        QTest::newRow("characters fewer") << "  ab  " << "ab" << kMinus + "4 chars";
        QTest::newRow("nothing countable changed") << "abc" << "ABC" << "";
        QTest::newRow("lines win over characters") << "a\nb" << "a b c d e" << kMinus + "1 line";
        QTest::newRow("from empty") << "" << "x" << "+1 line";
    }
    void delta()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, badge);
        QCOMPARE(TransformSummary::delta(before, after).value_or(QString()), badge);
    }

    // The result panel over a transform run on a text.
    void resultColumns_data()
    {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("beforeColumn");
        QTest::addColumn<QString>("afterColumn");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("badge");
        QTest::newRow("uppercase: nothing marked, no badge")
            << "uppercase" << "one\ntwo\nsix" << "1 one|2 two|3 six" << "1 ONE|2 TWO|3 SIX" << "3 lines/3 lines" << "";
        QTest::newRow("blank line removed: its dash in red")
            << "removeBlankLines" << "a\n\nb" << "1 a|2 –*|3 b" << "1 a|2 b" << "3 lines/2 lines"
            << kMinus + "1 line";
        QTest::newRow("unique lines: the second a")
            << "uniqueLines" << "a\na\nb" << "1 a|2 a*|3 b" << "1 a|2 b" << "3 lines/2 lines" << kMinus + "1 line";
        QTest::newRow("sorting marks nothing")
            << "sortLines" << "c\nb\na" << "1 c|2 b|3 a" << "1 a|2 b|3 c" << "3 lines/3 lines" << "";
        QTest::newRow("trimming keeps lines, drops characters")
            << "trimWhitespace" << "  ab\ncd  " << "1   ab|2 cd  " << "1 ab|2 cd" << "2 lines/2 lines"
            << kMinus + "4 chars";
        QTest::newRow("an empty text is one empty line")
            << "uppercase" << "" << "1 " << "1 " << "1 line/1 line" << "";
        QTest::newRow("JSON format adds lines, all new")
            << "jsonFormat" << "{\"a\":1}" << "1 {\"a\":1}*" << "" << "1 line/3 lines"
            << "+2 lines";
    }
    void resultColumns()
    {
        QFETCH(QString, transform);
        QFETCH(QString, before);
        QFETCH(QString, beforeColumn);
        QFETCH(QString, afterColumn);
        QFETCH(QString, counts);
        QFETCH(QString, badge);
        TransformResultModel model;
        QAbstractItemModelTester beforeTester(model.beforeLines(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester afterTester(model.afterLines(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString after = TextTransformer::apply(*TextTransform::fromRawValue(transform), before);
        model.show(transform, before, after, false);
        QVERIFY(model.shown());
        QCOMPARE(columnOf(*model.beforeLines(), model.beforeMore()), beforeColumn);
        if (!afterColumn.isEmpty())
            QCOMPARE(columnOf(*model.afterLines(), model.afterMore()), afterColumn);
        QCOMPARE(model.beforeCount() + u'/' + model.afterCount(), counts);
        QCOMPARE(model.badge(), badge);
        QCOMPARE(model.badgeNegative(), badge.startsWith(kMinus));
    }

    void unmatchedLinesOneForOne()
    {
        const QStringList before{"x", "x", "x"};
        const QStringList after{"x", "y"};
        QCOMPARE(TransformSummary::unmatchedLines(before, after), (QSet<qsizetype>{1, 2}));
        QCOMPARE(TransformSummary::unmatchedLines(after, before), (QSet<qsizetype>{1}));
        // Canonically equal lines match; case does not.
        QCOMPARE(TransformSummary::unmatchedLines({QStringLiteral("e\u0301"), "A"}, {QStringLiteral("\u00e9")}),
                 (QSet<qsizetype>{1}));
    }

    void longTextsListEightLines()
    {
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines.append(QStringLiteral("line %1").arg(i));
        TransformResultModel model;
        model.show(QStringLiteral("reverseLines"), lines.join(u'\n'),
                   TextTransformer::apply(TextTransform::reverseLines, lines.join(u'\n')), false);
        QCOMPARE(model.beforeLines()->lines().size(), 8);
        QCOMPARE(model.beforeLines()->lines().last().text, QStringLiteral("line 8"));
        QCOMPARE(model.afterLines()->lines().first().text, QStringLiteral("line 20"));
        QVERIFY(model.beforeMore() && model.afterMore());
        QCOMPARE(model.beforeCount(), QStringLiteral("20 lines"));
    }

    void appliedStateTexts()
    {
        TransformResultModel model;
        QSignalSpy changed(&model, &TransformResultModel::changed);
        model.show(QStringLiteral("uppercase"), QStringLiteral("a"), QStringLiteral("A"), false);
        QCOMPARE(model.title(), QStringLiteral("UPPERCASE"));
        QCOMPARE(model.afterTitle(), QStringLiteral("After · copies as a new clip"));
        QCOMPARE(model.undoHelp(), QStringLiteral("Dismiss the preview"));
        QVERIFY(!model.applied());
        model.show(QStringLiteral("uppercase"), QStringLiteral("a"), QStringLiteral("A"), true);
        QCOMPARE(model.afterTitle(), QStringLiteral("After · copied as a new clip"));
        QCOMPARE(model.undoHelp(), QStringLiteral("Put the original text back on the clipboard"));
        QVERIFY(model.applied());
        model.clear();
        QVERIFY(!model.shown());
        QCOMPARE(model.beforeLines()->rowCount(), 0);
        QCOMPARE(changed.count(), 3);
    }
};

QB_TEST(TestTransformSummary)
#include "tst_transformsummary.moc"
