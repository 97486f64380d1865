#include "RulesEngine.h"

#include "store/ClipboardItem.h"
#include "store/ClipboardRule.h"
#include "platform/base/Dates.h"
#include "store/ModelContext.h"
#include "RuleActionRunner.h"
#include "RuleBehaviour.h"
#include "RuleMatcher.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"

namespace {

// A matched condition that tests the content for one of the secrets the
// capture pipeline would otherwise mask.
bool handlesSecret(const RuleCondition &c, const ConditionResult &result)
{
    if (c.field != ConditionField::content || c.op != ConditionOp::is || !c.detector || !result.matched)
        return false;
    switch (*c.detector) {
    case DetectorKind::password:
    case DetectorKind::apiKey:
    case DetectorKind::privateKey:
    case DetectorKind::jwt:
        return true;
    default:
        return false;
    }
}

} // namespace

RulesOutcome RulesEngine::evaluate(ClipboardItem &item, ModelContext &context)
{
    RulesOutcome outcome;
    QList<ClipboardRulePtr> rules;
    try {
        FetchDescriptor<ClipboardRule> descriptor;
        descriptor.predicate = ClipboardRule::Fields::isEnabled == true;
        descriptor.sortBy = {ClipboardRule::Fields::priority, ClipboardRule::Fields::createdAt};
        rules = context.fetch(descriptor);
    } catch (const StoreError &) {
        return outcome;
    }
    if (rules.isEmpty())
        return outcome;

    QList<SmartCollectionPtr> collections;
    try {
        collections = context.fetch(FetchDescriptor<SmartCollection>{});
    } catch (const StoreError &) {
        collections.clear();
    }

    // The facts of the clip as it stands; only the actions of a matching rule
    // change the clip, so later rules see what earlier ones did to it.
    std::optional<RuleInput> input;
    for (const ClipboardRulePtr &rule : std::as_const(rules)) {
        if (!input)
            input = RuleInput::fromItem(item);
        const QList<RuleCondition> conditions = RuleBehaviour::conditions(*rule);
        const RuleMatchResult match = RuleMatcher::evaluate(conditions, rule->matchAll(), *input);
        if (!match.matched)
            continue;
        RuleBehaviour::recordMatch(*rule, Clock::now());
        ++outcome.matchedRuleCount;
        for (qsizetype i = 0; i < std::min(conditions.size(), match.results.size()); ++i) {
            if (handlesSecret(conditions[i], match.results[i]))
                outcome.handledSensitive = true;
        }
        if (RuleActionRunner::apply(RuleBehaviour::actions(*rule), item, collections, Clock::now())
            == RuleActionRunner::Result::discard) {
            for (const SmartCollectionPtr &c : std::as_const(collections))
                c->removeItem(item);
            outcome.shouldSave = false;
            break;
        }
        input.reset();
    }

    try {
        context.save();
    } catch (const StoreError &) {
        // The outcome stands; the changes stay pending in the caller's context.
    }
    return outcome;
}
