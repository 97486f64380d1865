#include "StoreClipActions.h"

#include "platform/AnalyticsService.h"
#include "capture/ClipboardMonitor.h"
#include "platform/base/Dates.h"
#include "MergeText.h"
#include "store/ModelContext.h"
#include "PasteHelper.h"
#include "platform/Pasteboard.h"
#include "store/PersistenceService.h"
#include "rules/RuleEffects.h"
#include "store/StoreError.h"
#include "platform/base/Text.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kMergedSourceApp = QStringLiteral("Quillbox (Merged)");

QString typeLabel(const ClipboardItem &item) { return ClipboardTypes::displayName(item.clipboardType()); }

// How strictly a mask hides a clip: previews too, the list only, not at all.
int maskStrictness(const std::optional<QString> &mask)
{
    if (!mask)
        return 0;
    return *mask == u"listAndPreviews" ? 2 : 1;
}

// A clip made from other clips keeps the strictest mask and the earliest
// expiry among them, so that it is no plainer and lives no longer than they do.
void inheritProtection(ClipboardItem &made, const QList<ClipboardItemPtr> &sources)
{
    std::optional<QString> mask;
    std::optional<QDateTime> expiry;
    for (const ClipboardItemPtr &source : sources) {
        if (maskStrictness(source->maskMode()) > maskStrictness(mask))
            mask = source->maskMode();
        if (const std::optional<QDateTime> at = source->expiresAt(); at && (!expiry || *at < *expiry))
            expiry = at;
    }
    made.setMaskMode(mask);
    made.setExpiresAt(expiry);
}

} // namespace

StoreClipActions::StoreClipActions(ModelContext *context, ClipboardMonitor *monitor, Find find, QObject *parent)
    : ClipActions(parent), m_context(context), m_monitor(monitor), m_find(std::move(find))
{
}

ModelContext *StoreClipActions::modelContext() const { return m_context; }

ClipboardMonitor *StoreClipActions::clipboardMonitor() const { return m_monitor; }

bool StoreClipActions::canWrite() const { return m_ready && m_context; }

bool StoreClipActions::save(const QString &failure)
{
    try {
        m_context->save();
        return true;
    } catch (const StoreError &e) {
        m_context->rollback();
        fail(failure + e.description());
        return false;
    }
}

ClipboardItemPtr StoreClipActions::itemForId(const QString &clipId) const
{
    return m_find ? m_find(QUuid::fromString(clipId)) : nullptr;
}

void StoreClipActions::copyToClipboard(const QString &clipId) { copyToClipboard(itemForId(clipId)); }
void StoreClipActions::deleteItem(const QString &clipId) { deleteItem(itemForId(clipId)); }
void StoreClipActions::togglePin(const QString &clipId) { togglePin(itemForId(clipId)); }
void StoreClipActions::setExpiry(const QString &clipId, int seconds) { setExpiry(itemForId(clipId), seconds); }
bool StoreClipActions::editItem(const QString &clipId, const QString &newContent)
{
    return editItem(itemForId(clipId), newContent);
}
void StoreClipActions::saveOCRTextAsNewItem(const QString &text, const QString &originalClipId)
{
    saveOCRTextAsNewItem(text, itemForId(originalClipId));
}
bool StoreClipActions::mergeItems(const QStringList &clipIds)
{
    QList<QUuid> ids;
    ids.reserve(clipIds.size());
    for (const QString &id : clipIds)
        ids.append(QUuid::fromString(id));
    return mergeItems(ids);
}

void StoreClipActions::copyToClipboard(const ClipboardItemPtr &item)
{
    if (!item)
        return;
    const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(*item);
    const bool empty = std::all_of(entries.cbegin(), entries.cend(),
                                   [](const Pasteboard::Entry &entry) { return entry.second.isEmpty(); });
    if (empty) {
        fail(QStringLiteral("Failed to copy item: it holds nothing that can be put on the clipboard"));
        return;
    }
    const bool written = m_monitor ? m_monitor->copyToClipboard(item) : Pasteboard::general().write(entries);
    if (!written) {
        fail(QStringLiteral("Failed to copy item: the clipboard did not take it"));
        return;
    }
    AnalyticsService::shared().signal(QStringLiteral("itemCopied"), {{QStringLiteral("type"), typeLabel(*item)}});
    if (!m_monitor) {
        RuleEffects::itemWasUsed(*item);
        if (!canWrite())
            return;
        item->recordCopy();
    }
    // The use is counted on the clip, which belongs to this context.
    if (m_context && item->modelContext() == m_context && m_context->hasChanges())
        save(QStringLiteral("Failed to record copy: "));
    Q_EMIT changed();
}

void StoreClipActions::deleteItem(const ClipboardItemPtr &item)
{
    if (!canWrite() || !item)
        return;
    if (item->isPinned()) {
        fail(QStringLiteral("Cannot delete pinned items. Unpin the item first."));
        return;
    }
    const QString type = typeLabel(*item);
    m_context->remove(item);
    if (!save(QStringLiteral("Failed to delete item: ")))
        return;
    AnalyticsService::shared().signal(QStringLiteral("itemDeleted"), {{QStringLiteral("type"), type}});
    Q_EMIT changed();
}

void StoreClipActions::togglePin(const ClipboardItemPtr &item)
{
    if (!canWrite() || !item)
        return;
    try {
        PersistenceService(*m_context).togglePin(*item);
    } catch (const StoreError &e) {
        m_context->rollback();
        fail(QStringLiteral("Failed to toggle pin: ") + e.description());
        return;
    }
    Q_EMIT changed();
}

void StoreClipActions::setExpiry(const ClipboardItemPtr &item, int seconds)
{
    if (!canWrite() || !item)
        return;
    std::optional<QDateTime> expiry;
    if (seconds > 0)
        expiry = Clock::now().addSecs(seconds);
    item->setExpiresAt(expiry);
    if (!save(QStringLiteral("Failed to set expiry: ")))
        return;
    static const QHash<int, QString> durations = {
        {30, QStringLiteral("30s")}, {60, QStringLiteral("1m")}, {300, QStringLiteral("5m")}, {1800, QStringLiteral("30m")}};
    if (const auto it = durations.constFind(seconds); it != durations.cend())
        AnalyticsService::shared().signal(QStringLiteral("expirySet"), {{QStringLiteral("duration"), *it}});
    Q_EMIT changed();
}

bool StoreClipActions::editItem(const ClipboardItemPtr &item, const QString &newContent)
{
    if (!canWrite() || !item) {
        fail(QStringLiteral("Failed to edit item: the item is no longer in the history"));
        return false;
    }
    if (!QStringView(newContent).isValidUtf16()) {
        fail(QStringLiteral("Failed to convert content to data"));
        return false;
    }
    try {
        PersistenceService service(*m_context);
        service.updateItemContent(*item, newContent.toUtf8(), ClipboardType::plainText, [](ClipboardItem &edited) {
            // Text edited into a secret is masked as a new copy of it would be.
            ClipboardMonitor::maskIfSensitive(edited);
        });
    } catch (const StoreError &e) {
        m_context->rollback();
        fail(QStringLiteral("Failed to edit item: ") + e.description());
        return false;
    }
    Q_EMIT changed();
    return true;
}

void StoreClipActions::saveOCRTextAsNewItem(const QString &text, const ClipboardItemPtr &originalItem)
{
    if (!canWrite() || !originalItem)
        return;
    if (!QStringView(text).isValidUtf16()) {
        fail(QStringLiteral("Failed to convert text to data"));
        return;
    }
    ClipboardItem::Values v;
    v.content = text.toUtf8();
    v.preview = text;
    v.size = v.content.size();
    v.sourceAppName = originalItem->sourceAppName();
    v.sourceAppBundleID = originalItem->sourceAppBundleID();
    v.sourceAppIcon = originalItem->sourceAppIcon();
    const auto made = std::make_shared<ClipboardItem>(v);
    inheritProtection(*made, {originalItem});
    try {
        PersistenceService(*m_context).saveClipboardItem(made);
    } catch (const StoreError &e) {
        m_context->rollback();
        fail(QStringLiteral("Failed to save text as new item: ") + e.description());
    }
    if (made->modelContext() != m_context)
        return;  // not stored
    Q_EMIT changed();
}

bool StoreClipActions::mergeItems(const QList<QUuid> &ids)
{
    if (!canWrite() || !m_find || ids.size() < 2)
        return true;
    QList<ClipboardItemPtr> clips;
    for (const QUuid &id : ids)
        if (const ClipboardItemPtr clip = m_find(id))
            clips.append(clip);
    if (clips.size() < 2)
        return true;
    for (const ClipboardItemPtr &clip : std::as_const(clips))
        if (MergeText::isNonText(*clip))
            return true;
    AnalyticsService::shared().signal(QStringLiteral("itemsMerged"),
                                      {{QStringLiteral("count"), QString::number(ids.size())}});
    const QString joined = MergeText::joined(clips);

    ClipboardItem::Values v;
    v.content = joined.toUtf8();
    v.preview = Text::characterPrefix(joined, 500);
    v.size = v.content.size();
    v.sourceAppName = kMergedSourceApp;
    const auto merged = std::make_shared<ClipboardItem>(v);
    inheritProtection(*merged, clips);
    // The new clip and the trim to the item limit are one transaction: a
    // refused write leaves the history exactly as it was.
    try {
        m_context->insert(merged);
        PersistenceService(*m_context).removeItemsOverLimit();
        m_context->save();
    } catch (const StoreError &e) {
        m_context->rollback();
        fail(QStringLiteral("Failed to merge items: ") + e.description());
        return false;
    }
    Q_EMIT changed();
    Q_EMIT this->merged(merged);
    return true;
}

bool StoreClipActions::deleteItems(const QList<ClipboardItemPtr> &items)
{
    if (!canWrite())
        return true;
    QList<ClipboardItemPtr> doomed;
    for (const ClipboardItemPtr &item : items)
        if (item && !item->isPinned() && item->modelContext() == m_context)
            doomed.append(item);
    if (doomed.isEmpty())
        return true;
    for (const ClipboardItemPtr &item : std::as_const(doomed))
        m_context->remove(item);
    if (!save(QStringLiteral("Failed to delete items: ")))
        return false;
    for (const ClipboardItemPtr &item : std::as_const(doomed))
        AnalyticsService::shared().signal(QStringLiteral("itemDeleted"), {{QStringLiteral("type"), typeLabel(*item)}});
    Q_EMIT changed();
    return true;
}

void StoreClipActions::paste(const ClipboardItemPtr &item)
{
    if (item)
        PasteHelper::paste(item, m_monitor);
}

void StoreClipActions::pastePlain(const ClipboardItemPtr &item)
{
    if (!item)
        return;
    if (ClipboardItemActions::canCopyUnformatted(*item))
        ClipboardItemActions::copyUnformattedAndPaste(item, m_monitor);
    else
        PasteHelper::paste(item, m_monitor);
}

bool StoreClipActions::writeText(const QString &text)
{
    return PasteHelper::writeOwn(m_monitor, {{PasteboardType::string, text.toUtf8()}});
}
