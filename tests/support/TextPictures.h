#pragma once

// Pictures of text as people copy them (documents, dark editors, terminals,
// coloured banners), drawn with QPainter, and how many of their words a
// recognition read back. Shared by the recognition tests and benchmark.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace textpictures {

// The two faces: DejaVu Sans (fonts-dejavu-core) and the program's own
// rounded UI font, Fredoka, loaded from its file (QB_FREDOKA_FONT_FILE).
inline QFont font(const QString &family, int pixelSize)
{
#ifdef QB_FREDOKA_FONT_FILE
    static const bool fredokaLoaded =
        QFontDatabase::addApplicationFont(QStringLiteral(QB_FREDOKA_FONT_FILE)) >= 0;
    Q_UNUSED(fredokaLoaded);
#endif
    QFont f(family);
    f.setPixelSize(pixelSize);
    return f;
}

// Whether `family` is the face Qt draws with (not a fallback).
inline bool fontAvailable(const QString &family)
{
    return QFontInfo(font(family, 20)).family() == family;
}

struct Ground {
    const char *name;
    QColor ink;
    QColor paper;
};

// Dark on light and light on dark, on grey and on colour.
inline const QList<Ground> &grounds()
{
    static const QList<Ground> all{
        {"dark on white", QColor(0x1E, 0x1E, 0x1E), QColor(Qt::white)},
        {"white on slate", QColor(Qt::white), QColor(0x22, 0x31, 0x3F)},
        {"grey on black terminal", QColor(0xD4, 0xD4, 0xD4), QColor(0x1E, 0x1E, 0x1E)},
        {"white on blue", QColor(Qt::white), QColor(0x1F, 0x4F, 0xD8)},
        {"dark on yellow", QColor(0x20, 0x20, 0x20), QColor(0xFF, 0xD8, 0x4D)},
    };
    return all;
}

inline const QList<int> &pixelSizes()
{
    static const QList<int> sizes{14, 20, 36};
    return sizes;
}

inline const QStringList &families()
{
    static const QStringList names{QStringLiteral("DejaVu Sans"), QStringLiteral("Fredoka")};
    return names;
}

// The lines a picture shows.
inline const QStringList &sampleLines()
{
    static const QStringList lines{
        QStringLiteral("Quarterly results"),
        QStringLiteral("Revenue up 12% on last year"),
        QStringLiteral("Deploy the build to staging tonight"),
    };
    return lines;
}

// `lines` in `ink` on `paper`, left-aligned with a margin, one line every
// 1.6 times the pixel size.
inline QImage draw(const QStringList &lines, const QFont &face, QColor ink, QColor paper)
{
    const QFontMetrics metrics(face);
    const int margin = qMax(16, face.pixelSize());
    const int step = face.pixelSize() * 16 / 10;
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    QImage image(width + 2 * margin, step * int(lines.size()) + 2 * margin, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(face);
    painter.setPen(ink);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(margin, margin + i * step, width, step), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    return image;
}

// Two pictures one above the other, as a light page with a dark bar below.
inline QImage stacked(const QImage &top, const QImage &bottom)
{
    QImage image(qMax(top.width(), bottom.width()), top.height() + bottom.height(), QImage::Format_RGB32);
    image.fill(top.pixel(0, 0));
    QPainter painter(&image);
    painter.fillRect(QRect(0, top.height(), image.width(), bottom.height()), QColor(bottom.pixel(0, 0)));
    painter.drawImage(0, 0, top);
    painter.drawImage(0, top.height(), bottom);
    return image;
}

// Writing seen in a mirror: `text` in white on blue, flipped left to right.
inline QImage mirroredWriting(const QString &text, int pixelSize = 40)
{
    const QFont face = font(QStringLiteral("DejaVu Sans"), pixelSize);
    QImage image(QFontMetrics(face).horizontalAdvance(text) + 4 * pixelSize, 3 * pixelSize, QImage::Format_RGB32);
    image.fill(QColor(0x1F, 0x4F, 0xD8));
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::white);
    painter.translate(image.width(), 0);
    painter.scale(-1, 1);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// A row of pictograms (umbrella, snowman, star, knight, …) in black on white.
inline QImage symbolRow(int pixelSize = 36)
{
    const QString symbols = QStringLiteral("☂ ☃ ★ ♞ ✈ ☎ ♫ ⚙");
    const QFont face = font(QStringLiteral("DejaVu Sans"), pixelSize);
    QImage image(QFontMetrics(face).horizontalAdvance(symbols) + 4 * pixelSize, 3 * pixelSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, symbols);
    return image;
}

// A photo of a brick wall: bricks of random reds in rows on grey mortar, with
// grain; the same picture for the same seed. Text recognition reads marks in
// some of them ("=", ":", "|") with confidence.
inline QImage brickWall(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(190, 185, 175));
    QPainter painter(&image);
    const int brickHeight = 18 + int(random.bounded(8)), brickWidth = 2 * brickHeight + 6;
    for (int row = 0; row * (brickHeight + 4) < size.height(); ++row) {
        for (int x = (row % 2) * -brickWidth / 2; x < size.width(); x += brickWidth + 4) {
            const int red = 140 + int(random.bounded(50));
            const int green = 60 + int(random.bounded(30));
            const int blue = 40 + int(random.bounded(20));
            painter.fillRect(QRect(x, row * (brickHeight + 4), brickWidth, brickHeight), QColor(red, green, blue));
        }
    }
    painter.end();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int grain = int(random.bounded(41)) - 20;
            image.setPixel(x, y, qRgb(qBound(0, c.red() + grain, 255), qBound(0, c.green() + grain, 255),
                                      qBound(0, c.blue() + grain, 255)));
        }
    return image;
}

// The picture as PNG bytes, as a program puts it on the clipboard.
inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QStringList words(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// The share of the expected words read exactly (each read word counts once).
inline double wordAccuracy(const QStringList &expectedLines, const QString &read)
{
    const QStringList expected = words(expectedLines.join(u' '));
    QStringList found = words(read);
    int matched = 0;
    for (const QString &word : expected) {
        const auto it = std::find(found.begin(), found.end(), word);
        if (it != found.end()) {
            ++matched;
            found.erase(it);
        }
    }
    return expected.isEmpty() ? 1.0 : double(matched) / double(expected.size());
}

} // namespace textpictures

// The line grid of textPicture(), which tests read lines back by.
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
