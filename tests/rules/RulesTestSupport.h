#pragma once

// Small fixtures shared by the rules tests: clips in the test home's store and
// a counter of posted notifications. Fresh stores (TempStore) and plain clips
// (textClip) are the store tests' own.

#include "../store/StoreTestSupport.h"

#include "ClipboardItem.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "NotificationCenter.h"
#include "SmartCollection.h"

#include <QObject>

#include <memory>

namespace rulestest {

inline ModelContainer &container() { return ModelContainerProvider::shared().container(); }

// A collection without filters.
inline SmartCollectionPtr makeCollection(const QString &name)
{
    return std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                             QStringLiteral("#808080"), QDateTime::currentDateTimeUtc());
}

// A clip saved in the store.
inline ClipboardItemPtr storedClip(const QString &text, bool deleteAfterPaste)
{
    ModelContext context(container());
    auto clip = textClip(text);
    clip->setDeleteAfterPaste(deleteAfterPaste);
    context.insert(clip);
    context.save();
    return clip;
}

inline bool clipExists(const QUuid &id)
{
    ModelContext context(container());
    return context.find<ClipboardItem>(id) != nullptr;
}

// Counts the notifications of one name while it lives.
class NotificationCounter : public QObject
{
public:
    explicit NotificationCounter(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification &) { ++count; });
    }
    int count = 0;
};

} // namespace rulestest
