#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <optional>

// The resolution an encoded image declares, to report its size in points
// (1/72 inch) as the history shows it.
namespace ImageResolution {

// Dots per inch from a PNG's pHYs chunk or a TIFF's resolution tags; nothing
// when the file declares none, declares the screen default of 96 dpi, or is
// of another kind.
std::optional<QSizeF> declaredDotsPerInch(const QByteArray &encoded);

// The size in points, each side truncated to a whole number: pixels at the
// declared resolution, one point per pixel when none is declared.
QSize pointSize(const QSize &pixels, const std::optional<QSizeF> &dotsPerInch);

} // namespace ImageResolution
