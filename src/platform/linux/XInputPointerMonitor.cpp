#include "PointerMonitor.h"
#include "XConnection.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>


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
        // Selecting nothing tells whether XInput 2.1 is there.
        m_available = m_x->selectRawEvents(this, 0);
        m_opcode = m_x->xinputOpcode();
        if (m_available)
            m_handler = m_x->addEventHandler([this](const xcb_generic_event_t *e) { handleEvent(e); });
    }

    ~XInputPointerMonitor() override
    {
        if (m_x && m_handler) {
            m_x->removeEventHandler(m_handler);
            m_x->selectRawEvents(this, 0);
        }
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
        if (m_available)
            m_x->selectRawEvents(this, on ? quint32(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u);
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
