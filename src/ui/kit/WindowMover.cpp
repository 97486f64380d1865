#include "WindowMover.h"

#include <QMouseEvent>
#include <QQuickWindow>

WindowMover::WindowMover(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowMover::mousePressEvent(QMouseEvent *event)
{
    if (!window() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_pressAt = event->globalPosition();
    m_windowAt = window()->position();
    event->accept();
}

void WindowMover::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !window())
        return;
    window()->setPosition(m_windowAt + (event->globalPosition() - m_pressAt).toPoint());
    event->accept();
}

void WindowMover::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && window())
        window()->setPosition(m_windowAt + (event->globalPosition() - m_pressAt).toPoint());
    m_dragging = false;
    event->accept();
}

void WindowMover::mouseUngrabEvent() { m_dragging = false; }
