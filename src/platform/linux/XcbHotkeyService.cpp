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
#include <cstdlib>

namespace {

// Hotkeys as passive key grabs on the root window of the program's own X
// connection. Each combination is grabbed four times, with and without Caps
// Lock and Num Lock, so that the locks do not disable it.
//
// A modifier key on its own (key code of the modifier, no modifiers) is not
// grabbed: a grab would take that modifier from every application. It fires
// when the key is tapped: pressed and released with no other key or button
// pressed meanwhile, as XInput 2 raw events report it to any client.
class XcbHotkeyService final : public HotkeyService
{
public:
    XcbHotkeyService()
    {
        m_x = XConnection::shared();
        if (!m_x)
            return;
        m_handler = m_x->addEventHandler([this](const xcb_generic_event_t *e) { handleEvent(e); });
        connect(m_x, &XConnection::keyboardChanged, this, &XcbHotkeyService::regrabAll);
        m_holdTick.setInterval(kHoldTickMs);
        connect(&m_holdTick, &QTimer::timeout, this, &XcbHotkeyService::holdTicked);
    }

    ~XcbHotkeyService() override
    {
        if (!m_x)
            return;
        m_x->removeEventHandler(m_handler);
        for (auto it = m_hotkeys.begin(); it != m_hotkeys.end(); ++it)
            ungrab(*it);
        m_x->flush();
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
        if (status == Status::Ok)
            m_hotkeys.insert(id, hotkey);
        return status;
    }

    void unregisterHotkey(int id) override
    {
        const auto it = m_hotkeys.find(id);
        if (it == m_hotkeys.end())
            return;
        ungrab(*it);
        m_hotkeys.erase(it);
        updateRawSelection();
        m_x->flush();
    }

    void holdKeys(quint64 window, int limitMs) override
    {
        if (!m_x || m_holding)
            return;
        m_holdFor = xcb_window_t(window);
        // Asked for while the hotkey's own grab may still hold the keyboard:
        // this client's grab takes its place.
        xcb_connection_t *c = m_x->connection();
        xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 0, m_x->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        m_holding = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        if (!m_holding)
            return;
        m_held.clear();
        m_heldDown.clear();
        // Told when the window is mapped and when it gets the focus (in
        // order with the keys: the ones typed into it come after the news).
        const quint32 mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, m_holdFor, XCB_CW_EVENT_MASK, &mask);
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_holdFor), nullptr);
        m_holdMapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        m_holdTicks = 0;
        m_holdLimitTicks = std::max(1, limitMs / kHoldTickMs);
        m_holdTick.start();
    }

    void handKeysTo(quint64 window) override
    {
        if (!m_holding)
            return;
        m_holdTick.stop();
        xcb_connection_t *c = m_x->connection();
        const quint32 none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(c, m_holdFor, XCB_CW_EVENT_MASK, &none);
        // The keyboard stands still while the kept keys are typed: a key
        // typed meanwhile waits in the server and, once the grab ends, reaches
        // the window after them. Every key typed before is here by the reply.
        free(xcb_grab_keyboard_reply(c,
                                     xcb_grab_keyboard(c, 0, m_x->root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_SYNC),
                                     nullptr));
        m_x->readPendingEvents();
        m_holding = false;
        auto target = xcb_window_t(window);
        if (!target) {
            xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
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
            xcb_send_event(c, 0, target, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&key));
        }
        m_held.clear();
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    void withoutGrabs(const std::function<void()> &action) override
    {
        if (!m_x) {
            action();
            return;
        }
        for (const Hotkey &hotkey : std::as_const(m_hotkeys))
            ungrab(hotkey);
        m_x->flush();
        action();
        // The keystroke went past the server before the grabs come back
        // (the synthesizer waits for that); a grab another program took
        // meanwhile stays its own.
        for (auto it = m_hotkeys.begin(); it != m_hotkeys.end(); ++it)
            if (!it->tap)
                grab(*it);
        m_x->flush();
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

        xcb_connection_t *c = m_x->connection();
        QList<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : std::as_const(hotkey.keycodes))
            for (quint16 lock : lockVariants())
                cookies.append(xcb_grab_key_checked(c, 0, m_x->root(), quint16(hotkey.mask | lock), code,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        Status status = Status::Ok;
        for (const xcb_void_cookie_t &cookie : std::as_const(cookies)) {
            if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
                if (status == Status::Ok)
                    status = error->error_code == XCB_ACCESS ? Status::AlreadyGrabbed : Status::InvalidKey;
                std::free(error);
            }
        }
        if (status != Status::Ok)
            ungrab(hotkey);  // also the variants that did succeed
        m_x->flush();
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
                xcb_ungrab_key(m_x->connection(), code, m_x->root(), quint16(hotkey.mask | lock));
    }

    void regrabAll()
    {
        // The old key codes and masks no longer hold; grab the keys anew.
        for (auto it = m_hotkeys.begin(); it != m_hotkeys.end();) {
            ungrab(*it);
            if ((it->tap ? watchTap(*it) : grab(*it)) == Status::Ok)
                ++it;
            else
                it = m_hotkeys.erase(it);
        }
        updateRawSelection();
        m_x->flush();
    }

    // A raw key press of a watched modifier starts a tap; any other press
    // (a key, or a button: Ctrl+click) spoils it; its release ends it. A
    // release of another key changes nothing, so a release the server never
    // reported (a key held across a grab) cannot block later taps.
    void handleRawEvent(const xcb_ge_generic_event_t *event)
    {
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

    void handleEvent(const xcb_generic_event_t *event)
    {
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            handleRawEvent(reinterpret_cast<const xcb_ge_generic_event_t *>(event));
            return;
        }
        if (type == XCB_MAP_NOTIFY && m_holding) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (map->window == m_holdFor && !m_holdMapped) {
                m_holdMapped = true;
                m_holdTicks = 0;
            }
            return;
        }
        if (type == XCB_FOCUS_IN && m_holding) {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            if (focus->event == m_holdFor && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                QTimer::singleShot(0, this, [this, window = m_holdFor] { handKeysTo(window); });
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
        const quint16 locks = quint16(XCB_MOD_MASK_LOCK | m_x->numLockMask());
        const quint16 state = quint16(key->state & ~locks & 0xff);
        for (auto it = m_hotkeys.cbegin(); it != m_hotkeys.cend(); ++it) {
            if (!it->tap && it->mask == state && it->keycodes.contains(key->detail)) {
                Q_EMIT activated(it.key());
                return;
            }
        }
    }

    // The limit of a hold counts the event loop's turns, not the clock: a
    // program busy making the window (a busy machine, a first opening) lets
    // none of it pass, so the keys are never let go just before the window
    // shows. It runs from the hotkey until the window is mapped, and again
    // from the map for the window manager to give the focus.
    void holdTicked()
    {
        if (++m_holdTicks < (m_holdMapped ? m_holdLimitTicks : kUnshownLimitTicks))
            return;
        // The news that came meanwhile first: a map starts the count again.
        m_x->readPendingEvents();
        if (m_holding && m_holdTicks >= (m_holdMapped ? m_holdLimitTicks : kUnshownLimitTicks))
            handKeysTo(0);
    }

    // A key typed while the keys are held is kept, and its release; the
    // release of a key pressed before (the hotkey's) is not, and a hotkey is
    // still a hotkey.
    bool keepsHeld(const xcb_key_press_event_t &key)
    {
        const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
        if (press) {
            const quint16 locks = quint16(XCB_MOD_MASK_LOCK | m_x->numLockMask());
            const quint16 state = quint16(key.state & ~locks & 0xff);
            for (auto it = m_hotkeys.cbegin(); it != m_hotkeys.cend(); ++it)
                if (!it->tap && it->mask == state && it->keycodes.contains(key.detail))
                    return false;
            m_heldDown.insert(key.detail);
        } else if (!m_heldDown.contains(key.detail)) {
            return true;
        }
        m_held.append(key);
        return true;
    }

    XConnection *m_x = nullptr;
    int m_handler = 0;
    bool m_holding = false;
    xcb_window_t m_holdFor = XCB_NONE;
    QList<xcb_key_press_event_t> m_held;  // kept in the order typed
    QSet<xcb_keycode_t> m_heldDown;       // pressed while held
    static constexpr int kHoldTickMs = 50;
    // A window not yet on screen after this many turns is not coming.
    static constexpr int kUnshownLimitTicks = 10000 / kHoldTickMs;
    QTimer m_holdTick;
    int m_holdTicks = 0;
    int m_holdLimitTicks = 0;
    bool m_holdMapped = false;  // the held-for window is on screen
    QHash<int, Hotkey> m_hotkeys;
    xcb_keycode_t m_lastReleaseCode = 0;
    xcb_timestamp_t m_lastReleaseTime = 0;
    xcb_keycode_t m_tapKey = 0;  // the watched modifier pressed alone, until spoilt or released
};

} // namespace

std::unique_ptr<HotkeyService> HotkeyService::createDefault() { return std::make_unique<XcbHotkeyService>(); }
