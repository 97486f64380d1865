// One capture's rule evaluation: 20 enabled rules of mixed conditions and
// actions over a small clip and over a clip of the largest text size, as
// plain and as rich text.
#include <benchmark/benchmark.h>

#include "BenchRules.h"

#include "ClipboardItem.h"
#include "ClipboardRule.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "RuleBehaviour.h"
#include "RuleMatcher.h"
#include "RulePreset.h"
#include "RulesEngine.h"

#include <QTemporaryDir>

using namespace benchrules;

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
