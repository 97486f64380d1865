// The quick-paste panel and the tray popover at 10,000 and 100,000 stored
// clips: the panel's first load (every clip), one search keystroke through
// the panel (filter, list model, the rows on screen), the panel's list after
// one new capture, and the popover's list (the 80 newest) after a capture.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"

#include "MenuBarPopoverViewModel.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "PopoverListModel.h"
#include "QuickPasteListModel.h"
#include "QuickPasteViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace {

ModelContainer &storeOf(int clips) { return benchhistory::storeOf(QStringLiteral("pickers"), clips); }

// What the list asks of the rows on screen (twelve fit the panel).
template <typename Model>
void readVisibleRows(Model &model, const QList<int> &roles)
{
    for (int row = 0; row < std::min(model.rowCount(), 12); ++row)
        for (int role : roles)
            benchmark::DoNotOptimize(model.data(model.index(row), role));
}

const QList<int> kQuickPasteRoles{QuickPasteListModel::TitleRole, QuickPasteListModel::TitleHighlightsRole,
                                  QuickPasteListModel::MatchContextRole, QuickPasteListModel::MetaRole,
                                  QuickPasteListModel::TileStyleRole};
const QList<int> kPopoverRoles{PopoverListModel::TitleRole, PopoverListModel::UsageRole, PopoverListModel::ExtraRole,
                               PopoverListModel::TileStyleRole};

// A capture saved by another context; the lists hear of it on the next turn.
struct Capture {
    ModelContext context;
    qint64 added = 0;
    explicit Capture(ModelContainer &store) : context(store) {}
    void copy()
    {
        ClipboardItem::Values v;
        v.content = QStringLiteral("captured %1").arg(added++).toUtf8();
        v.preview = QString::fromUtf8(v.content);
        v.size = v.content.size();
        context.insert(std::make_shared<ClipboardItem>(v));
        context.save();
    }
    // The store as it was, for the next run.
    ~Capture()
    {
        FetchDescriptor<ClipboardItem> newest;
        newest.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
        newest.fetchLimit = int(added);
        for (const ClipboardItemPtr &clip : context.fetch(newest))
            context.remove(clip);
        context.save();
    }
};

void BM_QuickPasteFirstLoad(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(0)));
    for (auto _ : state) {
        auto vm = std::make_unique<QuickPasteViewModel>(&store, nullptr, std::function<void()>());
        readVisibleRows(*vm->rows(), kQuickPasteRoles);
        state.PauseTiming();
        vm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuickPasteFirstLoad)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond)->Iterations(3);

const QStringList kQueries{QStringLiteral("e"), QStringLiteral("note 4"), QStringLiteral("example.org/page/99")};

// One keystroke: the query goes from one character less to the full query.
void BM_QuickPasteKeystroke(benchmark::State &state)
{
    QuickPasteViewModel vm(&storeOf(int(state.range(1))), nullptr, {});
    const QString query = kQueries[state.range(0)];
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    vm.setSearchText(query);  // the lower-cased texts are made once
    for (auto _ : state) {
        state.PauseTiming();
        vm.setSearchText(query.chopped(1));
        state.ResumeTiming();
        vm.setSearchText(query);
        readVisibleRows(*vm.rows(), kQuickPasteRoles);
    }
    state.counters["results"] = double(vm.shownCount());
}
BENCHMARK(BM_QuickPasteKeystroke)
    ->ArgsProduct({{0, 1, 2}, {10000, 100000}})
    ->ArgNames({"query", "clips"})
    ->Unit(benchmark::kMillisecond);

// The open panel's list after one capture, searching or not.
void BM_QuickPasteAfterCapture(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(1)));
    QuickPasteViewModel vm(&store, nullptr, {});
    vm.setShown(true);
    vm.setSearchText(state.range(0) ? QStringLiteral("note 4") : QString());
    Capture capture(store);
    for (auto _ : state) {
        state.PauseTiming();
        capture.copy();
        state.ResumeTiming();
        QCoreApplication::processEvents();
        readVisibleRows(*vm.rows(), kQuickPasteRoles);
    }
    state.counters["total"] = double(vm.totalCount());
}
BENCHMARK(BM_QuickPasteAfterCapture)
    ->ArgsProduct({{0, 1}, {10000, 100000}})
    ->ArgNames({"searching", "clips"})
    ->Unit(benchmark::kMillisecond);

// The popover's nine rows after one capture (its query reads the 80 newest).
void BM_PopoverAfterCapture(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(0)));
    MenuBarPopoverViewModel vm(&store, nullptr, nullptr, {});
    Capture capture(store);
    for (auto _ : state) {
        state.PauseTiming();
        capture.copy();
        state.ResumeTiming();
        QCoreApplication::processEvents();
        readVisibleRows(*vm.rows(), kPopoverRoles);
    }
}
BENCHMARK(BM_PopoverAfterCapture)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);

} // namespace
