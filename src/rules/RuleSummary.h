#pragma once

#include "RuleModel.h"

// The one-line English summary of a rule shown under its name.
namespace RuleSummary {

QString text(const QList<RuleCondition> &conditions, bool matchAll, const QList<RuleAction> &actions);

// The short text of one condition.
QString conditionPhrase(const RuleCondition &condition);

} // namespace RuleSummary
