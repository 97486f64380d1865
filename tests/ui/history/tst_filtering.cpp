#include "HistoryTestSupport.h"
#include "TestSupport.h"


using namespace historytest;

namespace {

// Seven clips of every sort: texts name them.
QList<ClipboardItemPtr> sample()
{
    return {
        makeClip(Clip(QStringLiteral("safari text")).of(ClipboardType::plainText).at(march(14, 9)).from(QStringLiteral("Safari")).tagged(QStringList{QStringLiteral("work")}).copied(3)),
        makeClip(Clip(QStringLiteral("lower safari link")).of(ClipboardType::link).at(march(14, 0)).from(QStringLiteral("safari")).tagged(QStringList{QStringLiteral("Work")}).copied(1)),
        makeClip(Clip(QStringLiteral("no app colour")).of(ClipboardType::color).at(march(13, 23, 59, 59)).copied(3)),
        makeClip(Clip(QStringLiteral("mail rich")).of(ClipboardType::richText).at(march(13, 8)).from(QStringLiteral("Mail")).tagged(QStringList{QStringLiteral("work"), QStringLiteral("home")}).copied(0)),
        makeClip(Clip(QStringLiteral("end of day")).of(ClipboardType::plainText).at(march(15, 23, 59, 59, 500)).from(QStringLiteral("Safari")).copied(7)),
        makeClip(Clip(QStringLiteral("next day")).of(ClipboardType::plainText).at(march(16, 0)).from(QStringLiteral("Safari")).copied(7)),
        makeClip(Clip(QStringLiteral("terminal file")).of(ClipboardType::file).at(march(12)).from(QStringLiteral("Terminal")).copied(2)),
    };
}

QDate day(int d) { return QDate(2024, 3, d); }

// The sample stored, listed by a view model.
struct SampleHarness : HistoryHarness {
    SampleHarness()
    {
        store_(sample());
        setup();
    }
};

} // namespace

// The history list's filters, sort orders and sections, as the list shows them.
class TestHistoryFiltering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filters_data()
    {
        using F = MainWindowViewModel::Filters;
        QTest::addColumn<F>("filters");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"next day", "end of day", "safari text", "lower safari link", "no app colour",
                              "mail rich", "terminal file"};
        QTest::newRow("no filter keeps everything, newest first") << F{} << all;
        QTest::newRow("type by stored name") << F{ClipboardType::plainText, {}, {}, {}, {}}
                                             << QStringList{"next day", "end of day", "safari text"};
        QTest::newRow("application exactly, none dropped")
            << F{{}, QStringLiteral("Safari"), {}, {}, {}} << QStringList{"next day", "end of day", "safari text"};
        QTest::newRow("tag exactly") << F{{}, {}, QStringLiteral("work"), {}, {}}
                                     << QStringList{"safari text", "mail rich"};
        QTest::newRow("start from midnight") << F{{}, {}, {}, day(14), {}}
                                             << QStringList{"next day", "end of day", "safari text", "lower safari link"};
        QTest::newRow("end is the start of the next day")
            << F{{}, {}, {}, {}, day(15)}
            << QStringList{"end of day", "safari text", "lower safari link", "no app colour", "mail rich",
                           "terminal file"};
        QTest::newRow("one day") << F{{}, {}, {}, day(13), day(13)} << QStringList{"no app colour", "mail rich"};
        QTest::newRow("every filter at once") << F{ClipboardType::plainText, QStringLiteral("Safari"),
                                                   QStringLiteral("work"), day(14), day(14)}
                                              << QStringList{"safari text"};
    }
    void filters()
    {
        QFETCH(MainWindowViewModel::Filters, filters);
        QFETCH(QStringList, kept);
        SampleHarness h;
        h.vm->setSelectedType(filters.type);
        h.vm->setSelectedSourceApp(filters.sourceApp);
        h.vm->setSelectedTag(filters.tag);
        h.vm->setDateRangeStart(filters.start);
        h.vm->setDateRangeEnd(filters.end);
        QCOMPARE(h.listed(), kept);
    }

    void sort_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("newest first") << int(SortOption::copyTime) << false
                                      << QStringList{"next day", "end of day", "safari text", "lower safari link",
                                                     "no app colour", "mail rich", "terminal file"};
        QTest::newRow("oldest first") << int(SortOption::copyTime) << true
                                      << QStringList{"terminal file", "mail rich", "no app colour",
                                                     "lower safari link", "safari text", "end of day", "next day"};
        // Equal counts keep the newest-first order, both ways.
        QTest::newRow("most copied") << int(SortOption::numberOfCopies) << false
                                     << QStringList{"next day", "end of day", "safari text", "no app colour",
                                                    "terminal file", "lower safari link", "mail rich"};
        QTest::newRow("least copied") << int(SortOption::numberOfCopies) << true
                                      << QStringList{"mail rich", "lower safari link", "terminal file",
                                                     "safari text", "no app colour", "next day", "end of day"};
        QTest::newRow("largest") << int(SortOption::size) << false
                                 << QStringList{"lower safari link", "no app colour", "terminal file", "safari text",
                                                "end of day", "mail rich", "next day"};
        QTest::newRow("type labels A to Z, newest first within")
            << int(SortOption::type) << false
            << QStringList{"no app colour", "terminal file", "lower safari link", "mail rich", "next day",
                           "end of day", "safari text"};
        QTest::newRow("type labels Z to A, oldest first within")
            << int(SortOption::type) << true
            << QStringList{"safari text", "end of day", "next day", "mail rich", "lower safari link",
                           "terminal file", "no app colour"};
        QTest::newRow("apps A to Z by character order, none first")
            << int(SortOption::app) << false
            << QStringList{"no app colour", "mail rich", "next day", "end of day", "safari text", "terminal file",
                           "lower safari link"};
        QTest::newRow("apps Z to A, none last")
            << int(SortOption::app) << true
            << QStringList{"lower safari link", "terminal file", "safari text", "end of day", "next day",
                           "mail rich", "no app colour"};
    }
    void sort()
    {
        QFETCH(int, option);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        SampleHarness h;
        h.vm->setSortOption(SortOption(option));
        h.vm->setSortAscending(ascending);
        QCOMPARE(h.listed(), order);
    }

    void sections_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("types") << int(SortOption::type)
                               << QStringList{"Color", "File", "Link", "Rich Text", "Text"};
        QTest::newRow("apps") << int(SortOption::app)
                              << QStringList{"Unknown", "Mail", "Safari", "Terminal", "safari"};
    }
    void sections()
    {
        QFETCH(int, option);
        QFETCH(QStringList, titles);
        SampleHarness h;
        h.vm->setSortOption(SortOption(option));
        QVERIFY(h.settle());
        QVERIFY(h.vm->isGrouped());
        // Each title is one run of rows, in the list's order.
        QStringList runs;
        for (const QVariant &section : column(*h.vm->items(), HistoryListModel::SectionRole))
            if (runs.isEmpty() || runs.last() != section.toString())
                runs.append(section.toString());
        QCOMPARE(runs, titles);
    }
};

QB_TEST(TestHistoryFiltering)
#include "tst_filtering.moc"
