#pragma once

// A walk with Tab and Shift+Tab round a window (or the modal sheet or popup
// in front of it) on a real desktop, as a keyboard user makes it: every
// control a user sees must be a stop, with its focus shown, no stop may lie
// behind the modal in front, and Shift+Tab goes the same way back.

#include "FocusKeys.h"

#include <QAccessible>
#include <algorithm>
#include <QQuickItem>
#include <QQuickWindow>

namespace tabwalk {

inline bool isWithin(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

inline bool isKind(const QObject *object, const char *className)
{
    return QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String(className));
}

// The item that holds the window's popups.
inline QQuickItem *overlayOf(QQuickWindow *window)
{
    for (QQuickItem *child : window->contentItem()->childItems())
        if (isKind(child, "QQuickOverlay"))
            return child;
    return nullptr;
}

// What the keys are held in: the topmost shown popup that is modal or takes
// the focus (a sheet, an alert, a picker), else the window's content.
inline QQuickItem *scopeOf(QQuickWindow *window)
{
    QQuickItem *found = nullptr;
    if (QQuickItem *overlay = overlayOf(window)) {
        for (QQuickItem *child : overlay->childItems()) {
            if (!child->isVisible() || !isKind(child, "QQuickPopupItem") || !child->parent())
                continue;
            const QObject *popup = child->parent();
            if (popup->property("modal").toBool() || popup->property("focus").toBool())
                if (!found || child->z() >= found->z())
                    found = child;
        }
    }
    return found ? found : window->contentItem();
}

inline bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ListItem:
    case QAccessible::List:
        return true;
    default:
        return false;
    }
}

inline bool shownOnScreen(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!at->isVisible() || at->opacity() <= 0.0)
            return false;
    return item->isEnabled() && item->width() > 0 && item->height() > 0;
}

inline QString describe(QQuickItem *item)
{
    QString name;
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item))
        name = iface->text(QAccessible::Name);
    return focuskeys::kindOf(item) + (item->objectName().isEmpty() ? QString() : u' ' + item->objectName())
           + (name.isEmpty() ? QString() : QStringLiteral(" '") + name + u'\'');
}

// The controls a user sees in `scope` (the window's popups left out unless
// the scope is one): items a screen reader reads as a control, and items
// that take the focus on Tab.
inline QList<QQuickItem *> controls(QQuickItem *scope, const QQuickItem *overlay)
{
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0.0 || !item->isEnabled())
            return;
        if (item == overlay && !isWithin(scope, overlay))
            return;
        bool control = item->activeFocusOnTab();
        if (!control)
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item)) {
                const QAccessible::State state = iface->state();
                // Text only to be read (and selected) is no control.
                const bool readOnlyText = iface->role() == QAccessible::EditableText && state.readOnly;
                control = isControlRole(iface->role()) && !state.invisible && !readOnlyText;
            }
        if (control && item->width() > 0 && item->height() > 0)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(scope);
    return found;
}

// A container whose items the arrows go between: a list view, or what a
// screen reader reads as a list or a table (a month's grid of days).
inline bool isArrowContainer(QQuickItem *item)
{
    if (isKind(item, "QQuickListView") || isKind(item, "QQuickGridView"))
        return true;
    const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface && (iface->role() == QAccessible::List || iface->role() == QAccessible::Table);
}

// A control counts as reached when a stop is it, holds it or lies inside it,
// or when a stop is in the container of arrow keys it is an item of (rows
// of a list are reached with the arrows).
inline bool reached(QQuickItem *control, const QList<QQuickItem *> &stops)
{
    QQuickItem *view = nullptr;
    for (QQuickItem *at = control->parentItem(); at; at = at->parentItem())
        if (isArrowContainer(at))
            view = at;
    for (QQuickItem *stop : stops)
        if (stop == control || isWithin(control, stop) || isWithin(stop, control) || (view && isWithin(stop, view)))
            return true;
    return false;
}

// Walks round from the focused control with Tab, then with Shift+Tab. The
// fault found, empty when there is none; `stops` gets the Tab stops in order.
// `byArrows` are lists whose rows the window's arrows move between from any
// stop (a picker's rows, driven from its search field).
inline QString walk(QQuickWindow *window, QList<QQuickItem *> *stops = nullptr, QQuickItem *scope = nullptr,
                    const QList<QQuickItem *> &byArrows = {})
{
    if (!scope)
        scope = scopeOf(window);
    QQuickItem *start = window->activeFocusItem();
    if (!start || !isWithin(start, scope))
        return QStringLiteral("the focus is not in front: ") + (start ? describe(start) : QStringLiteral("nowhere"));
    // Held by a scope that is no stop itself: the walk starts at the first stop.
    if (!start->activeFocusOnTab()) {
        if (!focuskeys::press(window, QStringLiteral("Tab")))
            return QStringLiteral("Tab moves nowhere from ") + describe(start);
        start = window->activeFocusItem();
        if (!isWithin(start, scope))
            return QStringLiteral("Tab reaches ") + describe(start) + QStringLiteral(" behind the modal in front");
    }
    QString error;
    const QList<QQuickItem *> forth = focuskeys::round(window, QStringLiteral("Tab"), &error);
    if (stops)
        *stops = forth;
    QStringList visited;
    for (QQuickItem *item : forth)
        visited << describe(item);
    if (!error.isEmpty())
        return error + QStringLiteral(" from ") + describe(start) + QStringLiteral(" after ")
               + visited.join(QStringLiteral(", "));
    for (QQuickItem *stop : forth)
        if (!isWithin(stop, scope))
            return QStringLiteral("Tab reaches ") + describe(stop) + QStringLiteral(" behind the modal in front");
    QStringList skipped;
    for (QQuickItem *control : controls(scope, overlayOf(window)))
        if (!reached(control, forth)
            && std::none_of(byArrows.begin(), byArrows.end(), [&](QQuickItem *list) { return isWithin(control, list); }))
            skipped << describe(control);
    if (!skipped.isEmpty())
        return QStringLiteral("Tab skips ") + skipped.join(QStringLiteral(", ")) + QStringLiteral(" (stops: ")
               + visited.join(QStringLiteral(", ")) + u')';

    const QList<QQuickItem *> back = focuskeys::round(window, QStringLiteral("shift+Tab"), &error);
    if (!error.isEmpty())
        return QStringLiteral("back: ") + error;
    if (back.size() != forth.size())
        return QStringLiteral("Shift+Tab makes %1 stops, Tab %2").arg(back.size()).arg(forth.size());
    for (qsizetype i = 0; i + 1 < back.size(); ++i)
        if (back.at(i) != forth.at(forth.size() - 2 - i))
            return QStringLiteral("Shift+Tab goes another way: ") + describe(back.at(i)) + QStringLiteral(" where ")
                   + describe(forth.at(forth.size() - 2 - i)) + QStringLiteral(" was");
    return {};
}

} // namespace tabwalk
