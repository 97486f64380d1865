#include "Threads.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Far enough below the main thread that it wins a shared core seven times in
// ten, not so far that the work stalls behind busy programs of the same
// session (at 10, four of them on four cores held the history's first read
// at 100,000 clips back for over 20 s).
constexpr int kWorkerNice = 4;
// Work that can wait behind anything: nine times in ten.
constexpr int kBackgroundNice = 10;

void lowerTo(int nice)
{
#ifdef __linux__
    // A thread's nice value is its own on Linux; it can only be raised here.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current < nice)
        setpriority(PRIO_PROCESS, thread, nice);
#else
    (void)nice;
#endif
}

} // namespace

void Threads::yieldToTheMainThread() { lowerTo(kWorkerNice); }

void Threads::yieldToEverything() { lowerTo(kBackgroundNice); }
