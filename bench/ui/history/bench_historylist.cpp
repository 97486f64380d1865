// The history list scrolling over 10,000 and 100,000 stored clips: the time
// of one frame (the list's layout, the rows that come into view, drawing)
// after the view moved down by a row's height, with the page growing by 30
// whenever the end of the shown clips comes into view, as a user scrolling
// down through the history would see it.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"

#include "AppQml.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "QBDesign.h"
#include "QbUiAreas.h"
#include "ThemeStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace {

// The list as the history window shows it (372 × 700), over a store of `clips` clips.
struct ListWindow {
    std::unique_ptr<ModelContainer> store;
    std::unique_ptr<ModelContext> context;
    std::unique_ptr<MainWindowViewModel> history;
    std::unique_ptr<ModalWindowViewModel> window;
    std::unique_ptr<QQuickView> view;
    QQuickItem *list = nullptr;

    explicit ListWindow(int clips)
    {
        const QString dir =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bench");
        QDir().mkpath(dir);
        store = ModelContainer::open(dir + QStringLiteral("/list-%1.store").arg(clips),
                                     ModelContainer::quillboxSchema());
        benchhistory::fill(*store, clips);
        context = std::make_unique<ModelContext>(*store);
        history = std::make_unique<MainWindowViewModel>(context.get());
        ModalWindowViewModel::Services services;
        services.history = history.get();
        window = std::make_unique<ModalWindowViewModel>(services);
        window->appeared();
        while (history->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        view = std::make_unique<QQuickView>(&AppQml::engine(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(372, 700);
        view->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(window.get())}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/History/HistoryList.qml")));
        view->show();
        list = view->rootObject() ? view->rootObject()->findChild<QQuickItem *>(QStringLiteral("list")) : nullptr;
        frame();
    }

    void frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->grabWindow());
    }
};

std::map<int, std::unique_ptr<ListWindow>> &lists()
{
    static std::map<int, std::unique_ptr<ListWindow>> made;
    return made;
}

ListWindow &listOf(int clips)
{
    static bool ready = [] {
        QBDesign::useSoftwareRendererByDefault();
        ThemeStore::shared().bootstrap();
        QbUiAreas::registerQmlModules();
        // The windows go before the application does.
        qAddPostRoutine([] { lists().clear(); });
        return true;
    }();
    Q_UNUSED(ready);
    auto &list = lists()[clips];
    if (!list)
        list = std::make_unique<ListWindow>(clips);
    return *list;
}

void BM_ListScrollFrame(benchmark::State &state)
{
    ListWindow &v = listOf(int(state.range(0)));
    if (!v.list) {
        state.SkipWithError("the history list did not load");
        return;
    }
    constexpr qreal rowStep = 62;  // one row of a text clip with its meta line
    v.list->setProperty("contentY", 0);
    v.frame();
    for (auto _ : state) {
        const qreal end = v.list->property("contentHeight").toReal() + v.list->property("originY").toReal()
                          - v.list->height();
        const qreal next = v.list->property("contentY").toReal() + rowStep;
        v.list->setProperty("contentY", next > end && !v.window->canLoadMore() ? 0 : qMin(next, end));
        v.frame();
    }
    state.counters["shownClips"] = v.window->displayedCount();
}

} // namespace

BENCHMARK(BM_ListScrollFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
