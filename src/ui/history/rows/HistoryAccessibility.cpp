#include "HistoryAccessibility.h"

#include "HistoryRowItem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

#include <algorithm>
#include <functional>

namespace {

// The nearest ancestor of `item` that has an accessible interface of its own
// (Qt Quick gives one only to items with Accessible properties), else the window.
QAccessibleInterface *accessibleParent(QQuickItem *item)
{
    if (!item)
        return nullptr;
    QQuickWindow *win = item->window();
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (win && p == win->contentItem())
            break;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p))
            return iface;
    }
    return win ? QAccessible::queryAccessibleInterface(win) : nullptr;
}

// Where `item` lies on the screen.
QRect screenRect(const QQuickItem *item)
{
    if (!item || !item->window())
        return {};
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

// The part of `item` that is drawn, in scene coordinates: inside its window
// and inside every ancestor that clips (a list's rows made ahead of its
// scrolling lie outside the list).
QRectF drawnPart(const QQuickItem *item)
{
    QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (const QQuickWindow *win = item->window())
        drawn &= QRectF(QPointF(0, 0), win->size());
    for (const QQuickItem *p = item->parentItem(); p && !drawn.isEmpty(); p = p->parentItem())
        if (p->clip())
            drawn &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    return drawn;
}

// Hidden (or in a hidden window), or shown but with nothing of it drawn.
void setShownStates(const QQuickItem *item, QAccessible::State &s)
{
    const QQuickWindow *win = item->window();
    if (!item->isVisible() || !win || !win->isVisible())
        s.invisible = true;
    else if (drawnPart(item).isEmpty())
        s.offscreen = true;
}

// A row as a list item with its label and three actions, over public API
// only: it has no accessible children (the label says what they show).
class HistoryRowAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit HistoryRowAccessible(HistoryRowItem *row) : QAccessibleObject(row) {}

    HistoryRowItem *row() const { return static_cast<HistoryRowItem *>(object()); }

    QWindow *window() const override { return row() ? row()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return accessibleParent(row()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && row())
            return row()->property("accessibilityLabel").toString();
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        HistoryRowItem *item = row();
        if (!item)
            return s;
        s.selectable = true;
        s.selected = item->property("isSelected").toBool();
        setShownStates(item, s);
        return s;
    }
    QRect rect() const override { return screenRect(row()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(t);
    }

    QStringList actionNames() const override { return HistoryRowItem::actionNames(); }
    QString localizedActionName(const QString &name) const override { return name; }
    QString localizedActionDescription(const QString &name) const override { return name; }
    void doAction(const QString &name) override
    {
        if (row())
            row()->performAction(name);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// The list of the rows (see AccessibleRows).
class RowsListAccessible : public QAccessibleObject
{
public:
    RowsListAccessible(QQuickItem *list, AccessibleRows *rows) : QAccessibleObject(list), m_rows(rows) {}

    QQuickItem *list() const { return static_cast<QQuickItem *>(object()); }

    // The shown accessible items below the list, as Qt Quick finds them (the
    // nearest on each branch): the rows from the top down, then the others.
    QList<QQuickItem *> shownChildren() const
    {
        QList<QQuickItem *> rows, others;
        QQuickItem *item = list();
        if (!item)
            return others;
        QQuickItem *view = m_rows ? m_rows->view() : nullptr;
        const QQuickItem *rowsParent = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *parent) {
            for (QQuickItem *child : parent->childItems()) {
                if (!child->isVisible())
                    continue;
                if (QAccessible::queryAccessibleInterface(child))
                    (rowsParent && child->parentItem() == rowsParent ? rows : others).append(child);
                else
                    collect(child);
            }
        };
        collect(item);
        std::stable_sort(rows.begin(), rows.end(), [](const QQuickItem *a, const QQuickItem *b) {
            return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
        });
        return rows + others;
    }

    QWindow *window() const override { return list() ? list()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return accessibleParent(list()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QQuickItem *> items = shownChildren();
        return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items[index]) : nullptr;
    }
    int childCount() const override { return int(shownChildren().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shownChildren().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QQuickItem *item : shownChildren()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

    // Its Accessible.name and .description (Qt Quick's attached object).
    QString text(QAccessible::Text t) const override
    {
        const char *property = t == QAccessible::Name ? "name" : t == QAccessible::Description ? "description" : nullptr;
        if (!property || !list())
            return {};
        for (const QObject *attached : list()->children())
            if (attached->inherits("QQuickAccessibleAttached"))
                return attached->property(property).toString();
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::List; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QQuickItem *item = list();
        if (!item)
            return s;
        s.focusable = item->activeFocusOnTab();
        s.focused = item->hasActiveFocus();
        setShownStates(item, s);
        return s;
    }
    QRect rect() const override { return screenRect(list()); }

private:
    QPointer<AccessibleRows> m_rows;
};

QAccessibleInterface *historyFactory(const QString &, QObject *object)
{
    if (auto *row = qobject_cast<HistoryRowItem *>(object))
        return new HistoryRowAccessible(row);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        if (auto *rows = qobject_cast<AccessibleRows *>(qmlAttachedPropertiesObject<AccessibleRows>(item, false)))
            return new RowsListAccessible(item, rows);
    return nullptr;
}

} // namespace

void HistoryAccessibility::install()
{
    // The last installed is asked first.
    QAccessible::removeFactory(historyFactory);
    QAccessible::installFactory(historyFactory);
}

AccessibleRows::AccessibleRows(QObject *parent) : QObject(parent)
{
    auto *item = qobject_cast<QQuickItem *>(parent);
    if (!item)
        return;
    claim(item);
    // Qt Quick's own readings come with the window (asked first, they would
    // answer for the list): they go behind.
    connect(item, &QQuickItem::windowChanged, this, [item] { claim(item); });
}

void AccessibleRows::claim(QQuickItem *item)
{
    HistoryAccessibility::install();
    // Read already as an item of Qt Quick's (its control makes its reading
    // as it is made): read anew.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    if (iface && !dynamic_cast<RowsListAccessible *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

AccessibleRows *AccessibleRows::qmlAttachedProperties(QObject *object) { return new AccessibleRows(object); }

void AccessibleRows::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}
