// The code viewer's highlighter: loading highlight.js, the first text of a
// grammar, and highlighting 400 and 4,000 lines of real code from the request to the runs on the main
// thread (library call, markup parse and the hand-over).
#include <benchmark/benchmark.h>

#include "CodeBlockViewModel.h"
#include "CodeColorCache.h"
#include "CodeHighlighter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

namespace {

QString firstLines(const QString &text, int lines)
{
    qsizetype end = 0;
    for (int i = 0; i < lines && end >= 0; ++i) {
        end = text.indexOf(u'\n', end);
        if (end >= 0)
            ++end;
    }
    return end < 0 ? text : text.left(end);
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return QString::fromUtf8(f.readAll());
}

// JavaScript: the readable source of the bundled highlight.js itself.
const QString &javascript()
{
    static const QString text = readFile(QStringLiteral(QB_HLJS_SOURCE));
    return text;
}

// C++: this program's own store sources, in name order.
const QString &cpp()
{
    static const QString text = [] {
        QStringList files;
        QDirIterator it(QStringLiteral(QB_SOURCE_DIR "/store"), {QStringLiteral("*.cpp")}, QDir::Files);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        QString all;
        for (const QString &f : files)
            all += readFile(f);
        return all;
    }();
    return text;
}

// The process's anonymous memory in MiB.
double anonMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return double(std::stoll(line.substr(8))) / 1024;
    return 0;
}

// Runs one job and spins the event loop until its completion arrives.
std::optional<CodeColorRuns> highlightAndWait(HighlightEngine &engine, const QString &code, const QString &language)
{
    bool done = false;
    std::optional<CodeColorRuns> result;
    engine.highlight(code, language, std::make_shared<CodeHighlightRequest>(), [&](std::optional<CodeColorRuns> runs) {
        result = std::move(runs);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return result;
}

// The load: a new engine's first job, a one-word highlight, includes reading
// and evaluating the library and the test highlight.
void BM_Load(benchmark::State &state)
{
    for (auto _ : state) {
        HighlightEngine engine;
        if (!highlightAndWait(engine, QStringLiteral("x"), QStringLiteral("javascript")))
            state.SkipWithError("the engine did not load");
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

HighlightEngine &engine(bool capped)
{
    static HighlightEngine cappedEngine;
    static HighlightEngine wholeEngine([] {
        HighlightEngine::Options o;
        o.maxHighlightedLength = std::numeric_limits<qsizetype>::max();
        return o;
    }());
    return capped ? cappedEngine : wholeEngine;
}

template <const QString &(*source)()>
void highlightLines(benchmark::State &state, const char *language, bool capped)
{
    const QString code = firstLines(source(), int(state.range(0)));
    HighlightEngine *engine = &::engine(capped);
    highlightAndWait(*engine, QStringLiteral("x"), QStringLiteral("javascript"));   // loaded

    std::size_t runs = 0;
    for (auto _ : state) {
        const auto result = highlightAndWait(*engine, code, QString::fromLatin1(language));
        if (!result) {
            state.SkipWithError("no runs");
            break;
        }
        runs = std::size_t(result->size());
    }
    state.counters["units"] = double(code.size());
    state.counters["highlighted"] = double(HighlightEngine::highlightedLength(code, engine->options().maxHighlightedLength));
    state.counters["runs"] = double(runs);
}

void BM_HighlightJavaScript(benchmark::State &state) { highlightLines<javascript>(state, "javascript", true); }
void BM_HighlightCpp(benchmark::State &state) { highlightLines<cpp>(state, "cpp", true); }
void BM_HighlightJavaScriptWhole(benchmark::State &state) { highlightLines<javascript>(state, "javascript", false); }
void BM_HighlightCppWhole(benchmark::State &state) { highlightLines<cpp>(state, "cpp", false); }
void BM_HighlightAutoDetect(benchmark::State &state) { highlightLines<cpp>(state, "", true); }

BENCHMARK(BM_HighlightJavaScript)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighlightCpp)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighlightJavaScriptWhole)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighlightCppWhole)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighlightAutoDetect)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first text of a grammar on an engine as the warm-up leaves it (loaded,
// no grammar compiled): 15 lines of C++, named or auto-detected (which
// compiles every grammar of the subset). Each iteration takes a new engine;
// only the highlight is timed. `engine_anon_MiB`: the anonymous memory the
// process gained from the first engine's load and first highlight.
void firstHighlight(benchmark::State &state, const char *language)
{
    const QString code = firstLines(cpp(), 15);
    double engineMiB = -1;
    for (auto _ : state) {
        const double before = anonMiB();
        HighlightEngine engine;
        highlightAndWait(engine, QStringLiteral("x"), QStringLiteral("javascript"));   // loaded
        QElapsedTimer timer;
        timer.start();
        const bool ok = highlightAndWait(engine, code, QString::fromLatin1(language)).has_value();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (engineMiB < 0)
            engineMiB = anonMiB() - before;
        if (!ok) {
            state.SkipWithError("no runs");
            break;
        }
    }
    state.counters["engine_anon_MiB"] = engineMiB;
}

void BM_FirstHighlight(benchmark::State &state) { firstHighlight(state, "cpp"); }
void BM_FirstAutoDetect(benchmark::State &state) { firstHighlight(state, ""); }
BENCHMARK(BM_FirstHighlight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FirstAutoDetect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The code view's side: a new text prepared, put into the document with its
// line numbers and laid out, before any colour (the "plain text set" step).
void BM_ShowPlainText(benchmark::State &state)
{
    const bool worstCase = state.range(0) == 0;
    // 400 lines of real code, or the most the view shows: 400 lines of 1,000 characters.
    const QString code = worstCase ? QStringList(400, QString(1000, u'x')).join(u'\n') : firstLines(cpp(), 400);
    HighlightEngine::Options options;
    options.scriptPath = QStringLiteral(":/none");   // no colours: only the view's work counts
    HighlightEngine engine(options);
    QTextDocument document, gutter;
    CodeBlockViewModel model(&engine);
    model.setTextDocument(&document);
    model.setGutterTextDocument(&gutter);
    int i = 0;
    for (auto _ : state) {
        model.setCode(QString::number(i++) + code);   // a new text every time
        document.documentLayout()->documentSize();
    }
    state.counters["units"] = double(code.size());
}
BENCHMARK(BM_ShowPlainText)->Arg(400)->Arg(0)->ArgNames({"lines"})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
