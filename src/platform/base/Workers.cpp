#include "Workers.h"

#include "Threads.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

enum class Priority { AsMainThread, Behind, Last };

struct PoolInfo {
    const char *name;
    Priority priority;
    int threads;  // 0: one per core; below 0: as many fewer
    bool keepsThreads = false;
};

PoolInfo infoOf(Workers::Pool which)
{
    switch (which) {
    case Workers::Pool::Waited: return {"Waited", Priority::AsMainThread, 0};
    // The thread that asked takes part too.
    case Workers::Pool::Search: return {"Search", Priority::AsMainThread, -1};
    case Workers::Pool::Background: return {"Background", Priority::Behind, 0};
    case Workers::Pool::Last: return {"Last", Priority::Last, 0};
    // An engine's loop holds a thread while a collection is due. Its thread
    // stays: the program's one engine keeps to the thread that made it.
    case Workers::Pool::Highlight: return {"Highlight", Priority::AsMainThread, 0, true};
    }
    return {"Background", Priority::Behind, 0};
}

QThreadPool *makePool(Workers::Pool which)
{
    const PoolInfo info = infoOf(which);
    auto *p = new QThreadPool;
    p->setObjectName(QString::fromLatin1(info.name));
    const int threads = info.threads > 0 ? info.threads : QThread::idealThreadCount() + info.threads;
    p->setMaxThreadCount(std::max(1, threads));
    // A thread behind the main thread ends as soon as it has nothing to do:
    // one left waiting is the last to get a processor as the process ends,
    // and the last thread frees the process's memory, at its priority (on
    // a busy machine seconds after the rest).
    p->setExpiryTimeout(info.keepsThreads ? -1 : info.priority == Priority::AsMainThread ? 10000 : 0);
    return p;
}

bool onMainThread()
{
#ifdef __linux__
    return syscall(SYS_gettid) == getpid();
#else
    return false;
#endif
}

} // namespace

QThreadPool &Workers::pool(Pool which)
{
    static QThreadPool *waited = makePool(Pool::Waited);
    static QThreadPool *search = makePool(Pool::Search);
    static QThreadPool *background = makePool(Pool::Background);
    static QThreadPool *last = makePool(Pool::Last);
    static QThreadPool *highlight = makePool(Pool::Highlight);
    switch (which) {
    case Pool::Waited: return *waited;
    case Pool::Search: return *search;
    case Pool::Background: break;
    case Pool::Last: return *last;
    case Pool::Highlight: return *highlight;
    }
    return *background;
}

QFuture<void> Workers::run(Pool which, std::function<void()> job)
{
    const Priority priority = infoOf(which).priority;
    return QtConcurrent::run(&pool(which), [priority, job = std::move(job)] {
        // Once per thread: its pool's priority. Never on the main thread.
        thread_local bool set = false;
        if (!set && !onMainThread()) {
            if (priority == Priority::Behind)
                Threads::yieldToTheMainThread();
            else if (priority == Priority::Last)
                Threads::yieldToEverything();
            set = true;
        }
        job();
    });
}

struct Workers::Serial::Queue {
    Pool pool;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool draining = false;  // a task of the pool runs the jobs

    // Runs the jobs until none is left; one task at a time.
    static void drain(const std::shared_ptr<Queue> &q)
    {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(q->mutex);
                if (q->jobs.empty()) {
                    q->draining = false;
                    q->idle.notify_all();
                    return;
                }
                job = std::move(q->jobs.front());
                q->jobs.pop_front();
            }
            job();
        }
    }
};

Workers::Serial::Serial(Pool pool) : d(std::make_shared<Queue>())
{
    d->pool = pool;
}

Workers::Serial::~Serial()
{
    clear();
    waitForDone();
}

void Workers::Serial::start(std::function<void()> job)
{
    std::lock_guard lock(d->mutex);
    d->jobs.push_back(std::move(job));
    if (std::exchange(d->draining, true))
        return;
    // Not waited for through its future: a wait there may run it on the waiting thread.
    run(d->pool, [q = d] { Queue::drain(q); });
}

void Workers::Serial::clear()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(d->mutex);
        dropped.swap(d->jobs);
    }
    // What the dropped jobs hold goes outside the lock.
}

void Workers::Serial::waitForDone()
{
    std::unique_lock lock(d->mutex);
    d->idle.wait(lock, [this] { return !d->draining; });
}

bool Workers::callerIsLowered()
{
#ifdef __linux__
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    return getpriority(PRIO_PROCESS, thread) > getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
#else
    return false;
#endif
}
