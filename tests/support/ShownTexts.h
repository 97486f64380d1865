#pragma once

#include <QQuickItem>
#include <QStringList>


// The texts a user sees below `item`: those of its shown text items.
inline void collectShownTexts(QQuickItem *item, QStringList &texts)
{
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        if (const QString text = item->property("text").toString(); !text.isEmpty())
            texts << text;
    for (QQuickItem *child : item->childItems())
        collectShownTexts(child, texts);
}
inline QStringList shownTexts(QQuickItem *item)
{
    QStringList texts;
    collectShownTexts(item, texts);
    return texts;
}
