#pragma once

#include <QObject>

#include <functional>

#include <xcb/xcb.h>

// The clipboard-manager role on X11: owns the CLIPBOARD_MANAGER selection
// (unless another manager holds it), so that an application quitting while it
// owns the clipboard first asks for its contents to be saved (SAVE_TARGETS)
// and waits until they are; and tells when the clipboard lost its owner
// because that owner's window or connection went away, or because it set no
// owner right after asking for its contents to be kept. An owner that gives
// the clipboard up on purpose (sets it to nothing) is not reported.
// Main thread, on the program's own X connection.
class XClipboardManager : public QObject
{
    Q_OBJECT
public:
    // `busy`: whether the current contents are still being read; a save
    // request is answered once it is false (or after a few seconds).
    explicit XClipboardManager(std::function<bool()> busy, QObject *parent = nullptr);
    ~XClipboardManager() override;

    void start();
    void stop();
    bool isStarted() const { return m_window != XCB_NONE; }
    // Whether some client owns the CLIPBOARD selection now.
    bool clipboardHasOwner() const;
    // The window that owns the CLIPBOARD selection as the server has it now
    // (none when nobody does or there is no display).
    xcb_window_t clipboardOwner() const;
    // Whether the X server tells clients of every new selection owner
    // (XFixes 2 or later, which Qt needs to report foreign copies).
    static bool serverReportsOwnerChanges();

Q_SIGNALS:
    void ownerQuit();

private:
    void handle(const xcb_generic_event_t *event);
    void answerSaveTargets(xcb_selection_request_event_t request, int attemptsLeft);
    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property);

    std::function<bool()> m_busy;
    xcb_window_t m_window = XCB_NONE;
    int m_handler = 0;
    quint8 m_xfixesEvent = 0;
    bool m_xfixes = false;
    // The owner that asked for its contents to be kept, until the owner changes.
    xcb_window_t m_handingOver = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE, m_manager = XCB_NONE, m_saveTargets = XCB_NONE, m_targets = XCB_NONE,
               m_managerMessage = XCB_NONE, m_null = XCB_NONE;
};
