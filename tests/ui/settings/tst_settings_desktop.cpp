#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"

namespace {

using settingsdesktop::clickAt;

// Waits a little and tells whether the history window stayed closed.
bool staysClosed(AppDelegate &delegate)
{
    desktop::waitUntil([] { return false; }, 600);
    return !delegate.modalWindow() || !delegate.modalWindow()->isVisible();
}

} // namespace

// The running program on a real desktop: the main hotkey recorded anew in
// the Shortcuts tab with real key presses.
class TestSettingsDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::shortcuts);
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        QVERIFY(delegate->modalWindow() && !delegate->modalWindow()->isVisible());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void mainHotkeyRecordedInTheShortcutsTab()
    {
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        QQuickItem *recorder = nullptr;
        QTRY_VERIFY((recorder = settings->view()->findChild<QQuickItem *>(QStringLiteral("recorder_global"))));

        // While it records, the hotkeys are off: the old combination reaches
        // the recorder (and is recorded again) instead of opening the history.
        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(!delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        desktop::xdotool({"key", "ctrl+shift+space"});
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(staysClosed(*delegate));
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 49u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x300u);

        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        desktop::xdotool({"key", "ctrl+alt+k"});
        QTRY_COMPARE(AppSettings::shared().shortcutKeyCode(), 40u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));

        // The old combination is free; the new one opens the history window.
        settings->close();
        desktop::xdotool({"key", "ctrl+shift+space"});
        QVERIFY(staysClosed(*delegate));
        desktop::xdotool({"key", "ctrl+alt+k"});
        QTRY_VERIFY(delegate->modalWindow()->isVisible());
        delegate->closeModalWindow();
    }

    void closingTheWindowWhileRecordingEndsIt()
    {
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        QQuickItem *recorder = settings->view()->findChild<QQuickItem *>(QStringLiteral("recorder_plainPaste"));
        QVERIFY(recorder);
        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        settings->close();
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::plainPasteHotkeyId));
    }
};

QB_DESKTOP_TEST(TestSettingsDesktop)
#include "tst_settings_desktop.moc"
