#include "XClipboardManager.h"

#include "XConnection.h"
#include "XcbReply.h"

#include <QTimer>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kBusyPollMs = 20;
constexpr int kBusyAttempts = 150;  // 3 s

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

xcb_window_t selectionOwner(xcb_connection_t *c, xcb_atom_t selection)
{
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_NONE);
}

} // namespace

XClipboardManager::XClipboardManager(std::function<bool()> busy, QObject *parent)
    : QObject(parent), m_busy(std::move(busy))
{
}

XClipboardManager::~XClipboardManager() { stop(); }

void XClipboardManager::start()
{
    XConnection *x = XConnection::shared();
    if (!x || isStarted())
        return;
    xcb_connection_t *c = x->connection();
    if (m_clipboard == XCB_NONE) {
        m_clipboard = internAtom(c, "CLIPBOARD");
        m_manager = internAtom(c, "CLIPBOARD_MANAGER");
        m_saveTargets = internAtom(c, "SAVE_TARGETS");
        m_targets = internAtom(c, "TARGETS");
        m_managerMessage = internAtom(c, "MANAGER");
        m_null = internAtom(c, "NULL");
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (ext && ext->present) {
            XcbReply<xcb_xfixes_query_version_reply_t> version(
                xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
            m_xfixes = version != nullptr;
            m_xfixesEvent = ext->first_event;
        }
    }
    if (m_clipboard == XCB_NONE || m_manager == XCB_NONE)
        return;

    m_window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, x->root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_handler = x->addEventHandler([this](const xcb_generic_event_t *event) { handle(event); });

    // Another manager that holds the role keeps it.
    if (selectionOwner(c, m_manager) == XCB_NONE) {
        xcb_set_selection_owner(c, m_window, m_manager, XCB_CURRENT_TIME);
        if (selectionOwner(c, m_manager) == m_window) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = x->root();
            message.type = m_managerMessage;
            message.data.data32[0] = XCB_CURRENT_TIME;
            message.data.data32[1] = m_manager;
            message.data.data32[2] = m_window;
            xcb_send_event(c, 0, x->root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&message));
        }
    }
    if (m_xfixes)
        xcb_xfixes_select_selection_input(c, m_window, m_clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    x->flush();
}

void XClipboardManager::stop()
{
    XConnection *x = XConnection::shared();
    if (!x || !isStarted())
        return;
    xcb_connection_t *c = x->connection();
    x->removeEventHandler(m_handler);
    m_handler = 0;
    m_handingOver = XCB_NONE;
    // Given back before the program's own clipboard goes: an owner that
    // quits asks the manager, and nobody would answer any more.
    if (selectionOwner(c, m_manager) == m_window)
        xcb_set_selection_owner(c, XCB_NONE, m_manager, XCB_CURRENT_TIME);
    xcb_destroy_window(c, m_window);
    m_window = XCB_NONE;
    // Past the server: the release is seen by everyone before we go on.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    x->flush();
}

bool XClipboardManager::clipboardHasOwner() const
{
    return !XConnection::shared() || m_clipboard == XCB_NONE || clipboardOwner() != XCB_NONE;
}

xcb_window_t XClipboardManager::clipboardOwner() const
{
    XConnection *x = XConnection::shared();
    if (!x)
        return XCB_NONE;
    const xcb_atom_t clipboard = m_clipboard != XCB_NONE ? m_clipboard : internAtom(x->connection(), "CLIPBOARD");
    const xcb_window_t owner = selectionOwner(x->connection(), clipboard);
    x->flush();  // events that came with the answer are read on the next turn
    return owner;
}

bool XClipboardManager::serverReportsOwnerChanges()
{
    static const bool reports = [] {
        XConnection *x = XConnection::shared();
        if (!x)
            return false;
        xcb_connection_t *c = x->connection();
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!ext || !ext->present)
            return false;
        XcbReply<xcb_xfixes_query_version_reply_t> version(
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));
        return version && version->major_version >= 2;
    }();
    return reports;
}

void XClipboardManager::handle(const xcb_generic_event_t *event)
{
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST) {
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if (request->owner != m_window || request->selection != m_manager)
            return;
        if (request->target == m_saveTargets) {
            // Only the clipboard's owner hands it over.
            if (request->requestor == clipboardOwner())
                m_handingOver = request->requestor;
            answerSaveTargets(*request, kBusyAttempts);
        } else if (request->target == m_targets && request->property != XCB_NONE) {
            XConnection *x = XConnection::shared();
            const xcb_atom_t targets[] = {m_targets, m_saveTargets};
            xcb_change_property(x->connection(), XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                XCB_ATOM_ATOM, 32, 2, targets);
            notify(*request, request->property);
        } else {
            notify(*request, XCB_NONE);
        }
        return;
    }
    if (m_xfixes && type == quint8(m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)) {
        const auto *change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (change->window != m_window || change->selection != m_clipboard)
            return;
        // An owner that empties the clipboard keeps it empty, unless it asked
        // for the contents to be kept first: then it is on its way out (GTK
        // programs such as GIMP empty it themselves as they quit).
        if (change->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER) {
            const bool leaving = m_handingOver != XCB_NONE && change->owner == XCB_NONE;
            m_handingOver = XCB_NONE;
            if (!leaving)
                return;
        }
        // Reported once nobody took the clipboard meanwhile.
        if (!clipboardHasOwner())
            Q_EMIT ownerQuit();
    }
}

// The contents were read ahead when they came; the owner waits for the answer
// before it goes, so a read still under way can finish.
void XClipboardManager::answerSaveTargets(xcb_selection_request_event_t request, int attemptsLeft)
{
    if (attemptsLeft > 0 && m_busy && m_busy()) {
        QTimer::singleShot(kBusyPollMs, this, [this, request, attemptsLeft] {
            if (isStarted())
                answerSaveTargets(request, attemptsLeft - 1);
        });
        return;
    }
    XConnection *x = XConnection::shared();
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    xcb_change_property(x->connection(), XCB_PROP_MODE_REPLACE, request.requestor, property, m_null, 32, 0, nullptr);
    notify(request, property);
}

void XClipboardManager::notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    XConnection *x = XConnection::shared();
    xcb_selection_notify_event_t reply{};
    reply.response_type = XCB_SELECTION_NOTIFY;
    reply.time = request.time;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = property;
    xcb_send_event(x->connection(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&reply));
    x->flush();
}
