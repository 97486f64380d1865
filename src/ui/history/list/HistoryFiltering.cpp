#include "HistoryFiltering.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr quint8 unknownType = 0xff;

QList<ClipboardItemPtr> gather(const QList<ClipboardItemPtr> &items, const std::vector<quint32> &positions)
{
    QList<ClipboardItemPtr> out;
    out.reserve(qsizetype(positions.size()));
    for (const quint32 p : positions)
        out.append(items[p]);
    return out;
}

std::vector<quint32> allPositions(qsizetype n)
{
    std::vector<quint32> out(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = quint32(i);
    return out;
}

} // namespace

HistoryFiltering::Keys::Keys(const QList<ClipboardItemPtr> &items) : m_of(items.constData()), m_size(items.size())
{
    QHash<QString, quint32> apps;
    QHash<QStringList, quint32> tagSets;
    m_keys.reserve(size_t(items.size()));
    for (const ClipboardItemPtr &item : items) {
        Key k;
        k.timeMs = item->timestamp().toMSecsSinceEpoch();
        k.copyCount = item->copyCount();
        k.size = item->size();
        const std::optional<ClipboardType> raw = ClipboardTypes::fromRawValue(item->type());
        k.rawType = raw ? quint8(*raw) : unknownType;
        k.type = quint8(raw ? *raw : item->clipboardType());
        k.app = 0;
        if (const std::optional<QString> app = item->sourceAppName()) {
            const auto it = apps.constFind(*app);
            if (it != apps.cend()) {
                k.app = *it;
            } else {
                k.app = quint32(m_apps.size());
                m_apps.append(*app);
                apps.insert(*app, k.app);
            }
        }
        k.tagSet = 0;
        if (const QStringList tags = item->tags(); !tags.isEmpty()) {
            const auto it = tagSets.constFind(tags);
            if (it != tagSets.cend()) {
                k.tagSet = *it;
            } else {
                k.tagSet = quint32(m_tagSets.size());
                m_tagSets.append(tags);
                tagSets.insert(tags, k.tagSet);
            }
        }
        m_keys.push_back(k);
    }
}

std::vector<quint32> HistoryFiltering::Keys::filter(const Filters &filters) const
{
    if (!filters.isActive())
        return allPositions(m_size);
    std::vector<quint32> out;
    // The application's number (none: no clip passes); the tag sets that hold the tag.
    quint32 app = 0;
    if (filters.sourceApp) {
        const qsizetype i = m_apps.indexOf(*filters.sourceApp, 1);
        if (i < 0)
            return out;
        app = quint32(i);
    }
    std::vector<bool> tagged;
    if (filters.tag) {
        tagged.resize(size_t(m_tagSets.size()));
        for (qsizetype i = 1; i < m_tagSets.size(); ++i)
            tagged[size_t(i)] = m_tagSets[i].contains(*filters.tag);
    }
    const quint8 type = filters.type ? quint8(*filters.type) : unknownType;
    const qint64 from = filters.start.isValid() ? filters.start.startOfDay().toMSecsSinceEpoch()
                                                : std::numeric_limits<qint64>::min();
    const qint64 until = filters.end.isValid() ? filters.end.addDays(1).startOfDay().toMSecsSinceEpoch()
                                               : std::numeric_limits<qint64>::max();
    out.reserve(m_keys.size());
    for (quint32 p = 0; p < quint32(m_keys.size()); ++p) {
        const Key &k = m_keys[p];
        if ((filters.type && k.rawType != type) || (filters.sourceApp && k.app != app)
            || (filters.tag && !tagged[k.tagSet]) || k.timeMs < from || k.timeMs >= until)
            continue;
        out.push_back(p);
    }
    return out;
}

void HistoryFiltering::Keys::sort(std::vector<quint32> &positions, SortOption option, bool ascending) const
{
    if (positions.size() < 2)
        return;
    auto byValue = [&](auto value) {
        auto less = [&](quint32 a, quint32 b) {
            return ascending ? value(m_keys[a]) < value(m_keys[b]) : value(m_keys[b]) < value(m_keys[a]);
        };
        if (!std::is_sorted(positions.begin(), positions.end(), less))
            std::stable_sort(positions.begin(), positions.end(), less);
    };
    switch (option) {
    case SortOption::copyTime:
        byValue([](const Key &k) { return k.timeMs; });
        return;
    case SortOption::numberOfCopies:
        byValue([](const Key &k) { return k.copyCount; });
        return;
    case SortOption::size:
        byValue([](const Key &k) { return k.size; });
        return;
    case SortOption::type:
    case SortOption::app: {
        // Each type label or application name's place from A to Z; clips of
        // one name go by time.
        const bool byType = option == SortOption::type;
        QList<std::pair<QString, quint32>> names;
        if (byType) {
            for (const ClipboardType type : ClipboardTypes::allCases())
                names.append({ClipboardTypes::displayName(type), quint32(type)});
        } else {
            for (qsizetype i = 0; i < m_apps.size(); ++i)
                names.append({m_apps[i], quint32(i)});
        }
        std::sort(names.begin(), names.end());
        std::vector<int> rank(size_t(names.size()));
        for (qsizetype i = 0, r = 0; i < names.size(); ++i) {
            if (i > 0 && names[i].first != names[i - 1].first)
                ++r;
            rank[names[i].second] = int(r);
        }
        auto less = [&](quint32 a, quint32 b) {
            const Key &x = m_keys[a];
            const Key &y = m_keys[b];
            const int rx = rank[byType ? x.type : x.app];
            const int ry = rank[byType ? y.type : y.app];
            if (rx == ry)
                return ascending ? x.timeMs < y.timeMs : x.timeMs > y.timeMs;
            return ascending ? ry < rx : rx < ry;
        };
        if (!std::is_sorted(positions.begin(), positions.end(), less))
            std::stable_sort(positions.begin(), positions.end(), less);
        return;
    }
    }
}

std::optional<std::vector<quint32>> HistoryFiltering::Keys::hitsNewestFirst(const SearchHits &hits,
                                                                          const std::vector<quint32> *searched) const
{
    const qsizetype listed = hits.searchedItems().size();
    auto keyOf = [&](qsizetype position) { return searched ? (*searched)[size_t(position)] : quint32(position); };
    // Each listed clip's place among the hits, -1 for clips that are none.
    std::vector<qint32> rank(size_t(listed), -1);
    for (qsizetype i = 0; i < hits.size(); ++i)
        rank[size_t(hits.position(i))] = qint32(i);
    std::vector<std::pair<qint32, quint32>> ordered;  // (rank, key position), list order
    ordered.reserve(size_t(hits.size()));
    qint64 previous = std::numeric_limits<qint64>::max();
    size_t runStart = 0;
    auto endRun = [&] {
        if (ordered.size() - runStart > 1)
            std::sort(ordered.begin() + qptrdiff(runStart), ordered.end());
        runStart = ordered.size();
    };
    for (qsizetype position = 0; position < listed; ++position) {
        const qint32 r = rank[size_t(position)];
        if (r < 0)
            continue;
        const quint32 key = keyOf(position);
        const qint64 time = m_keys[key].timeMs;
        if (time > previous)
            return std::nullopt;
        if (time != previous)
            endRun();
        ordered.emplace_back(r, key);
        previous = time;
    }
    endRun();
    std::vector<quint32> out;
    out.reserve(ordered.size());
    for (const auto &[r, key] : ordered)
        out.push_back(key);
    return out;
}

QList<ClipboardItemPtr> HistoryFiltering::filter(const QList<ClipboardItemPtr> &items, const Filters &filters)
{
    if (!filters.isActive())
        return items;
    return gather(items, Keys(items).filter(filters));
}

void HistoryFiltering::sort(QList<ClipboardItemPtr> &items, SortOption option, bool ascending)
{
    if (items.size() < 2)
        return;
    std::vector<quint32> positions = allPositions(items.size());
    Keys(items).sort(positions, option, ascending);
    items = gather(items, positions);
}

std::optional<QList<ClipboardItemPtr>> HistoryFiltering::hitsNewestFirst(const SearchHits &hits)
{
    const QList<ClipboardItemPtr> &list = hits.searchedItems();
    const std::optional<std::vector<quint32>> positions = Keys(list).hitsNewestFirst(hits, nullptr);
    if (!positions)
        return std::nullopt;
    return gather(list, *positions);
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
