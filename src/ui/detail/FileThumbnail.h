#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The picture of a file for the detail pane: the desktop's own thumbnail
// from the freedesktop thumbnail cache when it has a fresh one, else the
// file itself when it is an image. Any thread.
namespace FileThumbnail {

// The cached thumbnail files of a path, largest first: the folders
// xx-large, x-large, large and normal of the thumbnail cache
// ($XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails), each named by the
// MD5 of the file's URI.
QStringList cachePaths(const QString &filePath);

// A cached thumbnail that belongs to the file: its Thumb::URI (when given)
// is the file's and its Thumb::MTime is the file's modification time.
std::optional<QString> freshCachedThumbnail(const QString &filePath);

// The picture, no larger than `box`; a null image when the file is missing
// or neither a thumbnail nor the file gives one.
QImage load(const QString &filePath, QSize box);

} // namespace FileThumbnail
