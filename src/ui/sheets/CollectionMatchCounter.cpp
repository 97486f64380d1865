#include "CollectionMatchCounter.h"

CollectionMatchCounter::CollectionMatchCounter(QObject *parent)
    : CollectionDraftCounter(parent), m_clips(std::make_shared<const QList<SmartCollection::ClipFacts>>())
{
}

CollectionMatchCounter::~CollectionMatchCounter()
{
    if (m_currentStop)
        m_currentStop->store(true);
    m_counts.waitForDone();
}

void CollectionMatchCounter::setClips(const QList<ClipboardItemPtr> &items)
{
    auto clips = std::make_shared<QList<SmartCollection::ClipFacts>>();
    clips->reserve(items.size());
    for (const ClipboardItemPtr &item : items)
        if (item)
            clips->append(SmartCollection::ClipFacts::of(*item));
    m_clips = std::move(clips);
}

std::optional<CollectionMatchCounter::Result>
CollectionMatchCounter::countClips(const SmartCollection::Membership &membership,
                                   const QList<SmartCollection::ClipFacts> &clips, const std::atomic<bool> *stop)
{
    Result result;
    const bool manual = membership.hasManualMembers();
    qsizetype i = 0;
    for (const SmartCollection::ClipFacts &clip : clips) {
        if (stop && (++i & 1023) == 0 && stop->load(std::memory_order_relaxed))
            return std::nullopt;
        if (membership.contains(clip))
            ++result.matches;
        if (manual && membership.isManualMember(clip.id))
            ++result.manual;
    }
    return result;
}

void CollectionMatchCounter::count(const SmartCollection &collection)
{
    auto membership = std::make_shared<const SmartCollection::Membership>(collection);
    if (m_clips->size() <= m_syncLimit && !isCounting()) {
        setResult(*countClips(*membership, *m_clips));
        return;
    }
    Job job{std::move(membership), m_clips, std::make_shared<std::atomic<bool>>(false)};
    if (isCounting()) {
        // The count under way answers an older draft: stop it and wait for it.
        m_currentStop->store(true);
        m_pending = std::move(job);
        return;
    }
    start(std::move(job));
}

void CollectionMatchCounter::start(Job job)
{
    m_currentStop = job.stop;
    setRunning(true);
    // The counter outlives the job (its destructor waits for it); the answer
    // is delivered on the main thread and dropped when the counter is gone.
    m_counts.start([this, job = std::move(job)] {
        const std::optional<Result> result = countClips(*job.membership, *job.clips, job.stop.get());
        QMetaObject::invokeMethod(
            this, [this, stop = job.stop, result] { finished(stop, result); }, Qt::QueuedConnection);
    });
}

void CollectionMatchCounter::finished(const std::shared_ptr<std::atomic<bool>> &stop, std::optional<Result> result)
{
    if (stop != m_currentStop)
        return;
    if (m_pending) {
        Job next = std::move(*m_pending);
        m_pending.reset();
        start(std::move(next));
        return;
    }
    m_currentStop.reset();
    if (result)
        setResult(*result);
    setRunning(false);
}
