#include "WindowTestSupport.h"

#include "HistoryListModel.h"
#include "HistoryPageModel.h"
#include "HistorySheets.h"
#include "ModelContainerProvider.h"
#include "CollectionEditorModel.h"
#include "ContentKindCache.h"
#include "RetentionSweep.h"
#include "StoreConnection.h"
#include "TestSupport.h"

#include <QScopeGuard>
#include <QStandardItemModel>

#include <sqlite3.h>

using namespace historytest;

// The page of a list model that is shown.
class TestHistoryPageModel : public QObject
{
    Q_OBJECT

    static QStringList rows(const QAbstractItemModel &model)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out.append(model.data(model.index(r, 0), Qt::DisplayRole).toString());
        return out;
    }
    static QStandardItemModel *source(int n)
    {
        auto *model = new QStandardItemModel;
        for (int i = 0; i < n; ++i)
            model->appendRow(new QStandardItem(QString::number(i)));
        return model;
    }

private Q_SLOTS:
    void followsItsSourceWithinTheLimit()
    {
        std::unique_ptr<QStandardItemModel> src(source(5));
        HistoryPageModel page(src.get(), 3);
        QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resetPaging();  // the tester fetched the next page
        QCOMPARE(rows(page), (QStringList{"0", "1", "2"}));

        // An insertion inside the page pushes its last row out.
        src->insertRow(1, new QStandardItem("a"));
        QCOMPARE(rows(page), (QStringList{"0", "a", "1"}));
        // Beyond the page: nothing to see.
        src->appendRow(new QStandardItem("z"));
        QCOMPARE(page.rowCount(), 3);
        // A removal inside the page pulls the next row in.
        src->removeRows(0, 2);
        QCOMPARE(rows(page), (QStringList{"1", "2", "3"}));
        // A removal across the page's end.
        src->removeRows(2, 2);
        QCOMPARE(rows(page), (QStringList{"1", "2", "z"}));
        src->removeRows(1, 2);
        QCOMPARE(rows(page), (QStringList{"1"}));
        // Growing from below the limit, and an insertion across the page's end.
        src->insertRows(0, 4);
        QCOMPARE(page.rowCount(), 3);
        src->setData(src->index(0, 0), "first");
        src->insertRows(1, 5);
        QCOMPARE(page.rowCount(), 3);
        QCOMPARE(rows(page).at(0), QStringLiteral("first"));
        src->removeRows(1, 5);
        // A changed row inside the page is reported; one outside is not.
        QSignalSpy changed(&page, &QAbstractItemModel::dataChanged);
        src->setData(src->index(4, 0), "outside");
        QCOMPARE(changed.count(), 0);
        src->setData(src->index(1, 0), "inside");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rows(page).at(1), QStringLiteral("inside"));
    }

    // A new order of the clips (a search, a sort) reaches the page as its
    // rows taken again in place and read anew, the count set by rows removed
    // or added at the end: never a reset, so the view keeps its delegates.
    void aNewOrderKeepsTheRows()
    {
        HistoryListModel list;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 6; ++i)
            clips.append(makeClip(Clip(QStringLiteral("clip %1").arg(i))));
        list.setItems(clips);
        HistoryPageModel page(&list, 4);
        QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resetPaging();
        QSignalSpy resets(&page, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&page, &QAbstractItemModel::layoutChanged);
        QSignalSpy changed(&page, &QAbstractItemModel::dataChanged);
        list.setItems({clips[5], clips[0], clips[3]});
        QCOMPARE(rows(page), (QStringList{"clip 5", "clip 0", "clip 3"}));
        QVERIFY(!changed.isEmpty());
        list.setItems({clips[2], clips[1], clips[4], clips[5], clips[0]});
        QCOMPARE(rows(page), (QStringList{"clip 2", "clip 1", "clip 4", "clip 5"}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(layouts.count(), 0);
    }

    // A row made near the page's end fetches the next page ahead, in a step
    // of its own (not inside the view's layout that made the row).
    void aRowMadeNearTheEndFetchesTheNextPageAhead_data()
    {
        QTest::addColumn<int>("sourceRows");
        QTest::addColumn<int>("madeRow");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("top of the page") << 75 << 0 << 30;
        QTest::newRow("short of the margin") << 75 << 19 << 30;
        QTest::newRow("within the margin") << 75 << 20 << 60;
        QTest::newRow("the last row") << 75 << 29 << 60;
        QTest::newRow("nothing more") << 30 << 29 << 30;
        QTest::newRow("the last page, shorter") << 45 << 25 << 45;
    }
    void aRowMadeNearTheEndFetchesTheNextPageAhead()
    {
        QFETCH(int, sourceRows);
        QFETCH(int, madeRow);
        QFETCH(int, rowsAfter);
        std::unique_ptr<QStandardItemModel> src(source(sourceRows));
        HistoryPageModel page(src.get(), 30);
        QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resetPaging();
        QCOMPARE(page.fetchMargin(), 10);
        page.rowMade(madeRow);
        page.rowMade(madeRow);  // made twice before the step: one page
        QCOMPARE(page.rowCount(), qMin(30, sourceRows));
        // The step asked for runs once, after the asks.
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QCOMPARE(page.rowCount(), rowsAfter);
    }

    // Standard paging: the first page, each fetchMore() appends the next
    // rows (rowsInserted), and canFetchMore() is false at the source's end;
    // rows the source gains past the page make it true again.
    void fetchesPageByPage()
    {
        std::unique_ptr<QStandardItemModel> src(source(75));
        HistoryPageModel page(src.get(), 30);
        QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The tester fetches as a view does, when it first reads the page.
        QVERIFY(page.rowCount() > 30);
        page.resetPaging();
        QSignalSpy inserted(&page, &QAbstractItemModel::rowsInserted);
        QSignalSpy more(&page, &HistoryPageModel::hasMoreChanged);
        QCOMPARE(page.rowCount(), 30);
        QVERIFY(page.canFetchMore({}));
        QVERIFY(!page.canFetchMore(page.index(0)));  // a list has no children
        QCOMPARE(rows(page).last(), QStringLiteral("29"));

        page.fetchMore({});
        QCOMPARE(page.rowCount(), 60);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.last().at(1).toInt(), 30);
        QCOMPARE(inserted.last().at(2).toInt(), 59);
        QCOMPARE(rows(page).at(30), QStringLiteral("30"));
        QVERIFY(page.canFetchMore({}));

        // The last page is as long as the rows left.
        page.fetchMore({});
        QCOMPARE(page.rowCount(), 75);
        QCOMPARE(inserted.last().at(1).toInt(), 60);
        QCOMPARE(inserted.last().at(2).toInt(), 74);
        QVERIFY(!page.canFetchMore({}));
        QVERIFY(!page.hasMore());
        QCOMPARE(more.count(), 1);
        page.fetchMore({});
        QCOMPARE(page.rowCount(), 75);
        QCOMPARE(inserted.count(), 2);

        // New rows at the source's end can be fetched; back to the first page.
        src->appendRow(new QStandardItem(QStringLiteral("new")));
        QVERIFY(page.canFetchMore({}));
        QCOMPARE(more.count(), 2);
        page.resetPaging();
        QCOMPARE(page.rowCount(), 30);
        QVERIFY(page.hasMore());
    }

    void limitGrowsAndShrinks()
    {
        std::unique_ptr<QStandardItemModel> src(source(75));
        HistoryPageModel page(src.get(), 30);
        QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resetPaging();  // the tester fetched the next page
        QSignalSpy count(&page, &HistoryPageModel::countChanged);
        page.setLimit(60);
        QCOMPARE(page.rowCount(), 60);
        page.setLimit(90);
        QCOMPARE(page.rowCount(), 75);
        page.setLimit(30);
        QCOMPARE(page.rowCount(), 30);
        QCOMPARE(count.count(), 3);
        src->clear();
        QCOMPARE(page.rowCount(), 0);
        QCOMPARE(page.count(), 0);
    }

    // Each row reads whether its clip is ticked; a change of the ticks
    // reports just the rows whose tick changed, as one run.
    void rowsReadTheirTick_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("ticked");   // the page's rows, in order: "1" ticked
        QTest::addColumn<QList<int>>("changed");   // first and last row reported, or none
        QTest::newRow("one ticked") << QStringList{} << QStringList{"c1"} << QStringList{"0", "1", "0", "0"}
                                    << QList<int>{1, 1};
        QTest::newRow("two apart") << QStringList{} << QStringList{"c0", "c3"} << QStringList{"1", "0", "0", "1"}
                                   << QList<int>{0, 3};
        QTest::newRow("one unticked") << QStringList{"c0", "c2"} << QStringList{"c0"}
                                      << QStringList{"1", "0", "0", "0"} << QList<int>{2, 2};
        QTest::newRow("beyond the page only") << QStringList{} << QStringList{"c5"}
                                              << QStringList{"0", "0", "0", "0"} << QList<int>{};
        QTest::newRow("the same again") << QStringList{"c1"} << QStringList{"c1"}
                                        << QStringList{"0", "1", "0", "0"} << QList<int>{};
    }
    void rowsReadTheirTick()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, ticked);
        QFETCH(QList<int>, changed);
        QStandardItemModel src;
        src.setItemRoleNames({{Qt::DisplayRole, "display"}, {Qt::UserRole + 1, "clipId"}});
        for (int i = 0; i < 6; ++i) {
            auto *item = new QStandardItem(QString::number(i));
            item->setData(QStringLiteral("c%1").arg(i), Qt::UserRole + 1);
            src.appendRow(item);
        }
        HistoryPageModel page(&src, 4);
        QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resetPaging();  // the tester fetched the next page
        QCOMPARE(page.roleNames().value(HistoryPageModel::IsTickedRole), QByteArray("isTicked"));
        page.setTicked(QSet<QString>(before.cbegin(), before.cend()));
        QSignalSpy spy(&page, &QAbstractItemModel::dataChanged);
        page.setTicked(QSet<QString>(after.cbegin(), after.cend()));
        QStringList read;
        for (int r = 0; r < page.rowCount(); ++r)
            read.append(page.data(page.index(r), HistoryPageModel::IsTickedRole).toBool() ? "1" : "0");
        QCOMPARE(read, ticked);
        QCOMPARE(spy.count(), changed.isEmpty() ? 0 : 1);
        if (!changed.isEmpty()) {
            QCOMPARE(spy.first().at(0).toModelIndex().row(), changed.first());
            QCOMPARE(spy.first().at(1).toModelIndex().row(), changed.last());
            QCOMPARE(spy.first().at(2).value<QList<int>>(), QList<int>{HistoryPageModel::IsTickedRole});
        }
        // A row that comes into the page reads its tick.
        src.insertRow(0, new QStandardItem(QStringLiteral("new")));
        src.setData(src.index(0, 0), QStringLiteral("c5"), Qt::UserRole + 1);
        QCOMPARE(page.data(page.index(0), HistoryPageModel::IsTickedRole).toBool(), after.contains("c5"));
    }
};

// The history window: paging, keys, paste, panes and the item shortcuts.
class TestModalWindowViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:

    // The retention clean-up tells of its deletions every quarter second:
    // the open window follows them (the list, the counts) without a query
    // of the store on the main thread, whose reads wait for the connection
    // another thread may hold (a capture's read of a large clip, a save).
    void theDeletionsOfTheRetentionCleanUpAreFollowedWithoutReadingTheStore()
    {
        WindowHarness h;
        QList<ClipboardItemPtr> clips;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 40; ++i)
            clips.append(makeClip(Clip(QStringLiteral("old clip %1").arg(i)).at(now.addDays(-60).addSecs(-i))));
        clips.append(makeClip(Clip(QStringLiteral("new clip")).at(now)));
        h.store_(clips);
        h.storeSnippet(QStringLiteral("a snippet"));
        h.appear();
        QCOMPARE(h.vm->allCount(), 41);
        // The models' testers read every row that goes: the program does not.
        h.pageTester.reset();
        h.tester.reset();

        // Statements of the container's connection run on the main thread.
        sqlite3 *db = h.store.container->connection()->db->getHandle();
        std::atomic<int> mainThreadStatements = 0;
        QThread *const mainThread = QThread::currentThread();
        std::function<void()> counter = [&] {
            if (QThread::currentThread() == mainThread)
                ++mainThreadStatements;
        };
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *, void *) {
                                (*static_cast<std::function<void()> *>(context))();
                return 0;
            },
            &counter);
        const auto untrace = qScopeGuard([db] { sqlite3_trace_v2(db, 0, nullptr, nullptr); });

        // The clean-up as the launch runs it: on a thread, its deletions told
        // of on the main thread as a save of them.
        ModelContainer *container = h.store.container.get();
        std::atomic<bool> cancelled = false;
        RetentionSweep::Pace pace;
        pace.firstBatch = pace.largestBatch = 8;
        pace.tellEveryMs = 0;
        std::unique_ptr<QThread> sweep(QThread::create([&] {
            RetentionSweep::deleteItemsOlderThan(container->connection(), 30, cancelled,
                                                 [container](const ModelChanges &changes, bool) {
                                                     QMetaObject::invokeMethod(
                                                         container, [container, changes] { Q_EMIT container->didSave(changes); },
                                                         Qt::QueuedConnection);
                                                 },
                                                 pace);
        }));
        sweep->start();
        QTRY_VERIFY_WITH_TIMEOUT(sweep->isFinished(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(h.vm->allCount(), 1, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(mainThreadStatements.load(), 0);
        QVERIFY(h.settle());
        QCOMPARE(h.listed(), QStringList{QStringLiteral("new clip")});
        QCOMPARE(h.window->snippetCount(), 1);
    }

    void pagesThirtyAtATime()
    {
        WindowHarness h;
        h.show(75);
        HistoryPageModel *page = h.window->visibleItems();
        QCOMPARE(page->rowCount(), 30);
        QVERIFY(page->canFetchMore({}));
        page->fetchMore({});
        QCOMPARE(page->rowCount(), 60);
        page->fetchMore({});
        QCOMPARE(page->rowCount(), 75);
        QVERIFY(!page->canFetchMore({}));
        page->fetchMore({});
        QCOMPARE(page->rowCount(), 75);

        // A search that changes the count of listed clips starts again at
        // the first page, as does clearing it.
        h.vm->setSearchQuery(QStringLiteral("clip"));
        h.vm->filterItems();
        QCOMPARE(h.listed().size(), 75);
        QCOMPARE(page->rowCount(), 75);  // the same clips: the page stays
        h.vm->setSearchQuery(QStringLiteral("clip 1"));
        h.vm->filterItems();
        const qsizetype found = h.listed().size();
        QVERIFY(found > 1 && found < 30);
        QCOMPARE(page->limit(), 30);
        QCOMPARE(page->rowCount(), int(found));
        QVERIFY(!page->canFetchMore({}));
        h.vm->setSearchQuery({});
        h.vm->filterItems();
        QVERIFY(h.settle());
        QCOMPARE(page->rowCount(), 30);
        QVERIFY(page->canFetchMore({}));
        page->fetchMore({});
        QCOMPARE(page->rowCount(), 60);
        // So does another sidebar row, even one that lists the same clips.
        h.window->selectSidebar(HistoryStates::SidebarRowCase::PasteStackRow);
        QVERIFY(h.settle());
        QCOMPARE(page->rowCount(), 30);
        page->fetchMore({});
        // A new order that keeps the count keeps the page.
        h.vm->setSortAscending(true);
        QVERIFY(h.settle());
        QCOMPARE(page->rowCount(), 60);
    }

    // A window hidden long enough keeps its list, its search and its
    // paging through the let-go, its counts following the saves: shown again
    // it opens as after a short while, on the clip selected far down, or on
    // a copy made meanwhile.
    void aHiddenWindowKeepsItsListAndPaging()
    {
        WindowHarness h;
        h.window->setReleaseDelay(50);
        h.show(100);
        QCOMPARE(h.vm->items()->count(), 100);
        HistoryPageModel *page = h.window->visibleItems();
        page->fetchMore({});
        QCOMPARE(page->rowCount(), 60);
        h.select(45);
        QSignalSpy removed(page, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(page, &QAbstractItemModel::modelReset);

        h.window->disappeared();
        QTRY_VERIFY(h.vm->isReleased());
        QCOMPARE(page->rowCount(), 60);
        h.appear();
        QVERIFY(!h.vm->isReleased());
        QCOMPARE(page->rowCount(), 60);
        QCOMPARE(h.selectedRow(), 45);
        QCOMPARE(h.selected(), QStringLiteral("clip 45"));
        QCOMPARE(removed.size(), 0);
        QCOMPARE(resets.size(), 0);

        h.window->disappeared();
        QTRY_VERIFY(h.vm->isReleased());
        h.store_({makeClip(Clip(QStringLiteral("clip new")).at(QDateTime::currentDateTime().addSecs(5)))});
        QTRY_COMPARE(h.vm->items()->count(), 101);
        h.appear();
        QCOMPARE(h.selectedRow(), 0);
        QCOMPARE(h.selected(), QStringLiteral("clip new"));
        QCOMPARE(resets.size(), 0);
    }

    // Shown the moment a copy is saved, before the list holds it: the window
    // opens on that copy once it is listed, not on the clip selected before.
    void aWindowShownAsACopyIsListedOpensOnIt()
    {
        WindowHarness h;
        h.window->setReleaseDelay(50);
        h.show(20);
        QCOMPARE(h.vm->items()->count(), 20);
        h.select(5);
        h.window->disappeared();
        QTRY_VERIFY(h.vm->isReleased());
        h.store_({makeClip(Clip(QStringLiteral("clip new")).at(QDateTime::currentDateTime().addSecs(5)))});
        h.appear();
        QTRY_COMPARE(h.vm->items()->count(), 21);
        QTRY_COMPARE(h.selected(), QStringLiteral("clip new"));
        QCOMPARE(h.selectedRow(), 0);
    }

    // Made ready before it was ever shown, the window lists its rows while
    // hidden without reloading on a timer, and keeps them as a hidden window
    // does (let go after the delay). Shown after a copy, within the delay or
    // after it, it opens on that copy.
    void aWindowMadeReadyBeforeItsFirstShowing_data()
    {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("within the delay") << false;
        QTest::newRow("after it") << true;
    }
    void aWindowMadeReadyBeforeItsFirstShowing()
    {
        QFETCH(bool, letGo);
        WindowHarness h;
        h.window->setReleaseDelay(letGo ? 50 : ModalWindowViewModel::defaultReleaseDelayMs);
        const QDateTime now = QDateTime::currentDateTime();
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 40; ++i)
            clips.append(makeClip(Clip(QStringLiteral("clip %1").arg(i)).at(now.addSecs(-i))));
        h.store_(clips);
        bool ready = false;
        h.window->prepareOpening([&] { ready = true; });
        QTRY_VERIFY(ready);
        QCOMPARE(h.window->visibleItems()->rowCount(), 30);
        QCOMPARE(h.selected(), QStringLiteral("clip 0"));
        QVERIFY(!h.vm->reloadsPeriodically());
        if (letGo)
            QTRY_VERIFY(h.vm->isReleased());
        else
            QVERIFY(!h.vm->isReleased());

        h.store_({makeClip(Clip(QStringLiteral("clip new")).at(now.addSecs(5)))});
        h.appear();
        QTRY_COMPARE(h.selected(), QStringLiteral("clip new"));
        QCOMPARE(h.window->visibleItems()->rowCount(), 30);
        QVERIFY(h.vm->reloadsPeriodically());
        // Asked again once shown: ready at once, nothing changed.
        ready = false;
        h.window->prepareOpening([&] { ready = true; });
        QVERIFY(ready);
        QVERIFY(h.vm->reloadsPeriodically());
    }

    // Shown again, the window keeps the selection the user made while it is
    // among the shown rows and nothing new tops the list; a copy made
    // meanwhile is selected, and so is the first row when the selected clip
    // is no longer shown.
    void aWindowShownAgainOpensOnWhatTheUserCanSee()
    {
        WindowHarness h;
        h.window->setReleaseDelay(50);
        h.show(40);
        h.select(3);
        h.window->disappeared();
        h.appear();
        QCOMPARE(h.selectedRow(), 3);

        h.window->disappeared();
        h.store_({makeClip(Clip(QStringLiteral("clip new")).at(QDateTime::currentDateTime().addSecs(5)))});
        h.appear();
        QCOMPARE(h.selectedRow(), 0);
        QCOMPARE(h.selected(), QStringLiteral("clip new"));
    }

    void arrowsMoveTheSelection_data()
    {
        QTest::addColumn<int>("clips");
        QTest::addColumn<int>("selected");  // -1: none
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("shown");
        QTest::newRow("last of ten, down: stays") << 10 << 9 << int(Qt::Key_Down) << 9 << 10;
        QTest::newRow("first, up: stays") << 10 << 0 << int(Qt::Key_Up) << 0 << 10;
        QTest::newRow("28th of 40, down: the rest loads") << 40 << 27 << int(Qt::Key_Down) << 28 << 40;
        QTest::newRow("26th of 40, down: no loading yet") << 40 << 25 << int(Qt::Key_Down) << 26 << 30;
        QTest::newRow("nothing selected, down: first") << 10 << -1 << int(Qt::Key_Down) << 0 << 10;
        QTest::newRow("nothing selected, up: last shown") << 40 << -1 << int(Qt::Key_Up) << 29 << 30;
    }
    void arrowsMoveTheSelection()
    {
        QFETCH(int, clips);
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(int, shown);
        WindowHarness h;
        h.show(clips);
        h.select(selected);
        QCOMPARE(h.selectedRow(), selected);
        QVERIFY(h.key(key));
        QCOMPARE(h.selectedRow(), expected);
        QCOMPARE(h.window->visibleItems()->rowCount(), shown);
    }

    void snippetsPaneKeepsItsOwnKeys()
    {
        WindowHarness h;
        h.show(5);
        h.select(2);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Snippets);
        QCOMPARE(h.selectedRow(), 2);  // the selection stays
        QVERIFY(h.key(Qt::Key_Down));  // consumed, nothing moves
        QCOMPARE(h.selectedRow(), 2);
        QVERIFY(!h.key(Qt::Key_Space));  // passed on
        QVERIFY(!h.window->showQuickLook());
        QVERIFY(!h.window->itemShortcutsEnabled());
        QVERIFY(!h.key(Qt::Key_C, Qt::ControlModifier));
        // Return without a selected snippet does nothing.
        QVERIFY(h.key(Qt::Key_Return));
        QCOMPARE(h.closes, 0);
    }

    void spaceTogglesQuickLookAndEscapeStepsBack()
    {
        WindowHarness h;
        h.show(5);
        QVERIFY(h.window->searchFocused());  // the window appeared
        QVERIFY(!h.key(Qt::Key_Space));      // typed into the search field
        h.window->setSearchFocused(false);
        QVERIFY(h.key(Qt::Key_Space));
        QVERIFY(h.window->showQuickLook());
        // Moving the selection closes Quick Look.
        QVERIFY(h.key(Qt::Key_Down));
        QVERIFY(!h.window->showQuickLook());
        QCOMPARE(h.selectedRow(), 1);
        // A reload that keeps the selected clip keeps Quick Look open.
        QVERIFY(h.key(Qt::Key_Space));
        h.vm->loadAllItems();
        QVERIFY(h.window->showQuickLook());

        h.window->merge()->setMultiSelectMode(true);
        h.window->merge()->setSelectedForMerge({h.vm->selectedItemId()});
        QVERIFY(h.key(Qt::Key_Escape));  // Quick Look only
        QVERIFY(!h.window->showQuickLook());
        QVERIFY(h.window->merge()->multiSelectMode());
        QCOMPARE(h.closes, 0);
        QVERIFY(h.key(Qt::Key_Escape));  // multi-selection and its ticks
        QVERIFY(!h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
        QCOMPARE(h.closes, 0);
        QVERIFY(h.key(Qt::Key_Escape));  // the window
        QCOMPARE(h.closes, 1);
    }

    void spaceNeedsASelectedClip()
    {
        WindowHarness h;
        h.show(0);
        h.window->setSearchFocused(false);
        QVERIFY(!h.key(Qt::Key_Space));
        QVERIFY(!h.window->showQuickLook());
        // Return without a selected clip is consumed and does nothing.
        QVERIFY(h.key(Qt::Key_Return));
        QCOMPARE(h.closes, 0);
    }

    void returnPastesTheSelectedClip()
    {
        WindowHarness h;
        h.show(3);
        h.select(1);
        // The window closes before anything is written.
        int writesAtClose = -1;
        h.window.reset();
        ModalWindowViewModel::Services services;
        services.history = h.vm.get();
        services.close = [&] { writesAtClose = h.pasteboard.writeCount; };
        ModalWindowViewModel window(services);
        QVERIFY(window.handleKey(Qt::Key_Return, 0));
        QCOMPARE(writesAtClose, 0);
        QCOMPARE(h.clipboardText(), QStringLiteral("clip 1"));
        QCOMPARE(h.signalsNamed(QStringLiteral("itemPasted")).size(), 1);
        QCOMPARE(h.keys.pasteCount, 0);  // the keystroke follows 0.15 s later
        QTRY_COMPARE(h.keys.pasteCount, 1);
        // The program's own write is no new clip.
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(h.store.clips().size(), 3);
    }

    void returnInMultiSelectionDoesNothing()
    {
        WindowHarness h;
        h.show(3);
        h.window->merge()->setMultiSelectMode(true);
        QVERIFY(h.key(Qt::Key_Return));
        QCOMPARE(h.closes, 0);
        QCOMPARE(h.pasteboard.writeCount, 0);
        h.window->pasteSelectedFromSearch();
        QCOMPARE(h.pasteboard.writeCount, 0);
    }

    void shiftReturnPastesPlainText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("itemPasted");
        QTest::newRow("plain text: as Return") << int(ClipboardType::plainText) << QByteArray("words") << "words" << 1;
        QTest::newRow("rich text: its plain string, no signal")
            << int(ClipboardType::richText) << QByteArray("{\\rtf1\\ansi {\\b bold} words}") << "bold words" << 0;
        QTest::newRow("link: the address, no signal")
            << int(ClipboardType::link) << QByteArray("https://example.com/a") << "https://example.com/a" << 0;
    }
    void shiftReturnPastesPlainText()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, pasted);
        QFETCH(int, itemPasted);
        WindowHarness h;
        auto clip = makeClip(Clip(QString::fromUtf8(content)).of(ClipboardType(type)));
        h.store_({clip});
        h.appear();
        QVERIFY(h.key(Qt::Key_Return, Qt::ShiftModifier));
        QCOMPARE(h.closes, 1);
        QCOMPARE(h.clipboardText(), pasted);
        QVERIFY(!h.clipboardTypes().contains(PasteboardType::rtf));
        QCOMPARE(h.signalsNamed(QStringLiteral("itemPasted")).size(), itemPasted);
        QTRY_COMPARE(h.keys.pasteCount, 1);
    }

    void withoutTrustThePasteStillWrites()
    {
        WindowHarness h;
        h.trust.trusted = false;
        h.show(2);
        h.window->pasteSelectedFromSearch();
        QCOMPARE(h.closes, 1);
        QCOMPARE(h.clipboardText(), QStringLiteral("clip 0"));
        QVERIFY(pasteKeystrokeDue());
        QCOMPARE(h.keys.pasteCount, 0);
    }

    void aRefusedWriteSendsNoKeystroke()
    {
        WindowHarness h;
        h.show(2);
        h.pasteboard.refuseWrites = true;
        const QString snippet = h.storeSnippet(QStringLiteral("hello"));
        h.window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        h.window->panes()->snippets()->select(snippet);
        QVERIFY(h.key(Qt::Key_Return));
        QCOMPARE(h.closes, 1);
        QVERIFY(pasteKeystrokeDue());
        QCOMPARE(h.keys.pasteCount, 0);
        QCOMPARE(h.sound.played.count(QStringLiteral("beep")), 1);
    }

    void snippetPasteFillsInTheClipboard()
    {
        WindowHarness h;
        h.show(1);
        const int stored = int(h.store.clips().size());
        h.pasteboard.setText(QStringLiteral("before"));
        h.monitor->checkClipboard();
        h.settle();
        const QString id = h.storeSnippet(QStringLiteral("Hi {{clipboard}}!"));
        QCOMPARE(h.window->snippetCount(), 1);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        h.window->panes()->snippets()->select(id);
        h.window->pasteSelectedFromSearch();
        QCOMPARE(h.clipboardText(), QStringLiteral("Hi before!"));
        QCOMPARE(h.closes, 1);
        QTRY_COMPARE(h.keys.pasteCount, 1);
        QVERIFY(h.signalsNamed(QStringLiteral("itemPasted")).isEmpty());
        // Not captured; the next copy elsewhere is, once the mark is gone.
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(int(h.store.clips().size()), stored + 1);  // "before" only
        QTRY_VERIFY(!h.monitor->isInternalCopy());
        h.copyText(QStringLiteral("after"));
        QCOMPARE(int(h.store.clips().size()), stored + 2);

        // Copy: the same write, the window stays open, no keystroke.
        h.window->copySnippet(id);
        QCOMPARE(h.clipboardText(), QStringLiteral("Hi after!"));
        QCOMPARE(h.closes, 1);
        QVERIFY(pasteKeystrokeDue());
        QCOMPARE(h.keys.pasteCount, 1);
    }

    void itemShortcuts()
    {
        WindowHarness h;
        auto image = makeClip(Clip(QStringLiteral("[Image]")).of(ClipboardType::image));
        image->setContent(QByteArray("\x89PNG\r\n\x1a\n", 8));
        auto rich = makeClip(Clip(QStringLiteral("{\\rtf1\\ansi {\\b rich} text}")).of(ClipboardType::richText));
        auto file = makeClip(Clip(QStringLiteral("/home/u/a b.txt")).of(ClipboardType::file));
        auto pinned = makeClip(Clip(QStringLiteral("keep me")).pin());
        const QDateTime now = QDateTime::currentDateTime();
        image->setTimestamp(now);
        rich->setTimestamp(now.addSecs(-1));
        file->setTimestamp(now.addSecs(-2));
        pinned->setTimestamp(now.addSecs(-3));
        h.store_({image, rich, file, pinned});
        h.appear();
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);

        // Image: no plain text, nothing to edit.
        h.select(0);
        const int writes = h.pasteboard.writeCount;
        QVERIFY(h.window->handleKey(Qt::Key_C, ctrlShift));
        QCOMPARE(h.pasteboard.writeCount, writes);
        QVERIFY(h.window->handleKey(Qt::Key_E, ctrl));
        QVERIFY(h.window->sheets()->editingItemId().isEmpty());

        // Rich text: only its plain text, written like another program's copy.
        h.select(1);
        QVERIFY(h.window->handleKey(Qt::Key_C, ctrlShift));
        QCOMPARE(h.clipboardTypes(), QStringList{PasteboardType::string});
        QCOMPARE(h.clipboardText(), QStringLiteral("rich text"));
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(h.store.clips().size(), 5);
        QVERIFY(h.window->handleKey(Qt::Key_E, ctrl));
        QCOMPARE(h.window->sheets()->editingItemId(), rich->id().toString(QUuid::WithoutBraces));
        QVERIFY(h.window->sheetOpen());
        QVERIFY(!h.window->handleKey(Qt::Key_Escape, 0));  // the sheet's, not the window's
        QCOMPARE(h.closes, 0);
        h.window->sheets()->closeSheet(HistoryStates::Sheet::EditItem);

        // File: its path.
        QVERIFY(h.settle());
        const int fileRow = h.vm->items()->rowOf(file->id());
        h.select(fileRow);
        QVERIFY(h.window->handleKey(Qt::Key_C, ctrlShift));
        QCOMPARE(h.clipboardText(), QStringLiteral("/home/u/a b.txt"));

        // Pin twice: back where it was.
        QVERIFY(h.window->handleKey(Qt::Key_P, ctrl));
        QVERIFY(h.mine(file)->isPinned());
        QVERIFY(h.window->handleKey(Qt::Key_P, ctrl));
        QVERIFY(!h.mine(file)->isPinned());

        // A pinned clip is not deleted, and nothing is said.
        QVERIFY(h.settle());
        h.select(h.vm->items()->rowOf(pinned->id()));
        QVERIFY(h.window->handleKey(Qt::Key_Backspace, ctrl));
        QVERIFY(h.vm->item(pinned->id()));
        QVERIFY(h.vm->errorMessage().isEmpty());
        // An unpinned one is.
        QVERIFY(h.settle());
        h.select(h.vm->items()->rowOf(file->id()));
        QVERIFY(h.window->handleKey(Qt::Key_Backspace, ctrl));
        QVERIFY(!h.vm->item(file->id()));
        QCOMPARE(h.signalsNamed(QStringLiteral("itemDeleted")), QStringList{"File"});

        // Copy: counted and marked as the program's own.
        QVERIFY(h.settle());
        h.select(h.vm->items()->rowOf(pinned->id()));
        QVERIFY(h.window->handleKey(Qt::Key_C, ctrl));
        QCOMPARE(h.clipboardText(), QStringLiteral("keep me"));
        QCOMPARE(h.signalsNamed(QStringLiteral("itemCopied")), QStringList{"Text"});
        QCOMPARE(h.mine(pinned)->copyCount(), 1);

        // In multi-selection none of them exists (Ctrl+C and Ctrl+Backspace
        // act on the ticked clips, and nothing is ticked).
        h.window->merge()->setMultiSelectMode(true);
        for (const int key : {int(Qt::Key_C), int(Qt::Key_E), int(Qt::Key_P), int(Qt::Key_Backspace)})
            QVERIFY(!h.window->handleKey(key, ctrl));
        QVERIFY(!h.window->handleKey(Qt::Key_C, ctrlShift));
        h.window->merge()->exitMultiSelect();
        // On the paste-stack pane they act on the selected clip.
        h.window->selectSidebar(HistoryStates::SidebarRowCase::PasteStackRow);
        QVERIFY(h.window->itemShortcutsEnabled());
        QVERIFY(h.window->handleKey(Qt::Key_P, ctrl));
        QVERIFY(!h.mine(pinned)->isPinned());
    }

    void plainCopyOfADeleteAfterPasteClipRemovesIt()
    {
        WindowHarness h;
        auto clip = makeClip(Clip(QStringLiteral("one time")));
        clip->setDeleteAfterPaste(true);
        h.store_({clip});
        // The delayed delete works on the program's store: the clip is there too.
        ModelContext shared(ModelContainerProvider::shared().container());
        auto copy = makeClip(Clip(QStringLiteral("one time")));
        copy->setId(clip->id());
        shared.insert(copy);
        shared.save();
        h.appear();
        QVERIFY(h.window->handleKey(Qt::Key_C, int(Qt::ControlModifier | Qt::ShiftModifier)));
        QCOMPARE(h.clipboardText(), QStringLiteral("one time"));
        QTRY_VERIFY_WITH_TIMEOUT(!ModelContext(ModelContainerProvider::shared().container()).find<ClipboardItem>(clip->id()),
                                 3000);
    }

    void searchFieldGivesUpTheWindowsKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("selectedText");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("taken");
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << false << false << true;
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << false << false << true;
        QTest::newRow("ctrl+f") << int(Qt::Key_F) << ctrl << false << false << true;
        QTest::newRow("ctrl+c, nothing selected") << int(Qt::Key_C) << ctrl << false << false << true;
        QTest::newRow("ctrl+c copies the field's selection") << int(Qt::Key_C) << ctrl << true << false << false;
        QTest::newRow("ctrl+backspace, empty field") << int(Qt::Key_Backspace) << ctrl << false << true << true;
        QTest::newRow("ctrl+backspace deletes a word") << int(Qt::Key_Backspace) << ctrl << false << false << false;
        QTest::newRow("ctrl+e") << int(Qt::Key_E) << ctrl << false << false << true;
        QTest::newRow("ctrl+shift+c") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                      << false << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0 << false << false << false;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << false << false << false;
        QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << false << false << false;
    }
    void searchFieldGivesUpTheWindowsKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, selectedText);
        QFETCH(bool, empty);
        QFETCH(bool, taken);
        WindowHarness h;
        h.show(1);
        QCOMPARE(h.window->takesKeyFromSearchField(key, modifiers, selectedText, empty), taken);
    }

    void listTitles_data()
    {
        QTest::addColumn<HistoryStates::SidebarRowCase>("sidebar");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("title");
        QTest::newRow("all") << HistoryStates::SidebarRowCase::AllRow << "" << "All history";
        QTest::newRow("pinned") << HistoryStates::SidebarRowCase::PinnedRow << "" << "Pinned";
        QTest::newRow("snippets") << HistoryStates::SidebarRowCase::SnippetsRow << "" << "Snippets";
        QTest::newRow("paste stack") << HistoryStates::SidebarRowCase::PasteStackRow << "" << "Paste stack";
        QTest::newRow("text") << HistoryStates::SidebarRowCase::TypeRow << "text" << "Text";
        QTest::newRow("link") << HistoryStates::SidebarRowCase::TypeRow << "link" << "Links";
        QTest::newRow("image") << HistoryStates::SidebarRowCase::TypeRow << "image" << "Images";
        QTest::newRow("code") << HistoryStates::SidebarRowCase::TypeRow << "code" << "Code";
        QTest::newRow("file") << HistoryStates::SidebarRowCase::TypeRow << "file" << "Files";
        QTest::newRow("color") << HistoryStates::SidebarRowCase::TypeRow << "color" << "Colors";
        QTest::newRow("collection gone") << HistoryStates::SidebarRowCase::CollectionRow << QUuid::createUuid().toString() << "Collection";
    }
    void listTitles()
    {
        QFETCH(HistoryStates::SidebarRowCase, sidebar);
        QFETCH(QString, payload);
        QFETCH(QString, title);
        WindowHarness h;
        h.show(1);
        h.window->selectSidebar(sidebar, payload);
        QCOMPARE(h.window->listTitle(), title);
    }

    void collectionsTitleTheListAndFallBackWhenDeleted()
    {
        WindowHarness h;
        h.show(3);
        const QString work = h.storeCollection(QStringLiteral("Work"));
        const QString other = h.storeCollection(QStringLiteral("Other"));
        h.window->selectSidebar(HistoryStates::SidebarRowCase::CollectionRow, work);
        QCOMPARE(h.window->listTitle(), QStringLiteral("Work"));

        // Deleting another collection leaves the selection alone.
        h.window->collections()->deleteCollection(other);
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::CollectionRow);
        // Deleting the one shown returns to All history.
        h.window->collections()->deleteCollection(work);
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::AllRow);
        ModelContext check(*h.store.container);
        QVERIFY(check.fetch<SmartCollection>().isEmpty());

        // The editor deleting the collection it edits does the same.
        const QString third = h.storeCollection(QStringLiteral("Third"));
        h.window->selectSidebar(HistoryStates::SidebarRowCase::CollectionRow, third);
        h.window->collections()->editCollection(third);
        QVERIFY((h.window->sheets()->openSheet() == HistoryStates::Sheet::CollectionEditor));
        QVERIFY(h.window->sheetOpen());
        QVERIFY(h.window->sheets()->collectionEditor()->deleteCollection());
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::AllRow);
        QVERIFY(ModelContext(*h.store.container).fetch<SmartCollection>().isEmpty());
        h.window->collections()->newCollection();
        QVERIFY(h.window->sheets()->editingCollectionId().isEmpty());
    }

    void aFailedCollectionDeleteLeavesNothingPending()
    {
        WindowHarness h;
        h.show(1);
        const QString id = h.storeCollection(QStringLiteral("Work"));
        h.store.container->connection()->exec(
            "CREATE TEMP TRIGGER refuse BEFORE DELETE ON ZSMARTCOLLECTION BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        qbtest::DiagnosticsCapture out;
        h.window->collections()->deleteCollection(id);
        QVERIFY(out.lines().join(u'\n').contains(QStringLiteral("❌ Failed to delete collection")));
        QVERIFY(!h.vm->modelContext()->hasChanges());
        h.store.container->connection()->exec("DROP TRIGGER refuse");
        ModelContext check(*h.store.container);
        QCOMPARE(check.fetch<SmartCollection>().size(), 1);
    }

    void mainPaneFollowsTheSidebarAndTheHistory()
    {
        WindowHarness h;
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Columns);  // not loaded yet
        h.show(0);
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Placeholder);
        // A search, a date range or another row show the (empty) list instead.
        h.vm->setSearchQuery(QStringLiteral("x"));
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Columns);
        h.vm->setSearchQuery({});
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Placeholder);
        h.vm->setDateRangeStart(QDate::currentDate());
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Columns);
        h.vm->setDateRangeStart({});
        h.window->selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Columns);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Snippets);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::PasteStackRow);
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::PasteStack);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        QSignalSpy pane(h.window.get(), &ModalWindowViewModel::mainPaneChanged);
        // The first clip replaces the placeholder.
        h.copyText(QStringLiteral("first"));
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Columns);
        QCOMPARE(pane.count(), 1);
        QVERIFY(h.settle());

        // The right column.
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Detail);
        h.window->merge()->setMultiSelectMode(true);
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Merge);
        h.window->merge()->exitMultiSelect();
        h.vm->setSearchQuery(QStringLiteral("nothing like it"));
        h.vm->filterItems();
        QVERIFY(h.settle());
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Empty);
    }

    void keycapsFollowTheSettings()
    {
        WindowHarness h;
        QCOMPARE(h.window->historyKeys(), (QStringList{"Ctrl", "Alt", "Space"}));
        QCOMPARE(h.window->stackAddKeys(), (QStringList{"Ctrl", "Super", "C"}));
        QSignalSpy changed(h.window.get(), &ModalWindowViewModel::shortcutKeysChanged);
        h.settings.setSequentialPasteModifiers(2048 | 512);  // option, shift
        QCOMPARE(changed.count(), 1);
        QCOMPARE(h.window->stackPasteKeys(), (QStringList{"Alt", "Shift", "V"}));
    }

    // One sheet at a time: opening one replaces the one open, and closing
    // names the sheet, so a late close of another leaves it standing.
    void oneSheetAtATime_data()
    {
        using S = HistoryStates::Sheet;
        QTest::addColumn<QList<S>>("opened");      // in order
        QTest::addColumn<S>("closed");             // then closed
        QTest::addColumn<S>("open");               // what stands at the end
        QTest::addColumn<int>("sheetOpenChanges");
        QTest::newRow("edit, closed") << QList<S>{S::EditItem} << S::EditItem << S::NoSheet << 2;
        QTest::newRow("image text over edit") << QList<S>{S::EditItem, S::ImageText} << S::EditItem << S::ImageText
                                              << 1;
        QTest::newRow("snippet editor, image text closed") << QList<S>{S::SnippetEditor} << S::ImageText
                                                           << S::SnippetEditor << 1;
        QTest::newRow("collection editor, closed") << QList<S>{S::CollectionEditor} << S::CollectionEditor
                                                   << S::NoSheet << 2;
        QTest::newRow("nothing open") << QList<S>{} << S::NoSheet << S::NoSheet << 0;
    }
    void oneSheetAtATime()
    {
        using S = HistoryStates::Sheet;
        QFETCH(QList<S>, opened);
        QFETCH(S, closed);
        QFETCH(S, open);
        QFETCH(int, sheetOpenChanges);
        WindowHarness h;
        h.show(2);
        const QString clip = h.vm->displayItems().at(1)->id().toString(QUuid::WithoutBraces);
        HistorySheets *sheets = h.window->sheets();
        QSignalSpy changes(h.window.get(), &ModalWindowViewModel::sheetOpenChanged);
        for (const S sheet : opened) {
            switch (sheet) {
            case S::EditItem: sheets->openEditSheet(clip); break;
            case S::ImageText: sheets->openImageText(clip); break;
            case S::SnippetEditor: sheets->openSnippetEditor(QStringLiteral("text")); break;
            case S::CollectionEditor: h.window->collections()->newCollection(); break;
            case S::NoSheet: break;
            }
            QCOMPARE(sheets->openSheet(), sheet);
        }
        sheets->closeSheet(closed);
        QCOMPARE(sheets->openSheet(), open);
        QCOMPARE(h.window->sheetOpen(), open != S::NoSheet);
        QCOMPARE(changes.count(), sheetOpenChanges);
        // The clip ids read only while their sheet stands.
        QCOMPARE(sheets->editingItemId(), open == S::EditItem ? clip : QString());
        QCOMPARE(sheets->ocrItemId(), open == S::ImageText ? clip : QString());
        // The window's keys wait while one stands.
        QCOMPARE(h.window->handleKey(Qt::Key_Down, Qt::NoModifier), open == S::NoSheet);
    }

    void editSheetSavesTheText()
    {
        WindowHarness h;
        h.show(2);
        h.select(1);
        QVERIFY(h.key(Qt::Key_E, Qt::ControlModifier));
        QCOMPARE(h.window->sheets()->editSheet()->text(), QStringLiteral("clip 1"));
        h.window->sheets()->editSheet()->setText(QStringLiteral("edited"));
        QVERIFY(h.window->sheets()->editSheet()->save());
        QVERIFY(h.window->sheets()->editingItemId().isEmpty());
        QVERIFY(!h.window->sheetOpen());
        QVERIFY(h.listed().contains(QStringLiteral("edited")));
    }

    // A refused save keeps the sheet open on the same clip, with the typed
    // text and the store's reason; the clip is unchanged.
    void aRefusedEditKeepsTheSheet()
    {
        WindowHarness h;
        h.show(2);
        h.select(1);
        h.window->editSelectedItem();
        const QString id = h.window->sheets()->editingItemId();
        EditItemSheetModel *sheet = h.window->sheets()->editSheet();
        QCOMPARE(sheet->text(), QStringLiteral("clip 1"));
        sheet->setText(QStringLiteral("clip 1, edited"));
        {
            const auto refusal = h.refuseWrites();
            QVERIFY(!sheet->save());
        }
        QCOMPARE(h.window->sheets()->editingItemId(), id);
        QVERIFY(h.window->sheetOpen());
        QCOMPARE(sheet->text(), QStringLiteral("clip 1, edited"));
        QVERIFY(sheet->errorMessage().startsWith(QStringLiteral("Failed to edit item: ")));
        QVERIFY(!h.context.hasChanges());
        QVERIFY(texts(h.store.clips()).contains(QStringLiteral("clip 1")));

        QVERIFY(sheet->save());
        QVERIFY(!h.window->sheetOpen());
        QVERIFY(texts(h.store.clips()).contains(QStringLiteral("clip 1, edited")));
    }

    // Text edited into a secret is masked as a new copy of it would be, and
    // the detector memo sees the new text.
    void anEditIntoASecretIsMasked()
    {
        WindowHarness h;
        h.show(1);
        h.select(0);
        const ClipboardItemPtr clip = h.vm->selectedItem();
        const QString plain = QStringLiteral("see the attached page for details ") + QString(200, QLatin1Char('x'));
        h.window->editSelectedItem();
        h.window->sheets()->editSheet()->setText(plain);
        QVERIFY(h.window->sheets()->editSheet()->save());
        QVERIFY(!h.vm->item(clip->id())->maskMode());
        QCOMPARE(DetectorKindCache::shared().kind(*h.vm->item(clip->id())), std::optional<DetectorKind>());

        const QString secret = QStringLiteral("token ghp_") + QString(36, QLatin1Char('a')) + QString(204, QLatin1Char('y'));
        h.vm->setSelectedItem(h.vm->item(clip->id()));
        h.window->editSelectedItem();
        QVERIFY(!h.window->sheets()->editingItemId().isEmpty());
        h.window->sheets()->editSheet()->setText(secret);
        QVERIFY(h.window->sheets()->editSheet()->save());
        QVERIFY(!h.window->sheetOpen());
        const ClipboardItemPtr stored = h.store.clips().first();
        QCOMPARE(stored->maskMode(), std::optional<QString>(QStringLiteral("listAndPreviews")));
        QCOMPARE(stored->preview(), secret.left(200));
        QCOMPARE(stored->size(), qint64(secret.toUtf8().size()));
        QVERIFY(stored->expiresAt());
        QVERIFY(*stored->expiresAt() <= QDateTime::currentDateTime().addSecs(300));
        QVERIFY(DetectorKindCache::shared().kind(*h.vm->item(clip->id())).has_value());
    }

    void settingsAndFocus()
    {
        WindowHarness h;
        h.show(1);
        h.window->openSettings();
        QCOMPARE(h.settingsOpened, 1);
        QSignalSpy focus(h.window.get(), &ModalWindowViewModel::searchFocusedChanged);
        // Ctrl+F asks for the field again even when it thinks it has it.
        QVERIFY(h.key(Qt::Key_F, Qt::ControlModifier));
        QCOMPARE(focus.count(), 1);
        QVERIFY(h.window->searchFocused());
        h.appear();
        QCOMPARE(focus.count(), 2);
    }
};

QB_TEST(TestHistoryPageModel)
QB_TEST(TestModalWindowViewModel)
#include "tst_window.moc"
