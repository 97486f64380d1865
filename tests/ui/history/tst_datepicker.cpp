#include "DateRangePickerModel.h"
#include "TestSupport.h"

#include "Dates.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Friday 15 March 2024.
const QDate kPickerToday(2024, 3, 15);

// A picker over clips on given days, recording what it writes and whether it closed.
struct Picker {
    QMap<QDate, int> perDay;
    int dismissed = 0;
    std::optional<std::pair<QDate, QDate>> written;
    DateRangePickerModel model{{
        [this](const QDate &from, const QDate &to) {
            int n = 0;
            for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
                if ((!from.isValid() || it.key() >= from) && (!to.isValid() || it.key() <= to))
                    n += it.value();
            return n;
        },
        [this](const QDate &start, const QDate &end) { written = std::pair{start, end}; },
        [this] { ++dismissed; },
    }};
    QAbstractItemModelTester tester{model.days(), QAbstractItemModelTester::FailureReportingMode::QtTest};
};

QDate d(int month, int day) { return QDate(2024, month, day); }

} // namespace

// The date-range picker: quick ranges, the month grid, the header texts and
// Apply, Clear and Cancel.
class TestDateRangePicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void init() { Clock::setNowFunction([] { return QDateTime(kPickerToday, QTime(9, 30)); }); }
    void cleanup() { Clock::setNowFunction({}); }

    void quickRanges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("today") << kPickerToday << "Today" << kPickerToday << kPickerToday;
        QTest::newRow("yesterday") << kPickerToday << "Yesterday" << d(3, 14) << d(3, 14);
        QTest::newRow("last 7 days") << kPickerToday << "Last 7 days" << d(3, 9) << kPickerToday;
        QTest::newRow("last 30 days") << kPickerToday << "Last 30 days" << d(2, 15) << kPickerToday;
        QTest::newRow("this month") << kPickerToday << "This month" << d(3, 1) << kPickerToday;
        QTest::newRow("last month, leap year") << kPickerToday << "Last month" << d(2, 1) << d(2, 29);
        QTest::newRow("last month across the year") << QDate(2025, 1, 10) << "Last month" << QDate(2024, 12, 1)
                                                    << QDate(2024, 12, 31);
        QTest::newRow("any date") << kPickerToday << "Any date" << QDate() << QDate();
    }
    void quickRanges()
    {
        QFETCH(QDate, today);
        QFETCH(QString, range);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        Clock::setNowFunction([today] { return QDateTime(today, QTime(9, 30)); });
        Picker p;
        p.model.open({}, {});
        p.model.applyQuickRange(range);
        QCOMPARE(p.model.tempStartDate(), first);
        QCOMPARE(p.model.tempEndDate(), last);
        QCOMPARE(p.model.activeQuickRange(), range);
        if (last.isValid())
            QCOMPARE(p.model.currentMonth(), last);  // the grid jumps to the range's end
        QVERIFY(!p.written);
    }

    // On the 1st, "Today" and "This month" are the same days: "Today" wins.
    void theFirstQuickRangeThatFitsIsActive()
    {
        Clock::setNowFunction([] { return QDateTime(d(3, 1), QTime(9, 0)); });
        Picker p;
        p.model.open({}, {});
        p.model.applyQuickRange(QStringLiteral("This month"));
        QCOMPARE(p.model.activeQuickRange(), QStringLiteral("Today"));
        p.model.selectDate(d(2, 20));  // a start without an end
        QCOMPARE(p.model.activeQuickRange(), QString());
    }

    void clicks_data()
    {
        QTest::addColumn<QList<QDate>>("clicks");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("one click") << QList<QDate>{d(3, 4)} << d(3, 4) << QDate() << "From 4 Mar 2024"
                                   << "Pick an end date";
        QTest::newRow("the same day twice") << QList<QDate>{d(3, 4), d(3, 4)} << d(3, 4) << d(3, 4) << "4 Mar 2024"
                                            << "1 day · 1 item";
        QTest::newRow("the later day second") << QList<QDate>{d(3, 4), d(3, 10)} << d(3, 4) << d(3, 10)
                                              << "4 Mar – 10 Mar 2024" << "7 days · 6 items";
        QTest::newRow("the earlier day second") << QList<QDate>{d(3, 10), d(3, 4)} << d(3, 4) << d(3, 10)
                                                << "4 Mar – 10 Mar 2024" << "7 days · 6 items";
        QTest::newRow("a third click starts anew") << QList<QDate>{d(3, 4), d(3, 10), d(3, 12)} << d(3, 12)
                                                   << QDate() << "From 12 Mar 2024" << "Pick an end date";
        QTest::newRow("across the year") << QList<QDate>{QDate(2023, 12, 30), d(1, 2)} << QDate(2023, 12, 30) << d(1, 2)
                                         << "30 Dec 2023 – 2 Jan 2024" << "4 days · 0 items";
        QTest::newRow("a future day is refused") << QList<QDate>{d(3, 20)} << QDate() << QDate() << "Any date"
                                                 << "All history · 1,006 items";
    }
    void clicks()
    {
        QFETCH(QList<QDate>, clicks);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        Picker p;
        p.perDay = {{d(3, 4), 1}, {d(3, 10), 5}, {d(2, 1), 1000}};
        p.model.open({}, {});
        const QDate month = p.model.currentMonth();
        for (const QDate &day : clicks)
            p.model.selectDate(day);
        QCOMPARE(p.model.tempStartDate(), start);
        QCOMPARE(p.model.tempEndDate(), end);
        QCOMPARE(p.model.rangeTitle(), title);
        QCOMPARE(p.model.rangeSubtitle(), subtitle);
        QCOMPARE(p.model.currentMonth(), month);  // clicks never move the grid
    }

    // Apply is off while nothing changed and the filter is empty or open.
    void applyAndClear_data()
    {
        QTest::addColumn<QDate>("selectedStart");
        QTest::addColumn<QDate>("selectedEnd");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("canApply");
        QTest::addColumn<bool>("canClear");
        QTest::newRow("no filter, untouched") << QDate() << QDate() << "" << false << false;
        QTest::newRow("open filter, untouched") << d(3, 3) << QDate() << "" << false << true;
        QTest::newRow("closed filter, untouched") << d(3, 3) << d(3, 9) << "" << true << true;
        QTest::newRow("closed filter, cleared") << d(3, 3) << d(3, 9) << "clear" << true << false;
        QTest::newRow("no filter, a start picked") << QDate() << QDate() << "click" << true << true;
    }
    void applyAndClear()
    {
        QFETCH(QDate, selectedStart);
        QFETCH(QDate, selectedEnd);
        QFETCH(QString, step);
        QFETCH(bool, canApply);
        QFETCH(bool, canClear);
        Picker p;
        p.model.open(selectedStart, selectedEnd);
        if (step == u"clear")
            p.model.clear();
        else if (step == u"click")
            p.model.selectDate(d(3, 5));
        QCOMPARE(p.model.canApply(), canApply);
        QCOMPARE(p.model.canClear(), canClear);
        QVERIFY(!p.dismissed && !p.written);
        p.model.apply();
        QCOMPARE(bool(p.written), canApply);
        QCOMPARE(p.dismissed, canApply ? 1 : 0);
        if (p.written) {
            QCOMPARE(p.written->first, p.model.tempStartDate());
            QCOMPARE(p.written->second, p.model.tempEndDate());
        }
    }

    void cancelWritesNothing()
    {
        Picker p;
        p.model.open(d(3, 3), d(3, 9));
        p.model.applyQuickRange(QStringLiteral("Today"));
        p.model.cancel();
        QCOMPARE(p.dismissed, 1);
        QVERIFY(!p.written);
        // Shown again, it starts from the filter, on the filter's month.
        p.model.open(d(1, 3), d(1, 9));
        QCOMPARE(p.model.tempStartDate(), d(1, 3));
        QCOMPARE(p.model.currentMonth(), d(1, 9));
        QCOMPARE(p.model.rangeTitle(), QStringLiteral("3 Jan – 9 Jan 2024"));
        QCOMPARE(p.model.monthTitle(), QStringLiteral("January 2024"));
    }

    // Six Monday-first weeks around the month.
    void grid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("first");
        QTest::newRow("March 2024 starts on a Friday") << d(3, 20) << d(2, 26);
        QTest::newRow("April 2024 starts on a Monday") << d(4, 2) << d(4, 1);
        QTest::newRow("September 2024 starts on a Sunday") << d(9, 30) << d(8, 26);
    }
    void grid()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, first);
        QCOMPARE(DateRangePickerModel::gridStart(month), first);
        Picker p;
        p.model.open(month, month);
        const QList<QDate> days = p.model.days()->days();
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), first);
        QCOMPARE(days.last(), first.addDays(41));
    }

    void dayCells()
    {
        Picker p;
        p.perDay = {{d(3, 4), 1}, {d(3, 5), 2}, {d(3, 6), 3}, {d(2, 27), 9}};
        p.model.open(d(3, 5), d(3, 8));
        DateGridModel &grid = *p.model.days();
        const auto cell = [&grid](const QDate &day, int role) {
            return grid.data(grid.index(int(grid.days().indexOf(day))), role);
        };
        // The grid's busiest day is 27 Feb (9): the levels are shares of it.
        QCOMPARE(grid.maxCount(), 9);
        QCOMPARE(cell(d(3, 4), DateGridModel::LevelRole).toInt(), 1);
        QCOMPARE(cell(d(3, 6), DateGridModel::LevelRole).toInt(), 1);
        QCOMPARE(cell(d(2, 27), DateGridModel::LevelRole).toInt(), 3);
        QCOMPARE(cell(d(3, 7), DateGridModel::LevelRole).toInt(), 0);
        QCOMPARE(cell(d(3, 4), DateGridModel::HelpRole).toString(), QStringLiteral("1 item"));
        QCOMPARE(cell(d(2, 27), DateGridModel::HelpRole).toString(), QStringLiteral("9 items"));
        QCOMPARE(cell(d(3, 7), DateGridModel::HelpRole).toString(), QString());
        // Ends are selected, the days between in range.
        QVERIFY(cell(d(3, 5), DateGridModel::IsSelectedRole).toBool());
        QVERIFY(cell(d(3, 8), DateGridModel::IsSelectedRole).toBool());
        QVERIFY(!cell(d(3, 5), DateGridModel::IsInRangeRole).toBool());
        QVERIFY(cell(d(3, 6), DateGridModel::IsInRangeRole).toBool());
        QVERIFY(!cell(d(2, 27), DateGridModel::IsInMonthRole).toBool());
        QVERIFY(cell(d(3, 16), DateGridModel::IsFutureRole).toBool());
        QVERIFY(!cell(kPickerToday, DateGridModel::IsFutureRole).toBool());
        // A click on a day of the neighbouring month selects it in place.
        QSignalSpy flags(&grid, &QAbstractItemModel::dataChanged);
        p.model.selectGridDay(int(grid.days().indexOf(d(2, 27))));
        QCOMPARE(p.model.tempStartDate(), d(2, 27));
        QVERIFY(!flags.isEmpty());
        QCOMPARE(p.model.currentMonth(), d(3, 8));
    }

    void activityLevels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("level");
        QTest::newRow("none") << 0 << 3 << 0;
        QTest::newRow("one third exactly") << 1 << 3 << 1;
        QTest::newRow("two thirds exactly") << 2 << 3 << 2;
        QTest::newRow("the busiest") << 3 << 3 << 3;
        QTest::newRow("a grid of zeros") << 0 << 0 << 0;
        QTest::newRow("just over a third") << 34 << 100 << 2;
    }
    void activityLevels()
    {
        QFETCH(int, count);
        QFETCH(int, max);
        QFETCH(int, level);
        QCOMPARE(DateRangePickerModel::activityLevel(count, max), level);
    }

    void monthSteps()
    {
        Picker p;
        p.model.open({}, {});
        QSignalSpy reset(p.model.days(), &QAbstractItemModel::modelReset);
        p.model.changeMonth(-1);
        QCOMPARE(p.model.monthTitle(), QStringLiteral("February 2024"));
        p.model.changeMonth(-2);
        QCOMPARE(p.model.monthTitle(), QStringLiteral("December 2023"));
        QCOMPARE(reset.size(), 2);
    }
};

QB_TEST(TestDateRangePicker)
#include "tst_datepicker.moc"
