#pragma once

#include <QFuture>
#include <QThreadPool>

#include <functional>

// The program's pools of worker threads, each named and with one priority,
// set once: every thread of a pool runs its jobs at the pool's priority. A
// thread's priority can only be lowered, so no thread serves two pools, and
// a thread behind the main thread starts no thread of a pool that runs as the
// main thread (the new thread would inherit its priority for good).
namespace Workers {

enum class Pool {
    Waited,      // what the user waits for (the list's next order, the rows on screen): as the main thread
    Search,      // the pieces of one search, beside the thread that asked: as the main thread
    Background,  // reading, packing and counting the history: behind the main thread
};

QThreadPool &pool(Pool which);
// Runs `job` on a thread of the pool, at the pool's priority.
QFuture<void> run(Pool which, std::function<void()> job);
// Whether the calling thread runs behind the main thread.
bool callerIsLowered();

} // namespace Workers
