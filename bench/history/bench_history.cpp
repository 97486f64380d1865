// The history view model and its index at 1,000 to 300,000 stored clips:
// the index read, one search keystroke through the model (its order worked
// out off the main thread, the list model and the rows on screen; the search
// pause excluded), a new order or filter of the list, the sidebar's counts,
// an opening after a let-go, and the collection row and editor.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"
#include "ClipboardItem.h"
#include "HistoryIndex.h"
#include "HistoryListModel.h"
#include "HistorySheets.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "SidebarViewModel.h"
#include "SmartCollection.h"
#include "ModelContainer.h"
#include "ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTimeZone>

#include <ctime>
#include <map>
#include <memory>

namespace {

// Words and phrases of everyday copies, mixed into texts of many shapes.
const QStringList &vocabulary()
{
    static const QStringList words = QStringLiteral(
        "meeting notes for the release review budget invoice deadline draft update customer order account "
        "server database error warning login failed missing file folder config build test deploy branch "
        "commit merge request issue ticket design colour theme window history search clipboard copy paste "
        "snippet rule tag collection preview image screenshot address phone email tomorrow monday friday "
        "morning office team manager schedule agenda summary question answer thanks please call back later "
        "price total amount shipping tracking number password token key certificate report quarterly")
        .split(u' ');
    return words;
}

QString phrase(QRandomGenerator &rng, int words)
{
    const QStringList &v = vocabulary();
    QStringList out;
    for (int i = 0; i < words; ++i)
        out.append(v[rng.bounded(v.size())]);
    return out.join(u' ');
}

ClipboardItemPtr makeClip(qint64 i, QRandomGenerator &rng)
{
    static const QStringList apps{QStringLiteral("Firefox"), QStringLiteral("Terminal"), QStringLiteral("Slack"),
                                  QStringLiteral("Code"), QStringLiteral("Thunderbird"), QStringLiteral("Files")};
    ClipboardItem::Values v;
    v.timestamp = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addSecs(i * 97);
    v.sourceAppName = apps[rng.bounded(apps.size())];
    v.copyCount = rng.bounded(4);
    QString text;
    const int kind = rng.bounded(100);
    if (kind < 45) {
        text = phrase(rng, 3 + rng.bounded(40));
    } else if (kind < 60) {
        text = QStringLiteral("def %1(x):\n    return [%2 for y in x if y]\n").arg(phrase(rng, 1), phrase(rng, 1));
    } else if (kind < 75) {
        v.type = ClipboardType::link;
        text = QStringLiteral("https://example.org/%1/%2?id=%3").arg(phrase(rng, 1), phrase(rng, 1)).arg(i);
    } else if (kind < 85) {
        for (int p = 0, n = 3 + rng.bounded(12); p < n; ++p)
            text += phrase(rng, 8 + rng.bounded(20)) + QStringLiteral(".\n");
    } else if (kind < 90) {
        v.type = ClipboardType::file;
        v.sourceFileName = phrase(rng, 1) + QStringLiteral(".pdf");
        text = QStringLiteral("/home/ada/Documents/") + *v.sourceFileName;
    } else if (kind < 94) {
        v.type = ClipboardType::image;
        v.content = QByteArray(3000, '\x42');
        v.preview = QStringLiteral("Image (1280×800)");
        if (rng.bounded(2))
            v.imageTextContent = phrase(rng, 12);
    } else if (kind < 97) {
        v.type = ClipboardType::color;
        text = QStringLiteral("#%1").arg(rng.bounded(0x1000000), 6, 16, QChar(u'0'));
    } else {
        text = QStringLiteral("Grüße aus München, %1 — café ☕").arg(phrase(rng, 6));
    }
    if (v.content.isEmpty()) {
        v.content = text.toUtf8();
        v.preview = ClipboardItem::previewOf(text);
    }
    v.size = v.content.size();
    if (rng.bounded(12) == 0)
        v.tags = QStringList{phrase(rng, 1)};
    return std::make_shared<ClipboardItem>(v);
}

// A store file with `clips` clips, made once per size.
ModelContainer &storeOf(int clips)
{
    static std::map<int, std::unique_ptr<ModelContainer>> stores;
    auto &store = stores[clips];
    if (!store) {
        const QString dir =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bench");
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/history-%1.store").arg(clips);
        store = ModelContainer::open(path, ModelContainer::quillboxSchema());
        ModelContext context(*store);
        if (context.fetchCount<ClipboardItem>() != clips) {
            QRandomGenerator rng(20240301);
            for (int i = 0; i < clips; ++i)
                context.insert(makeClip(i, rng));
            context.save();
        }
    }
    return *store;
}

// Runs the event loop, asleep between turns, until `done`.
void waitUntil(const std::function<bool()> &done)
{
    while (!done()) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

// A view model set up over the store of `clips` clips, listed, its search texts read.
struct LoadedHistory {
    ModelContext context;
    MainWindowViewModel vm;
    explicit LoadedHistory(int clips) : context(storeOf(clips)), vm(&context)
    {
        vm.setup();
        waitUntil([this] { return !vm.isLoading() && !vm.isOrdering() && vm.index().isSearchReady(); });
    }
};

// What a list view asks of the rows on screen.
void readVisibleRows(HistoryListModel &model)
{
    static const QList<int> roles{HistoryListModel::TitleRole,     HistoryListModel::TitleHighlightsRole,
                                  HistoryListModel::SubtitleRole,  HistoryListModel::SectionRole,
                                  HistoryListModel::TileStyleRole, HistoryListModel::ShortTimeRole};
    for (int row = 0; row < std::min(model.rowCount(), 20); ++row)
        for (int role : roles)
            benchmark::DoNotOptimize(model.data(model.index(row), role));
}

const QStringList kQueries{QStringLiteral("e"), QStringLiteral("log"), QStringLiteral("meeting notes"),
                           QStringLiteral("invoice total")};

// Waits, asleep, until an order worked out off the main thread is listed.
void untilListed(MainWindowViewModel &vm)
{
    if (!vm.isOrdering() && !vm.isLoading())
        return;
    QEventLoop loop;
    // The list changes before its loading look goes.
    for (auto changed : {&MainWindowViewModel::listChanged, &MainWindowViewModel::isLoadingChanged})
        QObject::connect(&vm, changed, &loop, [&vm, &loop] {
            if (!vm.isOrdering() && !vm.isLoading())
                loop.quit();
        });
    loop.exec();
}

// Searches the view model for `query` at once (no search pause).
void searchFor(MainWindowViewModel &vm, const QString &query)
{
    vm.setSearchQuery(query);
    vm.filterItems();
    untilListed(vm);
}

// One keystroke: the query goes from one character less to the full query.
// Other queries come in between, so that the search cannot repeat a hit
// list it kept from an earlier iteration.
void BM_SearchKeystroke(benchmark::State &state)
{
    LoadedHistory history(int(state.range(1)));
    MainWindowViewModel &vm = history.vm;
    const QString query = kQueries[state.range(0)];
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    // The texts are ready, as after the first search.
    searchFor(vm, query);
    for (auto _ : state) {
        state.PauseTiming();
        for (const char *other : {"qz1", "qz2", "qz3", "qz4"})
            searchFor(vm, QString::fromLatin1(other));
        searchFor(vm, query.chopped(1));
        vm.setSearchQuery(query);
        state.ResumeTiming();
        vm.filterItems();
        readVisibleRows(*vm.items());
    }
    state.counters["results"] = double(vm.items()->rowCount());
}
BENCHMARK(BM_SearchKeystroke)
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 10000, 100000}})
    ->ArgNames({"query", "clips"})
    ->Unit(benchmark::kMillisecond);

// A new order or filter of the whole list without a search: the sort by
// copies and back to newest first (0), an application filter on and off (1),
// a type filter on and off (2); each step with the rows on screen read.
void BM_ListOrder(benchmark::State &state)
{
    LoadedHistory history(int(state.range(1)));
    MainWindowViewModel &vm = history.vm;
    const int change = int(state.range(0));
    const char *labels[] = {"sort by copies", "application", "type"};
    state.SetLabel(labels[change]);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        switch (change) {
        case 0: vm.setSortOption(on ? SortOption::numberOfCopies : SortOption::copyTime); break;
        case 1: vm.setSelectedSourceApp(on ? std::optional<QString>(QStringLiteral("Slack")) : std::nullopt); break;
        default: vm.setSelectedType(on ? std::optional<ClipboardType>(ClipboardType::link) : std::nullopt); break;
        }
        untilListed(vm);
        readVisibleRows(*vm.items());
    }
    state.counters["rows"] = double(vm.items()->rowCount());
}
BENCHMARK(BM_ListOrder)
    ->ArgsProduct({{0, 1, 2}, {1000, 100000}})
    ->ArgNames({"change", "clips"})
    ->Unit(benchmark::kMillisecond);

// The rows on screen read as a list view reads them after a listing: their
// titles, sections and times, newest first (1) or in a search's order (0).
void BM_VisibleRowsRead(benchmark::State &state)
{
    LoadedHistory history(int(state.range(1)));
    MainWindowViewModel &vm = history.vm;
    if (state.range(0) == 0)
        searchFor(vm, QStringLiteral("e"));
    state.SetLabel(state.range(0) == 0 ? "\"e\"" : "newest first");
    for (auto _ : state)
        readVisibleRows(*vm.items());
}
BENCHMARK(BM_VisibleRowsRead)
    ->ArgsProduct({{0, 1}, {100000}})
    ->ArgNames({"order", "clips"})
    ->Unit(benchmark::kMicrosecond);

// The store's smart collections, made once: by application, by text, by
// hand (100 clips), and one with neither filter nor clip.
void addCollections(ModelContainer &store)
{
    ModelContext context(store);
    if (context.fetchCount<SmartCollection>() > 0)
        return;
    const QDateTime made(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    auto byApp = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Terminal"),
                                                   QStringLiteral("folder"), QStringLiteral("#3366FF"), made);
    byApp->setFilterSourceApp(QStringLiteral("Terminal"));
    auto byText = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Invoices"),
                                                    QStringLiteral("folder"), QStringLiteral("#33AA66"), made.addSecs(1));
    byText->setFilterTextPattern(QStringLiteral("invoice"));
    auto byHand = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Picked"),
                                                    QStringLiteral("folder"), QStringLiteral("#AA3366"), made.addSecs(2));
    FetchDescriptor<ClipboardItem> some;
    some.fetchLimit = 100;
    for (const ClipboardItemPtr &item : context.fetch(some))
        byHand->addItem(*item);
    auto everything = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Everything"),
                                                        QStringLiteral("folder"), QStringLiteral("#888888"),
                                                        made.addSecs(3));
    for (const auto &c : {byApp, byText, byHand, everything})
        context.insert(c);
    context.save();
}

// Every sidebar row counted again once the history is loaded and its kinds
// are known, as on a selection change or a save that changed no rule: All
// history, Pinned and the six kinds (kept by the history view model), the
// four collections (kept clip by clip; the days back of none of them), and
// the recording card.
void BM_SidebarCounts(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(0)));
    addCollections(store);
    ModelContext context(store);
    MainWindowViewModel history(&context);
    ModalWindowViewModel::Services services;
    services.history = &history;
    ModalWindowViewModel window(services);
    history.setup();
    waitUntil([&history] { return history.countsKnown() && !history.isLoading() && !history.isOrdering(); });
    SidebarViewModel &sidebar = *window.sidebar();
    // The collections counted once, as the sidebar asks (off the main thread).
    sidebar.refresh();
    waitUntil([&history] { return !history.index().isCounting(); });
    for (auto _ : state) {
        sidebar.refresh();
        benchmark::DoNotOptimize(sidebar.collections()->rows());
    }
    state.counters["clips"] = double(state.range(0));
    state.counters["collections"] = double(sidebar.collections()->rowCount());
}
BENCHMARK(BM_SidebarCounts)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);

// A history window with its sidebar over the store of `clips` clips and its
// collections, loaded, its kinds known.
struct SidebarHistory {
    ModelContext context;
    MainWindowViewModel history;
    std::unique_ptr<ModalWindowViewModel> window;
    explicit SidebarHistory(int clips) : context(storeOf(clips)), history(&context)
    {
        addCollections(storeOf(clips));
        ModalWindowViewModel::Services services;
        services.history = &history;
        window = std::make_unique<ModalWindowViewModel>(services);
        history.setup();
        waitUntil([this] { return history.countsKnown() && !history.isLoading() && !history.isOrdering(); });
        window->sidebar()->refresh();
        waitUntil([this] { return !history.index().isCounting(); });
    }
};

// A collection's rule changed and saved elsewhere (its text pattern, in turn
// "invoice" and "invoices"): the save, the collections read again, that one
// counted over every clip (off the main thread), every row refreshed.
void BM_SidebarCountsRuleEdited(benchmark::State &state)
{
    SidebarHistory h(int(state.range(0)));
    ModelContext editor(storeOf(int(state.range(0))));
    SmartCollectionPtr invoices;
    for (const SmartCollectionPtr &c : editor.fetch(FetchDescriptor<SmartCollection>{}))
        if (c->name() == u"Invoices")
            invoices = c;
    bool plural = false;
    for (auto _ : state) {
        plural = !plural;
        invoices->setFilterTextPattern(plural ? QStringLiteral("invoices") : QStringLiteral("invoice"));
        editor.save();
        waitUntil([&h] { return !h.history.index().isCounting(); });
        benchmark::DoNotOptimize(h.window->sidebar()->collections()->rows());
    }
    invoices->setFilterTextPattern(QStringLiteral("invoice"));
    editor.save();
}
BENCHMARK(BM_SidebarCountsRuleEdited)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);

// The `count` newest clips go again, so that every run finds the same store.
void removeNewest(ModelContext &context, qint64 count)
{
    FetchDescriptor<ClipboardItem> added;
    added.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
    added.fetchLimit = count;
    for (const ClipboardItemPtr &clip : context.fetch(added))
        context.remove(clip);
    context.save();
}

// One new capture with the sidebar shown: its save read into the index, the
// new order listed and the rows on screen read, the counts of the new clip
// and every row refreshed.
void BM_SidebarReloadAfterCapture(benchmark::State &state)
{
    SidebarHistory h(int(state.range(0)));
    ModelContext capture(storeOf(int(state.range(0))));
    QRandomGenerator rng(11);
    qint64 next = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        capture.insert(makeClip(next++, rng));
        state.ResumeTiming();
        capture.save();
        untilListed(h.history);
        readVisibleRows(*h.history.items());
        benchmark::DoNotOptimize(h.window->sidebar()->collections()->rows());
    }
    removeNewest(capture, next - state.range(0));
}
BENCHMARK(BM_SidebarReloadAfterCapture)->Arg(10000)->Arg(100000)->ArgName("clips")->Unit(benchmark::kMillisecond);

// The process's private memory in MiB (resident pages no other process shares).
double privateMiB()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    double kb = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            kb += line.simplified().split(' ').value(1).toDouble();
    return kb / 1024;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The main thread's processor time over a benchmark's steps, and its
// longest stretch: each step, and each event-loop turn run until a
// condition holds.
struct MainThreadTime {
    double cpu = 0;
    double longest = 0;
    void step(const std::function<void()> &f)
    {
        const double at = threadCpuMs();
        f();
        const double took = threadCpuMs() - at;
        longest = std::max(longest, took);
        cpu += took;
    }
    void until(const std::function<bool()> &done)
    {
        while (!done()) {
            QThread::msleep(1);
            step([] { QCoreApplication::processEvents(); });
        }
    }
};

// Building the history's index of `clips` clips on its thread (wall time),
// with what it holds per clip and the main thread's time: `take_in_ms` the
// turn of the event loop that takes the built index in, `longest_ms` the
// longest turn, and `main_thread_ms` all of it, the event loop's turns while
// it waits included (a turn a millisecond: the longer the build, the more).
void BM_IndexBuild(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(0)));
    double mainThread = 0;
    double takeIn = 0;
    double longest = 0;
    double bytes = 0;
    double privateDelta = 0;
    for (auto _ : state) {
        const double before = privateMiB();
        auto index = std::make_unique<HistoryIndex>();
        index->attach(&store);
        QElapsedTimer clock;
        clock.start();
        index->build();
        bool built = false;
        QObject::connect(index.get(), &HistoryIndex::built, [&built] { built = true; });
        while (!built) {
            QThread::msleep(1);
            const double at = threadCpuMs();
            QCoreApplication::processEvents();
            const double step = threadCpuMs() - at;
            mainThread += step;
            longest = std::max(longest, step);
            if (built)
                takeIn += step;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        bytes = double(index->memoryBytes()) / double(qMax<qsizetype>(1, index->count()));
        privateDelta += privateMiB() - before;
        benchmark::DoNotOptimize(index->count());
    }
    state.counters["bytes_per_clip"] = bytes;
    state.counters["private_MiB"] = privateDelta / double(state.iterations());
    state.counters["main_thread_ms"] = mainThread / double(state.iterations());
    state.counters["take_in_ms"] = takeIn / double(state.iterations());
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_IndexBuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->ArgName("clips")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The history's stores for the search's texts: 0 the benchmarks' own, 1 the
// memory measurements' mixed history (artificial texts that pack very well),
// 2 pieces of real text files.
ModelContainer &searchStoreOf(qint64 kind, int clips)
{
    if (kind == 0)
        return storeOf(clips);
    if (kind == 1)
        return benchhistory::storeOf(QStringLiteral("mixed"), clips);
    return benchhistory::storeOf(QStringLiteral("realistic"), clips, benchhistory::fillRealistic);
}

// An index with its search's texts read.
void readSearchTexts(HistoryIndex &index, ModelContainer &store)
{
    index.attach(&store);
    index.setKeepsSearchTexts(true);
    index.build();
    index.finishBuild();
    while (!index.isSearchReady() || index.isPacking()) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

// One search of the whole index off the main thread, as a keystroke orders
// it (wall time; the first page of hits), over the search texts as they are
// held (full blocks packed, each search decompressing them). `store` 0 is the
// benchmarks' history of everyday words, 1 the mixed history the memory
// measurements use (long notes, links, colours, images), 2 pieces of real
// text; `search_bytes_per_clip` is what the search texts hold per clip,
// `packed_MiB` and `clear_MiB` the packed blocks and what they hold.
void BM_IndexSearch(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    const int clips = int(state.range(1));
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    HistoryIndex index;
    readSearchTexts(index, searchStoreOf(state.range(2), clips));
    HistoryIndex::Query search;
    search.search = query;
    qsizetype hits = 0;
    for (auto _ : state)
        hits = index.order(search, 100).size();
    state.counters["hits"] = double(hits);
    state.counters["search_bytes_per_clip"] = double(index.searchMemoryBytes()) / double(clips);
    state.counters["packed_MiB"] = double(index.packedSearchBytes()) / (1 << 20);
    state.counters["clear_MiB"] = double(index.packedSearchClearBytes()) / (1 << 20);
}
BENCHMARK(BM_IndexSearch)
    ->ArgsProduct({{0, 1, 2}, {10000, 100000, 300000}, {0, 1, 2}})
    ->ArgNames({"query", "clips", "store"})
    ->Unit(benchmark::kMillisecond);

// A search typed at once into a window opened again after its let-go (its
// search texts packed): the wall time from the opening until the hits are
// listed and the rows on screen read, the search pause excluded;
// `main_thread_ms` the main thread's CPU
// meanwhile, `longest_ms` its longest stretch, `private_MiB` the private
// memory while packed.
void BM_SearchAfterReopen(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    const int clips = int(state.range(1));
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    ModelContext context(searchStoreOf(state.range(2), clips));
    MainWindowViewModel vm(&context);
    MainWindowViewModel::Timing timing;
    timing.searchDebounceMs = 0;
    vm.setTiming(timing);
    vm.setup();
    auto listed = [&vm] { return !vm.isLoading() && !vm.isOrdering() && vm.index().isSearchReady(); };
    MainThreadTime mainThread;
    mainThread.until([&] { return vm.index().isBuilt() && listed(); });
    double packedMiB = 0;
    mainThread = {};
    for (auto _ : state) {
        searchFor(vm, QString());
        vm.releaseLoadedHistory();
        while (!vm.index().isSearchPacked()) {
            QThread::msleep(1);
            QCoreApplication::processEvents();
        }
        packedMiB += privateMiB();
        QElapsedTimer clock;
        clock.start();
        mainThread.step([&] {
            vm.setup();
            vm.setSearchQuery(query);
            vm.filterItems();
        });
        mainThread.until(listed);
        mainThread.step([&] { readVisibleRows(*vm.items()); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["main_thread_ms"] = mainThread.cpu / double(state.iterations());
    state.counters["longest_ms"] = mainThread.longest;
    state.counters["results"] = double(vm.items()->rowCount());
    state.counters["private_MiB"] = packedMiB / double(state.iterations());
}
BENCHMARK(BM_SearchAfterReopen)
    ->ArgsProduct({{0, 1}, {100000, 300000}, {0, 1, 2}})
    ->ArgNames({"query", "clips", "store"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// One ordering of the whole index: the newest first page (a window's first
// rows) and a sort by copies of every clip (integer keys, nothing made per clip).
void BM_IndexOrder(benchmark::State &state)
{
    ModelContainer &store = storeOf(int(state.range(0)));
    HistoryIndex index;
    index.attach(&store);
    index.build();
    index.finishBuild();
    HistoryIndex::Query query;
    const bool whole = state.range(1) != 0;
    if (whole)
        query.sort = SortOption::numberOfCopies;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.order(query, whole ? index.count() : 100));
}
BENCHMARK(BM_IndexOrder)
    ->ArgsProduct({{1000, 10000, 100000, 300000}, {0, 1}})
    ->ArgNames({"clips", "whole"})
    ->Unit(benchmark::kMillisecond);

// Opening the window again after its history was let go (hidden a minute):
// the main thread's time and wall time until rows are listed (`rows_ms`),
// until the whole history is listed (`listed_ms`: its order worked out too;
// `listed_main_ms` the main thread's time until then), and the longest
// main-thread stretch meanwhile; `clips_made` the clip objects made by an
// opening and its rows on screen. (`byIndex` 1: as the window lists, by the
// index with rows read by id; kept for the figures of earlier runs.)
void BM_ReopenAfterLetGo(benchmark::State &state)
{
    ModelContext context(storeOf(int(state.range(0))));
    MainWindowViewModel vm(&context);
    vm.setup();
    while (vm.isLoading() || !vm.index().isBuilt()) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
    double rowsMs = 0;
    double listedMs = 0;
    double longest = 0;
    double wholeMs = 0;
    double made = 0;
    for (auto _ : state) {
        vm.releaseLoadedHistory();
        const quint64 madeBefore = PersistentModel::madeCount();
        QElapsedTimer clock;
        clock.start();
        double at = threadCpuMs();
        vm.setup();
        double busy = threadCpuMs() - at;
        double whole = 0;
        longest = std::max(longest, busy);
        while (vm.items()->count() == 0 && vm.isLoading()) {
            QThread::msleep(1);
            at = threadCpuMs();
            QCoreApplication::processEvents();
            const double step = threadCpuMs() - at;
            longest = std::max(longest, step);
            busy += step;
        }
        readVisibleRows(*vm.items());
        rowsMs += double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(busy / 1e3);
        while (vm.isLoading() || vm.isOrdering()) {
            QThread::msleep(1);
            at = threadCpuMs();
            QCoreApplication::processEvents();
            const double step = threadCpuMs() - at;
            longest = std::max(longest, step);
            whole += step;
        }
        listedMs += double(clock.nsecsElapsed()) / 1e6;
        wholeMs += busy + whole;
        made += double(PersistentModel::madeCount() - madeBefore);
    }
    state.counters["clips_made"] = made / double(state.iterations());
    state.counters["rows_ms"] = rowsMs / double(state.iterations());
    state.counters["listed_ms"] = listedMs / double(state.iterations());
    state.counters["listed_main_ms"] = wholeMs / double(state.iterations());
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_ReopenAfterLetGo)
    ->ArgsProduct({{1000, 10000, 100000, 300000}, {1}})
    ->ArgNames({"clips", "byIndex"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Waits until the view model is listed and its index's search texts are read.
void untilSearchReady(MainWindowViewModel &vm)
{
    while (vm.isLoading() || !vm.index().isBuilt() || !vm.index().isSearchReady()) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

// Sets the view model up to search at once (no search pause), ready to search.
void setUpForSearches(MainWindowViewModel &vm)
{
    MainWindowViewModel::Timing timing;
    timing.searchDebounceMs = 0;
    vm.setTiming(timing);
    vm.setup();
    untilSearchReady(vm);
}

// The last key of a search, the search pause over, until its hits are
// listed with the rows on screen read (the time shown, wall time): its first
// page when the whole order takes longer than a frame, else the whole. The
// list showed a search that found nothing before. `whole_ms`: until the
// whole order is listed; `main_thread_ms`: the main thread's processor time
// until the hits are listed.
void BM_SearchHitsListed(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    const int clips = int(state.range(1));
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    ModelContext context(storeOf(clips));
    MainWindowViewModel vm(&context);
    setUpForSearches(vm);
    searchFor(vm, query);
    auto hitsListed = [&vm] { return vm.items()->count() > 0 && !vm.isLoading(); };
    double cpu = 0;
    double whole = 0;
    for (auto _ : state) {
        state.PauseTiming();
        searchFor(vm, QStringLiteral("qz4"));
        vm.setSearchQuery(query);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double at = threadCpuMs();
        vm.filterItems();
        if (!hitsListed()) {
            QEventLoop loop;
            for (auto changed : {&MainWindowViewModel::listChanged, &MainWindowViewModel::isLoadingChanged})
                QObject::connect(&vm, changed, &loop, [&] {
                    if (hitsListed())
                        loop.quit();
                });
            loop.exec();
        }
        readVisibleRows(*vm.items());
        cpu += threadCpuMs() - at;
        state.PauseTiming();
        untilListed(vm);
        whole += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["main_thread_ms"] = cpu / double(state.iterations());
    state.counters["whole_ms"] = whole / double(state.iterations());
    state.counters["results"] = double(vm.items()->rowCount());
}
BENCHMARK(BM_SearchHitsListed)
    ->ArgsProduct({{0, 1, 2}, {100000, 300000}})
    ->ArgNames({"query", "clips"})
    ->Unit(benchmark::kMillisecond);

// One keystroke as the window takes it, the search pause excluded: opened
// again after its history was let go (hidden a minute), the query goes from
// one character less to the full query and the list is updated with the
// rows on screen read, its order worked out off the main thread (`byIndex`
// 1 as in earlier runs). The time shown is the wall time until
// the rows are read; `main_thread_ms` the main thread's CPU meanwhile, with
// `private_MiB` the process's private memory while the search is listed and
// `search_bytes_per_clip` what the index's search texts hold per clip.
void BM_WindowSearchKeystroke(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    const int clips = int(state.range(1));
    state.SetLabel(QStringLiteral("\"%1\"").arg(query).toStdString());
    ModelContext context(storeOf(clips));
    MainWindowViewModel vm(&context);
    setUpForSearches(vm);
    auto settle = [&vm] { untilSearchReady(vm); };
    vm.releaseLoadedHistory();
    vm.setup();
    // The texts are ready, as after the first search.
    searchFor(vm, query);
    settle();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char *other : {"qz1", "qz2", "qz3", "qz4"})
            searchFor(vm, QString::fromLatin1(other));
        searchFor(vm, query.chopped(1));
        vm.setSearchQuery(query);
        settle();
        state.ResumeTiming();
        const double at = threadCpuMs();
        vm.filterItems();
        untilListed(vm);
        readVisibleRows(*vm.items());
        cpu += threadCpuMs() - at;
    }
    state.counters["main_thread_ms"] = cpu / double(state.iterations());
    state.counters["results"] = double(vm.items()->rowCount());
    state.counters["private_MiB"] = privateMiB();
    state.counters["search_bytes_per_clip"] = double(vm.index().searchMemoryBytes()) / double(clips);
}
BENCHMARK(BM_WindowSearchKeystroke)
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000, 300000}, {1}})
    ->ArgNames({"query", "clips", "byIndex"})
    ->Unit(benchmark::kMillisecond);

// A smart collection stored, the window shown again after its history was
// let go and then, as the user does, its "Invoices" collection row chosen
// (`what` 0) or the list grouped by application (`what` 1), with the
// collections' counts in, listed and counted by the index (`byIndex` 1 as
// in earlier runs). The time shown is the main thread's CPU from
// the opening until that list is in; `wall_ms` the wall time, `longest_ms`
// the longest main-thread stretch meanwhile, `listed` the rows.
void BM_CollectionRowAndGroupedSort(benchmark::State &state)
{
    const int clips = int(state.range(0));
    const bool grouped = state.range(1) != 0;
    ModelContainer &store = storeOf(clips);
    addCollections(store);
    ModelContext context(store);
    QList<SmartCollectionPtr> collections;
    FetchDescriptor<SmartCollection> oldestFirst;
    oldestFirst.sortBy = {{SmartCollection::Fields::createdAt, SortDescriptor::Forward}};
    collections = context.fetch(oldestFirst);
    QString invoices;
    for (const SmartCollectionPtr &c : collections)
        if (c->name() == u"Invoices")
            invoices = c->id().toString(QUuid::WithoutBraces);
    MainWindowViewModel vm(&context);
    vm.setup();
    MainThreadTime mainThread;
    double wall = 0;
    auto counted = [&vm, &collections] {
        if (!vm.countsKnown())
            return false;
        const QList<int> counts = vm.collectionCounts(collections);
        return std::none_of(counts.cbegin(), counts.cend(), [](int n) { return n < 0; });
    };
    auto listed = [&vm] { return !vm.isLoading() && !vm.isOrdering() && vm.items()->count() > 0; };
    mainThread.until([&] { return vm.index().isBuilt() && listed(); });
    mainThread = {};
    for (auto _ : state) {
        state.PauseTiming();
        vm.selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        vm.setSortOption(SortOption::copyTime);
        vm.releaseLoadedHistory();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double start = mainThread.cpu;
        mainThread.step([&] { vm.setup(); });
        mainThread.until([&] { return listed() && counted(); });
        mainThread.step([&] {
            if (grouped)
                vm.setSortOption(SortOption::app);
            else
                vm.selectSidebar(HistoryStates::SidebarRowCase::CollectionRow, invoices);
        });
        mainThread.until([&] { return listed() && counted(); });
        readVisibleRows(*vm.items());
        wall += double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime((mainThread.cpu - start) / 1e3);
    }
    state.counters["wall_ms"] = wall / double(state.iterations());
    state.counters["longest_ms"] = mainThread.longest;
    state.counters["listed"] = double(vm.items()->count());
    vm.selectSidebar(HistoryStates::SidebarRowCase::AllRow);
    vm.setSortOption(SortOption::copyTime);
}
BENCHMARK(BM_CollectionRowAndGroupedSort)
    ->ArgsProduct({{1000, 10000, 100000, 300000}, {0, 1}, {1}})
    ->ArgNames({"clips", "grouped", "byIndex"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The "Terminal" collection's editor opened from the window, listed as it is
// after an opening, until its count is shown; then its text filter typed
// ("invoice") until the new count is shown, counted by the index (`byIndex`
// 1 as in earlier runs). The time shown is the main thread's CPU over
// both; `wall_ms` the wall time, `longest_ms` the longest main-thread
// stretch, `count` the last count.
void BM_CollectionEditorCount(benchmark::State &state)
{
    const int clips = int(state.range(0));
    ModelContainer &store = storeOf(clips);
    addCollections(store);
    ModelContext context(store);
    QUuid terminal;
    for (const SmartCollectionPtr &c : context.fetch<SmartCollection>())
        if (c->name() == u"Terminal")
            terminal = c->id();
    MainWindowViewModel vm(&context);
    vm.setup();
    HistorySheets sheets(&vm);
    CollectionEditorModel *editor = sheets.collectionEditor();
    MainThreadTime mainThread;
    double wall = 0;
    auto listed = [&vm] { return !vm.isLoading() && !vm.isOrdering() && vm.items()->count() > 0; };
    mainThread.until([&] { return vm.index().isBuilt() && listed(); });
    mainThread = {};
    for (auto _ : state) {
        state.PauseTiming();
        sheets.closeSheet(HistoryStates::Sheet::CollectionEditor);
        vm.releaseLoadedHistory();
        vm.setup();
        mainThread.until([&] { return listed(); });
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double start = mainThread.cpu;
        mainThread.step([&] {
            sheets.openCollectionEditor(terminal);
        });
        mainThread.until([&] { return !editor->counting(); });
        mainThread.step([&] { editor->setFilterTextPattern(QStringLiteral("invoice")); });
        mainThread.until([&] { return !editor->counting(); });
        wall += double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime((mainThread.cpu - start) / 1e3);
    }
    state.counters["wall_ms"] = wall / double(state.iterations());
    state.counters["longest_ms"] = mainThread.longest;
    state.counters["count"] = editor->matchCount();
    sheets.closeSheet(HistoryStates::Sheet::CollectionEditor);
}
BENCHMARK(BM_CollectionEditorCount)
    ->ArgsProduct({{1000, 10000, 100000, 300000}, {1}})
    ->ArgNames({"clips", "byIndex"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
