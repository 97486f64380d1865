#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include "SourceApp.h"

class ClipboardItem;

#include <optional>

// Reports the source application of new clips. Each tracker keeps its own
// in-memory cache of application icons (by identifier for the application in
// front, by name for lookups by name), which starts empty.
class SourceTracker
{
public:
    SourceTracker() = default;

    // The application in front, or nothing when there is none; while a window
    // of this program is in front, the paste target. Main thread only.
    std::optional<SourceApp> getCurrentApp();
    // This program itself: the source of copies made in its own windows.
    SourceApp ownApp();

    // The icon of the application with this display name: the cached one; else
    // that of the first running application of exactly this name (nothing when
    // it has none); else that of the installed application whose desktop-file
    // id is the name in lower case, or whose desktop entry has this Name.
    // A null image when nothing is found. Main thread only.
    QImage iconForAppName(const QString &appName);
    // A clip's source application icon: its stored icon, else the icon of the
    // application of that name; a null image when there is none.
    static QImage sourceIcon(const ClipboardItem &item);

private:
    QHash<QString, QImage> m_iconCache;
};
