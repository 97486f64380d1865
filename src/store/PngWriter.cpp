#include "PngWriter.h"

#include "platform/base/Workers.h"

#include <QBuffer>
#include <QImageWriter>
#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
// Rows are compressed in bands of about this many filtered bytes; each band
// starts from the last window of the band before it, as one stream would.
constexpr qsizetype kBandBytes = 1 << 20;
constexpr qsizetype kWindow = 32768;
constexpr qsizetype kIdatBytes = 1 << 18;
// The compression PNG writers use by default.
constexpr int kLevel = 6;
// Longer rows are left to Qt's writer (a row's filter costs are added in 32 bits).
constexpr qsizetype kLongestRow = 1 << 24;

struct Layout {
    int colourType = 0;
    int bytesPerPixel = 0;
};

std::optional<Layout> layoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32: return Layout{2, 3};
    case QImage::Format_ARGB32: return Layout{6, 4};
    default: return std::nullopt;
    }
}

struct Chunk {
    QByteArray type;
    QByteArray data;
};

void appendChunk(QByteArray &out, const QByteArray &type, const char *data, qsizetype size)
{
    uchar length[4];
    qToBigEndian(quint32(size), length);
    out.append(reinterpret_cast<const char *>(length), 4);
    out.append(type);
    out.append(data, size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type.constData()), uInt(type.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef *>(data), uInt(size));
    uchar sum[4];
    qToBigEndian(quint32(crc), sum);
    out.append(reinterpret_cast<const char *>(sum), 4);
}

// The chunks of a PNG file, in order; nothing when it is not one.
std::optional<std::vector<Chunk>> chunksOf(const QByteArray &file)
{
    if (!file.startsWith(QByteArrayView(kSignature, 8)))
        return std::nullopt;
    std::vector<Chunk> chunks;
    qsizetype at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (length > quint32(file.size() - at - 12))
            return std::nullopt;
        chunks.push_back({file.mid(at + 4, 4), file.mid(at + 8, length)});
        at += 12 + qsizetype(length);
    }
    if (at != file.size() || chunks.empty() || chunks.front().type != "IHDR" || chunks.back().type != "IEND")
        return std::nullopt;
    return chunks;
}

// The chunks Qt's writer puts around the pixel data of this picture, taken
// from its encoding of the picture's first row.
struct Frame {
    std::vector<Chunk> before;
    std::vector<Chunk> after;
};

std::optional<Frame> frameOf(const QImage &image, const Layout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image.copy(0, 0, image.width(), 1)))
        return std::nullopt;
    std::optional<std::vector<Chunk>> chunks = chunksOf(bytes);
    if (!chunks)
        return std::nullopt;
    Frame frame;
    bool pixels = false;
    for (Chunk &chunk : *chunks) {
        if (chunk.type == "IDAT")
            pixels = true;
        else
            (pixels ? frame.after : frame.before).push_back(std::move(chunk));
    }
    // Width, height 1, 8 bits a sample, the colour type, no interlacing.
    QByteArray &header = frame.before.front().data;
    if (!pixels || header.size() != 13 || qFromBigEndian<quint32>(header.constData()) != quint32(image.width())
        || qFromBigEndian<quint32>(header.constData() + 4) != 1u || header.at(8) != 8
        || header.at(9) != layout.colourType || header.at(10) != 0 || header.at(11) != 0 || header.at(12) != 0)
        return std::nullopt;
    qToBigEndian(quint32(image.height()), header.data() + 4);
    return frame;
}

// One row in the file's sample order: R, G, B (and A).
void rawRow(const QImage &image, int y, const Layout &layout, uchar *out)
{
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    const int width = image.width();
    if (layout.bytesPerPixel == 3) {
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = uchar(qRed(pixels[x]));
            out[1] = uchar(qGreen(pixels[x]));
            out[2] = uchar(qBlue(pixels[x]));
        }
    } else {
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = uchar(qRed(pixels[x]));
            out[1] = uchar(qGreen(pixels[x]));
            out[2] = uchar(qBlue(pixels[x]));
            out[3] = uchar(qAlpha(pixels[x]));
        }
    }
}

int paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The filtered byte of each filter: none, sub, up, average, Paeth.
template<int Filter>
uchar filtered(int x, int a, int b, int c)
{
    if constexpr (Filter == 0)
        return uchar(x);
    else if constexpr (Filter == 1)
        return uchar(x - a);
    else if constexpr (Filter == 2)
        return uchar(x - b);
    else if constexpr (Filter == 3)
        return uchar(x - ((a + b) >> 1));
    else
        return uchar(x - paeth(a, b, c));
}

int magnitude(uchar v) { return std::abs(int(qint8(v))); }

template<int Filter>
void applyFilter(const uchar *row, const uchar *previous, qsizetype length, int bpp, uchar *out)
{
    for (qsizetype i = 0; i < bpp; ++i)
        out[i] = filtered<Filter>(row[i], 0, previous[i], 0);
    for (qsizetype i = bpp; i < length; ++i)
        out[i] = filtered<Filter>(row[i], row[i - bpp], previous[i], previous[i - bpp]);
}

// Filters a row with the one of PNG's five filters whose bytes, read as
// signed, add up to the least: the usual choice of PNG writers, which leaves
// the compressor the most alike bytes.
void filterRow(const uchar *row, const uchar *previous, qsizetype length, int bpp, uchar *out)
{
    quint32 cost[5] = {};  // rows are at most kLongestRow bytes
    const auto add = [&](int x, int a, int b, int c) {
        cost[0] += magnitude(filtered<0>(x, a, b, c));
        cost[1] += magnitude(filtered<1>(x, a, b, c));
        cost[2] += magnitude(filtered<2>(x, a, b, c));
        cost[3] += magnitude(filtered<3>(x, a, b, c));
        cost[4] += magnitude(filtered<4>(x, a, b, c));
    };
    for (qsizetype i = 0; i < bpp; ++i)
        add(row[i], 0, previous[i], 0);
    for (qsizetype i = bpp; i < length; ++i)
        add(row[i], row[i - bpp], previous[i], previous[i - bpp]);
    const int best = int(std::min_element(cost, cost + 5) - cost);
    out[0] = uchar(best);
    switch (best) {
    case 0: std::memcpy(out + 1, row, size_t(length)); break;
    case 1: applyFilter<1>(row, previous, length, bpp, out + 1); break;
    case 2: applyFilter<2>(row, previous, length, bpp, out + 1); break;
    case 3: applyFilter<3>(row, previous, length, bpp, out + 1); break;
    default: applyFilter<4>(row, previous, length, bpp, out + 1); break;
    }
}

struct Band {
    QByteArray deflated;
    uLong adler = 1;
    qsizetype length = 0;
};

struct Encoding {
    QImage image;
    Layout layout;
    int rowsPerBand = 1;
    int bands = 0;
    std::vector<Band> out;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    bool failed = false;

    // Takes bands until none is left.
    void work()
    {
        for (int band = next.fetch_add(1); band < bands; band = next.fetch_add(1)) {
            const bool ok = compress(band);
            std::lock_guard lock(mutex);
            failed = failed || !ok;
            if (++done == bands)
                finished.notify_all();
        }
    }

    bool compress(int band)
    {
        const qsizetype rowBytes = qsizetype(image.width()) * layout.bytesPerPixel;
        const qsizetype filtered = rowBytes + 1;
        const int first = band * rowsPerBand;
        const int last = std::min(image.height(), first + rowsPerBand);
        // The rows before the band that fill the compressor's window.
        const int lead = std::min<qsizetype>(first, (kWindow + filtered - 1) / filtered);
        const int from = first - lead;

        std::vector<uchar> rows(size_t((last - from) * filtered));
        std::vector<uchar> previous(size_t(rowBytes), 0);
        std::vector<uchar> current(static_cast<size_t>(rowBytes));
        if (from > 0)
            rawRow(image, from - 1, layout, previous.data());
        for (int y = from; y < last; ++y) {
            rawRow(image, y, layout, current.data());
            filterRow(current.data(), previous.data(), rowBytes, layout.bytesPerPixel,
                      rows.data() + size_t((y - from) * filtered));
            std::swap(previous, current);
        }

        const qsizetype leadBytes = lead * filtered;
        const Bytef *input = rows.data() + leadBytes;
        const qsizetype length = qsizetype(rows.size()) - leadBytes;
        z_stream z{};
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
            return false;
        const qsizetype window = std::min(leadBytes, kWindow);
        if (window > 0 && deflateSetDictionary(&z, input - window, uInt(window)) != Z_OK) {
            deflateEnd(&z);
            return false;
        }
        Band &result = out[size_t(band)];
        result.deflated.resize(qsizetype(deflateBound(&z, uLong(length))) + 64);
        z.next_in = const_cast<Bytef *>(input);
        z.avail_in = uInt(length);
        z.next_out = reinterpret_cast<Bytef *>(result.deflated.data());
        z.avail_out = uInt(result.deflated.size());
        const bool end = band == bands - 1;
        const int status = deflate(&z, end ? Z_FINISH : Z_SYNC_FLUSH);
        const bool ok = end ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0 && z.avail_out > 0;
        result.deflated.truncate(qsizetype(z.total_out));
        deflateEnd(&z);
        result.adler = adler32(1, input, uInt(length));
        result.length = length;
        return ok;
    }
};

} // namespace

std::optional<QByteArray> PngWriter::encode(const QImage &image)
{
    const std::optional<Layout> layout = layoutOf(image.format());
    if (!layout || image.isNull() || qsizetype(image.width()) * layout->bytesPerPixel > kLongestRow)
        return std::nullopt;
    const std::optional<Frame> frame = frameOf(image, *layout);
    if (!frame)
        return std::nullopt;

    auto encoding = std::make_shared<Encoding>();
    encoding->image = image;
    encoding->layout = *layout;
    const qsizetype filtered = qsizetype(image.width()) * layout->bytesPerPixel + 1;
    encoding->rowsPerBand = int(std::max<qsizetype>(1, kBandBytes / filtered));
    encoding->bands = (image.height() + encoding->rowsPerBand - 1) / encoding->rowsPerBand;
    encoding->out.resize(size_t(encoding->bands));
    // The calling thread takes bands too, so the encoding never waits for a
    // helper that has not started.
    const int helpers = std::min(encoding->bands, QThread::idealThreadCount()) - 1;
    for (int i = 0; i < helpers; ++i)
        Workers::run(Workers::Pool::Waited, [encoding] { encoding->work(); });
    encoding->work();
    {
        std::unique_lock lock(encoding->mutex);
        encoding->finished.wait(lock, [&] { return encoding->done == encoding->bands; });
        if (encoding->failed)
            return std::nullopt;
    }

    // One zlib stream: its header, the bands, the checksum of all rows.
    QByteArray stream("\x78\x9c", 2);
    uLong adler = 1;
    for (const Band &band : encoding->out) {
        stream.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    uchar sum[4];
    qToBigEndian(quint32(adler), sum);
    stream.append(reinterpret_cast<const char *>(sum), 4);

    QByteArray file(kSignature, 8);
    file.reserve(stream.size() + 1024);
    for (const Chunk &chunk : frame->before)
        appendChunk(file, chunk.type, chunk.data.constData(), chunk.data.size());
    for (qsizetype at = 0; at < stream.size(); at += kIdatBytes)
        appendChunk(file, "IDAT", stream.constData() + at, std::min(kIdatBytes, stream.size() - at));
    for (const Chunk &chunk : frame->after)
        appendChunk(file, chunk.type, chunk.data.constData(), chunk.data.size());
    return file;
}
