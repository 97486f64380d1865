#pragma once

#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QScreen>
#include <QWindow>

// The tile of a theme, below `item` in the visual tree.
inline QQuickItem *themeTile(QQuickItem *item, const QString &id)
{
    if (item->property("themeId").toString() == id && item->metaObject()->indexOfSignal("chosen()") >= 0)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = themeTile(child, id))
            return found;
    return nullptr;
}

// What the X server shows of a window.
inline QImage onScreen(QWindow *window) { return window->screen()->grabWindow(window->winId()).toImage(); }
