#include "ThumbnailImageProvider.h"

#include "store/ClipboardItem.h"
#include "ThumbnailCache.h"

#include <QQmlEngine>

ThumbnailImageProvider::ThumbnailImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ThumbnailImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QUuid clip = QUuid::fromString(QStringView(id).left(id.indexOf(u'/')));
    QImage image = ThumbnailCache::shared().peek(clip);
    if (!image.isNull() && requestedSize.isValid() && requestedSize != image.size())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

QString ThumbnailImageProvider::source(const ClipboardItem &item)
{
    return QStringLiteral("image://") + QLatin1StringView(name) + u'/' + item.id().toString(QUuid::WithoutBraces)
           + u'/' + QString::number(item.revision());
}

void ThumbnailImageProvider::install(QQmlEngine &engine)
{
    if (!engine.imageProvider(QLatin1StringView(name)))
        engine.addImageProvider(QLatin1StringView(name), new ThumbnailImageProvider);
}
