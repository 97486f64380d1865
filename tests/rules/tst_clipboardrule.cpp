#include "TestSupport.h"

#include "ClipboardRule.h"
#include "Dates.h"
#include "Fakes.h"
#include "RuleBehaviour.h"
#include "RulesTestSupport.h"
#include "RuleSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using namespace rulestest;

namespace {

ClipboardRulePtr legacyRule(const std::optional<QString> &app, const std::optional<QString> &type,
                            const std::optional<QString> &pattern, const QString &actionType,
                            const std::optional<QString> &actionValue)
{
    ClipboardRule::Values v;
    v.name = QStringLiteral("Old rule");
    v.sourceAppBundleID = app;
    v.contentTypeRaw = type;
    v.contentPattern = pattern;
    v.actionType = actionType;
    v.actionValue = actionValue;
    return std::make_shared<ClipboardRule>(v);
}

QString summaryOf(const ClipboardRule &rule)
{
    return RuleSummary::text(RuleBehaviour::conditions(rule), rule.matchAll(), RuleBehaviour::actions(rule));
}

} // namespace

class TestClipboardRule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_workspace.appNames = {{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor.app")}};
    }

    void legacyDerivation_data()
    {
        using O = std::optional<QString>;
        QTest::addColumn<O>("app");
        QTest::addColumn<O>("type");
        QTest::addColumn<O>("pattern");
        QTest::addColumn<QString>("actionType");
        QTest::addColumn<O>("actionValue");
        QTest::addColumn<QString>("summary");
        const O none;

        QTest::newRow("all three conditions in order")
            << O("org.gnome.TextEditor") << O("image") << O("^a") << "autoPin" << none
            << "When app is Text Editor and type is Image and text matches ^a → Pin";
        QTest::newRow("app not installed: its id stands as the name")
            << O("com.example.gone") << none << none << "ignore" << none << "When app is com.example.gone → Don't save";
        QTest::newRow("empty legacy fields give nothing") << O("") << O("") << O("") << "autoTag" << O("")
                                                          << "Every new copy";
        QTest::newRow("type kept as written") << none << O("movie") << none << "unknown" << O("x") << "When type is movie";
        QTest::newRow("tag of blanks") << none << none << none << "autoTag" << O("  ") << "Every new copy → Tag “  ”";
        QTest::newRow("tag not split") << none << none << none << "autoTag" << O("a, b") << "Every new copy → Tag “a, b”";
        QTest::newRow("tag without value") << none << none << none << "autoTag" << none << "Every new copy";
        QTest::newRow("expire 30") << none << none << none << "autoExpire" << O("30") << "Every new copy → Expire after 30 minutes";
        QTest::newRow("expire leading blank") << none << none << none << "autoExpire" << O(" 30") << "Every new copy";
        QTest::newRow("expire leading tab") << none << none << none << "autoExpire" << O("\t30") << "Every new copy";
        QTest::newRow("expire trailing blank") << none << none << none << "autoExpire" << O("30 ") << "Every new copy";
        QTest::newRow("expire exponent") << none << none << none << "autoExpire" << O("1e2") << "Every new copy → Expire after 100 minutes";
        QTest::newRow("expire fraction") << none << none << none << "autoExpire" << O("2.9") << "Every new copy → Expire after 2 minutes";
        QTest::newRow("expire plus sign") << none << none << none << "autoExpire" << O("+7") << "Every new copy → Expire after 7 minutes";
        QTest::newRow("expire hexadecimal") << none << none << none << "autoExpire" << O("0x10") << "Every new copy → Expire after 16 minutes";
        QTest::newRow("expire negative") << none << none << none << "autoExpire" << O("-5") << "Every new copy";
        QTest::newRow("expire zero") << none << none << none << "autoExpire" << O("0") << "Every new copy";
        QTest::newRow("expire half") << none << none << none << "autoExpire" << O("0.5") << "Every new copy";
        QTest::newRow("expire letters") << none << none << none << "autoExpire" << O("ten") << "Every new copy";
        QTest::newRow("expire empty") << none << none << none << "autoExpire" << O("") << "Every new copy";
        QTest::newRow("expire not a number") << none << none << none << "autoExpire" << O("nan") << "Every new copy";
        QTest::newRow("expire infinite is the largest amount")
            << none << none << none << "autoExpire" << O("inf") << "Every new copy → Expire after 9223372036854775807 minutes";
        QTest::newRow("expire beyond 64 bits is the largest amount")
            << none << none << none << "autoExpire" << O("1e300") << "Every new copy → Expire after 9223372036854775807 minutes";
        QTest::newRow("transform to title case") << none << none << none << "autoTransform" << O("titleCase")
                                                 << "Every new copy → Title Case";
        QTest::newRow("transform base64") << none << none << none << "autoTransform" << O("base64Encode")
                                          << "Every new copy → Base64 Encode";
        QTest::newRow("transform strip formatting") << none << none << none << "autoTransform" << O("stripFormatting")
                                                    << "Every new copy → Strip formatting";
        QTest::newRow("transform trim") << none << none << none << "autoTransform" << O("trimWhitespace")
                                        << "Every new copy → Trim whitespace";
        QTest::newRow("transform unknown") << none << none << none << "autoTransform" << O("TitleCase") << "Every new copy";
    }
    void legacyDerivation()
    {
        using O = std::optional<QString>;
        QFETCH(O, app);
        QFETCH(O, type);
        QFETCH(O, pattern);
        QFETCH(QString, actionType);
        QFETCH(O, actionValue);
        QFETCH(QString, summary);
        ScopedService<Workspace> workspace(&m_workspace);
        const auto rule = legacyRule(app, type, pattern, actionType, actionValue);
        QVERIFY(rule->isLegacy());
        QCOMPARE(summaryOf(*rule), summary);
        for (const RuleAction &a : RuleBehaviour::actions(*rule)) {
            QVERIFY(!a.id.isNull());
            QCOMPARE(a.unit, ExpiryUnit::minutes);
        }
        QVERIFY(!rule->conditionsData() && !rule->actionsData());  // reading writes nothing back
    }

    void legacyListKinds()
    {
        ScopedService<Workspace> workspace(&m_workspace);
        auto rule = legacyRule(QStringLiteral("org.gnome.TextEditor"), {}, {}, QStringLiteral("autoTransform"),
                               QStringLiteral("titleCase"));
        const QList<RuleCondition> conditions = RuleBehaviour::conditions(*rule);
        QCOMPARE(conditions.size(), 1);
        QCOMPARE(conditions[0].apps, (QList<RuleAppRef>{{"org.gnome.TextEditor", "Text Editor"}}));
        QVERIFY(conditions[0].id != RuleBehaviour::conditions(*rule)[0].id);  // fresh ids on every read
        const QList<RuleAction> actions = RuleBehaviour::actions(*rule);
        QCOMPARE(actions[0].kind, RuleActionKind::changeCase);
        QCOMPARE(actions[0].transform, std::optional<QString>("titleCase"));
    }

    void migrationWritesOnlyTheMissingList()
    {
        ScopedService<Workspace> workspace(&m_workspace);
        auto rule = legacyRule(QStringLiteral("com.example.a"), QStringLiteral("link"), QStringLiteral("x+"),
                               QStringLiteral("autoPin"), {});
        const QList<RuleAction> actions{RuleAction::blank(RuleActionKind::mask)};
        RuleBehaviour::setActions(*rule, actions);
        rule->setMatchAll(false);
        QVERIFY(rule->isLegacy());
        QCOMPARE(RuleBehaviour::actions(*rule), actions);
        QCOMPARE(RuleBehaviour::conditions(*rule).size(), 3);

        QVERIFY(RuleBehaviour::migrateLegacyIfNeeded(*rule));
        QVERIFY(!rule->isLegacy());
        QVERIFY(rule->matchAll());
        QCOMPARE(RuleBehaviour::actions(*rule), actions);
        const QList<RuleCondition> stored = RuleBehaviour::conditions(*rule);
        QCOMPARE(stored, RuleBehaviour::conditions(*rule));  // now decoded, same ids each read
        QCOMPARE(stored[0].field, ConditionField::sourceApp);
        QCOMPARE(stored[1].field, ConditionField::contentType);
        QCOMPARE(stored[2].field, ConditionField::text);
        QCOMPARE(stored[2].op, ConditionOp::matches);
        QVERIFY(!RuleBehaviour::migrateLegacyIfNeeded(*rule));
        // The legacy fields stay as they were.
        QCOMPARE(rule->sourceAppBundleID(), std::optional<QString>("com.example.a"));
    }

    void unreadableListFallsBackWithoutBeingLegacy()
    {
        auto rule = legacyRule({}, {}, QStringLiteral("^a"), QStringLiteral("autoPin"), {});
        rule->setConditionsData(QByteArray("{not json"));
        rule->setActionsData(QByteArray("[1]"));
        QVERIFY(!rule->isLegacy());
        QCOMPARE(summaryOf(*rule), QStringLiteral("When text matches ^a → Pin"));
        QVERIFY(!RuleBehaviour::migrateLegacyIfNeeded(*rule));
        QCOMPARE(rule->conditionsData(), std::optional<QByteArray>("{not json"));

        rule->setConditionsData(QByteArray("[]"));  // an empty list is a list
        QCOMPARE(summaryOf(*rule), QStringLiteral("Every new copy → Pin"));
    }

    void newRecordDefaults()
    {
        const ClipboardRule rule;
        QVERIFY(rule.matchAll());
        QVERIFY(rule.isEnabled());
        QCOMPARE(rule.matchCount(), 0);
        QVERIFY(!rule.lastMatchedAt() && !rule.recentMatchesData() && !rule.presetID());
        QCOMPARE(RuleBehaviour::matchesLast7Days(rule), 0);
        QVERIFY(rule.isLegacy());
        QCOMPARE(rule.actionType(), QStringLiteral("autoTag"));
    }

    void recentMatchesAreSecondsSince2001()
    {
        ClipboardRule rule;
        const QDateTime at = QDateTime(QDate(2001, 1, 1), QTime(0, 1, 30), QTimeZone::utc()).addMSecs(250);
        RuleBehaviour::recordMatch(rule, at);
        QCOMPARE(QJsonDocument::fromJson(*rule.recentMatchesData()).array(), (QJsonArray{90.25}));
        QCOMPARE(rule.lastMatchedAt(), std::optional<QDateTime>(at));
        QCOMPARE(rule.matchCount(), 1);
    }

    void recentMatchesKeepTheNewest2000()
    {
        ClipboardRule rule;
        for (int i = 0; i <= 2000; ++i)
            RuleBehaviour::recordMatch(rule, t0.addMSecs(i * 20));  // 2001 matches within one minute
        QCOMPARE(rule.matchCount(), 2001);
        const QJsonArray recent = QJsonDocument::fromJson(*rule.recentMatchesData()).array();
        QCOMPARE(recent.size(), 2000);
        QCOMPARE(recent.first().toDouble(), Dates::toReferenceSeconds(t0.addMSecs(20)));
        QCOMPARE(recent.last().toDouble(), Dates::toReferenceSeconds(t0.addMSecs(40000)));

        RuleBehaviour::recordMatch(rule, t0.addDays(8));
        QCOMPARE(QJsonDocument::fromJson(*rule.recentMatchesData()).array(),
                 (QJsonArray{Dates::toReferenceSeconds(t0.addDays(8))}));
        QCOMPARE(rule.matchCount(), 2002);
    }

    void matchesInTheLastSevenDays_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("count");
        const double now = Dates::toReferenceSeconds(t0);
        const auto list = [](std::initializer_list<double> s) {
            QJsonArray a;
            for (double d : s)
                a.append(d);
            return QJsonDocument(a).toJson(QJsonDocument::Compact);
        };
        QTest::newRow("none") << QByteArray() << 0LL;
        QTest::newRow("exactly seven days old is out") << list({now - 604800, now - 604799, now}) << 2LL;
        QTest::newRow("future counts") << list({now + 5}) << 1LL;
        QTest::newRow("unreadable") << QByteArray("[1, \"x\"]") << 0LL;
        QTest::newRow("not a list") << QByteArray("{}") << 0LL;
    }
    void matchesInTheLastSevenDays()
    {
        QFETCH(QByteArray, data);
        QFETCH(qint64, count);
        Clock::setNowFunction([] { return t0; });
        ClipboardRule rule;
        if (!data.isNull())
            rule.setRecentMatchesData(data);
        QCOMPARE(RuleBehaviour::matchesLast7Days(rule), count);
        Clock::setNowFunction({});
    }

    void unreadableRecentMatchesAreReplaced()
    {
        ClipboardRule rule;
        rule.setRecentMatchesData(QByteArray("garbage"));
        rule.setMatchCount(5);
        RuleBehaviour::recordMatch(rule, t0);
        QCOMPARE(QJsonDocument::fromJson(*rule.recentMatchesData()).array().size(), 1);
        QCOMPARE(rule.matchCount(), 6);
    }

    void storedAndReadBack()
    {
        ModelContext context(container());
        auto rule = std::make_shared<ClipboardRule>(ClipboardRule::Values{
            QUuid::createUuid(), QStringLiteral("Stored"), false, 7, t0, QStringLiteral("com.a"), {}, {},
            QStringLiteral("autoTag"), {}});
        RuleCondition c = RuleCondition::blank(ConditionField::website);
        c.text = QStringLiteral("example.com");
        RuleBehaviour::setConditions(*rule, {c});
        RuleBehaviour::setActions(*rule, {RuleAction::blank(RuleActionKind::expire)});
        rule->setPresetID(QStringLiteral("password"));
        rule->setMatchAll(false);
        RuleBehaviour::recordMatch(*rule, t0);
        context.insert(rule);
        context.save();

        ModelContext other(container());
        const auto back = other.find<ClipboardRule>(rule->id());
        QVERIFY(back && back.get() != rule.get());
        QCOMPARE(back->name(), QStringLiteral("Stored"));
        QVERIFY(!back->isEnabled());
        QCOMPARE(back->priority(), 7);
        QCOMPARE(back->createdAt(), t0);
        QCOMPARE(RuleBehaviour::conditions(*back), QList<RuleCondition>{c});
        QCOMPARE(RuleBehaviour::actions(*back), RuleBehaviour::actions(*rule));
        QVERIFY(!back->matchAll());
        QCOMPARE(back->presetID(), std::optional<QString>("password"));
        QCOMPARE(back->matchCount(), 1);
        QCOMPARE(back->lastMatchedAt(), std::optional<QDateTime>(t0));
        QCOMPARE(back->recentMatchesData(), rule->recentMatchesData());
        QCOMPARE(back->sourceAppBundleID(), std::optional<QString>("com.a"));
        QVERIFY(!back->contentTypeRaw());
    }

private:
    FakeWorkspace m_workspace;
};

QB_TEST(TestClipboardRule)
#include "tst_clipboardrule.moc"
