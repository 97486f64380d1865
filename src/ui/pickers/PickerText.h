#pragma once

#include "store/ClipboardItem.h"
#include "design/QBContentKind.h"
#include "platform/base/Text.h"
#include "design/QBTint.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The words of the tray popover's rows. Pure functions of a clip (and of the
// present moment, for the times). Main thread (the per-clip caches).
namespace PopoverText {

// One part of a row's meta line: its text, the colour token that draws it
// (text3, purple or green) and whether it is medium weight.
struct MetaPart {
    QString text;
    QBTint::Tint color = QBTint::Tint::Text3;
    bool medium = false;
    bool operator==(const MetaPart &) const = default;
};

// The row's title: the masked text of a masked clip, else the clip's name,
// title or text by type; long texts cut to 80 characters and "...".
QString previewText(const ClipboardItem &item);
// The extra detail by display kind: a link's host, "Text found", the code's
// language, a file's size or a colour's red, green and blue.
std::optional<MetaPart> extraMeta(const ClipboardItem &item, QBContentKind kind);
// A row's meta line: the source application (empty without one), the use
// count of a pinned clip used more than once or else the age, and the extra
// detail.
struct MetaLine {
    QString sourceApp;
    QString usage;
    std::optional<MetaPart> extra;
    // The parts shown, in order.
    QList<MetaPart> parts() const;
};
MetaLine metaLine(const ClipboardItem &item, QBContentKind kind, const QDateTime &now);
// "now", "5 min", "3 hr", "2d".
QString relativeTime(const QDateTime &date, const QDateTime &now);
// "30s", "5m", "3h", "2d" (a date to come gives negative seconds).
QString shortRelative(const QDateTime &date, const QDateTime &now);
// "Rich Text: Quarterly numbers, 5m ago".
QString accessibilityLabel(const ClipboardItem &item, const QDateTime &now);

} // namespace PopoverText

// The words of the quick-paste panel's rows: a title and a line that shows
// where the query matched when the title does not, with every occurrence of
// the query found ignoring case.
namespace QuickPasteText {

// The first line of a text trimmed of white space and line breaks.
QString firstLine(const QString &text);
// The row's title for the query as typed (a link shows its page title only
// while nothing is searched).
QString title(const ClipboardItem &item, const QString &query);
// Where the query matched when the title does not show it; nothing for an
// empty query and for a masked clip.
std::optional<QString> matchContext(const ClipboardItem &item, const QString &query, const QString &title);
// Line feeds as blanks, from 20 characters before the first match, at most
// 120 characters, "…" in front when cut there; the whole text without a match.
QString snippet(const QString &text, const QString &query);
// Every occurrence of the query, ignoring case, one after the other.
QList<Utf16Range> occurrences(const QString &text, const QString &query);
// The source application, "used 3×" above one use, and the time.
QString meta(const ClipboardItem &item, const QDateTime &now);
// "now", "5 min", "3 h" today, "yesterday 23:10", "Mon 14:05" within the
// week, else "3 Mar".
QString timeString(const QDateTime &date, const QDateTime &now);

} // namespace QuickPasteText
