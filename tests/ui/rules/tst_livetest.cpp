#include "RulesTestSupport.h"
#include "TestSupport.h"

#include "ContentDetector.h"
#include "Dates.h"
#include "RuleHistoryCheck.h"
#include "RuleLiveTest.h"
#include "RulePreset.h"
#include "RuleWidgets.h"
#include "Text.h"

using namespace rulestest;

namespace {

RuleCondition contains(const QString &text)
{
    RuleCondition c = RuleCondition::blank(ConditionField::text);
    c.text = text;
    return c;
}

RuleCondition pattern(const QString &text)
{
    RuleCondition c = RuleCondition::blank(ConditionField::text);
    c.op = ConditionOp::matches;
    c.text = text;
    return c;
}

RuleAction action(RuleActionKind kind)
{
    RuleAction a = RuleAction::blank(kind);
    if (kind == RuleActionKind::addTag)
        a.tags = {QStringLiteral("t")};
    return a;
}

QStringList texts(const QList<RuleLiveTest::Effect> &effects)
{
    QStringList out;
    for (const auto &e : effects)
        out.append(e.text);
    return out;
}

// Waits for the history check's answer.
void settle(RuleHistoryCheck &check)
{
    QTRY_VERIFY_WITH_TIMEOUT(!check.busy(), qbtest::kTryMs);
}

} // namespace

// The live test: a pasted sample as a rule input, the verdict in words and
// what the actions would do; the history check over the newest clips.
class TestRuleLiveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::setNowFunction({}); }

    void sampleKind_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("type");
        QTest::newRow("https address") << "https://example.com/a?b=1" << "link";
        QTest::newRow("http, trimmed") << "  http://example.com\n" << "link";
        QTest::newRow("address and a word") << "https://example.com more" << "plainText";
        QTest::newRow("other scheme") << "ftp://example.com" << "plainText";
        QTest::newRow("no host") << "https://" << "plainText";
        QTest::newRow("three hex") << "#fa0" << "color";
        QTest::newRow("six hex, no sign") << "00FF7f" << "color";
        QTest::newRow("eight hex") << "#00ff7f80" << "color";
        QTest::newRow("four hex") << "#fa00" << "plainText";
        QTest::newRow("five hex") << "fa00b" << "plainText";
        QTest::newRow("spaces only") << "   " << "plainText";
    }
    void sampleKind()
    {
        QFETCH(QString, sample);
        const RuleInput in = RuleLiveTest::sampleInput(sample, std::nullopt, QDateTime::currentDateTime());
        QTEST(ClipboardTypes::rawValue(in.type), "type");
        QCOMPARE(in.text, std::optional<QString>(sample));  // untrimmed
        QCOMPARE(in.sizeBytes, sample.toUtf8().size());
        QCOMPARE(in.sourceURL, std::nullopt);
    }

    void sampleCarriesItsApplication()
    {
        const RuleInput in = RuleLiveTest::sampleInput(QStringLiteral("x"), KnownApp{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal")},
                                                        QDateTime::currentDateTime());
        RuleCondition app = RuleCondition::blank(ConditionField::sourceApp);
        app.apps = {{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal")}};
        QVERIFY(RuleMatcher::evaluate(app, in).matched);
        // A link sample has no page, so website conditions see no site.
        RuleCondition site = RuleCondition::blank(ConditionField::website);
        site.text = QStringLiteral("example.com");
        QVERIFY(!RuleMatcher::evaluate(site, RuleLiveTest::sampleInput(QStringLiteral("https://example.com"), std::nullopt,
                                                                       QDateTime::currentDateTime())).matched);
    }

    void summaryWords_data()
    {
        QTest::addColumn<QList<RuleCondition>>("conditions");
        QTest::addColumn<bool>("matchAll");
        QTest::addColumn<QString>("summary");
        QTest::newRow("no conditions") << QList<RuleCondition>{} << true << "Every copy matches";
        QTest::newRow("all, one met") << QList<RuleCondition>{contains("abc")} << true << "Matches all 1 condition";
        QTest::newRow("all, two met") << QList<RuleCondition>{contains("a"), contains("b")} << true << "Matches all 2 conditions";
        QTest::newRow("all, one failing") << QList<RuleCondition>{contains("zzz")} << true << "Matches 0 of 1 conditions";
        QTest::newRow("any, two of three")
            << QList<RuleCondition>{contains("a"), contains("zzz"), contains("c")} << false << "Matches 2 of 3 \u00B7 Any is enough";
        QTest::newRow("any, none of one") << QList<RuleCondition>{contains("zzz")} << false << "Matches none of 1 condition";
        QTest::newRow("any, none of two") << QList<RuleCondition>{contains("y"), contains("z")} << false << "Matches none of 2 conditions";
    }
    void summaryWords()
    {
        QFETCH(QList<RuleCondition>, conditions);
        QFETCH(bool, matchAll);
        const RuleMatchResult r = RuleMatcher::evaluate(
            conditions, matchAll, RuleLiveTest::sampleInput(QStringLiteral("abc"), std::nullopt, QDateTime::currentDateTime()));
        QTEST(RuleLiveTest::summary(r, conditions.size(), matchAll), "summary");
    }

    // Every canned sample is one its preset's rule matches.
    void presetSamplesMatchTheirPresets()
    {
        for (const RulePreset &preset : RulePreset::all()) {
            const QString sample = RuleLiveTest::sampleText(preset.id);
            QVERIFY2(!sample.isEmpty(), qPrintable(preset.id));
            const RuleInput in = RuleLiveTest::sampleInput(sample, std::nullopt, QDateTime::currentDateTime());
            QVERIFY2(RuleMatcher::evaluate(preset.conditions(), preset.matchAll, in).matched, qPrintable(preset.id));
        }
        QCOMPARE(RuleLiveTest::sampleText(std::nullopt), QString());
        QCOMPARE(RuleLiveTest::sampleText(QStringLiteral("nope")), QString());
        QCOMPARE(RuleLiveTest::sampleText(QStringLiteral("apiKey")).size(), 33);
        QCOMPARE(RuleLiveTest::sampleText(QStringLiteral("trackingURL")).size(), 62);
        QCOMPARE(RuleLiveTest::sampleText(QStringLiteral("password")).size(), 17);
        QCOMPARE(RuleLiveTest::sampleText(QStringLiteral("email")).size(), 20);
        QCOMPARE(RuleLiveTest::sampleText(QStringLiteral("infra")).size(), 22);
    }

    void effectLines_data()
    {
        QTest::addColumn<QList<RuleActionKind>>("kinds");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("lines");
        using K = RuleActionKind;
        QTest::newRow("dontSave ends the walk")
            << QList<RuleActionKind>{K::pin, K::dontSave, K::trimWhitespace} << "  x "
            << QStringList{"Pinned to the top", "Not saved to history"};
        QTest::newRow("text line comes last")
            << QList<RuleActionKind>{K::trimWhitespace, K::pin, K::dontSave} << "  x "
            << QStringList{"Pinned to the top", "Not saved to history", "Saved as \u201Cx\u201D"};
        QTest::newRow("text without a sample")
            << QList<RuleActionKind>{K::trimWhitespace} << "" << QStringList{"Text is transformed before saving"};
        QTest::newRow("text unchanged") << QList<RuleActionKind>{K::trimWhitespace} << "x" << QStringList{"Text stays the same"};
        QTest::newRow("the rest")
            << QList<RuleActionKind>{K::deleteAfterPaste, K::excludeFromSync, K::hideFromPopover, K::stripFormatting} << "x"
            << QStringList{"Deleted after you paste it once", "Marked as local only", "Hidden from the tray popover",
                           "Saved as plain text"};
        QTest::newRow("mask of the word secret")
            << QList<RuleActionKind>{K::mask} << "" << QStringList{"Shown as " + ContentDetector::maskedPreview(u"secret")};
        QTest::newRow("collection not chosen") << QList<RuleActionKind>{K::addToCollection} << "x" << QStringList{"Choose a collection"};
    }
    void effectLines()
    {
        QFETCH(QList<RuleActionKind>, kinds);
        QFETCH(QString, sample);
        QList<RuleAction> actions;
        for (RuleActionKind k : kinds)
            actions.append(action(k));
        QTEST(texts(RuleLiveTest::effects(actions, sample, {}, QDateTime::currentDateTime())), "lines");
    }

    void effectDetails()
    {
        const QDateTime now = QDateTime::currentDateTime();
        RuleAction tags = action(RuleActionKind::addTag);
        tags.tags = {"a", "b", "c", "d", "e"};
        RuleAction none = action(RuleActionKind::addTag);
        none.tags.clear();
        const auto tagLines = RuleLiveTest::effects({tags, none}, QString(), {}, now);
        QCOMPARE(tagLines.size(), 1);
        QCOMPARE(tagLines.first().tags, (QStringList{"a", "b", "c"}));

        RuleAction listOnly = action(RuleActionKind::mask);
        listOnly.maskMode = MaskMode::listOnly;
        QCOMPARE(RuleLiveTest::effects({listOnly}, QStringLiteral("4242 4242 4242 4242"), {}, now).first().text,
                 QStringLiteral("Listed as \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 4242"));

        RuleAction upper = action(RuleActionKind::changeCase);
        upper.transform = QStringLiteral("uppercase");
        const QString sixty(60, u'a');
        QCOMPARE(RuleLiveTest::effects({upper}, sixty, {}, now).first().text,
                 "Saved as \u201C" + sixty.toUpper() + "\u201D");
        QCOMPARE(RuleLiveTest::effects({upper}, sixty + u'a', {}, now).first().text,
                 "Saved as \u201C" + sixty.toUpper() + "\u2026\u201D");

        RuleAction named = action(RuleActionKind::addToCollection);
        named.collectionName = QStringLiteral("Work");
        QCOMPARE(RuleLiveTest::effects({named}, QString(), {}, now).first().text, QStringLiteral("Added to \u201CWork\u201D"));
        QCOMPARE(RuleLiveTest::effects({action(RuleActionKind::dontSave)}, QString(), {}, now).first().tint, QBTint::Tint::Red);
    }

    void expiryDates()
    {
        const QDateTime now(QDate(2026, 3, 6), QTime(10, 0));  // a Friday
        RuleAction zero = action(RuleActionKind::expire);
        zero.amount = 0;
        zero.unit = ExpiryUnit::minutes;
        QCOMPARE(RuleLiveTest::effects({zero}, QString(), {}, now).first().text, QStringLiteral("Deleted today at 10:01"));
        RuleAction hours = action(RuleActionKind::expire);
        hours.amount = 20;
        hours.unit = ExpiryUnit::hours;
        QCOMPARE(RuleLiveTest::effects({hours}, QString(), {}, now).first().text, QStringLiteral("Deleted tomorrow at 06:00"));
        RuleAction days = action(RuleActionKind::expire);
        days.amount = 2;
        days.unit = ExpiryUnit::days;
        QCOMPARE(RuleLiveTest::effects({days}, QString(), {}, now).first().text, QStringLiteral("Deleted Sun, Mar 8 at 10:00"));
        const QDateTime late(QDate(2026, 3, 6), QTime(23, 30));
        QCOMPARE(RuleLiveTest::effects({days}, QString(), {}, late).first().text, QStringLiteral("Deleted Sun, Mar 8 at 23:30"));
        RuleAction huge = action(RuleActionKind::expire);
        huge.amount = std::numeric_limits<qint64>::max();
        huge.unit = ExpiryUnit::days;
        QVERIFY(RuleLiveTest::effects({huge}, QString(), {}, now).first().text.startsWith(QStringLiteral("Deleted ")));
    }

    // The column in the editor: the preset's sample, the verdict and the
    // outcome follow every edit; a stored rule starts empty.
    void columnFollowsTheDraft()
    {
        EditorHarness h;
        const RulePreset preset = *RulePreset::preset(QStringLiteral("password"));
        RuleEditorTarget target;
        target.draft = RuleDraft::fromPreset(preset);
        RuleEditorViewModel &editor = h.open(target);
        RuleLiveTestModel &test = *editor.liveTest();
        QAbstractItemModelTester results(test.conditionResults(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester effects(test.effects(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(test.sample(), QStringLiteral("Wy3!Bramble-Ko7$q"));
        QCOMPARE(test.characterCountText(), QStringLiteral("17 chars"));
        QCOMPARE(test.resultState(), RuleLiveTestModel::ResultState::Matched);
        QCOMPARE(test.outcome(), RuleLiveTestModel::Outcome::Effects);
        QCOMPARE(test.effects()->count(), preset.actions().size());

        test.setSample(QStringLiteral("hello"));
        QCOMPARE(test.resultState(), RuleLiveTestModel::ResultState::Unmatched);
        QCOMPARE(test.outcome(), RuleLiveTestModel::Outcome::NoMatch);
        QCOMPARE(test.conditionResults()->rowCount(), preset.conditions().size());

        test.setSample(QString());
        QCOMPARE(test.resultState(), RuleLiveTestModel::ResultState::Empty);
        QCOMPARE(test.conditionResults()->rowCount(), 0);
        QCOMPARE(test.outcome(), RuleLiveTestModel::Outcome::Effects);
        while (editor.actions()->count() > 0)
            editor.actions()->remove(0);
        QCOMPARE(test.outcome(), RuleLiveTestModel::Outcome::NoActions);
        test.setSample(QStringLiteral("é\u0301"));
        QCOMPARE(test.characterCountText(), QStringLiteral("1 chars"));

        RuleEditorTarget stored;
        stored.rule = std::make_shared<ClipboardRule>();
        stored.draft = RuleDraft::fromPreset(preset);
        QCOMPARE(h.open(stored).liveTest()->sample(), QString());
    }

    void newRuleTakesTheNewestApplication()
    {
        EditorHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        h.store_({appClip(QStringLiteral("old"), QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), now.addSecs(-60)),
                  appClip(QStringLiteral("new"), std::nullopt, std::nullopt, now)});
        QCOMPARE(h.open().liveTest()->sampleAppName(), QStringLiteral("Terminal"));
        RuleEditorTarget stored;
        stored.rule = std::make_shared<ClipboardRule>();
        QCOMPARE(h.open(stored).liveTest()->sampleAppName(), QStringLiteral("Any app"));
        EditorHarness none;
        none.store_({appClip(QStringLiteral("x"), std::nullopt, std::nullopt, now)});
        QCOMPARE(none.open().liveTest()->sampleAppId(), QString());
    }

    // The history check: counts over every loaded clip, lists the 50 newest
    // matches, follows the conditions and all/any but not the sample or the
    // actions.
    void historyCheckCounts()
    {
        EditorHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 520; ++i)
            clips.append(textClip(i < 120 ? QStringLiteral("invoice %1").arg(i) : QStringLiteral("note %1").arg(i),
                                  now.addSecs(-i)));
        h.store_(clips);
        RuleEditorViewModel &editor = h.open();
        RuleHistoryCheck &check = *editor.historyCheck();
        QAbstractItemModelTester matches(check.matches(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle(check);
        QCOMPARE(check.countLine(), QStringLiteral("Would have matched 500 of your last 500 copies."));

        editor.addCondition(contains(QStringLiteral("invoice")));
        QVERIFY(check.busy());
        settle(check);
        QCOMPARE(check.matchCount(), 120);
        QCOMPARE(check.matchesHeader(), QStringLiteral("120 matching copies"));
        QCOMPARE(check.matches()->rowCount(), 50);
        QCOMPARE(at(*check.matches(), 0, "title"), QVariant(QStringLiteral("invoice 0")));

        editor.conditions()->setText(0, QStringLiteral("invoice 7"));
        settle(check);
        QCOMPARE(check.matchCount(), 1 + 10);  // 7 and 70–79
        editor.conditions()->setText(0, QStringLiteral("invoice 119"));
        settle(check);
        QCOMPARE(check.matchesHeader(), QStringLiteral("1 matching copy"));

        QSignalSpy answers(&check, &RuleHistoryCheck::finished);
        editor.liveTest()->setSample(QStringLiteral("invoice"));
        editor.addAction(RuleActionKind::pin);
        QVERIFY(qbtest::timersStartedBeforeHaveRun(RuleHistoryCheck::debounceMs * 2));
        QVERIFY(!check.busy());  // no check started
        QCOMPARE(answers.size(), 0);

        editor.addCondition(contains(QStringLiteral("zzz")));
        settle(check);
        QCOMPARE(check.matchCount(), 0);
        editor.setMatchAll(false);
        settle(check);
        QCOMPARE(check.matchCount(), 1);
    }

    void emptyHistory()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open();
        settle(*editor.historyCheck());
        QCOMPARE(editor.historyCheck()->countLine(), QStringLiteral("No copies in your history yet."));
        QCOMPARE(editor.historyCheck()->matchCount(), 0);
    }

    // Typing a pattern: only the last state's answer is taken, earlier runs
    // stop or are dropped, and a pattern that cannot finish keeps the
    // matcher's work limit on every clip.
    void typingKeepsOnlyTheLatestAnswer()
    {
        EditorHarness h;
        QList<ClipboardItemPtr> clips;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 2; ++i)
            clips.append(textClip(QString(40, u'a') + u'!', now.addSecs(-i)));
        clips.append(textClip(QStringLiteral("ok"), now.addSecs(10)));
        h.store_(clips);
        RuleEditorViewModel &editor = h.open();
        RuleHistoryCheck &check = *editor.historyCheck();
        settle(check);
        editor.addCondition(pattern(QString()));
        QSignalSpy answers(&check, &RuleHistoryCheck::finished);
        QElapsedTimer typing;
        typing.start();
        for (const QString &p : {QStringLiteral("(a"), QStringLiteral("(a+"), QStringLiteral("(a+)"), QStringLiteral("(a+)+"),
                                 QStringLiteral("(a+)+$"), QStringLiteral("^ok$")})
            editor.conditions()->setText(0, p);
        QVERIFY2(typing.elapsed() < 200, "typing waits for no match");
        settle(check);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(check.matchCount(), 1);

        // A catastrophic pattern: every clip is cut off at the work limit and
        // none matches, while the window's event loop keeps turning.
        int ticks = 0;
        QTimer clock;
        connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
        clock.start(20);
        QElapsedTimer run;
        run.start();
        editor.conditions()->setText(0, QStringLiteral("(a+)+$"));
        QTRY_VERIFY_WITH_TIMEOUT(!check.busy(), 60000);
        QCOMPARE(check.matchCount(), 0);
        QCOMPARE(check.loadedCount(), 3);
        QVERIFY2(ticks >= run.elapsed() / 80, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(run.elapsed())));
    }

    void abandonedRunStops()
    {
        QList<RuleInput> inputs(1000, RuleLiveTest::sampleInput(QStringLiteral("abc"), std::nullopt, QDateTime::currentDateTime()));
        std::atomic<quint64> current{2};
        QVERIFY(!RuleHistoryCheck::match({contains("a")}, true, inputs, &current, 1));
        const auto all = RuleHistoryCheck::match({contains("a")}, true, inputs, &current, 2);
        QVERIFY(all);
        QCOMPARE(all->size(), 1000);
    }
};

QB_TEST(TestRuleLiveTest)
#include "tst_livetest.moc"
