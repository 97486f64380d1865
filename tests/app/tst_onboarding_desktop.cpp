#include "Atspi.h"
#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// The visible windows of a process with the given size ("800x540") and a
// name that matches `name`.
QStringList windowsOfSize(qint64 pid, const QByteArray &size, const QString &name = QStringLiteral(".*"))
{
    QStringList ids;
    const desktop::Result found =
        desktop::xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", name});
    for (const QByteArray &line : found.out.split('\n')) {
        const QString id = QString::fromLatin1(line.trimmed());
        if (id.isEmpty())
            continue;
        if (desktop::xdotool({"getwindowgeometry", id}).out.contains(QByteArray(QByteArray("Geometry: ") + size)))
            ids.append(id);
    }
    return ids;
}

QString onboardingWindow(qint64 pid)
{
    const QStringList ids = windowsOfSize(pid, "800x540", QStringLiteral("^Quillbox$"));
    return ids.isEmpty() ? QString() : ids.first();
}

// The one of these windows that the window manager manages (not a frame of
// it), 0 when none.
quint64 managed(const QStringList &ids)
{
    const QList<quint64> clients = desktop::stackingOrder();
    for (const QString &id : ids)
        if (clients.contains(id.toULongLong()))
            return id.toULongLong();
    return 0;
}

bool showsHistory(qint64 pid) { return !windowsOfSize(pid, "1280x800").isEmpty(); }

// The files the process has mapped (/proc/PID/maps).
QByteArray mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The step (1 to 4) the onboarding window of the process shows, as a
// screen reader finds it by its buttons; 0 when none is found.
int shownStep(qint64 pid)
{
    QStringList buttons;
    for (const atspi::Node &node : atspi::tree({}, pid).value_or(QList<atspi::Node>()))
        if (node.role == QLatin1String("push button") && node.has(QStringLiteral("showing")))
            buttons << node.name;
    if (buttons.contains(QStringLiteral("Start using Quillbox")))
        return 4;
    if (!buttons.contains(QStringLiteral("Continue")))
        return 0;
    if (buttons.contains(QStringLiteral("Use a different shortcut")))
        return 2;
    return buttons.contains(QStringLiteral("Back")) ? 3 : 1;
}

// The program on the accessibility bus, as a screen reader has it.
QProcessEnvironment readable()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return e;
}

bool completedOnboarding()
{
    const QSettings stored(QDir::homePath() + QStringLiteral("/.config/Quillbox/Quillbox.conf"), QSettings::IniFormat);
    return stored.value(QStringLiteral("hasCompletedOnboarding")).toBool();
}

} // namespace

// The program's first launch on a fresh home: the onboarding window comes
// instead of the history, is walked through with Enter, and never comes again.
class TestOnboardingLaunch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The main hotkey while the onboarding window has the focus: the history
    // window comes in front of it with the focus, and stays.
    void theHotkeyBringsTheHistoryInFrontOfTheOnboarding()
    {
        Quillbox app;
        QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
        QString welcome;
        QVERIFY(desktop::waitUntil([&] { return !(welcome = onboardingWindow(app.pid())).isEmpty(); }, desktop::kLaunchMs));
        desktop::xdotool({"windowactivate", "--sync", welcome});
        QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == managed({welcome}); }));

        desktop::xdotool({"key", "--clearmodifiers", "ctrl+alt+space"});
        quint64 history = 0;
        // The history window's view is made at this first opening.
        QVERIFY2(desktop::waitUntil([&] { return (history = managed(windowsOfSize(app.pid(), "1280x800"))) != 0; },
                                    desktop::kLaunchMs),
                 qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        const QString problem = desktop::comesInFrontOf(history, managed({welcome}));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY(!completedOnboarding());
    }

    void shownOnFirstLaunchOnly()
    {
        QVERIFY(!completedOnboarding());
        {
            Quillbox first(readable());
            QVERIFY2(first.waitForLine(kReady), qPrintable(first.lines().join(u'\n')));
            QString window;
            QVERIFY(desktop::waitUntil([&] { return !(window = onboardingWindow(first.pid())).isEmpty(); },
                                       desktop::kLaunchMs));
            QVERIFY(!showsHistory(first.pid()));
            // Text recognition is a module loaded when first needed, not at
            // launch (the code highlighter's engine is loaded by its warm-up,
            // on a thread of its own).
            const QByteArray maps = mappedFiles(first.pid());
            QVERIFY(maps.contains("libQt6Quick"));
            QVERIFY(!maps.contains("libtesseract"));

            // Enter on each of the four steps: Continue, Continue, Continue
            // (X11 with XTest can paste), Start using Quillbox: each once
            // its step is shown.
            desktop::xdotool({"windowactivate", "--sync", window});
            for (int step = 1; step <= 4; ++step) {
                QVERIFY2(desktop::waitUntil([&] { return shownStep(first.pid()) == step; }, 30000),
                         qPrintable(QStringLiteral("step %1 is not shown").arg(step)));
                desktop::xdotool({"key", "Return"});
            }
            QVERIFY(desktop::waitUntil([&] { return onboardingWindow(first.pid()).isEmpty(); }, 30000));
            QVERIFY(desktop::waitUntil([] { return completedOnboarding(); }, 30000));
            int exitCode = -1;
            QVERIFY(first.terminate(&exitCode));
            QCOMPARE(exitCode, 0);
        }

        // The next launch opens the history, and no onboarding.
        Quillbox second;
        QVERIFY2(second.waitForLine(kReady), qPrintable(second.lines().join(u'\n')));
        // Its first window: the history (its view loads after the launch).
        QVERIFY(desktop::waitUntil([&] { return showsHistory(second.pid()); }, desktop::kLaunchMs));
        desktop::waitUntil([] { return false; }, 500);
        QVERIFY(onboardingWindow(second.pid()).isEmpty());
    }
};

QB_DESKTOP_TEST(TestOnboardingLaunch)
#include "tst_onboarding_desktop.moc"
