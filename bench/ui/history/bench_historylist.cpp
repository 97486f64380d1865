// The history list scrolling over 10,000 and 100,000 stored clips: the time
// of one frame (events, the list's layout, the rows that come into view,
// drawing) after the view moved down by a row's height, with the page growing
// by 30 whenever the end of the shown clips comes into view, as a user
// scrolling down through the history would see it.
//
// Arguments: `clips` in the store; `fromEnd` 0 starts at the top, 1 starts
// 1,000 clips before the end of the history with the page grown that far;
// `settled` 0 scrolls as soon as the window shows (the history's kinds and
// search texts still being worked out on other threads), 1 once that is done;
// `ahead` 1 fetches the next page while the made rows are a third of a page
// from the end, 0 only once the last row is made; `rows` how the rows are
// listed (Rows below).
// Counters: the frames' median, 95th percentile and worst, and the frames in
// which a page was added (how many, their mean and worst).
// Also: making the whole history window's view and its first frame.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"

#include "HistoryWindow.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "QBDesign.h"
#include "QbUiAreas.h"
#include "ShellQml.h"
#include "ThemeStore.h"
#include "ThumbnailImageProvider.h"
#include "ViewHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs events until `done` or the deadline; false at the deadline.
bool waitFor(const std::function<bool()> &done, int ms = 120'000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// As waitFor, but sleeping until an event comes (a tick every 5 ms looks at
// the deadline): the main thread's processor time counts its work only.
bool waitSleeping(const std::function<bool()> &done, int ms = 120'000)
{
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The calling thread's processor time, in ms.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// How the list's rows come: each row's clip read as it is drawn; or the
// rows drawn first and the pages ahead read off the main thread (as the
// window does).
namespace Rows {
enum { byIndex = 1, byIndexReadAhead = 2 };
}

// The list as the history window shows it (372 × 700), over a store of `clips` clips.
struct ListWindow {
    std::unique_ptr<ModelContext> context;
    std::unique_ptr<MainWindowViewModel> history;
    std::unique_ptr<ModalWindowViewModel> window;
    std::unique_ptr<QQuickView> view;
    QQuickItem *list = nullptr;
    QString error;

    // `rows`: how the rows are listed (see Rows).
    ListWindow(int clips, int rows)
    {
        context = std::make_unique<ModelContext>(benchhistory::storeOf(QStringLiteral("list"), clips));
        history = std::make_unique<MainWindowViewModel>(context.get());
        history->setReadsRowsInBackground(rows == Rows::byIndexReadAhead);
        history->startIndex();
        ModalWindowViewModel::Services services;
        services.history = history.get();
        window = std::make_unique<ModalWindowViewModel>(services);
        window->appeared();
        if (!waitFor([this] { return !history->isLoading() && history->historyReady() && !history->isOrdering(); })) {
            error = QStringLiteral("the history did not load within two minutes");
            return;
        }

        view = std::make_unique<QQuickView>(&ShellQml::engine(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(372, 700);
        view->setInitialProperties({
            {QStringLiteral("history"), QVariant::fromValue(history.get())},
            {QStringLiteral("pages"), QVariant::fromValue(window->visibleItems())},
            {QStringLiteral("merge"), QVariant::fromValue(window->merge())},
            {QStringLiteral("clips"), QVariant::fromValue(window->panes()->clips())},
            {QStringLiteral("actions"), QVariant::fromValue(window->panes()->clipActions())},
            {QStringLiteral("menuModel"), QVariant::fromValue(window->rowMenu())},
        });
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/History/HistoryList.qml")));
        view->show();
        list = view->rootObject() ? view->rootObject()->findChild<QQuickItem *>(QStringLiteral("list")) : nullptr;
        if (!list)
            error = QStringLiteral("the history list did not load");
        else
            frame();
    }

    void frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->grabWindow());
    }

    qreal contentY() const { return list->property("contentY").toReal(); }
    qreal endY() const
    {
        return list->property("contentHeight").toReal() + list->property("originY").toReal() - list->height();
    }

    // The kinds of every clip known and the search texts made ready (a
    // search waits for them), then the list as before.
    bool settle()
    {
        // A search waits for the search texts.
        if (!waitFor([this] { return history->index().isSearchReady(); }))
            return false;
        history->setSearchQuery(QStringLiteral("note"));
        history->filterItems();
        history->setSearchQuery(QString());
        history->filterItems();
        if (!waitFor([this] { return !history->isOrdering(); }))
            return false;
        frame();
        return true;
    }

    // The page grown to `rows` clips and the row `row` at the list's top, as
    // after a long scroll.
    void scrollTo(int rows, int row)
    {
        HistoryPageModel *page = window->visibleItems();
        while (page->count() < rows && page->canFetchMore({}))
            page->fetchMore({});
        frame();
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0 /* ListView.Beginning */));
        frame();
    }
};

std::unique_ptr<ListWindow> &shownList()
{
    static std::unique_ptr<ListWindow> list;
    return list;
}

// A fresh list window over `clips` clips; the one before is closed.
ListWindow &freshList(int clips, int rows = Rows::byIndexReadAhead)
{
    static bool ready = [] {
        QBDesign::useSoftwareRendererByDefault();
        ThemeStore::shared().bootstrap();
        QbUiAreas::registerQmlModules();
        ThumbnailImageProvider::install(ShellQml::engine());
        // The window goes before the application does.
        qAddPostRoutine([] { shownList().reset(); });
        return true;
    }();
    Q_UNUSED(ready);
    shownList().reset();
    shownList() = std::make_unique<ListWindow>(clips, rows);
    return *shownList();
}

// The value below which the fraction `p` of `values` lies (nearest rank).
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

void BM_ListScrollFrame(benchmark::State &state)
{
    const int clips = int(state.range(0));
    ListWindow &v = freshList(clips, int(state.range(4)));
    if (!v.error.isEmpty()) {
        state.SkipWithError(v.error.toUtf8().constData());
        return;
    }
    if (state.range(2) != 0 && !v.settle()) {
        state.SkipWithError("the kinds or search texts of the history were not ready within two minutes");
        return;
    }
    v.window->visibleItems()->setFetchMargin(state.range(3) != 0 ? v.window->visibleItems()->batch() / 3 : 1);
    if (state.range(1) != 0)
        v.scrollTo(clips - 1000 + 30, clips - 1000);
    const int startRows = v.window->visibleItems()->count();
    const qreal startY = v.contentY();

    constexpr qreal rowStep = 62;  // one row of a text clip with its meta line
    std::vector<double> frames;    // ms
    std::vector<double> pageFrames;
    frames.reserve(size_t(state.max_iterations));
    QElapsedTimer clock;
    for (auto _ : state) {
        const int shown = v.window->visibleItems()->count();
        clock.start();
        v.list->setProperty("contentY", std::min(v.contentY() + rowStep, v.endY()));
        v.frame();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        frames.push_back(ms);
        if (v.window->visibleItems()->count() != shown)
            pageFrames.push_back(ms);
    }
    state.counters["p50_ms"] = percentile(frames, 0.50);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["max_ms"] = percentile(frames, 1.0);
    state.counters["pages"] = double(pageFrames.size());
    state.counters["page_ms"] = mean(pageFrames);
    state.counters["pageMax_ms"] = percentile(pageFrames, 1.0);
    state.counters["scrolled_px"] = v.contentY() - startY;
    state.counters["addedRows"] = double(v.window->visibleItems()->count() - startRows);
}

} // namespace

BENCHMARK(BM_ListScrollFrame)
    ->ArgNames({"clips", "fromEnd", "settled", "ahead", "rows"})
    ->Args({100000, 0, 1, 1, Rows::byIndex})
    ->Args({100000, 0, 1, 1, Rows::byIndexReadAhead})
    ->Args({100000, 1, 1, 1, Rows::byIndex})
    ->Args({100000, 1, 1, 1, Rows::byIndexReadAhead})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(600);

namespace {

// One keystroke as the list shows it (the search pause left out): the
// search over the whole history, the list handed its new order, and the
// frame that draws it. Queries alternate, so that no search repeats the one
// before. `rows` as in Rows: listed by the index, the order is worked out
// off the main thread and the time runs until it is listed and drawn.
// Counters: the main thread's processor time (`main_ms`, a mean), the
// shown rows the list had to make anew (inserted, or all of them after a
// reset), 0 when it keeps its rows and reads them again.
void BM_ListKeystrokeFrame(benchmark::State &state)
{
    const int clips = int(state.range(0));
    const int rows = int(state.range(1));
    ListWindow &v = freshList(clips, rows);
    if (!v.error.isEmpty()) {
        state.SkipWithError(v.error.toUtf8().constData());
        return;
    }
    if (!v.settle()) {
        state.SkipWithError("the kinds or search texts of the history were not ready within two minutes");
        return;
    }
    const QStringList queries{QStringLiteral("note 1"), QStringLiteral("note 2"), QStringLiteral("example"),
                              QStringLiteral("e")};
    int made = 0;
    HistoryPageModel *page = v.window->visibleItems();
    const QMetaObject::Connection inserted = QObject::connect(
        page, &QAbstractItemModel::rowsInserted, [&made](const QModelIndex &, int first, int last) { made += last - first + 1; });
    const QMetaObject::Connection reset =
        QObject::connect(page, &QAbstractItemModel::modelReset, [&made, page] { made += page->rowCount(); });
    std::vector<double> frames;
    double mainMs = 0;
    QElapsedTimer clock;
    qsizetype i = 0;
    for (auto _ : state) {
        v.history->setSearchQuery(queries[i++ % queries.size()]);
        clock.start();
        const double cpu = threadCpuMs();
        v.history->filterItems();
        if (!waitSleeping([&v] { return !v.history->isOrdering(); })) {
            state.SkipWithError("a search was not listed within two minutes");
            return;
        }
        v.frame();
        mainMs += threadCpuMs() - cpu;
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        frames.push_back(ms);
    }
    QObject::disconnect(inserted);
    QObject::disconnect(reset);
    v.history->setSearchQuery(QString());
    v.history->filterItems();
    state.counters["p50_ms"] = percentile(frames, 0.50);
    state.counters["max_ms"] = percentile(frames, 1.0);
    state.counters["main_ms"] = mainMs / double(frames.size());
    state.counters["rowsMade"] = double(made) / double(frames.size());
}

} // namespace

BENCHMARK(BM_ListKeystrokeFrame)
    ->ArgNames({"clips", "rows"})
    ->Args({1000, Rows::byIndexReadAhead})
    ->Args({10000, Rows::byIndexReadAhead})
    ->Args({100000, Rows::byIndexReadAhead})
    ->Args({300000, Rows::byIndexReadAhead})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

namespace {

// Making the whole history window's view (1280 × 800) over a store of
// `clips` clips and drawing its first frame, as the window does when first
// opened. The time is the main thread's processor time; counters: making the
// view (`make_ms`) and the first frame (`frame_ms`), each a mean.
void BM_HistoryWindowMake(benchmark::State &state)
{
    static bool ready = [] {
        QBDesign::useSoftwareRendererByDefault();
        ThemeStore::shared().bootstrap();
        QbUiAreas::registerQmlModules();
        ThumbnailImageProvider::install(ShellQml::engine());
        return true;
    }();
    Q_UNUSED(ready);
    const ViewSpec spec = HistoryWindow::viewSpec();
    ViewHost::Services services;
    if (state.range(0) > 0)
        services.modelContainer = &benchhistory::storeOf(QStringLiteral("list"), state.range(0));
    double make = 0;
    double frame = 0;
    for (auto _ : state) {
        ViewHost host([] {}, services);
        QQuickView view(&ShellQml::engine(), nullptr);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(HistoryWindow::size);
        const double start = threadCpuMs();
        view.setInitialProperties(spec.propertiesFor(host));
        view.setSource(spec.source);
        const double made = threadCpuMs();
        if (!view.rootObject()) {
            state.SkipWithError("the history window's view did not load");
            return;
        }
        view.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.grabWindow());
        const double drawn = threadCpuMs();
        make += made - start;
        frame += drawn - made;
        state.SetIterationTime((drawn - start) / 1e3);
    }
    state.counters["make_ms"] = make / double(state.iterations());
    state.counters["frame_ms"] = frame / double(state.iterations());
}

} // namespace

BENCHMARK(BM_HistoryWindowMake)
    ->ArgName("clips")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
