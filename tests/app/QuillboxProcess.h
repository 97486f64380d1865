#pragma once

#include "Desktop.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>

// What the program logs once its hotkey is registered: it is ready for keys.
inline const QString kReady = QStringLiteral("✅ Global hotkey registered successfully");

// How long a test's read of the program's store waits while the program
// holds it locked (a save, a checkpoint), as the program's own readers do.
constexpr int kStoreBusyMs = 30000;

// The program held at one file operation (tests/support/HoldPoints.cpp): at
// the first open of a path, or rename to a name, that ends with one of the
// `points` ("open:SUFFIX", "rename:SUFFIX"), until release().
class HoldPoint
{
public:
    explicit HoldPoint(const QStringList &points) : m_points(points) {}
    QProcessEnvironment environment(QProcessEnvironment e = QProcessEnvironment::systemEnvironment()) const
    {
        const QString preload = e.value(QStringLiteral("LD_PRELOAD"));
        e.insert(QStringLiteral("LD_PRELOAD"),
                 (preload.isEmpty() ? QString() : preload + u':') + QStringLiteral(QB_HOLDPOINTS_LIB));
        e.insert(QStringLiteral("QB_HOLD_AT"), m_points.join(u'|'));
        e.insert(QStringLiteral("QB_HOLD_DIR"), m_dir.path());
        return e;
    }
    // Waits until the program is held there.
    bool reached(int timeoutMs = 20000) const
    {
        return desktop::waitUntil([&] { return QFile::exists(m_dir.filePath(QStringLiteral("held"))); }, timeoutMs);
    }
    void release() const
    {
        QFile file(m_dir.filePath(QStringLiteral("release")));
        file.open(QIODevice::WriteOnly);
    }

private:
    QStringList m_points;
    QTemporaryDir m_dir;
};

// The program, started as the user would start it, with its output collected.
class Quillbox
{
public:
    // `environment`: variables set for the program only (XDG_DATA_HOME, ...).
    explicit Quillbox(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                      const QStringList &arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(QB_QUILLBOX_APP), arguments);
    }
    // Started with these arguments.
    explicit Quillbox(const QStringList &arguments) : Quillbox(QProcessEnvironment::systemEnvironment(), arguments) {}
    ~Quillbox()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    QStringList lines()
    {
        m_out += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_out).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList errorLines()
    {
        m_err += m_process.readAllStandardError();
        return QString::fromUtf8(m_err).split(u'\n', Qt::SkipEmptyParts);
    }
    qint64 pid() const { return m_process.processId(); }
    // Waits for the program to end by itself; its exit code, -1 for a crash
    // (an abort included), -2 when it still runs.
    int exitCode(int timeoutMs = desktop::kLaunchMs)
    {
        if (!desktop::waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs))
            return -2;
        lines();
        errorLines();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Ends it as a crash would, leaving its lock and socket behind.
    void crash()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool waitForLine(const QString &line, int count = 1, int timeoutMs = desktop::kLaunchMs)
    {
        return desktop::waitUntil([&] { return lines().count(line) >= count; }, timeoutMs);
    }
    int countStartingWith(const QString &prefix)
    {
        int n = 0;
        for (const QString &l : lines())
            n += l.startsWith(prefix);
        return n;
    }
    bool terminate(int *exitCode)
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!desktop::waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, desktop::kLaunchMs)) {
            qWarning().noquote().nospace() << "The program did not quit; where its threads are:\n" << threadStacks();
            return false;
        }
        lines();
        *exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        return true;
    }

    // Every thread's stack of the running program, as gdb reads it.
    QString threadStacks() const
    {
        QProcess gdb;
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(m_process.processId()),
                                          QStringLiteral("-batch"), QStringLiteral("-ex"),
                                          QStringLiteral("thread apply all bt")});
        if (!gdb.waitForFinished(desktop::kLaunchMs))
            gdb.kill();
        return QString::fromLocal8Bit(gdb.readAllStandardOutput() + gdb.readAllStandardError());
    }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

