#include "HistoryRowItem.h"

#include "HistoryAccessibility.h"
#include "ui/clips/ClipActions.h"
#include "ui/clips/ClipSource.h"

namespace {

const QString kCopy = QStringLiteral("Copy");
const QString kPin = QStringLiteral("Pin");
const QString kDelete = QStringLiteral("Delete");

} // namespace

HistoryRowItem::HistoryRowItem(QQuickItem *parent) : QQuickItem(parent)
{
    // Qt Quick's own readings are in place by now.
    HistoryAccessibility::install();
}

QStringList HistoryRowItem::actionNames() { return {kCopy, kPin, kDelete}; }

bool HistoryRowItem::performAction(const QString &name)
{
    if (!actionNames().contains(name))
        return false;
    auto *clips = property("clips").value<ClipSource *>();
    auto *actions = property("actions").value<ClipActions *>();
    const ClipboardItemPtr clip = clips ? clips->item(QUuid::fromString(property("clipId").toString())) : nullptr;
    if (!actions || !clip)
        return true;
    if (name == kCopy)
        actions->copyToClipboard(clip);
    else if (name == kPin)
        actions->togglePin(clip);
    else
        actions->deleteItem(clip);
    return true;
}
