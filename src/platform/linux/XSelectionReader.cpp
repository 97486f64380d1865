#include "XSelectionReader.h"

#include "Pasteboard.h"
#include "XcbReply.h"

#include <QElapsedTimer>
#include <QHash>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <optional>

namespace XSelectionReader {

namespace {

constexpr int kOwnerCheckMs = 200;     // how often a wait asks whether the owner still owns the selection
constexpr int kPollSliceMs = 50;
constexpr int kMostKeptWindows = 32;   // past it, the oldest kept window goes
constexpr uint32_t kPropertyPiece = 1 << 18;  // a property is read in pieces of 1 MiB (in 32-bit units)
constexpr qint64 kTargetsLimit = 1 << 20;

} // namespace

struct Requestor::State {
    // A window an owner may still write to: a request given up before its
    // answer, or a transfer given up without asking for more.
    struct Kept {
        xcb_window_t window = XCB_NONE;
        xcb_window_t owner = XCB_NONE;  // the selection's owner when it was asked
        bool answered = false;          // the owner answered: an incremental transfer was under way
        QElapsedTimer since;            // since the owner last did something to it
    };

    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_visualid_t visual = 0;
    xcb_window_t window = XCB_NONE;  // no request under way on it
    xcb_atom_t clipboard = XCB_ATOM_NONE, targets = XCB_ATOM_NONE, incr = XCB_ATOM_NONE,
               property = XCB_ATOM_NONE, stamp = XCB_ATOM_NONE;
    QList<Kept> kept;

    // Of the read under way.
    Limits limits;
    std::function<bool()> cancelled;
    xcb_window_t owner = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    QElapsedTimer ownerChecked;

    ~State()
    {
        if (!c)
            return;
        if (!xcb_connection_has_error(c)) {
            // Windows whose owner is done or gone go now; the others outlive
            // the connection (see retain()), so an owner still writing to one
            // when the program quits meets no missing window.
            tidy();
            xcb_destroy_window(c, window);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
        xcb_disconnect(c);
    }

    // While an owner may still write to a kept window, the server keeps this
    // connection's windows when it closes, however the program ends (a quit,
    // a crash); they go when the server resets. Else they go with it.
    void retain(bool on)
    {
        xcb_set_close_down_mode(c, on ? XCB_CLOSE_DOWN_RETAIN_TEMPORARY : XCB_CLOSE_DOWN_DESTROY_ALL);
    }

    bool connect()
    {
        if (c && !xcb_connection_has_error(c) && window != XCB_NONE)
            return true;
        if (c) {
            xcb_disconnect(c);
            c = nullptr;
            kept.clear();
            window = XCB_NONE;
        }
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return false;
        root = it.data->root;
        visual = it.data->root_visual;
        clipboard = intern("CLIPBOARD");
        targets = intern("TARGETS");
        incr = intern("INCR");
        property = intern("QUILLBOX_SELECTION");
        stamp = intern("QUILLBOX_TIMESTAMP");
        if (!clipboard || !targets || !incr || !property || !stamp)
            return false;
        window = newWindow();
        return !xcb_connection_has_error(c);
    }

    xcb_atom_t intern(const QByteArray &name)
    {
        XcbReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_window_t newWindow()
    {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        return w;
    }

    xcb_window_t selectionOwner()
    {
        XcbReply<xcb_get_selection_owner_reply_t> r(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
        return r ? r->owner : xcb_window_t(XCB_NONE);
    }

    bool windowExists(xcb_window_t w)
    {
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error));
        std::free(error);
        return r != nullptr;
    }

    // The window the owner was writing to is left to it; the next request
    // goes to a new one, so no late answer is ever taken for a later request.
    void keepWindow(bool answered)
    {
        Kept k;
        k.window = window;
        k.owner = owner;
        k.answered = answered;
        k.since.start();
        kept.append(k);
        if (kept.size() == 1)
            retain(true);
        window = newWindow();
        xcb_flush(c);
    }

    void release(qsizetype i)
    {
        xcb_destroy_window(c, kept[i].window);
        kept.removeAt(i);
        if (kept.isEmpty())
            retain(false);
    }

    // What an owner did to a window it was left: a late answer is taken in
    // without asking for more; once the owner is done the window goes.
    void noteKept(const xcb_generic_event_t *e)
    {
        const int type = e->response_type & 0x7f;
        xcb_window_t w = XCB_NONE;
        if (type == XCB_SELECTION_NOTIFY)
            w = reinterpret_cast<const xcb_selection_notify_event_t *>(e)->requestor;
        else if (type == XCB_PROPERTY_NOTIFY)
            w = reinterpret_cast<const xcb_property_notify_event_t *>(e)->window;
        else
            return;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            Kept &k = kept[i];
            if (k.window != w)
                continue;
            k.since.restart();
            if (type == XCB_SELECTION_NOTIFY) {
                const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
                k.answered = true;
                if (n->property == XCB_ATOM_NONE) {
                    release(i);  // refused: nothing more comes
                } else if (const std::optional<std::pair<xcb_atom_t, uint32_t>> p = peek(w, n->property);
                           !p || p->first != incr) {
                    // A whole answer: taken away as a requestor does; the owner is done.
                    xcb_delete_property(c, w, n->property);
                    release(i);
                }
                // An incremental one: its first chunk is never asked for.
            } else {
                const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                if (k.answered && p->state == XCB_PROPERTY_NEW_VALUE && p->atom == property) {
                    const auto value = peek(w, property);
                    if (value && value->second == 0)
                        release(i);  // the last, empty chunk: the owner is done
                }
            }
            return;
        }
    }

    // The type and length (in bytes) of a property, without reading it.
    std::optional<std::pair<xcb_atom_t, uint32_t>> peek(xcb_window_t w, xcb_atom_t atom)
    {
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
        if (!r || r->type == XCB_ATOM_NONE)
            return std::nullopt;
        return std::pair{r->type, r->bytes_after};
    }

    // Takes in what came for kept windows and lets go of those whose owner
    // is done with them or gone.
    void tidy()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            XcbReply<xcb_generic_event_t> ev(e);
            noteKept(e);
        }
        for (qsizetype i = kept.size() - 1; i >= 0; --i) {
            const Kept &k = kept[i];
            const qint64 keep = k.answered ? limits.abandonedIdleMs : limits.unansweredKeepMs;
            if (k.since.hasExpired(keep) || !windowExists(k.owner))
                release(i);
        }
        while (kept.size() > kMostKeptWindows)
            release(0);
        xcb_flush(c);
    }

    // Whether the read should end: asked to, the owner lost the selection,
    // or the connection broke.
    bool stopping()
    {
        if (xcb_connection_has_error(c) || (cancelled && cancelled()))
            return true;
        if (ownerChecked.hasExpired(kOwnerCheckMs)) {
            ownerChecked.restart();
            if (selectionOwner() != owner)
                return true;
        }
        return false;
    }

    // The next event `pred` accepts; nothing once the read should end.
    // Events for kept windows are taken in on the way.
    template <typename Pred>
    XcbReply<xcb_generic_event_t> waitFor(Pred pred)
    {
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                XcbReply<xcb_generic_event_t> ev(e);
                if (pred(e))
                    return ev;
                noteKept(e);
            }
            if (stopping())
                return nullptr;
            pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&pfd, 1, kPollSliceMs);
        }
    }

    // A timestamp from the server, to stamp the requests with (ICCCM asks
    // for one in place of CurrentTime).
    std::optional<xcb_timestamp_t> serverTime()
    {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        XcbReply<xcb_generic_event_t> ev = waitFor([this](const xcb_generic_event_t *e) {
            if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            return p->window == window && p->atom == stamp;
        });
        if (!ev)
            return std::nullopt;
        return reinterpret_cast<const xcb_property_notify_event_t *>(ev.get())->time;
    }

    // Reads the property of our window (in pieces), leaving it in place: at
    // most `maxBytes` of it; `size` is its whole length.
    std::optional<QByteArray> readProperty(xcb_atom_t *type, qint64 maxBytes, qint64 *size)
    {
        QByteArray out;
        uint32_t offset = 0;  // in 32-bit units
        for (;;) {
            XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kPropertyPiece),
                nullptr));
            if (!r)
                return std::nullopt;
            *type = r->type;
            const int len = xcb_get_property_value_length(r.get());
            const qint64 room = qMax<qint64>(0, maxBytes - out.size());
            out.append(static_cast<const char *>(xcb_get_property_value(r.get())), int(qMin<qint64>(len, room)));
            *size = qint64(offset) * 4 + len + r->bytes_after;
            if (r->bytes_after == 0 || out.size() >= maxBytes)
                return out;
            if (len <= 0 || len % 4 != 0)
                return std::nullopt;
            offset += uint32_t(len / 4);
        }
    }

    // Asks the owner for one target and collects the answer (INCR included),
    // at most `maxBytes` of it; `fullSize` tells how much more there was.
    // Nothing when the owner refused, or the read should end (`stopped`).
    std::optional<QByteArray> convert(xcb_atom_t target, qint64 maxBytes, qint64 *fullSize, bool *stopped)
    {
        *fullSize = -1;
        if (stopping()) {
            *stopped = true;
            return std::nullopt;
        }
        xcb_convert_selection(c, window, clipboard, target, property, time);
        xcb_flush(c);
        XcbReply<xcb_generic_event_t> ev = waitFor([this, target](const xcb_generic_event_t *e) {
            if ((e->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
            return n->requestor == window && n->selection == clipboard && n->target == target
                   && (n->property == property || n->property == XCB_ATOM_NONE);
        });
        if (!ev) {
            // The answer may still come: the window is left to the owner.
            keepWindow(false);
            *stopped = true;
            return std::nullopt;
        }
        if (reinterpret_cast<const xcb_selection_notify_event_t *>(ev.get())->property == XCB_ATOM_NONE)
            return std::nullopt;

        xcb_atom_t type = XCB_ATOM_NONE;
        qint64 size = 0;
        std::optional<QByteArray> value = readProperty(&type, maxBytes, &size);
        if (!value) {
            *stopped = true;  // the connection broke
            return std::nullopt;
        }
        if (type != incr) {
            xcb_delete_property(c, window, property);
            xcb_flush(c);
            if (size > value->size())
                *fullSize = size;
            return value;
        }

        // Incremental transfer: each deletion of the property asks for the
        // next chunk; an empty chunk ends it. Its first value is a lower
        // bound of the size. Past the limit the transfer is given up: the
        // last chunk stays, so nothing more is asked for.
        qint64 announced = 0;
        if (value->size() >= 4)
            announced = *reinterpret_cast<const quint32 *>(value->constData());
        QByteArray all;
        xcb_delete_property(c, window, property);
        xcb_flush(c);
        for (;;) {
            XcbReply<xcb_generic_event_t> pe = waitFor([this](const xcb_generic_event_t *e) {
                if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                return p->window == window && p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!pe) {
                // The next chunk was asked for and is on its way.
                keepWindow(true);
                *stopped = true;
                return std::nullopt;
            }
            std::optional<QByteArray> chunk = readProperty(&type, maxBytes - all.size(), &size);
            if (!chunk) {
                *stopped = true;
                return std::nullopt;
            }
            const qint64 received = all.size() + size;
            all += *chunk;
            if (received > maxBytes) {
                keepWindow(true);
                *fullSize = qMax(announced, received);
                return all;
            }
            xcb_delete_property(c, window, property);
            xcb_flush(c);
            if (size == 0)
                return all;
        }
    }

    QStringList atomNames(const QList<xcb_atom_t> &atoms)
    {
        QList<xcb_get_atom_name_cookie_t> cookies;
        for (xcb_atom_t a : atoms)
            cookies.append(xcb_get_atom_name(c, a));
        QStringList names;
        for (const auto &cookie : cookies) {
            XcbReply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, cookie, nullptr));
            names.append(r ? QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()))
                           : QString());
        }
        return names;
    }
};

QString mimeTypeForTarget(const QString &target)
{
    if (target == u"UTF8_STRING" || target.compare(PasteboardType::utf8String, Qt::CaseInsensitive) == 0)
        return PasteboardType::utf8String;
    if (target == u"STRING")
        return PasteboardType::string;
    if (target.contains(u'/') || target == PasteboardType::passwordManagerHint)
        return target;
    return {};
}

Requestor::Requestor() : d(std::make_unique<State>()) {}

Requestor::~Requestor() = default;

int Requestor::keptWindows() const
{
    QMutexLocker lock(&m_mutex);
    return int(d->kept.size());
}

Entries Requestor::read(const QStringList &wanted, const Limits &limits, const std::function<bool()> &cancelled)
{
    QMutexLocker lock(&m_mutex);
    Entries out;
    State &s = *d;
    if (!s.connect())
        return out;
    s.limits = limits;
    s.cancelled = cancelled;
    s.tidy();
    s.owner = s.selectionOwner();
    if (s.owner == XCB_NONE)
        return out;
    s.ownerChecked.start();
    const std::optional<xcb_timestamp_t> time = s.serverTime();
    if (!time)
        return out;
    s.time = *time;

    bool stopped = false;
    qint64 fullSize = -1;
    QList<xcb_atom_t> targets;
    if (const std::optional<QByteArray> bytes = s.convert(s.targets, kTargetsLimit, &fullSize, &stopped)) {
        const auto *atoms = reinterpret_cast<const xcb_atom_t *>(bytes->constData());
        for (qsizetype i = 0; i < bytes->size() / qsizetype(sizeof(xcb_atom_t)); ++i)
            targets.append(atoms[i]);
    }
    if (stopped)
        return out;
    const QStringList names = s.atomNames(targets);

    // One target per wanted MIME type. UTF-8 text comes from UTF8_STRING, the
    // owner's text as it is: GTK programs end the lines of their text/plain
    // types in CR LF. Any other type takes its exact MIME name over an alias.
    auto rank = [](const QString &name, const QString &mime) {
        if (name == u"UTF8_STRING")
            return 2;
        return name == mime ? 1 : 0;
    };
    QHash<QString, qsizetype> chosen;  // MIME type -> index in targets
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString mime = mimeTypeForTarget(names[i]);
        if (mime.isEmpty() || !wanted.contains(mime))
            continue;
        const auto it = chosen.constFind(mime);
        if (it == chosen.cend() || rank(names[i], mime) > rank(names[*it], mime))
            chosen.insert(mime, i);
    }
    for (qsizetype i = 0; i < names.size() && !stopped; ++i) {
        const QString mime = mimeTypeForTarget(names[i]);
        if (chosen.value(mime, -1) != i)
            continue;
        std::optional<QByteArray> bytes = s.convert(targets[i], limits.maxBytes(mime), &fullSize, &stopped);
        if (!bytes)
            continue;
        if (names[i] == u"STRING")
            bytes = QString::fromLatin1(*bytes).toUtf8();
        out.append({mime, *bytes, fullSize});
    }
    xcb_flush(s.c);
    // A read cut short holds part of a copy that is no more: nothing of it counts.
    if (stopped)
        return {};
    return out;
}

} // namespace XSelectionReader
