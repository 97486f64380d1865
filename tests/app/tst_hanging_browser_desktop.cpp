#include "Atspi.h"
#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "BrowserURLResolver.h"
#include "ModelContainerProvider.h"
#include "UserDefaults.h"

#include <QFile>

#include <SQLiteCpp/SQLiteCpp.h>

#include <csignal>

namespace {

struct KeptCopy {
    QString preview;
    QString bundleID;
    bool hasPage = false;
};

// The clips in the store, newest first, read as another program would while
// Quillbox runs.
QList<KeptCopy> keptCopies()
{
    QList<KeptCopy> out;
    const QString file = ModelContainerProvider::storeURL();
    if (!QFile::exists(file))
        return out;
    try {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
        SQLite::Statement query(db, "SELECT preview, sourceAppBundleID, sourceURL IS NOT NULL FROM ZCLIPBOARDITEM "
                                    "ORDER BY timestamp DESC");
        while (query.executeStep())
            out.append({QString::fromStdString(query.getColumn(0).getString()),
                        QString::fromStdString(query.getColumn(1).getString()), query.getColumn(2).getInt() != 0});
    } catch (const std::exception &) {
        return {};  // not made yet, or being written
    }
    return out;
}

// A stopped process, let go on at the end of the scope (so that it can be ended).
class StoppedProcess
{
public:
    explicit StoppedProcess(qint64 pid) : m_pid(pid) { ::kill(pid_t(pid), SIGSTOP); }
    ~StoppedProcess() { ::kill(pid_t(m_pid), SIGCONT); }

private:
    qint64 m_pid;
};

} // namespace

// A browser in front that hangs (stopped while its window is active, as one
// that is stuck in a long script) is asked over the accessibility bus for
// the page a copy came from. It never answers: the copy is kept without a
// page, the program answers its hotkey meanwhile, and a quit while the
// browser is asked ends, with the copy made just before it kept.
class TestHangingBrowserDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    void aCopyInFrontOfAHangingBrowserIsKeptAndTheQuitEnds()
    {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(ModelContainerProvider::storeURL() + suffix);
        // Waiting in the tray: a window the launch showed while the browser
        // took the focus would stay up unfocused, and the hotkey close it.
        Quillbox app(QStringList{QStringLiteral("--autostart")});
        QVERIFY2(app.waitForLine(kReady, 1, desktop::kLaunchMs), qPrintable((app.lines() + app.errorLines()).join(u'\n')));

        // A window that says it is Firefox, on the accessibility bus (the
        // environment of this test has it join, and the fixture inherits it).
        const QString title = QStringLiteral("Parts – Mozilla Firefox");
        desktop::Fixture browser({title, QStringLiteral("firefox-esr"), {}});
        QVERIFY(browser.started());
        const auto registered = [&] {
            const std::optional<QList<atspi::Node>> tree = atspi::tree({}, browser.pid());
            return tree && !tree->isEmpty();
        };
        QVERIFY2(desktop::waitUntil(registered, desktop::kLaunchMs), "the browser is not on the accessibility bus");
        {
            // A copy while the browser in front hangs: kept, without its page.
            QVERIFY(browser.activate());
            StoppedProcess hanging(browser.pid());
            QVERIFY(desktop::xclipSet("first copy"));
            QVERIFY2(desktop::waitUntil([&] { return keptCopies().size() == 1; }),
                     qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        }
        const KeptCopy first = keptCopies().first();
        QCOMPARE(first.preview, QStringLiteral("first copy"));
        QCOMPARE(BrowserURLResolver::method(first.bundleID), std::optional(BrowserURLResolver::Method::accessibility));
        QVERIFY(!first.hasPage);

        {
            // Its hotkey brings the history window while the browser hangs.
            QVERIFY(browser.activate());
            StoppedProcess hanging(browser.pid());
            QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "ctrl+alt+space"}).exitCode == 0);
            QVERIFY2(desktop::waitUntil([&] {
                         const quint64 active = desktop::activeWindow();
                         for (const auto &[window, place] : desktop::shownWindowsOf(app.pid()))
                             if (window == active)
                                 return true;
                         return false;
                     }),
                     qPrintable(app.lines().join(u'\n')));
            QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "Escape"}).exitCode == 0);
            QVERIFY(desktop::waitUntil([&] { return desktop::shownWindowsOf(app.pid()).isEmpty(); }));
        }

        // A copy, and a quit while the browser is asked about it.
        {
            QVERIFY(browser.activate());
            StoppedProcess hanging(browser.pid());
            QVERIFY(desktop::xclipSet("copied just before the quit"));
            QVERIFY(desktop::waitUntil([&] { return app.countStartingWith(QStringLiteral("📋 Captured from: ")) >= 2; }));
            int exitCode = -1;
            QVERIFY(app.terminate(&exitCode));
            QCOMPARE(exitCode, 0);
            QVERIFY2(app.lines().contains(QStringLiteral("✅ Quillbox stopped")), qPrintable(app.lines().join(u'\n')));
        }
        const QList<KeptCopy> clips = keptCopies();
        QCOMPARE(clips.size(), 2);
        QCOMPARE(clips.first().preview, QStringLiteral("copied just before the quit"));
        QVERIFY(!clips.first().hasPage);
    }
};

QB_ATSPI_DESKTOP_TEST(TestHangingBrowserDesktop)
#include "tst_hanging_browser_desktop.moc"
