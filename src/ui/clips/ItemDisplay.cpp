#include "ItemDisplay.h"

#include "analysis/CodeDetector.h"
#include "analysis/ColorFormats.h"
#include "analysis/ContentDetector.h"
#include "ContentKindCache.h"
#include "platform/base/Dates.h"
#include "platform/base/LocalDays.h"
#include "design/DynamicColor.h"
#include "platform/base/Text.h"
#include "ThumbnailCache.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString &timePattern()
{
    static const QString pattern = QStringLiteral("HH:mm");
    return pattern;
}

// For the calendar day and clock time only (see Dates::localClockTime).
QDateTime local(const QDateTime &date) { return Dates::localClockTime(date); }

QString formatted(const QDateTime &date, const QString &pattern) { return QLocale().toString(local(date), pattern); }

// Calendar days from the local day of `date` to today: 0 today, 1 yesterday.
qint64 daysBeforeToday(const QDateTime &date) { return local(date).date().daysTo(local(Clock::nowUtc()).date()); }

// Whole days elapsed between two instants, by the calendar (a day is from a
// wall-clock time to the same time the next day).
qint64 elapsedDays(const QDateTime &from, const QDateTime &to)
{
    const QDateTime a = local(from);
    const QDateTime b = local(to);
    qint64 days = a.date().daysTo(b.date());
    if (days == 0)
        return 0;
    // `from`'s clock time on `to`'s day; a day of one offset has it at that offset.
    const QDateTime moved = b.timeSpec() == Qt::OffsetFromUTC
                                ? QDateTime(b.date(), a.time(), Qt::OffsetFromUTC, b.offsetFromUtc())
                                : from.toLocalTime().addDays(days);
    if (days > 0 && moved > b)
        --days;
    else if (days < 0 && moved < b)
        ++days;
    return days;
}

bool isText(ClipboardType type)
{
    return type == ClipboardType::plainText || type == ClipboardType::link || type == ClipboardType::color;
}

// The first piece that is not empty once spaces and tabs are trimmed.
std::optional<QString> firstNonEmptyLine(const QString &text)
{
    for (const QString &piece : Text::splitLines(text)) {
        QString trimmed = Text::trimmedWhitespace(piece);
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return std::nullopt;
}

QString nonEmpty(const std::optional<QString> &value, const QString &fallback)
{
    return value && !value->isEmpty() ? *value : fallback;
}

// A folder with the home folder written as "~".
QString abbreviatedFolder(const QString &filePath)
{
    QString folder = filePath;
    const qsizetype slash = folder.lastIndexOf(u'/');
    if (slash > 0)
        folder.truncate(slash);
    else if (slash == 0)
        folder = QStringLiteral("/");
    const QString home = QDir::homePath();
    if (folder == home)
        return QStringLiteral("~");
    if (!home.isEmpty() && home != u"/" && folder.startsWith(home + u'/'))
        return u'~' + folder.mid(home.size());
    return folder;
}

} // namespace

qsizetype ItemDisplay::fileCount(const ClipboardItem &item)
{
    const std::optional<QString> path = item.sourceFilePath();
    if (item.clipboardType() != ClipboardType::file || !path || path->isEmpty())
        return 0;
    // As filePaths() reads the list: the first path, then every line that is one.
    const QByteArray listed = item.content();
    const QByteArray first = path->toUtf8() + '\n';
    if (!listed.startsWith(first))
        return 1;
    qsizetype count = 1;
    for (qsizetype at = first.size(); at < listed.size();) {
        qsizetype end = listed.indexOf('\n', at);
        if (end < 0)
            end = listed.size();
        if (listed.at(at) == '/')
            ++count;
        at = end + 1;
    }
    return count;
}

QString ItemDisplay::fileTitle(const ClipboardItem &item, const std::optional<QString> &firstName)
{
    const QString first = firstName.value_or(item.sourceFileName().value_or(item.preview()));
    const qsizetype count = fileCount(item);
    if (count < 2)
        return first;
    return first + QStringLiteral(" and %1 more").arg(count - 1);
}

std::optional<QString> ItemDisplay::sharedFolder(const QStringList &paths)
{
    auto folderOf = [](const QString &path) { return QStringView(path).left(path.lastIndexOf(u'/')); };
    if (paths.isEmpty())
        return std::nullopt;
    const QStringView folder = folderOf(paths.first());
    if (!std::all_of(paths.cbegin(), paths.cend(), [&](const QString &path) { return folderOf(path) == folder; }))
        return std::nullopt;
    return folder.isEmpty() ? QStringLiteral("/") : folder.toString();
}

QString ItemDisplay::fileCountText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

QString ItemDisplay::headText(const ClipboardItem &item, int limit)
{
    std::optional<QString> text;
    if (item.size() <= maxDecodedSize) {
        if (isText(item.clipboardType()))
            text = item.utf8StringPrefix(std::max<qint64>(4 * qint64(limit), 2048));
        if (!text)
            text = item.getContentAsString();
    }
    return Text::characterPrefix(text ? *text : item.preview(), limit);
}

QStringList ItemDisplay::lines(const ClipboardItem &item)
{
    QStringList out;
    for (const QString &piece : Text::splitLines(headText(item, 512))) {
        QString trimmed = Text::trimmedWhitespace(piece);
        if (!trimmed.isEmpty())
            out.append(std::move(trimmed));
    }
    return out;
}

QString ItemDisplay::linkDisplay(const QString &text)
{
    QString s = Text::trimmed(text);
    for (QLatin1StringView prefix : {QLatin1StringView("https://"), QLatin1StringView("http://")})
        if (s.startsWith(prefix))
            s.remove(0, prefix.size());
    if (s.startsWith(QLatin1StringView("www.")))
        s.remove(0, 4);
    if (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

std::optional<QString> ItemDisplay::imageDimensions(const ClipboardItem &item)
{
    if (item.clipboardType() != ClipboardType::image)
        return std::nullopt;
    // Only the header is read.
    QByteArray bytes = item.content();
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return QString::number(size.width()) + QStringLiteral(" × ") + QString::number(size.height());
}

QString ItemDisplay::title(const ClipboardItem &item, bool unmasked)
{
    if (item.maskMode() && !unmasked) {
        // Large clips are masked on their preview, like every other read here.
        return item.size() > maxDecodedSize ? ContentDetector::maskedPreview(item.preview()) : ContentDetector::maskedText(item);
    }
    switch (ContentKindCache::shared().kind(item)) {
    case QBContentKind::text: {
        const QStringList l = lines(item);
        return l.isEmpty() ? item.preview() : l.first();
    }
    case QBContentKind::link:
        return nonEmpty(item.linkTitle(), linkDisplay(headText(item, 512)));
    case QBContentKind::image: {
        const std::optional<QString> name = item.sourceFileName();
        if (name && !name->isEmpty())
            return *name;
        return QStringLiteral("Image ") + formatted(item.timestamp(), timePattern()).replace(u':', u'.');
    }
    case QBContentKind::code:
        return firstNonEmptyLine(headText(item, 512)).value_or(item.preview());
    case QBContentKind::file:
        return fileTitle(item);
    case QBContentKind::color:
        return item.getColorValue().value_or(item.preview()).toUpper();
    }
    return item.preview();
}

std::optional<QString> ItemDisplay::subtitle(const ClipboardItem &item)
{
    if (item.maskMode())
        return std::nullopt;
    switch (ContentKindCache::shared().kind(item)) {
    case QBContentKind::text: {
        const QStringList l = lines(item);
        if (l.size() < 2)
            return std::nullopt;
        return Text::characterPrefix(l.mid(1).join(u' '), 300);
    }
    case QBContentKind::link: {
        const std::optional<QString> linkTitle = item.linkTitle();
        if (!linkTitle || linkTitle->isEmpty())
            return std::nullopt;
        return linkDisplay(headText(item, 512));
    }
    case QBContentKind::image: {
        if (const std::optional<QString> text = item.imageTextContent())
            for (const QString &piece : Text::splitLines(*text))
                if (!piece.isEmpty())
                    return piece;
        if (const std::optional<QString> dimensions = imageDimensions(item))
            return *dimensions + QStringLiteral(" · ") + item.formattedSize();
        return item.formattedSize();
    }
    case QBContentKind::code: {
        const std::optional<CodeLanguage> language = CodeDetector::cachedLanguage(item);
        const QString name = language ? language->rawValue() : QStringLiteral("Code");
        if (item.size() > maxDecodedSize)
            return name;
        const qsizetype count = Text::lineCount(headText(item, 16384));
        return name + QStringLiteral(" · ") + QString::number(count)
               + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
    }
    case QBContentKind::file: {
        if (fileCount(item) > 1) {
            const QStringList paths = item.filePaths();
            const QString count = fileCountText(paths.size());
            return sharedFolder(paths) ? count + QStringLiteral(" in ") + abbreviatedFolder(paths.first()) : count;
        }
        const std::optional<QString> path = item.sourceFilePath();
        return path ? abbreviatedFolder(*path) : item.formattedSize();
    }
    case QBContentKind::color: {
        const ColorFormats formats(item.getColorValue().value_or(item.preview()));
        if (formats.name.isEmpty())
            return formats.rgb;
        return formats.name + QStringLiteral(" · ") + formats.rgb;
    }
    }
    return std::nullopt;
}

ItemDisplay::Tile ItemDisplay::tile(const ClipboardItem &item, bool scanWhenReady)
{
    Tile tile;
    tile.kind = ContentKindCache::shared().kind(item);
    if (tile.kind == QBContentKind::color && item.clipboardType() == ClipboardType::color) {
        if (const std::optional<QString> value = item.getColorValue()) {
            tile.style = Tile::Style::swatch;
            tile.color = colorFromHex(*value);
            return tile;
        }
    }
    if (tile.kind == QBContentKind::image) {
        tile.thumbnail = ThumbnailCache::shared().thumbnail(item);
        if (!tile.thumbnail.isNull()) {
            tile.style = Tile::Style::thumbnail;
            return tile;
        }
    }
    if (scanWhenReady && !ContentDetector::patternsCompiled()) {
        tile.scanPending = true;
        return tile;
    }
    tile.detector = DetectorKindCache::shared().kind(item);
    tile.style = tile.detector ? Tile::Style::detector : Tile::Style::type;
    return tile;
}

QString ItemDisplay::shortTime(const QDateTime &date)
{
    const qint64 day = daysBeforeToday(date);
    if (day == 0 || day == 1)
        return formatted(date, timePattern());
    const qint64 elapsed = elapsedDays(date, Clock::nowUtc());
    return formatted(date, elapsed > 6 ? QStringLiteral("d MMM") : QStringLiteral("ddd HH:mm"));
}

QString ItemDisplay::relative(const QDateTime &date)
{
    const double t = double(date.msecsTo(Clock::now())) / 1000.0;
    if (t < 60)
        return QStringLiteral("just now");
    if (t < 3600)
        return QString::number(qint64(t / 60)) + QStringLiteral(" min ago");
    if (t < 86400)
        return QString::number(qint64(t / 3600)) + QStringLiteral(" h ago");
    return QString::number(qint64(t / 86400)) + QStringLiteral(" d ago");
}

QString ItemDisplay::longTime(const QDateTime &date)
{
    const QString time = formatted(date, timePattern());
    switch (daysBeforeToday(date)) {
    case 0:
        return QStringLiteral("Today at ") + time;
    case 1:
        return QStringLiteral("Yesterday at ") + time;
    default:
        return formatted(date, QStringLiteral("d MMM yyyy")) + QStringLiteral(" at ") + time;
    }
}

QString ItemDisplay::quickLookWhen(const QDateTime &date)
{
    const QString time = formatted(date, timePattern());
    switch (daysBeforeToday(date)) {
    case 0:
        return QStringLiteral("today at ") + time;
    case 1:
        return QStringLiteral("yesterday at ") + time;
    default:
        break;
    }
    const bool thisYear = local(date).date().year() == local(Clock::nowUtc()).date().year();
    return formatted(date, thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy")) + QStringLiteral(" at ")
           + time;
}

QString ItemDisplay::sectionTitle(const QDateTime &date)
{
    const qint64 days = daysBeforeToday(date);
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Yesterday");
    return formatted(date, days > 6 ? QStringLiteral("d MMMM yyyy") : QStringLiteral("dddd"));
}

QString ItemDisplay::formatRemaining(double seconds)
{
    if (!(seconds > 0))
        return QStringLiteral("Expired");
    const qint64 whole = qint64(seconds);
    if (seconds < 60)
        return QString::number(whole) + u's';
    return QString::number(whole / 60) + QStringLiteral("m ") + QString::number(whole % 60) + u's';
}
