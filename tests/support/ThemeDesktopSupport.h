#pragma once

#include <QQuickItem>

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
