#pragma once

// Twenty rules as a user might keep them, for the benchmarks of the rules
// engine and of the rule editor's history check.

#include "RuleModel.h"
#include "RulePreset.h"

#include <QList>

#include <optional>

namespace benchrules {

inline RuleCondition condition(ConditionField field, ConditionOp op, const QString &text = {}, qint64 min = 0,
                               qint64 max = 0)
{
    RuleCondition c = RuleCondition::blank(field);
    c.op = op;
    c.text = text;
    c.min = min;
    c.max = max;
    return c;
}

inline RuleAction action(RuleActionKind kind, const std::optional<QString> &transform = std::nullopt)
{
    RuleAction a = RuleAction::blank(kind);
    if (transform)
        a.transform = transform;
    return a;
}

struct RuleSpec {
    QList<RuleCondition> conditions;
    QList<RuleAction> actions;
    bool matchAll = true;
};

// The nine presets and eleven rules over the other condition fields.
inline QList<RuleSpec> mixedRules()
{
    QList<RuleSpec> rules;
    for (const RulePreset &p : RulePreset::all())
        rules.append({p.conditions(), p.actions(), p.matchAll});
    using F = ConditionField;
    using Op = ConditionOp;
    RuleCondition app = RuleCondition::blank(F::sourceApp);
    app.apps = {{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor")}};
    RuleCondition type = RuleCondition::blank(F::contentType);
    rules.append({{condition(F::text, Op::contains, QStringLiteral("confidential"))}, {action(RuleActionKind::mask)}});
    rules.append({{condition(F::text, Op::matches, QStringLiteral("\\b[A-Z]{2}\\d{6}\\b"))}, {action(RuleActionKind::pin)}});
    rules.append({{condition(F::text, Op::notMatches, QStringLiteral("^\\s*$"))}, {action(RuleActionKind::trimWhitespace)}});
    rules.append({{condition(F::length, Op::between, {}, 1, 100)}, {action(RuleActionKind::hideFromPopover)}});
    rules.append({{app}, {action(RuleActionKind::excludeFromSync)}});
    rules.append({{condition(F::website, Op::is, QStringLiteral("github.com"))}, {action(RuleActionKind::pin)}});
    rules.append({{type, condition(F::size, Op::between, {}, 0, 2048)}, {action(RuleActionKind::stripTracking)}});
    rules.append({{condition(F::time, Op::between, {}, 22, 6)}, {action(RuleActionKind::deleteAfterPaste)}});
    rules.append({{condition(F::text, Op::contains, QStringLiteral("TODO")), condition(F::length, Op::notBetween, {}, 0, 5)},
                  {action(RuleActionKind::changeCase, QStringLiteral("uppercase"))},
                  false});
    rules.append({{condition(F::text, Op::matches, QStringLiteral("(?m)^#{1,3} "))},
                  {action(RuleActionKind::transform, QStringLiteral("removeBlankLines"))}});
    rules.append({{condition(F::text, Op::notContains, QStringLiteral("draft"))}, {action(RuleActionKind::addTag)}});
    return rules;
}

} // namespace benchrules
