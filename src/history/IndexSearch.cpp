#include "IndexSearch.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <zstd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <numeric>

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
    // Room for `bytes` bytes (none for 0), aligned for a FieldValue.
    char *take(qsizetype bytes)
    {
        if (bytes <= 0)
            return nullptr;
        const qsizetype rounded = (bytes + 7) & ~qsizetype(7);
        if (rounded > m_left) {
            // A long record gets a block of its own, the current one is kept.
            if (rounded > blockBytes / 4)
                return add(rounded);
            m_at = add(blockBytes);
            m_current = m_blocks.size() - 1;
            m_left = blockBytes;
        }
        char *out = m_at;
        m_at += rounded;
        m_left -= rounded;
        return out;
    }
    qint64 heldBytes() const { return m_held; }
    // Keeps the indices of another arena's `count` blocks unused, so that
    // what refers to them by index (packed blocks) stays valid.
    void skipBlocks(size_t count)
    {
        m_blocks.resize(m_blocks.size() + count);
        m_sizes.resize(m_sizes.size() + count, 0);
    }

    size_t blockCount() const { return m_blocks.size(); }
    const char *block(size_t i) const { return m_blocks[i].get(); }
    qsizetype blockSize(size_t i) const { return m_sizes[i]; }
    // The block being filled stays in the clear.
    bool isFilled(size_t i) const { return i == m_current; }
    // Blocks in the clear other than the one being filled.
    size_t fullClearBlocks() const { return m_clear - (m_current < m_blocks.size() ? 1 : 0); }
    void letGo(size_t i)
    {
        m_blocks[i].reset();
        m_held -= m_sizes[i];
        --m_clear;
    }

private:
    static constexpr qsizetype blockBytes = qsizetype(256) << 10;
    char *add(qsizetype bytes)
    {
        m_blocks.push_back(std::make_unique<char[]>(size_t(bytes)));
        m_sizes.push_back(bytes);
        m_held += bytes;
        ++m_clear;
        return m_blocks.back().get();
    }
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<qsizetype> m_sizes;
    size_t m_current = size_t(-1);
    char *m_at = nullptr;
    qsizetype m_left = 0;
    qint64 m_held = 0;
    size_t m_clear = 0;
};

// A full block compressed whole.
struct PackedBlock {
    quint64 id = 0;  // never used again: what a thread decompressed is known by it
    qsizetype clearBytes = 0;
    qsizetype bytes = 0;
    std::unique_ptr<char[]> data;
};

quint64 newPackedBlockId()
{
    static std::atomic<quint64> last = 0;
    return ++last;
}

// The packed blocks a thread decompressed last, in buffers it keeps and
// reuses (warm in its cache, no fresh pages). Enough of them for the texts
// and values of one row, which can lie in three blocks.
class BlockCache
{
public:
    // `block` in the clear, until three other blocks were asked for; null
    // when it cannot be decompressed.
    const char *clear(const PackedBlock &block, const std::function<bool()> &hook)
    {
        Entry *oldest = &m_entries[0];
        for (Entry &e : m_entries) {
            if (e.id == block.id) {
                e.used = ++m_clock;
                return e.data.get();
            }
            if (e.used < oldest->used)
                oldest = &e;
        }
        oldest->id = 0;
        if (oldest->capacity < block.clearBytes) {
            oldest->data.reset(new (std::nothrow) char[size_t(block.clearBytes)]);
            oldest->capacity = oldest->data ? block.clearBytes : 0;
        }
        if (!m_context)
            m_context.reset(ZSTD_createDCtx());
        if (!oldest->data || !m_context || (hook && !hook()))
            return nullptr;
        const size_t made = ZSTD_decompressDCtx(m_context.get(), oldest->data.get(), size_t(block.clearBytes),
                                                block.data.get(), size_t(block.bytes));
        if (ZSTD_isError(made) || qsizetype(made) != block.clearBytes)
            return nullptr;
        oldest->id = block.id;
        oldest->used = ++m_clock;
        return oldest->data.get();
    }

private:
    struct Entry {
        quint64 id = 0;
        quint64 used = 0;
        qsizetype capacity = 0;
        std::unique_ptr<char[]> data;
    };
    struct FreeContext {
        void operator()(ZSTD_DCtx *c) const { ZSTD_freeDCtx(c); }
    };
    std::array<Entry, 3> m_entries;
    quint64 m_clock = 0;
    std::unique_ptr<ZSTD_DCtx, FreeContext> m_context;
};

thread_local BlockCache blockCache;

// While packed, a row's pointers into a packed block hold the block and the
// offset in it, marked by the top bit (no address of this process has it).
constexpr quintptr packedMark = quintptr(1) << 63;
template <typename T>
bool isPackedPointer(T *p)
{
    return quintptr(p) & packedMark;
}

// A new layout for each arena: a pack is taken only by the layout it read.
quint64 newLayout()
{
    static std::atomic<quint64> last = 0;
    return ++last;
}

// A clip's texts and values lie in the arena in one piece, a record: this
// header, the field values, the full text, then the preview when it is not
// a part of the full text. The header is packed with the texts; only the
// record's address and a byte of its slot stay in the clear.
struct Record {
    quint32 bytes;  // the whole record's
    quint32 mainUnits;
    quint32 previewUnits;
    quint32 previewAt;  // from the record's start; 0 without a preview
    quint32 fieldCount;
    quint8 flags;  // Row::Flag
};
constexpr qsizetype recordHeader = (qsizetype(sizeof(Record)) + 7) & ~qsizetype(7);

Record headerOf(const char *record)
{
    Record h;
    std::memcpy(&h, record, sizeof h);
    return h;
}

// The row of a record in the clear.
Row rowOf(const char *record)
{
    const Record h = headerOf(record);
    Row r;
    r.present = true;
    r.flags = h.flags;
    r.fieldCount = h.fieldCount;
    r.fields = h.fieldCount ? reinterpret_cast<const FieldValue *>(record + recordHeader) : nullptr;
    r.mainUnits = h.mainUnits;
    r.main = h.mainUnits ? record + recordHeader + qsizetype(h.fieldCount * sizeof(FieldValue)) : nullptr;
    r.previewUnits = h.previewUnits;
    r.preview = h.previewAt ? record + h.previewAt : nullptr;
    return r;
}

qsizetype mainBytes(const Row &r) { return r.mainUnits * unitBytes(r.flags & Row::MainAscii); }

// The preview is a copy of its own, not a part of the full text.
bool ownPreview(const Row &r)
{
    return r.previewUnits > 0 && !(r.main && r.preview >= r.main && r.preview < r.main + mainBytes(r));
}

// A row's texts and values copied into `arena` as one record.
const char *recorded(const Row &from, Arena &arena)
{
    const qsizetype fieldBytes = qsizetype(from.fieldCount * sizeof(FieldValue));
    const qsizetype main = mainBytes(from);
    const qsizetype mainAt = recordHeader + fieldBytes;
    const bool own = ownPreview(from);
    // An own preview in UTF-16 starts on an even address.
    const qsizetype ownAt = mainAt + ((main + 7) & ~qsizetype(7));
    const qsizetype previewBytes = from.previewUnits * unitBytes(from.flags & Row::PreviewAscii);
    const qsizetype bytes = own ? ownAt + previewBytes : mainAt + main;
    char *record = arena.take(bytes);
    Record h;
    h.bytes = quint32(bytes);
    h.mainUnits = quint32(from.mainUnits);
    h.previewUnits = quint32(from.previewUnits);
    h.previewAt = own ? quint32(ownAt)
                      : (from.main && from.previewUnits > 0 ? quint32(mainAt + (from.preview - from.main)) : 0);
    h.fieldCount = from.fieldCount;
    h.flags = from.flags;
    std::memset(record, 0, size_t(recordHeader));
    std::memcpy(record, &h, sizeof h);
    if (fieldBytes)
        std::memcpy(record + recordHeader, from.fields, size_t(fieldBytes));
    if (main)
        std::memcpy(record + mainAt, from.main, size_t(main));
    if (own)
        std::memcpy(record + ownAt, from.preview, size_t(previewBytes));
    return record;
}

// What a search reads of a slot: its row in the clear and its type.
struct Slot {
    Row row;  // not present: no clip
    ClipboardType type = ClipboardType::plainText;
};

// A slot's byte: its type.
quint8 slotInfo(ClipboardType type) { return quint8(type); }
ClipboardType typeOf(quint8 info) { return ClipboardType(info); }

// What an IndexSearch holds.
struct State {
    std::vector<const char *> records;  // by slot, null: no clip; packed ones marked
    std::vector<quint8> info;            // by slot: slotInfo()
    ValueTable values;
    Arena arena;
    qint64 live = 0;        // bytes of the rows held, in the clear or packed
    qint64 livePacked = 0;  // of those, the packed rows' (as they are in the clear)
    qint64 dead = 0;        // bytes of rows let go since that the clear blocks still hold
    std::vector<quint32> packedRows;  // by block: rows held in a packed block
    quint64 layout = newLayout();
    bool packing = false;  // a pack reads the blocks: they stay where they are
    std::vector<std::shared_ptr<const PackedBlock>> packed;  // by block, null: in the clear
    qint64 packedBytes = 0;
    qint64 packedClearBytes = 0;
    mutable std::atomic<bool> damaged = false;
    std::function<bool()> decompressHook;

    // Points `p` into its block's copy in the clear when it is packed; false
    // when that block cannot be decompressed.
    template <typename T>
    bool toClear(T *&p) const
    {
        if (!isPackedPointer(p))
            return true;
        const quintptr bits = quintptr(p) & ~packedMark;
        const size_t block = size_t(bits >> 32);
        const PackedBlock *b = block < packed.size() ? packed[block].get() : nullptr;
        const char *clear = b ? blockCache.clear(*b, decompressHook) : nullptr;
        if (!clear) {
            damaged = true;
            return false;
        }
        p = reinterpret_cast<T *>(clear + qsizetype(bits & 0xffffffffu));
        return true;
    }
    // `r` read from the blocks in the clear, valid on this thread until it
    // reads another row; false when it cannot be.
    // The slot's row and type, its texts valid on this thread until it
    // reads another row; false when they cannot be read.
    bool slotAt(quint32 slot, Slot &out) const
    {
        out = Slot();
        const char *record = slot < records.size() ? records[slot] : nullptr;
        if (!record)
            return true;
        out.type = typeOf(info[slot]);
        if (!toClear(record))
            return false;
        out.row = rowOf(record);
        return true;
    }

    void release(quint32 slot)
    {
        const char *record = records[slot];
        if (!record)
            return;
        const bool wasPacked = isPackedPointer(record);
        const size_t block = wasPacked ? size_t((quintptr(record) & ~packedMark) >> 32) : 0;
        // Values of a row that cannot be read again stay in the table.
        if (toClear(record)) {
            const Row r = rowOf(record);
            for (quint32 i = 0; i < r.fieldCount; ++i)
                values.release(r.fields[i].value);
            const quint32 bytes = headerOf(record).bytes;
            live -= bytes;
            if (wasPacked)
                livePacked -= bytes;
            else
                dead += bytes;
        }
        records[slot] = nullptr;
        info[slot] = 0;
        // A packed block none of whose rows is held any more goes.
        if (wasPacked && block < packedRows.size() && packedRows[block] > 0 && --packedRows[block] == 0
            && packed[block]) {
            packedBytes -= packed[block]->bytes;
            packedClearBytes -= packed[block]->clearBytes;
            packed[block].reset();
        }
    }
    // Copies the rows in the clear into new blocks once most of what the
    // blocks in the clear hold is let go. Packed rows stay where they are: a
    // clean-up deleting most of a long history reads none of them.
    void compactIfWasteful()
    {
        if (dead < (qint64(8) << 20) || dead < live - livePacked || packing)
            return;
        Arena fresh;
        fresh.skipBlocks(arena.blockCount());
        std::vector<const char *> moved(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            const char *record = records[i];
            if (!record || isPackedPointer(record)) {
                moved[i] = record;
                continue;
            }
            const qsizetype bytes = headerOf(record).bytes;
            moved[i] = static_cast<const char *>(std::memcpy(fresh.take(bytes), record, size_t(bytes)));
        }
        records = std::move(moved);
        arena = std::move(fresh);
        layout = newLayout();
        dead = 0;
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
        std::shared_ptr<const IndexSearchParts::PackedBlock> packed;
    };
    quint64 layout = 0;
    std::vector<Piece> pieces;
};

IndexSearch::IndexSearch() : d(std::make_unique<Private>()) {}
IndexSearch::~IndexSearch() = default;
IndexSearch::IndexSearch(IndexSearch &&) noexcept = default;
IndexSearch &IndexSearch::operator=(IndexSearch &&) noexcept = default;

void IndexSearch::set(quint32 slot, ClipboardType type, const StoreReader::SearchRow &row)
{
    using namespace IndexSearchParts;
    if (slot >= d->records.size()) {
        d->records.resize(size_t(slot) + 1, nullptr);
        d->info.resize(size_t(slot) + 1, 0);
    }
    d->release(slot);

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
    std::optional<FoldedText> main;
    if (type != ClipboardType::image)
        main = foldContent(type, row.content.value_or(QByteArrayView("")));
    if (main)
        texts.main = std::move(*main);
    placePreview(texts, main.has_value(), std::move(preview));
    const char *record = recorded(Row::of(texts, fields.data(), quint32(fields.size()), true), d->arena);
    d->live += headerOf(record).bytes;
    d->records[slot] = record;
    d->info[slot] = slotInfo(type);
    d->compactIfWasteful();
}

void IndexSearch::remove(quint32 slot)
{
    if (slot < d->records.size())
        d->release(slot);
}

void IndexSearch::clear()
{
    std::function<bool()> hook = std::move(d->decompressHook);
    d = std::make_unique<Private>();
    d->decompressHook = std::move(hook);
}

bool IndexSearch::holds(quint32 slot) const { return slot < d->records.size() && d->records[slot]; }

void IndexSearch::reserve(quint32 slots)
{
    d->records.reserve(size_t(slots) + slots / 16 + 64);
    d->info.reserve(size_t(slots) + slots / 16 + 64);
}

std::vector<FuzzySearch::ScoredHit> IndexSearch::search(const FuzzySearch::Query &query,
                                                        const std::vector<quint32> &list) const
{
    using namespace IndexSearchParts;
    const std::vector<qint64> valueScores = d->values.scoresForWeight5(query);
    const qsizetype count = qsizetype(list.size());
    const auto recordOf = [this](quint32 slot) -> const char * {
        return slot < d->records.size() ? d->records[slot] : nullptr;
    };
    // Packed blocks are read one at a time, in slot order: a list in
    // another order is scanned in slot order, its hits put back after.
    const bool anyPacked = d->packedBytes > 0;
    std::vector<qsizetype> scan;
    if (anyPacked && !std::is_sorted(list.cbegin(), list.cend())) {
        scan.resize(list.size());
        std::iota(scan.begin(), scan.end(), qsizetype(0));
        std::stable_sort(scan.begin(), scan.end(), [&](qsizetype a, qsizetype b) { return list[size_t(a)] < list[size_t(b)]; });
    }
    auto positionAt = [&](qsizetype i) { return scan.empty() ? i : scan[size_t(i)]; };
    std::vector<ScoredHit> hits;
    if (anyPacked) {
        hits = scoreKeptRows(count, [&](qsizetype i) {
            Slot s;
            if (!d->slotAt(list[size_t(positionAt(i))], s))
                s.row.flags = 0;  // missed: the index reads the texts again
            return s.row;
        }, query, valueScores, false);
        if (!scan.empty()) {
            for (ScoredHit &h : hits)
                h.position = scan[size_t(h.position)];
            // Back into list order before sorting, so that ties keep it.
            std::sort(hits.begin(), hits.end(), [](const ScoredHit &a, const ScoredHit &b) { return a.position < b.position; });
        }
    } else {
        hits = scoreKeptRows(count, [&](qsizetype i) {
            // The records lie apart in memory: ask for the next ones early.
            constexpr qsizetype ahead = 6;
            if (i + ahead < count)
                __builtin_prefetch(recordOf(list[size_t(i + ahead)]));
            const char *record = recordOf(list[size_t(i)]);
            return record ? rowOf(record) : Row();
        }, query, valueScores, false);
    }
    sortByScore(hits);
    return hits;
}

QList<FuzzySearchResult::MatchRange> IndexSearch::matchRanges(const FuzzySearch::Query &query, quint32 slot) const
{
    using namespace IndexSearchParts;
    Slot s;
    if (!holds(slot) || !d->slotAt(slot, s))
        return {};
    return rangesOf(s.row, query, d->values);
}

IndexSearch::Scan::Scan(const IndexSearch &search, const FuzzySearch::Query &query)
    : m_search(search), m_query(query), m_valueScores(search.d->values.scoresForWeight5(query))
{
}

qint64 IndexSearch::Scan::score(quint32 slot) const
{
    using namespace IndexSearchParts;
    Slot s;
    if (!m_search.d->slotAt(slot, s) || !s.row.present)
        return 0;  // none, or missed: the index reads the texts again
    return scoreRow(s.row, m_query, m_valueScores);
}

void IndexSearch::Scan::prefetch(quint32 slot) const
{
    const std::vector<const char *> &records = m_search.d->records;
    if (slot < records.size() && !IndexSearchParts::isPackedPointer(records[slot]))
        __builtin_prefetch(records[slot]);
}

qint64 IndexSearch::memoryBytes() const
{
    return d->arena.heldBytes() + packedBytes() + d->values.memoryBytes()
           + qint64(d->records.capacity() * sizeof(const char *) + d->info.capacity());
}

// ---- packing ----

namespace IndexSearchParts {

// Fast over text that repeats little, still a good deal smaller than LZ4's.
constexpr int packLevel = 1;

// `p` marked with its block and the offset in it when it points into one
// of `ranges` (sorted by address).
template <typename T>
T *marked(T *p, const std::vector<std::pair<const char *, std::pair<size_t, qsizetype>>> &ranges)
{
    if (!p || isPackedPointer(p))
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

} // namespace IndexSearchParts

std::shared_ptr<const IndexSearch::PackSource> IndexSearch::startPacking()
{
    if (d->packing)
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
            auto block = std::make_shared<PackedBlock>();
            block->id = newPackedBlockId();
            block->clearBytes = b.bytes;
            block->bytes = qsizetype(made);
            block->data = std::make_unique<char[]>(made);
            std::memcpy(block->data.get(), out.data(), made);
            packed->pieces.push_back({b.index, std::move(block)});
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
    if (!packed || packed->layout != d->layout)
        return false;
    std::vector<std::pair<const char *, std::pair<size_t, qsizetype>>> ranges;
    ranges.reserve(packed->pieces.size());
    for (const Packed::Piece &p : packed->pieces)
        ranges.push_back({d->arena.block(p.block), {p.block, p.packed->clearBytes}});
    std::sort(ranges.begin(), ranges.end());
    d->packed.resize(d->arena.blockCount());
    d->packedRows.resize(d->arena.blockCount(), 0);
    qint64 packedLive = 0;
    for (const char *&record : d->records) {
        if (!record || isPackedPointer(record))
            continue;
        const char *clear = record;
        record = marked(record, ranges);
        if (record != clear) {
            packedLive += headerOf(clear).bytes;
            ++d->packedRows[size_t((quintptr(record) & ~packedMark) >> 32)];
        }
    }
    // What the packed blocks held of rows let go is theirs now.
    qint64 packedClear = 0;
    for (const Packed::Piece &p : packed->pieces)
        packedClear += p.packed->clearBytes;
    d->dead = std::max<qint64>(0, d->dead - (packedClear - packedLive));
    d->livePacked += packedLive;
    for (const Packed::Piece &p : packed->pieces) {
        d->arena.letGo(p.block);
        if (d->packedRows[p.block] == 0)
            continue;  // every row of it was let go while it was packed
        d->packed[p.block] = p.packed;
        d->packedBytes += p.packed->bytes;
        d->packedClearBytes += p.packed->clearBytes;
    }
    return true;
}

void IndexSearch::dropPacking() { d->packing = false; }

size_t IndexSearch::filledClearBlocks() const { return d->packing ? 0 : d->arena.fullClearBlocks(); }

void IndexSearch::packFilled(size_t atLeast, const std::atomic<bool> &cancelled)
{
    if (filledClearBlocks() < std::max<size_t>(1, atLeast))
        return;
    const std::shared_ptr<const PackSource> source = startPacking();
    if (!source)
        return;
    const std::shared_ptr<const Packed> packed = pack(*source, cancelled);
    if (packed)
        takePacked(packed);
    else
        dropPacking();
}

bool IndexSearch::isPacked() const { return d->packedBytes > 0; }

bool IndexSearch::isDamaged() const { return d->damaged.load(std::memory_order_relaxed); }

void IndexSearch::setDecompressHook(std::function<bool()> hook) { d->decompressHook = std::move(hook); }

qint64 IndexSearch::packedBytes() const { return d->packedBytes; }

qint64 IndexSearch::packedClearBytes() const { return d->packedClearBytes; }
