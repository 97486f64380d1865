#include "DetailImageProviders.h"

#include "FileTypeIcon.h"
#include "PreviewImageCache.h"

#include <QQmlEngine>

void DetailImageProviders::classBegin()
{
    if (QQmlEngine *engine = qmlEngine(this)) {
        PreviewImageCache::install(*engine);
        FileTypeIcon::install(*engine);
    }
}
