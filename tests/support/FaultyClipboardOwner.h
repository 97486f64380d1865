#pragma once

#include "XClipboardOwner.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <atomic>
#include <mutex>

// An X client whose copy goes wrong as some programs' do: asked for the text
// of a copy (UTF8_STRING), it leaves the request unanswered, answers in
// another property than the one asked for, or begins an incremental transfer
// and stops after its first piece. Its next copy, from the same window, is
// served as usual (unless it fails too).
class FaultyClipboardOwner
{
public:
    enum class Fault { none, leavesUnanswered, answersInAnotherProperty, stopsTransfer };

    FaultyClipboardOwner()
        : m_owner([this](XClipboardOwner &owner, const xcb_generic_event_t &e) { return serve(owner, e); })
    {
        std::lock_guard lock(m_mutex);
        m_utf8 = m_owner.atom("UTF8_STRING");
        m_incr = m_owner.atom("INCR");
        m_other = m_owner.atom("QB_NOT_THE_PROPERTY_ASKED");
    }

    // Copies `text`; asked for it, fails as `fault` says.
    bool copy(const QByteArray &text, Fault fault)
    {
        {
            std::lock_guard lock(m_mutex);
            m_text = text;
            m_transferWindow = XCB_NONE;
        }
        m_fault = fault;
        m_failed = false;
        return m_owner.copyText(text);
    }
    // Whether the fault happened: the request was left, answered wrongly, or
    // the transfer stopped.
    bool failed() const { return m_failed; }
    XClipboardOwner &client() { return m_owner; }

private:
    bool serve(XClipboardOwner &owner, const xcb_generic_event_t &e)
    {
        xcb_connection_t *c = owner.connection();
        const int type = e.response_type & 0x7f;
        std::lock_guard lock(m_mutex);
        if (type == XCB_SELECTION_REQUEST) {
            const auto &r = reinterpret_cast<const xcb_selection_request_event_t &>(e);
            if (r.target != m_utf8 || m_fault == Fault::none || m_failed)
                return false;
            switch (m_fault) {
            case Fault::none:
                return false;
            case Fault::leavesUnanswered:
                m_failed = true;
                return true;
            case Fault::answersInAnotherProperty:
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, m_other, m_utf8, 8, uint32_t(m_text.size()),
                                    m_text.constData());
                owner.notify(r, m_other);
                m_failed = true;
                return true;
            case Fault::stopsTransfer: {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, r.requestor, XCB_CW_EVENT_MASK, &mask);
                const uint32_t size = uint32_t(m_text.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, r.property, m_incr, 32, 1, &size);
                m_transferWindow = r.requestor;
                m_transferProperty = r.property;
                m_piecesSent = 0;
                owner.notify(r, r.property);
                return true;
            }
            }
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto &p = reinterpret_cast<const xcb_property_notify_event_t &>(e);
            if (p.window != m_transferWindow || p.atom != m_transferProperty || p.state != XCB_PROPERTY_DELETE)
                return false;
            if (m_piecesSent++ == 0) {
                // The first half, then nothing more.
                const qsizetype half = m_text.size() / 2;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, p.window, p.atom, m_utf8, 8, uint32_t(half),
                                    m_text.constData());
                xcb_flush(c);
            } else {
                m_failed = true;
            }
            return true;
        }
        return false;
    }

    std::atomic<Fault> m_fault{Fault::none};
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;  // guards the rest
    QByteArray m_text;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE, m_incr = XCB_ATOM_NONE, m_other = XCB_ATOM_NONE;
    xcb_window_t m_transferWindow = XCB_NONE;
    xcb_atom_t m_transferProperty = XCB_ATOM_NONE;
    int m_piecesSent = 0;
    XClipboardOwner m_owner;  // last: its thread goes first
};
