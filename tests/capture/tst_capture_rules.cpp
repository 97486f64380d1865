#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "ClipboardRule.h"
#include "Dates.h"
#include "NotificationCenter.h"
#include "RuleBehaviour.h"
#include "RuleModel.h"

using namespace capturetest;

namespace {

RuleCondition passwordCondition()
{
    RuleCondition c = RuleCondition::blank(ConditionField::content);
    c.op = ConditionOp::is;
    c.detector = DetectorKind::password;
    return c;
}

RuleCondition textContains(const QString &text)
{
    RuleCondition c = RuleCondition::blank(ConditionField::text);
    c.op = ConditionOp::contains;
    c.text = text;
    return c;
}

RuleAction expireAfter(qint64 amount, ExpiryUnit unit)
{
    RuleAction a = RuleAction::blank(RuleActionKind::expire);
    a.amount = amount;
    a.unit = unit;
    return a;
}

void addRule(ModelContainer &container, const RuleCondition &condition, const RuleAction &action)
{
    ModelContext context(container);
    auto rule = std::make_shared<ClipboardRule>(ClipboardRule::Values{});
    rule->setName(QStringLiteral("test rule"));
    RuleBehaviour::setConditions(*rule, {condition});
    RuleBehaviour::setActions(*rule, {action});
    context.insert(rule);
    context.save();
}

} // namespace

// Rules take part in a capture: what they handle is not masked again, and
// what they drop leaves no trace.
class TestCaptureWithRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rulesAndAutomaticMasking_data()
    {
        QTest::addColumn<RuleCondition>("condition");
        QTest::addColumn<RuleAction>("action");
        QTest::addColumn<qint64>("expiresIn");  // seconds after the capture
        QTest::addColumn<bool>("autoMasked");
        QTest::newRow("a password rule's own expiry stands")
            << passwordCondition() << expireAfter(2, ExpiryUnit::days) << qint64(2 * 86400) << false;
        QTest::newRow("an earlier expiry of another rule is kept")
            << textContains(QStringLiteral("db")) << expireAfter(1, ExpiryUnit::minutes) << qint64(60) << true;
        QTest::newRow("a later one gives way to five minutes")
            << textContains(QStringLiteral("db")) << expireAfter(1, ExpiryUnit::days) << qint64(300) << true;
    }
    void rulesAndAutomaticMasking()
    {
        QFETCH(RuleCondition, condition);
        QFETCH(RuleAction, action);
        QFETCH(qint64, expiresIn);
        QFETCH(bool, autoMasked);
        FixedClock clock;
        CaptureHarness h;
        addRule(*h.store.container, condition, action);
        h.copyText(QStringLiteral("db password: hunter2"));
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips.first()->expiresAt(), std::optional<QDateTime>(kNow.addSecs(expiresIn)));
        QCOMPARE(clips.first()->maskMode().has_value(), autoMasked);
        QCOMPARE(h.signalNames().contains(QStringLiteral("sensitiveContentDetected")), autoMasked);
    }

    void aDroppedClipLeavesNoTrace()
    {
        CaptureHarness h;
        addRule(*h.store.container, textContains(QStringLiteral("example.org")), RuleAction::blank(RuleActionKind::dontSave));
        int previewsAsked = 0;
        h.monitor->taskServices.fetchPreview = [&](const QString &, QObject *, LinkPreviewFetcher::Completion) {
            ++previewsAsked;
        };
        h.copyText(QStringLiteral("kept words"));
        const ClipboardItemPtr latest = h.monitor->latestItem();
        int posted = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(NotificationName::clipboardChanged, &guard,
                                                        [&](const Notification &) { ++posted; });
        qbtest::DiagnosticsCapture out;
        h.copyText(QStringLiteral("https://example.org/private"));
        QVERIFY(out.contains(QStringLiteral("Rule engine: item not saved (Don't save to history)")));
        QCOMPARE(h.store.clips().size(), 1);
        QCOMPARE(h.monitor->latestItem(), latest);
        QCOMPARE(posted, 0);
        QCOMPARE(previewsAsked, 0);
    }
};

QB_TEST(TestCaptureWithRules)
#include "tst_capture_rules.moc"
