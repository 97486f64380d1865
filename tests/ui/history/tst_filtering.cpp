#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "HistoryFiltering.h"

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

} // namespace

// Filters, sort orders and sections over clips in memory.
class TestHistoryFiltering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filters_data()
    {
        using F = HistoryFiltering::Filters;
        QTest::addColumn<F>("filters");
        QTest::addColumn<QStringList>("kept");
        const QStringList all = texts(sample());
        QTest::newRow("no filter keeps everything in order") << F{} << all;
        QTest::newRow("type by stored name") << F{ClipboardType::plainText, {}, {}, {}, {}}
                                             << QStringList{"safari text", "end of day", "next day"};
        QTest::newRow("application exactly, none dropped")
            << F{{}, QStringLiteral("Safari"), {}, {}, {}} << QStringList{"safari text", "end of day", "next day"};
        QTest::newRow("tag exactly") << F{{}, {}, QStringLiteral("work"), {}, {}}
                                     << QStringList{"safari text", "mail rich"};
        QTest::newRow("start from midnight") << F{{}, {}, {}, day(14), {}}
                                             << QStringList{"safari text", "lower safari link", "end of day", "next day"};
        QTest::newRow("end is the start of the next day")
            << F{{}, {}, {}, {}, day(15)}
            << QStringList{"safari text", "lower safari link", "no app colour", "mail rich", "end of day",
                           "terminal file"};
        QTest::newRow("one day") << F{{}, {}, {}, day(13), day(13)} << QStringList{"no app colour", "mail rich"};
        QTest::newRow("every filter at once") << F{ClipboardType::plainText, QStringLiteral("Safari"),
                                                   QStringLiteral("work"), day(14), day(14)}
                                              << QStringList{"safari text"};
    }
    void filters()
    {
        QFETCH(HistoryFiltering::Filters, filters);
        QFETCH(QStringList, kept);
        QCOMPARE(texts(HistoryFiltering::filter(sample(), filters)), kept);
    }

    void unknownTypeName()
    {
        auto odd = textClip(QStringLiteral("odd"));
        odd->setType(QStringLiteral("sticker"));
        QList<ClipboardItemPtr> clips{odd, textClip(QStringLiteral("plain"))};
        HistoryFiltering::Filters f;
        for (ClipboardType type : ClipboardTypes::allCases()) {
            f.type = type;
            QVERIFY(!HistoryFiltering::filter(clips, f).contains(odd));
        }
        // It sorts and groups as text.
        HistoryFiltering::sort(clips, SortOption::type, false);
        const auto sections = HistoryFiltering::sections(clips, SortOption::type);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.first().title, QStringLiteral("Text"));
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
        // Equal counts keep the newest-first order of the input, both ways.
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
        QList<ClipboardItemPtr> clips = sample();
        // Newest first, as loaded.
        HistoryFiltering::sort(clips, SortOption::copyTime, false);
        HistoryFiltering::sort(clips, SortOption(option), ascending);
        QCOMPARE(texts(clips), order);
    }

    // Search hits newest first from the searched list's own order: the same
    // as sorting them, ties in time included; nothing when the list is not
    // newest first.
    void hitsNewestFirst_data()
    {
        QTest::addColumn<QList<int>>("minutes");  // of each listed clip, in list order
        QTest::addColumn<bool>("inOrder");
        QTest::newRow("distinct times") << QList<int>{50, 40, 30, 20, 10} << true;
        QTest::newRow("runs of one time") << QList<int>{50, 50, 50, 30, 30, 10, 10, 10, 10} << true;
        QTest::newRow("all at one time") << QList<int>{7, 7, 7, 7, 7, 7} << true;
        QTest::newRow("not newest first") << QList<int>{50, 40, 45, 20} << false;
        QTest::newRow("nothing listed") << QList<int>{} << true;
    }
    void hitsNewestFirst()
    {
        QFETCH(QList<int>, minutes);
        QFETCH(bool, inOrder);
        // Texts that score differently, so that the hits' order is not the list's.
        static const QStringList words{QStringLiteral("note"), QStringLiteral("a note"), QStringLiteral("note note"),
                                       QStringLiteral("the notebook"), QStringLiteral("n o t e"),
                                       QStringLiteral("notes")};
        QList<ClipboardItemPtr> list;
        for (qsizetype i = 0; i < minutes.size(); ++i)
            list.append(makeClip(Clip(words[i % words.size()] + QStringLiteral(" %1").arg(i))
                                     .at(march(1).addSecs(minutes[i] * 60))));
        SearchCorpus corpus;
        const SearchHits hits = corpus.search(QStringLiteral("note"), list);
        QCOMPARE(hits.size(), list.size());
        const auto fast = HistoryFiltering::hitsNewestFirst(hits);
        QCOMPARE(fast.has_value(), inOrder);
        if (!fast)
            return;
        QList<ClipboardItemPtr> sorted = hits.items();
        HistoryFiltering::sort(sorted, SortOption::copyTime, false);
        QCOMPARE(texts(*fast), texts(sorted));
    }

    void sections_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("types") << int(SortOption::type)
                               << QStringList{"Color", "File", "Link", "Rich Text", "Text"};
        QTest::newRow("apps") << int(SortOption::app)
                              << QStringList{"Unknown", "Mail", "Safari", "Terminal", "safari"};
        QTest::newRow("no sections by time") << int(SortOption::copyTime) << QStringList{};
        QTest::newRow("no sections by size") << int(SortOption::size) << QStringList{};
    }
    void sections()
    {
        QFETCH(int, option);
        QFETCH(QStringList, titles);
        QList<ClipboardItemPtr> clips = sample();
        HistoryFiltering::sort(clips, SortOption::copyTime, false);
        HistoryFiltering::sort(clips, SortOption(option), false);
        const QList<ItemSection> sections = HistoryFiltering::sections(clips, SortOption(option));
        QStringList got;
        QList<ClipboardItemPtr> flattened;
        QSet<QUuid> ids;
        for (const ItemSection &s : sections) {
            got.append(s.title);
            QVERIFY(!s.items.isEmpty());
            ids.insert(s.id);
            flattened += s.items;
        }
        QCOMPARE(got, titles);
        QCOMPARE(ids.size(), sections.size());
        if (!titles.isEmpty())
            QCOMPARE(flattened, clips);
        QVERIFY(HistoryFiltering::sections({}, SortOption(option)).isEmpty());
    }
};

QB_TEST(TestHistoryFiltering)
#include "tst_filtering.moc"
