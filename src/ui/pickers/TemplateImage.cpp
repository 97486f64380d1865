#include "TemplateImage.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

TemplateImage::TemplateImage(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void TemplateImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    update();
}

void TemplateImage::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void TemplateImage::paint(QPainter *painter)
{
    QSvgRenderer renderer(m_source);
    if (!renderer.isValid() || width() <= 0 || height() <= 0)
        return;
    const qreal scale = window() ? window()->devicePixelRatio() : 1.0;
    QImage image(QSize(qCeil(width() * scale), qCeil(height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        renderer.render(&shape, QRectF(0, 0, width(), height()));
        // Keep the shape, take the colour.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(QRectF(0, 0, width(), height()), m_color);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
