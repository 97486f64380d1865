#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;

// Watches who owns the CLIPBOARD selection, on a thread and an X connection
// of its own, so that a change is known (and its contents can be read) while
// the owner still holds the selection, however long the main thread is busy.
class XSelectionWatcher
{
public:
    // Called on the watcher's thread for the changes that came since the
    // last call: `changes` (at least 1) new owners, `owner` the last of them
    // (none: the clipboard was emptied or its owner went).
    using Handler = std::function<void(xcb_window_t owner, int changes)>;

    explicit XSelectionWatcher(Handler handler);
    ~XSelectionWatcher();
    XSelectionWatcher(const XSelectionWatcher &) = delete;
    XSelectionWatcher &operator=(const XSelectionWatcher &) = delete;

    // False when there is no display or it cannot tell of new owners
    // (XFixes); the owner changes are being watched once it returns true.
    bool start();
    // Ends the thread (a handler under way is waited for: make it end).
    void stop();
    bool isStopping() const { return m_stopping.load(); }
    // The CLIPBOARD owner as the server has it now (from the handler).
    xcb_window_t currentOwner() const;

private:
    void run();

    Handler m_handler;
    xcb_connection_t *m_conn = nullptr;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    uint8_t m_xfixesEvent = 0;
    int m_wake = -1;  // an eventfd that ends the wait
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<QThread> m_thread;
};
