#include "ImageResolution.h"

#include <QtEndian>

namespace {

std::optional<QSizeF> pngDotsPerInch(const QByteArray &d)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!d.startsWith(signature))
        return std::nullopt;
    qsizetype pos = 8;
    while (pos + 8 <= d.size()) {
        const quint32 length = qFromBigEndian<quint32>(d.constData() + pos);
        const QByteArray type = d.mid(pos + 4, 4);
        const qsizetype data = pos + 8;
        if (length > quint32(d.size()) || data + qsizetype(length) > d.size())
            return std::nullopt;
        if (type == "IDAT" || type == "IEND")
            return std::nullopt;  // pHYs comes before the image data
        if (type == "pHYs" && length >= 9) {
            const quint32 x = qFromBigEndian<quint32>(d.constData() + data);
            const quint32 y = qFromBigEndian<quint32>(d.constData() + data + 4);
            const quint8 unit = quint8(d[data + 8]);
            if (unit != 1 || x == 0 || y == 0)  // only pixels per metre give a size
                return std::nullopt;
            return QSizeF(x * 0.0254, y * 0.0254);
        }
        pos = data + qsizetype(length) + 4;  // data and CRC
    }
    return std::nullopt;
}

std::optional<QSizeF> tiffDotsPerInch(const QByteArray &d)
{
    if (d.size() < 8)
        return std::nullopt;
    bool little;
    if (d.startsWith(QByteArray("II*\0", 4)))
        little = true;
    else if (d.startsWith(QByteArray("MM\0*", 4)))
        little = false;
    else
        return std::nullopt;
    auto u16 = [&](qsizetype at) -> std::optional<quint32> {
        if (at < 0 || at + 2 > d.size())
            return std::nullopt;
        return little ? qFromLittleEndian<quint16>(d.constData() + at) : qFromBigEndian<quint16>(d.constData() + at);
    };
    auto u32 = [&](qsizetype at) -> std::optional<quint32> {
        if (at < 0 || at + 4 > d.size())
            return std::nullopt;
        return little ? qFromLittleEndian<quint32>(d.constData() + at) : qFromBigEndian<quint32>(d.constData() + at);
    };
    auto rational = [&](qsizetype at) -> std::optional<double> {
        const auto offset = u32(at);
        if (!offset)
            return std::nullopt;
        const auto num = u32(*offset), den = u32(qsizetype(*offset) + 4);
        if (!num || !den || *den == 0)
            return std::nullopt;
        return double(*num) / double(*den);
    };
    const auto ifd = u32(4);
    const auto count = ifd ? u16(*ifd) : std::nullopt;
    if (!count)
        return std::nullopt;
    std::optional<double> x, y;
    quint32 unit = 2;  // inches unless the file says otherwise
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = qsizetype(*ifd) + 2 + qsizetype(i) * 12;
        const auto tag = u16(entry);
        if (!tag)
            return std::nullopt;
        if (*tag == 282)
            x = rational(entry + 8);
        else if (*tag == 283)
            y = rational(entry + 8);
        else if (*tag == 296)
            unit = u16(entry + 8).value_or(2);
    }
    if (!x || !y || *x <= 0 || *y <= 0 || unit == 1)
        return std::nullopt;
    const double perInch = unit == 3 ? 2.54 : 1.0;
    return QSizeF(*x * perInch, *y * perInch);
}

} // namespace

std::optional<QSizeF> ImageResolution::declaredDotsPerInch(const QByteArray &encoded)
{
    std::optional<QSizeF> dpi = pngDotsPerInch(encoded);
    if (!dpi)
        dpi = tiffDotsPerInch(encoded);
    // 96 dpi is what X11 and Qt stamp on every image by default: it says
    // "ordinary screen pixels", as no declaration does.
    auto isScreenDefault = [](double v) { return qAbs(v - 96.0) < 1.0; };
    if (dpi && isScreenDefault(dpi->width()) && isScreenDefault(dpi->height()))
        return std::nullopt;
    return dpi;
}

QSize ImageResolution::pointSize(const QSize &pixels, const std::optional<QSizeF> &dotsPerInch)
{
    if (!dotsPerInch || dotsPerInch->width() <= 0 || dotsPerInch->height() <= 0)
        return pixels;
    // Resolutions are stored in whole dots per metre, so 144 dpi may come back
    // as 143.99 or 144.02: a hair's breadth below a whole point counts as it.
    auto points = [](int px, double dpi) { return int(px * 72.0 / dpi + 0.05); };
    return QSize(points(pixels.width(), dotsPerInch->width()), points(pixels.height(), dotsPerInch->height()));
}
