#include "XSelectionReader.h"

#include "Pasteboard.h"
#include "XcbReply.h"

#include <QDeadlineTimer>
#include <QHash>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

class Reader
{
public:
    Reader(const XSelectionReader::Limits &limits, const std::function<bool()> &cancelled)
        : m_limits(limits), m_cancelled(cancelled), m_total(limits.totalMs)
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (!m_c || xcb_connection_has_error(m_c))
            return;
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        m_window = xcb_generate_id(m_c);
        const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, it.data->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, it.data->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        m_clipboard = intern("CLIPBOARD");
        m_targets = intern("TARGETS");
        m_incr = intern("INCR");
        m_property = intern("QUILLBOX_SELECTION");
        m_ok = m_clipboard && m_targets && m_incr && m_property;
    }

    ~Reader()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool ok() const { return m_ok && !xcb_connection_has_error(m_c); }

    xcb_atom_t intern(const QByteArray &name)
    {
        XcbReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData()), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<xcb_atom_t> targets()
    {
        QList<xcb_atom_t> out;
        const std::optional<QByteArray> bytes = convert(m_targets, 1 << 20);
        if (!bytes)
            return out;
        const auto *atoms = reinterpret_cast<const xcb_atom_t *>(bytes->constData());
        for (qsizetype i = 0; i < bytes->size() / qsizetype(sizeof(xcb_atom_t)); ++i)
            out.append(atoms[i]);
        return out;
    }

    QStringList atomNames(const QList<xcb_atom_t> &atoms)
    {
        QList<xcb_get_atom_name_cookie_t> cookies;
        for (xcb_atom_t a : atoms)
            cookies.append(xcb_get_atom_name(m_c, a));
        QStringList names;
        for (const auto &cookie : cookies) {
            XcbReply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(m_c, cookie, nullptr));
            names.append(r ? QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()))
                           : QString());
        }
        return names;
    }

    // Asks the owner for one target and collects the answer (INCR included),
    // at most `maxBytes` of it; `fullSize` tells how much more there was.
    std::optional<QByteArray> convert(xcb_atom_t target, qint64 maxBytes, qint64 *fullSize = nullptr)
    {
        if (fullSize)
            *fullSize = -1;
        if (cancelled())
            return std::nullopt;
        xcb_delete_property(m_c, m_window, m_property);
        xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        XcbReply<xcb_generic_event_t> ev = waitFor([this](xcb_generic_event_t *e) {
            if ((e->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            auto *n = reinterpret_cast<xcb_selection_notify_event_t *>(e);
            return n->requestor == m_window && n->selection == m_clipboard;
        });
        if (!ev)
            return std::nullopt;
        auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(ev.get());
        if (notify->property == XCB_ATOM_NONE)
            return std::nullopt;
        xcb_atom_t type = XCB_ATOM_NONE;
        qint64 size = 0;
        std::optional<QByteArray> value = readProperty(&type, maxBytes, &size);
        if (!value)
            return std::nullopt;
        if (type != m_incr) {
            xcb_delete_property(m_c, m_window, m_property);
            xcb_flush(m_c);
            if (fullSize && size > value->size())
                *fullSize = size;
            return value;
        }

        // Incremental transfer: each deletion of the property asks for the next
        // chunk; an empty chunk ends it. Its first value is a lower bound of
        // the size. Past the limit the transfer is given up (the owner sees
        // our window go when the read ends).
        qint64 announced = 0;
        if (value->size() >= 4)
            announced = *reinterpret_cast<const quint32 *>(value->constData());
        QByteArray all;
        xcb_delete_property(m_c, m_window, m_property);
        xcb_flush(m_c);
        for (;;) {
            XcbReply<xcb_generic_event_t> pe = waitFor([this](xcb_generic_event_t *e) {
                if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
                return p->window == m_window && p->atom == m_property && p->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!pe)
                return std::nullopt;
            std::optional<QByteArray> chunk = readProperty(&type, maxBytes - all.size(), &size);
            if (!chunk)
                return std::nullopt;
            const qint64 received = all.size() + size;
            all += *chunk;
            if (received > maxBytes) {
                if (fullSize)
                    *fullSize = qMax(announced, received);
                return all;
            }
            xcb_delete_property(m_c, m_window, m_property);
            xcb_flush(m_c);
            if (chunk->isEmpty())
                return all;
        }
    }

private:
    bool cancelled() const { return (m_cancelled && m_cancelled()) || m_total.hasExpired(); }

    // Reads the property (in pieces of at most 1 MiB), leaving it in place:
    // at most `maxBytes` of it; `size` is its whole length.
    std::optional<QByteArray> readProperty(xcb_atom_t *type, qint64 maxBytes, qint64 *size)
    {
        QByteArray out;
        uint32_t offset = 0;  // in 32-bit units
        for (;;) {
            XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, offset, 1 << 18),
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

    template <typename Pred>
    XcbReply<xcb_generic_event_t> waitFor(Pred pred)
    {
        QDeadlineTimer answer(m_limits.answerMs);
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                XcbReply<xcb_generic_event_t> ev(e);
                if (pred(e))
                    return ev;
            }
            if (xcb_connection_has_error(m_c) || cancelled() || answer.hasExpired())
                return nullptr;
            const qint64 left = qMin(answer.remainingTime(), m_total.remainingTime());
            pollfd pfd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&pfd, 1, int(qBound(qint64(1), left, qint64(50))));
        }
    }

    XSelectionReader::Limits m_limits;
    std::function<bool()> m_cancelled;
    QDeadlineTimer m_total;
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE, m_targets = XCB_ATOM_NONE, m_incr = XCB_ATOM_NONE,
               m_property = XCB_ATOM_NONE;
    bool m_ok = false;
};

} // namespace

QString XSelectionReader::mimeTypeForTarget(const QString &target)
{
    if (target == u"UTF8_STRING" || target.compare(PasteboardType::utf8String, Qt::CaseInsensitive) == 0)
        return PasteboardType::utf8String;
    if (target == u"STRING")
        return PasteboardType::string;
    if (target.contains(u'/') || target == PasteboardType::passwordManagerHint)
        return target;
    return {};
}

XSelectionReader::Entries XSelectionReader::read(const QStringList &wanted, const Limits &limits,
                                                 const std::function<bool()> &cancelled)
{
    Entries out;
    Reader reader(limits, cancelled);
    if (!reader.ok())
        return out;
    const QList<xcb_atom_t> targets = reader.targets();
    const QStringList names = reader.atomNames(targets);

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
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString mime = mimeTypeForTarget(names[i]);
        if (chosen.value(mime, -1) != i)
            continue;
        qint64 fullSize = -1;
        std::optional<QByteArray> bytes = reader.convert(targets[i], limits.maxBytes(mime), &fullSize);
        if (!bytes)
            continue;
        if (names[i] == u"STRING")
            bytes = QString::fromLatin1(*bytes).toUtf8();
        out.append({mime, *bytes, fullSize});
    }
    return out;
}
