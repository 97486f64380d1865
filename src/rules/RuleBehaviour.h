#pragma once

// What a stored rule does with its fields: the condition and action lists,
// the lists derived from the older single-field form, and match statistics.

#include "RuleModel.h"

#include <QDateTime>
#include <QList>

class ClipboardRule;

namespace RuleBehaviour {

// The decoded lists, else the ones derived from the legacy fields; a write
// stores the list as JSON.
QList<RuleCondition> conditions(const ClipboardRule &rule);
void setConditions(ClipboardRule &rule, const QList<RuleCondition> &conditions);
QList<RuleAction> actions(const ClipboardRule &rule);
void setActions(ClipboardRule &rule, const QList<RuleAction> &actions);

// The lists a rule of the older single-field form stands for.
QList<RuleCondition> legacyConditions(const ClipboardRule &rule);
QList<RuleAction> legacyActions(const ClipboardRule &rule);

// Stores the derived lists of a legacy rule; true when it was legacy.
bool migrateLegacyIfNeeded(ClipboardRule &rule);

// Counts one match at that time and keeps the last 7 days of them.
void recordMatch(ClipboardRule &rule, const QDateTime &date);
// Matches later than now minus 7 days.
qint64 matchesLast7Days(const ClipboardRule &rule);

} // namespace RuleBehaviour
