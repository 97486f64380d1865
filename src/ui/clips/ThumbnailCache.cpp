#include "ThumbnailCache.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 kDefaultBudget = 16 * 1024 * 1024;
}

ThumbnailCache::ThumbnailCache(QObject *parent)
    : QObject(parent), m_images(this, kDefaultBudget, [this](const QUuid &id) { Q_EMIT thumbnailReady(id); })
{
}

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache *cache = new ThumbnailCache;  // lives until the program quits
    return *cache;
}

void ThumbnailCache::setMaxCost(qint64 bytes) { m_images.setMaxCost(bytes); }

void ThumbnailCache::clear() { m_images.clear(); }

QImage ThumbnailCache::peek(const QUuid &id) const { return m_images.peek(id); }

QImage ThumbnailCache::thumbnail(const ClipboardItem &item)
{
    if (item.clipboardType() != ClipboardType::image)
        return {};
    QImage image;  // until the new one is ready, the previous revision's
    m_images.request(
        item.id(), item.revision(),
        [&item] { return [bytes = item.content()] { return makeThumbnail(bytes); }; }, &image);
    return image;
}

QImage ThumbnailCache::makeThumbnail(const QByteArray &encoded)
{
    QImage image = decodeForBox(encoded, QSize(edge, edge), true);
    if (image.isNull())
        return {};
    // Images smaller than the square are enlarged to cover it.
    const QSize covered = image.size().scaled(edge, edge, Qt::KeepAspectRatioByExpanding);
    if (covered != image.size())
        image = image.scaled(covered, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect square((image.width() - edge) / 2, (image.height() - edge) / 2, edge, edge);
    return image.copy(square).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ThumbnailCache::decodeForBox(const QByteArray &encoded, QSize box, bool cover)
{
    if (encoded.isEmpty())
        return {};
    QByteArray bytes = encoded;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return decodeForBox(&buffer, box, cover);
}

QImage ThumbnailCache::decodeForBox(QIODevice *device, QSize box, bool cover)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(maxSourcePixels * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxSourcePixels)
        return {};
    QSize target;
    if (size.isValid() && !size.isEmpty() && box.isValid() && !box.isEmpty()) {
        const double sx = double(box.width()) / size.width();
        const double sy = double(box.height()) / size.height();
        const double scale = cover ? std::max(sx, sy) : std::min(sx, sy);
        if (scale < 1.0) {
            target = QSize(std::max(1, int(std::lround(size.width() * scale))),
                           std::max(1, int(std::lround(size.height() * scale))));
            reader.setScaledSize(target);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Formats that cannot decode scaled come whole.
    if (target.isValid() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
