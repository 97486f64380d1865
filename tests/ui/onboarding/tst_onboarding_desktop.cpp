#include "FocusKeys.h"
#include "OnboardingDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

namespace {

// Waits a little and tells whether the window stayed off the screen.
bool staysHidden(QWindow *window)
{
    return !desktop::waitUntil([&] { return window && desktop::isViewable(window->winId()); }, 600);
}

} // namespace

// The running program's onboarding window on a real desktop: the hotkey
// tried from its shortcut step, a new one recorded there with the global
// hotkeys at rest meanwhile, and the window closed or completed.
class TestOnboardingDesktop : public OnboardingDesktopTest
{
    Q_OBJECT

    // The history window came in front of the onboarding window with the
    // focus and stayed there; what is not so, else empty.
    QString historyInFront() const
    {
        if (!desktop::waitUntil([&] { return delegate->modalWindow() != nullptr; }))
            return QStringLiteral("no history window");
        return desktop::comesInFrontOf(delegate->modalWindow()->winId(), welcome()->winId());
    }

private Q_SLOTS:
    void initTestCase()
    {
        launch();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
    }
    void cleanupTestCase() { terminate(); }

    // Tab goes round the window's buttons with the ring on each, Shift+Tab
    // the same way back, and Space presses the focused one.
    void tabGoesRoundTheButtons()
    {
        QTRY_VERIFY(welcome() && welcome()->isVisible());
        QVERIFY(activateWelcome());
        QVERIFY(model());
        QCOMPARE(model()->currentPage(), 0);
        for (int i = 0; i < 10 && welcome()->activeFocusItem() != item("primary"); ++i)
            QVERIFY(focuskeys::press(welcome(), QStringLiteral("Tab")));
        QCOMPARE(welcome()->activeFocusItem(), item("primary"));
        QVERIFY(focuskeys::ringShown(item("primary")));
        QVERIFY(focuskeys::key(QStringLiteral("space")));
        QTRY_COMPARE(model()->currentPage(), 1);

        QString error;
        const QList<QQuickItem *> forth = focuskeys::round(welcome(), QStringLiteral("Tab"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const char *name : {"secondary", "back", "primary"})
            QVERIFY2(forth.contains(item(name)), name);
        const QList<QQuickItem *> back = focuskeys::round(welcome(), QStringLiteral("shift+Tab"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(back.size(), forth.size());
        for (qsizetype i = 0; i + 1 < back.size(); ++i)
            QCOMPARE(back.at(i), forth.at(forth.size() - 2 - i));

        for (int i = 0; i < 10 && welcome()->activeFocusItem() != item("back"); ++i)
            QVERIFY(focuskeys::press(welcome(), QStringLiteral("Tab")));
        QCOMPARE(welcome()->activeFocusItem(), item("back"));
        QVERIFY(focuskeys::ringShown(item("back")));
        QVERIFY(!focuskeys::ringShown(item("primary")));
        QVERIFY(focuskeys::key(QStringLiteral("space")));
        QTRY_COMPARE(model()->currentPage(), 0);
    }

    void theHotkeyIsTriedAndRecordedAnew()
    {
        QTRY_VERIFY(welcome() && welcome()->isVisible());
        // The history window is made meanwhile, hidden.
        QVERIFY(!delegate->modalWindow() || !delegate->modalWindow()->isVisible());
        QVERIFY(activateWelcome());
        QVERIFY(model());
        desktop::xdotool({"key", "Return"});
        QTRY_COMPARE(model()->currentPage(), 1);

        // The hotkey from the shortcut step opens the history in front of
        // it: that is a try.
        desktop::xdotool({"key", "ctrl+alt+space"});
        const QString inFront = historyInFront();
        QVERIFY2(inFront.isEmpty(), qPrintable(inFront));
        QTRY_VERIFY(model()->shortcutTried());
        delegate->closeModalWindow();
        QTRY_VERIFY(!desktop::isViewable(delegate->modalWindow()->winId()));

        // "Use a different shortcut": the hotkeys rest, so the old combination
        // reaches the recorder instead of opening the history.
        QVERIFY(activateWelcome());
        clickOnScreen(item("secondary"));
        QTRY_VERIFY(model()->isRecordingShortcut());
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(!delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        desktop::xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(!model()->isRecordingShortcut());
        QVERIFY(staysHidden(delegate->modalWindow()));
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
        QVERIFY(activateWelcome());
        desktop::xdotool({"key", "ctrl+alt+space"});
        QVERIFY(staysHidden(delegate->modalWindow()));
        QVERIFY(!model()->isRecordingShortcut());
        desktop::xdotool({"key", "ctrl+alt+k"});
        const QString again = historyInFront();
        QVERIFY2(again.isEmpty(), qPrintable(again));
        delegate->closeModalWindow();
        QTRY_VERIFY(!desktop::isViewable(delegate->modalWindow()->winId()));
    }

    void closingIsNoCompletion()
    {
        QVERIFY(welcome());
        welcome()->close();
        QTRY_VERIFY(!welcome()->isVisible());
        QVERIFY(!UserDefaults::standard().boolValue(QStringLiteral("hasCompletedOnboarding")));
        QVERIFY(!delegate->hotkeysSuspended());
    }

    void theWindowStartsAtTheTopAndTheLastStepShowsTheSettingsKey()
    {
        delegate->showWelcomeWindow();
        QTRY_VERIFY(welcome()->isVisible());
        QVERIFY(activateWelcome());
        QVERIFY(model());
        // No empty band under the title bar: the sidebar's name and the
        // step's label come first, as far from the top as from the bottom.
        QCOMPARE(item("brand")->mapToScene({0, 0}).y(), 16.0);
        QCOMPARE(item("stepLabel")->mapToScene({0, 0}).y(), 28.0);
        while (model()->currentPage() < 3) {
            const int page = model()->currentPage();
            desktop::xdotool({"key", "Return"});
            QTRY_VERIFY(model()->currentPage() > page);
        }
        QQuickItem *keys = nullptr;
        QTRY_VERIFY((keys = item("settingsKeys")) && keys->isVisible());
        QCOMPARE(keys->property("keys").toStringList(), (QStringList{"Ctrl", ","}));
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
        // The history window was made by the hotkey earlier; it is shown again,
        // with the focus the closing onboarding window gives up.
        QVERIFY(delegate->modalWindow());
        QVERIFY(!desktop::isViewable(delegate->modalWindow()->winId()));
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(UserDefaults::standard().boolValue(QStringLiteral("hasCompletedOnboarding")));
        const QString problem = desktop::comesInFrontOf(delegate->modalWindow()->winId(), 0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QTRY_VERIFY(!welcome());
    }
};

QB_DESKTOP_TEST(TestOnboardingDesktop)
#include "tst_onboarding_desktop.moc"
