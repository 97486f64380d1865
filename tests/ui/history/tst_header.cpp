#include "WindowTestSupport.h"

#include "Dates.h"
#include "HistoryDates.h"
#include "TestSupport.h"

using namespace historytest;

namespace {

// Friday 15 March 2024, 10:00 local time.
const QDate kToday(2024, 3, 15);

void freezeToday() { Clock::setNowFunction([] { return QDateTime(kToday, QTime(10, 0)); }); }

} // namespace

// The list header, the sort menu, the toolbar's multi-selection button and
// the date filter's label and counts.
class TestListHeaderAndToolbar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void cleanup() { Clock::setNowFunction({}); }

    void sortMenu_data()
    {
        using E = HistoryStates::SortEntry;
        QTest::addColumn<QList<E>>("entries");  // chosen in order
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("label");
        QTest::newRow("newest") << QList<E>{E::NewestFirst} << "Copy Time" << false << "Newest first";
        QTest::newRow("oldest") << QList<E>{E::OldestFirst} << "Copy Time" << true << "Oldest first";
        QTest::newRow("most copied resets the direction")
            << QList<E>{E::OldestFirst, E::MostCopied} << "Number of Copies" << false << "Most copied";
        QTest::newRow("largest") << QList<E>{E::LargestFirst} << "Size" << false << "Largest first";
        QTest::newRow("group by type") << QList<E>{E::GroupByType} << "Type" << false << "By type";
        QTest::newRow("group by app") << QList<E>{E::GroupByApp} << "App" << false << "By app";
        QTest::newRow("an unknown entry changes nothing") << QList<E>{E(99)} << "Copy Time" << false
                                                           << "Newest first";
    }
    void sortMenu()
    {
        QFETCH(QList<HistoryStates::SortEntry>, entries);
        QFETCH(QString, option);
        QFETCH(bool, ascending);
        QFETCH(QString, label);
        WindowHarness h;
        h.show(3);
        QSignalSpy labelChanged(h.window->filterBar(), &HistoryFilterBar::sortLabelChanged);
        for (const HistoryStates::SortEntry entry : entries)
            h.window->filterBar()->chooseSort(entry);
        QCOMPARE(SortOptions::rawValue(h.vm->sortOption()), option);
        QCOMPARE(h.vm->sortAscending(), ascending);
        QCOMPARE(h.window->filterBar()->sortLabel(), label);
        if (label != u"Newest first")
            QVERIFY(!labelChanged.isEmpty());
    }

    void choosingTheOrderInForceStillSignals()
    {
        WindowHarness h;
        h.show(2);
        h.window->filterBar()->chooseSort(HistoryStates::SortEntry::NewestFirst);
        h.window->filterBar()->chooseSort(HistoryStates::SortEntry::NewestFirst);
        QCOMPARE(h.signalsNamed(QStringLiteral("sortChanged")), (QStringList{"Copy Time", "Copy Time"}));
    }

    void dateLabel_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("label");
        const QDate t = kToday;
        QTest::newRow("no range") << QDate() << QDate() << "Any date";
        QTest::newRow("today, no end") << t << QDate() << "Today";
        QTest::newRow("today to today") << t << t << "Today";
        QTest::newRow("six days ago to today") << t.addDays(-6) << t << "Last 7 days";
        QTest::newRow("six days ago, no end") << t.addDays(-6) << QDate() << "Last 7 days";
        QTest::newRow("29 days ago, no end") << t.addDays(-29) << QDate() << "Last 30 days";
        QTest::newRow("two days ago to today") << t.addDays(-2) << t << "13 Mar – 15 Mar";
        QTest::newRow("yesterday") << t.addDays(-1) << t.addDays(-1) << "Yesterday";
        QTest::newRow("yesterday to today") << t.addDays(-1) << t << "14 Mar – 15 Mar";
        QTest::newRow("one other day") << QDate(2024, 2, 3) << QDate(2024, 2, 3) << "3 Feb";
        QTest::newRow("until") << QDate() << QDate(2024, 3, 9) << "Until 9 Mar";
        QTest::newRow("end before start keeps its ends") << QDate(2024, 3, 9) << QDate(2024, 3, 3) << "9 Mar – 3 Mar";
    }
    void dateLabel()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, label);
        QCOMPARE(HistoryDates::filterLabel(start, end, kToday), label);
    }

    void dateLabelFollowsTheFilterAndTheClock()
    {
        freezeToday();
        WindowHarness h;
        h.show(1);
        QSignalSpy changed(h.window->filterBar(), &HistoryFilterBar::dateLabelChanged);
        QCOMPARE(h.window->filterBar()->dateLabel(), QStringLiteral("Any date"));
        h.vm->setDateRangeStart(kToday);
        QCOMPARE(h.window->filterBar()->dateLabel(), QStringLiteral("Today"));
        QVERIFY(!changed.isEmpty());
        // The next morning the same filter reads as its date.
        Clock::setNowFunction([] { return QDateTime(kToday.addDays(1), QTime(8, 0)); });
        changed.clear();
        h.appear();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(h.window->filterBar()->dateLabel(), QStringLiteral("15 Mar – 16 Mar"));
    }

    // Whole local days: 23:59:59.999 is in, midnight of the next day is not.
    void countItems_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("count");
        QTest::newRow("no bounds: everything") << QDate() << QDate() << 5;
        QTest::newRow("one whole day") << QDate(2024, 3, 2) << QDate(2024, 3, 2) << 3;
        QTest::newRow("from a day on") << QDate(2024, 3, 3) << QDate() << 1;
        QTest::newRow("until a day") << QDate() << QDate(2024, 3, 1) << 1;
        QTest::newRow("end before start") << QDate(2024, 3, 3) << QDate(2024, 3, 1) << 0;
    }
    void countItems()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, count);
        WindowHarness h;
        h.add(Clip(QStringLiteral("last second of the 1st")).at(march(1, 23, 59, 59, 999)));
        h.add(Clip(QStringLiteral("midnight of the 2nd")).at(march(2, 0)));
        h.add(Clip(QStringLiteral("noon of the 2nd")).at(march(2)));
        h.add(Clip(QStringLiteral("last second of the 2nd")).at(march(2, 23, 59, 59)));
        h.add(Clip(QStringLiteral("midnight of the 3rd")).at(march(3, 0)));
        h.appear();
        // Counted over the whole history, whatever the list shows.
        h.vm->setSearchQuery(QStringLiteral("noon"));
        h.vm->filterItems();
        QCOMPARE(h.window->filterBar()->countItems(from, to), count);
        // A clip stored later is counted too.
        h.add(Clip(QStringLiteral("later")).at(march(2, 8)));
        h.vm->loadAllItems();
        QCOMPARE(h.window->filterBar()->countItems(QDate(), QDate()), 6);
    }

    void multiSelectToggle()
    {
        WindowHarness h;
        h.show(3);
        h.select(1);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        QCOMPARE(h.window->mainPane(), HistoryStates::MainPane::Snippets);

        h.window->merge()->toggleMultiSelect();
        QCOMPARE(h.vm->sidebarCase(), HistoryStates::SidebarRowCase::AllRow);
        QVERIFY(h.window->merge()->multiSelectMode());
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Merge);
        QCOMPARE(h.window->merge()->selectedForMerge(), QStringList{h.vm->selectedItemId()});
        QCOMPARE(h.window->merge()->tickedCountText(), QStringLiteral("1 of 3"));
        QVERIFY(!h.window->itemShortcutsEnabled());

        h.window->merge()->toggleMultiSelect();
        QVERIFY(!h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Detail);
    }

    void multiSelectWithoutASelectionTicksNothing()
    {
        WindowHarness h;
        h.show(0);
        h.window->merge()->toggleMultiSelect();
        QVERIFY(h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
        QCOMPARE(h.window->merge()->tickedCountText(), QStringLiteral("0 of 0"));
        QVERIFY(!h.window->merge()->allShownTicked());
        h.window->merge()->toggleSelectAll();
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
    }

    // "Select all" ticks the page shown, not the whole list.
    void selectAllTicksTheShownPage()
    {
        WindowHarness h;
        h.show(40);
        h.window->merge()->toggleMultiSelect();
        QSignalSpy header(h.window->merge(), &MultiSelection::tickedCountTextChanged);
        QVERIFY(!h.window->merge()->allShownTicked());
        h.window->merge()->toggleSelectAll();
        QCOMPARE(h.window->merge()->selectedForMerge().size(), 30);
        QCOMPARE(h.window->merge()->tickedCountText(), QStringLiteral("30 of 40"));
        QVERIFY(h.window->merge()->allShownTicked());
        QVERIFY(!header.isEmpty());
        // A longer page has unticked clips again.
        h.window->visibleItems()->fetchMore({});
        QVERIFY(!h.window->merge()->allShownTicked());
        h.window->merge()->toggleSelectAll();
        QCOMPARE(h.window->merge()->selectedForMerge().size(), 40);
        h.window->merge()->toggleSelectAll();
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
        QCOMPARE(h.window->merge()->tickedCountText(), QStringLiteral("0 of 40"));
    }
};

QB_TEST(TestListHeaderAndToolbar)
#include "tst_header.moc"
