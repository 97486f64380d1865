#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "UserDefaults.h"
#include "linux/XdgAutostart.h"

#include <QFile>

namespace {

const QString kInTheTray = QStringLiteral("🔕 Started at login: waiting in the tray");

// The windows a process shows, by their size ("1280x800").
QStringList shownWindowSizes(qint64 pid)
{
    QStringList sizes;
    for (const auto &[window, rect] : desktop::shownWindowsOf(pid))
        sizes.append(QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height()));
    return sizes;
}

// The program and arguments of the autostart entry's Exec line.
QStringList autostartCommand()
{
    QFile file(XdgAutostart::entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QProcess::splitCommand(QString::fromUtf8(line.mid(5)));
    return {};
}

} // namespace

// Quillbox started at login, from the entry "Launch at login" writes, waits
// in the tray; started by hand it shows its history window.
class TestStartedAtLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    void fromTheAutostartEntryNoWindowOpens()
    {
        XdgAutostart entry(QStringLiteral(QB_QUILLBOX_APP));
        QVERIFY(entry.setEnabled(true));
        const QStringList command = autostartCommand();
        QCOMPARE(command, (QStringList{QStringLiteral(QB_QUILLBOX_APP), QStringLiteral("--autostart")}));

        Quillbox app(command.mid(1));
        QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
        QVERIFY2(app.waitForLine(kInTheTray), qPrintable(app.lines().join(u'\n')));
        QCOMPARE(shownWindowSizes(app.pid()), QStringList());

        // The program runs as ever: the hotkey shows the history window.
        desktop::xdotool({"key", "ctrl+alt+space"});
        QVERIFY(desktop::waitUntil([&] { return shownWindowSizes(app.pid()) == QStringList{"1280x800"}; }, desktop::kLaunchMs));
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY(entry.setEnabled(false));
    }

    void byHandTheHistoryWindowOpens()
    {
        Quillbox app;
        QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return shownWindowSizes(app.pid()) == QStringList{"1280x800"}; }, desktop::kLaunchMs));
        QVERIFY(!app.lines().contains(kInTheTray));
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
    }

    // Onboarding not finished: it is shown at login too.
    void atLoginBeforeOnboardingTheWelcomeOpens()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), false);
        UserDefaults::standard().sync();
        Quillbox app(QStringList{QStringLiteral("--autostart")});
        QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return shownWindowSizes(app.pid()) == QStringList{"800x540"}; }));
        QVERIFY(!app.lines().contains(kInTheTray));
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
    }
};

QB_DESKTOP_TEST(TestStartedAtLogin)
#include "tst_login_desktop.moc"
