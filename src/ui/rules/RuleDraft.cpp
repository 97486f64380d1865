#include "RuleDraft.h"

#include "store/ClipboardRule.h"
#include "rules/RuleBehaviour.h"
#include "rules/RulePreset.h"
#include "platform/base/Text.h"

RuleDraft RuleDraft::blank() { return RuleDraft{}; }

RuleDraft RuleDraft::fromRule(const ClipboardRule &rule)
{
    RuleDraft draft;
    draft.name = rule.name();
    draft.isEnabled = rule.isEnabled();
    draft.matchAll = rule.matchAll();
    draft.conditions = RuleBehaviour::conditions(rule);
    draft.actions = RuleBehaviour::actions(rule);
    draft.presetID = rule.presetID();
    return draft;
}

RuleDraft RuleDraft::fromPreset(const RulePreset &preset)
{
    RuleDraft draft;
    draft.name = preset.ruleName;
    draft.matchAll = preset.matchAll;
    draft.conditions = preset.conditions();
    draft.actions = preset.actions();
    draft.presetID = preset.id;
    return draft;
}

void RuleDraft::writeTo(ClipboardRule &rule) const
{
    const QString trimmed = Text::trimmed(name);
    rule.setName(trimmed.isEmpty() ? QStringLiteral("Untitled rule") : trimmed);
    rule.setIsEnabled(isEnabled);
    rule.setMatchAll(matchAll);
    RuleBehaviour::setConditions(rule, conditions);
    RuleBehaviour::setActions(rule, actions);
    rule.setPresetID(presetID);
}
