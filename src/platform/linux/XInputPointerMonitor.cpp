#include "PointerMonitor.h"
#include "XConnection.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// Raw button presses of the XInput 2 extension, selected on the root window:
// the server reports them to every client that asks, whoever has the grab.
class XInputPointerMonitor final : public PointerMonitor
{
public:
    XInputPointerMonitor()
    {
        m_x = XConnection::shared();
        if (!m_x)
            return;
        xcb_connection_t *c = m_x->connection();
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_input_id);
        if (!ext || !ext->present)
            return;
        xcb_input_xi_query_version_reply_t *version =
            xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
        m_available = version && (version->major_version > 2
                                  || (version->major_version == 2 && version->minor_version >= 1));
        std::free(version);
        m_opcode = ext->major_opcode;
        m_x->flush();
        if (m_available)
            m_handler = m_x->addEventHandler([this](const xcb_generic_event_t *e) { handleEvent(e); });
    }

    ~XInputPointerMonitor() override
    {
        if (m_x && m_handler)
            m_x->removeEventHandler(m_handler);
    }

    void addUser() override
    {
        if (++m_users == 1)
            select(true);
    }

    void removeUser() override
    {
        if (m_users > 0 && --m_users == 0)
            select(false);
    }

    bool isAvailable() const override { return m_available; }

private:
    void select(bool on)
    {
        if (!m_available)
            return;
        struct {
            xcb_input_event_mask_t head;
            quint32 mask;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? quint32(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u};
        xcb_input_xi_select_events(m_x->connection(), m_x->root(), 1, &mask.head);
        m_x->flush();
    }

    void handleEvent(const xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC || m_users == 0)
            return;
        const auto *ge = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (ge->extension != m_opcode || ge->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            return;
        const auto *press = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
        if (press->detail == 1)
            Q_EMIT mouseDown(Qt::LeftButton);
        else if (press->detail == 3)
            Q_EMIT mouseDown(Qt::RightButton);
    }

    XConnection *m_x = nullptr;
    int m_handler = 0;
    int m_users = 0;
    quint8 m_opcode = 0;
    bool m_available = false;
};

} // namespace

std::unique_ptr<PointerMonitor> PointerMonitor::createDefault() { return std::make_unique<XInputPointerMonitor>(); }
