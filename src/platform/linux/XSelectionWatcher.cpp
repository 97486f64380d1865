#include "XSelectionWatcher.h"

#include "XcbReply.h"

#include <QByteArray>
#include <QThread>

#include <xcb/xfixes.h>

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

XSelectionWatcher::XSelectionWatcher(Handler handler) : m_handler(std::move(handler)) {}

XSelectionWatcher::~XSelectionWatcher() { stop(); }

bool XSelectionWatcher::start()
{
    if (m_thread)
        return true;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    auto fail = [&] {
        xcb_disconnect(c);
        return false;
    };
    if (xcb_connection_has_error(c))
        return fail();
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present)
        return fail();
    XcbReply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));
    if (!version || version->major_version < 2)
        return fail();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return fail();
    const QByteArray name("CLIPBOARD");
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom)
        return fail();
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_xfixes_select_selection_input(c, window, atom->atom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Selected once the server has answered: no change after start() is missed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (xcb_connection_has_error(c))
        return fail();
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        return fail();
    m_conn = c;
    m_clipboard = atom->atom;
    m_xfixesEvent = ext->first_event;
    m_stopping = false;
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("Clipboard watch"));
    m_thread->start();
    return true;
}

void XSelectionWatcher::stop()
{
    if (!m_thread)
        return;
    m_stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    m_thread->wait();
    m_thread.reset();
    ::close(m_wake);
    m_wake = -1;
    xcb_disconnect(m_conn);
    m_conn = nullptr;
}

xcb_window_t XSelectionWatcher::currentOwner() const
{
    XcbReply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(m_conn, xcb_get_selection_owner(m_conn, m_clipboard), nullptr));
    return r ? r->owner : xcb_window_t(XCB_NONE);
}

void XSelectionWatcher::run()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(m_conn), POLLIN, 0}, {m_wake, POLLIN, 0}};
    while (!m_stopping && !xcb_connection_has_error(m_conn)) {
        // Every change that came is taken in before the owner is read: only
        // the last owner still holds the selection.
        int changes = 0;
        xcb_window_t owner = XCB_NONE;
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn)) {
            if ((e->response_type & 0x7f) == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
                const auto *n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(e);
                owner = n->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER ? n->owner : xcb_window_t(XCB_NONE);
                ++changes;
            }
            std::free(e);
        }
        if (changes > 0) {
            m_handler(owner, changes);
            continue;
        }
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
    }
}
