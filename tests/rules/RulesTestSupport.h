#pragma once

// Small fixtures shared by the rules tests: clips in the test home's store and
// a counter of posted notifications.

#include "ClipboardItem.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "NotificationCenter.h"
#include "SmartCollection.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace rulestest {

inline ModelContainer &container() { return ModelContainerProvider::shared().container(); }

// A collection without filters.
inline SmartCollectionPtr makeCollection(const QString &name)
{
    return std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                             QStringLiteral("#808080"), QDateTime::currentDateTimeUtc());
}

// A store of its own in a temporary folder.
struct TempStore {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(dir.filePath(QStringLiteral("Test.store")), ModelContainer::quillboxSchema());
};

inline ClipboardItemPtr makeClip(const QString &text, ClipboardType type = ClipboardType::plainText)
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = text.toUtf8();
    v.preview = text;
    v.size = v.content.size();
    return std::make_shared<ClipboardItem>(v);
}

// A clip saved in the store.
inline ClipboardItemPtr storedClip(const QString &text, bool deleteAfterPaste)
{
    ModelContext context(container());
    auto clip = makeClip(text);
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
