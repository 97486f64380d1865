#include "AccessibleStates.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>

namespace {

// Qt Quick's own interface of an item, with the item's enabled state added.
// Everything else is Qt Quick's: the interface it made for the item does the
// work (text, actions and values go to it by interface_cast) and is let go
// with this one. That interface stays in Qt's cache under an id of its own,
// which only this one knows; as the application ends the cache may let it go
// first, so this one never reaches it once it is out of the cache.
class EnabledAwareItem : public QAccessibleInterface
{
public:
    explicit EnabledAwareItem(QAccessibleInterface *inner)
        : m_inner(inner), m_innerId(QAccessible::uniqueId(inner)), m_object(inner->object())
    {
        if (auto *item = qobject_cast<QQuickItem *>(inner->object())) {
            // Told as it changes, so a screen reader says "dimmed" (or not) at once.
            m_enabledChanged = QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
                QAccessible::State changed;
                changed.disabled = true;
                QAccessibleStateChangeEvent event(item, changed);
                QAccessible::updateAccessibility(&event);
            });
        }
    }
    ~EnabledAwareItem() override
    {
        QObject::disconnect(m_enabledChanged);
        QAccessible::deleteAccessibleInterface(m_innerId);
    }

    bool isValid() const override
    {
        return QAccessible::accessibleInterface(m_innerId) == m_inner && m_inner->isValid();
    }
    QObject *object() const override { return m_object; }
    QWindow *window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override
    {
        QAccessible::State s = m_inner->state();
        const auto *item = qobject_cast<const QQuickItem *>(object());
        if (item && !item->isEnabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        return s;
    }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override { return m_inner->interface_cast(type); }

private:
    QAccessibleInterface *m_inner;
    QAccessible::Id m_innerId;
    QPointer<QObject> m_object;
    QMetaObject::Connection m_enabledChanged;
};

// Asked before Qt Quick's factory (the last installed is asked first): it
// has Qt Quick make its interface for the item, then stands in front of it.
QAccessibleInterface *enabledAwareFactory(const QString &className, QObject *object)
{
    static thread_local bool making = false;
    // Asked once for each class of the object, its own first: only then.
    if (making || !object || !object->isQuickItemType()
        || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    making = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    making = false;
    // None for an item Qt Quick keeps off the bus.
    return inner ? new EnabledAwareItem(inner) : nullptr;
}

} // namespace

void AccessibleStates::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(enabledAwareFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
