// The program as a user starts it, over a store of 10,000 and 100,000 clips,
// on a real X display (run it under tests/support/with-xvfb):
// - BM_LaunchToReady: from starting the process until capture runs, with the
//   processor time its threads and its main thread used until then and the
//   time the main thread waited for a processor (on a busy machine the wall
//   time is mostly that);
// - BM_IdleMemory: what the process holds once its first window was shown and
//   closed again and it sat idle, 4 s after closing (closed_*) and a minute
//   later: resident and private memory (from /proc/PID/status and
//   /proc/PID/smaps_rollup) and threads.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// Another build of the program can be measured against this one:
// QB_BENCH_PROGRAM names its binary, QB_BENCH_READY_LINE the line it prints
// once it captures.
QString programPath()
{
    return qEnvironmentVariable("QB_BENCH_PROGRAM", QStringLiteral(QB_QUILLBOX_BINARY));
}
QString readyLine()
{
    return qEnvironmentVariable("QB_BENCH_READY_LINE", QStringLiteral("✅ Capture started"));
}

// A home of its own with a store of `size` clips; onboarding is done, so the
// history window opens by itself after launch.
struct Home {
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    explicit Home(qint64 size)
    {
        const QString data = dir.path() + QStringLiteral("/.local/share");
        const QString config = dir.path() + QStringLiteral("/.config");
        QDir().mkpath(data + QStringLiteral("/Quillbox"));
        QDir().mkpath(config + QStringLiteral("/Quillbox"));
        QFile settings(config + QStringLiteral("/Quillbox/Quillbox.conf"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nhasCompletedOnboarding=true\n");
        {
            auto container = ModelContainer::open(data + QStringLiteral("/Quillbox/Quillbox.store"),
                                                  ModelContainer::quillboxSchema());
            benchhistory::fill(*container, size);
        }
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.path() + QStringLiteral("/.cache"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
};

Home &home(qint64 size)
{
    static std::map<qint64, std::unique_ptr<Home>> homes;
    auto &slot = homes[size];
    if (!slot)
        slot = std::make_unique<Home>(size);
    return *slot;
}

// The running program, started in a home.
struct Program {
    QProcess process;
    QByteArray output;

    explicit Program(Home &home)
    {
        process.setProcessEnvironment(home.environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(programPath(), {});
    }
    ~Program()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
    bool waitForLine(const QString &line, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!QString::fromUtf8(output).contains(line)) {
            if (clock.elapsed() > timeoutMs || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(5);
            output += process.readAllStandardOutput();
        }
        return true;
    }
};

// Kilobytes of the fields of a /proc file ("VmRSS:  1234 kB").
std::map<QByteArray, qint64> procFields(const QString &path)
{
    std::map<QByteArray, qint64> fields;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> value = line.mid(colon + 1).simplified().split(' ');
        fields[line.left(colon)] = value.value(0).toLongLong();
    }
    return fields;
}

// Nanoseconds a thread ran and waited to run (/proc/.../schedstat).
struct Schedstat {
    double runNs = 0;
    double waitNs = 0;
};
Schedstat schedstat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble()};
}

bool onX(benchmark::State &state)
{
    if (QGuiApplication::platformName() == u"xcb")
        return true;
    state.SkipWithError("needs an X display: run it under tests/support/with-xvfb");
    return false;
}

void BM_LaunchToReady(benchmark::State &state)
{
    if (!onX(state))
        return;
    Home &h = home(state.range(0));
    double cpuNs = 0, mainRunNs = 0, mainWaitNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Program program(h);
        if (!program.waitForLine(readyLine())) {
            state.SkipWithError("the program did not start capturing");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        const QString proc = QStringLiteral("/proc/%1/").arg(program.process.processId());
        const Schedstat main = schedstat(proc + QStringLiteral("schedstat"));
        mainRunNs += main.runNs;
        mainWaitNs += main.waitNs;
        const QDir tasks(proc + QStringLiteral("task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            cpuNs += schedstat(tasks.filePath(task) + QStringLiteral("/schedstat")).runNs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuNs / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["main_cpu_ms"] = benchmark::Counter(mainRunNs / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["main_wait_ms"] = benchmark::Counter(mainWaitNs / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToReady)
    ->ArgNames({"history"})
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_IdleMemory(benchmark::State &state)
{
    if (!onX(state))
        return;
    Home &h = home(state.range(0));
    std::map<QByteArray, qint64> closed, status, rollup;
    for (auto _ : state) {
        Program program(h);
        if (!program.waitForLine(readyLine())) {
            state.SkipWithError("the program did not start capturing");
            break;
        }
        // The history window opens 0.2 s after launch (later on a busy
        // machine: the hotkey would open it rather than close it); once it
        // shows and has read the history, the main hotkey closes it.
        const QString pid = QString::number(program.process.processId());
        QProcess::execute(QStringLiteral("timeout"), {QStringLiteral("20"), QStringLiteral("xdotool"), QStringLiteral("search"),
                                                      QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--pid"), pid, QStringLiteral("--name"), QStringLiteral(".*")});
        QTest::qWait(1500);
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space")});
        QTest::qWait(4000);
        const QString proc = QStringLiteral("/proc/%1/").arg(program.process.processId());
        closed = procFields(proc + QStringLiteral("status"));
        // A window hidden for a minute has let its loaded history go.
        QTest::qWait(60000);
        status = procFields(proc + QStringLiteral("status"));
        rollup = procFields(proc + QStringLiteral("smaps_rollup"));
    }
    auto mib = [](qint64 kb) { return double(kb) / 1024.0; };
    state.counters["closed_rss_MiB"] = mib(closed["VmRSS"]);
    state.counters["closed_anon_MiB"] = mib(closed["RssAnon"]);
    state.counters["rss_MiB"] = mib(status["VmRSS"]);
    state.counters["private_MiB"] = mib(rollup["Private_Clean"] + rollup["Private_Dirty"]);
    state.counters["anon_MiB"] = mib(status["RssAnon"]);
    state.counters["threads"] = double(status["Threads"]);
}
BENCHMARK(BM_IdleMemory)->ArgNames({"history"})->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
