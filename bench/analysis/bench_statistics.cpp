// The statistics and storage pages' figures over histories of 10,000 and
// 100,000 clips: counted by the store through a read-only connection, the
// first time (languages stored at capture) and then again (known), and the
// first time over a store from before languages were stored (every text
// clip's language guessed).
#include <benchmark/benchmark.h>

#include "BenchHistory.h"
#include "HistoryStatistics.h"
#include "LanguageGuesser.h"
#include "ModelContainer.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>

namespace {

struct Store {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
    QString path() const { return dir.filePath(QStringLiteral("Quillbox.store")); }
};

// Every text clip's language stored as capture stores it: guessed by its
// language guesser and written in one update once capture is idle.
void storeLanguages(ModelContainer &container)
{
    LanguageGuesser guesser(container, [] { return false; });
    {
        ModelContext context(container);
        for (const ClipboardItemPtr &item : context.fetch(FetchDescriptor<ClipboardItem>())) {
            guesser.guess(*item);
            item->releaseLoadedData();
        }
    }
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (guesser.isIdle())
            loop.quit();
    });
    poll.start(50);
    loop.exec();
}

enum class Languages { stored, notStored };

Store &storeOf(qint64 size, Languages languages = Languages::stored)
{
    static std::map<std::pair<qint64, Languages>, std::unique_ptr<Store>> stores;
    auto &slot = stores[{size, languages}];
    if (!slot) {
        slot = std::make_unique<Store>();
        slot->container = ModelContainer::open(slot->path(), ModelContainer::quillboxSchema());
        benchhistory::fill(*slot->container, size);
        if (languages == Languages::stored)
            storeLanguages(*slot->container);
    }
    return *slot;
}

void BM_StatisticsFirstTime(benchmark::State &state)
{
    Store &store = storeOf(state.range(0));
    for (auto _ : state) {
        HistoryStatistics::forgetLanguages();
        benchmark::DoNotOptimize(
            HistoryStatistics::compute(store.path(), QDateTime::currentDateTime(), Qt::Monday));
    }
}

void BM_StatisticsFirstTimeFromBefore(benchmark::State &state)
{
    Store &store = storeOf(state.range(0), Languages::notStored);
    for (auto _ : state) {
        HistoryStatistics::forgetLanguages();
        benchmark::DoNotOptimize(
            HistoryStatistics::compute(store.path(), QDateTime::currentDateTime(), Qt::Monday));
    }
}

void BM_StatisticsAgain(benchmark::State &state)
{
    Store &store = storeOf(state.range(0));
    HistoryStatistics::compute(store.path(), QDateTime::currentDateTime(), Qt::Monday);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            HistoryStatistics::compute(store.path(), QDateTime::currentDateTime(), Qt::Monday));
}

void BM_StorageKindsAgain(benchmark::State &state)
{
    Store &store = storeOf(state.range(0));
    HistoryStatistics::countKinds(store.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryStatistics::countKinds(store.path()));
}

} // namespace

BENCHMARK(BM_StatisticsFirstTime)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsFirstTimeFromBefore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsAgain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageKindsAgain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
