#include "IndexSearch.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <new>

// Named, not anonymous: the sources of a library are compiled in batches.
namespace IndexSearchParts {

using namespace FuzzySearch;

qsizetype unitBytes(bool ascii) { return ascii ? 1 : 2; }

// Memory handed out in blocks, never given back one piece at a time: the
// texts and field values of every clip lie packed one after the other. A
// block other than the one being filled can be let go and put back (packing).
class Arena
{
public:
    // A copy of `bytes` bytes (none for 0), aligned for a FieldValue.
    const char *put(const char *data, qsizetype bytes)
    {
        if (bytes <= 0)
            return nullptr;
        const qsizetype rounded = (bytes + 7) & ~qsizetype(7);
        if (rounded > m_left) {
            // A long text gets a block of its own, the current one is kept.
            if (rounded > blockBytes / 4) {
                char *own = add(rounded);
                return static_cast<const char *>(std::memcpy(own, data, size_t(bytes)));
            }
            m_at = add(blockBytes);
            m_current = m_blocks.size() - 1;
            m_left = blockBytes;
        }
        char *out = m_at;
        std::memcpy(out, data, size_t(bytes));
        m_at += rounded;
        m_left -= rounded;
        return out;
    }
    qint64 heldBytes() const { return m_held; }

    size_t blockCount() const { return m_blocks.size(); }
    const char *block(size_t i) const { return m_blocks[i].get(); }
    qsizetype blockSize(size_t i) const { return m_sizes[i]; }
    // The block being filled stays in the clear.
    bool isFilled(size_t i) const { return i == m_current; }
    void letGo(size_t i)
    {
        m_blocks[i].reset();
        m_held -= m_sizes[i];
    }
    void putBack(size_t i, std::unique_ptr<char[]> data)
    {
        m_blocks[i] = std::move(data);
        m_held += m_sizes[i];
    }

private:
    static constexpr qsizetype blockBytes = qsizetype(256) << 10;
    char *add(qsizetype bytes)
    {
        m_blocks.push_back(std::make_unique<char[]>(size_t(bytes)));
        m_sizes.push_back(bytes);
        m_held += bytes;
        return m_blocks.back().get();
    }
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<qsizetype> m_sizes;
    size_t m_current = size_t(-1);
    char *m_at = nullptr;
    qsizetype m_left = 0;
    qint64 m_held = 0;
};

// While packed, a row's pointers into a packed block hold the block and the
// offset in it, marked by the top bit (no address of this process has it).
constexpr quintptr packedMark = quintptr(1) << 63;
template <typename T>
bool isPackedPointer(T *p)
{
    return quintptr(p) & packedMark;
}
bool isPackedRow(const Row &r) { return isPackedPointer(r.main) || isPackedPointer(r.preview) || isPackedPointer(r.fields); }

// A new layout for each arena: a pack is taken only by the layout it read.
quint64 newLayout()
{
    static std::atomic<quint64> last = 0;
    return ++last;
}

struct Slot {
    Row row;  // not present: no clip
    ClipboardType type = ClipboardType::plainText;
};

qsizetype mainBytes(const Row &r) { return r.mainUnits * unitBytes(r.flags & Row::MainAscii); }

// The preview is a copy of its own, not a part of the full text.
bool ownPreview(const Row &r)
{
    return r.previewUnits > 0 && !(r.main && r.preview >= r.main && r.preview < r.main + mainBytes(r));
}

qint64 bytesOf(const Row &r)
{
    qint64 bytes = mainBytes(r) + qint64(r.fieldCount * sizeof(FieldValue));
    if (ownPreview(r))
        bytes += r.previewUnits * unitBytes(r.flags & Row::PreviewAscii);
    return bytes;
}

// A row's texts and values copied into `arena`.
Row copied(const Row &from, Arena &arena)
{
    Row r = from;
    r.main = arena.put(from.main, mainBytes(from));
    if (ownPreview(from))
        r.preview = arena.put(from.preview, from.previewUnits * unitBytes(from.flags & Row::PreviewAscii));
    else
        r.preview = r.main && from.previewUnits > 0 ? r.main + (from.preview - from.main) : nullptr;
    r.fields = reinterpret_cast<const FieldValue *>(
        arena.put(reinterpret_cast<const char *>(from.fields), qsizetype(from.fieldCount * sizeof(FieldValue))));
    return r;
}

// The texts of a row whose content is not held, made of `content` (none:
// it could not be read, and counts as empty, as the clip would give it).
ClipTexts textsOf(const Slot &s, std::optional<QByteArrayView> content)
{
    ClipTexts texts;
    const std::optional<FoldedText> main = foldContent(s.type, content.value_or(QByteArrayView("")));
    if (main)
        texts.main = *main;
    placePreview(texts, main.has_value(), FoldedText::fromText(s.row.previewView().toString()));
    return texts;
}

// What an IndexSearch holds.
struct State {
    using ReadContents = IndexSearch::ReadContents;

    std::vector<Slot> slots;
    ValueTable values;
    Arena arena;
    qint64 live = 0;  // bytes of the rows held in the arena
    qint64 dead = 0;  // bytes of rows let go since
    quint64 layout = newLayout();
    bool packing = false;  // a pack reads the blocks: they stay where they are
    std::shared_ptr<const IndexSearch::Packed> packed;
    // Rows let go while packed: their field values are given back once unpacked.
    std::vector<Row> released;

    void release(Slot &s)
    {
        if (!s.row.present)
            return;
        if (isPackedRow(s.row)) {
            released.push_back(s.row);
        } else {
            for (quint32 i = 0; i < s.row.fieldCount; ++i)
                values.release(s.row.fields[i].value);
        }
        const qint64 bytes = bytesOf(s.row);
        live -= bytes;
        dead += bytes;
        s = Slot();
    }
    // Copies every row into a new arena once most of the old one is let go.
    void compactIfWasteful()
    {
        if (dead < (qint64(8) << 20) || dead < live || packing || packed)
            return;
        Arena fresh;
        for (Slot &s : slots)
            if (s.row.present)
                s.row = copied(s.row, fresh);
        arena = std::move(fresh);
        layout = newLayout();
        dead = 0;
    }
    // Reads the contents of the slots at `positions` of `list`, in batches,
    // for `use(position, texts)`.
    void readTexts(const std::vector<qsizetype> &positions, const std::vector<quint32> &list,
                   const std::function<qint64(quint32)> &storeRow, const ReadContents &read,
                   const std::function<void(qsizetype, const Slot &, const ClipTexts &)> &use) const
    {
        constexpr size_t batch = 32;
        for (size_t from = 0; from < positions.size(); from += batch) {
            const size_t to = std::min(positions.size(), from + batch);
            QList<std::pair<qint64, qsizetype>> rows;
            std::vector<std::optional<QByteArray>> contents(to - from);
            for (size_t i = from; i < to; ++i)
                rows.append({storeRow(list[size_t(positions[i])]), qsizetype(i - from)});
            try {
                read(rows, [&](qsizetype i, QByteArrayView bytes) { contents[size_t(i)] = bytes.toByteArray(); });
            } catch (...) {
                // What could not be read counts as empty.
            }
            for (size_t i = from; i < to; ++i) {
                const Slot &s = slots[list[size_t(positions[i])]];
                const std::optional<QByteArray> &bytes = contents[i - from];
                use(positions[i], s, textsOf(s, bytes ? std::optional<QByteArrayView>(*bytes) : std::nullopt));
            }
        }
    }
};

} // namespace IndexSearchParts

struct IndexSearch::Private : IndexSearchParts::State {
};

struct IndexSearch::PackSource {
    struct Block {
        size_t index;
        const char *data;
        qsizetype bytes;
    };
    quint64 layout = 0;
    std::vector<Block> blocks;
};

struct IndexSearch::Packed {
    struct Piece {
        size_t block;
        qsizetype clearBytes;
        qsizetype bytes;
        std::unique_ptr<char[]> data;
    };
    quint64 layout = 0;
    std::vector<Piece> pieces;
    qint64 bytes = 0;
    qint64 clearBytes = 0;
};

struct IndexSearch::Unpacked {
    std::vector<std::unique_ptr<char[]>> blocks;  // by piece
};

IndexSearch::IndexSearch() : d(std::make_unique<Private>()) {}
IndexSearch::~IndexSearch() = default;
IndexSearch::IndexSearch(IndexSearch &&) noexcept = default;
IndexSearch &IndexSearch::operator=(IndexSearch &&) noexcept = default;

void IndexSearch::set(quint32 slot, ClipboardType type, const StoreReader::SearchRow &row)
{
    using namespace IndexSearchParts;
    if (slot >= d->slots.size())
        d->slots.resize(size_t(slot) + 1);
    d->release(d->slots[slot]);

    // The other searched fields, in scoring order, empty ones left out.
    std::vector<FieldValue> fields;
    auto one = [&](MatchField field, const std::optional<QByteArrayView> &value) {
        if (value && !value->isEmpty())
            fields.push_back({field, d->values.acquire(QString::fromUtf8(*value))});
    };
    auto many = [&](MatchField field, const std::optional<QByteArrayView> &json) {
        if (!json || json->isEmpty() || *json == "[]")
            return;
        for (const QJsonValue &value : QJsonDocument::fromJson(json->toByteArray()).array())
            if (const QString text = value.toString(); !text.isEmpty())
                fields.push_back({field, d->values.acquire(text)});
    };
    one(MatchField::sourceAppName, row.sourceAppName);
    one(MatchField::sourceFileName, row.sourceFileName);
    one(MatchField::fileExtension, row.fileExtension);
    many(MatchField::tags, row.tagsJson);
    one(MatchField::imageTextContent, row.imageTextContent);
    many(MatchField::ocrDetectedColors, row.ocrDetectedColors);
    many(MatchField::ocrDetectedURLs, row.ocrDetectedURLs);
    one(MatchField::ocrCodeLanguage, row.ocrCodeLanguage);

    FoldedText preview = FoldedText::fromUtf8(row.preview).value_or(FoldedText());
    ClipTexts texts;
    bool kept = true;
    if (type == ClipboardType::image) {
        placePreview(texts, false, std::move(preview));
    } else if (row.content) {
        std::optional<FoldedText> main = foldContent(type, *row.content);
        if (main)
            texts.main = std::move(*main);
        placePreview(texts, main.has_value(), std::move(preview));
    } else {
        // Too long to hold: the preview alone, the text read by each search.
        kept = false;
        texts.ownPreview = std::move(preview);
    }
    Slot s;
    s.type = type;
    s.row = copied(Row::of(texts, fields.data(), quint32(fields.size()), kept), d->arena);
    d->live += bytesOf(s.row);
    d->slots[slot] = s;
    d->compactIfWasteful();
}

void IndexSearch::remove(quint32 slot)
{
    if (slot < d->slots.size())
        d->release(d->slots[slot]);
}

void IndexSearch::clear() { *d = Private(); }

bool IndexSearch::holds(quint32 slot) const { return slot < d->slots.size() && d->slots[slot].row.present; }

void IndexSearch::reserve(quint32 slots) { d->slots.reserve(size_t(slots) + slots / 16 + 64); }

std::vector<FuzzySearch::ScoredHit> IndexSearch::search(const FuzzySearch::Query &query, const std::vector<quint32> &list,
                                           const std::function<qint64(quint32)> &storeRow,
                                           const ReadContents &read) const
{
    using namespace IndexSearchParts;
    if (d->packed)
        return {};
    static const Row none;
    const std::vector<qint64> valueScores = d->values.scoresForWeight5(query);
    auto rowAt = [&](qsizetype i) -> const Row & {
        const quint32 slot = list[size_t(i)];
        return slot < d->slots.size() ? d->slots[slot].row : none;
    };
    std::vector<ScoredHit> hits = scoreKeptRows(qsizetype(list.size()), rowAt, query, valueScores);

    // Clips whose text is not held are read again.
    std::vector<qsizetype> unkept;
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i) {
        const Row &r = rowAt(i);
        if (r.present && !(r.flags & Row::Kept))
            unkept.push_back(i);
    }
    if (!unkept.empty()) {
        d->readTexts(unkept, list, storeRow, read, [&](qsizetype position, const Slot &s, const ClipTexts &texts) {
            const qint64 total = scoreRow(Row::of(texts, s.row.fields, s.row.fieldCount, true), query, valueScores);
            if (total >= 1)
                hits.push_back({total, position});
        });
        // Back into list order before sorting, so that ties keep it.
        std::sort(hits.begin(), hits.end(), [](const ScoredHit &a, const ScoredHit &b) { return a.position < b.position; });
    }
    sortByScore(hits);
    return hits;
}

QList<FuzzySearchResult::MatchRange> IndexSearch::matchRanges(const FuzzySearch::Query &query, quint32 slot, qint64 storeRow,
                                                              const ReadContents &read) const
{
    using namespace IndexSearchParts;
    if (!holds(slot) || d->packed)
        return {};
    const Slot &s = d->slots[slot];
    if (s.row.flags & Row::Kept)
        return rangesOf(s.row, query, d->values);
    QList<FuzzySearchResult::MatchRange> out;
    d->readTexts({0}, {slot}, [storeRow](quint32) { return storeRow; }, read,
                 [&](qsizetype, const Slot &held, const ClipTexts &texts) {
                     out = rangesOf(Row::of(texts, held.row.fields, held.row.fieldCount, true), query, d->values);
                 });
    return out;
}

qint64 IndexSearch::memoryBytes() const
{
    return d->arena.heldBytes() + packedBytes() + d->values.memoryBytes()
           + qint64(d->slots.capacity() * sizeof(IndexSearchParts::Slot));
}

// ---- packing ----

namespace IndexSearchParts {

// Fast over text that repeats little, still a good deal smaller than LZ4's.
constexpr int packLevel = 1;

// The row with each pointer into a block of `ranges` (sorted by address)
// marked with the block and its offset.
template <typename T>
T *marked(T *p, const std::vector<std::pair<const char *, std::pair<size_t, qsizetype>>> &ranges)
{
    if (!p)
        return p;
    const char *at = reinterpret_cast<const char *>(p);
    auto it = std::upper_bound(ranges.cbegin(), ranges.cend(), at,
                               [](const char *a, const auto &range) { return a < range.first; });
    if (it == ranges.cbegin())
        return p;
    --it;
    const qsizetype offset = at - it->first;
    if (offset >= it->second.second)
        return p;
    return reinterpret_cast<T *>(packedMark | (quintptr(it->second.first) << 32) | quintptr(offset));
}

template <typename T>
T *unmarked(T *p, const Arena &arena)
{
    if (!isPackedPointer(p))
        return p;
    const quintptr bits = quintptr(p) & ~packedMark;
    return reinterpret_cast<T *>(arena.block(size_t(bits >> 32)) + qsizetype(bits & 0xffffffffu));
}

} // namespace IndexSearchParts

std::shared_ptr<const IndexSearch::PackSource> IndexSearch::startPacking()
{
    if (d->packing || d->packed)
        return nullptr;
    auto source = std::make_shared<PackSource>();
    source->layout = d->layout;
    for (size_t i = 0; i < d->arena.blockCount(); ++i)
        if (!d->arena.isFilled(i) && d->arena.block(i))
            source->blocks.push_back({i, d->arena.block(i), d->arena.blockSize(i)});
    if (source->blocks.empty())
        return nullptr;
    d->packing = true;
    return source;
}

std::shared_ptr<const IndexSearch::Packed> IndexSearch::pack(const PackSource &source,
                                                             const std::atomic<bool> &cancelled)
{
    using namespace IndexSearchParts;
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx *)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!context)
        return nullptr;
    auto packed = std::make_shared<Packed>();
    packed->layout = source.layout;
    std::vector<char> out;
    try {
        for (const PackSource::Block &b : source.blocks) {
            if (cancelled.load(std::memory_order_relaxed))
                return nullptr;
            out.resize(ZSTD_compressBound(size_t(b.bytes)));
            const size_t made = ZSTD_compressCCtx(context.get(), out.data(), out.size(), b.data, size_t(b.bytes), packLevel);
            if (ZSTD_isError(made))
                return nullptr;
            Packed::Piece piece{b.index, b.bytes, qsizetype(made), std::make_unique<char[]>(made)};
            std::memcpy(piece.data.get(), out.data(), made);
            packed->bytes += qint64(made);
            packed->clearBytes += b.bytes;
            packed->pieces.push_back(std::move(piece));
        }
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    return packed;
}

bool IndexSearch::takePacked(const std::shared_ptr<const Packed> &packed)
{
    using namespace IndexSearchParts;
    d->packing = false;
    if (!packed || d->packed || packed->layout != d->layout)
        return false;
    std::vector<std::pair<const char *, std::pair<size_t, qsizetype>>> ranges;
    ranges.reserve(packed->pieces.size());
    for (const Packed::Piece &p : packed->pieces)
        ranges.push_back({d->arena.block(p.block), {p.block, p.clearBytes}});
    std::sort(ranges.begin(), ranges.end());
    for (Slot &s : d->slots) {
        if (!s.row.present)
            continue;
        s.row.main = marked(s.row.main, ranges);
        s.row.preview = marked(s.row.preview, ranges);
        s.row.fields = marked(s.row.fields, ranges);
    }
    for (const Packed::Piece &p : packed->pieces)
        d->arena.letGo(p.block);
    d->packed = packed;
    return true;
}

void IndexSearch::dropPacking() { d->packing = false; }

bool IndexSearch::isPacked() const { return d->packed != nullptr; }

std::shared_ptr<const IndexSearch::Packed> IndexSearch::packed() const { return d->packed; }

std::shared_ptr<IndexSearch::Unpacked> IndexSearch::unpack(const Packed &packed, const std::atomic<bool> &cancelled)
{
    auto unpacked = std::make_shared<Unpacked>();
    unpacked->blocks.resize(packed.pieces.size());
    std::atomic<bool> failed = false;
    SearchThreads::forEachPiece(qsizetype(packed.pieces.size()), [&](qsizetype i) {
        if (failed.load(std::memory_order_relaxed) || cancelled.load(std::memory_order_relaxed))
            return;
        const Packed::Piece &piece = packed.pieces[size_t(i)];
        std::unique_ptr<char[]> clear(new (std::nothrow) char[size_t(piece.clearBytes)]);
        thread_local std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
        if (!clear || !context) {
            failed = true;
            return;
        }
        const size_t made = ZSTD_decompressDCtx(context.get(), clear.get(), size_t(piece.clearBytes), piece.data.get(),
                                                size_t(piece.bytes));
        if (ZSTD_isError(made) || qsizetype(made) != piece.clearBytes) {
            failed = true;
            return;
        }
        unpacked->blocks[size_t(i)] = std::move(clear);
    });
    if (failed || cancelled)
        return nullptr;
    return unpacked;
}

bool IndexSearch::takeUnpacked(const std::shared_ptr<const Packed> &from, Unpacked &unpacked)
{
    using namespace IndexSearchParts;
    if (!d->packed || d->packed != from || unpacked.blocks.size() != from->pieces.size())
        return false;
    for (size_t i = 0; i < from->pieces.size(); ++i)
        d->arena.putBack(from->pieces[i].block, std::move(unpacked.blocks[i]));
    auto unmark = [&](Row &r) {
        r.main = unmarked(r.main, d->arena);
        r.preview = unmarked(r.preview, d->arena);
        r.fields = unmarked(r.fields, d->arena);
    };
    for (Slot &s : d->slots)
        if (s.row.present)
            unmark(s.row);
    for (Row &r : std::exchange(d->released, {})) {
        unmark(r);
        for (quint32 i = 0; i < r.fieldCount; ++i)
            d->values.release(r.fields[i].value);
    }
    d->packed.reset();
    d->compactIfWasteful();
    return true;
}

qint64 IndexSearch::packedBytes() const { return d->packed ? d->packed->bytes : 0; }

qint64 IndexSearch::packedClearBytes() const { return d->packed ? d->packed->clearBytes : 0; }
