#include "Timings.h"

#include "Diagnostics.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <atomic>
#include <memory>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

// How often the main thread is asked, and the waits that are marked.
constexpr int kWatchEveryMs = 5;
constexpr double kWatchMarkedMs = 50;

double nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's start on the boot-time clock; the monotonic clock's offset to
// it is taken once, so later marks read the cheaper monotonic clock.
double startOnMonotonicMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return nowMs(CLOCK_MONOTONIC);
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold spaces); the start
    // time is field 22, the 20th after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(19).toDouble();
    const double startBoot = ticks * 1e3 / double(sysconf(_SC_CLK_TCK));
    return nowMs(CLOCK_MONOTONIC) - (nowMs(CLOCK_BOOTTIME) - startBoot);
}

// Milliseconds a thread has waited for a processor, ready to run, from its
// /proc schedstat (0 where the kernel keeps none).
double runWaitMs(const QByteArray &schedstat)
{
    char line[96] = {};
    if (FILE *f = std::fopen(schedstat.constData(), "re")) {
        const size_t n = std::fread(line, 1, sizeof line - 1, f);
        std::fclose(f);
        line[n] = 0;
    }
    unsigned long long ran = 0;
    unsigned long long waited = 0;
    return std::sscanf(line, "%llu %llu", &ran, &waited) == 2 ? double(waited) / 1e6 : 0;
}

} // namespace

bool Timings::enabled()
{
    static const bool on = !qEnvironmentVariableIsEmpty("QUILLBOX_TIMINGS");
    return on;
}

double Timings::sinceStart()
{
    static const double start = startOnMonotonicMs();
    return nowMs(CLOCK_MONOTONIC) - start;
}

void Timings::mark(const QString &what)
{
    if (!enabled())
        return;
    Diagnostics::print(QStringLiteral("⏱ %1 %2 %3")
                           .arg(sinceStart(), 0, 'f', 1)
                           .arg(nowMs(CLOCK_THREAD_CPUTIME_ID), 0, 'f', 1)
                           .arg(what));
}

void Timings::watchMainThread(int seconds)
{
    if (!enabled() || !QCoreApplication::instance())
        return;
    struct Watch {
        std::atomic<bool> answered{true};
        clockid_t mainCpu = CLOCK_THREAD_CPUTIME_ID;
        double longest = 0;     // main thread only, as the rest
        double longestCpu = 0;
    };
    auto watch = std::make_shared<Watch>();
    // The main thread's processor clock, read from the watching thread.
    pthread_getcpuclockid(pthread_self(), &watch->mainCpu);
    const QByteArray schedstat = "/proc/self/task/" + QByteArray::number(qint64(::gettid())) + "/schedstat";
    QThread *thread = QThread::create([watch, seconds, schedstat] {
        const double end = nowMs(CLOCK_MONOTONIC) + seconds * 1e3;
        while (nowMs(CLOCK_MONOTONIC) < end && QCoreApplication::instance()) {
            watch->answered = false;
            const double asked = nowMs(CLOCK_MONOTONIC);
            const double askedCpu = nowMs(watch->mainCpu);
            const double askedRunWait = runWaitMs(schedstat);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [watch, asked, askedCpu, askedRunWait, schedstat] {
                    const double held = nowMs(CLOCK_MONOTONIC) - asked;
                    const double heldCpu = nowMs(CLOCK_THREAD_CPUTIME_ID) - askedCpu;
                    watch->longest = std::max(watch->longest, held);
                    watch->longestCpu = std::max(watch->longestCpu, heldCpu);
                    // A hold: the main thread's processor time, its waits for
                    // a processor (a busy machine's), and the rest blocked.
                    if (held > kWatchMarkedMs)
                        mark(QStringLiteral("main thread held %1 ms (%2) waited for a processor %3 ms")
                                 .arg(held, 0, 'f', 0)
                                 .arg(heldCpu, 0, 'f', 0)
                                 .arg(runWaitMs(schedstat) - askedRunWait, 0, 'f', 0));
                    watch->answered = true;
                },
                Qt::QueuedConnection);
            while (!watch->answered)
                QThread::msleep(1);
            QThread::msleep(kWatchEveryMs);
        }
        if (QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [watch] {
                    mark(QStringLiteral("main thread longest hold %1 ms (%2)")
                             .arg(watch->longest, 0, 'f', 0)
                             .arg(watch->longestCpu, 0, 'f', 0));
                },
                Qt::QueuedConnection);
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
