#pragma once

#include <QFuture>
#include <QThreadPool>

#include <functional>
#include <memory>

// The program's pools of worker threads, each named and with one priority,
// set once: every thread of a pool runs its jobs at the pool's priority. A
// thread's priority can only be lowered, so no thread serves two pools, and
// a thread behind the main thread starts no thread of a pool that runs as the
// main thread (the new thread would inherit its priority for good).
namespace Workers {

enum class Pool {
    Waited,      // what the user waits for (the list's next order, the rows on screen, a capture): as the main thread
    Search,      // the pieces of one search, beside the thread that asked: as the main thread
    Background,  // reading, packing and counting the history, reading pictures' text: behind the main thread
    Last,        // work that can wait behind the rest of the session (guessing stored clips' languages)
    Highlight,   // the code highlighters' engines, a thread each while busy, threads kept: as the main thread
};

QThreadPool &pool(Pool which);
// Runs `job` on a thread of the pool, at the pool's priority.
QFuture<void> run(Pool which, std::function<void()> job);
// Whether the calling thread runs behind the main thread.
bool callerIsLowered();

// Runs jobs one at a time, in the order they were started, on the threads of
// a pool (at its priority), without holding a thread while none waits. Any
// thread may start jobs; each owner keeps its own order.
class Serial
{
public:
    explicit Serial(Pool pool);
    // Drops the jobs that have not started and waits for the one under way.
    ~Serial();
    Serial(const Serial &) = delete;
    Serial &operator=(const Serial &) = delete;

    void start(std::function<void()> job);
    // Drops the jobs that have not started.
    void clear();
    // Waits until no job runs or waits.
    void waitForDone();

private:
    struct Queue;
    std::shared_ptr<Queue> d;
};

} // namespace Workers
