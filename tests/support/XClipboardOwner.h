#pragma once

// Another X client that owns the CLIPBOARD selection, on an X connection and
// a thread of its own: what a program does when the user copies in it. Every
// target is served under its own name with its own bytes (as GTK programs
// do). Header only, so benchmarks can use it as well as tests.
#include <QByteArray>
#include <QList>
#include <QPair>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

class XClipboardOwner
{
public:
    using Targets = QList<QPair<QByteArray, QByteArray>>;  // X target name, bytes
    // Sees each event on the serving thread before the owner does; true when
    // it handled the event (the owner then leaves it alone).
    using Hook = std::function<bool(XClipboardOwner &, const xcb_generic_event_t &)>;

    explicit XClipboardOwner(Hook hook = {}) : m_hook(std::move(hook))
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        m_window = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, it.data->root_visual, XCB_CW_EVENT_MASK, &mask);
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_manager = atom("CLIPBOARD_MANAGER");
        m_saveTargets = atom("SAVE_TARGETS");
        m_stamp = atom("QB_TIMESTAMP");
        m_saved = atom("GTK_SELECTION");
        m_ok = m_clipboard && m_targets && m_manager && m_saveTargets && m_stamp && m_saved;
        m_thread = std::thread([this] { serve(); });
    }
    ~XClipboardOwner()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_c);
    }
    XClipboardOwner(const XClipboardOwner &) = delete;
    XClipboardOwner &operator=(const XClipboardOwner &) = delete;

    bool ok() const { return m_ok && !xcb_connection_has_error(m_c); }
    xcb_connection_t *connection() const { return m_c; }
    xcb_window_t window() const { return m_window; }

    // The X errors this client's requests met, as "code/major opcode" (a
    // BadWindow on ChangeProperty is "3/18": the requestor's window went
    // while this client wrote to it).
    QList<QByteArray> errors() const
    {
        std::lock_guard lock(m_mutex);
        return m_errors;
    }

    // Requests for the clipboard go unanswered while silent.
    void setSilent(bool silent) { m_silent = silent; }

    // Takes the clipboard with these targets, as a copy does; true when this
    // client owns it then.
    bool copy(const Targets &targets)
    {
        if (!ok())
            return false;
        {
            std::lock_guard lock(m_mutex);
            m_offered.clear();
            for (const auto &[name, bytes] : targets)
                m_offered.append({atom(name), bytes});
        }
        xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
        return owner() == m_window;
    }
    bool copyText(const QByteArray &utf8) { return copy({{"UTF8_STRING", utf8}}); }

    // Asks the clipboard manager to keep the contents before quitting, as GTK
    // programs do (SAVE_TARGETS, naming the targets to keep); managerAnswered()
    // tells when it did.
    void askManagerToKeep()
    {
        m_answered = false;
        QList<xcb_atom_t> kept;
        {
            std::lock_guard lock(m_mutex);
            for (const auto &offered : std::as_const(m_offered))
                kept.append(offered.first);
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_saved, XCB_ATOM_ATOM, 32, uint32_t(kept.size()),
                            kept.constData());
        xcb_convert_selection(m_c, m_window, m_manager, m_saveTargets, m_saved, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    bool managerAnswered() const { return m_answered; }

    // Sets no owner, stamped with the server's time now (what GTK does on its
    // way out: a later stamp than any event other clients have seen).
    void empty()
    {
        if (owner() != m_window)
            return;
        xcb_set_selection_owner(m_c, XCB_NONE, m_clipboard, serverTime());
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));  // done at the server
    }

    // The CLIPBOARD owner as the server has it now.
    xcb_window_t owner() const
    {
        auto *r = xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr);
        const xcb_window_t window = r ? r->owner : xcb_window_t(XCB_NONE);
        std::free(r);
        return window;
    }

    xcb_atom_t atom(const QByteArray &name) const
    {
        auto *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    // Tells the requestor its request is answered in `property` (none:
    // refused).
    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = request.time;
        n.requestor = request.requestor;
        n.selection = request.selection;
        n.target = request.target;
        n.property = property;
        xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&n));
        xcb_flush(m_c);
    }

private:
    // A timestamp from the server: the time of a property change on our window.
    xcb_timestamp_t serverTime()
    {
        m_stampTime = XCB_CURRENT_TIME;
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_window, m_stamp, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_c);
        for (int i = 0; i < 5000 && m_stampTime == XCB_CURRENT_TIME && ok(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_stampTime;
    }

    void serve()
    {
        while (!m_stop) {
            xcb_generic_event_t *e = xcb_poll_for_event(m_c);
            if (!e) {
                if (xcb_connection_has_error(m_c))
                    return;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if (e->response_type == 0) {
                const auto *error = reinterpret_cast<const xcb_generic_error_t *>(e);
                std::lock_guard lock(m_mutex);
                m_errors.append(QByteArray::number(error->error_code) + '/' + QByteArray::number(error->major_code));
            }
            if (!m_hook || !m_hook(*this, *e))
                handle(*e);
            std::free(e);
        }
    }

    void handle(const xcb_generic_event_t &e)
    {
        const int type = e.response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto &p = reinterpret_cast<const xcb_property_notify_event_t &>(e);
            if (p.window == m_window && p.atom == m_stamp)
                m_stampTime = p.time;
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto &n = reinterpret_cast<const xcb_selection_notify_event_t &>(e);
            if (n.selection == m_manager && n.target == m_saveTargets)
                m_answered = true;
        } else if (type == XCB_SELECTION_REQUEST && !m_silent) {
            answer(reinterpret_cast<const xcb_selection_request_event_t &>(e));
        }
    }

    void answer(const xcb_selection_request_event_t &r)
    {
        xcb_atom_t property = XCB_ATOM_NONE;
        std::lock_guard lock(m_mutex);
        if (r.target == m_targets) {
            QList<xcb_atom_t> offered{m_targets};
            for (const auto &o : std::as_const(m_offered))
                offered.append(o.first);
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, XCB_ATOM_ATOM, 32,
                                uint32_t(offered.size()), offered.constData());
            property = r.property;
        }
        for (const auto &[target, bytes] : std::as_const(m_offered)) {
            if (target == r.target) {
                xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, target, 8,
                                    uint32_t(bytes.size()), bytes.constData());
                property = r.property;
            }
        }
        notify(r, property);
    }

    Hook m_hook;
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE, m_targets = XCB_ATOM_NONE, m_manager = XCB_ATOM_NONE,
               m_saveTargets = XCB_ATOM_NONE, m_stamp = XCB_ATOM_NONE, m_saved = XCB_ATOM_NONE;
    bool m_ok = false;
    mutable std::mutex m_mutex;
    QList<QPair<xcb_atom_t, QByteArray>> m_offered;
    QList<QByteArray> m_errors;
    std::atomic<xcb_timestamp_t> m_stampTime{XCB_CURRENT_TIME};
    std::atomic<bool> m_answered{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
