#pragma once

#include "Desktop.h"

#include <QQuickItem>

// The first item below `root` (in the item tree, so also delegates of
// repeaters) with this object name.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A real click of the pointer in the middle of an item on screen (desktop tests).
inline void clickOnScreen(QQuickItem *item)
{
    const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}
