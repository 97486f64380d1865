#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where windows and panels go. The rules are written in flipped coordinates
// (origin at the lower left, y growing upwards) and converted from and to Qt's
// screen coordinates once, at the edges. Pure functions.
namespace WindowPlacement {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    bool operator==(const Rect &) const = default;
};

// Conversion for a desktop whose flipped origin lies `flipHeight` below Qt's
// y = 0 (the bottom of the primary screen).
Point flipped(QPointF qtPoint, double flipHeight);
Rect flipped(const QRectF &qtRect, double flipHeight);
QRectF toQt(const Rect &rect, double flipHeight);
// The flip height of the current desktop.
double desktopFlipHeight();

// The history window: centred in the visible frame, 100 points above the middle.
Point centeredOrigin(const Rect &visibleFrame, QSizeF panel);

// The quick-paste panel: right of the pointer (left of it near the right
// edge), its top 12 points above the pointer, 8 points inside the visible frame.
Point nearPointerOrigin(Point pointer, const Rect &visibleFrame, QSizeF panel);

// The paste-stack window's top-left corner: 20 points right of and 40 below
// the pointer, kept 20 points inside the visible frame.
Point sequenceWindowTopLeft(Point pointer, const Rect &visibleFrame, QSizeF window);

// A window resized to `size` with its top edge kept.
Rect keepTopEdge(const Rect &frame, QSizeF size);

// The status popover: below the tray icon and centred on it, above it when
// there is no room below, always inside the visible frame. Without the icon's
// geometry, `anchor` is the pointer as an empty rectangle.
Point popoverOrigin(const Rect &anchor, const Rect &visibleFrame, QSizeF popover);

} // namespace WindowPlacement
