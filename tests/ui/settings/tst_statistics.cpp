#include "TestSupport.h"

#include "../clips/ClipsTestSupport.h"

#include "CodeDetector.h"
#include "HistoryStatistics.h"
#include "PersistenceService.h"
#include "StatisticsViewModel.h"
#include "StoreReader.h"
#include "StoredLanguage.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// One stored clip of a statistics fixture, "a note" unless told otherwise.
struct StatClip : clipstest::Clip {
    StatClip() : Clip(QStringLiteral("a note")) {}
    // The language stored with the clip, as capture stores it: unset, not
    // guessed yet; `guessNow`, the guess of its text.
    std::optional<QString> language;
};

const QString guessNow = QStringLiteral("(guess now)");

using StatClips = QList<StatClip>;

StatClip at(const QDateTime &when)
{
    StatClip c;
    c.at(when);
    return c;
}
StatClip of(ClipboardType type, const QString &text)
{
    StatClip c = at(clipstest::march(1));
    c.text = text;
    c.of(type);
    return c;
}
StatClip from(const std::optional<QString> &app, const std::optional<QString> &bundleID = std::nullopt)
{
    StatClip c = at(clipstest::march(1));
    c.app = app;
    c.bundleID = bundleID;
    return c;
}

const QString swiftCode = QStringLiteral("import Foundation\n\nfunc greet(name: String) -> String {\n"
                                         "    let message = \"Hello, \\(name)\"\n    return message\n}\n");

void store(CaptureStore &s, const StatClips &clips)
{
    ModelContext context(*s.container);
    QList<std::pair<ClipboardItemPtr, QString>> guesses;
    for (const StatClip &c : clips) {
        const ClipboardItemPtr item = clipstest::makeClip(c);
        context.insert(item);
        if (c.language == guessNow) {
            const std::optional<CodeLanguage> language = CodeDetector::detectLanguage(*item);
            guesses.append({item, language ? language->rawValue() : QString()});
        } else if (c.language) {
            guesses.append({item, *c.language});
        }
    }
    context.save();
    for (const auto &[item, language] : std::as_const(guesses))
        QVERIFY(StoredLanguage::store(StoredLanguage::targetOf(*s.container, *item), language));
}

QList<qint64> dayCounts(const HistoryStatistics::Figures &f)
{
    QList<qint64> out;
    for (const auto &d : f.days)
        out.append(d.count);
    return out;
}

QStringList appRows(const HistoryStatistics::Figures &f)
{
    QStringList out;
    for (const auto &a : f.apps)
        out.append(a.name + QStringLiteral(" ") + QString::number(a.count) + QStringLiteral(" ")
                   + a.bundleID.value_or(QStringLiteral("-")));
    return out;
}

// The figures worked out clip by clip from every stored object, the plain way
// the store's counts must agree with.
HistoryStatistics::Figures perClip(CaptureStore &s, const QDateTime &now, Qt::DayOfWeek firstDay)
{
    namespace K = HistoryStatistics;
    ModelContext context(*s.container);
    const QList<ClipboardItemPtr> items = PersistenceService(context).fetchAllItems();
    K::Figures out;
    const QDate today = now.date();
    const QDateTime weekStart = K::startOfWeek(today, firstDay).startOfDay();
    for (int i = 0; i < 7; ++i)
        out.days[size_t(i)] = {today.addDays(i - 6).startOfDay(), 0, i == 6};
    QMap<QString, K::AppCount> apps;
    for (const ClipboardItemPtr &item : items) {
        ++out.total;
        const QDateTime when = item->timestamp();
        out.today += when >= today.startOfDay();
        out.thisWeek += when >= weekStart;
        for (auto &d : out.days)
            d.count += when >= d.start && when < d.start.date().addDays(1).startOfDay();
        const QString name = item->sourceAppName().value_or(QStringLiteral("Unknown"));
        K::AppCount &app = apps[name];
        app.name = name;
        ++app.count;
        if (const auto id = item->sourceAppBundleID(); id && (!app.bundleID || *id < *app.bundleID))
            app.bundleID = id;
        const ClipboardType type = ClipboardTypes::fromRawValue(item->type()).value_or(ClipboardType::plainText);
        switch (type) {
        case ClipboardType::image: ++out.byKind[K::image]; break;
        case ClipboardType::file: ++out.byKind[K::file]; break;
        case ClipboardType::color: ++out.byKind[K::color]; break;
        case ClipboardType::link: ++out.byKind[K::link]; break;
        case ClipboardType::plainText:
        case ClipboardType::richText: {
            const auto text = ClipboardItem::contentAsString(type, item->content());
            ++out.byKind[text && CodeDetector::detectFromContent(*text) ? K::code : K::text];
        }
        }
    }
    QList<K::AppCount> sorted = apps.values();
    std::sort(sorted.begin(), sorted.end(), [](const K::AppCount &a, const K::AppCount &b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    out.apps = sorted.mid(0, 5);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(StatClip)
Q_DECLARE_METATYPE(StatClips)

// The figures of the statistics page, counted by the store, against fixtures.
class TestHistoryStatistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void figures_data()
    {
        using clipstest::march;
        QTest::addColumn<StatClips>("clips");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("today");
        QTest::addColumn<qint64>("week");
        QTest::addColumn<QList<qint64>>("days");

        // Wednesday 13 March 2024, 15:00.
        const QDateTime wed = march(13, 15);
        QTest::newRow("empty store") << StatClips{} << wed << int(Qt::Monday) << 0ll << 0ll << 0ll
                                     << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("23:30 yesterday is yesterday's")
            << StatClips{at(march(12, 23, 30)), at(march(13, 0, 0))} << wed << int(Qt::Monday) << 2ll << 1ll << 2ll
            << QList<qint64>{0, 0, 0, 0, 0, 1, 1};
        QTest::newRow("a future clip counts today but in no column")
            << StatClips{at(march(14, 9))} << wed << int(Qt::Monday) << 1ll << 1ll << 1ll
            << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("seven days back, the eighth left out")
            << StatClips{at(march(7, 0, 0)), at(march(6, 23, 59)), at(march(10)), at(march(10, 8))} << wed
            << int(Qt::Monday) << 4ll << 0ll << 0ll << QList<qint64>{1, 0, 0, 2, 0, 0, 0};
        // Monday 11 March: the Sunday before is last week unless weeks begin on Sunday.
        QTest::newRow("Sunday before a Monday, weeks from Monday")
            << StatClips{at(march(10, 12)), at(march(11, 8))} << march(11, 10) << int(Qt::Monday) << 2ll << 1ll
            << 1ll << QList<qint64>{0, 0, 0, 0, 0, 1, 1};
        QTest::newRow("Sunday before a Monday, weeks from Sunday")
            << StatClips{at(march(10, 12)), at(march(11, 8))} << march(11, 10) << int(Qt::Sunday) << 2ll << 1ll
            << 2ll << QList<qint64>{0, 0, 0, 0, 0, 1, 1};
    }
    void figures()
    {
        QFETCH(StatClips, clips);
        QFETCH(QDateTime, now);
        QFETCH(int, firstDay);
        CaptureStore s;
        store(s, clips);
        const auto f = HistoryStatistics::compute(s.path(), now, Qt::DayOfWeek(firstDay));
        QTEST(f.total, "total");
        QTEST(f.today, "today");
        QTEST(f.thisWeek, "week");
        QTEST(dayCounts(f), "days");
        QVERIFY(f.days[6].isToday);
        QCOMPARE(f.days[6].start, now.date().startOfDay());
        for (size_t i = 0; i < 6; ++i)
            QVERIFY(!f.days[i].isToday);
    }

    void kinds_data()
    {
        QTest::addColumn<StatClips>("clips");
        QTest::addColumn<QList<qint64>>("byKind");  // text, link, image, code, file, color

        QTest::newRow("one of each kind")
            << StatClips{of(ClipboardType::plainText, "milk and eggs"), of(ClipboardType::link, "https://example.org"),
                         of(ClipboardType::image, "png"), of(ClipboardType::plainText, swiftCode),
                         of(ClipboardType::file, "file:///tmp/a"), of(ClipboardType::color, "#ff0000")}
            << QList<qint64>{1, 1, 1, 1, 1, 1};
        QTest::newRow("rich text that reads as code is code")
            << StatClips{of(ClipboardType::richText, "{\\rtf1\\ansi " + QString(swiftCode).replace("\n", "\\par\n")
                                                         .replace("{", "\\{").replace("}", "\\}") + "}"),
                         of(ClipboardType::richText, "{\\rtf1\\ansi Dear Sam, see you at noon.}")}
            << QList<qint64>{1, 0, 0, 1, 0, 0};
    }
    void kinds()
    {
        QFETCH(StatClips, clips);
        CaptureStore s;
        store(s, clips);
        const auto f = HistoryStatistics::compute(s.path(), clipstest::march(13), Qt::Monday);
        QTEST(QList<qint64>(f.byKind.begin(), f.byKind.end()), "byKind");
        QCOMPARE(f.total, qint64(clips.size()));
        // Asked again, from the memo: the same answer.
        const auto again = HistoryStatistics::countKinds(s.path());
        QTEST(QList<qint64>(again.byKind.begin(), again.byKind.end()), "byKind");
    }

    // A language stored with a clip is counted as it stands: its text is
    // not read again.
    void aStoredLanguageIsCountedWithoutGuessing_data()
    {
        QTest::addColumn<StatClip>("clip");
        QTest::addColumn<qint64>("code");
        auto stored = [](const QString &text, const std::optional<QString> &language) {
            StatClip c = of(ClipboardType::plainText, text);
            c.language = language;
            return c;
        };
        QTest::newRow("prose stored as Swift") << stored(u"milk and eggs"_s, u"Swift"_s) << qint64(1);
        QTest::newRow("code stored as no language") << stored(swiftCode, u""_s) << qint64(0);
        QTest::newRow("code not stored: guessed") << stored(swiftCode, std::nullopt) << qint64(1);
        StatClip image = stored(u"png"_s, u"Swift"_s);
        image.type = ClipboardType::image;
        QTest::newRow("an image is no text") << image << qint64(0);
    }
    void aStoredLanguageIsCountedWithoutGuessing()
    {
        QFETCH(StatClip, clip);
        QFETCH(qint64, code);
        CaptureStore s;
        store(s, {clip});
        const auto counts = HistoryStatistics::countKinds(s.path());
        QCOMPARE(counts.byKind[HistoryStatistics::code], code);
        QCOMPARE(counts.total, 1);
    }

    // Capture stores the language of each text it keeps, and the clips
    // stored without one get theirs in the background: the first statistics
    // then read no text at all.
    void theFirstStatisticsReadNoTextOfCapturedOrOlderClips()
    {
        CaptureHarness h;
        store(h.store, {of(ClipboardType::plainText, swiftCode), of(ClipboardType::plainText, u"a shopping list"_s)});
        h.copyText(u"milk and eggs"_s);
        h.copyText(uR"({"name": "quillbox", "tags": ["a", "b"], "size": 3})"_s);
        h.monitor->languageGuesser().guessStoredClips();
        const auto unguessed = [&] {
            StoreReader reader(h.store.path());
            int count = 0;
            reader.forEachTextClip([&](const StoreReader::TextClipRow &) { return ++count, false; }, {});
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(unguessed(), 0, qbtest::kTryMs);
        const auto counts = HistoryStatistics::countKinds(h.store.path());
        QCOMPARE(counts.byKind[HistoryStatistics::code], 2);
        QCOMPARE(counts.byKind[HistoryStatistics::text], 2);
    }

    // The counts are made on a thread of the shared pool (the storage and
    // statistics pages): with every thread of it counting, as on a
    // two-core machine, the texts are still guessed and the count ends.
    void aCountOnEveryThreadOfTheSharedPoolEnds()
    {
        CaptureStore s;
        store(s, {of(ClipboardType::plainText, swiftCode), of(ClipboardType::plainText, u"a shopping list"_s)});
        QThreadPool *shared = QThreadPool::globalInstance();
        const int threads = shared->maxThreadCount();
        shared->setMaxThreadCount(1);
        const QFuture<HistoryStatistics::KindCounts> counting =
            QtConcurrent::run([path = s.path()] { return HistoryStatistics::countKinds(path); });
        const bool ended = QTest::qWaitFor([&] { return counting.isFinished(); }, 60000);
        shared->setMaxThreadCount(threads);
        QVERIFY(ended);
        QCOMPARE(counting.result().byKind[HistoryStatistics::code], 1);
        QCOMPARE(counting.result().byKind[HistoryStatistics::text], 1);
    }

    void aTextEditedIntoCodeCountsAsCodeNextTime()
    {
        CaptureStore s;
        store(s, {of(ClipboardType::plainText, "a shopping list")});
        QCOMPARE(HistoryStatistics::countKinds(s.path()).byKind[HistoryStatistics::code], 0);
        ModelContext context(*s.container);
        PersistenceService service(context);
        const ClipboardItemPtr item = service.fetchAllItems().first();
        service.updateItemContent(*item, swiftCode.toUtf8(), ClipboardType::plainText);
        const auto counts = HistoryStatistics::countKinds(s.path());
        QCOMPARE(counts.byKind[HistoryStatistics::code], 1);
        QCOMPARE(counts.byKind[HistoryStatistics::text], 0);
    }

    void apps_data()
    {
        QTest::addColumn<StatClips>("clips");
        QTest::addColumn<QStringList>("rows");
        StatClips seven;
        for (int app = 1; app <= 7; ++app)
            for (int n = 0; n < app; ++n)
                seven.append(from(QStringLiteral("App %1").arg(app), QStringLiteral("org.example.app%1").arg(app)));
        QTest::newRow("seven apps: the five largest") << seven
            << QStringList{"App 7 7 org.example.app7", "App 6 6 org.example.app6", "App 5 5 org.example.app5",
                           "App 4 4 org.example.app4", "App 3 3 org.example.app3"};
        QTest::newRow("clips without a name are Unknown")
            << StatClips{from(std::nullopt), from(std::nullopt, "org.example.found"), from("Unknown"),
                         from("Mail", "org.example.mail")}
            << QStringList{"Unknown 3 org.example.found", "Mail 1 org.example.mail"};
        QTest::newRow("one app under two names makes two rows")
            << StatClips{from("Files", "org.gnome.Nautilus"), from("Nautilus", "org.gnome.Nautilus"),
                         from("Files", "org.gnome.Nautilus")}
            << QStringList{"Files 2 org.gnome.Nautilus", "Nautilus 1 org.gnome.Nautilus"};
        QTest::newRow("no bundle id") << StatClips{from("Terminal")} << QStringList{"Terminal 1 -"};
    }
    void apps()
    {
        QFETCH(StatClips, clips);
        CaptureStore s;
        store(s, clips);
        QTEST(appRows(HistoryStatistics::compute(s.path(), clipstest::march(13), Qt::Monday)), "rows");
    }

    // The store's counts agree with the figures worked out clip by clip.
    void countsAgreeWithEveryClip_data()
    {
        using clipstest::march;
        QTest::addColumn<StatClips>("clips");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("firstDay");
        StatClips varied;
        const ClipboardType types[] = {ClipboardType::plainText, ClipboardType::link, ClipboardType::image,
                                       ClipboardType::color, ClipboardType::file, ClipboardType::richText};
        const std::optional<QString> names[] = {std::nullopt, QStringLiteral("Mail"), QStringLiteral("Files"),
                                                QStringLiteral("Unknown"), QStringLiteral("Terminal"),
                                                QStringLiteral("Editor"), QStringLiteral("Browser")};
        for (int i = 0; i < 90; ++i) {
            StatClip c;
            c.when = march(1 + i % 16, i % 24, (i * 7) % 60);
            c.type = types[i % 6];
            c.text = i % 5 == 0 && (c.type == ClipboardType::plainText) ? swiftCode : QStringLiteral("clip %1").arg(i);
            c.app = names[(i * 3) % 7];
            if (i % 4 == 0)
                c.bundleID = QStringLiteral("org.example.id%1").arg(i % 3);
            varied.append(c);
        }
        QTest::newRow("empty store") << StatClips{} << march(13, 15) << int(Qt::Monday);
        QTest::newRow("varied, weeks from Monday") << varied << march(13, 15) << int(Qt::Monday);
        QTest::newRow("varied, weeks from Sunday, on a Sunday") << varied << march(10, 23, 59) << int(Qt::Sunday);
        QTest::newRow("varied, before the first clip") << varied << march(1, 0, 0) << int(Qt::Saturday);
        // Languages stored at capture for some clips, guessed for the others.
        StatClips halfStored = varied;
        for (qsizetype i = 0; i < halfStored.size(); i += 2)
            halfStored[i].language = guessNow;
        QTest::newRow("varied, half with stored languages") << halfStored << march(13, 15) << int(Qt::Monday);
    }
    void countsAgreeWithEveryClip()
    {
        QFETCH(StatClips, clips);
        QFETCH(QDateTime, now);
        QFETCH(int, firstDay);
        CaptureStore s;
        store(s, clips);
        const auto counted = HistoryStatistics::compute(s.path(), now, Qt::DayOfWeek(firstDay));
        const auto expected = perClip(s, now, Qt::DayOfWeek(firstDay));
        QCOMPARE(counted.total, expected.total);
        QCOMPARE(counted.today, expected.today);
        QCOMPARE(counted.thisWeek, expected.thisWeek);
        QCOMPARE(dayCounts(counted), dayCounts(expected));
        QCOMPARE(appRows(counted), appRows(expected));
        QCOMPARE(QList<qint64>(counted.byKind.begin(), counted.byKind.end()),
                 QList<qint64>(expected.byKind.begin(), expected.byKind.end()));
    }
};

// The page's view model: its lists under the model tester, the bars and the
// figures following the store while the page is shown.
class TestStatisticsViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barHeights_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("peak");
        QTest::addColumn<double>("height");
        QTest::newRow("busiest day") << 12ll << 12ll << 97.0;
        QTest::newRow("half") << 6ll << 12ll << 48.5;
        QTest::newRow("a stub for an empty day") << 0ll << 12ll << 2.0;
        QTest::newRow("one clip on the busiest day") << 1ll << 1ll << 97.0;
        QTest::newRow("empty week") << 0ll << 0ll << 2.0;
    }
    void barHeights()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, peak);
        QTEST(DailyCountListModel::barHeight(count, peak), "height");
    }

    void kindRowsAreTheFiveLargestWithTheirShare()
    {
        // text, link, image, code, file, color
        const auto rows = StatisticsViewModel::kindEntries({6, 3, 3, 1, 2, 12});
        QStringList keys;
        for (const auto &r : rows)
            keys.append(r.key + QStringLiteral(":") + QString::number(r.fraction));
        QCOMPARE(keys, (QStringList{"color:1", "text:0.5", "link:0.25", "image:0.25", "file:0.166667"}));
        QCOMPARE(rows.first().title, QStringLiteral("Colors"));
        QVERIFY(StatisticsViewModel::kindEntries({0, 0, 0, 0, 0, 0}).isEmpty());
    }

    void figuresFollowTheStoreWhileShown()
    {
        clipstest::ClipsHarness h;
        StatisticsViewModel vm(h.store.container.get());
        vm.setClock([] { return QDateTime::currentDateTime(); });
        QAbstractItemModelTester days(vm.days(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester apps(vm.apps(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester kinds(vm.kinds(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(vm.loading());
        vm.setActive(true);
        QTRY_VERIFY(!vm.loading());
        QCOMPARE(vm.totalText(), QStringLiteral("0"));
        QCOMPARE(vm.days()->rowCount(), 7);
        QCOMPARE(vm.days()->data(vm.days()->index(6), DailyCountListModel::LabelRole).toString(), QStringLiteral("Today"));
        QCOMPARE(vm.apps()->count(), 0);

        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 1200; ++i)
            clips.append(clipstest::makeClip(clipstest::Clip(QStringLiteral("note %1").arg(i)).from("Mail")));
        h.store_(clips);
        QTRY_COMPARE(vm.totalText(), QLocale().toString(1200));
        QCOMPARE(vm.todayText(), QLocale().toString(1200));
        QCOMPARE(vm.apps()->count(), 1);
        QCOMPARE(vm.apps()->data(vm.apps()->index(0), UsageBarListModel::TitleRole).toString(), QStringLiteral("Mail"));
        QCOMPARE(vm.days()->data(vm.days()->index(6), DailyCountListModel::BarHeightRole).toDouble(), 97.0);

        // Hidden, it no longer counts.
        vm.setActive(false);
        QSignalSpy changed(&vm, &StatisticsViewModel::figuresChanged);
        h.store_({clipstest::makeClip(clipstest::Clip(QStringLiteral("later")))});
        // Past the pause after a save, and no count under way.
        QVERIFY(qbtest::timersStartedBeforeHaveRun(400));
        QVERIFY(!vm.loading());
        QCOMPARE(changed.count(), 0);
    }
};

QB_TEST(TestHistoryStatistics)
QB_TEST(TestStatisticsViewModel)
#include "tst_statistics.moc"
