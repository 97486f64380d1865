#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Places its children left to right at their implicit size and wraps them
// onto new rows like words in a paragraph, `spacing` apart in a row and
// between rows. Invisible children and children without size take no place.
class FlowLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
public:
    struct FlowResult {
        QList<QPointF> positions;  // top-left of each child, in child order
        QSizeF size;               // widest row, total height
    };
    // The placement for a maximum row width: a child wraps when it would end
    // beyond `maxWidth`; the first child of a row never moves.
    static FlowResult flowResult(qreal maxWidth, const QList<QSizeF> &sizes, qreal spacing);
    // The width used when none is given.
    static constexpr qreal unspecifiedWidth = 10;

    explicit FlowLayout(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QList<QQuickItem *> placedChildren() const;
    void relayout();
    qreal m_spacing = 8;
};
