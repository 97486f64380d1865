#include "store/ClipboardItem.h"
#include "SourceTracker.h"

#include <QImage>

QImage SourceTracker::sourceIcon(const ClipboardItem &item)
{
    if (const auto bytes = item.sourceAppIcon()) {
        QImage image;
        if (image.loadFromData(*bytes))
            return image;
    }
    if (const auto name = item.sourceAppName()) {
        // A tracker for this one call: no icon is cached from one call to the next.
        SourceTracker tracker;
        return tracker.iconForAppName(*name);
    }
    return QImage();
}
