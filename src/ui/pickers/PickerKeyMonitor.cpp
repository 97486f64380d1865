#include "PickerKeyMonitor.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// Return without modifiers on a control the user moved to with Tab (a
// button, not the search field) presses that control.
bool pressesFocusedControl(QQuickWindow *window, const QKeyEvent *key)
{
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QQuickItem *focus = window->activeFocusItem();
    return focus && focus->activeFocusOnTab() && !focus->inherits("QQuickTextInput")
        && !focus->inherits("QQuickTextEdit");
}

} // namespace

PickerKeyMonitor::PickerKeyMonitor(QObject *parent) : QObject(parent) {}

PickerKeyMonitor::~PickerKeyMonitor() { watch(nullptr); }

void PickerKeyMonitor::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    disconnect(m_windowChange);
    m_item = item;
    if (item)
        m_windowChange = connect(item, &QQuickItem::windowChanged, this, &PickerKeyMonitor::watch);
    watch(item ? item->window() : nullptr);
    Q_EMIT itemChanged();
}

void PickerKeyMonitor::setHandler(QObject *handler)
{
    if (handler == m_handler)
        return;
    m_handler = handler;
    Q_EMIT handlerChanged();
}

void PickerKeyMonitor::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void PickerKeyMonitor::watch(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    Q_EMIT installedChanged();
}

bool PickerKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled || watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto *keys = qobject_cast<PickerKeys *>(m_handler.data());
    if (!keys)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (pressesFocusedControl(m_window, key))
        return false;
    return keys->handleKey(key->key(), key->modifiers());
}
