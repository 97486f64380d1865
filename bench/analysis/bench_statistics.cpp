// The statistics and storage pages' figures over histories of 10,000 and
// 100,000 clips: counted by the store through a read-only connection, the
// first time (every text clip's language guessed) and then again (known).
#include <benchmark/benchmark.h>

#include "BenchHistory.h"
#include "HistoryStatistics.h"
#include "ModelContainer.h"

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

struct Store {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
    QString path() const { return dir.filePath(QStringLiteral("Quillbox.store")); }
};

Store &storeOf(qint64 size)
{
    static std::map<qint64, std::unique_ptr<Store>> stores;
    auto &slot = stores[size];
    if (!slot) {
        slot = std::make_unique<Store>();
        slot->container = ModelContainer::open(slot->path(), ModelContainer::quillboxSchema());
        benchhistory::fill(*slot->container, size);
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
BENCHMARK(BM_StatisticsAgain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageKindsAgain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
