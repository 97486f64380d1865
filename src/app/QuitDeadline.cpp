#include "QuitDeadline.h"

#include "platform/base/Diagnostics.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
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
        ::_exit(s.exitCode.load());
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
    ::_exit(code);
}
