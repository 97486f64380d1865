#include "CodeHighlighter.h"

#include "CodeHTMLParser.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/ProgramModules.h"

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
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

// How often a running script asks whether it should stop.
constexpr double kWatchdogTick = 0.02;

const char16_t kSelfTestCode[] = u"const answer = 42; // checked at load";
// Lines in the shapes the auto-detect grammars match (comments, strings,
// numbers, calls, brackets, tags, directives, declarations of each language):
// highlighting them in every grammar compiles the expressions of the modes a
// real text enters, so the first real text does not pay for that.
const char16_t kWarmUpCode[] =
    u"#include <vector>\n"
    u"#import <Foundation/Foundation.h>\n"
    u"#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
    u"// a comment\n"
    u"/* block */ # hash\n"
    u"/// doc comment\n"
    u"import x from \"y\"; let a = 'b' + 1.5e3;\n"
    u"export const f = async (n: number): Promise<string[]> => `t ${n}`;\n"
    u"def f(n): return [n, {\"k\": true}]\n"
    u"@decorator\n"
    u"class Box<T> extends Base implements Shape {\n"
    u"    public static final int SIZE = 0x1F;\n"
    u"    private readonly name?: string = null;\n"
    u"    fn main() -> Result<(), Box<dyn Error>> { let mut v = vec![1, 2]; }\n"
    u"    func load(url: URL) throws -> Data { guard let d = try? Data(contentsOf: url) else { return nil } }\n"
    u"    template <typename T> std::vector<T> sort(const T &x) noexcept override;\n"
    u"    @interface View : NSObject @property (nonatomic) NSString *title; @end\n"
    u"}\n"
    u"package main; func (s *Server) Run(ctx context.Context) error { go run(); return nil }\n"
    u"fun greet(name: String?) = println(\"Hello, $name\")\n"
    u"public async Task<int> RunAsync() { var x = await Get(); return x ?? 0; }\n"
    u"<?php echo $name; ?>\n"
    u"require 'json'; puts \"#{name}\" unless x.nil?\n"
    u"SELECT id, COUNT(*) FROM users WHERE name LIKE 'a%' GROUP BY id;\n"
    u"echo \"$HOME\" | grep -v x && export PATH=$PATH:/usr/bin\n"
    u"key: value\n"
    u"list:\n"
    u"  - \"item\"\n"
    u"# Title\n"
    u"**bold** [link](http://x) `code`\n"
    u"```\n"
    u"<div class=\"c\" id='d'><!-- note --><br/>text &amp; more</div>\n"
    u".button:hover { color: #fff; margin: 0 auto !important; }\n"
    u"$radius: 4px; @mixin round { border-radius: $radius; }\n"
    u"{\"k\": [1, 2.5, false, null]}\n";
// Auto-detections of the lines above once the grammars are compiled: the
// script engine compiles the library's matching loop only after it ran a few
// times, and a first real auto-detection would otherwise run it uncompiled.
constexpr int kAutoDetectWarmUps = 3;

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
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
        wake.notify_one();
    }

    // Runs `job` only while no other job waits, and not before `delaySeconds`
    // have passed; the warm-up jobs of one engine are queued once.
    void enqueueIdle(std::vector<std::function<void()>> idle, double delaySeconds)
    {
        std::lock_guard lock(mutex);
        if (stopping || idleQueued)
            return;
        idleQueued = true;
        idleNotBefore = std::chrono::steady_clock::now()
                        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(delaySeconds));
        for (auto &job : idle)
            idleJobs.push_back(std::move(job));
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
        wake.notify_one();
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            jobs.clear();
            idleJobs.clear();
        }
        // A script in hand stops at the watchdog's next tick.
        stopRequested = true;
        wake.notify_one();
        if (thread.joinable())
            thread.join();
    }

    void runHighlight(const QString &code, const QString &language, const CodeHighlightRequestPtr &request,
                      CodeHighlightCompletion completion);
    std::optional<QString> call(QStringView code, const QString &language, double limitSeconds);
    bool load();
    void compileGrammar(const QString &language);
    void warmAutoDetect();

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

private:
    void run();
    void release();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    // Warm-up work, run when `jobs` is empty.
    std::deque<std::function<void()>> idleJobs;
    std::chrono::steady_clock::time_point idleNotBefore;
    bool idleQueued = false;
    std::thread thread;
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
    void *engine = nullptr;
};

void HighlightEngine::Worker::run()
{
    pthread_setname_np(pthread_self(), "QB.Highlighter");
    using Clock = std::chrono::steady_clock;
    for (;;) {
        std::function<void()> job;
        bool collect = false;
        {
            std::unique_lock lock(mutex);
            for (;;) {
                if (stopping || !jobs.empty())
                    break;
                const Clock::time_point now = Clock::now();
                if (!idleJobs.empty() && now >= idleNotBefore)
                    break;
                if (collectPending && now >= collectAt) {
                    collect = true;
                    break;
                }
                // Wakes for a job, or for the first of the warm-up and the
                // collection when they wait.
                if (!idleJobs.empty() && collectPending)
                    wake.wait_until(lock, std::min(idleNotBefore, collectAt));
                else if (!idleJobs.empty())
                    wake.wait_until(lock, idleNotBefore);
                else if (collectPending)
                    wake.wait_until(lock, collectAt);
                else {
                    if (options.didSettle)
                        options.didSettle();
                    wake.wait(lock);
                }
            }
            if (stopping)
                break;
            if (!collect) {
                std::deque<std::function<void()>> &queue = jobs.empty() ? idleJobs : jobs;
                job = std::move(queue.front());
                queue.pop_front();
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
}

void HighlightEngine::Worker::release()
{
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
        Diagnostics::print(QStringLiteral("⚠️ The code highlighter failed its test highlight; code stays plain"));
        release();
        return false;
    }
    failed = false;
    return true;
}

// highlight.js compiles a grammar at its first use, and the script engine
// each expression at its first match: a highlight of a few typical lines
// does both ahead of the first real text.
void HighlightEngine::Worker::compileGrammar(const QString &language)
{
    if (load())
        call(kWarmUpCode, language, options.timeLimitSeconds);
}

void HighlightEngine::Worker::warmAutoDetect()
{
    if (load())
        call(kWarmUpCode, QString(), options.timeLimitSeconds);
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

void HighlightEngine::warmUp(std::function<void()> warmed)
{
    d->enqueue([w = d.get()] { w->load(); });
    std::vector<std::function<void()>> idle;
    for (const QString &language : autoSubset())
        idle.push_back([w = d.get(), language] { w->compileGrammar(language); });
    for (int i = 0; i < kAutoDetectWarmUps; ++i)
        idle.push_back([w = d.get()] { w->warmAutoDetect(); });
    if (warmed)
        idle.push_back([warmed = std::move(warmed)] {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, warmed, Qt::QueuedConnection);
        });
    d->enqueueIdle(std::move(idle), d->options.grammarWarmUpDelaySeconds);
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

void HighlightEngine::stop() { d->stop(); }

void HighlightEngine::setJobObserver(JobObserver observer) { d->observer = std::move(observer); }

const HighlightEngine::Options &HighlightEngine::options() const { return d->options; }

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
