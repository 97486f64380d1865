#include "SnippetText.h"

#include "platform/base/Text.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace SnippetText {

const QStringList &knownTokens()
{
    static const QStringList tokens{QStringLiteral("{{date}}"), QStringLiteral("{{time}}"),
                                    QStringLiteral("{{clipboard}}")};
    return tokens;
}

bool matches(const Snippet &snippet, const QString &search)
{
    if (search.isEmpty())
        return true;
    return snippet.title().contains(search, Qt::CaseInsensitive)
        || snippet.content().contains(search, Qt::CaseInsensitive)
        || snippet.collectionName().contains(search, Qt::CaseInsensitive);
}

QList<SnippetPtr> filtered(const QList<SnippetPtr> &snippets, const QString &search)
{
    if (search.isEmpty())
        return snippets;
    QList<SnippetPtr> out;
    for (const SnippetPtr &s : snippets)
        if (matches(*s, search))
            out.append(s);
    return out;
}

QString groupKey(const QString &collectionName)
{
    return collectionName.isEmpty() ? QStringLiteral("Uncategorized") : collectionName;
}

QList<Group> grouped(const QList<SnippetPtr> &snippets)
{
    QHash<QString, qsizetype> at;
    QList<Group> groups;
    for (const SnippetPtr &s : snippets) {
        const QString key = groupKey(s->collectionName());
        auto found = at.constFind(key);
        if (found == at.constEnd()) {
            found = at.insert(key, groups.size());
            groups.append({key, {}});
        }
        groups[*found].snippets.append(s);
    }
    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) { return a.key < b.key; });
    QCollator collator;
    for (Group &g : groups)
        std::stable_sort(g.snippets.begin(), g.snippets.end(), [&](const SnippetPtr &a, const SnippetPtr &b) {
            return collator.compare(a->title(), b->title()) < 0;
        });
    return groups;
}

QList<SnippetPtr> ordered(const QList<Group> &groups)
{
    QList<SnippetPtr> out;
    for (const Group &g : groups)
        out.append(g.snippets);
    return out;
}

QString rowTitle(const QString &title) { return title.isEmpty() ? QStringLiteral("Untitled") : title; }

QString rowContent(const QString &content)
{
    QString out = content;
    return out.replace(u'\n', QStringLiteral(" · "));
}

QString slotText(std::optional<qint64> slot)
{
    if (!slot)
        return {};
    return QStringLiteral("Ctrl+Shift+%1").arg(*slot + 1);
}

QStringList slotKeys(std::optional<qint64> slot)
{
    if (!slot)
        return {};
    return {QStringLiteral("Ctrl"), QStringLiteral("Shift"), QString::number(*slot + 1)};
}

QStringList lines(const QString &content) { return Text::splitLines(content); }

QList<Chunk> chunks(const QString &line)
{
    static const QRegularExpression token(QStringLiteral("\\{\\{[a-z]+\\}\\}"));
    QList<Chunk> out;
    qsizetype rest = 0;
    for (auto it = token.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > rest)
            out.append({line.mid(rest, m.capturedStart() - rest), false});
        out.append({m.captured(), true});
        rest = m.capturedEnd();
    }
    if (rest < line.size())
        out.append({line.mid(rest), false});
    return out;
}

int placeholderCount(const QString &content)
{
    return int(std::count_if(knownTokens().begin(), knownTokens().end(),
                             [&](const QString &t) { return content.contains(t); }));
}

QString countsText(int lineCount, int placeholders)
{
    return QStringLiteral("%1 line%2 · %3 placeholder%4")
        .arg(lineCount)
        .arg(lineCount == 1 ? QString() : QStringLiteral("s"))
        .arg(placeholders)
        .arg(placeholders == 1 ? QString() : QStringLiteral("s"));
}

QString metaLine(const QString &collectionName, const QString &longUpdated)
{
    QStringList parts;
    if (!collectionName.isEmpty())
        parts.append(collectionName);
    QString edited = longUpdated;
    if (!edited.isEmpty())
        edited[0] = edited.at(0).toLower();
    parts.append(QStringLiteral("Edited ") + edited);
    return parts.join(QStringLiteral(" · "));
}

QString expanded(const Chunk &chunk, const Fill &fill)
{
    if (!chunk.token)
        return chunk.text;
    if (chunk.text == u"{{date}}")
        return fill.date;
    if (chunk.text == u"{{time}}")
        return fill.time;
    if (chunk.text == u"{{clipboard}}")
        return fill.clipboard;
    return chunk.text;
}

std::optional<QString> clipboardNow(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return QStringLiteral("Clipboard now: ") + Text::characterPrefix(trimmed, 32);
}

QList<Range> tokenRanges(const QString &text)
{
    static const QRegularExpression token(QStringLiteral("\\{\\{[A-Za-z_]+\\}\\}"));
    QList<Range> out;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    return out;
}

QString clipboardSample(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && !Text::isNewline(trimmed.at(end).unicode()))
        ++end;
    const QString first = trimmed.left(end);
    return first.isEmpty() ? QStringLiteral("Empty") : first;
}

QString dayText(const QDateTime &date) { return QLocale().toString(date.toLocalTime(), QStringLiteral("d MMM yyyy")); }

QString headerSubtitle(bool editing, const QString &storedCollection, const QDateTime &createdAt)
{
    if (!editing)
        return QStringLiteral("Reusable text with placeholders");
    qsizetype from = 0, to = storedCollection.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(storedCollection.at(from)))
        ++from;
    while (to > from && blank(storedCollection.at(to - 1)))
        --to;
    const QString collection = storedCollection.mid(from, to - from);
    const QString day = dayText(createdAt);
    if (!collection.isEmpty())
        return collection + QStringLiteral(" · created ") + day;
    return QStringLiteral("Created ") + day;
}

QStringList sortedCollections(const QStringList &names)
{
    QStringList out = names;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(out.begin(), out.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return out;
}

QString collectionHelp(const QStringList &sorted)
{
    if (sorted.isEmpty())
        return QStringLiteral("Type a name to group this snippet.");
    return QStringLiteral("Type a new name or pick ") + QLocale().createSeparatedList(sorted) + u'.';
}

bool canSave(const QString &content) { return !content.trimmed().isEmpty(); }

} // namespace SnippetText
