#pragma once

#include "store/ClipboardItem.h"
#include "analysis/DetectorKind.h"
#include "design/QBContentKind.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// What every list shows for one clip: its tile, title, subtitle, a bounded
// head of its text, its lines, and the time texts and day-section titles.
// The history list, the detail pane, the popover, the snippets pane and the
// merge panel all word clips through these functions. No function decodes the
// content of a clip larger than `maxDecodedSize` (its preview stands in), and
// every read of a text's head is bounded. Main thread only.
namespace ItemDisplay {

inline constexpr qint64 maxDecodedSize = 8192;

// The leading tile of a row: a colour swatch, an image thumbnail, a
// sensitive-data tile or the tile of the display kind, in that order of
// preference.
struct Tile {
    enum class Style { swatch, thumbnail, detector, type };
    Style style = Style::type;
    QBContentKind kind = QBContentKind::text;  // the display kind (all styles)
    QColor color;                              // swatch
    QImage thumbnail;                          // thumbnail
    std::optional<DetectorKind> detector;      // detector
    // Not scanned for secrets yet (tile(item, true) before the scanners' patterns are compiled).
    bool scanPending = false;
};
// With `scanWhenReady`, a text is scanned for secrets only once the
// scanners' patterns are compiled (ContentDetector::prepareInBackground());
// before, it shows its kind's tile, `scanPending` set.
Tile tile(const ClipboardItem &item, bool scanWhenReady = false);

// One-line title; a masked clip shows its masked text unless `unmasked`.
QString title(const ClipboardItem &item, bool unmasked = false);
// A file clip's title: its file's name, or the first of several files and
// how many more there are ("a.txt and 2 more"); `firstName` in place of the
// first file's name when given.
QString fileTitle(const ClipboardItem &item, const std::optional<QString> &firstName = std::nullopt);
// How many files a file clip holds (its filePaths(), counted without
// splitting the list); 0 for other clips.
qsizetype fileCount(const ClipboardItem &item);
// "1 file", "3 files".
QString fileCountText(qsizetype count);
// The folder all these paths are in, when they share one ("/" for the root).
std::optional<QString> sharedFolder(const QStringList &paths);
// The second line, when the clip has one (never for a masked clip); for
// several files their count and the folder they share ("3 files in ~/Notes").
std::optional<QString> subtitle(const ClipboardItem &item);
// At most `limit` characters of the clip's text (the preview for large clips).
QString headText(const ClipboardItem &item, int limit);
// The non-empty lines of the first 512 characters, each trimmed of spaces and tabs.
QStringList lines(const ClipboardItem &item);
// A web address without scheme, "www." and a trailing "/".
QString linkDisplay(const QString &text);
// "1920 × 1080" for an image clip whose size can be read.
std::optional<QString> imageDimensions(const ClipboardItem &item);

// "HH:mm" today and yesterday, "Mon 14:05" within six days, else "3 Mar".
QString shortTime(const QDateTime &date);
// "just now", "5 min ago", "2 h ago", "3 d ago".
QString relative(const QDateTime &date);
// "Today at 14:05", "Yesterday at 14:05", "3 Mar 2024 at 14:05".
QString longTime(const QDateTime &date);
// Quick Look's "when": "today at 10:42", "yesterday at 21:15", "3 Mar at
// 09:05" this year, else "3 Mar 2024 at 09:05".
QString quickLookWhen(const QDateTime &date);
// "Today", "Yesterday", a weekday within six days, else "3 March 2024".
QString sectionTitle(const QDateTime &date);

// The countdown of an expiry badge from the seconds left: "Expired", "42s",
// "4m 5s" (no hour unit).
QString formatRemaining(double seconds);

} // namespace ItemDisplay
