#include "HistoryLoader.h"

#include "ui/clips/ContentKindCache.h"
#include "store/ModelContext.h"
#include "store/PersistenceService.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"
#include "platform/base/Timings.h"

#include <QFileInfo>
#include <QPointer>

#include <atomic>

namespace {

// More saved clips than this since the last load: read the whole history.
constexpr qsizetype kIncrementalLoadLimit = 500;

} // namespace

// A full load read on a thread of its own; it touches nothing of the loader.
struct HistoryLoader::Job {
    QString path;
    QPointer<ModelContext> context;
    QList<std::shared_ptr<PersistentModel>> read;
    QString error;
    std::atomic<bool> cancelled = false;
    ReadHook hook;

    void run()
    {
        if (hook)
            hook(cancelled);
        try {
            StoreReader reader(path);
            read = reader.readAll(ClipboardItem::schema(),
                                  {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}}, &cancelled);
        } catch (const StoreError &e) {
            error = e.description();
        }
    }
};

HistoryLoader::HistoryLoader(QObject *parent)
    : QObject(parent), m_read(this, [this](std::unique_ptr<Job> job) { landRead(std::move(job)); })
{
    connect(&m_classifier, &KindClassifier::finished, this, &HistoryLoader::countKinds);
}

HistoryLoader::~HistoryLoader() = default;

bool HistoryLoader::startLoad(ModelContext &context)
{
    const QString path = context.container() ? context.container()->path() : QString();
    if (!m_readsInBackground || !m_fullLoadNeeded || path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    auto job = std::make_unique<Job>();
    job->path = path;
    job->context = &context;
    job->hook = m_readHook;
    // The read sees every save made before it starts; those made while it
    // runs are noted for the next load.
    m_savedIDs.clear();
    m_deletedIDs.clear();
    m_fullLoadNeeded = false;
    m_read.start(std::move(job));
    return true;
}

// The current load hands its clips to the context and becomes the loaded
// history (a superseded one is dropped unread).
void HistoryLoader::landRead(std::unique_ptr<Job> job)
{
    QString error = job->error;
    Load result = Load::Failed;
    if (error.isEmpty() && !job->context)
        error = QStringLiteral("The store was closed.");
    if (error.isEmpty()) {
        try {
            result = finish(job->context->adopt<ClipboardItem>(std::move(job->read)), {}, true);
        } catch (const StoreError &e) {
            error = e.description();
        }
    }
    if (result == Load::Failed)
        m_fullLoadNeeded = true;
    Q_EMIT loaded(result, error);
}

bool HistoryLoader::noteSaved(const ModelChanges &changes)
{
    bool collectionChanged = false;
    for (const ModelChange &change : changes.changes) {
        if (change.entity == ClipboardItem::schema().name) {
            if (change.kind == ModelChange::Deleted) {
                m_savedIDs.remove(change.id);
                m_deletedIDs.insert(change.id);
            } else {
                m_savedIDs.insert(change.id);
            }
        }
        collectionChanged |= change.entity == SmartCollection::schema().name;
    }
    if (m_savedIDs.size() + m_deletedIDs.size() > kIncrementalLoadLimit)
        m_fullLoadNeeded = true;
    return collectionChanged;
}

void HistoryLoader::release()
{
    m_read.cancel();
    m_released = true;
    m_awaitsHistory = true;
    m_uncounted.clear();
    m_countedKinds = {};
    m_collectionCounts.clear();
    m_items = {};
    m_fullLoadNeeded = true;
    m_savedIDs = {};
    m_deletedIDs = {};
}

// The loaded history with the clips saved since the last load read again,
// newest first; `saved` gets those read. Throws StoreError.
QList<ClipboardItemPtr> HistoryLoader::fetchChanges(ModelContext &context, QList<ClipboardItemPtr> &saved)
{
    if (!m_savedIDs.isEmpty()) {
        FetchDescriptor<ClipboardItem> d;
        d.predicate = ClipboardItem::Fields::id.in(QList<QUuid>(m_savedIDs.cbegin(), m_savedIDs.cend()));
        d.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
        saved = context.fetch(d);
    }
    // One pass over the loaded clips: the changed ones leave, the saved ones
    // go in where their time puts them.
    QList<ClipboardItemPtr> merged;
    merged.reserve(m_items.size() + saved.size());
    qsizetype next = 0;
    for (const ClipboardItemPtr &item : std::as_const(m_items)) {
        const QUuid id = item->id();
        if (m_deletedIDs.contains(id) || m_savedIDs.contains(id))
            continue;
        if (next < saved.size()) {
            const qint64 time = item->timestamp().toMSecsSinceEpoch();
            while (next < saved.size() && saved[next]->timestamp().toMSecsSinceEpoch() > time)
                merged.append(saved[next++]);
        }
        merged.append(item);
    }
    while (next < saved.size())
        merged.append(saved[next++]);
    return merged;
}

HistoryLoader::Load HistoryLoader::load(ModelContext &context, QString *error)
{
    m_read.cancel();
    QList<ClipboardItemPtr> loaded;
    QList<ClipboardItemPtr> saved;
    const bool fullLoad = m_fullLoadNeeded;
    try {
        loaded = fullLoad ? PersistenceService(context).fetchAllItems() : fetchChanges(context, saved);
    } catch (const StoreError &e) {
        if (error)
            *error = e.description();
        m_fullLoadNeeded = true;
        return Load::Failed;
    }
    m_fullLoadNeeded = false;
    if (fullLoad) {
        m_savedIDs.clear();
        m_deletedIDs.clear();
    }
    return finish(std::move(loaded), saved, fullLoad);
}

// Takes a load's clips in; after a partial one the noted changes are read.
HistoryLoader::Load HistoryLoader::finish(QList<ClipboardItemPtr> loaded, const QList<ClipboardItemPtr> &saved,
                                          bool fullLoad)
{
    Timings::mark(QStringLiteral("history loaded %1").arg(loaded.size()));
    // The counts follow the changed clips only, after a partial load.
    if (fullLoad) {
        m_pinnedIDs.clear();
        for (const ClipboardItemPtr &item : std::as_const(loaded))
            if (item->isPinned())
                m_pinnedIDs.insert(item->id());
        m_recountKinds = true;
        m_uncounted.clear();
        m_collectionCounts.reset(loaded);
        m_awaitsHistory = false;
        m_loadedOnce = true;
    } else {
        recount(saved);
        m_savedIDs.clear();
        m_deletedIDs.clear();
    }
    m_items = std::move(loaded);
    // The kinds of new clips are worked out meanwhile; the type rows wait for them.
    if (m_classifier.classify(m_recountKinds ? m_items : m_uncounted.values()))
        countKinds();
    return fullLoad ? Load::Full : Load::Partial;
}

// The changed clips leave the counts; those read again wait to be counted.
void HistoryLoader::recount(const QList<ClipboardItemPtr> &saved)
{
    for (const QSet<QUuid> *ids : {&m_savedIDs, &m_deletedIDs}) {
        for (const QUuid &id : *ids) {
            m_pinnedIDs.remove(id);
            m_uncounted.remove(id);
            if (const auto counted = m_countedKinds.constFind(id); counted != m_countedKinds.cend()) {
                --m_kindCounts[*counted];
                m_countedKinds.erase(counted);
            }
        }
    }
    for (const ClipboardItemPtr &item : saved) {
        if (item->isPinned())
            m_pinnedIDs.insert(item->id());
        m_uncounted.insert(item->id(), item);
    }
    QList<QUuid> gone(m_savedIDs.cbegin(), m_savedIDs.cend());
    gone.append(QList<QUuid>(m_deletedIDs.cbegin(), m_deletedIDs.cend()));
    m_collectionCounts.update(gone, saved);
}

ClipboardItemPtr HistoryLoader::item(const QUuid &id) const
{
    for (const ClipboardItemPtr &item : m_items)
        if (item->id() == id)
            return item;
    return nullptr;
}

// Counts the kinds once the classifier has them: of every loaded clip after
// a full load (the last counts stay until then), else of the clips read since.
void HistoryLoader::countKinds()
{
    // A count that ends after the history was let go waits for the next load.
    if (m_released)
        return;
    ContentKindCache &kinds = ContentKindCache::shared();
    // A clip the classifier could not read is judged here.
    auto kindOf = [&kinds](const ClipboardItem &item) {
        const std::optional<QBContentKind> known = kinds.known(item);
        return QBContentKind::Value(known ? *known : kinds.kind(item));
    };
    if (m_recountKinds) {
        m_recountKinds = false;
        m_kindsEverCounted = true;
        m_kindCounts.clear();
        m_countedKinds.clear();
        m_countedKinds.reserve(m_items.size());
        for (const ClipboardItemPtr &item : std::as_const(m_items)) {
            const QBContentKind::Value kind = kindOf(*item);
            ++m_kindCounts[kind];
            m_countedKinds.insert(item->id(), kind);
        }
    } else {
        for (const ClipboardItemPtr &item : std::as_const(m_uncounted)) {
            const QBContentKind::Value kind = kindOf(*item);
            ++m_kindCounts[kind];
            m_countedKinds.insert(item->id(), kind);
        }
    }
    m_uncounted.clear();
    Q_EMIT kindsCounted();
}

void HistoryLoader::waitForKinds()
{
    if (!m_classifier.isBusy())
        return;
    m_classifier.finishNow();
    countKinds();
}

QVariantMap HistoryLoader::kindCounts() const
{
    QVariantMap out;
    for (const QBContentKind kind : QBContentKind::allCases())
        out.insert(kind.rawValue(), m_kindCounts.value(kind, 0));
    return out;
}
