// One capture's rule evaluation: 20 enabled rules of mixed conditions and
// actions over a small clip and over a clip of the largest text size, as
// plain and as rich text.
#include <benchmark/benchmark.h>

#include "ClipboardItem.h"
#include "ClipboardRule.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "RuleBehaviour.h"
#include "RuleMatcher.h"
#include "RulePreset.h"
#include "RulesEngine.h"

#include <QTemporaryDir>

namespace {

QString clipText(qsizetype bytes)
{
    if (bytes < 200)
        return QStringLiteral("Meeting notes: call Anna at 14:00 about the Q3 report, see https://example.com/r?id=7");
    const QString unit = QStringLiteral(
        "Release notes 2.4 — fixed the importer, see https://example.com/notes?utm_source=mail&id=42 for details. "
        "Contact support@example.com or +49 30 1234567.\n");
    QString s;
    s.reserve(bytes + unit.size());
    while (s.size() < bytes)
        s += unit;
    return s;
}

RuleCondition condition(ConditionField field, ConditionOp op, const QString &text = {}, qint64 min = 0,
                        qint64 max = 0)
{
    RuleCondition c = RuleCondition::blank(field);
    c.op = op;
    c.text = text;
    c.min = min;
    c.max = max;
    return c;
}

RuleAction action(RuleActionKind kind, const std::optional<QString> &transform = std::nullopt)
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
QList<RuleSpec> mixedRules()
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

ClipboardItemPtr makeClip(const QString &text, bool richText = false)
{
    ClipboardItem::Values v;
    if (richText) {
        v.type = ClipboardType::richText;
        v.content = "{\\rtf1\\ansi " + text.toUtf8() + "}";
    } else {
        v.content = text.toUtf8();
    }
    v.preview = text.left(200);
    v.size = v.content.size();
    v.sourceAppName = QStringLiteral("Text Editor");
    v.sourceAppBundleID = QStringLiteral("org.gnome.TextEditor");
    auto item = std::make_shared<ClipboardItem>(v);
    item->setSourceURL(QStringLiteral("https://docs.github.com/en/get-started"));
    return item;
}

class RuleStore
{
public:
    RuleStore()
    {
        container = ModelContainer::open(dir.filePath(QStringLiteral("Bench.store")), ModelContainer::quillboxSchema());
        ModelContext context(*container);
        qint64 priority = 0;
        for (const RuleSpec &spec : mixedRules()) {
            ClipboardRule::Values v;
            v.name = QStringLiteral("Rule %1").arg(priority);
            v.priority = priority++;
            auto rule = std::make_shared<ClipboardRule>(v);
            RuleBehaviour::setConditions(*rule, spec.conditions);
            RuleBehaviour::setActions(*rule, spec.actions);
            rule->setMatchAll(spec.matchAll);
            context.insert(rule);
        }
        context.save();
    }
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
};

void BM_EngineEvaluate(benchmark::State &state)
{
    RuleStore store;
    const QString text = clipText(state.range(0));
    qint64 matched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ClipboardItemPtr item = makeClip(text, state.range(1) != 0);
        state.ResumeTiming();
        ModelContext context(*store.container);
        matched = RulesEngine().evaluate(*item, context).matchedRuleCount;
        benchmark::DoNotOptimize(matched);
    }
    state.counters["rules matched"] = double(matched);
}
// Rich text is read through its RTF for every look at its text.
BENCHMARK(BM_EngineEvaluate)
    ->ArgNames({"bytes", "rich"})
    ->Args({100, 0})
    ->Args({500000, 0})
    ->Args({100, 1})
    ->Args({500000, 1})
    ->Unit(benchmark::kMillisecond);

// The matcher alone: the conditions of the 20 rules over one clip.
void BM_MatchConditions(benchmark::State &state)
{
    const QList<RuleSpec> rules = mixedRules();
    const ClipboardItemPtr item = makeClip(clipText(state.range(0)));
    for (auto _ : state) {
        const RuleInput input = RuleInput::fromItem(*item);
        qint64 matched = 0;
        for (const RuleSpec &r : rules)
            matched += RuleMatcher::evaluate(r.conditions, r.matchAll, input).matched;
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_MatchConditions)->Arg(100)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace
