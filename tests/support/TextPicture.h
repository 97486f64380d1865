#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace textpicture {
constexpr int lineHeight = 56;
constexpr int margin = 24;
} // namespace textpicture

// Black lines of text on white, one per entry, each in a band `lineHeight`
// pixels high starting `margin` pixels from the left and top of its band: a
// picture that text recognition reads exactly.
inline QImage textPicture(const QStringList &lines, int width = 640, int pixelSize = 30)
{
    using namespace textpicture;
    QImage image(width, margin * 2 + lineHeight * int(lines.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(margin, margin + i * lineHeight, width - 2 * margin, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    return image;
}
