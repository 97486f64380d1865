#pragma once

#include "RuleModel.h"

#include <QDateTime>

#include <memory>

class ClipboardItem;
class SmartCollection;

// Carries out the actions of one matching rule on a newly captured clip.
// Main thread only.
namespace RuleActionRunner {

enum class Result {
    proceed,  // go on with the next rule
    discard,  // a "don't save" action asks to drop the clip
};

// Applies the actions in order; stops with `discard` at the first dontSave.
Result apply(const QList<RuleAction> &actions, ClipboardItem &item,
             const QList<std::shared_ptr<SmartCollection>> &collections, const QDateTime &now);

// The collection an action names: by id, else by name ignoring case.
std::shared_ptr<SmartCollection> collection(const RuleAction &action,
                                            const QList<std::shared_ptr<SmartCollection>> &collections);

// What a plain text becomes under the list's text actions (up to the first
// dontSave): the rule editor's preview.
QString transformedText(const QString &text, const QList<RuleAction> &actions);

// The latest expiry an action can set: amounts too large to add to the
// present moment are clamped to it.
QDateTime distantFuture();

} // namespace RuleActionRunner
