#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// PNG encoding of a picture with its rows compressed in bands side by side
// on the capture's workers. The file holds the chunks Qt's writer gives the
// picture (size, colour, resolution, texts) and pixel data that decodes to
// the same picture; the same picture always gives the same bytes.
namespace PngWriter {

// Nothing for a pixel format it does not write itself (the caller uses Qt's
// writer then) or when the encoding fails.
std::optional<QByteArray> encode(const QImage &image);

} // namespace PngWriter
