#include "HistoryTestSupport.h"
#include "Dates.h"
#include "TestSupport.h"

#include "FuzzySearch.h"
#include "SmartCollection.h"
#include "StoreConnection.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <optional>
#include <variant>

#include <dlfcn.h>
#include <unistd.h>

using namespace historytest;

namespace {
// The C library's heaps walked by malloc_trim(), in all and on the main thread.
std::atomic<int> heapWalks{0};
std::atomic<int> heapWalksOnMainThread{0};
} // namespace

// Seen here first: counts each walk, then walks as the C library does.
extern "C" int malloc_trim(size_t pad)
{
    using Trim = int (*)(size_t);
    static const auto next = reinterpret_cast<Trim>(dlsym(RTLD_NEXT, "malloc_trim"));
    ++heapWalks;
    if (gettid() == getpid())
        ++heapWalksOnMainThread;
    return next ? next(pad) : 0;
}

namespace {

// Counts the loads of a view model.
struct LoadCounter {
    QSignalSpy spy;
    explicit LoadCounter(MainWindowViewModel &vm) : spy(&vm, &MainWindowViewModel::isLoadingChanged) {}
    // Each load sets the flag and clears it.
    int count() const { return int(spy.size()) / 2; }
};

// Holds the read of a view model's index until let through.
struct BuildGate {
    QSemaphore started;
    QSemaphore go;
    explicit BuildGate(MainWindowViewModel &vm)
    {
        vm.index().setBuildHook([this] {
            started.release();
            go.acquire();
        });
    }
    // The read waits on its thread.
    bool waiting() { return started.tryAcquire(1, 20000); }
    void letThrough() { go.release(); }
};

QStringList idsAsTexts(const QList<FuzzySearchResult> &results)
{
    QStringList out;
    for (const FuzzySearchResult &r : results)
        out.append(r.item->id().toString() + u' ' + QString::number(r.score));
    return out;
}

// The list as worked out from the clips themselves: filtered, searched best
// first, then sorted stably as the list sorts (type labels and application
// names by character order, "" for none; within a type or an application
// the time in the sort's direction).
QList<ClipboardItemPtr> expectedList(const QList<ClipboardItemPtr> &newestFirst,
                                     const MainWindowViewModel::Filters &f, const QString &query, SortOption option,
                                     bool ascending)
{
    QList<ClipboardItemPtr> out;
    for (const ClipboardItemPtr &c : newestFirst) {
        const qint64 t = c->timestamp().toMSecsSinceEpoch();
        if ((f.type && c->type() != ClipboardTypes::rawValue(*f.type)) || (f.sourceApp && c->sourceAppName() != f.sourceApp)
            || (f.tag && !c->tags().contains(*f.tag))
            || (f.start.isValid() && t < f.start.startOfDay().toMSecsSinceEpoch())
            || (f.end.isValid() && t >= f.end.addDays(1).startOfDay().toMSecsSinceEpoch()))
            continue;
        out.append(c);
    }
    if (!query.isEmpty()) {
        QList<ClipboardItemPtr> best;
        for (const FuzzySearchResult &r : FuzzySearch::search(query, out))
            best.append(r.item);
        out = best;
    }
    auto key = [option](const ClipboardItemPtr &c) -> std::variant<qint64, QString> {
        switch (option) {
        case SortOption::copyTime: return c->timestamp().toMSecsSinceEpoch();
        case SortOption::numberOfCopies: return c->copyCount();
        case SortOption::size: return c->size();
        case SortOption::type: return ClipboardTypes::displayName(c->clipboardType());
        case SortOption::app: return c->sourceAppName().value_or(QString());
        }
        return qint64(0);
    };
    const bool grouped = option == SortOption::type || option == SortOption::app;
    std::stable_sort(out.begin(), out.end(), [&](const ClipboardItemPtr &a, const ClipboardItemPtr &b) {
        const auto ka = key(a), kb = key(b);
        if (ka != kb) {
            // Numbers largest first, names A to Z, unless ascending.
            const bool less = grouped ? ka < kb : ka > kb;
            return ascending ? !less : less;
        }
        if (grouped && a->timestamp() != b->timestamp())
            return ascending ? a->timestamp() < b->timestamp() : a->timestamp() > b->timestamp();
        return false;
    });
    return out;
}

} // namespace

// Loading, reloading, the search debounce, the sidebar and the selection.
class TestHistoryViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setNowFunction({}); }

    void inertBeforeSetup()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("stored")));
        h.vm->loadAllItems();
        h.vm->filterItems();
        QVERIFY(qbtest::timersStartedBeforeHaveRun(50));
        QVERIFY(!h.vm->isLoading());
        QVERIFY(!h.vm->index().isBuilding() && !h.vm->index().isBuilt());
        QCOMPARE(h.vm->items()->rowCount(), 0);
    }

    void emptyStore()
    {
        HistoryHarness h;
        h.setup();
        QVERIFY(h.vm->historyReady());
        QVERIFY(h.listed().isEmpty());
        QVERIFY(!h.vm->selectedItem());
        QCOMPARE(h.vm->selectedIndex(), -1);
        QCOMPARE(h.vm->allCount(), 0);
        QCOMPARE(h.vm->kindCounts().value(QStringLiteral("text")).toInt(), 0);
    }

    void loadsNewestFirstAndSelectsTheFirst()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("old")).at(march(1)));
        h.add(Clip(QStringLiteral("new")).at(march(3)));
        h.add(Clip(QStringLiteral("mid")).at(march(2)).pin());
        h.setup();
        QCOMPARE(h.listed(), (QStringList{"new", "mid", "old"}));
        QCOMPARE(h.selectedText(), QStringLiteral("new"));
        QCOMPARE(h.vm->allCount(), 3);
        QCOMPARE(h.vm->pinnedCount(), 1);
        QCOMPARE(h.vm->kindCount(QStringLiteral("text")), 3);
        QCOMPARE(column(*h.vm->items(), HistoryListModel::IsSelectedRole), (QVariantList{true, false, false}));

        // A kept selection survives a new clip.
        h.vm->setSelectedIndex(2);
        h.add(Clip(QStringLiteral("newest")).at(march(4)));
        QCOMPARE(h.listed(), (QStringList{"newest", "new", "mid", "old"}));
        QCOMPARE(h.selectedText(), QStringLiteral("old"));
        QCOMPARE(h.vm->selectedIndex(), 3);
    }

    // The selection never names a clip the list does not show.
    void selectionFollowsTheList_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a filter hides it") << "filter" << "beta";
        QTest::newRow("a search hides it") << "search" << "beta";
        QTest::newRow("another path deletes it") << "delete" << "beta";
        QTest::newRow("the sidebar hides it") << "sidebar" << "gamma";
        QTest::newRow("nothing listed") << "empty" << "";
    }
    void selectionFollowsTheList()
    {
        QFETCH(QString, change);
        QFETCH(QString, selected);
        HistoryHarness h;
        const auto alpha = h.add(Clip(QStringLiteral("alpha")).at(march(1)).from(QStringLiteral("Mail")));
        h.add(Clip(QStringLiteral("beta")).at(march(3)).from(QStringLiteral("Notes")));
        h.add(Clip(QStringLiteral("gamma")).at(march(2)).from(QStringLiteral("Notes")).pin());
        h.setup();
        h.vm->setSelectedIndex(2);
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        if (change == u"filter") {
            h.vm->setSelectedSourceAppName(QStringLiteral("Notes"));
        } else if (change == u"search") {
            h.vm->setSearchQuery(QStringLiteral("bet"));
            h.vm->filterItems();
        } else if (change == u"delete") {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(alpha->id()));
            other.save();
        } else if (change == u"sidebar") {
            h.vm->selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
        } else {
            h.vm->setSelectedTagName(QStringLiteral("nothing has this tag"));
        }
        QCOMPARE(h.selectedText(), selected);
        QCOMPARE(h.vm->selectedItemId().isEmpty(), selected.isEmpty());
    }

    // A history let go while the window is hidden keeps its list and its
    // selection through what is applied meanwhile, and shows them again.
    void aLetGoHistoryKeepsItsSelection_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a search typed before closing") << "search";
        QTest::newRow("the sort set again") << "sort";
        QTest::newRow("the date range set again") << "dates";
    }
    // Walking the heaps holds each of them, the main thread's too, for tens
    // of milliseconds at a large history: the let-go leaves it to a worker.
    void lettingGoWalksNoHeapOnTheMainThread()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(2)));
        h.setup();
        const int walks = heapWalks;
        const int onMain = heapWalksOnMainThread;
        h.vm->releaseLoadedHistory();
        QVERIFY(h.vm->isReleased());
        QTRY_VERIFY(heapWalks > walks);
        QCOMPARE(heapWalksOnMainThread.load(), onMain);
    }

    void aLetGoHistoryKeepsItsSelection()
    {
        QFETCH(QString, change);
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(3)));
        h.add(Clip(QStringLiteral("gamma")).at(march(2)));
        h.setup();
        h.vm->setSelectedIndex(2);
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        if (change == u"search")
            h.vm->setSearchQuery(QString());
        h.vm->releaseLoadedHistory();
        QVERIFY(h.vm->isReleased());
        if (change == u"search")
            h.vm->filterItems();  // the pass the pause in typing ends in
        else if (change == u"sort")
            h.vm->setSortAscending(false);
        else
            h.vm->setDateRangeStart(QDate());
        QCOMPARE(h.listed(), (QStringList{"beta", "gamma", "alpha"}));
        h.vm->setup();
        QVERIFY(!h.vm->isReleased());
        QCOMPARE(h.listed(), (QStringList{"beta", "gamma", "alpha"}));
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        QCOMPARE(h.vm->selectedIndex(), 2);
    }

    // The index is read on a thread of its own, the model answering
    // meanwhile; the clips listed are the window context's own objects.
    void theModelAnswersWhileTheHistoryIsRead()
    {
        HistoryHarness h;
        const auto alpha = h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(3)).pin());
        h.add(Clip(QStringLiteral("gamma")).at(march(2)));
        BuildGate gate(*h.vm);
        h.vm->setup();
        QVERIFY(gate.waiting());
        QVERIFY(h.vm->isLoading());
        QVERIFY(!h.vm->historyReady());
        h.vm->setSearchQuery(QStringLiteral("a"));
        h.vm->filterItems();
        h.vm->selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::PinnedRow);
        QCOMPARE(h.vm->searchQuery(), QStringLiteral("a"));
        QVERIFY(!h.vm->countsKnown());
        QCOMPARE(h.vm->items()->rowCount(), 0);
        QVERIFY(h.vm->isLoading());

        h.vm->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        gate.letThrough();
        QCOMPARE(h.listed(), (QStringList{"beta", "gamma", "alpha"}));
        QVERIFY(h.vm->isSearching());
        QCOMPARE(h.vm->allCount(), 3);
        QCOMPARE(h.vm->pinnedCount(), 1);
        QCOMPARE(h.selectedText(), QStringLiteral("beta"));
        const ClipboardItemPtr mine = h.mine(alpha);
        QCOMPARE(mine->modelContext(), &h.context);
        QCOMPARE(h.context.find<ClipboardItem>(alpha->id()).get(), mine.get());
        QCOMPARE(mine->content(), QByteArray("alpha"));  // its lazy content reads from the store
    }

    // A clip saved while the index is read is listed as soon as it is in.
    void aClipSavedWhileTheHistoryIsReadIsListed()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        BuildGate gate(*h.vm);
        h.vm->setup();
        QVERIFY(gate.waiting());
        h.add(Clip(QStringLiteral("beta")).at(march(2)));
        gate.letThrough();
        QCOMPARE(h.listed(), (QStringList{"beta", "alpha"}));
        QCOMPARE(h.vm->allCount(), 2);
    }

    // "History ready" comes once the index's order is listed with its
    // counts; a slot of the signal reads the list and counts whole. It
    // stays through later changes and a let-go, whose list stays.
    void historyReadyComesWithTheListedHistory()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("def f(x):\n    return x\n")).at(march(2)));
        BuildGate gate(*h.vm);
        QStringList seen;
        connect(h.vm.get(), &MainWindowViewModel::historyReadyChanged, this, [&] {
            int counted = 0;
            for (const QVariant &count : h.vm->kindCounts())
                counted += count.toInt();
            seen.append(QStringLiteral("%1 listed, %2 counted, ready %3")
                            .arg(h.vm->items()->count())
                            .arg(counted)
                            .arg(h.vm->historyReady()));
        });
        h.vm->setup();
        QVERIFY(gate.waiting());
        QVERIFY(!h.vm->historyReady());
        gate.letThrough();
        QTRY_VERIFY(h.vm->historyReady());
        QCOMPARE(seen, QStringList{QStringLiteral("2 listed, 2 counted, ready 1")});
        QCOMPARE(h.vm->kindCount(QStringLiteral("code")), 1);

        h.add(Clip(QStringLiteral("beta")).at(march(3)));
        QCOMPARE(h.listed().size(), 3);
        QCOMPARE(h.vm->allCount(), 3);
        h.vm->releaseLoadedHistory();
        QVERIFY(h.vm->historyReady());
        QCOMPARE(seen.size(), 1);
    }

    // Let go while the index is read, the history is listed at the next
    // set-up, with what was saved meanwhile, and not before.
    void aHistoryLetGoWhileReadIsListedWhenShownAgain()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        BuildGate gate(*h.vm);
        h.vm->setup();
        QVERIFY(gate.waiting());
        h.vm->releaseLoadedHistory();
        h.add(Clip(QStringLiteral("beta")).at(march(2)));
        gate.letThrough();
        QTRY_VERIFY(h.vm->index().isBuilt());
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QCOMPARE(h.vm->items()->count(), 0);
        QVERIFY(!h.vm->historyReady());
        h.vm->setup();
        QCOMPARE(h.listed(), (QStringList{"beta", "alpha"}));
        QVERIFY(h.vm->historyReady());
    }

    // Quitting while the index is read: the read stops and nothing arrives
    // for the view model that is gone.
    void quittingWhileTheHistoryIsReadIsClean()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")));
        std::atomic<bool> started = false;
        h.vm->index().setBuildHook([&started] {
            started = true;
            QThread::msleep(200);
        });
        h.vm->setup();
        QTRY_VERIFY(started.load());
        h.tester.reset();
        h.vm.reset();
        QVERIFY(qbtest::timersStartedBeforeHaveRun(300));
    }

    void clipsOutsideTheListCannotBeSelected()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("shown")).of(ClipboardType::link));
        const auto hidden = h.add(Clip(QStringLiteral("hidden")));
        h.setup();
        h.vm->setSelectedTypeName(QStringLiteral("link"));
        QCOMPARE(h.listed(), QStringList{"shown"});
        h.vm->setSelectedItem(h.mine(hidden));
        QCOMPARE(h.selectedText(), QStringLiteral("shown"));
        h.vm->setSelectedIndex(7);
        QCOMPARE(h.selectedText(), QStringLiteral("shown"));
    }

    void searchFollowsTheQueryAfterAPause()
    {
        HistoryHarness h;
        MainWindowViewModel::Timing timing;
        timing.searchDebounceMs = 150;
        h.vm->setTiming(timing);
        h.add(Clip(QStringLiteral("abc")).at(march(1)));
        h.add(Clip(QStringLiteral("xyz")).at(march(2)));
        h.setup();
        QSignalSpy passes(h.vm.get(), &MainWindowViewModel::listChanged);
        QElapsedTimer clock;
        clock.start();
        for (const QString &q : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")})
            h.vm->setSearchQuery(q);
        QCOMPARE(h.listed(), (QStringList{"xyz", "abc"}));  // not refiltered yet
        QTRY_COMPARE(passes.size(), 1);
        QVERIFY(clock.elapsed() >= 140);
        QCOMPARE(h.listed(), QStringList{"abc"});
        QVERIFY(h.vm->isSearching());
        QCOMPARE(h.signalsNamed(QStringLiteral("searchPerformed")), QStringList{"1"});

        // Writing the same query again waits again: written again 60 ms on
        // (before the first pause ends, however late the timers run), there is
        // no pass 110 ms after that, 170 ms after the first.
        h.vm->setSearchQuery(QStringLiteral("abc"));
        std::unique_ptr<qbtest::ReadLater> passesLater;
        QObject guard;
        QTimer::singleShot(60, Qt::PreciseTimer, &guard, [&] {
            QCOMPARE(passes.size(), 1);
            h.vm->setSearchQuery(QStringLiteral("abc"));
            passesLater = std::make_unique<qbtest::ReadLater>(110, [&] { return int(passes.size()); });
        });
        QTRY_VERIFY(passesLater);
        QCOMPARE(passesLater->value(), 1);
        QTRY_COMPARE(passes.size(), 2);

        // A single space is a search too.
        h.vm->setSearchQuery(QStringLiteral(" "));
        h.vm->filterItems();
        QVERIFY(h.settle());
        QVERIFY(h.vm->isSearching());
        QCOMPARE(h.signalsNamed(QStringLiteral("searchPerformed")).size(), 3);
    }

    void searchRankingThroughTheModel()
    {
        HistoryHarness h;
        // Best hit is the oldest: the list still shows newest first.
        h.add(Clip(QStringLiteral("report")).at(march(1)));
        h.add(Clip(QStringLiteral("the quarterly report draft")).at(march(3)));
        h.add(Clip(QStringLiteral("unrelated")).at(march(4)));
        h.add(Clip(QStringLiteral("r e p o r t")).at(march(2)).from(QStringLiteral("Reporter")));
        h.setup();
        h.vm->setSearchQuery(QStringLiteral("report"));
        h.vm->filterItems();
        QCOMPARE(h.listed(), (QStringList{"the quarterly report draft", "r e p o r t", "report"}));
        QStringList best;
        for (const FuzzySearchResult &r : h.vm->searchResults())
            best.append(r.item->preview());
        QCOMPARE(best.first(), QStringLiteral("report"));
        QVERIFY(!best.contains(QStringLiteral("unrelated")));

        // Titles equal to their preview carry the preview's hit ranges.
        const QVariantList highlights = column(*h.vm->items(), HistoryListModel::TitleHighlightsRole);
        QCOMPARE(highlights[0], QVariant(QVariantList{QVariant(QVariantList{14, 6})}));
        QCOMPARE(highlights[1], QVariant(QVariantList{}));  // matched by its application only
        QCOMPARE(highlights[2], QVariant(QVariantList{QVariant(QVariantList{0, 6})}));

        // Sorting by copies keeps the listed hits.
        h.vm->setSortOption(SortOption::numberOfCopies);
        QCOMPARE(h.listed().size(), 3);
        h.vm->setSearchQuery({});
        h.vm->filterItems();
        QCOMPARE(h.listed().size(), 4);
        QVERIFY(h.vm->searchResults().isEmpty());
        QCOMPARE(column(*h.vm->items(), HistoryListModel::TitleHighlightsRole).first(), QVariant(QVariantList{}));
    }

    // The list holds exactly the weighted search's hits, each with its ranges.
    void searchMatchesTheWeightedSearch_data()
    {
        QTest::addColumn<QString>("query");
        for (const char *q : {"e", "rep", "report draft", "mail", "work", "pdf", "xyz", "É"})
            QTest::newRow(q) << QString::fromUtf8(q);
    }
    void searchMatchesTheWeightedSearch()
    {
        QFETCH(QString, query);
        HistoryHarness h;
        h.add(Clip(QStringLiteral("the quarterly report draft")).at(march(1)).from(QStringLiteral("Mail")));
        h.add(Clip(QStringLiteral("Émile wrote")).at(march(2)).tagged({QStringLiteral("work")}));
        h.add(Clip(QStringLiteral("/home/ada/report.pdf")).of(ClipboardType::file).at(march(3)));
        h.add(Clip(QStringLiteral("reply to everyone")).at(march(4)).from(QStringLiteral("Mailspring")));
        h.setup();
        h.vm->setSearchQuery(query);
        h.vm->filterItems();
        QVERIFY(h.settle());
        const QList<FuzzySearchResult> expected = FuzzySearch::search(query, h.storedNewestFirst());
        const QList<FuzzySearchResult> got = h.vm->searchResults();
        QCOMPARE(idsAsTexts(got), idsAsTexts(expected));
        for (qsizetype i = 0; i < got.size(); ++i)
            QCOMPARE(h.vm->matchRanges(got[i].item), expected[i].matchRanges);
        QCOMPARE(h.listed().size(), expected.size());
    }

    // A search typed as the history opens, before its search texts are read,
    // waits for them and then lists what the weighted search finds; a view
    // model let go meanwhile stops the work cleanly.
    void searchWhileTheHistoryIsMadeReady()
    {
        HistoryHarness h;
        QList<ClipboardItemPtr> many;
        for (int i = 0; i < 1500; ++i)
            many.append(makeClip(Clip(QStringLiteral("note %1 from the %2 meeting").arg(i).arg(i % 7 ? "team" : "budget"))
                                     .at(march(1).addSecs(i))));
        h.store_(many);
        {
            MainWindowViewModel early(&h.context);
            early.setup();
        }
        const QList<ClipboardItemPtr> stored = h.storedNewestFirst();
        for (int waitMs : {0, 300}) {
            MainWindowViewModel vm(&h.context);
            vm.setup();
            QThread::msleep(waitMs);
            for (const QString &query : {QStringLiteral("budget"), QStringLiteral("note 14")}) {
                vm.setSearchQuery(query);
                vm.filterItems();
                QVERIFY(QTest::qWaitFor([&vm] { return !vm.isLoading() && !vm.isOrdering(); }, 20000));
                const QList<FuzzySearchResult> expected = FuzzySearch::search(query, stored);
                QVERIFY(!expected.isEmpty());
                QCOMPARE(idsAsTexts(vm.searchResults()), idsAsTexts(expected));
            }
        }
    }

    // Every filter, search and order the list is given matches the list
    // worked out from the clips themselves (filtered, searched best first,
    // then sorted), the first time and after a new clip was saved.
    void filtersSearchesAndOrdersMatchTheClips_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("query");
        const QStringList filters{"none", "app", "tag", "days", "type"};
        for (int f = 0; f < filters.size(); ++f)
            for (const char *q : {"", "note", "report"})
                QTest::addRow("%s, \"%s\"", qPrintable(filters[f]), q) << f << QString::fromLatin1(q);
    }
    void filtersSearchesAndOrdersMatchTheClips()
    {
        QFETCH(int, filter);
        QFETCH(QString, query);
        HistoryHarness h;
        const QStringList apps{QStringLiteral("Mail"), QStringLiteral("Files"), QStringLiteral("mail")};
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 40; ++i) {
            // Times repeat a minute apart, so that ties in time are ordered
            // by the hits; each clip is stored alone, so that the store's
            // order of equal times is the order they are made in.
            Clip c(QStringLiteral("%1 %2 %3").arg(i % 3 ? "note" : "report", i % 5 ? "draft" : "notes").arg(i));
            c.at(march(1 + i % 6).addSecs((i % 4) * 60 + i)).copied(i % 3).of(i % 7 ? ClipboardType::plainText : ClipboardType::link);
            if (i % 4)
                c.from(apps[i % 3]);
            if (i % 5 == 0)
                c.tagged({QStringLiteral("work")});
            clips.append(makeClip(c));
        }
        h.store_(clips);
        h.setup();
        switch (filter) {
        case 1: h.vm->setSelectedSourceApp(QStringLiteral("Mail")); break;
        case 2: h.vm->setSelectedTag(QStringLiteral("work")); break;
        case 3: h.vm->setDateRangeStart(QDate(2024, 3, 2)); h.vm->setDateRangeEnd(QDate(2024, 3, 4)); break;
        case 4: h.vm->setSelectedType(ClipboardType::plainText); break;
        default: break;
        }
        h.vm->setSearchQuery(query);
        h.vm->filterItems();
        for (int pass = 0; pass < 2; ++pass) {
            for (const SortOption option : SortOptions::allCases()) {
                for (const bool ascending : {false, true}) {
                    h.vm->setSortOption(option);
                    h.vm->setSortAscending(ascending);
                    MainWindowViewModel::Filters f;
                    f.type = h.vm->selectedType();
                    f.sourceApp = h.vm->selectedSourceApp();
                    f.tag = h.vm->selectedTag();
                    f.start = h.vm->dateRangeStart();
                    f.end = h.vm->dateRangeEnd();
                    const QList<ClipboardItemPtr> expected =
                        expectedList(h.storedNewestFirst(), f, query, option, ascending);
                    QVERIFY(!expected.isEmpty());
                    QCOMPARE(h.listed(), texts(expected));
                }
            }
            // Back to the usual order, then a new clip comes in.
            h.vm->setSortOption(SortOption::copyTime);
            h.vm->setSortAscending(false);
            h.add(Clip(QStringLiteral("note report %1").arg(pass)).at(march(3)).from(QStringLiteral("Mail")).tagged({QStringLiteral("work")}));
            QVERIFY(h.listed().contains(QStringLiteral("note report %1").arg(pass)));
        }
    }

    void sortWritesAlwaysSortAndSignal()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("a")).at(march(1)).copied(5));
        h.add(Clip(QStringLiteral("b")).at(march(2)).copied(1));
        h.setup();
        QSignalSpy changed(h.vm.get(), &MainWindowViewModel::sortOptionChanged);
        h.vm->setSortOption(SortOption::copyTime);
        h.vm->setSortOption(SortOption::numberOfCopies);
        QCOMPARE(h.signalsNamed(QStringLiteral("sortChanged")), (QStringList{"Copy Time", "Number of Copies"}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(h.listed(), (QStringList{"a", "b"}));
        h.vm->setSortAscending(true);
        QCOMPARE(h.listed(), (QStringList{"b", "a"}));
    }

    void sectionsByDayTypeAndApp()
    {
        HistoryHarness h;
        const QDateTime now = QDateTime(QDate(2024, 3, 20), QTime(15, 0));
        Clock::setNowFunction([now] { return now; });
        h.add(Clip(QStringLiteral("today")).at(now.addSecs(-60)).from(QStringLiteral("Mail")));
        h.add(Clip(QStringLiteral("yesterday")).at(now.addDays(-1)).from(QStringLiteral("Mail")));
        h.add(Clip(QStringLiteral("https://a.example")).of(ClipboardType::link).at(now.addDays(-3)));
        h.add(Clip(QStringLiteral("old")).at(now.addDays(-10)).from(QStringLiteral("Notes")));
        h.setup();
        QVERIFY(!h.vm->isGrouped());
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole),
                 (QVariantList{"Today", "Yesterday", "Sunday", "10 March 2024"}));

        QSignalSpy grouping(h.vm.get(), &MainWindowViewModel::groupingChanged);
        h.vm->setSortOption(SortOption::type);
        QVERIFY(h.settle());
        QVERIFY(h.vm->isGrouped());
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole), (QVariantList{"Link", "Text", "Text", "Text"}));

        h.vm->setSortOption(SortOption::app);
        QVERIFY(h.settle());
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole),
                 (QVariantList{"Unknown", "Mail", "Mail", "Notes"}));
        h.vm->setSortOption(SortOption::copyTime);
        QVERIFY(h.settle());
        QVERIFY(!h.vm->isGrouped());
        QCOMPARE(grouping.size(), 2);
        Clock::setNowFunction({});
    }

    // A clip whose stored type name is none of the types' shows as text, is
    // kept by no type filter, and sorts and groups as text.
    void anUnknownTypeNameIsKeptByNoTypeFilter()
    {
        HistoryHarness h;
        const ClipboardItemPtr odd = makeClip(Clip(QStringLiteral("odd")).at(march(2)));
        odd->setType(QStringLiteral("sticker"));
        h.store_({odd});
        h.add(Clip(QStringLiteral("plain")).at(march(1)));
        h.add(Clip(QStringLiteral("https://a.example")).of(ClipboardType::link).at(march(3)));
        h.setup();
        QCOMPARE(h.listed(), (QStringList{"https://a.example", "odd", "plain"}));
        for (const ClipboardType type : ClipboardTypes::allCases()) {
            h.vm->setSelectedType(type);
            QVERIFY2(!h.listed().contains(QStringLiteral("odd")), qPrintable(ClipboardTypes::rawValue(type)));
        }
        h.vm->setSelectedType(std::nullopt);
        h.vm->setSortOption(SortOption::type);
        QCOMPARE(h.listed(), (QStringList{"https://a.example", "odd", "plain"}));
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole), (QVariantList{"Link", "Text", "Text"}));
        QCOMPARE(h.vm->kindCount(QStringLiteral("text")), 2);
    }

    void sidebarNarrowsTheList()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("plain words")).at(march(1)));
        h.add(Clip(QStringLiteral("{\"port\": 8080, \"debug\": true}")).at(march(2)));
        h.add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).at(march(3)).pin());
        const auto tagged = h.add(Clip(QStringLiteral("in a collection")).at(march(4)));
        h.setup();
        auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Picked"),
                                                            QStringLiteral("folder"), QStringLiteral("#ff0000"),
                                                            QDateTime::currentDateTimeUtc());
        collection->addItem(*tagged);
        h.context.insert(collection);
        h.context.save();

        QCOMPARE(h.vm->kindCount(QStringLiteral("code")), 1);
        QCOMPARE(h.vm->kindCount(QStringLiteral("link")), 1);
        QCOMPARE(h.vm->kindCount(QStringLiteral("text")), 2);

        h.vm->selectSidebar(HistoryStates::SidebarRowCase::TypeRow, QStringLiteral("code"));
        QCOMPARE(h.listed(), QStringList{"{\"port\": 8080, \"debug\": true}"});
        QCOMPARE(h.vm->sidebarKind(), QStringLiteral("code"));
        h.vm->selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
        QCOMPARE(h.listed(), QStringList{"https://example.org"});
        h.vm->selectSidebar(HistoryStates::SidebarRowCase::CollectionRow, collection->id().toString());
        QCOMPARE(h.listed(), QStringList{"in a collection"});
        QCOMPARE(h.vm->sidebarCollectionId(), collection->id().toString(QUuid::WithoutBraces));

        // A change of the collection shows at once; a deleted one lists everything.
        collection->setFilterSourceApp(QStringLiteral("Nobody"));
        collection->setManualItemIDs(std::nullopt);
        h.context.save();
        QVERIFY(h.listed().isEmpty());
        h.context.remove(collection);
        h.context.save();
        QCOMPARE(h.listed().size(), 4);

        // Unknown rows change nothing; snippets and the paste stack list everything.
        h.vm->selectSidebar(HistoryStates::SidebarRowCase::TypeRow, QStringLiteral("sound"));
        h.vm->selectSidebar(HistoryStates::SidebarRowCase(17));
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::CollectionRow);
        h.vm->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        QCOMPARE(h.listed().size(), 4);
    }

    // Captures, deletions and edits by other parts of the program are listed
    // as they are saved, a burst of them too.
    void savesByOtherPartsAreListed()
    {
        HistoryHarness h(true);
        h.setup();
        for (const QString &text : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")})
            h.copyText(text);
        QTRY_COMPARE(h.listed(), (QStringList{"three", "two", "one"}));
        ModelContext other(*h.store.container);
        FetchDescriptor<ClipboardItem> d;
        for (const ClipboardItemPtr &clip : other.fetch(d))
            if (clip->preview() == u"two")
                other.remove(clip);
            else if (clip->preview() == u"one")
                clip->setIsPinned(true);
        other.save();
        QCOMPARE(h.listed(), (QStringList{"three", "one"}));
        QCOMPARE(h.vm->pinnedCount(), 1);
    }

    void timerRedrawsTheRows()
    {
        HistoryHarness h;
        MainWindowViewModel::Timing timing;
        timing.reloadIntervalWithoutMonitorMs = 100;
        h.vm->setTiming(timing);
        h.setup();
        h.add(Clip(QStringLiteral("later")));
        QCOMPARE(h.listed(), QStringList{"later"});

        // The rows are redrawn (their times move on), nothing is read.
        LoadCounter loads(*h.vm);
        QSignalSpy redrawn(h.vm->items(), &QAbstractItemModel::dataChanged);
        QTRY_VERIFY(redrawn.size() >= 2);
        QCOMPARE(loads.count(), 0);
        QVERIFY(h.vm->reloadsPeriodically());
        h.vm->stopPeriodicReload();
        QVERIFY(!h.vm->reloadsPeriodically());
    }

    void kindsAreCounted()
    {
        HistoryHarness h;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 3000; ++i)
            clips.append(makeClip(Clip(i % 3 ? QStringLiteral("def f%1(x):\n    return [y for y in x if y]\n").arg(i)
                                              : QStringLiteral("note %1").arg(i))
                                      .at(march(1).addSecs(i))));
        h.store_(clips);
        h.setup();
        QCOMPARE(h.vm->kindCount(QStringLiteral("code")), 2000);
        QCOMPARE(h.vm->kindCount(QStringLiteral("text")), 1000);
        QCOMPARE(h.vm->allCount(), 3000);
    }

    // What other contexts change is listed as the store now has it: the
    // same list as a view model set up afresh.
    void changesAreListedAsTheStoreHasThem()
    {
        HistoryHarness h;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 20; ++i)
            clips.append(h.add(Clip(QStringLiteral("clip %1").arg(i)).at(march(1).addSecs(i * 60))));
        h.setup();
        {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(clips[3]->id()));
            other.find<ClipboardItem>(clips[5]->id())->setTimestamp(march(2));   // moves to the top
            other.find<ClipboardItem>(clips[17]->id())->setTimestamp(march(1, 0)); // to the bottom
            other.find<ClipboardItem>(clips[9]->id())->setPreview(QStringLiteral("renamed"));
            other.insert(makeClip(Clip(QStringLiteral("new in the middle")).at(march(1).addSecs(10 * 60 + 30))));
            other.save();
        }
        h.vm->clipActions()->togglePin(h.mine(clips[12]));
        const QStringList changed = h.listed();
        QCOMPARE(changed.size(), 20);
        QCOMPARE(changed.first(), QStringLiteral("clip 5"));
        QCOMPARE(changed.last(), QStringLiteral("clip 17"));
        QVERIFY(changed.contains(QStringLiteral("renamed")));
        QCOMPARE(h.vm->pinnedCount(), 1);
        MainWindowViewModel fresh(&h.context);
        fresh.setup();
        QVERIFY(QTest::qWaitFor([&fresh] { return !fresh.isLoading() && !fresh.isOrdering(); }, 20000));
        QCOMPARE(texts(fresh.displayItems()), changed);

        // Many changes at once.
        QList<ClipboardItemPtr> many;
        for (int i = 0; i < 600; ++i)
            many.append(makeClip(Clip(QStringLiteral("bulk %1").arg(i)).at(march(3).addSecs(i))));
        h.store_(many);
        QCOMPARE(h.listed().first(), QStringLiteral("bulk 599"));
        QCOMPARE(h.vm->allCount(), 620);
    }

    void newClipsAreInsertedRows()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("first")).at(march(1)));
        h.setup();
        QSignalSpy inserted(h.vm->items(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(h.vm->items(), &QAbstractItemModel::modelReset);
        h.add(Clip(QStringLiteral("second")).at(march(2)));
        QCOMPARE(h.listed(), (QStringList{"second", "first"}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(reset.size(), 0);
    }

    // A read that fails keeps the list and says why; the next reload reads
    // the history again, and its success leaves the message.
    void failedLoadKeepsTheList()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("kept")).at(march(1)));
        h.setup();
        // A save the index cannot read.
        h.store.container->connection()->exec("ALTER TABLE ZCLIPBOARDITEM RENAME TO ZMOVED");
        Q_EMIT h.store.container->didSave(
            ModelChanges{{{ClipboardItem::schema().name, QUuid::createUuid(), ModelChange::Inserted}}});
        QTRY_VERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to load items: ")));
        QTRY_VERIFY(!h.vm->index().isBuilding());
        QVERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), QStringList{"kept"});
        h.store.container->connection()->exec("ALTER TABLE ZMOVED RENAME TO ZCLIPBOARDITEM");
        {
            // Saved unheard: only a read of the whole history finds it.
            const QSignalBlocker unheard(h.store.container.get());
            h.add(Clip(QStringLiteral("not seen")).at(march(2)));
        }
        QCOMPARE(h.listed(), QStringList{"kept"});
        const QString message = h.vm->errorMessage();
        h.vm->loadAllItems();
        QTRY_COMPARE(h.listed(), (QStringList{"not seen", "kept"}));
        QCOMPARE(h.vm->errorMessage(), message);  // a later success leaves it
    }

    void filtersSignalOnEveryPass()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("x")));
        h.setup();
        QVERIFY(h.signalsNamed(QStringLiteral("filterApplied")).isEmpty());
        h.vm->setDateRangeStart(QDate(2000, 1, 1));
        QVERIFY(h.vm->hasDateRange());
        QVERIFY(h.settle());
        QCOMPARE(h.signalsNamed(QStringLiteral("filterApplied")).size(), 1);
        h.add(Clip(QStringLiteral("y")));
        QVERIFY(h.settle());
        QCOMPARE(h.signalsNamed(QStringLiteral("filterApplied")).size(), 2);
        h.vm->setSelectedTypeName(QStringLiteral("sticker"));  // no such type: unchanged
        QCOMPARE(h.vm->selectedTypeName(), QString());
    }
};

QB_TEST(TestHistoryViewModel)
#include "tst_viewmodel.moc"
