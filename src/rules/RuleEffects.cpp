#include "RuleEffects.h"

#include "store/ClipboardItem.h"
#include "store/ModelContainerProvider.h"
#include "store/ModelContext.h"
#include "platform/base/NotificationCenter.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Deletes the clip with this id if it still exists; true when the deletion
// was saved.
bool deleteClip(const QUuid &id)
{
    ModelContext context(ModelContainerProvider::shared().container());
    try {
        const ClipboardItemPtr clip = context.find<ClipboardItem>(id);
        if (!clip)
            return false;
        context.remove(clip);
        context.save();
        return true;
    } catch (const StoreError &) {
        // The clip stays; nothing is reported as deleted.
        context.rollback();
        return false;
    }
}

} // namespace

void RuleEffects::itemWasUsed(const ClipboardItem &item)
{
    if (!item.deleteAfterPaste())
        return;
    const QUuid id = item.id();
    QTimer::singleShot(deleteDelayMs, QCoreApplication::instance(), [id] {
        if (deleteClip(id))
            NotificationCenter::defaultCenter().post(NotificationName::expiredItemsDeleted);
    });
}
