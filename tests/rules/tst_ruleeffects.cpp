#include "TestSupport.h"

#include "RuleEffects.h"
#include "RulesTestSupport.h"
#include "StoreConnection.h"

#include <QTimer>

using namespace rulestest;

namespace {
// Runs the event loop for a while (the deletion is due one second after use).
void waitPastDeletion()
{
    QTest::qWait(RuleEffects::deleteDelayMs + 400);
}
} // namespace

class TestRuleEffects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void markedClipIsDeletedAfterASecond()
    {
        NotificationCounter deleted(NotificationName::expiredItemsDeleted);
        const auto clip = storedClip(QStringLiteral("one-time"), true);
        RuleEffects::itemWasUsed(*clip);
        QTest::qWait(RuleEffects::deleteDelayMs / 2);
        QVERIFY(clipExists(clip->id()));
        QCOMPARE(deleted.count, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!clipExists(clip->id()), 3000);
        QCOMPARE(deleted.count, 1);
    }

    void usedTwiceDeletesAndPostsOnce()
    {
        NotificationCounter deleted(NotificationName::expiredItemsDeleted);
        const auto clip = storedClip(QStringLiteral("twice"), true);
        const auto other = storedClip(QStringLiteral("bystander"), false);
        RuleEffects::itemWasUsed(*clip);
        RuleEffects::itemWasUsed(*clip);
        waitPastDeletion();
        QVERIFY(!clipExists(clip->id()));
        QVERIFY(clipExists(other->id()));
        QCOMPARE(deleted.count, 1);
    }

    void nothingHappens_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("deletedByUser");
        QTest::newRow("unmarked clip") << false << false;
        QTest::newRow("marked clip the user deleted first") << true << true;
    }
    void nothingHappens()
    {
        QFETCH(bool, marked);
        QFETCH(bool, deletedByUser);
        NotificationCounter deleted(NotificationName::expiredItemsDeleted);
        const auto clip = storedClip(QStringLiteral("stays"), marked);
        RuleEffects::itemWasUsed(*clip);
        if (deletedByUser) {
            ModelContext context(container());
            context.remove(context.find<ClipboardItem>(clip->id()));
            context.save();
        }
        waitPastDeletion();
        QCOMPARE(clipExists(clip->id()), !deletedByUser);
        QCOMPARE(deleted.count, 0);
    }

    void failedSaveIsNotReportedAsDone()
    {
        NotificationCounter deleted(NotificationName::expiredItemsDeleted);
        const auto clip = storedClip(QStringLiteral("kept"), true);
        // The store refuses deletions on this connection while the trigger exists.
        container().connection()->exec(
            "CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON ZCLIPBOARDITEM BEGIN SELECT RAISE(ABORT, 'refused'); END");
        RuleEffects::itemWasUsed(*clip);
        waitPastDeletion();
        container().connection()->exec("DROP TRIGGER refuse_delete");
        QVERIFY(clipExists(clip->id()));
        QCOMPARE(deleted.count, 0);
    }
};

QB_TEST(TestRuleEffects)
#include "tst_ruleeffects.moc"
