#pragma once

// Small fixtures shared by the rules tests: clips in the test home's store and
// a counter of posted notifications. Fresh stores (TempStore) and plain clips
// (textClip) are the store tests' own.

#include "../store/StoreTestSupport.h"

#include "ClipboardItem.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "NotificationCenter.h"
#include "RuleModel.h"
#include "SmartCollection.h"

#include <QObject>
#include <QTimeZone>

#include <memory>

// Lists of rule parts as test data.
Q_DECLARE_METATYPE(QList<RuleCondition>)
Q_DECLARE_METATYPE(QList<RuleAction>)

namespace rulestest {

// When the tests' rules were made.
inline const QDateTime t0(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc());

inline RuleAction action(RuleActionKind kind) { return RuleAction::blank(kind); }

inline ModelContainer &container() { return ModelContainerProvider::shared().container(); }

// Rule parts for tables of cases: the blank of the field or kind with these values.
inline RuleCondition cond(ConditionField field, ConditionOp op, const QString &text = {}, qint64 min = 0,
                          qint64 max = 0)
{
    RuleCondition c = RuleCondition::blank(field);
    c.op = op;
    c.text = text;
    c.min = min;
    c.max = max;
    return c;
}

inline RuleCondition detector(std::optional<DetectorKind> kind, ConditionOp op = ConditionOp::is)
{
    RuleCondition c = RuleCondition::blank(ConditionField::content);
    c.op = op;
    c.detector = kind;
    return c;
}

inline RuleCondition contentType(ConditionOp op, const QString &raw)
{
    RuleCondition c = RuleCondition::blank(ConditionField::contentType);
    c.op = op;
    c.contentType = raw;
    return c;
}

inline RuleAction expire(qint64 amount, ExpiryUnit unit)
{
    RuleAction a = RuleAction::blank(RuleActionKind::expire);
    a.amount = amount;
    a.unit = unit;
    return a;
}

inline RuleAction transform(RuleActionKind kind, const std::optional<QString> &id)
{
    RuleAction a = RuleAction::blank(kind);
    a.transform = id;
    return a;
}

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
