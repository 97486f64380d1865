#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"
#include "ExpiryManager.h"
#include "NotificationCenter.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

class TestExpiryManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::setNowFunction({}); }

    void sweepDeletesWhatHasExpired_data()
    {
        QTest::addColumn<int>("expiresInSeconds");  // from the sweep; 0 = exactly then
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("one second ago") << -1 << false << true;
        QTest::newRow("pinned, one second ago") << -1 << true << true;
        QTest::newRow("exactly now") << 0 << false << false;
        QTest::newRow("in a minute") << 60 << false << false;
    }
    void sweepDeletesWhatHasExpired()
    {
        QFETCH(int, expiresInSeconds);
        QFETCH(bool, pinned);
        QFETCH(bool, deleted);
        CaptureStore store;
        const QDateTime sweep(QDate(2025, 3, 1), QTime(12, 0, 30));
        {
            ModelContext context(*store.container);
            auto keep = textClip(QStringLiteral("no expiry"), sweep.addDays(-1));
            auto clip = textClip(QStringLiteral("expiring"), sweep.addSecs(-3600));
            clip->setIsPinned(pinned);
            clip->setExpiresAt(sweep.addSecs(expiresInSeconds));
            context.insert(keep);
            context.insert(clip);
            context.save();
        }
        Clock::setNowFunction([sweep] { return sweep; });
        ExpiryManager manager;
        manager.start(*store.container);
        int posted = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(NotificationName::expiredItemsDeleted, &guard,
                                                        [&](const Notification &) { ++posted; });
        qbtest::DiagnosticsCapture out;
        manager.checkExpiredItems();
        QCOMPARE(posted, 0);  // posted one turn later
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QStringList left;
        for (const auto &c : store.clips())
            left.append(c->preview());
        QCOMPARE(left.contains(QStringLiteral("expiring")), !deleted);
        QVERIFY(left.contains(QStringLiteral("no expiry")));
        QCOMPARE(posted, deleted ? 1 : 0);
        QCOMPARE(out.lines(), deleted ? QStringList{QStringLiteral("Expired 1 item(s)")} : QStringList());
    }

    void anExpiredSecretLeavesNoTraceInTheFiles_data()
    {
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QString>("text");
        QTest::newRow("masked clip") << true << "remember zebra-umbrella-42";
        QTest::newRow("clip holding a secret") << false << "password: zebra-umbrella-42";
    }
    void anExpiredSecretLeavesNoTraceInTheFiles()
    {
        QFETCH(bool, masked);
        QFETCH(QString, text);
        CaptureStore store;
        {
            ModelContext context(*store.container);
            for (int i = 0; i < 50; ++i)
                context.insert(textClip(QStringLiteral("ordinary clip %1").arg(i)));
            context.save();
            auto clip = textClip(text);
            if (masked)
                clip->setMaskMode(QStringLiteral("listAndPreviews"));
            clip->setExpiresAt(QDateTime::currentDateTime().addSecs(-1));
            context.insert(clip);
            context.save();
        }
        QVERIFY(store.filesHold("zebra-umbrella-42"));
        ExpiryManager manager;
        manager.start(*store.container);
        manager.checkExpiredItems();
        QCOMPARE(store.clips().size(), 50);
        QTRY_VERIFY(!store.container->logHoldsDeleted());
        QVERIFY(!store.filesHold("zebra-umbrella-42"));
        QVERIFY(store.filesHold("ordinary clip 7"));
        QCOMPARE(QFileInfo(store.path() + QStringLiteral("-wal")).size(), 0);
    }

    // A store made before the sweep had its index gets it when it opens, and
    // the sweep looks the clips up through it instead of reading every row.
    void olderStoreGetsTheExpiryIndex()
    {
        CaptureStore store;
        const QDateTime now = QDateTime::currentDateTime();
        {
            ModelContext context(*store.container);
            for (int i = 0; i < 200; ++i)
                context.insert(textClip(QStringLiteral("kept %1").arg(i), now.addSecs(-i)));
            auto expired = textClip(QStringLiteral("expired"), now.addDays(-1));
            expired->setExpiresAt(now.addSecs(-5));
            context.insert(expired);
            context.save();
        }
        store.container.reset();
        {
            SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("DROP INDEX ZCLIPBOARDITEM_expiresAt");
            QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), 10000);
        }
        store.reopen();
        {
            SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(db.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                                   "'ZCLIPBOARDITEM_expiresAt'")
                         .getInt(),
                     1);
            const Predicate sweep = ExpiryManager::expiredBy(now);
            const QString sql = QStringLiteral("EXPLAIN QUERY PLAN SELECT _pk FROM ZCLIPBOARDITEM WHERE ") + sweep.sql();
            SQLite::Statement plan(db, sql.toStdString());
            for (int p = 1; p <= sweep.bindings().size(); ++p)
                plan.bind(p, static_cast<int64_t>(0));
            QStringList steps;
            while (plan.executeStep())
                steps.append(QString::fromStdString(plan.getColumn(3).getString()));
            QVERIFY2(steps.join(u'|').startsWith(QStringLiteral("SEARCH ZCLIPBOARDITEM USING "))
                         && steps.join(u'|').contains(QStringLiteral("INDEX ZCLIPBOARDITEM_expiresAt (expiresAt")),
                     qPrintable(steps.join(u'|')));
        }
        ExpiryManager manager;
        manager.start(*store.container);
        qbtest::DiagnosticsCapture out;
        manager.checkExpiredItems();
        QCOMPARE(store.clips().size(), 200);
        QCOMPARE(out.lines(), QStringList{QStringLiteral("Expired 1 item(s)")});
        manager.stop();
    }

    void firstSweepComesAMinuteAfterStart()
    {
        CaptureStore store;
        {
            ModelContext context(*store.container);
            auto clip = textClip(QStringLiteral("expired while closed"), QDateTime::currentDateTime().addDays(-2));
            clip->setExpiresAt(QDateTime::currentDateTime().addDays(-1));
            context.insert(clip);
            context.save();
        }
        ExpiryManager manager;
        QVERIFY(!manager.isRunning());
        manager.checkExpiredItems();  // not started: nothing to sweep with
        QCOMPARE(store.clips().size(), 1);
        manager.start(*store.container);
        QVERIFY(manager.isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(store.clips().size(), 1);  // the first sweep comes a minute later
        QVERIFY2(qAbs(manager.nextSweepInMs() - ExpiryManager::sweepIntervalMs) < 2000,
                 qPrintable(QString::number(manager.nextSweepInMs())));
        manager.stop();
        QVERIFY(!manager.isRunning());
        QCOMPARE(manager.nextSweepInMs(), -1);
    }

    // The manager sleeps until the earliest expiry in the store, and not at
    // all while no clip can expire.
    void waitsForTheEarliestExpiry_data()
    {
        QTest::addColumn<QList<int>>("expiriesInSeconds");  // from the start
        QTest::addColumn<int>("sweepInMs");                 // -1: none
        QTest::newRow("no clip expires") << QList<int>{} << -1;
        QTest::newRow("expired while closed") << QList<int>{-86400} << ExpiryManager::sweepIntervalMs + 1;
        QTest::newRow("due within the first minute") << QList<int>{20} << ExpiryManager::sweepIntervalMs + 1;
        QTest::newRow("due in 90 s") << QList<int>{90} << 90001;
        QTest::newRow("the earliest of three") << QList<int>{300, 120, 7200} << 120001;
        QTest::newRow("due in three days") << QList<int>{3 * 86400} << ExpiryManager::longestWaitMs;
    }
    void waitsForTheEarliestExpiry()
    {
        QFETCH(QList<int>, expiriesInSeconds);
        QFETCH(int, sweepInMs);
        CaptureStore store;
        const QDateTime start(QDate(2025, 3, 1), QTime(12, 0, 0));
        {
            ModelContext context(*store.container);
            context.insert(textClip(QStringLiteral("never expires"), start.addSecs(-60)));
            for (int seconds : expiriesInSeconds) {
                auto clip = textClip(QStringLiteral("expires in %1 s").arg(seconds), start.addSecs(-60));
                clip->setExpiresAt(start.addSecs(seconds));
                context.insert(clip);
            }
            context.save();
        }
        Clock::setNowFunction([start] { return start; });
        ExpiryManager manager;
        manager.start(*store.container);
        if (sweepInMs < 0)
            QCOMPARE(manager.nextSweepInMs(), -1);
        else
            QVERIFY2(manager.nextSweepInMs() <= sweepInMs && manager.nextSweepInMs() > sweepInMs - 1000,
                     qPrintable(QString::number(manager.nextSweepInMs())));
    }

    // Saving a clip with an expiry, from any context on the store, wakes the
    // manager for it; a sweep then waits for the next one, and once nothing
    // can expire any more no timer is left.
    void savedExpiriesReArmTheSweep()
    {
        CaptureStore store;
        QDateTime now(QDate(2025, 3, 1), QTime(12, 0, 0));
        Clock::setNowFunction([&now] { return now; });
        ExpiryManager manager;
        manager.start(*store.container);
        QCOMPARE(manager.nextSweepInMs(), -1);
        ModelContext context(*store.container);
        context.insert(textClip(QStringLiteral("never expires"), now));
        context.save();
        QCOMPARE(manager.nextSweepInMs(), -1);

        auto soon = textClip(QStringLiteral("soon"), now);
        soon->setExpiresAt(now.addSecs(300));
        context.insert(soon);
        context.save();
        QVERIFY2(qAbs(manager.nextSweepInMs() - 300001) < 1000, qPrintable(QString::number(manager.nextSweepInMs())));
        auto sooner = textClip(QStringLiteral("sooner"), now);
        sooner->setExpiresAt(now.addSecs(100));
        context.insert(sooner);
        context.save();
        QVERIFY2(qAbs(manager.nextSweepInMs() - 100001) < 1000, qPrintable(QString::number(manager.nextSweepInMs())));

        // The timer's sweep, 101 s on: the next wait is for "soon".
        now = now.addSecs(101);
        qbtest::DiagnosticsCapture out;
        manager.checkExpiredItems();
        QCOMPARE(out.lines(), QStringList{QStringLiteral("Expired 1 item(s)")});
        QCOMPARE(store.clips().size(), 2);
        QVERIFY2(qAbs(manager.nextSweepInMs() - 199001) < 1000, qPrintable(QString::number(manager.nextSweepInMs())));

        // Its expiry taken away: nothing is left to wait for.
        soon->setExpiresAt(std::nullopt);
        context.save();
        QCOMPARE(manager.nextSweepInMs(), -1);
        manager.stop();
    }

    // The wait is counted on a timer that stops while the machine sleeps and
    // knows nothing of the clock: a clock set forward, or a wake from
    // suspend, has the manager look again, and a clip already overdue goes
    // at once instead of at the end of the old wait.
    void aClockChangeOrAWakeLooksAgainAtWhatIsDue_data()
    {
        QTest::addColumn<bool>("wake");
        QTest::newRow("clock set an hour forward") << false;
        QTest::newRow("woke after an hour asleep") << true;
    }
    void aClockChangeOrAWakeLooksAgainAtWhatIsDue()
    {
        QFETCH(bool, wake);
        FakeClockWatcher clock;
        ScopedService<ClockWatcher> installed(&clock);
        CaptureStore store;
        QDateTime now(QDate(2025, 3, 1), QTime(12, 0, 0));
        {
            ModelContext context(*store.container);
            auto secret = textClip(QStringLiteral("password: zebra-umbrella-42"), now);
            secret->setMaskMode(QStringLiteral("listAndPreviews"));
            secret->setExpiresAt(now.addSecs(300));
            context.insert(secret);
            context.insert(textClip(QStringLiteral("never expires"), now));
            context.save();
        }
        Clock::setNowFunction([&now] { return now; });
        ExpiryManager manager;
        manager.start(*store.container);
        QVERIFY(qAbs(manager.nextSweepInMs() - 300001) < 1000);

        now = now.addSecs(3600);
        if (wake)
            clock.wake();
        else
            clock.setClock();
        // Within the minute the sweep may take.
        QVERIFY2(manager.nextSweepInMs() >= 0 && manager.nextSweepInMs() <= ExpiryManager::sweepIntervalMs,
                 qPrintable(QString::number(manager.nextSweepInMs())));
        QTRY_COMPARE_WITH_TIMEOUT(store.clips().size(), 1, qbtest::kTryMs);
        QCOMPARE(store.clips().first()->preview(), QStringLiteral("never expires"));
        // The log is emptied of the secret off the main thread.
        QTRY_VERIFY(!store.container->logHoldsDeleted());
        QVERIFY(!store.filesHold("zebra-umbrella-42"));
        manager.stop();
        // Once stopped, neither wakes it.
        clock.setClock();
        clock.wake();
        QCOMPARE(manager.nextSweepInMs(), -1);
    }

    // A secret that no rule handled is captured with an expiry five minutes
    // ahead at most; the manager wakes for it then.
    void aCapturedSecretArmsTheSweep()
    {
        CaptureHarness h;
        ExpiryManager manager;
        manager.start(*h.store.container);
        h.copyText(QStringLiteral("just a note"));
        QCOMPARE(manager.nextSweepInMs(), -1);
        h.copyText(QStringLiteral("password: zebra-umbrella-42"));
        const QList<ClipboardItemPtr> clips = h.store.clips();
        QCOMPARE(clips.size(), 2);
        QVERIFY(clips.first()->expiresAt().has_value());
        const qint64 due = QDateTime::currentDateTime().msecsTo(*clips.first()->expiresAt());
        QVERIFY2(due > 0 && due <= 300000, qPrintable(QString::number(due)));
        QVERIFY2(qAbs(manager.nextSweepInMs() - due) < 2000,
                 qPrintable(QStringLiteral("%1 / %2").arg(manager.nextSweepInMs()).arg(due)));
        manager.stop();
    }
};

QB_TEST(TestExpiryManager)
#include "tst_expiry.moc"
