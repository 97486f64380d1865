#include "TestSupport.h"

#include "Dates.h"
#include "Diagnostics.h"
#include "JsonWriter.h"
#include "NotificationCenter.h"
#include "Regex.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimeZone>

class TestDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void referenceSeconds()
    {
        const QDateTime origin(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        QCOMPARE(Dates::toReferenceSeconds(origin), 0.0);
        QCOMPARE(Dates::toReferenceSeconds(origin.addSecs(90)), 90.0);
        QCOMPARE(Dates::fromReferenceSeconds(-86400.5).toUTC(),
                 QDateTime(QDate(2000, 12, 31), QTime(0, 0), QTimeZone::utc()).addMSecs(-500));
        QVERIFY(!Dates::fromReferenceSeconds(1e300).isValid());
        QVERIFY(!Dates::fromReferenceSeconds(qQNaN()).isValid());
    }

    void iso8601_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc");
        const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
        QTest::newRow("zulu") << "2024-03-05T14:07:09Z" << t;
        QTest::newRow("offset") << "2024-03-05T16:07:09+02:00" << t;
        QTest::newRow("negative offset") << "2024-03-05T13:07:09-0100" << t;
        QTest::newRow("fraction refused") << "2024-03-05T14:07:09.5Z" << QDateTime();
        QTest::newRow("no zone refused") << "2024-03-05T14:07:09" << QDateTime();
        QTest::newRow("bad month") << "2024-13-05T14:07:09Z" << QDateTime();
    }
    void iso8601()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        const auto parsed = Dates::fromIso8601(text);
        QCOMPARE(parsed.has_value(), utc.isValid());
        if (parsed) {
            QCOMPARE(parsed->toUTC(), utc);
            QCOMPARE(Dates::toIso8601(*parsed), QStringLiteral("2024-03-05T14:07:09Z"));
        }
    }

    void calendarDaysAcrossDaylightSaving()
    {
        // Tests run in Europe/Berlin: 2024-03-31 has 23 hours.
        const QDateTime noon(QDate(2024, 3, 31), QTime(12, 0));
        const QDateTime back = Dates::addCalendarDays(noon, -1);
        QCOMPARE(back.time(), QTime(12, 0));
        QCOMPARE(back.secsTo(noon), 23 * 3600);
        QCOMPARE(Dates::calendarDaysBetween(back, noon), 1);
        QCOMPARE(Dates::startOfLocalDay(noon), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    }

    void clockCanBeMoved()
    {
        const QDateTime fixed(QDate(2030, 1, 1), QTime(8, 0));
        Clock::setNowFunction([fixed] { return fixed; });
        QCOMPARE(Clock::now(), fixed);
        Clock::setNowFunction({});
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

class TestRegex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matchRangesAreUtf16()
    {
        auto re = Regex::cached(QStringLiteral("(b+)(x)?"));
        QVERIFY(re);
        const QString text = QStringLiteral("😀abbc");
        const auto m = re->firstMatch(text);
        QVERIFY(m);
        QCOMPARE(m->range(), (Utf16Range{3, 2}));
        QCOMPARE(m->captured(text, 1), QStringLiteral("bb"));
        QCOMPARE(m->groups.at(2).location, -1);
        QCOMPARE(re->groupCount(), 2);
    }

    void optionsAndAll()
    {
        auto ci = Regex::cached(QStringLiteral("^abc$"), Regex::CaseInsensitive | Regex::AnchorsMatchLines);
        QCOMPARE(ci->allMatches(QStringLiteral("ABC\nabc\nxabc")).size(), 2);
        QVERIFY(Regex::cached(QStringLiteral("\\d+"))->matchesEntirely(QStringLiteral("123")));
        QVERIFY(!Regex::cached(QStringLiteral("\\d+"))->matchesEntirely(QStringLiteral("123a")));
        QCOMPARE(Regex::cached(QStringLiteral("(\\w+)@"))->replaceAll(QStringLiteral("a@ b@"), QStringLiteral("<$1>")),
                 QStringLiteral("<a> <b>"));
        const QString literal = QStringLiteral("a.b*(c)");
        QVERIFY(Regex::cached(Regex::escapedPattern(literal))->matchesEntirely(literal));
        QVERIFY(!Regex::cached(Regex::escapedPattern(literal))->hasMatch(QStringLiteral("axb")));
    }

    void cacheCompilesOnceAndRefusesInvalid()
    {
        auto a = Regex::cached(QStringLiteral("q+"));
        auto b = Regex::cached(QStringLiteral("q+"));
        QCOMPARE(a.get(), b.get());
        QVERIFY(Regex::cached(QStringLiteral("q+"), Regex::CaseInsensitive).get() != a.get());
        QVERIFY(!Regex::cached(QStringLiteral("(unclosed")));
        QString error;
        QVERIFY(!Regex::compile(QStringLiteral("[z-a]"), {}, &error));
        QVERIFY(!error.isEmpty());
    }

    // A search that cannot finish says so from every operation, and neither
    // a match nor a partial list comes back.
    void unfinishedSearchesAreNotNoMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<Regex::Outcome>("outcome");
        QTest::newRow("catastrophic backtracking times out")
            << "^(a+)+$" << QString(QString(40, u'a') + u'!') << 50 << Regex::Outcome::TimedOut;
        // Four groups in a loop need more stack per unit than a text earns.
        QTest::newRow("backtracking stack exhausted")
            << "^(?:(a)|(b)|(c)|(d))*e" << QString(150000, u'a') << 0 << Regex::Outcome::Failed;
        QTest::newRow("stack exhausted after an earlier match")
            << "x|(?:(a)|(b)|(c)|(d))*e" << QString(QStringLiteral("x") + QString(150000, u'a')) << 0
            << Regex::Outcome::Failed;
    }
    void unfinishedSearchesAreNotNoMatch()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(int, timeLimit);
        QFETCH(Regex::Outcome, outcome);
        auto re = Regex::cached(pattern);
        QVERIFY(re);
        Regex::Outcome got = Regex::Outcome::Matched;
        if (!pattern.startsWith(u'x')) {
            QVERIFY(!re->firstMatch(text, 0, timeLimit, &got));
            QCOMPARE(got, outcome);
            QVERIFY(!re->matchesEntirely(text, timeLimit, &got));
            QCOMPARE(got, outcome);
        }
        QVERIFY(re->allMatches(text, timeLimit, &got).isEmpty());
        QCOMPARE(got, outcome);
        QCOMPARE(re->replaceAll(text, QStringLiteral("y"), timeLimit, &got), text);
        QCOMPARE(got, outcome);
        QVERIFY(Regex::isUnfinished(outcome));
        QVERIFY(!Regex::isUnfinished(Regex::Outcome::Matched) && !Regex::isUnfinished(Regex::Outcome::NoMatch));
    }

    // A counted loop followed by more pattern pushes a backtracking state per
    // character: over a long word the stack must last to its end, so that a
    // match on the next line is found.
    void longTextsBacktrackToTheEnd_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("300,000") << 300000;
        QTest::newRow("400,000") << 400000;
        QTest::newRow("500,000") << 500000;
    }
    void longTextsBacktrackToTheEnd()
    {
        QFETCH(int, length);
        auto re = Regex::cached(QStringLiteral("\\bab[a-z]{10,}\\.[a-z]+\\.[a-z]+"));
        const QString text = QStringLiteral("ab") + QString(length, u'c') + QStringLiteral("\nabcdefghijklm.n.o");
        Regex::Outcome outcome = Regex::Outcome::NoMatch;
        const auto m = re->firstMatch(text, 0, 2000, &outcome);
        QCOMPARE(outcome, Regex::Outcome::Matched);
        QCOMPARE(m->range(), Utf16Range({length + 3, 17}));
    }

    void threadsShareTheCache()
    {
        QList<QThread *> threads;
        std::atomic<int> hits{0};
        for (int i = 0; i < 4; ++i) {
            threads.append(QThread::create([&hits] {
                for (int j = 0; j < 200; ++j)
                    if (Regex::cached(QStringLiteral("t(\\d)"))->hasMatch(QStringLiteral("xt5")))
                        ++hits;
            }));
            threads.last()->start();
        }
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(hits.load(), 800);
    }
};

class TestJsonWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void prettySortedLayout()
    {
        QJsonObject inner{{"light", "#FFFFFF"}, {"dark", "#000000"}};
        QJsonObject obj{{"name", "a/b"}, {"colors", inner}, {"version", 1}, {"list", QJsonArray{1.5, true}},
                        {"empty", QJsonArray{}}, {"none", QJsonValue()}};
        const QByteArray expected = "{\n"
                                    "  \"colors\" : {\n"
                                    "    \"dark\" : \"#000000\",\n"
                                    "    \"light\" : \"#FFFFFF\"\n"
                                    "  },\n"
                                    "  \"empty\" : [],\n"
                                    "  \"list\" : [\n"
                                    "    1.5,\n"
                                    "    true\n"
                                    "  ],\n"
                                    "  \"name\" : \"a/b\",\n"
                                    "  \"none\" : null,\n"
                                    "  \"version\" : 1\n"
                                    "}";
        QCOMPARE(JsonWriter::write(obj), expected);
        JsonWriter::Options compact;
        compact.pretty = false;
        compact.escapeSlashes = true;
        QCOMPARE(JsonWriter::write(QJsonObject{{"u", "a/b"}, {"n", 0.1}}, compact),
                 QByteArray(R"({"n":0.1,"u":"a\/b"})"));
    }

    void escapingRoundTrips()
    {
        const QString tricky = QStringLiteral("q\"b\\s\n\t\u0001\u001B é 😀");
        const QByteArray out = JsonWriter::write(QJsonArray{tricky}, {false, true, false});
        QVERIFY(out.contains("\\u001b"));
        QCOMPARE(QJsonDocument::fromJson(out).array().at(0).toString(), tricky);
        QCOMPARE(JsonWriter::formatNumber(3.0), QByteArray("3"));
        QCOMPARE(JsonWriter::formatNumber(-0.25), QByteArray("-0.25"));
        QCOMPARE(JsonWriter::formatNumber(1e300), QByteArray("1e+300"));
    }

    void parsedIntegersStayExact_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("beyond 2^53") << QByteArray("[1234567890123456789]");
        QTest::newRow("most negative") << QByteArray("[-9223372036854775808]");
        QTest::newRow("small") << QByteArray("[42,-7,0]");
        QTest::newRow("fraction") << QByteArray("[0.5]");
    }
    void parsedIntegersStayExact()
    {
        QFETCH(QByteArray, json);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        QVERIFY(doc.isArray());
        QCOMPARE(JsonWriter::write(doc.array(), {false, true, false}), json);
    }
};

class TestNotificationCenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deliversInOrderAndStopsWithContext()
    {
        auto &nc = NotificationCenter::defaultCenter();
        QStringList seen;
        auto *context = new QObject;
        const auto t1 = nc.addObserver(NotificationName::clipboardChanged, nullptr,
                                       [&](const Notification &n) { seen << "a:" + n.name; });
        nc.addObserver(NotificationName::clipboardChanged, context,
                       [&](const Notification &n) { seen << "b:" + n.userInfo.value("k").toString(); });
        nc.addObserver(NotificationName::expiredItemsDeleted, nullptr, [&](const Notification &) { seen << "c"; });
        nc.post(NotificationName::clipboardChanged, {}, {{"k", "v"}});
        QCOMPARE(seen, (QStringList{"a:clipboardChanged", "b:v"}));
        delete context;
        seen.clear();
        nc.post(NotificationName::clipboardChanged);
        QCOMPARE(seen, QStringList{"a:clipboardChanged"});
        nc.removeObserver(t1);
        seen.clear();
        nc.post(NotificationName::clipboardChanged);
        QVERIFY(seen.isEmpty());
        QCOMPARE(nc.observerCount(NotificationName::clipboardChanged), 0);
    }

    void observerMayRemoveItselfWhileCalled()
    {
        auto &nc = NotificationCenter::defaultCenter();
        int calls = 0;
        NotificationCenter::Token token = 0;
        token = nc.addObserver(QStringLiteral("x"), nullptr, [&](const Notification &) {
            ++calls;
            nc.removeObserver(token);
        });
        nc.post(QStringLiteral("x"));
        nc.post(QStringLiteral("x"));
        QCOMPARE(calls, 1);
    }

    void postFromWorkerArrivesOnMainThread()
    {
        auto &nc = NotificationCenter::defaultCenter();
        QThread *deliveredOn = nullptr;
        const auto token = nc.addObserver(QStringLiteral("fromWorker"), nullptr,
                                          [&](const Notification &) { deliveredOn = QThread::currentThread(); });
        QThread *worker = QThread::create([&] { nc.post(QStringLiteral("fromWorker")); });
        worker->start();
        worker->wait();
        delete worker;
        QTRY_VERIFY(deliveredOn != nullptr);
        QCOMPARE(deliveredOn, QThread::currentThread());
        nc.removeObserver(token);
    }

    void namesEqualTheirIdentifiers()
    {
        QCOMPARE(NotificationName::largeItemSkipped, QStringLiteral("LargeItemSkipped"));
        QCOMPARE(NotificationName::plainPasteShortcutChanged, QStringLiteral("plainPasteShortcutChanged"));
    }
};

class TestUserDefaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }

    void typedReadsConvert_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<std::optional<qint64>>("asInteger");  // nothing: a value of another kind
        const std::optional<qint64> none;
        QTest::newRow("absent") << QVariant() << false << none;
        QTest::newRow("true") << QVariant(true) << true << none;
        QTest::newRow("true as file text") << QVariant(QStringLiteral("true")) << true << none;
        QTest::newRow("int") << QVariant(30) << true << std::optional<qint64>(30);
        QTest::newRow("negative") << QVariant(-1) << true << std::optional<qint64>(-1);
        QTest::newRow("zero") << QVariant(0) << false << std::optional<qint64>(0);
        QTest::newRow("numeric string") << QVariant(QStringLiteral("7")) << true << std::optional<qint64>(7);
        QTest::newRow("integral double") << QVariant(250.0) << true << std::optional<qint64>(250);
        QTest::newRow("fraction") << QVariant(1.9) << true << none;
        QTest::newRow("fraction as file text") << QVariant(QStringLiteral("1.9")) << false << none;
        QTest::newRow("word") << QVariant(QStringLiteral("blue")) << false << none;
    }
    void typedReadsConvert()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(std::optional<qint64>, asInteger);
        auto &d = UserDefaults::standard();
        if (stored.isValid())
            d.set(QStringLiteral("k"), stored);
        QCOMPARE(d.boolValue(QStringLiteral("k")), asBool);
        QCOMPARE(d.integer(QStringLiteral("k")), asInteger);
    }

    void unsignedInt32_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("value");  // -1: nothing
        QTest::newRow("absent") << QVariant() << qint64(-1);
        QTest::newRow("zero") << QVariant(0) << qint64(0);
        QTest::newRow("int") << QVariant(4352) << qint64(4352);
        QTest::newRow("largest") << QVariant(qint64(0xFFFFFFFF)) << qint64(0xFFFFFFFF);
        QTest::newRow("too large") << QVariant(qint64(1) << 32) << qint64(-1);
        QTest::newRow("negative") << QVariant(-1) << qint64(-1);
        QTest::newRow("integral double") << QVariant(49.0) << qint64(49);
        QTest::newRow("fraction") << QVariant(4.5) << qint64(-1);
        QTest::newRow("numeric text") << QVariant(QStringLiteral(" 768 ")) << qint64(768);
        QTest::newRow("word") << QVariant(QStringLiteral("space")) << qint64(-1);
        QTest::newRow("bool") << QVariant(true) << qint64(-1);
    }
    void unsignedInt32()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, value);
        auto &d = UserDefaults::standard();
        if (stored.isValid())
            d.set(QStringLiteral("k"), stored);
        const auto read = d.unsignedInt32(QStringLiteral("k"));
        QCOMPARE(read ? qint64(*read) : qint64(-1), value);
    }

    void persistsAcrossInstancesOfTheFile()
    {
        auto &d = UserDefaults::standard();
        d.set(QStringLiteral("ignoredAppBundleIDs"), QStringLiteral("a,b"));
        d.set(QStringLiteral("tagColors"), QByteArray("{\"x\":\"red\"}"));
        d.sync();
        QSettings raw(QStringLiteral("Quillbox"), QStringLiteral("Quillbox"));
        QCOMPARE(raw.value(QStringLiteral("ignoredAppBundleIDs")).toString(), QStringLiteral("a,b"));
        QVERIFY(raw.fileName().startsWith(qbtest::testHome()));
        QCOMPARE(d.data(QStringLiteral("tagColors")), std::optional<QByteArray>("{\"x\":\"red\"}"));
        QVERIFY(!d.data(QStringLiteral("ignoredAppBundleIDs")));
        d.remove(QStringLiteral("ignoredAppBundleIDs"));
        QVERIFY(!d.contains(QStringLiteral("ignoredAppBundleIDs")));
        QVERIFY(!d.string(QStringLiteral("ignoredAppBundleIDs")));
    }

    void stringListsSurviveARestart_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::newRow("one") << QStringList{QStringLiteral("uppercase")};
        QTest::newRow("two") << QStringList{QStringLiteral("a"), QStringLiteral("b, c")};
    }
    void stringListsSurviveARestart()
    {
        QFETCH(QStringList, list);
        auto &d = UserDefaults::standard();
        d.set(QStringLiteral("list"), list);
        d.sync();
        QCOMPARE(d.stringArray(QStringLiteral("list")), std::optional<QStringList>(list));
        // A copy of the file is read afresh, as the next launch reads it.
        const QString path = QSettings(QStringLiteral("Quillbox"), QStringLiteral("Quillbox")).fileName();
        const QString copy = qbtest::testHome() + QStringLiteral("/restart.conf");
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
        const QVariant reread = QSettings(copy, QSettings::IniFormat).value(QStringLiteral("list"));
        QCOMPARE(reread.toStringList(), list);
        QVERIFY(reread.metaType().id() != QMetaType::QString);
    }
};

class TestDiagnostics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linesReachTheCapture()
    {
        qbtest::DiagnosticsCapture capture;
        Diagnostics::print(QStringLiteral("✅ done"));
        Diagnostics::printError(QStringLiteral("[CB] 3 ms"));
        QCOMPARE(capture.lines(), QStringList{"✅ done"});
        QCOMPARE(capture.errorLines(), QStringList{"[CB] 3 ms"});
    }
};

QB_TEST(TestDates)
QB_TEST(TestRegex)
QB_TEST(TestJsonWriter)
QB_TEST(TestNotificationCenter)
QB_TEST(TestUserDefaults)
QB_TEST(TestDiagnostics)
#include "tst_foundation.moc"
