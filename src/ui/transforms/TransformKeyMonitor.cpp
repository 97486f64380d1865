#include "TransformKeyMonitor.h"


#include <QCoreApplication>
#include <QKeyEvent>

TransformKeyMonitor::TransformKeyMonitor(QObject *parent) : QObject(parent) {}

TransformKeyMonitor::~TransformKeyMonitor() { setActive(false); }

TransformPickerViewModel *TransformKeyMonitor::picker() const { return m_picker; }

void TransformKeyMonitor::setPicker(TransformPickerViewModel *picker)
{
    if (picker == m_picker)
        return;
    m_picker = picker;
    Q_EMIT pickerChanged();
}

void TransformKeyMonitor::setActive(bool active)
{
    if (active == m_installed || !QCoreApplication::instance())
        return;
    if (active)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = active;
    Q_EMIT activeChanged();
}

bool TransformKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // Each key press reaches a window first, then its items: the window's
    // delivery is the one to look at.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !m_picker)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return m_picker->handleKey(key->key(), int(key->modifiers()));
}
