#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <QtGlobal>

// Reading what the X server shows of a window (desktop tests).

// What the X server shows of a window.
inline QImage onScreen(QWindow *window) { return window->screen()->grabWindow(window->winId()).toImage(); }

// A colour drawn over a background, its alpha blended in.
inline QColor over(const QColor &top, const QColor &below)
{
    const double a = top.alphaF();
    const auto mix = [a](int t, int b) { return qRound(t * a + b * (1 - a)); };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

// Two colours whose channels differ by `tolerance` at most (alpha aside).
inline bool nearColor(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}
