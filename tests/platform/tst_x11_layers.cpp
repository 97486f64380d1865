#include "Desktop.h"
#include "TestSupport.h"

#include "HotkeyService.h"
#include "KeySynthesizer.h"
#include "MacKeyCodes.h"
#include "PasteCapability.h"
#include "PointerMonitor.h"
#include "linux/XConnection.h"

#include <QSignalSpy>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <thread>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr quint32 kCmdShift = MacKeyCodes::commandKey | MacKeyCodes::shiftKey;
constexpr quint32 kCmdCtrl = MacKeyCodes::commandKey | MacKeyCodes::controlKey;
constexpr quint32 kOption = MacKeyCodes::optionKey;

// Waits a little for stray events, then tells whether `spy` stayed empty.
bool staysQuiet(QSignalSpy &spy)
{
    desktop::waitUntil([] { return false; }, 400);
    return spy.isEmpty();
}

// Another client that types keys by code with XTEST, each one through the
// server when the call returns.
class Typist
{
public:
    Typist() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~Typist() { xcb_disconnect(m_c); }
    void type(quint32 keysym) const { chord({keysym}); }
    // Presses the keys in turn and lets them go in the reverse order.
    void chord(std::initializer_list<quint32> keysyms) const
    {
        press(keysyms);
        release(keysyms);
    }
    void press(std::initializer_list<quint32> keysyms) const
    {
        for (const quint32 keysym : keysyms)
            xcb_test_fake_input(m_c, XCB_KEY_PRESS, code(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    void release(std::initializer_list<quint32> keysyms) const
    {
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it)
            xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code(*it), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    xcb_window_t focus() const
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const xcb_window_t window = reply ? reply->focus : xcb_window_t(XCB_NONE);
        std::free(reply);
        return window;
    }

private:
    static xcb_keycode_t code(quint32 keysym) { return XConnection::shared()->keycodesForKeysym(keysym).value(0); }
    xcb_connection_t *m_c;
};

constexpr quint32 kControlKey = 0xffe3, kShiftKey = 0xffe1;

// The process's open sockets: descriptor by inode.
QHash<QByteArray, int> openSockets()
{
    QHash<QByteArray, int> sockets;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray path = "/proc/self/fd/" + fd.toLatin1();
        if (readlink(path.constData(), target, sizeof target - 1) > 0 && qstrncmp(target, "socket:", 7) == 0)
            sockets.insert(QByteArray(target), fd.toInt());
    }
    return sockets;
}

// The sockets in `after` that are not in `before`.
QList<int> newSockets(const QHash<QByteArray, int> &before, const QHash<QByteArray, int> &after)
{
    QList<int> added;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            added.append(it.value());
    return added;
}
} // namespace

// Hotkeys, synthetic keys, the trust check and the pointer monitor on a real
// X display.
class TestX11Layers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        for (int id = 1; id <= 6; ++id)
            HotkeyService::shared().unregisterHotkey(id);
        desktop::xdotool({"keyup", "ctrl", "shift", "super", "alt", "v", "c", "space"});
    }

    void hotkeysFireWhateverTheLocks_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("lock");
        QTest::newRow("ctrl shift space") << 49u << kCmdShift << "ctrl+shift+space" << "";
        QTest::newRow("stack add default") << 8u << kCmdCtrl << "ctrl+super+c" << "";
        QTest::newRow("option") << 0x0Fu << kOption << "alt+r" << "";
        QTest::newRow("with caps lock") << 9u << kCmdShift << "ctrl+shift+v" << "Caps_Lock";
        QTest::newRow("with num lock") << 9u << kCmdShift << "ctrl+shift+v" << "Num_Lock";
    }
    void hotkeysFireWhateverTheLocks()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QString, keys);
        QFETCH(QString, lock);
        HotkeyService &hk = HotkeyService::shared();
        QSignalSpy spy(&hk, &HotkeyService::activated);
        QCOMPARE(hk.registerHotkey(3, "ZNQQ", keyCode, modifiers), HotkeyService::Status::Ok);
        if (!lock.isEmpty())
            QCOMPARE(desktop::xdotool({"key", lock}).exitCode, 0);
        QCOMPARE(desktop::xdotool({"key", keys}).exitCode, 0);
        if (!lock.isEmpty())
            desktop::xdotool({"key", lock});
        QVERIFY(spy.wait(3000) || spy.size() == 1);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 3);
        // Another combination with the same key does not fire it.
        spy.clear();
        desktop::xdotool({"key", keys.section(u'+', -1)});
        QVERIFY(staysQuiet(spy));
    }

    void unregisteredHotkeysStopAndCanBeReplaced()
    {
        HotkeyService &hk = HotkeyService::shared();
        QSignalSpy spy(&hk, &HotkeyService::activated);
        QCOMPARE(hk.registerHotkey(1, "ZNQY", 49, kCmdShift), HotkeyService::Status::Ok);
        // Registering the id again replaces the combination.
        QCOMPARE(hk.registerHotkey(1, "ZNQY", 0x0C, kCmdShift), HotkeyService::Status::Ok);
        desktop::xdotool({"key", "ctrl+shift+space"});
        QVERIFY(staysQuiet(spy));
        desktop::xdotool({"key", "ctrl+shift+q"});
        QTRY_COMPARE(spy.size(), 1);
        hk.unregisterHotkey(1);
        spy.clear();
        desktop::xdotool({"key", "ctrl+shift+q"});
        QVERIFY(staysQuiet(spy));
    }

    void refusedRegistrations()
    {
        HotkeyService &hk = HotkeyService::shared();
        QCOMPARE(hk.registerHotkey(1, "ZNQY", 0xFFFF, kCmdShift), HotkeyService::Status::InvalidKey);

        // The same combination under a second id: the first keeps working.
        QCOMPARE(hk.registerHotkey(4, "ZNQQ", 8, kCmdCtrl), HotkeyService::Status::Ok);
        QCOMPARE(hk.registerHotkey(5, "ZNQR", 8, kCmdCtrl), HotkeyService::Status::AlreadyGrabbed);
        QSignalSpy spy(&hk, &HotkeyService::activated);
        desktop::xdotool({"key", "ctrl+super+c"});
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 4);
    }

    void aCombinationHeldByAnotherProgramIsReported()
    {
        // Another client grabs Ctrl+Shift+X (with and without Caps Lock).
        int screen = 0;
        xcb_connection_t *other = xcb_connect(nullptr, &screen);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_setup_t *setup = xcb_get_setup(other);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            other, xcb_get_keyboard_mapping(other, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1),
            nullptr);
        QVERIFY(map);
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t x = 0;
        for (int code = setup->min_keycode; code <= setup->max_keycode && !x; ++code)
            if (syms[(code - setup->min_keycode) * map->keysyms_per_keycode] == 0x78)
                x = xcb_keycode_t(code);
        std::free(map);
        QVERIFY(x);
        const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
        xcb_grab_key(other, 0, root, mods, x, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

        HotkeyService &hk = HotkeyService::shared();
        QCOMPARE(hk.registerHotkey(1, "ZNQY", 0x07, kCmdShift), HotkeyService::Status::AlreadyGrabbed);
        xcb_disconnect(other);
        // Once the other program is gone, the combination is free again.
        QTRY_COMPARE(hk.registerHotkey(1, "ZNQY", 0x07, kCmdShift), HotkeyService::Status::Ok);
    }

    void aModifierAloneFiresWhenTappedAndIsNotTaken()
    {
        HotkeyService &hk = HotkeyService::shared();
        PointerMonitor &pm = PointerMonitor::shared();
        QSignalSpy spy(&hk, &HotkeyService::activated);
        QSignalSpy clicks(&pm, &PointerMonitor::mouseDown);
        QCOMPARE(hk.registerHotkey(2, "ZNQY", 54, 0), HotkeyService::Status::Ok);  // right Ctrl
        QCOMPARE(hk.registerHotkey(1, "ZNQY", 49, kCmdShift), HotkeyService::Status::Ok);
        pm.addUser();

        // By its key code: xdotool presses a modifier's keysym together with
        // the first key of that modifier (Control_L).
        const QList<xcb_keycode_t> rightCtrl = XConnection::shared()->keycodesForKeysym(0xffe4);
        QVERIFY(!rightCtrl.isEmpty());
        const QString code = QString::number(rightCtrl.first());
        desktop::xdotool({"keydown", code});
        desktop::xdotool({"keyup", code});
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().toInt(), 2);

        // Used as a modifier it stays one: with a key, with a click, and as
        // part of another hotkey (which still fires), it fires nothing.
        desktop::xdotool({"keydown", "Control_R", "key", "v", "keyup", "Control_R"});
        desktop::xdotool({"keydown", "Control_R", "click", "1", "keyup", "Control_R"});
        QVERIFY(staysQuiet(spy));
        QTRY_COMPARE(clicks.size(), 1);  // the pointer monitor's selection survives
        desktop::xdotool({"keydown", "Control_R", "key", "shift+space", "keyup", "Control_R"});
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().toInt(), 1);
        // The left Control key is another key.
        desktop::xdotool({"key", "Control_L"});
        QVERIFY(staysQuiet(spy));

        hk.unregisterHotkey(2);
        desktop::xdotool({"keydown", code});
        desktop::xdotool({"keyup", code});
        QVERIFY(staysQuiet(spy));
        pm.removeUser();
    }

    void pasteReachesTheFocusedWindowPastHeldKeys_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::newRow("nothing held") << QStringList();
        QTest::newRow("shift held") << QStringList{"shift"};
        // The plain-paste hotkey still held: its grab must not take the keystroke.
        QTest::newRow("hotkey held") << QStringList{"ctrl", "shift", "v"};
    }
    void pasteReachesTheFocusedWindowPastHeldKeys()
    {
        QFETCH(QStringList, held);
        QVERIFY(PasteCapability::shared().isTrusted());
        HotkeyService &hk = HotkeyService::shared();
        QCOMPARE(hk.registerHotkey(5, "ZNQR", 9, kCmdShift), HotkeyService::Status::Ok);
        desktop::Fixture window({"Paste Target", "qbtarget", {}});
        QVERIFY(window.started());
        QVERIFY(window.activate());
        // Typing first makes sure the window has taken the focus.
        desktop::xdotool({"type", ">"});
        QVERIFY(window.waitForText(">"));
        QVERIFY(desktop::xclipSet("pasted text"));
        QSignalSpy spy(&hk, &HotkeyService::activated);
        if (!held.isEmpty())
            QCOMPARE(desktop::xdotool(QStringList{"keydown"} + held).exitCode, 0);
        if (held.contains("v"))
            QTRY_COMPARE(spy.size(), 1);
        QVERIFY(KeySynthesizer::shared().sendPaste());
        QVERIFY2(window.waitForText(">pasted text", 5000), qPrintable(window.text()));
    }

    // Keys held for a window are typed into it before any key typed while
    // they are handed over: here keys typed from another thread as the
    // program hands the held ones over.
    void heldKeysReachTheWindowBeforeKeysTypedAsTheyAreHandedOver()
    {
        desktop::Fixture window({"Held Keys Target", "qbtarget", {}});
        QVERIFY(window.started());
        QVERIFY(window.activate());
        desktop::xdotool({"type", ">"});
        QVERIFY(window.waitForText(">"));
        Typist typist;
        const xcb_window_t focus = typist.focus();
        HotkeyService &hk = HotkeyService::shared();
        hk.holdKeys(focus, 600000);
        // Typed and through the server, not yet read by the program.
        for (const char letter : {'z', 'q', 'l'})
            typist.type(quint32(letter));
        std::thread late([] {
            Typist other;
            for (const char letter : {'a', 'b'})
                other.type(quint32(letter));
        });
        hk.handKeysTo(focus);
        late.join();
        QVERIFY2(window.waitForText(">zqlab"), qPrintable(window.text()));
    }

    // A hotkey that holds the keys takes them from its press, before its
    // action asks for them (the program busy meanwhile, as here where the
    // hotkey is let go and the keys are typed as the action begins): they
    // reach the window the action names, not the one in front. A hotkey
    // whose action takes none hands them to the window in front at once.
    void keysTypedAfterAHoldingHotkeyWaitForItsAction_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken by the action") << true;
        QTest::newRow("not taken") << false;
    }
    void keysTypedAfterAHoldingHotkeyWaitForItsAction()
    {
        QFETCH(bool, taken);
        desktop::Fixture shown({"Window The Hotkey Shows", "qbtarget", {}});
        desktop::Fixture front({"Window In Front", "qbtarget", {}});
        QVERIFY(shown.started() && front.started());
        Typist typist;
        QVERIFY(shown.activate());
        desktop::xdotool({"type", ">"});
        QVERIFY(shown.waitForText(">"));
        const xcb_window_t target = typist.focus();
        QVERIFY(front.activate());
        desktop::xdotool({"type", "<"});
        QVERIFY(front.waitForText("<"));

        HotkeyService &hk = HotkeyService::shared();
        hk.holdKeysFromPress(1, true);
        QCOMPARE(hk.registerHotkey(1, "ZNQR", 9, kCmdShift), HotkeyService::Status::Ok);
        QSignalSpy spy(&hk, &HotkeyService::activated);
        const QMetaObject::Connection action = connect(&hk, &HotkeyService::activated, this, [&] {
            typist.release({kControlKey, kShiftKey, 'v'});
            for (const char letter : {'z', 'q'})
                typist.type(quint32(letter));
            if (!taken)
                return;
            hk.holdKeys(target, 600000);
            // The window is shown and has the focus a moment later.
            QTimer::singleShot(0, this, [&] { hk.handKeysTo(target); });
        });
        typist.press({kControlKey, kShiftKey, 'v'});
        QTRY_COMPARE(spy.size(), 1);
        hk.holdKeysFromPress(1, false);
        if (taken) {
            QVERIFY2(shown.waitForText(">zq"), qPrintable(shown.text()));
            QCOMPARE(front.text(), QStringLiteral("<"));
        } else {
            QVERIFY2(front.waitForText("<zq"), qPrintable(front.text()));
            QCOMPARE(shown.text(), QStringLiteral(">"));
        }
        disconnect(action);
        // The keyboard is free again: keys reach the window in front.
        desktop::xdotool({"type", "k"});
        QVERIFY2(front.waitForText(taken ? "<k" : "<zqk"), qPrintable(front.text()));
    }

    // A program that stops answering while it holds the keys lets them go:
    // within the limit the kept keys reach the window in front, and the
    // keyboard is free again.
    void keysHeldByAProgramThatStopsAnsweringReachTheWindowInFront()
    {
        desktop::Fixture front({"Window In Front", "qbtarget", {}});
        QVERIFY(front.started());
        QVERIFY(front.activate());
        desktop::xdotool({"type", "<"});
        QVERIFY(front.waitForText("<"));
        Typist typist;
        HotkeyService &hk = HotkeyService::shared();
        hk.holdKeysFromPress(1, true);
        QCOMPARE(hk.registerHotkey(1, "ZNQR", 9, kCmdShift), HotkeyService::Status::Ok);
        QString seen;
        const QMetaObject::Connection hung = connect(&hk, &HotkeyService::activated, this, [&] {
            typist.release({kControlKey, kShiftKey, 'v'});
            for (const char letter : {'z', 'q'})
                typist.type(quint32(letter));
            // The main thread answers nothing until the keys are let go.
            QDeadlineTimer deadline(60000);
            while ((seen = front.text()) != QStringLiteral("<zq") && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
        QSignalSpy spy(&hk, &HotkeyService::activated);
        typist.press({kControlKey, kShiftKey, 'v'});
        QTRY_COMPARE(spy.size(), 1);
        disconnect(hung);
        hk.holdKeysFromPress(1, false);
        QCOMPARE(seen, QStringLiteral("<zq"));
        desktop::xdotool({"type", "k"});
        QVERIFY2(front.waitForText("<zqk"), qPrintable(front.text()));
    }

    // The server closing the hotkeys' connection (a broken socket) takes
    // their grabs: they are grabbed again on a new connection.
    void aHotkeyWorksAgainOnceItsConnectionBroke()
    {
        XConnection::shared();
        const QHash<QByteArray, int> before = openSockets();
        const std::unique_ptr<HotkeyService> hk = HotkeyService::createDefault();
        const QHash<QByteArray, int> withOwn = openSockets();
        const QList<int> own = newSockets(before, withOwn);
        QCOMPARE(own.size(), 1);
        QSignalSpy spy(hk.get(), &HotkeyService::activated);
        QCOMPARE(hk->registerHotkey(7, "ZNQZ", 0x0C, kCmdShift), HotkeyService::Status::Ok);  // Ctrl+Shift+Q
        desktop::xdotool({"key", "ctrl+shift+q"});
        QTRY_COMPARE(spy.size(), 1);

        QCOMPARE(::shutdown(own.first(), SHUT_RDWR), 0);
        // Connected again (on a socket of its own).
        QTRY_VERIFY_WITH_TIMEOUT(newSockets(withOwn, openSockets()).size() == 1, desktop::kWaitMs);
        desktop::xdotool({"key", "ctrl+shift+q"});
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, desktop::kWaitMs);
        QCOMPARE(spy.last().first().toInt(), 7);
    }

    void copyTakesTheSelection()
    {
        desktop::Fixture window({"Copy Source", "qbsource", {}});
        QVERIFY(window.started());
        QVERIFY(window.activate());
        desktop::xdotool({"type", "--delay", "10", "selected words"});
        QVERIFY(window.waitForText("selected words"));
        desktop::xdotool({"key", "ctrl+a"});
        QVERIFY(desktop::xclipSet("before"));
        QVERIFY(KeySynthesizer::shared().sendCopy());
        QByteArray copied;
        QVERIFY2(desktop::waitUntil([&] { return (copied = desktop::xclipGet()) == "selected words"; }, 5000),
                 copied.constData());
    }

    void pointerMonitorReportsPressesWhileInUse()
    {
        PointerMonitor &pm = PointerMonitor::shared();
        QVERIFY(pm.isAvailable());
        QSignalSpy spy(&pm, &PointerMonitor::mouseDown);
        desktop::xdotool({"mousemove", "300", "300", "click", "1"});
        QVERIFY(staysQuiet(spy));  // nobody asked yet

        pm.addUser();
        desktop::xdotool({"click", "1"});
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().value<Qt::MouseButton>(), Qt::LeftButton);
        desktop::xdotool({"click", "3"});
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().value<Qt::MouseButton>(), Qt::RightButton);
        desktop::xdotool({"click", "2"});  // the middle button does not count
        QVERIFY(staysQuiet(spy));

        pm.removeUser();
        desktop::xdotool({"click", "1"});
        QVERIFY(staysQuiet(spy));
    }
};

QB_DESKTOP_TEST(TestX11Layers)
#include "tst_x11_layers.moc"
