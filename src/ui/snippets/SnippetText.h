#pragma once

#include "store/Snippet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The wording of snippets in the snippets pane and the snippet editor: search,
// grouping, the rows' texts, the template cut into placeholder chunks and
// their expansion, and the clipboard as the previews show it. Pure functions
// of their arguments (the current time and the clipboard's text are handed
// in), main thread only.
namespace SnippetText {

// The placeholders a paste fills in, in this order.
const QStringList &knownTokens();

// ---- list ----

// The title, else the content, else the collection name contains `search`
// (case-insensitive, accents count, not trimmed). An empty search keeps all.
bool matches(const Snippet &snippet, const QString &search);
QList<SnippetPtr> filtered(const QList<SnippetPtr> &snippets, const QString &search);

// The group a collection name files under: the name, or "Uncategorized" when
// it is empty (a name of spaces is a name).
QString groupKey(const QString &collectionName);

struct Group {
    QString key;
    QList<SnippetPtr> snippets;
};
// Groups ordered by key in code-point order; within a group by title in the
// user's locale, stable, so equal titles keep the order they came in.
QList<Group> grouped(const QList<SnippetPtr> &snippets);
// The groups' snippets in display order.
QList<SnippetPtr> ordered(const QList<Group> &groups);

// The row's title ("Untitled" when empty) and its content on one line.
QString rowTitle(const QString &title);
QString rowContent(const QString &content);
// "Ctrl+Shift+3" for slot 2; empty without a slot.
QString slotText(std::optional<qint64> slot);
// The keycaps of a slot: "Ctrl", "Shift", "3".
QStringList slotKeys(std::optional<qint64> slot);

// ---- detail ----

// The content's lines (Text::splitLines); an empty content is one empty line.
QStringList lines(const QString &content);

struct Chunk {
    QString text;
    bool token = false;
    bool operator==(const Chunk &) const = default;
};
// One line cut into plain text and "{{name}}" tokens of lower-case letters.
QList<Chunk> chunks(const QString &line);

// How many of the known placeholders occur in the content (0 to 3).
int placeholderCount(const QString &content);
// "3 lines · 1 placeholder".
QString countsText(int lineCount, int placeholders);
// "Work · edited today at 14:05", or only the edited part without a collection.
QString metaLine(const QString &collectionName, const QString &longUpdated);

// What a paste would put in place of the token right now; tokens that are
// not known stay as written.
struct Fill {
    QString date;
    QString time;
    QString clipboard;   // the clipboard's text as it stands, what the paste inserts
};
QString expanded(const Chunk &chunk, const Fill &fill);

// "Clipboard now: " and the first 32 characters of the trimmed text; nothing
// when there is no text or only white space.
std::optional<QString> clipboardNow(const std::optional<QString> &text);

// ---- editor ----

// Where a "{{name}}" token (ASCII letters and underscores) stands in a text:
// what the content editor paints.
struct Range {
    int start = 0;
    int length = 0;
    bool operator==(const Range &) const = default;
};
QList<Range> tokenRanges(const QString &text);

// The editor's clipboard sample: the first line of the trimmed text, "Empty"
// when there is none.
QString clipboardSample(const QString &text);
// "Reusable text with placeholders" for a new snippet; for a stored one
// "<collection> · created 3 Mar 2025", or "Created 3 Mar 2025" without one.
QString headerSubtitle(bool editing, const QString &storedCollection, const QDateTime &createdAt);
// Sorted by a case-insensitive comparison in the user's locale, stable.
QStringList sortedCollections(const QStringList &names);
QString collectionHelp(const QStringList &sorted);
// Save needs content that is more than white space.
bool canSave(const QString &content);
// "d MMM yyyy" in the user's locale.
QString dayText(const QDateTime &date);

} // namespace SnippetText
