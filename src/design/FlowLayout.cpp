#include "FlowLayout.h"

#include <algorithm>

FlowLayout::FlowResult FlowLayout::flowResult(qreal maxWidth, const QList<QSizeF> &sizes, qreal spacing)
{
    FlowResult result;
    qreal x = 0, y = 0, rowHeight = 0, widest = 0;
    for (const QSizeF &s : sizes) {
        if (x > 0 && x + s.width() > maxWidth) {
            y += rowHeight + spacing;
            rowHeight = 0;
            x = 0;
        }
        result.positions.append(QPointF(x, y));
        widest = std::max(widest, x + s.width());
        rowHeight = std::max(rowHeight, s.height());
        x += s.width() + spacing;
    }
    result.size = QSizeF(widest, y + rowHeight);
    return result;
}

FlowLayout::FlowLayout(QQuickItem *parent) : QQuickItem(parent) {}

void FlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    relayout();
}

QList<QQuickItem *> FlowLayout::placedChildren() const
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : childItems())
        if (child->isVisible() && (child->implicitWidth() > 0 || child->implicitHeight() > 0))
            out.append(child);
    return out;
}

void FlowLayout::relayout()
{
    // While the layout itself is hidden its children read as hidden too:
    // lay out again once it shows.
    if (!isVisible())
        return;
    const QList<QQuickItem *> children = placedChildren();
    QList<QSizeF> sizes;
    for (QQuickItem *child : children)
        sizes.append(QSizeF(child->implicitWidth(), child->implicitHeight()));

    // Without a width of its own the layout measures against the unspecified
    // width, which gives every child a row of its own.
    setImplicitWidth(flowResult(unspecifiedWidth, sizes, m_spacing).size.width());
    const qreal available = width() > 0 ? width() : unspecifiedWidth;
    const FlowResult placed = flowResult(available, sizes, m_spacing);
    setImplicitHeight(placed.size.height());
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setSize(sizes[i]);
        children[i]->setPosition(placed.positions[i]);
    }
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *child = value.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &FlowLayout::relayout);
        connect(child, &QQuickItem::implicitHeightChanged, this, &FlowLayout::relayout);
        connect(child, &QQuickItem::visibleChanged, this, &FlowLayout::relayout);
        relayout();
    } else if (change == ItemVisibleHasChanged) {
        relayout();
    } else if (change == ItemChildRemovedChange) {
        disconnect(value.item, nullptr, this, nullptr);
        relayout();
    }
    QQuickItem::itemChange(change, value);
}

void FlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // At once, like wrapping text: a parent layout that just gave the width
    // sees the new height in the same pass.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}
