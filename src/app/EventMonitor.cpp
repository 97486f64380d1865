#include "EventMonitor.h"

#include "platform/PointerMonitor.h"

#include <QCursor>

EventMonitor::EventMonitor(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

EventMonitor::~EventMonitor() { stop(); }

void EventMonitor::start()
{
    if (isRunning())
        return;
    PointerMonitor &monitor = PointerMonitor::shared();
    m_monitor = &monitor;
    monitor.addUser();
    m_connection = connect(&monitor, &PointerMonitor::mouseDown, this, [this](Qt::MouseButton) {
        if (m_handler)
            m_handler(QCursor::pos());
    });
}

void EventMonitor::stop()
{
    if (!isRunning())
        return;
    disconnect(m_connection);
    m_connection = {};
    if (m_monitor)
        m_monitor->removeUser();
    m_monitor = nullptr;
}
