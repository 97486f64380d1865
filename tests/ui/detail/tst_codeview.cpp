#include "CodeBlockViewModel.h"
#include "CodeColorCache.h"
#include "CodeText.h"
#include "DetailTestSupport.h"
#include "Palettes.h"
#include "TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

class CodeTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prepare_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("maxLineLength");
        QTest::addColumn<QString>("shown");

        QTest::newRow("empty") << "" << 400 << 1000 << "";
        QTest::newRow("tabs become four spaces") << "\ta\tb" << 400 << 1000 << "    a    b";
        QTest::newRow("trailing line feed keeps an empty last line") << "a\n" << 400 << 1000 << "a\n";
        QTest::newRow("carriage return and line feed end one line") << "a\r\nb" << 400 << 1000 << "a\nb";
        QTest::newRow("each other break ends a line")
            << QString::fromUtf16(u"a\rb\u2028c\u0085d\u000Be\u000Cf\u2029g") << 400 << 1000 << "a\nb\nc\nd\ne\nf\ng";
        QTest::newRow("two line feeds make an empty line") << "a\n\nb" << 400 << 1000 << "a\n\nb";
        QTest::newRow("lines beyond the limit go") << "1\n2\n3\n4" << 3 << 1000 << "1\n2\n3";
        QTest::newRow("long line cut with an ellipsis") << "abcdef" << 400 << 4 << "abcd…";
        QTest::newRow("line of exactly the limit stays whole") << "abcd" << 400 << 4 << "abcd";
        QTest::newRow("characters, not units")
            << QString::fromUtf16(u"e\u0301e\u0301e\u0301\n😀😀") << 400 << 2
            << QString::fromUtf16(u"e\u0301e\u0301…\n😀😀");
        QTest::newRow("only lines × length characters are read") << "abcdefgh\nij" << 2 << 3 << "abc…";
    }

    void prepare()
    {
        QFETCH(QString, code);
        QFETCH(int, maxLines);
        QFETCH(int, maxLineLength);
        QFETCH(QString, shown);
        QCOMPARE(CodeText::prepare(code, maxLines, maxLineLength), shown);
    }

    // The sizes the detail pane uses.
    void paneLimits()
    {
        QStringList lines;
        for (int i = 1; i <= 401; ++i)
            lines.append(QString::number(i));
        const QString shown = CodeText::prepare(lines.join(u'\n'), 400, 1000);
        QCOMPARE(shown.count(u'\n'), 399);
        QVERIFY(shown.endsWith(u"\n400"));

        QCOMPARE(CodeText::prepare(QString(1001, u'x'), 400, 1000), QString(1000, u'x') + u'…');
        QCOMPARE(CodeText::prepare(QString(1000, u'x'), 400, 1000), QString(1000, u'x'));
    }

    void gutterMeasures_data()
    {
        QTest::addColumn<int>("startLine");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        QTest::addColumn<qreal>("width");
        QTest::newRow("one line") << 1 << 1 << 2 << 40.0;
        QTest::newRow("9 lines") << 1 << 9 << 2 << 40.0;
        QTest::newRow("99 lines: room for 100") << 1 << 99 << 3 << 48.0;
        QTest::newRow("start at 990") << 990 << 5 << 3 << 48.0;
        QTest::newRow("999 lines") << 1 << 999 << 4 << 56.0;
    }

    void gutterMeasures()
    {
        QFETCH(int, startLine);
        QFETCH(int, lines);
        QFETCH(int, digits);
        QFETCH(qreal, width);
        QCOMPARE(CodeText::gutterDigits(startLine, lines), digits);
        QCOMPARE(CodeText::gutterWidth(digits), width);
    }
};

namespace {

// The colour of the text at `position` in the document's highlighted layout,
// or nothing when no format colours it.
std::optional<QColor> colorAt(QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    return std::nullopt;
}

QStringList viewLines(const qbtest::DiagnosticsCapture &capture)
{
    QStringList out;
    for (const QString &line : capture.errorLines())
        if (line.startsWith(u"[CB] ") && !line.startsWith(u"[CB] highlight") && !line.startsWith(u"[CB] parse"))
            out.append(line.mid(5).section(u'+', 0, 0).trimmed());
    return out;
}

const QString kSwift = QStringLiteral("func load() -> Int {\n    let value = 42\n    return value\n}");

// A view model over a plain document, wired as the view wires it.
struct ShownCode {
    QTextDocument document;
    CodeBlockViewModel model;

    explicit ShownCode(HighlightEngine *engine, const QString &language = QStringLiteral("Swift")) : model(engine)
    {
        model.setTextDocument(&document);
        model.setLanguage(language);
    }
    // Shows the code and waits for its colours.
    bool showColoured(const QString &code)
    {
        model.setCode(code);
        return QTest::qWaitFor([this] { return model.highlighted(); }, 30000);
    }
};

} // namespace

class CodeBlockViewModelTest : public QObject
{
    Q_OBJECT

    HighlightEngine *m_engine = nullptr;

    // Waits until the engine has run every job asked for so far.
    void drainEngine()
    {
        bool done = false;
        m_engine->highlight(QStringLiteral("x"), QString(), std::make_shared<CodeHighlightRequest>(),
                            [&](std::optional<CodeColorRuns>) { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    }

private Q_SLOTS:
    void initTestCase() { m_engine = new HighlightEngine(); }
    void cleanupTestCase() { delete m_engine; }
    // The timing lines these tests read are asked for.
    void init()
    {
        CodeColorCache::clear();
        QLoggingCategory::setFilterRules(QStringLiteral("quillbox.highlighter.timing.debug=true"));
    }
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    // Without the logging category the code viewer writes no timing lines.
    void timingLinesOnlyWhenAskedFor()
    {
        QLoggingCategory::setFilterRules(QString());
        qbtest::DiagnosticsCapture capture;
        {
            ShownCode shown(m_engine);
            QVERIFY(shown.showColoured(kSwift));
        }
        QCOMPARE(capture.errorLines(), QStringList());
        QLoggingCategory::setFilterRules(QStringLiteral("quillbox.highlighter.timing.debug=true"));
        CodeColorCache::clear();
        ShownCode shown(m_engine);
        QVERIFY(shown.showColoured(kSwift));
        QVERIFY(!viewLines(capture).isEmpty());
    }

    void showsThePlainTextAtOnceThenItsColours()
    {
        qbtest::DiagnosticsCapture capture;
        QTextDocument document;
        CodeBlockViewModel model(m_engine);
        model.setTextDocument(&document);
        model.setLanguage(QStringLiteral("Swift"));
        capture.clear();
        model.setCode(kSwift);

        QCOMPARE(document.toPlainText(), kSwift);
        QCOMPARE(model.lineCount(), 4);
        QVERIFY(!model.highlighted());
        QVERIFY(!colorAt(document, 0));
        // Every line is 20 high.
        QCOMPARE(document.begin().blockFormat().lineHeight(), 20.0);
        QCOMPARE(document.lastBlock().blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));

        QTRY_VERIFY_WITH_TIMEOUT(model.highlighted(), 30000);
        const bool dark = model.dark();
        QCOMPARE(colorAt(document, kSwift.indexOf(u"func")), CodePalette::keyword.resolve(dark));
        QCOMPARE(colorAt(document, kSwift.indexOf(u"42")), CodePalette::number.resolve(dark));
        QCOMPARE(colorAt(document, kSwift.indexOf(u"load")), CodePalette::function.resolve(dark));
        QVERIFY(!colorAt(document, kSwift.indexOf(u"(")));

        QCOMPARE(viewLines(capture), (QStringList{QStringLiteral("new item: %1 UTF-16 units, language Swift").arg(kSwift.size()),
                                                  QStringLiteral("plain text set"), QStringLiteral("colors applied")}));
    }

    void noLanguageLogsNone()
    {
        qbtest::DiagnosticsCapture capture;
        CodeBlockViewModel model(m_engine);
        model.setCode(QStringLiteral("abc"));
        QCOMPARE(viewLines(capture).value(0), QStringLiteral("new item: 3 UTF-16 units, language none"));
        drainEngine();
    }

    // The detail pane's code view is empty while no code is shown: that
    // neither asks nor loads the engine.
    void emptyTextIsDoneWithoutTheEngine()
    {
        qbtest::DiagnosticsCapture capture;
        CodeBlockViewModel model(m_engine);
        model.setLanguage(QStringLiteral("Swift"));
        QCOMPARE(viewLines(capture).value(0), QStringLiteral("new item: 0 UTF-16 units, language Swift"));
        QVERIFY(model.highlighted());
        QCOMPARE(model.lineCount(), 1);
        // The only job is the drain's own.
        drainEngine();
        QCOMPARE(capture.errorLines().join(u'\n').count(u"highlight (JS)"), 1);
    }

    // Back to a recently shown text: coloured at once from the cache.
    void recentTextIsColouredFromTheCache()
    {
        ShownCode shown(m_engine);
        QVERIFY(shown.showColoured(kSwift));
        QVERIFY(shown.showColoured(QStringLiteral("let other = 1")));

        qbtest::DiagnosticsCapture capture;
        shown.model.setCode(kSwift);
        QVERIFY(shown.model.highlighted());
        QCOMPARE(colorAt(shown.document, 0), CodePalette::keyword.resolve(shown.model.dark()));
        QCOMPARE(viewLines(capture), (QStringList{QStringLiteral("new item: %1 UTF-16 units, language Swift").arg(kSwift.size()),
                                                  QStringLiteral("plain text set"), QStringLiteral("cache hit"),
                                                  QStringLiteral("colors applied")}));
        // The only job is the drain's own.
        drainEngine();
        QCOMPARE(capture.errorLines().join(u'\n').count(u"highlight (JS)"), 1);
    }

    // A newer text cancels the older request; a late result is neither
    // applied nor cached.
    void newerTextWins()
    {
        ShownCode shown(m_engine);
        shown.model.setCode(QStringLiteral("let first = 1"));
        QVERIFY(shown.showColoured(kSwift));
        drainEngine();
        QCOMPARE(shown.document.toPlainText(), kSwift);
        QVERIFY(!CodeColorCache::get(CodeColorCache::Key::forText(u"let first = 1", CodeLanguage::swift)));
        QVERIFY(CodeColorCache::get(CodeColorCache::Key::forText(kSwift, CodeLanguage::swift)));
    }

    // Another clip's text and language handed over together: one job, for
    // the new text in its own language.
    void codeAndLanguageTogetherMakeOneJob()
    {
        QList<QPair<QString, QString>> jobs;
        m_engine->setJobObserver([&](const QString &code, const QString &language) { jobs.append({code, language}); });
        const auto forget = qScopeGuard([this] { m_engine->setJobObserver({}); });
        ShownCode shown(m_engine, QStringLiteral("Python"));
        QVERIFY(shown.showColoured(QStringLiteral("def f():\n    return 1")));
        jobs.clear();
        shown.model.setContent({{QStringLiteral("code"), kSwift}, {QStringLiteral("language"), QStringLiteral("Swift")}});
        QCOMPARE(shown.document.toPlainText(), kSwift);
        QCOMPARE(shown.model.language(), QStringLiteral("Swift"));
        QCOMPARE(jobs, (QList<QPair<QString, QString>>{{kSwift, QStringLiteral("swift")}}));
        QTRY_VERIFY_WITH_TIMEOUT(shown.model.highlighted(), 30000);
    }

    void viewThatWentAwayDropsItsResult()
    {
        {
            CodeBlockViewModel model(m_engine);
            model.setLanguage(QStringLiteral("Swift"));
            model.setCode(kSwift);
        }
        drainEngine();
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QVERIFY(!CodeColorCache::get(CodeColorCache::Key::forText(kSwift, CodeLanguage::swift)));
    }

    // Appearance and text colour changes lay the same runs again, without a job.
    void colourChangesReapplyTheRuns()
    {
        ShownCode shown(m_engine);
        QVERIFY(shown.showColoured(kSwift));

        qbtest::DiagnosticsCapture capture;
        shown.model.setDark(!shown.model.dark());
        QCOMPARE(colorAt(shown.document, 0), CodePalette::keyword.resolve(shown.model.dark()));
        shown.model.setTextColor(Qt::red);
        QCOMPARE(colorAt(shown.document, 0), CodePalette::keyword.resolve(shown.model.dark()));
        QVERIFY(capture.errorLines().isEmpty());
    }

    void runsPastTheEndAndDeletionsAreLaidSafely()
    {
        const QString code = QStringLiteral("- a\n+ b");
        CodeColorCache::store({{0, 3, CodeTokenRole::deletion}, {4, 3, CodeTokenRole::addition}, {6, 5, CodeTokenRole::keyword}},
                              CodeColorCache::Key::forText(code, std::nullopt));
        ShownCode shown(m_engine, QString());
        shown.model.setCode(code);
        QVERIFY(shown.model.highlighted());
        const bool dark = shown.model.dark();
        QCOMPARE(colorAt(shown.document, 1), CodePalette::string.resolve(dark));
        QCOMPARE(colorAt(shown.document, 5), CodePalette::addition.resolve(dark));
        QCOMPARE(colorAt(shown.document, 6), CodePalette::addition.resolve(dark));
        drainEngine();
    }

    void failedHighlightKeepsThePlainText()
    {
        QTemporaryDir dir;
        HighlightEngine::Options options;
        options.scriptPath = dir.filePath(QStringLiteral("missing.js"));
        HighlightEngine broken(options);
        ShownCode shown(&broken);
        shown.model.setCode(kSwift);
        bool drained = false;
        broken.highlight(QStringLiteral("x"), QString(), std::make_shared<CodeHighlightRequest>(),
                         [&](std::optional<CodeColorRuns>) { drained = true; });
        QTRY_VERIFY(drained);
        QVERIFY(!shown.model.highlighted());
        QCOMPARE(shown.document.toPlainText(), kSwift);
        QVERIFY(!colorAt(shown.document, 0));
    }

    void gutterNumbersEveryLine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("startLine");
        QTest::addColumn<QString>("gutter");
        QTest::addColumn<qreal>("gutterWidth");
        QTest::newRow("empty text: one number") << "" << 1 << "1" << 40.0;
        QTest::newRow("empty last line is numbered") << "a\nb\n" << 1 << "1\n2\n3" << 40.0;
        QTest::newRow("start line") << "a\nb" << 9 << "9\n10" << 40.0;
        QTest::newRow("room for one more digit") << "a\nb" << 98 << "98\n99" << 48.0;
    }

    void gutterNumbersEveryLine()
    {
        QFETCH(QString, code);
        QFETCH(int, startLine);
        QFETCH(QString, gutter);
        QFETCH(qreal, gutterWidth);
        QTextDocument gutterDocument;
        CodeBlockViewModel model(m_engine);
        model.setGutterTextDocument(&gutterDocument);
        model.setStartLine(startLine);
        model.setCode(code);
        model.setCode(code + u'x');
        model.setCode(code);
        QCOMPARE(model.gutterText(), gutter);
        QCOMPARE(gutterDocument.toPlainText(), gutter);
        QCOMPARE(gutterDocument.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(model.gutterWidth(), gutterWidth);
        drainEngine();
    }

    // A wrapped line's number stands on its first row; the rows it adds stay empty.
    void wrappedLinesMoveTheNumbersBelow()
    {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        CodeBlockViewModel model(m_engine);
        model.setTextDocument(&document);
        model.setCode(QStringLiteral("aaaa bbbb cccc dddd\nx"));
        model.setWrap(true);
        document.setTextWidth(QFontMetricsF(document.defaultFont()).horizontalAdvance(QStringLiteral("aaaa bbbb ")) + 1);
        document.documentLayout()->documentSize();
        QCOMPARE(model.gutterText(), QStringLiteral("1\n\n2"));
        model.setWrap(false);
        QCOMPARE(model.gutterText(), QStringLiteral("1\n2"));
        drainEngine();
    }
};

QB_TEST(CodeTextTest)
QB_TEST(CodeBlockViewModelTest)

#include "tst_codeview.moc"
