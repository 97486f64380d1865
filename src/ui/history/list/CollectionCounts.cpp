#include "CollectionCounts.h"

#include <algorithm>
#include <type_traits>
#include <limits>

namespace {

constexpr size_t kSlotsPerWord = 32;  // two bits a slot

qint64 timeOf(const ClipboardItem &clip)
{
    const QDateTime t = clip.timestamp();
    // An invalid time is before any cutoff.
    return t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

CollectionCounts::Rule::Rule(const SmartCollection &c)
    : filters(c.setFilters()), manual(c.manualItemIDs())
{
}

CollectionCounts::Belonging CollectionCounts::stateOf(int row, size_t slot) const
{
    const quint64 word = m_bits[size_t(row) * m_words + slot / kSlotsPerWord];
    return Belonging((word >> (2 * (slot % kSlotsPerWord))) & 3u);
}

void CollectionCounts::setState(int row, size_t slot, Belonging state)
{
    quint64 &word = m_bits[size_t(row) * m_words + slot / kSlotsPerWord];
    const unsigned shift = unsigned(2 * (slot % kSlotsPerWord));
    word = (word & ~(quint64(3) << shift)) | (quint64(state) << shift);
}

void CollectionCounts::widen(size_t words)
{
    if (words <= m_words)
        return;
    const size_t rows = m_time.size();
    std::vector<quint64> bits(rows * words, 0);
    for (size_t r = 0; r < rows; ++r)
        std::copy_n(m_bits.begin() + std::ptrdiff_t(r * m_words), m_words, bits.begin() + std::ptrdiff_t(r * words));
    m_bits = std::move(bits);
    m_words = words;
}

void CollectionCounts::addClip(const ClipboardItemPtr &clip)
{
    if (m_rowOf.contains(clip->id()))
        removeClip(clip->id());
    int row;
    if (!m_freeRows.empty()) {
        row = m_freeRows.back();
        m_freeRows.pop_back();
    } else {
        row = int(m_time.size());
        m_time.push_back(0);
        m_clips.emplace_back();
        m_bits.resize(m_bits.size() + m_words);
    }
    m_rowOf.insert(clip->id(), row);
    m_clips[size_t(row)] = clip;
    const qint64 time = timeOf(*clip);
    m_time[size_t(row)] = time;
    std::fill_n(m_bits.begin() + std::ptrdiff_t(size_t(row) * m_words), m_words, 0);
    for (size_t s = 0; s < m_slots.size(); ++s) {
        Slot &slot = m_slots[s];
        if (!slot.used)
            continue;
        const Belonging state = slot.membership.belonging(*clip);
        setState(row, s, state);
        if (state == Belonging::always)
            ++slot.always;
        else if (state == Belonging::whileRecent)
            slot.recentIn.push_back(time);
    }
}

void CollectionCounts::removeClip(const QUuid &id)
{
    const auto found = m_rowOf.constFind(id);
    if (found == m_rowOf.cend())
        return;
    const int row = *found;
    m_rowOf.erase(found);
    m_clips[size_t(row)] = nullptr;
    for (size_t s = 0; s < m_slots.size(); ++s) {
        Slot &slot = m_slots[s];
        if (!slot.used)
            continue;
        const Belonging state = stateOf(row, s);
        if (state == Belonging::always)
            --slot.always;
        else if (state == Belonging::whileRecent)
            slot.recentOut.push_back(m_time[size_t(row)]);
    }
    m_freeRows.push_back(row);
}

void CollectionCounts::mergeRecent(Slot &slot)
{
    if (slot.recentIn.empty() && slot.recentOut.empty())
        return;
    std::sort(slot.recentIn.begin(), slot.recentIn.end());
    std::sort(slot.recentOut.begin(), slot.recentOut.end());
    std::vector<qint64> kept;
    kept.reserve(slot.recent.size());
    std::set_difference(slot.recent.begin(), slot.recent.end(), slot.recentOut.begin(), slot.recentOut.end(),
                        std::back_inserter(kept));
    std::vector<qint64> merged;
    merged.reserve(kept.size() + slot.recentIn.size());
    std::merge(kept.begin(), kept.end(), slot.recentIn.begin(), slot.recentIn.end(), std::back_inserter(merged));
    slot.recent = std::move(merged);
    slot.recentIn.clear();
    slot.recentOut.clear();
}

void CollectionCounts::reset(const QList<ClipboardItemPtr> &clips)
{
    if (!m_tracking)
        return;
    m_rowOf.clear();
    m_time.clear();
    m_clips.clear();
    m_bits.clear();
    m_freeRows.clear();
    for (Slot &slot : m_slots) {
        slot.always = 0;
        slot.recent.clear();
        slot.recentIn.clear();
        slot.recentOut.clear();
    }
    m_rowOf.reserve(clips.size());
    m_time.reserve(size_t(clips.size()));
    m_clips.reserve(size_t(clips.size()));
    m_bits.reserve(size_t(clips.size()) * m_words);
    for (const ClipboardItemPtr &clip : clips)
        if (clip)
            addClip(clip);
    for (Slot &slot : m_slots)
        mergeRecent(slot);
}

void CollectionCounts::update(const QList<QUuid> &gone, const QList<ClipboardItemPtr> &read)
{
    if (!m_tracking)
        return;
    for (const QUuid &id : gone)
        removeClip(id);
    for (const ClipboardItemPtr &clip : read)
        if (clip)
            addClip(clip);
    for (Slot &slot : m_slots)
        mergeRecent(slot);
}

void CollectionCounts::countSlot(size_t s)
{
    Slot &slot = m_slots[s];
    slot.always = 0;
    slot.recent.clear();
    slot.recentIn.clear();
    slot.recentOut.clear();
    for (size_t row = 0; row < m_clips.size(); ++row) {
        const ClipboardItem *clip = m_clips[row].get();
        const Belonging state = clip ? slot.membership.belonging(*clip) : Belonging::never;
        setState(int(row), s, state);
        if (state == Belonging::always)
            ++slot.always;
        else if (state == Belonging::whileRecent)
            slot.recent.push_back(m_time[row]);
    }
    std::sort(slot.recent.begin(), slot.recent.end());
}

size_t CollectionCounts::slotFor(const SmartCollection &collection, bool &fresh)
{
    fresh = false;
    const QUuid id = collection.id();
    for (size_t s = 0; s < m_slots.size(); ++s)
        if (m_slots[s].used && m_slots[s].collection == id)
            return s;
    size_t s = 0;
    while (s < m_slots.size() && m_slots[s].used)
        ++s;
    Slot slot{id, Rule(collection), SmartCollection::Membership(collection), 0, {}, {}, {}, true};
    if (s < m_slots.size()) {
        m_slots[s] = std::move(slot);
    } else {
        m_slots.push_back(std::move(slot));
        widen((m_slots.size() + kSlotsPerWord - 1) / kSlotsPerWord);
    }
    fresh = true;
    return s;
}

void CollectionCounts::track(const QList<ClipboardItemPtr> &clips)
{
    if (m_tracking)
        return;
    m_tracking = true;
    reset(clips);
}

QList<int> CollectionCounts::counts(const QList<SmartCollectionPtr> &collections,
                                    const QList<ClipboardItemPtr> &clips)
{
    track(clips);
    std::vector<bool> listed(m_slots.size(), false);
    QList<int> out;
    out.reserve(collections.size());
    for (const SmartCollectionPtr &collection : collections) {
        bool fresh = false;
        const size_t s = slotFor(*collection, fresh);
        listed.resize(m_slots.size(), false);
        Slot &slot = m_slots[s];
        if (Rule rule(*collection); fresh || !(slot.rule == rule)) {
            slot.rule = std::move(rule);
            slot.membership = SmartCollection::Membership(*collection);
            countSlot(s);
        }
        listed[s] = true;
        mergeRecent(slot);
        qsizetype recent = qsizetype(slot.recent.size());
        if (const std::optional<QDateTime> cutoff = SmartCollection::Membership::cutoffFor(slot.rule.filters.daysBack))
            recent = slot.recent.end()
                     - std::lower_bound(slot.recent.begin(), slot.recent.end(), cutoff->toMSecsSinceEpoch());
        out.append(slot.always + int(recent));
    }
    // Collections no longer listed give up their slots.
    for (size_t s = 0; s < m_slots.size(); ++s) {
        if (listed[s] || !m_slots[s].used)
            continue;
        m_slots[s].used = false;
        m_slots[s].recent = {};
    }
    return out;
}

void CollectionCounts::clear()
{
    // The rules stay, so that the next load counts them all in one walk. The
    // vectors give their memory back (assigning {} would keep the capacity).
    const auto release = [](auto &vector) { std::decay_t<decltype(vector)>().swap(vector); };
    m_rowOf = {};
    release(m_time);
    release(m_clips);
    release(m_bits);
    release(m_freeRows);
    for (Slot &slot : m_slots) {
        slot.always = 0;
        release(slot.recent);
        release(slot.recentIn);
        release(slot.recentOut);
    }
}
