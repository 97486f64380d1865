#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// The environment a probe of text recognition runs in: this one's, drawn
// off screen.
inline QProcessEnvironment probeEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// What a probe process said and how it ended.
struct ProbeRun {
    bool ended = false;
    // Ended by itself, with exit code 0.
    bool succeeded = false;
    // Its exit code, -1 where it crashed or did not end.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ProbeRun runProbe(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    ProbeRun run;
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(program, arguments);
    if (!probe.waitForStarted())
        return run;
    run.ended = probe.waitForFinished(120000);
    if (!run.ended)
        probe.kill();
    if (run.ended && probe.exitStatus() == QProcess::NormalExit)
        run.exitCode = probe.exitCode();
    run.succeeded = run.exitCode == 0;
    run.out = probe.readAllStandardOutput();
    run.err = probe.readAllStandardError();
    return run;
}
