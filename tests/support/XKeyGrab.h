#pragma once

// Another X client holding a key combination as a global shortcut: passive
// grabs on the root window with and without Caps Lock and Num Lock, as
// xbindkeys and the desktops' shortcut daemons take them. While it holds
// them, a press of the combination goes to it, not to the window in front,
// unless that window holds the keyboard itself.

#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>
#include <initializer_list>

class XKeyGrab
{
public:
    // `keysym` on the first level of a key; `modifiers` as X masks
    // (XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_1 for Alt, …).
    XKeyGrab(quint32 keysym, quint16 modifiers) : m_modifiers(modifiers)
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            return;
        const xcb_setup_t *setup = xcb_get_setup(m_conn);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        m_keycode = keycodeOf(setup, keysym);
        if (!m_keycode)
            return;
        bool ok = true;
        for (const quint16 locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_conn, 1, m_root, modifiers | locks, m_keycode,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(m_conn, cookie)) {
                std::free(error);
                ok = false;
            }
        }
        m_ok = ok;
    }
    ~XKeyGrab()
    {
        if (!m_conn)
            return;
        if (m_keycode)
            xcb_ungrab_key(m_conn, m_keycode, m_root, XCB_MOD_MASK_ANY);
        xcb_flush(m_conn);
        xcb_disconnect(m_conn);
    }
    XKeyGrab(const XKeyGrab &) = delete;
    XKeyGrab &operator=(const XKeyGrab &) = delete;

    bool ok() const { return m_ok; }
    // The presses of the combination it has received so far.
    int presses()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                ++m_presses;
            std::free(event);
        }
        return m_presses;
    }

private:
    xcb_keycode_t keycodeOf(const xcb_setup_t *setup, quint32 keysym)
    {
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            m_conn, xcb_get_keyboard_mapping(m_conn, setup->min_keycode, quint8(count)), nullptr);
        if (!reply)
            return 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            if (syms[i * reply->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        std::free(reply);
        return found;
    }

    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_keycode = 0;
    quint16 m_modifiers = 0;
    bool m_ok = false;
    int m_presses = 0;
};
