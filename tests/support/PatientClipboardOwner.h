#pragma once

#include "XClipboardOwner.h"

#include <QHash>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <thread>

// An X client that copies as GIMP does: asked for `slowTarget`, it is busy
// for `answerMs` before it answers (its other requests wait meanwhile), then
// sends the bytes in an incremental transfer, each chunk `chunkMs` after the
// requestor asked for it. Other targets are answered at once. Every X error
// its writes meet is kept (XClipboardOwner::errors()). A `held` owner does
// not answer for `slowTarget` until release() is called.
class PatientClipboardOwner
{
public:
    struct Options {
        QByteArray slowTarget;
        QByteArray bytes;
        int answerMs = 0;
        int chunkMs = 0;
        QList<QPair<QByteArray, QByteArray>> others;  // X target name, bytes
        qsizetype chunk = 256 * 1024;
        bool held = false;
    };

    explicit PatientClipboardOwner(Options options)
        : m_options(std::move(options)),
          m_owner([this](XClipboardOwner &owner, const xcb_generic_event_t &e) { return serve(owner, e); })
    {
        m_incr = m_owner.atom("INCR");
        m_target = m_owner.atom(m_options.slowTarget);
        QList<QPair<QByteArray, QByteArray>> offered{{m_options.slowTarget, {}}};
        offered += m_options.others;
        m_copied = m_owner.copy(offered);
    }

    ~PatientClipboardOwner() { release(); }

    bool copied() const { return m_copied; }
    // A held owner answers from now on.
    void release() { m_released = true; }
    XClipboardOwner &client() { return m_owner; }
    // Requests for the slow target received, and chunks written so far.
    int requests() const { return m_requests; }
    // Answers sent for it (each the start of a transfer).
    int answers() const { return m_answers; }
    int chunksWritten() const { return m_chunks; }
    // Chunks the requestor asked for (by deleting the property).
    int chunksAsked() const { return m_asked; }
    // Transfers run to their end (the empty chunk written).
    int transfersDone() const { return m_done; }

private:
    struct Transfer {
        qsizetype sent = 0;
    };

    bool serve(XClipboardOwner &owner, const xcb_generic_event_t &e)
    {
        xcb_connection_t *c = owner.connection();
        const int type = e.response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto &r = reinterpret_cast<const xcb_selection_request_event_t &>(e);
            if (r.target != m_target)
                return false;
            ++m_requests;
            while (m_options.held && !m_released)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(m_options.answerMs));
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, r.requestor, XCB_CW_EVENT_MASK, &mask);
            const uint32_t size = uint32_t(m_options.bytes.size());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, m_incr, 32, 1, &size);
            m_transfers.insert(key(r.requestor, r.property), {});
            owner.notify(r, r.property);
            ++m_answers;
            return true;
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto &p = reinterpret_cast<const xcb_property_notify_event_t &>(e);
            const auto it = m_transfers.find(key(p.window, p.atom));
            if (it == m_transfers.end() || p.state != XCB_PROPERTY_DELETE)
                return false;
            ++m_asked;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_options.chunkMs));
            const qsizetype n = qMin(m_options.chunk, m_options.bytes.size() - it->sent);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, p.window, p.atom, m_target, 8, uint32_t(n),
                                m_options.bytes.constData() + it->sent);
            xcb_flush(c);
            it->sent += n;
            ++m_chunks;
            if (n == 0) {
                m_transfers.erase(it);
                ++m_done;
            }
            return true;
        }
        return false;
    }

    static quint64 key(xcb_window_t window, xcb_atom_t property) { return (quint64(window) << 32) | property; }

    Options m_options;
    std::atomic<xcb_atom_t> m_incr{XCB_ATOM_NONE}, m_target{XCB_ATOM_NONE};
    bool m_copied = false;
    std::atomic<bool> m_released{false};
    std::atomic<int> m_requests{0}, m_answers{0}, m_asked{0}, m_chunks{0}, m_done{0};
    QHash<quint64, Transfer> m_transfers;  // serving thread only
    XClipboardOwner m_owner;                // last: its thread goes first
};
