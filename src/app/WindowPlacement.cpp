#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using namespace WindowPlacement;

Point WindowPlacement::flipped(QPointF qtPoint, double flipHeight) { return {qtPoint.x(), flipHeight - qtPoint.y()}; }

Rect WindowPlacement::flipped(const QRectF &qtRect, double flipHeight)
{
    return {qtRect.x(), flipHeight - qtRect.y() - qtRect.height(), qtRect.width(), qtRect.height()};
}

QRectF WindowPlacement::toQt(const Rect &rect, double flipHeight)
{
    return {rect.x, flipHeight - rect.y - rect.height, rect.width, rect.height};
}

double WindowPlacement::desktopFlipHeight()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().y() + primary->geometry().height() : 0;
}

Point WindowPlacement::centeredOrigin(const Rect &visibleFrame, QSizeF panel)
{
    // Raised above the middle, but its top (the toolbar) stays on the screen.
    const double raised = visibleFrame.midY() - panel.height() / 2 + 100;
    return {visibleFrame.midX() - panel.width() / 2, std::min(raised, visibleFrame.maxY() - panel.height())};
}

Point WindowPlacement::nearPointerOrigin(Point pointer, const Rect &v, QSizeF panel)
{
    const double w = panel.width(), h = panel.height(), m = 8;
    double x = pointer.x + 12;
    if (v.maxX() - m < pointer.x + 12 + w)
        x = pointer.x - 12 - w;
    if (x <= v.minX() + m)
        x = v.minX() + m;
    if (v.maxX() - w - m < x)
        x = v.maxX() - w - m;
    double y = pointer.y + 12 - h;
    if (y <= v.minY() + m)
        y = v.minY() + m;
    if (v.maxY() - h - m < y)
        y = v.maxY() - h - m;
    return {x, y};
}

Point WindowPlacement::sequenceWindowTopLeft(Point pointer, const Rect &area, QSizeF window)
{
    const double w = window.width(), h = window.height();
    double x = pointer.x + 20;
    if (x + w > area.maxX())
        x = area.maxX() - w - 20;
    if (x < area.minX())
        x = area.minX() + 20;
    double y = pointer.y - 40;
    if (y - h < area.minY())
        y = area.minY() + h + 20;
    if (y > area.maxY())
        y = area.maxY() - 20;
    return {x, y};
}

Rect WindowPlacement::keepTopEdge(const Rect &frame, QSizeF size)
{
    return {frame.x, frame.y + frame.height - size.height(), size.width(), size.height()};
}

Point WindowPlacement::popoverOrigin(const Rect &anchor, const Rect &v, QSizeF popover)
{
    const double w = popover.width(), h = popover.height();
    double x = anchor.midX() - w / 2;
    double y = anchor.minY() - h;
    if (y < v.minY())
        y = anchor.maxY();
    x = std::clamp(x, v.minX(), std::max(v.minX(), v.maxX() - w));
    y = std::clamp(y, v.minY(), std::max(v.minY(), v.maxY() - h));
    return {x, y};
}
