#include "TestSupport.h"

#include "ClipboardRule.h"
#include "Fakes.h"
#include "RuleBehaviour.h"
#include "RuleModel.h"
#include "RulesMigration.h"
#include "RulesTestSupport.h"

#include <QSignalSpy>
#include <QTimeZone>

using namespace rulestest;

namespace {

// A rule stored with this priority and creation time; legacy unless lists are given.
ClipboardRulePtr addRule(ModelContext &context, const QString &name, qint64 priority, const QDateTime &createdAt,
                         bool legacy, bool enabled = true)
{
    ClipboardRule::Values v;
    v.name = name;
    v.priority = priority;
    v.createdAt = createdAt;
    v.isEnabled = enabled;
    v.actionType = QStringLiteral("autoPin");
    v.contentPattern = QStringLiteral("^x");
    auto rule = std::make_shared<ClipboardRule>(v);
    if (!legacy) {
        RuleBehaviour::setConditions(*rule, {});
        RuleBehaviour::setActions(*rule, {});
    }
    rule->setMatchAll(false);
    context.insert(rule);
    return rule;
}

QStringList runOrder(ModelContainer &container)
{
    ModelContext context(container);
    FetchDescriptor<ClipboardRule> d;
    d.sortBy = {ClipboardRule::Fields::priority};
    QStringList out;
    for (const auto &r : context.fetch(d))
        out << QStringLiteral("%1:%2").arg(r->name()).arg(r->priority());
    return out;
}

} // namespace

class TestRulesMigration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void renumbersInRunOrder()
    {
        TempStore store;
        {
            ModelContext context(*store.container);
            addRule(context, QStringLiteral("late"), 9, t0, false);
            addRule(context, QStringLiteral("second five"), 5, t0.addSecs(10), false);
            addRule(context, QStringLiteral("first five"), 5, t0, false);
            context.save();
        }
        QSignalSpy saved(store.container.get(), &ModelContainer::didSave);
        RulesMigration::run(*store.container);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(runOrder(*store.container), (QStringList{"first five:0", "second five:1", "late:2"}));

        RulesMigration::run(*store.container);  // numbered and converted: nothing to save
        QCOMPARE(saved.count(), 1);
    }

    void convertsLegacyRulesEnabledOrNot()
    {
        TempStore store;
        QUuid disabled;
        {
            ModelContext context(*store.container);
            addRule(context, QStringLiteral("a"), 0, t0, false);
            disabled = addRule(context, QStringLiteral("b"), 1, t0, true, false)->id();
            context.save();
        }
        QSignalSpy saved(store.container.get(), &ModelContainer::didSave);
        RulesMigration::run(*store.container);
        QCOMPARE(saved.count(), 1);
        ModelContext context(*store.container);
        const auto rule = context.find<ClipboardRule>(disabled);
        QVERIFY(!rule->isLegacy());
        QVERIFY(rule->matchAll());
        QVERIFY(!rule->isEnabled());
        QCOMPARE(RuleBehaviour::conditions(*rule).size(), 1);
        QCOMPARE(RuleBehaviour::conditions(*rule)[0].text, QStringLiteral("^x"));
        QCOMPARE(RuleBehaviour::actions(*rule).size(), 1);
        QCOMPARE(RuleBehaviour::actions(*rule)[0].kind, RuleActionKind::pin);
        QCOMPARE(rule->priority(), 1);
    }

    // The application of an older rule is named as the workspace names it,
    // without a trailing bundle suffix.
    void appNameLosesOnlyATrailingBundleSuffix_data()
    {
        QTest::addColumn<QString>("installed");  // null: not installed
        QTest::addColumn<QString>("name");
        QTest::newRow("trailing suffix") << "Text Editor.app" << "Text Editor";
        QTest::newRow("no suffix") << "Text Editor" << "Text Editor";
        QTest::newRow("suffix inside the name") << "My.application Builder" << "My.application Builder";
        QTest::newRow("suffix inside and at the end") << "Notes.app Helper.app" << "Notes.app Helper";
        QTest::newRow("suffix twice at the end") << "Mail.app.app" << "Mail.app";
        QTest::newRow("longer extension") << "Tools.apps" << "Tools.apps";
        QTest::newRow("other letter case") << "Viewer.APP" << "Viewer.APP";
        QTest::newRow("only the suffix: the id stands") << ".app" << "org.example.Editor";
        QTest::newRow("not installed: the id stands") << QString() << "org.example.Editor";
    }
    void appNameLosesOnlyATrailingBundleSuffix()
    {
        QFETCH(QString, installed);
        QFETCH(QString, name);
        FakeWorkspace workspace;
        if (!installed.isNull())
            workspace.appNames = {{QStringLiteral("org.example.Editor"), installed}};
        ScopedService<Workspace> scoped(&workspace);
        TempStore store;
        QUuid id;
        {
            ModelContext context(*store.container);
            ClipboardRulePtr rule = addRule(context, QStringLiteral("app"), 0, t0, true);
            rule->setSourceAppBundleID(QStringLiteral("org.example.Editor"));
            id = rule->id();
            context.save();
        }
        RulesMigration::run(*store.container);
        ModelContext context(*store.container);
        const auto rule = context.find<ClipboardRule>(id);
        QVERIFY(!rule->isLegacy());
        const QList<RuleCondition> conditions = RuleBehaviour::conditions(*rule);
        QVERIFY(!conditions.isEmpty());
        QCOMPARE(conditions[0].field, ConditionField::sourceApp);
        QCOMPARE(conditions[0].apps, (QList<RuleAppRef>{{"org.example.Editor", name}}));
    }

    void emptyStoreChangesNothing()
    {
        TempStore store;
        QSignalSpy saved(store.container.get(), &ModelContainer::didSave);
        RulesMigration::run(*store.container);
        QCOMPARE(saved.count(), 0);
    }
};

QB_TEST(TestRulesMigration)
#include "tst_rulesmigration.moc"
