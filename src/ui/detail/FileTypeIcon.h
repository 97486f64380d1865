#pragma once

#include <QImage>
#include <QString>

class QQmlEngine;

// The desktop icon theme's icon for a file type, by extension, for QML as
// "image://quillbox-filetype/<extension>" (an empty extension: the generic
// file). A null image where the theme has none; the view then draws a symbol.
namespace FileTypeIcon {

inline constexpr const char *providerName = "quillbox-filetype";

QImage icon(const QString &extension, int size);
QString source(const QString &extension);
void install(QQmlEngine &engine);

} // namespace FileTypeIcon
