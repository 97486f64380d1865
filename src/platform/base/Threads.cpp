#include "Threads.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
// Far enough below the main thread that it wins a shared core nine times in
// ten, not so far that the work stalls behind other programs.
constexpr int kWorkerNice = 10;
} // namespace

void Threads::yieldToTheMainThread()
{
#ifdef __linux__
    // A thread's nice value is its own on Linux; it can only be raised here.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current < kWorkerNice)
        setpriority(PRIO_PROCESS, thread, kWorkerNice);
#endif
}
