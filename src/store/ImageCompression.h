#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// Re-encoding an image to a byte budget: PNG when it fits, else JPEG at
// quality 80 down to 10, the last JPEG when nothing fits. Large images are
// measured on a sample of their rows first, so that encodings that cannot fit
// are never made in full. Pure: safe on any thread.
namespace ImageCompression {

// `offeredPngBytes`: the size of the PNG the image was read from, -1 when it
// was none; it only spares work, the result is the same.
std::optional<QByteArray> compress(const QImage &image, qint64 maxSizeBytes, qint64 offeredPngBytes = -1);

// The encoded size of the image in a format ("png", "jpeg") at a quality (-1:
// the default), estimated from full-width bands of rows spread over its height;
// nothing for an image too small to sample (it is quicker to encode it).
std::optional<qint64> estimatedSize(const QImage &image, const char *format, int quality);

} // namespace ImageCompression
