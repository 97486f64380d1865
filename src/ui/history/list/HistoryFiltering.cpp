#include "HistoryFiltering.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

QString appSortName(const ClipboardItem &item) { return item.sourceAppName().value_or(QString()); }

// Sorts through precomputed keys: one read of each clip, then a stable sort
// of plain values.
template <typename Key, typename Less>
void sortByKey(QList<ClipboardItemPtr> &items, Key &&key, Less &&less)
{
    using K = decltype(key(*items.first()));
    std::vector<std::pair<K, qsizetype>> keyed;
    keyed.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.emplace_back(key(*items[i]), i);
    auto byKey = [&less](const auto &a, const auto &b) { return less(a.first, b.first); };
    if (std::is_sorted(keyed.begin(), keyed.end(), byKey))
        return;
    std::stable_sort(keyed.begin(), keyed.end(), byKey);
    QList<ClipboardItemPtr> sorted;
    sorted.reserve(items.size());
    for (const auto &k : keyed)
        sorted.append(std::move(items[k.second]));
    items = std::move(sorted);
}

// A name with the clip's time: names A to Z with the newest first in each,
// or the reverse of both.
struct NamedTime {
    QString name;
    int type;  // for the type order: clips of one type belong together
    qint64 time;
};

} // namespace

QList<ClipboardItemPtr> HistoryFiltering::filter(const QList<ClipboardItemPtr> &items, const Filters &filters)
{
    if (!filters.isActive())
        return items;
    const QString typeName = filters.type ? ClipboardTypes::rawValue(*filters.type) : QString();
    const qint64 from = filters.start.isValid() ? filters.start.startOfDay().toMSecsSinceEpoch()
                                                : std::numeric_limits<qint64>::min();
    const qint64 until = filters.end.isValid() ? filters.end.addDays(1).startOfDay().toMSecsSinceEpoch()
                                               : std::numeric_limits<qint64>::max();
    QList<ClipboardItemPtr> out;
    out.reserve(items.size());
    for (const ClipboardItemPtr &item : items) {
        if (filters.type && item->type() != typeName)
            continue;
        if (filters.sourceApp && item->sourceAppName() != filters.sourceApp)
            continue;
        if (filters.tag && !item->tags().contains(*filters.tag))
            continue;
        if (filters.start.isValid() || filters.end.isValid()) {
            const qint64 t = item->timestamp().toMSecsSinceEpoch();
            if (t < from || t >= until)
                continue;
        }
        out.append(item);
    }
    return out;
}

void HistoryFiltering::sort(QList<ClipboardItemPtr> &items, SortOption option, bool ascending)
{
    if (items.size() < 2)
        return;
    switch (option) {
    case SortOption::copyTime:
        sortByKey(items, [](const ClipboardItem &c) { return c.timestamp().toMSecsSinceEpoch(); },
                  [ascending](qint64 a, qint64 b) { return ascending ? a < b : a > b; });
        return;
    case SortOption::numberOfCopies:
        sortByKey(items, [](const ClipboardItem &c) { return c.copyCount(); },
                  [ascending](qint64 a, qint64 b) { return ascending ? a < b : a > b; });
        return;
    case SortOption::size:
        sortByKey(items, [](const ClipboardItem &c) { return c.size(); },
                  [ascending](qint64 a, qint64 b) { return ascending ? a < b : a > b; });
        return;
    case SortOption::type:
    case SortOption::app: {
        const bool byType = option == SortOption::type;
        sortByKey(
            items,
            [byType](const ClipboardItem &c) {
                const ClipboardType type = c.clipboardType();
                return NamedTime{byType ? ClipboardTypes::displayName(type) : appSortName(c),
                                 byType ? int(type) : 0, c.timestamp().toMSecsSinceEpoch()};
            },
            [ascending](const NamedTime &a, const NamedTime &b) {
                // Same type (or the same name): by time; else by name.
                if (a.type == b.type && a.name == b.name)
                    return ascending ? a.time < b.time : a.time > b.time;
                if (a.name == b.name)
                    return false;
                return ascending ? b.name < a.name : a.name < b.name;
            });
        return;
    }
    }
}

std::optional<QList<ClipboardItemPtr>> HistoryFiltering::hitsNewestFirst(const SearchHits &hits)
{
    const QList<ClipboardItemPtr> &list = hits.searchedItems();
    // Each listed clip's place among the hits, -1 for clips that are none.
    std::vector<qint32> rank(size_t(list.size()), -1);
    for (qsizetype i = 0; i < hits.size(); ++i)
        rank[size_t(hits.position(i))] = qint32(i);
    std::vector<std::pair<qint32, qsizetype>> ordered;  // (rank, position), list order
    ordered.reserve(size_t(hits.size()));
    qint64 previous = std::numeric_limits<qint64>::max();
    size_t runStart = 0;
    auto endRun = [&] {
        if (ordered.size() - runStart > 1)
            std::sort(ordered.begin() + qptrdiff(runStart), ordered.end());
        runStart = ordered.size();
    };
    for (qsizetype position = 0; position < list.size(); ++position) {
        const qint32 r = rank[size_t(position)];
        if (r < 0)
            continue;
        const qint64 time = list[position]->timestamp().toMSecsSinceEpoch();
        if (time > previous)
            return std::nullopt;
        if (time != previous)
            endRun();
        ordered.emplace_back(r, position);
        previous = time;
    }
    endRun();
    QList<ClipboardItemPtr> out;
    out.reserve(qsizetype(ordered.size()));
    for (const auto &[r, position] : ordered)
        out.append(list[position]);
    return out;
}

QString HistoryFiltering::sectionName(const ClipboardItem &item, SortOption option)
{
    if (option == SortOption::type)
        return ClipboardTypes::displayName(item.clipboardType());
    if (option == SortOption::app)
        return item.sourceAppName().value_or(QStringLiteral("Unknown"));
    return {};
}

QList<ItemSection> HistoryFiltering::sections(const QList<ClipboardItemPtr> &items, SortOption option)
{
    QList<ItemSection> out;
    if (option != SortOption::type && option != SortOption::app)
        return out;
    for (const ClipboardItemPtr &item : items) {
        const QString name = sectionName(*item, option);
        if (out.isEmpty() || out.last().title != name)
            out.append({QUuid::createUuid(), name, {}});
        out.last().items.append(item);
    }
    return out;
}
