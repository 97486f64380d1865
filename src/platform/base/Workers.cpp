#include "Workers.h"

#include "Threads.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

struct PoolInfo {
    const char *name;
    bool behindMainThread;
    int threads;  // 0: one per core
};

PoolInfo infoOf(Workers::Pool which)
{
    switch (which) {
    case Workers::Pool::Waited: return {"Waited", false, 0};
    // The thread that asked takes part too.
    case Workers::Pool::Search: return {"Search", false, -1};
    case Workers::Pool::Background: return {"Background", true, 0};
    }
    return {"Background", true, 0};
}

QThreadPool *makePool(Workers::Pool which)
{
    const PoolInfo info = infoOf(which);
    auto *p = new QThreadPool;
    p->setObjectName(QString::fromLatin1(info.name));
    p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() + (info.threads < 0 ? info.threads : 0)));
    p->setExpiryTimeout(10000);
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
    switch (which) {
    case Pool::Waited: return *waited;
    case Pool::Search: return *search;
    case Pool::Background: break;
    }
    return *background;
}

QFuture<void> Workers::run(Pool which, std::function<void()> job)
{
    const bool behind = infoOf(which).behindMainThread;
    return QtConcurrent::run(&pool(which), [behind, job = std::move(job)] {
        // Once per thread: its pool's priority. Never on the main thread.
        thread_local bool set = false;
        if (behind && !set && !onMainThread()) {
            Threads::yieldToTheMainThread();
            set = true;
        }
        job();
    });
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
