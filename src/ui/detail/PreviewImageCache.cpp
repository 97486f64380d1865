#include "PreviewImageCache.h"

#include "FileThumbnail.h"
#include "ThumbnailCache.h"

#include <QMutexLocker>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QThreadPool>

#include <algorithm>

namespace {

constexpr qint64 kDefaultBudget = 32 * 1024 * 1024;

class PreviewImageProvider final : public QQuickImageProvider
{
public:
    PreviewImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        Q_UNUSED(requestedSize);
        const QImage image = PreviewImageCache::shared().peek(id);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

PreviewImageCache::PreviewImageCache(QObject *parent) : QObject(parent) { m_cache.setMaxCost(kDefaultBudget); }

PreviewImageCache &PreviewImageCache::shared()
{
    static PreviewImageCache *cache = new PreviewImageCache;  // lives until the program quits
    return *cache;
}

void PreviewImageCache::setMaxCost(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_cache.setMaxCost(bytes);
}

void PreviewImageCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
    m_undecodable.clear();
}

QImage PreviewImageCache::peek(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const QImage *image = m_cache.object(key);
    return image ? *image : QImage();
}

QString PreviewImageCache::source(const QString &key)
{
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerName), key);
}

void PreviewImageCache::install(QQmlEngine &engine)
{
    if (!engine.imageProvider(QLatin1String(providerName)))
        engine.addImageProvider(QLatin1String(providerName), new PreviewImageProvider);
}

PreviewImageCache::State PreviewImageCache::request(const QString &key, const QByteArray &encoded, QSize box,
                                                    Fit fit)
{
    return start(key, [encoded, box, fit] { return decode(encoded, box, fit); });
}

PreviewImageCache::State PreviewImageCache::requestFile(const QString &key, const QString &filePath, QSize box)
{
    return start(key, [filePath, box] { return FileThumbnail::load(filePath, box); });
}

PreviewImageCache::State PreviewImageCache::start(const QString &key, std::function<QImage()> decode)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_cache.contains(key))
            return State::ready;
    }
    if (m_undecodable.contains(key))
        return State::undecodable;
    if (m_pending.contains(key))
        return State::loading;
    m_pending.insert(key, true);
    ++m_decodes;
    QThreadPool::globalInstance()->start([this, key, decode = std::move(decode)] {
        const QImage image = decode();
        QMetaObject::invokeMethod(this, [this, key, image] { finish(key, image); }, Qt::QueuedConnection);
    });
    return State::loading;
}

void PreviewImageCache::finish(const QString &key, const QImage &image)
{
    m_pending.remove(key);
    if (image.isNull()) {
        m_undecodable.insert(key, true);
    } else {
        QMutexLocker lock(&m_mutex);
        m_cache.insert(key, new QImage(image), std::max<qint64>(1, image.sizeInBytes()));
    }
    Q_EMIT finished(key);
}

QImage PreviewImageCache::decode(const QByteArray &encoded, QSize box, Fit fit)
{
    return ThumbnailCache::decodeForBox(encoded, box, fit == Fit::cover);
}
