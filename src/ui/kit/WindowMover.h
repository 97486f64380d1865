#pragma once

#include <QPoint>
#include <QPointF>
#include <QQuickItem>

// Moves its window while the left button drags over it. The program moves
// the window itself, from the pointer's screen position in each motion
// event: the pointer stays with the window however late the events are
// handled, and the window keeps the keyboard focus (a move by the window
// manager takes the keyboard meanwhile).
class WindowMover : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WindowMover(QQuickItem *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    bool m_dragging = false;
    QPointF m_pressAt;   // screen position of the press
    QPoint m_windowAt;   // the window's position at the press
};
