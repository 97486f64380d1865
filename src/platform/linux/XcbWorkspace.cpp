#include "DesktopEntries.h"
#include "Workspace.h"
#include "XcbReply.h"

#include <QCollator>
#include <QSet>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

using PropertyReply = XcbReply<xcb_get_property_reply_t>;

// Running applications from the window manager's EWMH properties over an X
// connection of its own, named and iconed through the desktop entries.
class XcbWorkspace final : public Workspace
{
public:
    XcbWorkspace()
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (!m_c || xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        m_root = it.data->root;
        const char *names[] = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_WM_PID", "_NET_WM_ICON",
                               "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
                               "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_CLIENT_LIST_STACKING"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(m_c, 0, uint16_t(strlen(names[i])), names[i]);
        xcb_atom_t *targets[] = {&m_activeWindow, &m_clientList, &m_pid, &m_icon, &m_type, &m_typeNormal,
                                 &m_typeDialog, &m_state, &m_skipTaskbar, &m_stacking};
        for (size_t i = 0; i < std::size(names); ++i) {
            XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
            *targets[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        // Follow the active window and the list of windows.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { drainEvents(); });
        m_ok = true;
    }

    ~XcbWorkspace() override
    {
        delete m_notifier;
        if (m_c)
            xcb_disconnect(m_c);
    }

    std::optional<RunningApp> frontmostApplication() const override
    {
        if (!ok())
            return std::nullopt;
        const QList<quint32> active = cardinals(m_root, m_activeWindow, XCB_ATOM_WINDOW);
        if (active.isEmpty() || active.first() == 0)
            return std::nullopt;
        return appForWindow(active.first());
    }

    QList<RunningApp> runningApplications() const override
    {
        QList<RunningApp> out;
        if (!ok())
            return out;
        QSet<QString> seen;
        for (quint32 window : cardinals(m_root, m_clientList, XCB_ATOM_WINDOW)) {
            std::optional<RunningApp> app = appForWindow(window);
            if (!app)
                continue;
            const QString key = QString::number(app->pid) + u'/' + app->identifier;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            out.append(*app);
        }
        return out;
    }

    QList<RunningApp> windowsFrontToBack() const override
    {
        QList<RunningApp> out;
        if (!ok())
            return out;
        const QList<quint32> stacking = cardinals(m_root, m_stacking, XCB_ATOM_WINDOW);  // bottom first
        for (auto it = stacking.crbegin(); it != stacking.crend(); ++it)
            if (std::optional<RunningApp> app = appForWindow(*it))
                out.append(*app);
        return out;
    }

    QImage iconForIdentifier(const QString &identifier, int size) const override
    {
        const std::optional<DesktopEntry> entry = DesktopEntryIndex::shared().byId(identifier);
        return entry ? DesktopEntryIndex::iconImage(entry->icon, size) : QImage();
    }

    QImage iconForApplication(const RunningApp &app, int size) const override
    {
        QImage icon = iconForIdentifier(app.identifier, size);
        if (icon.isNull() && app.window && ok())
            icon = windowIcon(app.window, size);
        return icon;
    }

    std::optional<QString> applicationName(const QString &identifier) const override
    {
        const std::optional<DesktopEntry> entry = DesktopEntryIndex::shared().byId(identifier);
        if (!entry)
            return std::nullopt;
        return entry->name;
    }

    QList<InstalledApp> installedApplications() const override
    {
        QList<InstalledApp> out;
        for (const DesktopEntry &entry : DesktopEntryIndex::shared().all()) {
            if (!entry.noDisplay)
                out.append({entry.id, entry.name});
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(out.begin(), out.end(), [&collator](const InstalledApp &a, const InstalledApp &b) {
            return collator.compare(a.name, b.name) < 0;
        });
        return out;
    }

    QImage iconForApplicationName(const QString &name, int size) const override
    {
        const std::optional<DesktopEntry> entry = DesktopEntryIndex::shared().byName(name);
        return entry ? DesktopEntryIndex::iconImage(entry->icon, size) : QImage();
    }

    bool activateWindow(quint32 window) override
    {
        if (!ok() || !window)
            return false;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = m_activeWindow;
        ev.data.data32[0] = 2;  // source: a pager, which window managers obey
        ev.data.data32[1] = XCB_CURRENT_TIME;
        const auto cookie = xcb_send_event_checked(
            m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&ev));
        drainLater();
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_c, cookie));
        return !error;
    }

    quint32 focusedWindow() const override
    {
        if (!ok())
            return 0;
        drainLater();
        XcbReply<xcb_get_input_focus_reply_t> r(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        return r ? r->focus : 0;
    }

    std::optional<RunningApp> applicationForWindow(quint32 window) const override
    {
        if (!ok() || !window)
            return std::nullopt;
        return appForWindow(window);
    }

    void watchWindow(quint32 window) override
    {
        if (!ok())
            return;
        // Event masks are per connection: this changes what we hear only.
        // Selected again for the same id: X reuses the ids of windows gone.
        const uint32_t none = 0, property = XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (m_watched && m_watched != m_root && m_watched != window)
            xcb_change_window_attributes(m_c, m_watched, XCB_CW_EVENT_MASK, &none);
        m_watched = window;
        if (window && window != m_root)
            xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &property);
        xcb_flush(m_c);
    }

private:
    bool ok() const { return m_ok && !xcb_connection_has_error(m_c); }

    void drainEvents()
    {
        m_drainScheduled = false;
        bool activeChanged = false;
        bool classChanged = false;
        bool listChanged = false;
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
                if (p->window == m_root && p->atom == m_activeWindow)
                    activeChanged = true;
                else if (p->window == m_root && p->atom == m_clientList)
                    listChanged = true;
                else if (m_watched && p->window == m_watched && p->atom == XCB_ATOM_WM_CLASS)
                    classChanged = true;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(m_c))
            m_notifier->setEnabled(false);
        if (classChanged)
            Q_EMIT windowClassChanged(m_watched);
        if (listChanged && m_watched && m_watched != m_root
            && !cardinals(m_root, m_clientList, XCB_ATOM_WINDOW).contains(m_watched))
            Q_EMIT windowClosed(m_watched);
        if (activeChanged)
            Q_EMIT frontmostApplicationChanged();
    }

    PropertyReply property(quint32 window, xcb_atom_t atom, xcb_atom_t type, uint32_t maxWords = 1 << 16) const
    {
        drainLater();
        return PropertyReply(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, atom, type, 0, maxWords), nullptr));
    }

    QList<quint32> cardinals(quint32 window, xcb_atom_t atom, xcb_atom_t type) const
    {
        QList<quint32> out;
        const PropertyReply r = property(window, atom, type);
        if (!r || r->format != 32)
            return out;
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
        const int n = xcb_get_property_value_length(r.get()) / 4;
        for (int i = 0; i < n; ++i)
            out.append(v[i]);
        return out;
    }

    // Replies can carry events along that xcb then keeps queued, where the
    // socket notifier never sees them: look at the queue once control returns.
    void drainLater() const
    {
        if (m_drainScheduled)
            return;
        m_drainScheduled = true;
        QMetaObject::invokeMethod(const_cast<XcbWorkspace *>(this), &XcbWorkspace::drainEvents, Qt::QueuedConnection);
    }

    std::optional<RunningApp> appForWindow(quint32 window) const
    {
        drainLater();
        // Ask for everything at once, then collect the answers.
        const auto classCookie = xcb_get_property(m_c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
        const auto pidCookie = xcb_get_property(m_c, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1);
        const auto typeCookie = xcb_get_property(m_c, 0, window, m_type, XCB_ATOM_ATOM, 0, 32);
        const auto stateCookie = xcb_get_property(m_c, 0, window, m_state, XCB_ATOM_ATOM, 0, 32);
        const PropertyReply classReply(xcb_get_property_reply(m_c, classCookie, nullptr));
        const PropertyReply pidReply(xcb_get_property_reply(m_c, pidCookie, nullptr));
        const PropertyReply typeReply(xcb_get_property_reply(m_c, typeCookie, nullptr));
        const PropertyReply stateReply(xcb_get_property_reply(m_c, stateCookie, nullptr));
        if (!classReply && !pidReply && !typeReply)
            return std::nullopt;  // the window is gone

        RunningApp app;
        app.window = window;
        QString instance, className;
        if (classReply && classReply->format == 8) {
            const QByteArray raw(static_cast<const char *>(xcb_get_property_value(classReply.get())),
                                 xcb_get_property_value_length(classReply.get()));
            const QList<QByteArray> parts = raw.split('\0');
            instance = parts.size() > 0 ? QString::fromUtf8(parts[0]) : QString();
            className = parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();
        }
        app.windowClass = className;
        app.windowInstance = instance;
        if (pidReply && pidReply->format == 32 && xcb_get_property_value_length(pidReply.get()) >= 4)
            app.pid = *static_cast<const uint32_t *>(xcb_get_property_value(pidReply.get()));

        if (typeReply && typeReply->format == 32 && xcb_get_property_value_length(typeReply.get()) >= 4) {
            // The first type the window names is the one that counts.
            const xcb_atom_t first = *static_cast<const xcb_atom_t *>(xcb_get_property_value(typeReply.get()));
            app.regular = first == m_typeNormal || first == m_typeDialog;
        }
        if (stateReply && stateReply->format == 32) {
            const auto *v = static_cast<const xcb_atom_t *>(xcb_get_property_value(stateReply.get()));
            for (int i = 0; i < xcb_get_property_value_length(stateReply.get()) / 4; ++i)
                if (v[i] == m_skipTaskbar)
                    app.regular = false;
        }

        if (const auto entry = DesktopEntryIndex::shared().forWindowClass(instance, className)) {
            app.identifier = entry->id;
            app.name = entry->name;
        } else {
            app.identifier = className.isEmpty() ? instance : className;
            app.name = app.identifier;
        }
        return app;
    }

    // The window's own icon (_NET_WM_ICON): the smallest one at least `size`
    // wide, else the largest.
    QImage windowIcon(quint32 window, int size) const
    {
        const PropertyReply r = property(window, m_icon, XCB_ATOM_CARDINAL, 1 << 22);
        if (!r || r->format != 32)
            return {};
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
        const qsizetype n = xcb_get_property_value_length(r.get()) / 4;
        qsizetype best = -1;
        uint32_t bestW = 0;
        for (qsizetype i = 0; i + 2 <= n;) {
            const uint32_t w = v[i], h = v[i + 1];
            if (w == 0 || h == 0 || w > 1024 || h > 1024 || qsizetype(w) * h > n - i - 2)
                break;
            const bool better = best < 0 || (bestW < uint32_t(size) ? w > bestW : (w >= uint32_t(size) && w < bestW));
            if (better) {
                best = i;
                bestW = w;
            }
            i += 2 + qsizetype(w) * h;
        }
        if (best < 0)
            return {};
        const int w = int(v[best]), h = int(v[best + 1]);
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = v[best + 2 + qsizetype(y) * w + x];
        }
        return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE, m_clientList = XCB_ATOM_NONE, m_pid = XCB_ATOM_NONE,
               m_icon = XCB_ATOM_NONE, m_type = XCB_ATOM_NONE, m_typeNormal = XCB_ATOM_NONE,
               m_typeDialog = XCB_ATOM_NONE, m_state = XCB_ATOM_NONE, m_skipTaskbar = XCB_ATOM_NONE,
               m_stacking = XCB_ATOM_NONE;
    xcb_window_t m_watched = XCB_NONE;
    QSocketNotifier *m_notifier = nullptr;
    bool m_ok = false;
    mutable bool m_drainScheduled = false;
};

} // namespace

std::unique_ptr<Workspace> Workspace::createDefault() { return std::make_unique<XcbWorkspace>(); }
