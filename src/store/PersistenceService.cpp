#include "PersistenceService.h"

#include "Dates.h"
#include "Diagnostics.h"
#include "ModelContext.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {
using F = ClipboardItem::Fields;

// Decoding refuses images with more pixels than this (about 256 MB of RGBA).
constexpr qint64 maxDecodedPixels = 64'000'000;

std::optional<QByteArray> encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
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

void PersistenceService::deleteItemsOlderThan(int days)
{
    const QDateTime cutoff = Dates::addCalendarDays(Clock::now(), -days);
    if (!cutoff.isValid())
        return;
    FetchDescriptor<ClipboardItem> d;
    d.predicate = F::timestamp < cutoff && F::isPinned == false;
    const auto old = m_modelContext.fetch(d);
    if (old.isEmpty())
        return;
    for (const auto &item : old)
        m_modelContext.remove(item);
    m_modelContext.save();
    Diagnostics::print(QStringLiteral("Deleted ") + QString::number(old.size()) + QStringLiteral(" items older than ")
                       + QString::number(days) + QStringLiteral(" days"));
}

void PersistenceService::togglePin(ClipboardItem &item)
{
    item.setIsPinned(!item.isPinned());
    m_modelContext.save();
}

void PersistenceService::updateItemContent(ClipboardItem &item, const QByteArray &newContent, ClipboardType newType)
{
    item.setContent(newContent);
    item.setType(ClipboardTypes::rawValue(newType));
    item.setTimestamp(Clock::now());
    m_modelContext.save();
}

void PersistenceService::cleanupOldItems()
{
    FetchDescriptor<ClipboardItem> unpinned;
    unpinned.predicate = F::isPinned == false;
    const qint64 count = m_modelContext.fetchCount(unpinned);
    const qint64 limit = UserDefaults::standard().integer(QStringLiteral("maxItems"));
    if (limit < 1 || limit >= count)
        return;
    unpinned.sortBy = {F::timestamp};
    unpinned.fetchLimit = count - limit;
    for (const auto &item : m_modelContext.fetch(unpinned))
        m_modelContext.remove(item);
    m_modelContext.save();
}

std::optional<QByteArray> PersistenceService::compressImage(const QImage &image, qint64 maxSizeBytes)
{
    if (image.isNull())
        return std::nullopt;
    if (auto png = encode(image, "png", -1); png && png->size() <= maxSizeBytes)
        return png;
    // JPEG has no transparency: flatten onto white first.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    std::optional<QByteArray> last;
    for (int tenths = 8; tenths >= 1; --tenths) {
        last = encode(opaque, "jpeg", tenths * 10);
        if (last && last->size() <= maxSizeBytes)
            return last;
    }
    return last;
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
