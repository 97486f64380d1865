#include "Appearance.h"
#include "TrayColor.h"
#include "XcbReply.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Relative luminance of an 8-bit sRGB colour, 0 to 1.
double trayLuminance(int r, int g, int b) { return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0; }

// The tray (the owner of _NET_SYSTEM_TRAY_S<screen>) over an X connection of
// its own: the colours it asks for, else the screen where the icon is.
class XcbTrayColor final : public TrayColor
{
public:
    XcbTrayColor()
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (m_c && !xcb_connection_has_error(m_c)) {
            xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
            for (int i = 0; i < screenNumber && it.rem; ++i)
                xcb_screen_next(&it);
            if (it.rem) {
                m_root = it.data->root;
                m_selection = intern("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
                m_colors = intern("_NET_SYSTEM_TRAY_COLORS");
                m_managerMessage = intern("MANAGER");
                // A tray that starts later announces itself to the root window.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(m_c);
                m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
                connect(m_notifier, &QSocketNotifier::activated, this, [this] { drainEvents(); });
                m_ok = true;
            }
        }
        connect(&Appearance::shared(), &Appearance::changed, this, &TrayColor::changed);
        findManager();
    }

    ~XcbTrayColor() override
    {
        delete m_notifier;
        if (m_c)
            xcb_disconnect(m_c);
    }

private:
    bool ok() const { return m_ok && !xcb_connection_has_error(m_c); }

    xcb_atom_t intern(const std::string &name)
    {
        XcbReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.c_str()), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void findManager()
    {
        m_manager = 0;
        if (!ok())
            return;
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr));
        m_manager = owner ? owner->owner : 0;
        if (m_manager) {
            // Its colours may change; it may go.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, m_manager, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_c);
        }
    }

    // The foreground the tray asks for: the first of its four colours, each
    // channel 0 to 65535.
    std::optional<QColor> askedColor() const
    {
        const XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, m_manager, m_colors, XCB_ATOM_CARDINAL, 0, 12), nullptr));
        if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 12)
            return std::nullopt;
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r.get()));
        return QColor::fromRgb(int(std::min<uint32_t>(v[0], 65535) >> 8), int(std::min<uint32_t>(v[1], 65535) >> 8),
                               int(std::min<uint32_t>(v[2], 65535) >> 8));
    }

    // Whether the panel is dark where the icon is, from the median brightness
    // of the screen there (the glyph on it is thin); nothing when it cannot
    // be read.
    std::optional<bool> backgroundIsDark(const QRect &area) const
    {
        if (area.isEmpty() || area.width() > 256 || area.height() > 256)
            return std::nullopt;
        xcb_generic_error_t *error = nullptr;
        const XcbReply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(m_c,
                                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()), int16_t(area.y()),
                                              uint16_t(area.width()), uint16_t(area.height()), ~0u),
                                &error));
        std::free(error);
        const int n = area.width() * area.height();
        if (!image || (image->depth != 24 && image->depth != 32) || xcb_get_image_data_length(image.get()) < n * 4)
            return std::nullopt;
        const uint8_t *data = xcb_get_image_data(image.get());
        std::vector<double> values;
        values.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, data + 4 * i, 4);
            values.push_back(trayLuminance(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)));
        }
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2] < 0.5;
    }

    QColor iconColor(const QRect &iconArea) const override
    {
        if (ok() && m_manager) {
            if (const std::optional<QColor> asked = askedColor())
                return *asked;
            if (const std::optional<bool> dark = backgroundIsDark(iconArea))
                return *dark ? onDark() : onLight();
        }
        return Appearance::shared().isDark() ? onDark() : onLight();
    }

    void drainEvents()
    {
        bool trayChanged = false;
        bool redraw = false;
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            switch (e->response_type & 0x7f) {
            case XCB_CLIENT_MESSAGE: {
                const auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                if (m->type == m_managerMessage && m->data.data32[1] == m_selection)
                    trayChanged = true;
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
                if (p->window == m_manager && p->atom == m_colors)
                    redraw = true;
                break;
            }
            case XCB_DESTROY_NOTIFY:
                if (reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window == m_manager)
                    trayChanged = true;
                break;
            default:
                break;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(m_c))
            m_notifier->setEnabled(false);
        if (trayChanged)
            findManager();
        if (trayChanged || redraw)
            Q_EMIT changed();
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_manager = 0;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_colors = XCB_ATOM_NONE;
    xcb_atom_t m_managerMessage = XCB_ATOM_NONE;
    QSocketNotifier *m_notifier = nullptr;
    bool m_ok = false;
};

} // namespace

std::unique_ptr<TrayColor> TrayColor::createDefault() { return std::make_unique<XcbTrayColor>(); }
