#include "PreviewImageCache.h"

#include "FileThumbnail.h"
#include "ui/clips/ThumbnailCache.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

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

PreviewImageCache::PreviewImageCache(QObject *parent)
    : QObject(parent), m_images(this, kDefaultBudget, [this](const QString &key) { Q_EMIT finished(key); })
{
}

PreviewImageCache &PreviewImageCache::shared()
{
    static PreviewImageCache *cache = new PreviewImageCache;  // lives until the program quits
    return *cache;
}

void PreviewImageCache::setMaxCost(qint64 bytes) { m_images.setMaxCost(bytes); }

void PreviewImageCache::clear() { m_images.clear(); }

QImage PreviewImageCache::peek(const QString &key) const { return m_images.peek(key); }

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
    return m_images.request(key, 0, [&] { return [encoded, box, fit] { return decode(encoded, box, fit); }; });
}

PreviewImageCache::State PreviewImageCache::requestFile(const QString &key, const QString &filePath, QSize box)
{
    return m_images.request(key, 0, [&] { return [filePath, box] { return FileThumbnail::load(filePath, box); }; });
}

QImage PreviewImageCache::decode(const QByteArray &encoded, QSize box, Fit fit)
{
    return ThumbnailCache::decodeForBox(encoded, box, fit == Fit::cover);
}

DetailStates::PictureState PreviewImageCache::pictureState(State state)
{
    switch (state) {
    case State::loading: return DetailStates::PictureState::PictureLoading;
    case State::ready: return DetailStates::PictureState::PictureReady;
    case State::undecodable: break;
    }
    return DetailStates::PictureState::PictureFailed;
}
