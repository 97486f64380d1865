#pragma once

#include "store/ClipboardItem.h"
#include "analysis/CodeLanguage.h"
#include "design/QBContentKind.h"

#include <QDateTime>
#include <QList>

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

// The texts and choices of the detail pane that depend on the clip alone:
// its header line, title, link host and link card, and which addresses may be
// opened. Main thread (they read the clip).
namespace DetailDisplay {

// The header line "Copied from Firefox · Today at 14:05" (or "Copied Today
// at 14:05") in two pieces, the source and the time with what leads to it,
// so that a long source can be shortened while the time stays whole.
struct CopiedFrom {
    QString source;
    QString time;
};
CopiedFrom copiedFrom(const ClipboardItem &item);

// The title of a code clip: the name declared in its title line ("compute()"
// for "def compute(x):"), else the title unchanged; other kinds keep it.
QString codeTitle(const QString &title, bool isCode);

// The colour of a language's badge dot; nothing for the languages drawn in
// the palette's green.
std::optional<QColor> languageColor(CodeLanguage language);

// The site of a link clip: the host of its web address without a leading
// "www.", or "Link".
QString linkHost(const std::optional<QString> &text);

// Addresses the pane opens: http and https with a host, mailto with an
// address. Any other scheme (file, javascript, data, custom handlers) is only
// shown.
bool isOpenable(const QUrl &url);

// More than `limit` characters (grapheme clusters), counted no further than needed.
bool hasMoreCharactersThan(const QString &text, qsizetype limit);

// What the link card of a clip shows.
struct LinkCard {
    bool shown = false;       // a title, a description or image bytes are stored
    QString host;             // linkHost()
    QString title;            // the big placeholder title and the site line
    QString description;      // empty: no description line
    bool hasImageData = false;
};
LinkCard linkCard(const ClipboardItem &item);

// The info line under a text or code preview: "3 lines · 42 characters",
// then "Detected as Python" for code in a known language and "Rich text".
// Lines are split at every line break, CR LF counting as one.
QString infoLine(const QString &text, const std::optional<QString> &language, bool isRichText);

// The "Expires" value: "Never", "Expired", "In 42 s", "In 5 min", else the
// long date of the expiry.
QString expiresText(const std::optional<QDateTime> &expiresAt, const QDateTime &now);

// The rows of the metadata table, in order: Source app, First copied,
// Copied, Location, Size, Length, Expires (each where it applies).
struct MetadataRow {
    QString label;
    QString value;
    bool operator==(const MetadataRow &) const = default;
};
QList<MetadataRow> metadataRows(const ClipboardItem &item, QBContentKind kind, const QDateTime &now);

// A path with the home folder written as "~".
QString abbreviatedPath(const QString &path);

// The Paste button's title: "Paste" or "Paste image", with " to " and the
// target's name (over 14 characters: its first 13 and "…") when wanted.
QString pasteTitle(bool isImage, const QString &targetAppName, bool withTarget);

// "99% confidence" (truncated); nothing for a value that is not finite.
std::optional<QString> confidenceText(std::optional<float> confidence);

} // namespace DetailDisplay
