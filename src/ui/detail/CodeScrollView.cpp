#include "CodeScrollView.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

CodeScrollView::CodeScrollView(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setClip(true);
}

void CodeScrollView::setAllowsHorizontal(bool allows)
{
    if (m_allowsHorizontal == allows)
        return;
    m_allowsHorizontal = allows;
    Q_EMIT allowsHorizontalChanged();
    setContentX(0);
}

void CodeScrollView::setContentWidth(qreal width)
{
    if (qFuzzyCompare(m_contentWidth, width))
        return;
    m_contentWidth = width;
    Q_EMIT contentWidthChanged();
    setContentX(m_contentX);
}

void CodeScrollView::setContentX(qreal x)
{
    const qreal clamped = std::clamp(x, qreal(0), std::max(qreal(0), m_contentWidth - width()));
    if (qFuzzyCompare(m_contentX + 1, clamped + 1))
        return;
    m_contentX = clamped;
    Q_EMIT contentXChanged();
}

void CodeScrollView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    setContentX(m_contentX);
}

void CodeScrollView::wheelEvent(QWheelEvent *event)
{
    // A wheel without Shift scrolls along its own axes; with Shift, the
    // vertical wheel scrolls sideways.
    QPointF pixels = event->pixelDelta();
    QPointF angles = event->angleDelta();
    if (event->modifiers() & Qt::ShiftModifier && angles.x() == 0) {
        pixels = QPointF(pixels.y(), 0);
        angles = QPointF(angles.y(), 0);
    }
    const QPointF delta = pixels.isNull() ? angles : pixels;

    // A gesture's direction is decided by its first movement (a classic
    // wheel's every event is a gesture of its own) and kept through its momentum.
    const Qt::ScrollPhase phase = event->phase();
    if (phase == Qt::ScrollBegin || phase == Qt::NoScrollPhase)
        m_gestureDecided = false;
    if (!m_gestureDecided && !delta.isNull()) {
        m_horizontalGesture = std::abs(delta.x()) > std::abs(delta.y());
        m_gestureDecided = true;
    }

    if (!m_allowsHorizontal || !m_horizontalGesture) {
        event->ignore();
        return;
    }
    qreal dx = pixels.x();
    if (pixels.isNull()) {
        // 120 units a notch; a notch scrolls as many lines as the desktop says.
        dx = angles.x() / 120.0 * QGuiApplication::styleHints()->wheelScrollLines() * 20;
    }
    setContentX(m_contentX - dx);
    event->accept();
}
