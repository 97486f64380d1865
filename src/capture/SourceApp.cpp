#include "SourceApp.h"

#include "platform/base/Diagnostics.h"

#include <QBuffer>
#include <QPainter>

std::optional<QByteArray> SourceApp::iconData() const
{
    if (icon.isNull()) {
        Diagnostics::print(QStringLiteral("⚠️ No icon for ") + name);
        return std::nullopt;
    }
    QImage canvas(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, iconSize, iconSize), icon);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !canvas.save(&buffer, "PNG") || png.isEmpty()) {
        Diagnostics::print(QStringLiteral("⚠️ Failed to convert icon to PNG for ") + name);
        return std::nullopt;
    }
    Diagnostics::print(QStringLiteral("✅ Icon data created for ") + name + QStringLiteral(": ")
                       + QString::number(png.size()) + QStringLiteral(" bytes"));
    return png;
}
