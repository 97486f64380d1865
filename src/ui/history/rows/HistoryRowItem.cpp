#include "HistoryRowItem.h"

#include "ui/clips/ClipActions.h"
#include "ui/clips/ClipSource.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace {

const QString kCopy = QStringLiteral("Copy");
const QString kPin = QStringLiteral("Pin");
const QString kDelete = QStringLiteral("Delete");

// A row as a list item with its label and three actions, over public API
// only: it has no accessible children (the label says what they show).
class HistoryRowAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit HistoryRowAccessible(HistoryRowItem *row) : QAccessibleObject(row) {}

    HistoryRowItem *row() const { return static_cast<HistoryRowItem *>(object()); }

    QWindow *window() const override { return row() ? row()->window() : nullptr; }

    QAccessibleInterface *parent() const override
    {
        HistoryRowItem *item = row();
        if (!item)
            return nullptr;
        QQuickWindow *win = item->window();
        // The nearest ancestor that has an accessible interface of its own
        // (Qt Quick gives one only to items with Accessible properties),
        // else the window.
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (win && p == win->contentItem())
                break;
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p))
                return iface;
        }
        return win ? QAccessible::queryAccessibleInterface(win) : nullptr;
    }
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
        QQuickWindow *win = item->window();
        if (!item->isVisible() || !win || !win->isVisible())
            s.invisible = true;
        else if (!rect().intersects(QRect(win->mapToGlobal(QPoint(0, 0)), win->size())))
            s.offscreen = true;
        return s;
    }

    QRect rect() const override
    {
        HistoryRowItem *item = row();
        if (!item || !item->window())
            return {};
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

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

QAccessibleInterface *historyRowFactory(const QString &, QObject *object)
{
    if (auto *row = qobject_cast<HistoryRowItem *>(object))
        return new HistoryRowAccessible(row);
    return nullptr;
}

} // namespace

HistoryRowItem::HistoryRowItem(QQuickItem *parent) : QQuickItem(parent)
{
    // Installed once Qt Quick's own factory is (it answers for every item
    // of a QML type first otherwise): the last installed is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(historyRowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList HistoryRowItem::actionNames() { return {kCopy, kPin, kDelete}; }

bool HistoryRowItem::performAction(const QString &name)
{
    if (!actionNames().contains(name))
        return false;
    auto *clips = property("clips").value<ClipSource *>();
    auto *actions = property("actions").value<ClipActions *>();
    const ClipboardItemPtr clip = clips ? clips->item(QUuid::fromString(property("clipId").toString())) : nullptr;
    if (!actions || !clip)
        return true;
    if (name == kCopy)
        actions->copyToClipboard(clip);
    else if (name == kPin)
        actions->togglePin(clip);
    else
        actions->deleteItem(clip);
    return true;
}
