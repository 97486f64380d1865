#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "UserDefaults.h"

#include <QRect>
#include <QRegularExpression>

namespace {

// The managed (not frame) visible window of a process whose name matches
// `name` and whose size is `size`; 0 when there is none.
quint64 clientWindow(qint64 pid, const QString &name, QSize size)
{
    const QList<quint64> clients = desktop::stackingOrder();
    const desktop::Result found =
        desktop::xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", name});
    for (const QByteArray &line : found.out.split('\n')) {
        const quint64 id = line.trimmed().toULongLong();
        if (!id || !clients.contains(id))
            continue;
        const QByteArray geometry = desktop::xdotool({"getwindowgeometry", QString::number(id)}).out;
        if (geometry.contains(QStringLiteral("Geometry: %1x%2").arg(size.width()).arg(size.height()).toLatin1()))
            return id;
    }
    return 0;
}

// The window's frame on screen, as the X server reports it.
QRect onScreen(quint64 window)
{
    const QByteArray info = desktop::run(QStringLiteral("xwininfo"), {"-id", QString::number(window)}).out;
    const auto field = [&](const char *name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(QString::fromUtf8(info)).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

} // namespace

// The running program on a real desktop: the history window opened with
// the main hotkey beside the program's settings window comes in front of
// it with the focus and stays, as often as the user does it.
class TestHistoryBesideSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    void theHotkeyBringsTheHistoryInFrontOfTheSettings()
    {
        Quillbox app;
        QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
        const QSize historySize(1280, 800);
        quint64 history = 0;
        // Windows made for the first time: at load 30 that took longer than 10 s.
        QVERIFY(desktop::waitUntil([&] { return (history = clientWindow(app.pid(), ".*", historySize)) != 0; },
                                   desktop::kLaunchMs));
        QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == history; }, desktop::kLaunchMs));

        // The settings button, left of the close button at the toolbar's right end.
        const QRect frame = onScreen(history);
        desktop::xdotool({"mousemove", "--sync", QString::number(frame.right() - 60), QString::number(frame.top() + 25),
                          "click", "1"});
        quint64 settings = 0;
        QVERIFY2(desktop::waitUntil([&] { return (settings = clientWindow(app.pid(), "^Settings$", {820, 740})) != 0; },
                                    desktop::kLaunchMs),
                 qPrintable(app.lines().join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == settings; }, desktop::kLaunchMs));
        QVERIFY(desktop::waitUntil([&] { return !desktop::isViewable(history); }));

        for (int time = 1; time <= 5; ++time) {
            desktop::xdotool({"key", "--clearmodifiers", "ctrl+alt+space"});
            const QString problem = desktop::comesInFrontOf(history, settings);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("time %1: %2").arg(time).arg(problem) + app.lines().join(u'\n')));
            // Back to the settings window.
            desktop::xdotool({"key", "Escape"});
            QVERIFY(desktop::waitUntil([&] { return !desktop::isViewable(history); }));
            desktop::xdotool({"windowactivate", "--sync", QString::number(settings)});
            QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == settings; }));
        }
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
    }
};

QB_DESKTOP_TEST(TestHistoryBesideSettings)
#include "tst_windows_desktop.moc"
