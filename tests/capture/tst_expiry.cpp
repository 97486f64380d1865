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

    void sweepsRunEveryMinuteNotAtStart()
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
        manager.stop();
        QVERIFY(!manager.isRunning());
    }
};

QB_TEST(TestExpiryManager)
#include "tst_expiry.moc"
