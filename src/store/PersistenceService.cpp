#include "PersistenceService.h"

#include "platform/base/Dates.h"
#include "ExportableClipboardItem.h"
#include "ImageCompression.h"
#include "StoreError.h"
#include "ModelContext.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QImage>
#include <QImageReader>

namespace {
using F = ClipboardItem::Fields;

// Decoding refuses images with more pixels than this (about 256 MB of RGBA).
constexpr qint64 maxDecodedPixels = 64'000'000;

constexpr qsizetype maxPreviewCharacters = 200;

// Holds an imported clip to what capture keeps, counting what it cuts: a
// longer preview becomes its first 200 characters, trimmed; the tags are
// added as a user's would be (trimmed, 1 to 30 characters, no repeats in any
// case, 10 at most).
void keepWhatCaptureKeeps(ClipboardItem &item, HistoryImportResult &result)
{
    const QString preview = item.preview();
    if (Text::characterPrefix(preview, maxPreviewCharacters).size() < preview.size()) {
        item.setPreview(ClipboardItem::previewOf(preview));
        ++result.shortenedPreviews;
    }
    const QStringList tags = item.tags();
    if (tags.isEmpty())
        return;
    item.setTags({});
    for (const QString &tag : tags)
        item.addTag(tag);
    result.droppedTags += tags.size() - item.tags().size();
}

} // namespace

QList<ClipboardItemPtr> PersistenceService::fetchAllItems()
{
    FetchDescriptor<ClipboardItem> d;
    d.sortBy = {{F::timestamp, SortDescriptor::Reverse}};
    return m_modelContext.fetch(d);
}

QList<ClipboardItemPtr> PersistenceService::fetchRecentDuplicateCandidates(const QString &type, qint64 limit)
{
    FetchDescriptor<ClipboardItem> d;
    d.predicate = F::type == type;
    d.sortBy = {{F::timestamp, SortDescriptor::Reverse}};
    d.fetchLimit = std::max<qint64>(0, limit);
    return m_modelContext.fetch(d);
}

void PersistenceService::togglePin(ClipboardItem &item)
{
    item.setIsPinned(!item.isPinned());
    m_modelContext.save();
}

void PersistenceService::updateItemContent(ClipboardItem &item, const QByteArray &newContent, ClipboardType newType,
                                           const std::function<void(ClipboardItem &)> &beforeSave)
{
    item.setContent(newContent);
    item.setType(ClipboardTypes::rawValue(newType));
    item.setTimestamp(Clock::now());
    item.setSize(newContent.size());
    item.setPreview(ClipboardItem::previewOf(item.getContentAsString().value_or(QString())));
    item.setIsTruncated(false);
    item.setOriginalSize(std::nullopt);
    if (beforeSave)
        beforeSave(item);
    m_modelContext.save();
}

void PersistenceService::saveClipboardItem(const ClipboardItemPtr &item)
{
    m_modelContext.insert(item);
    m_modelContext.save();
    cleanupOldItems();
}

void PersistenceService::cleanupOldItems()
{
    if (removeItemsOverLimit() > 0)
        m_modelContext.save();
}

qsizetype PersistenceService::removeItemsOverLimit()
{
    // Without a limit there is nothing to count; a value of another kind
    // ("true", 1.9) is no limit either.
    const qint64 limit = UserDefaults::standard().integer(QStringLiteral("maxItems")).value_or(0);
    if (limit < 1)
        return 0;
    FetchDescriptor<ClipboardItem> unpinned;
    unpinned.predicate = F::isPinned == false;
    const qint64 count = m_modelContext.fetchCount(unpinned);
    if (limit >= count)
        return 0;
    unpinned.sortBy = {F::timestamp};
    unpinned.fetchLimit = count - limit;
    const QList<ClipboardItemPtr> over = m_modelContext.fetch(unpinned);
    for (const auto &item : over)
        m_modelContext.remove(item);
    return over.size();
}

HistoryImportResult PersistenceService::importHistory(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("The file “%1” couldn’t be opened: %2").arg(name, file.errorString()));
    if (file.size() > maxImportFileSize)
        throw StoreError(QStringLiteral("The file “%1” is too large to import (%2 bytes; at most %3 bytes can be read).")
                             .arg(name)
                             .arg(file.size())
                             .arg(maxImportFileSize));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("The file “%1” couldn’t be read: %2").arg(name, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw StoreError(QStringLiteral("The file “%1” is not valid JSON (%2 at byte %3).")
                             .arg(name, parseError.errorString())
                             .arg(parseError.offset));
    if (!doc.isArray())
        throw StoreError(QStringLiteral("The file “%1” does not hold a list of clips.").arg(name));

    HistoryImportResult result;
    struct Candidate {
        QString key;
        ClipboardItemPtr item;
    };
    QList<Candidate> candidates;
    const QJsonArray records = doc.array();
    for (const QJsonValue &value : records) {
        const auto record = ExportableClipboardItem::fromJson(value);
        ClipboardItemPtr item = record ? record->toClipboardItem() : nullptr;
        if (!item) {
            ++result.skipped;
            continue;
        }
        candidates.append({HistoryExport::duplicateKey(record->type, item->content()), std::move(item)});
    }

    // Only the clips stored before the import: two equal records of one file
    // are both added.
    QSet<QString> stored;
    for (const ClipboardItemPtr &item : fetchAllItems()) {
        stored.insert(HistoryExport::duplicateKey(item->type(), item->content()));
        item->releaseLoadedData();
    }
    for (const Candidate &c : std::as_const(candidates)) {
        if (stored.contains(c.key))
            continue;
        keepWhatCaptureKeeps(*c.item, result);
        m_modelContext.insert(c.item);
        ++result.added;
    }
    if (result.added > 0)
        m_modelContext.save();
    return result;
}

std::optional<QByteArray> PersistenceService::compressImage(const QImage &image, qint64 maxSizeBytes, qint64 offeredPngBytes)
{
    return ImageCompression::compress(image, maxSizeBytes, offeredPngBytes);
}

std::optional<QByteArray> PersistenceService::compressImage(const QByteArray &encoded, qint64 maxSizeBytes)
{
    QByteArray bytes = encoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxDecodedPixels)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return compressImage(image, maxSizeBytes);
}
