#pragma once

#include "store/ClipboardItem.h"
#include "HistoryTypes.h"
#include "analysis/SearchCorpus.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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
