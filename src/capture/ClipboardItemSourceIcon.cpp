// ClipboardItem::getSourceIcon() lives here because it needs SourceTracker.
#include "ClipboardItem.h"
#include "SourceTracker.h"

#include <QImage>

QImage ClipboardItem::getSourceIcon() const
{
    if (const auto bytes = sourceAppIcon()) {
        QImage image;
        if (image.loadFromData(*bytes))
            return image;
    }
    if (const auto name = sourceAppName()) {
        // A tracker for this one call: no icon is cached from one call to the next.
        SourceTracker tracker;
        return tracker.iconForAppName(*name);
    }
    return QImage();
}
