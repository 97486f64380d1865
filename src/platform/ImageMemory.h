#pragma once

#include <QImage>

class QImageReader;

// Where large decoded pictures live.
namespace ImageMemory {

// Pictures whose pixels take at least this many bytes are read into a
// mapping of their own that the system may back with huge pages: a 4K
// screen shot (33 MB) is then faulted in some 17 times instead of some 8,100
// times, which on a virtual machine took longer than decoding it.
inline constexpr qint64 kLargeBytes = qint64(4) << 20;

// reader.read(), for a large picture into such a mapping (given back when
// the last copy of the image goes). Qt's allocation limit holds as for
// reader.read(): a picture over it is not read.
QImage read(QImageReader &reader);

} // namespace ImageMemory
