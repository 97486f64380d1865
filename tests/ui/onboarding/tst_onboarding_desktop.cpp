#include "Desktop.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "OnboardingWindow.h"
#include "Panels.h"
#include "UserDefaults.h"
#include "WelcomeViewModel.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// How often the shell has shown the history window. (Counted, not looked
// at: beside another active window of the program the panel may lose the
// activation and close again at once.)
int historyShows(const qbtest::DiagnosticsCapture &diagnostics)
{
    return int(diagnostics.lines().count(QStringLiteral("➡️ Showing modal window")));
}

// Waits a little and tells whether the history window was not shown again.
bool staysClosed(const qbtest::DiagnosticsCapture &diagnostics)
{
    const int before = historyShows(diagnostics);
    desktop::waitUntil([] { return false; }, 600);
    return historyShows(diagnostics) == before;
}

} // namespace

// The running program's onboarding window on a real desktop: the hotkey
// tried from its shortcut step, a new one recorded there with the global
// hotkeys at rest meanwhile, and the window closed or completed.
class TestOnboardingDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

    AppWindow *welcome() const { return delegate->welcomeWindow(); }
    WelcomeViewModel *model() const
    {
        return welcome() ? welcome()->findChild<WelcomeViewModel *>() : nullptr;
    }
    QQuickItem *item(const char *name) const
    {
        return welcome()->view()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    bool activateWelcome()
    {
        welcome()->requestActivate();
        return desktop::waitUntil([&] { return welcome()->isActive(); }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::registerViewModules();
        // The history window's view does not matter here.
        QFile view(dir.filePath(QStringLiteral("History.qml")));
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write("import QtQuick\nRectangle { property QtObject host; implicitWidth: 400; implicitHeight: 300; color: \"gray\" }\n");
        view.close();
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, {QUrl::fromLocalFile(view.fileName()), {}});
        delegate->setView(AppDelegate::View::Welcome, OnboardingWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void theHotkeyIsTriedAndRecordedAnew()
    {
        QTRY_VERIFY(welcome() && welcome()->isVisible());
        QVERIFY(!delegate->modalWindow());
        QVERIFY(activateWelcome());
        QVERIFY(model());
        desktop::xdotool({"key", "Return"});
        QTRY_COMPARE(model()->currentPage(), 1);

        // The hotkey from the shortcut step opens the history: that is a try.
        qbtest::DiagnosticsCapture diagnostics;
        desktop::xdotool({"key", "ctrl+shift+space"});
        QTRY_COMPARE(historyShows(diagnostics), 1);
        QTRY_VERIFY(model()->shortcutTried());
        delegate->closeModalWindow();

        // "Use a different shortcut": the hotkeys rest, so the old combination
        // reaches the recorder instead of opening the history.
        QVERIFY(activateWelcome());
        clickOnScreen(item("secondary"));
        QTRY_VERIFY(model()->isRecordingShortcut());
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(!delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        desktop::xdotool({"key", "ctrl+shift+space"});
        QTRY_VERIFY(!model()->isRecordingShortcut());
        QVERIFY(staysClosed(diagnostics));
        QTRY_VERIFY(!delegate->hotkeysSuspended());

        clickOnScreen(item("secondary"));
        QTRY_VERIFY(delegate->hotkeysSuspended());
        desktop::xdotool({"key", "ctrl+alt+k"});
        QTRY_COMPARE(AppSettings::shared().shortcutKeyCode(), 40u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        QVERIFY(model()->shortcutTried());  // still green

        // The new hotkey opens the history; the old one nothing.
        desktop::xdotool({"key", "ctrl+shift+space"});
        QVERIFY(staysClosed(diagnostics));
        desktop::xdotool({"key", "ctrl+alt+k"});
        QTRY_COMPARE(historyShows(diagnostics), 2);
        delegate->closeModalWindow();
    }

    void closingIsNoCompletion()
    {
        QVERIFY(welcome());
        welcome()->close();
        QTRY_VERIFY(!welcome()->isVisible());
        QVERIFY(!UserDefaults::standard().boolValue(QStringLiteral("hasCompletedOnboarding")));
        QVERIFY(!delegate->hotkeysSuspended());
    }

    void completingMarksItAndOpensTheHistory()
    {
        delegate->showWelcomeWindow();
        QTRY_VERIFY(welcome()->isVisible());
        QVERIFY(activateWelcome());
        QVERIFY(model());
        // A fresh walkthrough would start on the first step; this window is
        // kept, so it goes on where it was.
        while (model()->currentPage() < 3) {
            const int page = model()->currentPage();
            desktop::xdotool({"key", "Return"});
            QTRY_VERIFY(model()->currentPage() > page);
        }
        // The history window was made by the hotkey earlier; it is shown again
        // (and may lose the activation to the closing onboarding window).
        QVERIFY(delegate->modalWindow());
        delegate->closeModalWindow();
        QSignalSpy shown(delegate->modalWindow(), &QWindow::visibleChanged);
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(UserDefaults::standard().boolValue(QStringLiteral("hasCompletedOnboarding")));
        QTRY_VERIFY(!shown.isEmpty() && shown.first().first().toBool());
        QTRY_VERIFY(!welcome());
    }
};

QB_DESKTOP_TEST(TestOnboardingDesktop)
#include "tst_onboarding_desktop.moc"
