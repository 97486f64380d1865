#include "ExpiryManager.h"

#include "store/ClipboardItem.h"
#include "analysis/ContentDetector.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "platform/ClockWatcher.h"
#include "platform/base/NotificationCenter.h"
#include "store/StoreError.h"

#include <algorithm>

namespace {

// A clip due now is swept a little later rather than at once: the timer may
// fire early, and a clip due exactly at a sweep stays until the next one.
constexpr int kShortestWaitMs = 1000;

// A masked clip, or one whose text holds a secret.
bool isSecret(const ClipboardItem &item)
{
    if (item.maskMode())
        return true;
    const std::optional<QString> text = item.getContentAsString();
    return text && ContentDetector::isSensitive(*text);
}

} // namespace

ExpiryManager &ExpiryManager::shared()
{
    static ExpiryManager *manager = new ExpiryManager;
    return *manager;
}

ExpiryManager::ExpiryManager(QObject *parent) : QObject(parent)
{
    // One wake-up per expiry, on time: a coarse timer may fire early and
    // find nothing due yet.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ExpiryManager::checkExpiredItems);
}

ExpiryManager::~ExpiryManager() = default;

void ExpiryManager::start(ModelContainer &modelContainer)
{
    disconnect(m_saves);
    m_context = std::make_unique<ModelContext>(modelContainer);
    m_firstSweepAt = Clock::now().addMSecs(sweepIntervalMs);
    // A clip saved with an expiry (a rule, a secret, the detail pane, an
    // import) or changed may be due sooner than the one waited for.
    m_saves = connect(&modelContainer, &ModelContainer::didSave, this, &ExpiryManager::storeSaved);
    // The timer counts time the machine runs: after a change of the clock or
    // a suspend, what is due is worked out again from the clock.
    disconnect(m_clockChanges);
    disconnect(m_resumes);
    m_clockChanges = connect(&ClockWatcher::shared(), &ClockWatcher::clockChanged, this, &ExpiryManager::clockJumped);
    m_resumes = connect(&ClockWatcher::shared(), &ClockWatcher::resumed, this, &ExpiryManager::clockJumped);
    scheduleNextSweep();
}

void ExpiryManager::clockJumped()
{
    if (m_context)
        scheduleNextSweep();
}

void ExpiryManager::stop()
{
    m_timer.stop();
    disconnect(m_saves);
    disconnect(m_clockChanges);
    disconnect(m_resumes);
    m_context.reset();
}

void ExpiryManager::storeSaved(const ModelChanges &changes)
{
    if (!m_context)
        return;
    // Only a clip stored or changed can be due sooner; a deletion (the
    // retention clean-up tells of hundreds of thousands) cannot.
    const QString clips = ClipboardItem::schema().name;
    if (std::any_of(changes.changes.cbegin(), changes.changes.cend(),
                    [&](const ModelChange &c) { return c.entity == clips && c.kind != ModelChange::Deleted; }))
        scheduleNextSweep();
}

void ExpiryManager::scheduleNextSweep()
{
    m_timer.stop();
    if (!m_context)
        return;
    FetchDescriptor<ClipboardItem> earliest;
    earliest.predicate = ClipboardItem::Fields::expiresAt.isNotNull();
    earliest.sortBy = {SortDescriptor(ClipboardItem::Fields::expiresAt)};
    earliest.fetchLimit = 1;
    std::optional<QDateTime> expiresAt;
    try {
        const QList<ClipboardItemPtr> found = m_context->fetch(earliest);
        if (!found.isEmpty())
            expiresAt = found.first()->expiresAt();
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("ExpiryManager error: ") + e.description());
        m_timer.start(sweepIntervalMs);
        return;
    }
    if (!expiresAt)
        return;
    // A sweep deletes what expired strictly before it.
    const qint64 wait = Clock::now().msecsTo(std::max(*expiresAt, m_firstSweepAt)) + 1;
    m_timer.start(int(std::clamp<qint64>(wait, kShortestWaitMs, longestWaitMs)));
}

Predicate ExpiryManager::expiredBy(const QDateTime &now)
{
    return ClipboardItem::Fields::expiresAt.isNotNull() && ClipboardItem::Fields::expiresAt < now;
}

void ExpiryManager::checkExpiredItems()
{
    if (!m_context)
        return;
    if (sweep())
        scheduleNextSweep();
    else
        m_timer.start(sweepIntervalMs);  // the clips are still there: try again later
}

// Deletes the expired clips; false when the store failed.
bool ExpiryManager::sweep()
{
    const QDateTime now = Clock::now();
    FetchDescriptor<ClipboardItem> expired;
    expired.predicate = expiredBy(now);
    QList<ClipboardItemPtr> items;
    try {
        items = m_context->fetch(expired);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("ExpiryManager error: ") + e.description());
        return false;
    }
    if (items.isEmpty())
        return true;
    bool deletedSecret = false;
    for (const ClipboardItemPtr &item : items) {
        deletedSecret = deletedSecret || isSecret(*item);
        m_context->remove(item);
    }
    try {
        m_context->save();
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("ExpiryManager error: ") + e.description());
        m_context->rollback();  // so that the next sweep finds these clips again
        return false;
    }
    Diagnostics::print(QStringLiteral("Expired %1 item(s)").arg(items.size()));
    // The store zeroes what it deletes; the write-ahead log still holds the
    // pages as they were until it is written back and emptied.
    if (deletedSecret)
        m_context->container()->emptyLogOfDeleted();
    QMetaObject::invokeMethod(
        this, [] { NotificationCenter::defaultCenter().post(NotificationName::expiredItemsDeleted); },
        Qt::QueuedConnection);
    return true;
}
