#pragma once

#include "store/ClipboardItem.h"
#include "store/SmartCollection.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>
#include <vector>

// The member counts of the smart collections over the loaded clips, kept up
// to date clip by clip: each clip remembers how it belongs to each collection
// (never, always, or while it is recent enough for a days-back filter), so a
// reload counts only the changed clips and a changed rule only its own
// collection. Clips that belong while recent are kept as sorted times, so the
// moving day cutoff costs a binary search.
class CollectionCounts
{
public:
    // Every clip counted anew (after a full load).
    void reset(const QList<ClipboardItemPtr> &clips);
    // The clips with these ids leave; `read` (clips saved since) come in.
    void update(const QList<QUuid> &gone, const QList<ClipboardItemPtr> &read);
    // The member count of each collection, in their order. A collection not
    // seen before, or whose rule changed, is counted over every clip again;
    // collections no longer listed are forgotten. The first call starts
    // following `clips` (the loaded history); reset and update do nothing before.
    QList<int> counts(const QList<SmartCollectionPtr> &collections, const QList<ClipboardItemPtr> &clips);
    void clear();

private:
    // What decides membership, as it was when the collection was counted.
    struct Rule {
        SmartCollection::Filters filters;
        std::optional<QList<QUuid>> manual;
        explicit Rule(const SmartCollection &c);
        bool operator==(const Rule &) const = default;
    };
    struct Slot {
        QUuid collection;
        Rule rule;
        SmartCollection::Membership membership;
        int always = 0;
        std::vector<qint64> recent;  // times of the whileRecent clips, sorted
        std::vector<qint64> recentIn, recentOut;  // not merged yet
        bool used = false;
    };

    using Belonging = SmartCollection::Membership::Belonging;
    Belonging stateOf(int row, size_t slot) const;
    void setState(int row, size_t slot, Belonging state);
    void addClip(const ClipboardItemPtr &clip);
    void removeClip(const QUuid &id);
    void countSlot(size_t slot);
    void mergeRecent(Slot &slot);
    // The slot of a collection; `fresh` when it was given one now.
    size_t slotFor(const SmartCollection &collection, bool &fresh);
    void widen(size_t words);
    void track(const QList<ClipboardItemPtr> &clips);

    std::vector<Slot> m_slots;
    QHash<QUuid, int> m_rowOf;   // clip id -> row
    std::vector<ClipboardItemPtr> m_clips;  // per row: the clip (none in a free row)
    std::vector<qint64> m_time;  // per row: the clip's time as counted
    std::vector<quint64> m_bits; // per row: two bits a slot
    size_t m_words = 1;          // words of bits per row
    std::vector<int> m_freeRows;
    bool m_tracking = false;  // clips are followed once counts are first asked for
};
