#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

// The program's own X connection for global hotkeys, synthetic keys and the
// global pointer monitor (Qt's connection stays Qt's). Events are read on the
// main thread through a socket notifier and handed to the registered handlers.
class XConnection : public QObject
{
    Q_OBJECT
public:
    // The shared connection; nullptr when there is no X display.
    static XConnection *shared();
    ~XConnection() override;

    xcb_connection_t *connection() const { return m_conn; }
    xcb_window_t root() const { return m_root; }

    using EventHandler = std::function<void(const xcb_generic_event_t *)>;
    int addEventHandler(EventHandler handler);
    void removeEventHandler(int handle);

    // The key codes that produce `keysym` on the current keyboard.
    QList<xcb_keycode_t> keycodesForKeysym(quint32 keysym) const;
    // The keysym of a key code's first level (no Shift); 0 when it has none.
    quint32 keysymForKeycode(xcb_keycode_t keycode) const;

    // XInput 2 raw events on the root window. One selection serves the whole
    // connection, so each user names the raw event masks it wants (0: none)
    // and the connection selects them all. False without XInput 2.1.
    bool selectRawEvents(const void *user, quint32 mask);
    // The major opcode of XInput (0 without it).
    quint8 xinputOpcode() const { return m_xinputOpcode; }
    // Modifier masks of the current keyboard (0 when the keyboard has none).
    quint16 numLockMask() const { return m_numLockMask; }
    quint16 altMask() const { return m_altMask; }
    quint16 superMask() const { return m_superMask; }
    // The key codes bound to any modifier.
    const QList<xcb_keycode_t> &modifierKeycodes() const { return m_modifierKeycodes; }
    // The keys that are down now.
    QList<xcb_keycode_t> keysDown() const;

    void flush();
    // Hands the handlers every event that has come so far (after a round
    // trip: every event the server sent before it).
    void readPendingEvents();

Q_SIGNALS:
    // The keyboard mapping changed; key codes and masks were read again.
    void keyboardChanged();

private:
    explicit XConnection(xcb_connection_t *conn, int screen);
    void readEvents();
    void dispatch(xcb_generic_event_t *event);
    void readModifierMapping();

    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t *m_keysyms = nullptr;
    quint16 m_numLockMask = 0;
    quint16 m_altMask = 0;
    quint16 m_superMask = 0;
    QList<xcb_keycode_t> m_modifierKeycodes;
    QList<QPair<int, EventHandler>> m_handlers;
    QHash<const void *, quint32> m_rawMasks;
    quint8 m_xinputOpcode = 0;
    bool m_xinputAvailable = false;
    int m_nextHandle = 1;
    bool m_drainQueued = false;
};
