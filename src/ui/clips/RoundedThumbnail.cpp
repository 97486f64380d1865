#include "RoundedThumbnail.h"

#include "ThumbnailCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QUuid>

namespace {
// "image://quillbox-thumbnail/<id>/<revision>" names the clip.
QUuid clipOf(const QString &source) { return QUuid::fromString(QUrl(source).path().section(u'/', 1, 1)); }
} // namespace

RoundedThumbnail::RoundedThumbnail(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Without a source there is nothing to draw (a tile of another style).
    setFlag(ItemHasContents, false);
    // A newer thumbnail of the same clip is drawn when it is ready.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::thumbnailReady, this, [this](const QUuid &id) {
        if (!id.isNull() && id == clipOf(m_source))
            update();
    });
}

void RoundedThumbnail::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    setFlag(ItemHasContents, !m_source.isEmpty());
    Q_EMIT sourceChanged();
    update();
}

void RoundedThumbnail::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void RoundedThumbnail::paint(QPainter *painter)
{
    const QUuid id = clipOf(m_source);
    const QImage image = id.isNull() ? QImage() : ThumbnailCache::shared().peek(id);
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF target(0, 0, width(), height());
    // Aspect fill: the middle of the image that has the item's shape.
    const qreal scale = std::max(target.width() / image.width(), target.height() / image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF sourceRect((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2, shown.width(),
                            shown.height());
    QPainterPath shape;
    shape.addRoundedRect(target, m_radius, m_radius);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(shape);
    painter->drawImage(target, image, sourceRect);
}
