#include "SearchCorpus.h"

#include "platform/base/Diagnostics.h"
#include "FoldedText.h"
#include "FuzzyScoring.h"
#include "SearchThreads.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace FuzzySearch;

namespace {

// What the search keeps of one clip.
struct Entry : ClipTexts {
    ClipboardItemPtr item;
    quint64 revision = 0;
    // What the texts are made from, taken from the clip when the entry is
    // made, so that a worker never touches the clip: its type, its preview
    // (until folded), the bytes its content is estimated at, and where the
    // content is read (the stored row, else the bytes in memory).
    ClipboardType type = ClipboardType::plainText;
    QString pendingPreview;
    qint64 sizeEstimate = 0;
    PersistentModel::StoredLocation location;
    QByteArray contentInMemory;
    // The texts are made (or none are kept).
    bool ready = false;
    bool hasText = false;
    // `main` is held (else the search reads the content again).
    bool kept = false;
    // Contents still to fold while the entry is made ready.
    QByteArray pendingContent;
    bool contentRead = false;
    std::vector<FieldValue> fields;

    Row row() const { return Row::of(*this, fields.data(), quint32(fields.size()), kept); }
};

using Hit = SearchHits::Hit;

// The secondary fields of a clip, in scoring order.
template <typename F>
void forEachFieldValue(const ClipboardItem &item, F &&f)
{
    auto one = [&](MatchField field, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            f(field, *value);
    };
    auto many = [&](MatchField field, const std::optional<QStringList> &values) {
        if (values)
            for (const QString &value : *values)
                if (!value.isEmpty())
                    f(field, value);
    };
    one(MatchField::sourceAppName, item.sourceAppName());
    one(MatchField::sourceFileName, item.sourceFileName());
    one(MatchField::fileExtension, item.fileExtension());
    for (const QString &tag : item.tags())
        if (!tag.isEmpty())
            f(MatchField::tags, tag);
    one(MatchField::imageTextContent, item.imageTextContent());
    many(MatchField::ocrDetectedColors, item.ocrDetectedColors());
    many(MatchField::ocrDetectedURLs, item.ocrDetectedURLs());
    one(MatchField::ocrCodeLanguage, item.ocrCodeLanguage());
}

// Takes from the clip what the entry's texts are made from (main thread).
void takeSources(Entry &e)
{
    const ClipboardItem &item = *e.item;
    e.type = item.clipboardType();
    e.pendingPreview = item.preview();
    e.sizeEstimate = (e.type == ClipboardType::image ? 0 : std::max<qint64>(0, item.size())) + e.pendingPreview.size();
}

// The same, with where a worker reads the content.
void takeContentSource(Entry &e)
{
    if (e.type == ClipboardType::image)
        return;
    e.location = e.item->storedLocation(ClipboardItem::Content);
    if (e.location.isNull())
        e.contentInMemory = e.item->content();
}

// A field value as taken from a clip.
struct FieldText {
    MatchField field;
    QString text;
};

// What an entry is made of, taken from its clip on the main thread so that a
// worker can make the entry without touching the clip.
struct Source {
    ClipboardItemPtr item;
    quint64 revision = 0;
    ClipboardType type = ClipboardType::plainText;
    QString preview;
    qint64 sizeEstimate = 0;
    PersistentModel::StoredLocation location;
    QByteArray contentInMemory;
    // The clip's field values in a list of them all.
    quint32 firstField = 0;
    quint32 fieldCount = 0;
};

// Takes the source of an entry from its clip, the field values appended to
// `fields`; with where the content is stored when `withContent` (a content
// held in memory is for takeContentInMemory()). Only reads the clip: runs on
// any thread while the clip's own thread waits.
void takeSource(Source &s, const ClipboardItemPtr &item, std::vector<FieldText> &fields, bool withContent)
{
    const ClipboardItem &clip = *item;
    s.item = item;
    s.revision = clip.revision();
    s.type = clip.clipboardType();
    s.preview = clip.preview();
    s.sizeEstimate = (s.type == ClipboardType::image ? 0 : std::max<qint64>(0, clip.size())) + s.preview.size();
    if (withContent && s.type != ClipboardType::image)
        s.location = clip.storedLocation(ClipboardItem::Content);
    s.firstField = quint32(fields.size());
    forEachFieldValue(clip, [&](MatchField field, const QString &value) { fields.push_back({field, value}); });
    s.fieldCount = quint32(fields.size()) - s.firstField;
}

// Takes the content of a source whose content is not read from a store: the
// clip's own thread only, since the clip may load it.
void takeContentInMemory(Source &s)
{
    if (s.type != ClipboardType::image && s.location.isNull())
        s.contentInMemory = s.item->content();
}

// Takes the content read for an entry: plain ASCII, by far the most common,
// is folded at once; other bytes wait for finishTexts().
void takeContent(Entry &e, QByteArrayView bytes)
{
    e.contentRead = true;
    if (e.type != ClipboardType::richText) {
        if (auto folded = FoldedText::fromAscii(bytes)) {
            e.main = std::move(*folded);
            e.hasText = true;
            return;
        }
    }
    e.pendingContent = bytes.toByteArray();
}

// Folds what is still raw in an entry whose content was read: the full text
// (rich text through its plain text), the preview, and where one lies in the
// other. Runs on any thread.
void finishTexts(Entry &e)
{
    if (e.type != ClipboardType::image && !e.hasText) {
        if (std::optional<FoldedText> main = foldContent(e.type, e.pendingContent)) {
            e.main = std::move(*main);
            e.hasText = true;
        }
    }
    e.pendingContent = QByteArray();
    e.contentInMemory = QByteArray();
    placePreview(e, e.hasText, FoldedText::fromText(e.pendingPreview));
    e.pendingPreview = QString();
}

// Store connections for the pieces of one preparation, one per thread at a
// time, opened as needed.
class ReaderPool
{
public:
    // Throws StoreError.
    std::unique_ptr<StoreReader> take(const QString &path)
    {
        {
            QMutexLocker lock(&m_mutex);
            for (auto it = m_free.begin(); it != m_free.end(); ++it) {
                if (it->first == path) {
                    std::unique_ptr<StoreReader> reader = std::move(it->second);
                    m_free.erase(it);
                    return reader;
                }
            }
        }
        return std::make_unique<StoreReader>(path);
    }
    void give(const QString &path, std::unique_ptr<StoreReader> reader)
    {
        QMutexLocker lock(&m_mutex);
        m_free.emplace_back(path, std::move(reader));
    }

private:
    QMutex m_mutex;
    std::vector<std::pair<QString, std::unique_ptr<StoreReader>>> m_free;
};

// Reads the contents of fresh[from, to) through the pool's connections and
// makes their texts, kept in `arena`; the error when the store could not be
// read (the texts are then not made).
QString readAndFoldOffThread(const std::vector<Entry *> &fresh, size_t from, size_t to, ReaderPool &readers,
                             TextArena &arena)
{
    QHash<QString, QList<std::pair<qint64, qsizetype>>> rows;
    for (size_t i = from; i < to; ++i) {
        Entry &e = *fresh[i];
        e.hasText = false;
        e.contentRead = false;
        if (e.type == ClipboardType::image)
            continue;
        if (e.location.isNull())
            takeContent(e, e.contentInMemory);
        else
            rows[e.location.path].append({e.location.row, qsizetype(i)});
    }
    try {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            std::unique_ptr<StoreReader> reader = readers.take(it.key());
            reader->readLazyBatch(ClipboardItem::schema(), ClipboardItem::Content, std::move(it.value()),
                                  [&](qsizetype i, QByteArrayView bytes) {
                                      Entry &e = *fresh[size_t(i)];
                                      takeContent(e, bytes);
                                      e.main.moveInto(arena);
                                  });
            readers.give(it.key(), std::move(reader));
        }
    } catch (const StoreError &error) {
        return error.description();
    }
    for (size_t i = from; i < to; ++i) {
        Entry &e = *fresh[i];
        // A row that is gone is an empty content, as the clip would give it.
        if (e.type != ClipboardType::image && !e.contentRead)
            e.pendingContent = QByteArray("");
        finishTexts(e);
        e.main.moveInto(arena);
        e.ownPreview.moveInto(arena);
    }
    return {};
}

struct Preparation {
    qint64 bytes = 0;       // of the texts made
    QString error;          // why texts were not made
    bool complete = false;  // every entry is ready
};

// Makes the texts of `fresh` (their sources taken) a slice at a time, so that
// what is read at once stays bounded, each slice in pieces over the search
// threads, each piece read through a store connection of its own; once
// `budget` bytes are spent, the rest keep no text. Touches nothing but the
// entries: runs on any thread. Entries stay unready when `cancelled` is set
// or their store cannot be read.
Preparation prepareOffThread(const std::vector<Entry *> &fresh, qint64 budget, const std::atomic<bool> &cancelled)
{
    constexpr qint64 sliceBytes = qint64(32) << 20;
    constexpr size_t perPiece = 2048;
    Preparation result;
    ReaderPool readers;
    TextArena arena;
    QMutex errorMutex;
    size_t i = 0;
    while (i < fresh.size() && result.bytes < budget && !cancelled) {
        const size_t begin = i;
        qint64 estimate = 0;
        for (; i < fresh.size() && estimate < sliceBytes && result.bytes + estimate < budget; ++i)
            estimate += fresh[i]->sizeEstimate;
        const size_t end = i;
        std::atomic<qint64> made = 0;
        SearchThreads::forEachPiece(qsizetype((end - begin + perPiece - 1) / perPiece), [&](qsizetype piece) {
            if (cancelled.load(std::memory_order_relaxed))
                return;
            const size_t from = begin + size_t(piece) * perPiece;
            const size_t to = std::min(end, from + perPiece);
            if (const QString error = readAndFoldOffThread(fresh, from, to, readers, arena); !error.isEmpty()) {
                QMutexLocker lock(&errorMutex);
                result.error = error;
                return;
            }
            qint64 bytes = 0;
            for (size_t k = from; k < to; ++k) {
                fresh[k]->kept = true;
                fresh[k]->ready = true;
                bytes += fresh[k]->memoryBytes();
            }
            made += bytes;
        });
        result.bytes += made;
    }
    if (!cancelled) {
        for (; i < fresh.size(); ++i) {
            fresh[i]->kept = false;
            fresh[i]->ready = true;
        }
    }
    result.complete = !cancelled && result.error.isEmpty();
    return result;
}

} // namespace

// ---- SearchHits ----

QList<ClipboardItemPtr> SearchHits::items() const
{
    QList<ClipboardItemPtr> out;
    out.reserve(size());
    for (const Hit &h : m_hits)
        out.append(m_items[h.position]);
    return out;
}

QList<FuzzySearchResult> SearchHits::results() const
{
    QList<FuzzySearchResult> out;
    out.reserve(size());
    for (const Hit &h : m_hits)
        out.append({m_items[h.position], h.score, {}});
    return out;
}

// ---- SearchCorpus ----

struct SearchCorpus::Private {
    explicit Private(qint64 budget) : memoryBudget(budget) {}

    qint64 memoryBudget;
    QHash<const ClipboardItem *, std::shared_ptr<Entry>> entries;
    ValueTable values;
    qint64 textBytes = 0;
    quint64 generation = 1;

    // The last searches, to narrow from or to repeat.
    struct PastSearch {
        QString loweredQuery;
        QList<ClipboardItemPtr> items;
        quint64 generation = 0;
        std::vector<Hit> hits;
    };
    std::vector<PastSearch> past;  // newest last
    // Entries of the last searched list, by position.
    QList<ClipboardItemPtr> lastItems;
    quint64 lastItemsGeneration = 0;
    // PersistentModel::revisionEpoch() when the last rows were known current.
    quint64 lastRevisionEpoch = 0;
    std::vector<const Entry *> lastEntries;
    std::vector<Row> lastRows;

    // An entry of its source, without its field values (any thread).
    static std::shared_ptr<Entry> bareEntryOf(Source &&s)
    {
        auto e = std::make_shared<Entry>();
        e->item = std::move(s.item);
        e->revision = s.revision;
        e->type = s.type;
        e->pendingPreview = std::move(s.preview);
        e->sizeEstimate = s.sizeEstimate;
        e->location = std::move(s.location);
        e->contentInMemory = std::move(s.contentInMemory);
        return e;
    }
    // Gives an entry its field values (the value table's thread).
    void takeFields(Entry &e, quint32 first, quint32 count, const std::vector<FieldText> &fields)
    {
        e.fields.reserve(count);
        for (quint32 k = first; k < first + count; ++k)
            e.fields.push_back({fields[k].field, values.acquire(fields[k].text)});
    }
    std::shared_ptr<Entry> entryOf(Source &&s, const std::vector<FieldText> &fields)
    {
        const quint32 first = s.firstField, count = s.fieldCount;
        auto e = bareEntryOf(std::move(s));
        takeFields(*e, first, count, fields);
        return e;
    }
    std::shared_ptr<Entry> makeEntry(const ClipboardItemPtr &item)
    {
        Source source;
        std::vector<FieldText> fields;
        takeSource(source, item, fields, false);
        return entryOf(std::move(source), fields);
    }
    void dropEntry(const Entry &e)
    {
        for (const FieldValue &f : e.fields)
            values.release(f.value);
        if (e.ready)
            textBytes -= e.memoryBytes();
    }
    void changed()
    {
        ++generation;
        lastEntries.clear();
        lastRows.clear();
        lastItems.clear();
        past.clear();
    }

    // A sync. The calling thread takes the clips: which ones the corpus holds
    // already, unchanged, and the sources of the others. The sync's thread
    // makes the corpus of them (while it runs, the corpus is the sync's: every
    // call waits for it first) and the texts of the new entries.
    struct Sync {
        QList<ClipboardItemPtr> items;
        quint64 revisionEpoch = 0;  // when the clips were taken
        std::vector<quint8> held;  // by position in `items`
        // The sources of the clips not held, taken a piece of `items` at a
        // time (in parallel), in list order.
        static constexpr qsizetype perPiece = 1024;
        struct Piece {
            std::vector<Source> sources;
            std::vector<FieldText> fieldTexts;
            std::vector<std::shared_ptr<Entry>> made;  // by source
        };
        std::vector<Piece> pieces;
        // Made by build(): the entries the corpus will hold, the new ones,
        // and those let go (to be destroyed on the calling thread, since they
        // may hold the last reference to a clip).
        bool built = false;
        QHash<const ClipboardItem *, std::shared_ptr<Entry>> entries;
        std::vector<Entry *> fresh;
        std::vector<std::shared_ptr<Entry>> dropped;
        bool changed = false;
        Preparation prepared;
        // The rows of `items` for the first search, once every entry is ready.
        std::vector<const Entry *> rowEntries;
        std::vector<Row> rows;
        std::atomic<bool> cancelled{false};
        std::thread thread;
    };
    std::unique_ptr<Sync> background;
    std::unique_ptr<Sync> beginSync(const QList<ClipboardItemPtr> &items, bool withContent);
    void build(Sync &sync);
    // Takes the corpus of a sync; entries it did not make ready are made ready
    // here, or dropped when `complete` is false.
    void endSync(Sync &sync, bool complete);
    // Waits for the background sync (after cancelling it) and takes its corpus.
    void finishBackground(bool cancel);

    void prepare(const std::vector<Entry *> &fresh);
    void prepareHere(const std::vector<Entry *> &fresh);
    void readAndFold(const std::vector<Entry *> &batch);
    void rowsFor(const QList<ClipboardItemPtr> &items);
    std::vector<Hit> score(const Query &query, const std::vector<qsizetype> *candidates);
    std::shared_ptr<Entry> entryFor(const ClipboardItemPtr &item);
    QList<FuzzySearchResult::MatchRange> matchRanges(const Query &query, const ClipboardItemPtr &item);
    // Drops, now and then (or now), the entries of clips that nothing else holds.
    void pruneUnheld(bool now = false);
    qsizetype pruneAt = 4096;
};

void SearchCorpus::Private::pruneUnheld(bool now)
{
    if (!now && entries.size() <= pruneAt)
        return;
    // Earlier searches hold their lists: let go of them first.
    past.clear();
    lastItems.clear();
    bool dropped = false;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it.value()->item.use_count() == 1) {
            dropEntry(*it.value());
            it = entries.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    pruneAt = std::max<qsizetype>(4096, entries.size() * 2);
    if (dropped)
        changed();
}

// Reads the contents of a batch of entries from the store and folds every
// text of them; the entries' texts are then complete.
void SearchCorpus::Private::readAndFold(const std::vector<Entry *> &batch)
{
    QList<ClipboardItemPtr> toRead;
    std::vector<Entry *> readFor;
    for (Entry *e : batch) {
        e->hasText = false;
        e->contentRead = false;
        if (e->type != ClipboardType::image) {
            toRead.append(e->item);
            readFor.push_back(e);
        }
    }
    try {
        ClipboardItem::readContents(toRead, [&](qsizetype i, QByteArrayView bytes) { takeContent(*readFor[size_t(i)], bytes); });
    } catch (const StoreError &error) {
        Diagnostics::print(QStringLiteral("⚠️ Search could not read clip contents: ") + error.description());
    }
    // A content that could not be read is empty, as the clip would give it.
    for (Entry *e : readFor)
        if (!e->contentRead)
            e->pendingContent = QByteArray("");
    SearchThreads::forEachPiece(qsizetype(batch.size() + 255) / 256, [&](qsizetype piece) {
        const size_t end = std::min(batch.size(), size_t(piece + 1) * 256);
        for (size_t i = size_t(piece) * 256; i < end; ++i)
            finishTexts(*batch[i]);
    });
}

// Makes new entries ready: many through store connections of their own,
// read in parallel; few (and any those could not read) through the clips'
// own connection.
void SearchCorpus::Private::prepare(const std::vector<Entry *> &fresh)
{
    constexpr size_t parallelFrom = 512;
    if (fresh.size() < parallelFrom) {
        prepareHere(fresh);
        return;
    }
    for (Entry *e : fresh)
        takeContentSource(*e);
    const std::atomic<bool> never = false;
    const Preparation prepared = prepareOffThread(fresh, memoryBudget - textBytes, never);
    textBytes += prepared.bytes;
    if (prepared.error.isEmpty())
        return;
    Diagnostics::print(QStringLiteral("⚠️ Search could not read clip contents: ") + prepared.error);
    std::vector<Entry *> left;
    for (Entry *e : fresh)
        if (!e->ready)
            left.push_back(e);
    prepareHere(left);
}

// The same on the calling thread, a slice at a time so that what is read at
// once stays bounded; once the budget is spent, the rest keep no text.
void SearchCorpus::Private::prepareHere(const std::vector<Entry *> &fresh)
{
    constexpr qint64 sliceBytes = qint64(32) << 20;
    size_t i = 0;
    while (i < fresh.size() && textBytes < memoryBudget) {
        std::vector<Entry *> slice;
        qint64 estimate = 0;
        for (; i < fresh.size() && estimate < sliceBytes && textBytes + estimate < memoryBudget; ++i) {
            slice.push_back(fresh[i]);
            estimate += fresh[i]->sizeEstimate;
        }
        readAndFold(slice);
        for (Entry *e : slice) {
            e->kept = true;
            e->ready = true;
            textBytes += e->memoryBytes();
        }
    }
    for (; i < fresh.size(); ++i) {
        fresh[i]->kept = false;
        fresh[i]->ready = true;
    }
}

// Takes the clips of a sync to `items`: the calling thread waits while the
// search threads read the clips (nothing changes them meanwhile).
std::unique_ptr<SearchCorpus::Private::Sync> SearchCorpus::Private::beginSync(const QList<ClipboardItemPtr> &items,
                                                                              bool withContent)
{
    auto sync = std::make_unique<Sync>();
    sync->items = items;
    sync->revisionEpoch = PersistentModel::revisionEpoch();
    const qsizetype count = items.size();
    sync->held.assign(size_t(count), 0);
    sync->pieces.resize(size_t((count + Sync::perPiece - 1) / Sync::perPiece));
    SearchThreads::forEachPiece(qsizetype(sync->pieces.size()), [&](qsizetype p) {
        Sync::Piece &piece = sync->pieces[size_t(p)];
        const qsizetype begin = p * Sync::perPiece;
        const qsizetype end = std::min(count, begin + Sync::perPiece);
        piece.sources.reserve(size_t(end - begin));
        for (qsizetype i = begin; i < end; ++i) {
            const ClipboardItemPtr &item = items[i];
            if (!item)
                continue;
            const auto it = entries.constFind(item.get());
            if (it != entries.cend() && it.value()->revision == item->revision()) {
                sync->held[size_t(i)] = 1;
                continue;
            }
            piece.sources.emplace_back();
            takeSource(piece.sources.back(), item, piece.fieldTexts, withContent);
        }
    });
    if (withContent)
        for (Sync::Piece &piece : sync->pieces)
            for (Source &source : piece.sources)
                takeContentInMemory(source);
    return sync;
}

// Makes the corpus of a sync: the entries held already kept, new ones made
// of the sources, the others let go. Touches no clip: runs on the sync's
// thread.
void SearchCorpus::Private::build(Sync &sync)
{
    // The new entries are made in parallel; the value table and the map
    // take them one by one.
    SearchThreads::forEachPiece(qsizetype(sync.pieces.size()), [&](qsizetype p) {
        Sync::Piece &piece = sync.pieces[size_t(p)];
        piece.made.reserve(piece.sources.size());
        for (Source &source : piece.sources)
            piece.made.push_back(bareEntryOf(std::move(source)));  // leaves the field span
    });
    QHash<const ClipboardItem *, std::shared_ptr<Entry>> &next = sync.entries;
    next.reserve(sync.items.size());
    size_t source = 0;
    for (qsizetype i = 0; i < sync.items.size(); ++i) {
        if (i % Sync::perPiece == 0)
            source = 0;
        const ClipboardItem *item = sync.items[i].get();
        if (!item)
            continue;
        if (sync.held[size_t(i)]) {
            if (!next.contains(item))
                next.insert(item, entries.value(item));
            continue;
        }
        Sync::Piece &piece = sync.pieces[size_t(i / Sync::perPiece)];
        std::shared_ptr<Entry> &e = piece.made[source];
        const Source &taken = piece.sources[source++];
        if (next.contains(item))
            continue;  // listed twice
        takeFields(*e, taken.firstField, taken.fieldCount, piece.fieldTexts);
        sync.fresh.push_back(e.get());
        next.insert(item, std::move(e));
        sync.changed = true;
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const auto kept = next.constFind(it.key());
        if (kept == next.cend() || kept.value() != it.value()) {
            dropEntry(*it.value());
            sync.dropped.push_back(it.value());
            sync.changed = true;
        }
    }
    entries.clear();
    // What the sources held is in the entries now; the clips stay held by
    // `items`, so nothing of them is destroyed here.
    sync.pieces = {};
    sync.built = true;
}

void SearchCorpus::Private::endSync(Sync &sync, bool complete)
{
    if (!sync.built)
        return;  // cancelled before it began: the corpus is as it was
    textBytes += sync.prepared.bytes;
    if (!sync.prepared.error.isEmpty())
        Diagnostics::print(QStringLiteral("⚠️ Search could not read clip contents: ") + sync.prepared.error);
    std::vector<Entry *> left;
    if (!sync.prepared.complete)
        for (Entry *e : sync.fresh)
            if (!e->ready)
                left.push_back(e);
    if (complete) {
        prepareHere(left);
    } else {
        // Made ready when a search needs them.
        for (Entry *e : left) {
            dropEntry(*e);
            sync.entries.remove(e->item.get());
        }
    }
    entries = std::move(sync.entries);
    // The corpus holds just the listed clips: nothing to prune for a while.
    pruneAt = std::max<qsizetype>(4096, entries.size() * 2);
    if (sync.changed)
        changed();
    if (!sync.rows.empty() && left.empty()) {
        lastItems = sync.items;
        lastItemsGeneration = generation;
        lastEntries = std::move(sync.rowEntries);
        lastRows = std::move(sync.rows);
        lastRevisionEpoch = sync.revisionEpoch;
    }
}

void SearchCorpus::Private::finishBackground(bool cancel)
{
    if (!background)
        return;
    if (cancel)
        background->cancelled = true;
    background->thread.join();
    std::unique_ptr<Sync> done = std::move(background);
    endSync(*done, !cancel);
}

std::shared_ptr<Entry> SearchCorpus::Private::entryFor(const ClipboardItemPtr &item)
{
    auto it = entries.find(item.get());
    if (it != entries.end() && it.value()->revision == item->revision())
        return it.value();
    if (it != entries.end())
        dropEntry(*it.value());
    auto e = makeEntry(item);
    prepare({e.get()});
    entries.insert(item.get(), e);
    changed();
    return e;
}

// The entry and the row of each clip of `items`, by position (none for null
// clips), in lastEntries and lastRows.
void SearchCorpus::Private::rowsFor(const QList<ClipboardItemPtr> &items)
{
    const bool same = lastItemsGeneration == generation && lastItems.size() == items.size()
        && (lastItems.constData() == items.constData() || std::equal(lastItems.cbegin(), lastItems.cend(), items.cbegin()));
    const quint64 epoch = PersistentModel::revisionEpoch();
    if (same && qsizetype(lastEntries.size()) == items.size()) {
        // No clip can have changed since the rows were checked.
        if (epoch == lastRevisionEpoch)
            return;
        // Clips changed since the last search are made ready again below.
        std::atomic<bool> stale = false;
        constexpr qsizetype perPiece = 8192;
        SearchThreads::forEachPiece((items.size() + perPiece - 1) / perPiece, [&](qsizetype piece) {
            const qsizetype end = std::min(items.size(), (piece + 1) * perPiece);
            for (qsizetype i = piece * perPiece; i < end && !stale.load(std::memory_order_relaxed); ++i) {
                const Entry *e = lastEntries[size_t(i)];
                if (e && e->revision != e->item->revision())
                    stale = true;
            }
        });
        if (!stale) {
            lastRevisionEpoch = epoch;
            return;
        }
    }

    // Clips that are gone make room before new ones are made ready.
    if (entries.size() > items.size())
        pruneUnheld(true);
    std::vector<Entry *> fresh;
    for (const ClipboardItemPtr &item : items) {
        if (!item)
            continue;
        const auto it = entries.constFind(item.get());
        if (it != entries.cend() && it.value()->revision == item->revision())
            continue;
        if (it != entries.cend()) {
            dropEntry(*it.value());
            entries.erase(it);
        }
        auto e = makeEntry(item);
        fresh.push_back(e.get());
        entries.insert(item.get(), std::move(e));
    }
    if (!fresh.empty()) {
        prepare(fresh);
        changed();
    }
    lastEntries.clear();
    lastEntries.reserve(size_t(items.size()));
    lastRows.clear();
    lastRows.reserve(size_t(items.size()));
    for (const ClipboardItemPtr &item : items) {
        const Entry *e = item ? entries.value(item.get()).get() : nullptr;
        lastEntries.push_back(e);
        lastRows.push_back(e ? e->row() : Row());
    }
    lastItems = items;
    lastItemsGeneration = generation;
    lastRevisionEpoch = epoch;
}

std::vector<Hit> SearchCorpus::Private::score(const Query &query, const std::vector<qsizetype> *candidates)
{
    const std::vector<qint64> valueScores = values.scoresForWeight5(query);
    const qsizetype count = candidates ? qsizetype(candidates->size()) : qsizetype(lastRows.size());
    auto positionAt = [&](qsizetype i) { return candidates ? (*candidates)[size_t(i)] : i; };

    // Clips whose text is not held are read again, in bounded slices, first.
    std::vector<Hit> unkeptHits;
    {
        std::vector<qsizetype> unkept;
        for (qsizetype i = 0; i < count; ++i) {
            const Row &r = lastRows[size_t(positionAt(i))];
            if (r.present && !(r.flags & Row::Kept))
                unkept.push_back(positionAt(i));
        }
        constexpr qint64 sliceBytes = qint64(32) << 20;
        for (size_t i = 0; i < unkept.size();) {
            std::vector<Entry> copies;
            std::vector<qsizetype> positions;
            qint64 estimate = 0;
            for (; i < unkept.size() && (copies.empty() || estimate < sliceBytes); ++i) {
                const Entry *e = lastEntries[size_t(unkept[i])];
                Entry copy;
                copy.item = e->item;
                copy.fields = e->fields;
                takeSources(copy);
                estimate += copy.sizeEstimate;
                copies.push_back(std::move(copy));
                positions.push_back(unkept[i]);
            }
            std::vector<Entry *> batch;
            for (Entry &c : copies)
                batch.push_back(&c);
            readAndFold(batch);
            for (size_t k = 0; k < copies.size(); ++k) {
                const qint64 total = scoreRow(copies[k].row(), query, valueScores);
                if (total >= 1)
                    unkeptHits.push_back({total, positions[k]});
            }
        }
    }

    std::vector<Hit> hits = scoreKeptRows(
        count, [&](qsizetype i) -> const Row & { return lastRows[size_t(positionAt(i))]; }, query, valueScores);
    for (Hit &h : hits)
        h.position = positionAt(h.position);
    if (!unkeptHits.empty()) {
        // Back into list order before sorting, so that ties keep it.
        hits.insert(hits.end(), unkeptHits.begin(), unkeptHits.end());
        std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.position < b.position; });
    }
    sortByScore(hits);
    return hits;
}

SearchCorpus::SearchCorpus(qint64 memoryBudget) : d(std::make_unique<Private>(memoryBudget)) {}

SearchCorpus::~SearchCorpus() { d->finishBackground(true); }

void SearchCorpus::sync(const QList<ClipboardItemPtr> &items)
{
    d->finishBackground(true);
    std::unique_ptr<Private::Sync> sync = d->beginSync(items, false);
    d->build(*sync);
    d->prepare(sync->fresh);
    d->endSync(*sync, true);
}

void SearchCorpus::syncInBackground(const QList<ClipboardItemPtr> &items)
{
    d->finishBackground(true);
    std::unique_ptr<Private::Sync> sync = d->beginSync(items, true);
    Private::Sync *job = sync.get();
    Private *corpus = d.get();
    job->thread = std::thread([job, corpus] {
        if (job->cancelled)
            return;
        corpus->build(*job);
        job->prepared = prepareOffThread(job->fresh, corpus->memoryBudget - corpus->textBytes, job->cancelled);
        if (!job->prepared.complete)
            return;
        // The rows of the whole list, which the first search mostly searches.
        const qsizetype count = job->items.size();
        job->rowEntries.resize(size_t(count));
        job->rows.resize(size_t(count));
        constexpr qsizetype perPiece = 8192;
        SearchThreads::forEachPiece((count + perPiece - 1) / perPiece, [job, count](qsizetype piece) {
            for (qsizetype i = piece * perPiece; i < std::min(count, (piece + 1) * perPiece); ++i) {
                const ClipboardItemPtr &item = job->items[i];
                const Entry *e = item ? job->entries.value(item.get()).get() : nullptr;
                job->rowEntries[size_t(i)] = e;
                job->rows[size_t(i)] = e ? e->row() : Row();
            }
        });
    });
    d->background = std::move(sync);
}

bool SearchCorpus::isSyncing() const { return d->background != nullptr; }

void SearchCorpus::update(const ClipboardItemPtr &item)
{
    d->finishBackground(false);
    if (!item)
        return;
    auto it = d->entries.find(item.get());
    if (it != d->entries.end()) {
        if (it.value()->revision == item->revision())
            return;
        d->dropEntry(*it.value());
        d->entries.erase(it);
    }
    d->entryFor(item);
}

void SearchCorpus::remove(const ClipboardItem *item)
{
    d->finishBackground(false);
    const auto it = d->entries.constFind(item);
    if (it == d->entries.cend())
        return;
    d->dropEntry(*it.value());
    d->entries.erase(it);
    d->changed();
}

void SearchCorpus::clear()
{
    d->finishBackground(true);
    d->entries.clear();
    d->values.clear();
    d->textBytes = 0;
    d->changed();
}

qsizetype SearchCorpus::size() const
{
    d->finishBackground(false);
    return d->entries.size();
}

bool SearchCorpus::contains(const ClipboardItem *item) const
{
    d->finishBackground(false);
    return d->entries.contains(item);
}

qint64 SearchCorpus::memoryBytes() const
{
    d->finishBackground(false);
    return d->textBytes + d->values.memoryBytes();
}

quint64 SearchCorpus::generation() const
{
    d->finishBackground(false);
    return d->generation;
}

SearchHits SearchCorpus::search(const QString &query, const QList<ClipboardItemPtr> &items)
{
    SearchHits hits;
    hits.m_query = query;
    if (query.isEmpty())
        return hits;
    d->finishBackground(false);
    d->rowsFor(items);
    hits.m_items = items;
    const Query q(lowercased(query));

    // An earlier search over the same clips: the same query gives the same
    // hits, and a longer one can only keep some of them when it is too long
    // for the subsequence rule and its shorter form finds whatever it finds
    // (a piece of it without spaces, or all its words).
    const Private::PastSearch *repeat = nullptr;
    const Private::PastSearch *narrower = nullptr;
    for (const Private::PastSearch &p : d->past) {
        if (p.generation != d->generation || p.items.size() != items.size()
            || !(p.items.constData() == items.constData()
                 || std::equal(p.items.cbegin(), p.items.cend(), items.cbegin())))
            continue;
        if (p.loweredQuery == q.text()) {
            repeat = &p;
            continue;
        }
        if (q.allowsSubsequence() || !q.text().startsWith(p.loweredQuery) || p.loweredQuery.isEmpty())
            continue;
        const QStringView shorter = p.loweredQuery;
        const qsizetype pieces = shorter.split(u' ', Qt::SkipEmptyParts).size();
        if (!(pieces >= 2 || (pieces == 1 && !shorter.contains(u' '))))
            continue;
        if (!narrower || p.loweredQuery.size() > narrower->loweredQuery.size())
            narrower = &p;
    }
    if (repeat) {
        hits.m_hits = repeat->hits;
        return hits;
    }
    std::vector<qsizetype> candidates;
    if (narrower) {
        candidates.reserve(narrower->hits.size());
        for (const Hit &h : narrower->hits)
            candidates.push_back(h.position);
        std::sort(candidates.begin(), candidates.end());
    }
    hits.m_hits = d->score(q, narrower ? &candidates : nullptr);

    Private::PastSearch done;
    done.loweredQuery = q.text().toString();
    done.items = items;
    done.generation = d->generation;
    done.hits = hits.m_hits;
    if (d->past.size() >= 4)
        d->past.erase(d->past.begin());
    d->past.push_back(std::move(done));
    d->pruneUnheld();
    return hits;
}

void SearchCorpus::forgetPastSearches()
{
    d->finishBackground(false);
    d->past.clear();
}

QList<FuzzySearchResult::MatchRange> SearchCorpus::matchRanges(const QString &query, const ClipboardItemPtr &item)
{
    if (query.isEmpty() || !item)
        return {};
    d->finishBackground(false);
    return d->matchRanges(Query(lowercased(query)), item);
}

QList<FuzzySearchResult::MatchRange> SearchCorpus::Private::matchRanges(const Query &q, const ClipboardItemPtr &item)
{
    std::shared_ptr<Entry> held = entryFor(item);
    Entry temporary;
    const Entry *e = held.get();
    if (!e->kept) {
        temporary.item = item;
        temporary.fields = e->fields;
        takeSources(temporary);
        readAndFold({&temporary});
        e = &temporary;
    }
    return rangesOf(e->row(), q, values);
}

QList<FuzzySearchResult> SearchCorpus::searchWithRanges(const QString &query, const QList<ClipboardItemPtr> &items)
{
    const SearchHits hits = search(query, items);
    if (hits.isEmpty())
        return {};
    const Query q(lowercased(query));
    QList<FuzzySearchResult> results;
    results.reserve(hits.size());
    for (qsizetype i = 0; i < hits.size(); ++i)
        results.append({hits.item(i), hits.score(i), d->matchRanges(q, hits.item(i))});
    return results;
}
