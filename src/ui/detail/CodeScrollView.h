#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The code's sideways scroller: it moves its content left and right for
// wheel gestures that are mostly horizontal (or the vertical wheel with
// Shift held) while `allowsHorizontal` is on, and passes every other wheel
// event on, so that the pane around the code view scrolls.
class CodeScrollView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool allowsHorizontal READ allowsHorizontal WRITE setAllowsHorizontal NOTIFY allowsHorizontalChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(qreal contentX READ contentX WRITE setContentX NOTIFY contentXChanged)

public:
    explicit CodeScrollView(QQuickItem *parent = nullptr);

    bool allowsHorizontal() const { return m_allowsHorizontal; }
    void setAllowsHorizontal(bool allows);
    qreal contentWidth() const { return m_contentWidth; }
    void setContentWidth(qreal width);
    qreal contentX() const { return m_contentX; }
    // Kept between 0 and contentWidth − width.
    void setContentX(qreal x);

    // Whether the gesture in progress is a sideways one.
    bool horizontalGesture() const { return m_horizontalGesture; }

Q_SIGNALS:
    void allowsHorizontalChanged();
    void contentWidthChanged();
    void contentXChanged();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    bool m_allowsHorizontal = true;
    bool m_horizontalGesture = false;
    bool m_gestureDecided = false;
    qreal m_contentWidth = 0;
    qreal m_contentX = 0;
};
