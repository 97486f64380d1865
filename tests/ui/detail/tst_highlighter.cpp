#include "CodeHighlighter.h"
#include "CodeLanguage.h"
#include "DetailTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>

using detailtest::describe;
using detailtest::roleAt;

namespace {

struct Outcome {
    bool done = false;
    int calls = 0;
    std::optional<CodeColorRuns> runs;
};

// Starts one highlight; the outcome fills in when its completion runs.
std::shared_ptr<Outcome> start(HighlightEngine &engine, const QString &code, const QString &language,
                               CodeHighlightRequestPtr request = std::make_shared<CodeHighlightRequest>())
{
    auto outcome = std::make_shared<Outcome>();
    engine.highlight(code, language, request, [outcome](std::optional<CodeColorRuns> runs) {
        outcome->done = true;
        ++outcome->calls;
        outcome->runs = std::move(runs);
    });
    return outcome;
}

bool wait(const std::shared_ptr<Outcome> &outcome) { return QTest::qWaitFor([&] { return outcome->done; }, 60000); }

std::optional<CodeColorRuns> highlightNow(HighlightEngine &engine, const QString &code, const QString &language)
{
    const auto outcome = start(engine, code, language);
    if (!wait(outcome))
        qFatal("highlight did not complete");
    return outcome->runs;
}

QString readFixture(const QString &path)
{
    QFile f(QStringLiteral(QB_FIXTURES_DIR "/code-languages/") + path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

// The engine's timing lines, which tests read, are written only when asked for.
void askForTimingLines() { QLoggingCategory::setFilterRules(QStringLiteral("quillbox.highlighter.timing.debug=true")); }

QStringList engineLines(const qbtest::DiagnosticsCapture &capture)
{
    QStringList out;
    for (const QString &line : capture.errorLines())
        if (line.startsWith(u"[CB] highlight") || line.startsWith(u"[CB] parse"))
            out.append(line.section(u' ', 1, 1));
    return out;
}

// A stand-in for highlight.js, written to a file the engine loads instead of
// the bundled library.
class FakeLibrary
{
public:
    explicit FakeLibrary(const QString &script)
    {
        QFile f(m_dir.filePath(QStringLiteral("fake.js")));
        if (!f.open(QIODevice::WriteOnly) || f.write(script.toUtf8()) < 0)
            qFatal("cannot write the fake library");
    }
    HighlightEngine::Options options() const
    {
        HighlightEngine::Options o;
        o.scriptPath = m_dir.filePath(QStringLiteral("fake.js"));
        return o;
    }

private:
    QTemporaryDir m_dir;
};

// Answers like highlight.js as far as the engine relies on it: a keyword span
// around the whole code for a named grammar (only with ignoreIllegals), the
// code as it is for auto-detection among exactly the expected grammars, and
// a loop for the code "spin".
const char *const kFakeHljs = R"js(
function esc(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;"); }
var expectedSubset = "%1";
var hljs = {
  highlight: function (code, options) {
    if (options.ignoreIllegals !== true) throw new Error("illegal");
    if (code === "spin") { for (;;) {} }
    if (options.language === "mismatch") return { value: "different" };
    if (options.language === "number") return { value: 42 };
    return { value: '<span class="hljs-keyword">' + esc(code) + "</span>" };
  },
  highlightAuto: function (code, subset) {
    if (!Array.isArray(subset) || subset.join(",") !== expectedSubset) throw new Error("subset");
    return { value: esc(code) };
  }
};
)js";

// Records each grammar a named highlight uses (highlight.js compiles it
// then); auto-detection answers with a keyword span only when every grammar
// of the subset was used before it.
const char *const kCompilingHljs = R"js(
function esc(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;"); }
var compiled = {};
var hljs = {
  highlight: function (code, options) {
    compiled[options.language] = true;
    return { value: '<span class="hljs-keyword">' + esc(code) + "</span>" };
  },
  highlightAuto: function (code, subset) {
    var all = subset.every(function (name) { return compiled[name] === true; });
    return { value: all ? '<span class="hljs-keyword">' + esc(code) + "</span>" : esc(code) };
  }
};
)js";

// The grammar "leave" makes an object and keeps it while enough else is
// made for collections to count it as old; "drop" lets it go, after which
// only a weak reference reaches it. Other highlights answer with a keyword
// span once the engine has freed it, plain while it is there still.
const char *const kLeavingHljs = R"js(
function esc(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;"); }
var held = null;
var left = null;
var hljs = {
  highlight: function (code, options) {
    if (options.language === "leave") {
      held = { lines: [] };
      for (var i = 0; i < 1000; ++i) held.lines.push(code + i);
      left = new WeakRef(held);
      for (var j = 0; j < 200000; ++j) { var junk = [j, code + j]; }
      return { value: esc(code) };
    }
    if (options.language === "drop") {
      held = null;
      return { value: esc(code) };
    }
    var kept = left !== null && left.deref() !== undefined;
    return { value: kept ? esc(code) : '<span class="hljs-keyword">' + esc(code) + "</span>" };
  },
  highlightAuto: function (code, subset) { return { value: esc(code) }; }
};
)js";

// Changes the library file so that language "x" marks all of a text as a
// string; false when the file cannot be written.
bool markLanguageXAsString(const QString &scriptPath)
{
    QFile changed(scriptPath);
    if (!changed.open(QIODevice::Append))
        return false;
    changed.write("\nvar keywordOnly = hljs.highlight;\n"
                  "hljs.highlight = function (code, options) {\n"
                  "  if (options.language !== 'x') return keywordOnly(code, options);\n"
                  "  return { value: '<span class=\"hljs-string\">' + esc(code) + '</span>' };\n"
                  "};\n");
    return true;
}

} // namespace

class HighlightEngineTest : public QObject
{
    Q_OBJECT

    HighlightEngine *m_engine = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        askForTimingLines();
        // The grammars' tests, not the time limit's (tested on engines of
        // their own): on a busy machine a long text takes more than 3 s.
        HighlightEngine::Options options;
        options.timeLimitSeconds = 120;
        m_engine = new HighlightEngine(options);
    }
    void cleanupTestCase()
    {
        delete m_engine;
        QLoggingCategory::setFilterRules(QString());
    }

    // A real snippet per language, highlighted with the language's grammar.
    void highlightsEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("checks");   // token=role, separated by spaces

        const char *rows[][3] = {
            {"JavaScript", "javascript/fetch-users.txt", "async=keyword loadUsers=function '/api/users'=string"},
            {"TypeScript", "typescript/interface.txt", "interface=keyword User=type `Hello,=string"},
            {"Python", "python/script.txt", "def=keyword fib=function 10=number"},
            {"HTML", "html/page.txt", "<!DOCTYPE=meta head=keyword \"en\"=string"},
            {"CSS", "css/rules.txt", ".button=type display=meta 8px=number"},
            {"SCSS", "scss/mixin.txt", "@mixin=keyword $radius=type 16px=number"},
            {"JSON", "json/object.txt", "\"name\"=meta \"quillbox\"=string true=keyword"},
            {"XML", "xml/declaration.txt", "<?xml=meta project=keyword \"1.0\"=string"},
            {"Swift", "swift/guard.txt", "func=keyword load=function URL=type"},
            {"Go", "go/main.txt", "package=keyword main=plain \"fmt\"=string"},
            {"Rust", "rust/struct.txt", "struct=keyword Cache=type \"a\"=string"},
            {"Java", "java/class.txt", "public=keyword Greeter=type \"world\"=string"},
            {"Kotlin", "kotlin/data-class.txt", "data=keyword User=type \"Ada\"=string"},
            {"C#", "csharp/service.txt", "using=keyword RunAsync=function 100=number"},
            {"C++", "cpp/vector.txt", "#=meta template=keyword \"quill\"=string"},
            {"C", "c/hello.txt", "int=type main=function 64=number"},
            {"PHP", "php/script.txt", "<?php=meta $name=type 'name'=string"},
            {"Ruby", "ruby/class.txt", "require=keyword Greeter=type 'json'=string"},
            {"SQL", "sql/select.txt", "SELECT=keyword COUNT=type 1=number"},
            {"Shell", "shell/script.txt", "#!/bin/bash=meta for=keyword $f=type"},
            {"YAML", "yaml/compose.txt", "version:=meta \"3.8\"=string"},
            {"Markdown", "markdown/readme.txt", "#=function ```=string"},
            {"Dart", "dart/widget.txt", "import=keyword main=function @override=meta"},
            {"Objective-C", "objectivec/interface.txt", "@interface=keyword NSString=type <UIKit/UIKit.h>=string"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
    }

    void highlightsEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, fixture);
        QFETCH(QString, checks);
        const QString code = readFixture(fixture);
        const auto runs = highlightNow(*m_engine, code, CodeLanguage::fromRawValue(language)->hljsName());
        QVERIFY2(runs, "no runs");
        QVERIFY(!runs->isEmpty());
        for (const QString &check : checks.split(u' ')) {
            const QString token = check.section(u'=', 0, -2);
            const QString role = check.section(u'=', -1);
            const qsizetype at = code.indexOf(token);
            QVERIFY2(at >= 0, qPrintable(token));
            QCOMPARE(roleAt(*runs, at), role);
        }
        // Runs lie inside the text, in order, without overlapping.
        qsizetype end = 0;
        for (const CodeColorRun &run : *runs) {
            QVERIFY(run.location >= end && run.length > 0 && run.role != CodeTokenRole::plain);
            end = run.end();
        }
        QVERIFY(end <= code.size());
    }

    void autoDetectsWithoutALanguage()
    {
        const QString code = readFixture(QStringLiteral("python/class.txt"));
        const auto runs = highlightNow(*m_engine, code, QString());
        QVERIFY(runs);
        QCOMPARE(roleAt(*runs, code.indexOf(u"class")), QStringLiteral("keyword"));
        QCOMPARE(roleAt(*runs, code.indexOf(u"__init__")), QStringLiteral("function"));
    }

    void illegalInputIsTolerated()
    {
        const QString code = QStringLiteral("{ \"a\": 1, @@@ }");
        const auto runs = highlightNow(*m_engine, code, QStringLiteral("json"));
        QVERIFY(runs);
        QCOMPARE(roleAt(*runs, code.indexOf(u"\"a\"")), QStringLiteral("meta"));
    }

    void textWithCharacterReferencesRebuilds()
    {
        const QString code = QString::fromUtf16(u"if (a < b && c > \"d\") { s = 'é😀'; }");
        const auto runs = highlightNow(*m_engine, code, QStringLiteral("javascript"));
        QVERIFY(runs);
        QCOMPARE(roleAt(*runs, code.indexOf(u"'")), QStringLiteral("string"));
        QCOMPARE(roleAt(*runs, code.indexOf(u"}") - 1), QStringLiteral("plain"));
    }

    void logsTheCallAndTheParse()
    {
        qbtest::DiagnosticsCapture capture;
        QVERIFY(highlightNow(*m_engine, QStringLiteral("let x = 1"), QStringLiteral("javascript")));
        const QStringList lines = capture.errorLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[CB\\] highlight \\(JS\\) \\d+\\.\\d ms$")).match(lines[0]).hasMatch(),
                 qPrintable(lines[0]));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[CB\\] parse \\d+\\.\\d ms$")).match(lines[1]).hasMatch(),
                 qPrintable(lines[1]));
    }

    void unknownGrammarGivesNothing()
    {
        qbtest::DiagnosticsCapture capture;
        QVERIFY(!highlightNow(*m_engine, QStringLiteral("x"), QStringLiteral("klingon")));
        QCOMPARE(engineLines(capture), QStringList{QStringLiteral("highlight")});
    }

    void cancelledBeforeItStartsGivesNothingAndLogsNothing()
    {
        qbtest::DiagnosticsCapture capture;
        auto request = std::make_shared<CodeHighlightRequest>();
        request->cancel();
        const auto outcome = start(*m_engine, QStringLiteral("let x = 1"), QStringLiteral("javascript"), request);
        QVERIFY(wait(outcome));
        QVERIFY(!outcome->runs);
        QVERIFY(engineLines(capture).isEmpty());
    }

    void completesOnceOnTheMainThread()
    {
        QThread *completedOn = nullptr;
        int calls = 0;
        m_engine->highlight(QStringLiteral("x"), QStringLiteral("javascript"), std::make_shared<CodeHighlightRequest>(),
                            [&](std::optional<CodeColorRuns>) {
                                completedOn = QThread::currentThread();
                                ++calls;
                            });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(completedOn, QThread::currentThread());
        // A later job's answer comes after anything more of this one.
        QVERIFY(highlightNow(*m_engine, QStringLiteral("y"), QStringLiteral("javascript")));
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QCOMPARE(calls, 1);
    }

    // Only the first part of a long text is highlighted; the rest stays plain.
    void longTextIsHighlightedUpToTheLimit()
    {
        const QString line = QStringLiteral("const value = compute(\"text\", 42); // note\n");
        QString code;
        while (code.size() < 3 * 64 * 1024)
            code += line;
        const qsizetype limit = m_engine->options().maxHighlightedLength;
        const qsizetype cut = HighlightEngine::highlightedLength(code, limit);
        QVERIFY(cut <= limit && cut % line.size() == 0);
        const auto runs = highlightNow(*m_engine, code, QStringLiteral("javascript"));
        QVERIFY(runs);
        QVERIFY(!runs->isEmpty());
        QVERIFY(runs->last().end() <= cut);
        QVERIFY(runs->last().end() > cut - line.size());
    }

    void highlightedLength_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("length");
        QTest::newRow("short text whole") << "ab\ncd" << 10 << 5;
        QTest::newRow("exactly the limit") << "ab\ncd" << 5 << 5;
        QTest::newRow("cut after the last line feed") << "ab\ncd\nef" << 7 << 6;
        QTest::newRow("one long line cut at the limit") << "abcdef" << 4 << 4;
        QTest::newRow("never inside a surrogate pair") << QString::fromUtf16(u"abc😀def") << 4 << 3;
    }

    void highlightedLength()
    {
        QFETCH(QString, code);
        QFETCH(int, limit);
        QFETCH(int, length);
        QCOMPARE(HighlightEngine::highlightedLength(code, limit), qsizetype(length));
    }
};

// The engine's contract with the library and its failures, over stand-ins.
class HighlightEngineFailureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { askForTimingLines(); }
    void cleanupTestCase() { QLoggingCategory::setFilterRules(QString()); }

    void passesLanguageOrSubsetToTheLibrary()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine engine(fake.options());
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("a<b"), QStringLiteral("anything"))),
                 QStringLiteral("0+3:keyword"));
        // No language: auto-detection among exactly the 23 grammars.
        QCOMPARE(HighlightEngine::autoSubset().size(), 23);
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("a<b"), QString())), QString());
    }

    void resultsTheParserRefusesGiveNothing()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine engine(fake.options());
        qbtest::DiagnosticsCapture capture;
        QVERIFY(!highlightNow(engine, QStringLiteral("x"), QStringLiteral("mismatch")));
        QVERIFY(capture.errorLines().last().endsWith(u" ms (mismatch, plain kept)"));
        // A value that is not a string: no parse at all.
        capture.clear();
        QVERIFY(!highlightNow(engine, QStringLiteral("x"), QStringLiteral("number")));
        QCOMPARE(engineLines(capture), QStringList{QStringLiteral("highlight")});
    }

    // A pathological job is stopped at the time limit, and the next job runs.
    void runawayCallIsStopped()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine::Options options = fake.options();
        options.timeLimitSeconds = 0.3;
        HighlightEngine engine(options);
        QElapsedTimer timer;
        timer.start();
        const auto stuck = start(engine, QStringLiteral("spin"), QStringLiteral("x"));
        const auto next = start(engine, QStringLiteral("ok"), QStringLiteral("x"));
        QVERIFY(wait(stuck));
        QVERIFY(!stuck->runs);
        QVERIFY(wait(next));
        QCOMPARE(describe(next->runs), QStringLiteral("0+2:keyword"));
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }

    void cancellingARunningCallStopsIt()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine::Options options = fake.options();
        options.timeLimitSeconds = 600;
        HighlightEngine engine(options);
        QVERIFY(highlightNow(engine, QStringLiteral("warm"), QStringLiteral("x")));

        qbtest::DiagnosticsCapture capture;
        auto request = std::make_shared<CodeHighlightRequest>();
        const auto outcome = start(engine, QStringLiteral("spin"), QStringLiteral("x"), request);
        QTimer::singleShot(200, [request] { request->cancel(); });
        QVERIFY(wait(outcome));
        QVERIFY(!outcome->runs);
        // The call is logged, the parse is skipped.
        QCOMPARE(engineLines(capture), QStringList{QStringLiteral("highlight")});
    }

    void unavailableEngines_data()
    {
        QTest::addColumn<QString>("script");   // empty: no file at all
        QTest::newRow("missing library") << QString();
        QTest::newRow("library throws, test highlight fails") << "throw new Error('broken');";
        QTest::newRow("no hljs at all") << "var nothing = 1;";
        QTest::newRow("library that answers wrongly") << "var hljs = { highlight: function () { return { value: 'x' }; } };";
        QTest::newRow("not UTF-8") << QString::fromLatin1("var hljs = 1; // \xff");
    }

    // An engine that cannot load, or fails its test highlight, answers every
    // job with nothing and never tries again.
    void unavailableEngines()
    {
        QFETCH(QString, script);
        QTemporaryDir dir;
        HighlightEngine::Options options;
        options.scriptPath = dir.filePath(QStringLiteral("highlight.js"));
        if (!script.isEmpty()) {
            QFile f(options.scriptPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QTest::currentDataTag() == QByteArray("not UTF-8") ? script.toLatin1() : script.toUtf8());
        }
        HighlightEngine engine(options);
        qbtest::DiagnosticsCapture capture;
        engine.warmUp();
        engine.warmUp();
        QVERIFY(!highlightNow(engine, QStringLiteral("let x = 1"), QStringLiteral("javascript")));
        QVERIFY(!highlightNow(engine, QStringLiteral("let x = 1"), QString()));
        QVERIFY(engineLines(capture).isEmpty());
        // One load attempt at most, however often it is asked for.
        QVERIFY(capture.lines().size() <= 1);
    }

    // A loaded engine keeps its library: a later job, however long after,
    // uses it as loaded (here the file changed meanwhile and is not read again).
    void loadedEngineIsKept()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine::Options options = fake.options();
        options.idleCollectSeconds = 0.05;
        std::atomic<int> collections = 0;
        options.didCollect = [&collections] { ++collections; };
        HighlightEngine engine(options);
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x"))), QStringLiteral("0+2:keyword"));

        QVERIFY(markLanguageXAsString(options.scriptPath));
        // Left idle meanwhile: its idle work has run.
        QVERIFY(QTest::qWaitFor([&] { return collections.load() >= 1; }, 60000));
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x"))), QStringLiteral("0+2:keyword"));
    }

    // An engine let go is loaded again by the next job, its library read
    // anew (here the file changed meanwhile), and highlights as before.
    void anEngineLetGoLoadsAgain()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine::Options options = fake.options();
        HighlightEngine engine(options);
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x"))), QStringLiteral("0+2:keyword"));
        engine.letGo();
        engine.letGo();  // let go already: nothing more

        QVERIFY(markLanguageXAsString(options.scriptPath));
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x"))), QStringLiteral("0+2:string"));
        // Let go and warmed up again, it highlights as loaded.
        engine.letGo();
        engine.warmUp();
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x"))), QStringLiteral("0+2:string"));
    }

    void unloadableEngineModules_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // empty: no file at all
        QTest::newRow("no module") << QByteArray();
        QTest::newRow("not a library") << QByteArray("not a shared object");
    }

    // Without its engine module the highlighter answers nothing and says why, once.
    void unloadableEngineModules()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        HighlightEngine::Options options;
        options.modulePath = dir.filePath(QStringLiteral("qb_script_engine.so"));
        if (!bytes.isEmpty()) {
            QFile f(options.modulePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        HighlightEngine engine(options);
        qbtest::DiagnosticsCapture capture;
        QVERIFY(!highlightNow(engine, QStringLiteral("let x = 1"), QStringLiteral("javascript")));
        QVERIFY(!highlightNow(engine, QStringLiteral("let x = 1"), QString()));
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY2(capture.lines().first().startsWith(u"⚠️ The code highlighter could not be loaded ("),
                 qPrintable(capture.lines().first()));
    }

    void warmUpLoadsBeforeTheFirstJob()
    {
        HighlightEngine engine;
        engine.warmUp();
        engine.warmUp();
        QVERIFY(highlightNow(engine, QStringLiteral("let x = 1"), QStringLiteral("javascript")));
    }

    // The warm-up loads the library and compiles no grammar (each costs
    // memory for the life of the engine): auto-detection, which needs every
    // grammar of the subset compiled, still answers plain once it is done.
    void warmUpCompilesNoGrammar()
    {
        FakeLibrary fake(QString::fromUtf8(kCompilingHljs));
        HighlightEngine::Options options = fake.options();
        options.idleCollectSeconds = 0.05;
        std::atomic<int> settled = 0;
        options.didSettle = [&settled] { ++settled; };
        HighlightEngine engine(options);
        engine.warmUp();
        QVERIFY(QTest::qWaitFor([&] { return settled.load() > 0; }, 60000));
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("a<b"), QString())), QString());
        // A named text compiles its grammar (the fake's check works).
        for (const QString &language : HighlightEngine::autoSubset())
            QVERIFY(highlightNow(engine, QStringLiteral("x"), language));
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("a<b"), QString())), QStringLiteral("0+3:keyword"));
    }

    // A loaded engine left without jobs frees what its scripts no longer
    // reach, once, instead of keeping it until a later job fills its heap.
    void idleEngineCollectsItsGarbageOnce()
    {
        FakeLibrary fake(QString::fromUtf8(kFakeHljs).arg(HighlightEngine::autoSubset().join(u',')));
        HighlightEngine::Options options = fake.options();
        options.idleCollectSeconds = 0.05;
        std::atomic<int> collections = 0;
        options.didCollect = [&collections] { ++collections; };
        std::atomic<int> settledAfter = -1;  // the collections made when it last waited with nothing due
        options.didSettle = [&] { settledAfter = collections.load(); };
        HighlightEngine engine(options);
        QVERIFY(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x")));
        QVERIFY(QTest::qWaitFor([&] { return collections.load() == 1; }, 10000));
        // Nothing more while no job comes: the engine waits for one with
        // nothing due; the next job is followed by one more.
        QVERIFY(QTest::qWaitFor([&] { return settledAfter.load() >= 1; }, 60000));
        QCOMPARE(collections.load(), 1);
        QVERIFY(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x")));
        QVERIFY(QTest::qWaitFor([&] { return collections.load() == 2; }, 10000));
    }

    // What the scripts let go is freed while the engine waits, not kept
    // until a later job fills its heap.
    void idleEngineFreesWhatScriptsLetGo()
    {
        FakeLibrary fake(QString::fromUtf8(kLeavingHljs));
        HighlightEngine::Options options = fake.options();
        options.idleCollectSeconds = 0.05;
        std::atomic<int> collections = 0;
        options.didCollect = [&collections] { ++collections; };
        std::atomic<int> settledAfter = -1;  // the collections made when it last waited with nothing due
        options.didSettle = [&] { settledAfter = collections.load(); };
        HighlightEngine engine(options);
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ab"), QStringLiteral("leave"))), QString());
        QCOMPARE(describe(highlightNow(engine, QStringLiteral("ab"), QStringLiteral("drop"))), QString());
        // Each probe is a job of its own: the engine is left idle, and
        // collects, between them.
        bool freed = false;
        int before = 0;  // the collections made before the last job
        for (int i = 0; i < 25 && !freed; ++i) {
            QVERIFY(QTest::qWaitFor([&] { return settledAfter.load() > before; }, 60000));
            before = collections.load();
            freed = describe(highlightNow(engine, QStringLiteral("ok"), QStringLiteral("x"))) == u"0+2:keyword";
        }
        QVERIFY(freed);
    }
};

QB_TEST(HighlightEngineTest)
QB_TEST(HighlightEngineFailureTest)

#include "tst_highlighter.moc"
