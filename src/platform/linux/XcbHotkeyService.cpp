#include "Diagnostics.h"
#include "HotkeyService.h"
#include "MacKeyCodes.h"
#include "XConnection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Hotkeys as passive key grabs on the root window of an X connection of the
// service's own, read by a thread of its own: a hotkey that holds the keys
// grabs the keyboard the moment it is pressed, whatever the main thread is
// doing, and the keys typed after it are kept for the window it shows. Each
// combination is grabbed four times, with and without Caps Lock and Num Lock,
// so that the locks do not disable it.
//
// A modifier key on its own (key code of the modifier, no modifiers) is not
// grabbed: a grab would take that modifier from every application. It fires
// when the key is tapped: pressed and released with no other key or button
// pressed meanwhile, as XInput 2 raw events on the shared connection report
// it to any client.
//
// The main thread makes its requests on the keys' connection directly (xcb
// is thread-safe); every event of that connection is taken from it and
// handled under m_lock, by the thread or by the main thread while it hands
// the keys over, so the keys are handled in the order typed.
class XcbHotkeyService final : public HotkeyService
{
public:
    XcbHotkeyService()
    {
        m_x = XConnection::shared();
        if (!m_x)
            return;
        m_c = xcb_connect(nullptr, nullptr);
        m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (xcb_connection_has_error(m_c) || m_wake < 0) {
            xcb_disconnect(m_c);
            m_c = nullptr;
            m_x = nullptr;
            return;
        }
        m_handler = m_x->addEventHandler([this](const xcb_generic_event_t *e) { handleRawEvent(e); });
        connect(m_x, &XConnection::keyboardChanged, this, &XcbHotkeyService::regrabAll);
        m_holdTick.setInterval(kHoldTickMs);
        connect(&m_holdTick, &QTimer::timeout, this, &XcbHotkeyService::holdTicked);
        m_reader = std::thread([this] { readKeys(); });
    }

    ~XcbHotkeyService() override
    {
        if (m_wake >= 0 && !m_x)
            close(m_wake);
        if (!m_x)
            return;
        m_x->removeEventHandler(m_handler);
        m_stopping = true;
        wakeReader();
        m_reader.join();
        // The server lets the grabs go with the connection.
        xcb_disconnect(m_c);
        close(m_wake);
    }

    // The signature only names the owner: presses are told apart by id.
    Status registerHotkey(int id, const QString &, quint32 keyCode, quint32 modifiers) override
    {
        unregisterHotkey(id);
        if (!m_x)
            return Status::Unavailable;
        for (auto it = m_hotkeys.cbegin(); it != m_hotkeys.cend(); ++it)
            if (it->keyCode == keyCode && it->modifiers == modifiers)
                return Status::AlreadyGrabbed;
        Hotkey hotkey{keyCode, modifiers, {}, 0, MacKeyCodes::isModifierKey(keyCode) && modifiers == 0};
        const Status status = hotkey.tap ? watchTap(hotkey) : grab(hotkey);
        if (status == Status::Ok) {
            const std::lock_guard lock(m_lock);
            m_hotkeys.insert(id, hotkey);
        }
        wakeReader();
        return status;
    }

    void unregisterHotkey(int id) override
    {
        if (!m_x)
            return;
        const auto it = m_hotkeys.constFind(id);
        if (it == m_hotkeys.cend())
            return;
        ungrab(*it);
        {
            const std::lock_guard lock(m_lock);
            m_hotkeys.remove(id);
        }
        updateRawSelection();
        xcb_flush(m_c);
    }

    void holdKeysFromPress(int id, bool hold) override
    {
        const std::lock_guard lock(m_lock);
        if (hold)
            m_holdingFromPress.insert(id);
        else
            m_holdingFromPress.remove(id);
    }

    void holdKeys(quint64 window, int limitMs) override
    {
        if (!m_x)
            return;
        {
            const std::lock_guard lock(m_lock);
            // Already held since the hotkey's press: this window takes them.
            if (m_holding && m_holdTaken)
                return;
            if (!m_holding && !grabKeyboardLocked())
                return;
            m_holdTaken = true;
            m_holdFor = xcb_window_t(window);
            m_alive = nowMs();
            m_mapNews = false;
            // Told when the window is mapped and when it gets the focus (in
            // order with the keys: the ones typed into it come after the news).
            const quint32 mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, m_holdFor, XCB_CW_EVENT_MASK, &mask);
            xcb_get_window_attributes_reply_t *attributes =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, m_holdFor), nullptr);
            m_holdMapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
        }
        wakeReader();
        m_holdTicks = 0;
        m_holdLimitTicks = std::max(1, limitMs / kHoldTickMs);
        m_holdTick.start();
    }

    void handKeysTo(quint64 window) override
    {
        if (!m_x)
            return;
        m_holdTick.stop();
        {
            const std::lock_guard lock(m_lock);
            if (!m_holding)
                return;
            handOverLocked(xcb_window_t(window));
        }
        wakeReader();
    }

    void withoutGrabs(const std::function<void()> &action) override
    {
        if (!m_x) {
            action();
            return;
        }
        for (const Hotkey &hotkey : std::as_const(m_hotkeys))
            ungrab(hotkey);
        // The grabs are gone at the server before the keystroke, which
        // another connection sends.
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        wakeReader();
        action();
        // The keystroke went past the server before the grabs come back
        // (the synthesizer waits for that); a grab another program took
        // meanwhile stays its own.
        QHash<int, Hotkey> hotkeys = m_hotkeys;
        for (auto it = hotkeys.begin(); it != hotkeys.end(); ++it)
            if (!it->tap)
                grab(*it);
        {
            const std::lock_guard lock(m_lock);
            m_hotkeys = hotkeys;
        }
        xcb_flush(m_c);
        wakeReader();
    }

private:
    struct Hotkey {
        quint32 keyCode;
        quint32 modifiers;
        QList<xcb_keycode_t> keycodes;  // grabbed X key codes
        quint16 mask;                   // X modifier mask without the locks
        bool tap;                       // a modifier key alone: watched, not grabbed
    };

    quint16 xMask(quint32 carbon) const
    {
        quint16 mask = 0;
        if (carbon & MacKeyCodes::commandKey)
            mask |= XCB_MOD_MASK_CONTROL;
        if (carbon & MacKeyCodes::shiftKey)
            mask |= XCB_MOD_MASK_SHIFT;
        if (carbon & MacKeyCodes::optionKey)
            mask |= m_x->altMask();
        if (carbon & MacKeyCodes::controlKey)
            mask |= m_x->superMask();
        return mask;
    }

    QList<quint16> lockVariants() const
    {
        QList<quint16> v{0, XCB_MOD_MASK_LOCK};
        if (const quint16 num = m_x->numLockMask())
            v << num << quint16(num | XCB_MOD_MASK_LOCK);
        return v;
    }

    Status grab(Hotkey &hotkey)
    {
        const auto key = MacKeyCodes::byVirtualKey(hotkey.keyCode);
        if (!key)
            return Status::InvalidKey;
        hotkey.keycodes = m_x->keycodesForKeysym(key->keysym);
        if (hotkey.keycodes.isEmpty())
            return Status::InvalidKey;
        hotkey.mask = xMask(hotkey.modifiers);

        QList<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : std::as_const(hotkey.keycodes))
            for (quint16 lock : lockVariants())
                cookies.append(xcb_grab_key_checked(m_c, 0, m_x->root(), quint16(hotkey.mask | lock), code,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        Status status = Status::Ok;
        for (const xcb_void_cookie_t &cookie : std::as_const(cookies)) {
            if (xcb_generic_error_t *error = xcb_request_check(m_c, cookie)) {
                if (status == Status::Ok)
                    status = error->error_code == XCB_ACCESS ? Status::AlreadyGrabbed : Status::InvalidKey;
                std::free(error);
            }
        }
        if (status != Status::Ok)
            ungrab(hotkey);  // also the variants that did succeed
        xcb_flush(m_c);
        return status;
    }

    Status watchTap(Hotkey &hotkey)
    {
        const auto key = MacKeyCodes::byVirtualKey(hotkey.keyCode);
        if (!key)
            return Status::InvalidKey;
        hotkey.keycodes = m_x->keycodesForKeysym(key->keysym);
        if (hotkey.keycodes.isEmpty())
            return Status::InvalidKey;
        hotkey.mask = 0;
        constexpr quint32 mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
                                 | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
        return m_x->selectRawEvents(this, mask) ? Status::Ok : Status::Unavailable;
    }

    void updateRawSelection()
    {
        for (const Hotkey &hotkey : std::as_const(m_hotkeys))
            if (hotkey.tap)
                return;
        m_x->selectRawEvents(this, 0);
        m_tapKey = 0;
    }

    void ungrab(const Hotkey &hotkey)
    {
        if (hotkey.tap)
            return;
        for (xcb_keycode_t code : hotkey.keycodes)
            for (quint16 lock : lockVariants())
                xcb_ungrab_key(m_c, code, m_x->root(), quint16(hotkey.mask | lock));
    }

    void regrabAll()
    {
        // The old key codes and masks no longer hold; grab the keys anew.
        QHash<int, Hotkey> hotkeys = m_hotkeys;
        for (auto it = hotkeys.begin(); it != hotkeys.end();) {
            ungrab(*it);
            if ((it->tap ? watchTap(*it) : grab(*it)) == Status::Ok)
                ++it;
            else
                it = hotkeys.erase(it);
        }
        {
            const std::lock_guard lock(m_lock);
            m_hotkeys = hotkeys;
        }
        updateRawSelection();
        xcb_flush(m_c);
        wakeReader();
    }

    // A raw key press of a watched modifier starts a tap; any other press
    // (a key, or a button: Ctrl+click) spoils it; its release ends it. A
    // release of another key changes nothing, so a release the server never
    // reported (a key held across a grab) cannot block later taps.
    void handleRawEvent(const xcb_generic_event_t *generic)
    {
        if ((generic->response_type & 0x7f) != XCB_GE_GENERIC)
            return;
        const auto *event = reinterpret_cast<const xcb_ge_generic_event_t *>(generic);
        if (event->extension != m_x->xinputOpcode())
            return;
        if (event->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            m_tapKey = 0;
            return;
        }
        if (event->event_type != XCB_INPUT_RAW_KEY_PRESS && event->event_type != XCB_INPUT_RAW_KEY_RELEASE)
            return;
        const auto code = xcb_keycode_t(reinterpret_cast<const xcb_input_raw_key_press_event_t *>(event)->detail);
        if (event->event_type == XCB_INPUT_RAW_KEY_PRESS) {
            // The held key's auto-repeat keeps the tap.
            if (code != m_tapKey)
                m_tapKey = tapHotkeyFor(code) != 0 ? code : 0;
            return;
        }
        if (code != m_tapKey)
            return;
        m_tapKey = 0;
        if (const int id = tapHotkeyFor(code))
            Q_EMIT activated(id);
    }

    int tapHotkeyFor(xcb_keycode_t code) const
    {
        for (auto it = m_hotkeys.cbegin(); it != m_hotkeys.cend(); ++it)
            if (it->tap && it->keycodes.contains(code))
                return it.key();
        return 0;
    }

    // The keys' thread: reads the keys' connection until the service ends.
    // While keys are held it also watches that the main thread still
    // answers: a program that hangs must not keep the keyboard.
    void readKeys()
    {
        pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_wake, POLLIN, 0}};
        while (!m_stopping) {
            int timeout = -1;
            {
                const std::lock_guard lock(m_lock);
                if (m_holding)
                    timeout = int(std::clamp<qint64>(m_alive + kUnansweredLimitMs - nowMs(), 0, kUnansweredLimitMs));
            }
            poll(fds, 2, timeout);
            if (fds[1].revents & POLLIN) {
                eventfd_t count = 0;
                eventfd_read(m_wake, &count);
            }
            const std::lock_guard lock(m_lock);
            // The server closed the connection (or it broke): its grabs are
            // gone, and no key would ever come again. The main thread
            // connects again.
            if (const int error = xcb_connection_has_error(m_c)) {
                QMetaObject::invokeMethod(this, [this, error] { connectionLost(error); }, Qt::QueuedConnection);
                return;
            }
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                handleKeyEventLocked(event);
                free(event);
            }
            if (m_holding && nowMs() - m_alive >= kUnansweredLimitMs)
                handOverLocked(XCB_NONE);
        }
    }

    // On the main thread, once the keys' thread has ended on a broken
    // connection: a new one takes its place, with the hotkeys grabbed again
    // (a tap is watched on the shared connection and stays). When none can
    // be made, or it broke too often lately (a server that keeps closing
    // it), the hotkeys are reported to have stopped.
    void connectionLost(int error)
    {
        if (!m_x)
            return;
        m_reader.join();
        m_holdTick.stop();
        {
            const std::lock_guard lock(m_lock);
            m_holding = false;
            m_holdTaken = false;
            m_holdFor = XCB_NONE;
            m_held.clear();
            m_heldDown.clear();
        }
        xcb_disconnect(m_c);
        const qint64 now = nowMs();
        m_breaks.removeIf([now](qint64 at) { return now - at > kBreaksWindowMs; });
        m_breaks.append(now);
        const bool again = m_breaks.size() <= kMostBreaks;
        m_c = again ? xcb_connect(nullptr, nullptr) : nullptr;
        if (!m_c || xcb_connection_has_error(m_c)) {
            Diagnostics::printError(QStringLiteral("❌ The global hotkeys stopped working: their connection to the X "
                                                   "server broke (%1) and could not be made again")
                                        .arg(connectionError(error)));
            if (m_c)
                xcb_disconnect(m_c);
            m_c = nullptr;
            m_x->removeEventHandler(m_handler);
            m_x->selectRawEvents(this, 0);
            disconnect(m_x, nullptr, this, nullptr);
            m_x = nullptr;
            const std::lock_guard lock(m_lock);
            m_hotkeys.clear();
            return;
        }
        Diagnostics::printError(QStringLiteral("⚠️ The global hotkeys' connection to the X server broke (%1): "
                                               "connected again")
                                    .arg(connectionError(error)));
        QHash<int, Hotkey> hotkeys = m_hotkeys;
        for (auto it = hotkeys.begin(); it != hotkeys.end();) {
            if (it->tap || grab(*it) == Status::Ok) {
                ++it;
                continue;
            }
            Diagnostics::printError(QStringLiteral("⚠️ A global hotkey could not be grabbed again: another program "
                                                   "holds it now"));
            it = hotkeys.erase(it);
        }
        {
            const std::lock_guard lock(m_lock);
            m_hotkeys = hotkeys;
        }
        updateRawSelection();
        xcb_flush(m_c);
        m_reader = std::thread([this] { readKeys(); });
    }

    static QString connectionError(int error)
    {
        switch (error) {
        case XCB_CONN_ERROR:
            return QStringLiteral("the socket closed or failed");
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
            return QStringLiteral("out of memory");
        case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
            return QStringLiteral("a request too long");
        case XCB_CONN_CLOSED_PARSE_ERR:
            return QStringLiteral("a malformed reply");
        default:
            return QStringLiteral("error %1").arg(error);
        }
    }

    // Events the main thread's requests read from the socket wait in the
    // connection's queue: the thread takes them.
    void wakeReader()
    {
        if (m_wake >= 0)
            eventfd_write(m_wake, 1);
    }

    // The events that came before a round trip, handled now.
    void readPendingLocked()
    {
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        readQueuedLocked();
    }

    void readQueuedLocked()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_c)) {
            handleKeyEventLocked(event);
            free(event);
        }
    }

    bool grabKeyboardLocked()
    {
        // Asked for while the hotkey's own grab may still hold the keyboard:
        // this grab takes its place, and lasts past the hotkey's release.
        xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
            m_c, xcb_grab_keyboard(m_c, 0, m_x->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        if (!grabbed)
            return false;
        m_holding = true;
        m_holdTaken = false;
        m_holdFor = XCB_NONE;
        m_held.clear();
        m_heldDown.clear();
        return true;
    }

    void handleKeyEventLocked(const xcb_generic_event_t *event)
    {
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && m_holding) {
            if (reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == m_holdFor)
                m_mapNews = true;
            return;
        }
        if (type == XCB_FOCUS_IN && m_holding) {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            if (focus->event == m_holdFor && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                QMetaObject::invokeMethod(
                    this, [this, window = m_holdFor] { handKeysTo(window); }, Qt::QueuedConnection);
            return;
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return;
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (m_holding && keepsHeld(*key))
            return;
        if (type == XCB_KEY_RELEASE) {
            m_lastReleaseCode = key->detail;
            m_lastReleaseTime = key->time;
            return;
        }
        // Auto-repeat sends a release and a press with the same time stamp.
        if (key->detail == m_lastReleaseCode && key->time == m_lastReleaseTime)
            return;
        const int id = grabbedHotkeyFor(*key);
        if (!id)
            return;
        // Kept from the press on: the main thread may be busy for a while.
        if (!m_holding && m_holdingFromPress.contains(id) && grabKeyboardLocked())
            m_alive = nowMs();
        QMetaObject::invokeMethod(this, [this, id] { hotkeyPressed(id); }, Qt::QueuedConnection);
    }

    int grabbedHotkeyFor(const xcb_key_press_event_t &key) const
    {
        const quint16 locks = quint16(XCB_MOD_MASK_LOCK | m_x->numLockMask());
        const quint16 state = quint16(key.state & ~locks & 0xff);
        for (auto it = m_hotkeys.cbegin(); it != m_hotkeys.cend(); ++it)
            if (!it->tap && it->mask == state && it->keycodes.contains(key.detail))
                return it.key();
        return 0;
    }

    // On the main thread. Keys held from the press that the hotkey's action
    // did not take go where the focus is, at once.
    void hotkeyPressed(int id)
    {
        m_alive = nowMs();
        Q_EMIT activated(id);
        bool untaken = false;
        {
            const std::lock_guard lock(m_lock);
            untaken = m_holding && !m_holdTaken;
        }
        if (untaken)
            handKeysTo(0);
    }

    // The keyboard stands still while the kept keys are typed: a key typed
    // meanwhile waits in the server and, once the grab ends, reaches the
    // window after them. Every key typed before is here by the reply.
    void handOverLocked(xcb_window_t target)
    {
        if (m_holdFor != XCB_NONE) {
            const quint32 none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(m_c, m_holdFor, XCB_CW_EVENT_MASK, &none);
        }
        free(xcb_grab_keyboard_reply(
            m_c, xcb_grab_keyboard(m_c, 0, m_x->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC),
            nullptr));
        readQueuedLocked();
        m_holding = false;
        m_holdTaken = false;
        m_holdFor = XCB_NONE;
        if (!target) {
            xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
            target = focus ? focus->focus : xcb_window_t(XCB_NONE);
            free(focus);
        }
        // No window has the focus (or the pointer's): nothing to type into.
        if (target == XCB_NONE || target == XCB_INPUT_FOCUS_POINTER_ROOT || target == m_x->root())
            m_held.clear();
        // Sent events pass the grab.
        for (xcb_key_press_event_t key : std::as_const(m_held)) {
            key.event = target;
            key.child = XCB_NONE;
            key.same_screen = 1;
            const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
            xcb_send_event(m_c, 0, target, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&key));
        }
        m_held.clear();
        m_heldDown.clear();
        xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // The limit of a hold counts the event loop's turns, not the clock: a
    // program busy making the window (a busy machine, a first opening) lets
    // none of it pass, so the keys are never let go just before the window
    // shows. It runs from the hotkey until the window is mapped, and again
    // from the map for the window manager to give the focus.
    void holdTicked()
    {
        m_alive = nowMs();
        {
            const std::lock_guard lock(m_lock);
            if (!m_holding) {
                m_holdTick.stop();
                return;
            }
        }
        const auto mapNews = [this] {
            if (m_mapNews.exchange(false) && !m_holdMapped) {
                m_holdMapped = true;
                m_holdTicks = 0;
            }
        };
        mapNews();
        if (++m_holdTicks < (m_holdMapped ? m_holdLimitTicks : kUnshownLimitTicks))
            return;
        {
            // The news that came meanwhile first: a map starts the count again.
            const std::lock_guard lock(m_lock);
            readPendingLocked();
        }
        mapNews();
        if (m_holdTicks >= (m_holdMapped ? m_holdLimitTicks : kUnshownLimitTicks))
            handKeysTo(0);
    }

    // A key typed while the keys are held is kept, and its release; the
    // release of a key pressed before (the hotkey's) is not, and a hotkey is
    // still a hotkey.
    bool keepsHeld(const xcb_key_press_event_t &key)
    {
        const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
        if (press) {
            if (grabbedHotkeyFor(key))
                return false;
            m_heldDown.insert(key.detail);
        } else if (!m_heldDown.contains(key.detail)) {
            return true;
        }
        m_held.append(key);
        return true;
    }

    XConnection *m_x = nullptr;  // the shared connection: key maps, taps
    int m_handler = 0;
    xcb_connection_t *m_c = nullptr;  // the keys' own connection
    int m_wake = -1;
    std::thread m_reader;
    std::atomic<bool> m_stopping{false};

    // Shared with the keys' thread, under m_lock (the main thread alone
    // changes m_hotkeys, and reads it without the lock).
    std::mutex m_lock;
    QHash<int, Hotkey> m_hotkeys;
    QSet<int> m_holdingFromPress;
    bool m_holding = false;
    bool m_holdTaken = false;  // holdKeys() took the hold for m_holdFor
    xcb_window_t m_holdFor = XCB_NONE;
    QList<xcb_key_press_event_t> m_held;  // kept in the order typed
    QSet<xcb_keycode_t> m_heldDown;       // pressed while held
    xcb_keycode_t m_lastReleaseCode = 0;
    xcb_timestamp_t m_lastReleaseTime = 0;
    std::atomic<bool> m_mapNews{false};  // the held-for window was mapped
    // When the main thread last answered; keys held longer than
    // kUnansweredLimitMs without an answer go where the focus is.
    std::atomic<qint64> m_alive{0};
    static constexpr qint64 kUnansweredLimitMs = 15000;
    // When the keys' connection broke lately: past kMostBreaks within
    // kBreaksWindowMs it is not made again.
    QList<qint64> m_breaks;
    static constexpr qsizetype kMostBreaks = 5;
    static constexpr qint64 kBreaksWindowMs = 60000;

    // The main thread's.
    static constexpr int kHoldTickMs = 50;
    // A window not yet on screen after this many turns is not coming.
    static constexpr int kUnshownLimitTicks = 10000 / kHoldTickMs;
    QTimer m_holdTick;
    int m_holdTicks = 0;
    int m_holdLimitTicks = 0;
    bool m_holdMapped = false;  // the held-for window is on screen
    xcb_keycode_t m_tapKey = 0;  // the watched modifier pressed alone, until spoilt or released
};

} // namespace

std::unique_ptr<HotkeyService> HotkeyService::createDefault() { return std::make_unique<XcbHotkeyService>(); }
