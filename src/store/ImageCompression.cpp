#include "ImageCompression.h"

#include "PngWriter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <cstring>

namespace {

// Sixteen bands of sixteen rows: the blocks of JPEG stay whole, and what
// PNG's row filters and its compressor see is much like the whole.
constexpr int kBands = 16;
constexpr int kBandRows = 16;
constexpr qint64 kSampledFromPixels = 1'000'000;

// An estimate above the budget by this factor is taken as "cannot fit".
// Samples measure within a few per cent; the margin keeps any encoding that
// may fit from being passed over.
constexpr double kPngMargin = 1.5;
constexpr double kJpegMargin = 1.25;

std::optional<QByteArray> encode(const QImage &image, const char *format, int quality)
{
    if (quality < 0 && std::strcmp(format, "png") == 0) {
        if (std::optional<QByteArray> png = PngWriter::encode(image))
            return png;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

// The bands of rows that stand for the whole image, and how many times
// larger the whole is.
struct Sample {
    QImage image;
    double scale = 0;
};

std::optional<Sample> sampleOf(const QImage &image)
{
    const int rows = kBands * kBandRows;
    if (qint64(image.width()) * image.height() < kSampledFromPixels || image.height() < 4 * rows)
        return std::nullopt;
    Sample sample;
    sample.image = QImage(image.width(), rows, image.format());
    if (sample.image.isNull())
        return std::nullopt;
    sample.image.setColorTable(image.colorTable());
    const qsizetype lineBytes = qMin(image.bytesPerLine(), sample.image.bytesPerLine());
    for (int band = 0; band < kBands; ++band) {
        // Band starts on a multiple of 16 rows, as the JPEG blocks of the whole do.
        const int top = (image.height() - kBandRows) * band / (kBands - 1) / kBandRows * kBandRows;
        for (int r = 0; r < kBandRows; ++r)
            std::memcpy(sample.image.scanLine(band * kBandRows + r), image.constScanLine(top + r), lineBytes);
    }
    sample.scale = double(image.height()) / rows;
    return sample;
}

std::optional<qint64> estimate(const Sample &sample, const char *format, int quality)
{
    const std::optional<QByteArray> bytes = encode(sample.image, format, quality);
    if (!bytes)
        return std::nullopt;
    return qint64(double(bytes->size()) * sample.scale);
}

bool cannotFit(const std::optional<Sample> &sample, const char *format, int quality, qint64 budget, double margin)
{
    if (!sample)
        return false;
    const std::optional<qint64> size = estimate(*sample, format, quality);
    return size && double(*size) > double(budget) * margin;
}

// The picture without the texts its file carried (comments, authors,
// times): only its pixels, resolution and colour space are kept. Shares the
// pixels.
QImage withoutTexts(const QImage &image)
{
    if (image.textKeys().isEmpty())
        return image;
    QImage plain(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    plain.setColorTable(image.colorTable());
    plain.setDotsPerMeterX(image.dotsPerMeterX());
    plain.setDotsPerMeterY(image.dotsPerMeterY());
    plain.setOffset(image.offset());
    plain.setColorSpace(image.colorSpace());
    return plain;
}

} // namespace

std::optional<qint64> ImageCompression::estimatedSize(const QImage &image, const char *format, int quality)
{
    const std::optional<Sample> sample = sampleOf(image);
    if (!sample)
        return std::nullopt;
    return estimate(*sample, format, quality);
}

std::optional<QByteArray> ImageCompression::compress(const QImage &picture, qint64 maxSizeBytes, qint64 offeredPngBytes)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage image = withoutTexts(picture);
    // A picture its owner offered as a PNG within the budget is encoded as
    // PNG without measuring a sample first: that PNG most likely fits.
    const bool pngLikelyFits = offeredPngBytes >= 0 && offeredPngBytes <= maxSizeBytes;
    std::optional<Sample> sample = pngLikelyFits ? std::nullopt : sampleOf(image);
    if (pngLikelyFits || !cannotFit(sample, "png", -1, maxSizeBytes, kPngMargin)) {
        if (auto png = encode(image, "png", -1); png && png->size() <= maxSizeBytes)
            return png;
    }
    if (pngLikelyFits)
        sample = sampleOf(image);  // for the JPEG qualities

    // JPEG has no transparency: flatten onto white first.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    std::optional<Sample> opaqueSample;
    if (sample)
        opaqueSample = image.hasAlphaChannel() ? sampleOf(opaque) : sample;
    std::optional<QByteArray> last;
    for (int tenths = 8; tenths >= 1; --tenths) {
        // The lowest quality is made in any case: it is the answer when nothing fits.
        if (tenths > 1 && cannotFit(opaqueSample, "jpeg", tenths * 10, maxSizeBytes, kJpegMargin))
            continue;
        last = encode(opaque, "jpeg", tenths * 10);
        if (last && last->size() <= maxSizeBytes)
            return last;
    }
    return last;
}
