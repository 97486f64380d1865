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
// slot: each clip's full text and preview lower-cased once, its other
// searched fields interned, all of it packed in blocks of memory (about 48
// bytes per clip beside its texts). A clip whose content is longer than
// `heldContentBytes` keeps only its preview: each search that needs its text
// reads it from the store again. Results and their order are those of
// FuzzySearch::search() over the same clips. Belongs to one thread.
class IndexSearch
{
public:
    // Stored content bytes held at most per clip.
    static constexpr qint64 heldContentBytes = qint64(16) << 10;

    // Reads the stored contents of (store row, position) pairs: sink(position, bytes).
    using ReadContents = std::function<void(const QList<std::pair<qint64, qsizetype>> &rows,
                                            const std::function<void(qsizetype, QByteArrayView)> &sink)>;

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
    // `storeRow` gives a slot's store row, for the texts read again.
    std::vector<FuzzySearch::ScoredHit> search(const FuzzySearch::Query &query, const std::vector<quint32> &slots,
                                               const std::function<qint64(quint32)> &storeRow,
                                               const ReadContents &read) const;
    // The highlight ranges of one clip, as FuzzySearch::search() gives them.
    QList<FuzzySearchResult::MatchRange> matchRanges(const FuzzySearch::Query &query, quint32 slot, qint64 storeRow,
                                                     const ReadContents &read) const;

    // Bytes held: texts (packed ones as packed), field values and the slots.
    qint64 memoryBytes() const;

    // ---- packing: the texts held compressed while no search is wanted ----
    // The blocks of texts compressed whole (neighbouring clips together),
    // their copies in the clear let go. While packed a search or matchRanges()
    // gives nothing: the texts are unpacked first. set() and remove() go on:
    // new texts stay in the clear, and the field values of texts let go are
    // given back once unpacked.
    struct Packed;
    // What a pack reads: the full blocks as they are now (not the one being
    // filled), left in place until takePacked() or dropPacking(). Null when
    // packed already or nothing is worth packing.
    struct PackSource;
    std::shared_ptr<const PackSource> startPacking();
    // Compresses `source`'s blocks; null when cancelled. Any thread.
    static std::shared_ptr<const Packed> pack(const PackSource &source, const std::atomic<bool> &cancelled);
    // Holds `packed` instead of the blocks it was made of; false when the
    // texts changed their layout meanwhile (nothing changes then).
    bool takePacked(const std::shared_ptr<const Packed> &packed);
    // A pack under way was dropped (its thread has ended).
    void dropPacking();
    bool isPacked() const;
    // The packed blocks, for unpack(); null when not packed.
    std::shared_ptr<const Packed> packed() const;
    // The blocks of `packed` in the clear, or nothing (no memory, damaged
    // data, or cancelled). Any thread; `threads` pieces at once.
    struct Unpacked;
    static std::shared_ptr<Unpacked> unpack(const Packed &packed, const std::atomic<bool> &cancelled);
    // Holds the texts of `unpacked` in the clear again; false when it is not
    // of the blocks held now (nothing changes then).
    bool takeUnpacked(const std::shared_ptr<const Packed> &from, Unpacked &unpacked);
    // Bytes the packed blocks hold, and what they held in the clear.
    qint64 packedBytes() const;
    qint64 packedClearBytes() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
