#include "ExpiryManager.h"

#include "ClipboardItem.h"
#include "ContentDetector.h"
#include "Dates.h"
#include "Diagnostics.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "NotificationCenter.h"
#include "StoreError.h"

namespace {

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
    // Sweeps may drift a little (coarse timers allow 5%) so the system can
    // gather wake-ups.
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(sweepIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ExpiryManager::checkExpiredItems);
}

ExpiryManager::~ExpiryManager() = default;

void ExpiryManager::start(ModelContainer &modelContainer)
{
    m_context = std::make_unique<ModelContext>(modelContainer);
    m_timer.start();
}

void ExpiryManager::stop() { m_timer.stop(); }

Predicate ExpiryManager::expiredBy(const QDateTime &now)
{
    return ClipboardItem::Fields::expiresAt.isNotNull() && ClipboardItem::Fields::expiresAt < now;
}

void ExpiryManager::checkExpiredItems()
{
    if (!m_context)
        return;
    const QDateTime now = Clock::now();
    FetchDescriptor<ClipboardItem> expired;
    expired.predicate = expiredBy(now);
    QList<ClipboardItemPtr> items;
    try {
        items = m_context->fetch(expired);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("ExpiryManager error: ") + e.description());
        return;
    }
    if (items.isEmpty())
        return;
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
        return;
    }
    Diagnostics::print(QStringLiteral("Expired %1 item(s)").arg(items.size()));
    // The store zeroes what it deletes; the write-ahead log still holds the
    // pages as they were until it is written back and emptied.
    if (deletedSecret) {
        try {
            m_context->container()->checkpoint();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("ExpiryManager error: ") + e.description());
        }
    }
    QMetaObject::invokeMethod(
        this, [] { NotificationCenter::defaultCenter().post(NotificationName::expiredItemsDeleted); },
        Qt::QueuedConnection);
}
