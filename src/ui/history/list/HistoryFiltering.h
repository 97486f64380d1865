#pragma once

#include "store/ClipboardItem.h"
#include "HistoryTypes.h"
#include "analysis/SearchCorpus.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The pure steps under the history list: filters, sort orders and sections.
// They work on clips already in memory and never touch the store.
namespace HistoryFiltering {

// The filters of the list; an unset field does not filter.
struct Filters {
    std::optional<ClipboardType> type;   // the stored type name must equal it
    std::optional<QString> sourceApp;    // exact application name
    std::optional<QString> tag;          // one tag exactly equal
    QDate start;                         // first day, from its start
    QDate end;                           // last day, up to the start of the next day

    bool isActive() const { return type || sourceApp || tag || start.isValid() || end.isValid(); }
};

// The integer keys of each clip of a list, by its place in the list: what the
// filters and sort orders read, so that filtering, sorting and ordering search
// hits read no clip and make nothing per clip. Made once per list (one read of
// each clip); positions are indexes into that list.
class Keys
{
public:
    Keys() = default;
    explicit Keys(const QList<ClipboardItemPtr> &items);

    // The list the keys were made from (its data, not a copy).
    bool isOf(const QList<ClipboardItemPtr> &items) const
    {
        return m_of == items.constData() && m_size == items.size();
    }
    qsizetype size() const { return m_size; }

    // The positions that pass every set filter, in list order (filter()).
    std::vector<quint32> filter(const Filters &filters) const;
    // Stable sort of positions by the option (sort()).
    void sort(std::vector<quint32> &positions, SortOption option, bool ascending) const;
    // The positions of search hits newest first (hitsNewestFirst()): `searched`
    // maps a hit's position in the searched list to its position here (none:
    // the searched list is this one). Nothing when the searched clips are not
    // newest first.
    std::optional<std::vector<quint32>> hitsNewestFirst(const SearchHits &hits,
                                                        const std::vector<quint32> *searched) const;

private:
    struct Key {
        qint64 timeMs;
        qint64 copyCount;
        qint64 size;
        quint32 app;     // m_apps; 0 without one
        quint32 tagSet;  // m_tagSets; 0 without tags
        quint8 type;     // ClipboardType as it sorts (unknown names as text)
        quint8 rawType;  // the stored type name's ClipboardType, 0xff for an unknown name
    };
    std::vector<Key> m_keys;
    QStringList m_apps{QString()};
    QList<QStringList> m_tagSets{QStringList()};
    const ClipboardItemPtr *m_of = nullptr;
    qsizetype m_size = 0;
};

// The clips that pass every set filter, in their order. Days are local
// calendar days; the range is half-open (from the start of `start` to the
// start of the day after `end`).
QList<ClipboardItemPtr> filter(const QList<ClipboardItemPtr> &items, const Filters &filters);

// Stable sort by the option; equal keys keep their order.
void sort(QList<ClipboardItemPtr> &items, SortOption option, bool ascending);

// The hits of a search, sorted by copy time, newest first, as sort() sorts
// them; taken in the order of the searched list when that list is newest
// first (clips of the same time then go in the order of the hits), without
// a sort. Nothing when the searched list is not newest first.
std::optional<QList<ClipboardItemPtr>> hitsNewestFirst(const SearchHits &hits);

// The runs of equal type labels or application names of a list sorted by
// type or by application; no sections for the other orders.
QList<ItemSection> sections(const QList<ClipboardItemPtr> &items, SortOption option);
// The section a clip falls in under a grouping order: its type label, or its
// application name ("Unknown" without one); empty for the other orders.
QString sectionName(const ClipboardItem &item, SortOption option);

} // namespace HistoryFiltering
