#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using settingsdesktop::clickAt;

// Another X client holding a key combination on the root window, as a
// program with a global shortcut of its own does.
class OtherProgramGrab
{
public:
    OtherProgramGrab(xcb_keysym_t keysym, quint16 modifiers)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        if (!map)
            return;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t code = 0;
        for (int i = 0; i < count && !code; ++i)
            if (syms[i * map->keysyms_per_keycode] == keysym)
                code = xcb_keycode_t(setup->min_keycode + i);
        std::free(map);
        if (!code)
            return;
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 0, root, modifiers, code, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        m_held = !error;
        std::free(error);
    }
    ~OtherProgramGrab() { xcb_disconnect(m_connection); }
    OtherProgramGrab(const OtherProgramGrab &) = delete;
    OtherProgramGrab &operator=(const OtherProgramGrab &) = delete;

    bool held() const { return m_held; }

private:
    xcb_connection_t *m_connection = nullptr;
    bool m_held = false;
};

// The subtitle of the settings row that holds `item`.
QQuickItem *rowSubtitle(QQuickItem *item)
{
    for (QQuickItem *up = item; up; up = up->parentItem())
        if (auto *subtitle = up->findChild<QQuickItem *>(QStringLiteral("subtitle")))
            return subtitle;
    return nullptr;
}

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

    // Shows the settings window and waits until it is active; its recorder
    // `name`, or null.
    QQuickItem *shownRecorder(const QString &name)
    {
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        if (!settings || !QTest::qWaitFor([&] { return settings->isExposed() && settings->isActive(); }))
            return nullptr;
        QQuickItem *recorder = nullptr;
        // Null when it never appears: the caller's check fails.
        static_cast<void>(QTest::qWaitFor([&] { return (recorder = settings->view()->findChild<QQuickItem *>(name)) != nullptr; }));
        return recorder;
    }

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

    // Keys that cannot be registered are not taken: the row says why, and
    // the old hotkey still opens the history window.
    void keysThatCannotBeRegisteredLeaveTheOldHotkey_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::newRow("held by another program")
            << "ctrl+alt+j" << "Ctrl+Alt+J could not be registered: another program uses it.";
        QTest::newRow("another hotkey of Quillbox")
            << "shift+super+v" << "Shift+Super+V could not be registered: “Paste as plain text” uses it.";
    }
    void keysThatCannotBeRegisteredLeaveTheOldHotkey()
    {
        QFETCH(QString, keys);
        QFETCH(QString, message);
        // The other program holds Ctrl+Alt+J with Caps Lock on: without it
        // the keys still reach the recorder, but no grab of them can be whole.
        const OtherProgramGrab grab(0x6a, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK);
        QVERIFY(grab.held());

        QQuickItem *recorder = shownRecorder(QStringLiteral("recorder_global"));
        QVERIFY(recorder);
        AppWindow *settings = delegate->settingsWindow();
        QQuickItem *subtitle = rowSubtitle(recorder);
        QVERIFY(subtitle);
        QCOMPARE(subtitle->property("text").toString(), QStringLiteral("Show or hide the history window."));

        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        desktop::xdotool({"key", keys});
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QTRY_COMPARE(subtitle->property("text").toString(), message);
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 49u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);
        QQuickItem *caps = recorder->findChild<QQuickItem *>(QStringLiteral("keys"));
        QVERIFY(caps && caps->isVisible());
        QCOMPARE(caps->property("keys").toStringList(), (QStringList{"Ctrl", "Alt", "Space"}));
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));

        // The old combination still opens the history window.
        settings->close();
        QTRY_VERIFY(!desktop::isViewable(settings->winId()));
        desktop::xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(delegate->modalWindow()->isVisible());
        QTRY_VERIFY(desktop::isViewable(delegate->modalWindow()->winId()));
        delegate->closeModalWindow();
        QTRY_VERIFY(!desktop::isViewable(delegate->modalWindow()->winId()));

        // The next recording starts without the message.
        delegate->showSettingsWindow();
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QCOMPARE(subtitle->property("text").toString(), QStringLiteral("Show or hide the history window."));
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!delegate->hotkeysSuspended());
    }

    void mainHotkeyRecordedInTheShortcutsTab()
    {
        QQuickItem *recorder = shownRecorder(QStringLiteral("recorder_global"));
        QVERIFY(recorder);
        AppWindow *settings = delegate->settingsWindow();

        // While it records, the hotkeys are off: the old combination reaches
        // the recorder (and is recorded again) instead of opening the history.
        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(!delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        desktop::xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(staysClosed(*delegate));
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 49u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);

        clickAt(recorder);
        QTRY_VERIFY(delegate->hotkeysSuspended());
        desktop::xdotool({"key", "ctrl+alt+k"});
        QTRY_COMPARE(AppSettings::shared().shortcutKeyCode(), 40u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));

        // The old combination is free; the new one opens the history window.
        settings->close();
        desktop::xdotool({"key", "ctrl+alt+space"});
        QVERIFY(staysClosed(*delegate));
        desktop::xdotool({"key", "ctrl+alt+k"});
        QTRY_VERIFY(delegate->modalWindow()->isVisible());
        delegate->closeModalWindow();
    }

    void closingTheWindowWhileRecordingEndsIt()
    {
        QQuickItem *recorder = shownRecorder(QStringLiteral("recorder_plainPaste"));
        QVERIFY(recorder);
        AppWindow *settings = delegate->settingsWindow();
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
