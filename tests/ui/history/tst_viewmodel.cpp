#include "HistoryTestSupport.h"
#include "Dates.h"
#include "TestSupport.h"

#include "NotificationCenter.h"
#include "SmartCollection.h"

#include <QThread>
#include <QElapsedTimer>

#include <atomic>
#include <optional>

using namespace historytest;

namespace {

// Counts the loads of a view model.
struct LoadCounter {
    QSignalSpy spy;
    explicit LoadCounter(MainWindowViewModel &vm) : spy(&vm, &MainWindowViewModel::isLoadingChanged) {}
    // Each load sets the flag and clears it.
    int count() const { return int(spy.size()) / 2; }
};

// Holds the background reads of a view model: read n (from 0) waits until
// more than n are let through, or until it is dropped (cancelled).
struct ReadGate {
    std::atomic<int> started = 0;
    std::atomic<int> letThrough = 0;
    // Counted as a read's thread ends, after it has handed the read back.
    std::shared_ptr<std::atomic<int>> ended = std::make_shared<std::atomic<int>>(0);

    explicit ReadGate(MainWindowViewModel &vm)
    {
        vm.setLoadsInBackground(true);
        vm.setBackgroundReadHook([this, ended = ended](const std::atomic<bool> &cancelled) {
            struct AtThreadEnd {
                std::shared_ptr<std::atomic<int>> count;
                ~AtThreadEnd()
                {
                    if (count)
                        ++*count;
                }
            };
            thread_local AtThreadEnd atEnd;
            atEnd.count = ended;
            const int n = started++;
            while (letThrough.load() <= n && !cancelled.load())
                QThread::msleep(1);
        });
    }
    // Read n is waiting on its thread.
    bool waiting(int n) const { return started.load() > n; }
    // The threads of this many reads have ended.
    int threadsEnded() const { return ended->load(); }
};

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
        QVERIFY(h.vm->allItems().isEmpty());
        QVERIFY(!h.vm->isLoading());
        QCOMPARE(h.vm->items()->rowCount(), 0);
    }

    void emptyStore()
    {
        HistoryHarness h;
        h.vm->setup();
        QVERIFY(h.vm->allItems().isEmpty());
        QVERIFY(h.vm->displayItems().isEmpty());
        QVERIFY(!h.vm->selectedItem());
        QCOMPARE(h.vm->selectedIndex(), -1);
        QCOMPARE(h.vm->kindCounts().value(QStringLiteral("text")).toInt(), 0);
    }

    void loadsNewestFirstAndSelectsTheFirst()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("old")).at(march(1)));
        h.add(Clip(QStringLiteral("new")).at(march(3)));
        h.add(Clip(QStringLiteral("mid")).at(march(2)).pin());
        h.vm->setup();
        QCOMPARE(h.listed(), (QStringList{"new", "mid", "old"}));
        QCOMPARE(h.selectedText(), QStringLiteral("new"));
        QCOMPARE(h.vm->allCount(), 3);
        QCOMPARE(h.vm->pinnedCount(), 1);
        QTRY_COMPARE(h.vm->kindCount(QStringLiteral("text")), 3);
        QCOMPARE(column(*h.vm->items(), HistoryListModel::IsSelectedRole), (QVariantList{true, false, false}));

        // A kept selection survives a reload.
        h.vm->setSelectedIndex(2);
        h.add(Clip(QStringLiteral("newest")).at(march(4)));
        h.vm->loadAllItems();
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
        h.vm->setup();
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
            h.vm->loadAllItems();
        } else if (change == u"sidebar") {
            h.vm->selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
        } else {
            h.vm->setSelectedTagName(QStringLiteral("nothing has this tag"));
        }
        QCOMPARE(h.selectedText(), selected);
        QCOMPARE(h.vm->selectedItemId().isEmpty(), selected.isEmpty());
    }

    // A history let go while the window is hidden keeps its selection through
    // what is applied meanwhile; read again, the same clip is selected.
    void aLetGoHistoryKeepsItsSelection_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a search typed before closing") << "search";
        QTest::newRow("the sort set again") << "sort";
        QTest::newRow("the date range set again") << "dates";
    }
    void aLetGoHistoryKeepsItsSelection()
    {
        QFETCH(QString, change);
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(3)));
        h.add(Clip(QStringLiteral("gamma")).at(march(2)));
        h.vm->setup();
        h.vm->setSelectedIndex(2);
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        if (change == u"search")
            h.vm->setSearchQuery(QString());
        h.vm->releaseLoadedHistory();
        if (change == u"search")
            h.vm->filterItems();  // the pass the pause in typing ends in
        else if (change == u"sort")
            h.vm->setSortAscending(false);
        else
            h.vm->setDateRangeStart(QDate());
        QCOMPARE(h.vm->displayItems().size(), 0);
        h.vm->setup();
        QCOMPARE(h.listed(), (QStringList{"beta", "gamma", "alpha"}));
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        QCOMPARE(h.vm->selectedIndex(), 2);
    }

    // Read on a thread of its own, the history leaves the model answering
    // meanwhile; the clips that come in are the window context's own objects.
    void theModelAnswersWhileTheHistoryIsRead()
    {
        HistoryHarness h;
        const auto alpha = h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(3)).pin());
        h.add(Clip(QStringLiteral("gamma")).at(march(2)));
        ReadGate gate(*h.vm);
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(0));
        QVERIFY(h.vm->isLoading());
        h.vm->setSearchQuery(QStringLiteral("a"));
        h.vm->filterItems();
        h.vm->selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::PinnedRow);
        QCOMPARE(h.vm->searchQuery(), QStringLiteral("a"));
        // The counts come from the index, built meanwhile; the search waits for the clips.
        QTRY_COMPARE(h.vm->allCount(), 3);
        QCOMPARE(h.vm->pinnedCount(), 1);
        QVERIFY(h.listed().isEmpty());
        QVERIFY(h.vm->isLoading());

        h.vm->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        gate.letThrough = 1;
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), (QStringList{"beta", "gamma", "alpha"}));
        QCOMPARE(h.vm->pinnedCount(), 1);
        QCOMPARE(h.selectedText(), QStringLiteral("beta"));
        const ClipboardItemPtr mine = h.mine(alpha);
        QCOMPARE(mine->modelContext(), &h.context);
        QCOMPARE(h.context.find<ClipboardItem>(alpha->id()).get(), mine.get());
        QCOMPARE(mine->content(), QByteArray("alpha"));  // its lazy content reads from the store
    }

    // A clip saved after the background read took its rows is listed as soon
    // as that read is in, not at the next periodic reload.
    void aClipSavedWhileTheHistoryIsReadIsListed()
    {
        HistoryHarness h;
        MainWindowViewModel::Timing timing;
        timing.reloadIntervalWithoutMonitorMs = 600000;
        h.vm->setTiming(timing);
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        ReadGate gate(*h.vm);
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(0));
        gate.letThrough = 1;
        // The read ends on its thread; its rows wait for this thread's events.
        QThread::msleep(300);
        h.add(Clip(QStringLiteral("beta")).at(march(2)));
        QTRY_COMPARE(h.listed(), (QStringList{"beta", "alpha"}));
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(h.vm->allCount(), 2);
    }

    // "History ready" comes once the background read is listed and its kinds
    // are counted; a slot of the signal reads the list and counts whole. It
    // stays through a reload and goes with the history let go.
    void historyReadyComesWithTheListedHistory()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("def f(x):\n    return x\n")).at(march(2)));
        ReadGate gate(*h.vm);
        QStringList seen;
        connect(h.vm.get(), &MainWindowViewModel::historyReadyChanged, this, [&] {
            int counted = 0;
            for (const QVariant &count : h.vm->kindCounts())
                counted += count.toInt();
            seen.append(QStringLiteral("%1 listed, %2 counted, ready %3")
                            .arg(h.vm->displayItems().size())
                            .arg(counted)
                            .arg(h.vm->historyReady()));
        });
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(0));
        QVERIFY(!h.vm->historyReady());
        gate.letThrough = 1;
        QTRY_VERIFY(h.vm->historyReady());
        QCOMPARE(seen, QStringList{QStringLiteral("2 listed, 2 counted, ready 1")});
        QCOMPARE(h.vm->kindCount(QStringLiteral("code")), 1);

        h.add(Clip(QStringLiteral("beta")).at(march(3)));
        h.vm->loadAllItems();
        QTRY_COMPARE(h.vm->allCount(), 3);
        QVERIFY(h.vm->historyReady());
        h.vm->releaseLoadedHistory();
        QVERIFY(!h.vm->historyReady());
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen.last().startsWith(QStringLiteral("0 listed")) && seen.last().endsWith(QStringLiteral("ready 0")),
                 qPrintable(seen.last()));
    }

    // A read superseded by a newer one (the history let go and asked for
    // again) is dropped when it ends; the newer one is listed.
    void aSupersededReadIsDropped()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        ReadGate gate(*h.vm);
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(0));
        h.vm->releaseLoadedHistory();
        QVERIFY(!h.vm->isLoading());
        h.add(Clip(QStringLiteral("beta")).at(march(2)));
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(1));
        // The first read has ended (dropped on its thread) and is handed back.
        QTRY_VERIFY(gate.threadsEnded() >= 1);
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QVERIFY(h.vm->isLoading());
        // Meanwhile the index lists the clips, the one saved since included.
        QTRY_COMPARE(h.listed(), (QStringList{"beta", "alpha"}));
        QCOMPARE(h.vm->allCount(), 2);
        gate.letThrough = 2;
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), (QStringList{"beta", "alpha"}));
    }

    // Quitting while a read runs: the read stops and its thread is joined.
    void quittingWhileTheHistoryIsReadIsClean()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")));
        ReadGate gate(*h.vm);
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(0));
        h.tester.reset();
        h.vm.reset();
        QVERIFY(qbtest::timersStartedBeforeHaveRun());  // nothing arrives for the view model that is gone
        QCOMPARE(gate.started.load(), 1);
    }

    // Let go and read again in the background: a search typed while the
    // read runs waits for it, and the selected clip stays selected.
    void aLetGoHistoryReadInTheBackgroundKeepsItsSelectionAndSearch()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(3)));
        h.add(Clip(QStringLiteral("gamma")).at(march(2)));
        h.add(Clip(QStringLiteral("delta")).at(march(4)));
        ReadGate gate(*h.vm);
        gate.letThrough = 1;
        h.vm->setup();
        QTRY_VERIFY(!h.vm->isLoading());
        h.vm->setSelectedIndex(3);
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        h.vm->releaseLoadedHistory();
        h.vm->setup();
        QTRY_VERIFY(gate.waiting(1));
        h.vm->setSearchQuery(QStringLiteral("a"));
        h.vm->filterItems();
        QCOMPARE(h.vm->displayItems().size(), 0);
        gate.letThrough = 2;
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), (QStringList{"delta", "beta", "gamma", "alpha"}));
        QCOMPARE(h.selectedText(), QStringLiteral("alpha"));
        QCOMPARE(h.vm->selectedIndex(), 3);
        QVERIFY(h.vm->isSearching());
    }

    void clipsOutsideTheListCannotBeSelected()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("shown")).of(ClipboardType::link));
        const auto hidden = h.add(Clip(QStringLiteral("hidden")));
        h.vm->setup();
        h.vm->setSelectedTypeName(QStringLiteral("link"));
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
        h.vm->setup();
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
        h.vm->setup();
        h.vm->setSearchQuery(QStringLiteral("report"));
        h.vm->filterItems();
        QStringList best;
        for (const FuzzySearchResult &r : h.vm->searchResults())
            best.append(r.item->preview());
        QCOMPARE(best.first(), QStringLiteral("report"));
        QVERIFY(!best.contains(QStringLiteral("unrelated")));
        QCOMPARE(h.listed(), (QStringList{"the quarterly report draft", "r e p o r t", "report"}));

        // Titles equal to their preview carry the preview's hit ranges.
        const QVariantList highlights = column(*h.vm->items(), HistoryListModel::TitleHighlightsRole);
        QCOMPARE(highlights[0], QVariant(QVariantList{QVariant(QVariantList{14, 6})}));
        QCOMPARE(highlights[1], QVariant(QVariantList{}));  // matched by its application only
        QCOMPARE(highlights[2], QVariant(QVariantList{QVariant(QVariantList{0, 6})}));

        // Sorting by copies keeps the listed hits.
        h.vm->setSortOption(SortOption::numberOfCopies);
        QCOMPARE(h.vm->displayItems().size(), 3);
        h.vm->setSearchQuery({});
        h.vm->filterItems();
        QCOMPARE(h.vm->displayItems().size(), 4);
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
        h.vm->setup();
        h.vm->setSearchQuery(query);
        h.vm->filterItems();
        const QList<FuzzySearchResult> expected = FuzzySearch::search(query, h.vm->allItems());
        const QList<FuzzySearchResult> got = h.vm->searchResults();
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].item, expected[i].item);
            QCOMPARE(got[i].score, expected[i].score);
            QCOMPARE(h.vm->matchRanges(got[i].item), expected[i].matchRanges);
        }
        QCOMPARE(h.vm->displayItems().size(), expected.size());
    }

    // After a load the search's texts are made ready in the background: a
    // search at once or later lists what the weighted search finds, and a
    // view model let go meanwhile stops the work cleanly.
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
        for (int waitMs : {0, 300}) {
            MainWindowViewModel vm(&h.context);
            vm.setup();
            QThread::msleep(waitMs);
            for (const QString &query : {QStringLiteral("budget"), QStringLiteral("note 14")}) {
                vm.setSearchQuery(query);
                vm.filterItems();
                const QList<FuzzySearchResult> expected = FuzzySearch::search(query, vm.allItems());
                QVERIFY(!expected.isEmpty());
                const QList<FuzzySearchResult> got = vm.searchResults();
                QCOMPARE(got.size(), expected.size());
                for (qsizetype i = 0; i < got.size(); ++i) {
                    QCOMPARE(got[i].item, expected[i].item);
                    QCOMPARE(got[i].score, expected[i].score);
                }
            }
        }
    }

    // Every filter, search and order the list is given matches the list
    // worked out from the clips themselves (filtered, searched best first,
    // then sorted), the first time and after a reload brought a new clip.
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
            // Times repeat, so that ties in time are ordered by the hits.
            Clip c(QStringLiteral("%1 %2 %3").arg(i % 3 ? "note" : "report", i % 5 ? "draft" : "notes").arg(i));
            c.at(march(1 + i % 6).addSecs((i % 4) * 60)).copied(i % 3).of(i % 7 ? ClipboardType::plainText : ClipboardType::link);
            if (i % 4)
                c.from(apps[i % 3]);
            if (i % 5 == 0)
                c.tagged({QStringLiteral("work")});
            clips.append(makeClip(c));
        }
        h.store_(clips);
        h.vm->setup();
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
                    h.vm->filterItems();  // from the hits, best first
                    HistoryFiltering::Filters f;
                    f.type = h.vm->selectedType();
                    f.sourceApp = h.vm->selectedSourceApp();
                    f.tag = h.vm->selectedTag();
                    f.start = h.vm->dateRangeStart();
                    f.end = h.vm->dateRangeEnd();
                    QList<ClipboardItemPtr> expected = HistoryFiltering::filter(h.vm->allItems(), f);
                    if (!query.isEmpty()) {
                        QList<ClipboardItemPtr> best;
                        for (const FuzzySearchResult &r : FuzzySearch::search(query, expected))
                            best.append(r.item);
                        expected = best;
                    }
                    HistoryFiltering::sort(expected, option, ascending);
                    QVERIFY(!expected.isEmpty());
                    QCOMPARE(texts(h.vm->displayItems()), texts(expected));
                }
            }
            // Back to the usual order, then a new clip is read in.
            h.vm->setSortOption(SortOption::copyTime);
            h.vm->setSortAscending(false);
            h.add(Clip(QStringLiteral("note report %1").arg(pass)).at(march(3)).from(QStringLiteral("Mail")).tagged({QStringLiteral("work")}));
            h.vm->loadAllItems();
            QVERIFY(h.listed().contains(QStringLiteral("note report %1").arg(pass)));
        }
    }

    void sortWritesAlwaysSortAndSignal()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("a")).at(march(1)).copied(5));
        h.add(Clip(QStringLiteral("b")).at(march(2)).copied(1));
        h.vm->setup();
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
        h.vm->setup();
        QVERIFY(!h.vm->isGrouped());
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole),
                 (QVariantList{"Today", "Yesterday", "Sunday", "10 March 2024"}));

        QSignalSpy grouping(h.vm.get(), &MainWindowViewModel::groupingChanged);
        h.vm->setSortOption(SortOption::type);
        QVERIFY(h.vm->isGrouped());
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole), (QVariantList{"Link", "Text", "Text", "Text"}));
        QCOMPARE(h.vm->groupedItems().size(), 2);

        h.vm->setSortOption(SortOption::app);
        QCOMPARE(column(*h.vm->items(), HistoryListModel::SectionRole),
                 (QVariantList{"Unknown", "Mail", "Mail", "Notes"}));
        h.vm->setSortOption(SortOption::copyTime);
        QVERIFY(h.vm->groupedItems().isEmpty());
        QCOMPARE(grouping.size(), 2);
        Clock::setNowFunction({});
    }

    void sidebarNarrowsTheList()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("plain words")).at(march(1)));
        h.add(Clip(QStringLiteral("{\"port\": 8080, \"debug\": true}")).at(march(2)));
        h.add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).at(march(3)).pin());
        const auto tagged = h.add(Clip(QStringLiteral("in a collection")).at(march(4)));
        h.vm->setup();
        auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Picked"),
                                                            QStringLiteral("folder"), QStringLiteral("#ff0000"),
                                                            QDateTime::currentDateTimeUtc());
        collection->addItem(*tagged);
        h.context.insert(collection);
        h.context.save();

        QTRY_COMPARE(h.vm->kindCount(QStringLiteral("code")), 1);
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

    void reloadsOnNotifications()
    {
        HistoryHarness h;
        h.vm->setup();
        for (const QString &name : {NotificationName::expiredItemsDeleted, NotificationName::linkPreviewUpdated}) {
            const QString text = QStringLiteral("after ") + name;
            h.add(Clip(text));
            NotificationCenter::defaultCenter().post(name);
            QVERIFY(h.listed().contains(text));
        }
        // Another notification does not reload.
        h.add(Clip(QStringLiteral("unseen")));
        NotificationCenter::defaultCenter().post(NotificationName::clipboardChanged);
        QVERIFY(!h.listed().contains(QStringLiteral("unseen")));
    }

    void aBurstOfCapturesReloadsOnce()
    {
        HistoryHarness h(true);
        MainWindowViewModel::Timing timing;
        timing.captureReloadDebounceMs = 300;
        h.vm->setTiming(timing);
        // As each capture lands: the loads made by then; and how long after
        // the last one the reload starts, timed from before the view model
        // hears of it (this handler comes first).
        QList<int> loadsAtCapture;
        QElapsedTimer sinceCapture;
        qint64 reloadAfter = -1;
        std::optional<LoadCounter> loads;
        QObject guard;
        connect(h.monitor.get(), &ClipboardMonitor::latestItemChanged, &guard, [&] {
            loadsAtCapture.append(loads ? loads->count() : -1);
            sinceCapture.start();
        });
        h.vm->setup();
        loads.emplace(*h.vm);
        connect(h.vm.get(), &MainWindowViewModel::isLoadingChanged, &guard, [&] {
            if (reloadAfter < 0)
                reloadAfter = sinceCapture.elapsed();
        });
        for (const QString &text : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
            // Each copy 50 ms after the last one landed, well inside the pause.
            if (sinceCapture.isValid())
                QTRY_VERIFY(sinceCapture.elapsed() >= 50);
            h.copyText(text);
        }
        QCOMPARE(loadsAtCapture, (QList<int>{0, 0, 0}));
        QTRY_COMPARE(loads->count(), 1);
        // A pause after the last capture (a coarse timer may fire 5 % early,
        // its time rounded to whole milliseconds; the clock here is read in
        // whole ones too).
        QVERIFY2(reloadAfter >= timing.captureReloadDebounceMs * 95 / 100 - 2, qPrintable(QString::number(reloadAfter)));
        QCOMPARE(h.listed(), (QStringList{"three", "two", "one"}));
        QVERIFY(qbtest::timersStartedBeforeHaveRun(2 * timing.captureReloadDebounceMs));
        QCOMPARE(loads->count(), 1);
    }

    void timerReloadsWhenAClipWasSaved()
    {
        HistoryHarness h;
        MainWindowViewModel::Timing timing;
        timing.reloadIntervalWithoutMonitorMs = 100;
        h.vm->setTiming(timing);
        h.vm->setup();
        h.add(Clip(QStringLiteral("later")));
        QTRY_COMPARE(h.listed(), QStringList{"later"});

        // Nothing saved: the rows are redrawn (their times move on), nothing is read.
        LoadCounter loads(*h.vm);
        QSignalSpy redrawn(h.vm->items(), &QAbstractItemModel::dataChanged);
        QTRY_VERIFY(redrawn.size() >= 2);
        QCOMPARE(loads.count(), 0);

        // Setting up again adds no second timer or observer.
        h.vm->setup();
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(NotificationName::expiredItemsDeleted), 1);
    }

    void kindsAreCountedInSteps()
    {
        HistoryHarness h;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 3000; ++i)
            clips.append(makeClip(Clip(i % 3 ? QStringLiteral("def f%1(x):\n    return [y for y in x if y]\n").arg(i)
                                              : QStringLiteral("note %1").arg(i))
                                      .at(march(1).addSecs(i))));
        h.store_(clips);
        h.vm->setup();
        QTRY_COMPARE(h.vm->kindCount(QStringLiteral("code")), 2000);
        QCOMPARE(h.vm->kindCount(QStringLiteral("text")), 1000);
        QCOMPARE(h.vm->allCount(), 3000);
    }

    // A reload reads the clips saved since the last one; it ends where a
    // reload of the whole history would.
    void reloadsReadOnlyWhatChanged()
    {
        HistoryHarness h;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 20; ++i)
            clips.append(h.add(Clip(QStringLiteral("clip %1").arg(i)).at(march(1).addSecs(i * 60))));
        h.vm->setup();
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
        h.vm->loadAllItems();
        const QStringList incremental = h.listed();
        QCOMPARE(incremental.size(), 20);
        QCOMPARE(incremental.first(), QStringLiteral("clip 5"));
        QCOMPARE(incremental.last(), QStringLiteral("clip 17"));
        QVERIFY(incremental.contains(QStringLiteral("renamed")));
        QCOMPARE(h.vm->pinnedCount(), 1);
        MainWindowViewModel full(&h.context);
        full.setup();
        QCOMPARE(texts(full.allItems()), incremental);

        // More changes than a reload reads one by one: the whole history.
        QList<ClipboardItemPtr> many;
        for (int i = 0; i < 600; ++i)
            many.append(makeClip(Clip(QStringLiteral("bulk %1").arg(i)).at(march(3).addSecs(i))));
        h.store_(many);
        h.vm->loadAllItems();
        QCOMPARE(h.vm->allCount(), 620);
        QCOMPARE(h.listed().first(), QStringLiteral("bulk 599"));
    }

    void newClipsAreInsertedRows()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("first")).at(march(1)));
        h.vm->setup();
        QSignalSpy inserted(h.vm->items(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(h.vm->items(), &QAbstractItemModel::modelReset);
        h.add(Clip(QStringLiteral("second")).at(march(2)));
        h.vm->loadAllItems();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(reset.size(), 0);
    }

    void failedLoadKeepsTheList()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("kept")));
        h.vm->setup();
        h.add(Clip(QStringLiteral("not seen")));
        h.store.container->connection()->exec("ALTER TABLE ZCLIPBOARDITEM RENAME TO ZMOVED");
        h.vm->loadAllItems();
        QVERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to load items: ")));
        QVERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), QStringList{"kept"});
        h.store.container->connection()->exec("ALTER TABLE ZMOVED RENAME TO ZCLIPBOARDITEM");
        const QString message = h.vm->errorMessage();
        h.vm->loadAllItems();
        QCOMPARE(h.listed(), (QStringList{"not seen", "kept"}));
        QCOMPARE(h.vm->errorMessage(), message);  // a later success leaves it
    }

    void filtersSignalOnEveryPass()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("x")));
        h.vm->setup();
        QVERIFY(h.signalsNamed(QStringLiteral("filterApplied")).isEmpty());
        h.vm->setDateRangeStart(QDate(2000, 1, 1));
        QVERIFY(h.vm->hasDateRange());
        h.vm->loadAllItems();
        QCOMPARE(h.signalsNamed(QStringLiteral("filterApplied")).size(), 2);
        h.vm->setSelectedTypeName(QStringLiteral("sticker"));  // no such type: unchanged
        QCOMPARE(h.vm->selectedTypeName(), QString());
    }
};

QB_TEST(TestHistoryViewModel)
#include "tst_viewmodel.moc"
