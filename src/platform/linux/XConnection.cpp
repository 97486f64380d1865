#include "XConnection.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {
constexpr quint32 kNumLock = 0xff7f;
constexpr quint32 kAltL = 0xffe9, kAltR = 0xffea, kMetaL = 0xffe7, kMetaR = 0xffe8;
constexpr quint32 kSuperL = 0xffeb, kSuperR = 0xffec;
} // namespace

XConnection *XConnection::shared()
{
    // Never destroyed: services that outlive static destruction may still
    // use it, and the server drops the connection's grabs when the process ends.
    static XConnection *instance = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        int screen = 0;
        xcb_connection_t *conn = xcb_connect(nullptr, &screen);
        if (conn && !xcb_connection_has_error(conn))
            instance = new XConnection(conn, screen);
        else if (conn)
            xcb_disconnect(conn);
    }
    return instance;
}

XConnection::XConnection(xcb_connection_t *conn, int screen) : m_conn(conn)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data ? it.data->root : 0;
    m_keysyms = xcb_key_symbols_alloc(conn);
    readModifierMapping();

    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn, &xcb_input_id);
    if (ext && ext->present) {
        xcb_input_xi_query_version_reply_t *version =
            xcb_input_xi_query_version_reply(conn, xcb_input_xi_query_version(conn, 2, 2), nullptr);
        m_xinputAvailable = version && (version->major_version > 2
                                        || (version->major_version == 2 && version->minor_version >= 1));
        std::free(version);
        m_xinputOpcode = ext->major_opcode;
    }

    auto *notifier = new QSocketNotifier(xcb_get_file_descriptor(conn), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &XConnection::readEvents);
}

XConnection::~XConnection()
{
    if (m_keysyms)
        xcb_key_symbols_free(m_keysyms);
    xcb_disconnect(m_conn);
}

int XConnection::addEventHandler(EventHandler handler)
{
    const int handle = m_nextHandle++;
    m_handlers.append({handle, std::move(handler)});
    return handle;
}

void XConnection::removeEventHandler(int handle)
{
    m_handlers.removeIf([handle](const auto &h) { return h.first == handle; });
}

void XConnection::flush()
{
    xcb_flush(m_conn);
    // Waiting for a reply may have queued events without the socket becoming
    // readable again: read them on the next turn.
    if (!m_drainQueued) {
        m_drainQueued = true;
        QMetaObject::invokeMethod(this, &XConnection::readEvents, Qt::QueuedConnection);
    }
}

void XConnection::readEvents()
{
    m_drainQueued = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn)) {
        dispatch(event);
        std::free(event);
    }
}

void XConnection::readPendingEvents()
{
    std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    readEvents();
}

void XConnection::dispatch(xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
        auto *mapping = reinterpret_cast<xcb_mapping_notify_event_t *>(event);
        if (mapping->request != XCB_MAPPING_POINTER) {
            xcb_refresh_keyboard_mapping(m_keysyms, mapping);
            readModifierMapping();
            Q_EMIT keyboardChanged();
        }
        return;
    }
    const auto handlers = m_handlers;  // a handler may remove itself
    for (const auto &h : handlers)
        h.second(event);
}

QList<xcb_keycode_t> XConnection::keycodesForKeysym(quint32 keysym) const
{
    QList<xcb_keycode_t> out;
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_keysyms, keysym);
    if (!codes)
        return out;
    for (xcb_keycode_t *c = codes; *c != XCB_NO_SYMBOL; ++c)
        if (!out.contains(*c))
            out.append(*c);
    std::free(codes);
    return out;
}

quint32 XConnection::keysymForKeycode(xcb_keycode_t keycode) const
{
    return xcb_key_symbols_get_keysym(m_keysyms, keycode, 0);
}

bool XConnection::selectRawEvents(const void *user, quint32 mask)
{
    if (!m_xinputAvailable)
        return false;
    if (mask)
        m_rawMasks.insert(user, mask);
    else
        m_rawMasks.remove(user);
    quint32 all = 0;
    for (quint32 m : std::as_const(m_rawMasks))
        all |= m;
    struct {
        xcb_input_event_mask_t head;
        quint32 mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, all};
    xcb_input_xi_select_events(m_conn, m_root, 1, &selection.head);
    flush();
    return true;
}

QList<xcb_keycode_t> XConnection::keysDown() const
{
    QList<xcb_keycode_t> out;
    xcb_query_keymap_reply_t *reply = xcb_query_keymap_reply(m_conn, xcb_query_keymap(m_conn), nullptr);
    if (!reply)
        return out;
    for (int byte = 0; byte < 32; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (reply->keys[byte] & (1 << bit))
                out.append(xcb_keycode_t(byte * 8 + bit));
    std::free(reply);
    const_cast<XConnection *>(this)->flush();
    return out;
}

void XConnection::readModifierMapping()
{
    m_numLockMask = 0;
    m_altMask = XCB_MOD_MASK_1;
    m_superMask = XCB_MOD_MASK_4;
    m_modifierKeycodes.clear();
    xcb_get_modifier_mapping_reply_t *reply =
        xcb_get_modifier_mapping_reply(m_conn, xcb_get_modifier_mapping(m_conn), nullptr);
    if (!reply)
        return;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    bool altFound = false, superFound = false;
    for (int mod = 0; mod < 8; ++mod) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[mod * perModifier + i];
            if (code == 0)
                continue;
            if (!m_modifierKeycodes.contains(code))
                m_modifierKeycodes.append(code);
            if (mod < 3)  // Shift, Lock and Control are fixed
                continue;
            for (int col = 0; col < 4; ++col) {
                const quint32 sym = xcb_key_symbols_get_keysym(m_keysyms, code, col);
                const quint16 mask = quint16(1 << mod);
                if (sym == kNumLock)
                    m_numLockMask = mask;
                else if (!altFound && (sym == kAltL || sym == kAltR || sym == kMetaL || sym == kMetaR))
                    m_altMask = mask, altFound = true;
                else if (!superFound && (sym == kSuperL || sym == kSuperR))
                    m_superMask = mask, superFound = true;
            }
        }
    }
    std::free(reply);
    flush();
}
