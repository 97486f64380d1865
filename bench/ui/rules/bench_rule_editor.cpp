// The rule editor's history check at 10,000 and 100,000 stored clips: the
// load when the editor opens (the 500 newest clips and their rule inputs),
// one rule's conditions matched over those 500 inputs for each of twenty
// rules, all twenty in a row, and one edit's round trip through the worker
// thread until its answer is taken on the main thread.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"
#include "BenchRules.h"

#include "ModelContainer.h"
#include "ModelContext.h"
#include "RuleEditorViewModel.h"
#include "RuleHistoryCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>

#include <map>
#include <memory>

using namespace benchrules;

namespace {

ModelContainer &storeOf(int clips) { return benchhistory::storeOf(QStringLiteral("rule-editor"), clips); }

// The inputs of the 500 newest clips, as the editor reads them when it opens.
QList<RuleInput> newestInputs(ModelContainer &store)
{
    ModelContext context(store);
    FetchDescriptor<ClipboardItem> newest;
    newest.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
    newest.fetchLimit = RuleEditorViewModel::newestClipCount;
    QList<RuleInput> inputs;
    for (const auto &item : context.fetch(newest))
        inputs.append(RuleInput::fromItem(*item));
    return inputs;
}

void BM_HistoryCheckLoad(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(newestInputs(store).size());
}
BENCHMARK(BM_HistoryCheckLoad)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);

// One rule of the twenty (its index is the argument) over the 500 newest.
void BM_HistoryCheckOneRule(benchmark::State &state)
{
    const QList<RuleInput> inputs = newestInputs(storeOf(10000));
    const RuleSpec rule = mixedRules().at(int(state.range(0)));
    qsizetype matched = 0;
    for (auto _ : state) {
        matched = RuleHistoryCheck::match(rule.conditions, rule.matchAll, inputs)->size();
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matches"] = double(matched);
}
BENCHMARK(BM_HistoryCheckOneRule)->DenseRange(0, 19)->ArgName("rule")->Unit(benchmark::kMillisecond);

// The twenty rules one after another over the 500 newest clips.
void BM_HistoryCheckTwentyRules(benchmark::State &state)
{
    const QList<RuleInput> inputs = newestInputs(storeOf(int(state.range(0))));
    const QList<RuleSpec> rules = mixedRules();
    for (auto _ : state) {
        qsizetype matched = 0;
        for (const RuleSpec &r : rules)
            matched += RuleHistoryCheck::match(r.conditions, r.matchAll, inputs)->size();
        benchmark::DoNotOptimize(matched);
    }
    state.counters["rules"] = double(rules.size());
}
BENCHMARK(BM_HistoryCheckTwentyRules)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);

// An edit of the conditions in an open editor until the check's answer is
// taken on the main thread (no pause: the edit asks for it at once).
void BM_HistoryCheckRoundTrip(benchmark::State &state)
{
    ModelContainer &store = storeOf(10000);
    ModelContext context(store);
    FetchDescriptor<ClipboardItem> newest;
    newest.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
    newest.fetchLimit = RuleEditorViewModel::newestClipCount;
    const QList<ClipboardItemPtr> items = context.fetch(newest);
    QList<RuleInput> inputs;
    for (const auto &item : items)
        inputs.append(RuleInput::fromItem(*item));
    RuleHistoryCheck check;
    check.setHistory(items, inputs);
    const QList<RuleSpec> rules = mixedRules();
    int next = 0;
    for (auto _ : state) {
        const RuleSpec &r = rules.at(next++ % rules.size());
        QEventLoop loop;
        QObject::connect(&check, &RuleHistoryCheck::finished, &loop, &QEventLoop::quit);
        check.recompute(r.conditions, r.matchAll, true);
        loop.exec();
        benchmark::DoNotOptimize(check.matchCount());
    }
}
BENCHMARK(BM_HistoryCheckRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
