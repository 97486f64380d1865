#pragma once

#include <QDateTime>
#include <QString>

// Byte counts and relative dates in the wording the clip read-outs use.
namespace Formatters {

// A file-style byte count (decimal units): "Zero KB", "1 byte", "532 bytes",
// "2 KB", "1.5 MB", "2.25 GB".
QString byteCount(qint64 bytes);

// The date relative to `now` in full units: "in 0 seconds", "5 minutes ago",
// "in 2 hours", "1 week ago", "3 months ago", "2 years ago".
QString relativeDate(const QDateTime &date, const QDateTime &now);

} // namespace Formatters
