#include "Desktop.h"
#include "TestSupport.h"

#include "BrowserURLResolver.h"
#include "Fakes.h"

#include <QThread>

#include <atomic>

namespace {

struct Outcome {
    int calls = 0;
    std::optional<QString> value;
};

// Starts a resolution and records every call of its completion.
std::shared_ptr<Outcome> resolve(const QString &id, std::optional<qint64> pid, double timeout)
{
    auto outcome = std::make_shared<Outcome>();
    BrowserURLResolver::resolve(id, pid, timeout, [outcome](std::optional<QString> v) {
        ++outcome->calls;
        outcome->value = v;
    });
    return outcome;
}

RunningApp app(const QString &id, qint64 pid)
{
    return RunningApp{id, id, pid, quint32(pid), true};
}

} // namespace

class TestBrowserURLResolver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // empty: refused
        QTest::newRow("full address") << "https://example.org/a?b=c" << "https://example.org/a?b=c";
        QTest::newRow("trimmed") << "  http://example.org/\n" << "http://example.org/";
        QTest::newRow("bare host gets https") << "example.org/page" << "https://example.org/page";
        QTest::newRow("localhost with port") << "localhost:8080/x" << "https://localhost:8080/x";
        QTest::newRow("scheme in capitals kept as written") << "HTTPS://Example.org" << "HTTPS://Example.org";
        QTest::newRow("search phrase") << "cheap flights to rome" << "";
        QTest::newRow("file scheme") << "file:///etc/passwd" << "";
        QTest::newRow("ftp scheme") << "ftp://example.org/f" << "";
        QTest::newRow("host without dot") << "intranet/wiki" << "";
        QTest::newRow("script address") << "javascript:alert(1)" << "";
        QTest::newRow("empty") << "   " << "";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(BrowserURLResolver::normalize(text).value_or(QString()), expected);
        QVERIFY(!BrowserURLResolver::normalize(std::nullopt));
    }

    void methodTable_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("method");  // -1: none
        QTest::newRow("Chrome") << "google-chrome" << int(BrowserURLResolver::Method::appleScript);
        QTest::newRow("Chromium Flatpak") << "org.chromium.Chromium" << int(BrowserURLResolver::Method::appleScript);
        QTest::newRow("Firefox ESR") << "firefox-esr" << int(BrowserURLResolver::Method::accessibility);
        QTest::newRow("Opera") << "opera" << int(BrowserURLResolver::Method::accessibility);
        QTest::newRow("text editor") << "org.gnome.TextEditor" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void methodTable()
    {
        QFETCH(QString, id);
        QFETCH(int, method);
        const auto m = BrowserURLResolver::method(id);
        QCOMPARE(m ? int(*m) : -1, method);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("running");     // the browser is among the running applications
        QTest::addColumn<bool>("frontPid");    // the caller passes the browser's process id
        QTest::addColumn<QString>("shown");    // what the reader finds
        QTest::addColumn<QString>("expected");
        QTest::newRow("Chromium family, in front") << "google-chrome" << true << true << "example.org/a"
                                                   << "https://example.org/a";
        QTest::newRow("Chromium family, no longer in front") << "google-chrome" << true << false
                                                             << "https://example.org/b" << "https://example.org/b";
        QTest::newRow("Chromium family, not running") << "google-chrome" << false << false << "https://example.org/c"
                                                      << "";
        QTest::newRow("Firefox, in front") << "firefox" << true << true << "https://example.org/d"
                                           << "https://example.org/d";
        QTest::newRow("Firefox, no longer in front") << "firefox" << true << false << "https://example.org/e" << "";
        QTest::newRow("search phrase in the field") << "firefox" << true << true << "best pizza" << "";
        QTest::newRow("no browser") << "org.gnome.TextEditor" << true << true << "https://example.org/f" << "";
    }
    void resolve()
    {
        QFETCH(QString, id);
        QFETCH(bool, running);
        QFETCH(bool, frontPid);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        FakeBrowserAddressReader reader;
        reader.needsPid = true;
        ScopedService<BrowserAddressReader> rs(&reader);
        if (running)
            workspace.running = {app(QStringLiteral("other"), 11), app(id, 4242)};
        reader.addresses.insert(id, shown);

        // A long deadline: the answer comes as soon as the reader has one.
        const auto outcome = ::resolve(id, frontPid ? std::optional<qint64>(4242) : std::nullopt, 30);
        QCOMPARE(outcome->calls, 0);  // never before resolve() returns
        QVERIFY(desktop::waitUntil([&] { return outcome->calls > 0; }, desktop::kWaitMs));
        QCOMPARE(outcome->value.value_or(QString()), expected);
    }

    void deadlineWinsOverASlowReader()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        FakeBrowserAddressReader reader;
        ScopedService<BrowserAddressReader> rs(&reader);
        workspace.running = {app(QStringLiteral("firefox"), 7)};
        reader.addresses.insert(QStringLiteral("firefox"), QStringLiteral("https://late.example.org"));
        reader.delayMs = 900;  // answers after the deadline

        const auto outcome = ::resolve(QStringLiteral("firefox"), 7, 0.3);
        QVERIFY(desktop::waitUntil([&] { return outcome->calls > 0; }, desktop::kWaitMs));
        QVERIFY(!outcome->value);
        // The reader's late answer is dropped: the completion ran once.
        QVERIFY(desktop::waitUntil([&] { return reader.answered == 1; }));
        QCoreApplication::processEvents();
        QCOMPARE(outcome->calls, 1);
        QVERIFY(!outcome->value);
    }

    // A browser that hangs holds up the reads behind it: those whose answer
    // nobody waits for any more by the time their turn comes are not made.
    void aReadNobodyWaitsForAnyMoreIsNotMade()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        FakeBrowserAddressReader reader;
        ScopedService<BrowserAddressReader> rs(&reader);
        workspace.running = {app(QStringLiteral("firefox"), 7), app(QStringLiteral("google-chrome"), 8)};
        reader.addresses.insert(QStringLiteral("google-chrome"), QStringLiteral("https://example.org/later"));
        reader.delayMs = 900;  // each read takes longer than a copy waits
        // The first is read until its deadline; the others' deadlines pass meanwhile.
        QList<std::shared_ptr<Outcome>> hung{::resolve(QStringLiteral("firefox"), 7, 0.3),
                                             ::resolve(QStringLiteral("firefox"), 7, 0.1),
                                             ::resolve(QStringLiteral("firefox"), 7, 0.1)};
        // Behind them, a read with all the time it needs.
        const auto later = ::resolve(QStringLiteral("google-chrome"), 8, 30);
        QVERIFY(desktop::waitUntil([&] { return later->calls > 0; }, desktop::kWaitMs));
        QCOMPARE(later->value.value_or(QString()), QStringLiteral("https://example.org/later"));
        for (const auto &outcome : std::as_const(hung)) {
            QCOMPARE(outcome->calls, 1);
            QVERIFY(!outcome->value);
        }
        // The first read was under way (unless its turn came too late as
        // well); the two waiting behind it were not made.
        QVERIFY2(reader.asked.count(QStringLiteral("firefox")) <= 1, qPrintable(reader.asked.join(u' ')));
        QCOMPARE(reader.asked.last(), QStringLiteral("google-chrome"));
        BrowserURLResolver::endReads();
    }

    // What asked for reads ends them before it goes, and the browser's
    // reader with it: the read under way stops, the waiting ones are dropped.
    void endReadsEndsTheReadUnderWayAndDropsTheRest()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        FakeBrowserAddressReader reader;
        ScopedService<BrowserAddressReader> rs(&reader);
        workspace.running = {app(QStringLiteral("firefox"), 7)};
        reader.delayMs = 60000;  // a browser that does not answer
        const auto first = ::resolve(QStringLiteral("firefox"), 7, 30);
        const auto second = ::resolve(QStringLiteral("firefox"), 7, 30);
        QVERIFY(desktop::waitUntil([&] { return !reader.asked.isEmpty(); }));
        BrowserURLResolver::endReads();
        // Nothing reads any more once it returns.
        QCOMPARE(reader.answered.load(), 1);
        QCOMPARE(reader.asked, QStringList{"firefox"});
        // The stopped read answers its asker with nothing, at once.
        QVERIFY(desktop::waitUntil([&] { return first->calls > 0; }, desktop::kWaitMs));
        QVERIFY(!first->value);
        QCOMPARE(second->calls, 0);  // its deadline answers it

        // Reads asked for afterwards are made as before.
        reader.delayMs = 0;
        reader.addresses.insert(QStringLiteral("firefox"), QStringLiteral("https://example.org/after"));
        const auto after = ::resolve(QStringLiteral("firefox"), 7, 30);
        QVERIFY(desktop::waitUntil([&] { return after->calls > 0; }));
        QCOMPARE(after->value.value_or(QString()), QStringLiteral("https://example.org/after"));
    }

    void runningBrowsersAreListed()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        workspace.running = {RunningApp{QStringLiteral("firefox"), QStringLiteral("Firefox"), 1, 1, true},
                             RunningApp{QStringLiteral("chromium"), QStringLiteral("Chromium"), 2, 2, true},
                             RunningApp{QStringLiteral("google-chrome"), QStringLiteral("Google Chrome"), 3, 3, true},
                             RunningApp{QStringLiteral("vivaldi-stable"), QString(), 4, 4, true}};
        QStringList names;
        std::atomic<bool> done = false;
        QThread *worker = QThread::create([&] {
            names = BrowserURLResolver::requestAccessForRunningBrowsers();
            done = true;
        });
        worker->start();
        QVERIFY(desktop::waitUntil([&] { return done.load(); }));
        worker->wait();
        delete worker;
        // Table order; a browser without a name by its identifier; Firefox is read too.
        QCOMPARE(names, QStringList({"Google Chrome", "vivaldi-stable", "Chromium", "Firefox"}));
    }
};

QB_TEST(TestBrowserURLResolver)
#include "tst_resolver.moc"
