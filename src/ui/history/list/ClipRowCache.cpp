#include "ClipRowCache.h"

#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <vector>

// One read of clips by id, on a worker with a connection of its own.
struct ClipRowCache::ReadJob {
    QString path;
    QList<QUuid> ids;
    std::function<void()> hook;
    QList<std::shared_ptr<PersistentModel>> read;
    bool failed = false;
    std::atomic<bool> cancelled = false;

    void run()
    {
        try {
            StoreReader reader(path);
            read = reader.readMatching(ClipboardItem::schema(), ClipboardItem::Fields::id.in(ids));
        } catch (const StoreError &) {
            failed = true;
        }
        if (hook)
            hook();
    }
};

ClipRowCache::ClipRowCache(ModelContext *context, qsizetype capacity, int page)
    : m_context(context), m_capacity(qMax<qsizetype>(capacity, page)), m_page(qMax(1, page))
{
}

ClipRowCache::~ClipRowCache() = default;

void ClipRowCache::setReadsInBackground(QObject *owner)
{
    m_reading.reset();
    m_inFlight.clear();
    m_changed.clear();
    m_whenRead = nullptr;
    m_owner = owner;
    const ModelContainer *container = m_context ? m_context->container() : nullptr;
    if (!owner || !container || container->path().isEmpty())
        return;
    m_reading = std::make_unique<BackgroundJob<ReadJob>>(owner, Workers::Pool::Waited, [this](std::unique_ptr<ReadJob> job) {
        landRead(std::move(job));
    });
}

ClipboardItemPtr ClipRowCache::clipAt(const QList<QUuid> &ids, int row)
{
    if (row < 0 || row >= ids.size())
        return nullptr;
    const QUuid &id = ids[row];
    if (auto held = m_clips.find(id); held != m_clips.end()) {
        held->used = ++m_clock;
        ClipboardItemPtr clip = held->clip;
        readAhead(ids, row);
        return clip;
    }
    // Read here even while a read under way has it: a busy reading thread is
    // not waited for, and its clips are the same objects when they land.
    read(missingAround(ids, row));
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

bool ClipRowCache::readFirst(const QList<QUuid> &ids, std::function<void()> done)
{
    if (!m_reading)
        return false;
    QList<QUuid> missing;
    for (const QUuid &id : ids)
        if (!m_clips.contains(id))
            missing.append(id);
    if (missing.isEmpty())
        return false;
    m_whenRead = std::move(done);
    // The read under way has them all (no saves since): it is waited for.
    const bool underWay = isReading() && std::all_of(missing.cbegin(), missing.cend(), [this](const QUuid &id) {
        return m_inFlight.contains(id) && !m_changed.contains(id);
    });
    if (!underWay)
        startRead(missing);
    return true;
}

QList<QUuid> ClipRowCache::missingAround(const QList<QUuid> &ids, int row) const
{
    // The page around the row: the rows a view draws next to it.
    const int first = qBound(0, row - m_page / 2, int(qMax<qsizetype>(0, ids.size() - m_page)));
    const int last = int(qMin<qsizetype>(ids.size(), first + m_page));
    QList<QUuid> wanted;
    wanted.reserve(last - first);
    for (int r = first; r < last; ++r)
        if (!m_clips.contains(ids[r]))
            wanted.append(ids[r]);
    return wanted;
}

void ClipRowCache::readAhead(const QList<QUuid> &ids, int row)
{
    if (!m_reading || isReading())
        return;
    for (const int edge : {row + m_page / 2, row - m_page / 2}) {
        if (edge < 0 || edge >= ids.size() || m_clips.contains(ids[edge]))
            continue;
        // Centred on the edge: the page runs on past it.
        startRead(missingAround(ids, edge + (edge > row ? m_page / 2 : -m_page / 2)));
        return;
    }
}

void ClipRowCache::startRead(const QList<QUuid> &ids)
{
    if (ids.isEmpty() || !m_reading || !m_context || !m_context->container())
        return;
    auto job = std::make_unique<ReadJob>();
    job->path = m_context->container()->path();
    job->ids = ids;
    job->hook = m_readHook;
    m_inFlight = QSet<QUuid>(ids.cbegin(), ids.cend());
    m_changed.clear();
    m_reading->start(std::move(job));
}

void ClipRowCache::landRead(std::unique_ptr<ReadJob> job)
{
    const QSet<QUuid> changed = std::exchange(m_changed, {});
    m_inFlight.clear();
    if (!job->failed && m_context) {
        try {
            hold(m_context->adopt<ClipboardItem>(std::move(job->read)), changed);
        } catch (const StoreError &) {
            // Read again where they are drawn.
        }
    }
    // On a later turn: this may run inside a row's read (finishNow()).
    if (std::function<void()> done = std::exchange(m_whenRead, nullptr); done && m_owner)
        QMetaObject::invokeMethod(m_owner, std::move(done), Qt::QueuedConnection);
}

void ClipRowCache::forget(const QList<QUuid> &ids)
{
    for (const QUuid &id : ids) {
        m_clips.remove(id);
        if (m_inFlight.contains(id))
            m_changed.insert(id);
    }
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

void ClipRowCache::clear()
{
    m_clips.clear();
    if (m_reading)
        m_reading->cancel();
    m_inFlight.clear();
    m_changed.clear();
    m_whenRead = nullptr;
}

void ClipRowCache::read(const QList<QUuid> &ids)
{
    if (ids.isEmpty() || !m_context)
        return;
    FetchDescriptor<ClipboardItem> d;
    d.predicate = ClipboardItem::Fields::id.in(ids);
    try {
        hold(m_context->fetch(d));
    } catch (const StoreError &) {
        // The rows stay empty; the list's next load reports the store's fault.
    }
}

void ClipRowCache::hold(QList<ClipboardItemPtr> clips, const QSet<QUuid> &skip)
{
    const quint64 used = ++m_clock;
    for (ClipboardItemPtr &clip : clips) {
        const QUuid id = clip->id();
        if (!skip.contains(id))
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
