// The smart-collection editor's live count at 10,000 and 100,000 clips: what
// one keystroke costs the main thread (the draft's rule prepared and handed
// to the counting thread), the count itself on that thread for a text filter
// and for no filter, and the copy of the clips taken when the editor opens.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"

#include "CollectionEditorModel.h"
#include "CollectionMatchCounter.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "SmartCollection.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace {

// Every clip of a store of `clips` clips, read once per size.
const QList<ClipboardItemPtr> &clipsOf(int clips)
{
    static std::map<int, std::unique_ptr<ModelContext>> contexts;
    static std::map<int, QList<ClipboardItemPtr>> loaded;
    auto &context = contexts[clips];
    if (!context) {
        context = std::make_unique<ModelContext>(benchhistory::storeOf(QStringLiteral("sheets"), clips));
        loaded[clips] = context->fetch<ClipboardItem>();
    }
    return loaded[clips];
}

std::unique_ptr<SmartCollection> draft(const QString &text)
{
    auto c = std::make_unique<SmartCollection>(QUuid::createUuid(), QStringLiteral("Draft"), QStringLiteral("folder"),
                                               QStringLiteral("#3D78FF"), QDateTime::currentDateTime());
    if (!text.isEmpty()) {
        c->setFilterTextPattern(text);
        c->setFilterDaysBack(30);
    }
    return c;
}

// A keystroke in the text field: the editor's part on the main thread. The
// count it starts runs meanwhile; each iteration waits for it outside the
// timing, so that the next keystroke meets an idle counter as typing does.
void BM_CollectionKeystroke(benchmark::State &state)
{
    const QList<ClipboardItemPtr> &clips = clipsOf(int(state.range(0)));
    CollectionEditorModel editor(nullptr);
    editor.open({}, clips);
    const QStringList typed{QStringLiteral("n"), QStringLiteral("no"), QStringLiteral("not"), QStringLiteral("note")};
    int i = 0;
    for (auto _ : state) {
        editor.setFilterTextPattern(typed[i++ % typed.size()]);
        state.PauseTiming();
        while (editor.counting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.ResumeTiming();
    }
    state.counters["matches"] = editor.matchCount();
}

// The count on the counting thread, with a text filter and a day limit.
void BM_CollectionCountText(benchmark::State &state)
{
    const QList<ClipboardItemPtr> &clips = clipsOf(int(state.range(0)));
    const SmartCollection::Membership rule(*draft(QStringLiteral("note 1")));
    auto facts = std::make_shared<QList<SmartCollection::ClipFacts>>();
    for (const ClipboardItemPtr &clip : clips)
        facts->append(SmartCollection::ClipFacts::of(*clip));
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectionMatchCounter::countClips(rule, *facts));
}

// The same without filters (every clip belongs).
void BM_CollectionCountAll(benchmark::State &state)
{
    const QList<ClipboardItemPtr> &clips = clipsOf(int(state.range(0)));
    const SmartCollection::Membership rule(*draft({}));
    QList<SmartCollection::ClipFacts> facts;
    for (const ClipboardItemPtr &clip : clips)
        facts.append(SmartCollection::ClipFacts::of(*clip));
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectionMatchCounter::countClips(rule, facts));
}

// The copy of the clips the editor takes when it opens (and after a reload).
void BM_CollectionEditorOpen(benchmark::State &state)
{
    const QList<ClipboardItemPtr> &clips = clipsOf(int(state.range(0)));
    CollectionMatchCounter counter;
    for (auto _ : state)
        counter.setClips(clips);
}

} // namespace

// A fixed number of keystrokes: each waits, untimed, for its whole count, so
// the usual search for a run of half a second of timed work would count the
// largest history thousands of times.
BENCHMARK(BM_CollectionKeystroke)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionCountText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionCountAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionEditorOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
