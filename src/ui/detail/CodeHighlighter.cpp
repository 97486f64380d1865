#include "CodeHighlighter.h"

#include "CodeHTMLParser.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/ProgramModules.h"
#include "platform/base/Workers.h"

#include "scriptengine/ScriptEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// How often a running script asks whether it should stop.
constexpr double kWatchdogTick = 0.02;

const char16_t kSelfTestCode[] = u"const answer = 42; // checked at load";

void deliver(CodeHighlightCompletion completion, std::optional<CodeColorRuns> result)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app, [completion = std::move(completion), result = std::move(result)] { completion(result); },
        Qt::QueuedConnection);
}

// The engine module, loaded by the first highlight and kept to the end.
struct EngineModule {
    ScriptEngine::Start start = nullptr;
    ScriptEngine::Call call = nullptr;
    ScriptEngine::End end = nullptr;
    ScriptEngine::Collect collect = nullptr;  // optional
    QString failure;  // why it could not be loaded
};

EngineModule loadEngineModule(const QString &path)
{
    EngineModule module;
    QLibrary library(path.isEmpty() ? ProgramModules::path(QStringLiteral(QB_SCRIPT_ENGINE_PATH)) : path);
    if (library.load()) {
        module.start = reinterpret_cast<ScriptEngine::Start>(library.resolve(ScriptEngine::startName));
        module.call = reinterpret_cast<ScriptEngine::Call>(library.resolve(ScriptEngine::callName));
        module.end = reinterpret_cast<ScriptEngine::End>(library.resolve(ScriptEngine::endName));
        module.collect = reinterpret_cast<ScriptEngine::Collect>(library.resolve(ScriptEngine::collectName));
    }
    if (!module.start || !module.call || !module.end) {
        module = {};
        module.failure = library.errorString();
    }
    return module;
}

} // namespace

// ---- timing log ----

Q_LOGGING_CATEGORY(lcHighlighterTiming, "quillbox.highlighter.timing", QtInfoMsg)

void CBTiming::log(const QString &message)
{
    if (lcHighlighterTiming().isDebugEnabled())
        Diagnostics::printError(QStringLiteral("[CB] ") + message);
}

double CBTiming::now()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

QString CBTiming::format(double milliseconds) { return QString::asprintf("%.1f ms", milliseconds); }

// ---- the worker ----

class HighlightEngine::Worker
{
public:
    explicit Worker(Options o) : options(std::move(o)) {}
    ~Worker() { stop(); }

    void enqueue(std::function<void()> job)
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        jobs.push_back(std::move(job));
        startLoop();
        wake.notify_one();
    }

    void stop()
    {
        std::unique_lock lock(mutex);
        stopping = true;
        jobs.clear();
        // The loop ends the engine on its own thread.
        if (engine.load())
            startLoop();
        // A script in hand stops at the watchdog's next tick.
        stopRequested = true;
        wake.notify_one();
        ended.wait(lock, [this] { return !looping; });
    }

    void runHighlight(const QString &code, const QString &language, const CodeHighlightRequestPtr &request,
                      CodeHighlightCompletion completion);
    std::optional<QString> call(QStringView code, const QString &language, double limitSeconds);
    bool load();
    // Ends the engine. Its allocator gives the memory back by itself; the
    // C library's heaps are not walked here (that holds each heap, the main
    // thread's too, and the window hides as a paste starts).
    void letGo()
    {
        collectPending = false;
        release();
    }

    // The watchdog's question, every tick of CPU time a script runs.
    static bool shouldStop(void *self)
    {
        auto *w = static_cast<Worker *>(self);
        if (w->stopRequested.load())
            return true;
        if (const CodeHighlightRequest *r = w->running.load(); r && r->isCancelled())
            return true;
        return CBTiming::now() > w->deadline.load();
    }

    // Lets the scripts that follow run for `seconds` at most.
    void setDeadline(double seconds) { deadline = CBTiming::now() + seconds * 1000; }

    const Options options;
    JobObserver observer;  // asking thread only
    std::atomic<bool> loaded = false;  // the library loaded and working

private:
    void run();
    void release();
    // Under the mutex: runs the loop on the highlighter's thread unless it runs.
    void startLoop()
    {
        if (!std::exchange(looping, true))
            Workers::run(Workers::Pool::Highlight, [this] { run(); });
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<std::function<void()>> jobs;
    bool looping = false;  // run() is under way or about to be
    bool stopping = false;

    // Worker thread only: once no job has come for options.idleCollectSeconds
    // after some work, the engine frees what its scripts left behind.
    bool collectPending = false;
    std::chrono::steady_clock::time_point collectAt;

    // Read by the watchdog while a script runs.
    std::atomic<bool> stopRequested = false;
    std::atomic<double> deadline = 0;
    std::atomic<const CodeHighlightRequest *> running = nullptr;

    // Worker thread only.
    bool failed = false;  // the module or the library could not be loaded: no more tries
    EngineModule module;
    std::atomic<void *> engine = nullptr;  // read by stop()
};

// Runs the jobs, and the collection once they pause; returns when nothing is
// left to do (the thread stays in its pool for the next jobs).
void HighlightEngine::Worker::run()
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        std::function<void()> job;
        bool collect = false;
        {
            std::unique_lock lock(mutex);
            for (;;) {
                if (stopping || !jobs.empty())
                    break;
                if (collectPending && Clock::now() >= collectAt) {
                    collect = true;
                    break;
                }
                // Wakes for a job, or for the collection when it waits.
                if (!collectPending) {
                    if (options.didSettle)
                        options.didSettle();
                    looping = false;
                    ended.notify_all();
                    return;
                }
                wake.wait_until(lock, collectAt);
            }
            if (stopping)
                break;
            if (!collect) {
                job = std::move(jobs.front());
                jobs.pop_front();
            }
        }
        if (collect) {
            collectPending = false;
            if (engine && module.collect) {
                module.collect(engine);
                if (options.didCollect)
                    options.didCollect();
            }
            continue;
        }
        job();
        collectPending = engine != nullptr;
        collectAt = Clock::now()
                    + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.idleCollectSeconds));
    }
    release();
    std::lock_guard lock(mutex);
    looping = false;
    ended.notify_all();
}

void HighlightEngine::Worker::release()
{
    loaded = false;
    if (engine)
        module.end(engine);
    engine = nullptr;
}

bool HighlightEngine::Worker::load()
{
    if (engine || failed)
        return engine != nullptr;
    failed = true;

    QFile file(options.scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QString library;
    {
        QStringDecoder decoder(QStringDecoder::Utf8);
        library = decoder(bytes);
        if (decoder.hasError())
            return false;
    }

    if (!module.start)
        module = loadEngineModule(options.modulePath);
    if (!module.start) {
        Diagnostics::print(QStringLiteral("⚠️ The code highlighter could not be loaded (") + module.failure
                           + QStringLiteral("); code stays plain"));
        return false;
    }
    setDeadline(options.loadTimeLimitSeconds);
    engine = module.start({library, wrapperScript()}, "qbHighlight", autoSubset(),
                          {&Worker::shouldStop, this, kWatchdogTick});
    if (!engine)
        return false;

    // The engine counts as available only when it can really highlight.
    const QStringView probe(kSelfTestCode);
    const std::optional<QString> markup = call(probe, QStringLiteral("javascript"), options.loadTimeLimitSeconds);
    const std::optional<CodeColorRuns> runs = markup ? CodeHTMLParser::parse(*markup, probe) : std::nullopt;
    const bool works = runs && std::any_of(runs->cbegin(), runs->cend(), [](const CodeColorRun &run) {
        return run.role == CodeTokenRole::keyword;
    });
    if (!works) {
        // Stopped by the program's quitting: nothing failed.
        if (!stopRequested.load())
            Diagnostics::print(QStringLiteral("⚠️ The code highlighter failed its test highlight; code stays plain"));
        release();
        return false;
    }
    failed = false;
    loaded = true;
    return true;
}

std::optional<QString> HighlightEngine::Worker::call(QStringView code, const QString &language, double limitSeconds)
{
    setDeadline(limitSeconds);
    QString markup;
    if (!module.call(engine, code, language, &markup))
        return std::nullopt;
    return markup;
}

void HighlightEngine::Worker::runHighlight(const QString &code, const QString &language,
                                           const CodeHighlightRequestPtr &request, CodeHighlightCompletion completion)
{
    std::optional<CodeColorRuns> result;
    if (!request->isCancelled() && load()) {
        const QStringView shown = QStringView(code).left(highlightedLength(code, options.maxHighlightedLength));
        running = request.get();
        const double start = CBTiming::now();
        const std::optional<QString> markup = call(shown, language, options.timeLimitSeconds);
        CBTiming::log(QStringLiteral("highlight (JS) ") + CBTiming::format(CBTiming::now() - start));
        running = nullptr;
        if (markup && !request->isCancelled()) {
            const double parseStart = CBTiming::now();
            result = CodeHTMLParser::parse(*markup, shown);
            CBTiming::log(QStringLiteral("parse ") + CBTiming::format(CBTiming::now() - parseStart)
                          + (result ? QString() : QStringLiteral(" (mismatch, plain kept)")));
        }
    }
    deliver(std::move(completion), std::move(result));
}

// ---- the engine ----

HighlightEngine::HighlightEngine() : HighlightEngine(Options()) {}

HighlightEngine::HighlightEngine(Options options) : d(std::make_unique<Worker>(std::move(options))) {}

HighlightEngine::~HighlightEngine() = default;

void HighlightEngine::warmUp()
{
    d->enqueue([w = d.get()] { w->load(); });
}

void HighlightEngine::highlight(const QString &code, const QString &language, const CodeHighlightRequestPtr &request,
                                CodeHighlightCompletion completion)
{
    if (d->observer)
        d->observer(code, language);
    d->enqueue([w = d.get(), code, language, request, completion = std::move(completion)]() mutable {
        w->runHighlight(code, language, request, std::move(completion));
    });
}

void HighlightEngine::letGo()
{
    d->enqueue([w = d.get()] { w->letGo(); });
}

void HighlightEngine::stop() { d->stop(); }

void HighlightEngine::setJobObserver(JobObserver observer) { d->observer = std::move(observer); }

const HighlightEngine::Options &HighlightEngine::options() const { return d->options; }

bool HighlightEngine::isLoaded() const { return d->loaded; }

const QString &HighlightEngine::wrapperScript()
{
    static const QString script = QStringLiteral(
        "function qbHighlight(code, lang, subset) {\n"
        "  try {\n"
        "    return lang ? hljs.highlight(code, { language: lang, ignoreIllegals: true }).value\n"
        "                : hljs.highlightAuto(code, subset).value;\n"
        "  } catch (e) { return null; }\n"
        "}");
    return script;
}

const QStringList &HighlightEngine::autoSubset()
{
    static const QStringList names{
        QStringLiteral("javascript"), QStringLiteral("typescript"), QStringLiteral("python"),
        QStringLiteral("xml"),        QStringLiteral("css"),        QStringLiteral("scss"),
        QStringLiteral("json"),       QStringLiteral("swift"),      QStringLiteral("go"),
        QStringLiteral("rust"),       QStringLiteral("java"),       QStringLiteral("kotlin"),
        QStringLiteral("csharp"),     QStringLiteral("cpp"),        QStringLiteral("c"),
        QStringLiteral("php"),        QStringLiteral("ruby"),       QStringLiteral("sql"),
        QStringLiteral("bash"),       QStringLiteral("yaml"),       QStringLiteral("markdown"),
        QStringLiteral("dart"),       QStringLiteral("objectivec"),
    };
    return names;
}

qsizetype HighlightEngine::highlightedLength(QStringView code, qsizetype limit)
{
    if (code.size() <= limit)
        return code.size();
    if (limit <= 0)
        return 0;
    const qsizetype lineFeed = code.left(limit).lastIndexOf(u'\n');
    if (lineFeed >= 0)
        return lineFeed + 1;
    // One long line: cut it, but never between the halves of a surrogate pair.
    return code[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

// ---- the program's engine ----

HighlightEngine &CodeHighlighter::shared()
{
    static HighlightEngine *engine = [] {
        auto *e = new HighlightEngine();
        // The worker ends with the application object, before the libraries unload.
        qAddPostRoutine([] { shared().stop(); });
        return e;
    }();
    return *engine;
}

void CodeHighlighter::highlight(const QString &code, const QString &language, const CodeHighlightRequestPtr &request,
                                CodeHighlightCompletion completion)
{
    shared().highlight(code, language, request, std::move(completion));
}
