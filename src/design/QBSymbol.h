#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A system symbol by name ("xmark", "magnifyingglass", ...), drawn from its
// SVG in one colour, `size` logical pixels square. Unknown names draw nothing.
class QBSymbol : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool known READ known NOTIFY symbolChanged)
public:
    explicit QBSymbol(QQuickItem *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    bool known() const;

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

Q_SIGNALS:
    void symbolChanged();
    void colorChanged();
    void sizeChanged();

private:
    QString m_symbol;
    QColor m_color = Qt::black;
    qreal m_size = 13;
    // Not painted while hidden: painted once it is shown.
    bool m_paintWhenShown = false;
};
