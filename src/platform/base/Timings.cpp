#include "Timings.h"

#include "Diagnostics.h"

#include <QFile>

#include <ctime>
#include <unistd.h>

namespace {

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
