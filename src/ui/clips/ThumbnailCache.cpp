#include "ThumbnailCache.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 kDefaultBudget = 16 * 1024 * 1024;
}

ThumbnailCache::ThumbnailCache(QObject *parent) : QObject(parent) { m_cache.setMaxCost(kDefaultBudget); }

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache *cache = new ThumbnailCache;  // lives until the program quits
    return *cache;
}

void ThumbnailCache::setMaxCost(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_cache.setMaxCost(bytes);
}

void ThumbnailCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
    m_undecodable.clear();
}

QImage ThumbnailCache::peek(const QUuid &id) const
{
    QMutexLocker lock(&m_mutex);
    const Entry *entry = m_cache.object(id);
    return entry ? entry->image : QImage();
}

QImage ThumbnailCache::thumbnail(const ClipboardItem &item)
{
    if (item.clipboardType() != ClipboardType::image)
        return {};
    const QUuid id = item.id();
    const quint64 revision = item.revision();
    QImage current;
    {
        QMutexLocker lock(&m_mutex);
        if (const Entry *entry = m_cache.object(id)) {
            if (entry->revision == revision)
                return entry->image;
            current = entry->image;  // shown until the new one is ready
        }
    }
    if (m_undecodable.value(id) == revision && m_undecodable.contains(id))
        return {};
    if (m_pending.value(id) == revision && m_pending.contains(id))
        return current;
    m_pending.insert(id, revision);
    const QByteArray bytes = item.content();
    QThreadPool::globalInstance()->start([this, id, revision, bytes] {
        const QImage image = makeThumbnail(bytes);
        QMetaObject::invokeMethod(this, [this, id, revision, image] { finish(id, revision, image); },
                                  Qt::QueuedConnection);
    });
    return current;
}

void ThumbnailCache::finish(const QUuid &id, quint64 revision, const QImage &image)
{
    if (m_pending.value(id) != revision)
        return;  // a newer decode is under way
    m_pending.remove(id);
    if (image.isNull()) {
        m_undecodable.insert(id, revision);
        QMutexLocker lock(&m_mutex);
        m_cache.remove(id);
    } else {
        m_undecodable.remove(id);
        QMutexLocker lock(&m_mutex);
        m_cache.insert(id, new Entry{image, revision}, std::max<qint64>(1, image.sizeInBytes()));
    }
    Q_EMIT thumbnailReady(id);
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
