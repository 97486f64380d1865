#include "IndexSearch.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>

// Named, not anonymous: the sources of a library are compiled in batches.
namespace IndexSearchParts {

using namespace FuzzySearch;

qsizetype unitBytes(bool ascii) { return ascii ? 1 : 2; }

// Memory handed out in blocks, never given back one piece at a time: the
// texts and field values of every clip lie packed one after the other.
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
                m_blocks.push_back(std::make_unique<char[]>(size_t(rounded)));
                m_held += rounded;
                return static_cast<const char *>(std::memcpy(m_blocks.back().get(), data, size_t(bytes)));
            }
            m_blocks.push_back(std::make_unique<char[]>(size_t(blockBytes)));
            m_held += blockBytes;
            m_at = m_blocks.back().get();
            m_left = blockBytes;
        }
        char *out = m_at;
        std::memcpy(out, data, size_t(bytes));
        m_at += rounded;
        m_left -= rounded;
        return out;
    }
    qint64 heldBytes() const { return m_held; }

private:
    static constexpr qsizetype blockBytes = qsizetype(256) << 10;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_at = nullptr;
    qsizetype m_left = 0;
    qint64 m_held = 0;
};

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

    void release(Slot &s)
    {
        if (!s.row.present)
            return;
        for (quint32 i = 0; i < s.row.fieldCount; ++i)
            values.release(s.row.fields[i].value);
        const qint64 bytes = bytesOf(s.row);
        live -= bytes;
        dead += bytes;
        s = Slot();
    }
    // Copies every row into a new arena once most of the old one is let go.
    void compactIfWasteful()
    {
        if (dead < (qint64(8) << 20) || dead < live)
            return;
        Arena fresh;
        for (Slot &s : slots)
            if (s.row.present)
                s.row = copied(s.row, fresh);
        arena = std::move(fresh);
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
    if (!holds(slot))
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
    return d->arena.heldBytes() + d->values.memoryBytes() + qint64(d->slots.capacity() * sizeof(IndexSearchParts::Slot));
}
