#include "TestSupport.h"

#include "RulePreset.h"
#include "RuleSummary.h"
#include "RulesTestSupport.h"

using namespace rulestest;

namespace {

RuleCondition appsNamed(ConditionOp op, const QStringList &names)
{
    RuleCondition c = RuleCondition::blank(ConditionField::sourceApp);
    c.op = op;
    for (const QString &n : names)
        c.apps.append({QStringLiteral("id.") + n, n});
    return c;
}

RuleAction addTags(const QStringList &tags)
{
    RuleAction a = action(RuleActionKind::addTag);
    a.tags = tags;
    return a;
}

RuleAction collection(const std::optional<QString> &name)
{
    RuleAction a = action(RuleActionKind::addToCollection);
    a.collectionName = name;
    return a;
}

} // namespace

class TestRuleSummary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void summaryLine_data()
    {
        QTest::addColumn<QList<RuleCondition>>("conditions");
        QTest::addColumn<bool>("matchAll");
        QTest::addColumn<QList<RuleAction>>("actions");
        QTest::addColumn<QString>("summary");
        using C = QList<RuleCondition>;
        using A = QList<RuleAction>;
        using Op = ConditionOp;
        using F = ConditionField;

        QTest::newRow("nothing") << C{} << true << A{} << "Every new copy";
        QTest::newRow("pin") << C{} << true << A{action(RuleActionKind::pin)} << "Every new copy → Pin";
        QTest::newRow("one detector") << C{detector(DetectorKind::apiKey)} << true << A{} << "When API key detected";
        QTest::newRow("one negated detector")
            << C{detector(DetectorKind::apiKey, Op::isNot)} << true << A{} << "When not API key";
        QTest::newRow("two detectors")
            << C{detector(DetectorKind::password), detector(DetectorKind::apiKey)} << true << A{}
            << "When Password and API key detected";
        QTest::newRow("detector and negated detector")
            << C{detector(DetectorKind::password), detector(DetectorKind::apiKey, Op::isNot)} << true << A{}
            << "When Password detected and not API key";
        QTest::newRow("any detector with actions")
            << C{detector(DetectorKind::apiKey), detector(DetectorKind::jwt)} << false
            << A{addTags({"api-key"}), action(RuleActionKind::mask), expire(1, ExpiryUnit::days)}
            << "When API key or JWT detected → Tag “api-key”, Mask, Expire after 1 day";
        QTest::newRow("content without a detector")
            << C{[] { RuleCondition c = detector(DetectorKind::email); c.detector.reset(); return c; }()} << true
            << A{} << "When content detected";
        QTest::newRow("two detectors, one without a name")
            << C{detector(DetectorKind::email), [] { RuleCondition c = detector(DetectorKind::email); c.detector.reset(); return c; }()}
            << false << A{} << "When Email detected or content detected";
        QTest::newRow("patterns and text")
            << C{cond(F::text, Op::matches, "^a"), cond(F::text, Op::notContains, "b")} << false << A{}
            << "When text matches ^a or text lacks “b”";
        QTest::newRow("text operators")
            << C{cond(F::text, Op::notMatches, "\\d+"), cond(F::text, Op::between, "x"),
                 cond(F::text, Op::contains, "")}
            << true << A{} << "When text doesn't match \\d+ and text contains “x” and text contains “”";
        QTest::newRow("length not") << C{cond(F::length, Op::notBetween, {}, 8, 64)} << true << A{}
                                    << "When length not 8–64";
        QTest::newRow("length reversed stays") << C{cond(F::length, Op::between, {}, 64, 8)} << true << A{}
                                               << "When length 64–8";
        QTest::newRow("time not") << C{cond(F::time, Op::notBetween, {}, 22, 6)} << true << A{}
                                  << "When not between 22:00–6:00";
        QTest::newRow("size") << C{cond(F::size, Op::between, {}, 0, 1024)} << true << A{}
                              << "When size 0–1024 KB";
        QTest::newRow("size negative bound") << C{cond(F::size, Op::notBetween, {}, -5, 10)} << true << A{}
                                             << "When size not -5–10 KB";
        QTest::newRow("three apps") << C{appsNamed(Op::is, {"Safari", "Mail", "Notes"})} << true << A{}
                                    << "When app is Safari +2";
        QTest::newRow("two apps not") << C{appsNamed(Op::isNot, {"Safari", "Mail"})} << true << A{}
                                      << "When app is not Safari or Mail";
        QTest::newRow("no apps") << C{appsNamed(Op::is, {})} << true << A{} << "When app is …";
        QTest::newRow("one nameless app") << C{appsNamed(Op::is, {""})} << true << A{} << "When app is …";
        QTest::newRow("empty site") << C{cond(F::website, Op::is, "")} << true << A{} << "When site is …";
        QTest::newRow("site as typed") << C{cond(F::website, Op::isNot, "https://WWW.Example.com/")} << true
                                       << A{} << "When site is not https://WWW.Example.com/";
        QTest::newRow("rich text") << C{contentType(Op::is, "richText")} << true
                                   << A{action(RuleActionKind::stripFormatting)}
                                   << "When type is Rich Text → Strip formatting";
        QTest::newRow("unknown type shown raw") << C{contentType(Op::isNot, "movie")} << true << A{}
                                                << "When type is not movie";
        QTest::newRow("expire a day") << C{} << true << A{expire(1, ExpiryUnit::days)}
                                      << "Every new copy → Expire after 1 day";
        QTest::newRow("expire zero counts as one") << C{} << true << A{expire(0, ExpiryUnit::minutes)}
                                                   << "Every new copy → Expire after 1 minute";
        QTest::newRow("expire negative hours") << C{} << true << A{expire(-3, ExpiryUnit::hours)}
                                               << "Every new copy → Expire after 1 hour";
        QTest::newRow("expire ten minutes") << C{} << true << A{expire(10, ExpiryUnit::minutes)}
                                            << "Every new copy → Expire after 10 minutes";
        QTest::newRow("empty tag and nameless collection")
            << C{} << true << A{addTags({""}), collection(std::nullopt)} << "Every new copy → Tag “”, Add to collection";
        QTest::newRow("tags and named collection")
            << C{} << true << A{addTags({}), addTags({"a", "b"}), collection(QStringLiteral("Work"))}
            << "Every new copy → Tag, Tag “a”, “b”, Add to “Work”";
        QTest::newRow("unknown transform") << C{} << true << A{transform(RuleActionKind::transform, "nope")}
                                           << "Every new copy → Transform";
        QTest::newRow("transforms by display name")
            << C{} << true
            << A{transform(RuleActionKind::changeCase, "snakeCase"), transform(RuleActionKind::transform, "jsonFormat"),
                 transform(RuleActionKind::changeCase, std::nullopt)}
            << "Every new copy → snake_case, JSON Format, Transform";
        QTest::newRow("flag actions")
            << C{} << true
            << A{action(RuleActionKind::deleteAfterPaste), action(RuleActionKind::dontSave),
                 action(RuleActionKind::excludeFromSync), action(RuleActionKind::hideFromPopover),
                 action(RuleActionKind::trimWhitespace), action(RuleActionKind::stripTracking)}
            << "Every new copy → Delete after paste, Don't save, Local only, Hide from tray, Trim whitespace, "
               "Strip tracking";
    }
    void summaryLine()
    {
        QFETCH(QList<RuleCondition>, conditions);
        QFETCH(bool, matchAll);
        QFETCH(QList<RuleAction>, actions);
        QFETCH(QString, summary);
        QCOMPARE(RuleSummary::text(conditions, matchAll, actions), summary);
    }
};

class TestRulePresets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table()
    {
        QStringList ids;
        for (const RulePreset &p : RulePreset::all())
            ids << p.id;
        QCOMPARE(ids, (QStringList{"password", "apiKey", "creditCard", "oneTimeCode", "email", "phone", "iban",
                                   "trackingURL", "infra"}));
        const RulePreset &infra = RulePreset::all().at(8);
        QCOMPARE(infra.title, QStringLiteral("Private IP or SSH key"));
        QCOMPARE(infra.ruleName, QStringLiteral("Private IPs and SSH keys"));
        QCOMPARE(infra.subtitle, QStringLiteral("Tag “infra”, local only"));
        QCOMPARE(infra.symbol, DetectorGlyph::symbol("terminal"));
        QCOMPARE(infra.tint, RuleTint::gray);
        QVERIFY(!infra.matchAll);
        QVERIFY(RulePreset::all().at(0).symbol.isPassword());
        QCOMPARE(RulePreset::all().at(2).subtitle, QStringLiteral("Mask, expire in 10 min"));
    }

    void summaries_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("summary");
        QTest::newRow("password") << "password" << "When Password detected → Tag “password”, Expire after 2 days, Mask";
        QTest::newRow("apiKey") << "apiKey" << "When API key or JWT detected → Tag “api-key”, Mask, Expire after 1 day";
        QTest::newRow("creditCard") << "creditCard" << "When Credit card detected → Mask, Expire after 10 minutes";
        QTest::newRow("oneTimeCode") << "oneTimeCode" << "When One-time code detected → Expire after 5 minutes";
        QTest::newRow("email") << "email" << "When Email detected → Tag “email”";
        QTest::newRow("phone") << "phone" << "When Phone number detected → Tag “phone”";
        QTest::newRow("iban") << "iban" << "When IBAN detected → Tag “iban”, Mask";
        QTest::newRow("trackingURL") << "trackingURL" << "When Tracking URL detected → Strip tracking";
        QTest::newRow("infra") << "infra" << "When Private IP or Private key detected → Tag “infra”, Local only";
    }
    void summaries()
    {
        QFETCH(QString, id);
        QFETCH(QString, summary);
        const auto p = RulePreset::preset(id);
        QVERIFY(p);
        QCOMPARE(RuleSummary::text(p->conditions(), p->matchAll, p->actions()), summary);
    }

    void lookup_data()
    {
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<int>("index");
        QTest::newRow("apiKey") << std::optional<QString>("apiKey") << 1;
        QTest::newRow("infra") << std::optional<QString>("infra") << 8;
        QTest::newRow("capitals") << std::optional<QString>("APIKEY") << -1;
        QTest::newRow("empty") << std::optional<QString>("") << -1;
        QTest::newRow("none") << std::optional<QString>() << -1;
    }
    void lookup()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(int, index);
        const auto p = RulePreset::preset(id);
        QCOMPARE(p ? RulePreset::all().indexOf(*p) : -1, index);
    }

    void listsAreFreshOnEveryCall()
    {
        const RulePreset &password = RulePreset::all().constFirst();
        QList<RuleCondition> a = password.conditions();
        QList<RuleCondition> b = password.conditions();
        QCOMPARE(a.size(), 1);
        QVERIFY(a[0].id != b[0].id);
        b[0].id = a[0].id;
        QCOMPARE(a, b);
        QCOMPARE(a[0].field, ConditionField::content);
        QCOMPARE(a[0].op, ConditionOp::is);
        QVERIFY(a[0].text.isEmpty() && a[0].contentType.isEmpty() && a[0].min == 0 && a[0].max == 0);

        const QList<RuleAction> x = password.actions();
        const QList<RuleAction> y = password.actions();
        QVERIFY(x[0].id != y[0].id && x[1].id != y[1].id);
        QVERIFY(!x[0].id.isNull());
        // Decoded-action defaults except the values given.
        QCOMPARE(x[2].kind, RuleActionKind::mask);
        QCOMPARE(x[2].unit, ExpiryUnit::minutes);
        QCOMPARE(x[1].amount, 2);
        QCOMPARE(x[1].unit, ExpiryUnit::days);
    }
};

QB_TEST(TestRuleSummary)
QB_TEST(TestRulePresets)
#include "tst_rulesummary.moc"
