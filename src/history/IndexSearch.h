#pragma once

#include "analysis/SearchRows.h"
#include "store/ClipboardType.h"
#include "store/StoreReader.h"

#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The searched texts of the clips of the history's index, by the index's
// slot: each clip's full text and preview lower-cased once, however long the
// text, its other searched fields interned, all of it packed in blocks of
// memory (9 bytes per clip beside a record of a 24-byte header, its texts
// and values, which is compressed with them). A search reads nothing else:
// no store. Results and their order are those of FuzzySearch::search() over
// the same clips. Belongs to one thread.
class IndexSearch
{
public:
    IndexSearch();
    ~IndexSearch();
    IndexSearch(IndexSearch &&) noexcept;
    IndexSearch &operator=(IndexSearch &&) noexcept;

    // The texts of the clip in `slot`, as read from its row.
    void set(quint32 slot, ClipboardType type, const StoreReader::SearchRow &row);
    void remove(quint32 slot);
    void clear();
    bool holds(quint32 slot) const;
    // Room for `slots` slots and a few more: what a whole read fills,
    // without the spare room of a vector grown by doubling.
    void reserve(quint32 slots);

    // The clips of `slots` that match the lower-cased query, best first,
    // equal scores in the order of `slots`; positions are into `slots`.
    std::vector<FuzzySearch::ScoredHit> search(const FuzzySearch::Query &query, const std::vector<quint32> &slots) const;
    // The highlight ranges of one clip, as FuzzySearch::search() gives them.
    QList<FuzzySearchResult::MatchRange> matchRanges(const FuzzySearch::Query &query, quint32 slot) const;

    // One query's scoring of single clips, for a search that walks the slots
    // itself; the field values are scored once, as it is made. score() can
    // be called on any number of threads at once.
    class Scan
    {
    public:
        Scan(const IndexSearch &search, const FuzzySearch::Query &query);
        // The clip's total: below 1 when it is no hit (or the slot holds none).
        qint64 score(quint32 slot) const;
        // Asks for the clip's texts ahead of score() (the records lie apart).
        void prefetch(quint32 slot) const;

    private:
        const IndexSearch &m_search;
        const FuzzySearch::Query &m_query;
        std::vector<qint64> m_valueScores;
    };

    // Bytes held: texts (packed ones as packed), field values and the slots.
    qint64 memoryBytes() const;

    // ---- packing: full blocks of texts held compressed ----
    // A full block of texts (neighbouring clips) is compressed whole and its
    // copy in the clear let go; the block being filled stays in the clear.
    // A search decompresses the packed blocks it scans, one at a time, into
    // a buffer of its own thread that it reuses. set() and remove() go on; a
    // packed block whose rows were all removed is let go.
    struct Packed;
    // What a pack reads: the full blocks in the clear as they are now, left
    // in place until takePacked() or dropPacking(). Null when a pack is under
    // way or no block is worth packing.
    struct PackSource;
    std::shared_ptr<const PackSource> startPacking();
    // Compresses `source`'s blocks; null when cancelled. Any thread.
    static std::shared_ptr<const Packed> pack(const PackSource &source, const std::atomic<bool> &cancelled);
    // Holds `packed` instead of the blocks it was made of; false when the
    // texts changed their layout meanwhile (nothing changes then).
    bool takePacked(const std::shared_ptr<const Packed> &packed);
    // A pack under way was dropped (its thread has ended).
    void dropPacking();
    // Full blocks in the clear not packed yet.
    size_t filledClearBlocks() const;
    // Packs the full blocks in the clear on this thread once there are
    // `atLeast` of them (a thread that fills the texts).
    void packFilled(size_t atLeast, const std::atomic<bool> &cancelled);
    bool isPacked() const;
    // A packed block could not be decompressed (no memory, damaged data): the
    // searches since may have missed its clips.
    bool isDamaged() const;
    // Runs before a block is decompressed, on the searching thread; false
    // fails it (tests).
    void setDecompressHook(std::function<bool()> hook);
    // Bytes the packed blocks hold, and what they held in the clear.
    qint64 packedBytes() const;
    qint64 packedClearBytes() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
