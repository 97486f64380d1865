#include "PickerText.h"

#include "analysis/CodeDetector.h"
#include "analysis/ColorFormats.h"
#include "ui/clips/ContentKindCache.h"
#include "store/Formatters.h"
#include "ui/clips/ItemDisplay.h"

#include <QDir>
#include <QLocale>
#include <QUrl>

namespace {

constexpr qsizetype kPreviewCut = 80;

// At most 80 characters, else the first 80 and "...".
QString cut80(const QString &text)
{
    if (Text::characterCount(text) <= kPreviewCut)
        return text;
    return Text::characterPrefix(text, kPreviewCut) + QStringLiteral("...");
}

bool present(const std::optional<QString> &value) { return value && !value->isEmpty(); }

// Whole units of elapsed time, truncated toward zero.
qint64 elapsedSeconds(const QDateTime &date, const QDateTime &now) { return date.secsTo(now); }

QString formatted(const QDateTime &date, const QString &pattern)
{
    return QLocale().toString(date.toLocalTime(), pattern);
}

bool containsIgnoringCase(const QString &text, const QString &query)
{
    return text.contains(query, Qt::CaseInsensitive);
}

} // namespace

// ---- popover ----

QString PopoverText::previewText(const ClipboardItem &item)
{
    if (item.maskMode())
        return ItemDisplay::title(item);
    switch (item.clipboardType()) {
    case ClipboardType::image:
        if (const std::optional<QString> name = item.sourceFileName())
            return *name;
        if (const std::optional<QString> dimensions = ItemDisplay::imageDimensions(item))
            return QStringLiteral("Image ") + *dimensions;
        return QStringLiteral("Image · ") + item.formattedSize();
    case ClipboardType::file:
        return ItemDisplay::fileTitle(item, cut80(item.sourceFileName().value_or(item.preview())));
    case ClipboardType::color:
        if (const std::optional<QString> value = item.getColorValue())
            return *value;
        return cut80(item.preview());
    case ClipboardType::link:
        if (const std::optional<QString> title = item.linkTitle(); present(title))
            return *title;
        break;
    case ClipboardType::plainText:
    case ClipboardType::richText:
        break;
    }
    QString text = item.preview();
    text.replace(u'\n', u' ');
    return cut80(text);
}

std::optional<PopoverText::MetaPart> PopoverText::extraMeta(const ClipboardItem &item, QBContentKind kind)
{
    switch (kind) {
    case QBContentKind::text:
        return std::nullopt;
    case QBContentKind::link: {
        std::optional<QString> address;
        if (item.size() <= ItemDisplay::maxDecodedSize)
            address = Text::decodeUtf8(item.content());
        const QUrl url(Text::trimmed(address.value_or(item.preview())), QUrl::StrictMode);
        QString host = url.isValid() ? url.host() : QString();
        if (host.isEmpty())
            return std::nullopt;
        if (host.startsWith(QLatin1StringView("www.")))
            host.remove(0, 4);
        return MetaPart{host, QBTint::Tint::Text3, true};
    }
    case QBContentKind::image:
        if (!present(item.imageTextContent()))
            return std::nullopt;
        return MetaPart{QStringLiteral("Text found"), QBTint::Tint::Purple, true};
    case QBContentKind::code:
        if (const std::optional<CodeLanguage> language = CodeDetector::cachedLanguage(item))
            return MetaPart{language->rawValue(), QBTint::Tint::Green, true};
        return std::nullopt;
    case QBContentKind::file: {
        // Several files: how many, then their size together.
        const qsizetype count = ItemDisplay::fileCount(item);
        const QString size = Formatters::byteCount(item.size());
        return MetaPart{count > 1 ? ItemDisplay::fileCountText(count) + QStringLiteral(" · ") + size : size,
                        QBTint::Tint::Text3, true};
    }
    case QBContentKind::color:
        if (const std::optional<QString> value = item.getColorValue())
            return MetaPart{ColorFormats(*value).rgb, QBTint::Tint::Text3, true};
        return std::nullopt;
    }
    return std::nullopt;
}

QList<PopoverText::MetaPart> PopoverText::MetaLine::parts() const
{
    QList<MetaPart> out;
    if (!sourceApp.isEmpty())
        out.append({sourceApp});
    out.append({usage});
    if (extra)
        out.append(*extra);
    return out;
}

PopoverText::MetaLine PopoverText::metaLine(const ClipboardItem &item, QBContentKind kind, const QDateTime &now)
{
    MetaLine line;
    line.sourceApp = item.sourceAppName().value_or(QString());
    if (item.isPinned() && item.copyCount() > 1)
        line.usage = QStringLiteral("used ") + QString::number(item.copyCount()) + QStringLiteral("×");
    else
        line.usage = relativeTime(item.timestamp(), now);
    line.extra = extraMeta(item, kind);
    return line;
}

QString PopoverText::relativeTime(const QDateTime &date, const QDateTime &now)
{
    const qint64 s = elapsedSeconds(date, now);
    if (s < 60)
        return QStringLiteral("now");
    if (s < 3600)
        return QString::number(s / 60) + QStringLiteral(" min");
    if (s < 86400)
        return QString::number(s / 3600) + QStringLiteral(" hr");
    return QString::number(s / 86400) + u'd';
}

QString PopoverText::shortRelative(const QDateTime &date, const QDateTime &now)
{
    const qint64 s = elapsedSeconds(date, now);
    if (s < 60)
        return QString::number(s) + u's';
    if (s < 3600)
        return QString::number(s / 60) + u'm';
    if (s < 86400)
        return QString::number(s / 3600) + u'h';
    return QString::number(s / 86400) + u'd';
}

QString PopoverText::accessibilityLabel(const ClipboardItem &item, const QDateTime &now)
{
    return ClipboardTypes::displayName(item.clipboardType()) + QStringLiteral(": ") + previewText(item)
        + QStringLiteral(", ") + shortRelative(item.timestamp(), now) + QStringLiteral(" ago");
}

// ---- quick-paste panel ----

QString QuickPasteText::firstLine(const QString &text)
{
    const QString trimmed = Text::trimmed(text);
    return Text::splitLines(trimmed).value(0);
}

QString QuickPasteText::title(const ClipboardItem &item, const QString &query)
{
    if (item.maskMode())
        return ItemDisplay::title(item);
    switch (item.clipboardType()) {
    case ClipboardType::link:
        if (const std::optional<QString> linkTitle = item.linkTitle(); present(linkTitle) && query.isEmpty())
            return *linkTitle;
        break;
    case ClipboardType::file:
        if (const std::optional<QString> name = item.sourceFileName())
            return ItemDisplay::fileTitle(item, *name);
        break;
    case ClipboardType::image:
        return item.sourceFileName().value_or(QStringLiteral("Image"));
    case ClipboardType::plainText:
    case ClipboardType::richText:
    case ClipboardType::color:
        break;
    }
    return firstLine(item.preview());
}

std::optional<QString> QuickPasteText::matchContext(const ClipboardItem &item, const QString &query,
                                                    const QString &title)
{
    if (query.isEmpty() || item.maskMode() || containsIgnoringCase(title, query))
        return std::nullopt;
    const ClipboardType type = item.clipboardType();
    if (type == ClipboardType::image) {
        if (const std::optional<QString> text = item.imageTextContent(); text && containsIgnoringCase(*text, query))
            return QStringLiteral("Text found: ") + snippet(*text, query);
    }
    if (type == ClipboardType::file) {
        if (const std::optional<QString> path = item.sourceFilePath(); path && containsIgnoringCase(*path, query)) {
            const QString home = QDir::homePath();
            if (home.size() > 1 && (*path == home || path->startsWith(home + u'/')))
                return u'~' + path->mid(home.size());
            return *path;
        }
    }
    const QString searchable = item.searchableContent();
    if (containsIgnoringCase(searchable, query))
        return snippet(searchable, query);
    return std::nullopt;
}

QString QuickPasteText::snippet(const QString &text, const QString &query)
{
    QString flat = text;
    flat.replace(u'\n', u' ');
    const qsizetype match = flat.indexOf(query, 0, Qt::CaseInsensitive);
    if (match < 0)
        return flat;
    // Twenty characters back from the match, counted from there.
    qsizetype start = match;
    for (int back = 0; back < 20 && start > 0; ++back)
        start = Text::characterStartAtOrBefore(flat, start - 1);
    const QString piece = Text::characterPrefix(QStringView(flat).sliced(start), 120);
    return start > 0 ? QStringLiteral("…") + piece : piece;
}

QList<Utf16Range> QuickPasteText::occurrences(const QString &text, const QString &query)
{
    QList<Utf16Range> out;
    if (query.isEmpty())
        return out;
    qsizetype from = 0;
    while (from <= text.size()) {
        const qsizetype at = text.indexOf(query, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out.append({at, query.size()});
        from = at + query.size();
    }
    return out;
}

QString QuickPasteText::meta(const ClipboardItem &item, const QDateTime &now)
{
    QStringList parts;
    if (const std::optional<QString> app = item.sourceAppName(); present(app))
        parts.append(*app);
    if (item.copyCount() > 1)
        parts.append(QStringLiteral("used ") + QString::number(item.copyCount()) + QStringLiteral("×"));
    parts.append(timeString(item.timestamp(), now));
    return parts.join(QStringLiteral(" · "));
}

QString QuickPasteText::timeString(const QDateTime &date, const QDateTime &now)
{
    const qint64 elapsed = elapsedSeconds(date, now);
    if (elapsed < 60)
        return QStringLiteral("now");
    if (elapsed < 3600)
        return QString::number(elapsed / 60) + QStringLiteral(" min");
    const qint64 days = date.toLocalTime().date().daysTo(now.toLocalTime().date());
    if (days == 0)
        return QString::number(elapsed / 3600) + QStringLiteral(" h");
    if (days == 1)
        return QStringLiteral("yesterday ") + formatted(date, QStringLiteral("HH:mm"));
    if (elapsed < 604800)
        return formatted(date, QStringLiteral("ddd HH:mm"));
    return formatted(date, QStringLiteral("d MMM"));
}
