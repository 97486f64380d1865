#pragma once

#include "CollectionDraftCounter.h"
#include "store/ClipboardItem.h"
#include "store/SmartCollection.h"
#include "platform/base/Workers.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

// Counts a collection draft over clips it is handed, by the collection's own
// membership rule. The clips are
// copied once (setClips); each count then runs over the copy on a thread of
// its own, so typing never waits for it over a large history. Only the
// newest request is answered: a newer one stops the one under way. Small
// histories are counted at once. Main thread only, apart from the counting.
class CollectionMatchCounter : public CollectionDraftCounter
{
    Q_OBJECT

public:
    using Clips = std::shared_ptr<const QList<SmartCollection::ClipFacts>>;

    // Histories up to this many clips are counted on the spot.
    static constexpr qsizetype defaultSyncLimit = 2000;

    explicit CollectionMatchCounter(QObject *parent = nullptr);
    ~CollectionMatchCounter() override;

    void setClips(const QList<ClipboardItemPtr> &items);
    qsizetype clipCount() const { return m_clips->size(); }
    void setSyncLimit(qsizetype limit) { m_syncLimit = limit; }

    // Counts for the collection as it is now; `counted` follows, at once for
    // a small history, else from the counting thread.
    void count(const SmartCollection &collection) override;

    // The count itself, over any clips; gives up (nothing) when `stop` is
    // raised meanwhile.
    static std::optional<Result> countClips(const SmartCollection::Membership &membership,
                                            const QList<SmartCollection::ClipFacts> &clips,
                                            const std::atomic<bool> *stop = nullptr);

private:
    struct Job {
        std::shared_ptr<const SmartCollection::Membership> membership;
        Clips clips;
        std::shared_ptr<std::atomic<bool>> stop;
    };
    void start(Job job);
    void finished(const std::shared_ptr<std::atomic<bool>> &stop, std::optional<Result> result);

    Clips m_clips;
    qsizetype m_syncLimit = defaultSyncLimit;
    // One count at a time, as the main thread: the editor waits for it.
    Workers::Serial m_counts{Workers::Pool::Waited};
    std::shared_ptr<std::atomic<bool>> m_currentStop;
    std::optional<Job> m_pending;
};
