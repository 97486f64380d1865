#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

const QString kReady = QStringLiteral("✅ Global hotkey registered successfully");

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

bool showsHistory(qint64 pid) { return !windowsOfSize(pid, "1280x800").isEmpty(); }

// The files the process has mapped (/proc/PID/maps).
QByteArray mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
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
    void shownOnFirstLaunchOnly()
    {
        QVERIFY(!completedOnboarding());
        {
            Quillbox first;
            QVERIFY2(first.waitForLine(kReady), qPrintable(first.lines().join(u'\n')));
            QString window;
            QVERIFY(desktop::waitUntil([&] { return !(window = onboardingWindow(first.pid())).isEmpty(); }));
            QVERIFY(!showsHistory(first.pid()));
            // Text recognition is a module loaded when first needed, not at
            // launch (the code highlighter's engine is loaded by its warm-up,
            // on a thread of its own).
            const QByteArray maps = mappedFiles(first.pid());
            QVERIFY(maps.contains("libQt6Quick"));
            QVERIFY(!maps.contains("libtesseract"));

            // Enter on each of the four steps: Continue, Continue, Continue
            // (X11 with XTest can paste), Start using Quillbox.
            desktop::xdotool({"windowactivate", "--sync", window});
            for (int step = 0; step < 4; ++step) {
                desktop::waitUntil([] { return false; }, 300);
                desktop::xdotool({"key", "Return"});
            }
            QVERIFY(desktop::waitUntil([&] { return onboardingWindow(first.pid()).isEmpty(); }));
            QVERIFY(desktop::waitUntil([] { return completedOnboarding(); }));
            int exitCode = -1;
            QVERIFY(first.terminate(&exitCode));
            QCOMPARE(exitCode, 0);
        }

        // The next launch opens the history, and no onboarding.
        Quillbox second;
        QVERIFY2(second.waitForLine(kReady), qPrintable(second.lines().join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return showsHistory(second.pid()); }));
        desktop::waitUntil([] { return false; }, 500);
        QVERIFY(onboardingWindow(second.pid()).isEmpty());
    }
};

QB_DESKTOP_TEST(TestOnboardingLaunch)
#include "tst_onboarding_desktop.moc"
