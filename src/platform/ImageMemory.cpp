#include "ImageMemory.h"

#include <QImageReader>

#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

struct Mapping {
    void *start = nullptr;
    size_t length = 0;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// The bytes of a line as QImage lays lines out.
qint64 bytesPerLine(QSize size, QImage::Format format)
{
    return (qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

// A blank image of `size` and `format` in anonymous memory on a huge-page
// boundary, advised for huge pages; null when there is none.
QImage blankImage(QSize size, QImage::Format format)
{
    const qint64 lineBytes = bytesPerLine(size, format);
    const size_t length = (size_t(lineBytes) * size_t(size.height()) + kHugePage - 1) / kHugePage * kHugePage;
    void *mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    // Only the aligned part is kept: the rest of the mapping goes back at once.
    const auto base = reinterpret_cast<quintptr>(mapped);
    const quintptr start = (base + kHugePage - 1) / kHugePage * kHugePage;
    if (start > base)
        munmap(mapped, start - base);
    if (const quintptr end = start + length; end < base + length + kHugePage)
        munmap(reinterpret_cast<void *>(end), base + length + kHugePage - end);
    madvise(reinterpret_cast<void *>(start), length, MADV_HUGEPAGE);
    auto *mapping = new Mapping{reinterpret_cast<void *>(start), length};
    QImage image(reinterpret_cast<uchar *>(start), size.width(), size.height(), qsizetype(lineBytes), format, unmap,
                 mapping);
    if (image.isNull())
        unmap(mapping);
    return image;
}

} // namespace

QImage ImageMemory::read(QImageReader &reader)
{
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid)
        return reader.read();
    // Qt checks its limit only when it makes the image itself.
    const qint64 limitMB = QImageReader::allocationLimit();
    const qint64 mostBytes = limitMB > 0 ? limitMB * 1024 * 1024 : qint64(1) << 40;
    const qint64 lineBytes = bytesPerLine(size, format);
    if (lineBytes > mostBytes / size.height() || lineBytes * size.height() < kLargeBytes)
        return reader.read();
    QImage image = blankImage(size, format);
    if (image.isNull())
        return reader.read();
    // Qt reads into an image of the picture's size and format as it is, and
    // makes one of its own otherwise.
    if (!reader.read(&image))
        return {};
    return image;
}
