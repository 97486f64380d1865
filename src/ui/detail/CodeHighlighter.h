#pragma once

#include "CodeColorRun.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The cancellation token of one highlight job: made by the caller for one
// text, cancelled when a newer text replaces it. Thread-safe.
class CodeHighlightRequest
{
public:
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }

private:
    std::atomic<bool> m_cancelled = false;
};

using CodeHighlightRequestPtr = std::shared_ptr<CodeHighlightRequest>;
// Receives the runs of the code, or nothing when highlighting failed, was
// cancelled or the engine is unavailable. Always called once, on the main thread.
using CodeHighlightCompletion = std::function<void(std::optional<CodeColorRuns>)>;

// The code viewer's timing log: "[CB] " lines on standard error, written
// only while the logging category "quillbox.highlighter.timing" is on
// (QT_LOGGING_RULES="quillbox.highlighter.timing.debug=true").
namespace CBTiming {
void log(const QString &message);
// Monotonic time in milliseconds.
double now();
// Milliseconds as "12.3 ms".
QString format(double milliseconds);
} // namespace CBTiming

// highlight.js in a JavaScriptCore context, run on the highlighter's pool.
// Jobs run one at a time in the order they were asked for; the first one
// loads the engine module and the library, which count as available only
// when a small test highlight succeeded. An engine that failed to load
// answers every job with nothing and is not tried again; a loaded one is
// kept until letGo().
class HighlightEngine
{
public:
    struct Options {
        // The bundled library (highlight.js with the grammars the program uses).
        QString scriptPath = QStringLiteral(":/quillbox/highlight.min.js");
        // The JavaScript engine module; empty for the one the build made.
        QString modulePath;
        // Only this many UTF-16 units of a text are highlighted (cut at the
        // last line feed before it); the rest stays plain.
        qsizetype maxHighlightedLength = 64 * 1024;
        // A library call that runs longer is stopped and answers nothing.
        double timeLimitSeconds = 3.0;
        // The same for loading the library and its test highlight.
        double loadTimeLimitSeconds = 30.0;
        // Once no job has come for this long after the last one, the
        // engine frees the garbage its scripts left (several MiB once
        // grammars are compiled); what it keeps stays compiled.
        double idleCollectSeconds = 5.0;
        // Called on the worker thread after each such collection.
        std::function<void()> didCollect;
        // Called on the worker thread as it waits with nothing left to do
        // (no job, no collection due) until the next job.
        std::function<void()> didSettle;
    };

    HighlightEngine();
    explicit HighlightEngine(Options options);
    ~HighlightEngine();
    HighlightEngine(const HighlightEngine &) = delete;
    HighlightEngine &operator=(const HighlightEngine &) = delete;

    // Loads the library on the worker thread; returns at once. A grammar is
    // compiled by the first text in its language (a few MiB for all of
    // them, kept for the life of the engine).
    void warmUp();
    // Highlights `code` with the grammar `language` (a highlight.js name),
    // or chooses among autoSubset() when it is empty. Returns at once.
    void highlight(const QString &code, const QString &language, const CodeHighlightRequestPtr &request,
                   CodeHighlightCompletion completion);

    // Ends the loaded engine after the jobs asked for before (several MiB
    // while no window shows code); the next job or warmUp() loads the
    // library again. Returns at once.
    void letGo();

    // Ends the engine after the job in hand; jobs still waiting are
    // dropped. The destructor does this too.
    void stop();

    // Sees every job as it is asked for, on the asking thread (tests).
    using JobObserver = std::function<void(const QString &code, const QString &language)>;
    void setJobObserver(JobObserver observer);

    const Options &options() const;
    // Whether the library is loaded and working (any thread; tests).
    bool isLoaded() const;

    // The global function loaded beside the library.
    static const QString &wrapperScript();
    // The grammars auto-detection chooses among.
    static const QStringList &autoSubset();
    // How much of `code` is highlighted under a limit of `limit` units.
    static qsizetype highlightedLength(QStringView code, qsizetype limit);

private:
    class Worker;
    std::unique_ptr<Worker> d;
};

// The program's one engine.
namespace CodeHighlighter {
HighlightEngine &shared();
void highlight(const QString &code, const QString &language, const CodeHighlightRequestPtr &request,
               CodeHighlightCompletion completion);
} // namespace CodeHighlighter
