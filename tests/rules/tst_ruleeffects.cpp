#include "TestSupport.h"

#include "RuleEffects.h"
#include "RulesTestSupport.h"
#include "StoreConnection.h"

#include <QTimer>

using namespace rulestest;

namespace {
// Runs the events until a deletion asked for by a use before the call has
// run (it is due RuleEffects::deleteDelayMs after the use).
bool waitPastDeletion()
{
    return qbtest::timersStartedBeforeHaveRun(RuleEffects::deleteDelayMs);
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
        // Read just before the deletion is due: the clip is still there, no
        // deletion announced (1 + 2 × announcements).
        qbtest::ReadLater early(RuleEffects::deleteDelayMs - 1, [&] { return int(clipExists(clip->id())) + 2 * deleted.count; });
        RuleEffects::itemWasUsed(*clip);
        QCOMPARE(early.value(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!clipExists(clip->id()), qbtest::kTryMs);
        QCOMPARE(deleted.count, 1);
    }

    void usedTwiceDeletesAndPostsOnce()
    {
        NotificationCounter deleted(NotificationName::expiredItemsDeleted);
        const auto clip = storedClip(QStringLiteral("twice"), true);
        const auto other = storedClip(QStringLiteral("bystander"), false);
        RuleEffects::itemWasUsed(*clip);
        RuleEffects::itemWasUsed(*clip);
        QVERIFY(waitPastDeletion());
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
        QVERIFY(waitPastDeletion());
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
        QVERIFY(waitPastDeletion());
        container().connection()->exec("DROP TRIGGER refuse_delete");
        QVERIFY(clipExists(clip->id()));
        QCOMPARE(deleted.count, 0);
    }
};

QB_TEST(TestRuleEffects)
#include "tst_ruleeffects.moc"
