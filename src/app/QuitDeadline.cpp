#include "QuitDeadline.h"

#include "platform/base/Diagnostics.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

const char kStopped[] = "✅ Quillbox stopped";

// Made once and never destroyed: the deadline's thread may outlive main().
struct State {
    std::mutex mutex;
    bool prepared = false;
    bool stoppedSaid = false;
    std::atomic<int> exitCode{0};
};

State &state()
{
    static State *s = new State;
    return *s;
}

// The end the quit's beginning is written to (-1 until prepared).
std::atomic<int> beginFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
// When the quit began (monotonic nanoseconds), set before the thread is told.
std::atomic<long long> beganAt{0};
static_assert(std::atomic<long long>::is_always_lock_free);

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Sleeps until `ns` on the monotonic clock.
void sleepUntil(long long ns)
{
    const timespec until{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// A line on standard output without the C library's streams (they may be
// going with the process).
void writeLine(const char *line)
{
    const size_t length = std::strlen(line);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(STDOUT_FILENO, line + done, length - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, "\n", 1);
}

// The process that frees the program's memory as it ends (see exitProcess).
struct Freer {
    std::atomic_flag started;
    std::atomic<int> ready{0};  // its copies of the descriptors are closed
    alignas(64) char stack[32 * 1024];
};
Freer freer;
static_assert(std::atomic<int>::is_always_lock_free);

// Runs in a process of its own that shares the program's memory: only system
// calls, on its own stack.
int freeWhenGone(void *watched)
{
    const int pidfd = int(reinterpret_cast<intptr_t>(watched));
    // Its copies of the program's files, sockets and its X connection would
    // keep them open past the program's end.
    if (pidfd > 0)
        syscall(SYS_close_range, 0U, unsigned(pidfd - 1), 0U);
    syscall(SYS_close_range, unsigned(pidfd + 1), ~0U, 0U);
    freer.ready.store(1);
    syscall(SYS_futex, &freer.ready, FUTEX_WAKE, 1, nullptr, nullptr, 0);
    // Signals are blocked, so only the program's end wakes it; should the
    // wait fail, it leaves at once and the program frees its memory itself.
    pollfd gone{pidfd, POLLIN, 0};
    syscall(SYS_poll, &gone, 1UL, -1);
    syscall(SYS_exit_group, 0);
    return 0;
}

// Ends the process with `code`. The last of its threads to end frees its
// memory, at that thread's priority: a worker behind the main thread (the text
// engine loading its data) ended the process seconds late on a busy machine.
// A process at the calling thread's priority that shares the memory waits for
// the program to be gone and frees it then.
[[noreturn]] void exitProcess(int code)
{
    // Once: the quit and its deadline may get here together.
    if (freer.started.test_and_set())
        ::_exit(code);
    // Neither it nor what is left of the program answers a signal any more.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    const int pidfd = int(syscall(SYS_pidfd_open, getpid(), 0U));
    if (pidfd >= 0
        && ::clone(&freeWhenGone, freer.stack + sizeof freer.stack, CLONE_VM,
                   reinterpret_cast<void *>(intptr_t(pidfd))) > 0) {
        // Until it has let go of the descriptors (a moment at most).
        const timespec moment{0, 200 * 1000 * 1000};
        while (freer.ready.load() == 0
               && syscall(SYS_futex, &freer.ready, FUTEX_WAIT, 0, &moment, nullptr, 0) == 0) {
        }
    }
    ::_exit(code);
}

} // namespace

void QuitDeadline::prepare(std::chrono::milliseconds after, std::function<void()> holdStore)
{
    State &s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (std::exchange(s.prepared, true))
            return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // A thread of its own, in no pool: it fires also while the main thread
    // and every pool are held. Never deleted (it may fire as the process
    // ends).
    QThread *deadline = QThread::create([after, wait = fds[0], holdStore = std::move(holdStore)] {
        char byte;
        while (::read(wait, &byte, 1) < 0 && errno == EINTR) {
        }
        // From the quit's beginning: on a busy machine this thread may get
        // here a good while after it.
        sleepUntil(beganAt.load() + std::chrono::nanoseconds(after).count());
        State &s = state();
        // Held until the process ends: a quit that gets there now waits.
        s.mutex.lock();
        if (holdStore)
            holdStore();
        if (!s.stoppedSaid) {
            writeLine("⏭️ Quitting without waiting for the work still under way");
            writeLine(kStopped);
        }
        exitProcess(s.exitCode.load());
    });
    deadline->setObjectName(QStringLiteral("Quit deadline"));
    deadline->start();
    beginFd = fds[1];
}

void QuitDeadline::begin()
{
    const int fd = beginFd.exchange(-1);
    if (fd >= 0) {
        beganAt = monotonicNs();
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
}

void QuitDeadline::setExitCode(int code) { state().exitCode = code; }

void QuitDeadline::sayStopped()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    if (std::exchange(s.stoppedSaid, true))
        return;
    Diagnostics::print(QString::fromUtf8(kStopped));
}

void QuitDeadline::end(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    exitProcess(code);
}
