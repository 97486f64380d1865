#pragma once

#include "BackgroundJob.h"
#include "store/ClipboardItem.h"
#include "CollectionCounts.h"
#include "KindClassifier.h"
#include "store/ModelContainer.h"
#include "design/QBContentKind.h"
#include "store/SmartCollection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ModelContext;

// The whole history as last read from a store context (newest first) and
// the counts over it: pinned clips, clips per display kind, members per
// collection. A load reads only the clips saved since the last one (the
// store container reports every save, noteSaved()), the whole history the
// first time, after a failed load and after many changes; the counts follow
// the changed clips only. Kinds are worked out off the main thread
// (KindClassifier); `kindsCounted` follows once they are, and until then the
// kind counts of the previous load stay. A full load of a store file may be
// read on a thread of its own with a store connection of its own
// (startLoad()); the context takes the clips over on the main thread in one
// step (`loaded`). Main thread only.
class HistoryLoader : public QObject
{
    Q_OBJECT

public:
    explicit HistoryLoader(QObject *parent = nullptr);
    ~HistoryLoader() override;

    enum class Load { Failed, Full, Partial };
    // Reads what changed (everything on a full load). On failure the clips
    // stay as they were, `error` says why and the next load is a full one.
    Load load(ModelContext &context, QString *error);
    // Full loads of a store file are read off the main thread (startLoad()).
    void setReadsInBackground(bool background) { m_readsInBackground = background; }
    // Starts reading the whole history on a thread of its own when a full
    // load is due and the context's store is a file read in the background;
    // false (nothing started) otherwise, for load() to do it. `loaded` follows
    // on the main thread, unless a newer load or release() comes first: the
    // result of a load superseded meanwhile is dropped. Clips saved while it
    // reads are noted for the next load (storeChanged()).
    bool startLoad(ModelContext &context);
    // A load started by startLoad() is under way.
    bool isReading() const { return m_read.isRunning(); }
    // Runs on the reading thread before each read of startLoad(), with the
    // flag that a newer load or release() set (for tests: a slow store).
    using ReadHook = std::function<void(const std::atomic<bool> &cancelled)>;
    void setReadHook(ReadHook hook) { m_readHook = std::move(hook); }
    // Notes the clips a save of the container wrote or deleted; true when it
    // changed a collection.
    bool noteSaved(const ModelChanges &changes);
    // Clips were saved or deleted since the last load.
    bool storeChanged() const { return m_fullLoadNeeded || !m_savedIDs.isEmpty() || !m_deletedIDs.isEmpty(); }
    // Lets go of the clips and what is kept per clip; the next load is a full
    // one and counts every kind again (the counts shown stay until then).
    void release();
    bool isReleased() const { return m_released; }
    // The history may be read again (after release()).
    void resume() { m_released = false; }
    // Let go and not read again yet: items() is empty until the next full
    // load, not because the history is.
    bool awaitsHistory() const { return m_awaitsHistory; }

    const QList<ClipboardItemPtr> &items() const { return m_items; }
    ClipboardItemPtr item(const QUuid &id) const;

    int pinnedCount() const { return int(m_pinnedIDs.size()); }
    QVariantMap kindCounts() const;
    int kindCountOf(QBContentKind kind) const { return m_kindCounts.value(kind, 0); }
    bool kindCountsReady() const { return !m_classifier.isBusy(); }
    // The kinds of a whole history were counted once (the counts kept since
    // are of a real history, not zeros standing for nothing counted).
    bool kindsEverCounted() const { return m_kindsEverCounted; }
    // A history is loaded: items() and the pinned count are of the store.
    bool hasHistory() const { return m_loadedOnce && !m_awaitsHistory; }
    // Waits for the kinds under way (a list of one kind needs every kind).
    void waitForKinds();
    QList<int> collectionCounts(const QList<SmartCollectionPtr> &collections)
    {
        return m_collectionCounts.counts(collections, m_items);
    }

Q_SIGNALS:
    // The kinds of the clips read since are counted.
    void kindsCounted();
    // A load started by startLoad() ended (Failed with `error`, or Full).
    void loaded(HistoryLoader::Load load, const QString &error);

private:
    struct Job;
    void landRead(std::unique_ptr<Job> job);
    Load finish(QList<ClipboardItemPtr> loaded, const QList<ClipboardItemPtr> &saved, bool fullLoad);
    QList<ClipboardItemPtr> fetchChanges(ModelContext &context, QList<ClipboardItemPtr> &saved);
    void recount(const QList<ClipboardItemPtr> &saved);
    void countKinds();

    QList<ClipboardItemPtr> m_items;
    bool m_released = false;
    bool m_awaitsHistory = false;
    bool m_readsInBackground = false;
    ReadHook m_readHook;
    // Clips saved since the last load, read by the next one.
    QSet<QUuid> m_savedIDs;
    QSet<QUuid> m_deletedIDs;
    bool m_fullLoadNeeded = true;

    QSet<QUuid> m_pinnedIDs;
    QHash<QBContentKind::Value, int> m_kindCounts;
    QHash<QUuid, QBContentKind::Value> m_countedKinds;  // what each clip is counted as
    QHash<QUuid, ClipboardItemPtr> m_uncounted;         // read, kind not counted yet
    bool m_recountKinds = false;
    bool m_kindsEverCounted = false;
    bool m_loadedOnce = false;
    CollectionCounts m_collectionCounts;
    KindClassifier m_classifier;
    BackgroundJob<Job> m_read;  // the full load under way
};
