#include "ClipRowCache.h"

#include "store/ModelContext.h"
#include "store/StoreError.h"

#include <algorithm>
#include <vector>

ClipRowCache::ClipRowCache(ModelContext *context, qsizetype capacity, int page)
    : m_context(context), m_capacity(qMax<qsizetype>(capacity, page)), m_page(qMax(1, page))
{
}

ClipboardItemPtr ClipRowCache::clipAt(const QList<QUuid> &ids, int row)
{
    if (row < 0 || row >= ids.size())
        return nullptr;
    const QUuid &id = ids[row];
    if (auto held = m_clips.find(id); held != m_clips.end()) {
        held->used = ++m_clock;
        return held->clip;
    }
    // The page around the row: the rows a view draws next to it.
    const int first = qBound(0, row - m_page / 2, int(qMax<qsizetype>(0, ids.size() - m_page)));
    const int last = int(qMin<qsizetype>(ids.size(), first + m_page));
    QList<QUuid> wanted;
    wanted.reserve(last - first);
    for (int r = first; r < last; ++r)
        if (!m_clips.contains(ids[r]))
            wanted.append(ids[r]);
    read(wanted);
    const auto held = m_clips.constFind(id);
    return held != m_clips.cend() ? held->clip : nullptr;
}

ClipboardItemPtr ClipRowCache::clip(const QUuid &id)
{
    if (id.isNull())
        return nullptr;
    if (auto held = m_clips.find(id); held != m_clips.end()) {
        held->used = ++m_clock;
        return held->clip;
    }
    read({id});
    const auto held = m_clips.constFind(id);
    return held != m_clips.cend() ? held->clip : nullptr;
}

void ClipRowCache::forget(const QList<QUuid> &ids)
{
    for (const QUuid &id : ids)
        m_clips.remove(id);
}

void ClipRowCache::keepOnly(const QList<QUuid> &ids)
{
    QHash<QUuid, Held> kept;
    kept.reserve(qMin(ids.size(), m_clips.size()));
    for (const QUuid &id : ids)
        if (const auto held = m_clips.constFind(id); held != m_clips.cend())
            kept.insert(id, *held);
    m_clips = std::move(kept);
}

void ClipRowCache::clear() { m_clips.clear(); }

void ClipRowCache::read(const QList<QUuid> &ids)
{
    if (ids.isEmpty() || !m_context)
        return;
    FetchDescriptor<ClipboardItem> d;
    d.predicate = ClipboardItem::Fields::id.in(ids);
    QList<ClipboardItemPtr> read;
    try {
        read = m_context->fetch(d);
    } catch (const StoreError &) {
        return;  // the rows stay empty; the list's next load reports the store's fault
    }
    const quint64 used = ++m_clock;
    for (ClipboardItemPtr &clip : read) {
        const QUuid id = clip->id();
        m_clips.insert(id, {std::move(clip), used});
    }
    trim();
}

// Down to the capacity, the clips read longest ago first.
void ClipRowCache::trim()
{
    if (m_clips.size() <= m_capacity)
        return;
    std::vector<quint64> uses;
    uses.reserve(size_t(m_clips.size()));
    for (const Held &held : std::as_const(m_clips))
        uses.push_back(held.used);
    const size_t drop = size_t(m_clips.size() - m_capacity);
    std::nth_element(uses.begin(), uses.begin() + qptrdiff(drop - 1), uses.end());
    const quint64 cutoff = uses[drop - 1];
    for (auto it = m_clips.begin(); it != m_clips.end();)
        it = it->used <= cutoff ? m_clips.erase(it) : std::next(it);
}
