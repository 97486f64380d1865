#include "TestSupport.h"

#include "ClipboardRule.h"
#include "Dates.h"
#include "RuleBehaviour.h"
#include "RuleModel.h"
#include "RulesEngine.h"
#include "RulesTestSupport.h"
#include "SmartCollection.h"

#include <QSignalSpy>
#include <QTimeZone>

using namespace rulestest;

namespace {

RuleCondition contains(const QString &text)
{
    RuleCondition c = RuleCondition::blank(ConditionField::text);
    c.text = text;
    return c;
}

RuleCondition fromApp(const QString &bundleID)
{
    RuleCondition c = RuleCondition::blank(ConditionField::sourceApp);
    c.apps = {{bundleID, QString()}};
    return c;
}

RuleAction tag(const QString &name)
{
    RuleAction a = RuleAction::blank(RuleActionKind::addTag);
    a.tags = {name};
    return a;
}

RuleAction upper()
{
    RuleAction a = RuleAction::blank(RuleActionKind::changeCase);
    a.transform = QStringLiteral("uppercase");
    return a;
}

RuleAction intoCollection(const QUuid &id)
{
    RuleAction a = RuleAction::blank(RuleActionKind::addToCollection);
    a.collectionID = id;
    return a;
}

class EngineFixture
{
public:
    TempStore store;
    ModelContext setup{*store.container};
    qint64 created = 0;

    ClipboardRulePtr rule(const QString &name, QList<RuleCondition> conditions, QList<RuleAction> actions,
                          qint64 priority = 0, bool matchAll = true, bool enabled = true)
    {
        ClipboardRule::Values v;
        v.name = name;
        v.priority = priority;
        v.isEnabled = enabled;
        v.createdAt = t0.addSecs(created++);
        auto r = std::make_shared<ClipboardRule>(v);
        RuleBehaviour::setConditions(*r, conditions);
        RuleBehaviour::setActions(*r, actions);
        r->setMatchAll(matchAll);
        setup.insert(r);
        setup.save();
        return r;
    }

    SmartCollectionPtr collection(const QString &name)
    {
        auto c = makeCollection(name);
        setup.insert(c);
        setup.save();
        return c;
    }

    RulesOutcome evaluate(ClipboardItem &item)
    {
        ModelContext context(*store.container);
        return RulesEngine().evaluate(item, context);
    }

    qint64 matchCount(const ClipboardRulePtr &r)
    {
        ModelContext context(*store.container);
        return context.find<ClipboardRule>(r->id())->matchCount();
    }
};

} // namespace

class TestRulesEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noEnabledRule()
    {
        EngineFixture f;
        const auto off = f.rule(QStringLiteral("off"), {}, {action(RuleActionKind::dontSave)}, 0, true, false);
        QSignalSpy saved(f.store.container.get(), &ModelContainer::didSave);
        auto item = textClip(QStringLiteral("hello"));
        const RulesOutcome outcome = f.evaluate(*item);
        QVERIFY(outcome.shouldSave);
        QVERIFY(!outcome.handledSensitive);
        QCOMPARE(outcome.matchedRuleCount, 0);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(f.matchCount(off), 0);
    }

    void runOrderAndStatistics()
    {
        EngineFixture f;
        const auto later = f.rule(QStringLiteral("later"), {}, {tag("later")}, 1);
        const auto second = f.rule(QStringLiteral("second"), {}, {tag("second")}, 0);
        const auto off = f.rule(QStringLiteral("off"), {}, {tag("off")}, 0, true, false);
        const auto first = f.rule(QStringLiteral("first"), {}, {tag("first")}, -1);
        const auto miss = f.rule(QStringLiteral("miss"), {contains("absent")}, {tag("miss")}, 0);
        Clock::setNowFunction([] { return t0.addDays(1); });
        auto item = textClip(QStringLiteral("hello"));
        const RulesOutcome outcome = f.evaluate(*item);
        Clock::setNowFunction({});
        QCOMPARE(item->tags(), (QStringList{"first", "second", "later"}));
        QVERIFY(outcome.shouldSave);
        QCOMPARE(outcome.matchedRuleCount, 3);
        QCOMPARE(f.matchCount(first), 1);
        QCOMPARE(f.matchCount(off), 0);
        QCOMPARE(f.matchCount(miss), 0);
        ModelContext context(*f.store.container);
        QCOMPARE(context.find<ClipboardRule>(second->id())->lastMatchedAt(), std::optional<QDateTime>(t0.addDays(1)));
    }

    void equalPrioritiesRunInCreationOrder()
    {
        EngineFixture f;
        f.rule(QStringLiteral("older"), {}, {tag("older")}, 3);
        f.rule(QStringLiteral("newer"), {}, {tag("newer")}, 3);
        auto item = textClip(QStringLiteral("x"));
        f.evaluate(*item);
        QCOMPARE(item->tags(), (QStringList{"older", "newer"}));
    }

    void laterRulesSeeEarlierChanges()
    {
        EngineFixture f;
        f.rule(QStringLiteral("shout"), {}, {upper()}, 0);
        f.rule(QStringLiteral("miss"), {contains("absent")}, {tag("miss")}, 1);
        f.rule(QStringLiteral("find"), {contains("HELLO WORLD")}, {tag("found")}, 2);
        auto item = textClip(QStringLiteral("hello world"));
        const RulesOutcome outcome = f.evaluate(*item);
        QCOMPARE(item->content(), QByteArray("HELLO WORLD"));
        QCOMPARE(item->tags(), QStringList{"found"});
        QCOMPARE(outcome.matchedRuleCount, 2);
    }

    void handledSensitive_data()
    {
        QTest::addColumn<QList<RuleCondition>>("conditions");
        QTest::addColumn<bool>("matchAll");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handled");
        using C = QList<RuleCondition>;
        QTest::newRow("password found") << C{detector(DetectorKind::password)} << true << "password=hunter22" << true;
        QTest::newRow("API key found") << C{detector(DetectorKind::apiKey)} << true << "token=abc123def456" << true;
        QTest::newRow("not an IBAN") << C{detector(DetectorKind::iban, ConditionOp::isNot)} << true << "hello" << false;
        QTest::newRow("card number is no secret here") << C{detector(DetectorKind::creditCard)} << true
                                                       << "4111 1111 1111 1111" << false;
        QTest::newRow("any: the app matched, the key did not")
            << C{detector(DetectorKind::apiKey), fromApp("org.example.editor")} << false << "hello" << false;
        QTest::newRow("any: the password matched")
            << C{detector(DetectorKind::jwt), detector(DetectorKind::password)} << false << "password=hunter22" << true;
    }
    void handledSensitive()
    {
        QFETCH(QList<RuleCondition>, conditions);
        QFETCH(bool, matchAll);
        QFETCH(QString, text);
        QFETCH(bool, handled);
        EngineFixture f;
        f.rule(QStringLiteral("secret"), conditions, {}, 0, matchAll);
        // A later rule drops the clip: what was handled stays handled.
        f.rule(QStringLiteral("drop"), {}, {action(RuleActionKind::dontSave)}, 1);
        auto item = textClip(text);
        item->setSourceAppBundleID(QStringLiteral("org.example.editor"));
        const RulesOutcome outcome = f.evaluate(*item);
        QCOMPARE(outcome.handledSensitive, handled);
        QVERIFY(!outcome.shouldSave);
        QCOMPARE(outcome.matchedRuleCount, 2);
    }

    void dropTakesTheClipOutOfCollections()
    {
        EngineFixture f;
        const auto work = f.collection(QStringLiteral("Work"));
        const auto other = f.collection(QStringLiteral("Other"));
        const auto file = f.rule(QStringLiteral("file"), {}, {intoCollection(work->id())}, 0);
        const auto drop = f.rule(QStringLiteral("drop"), {}, {action(RuleActionKind::dontSave), tag("late")}, 1);
        const auto after = f.rule(QStringLiteral("after"), {}, {tag("after")}, 2);
        auto item = textClip(QStringLiteral("x"));
        QSignalSpy saved(f.store.container.get(), &ModelContainer::didSave);
        const RulesOutcome outcome = f.evaluate(*item);
        QVERIFY(!outcome.shouldSave);
        QCOMPARE(outcome.matchedRuleCount, 2);
        QCOMPARE(saved.count(), 1);
        QVERIFY(item->tags().isEmpty());  // nothing after the drop ran
        QCOMPARE(f.matchCount(file), 1);
        QCOMPARE(f.matchCount(drop), 1);
        QCOMPARE(f.matchCount(after), 0);
        ModelContext context(*f.store.container);
        QVERIFY(!context.find<SmartCollection>(work->id())->manualItemIDs());
        QVERIFY(!context.find<SmartCollection>(other->id())->manualItemIDs());
    }

    void collectionMembershipIsSaved()
    {
        EngineFixture f;
        const auto work = f.collection(QStringLiteral("Work"));
        f.rule(QStringLiteral("file"), {}, {intoCollection(work->id())}, 0);
        auto item = textClip(QStringLiteral("x"));
        QVERIFY(f.evaluate(*item).shouldSave);
        ModelContext context(*f.store.container);
        QCOMPARE(context.find<SmartCollection>(work->id())->manualItemIDs(), std::optional<QList<QUuid>>({item->id()}));
    }

    void unreadableRuleFallsBackToItsLegacyForm()
    {
        EngineFixture f;
        const auto broken = f.rule(QStringLiteral("broken"), {}, {}, 0);
        broken->setConditionsData(QByteArray("not json"));
        broken->setContentPattern(QStringLiteral("^\\d+$"));
        broken->setActionsData(QByteArray("{}"));
        broken->setActionType(QStringLiteral("autoPin"));
        f.setup.save();
        auto digits = textClip(QStringLiteral("12345"));
        QCOMPARE(f.evaluate(*digits).matchedRuleCount, 1);
        QVERIFY(digits->isPinned());
        auto words = textClip(QStringLiteral("abc"));
        QCOMPARE(f.evaluate(*words).matchedRuleCount, 0);
    }
};

QB_TEST(TestRulesEngine)
#include "tst_rulesengine.moc"
