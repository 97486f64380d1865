#include "RulesTestSupport.h"
#include "TestSupport.h"

#include "RuleBehaviour.h"
#include "RulePreset.h"
#include "RuleWidgets.h"

#include <QJsonDocument>

using namespace rulestest;

namespace {

RuleEditorTarget presetTarget(const QString &id, bool stored)
{
    const RulePreset preset = *RulePreset::preset(id);
    RuleEditorTarget target;
    if (stored)
        target.rule = std::make_shared<ClipboardRule>();
    target.draft.name = preset.ruleName;
    target.draft.conditions = preset.conditions();
    target.draft.actions = preset.actions();
    target.draft.presetID = preset.id;
    return target;
}

RuleEditorTarget withConditions(const QList<RuleCondition> &conditions)
{
    RuleEditorTarget target;
    target.draft.conditions = conditions;
    return target;
}

RuleEditorTarget withActions(const QList<RuleAction> &actions)
{
    RuleEditorTarget target;
    target.draft.actions = actions;
    return target;
}

RuleCondition pattern(ConditionOp op, const QString &text, ConditionField field = ConditionField::text)
{
    RuleCondition c = RuleCondition::blank(field);
    c.op = op;
    c.text = text;
    return c;
}

int indexOf(const QList<DetectorKind> &kinds, DetectorKind kind) { return int(kinds.indexOf(kind)); }

// The titles of a menu's entries with their marks: "title" or "title*" when added.
QStringList entries(const QList<RuleMenuColumn> &columns)
{
    QStringList out;
    for (const RuleMenuColumn &column : columns)
        for (const RuleMenuSection &section : column)
            for (const RuleMenuItem &item : section.items)
                out.append(item.title + (item.added ? QStringLiteral("*") : QString()));
    return out;
}

RuleMenuItem entry(const QList<RuleMenuColumn> &columns, const QString &id)
{
    for (const RuleMenuColumn &column : columns)
        for (const RuleMenuSection &section : column)
            for (const RuleMenuItem &item : section.items)
                if (item.id == id)
                    return item;
    return {};
}

QStringList kinds(const QList<RuleAction> &actions)
{
    QStringList out;
    for (const RuleAction &a : actions)
        out.append(a.kind.rawValue());
    return out;
}

// One edit of a condition row's control, by the control's operation name.
void applyEdit(RuleConditionListModel &list, const QString &edit, const QVariantList &a)
{
    if (edit == u"setField")
        list.setField(0, a[0].toInt());
    else if (edit == u"setOperator")
        list.setOperator(0, a[0].toInt());
    else if (edit == u"setDetector")
        list.setDetector(0, a[0].toInt());
    else if (edit == u"setText")
        list.setText(0, a[0].toString());
    else if (edit == u"setMinimum")
        list.setMinimum(0, a[0].toLongLong());
    else if (edit == u"setMaximum")
        list.setMaximum(0, a[0].toLongLong());
    else if (edit == u"setContentType")
        list.setContentType(0, a[0].toInt());
    else if (edit == u"toggleApp")
        list.toggleApp(0, a[0].toString(), a[1].toString());
    else if (edit == u"addApp")
        list.addApp(0, a[0].toString(), a[1].toString());
    else
        QFAIL(qPrintable(edit));
}

} // namespace

class TestRuleEditorModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void header_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QBTint::Tint>("tint");
        QTest::addColumn<int>("iconSize");
        const QString curve = QStringLiteral("point.bottomleft.forward.to.point.topright.scurvepath");
        QTest::newRow("new custom rule") << "" << false << 4 << 4 << "New rule" << "Runs 4th of 4" << curve
                                         << QBTint::Tint::Accent << 16;
        QTest::newRow("stored rule from the password preset")
            << "password" << true << 2 << 5 << "Edit rule" << "Password preset \u00B7 runs 2nd of 5" << "password"
            << QBTint::Tint::Accent << 18;
        QTest::newRow("new rule from a preset") << "apiKey" << false << 6 << 6 << "New rule"
                                                << "From the API key preset \u00B7 runs 6th of 6" << "key.horizontal"
                                                << QBTint::Tint::Yellow << 18;
        QTest::newRow("stored rule no longer listed") << "" << true << 5 << 4 << "Edit rule" << "Runs 5th of 5"
                                                      << curve << QBTint::Tint::Accent << 16;
        QTest::newRow("unknown preset reads as none") << "nothing" << false << 11 << 12 << "New rule"
                                                      << "Runs 11th of 12" << curve << QBTint::Tint::Accent << 16;
    }
    void header()
    {
        QFETCH(QString, preset);
        QFETCH(bool, stored);
        QFETCH(int, position);
        QFETCH(int, total);
        EditorHarness h;
        RuleEditorTarget target = RulePreset::preset(preset) ? presetTarget(preset, stored) : RuleEditorTarget{};
        if (!preset.isEmpty())
            target.draft.presetID = preset;
        if (stored && !target.rule)
            target.rule = std::make_shared<ClipboardRule>();
        RuleEditorViewModel &editor = h.open(target, position, total);
        QTEST(editor.title(), "title");
        QTEST(editor.subtitle(), "subtitle");
        QTEST(editor.headerGlyph(), "glyph");
        QTEST(editor.headerTint(), "tint");
        QTEST(editor.headerIconSize(), "iconSize");
    }

    void invalidPatternGuardsSaving_data()
    {
        QTest::addColumn<QList<RuleCondition>>("conditions");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("lone parenthesis under matches") << QList<RuleCondition>{pattern(ConditionOp::matches, "(")}
                                                        << true;
        QTest::newRow("under doesn't match") << QList<RuleCondition>{pattern(ConditionOp::notMatches, "(")} << true;
        QTest::newRow("under contains") << QList<RuleCondition>{pattern(ConditionOp::contains, "(")} << false;
        QTest::newRow("empty pattern") << QList<RuleCondition>{pattern(ConditionOp::matches, "")} << false;
        QTest::newRow("spaces compile") << QList<RuleCondition>{pattern(ConditionOp::matches, "   ")} << false;
        QTest::newRow("any field with a pattern operator")
            << QList<RuleCondition>{pattern(ConditionOp::matches, "[", ConditionField::website)} << true;
        QTest::newRow("one bad among good") << QList<RuleCondition>{pattern(ConditionOp::matches, "^a+$"),
                                                                    pattern(ConditionOp::matches, "a{2,1}")}
                                            << true;
    }
    void invalidPatternGuardsSaving()
    {
        QFETCH(QList<RuleCondition>, conditions);
        QFETCH(bool, invalid);
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withConditions(conditions));
        QCOMPARE(editor.hasInvalidPattern(), invalid);
        QCOMPARE(editor.saveHelp(),
                 invalid ? QStringLiteral("Fix the regular expression first") : QStringLiteral("Save rule (Ctrl+Enter)"));
        QSignalSpy dismissed(&editor, &RuleEditorViewModel::dismissRequested);
        QCOMPARE(editor.save(), !invalid);
        QCOMPARE(h.saved.size(), invalid ? 0 : 1);
        QCOMPARE(dismissed.count(), invalid ? 0 : 1);
        QCOMPARE(editor.errorMessage(), invalid ? QStringLiteral("Fix the regular expression first") : QString());
    }

    void patternFieldFollowsItsOperatorAndText()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withConditions({pattern(ConditionOp::contains, "(")}));
        RuleConditionListModel &list = *editor.conditions();
        QCOMPARE(at(list, 0, "placeholder"), QVariant("Text"));
        QCOMPARE(at(list, 0, "mono"), QVariant(false));
        QCOMPARE(at(list, 0, "invalid"), QVariant(false));
        QSignalSpy invalidChanges(&editor, &RuleEditorViewModel::hasInvalidPatternChanged);
        list.setOperator(0, 2);  // matches
        QCOMPARE(list.conditions().first().text, QStringLiteral("("));
        QCOMPARE(at(list, 0, "placeholder"), QVariant("Regular expression"));
        QCOMPARE(at(list, 0, "mono"), QVariant(true));
        QCOMPARE(at(list, 0, "invalid"), QVariant(true));
        QVERIFY(editor.hasInvalidPattern());
        QVERIFY(!editor.save());
        list.setText(0, QString());
        QCOMPARE(at(list, 0, "invalid"), QVariant(false));
        QVERIFY(!editor.hasInvalidPattern());
        QCOMPARE(editor.errorMessage(), QString());  // the reason went with the fault
        QCOMPARE(invalidChanges.count(), 2);
    }

    // Every value editor of a condition: what its row shows for a blank
    // condition of the field, one edit through its control, and what the
    // row and the draft hold afterwards.
    void conditionEditors_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariantMap>("shown");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QVariantMap>("after");
        QTest::addColumn<QVariantMap>("stored");  // keys of the condition's JSON
        const auto kinds = DetectorKind::allCases();
        QTest::newRow("content: detector menu")
            << int(ConditionField::content)
            << QVariantMap{{"fieldTitle", "Content"}, {"operatorTitles", QStringList{"is", "is not"}},
                           {"valueEditor", int(RuleConditionListModel::Editor::Detector)}, {"detectorTitle", "Password"}, {"detectorGlyph", "password"},
                           {"detectorTint", QVariant::fromValue(QBTint::Tint::Accent)}}
            << "setDetector" << QVariantList{indexOf(kinds, DetectorKind::privateKey)}
            << QVariantMap{{"detectorTitle", "Private key"}, {"detectorGlyph", "terminal"}, {"detectorTint", QVariant::fromValue(QBTint::Tint::Gray)}}
            << QVariantMap{{"detector", "privateKey"}};
        QTest::newRow("text: plain field")
            << int(ConditionField::text)
            << QVariantMap{{"valueEditor", int(RuleConditionListModel::Editor::Text)}, {"operatorTitle", "contains"}, {"placeholder", "Text"},
                           {"operatorTitles", QStringList{"contains", "doesn't contain", "matches", "doesn't match"}}}
            << "setText" << QVariantList{"invoice"} << QVariantMap{{"text", "invoice"}}
            << QVariantMap{{"text", "invoice"}, {"op", "contains"}};
        QTest::newRow("text: operator menu")
            << int(ConditionField::text) << QVariantMap{} << "setOperator" << QVariantList{3}
            << QVariantMap{{"operatorTitle", "doesn't match"}, {"mono", true}}
            << QVariantMap{{"op", "notMatches"}};
        QTest::newRow("length: lower bound")
            << int(ConditionField::length)
            << QVariantMap{{"fieldTitle", "Text length"}, {"valueEditor", int(RuleConditionListModel::Editor::Range)}, {"operatorTitle", "is between"},
                           {"unit", "chars"}, {"lowest", 0}, {"highest", 100000}, {"minimum", 8}, {"maximum", 64}}
            << "setMinimum" << QVariantList{22} << QVariantMap{{"minimum", 22}} << QVariantMap{{"min", 22}, {"max", 64}};
        QTest::newRow("length: upper bound below the lower one")
            << int(ConditionField::length) << QVariantMap{} << "setMaximum" << QVariantList{6}
            << QVariantMap{{"maximum", 6}} << QVariantMap{{"min", 8}, {"max", 6}};
        QTest::newRow("source app: application menu")
            << int(ConditionField::sourceApp)
            << QVariantMap{{"valueEditor", int(RuleConditionListModel::Editor::App)}, {"appsTitle", "Choose app…"}, {"firstApp", ""}}
            << "toggleApp" << QVariantList{"org.mozilla.firefox", "Firefox"}
            << QVariantMap{{"appsTitle", "Firefox"}, {"firstApp", "org.mozilla.firefox"}}
            << QVariantMap{{"apps", QVariantList{QVariantMap{{"bundleID", "org.mozilla.firefox"}, {"name", "Firefox"}}}}};
        QTest::newRow("source app: chosen from the installed ones")
            << int(ConditionField::sourceApp) << QVariantMap{} << "addApp" << QVariantList{"org.gnome.Calculator", "Calculator"}
            << QVariantMap{{"appsTitle", "Calculator"}}
            << QVariantMap{{"apps", QVariantList{QVariantMap{{"bundleID", "org.gnome.Calculator"}, {"name", "Calculator"}}}}};
        QTest::newRow("website: field")
            << int(ConditionField::website)
            << QVariantMap{{"valueEditor", int(RuleConditionListModel::Editor::Website)}, {"placeholder", "example.com"}, {"operatorTitle", "is"}}
            << "setText" << QVariantList{"github.com"} << QVariantMap{{"text", "github.com"}}
            << QVariantMap{{"text", "github.com"}};
        QTest::newRow("content type: menu")
            << int(ConditionField::contentType)
            << QVariantMap{{"valueEditor", int(RuleConditionListModel::Editor::ContentType)}, {"contentTypeTitle", "Text"}}
            << "setContentType" << QVariantList{5} << QVariantMap{{"contentTypeTitle", "Link"}}
            << QVariantMap{{"contentType", "link"}};
        QTest::newRow("size: kilobytes as typed")
            << int(ConditionField::size)
            << QVariantMap{{"unit", "KB"}, {"highest", 1000000}, {"minimum", 0}, {"maximum", 1024}}
            << "setMaximum" << QVariantList{2048} << QVariantMap{{"maximum", 2048}} << QVariantMap{{"max", 2048}};
        QTest::newRow("time: window across midnight")
            << int(ConditionField::time)
            << QVariantMap{{"fieldTitle", "Time copied"}, {"unit", "h"}, {"highest", 24}, {"minimum", 9}, {"maximum", 17}}
            << "setMinimum" << QVariantList{22} << QVariantMap{{"minimum", 22}} << QVariantMap{{"min", 22}, {"max", 17}};
        QTest::newRow("time: operator menu")
            << int(ConditionField::time) << QVariantMap{{"operatorTitles", QStringList{"is between", "is not between"}}}
            << "setOperator" << QVariantList{1} << QVariantMap{{"operatorTitle", "is not between"}}
            << QVariantMap{{"op", "notBetween"}};
        QTest::newRow("field menu: another field")
            << int(ConditionField::text) << QVariantMap{} << "setField" << QVariantList{int(ConditionField::size)}
            << QVariantMap{{"fieldTitle", "Size"}, {"valueEditor", int(RuleConditionListModel::Editor::Range)}, {"operatorTitle", "is between"}}
            << QVariantMap{{"field", "size"}, {"min", 0}, {"max", 1024}};
    }
    void conditionEditors()
    {
        QFETCH(int, field);
        QFETCH(QVariantMap, shown);
        QFETCH(QString, edit);
        QFETCH(QVariantList, args);
        QFETCH(QVariantMap, after);
        QFETCH(QVariantMap, stored);
        EditorHarness h;
        const RuleCondition blank = RuleCondition::blank(ConditionField::Value(field));
        RuleEditorViewModel &editor = h.open(withConditions({blank}));
        RuleConditionListModel &list = *editor.conditions();
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(at(list, 0, it.key().toUtf8()), it.value());

        QSignalSpy matching(&editor, &RuleEditorViewModel::matchingChanged);
        applyEdit(list, edit, args);
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QCOMPARE(at(list, 0, it.key().toUtf8()), it.value());
        const QJsonObject json = editor.draft().conditions.first().toJson();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(json.value(it.key()).toVariant(), it.value());
        QCOMPARE(editor.draft().conditions.first().id, blank.id);  // the row keeps its identity
        QCOMPARE(matching.count(), 1);
    }

    void fieldMenuKeepsTheSameFieldAndReplacesAnother()
    {
        EditorHarness h;
        RuleCondition invoice = pattern(ConditionOp::contains, QStringLiteral("invoice"));
        RuleEditorViewModel &editor = h.open(withConditions({invoice}));
        RuleConditionListModel &list = *editor.conditions();
        QSignalSpy matching(&editor, &RuleEditorViewModel::matchingChanged);
        list.setField(0, int(ConditionField::text));
        QCOMPARE(list.conditions().first(), invoice);
        QCOMPARE(matching.count(), 0);
        list.setField(0, int(ConditionField::length));
        RuleCondition expected = RuleCondition::blank(ConditionField::length);
        expected.id = invoice.id;
        QCOMPARE(list.conditions().first(), expected);
        // Out-of-range choices change nothing.
        list.setField(0, 99);
        list.setOperator(0, 7);
        list.setContentType(0, -1);
        QCOMPARE(list.conditions().first(), expected);
    }

    void applicationMenu()
    {
        EditorHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        h.store_({appClip("old", QStringLiteral("com.slack.Slack"), QStringLiteral("Slack"), now.addSecs(-60)),
                  appClip("new", QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), now),
                  appClip("none", std::nullopt, std::nullopt, now.addSecs(-30))});
        RuleEditorViewModel &editor = h.open(withConditions({RuleCondition::blank(ConditionField::sourceApp)}));
        QAbstractItemModelTester known(editor.knownApps(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester choices(editor.appChoices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(column(*editor.knownApps(), "name"), (QVariantList{"Firefox", "Slack"}));

        RuleConditionListModel &list = *editor.conditions();
        editor.prepareAppMenu(0);
        QCOMPARE(column(*editor.appChoices(), "name"), (QVariantList{"Firefox", "Slack"}));
        QCOMPARE(column(*editor.appChoices(), "selected"), (QVariantList{false, false}));

        list.toggleApp(0, QStringLiteral("com.slack.Slack"), QStringLiteral("Slack"));
        list.addApp(0, QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator"));
        list.addApp(0, QStringLiteral("com.slack.Slack"), QStringLiteral("Slack again"));  // present: nothing
        list.addApp(0, QString(), QStringLiteral("Nothing"));
        QCOMPARE(at(list, 0, "appsTitle"), QVariant("Slack +1"));
        editor.prepareAppMenu(0);
        // The condition's own first, checked; then the known ones it lacks.
        QCOMPARE(column(*editor.appChoices(), "name"), (QVariantList{"Slack", "Calculator", "Firefox"}));
        QCOMPARE(column(*editor.appChoices(), "selected"), (QVariantList{true, true, false}));
        list.toggleApp(0, QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
        QCOMPARE(at(list, 0, "appsTitle"), QVariant("Slack +2"));
        // Choosing a checked one removes every entry of that identifier.
        RuleCondition twice = list.conditions().first();
        twice.apps.append({QStringLiteral("com.slack.Slack"), QStringLiteral("Slack")});
        list.setConditions({twice});
        list.toggleApp(0, QStringLiteral("com.slack.Slack"), QStringLiteral("Slack"));
        QCOMPARE(list.conditions().first().apps,
                 (QList<RuleAppRef>{{"org.gnome.Calculator", "Calculator"}, {"org.mozilla.firefox", "Firefox"}}));
    }

    void applicationMenuWithNothingKnown()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withConditions({RuleCondition::blank(ConditionField::sourceApp)}));
        editor.prepareAppMenu(0);
        QCOMPARE(editor.appChoices()->count(), 0);
        editor.prepareAppMenu(5);
        QCOMPARE(editor.appChoices()->count(), 0);
    }

    void unreadableValuesShowChoose()
    {
        EditorHarness h;
        RuleCondition content = RuleCondition::blank(ConditionField::content);
        content.detector.reset();
        RuleCondition type = RuleCondition::blank(ConditionField::contentType);
        type.contentType = QStringLiteral("hologram");
        RuleAction transform = RuleAction::blank(RuleActionKind::transform);
        transform.transform = QStringLiteral("rot13");
        RuleEditorTarget target = withConditions({content, type});
        target.draft.actions = {transform};
        RuleEditorViewModel &editor = h.open(target);
        QCOMPARE(at(*editor.conditions(), 0, "detectorTitle"), QVariant("Choose…"));
        QCOMPARE(at(*editor.conditions(), 0, "detectorGlyph"), QVariant(""));
        QCOMPARE(at(*editor.conditions(), 1, "contentTypeTitle"), QVariant("Choose…"));
        QCOMPARE(at(*editor.actions(), 0, "transformTitle"), QVariant("Choose…"));
        editor.conditions()->setContentType(1, 0);
        QCOMPARE(editor.draft().conditions.at(1).contentType, QStringLiteral("plainText"));
    }

    void removingConditions()
    {
        EditorHarness h;
        const QList<RuleCondition> three{RuleCondition::blank(ConditionField::text),
                                         RuleCondition::blank(ConditionField::size),
                                         RuleCondition::blank(ConditionField::time)};
        RuleEditorViewModel &editor = h.open(withConditions(three));
        QSignalSpy matching(&editor, &RuleEditorViewModel::matchingChanged);
        editor.conditions()->remove(0);
        QCOMPARE(editor.draft().conditions, (QList<RuleCondition>{three[1], three[2]}));
        editor.conditions()->remove(7);
        editor.conditions()->remove(1);
        editor.conditions()->remove(0);
        QCOMPARE(editor.conditions()->count(), 0);
        QCOMPARE(matching.count(), 3);
    }

    void conditionMenu()
    {
        EditorHarness h;
        RuleCondition email = RuleCondition::blank(ConditionField::content);
        email.detector = DetectorKind::email;
        RuleEditorViewModel &editor = h.open(withConditions({email, RuleCondition::blank(ConditionField::length)}));
        const QList<RuleMenuColumn> columns = editor.conditionMenuColumns();
        QCOMPARE(columns.size(), 2);
        QCOMPARE(columns[0].size(), 1);
        QCOMPARE(columns[0][0].title, QStringLiteral("Detected content"));
        QStringList sections;
        for (const RuleMenuSection &s : columns[1])
            sections.append(s.id + u'/' + s.title);
        QCOMPARE(sections, (QStringList{"text/Text", "source/Source", "item/Item"}));
        QCOMPARE(entries(columns),
                 (QStringList{"Password", "API key or secret token", "Private key (SSH, PEM)", "JSON Web Token (JWT)",
                              "Credit card number", "One-time code (2FA)", "Email address*", "Phone number", "IBAN",
                              "URL with tracking", "Private IP address", "Contains…", "Matches regex…", "Length is…*",
                              "Source app…", "Copied from website…", "Content type…", "Size is…", "Copied between…"}));
        const RuleMenuItem password = entry(columns, QStringLiteral("password"));
        QCOMPARE(password.glyph, QStringLiteral("password"));
        QCOMPARE(password.tint, QBTint::Tint::Accent);
        QCOMPARE(entry(columns, QStringLiteral("privateKey")).tint, QBTint::Tint::Text2);  // not the row's gray
        QCOMPARE(entry(columns, QStringLiteral("privateKey")).glyph, QStringLiteral("terminal"));
        QCOMPARE(entry(columns, QStringLiteral("creditCard")).tint, QBTint::Tint::Red);
        QCOMPARE(entry(columns, QStringLiteral("regex")).detail, QStringLiteral("Advanced"));
        QCOMPARE(entry(columns, QStringLiteral("type")).detail, QStringLiteral("Text, link…"));
        QCOMPARE(entry(columns, QStringLiteral("time")).detail, QStringLiteral("Time"));
        QCOMPARE(entry(columns, QStringLiteral("app")).glyph, QStringLiteral("macwindow"));
    }

    // What choosing each entry of the condition menu appends.
    void conditionMenuEntries_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("json");
        QTest::newRow("detector") << "iban" << R"({"field":"content","op":"is","detector":"iban","min":0,"max":0})";
        QTest::newRow("contains") << "contains" << R"({"field":"text","op":"contains","text":""})";
        QTest::newRow("regex") << "regex" << R"({"field":"text","op":"matches"})";
        QTest::newRow("length") << "length" << R"({"field":"length","op":"between","min":8,"max":64})";
        QTest::newRow("app") << "app" << R"({"field":"sourceApp","op":"is","apps":[]})";
        QTest::newRow("website") << "website" << R"({"field":"website","op":"is"})";
        QTest::newRow("type") << "type" << R"({"field":"contentType","op":"is","contentType":"plainText"})";
        QTest::newRow("size") << "size" << R"({"field":"size","op":"between","min":0,"max":1024})";
        QTest::newRow("time") << "time" << R"({"field":"time","op":"between","min":9,"max":17})";
    }
    void conditionMenuEntries()
    {
        QFETCH(QString, id);
        QFETCH(QString, json);
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withConditions({RuleCondition::blank(ConditionField::text)}));
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QVERIFY(editor.menuPanel());
        QVERIFY(editor.menuPanel()->choose(id));
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::None);
        QCOMPARE(editor.conditions()->count(), 2);
        const QJsonObject added = editor.draft().conditions.last().toJson();
        const QJsonObject expected = QJsonDocument::fromJson(json.toUtf8()).object();
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(added.value(it.key()), it.value());
        QVERIFY(!editor.draft().conditions.last().id.isNull());
        QVERIFY(editor.draft().conditions.last().id != editor.draft().conditions.first().id);
    }

    void conditionMenuMarksAddedEntries()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open();
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QVERIFY(editor.menuPanel()->choose(QStringLiteral("size")));
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QVERIFY(!editor.menuPanel()->choose(QStringLiteral("size")));  // added: nothing, menu stays
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::Condition);
        QVERIFY(editor.menuPanel()->choose(QStringLiteral("contains")));
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QVERIFY(editor.menuPanel()->choose(QStringLiteral("contains")));  // never marked
        QCOMPARE(editor.conditions()->count(), 3);
        // The field menu is not limited by the marks.
        editor.conditions()->setField(1, int(ConditionField::size));
        QCOMPARE(editor.draft().conditions.at(1).field, ConditionField(ConditionField::size));
        // A content condition marks only its own detector.
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QVERIFY(editor.menuPanel()->choose(QStringLiteral("phone")));
        const QList<RuleMenuColumn> columns = editor.conditionMenuColumns();
        QVERIFY(entry(columns, QStringLiteral("phone")).added);
        QVERIFY(!entry(columns, QStringLiteral("password")).added);
    }

    void menusToggleAndClose()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open();
        QSignalSpy changes(&editor, &RuleEditorViewModel::openMenuChanged);
        QCOMPARE(editor.menuPanel(), nullptr);
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::Condition);
        QCOMPARE(editor.menuPanel()->placeholder(), QStringLiteral("Filter conditions"));
        QCOMPARE(editor.menuPanel()->width(), 500.0);
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::None);
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        editor.menuPanel()->setQuery(QStringLiteral("pass"));
        editor.toggleMenu(RuleEditorViewModel::Menu::Action);  // the other one replaces it
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::Action);
        QCOMPARE(editor.menuPanel()->placeholder(), QStringLiteral("Filter actions"));
        QCOMPARE(editor.menuPanel()->width(), 300.0);
        editor.closeMenu();
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        QCOMPARE(editor.menuPanel()->query(), QString());  // each opening starts empty
        QCOMPARE(changes.count(), 6);
    }

    void menuPanelFollowsItsAnchor()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open();
        editor.setMenuAnchor(RuleEditorViewModel::Menu::Condition, QRectF(20, 172, 120, 28));
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        // Detected content: 22 + 11 × 26; the estimate of the full columns.
        QCOMPARE(editor.menuPanel()->estimatedHeight(), 22 + 11 * 26.0 + 45);
        QCOMPARE(editor.menuPanel()->x(), 20.0);
        QCOMPARE(editor.menuPanel()->y(), 204.0);
        editor.setMenuAnchor(RuleEditorViewModel::Menu::Condition, QRectF(20, 372, 120, 28));
        QCOMPARE(editor.menuPanel()->y(), 646 - 8 - (22 + 11 * 26.0 + 45));
        editor.setMenuAnchor(RuleEditorViewModel::Menu::Action, QRectF(20, 560, 100, 28));
        QCOMPARE(editor.menuPanel()->y(), 646 - 8 - (22 + 11 * 26.0 + 45));  // not this menu's anchor
    }

    // Every action kind's editor: what a blank action's row shows, one edit
    // and what it stores.
    void actionEditors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantMap>("shown");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QVariant>("arg");
        QTest::addColumn<QVariantMap>("after");
        QTest::addColumn<QVariantMap>("stored");
        using K = RuleActionKind;
        QTest::newRow("add tag") << int(K::addTag)
                                 << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::Tags)}, {"title", "Add tag"}, {"tint", QVariant::fromValue(QBTint::Tint::Blue)},
                                                {"symbol", "tag"}, {"tags", QStringList{}}, {"hint", ""}}
                                 << "commitTags" << QVariant("work, Work ,urgent")
                                 << QVariantMap{{"tags", QStringList{"work", "urgent"}}}
                                 << QVariantMap{{"tags", QVariantList{"work", "urgent"}}};
        QTest::newRow("collection") << int(K::addToCollection)
                                    << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::Collection)},
                                                   {"collectionTitle", "Choose collection…"}}
                                    << "setCollection" << QVariant("Work") << QVariantMap{{"collectionTitle", "Work"}}
                                    << QVariantMap{{"collectionName", "Work"}};
        QTest::newRow("expire amount") << int(K::expire)
                                       << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::Expire)}, {"amount", 1}, {"unitTitle", "day"},
                                                      {"unitTitles", QStringList{"minute", "hour", "day"}},
                                                      {"tint", QVariant::fromValue(QBTint::Tint::Yellow)}}
                                       << "setAmount" << QVariant(2)
                                       << QVariantMap{{"unitTitle", "days"},
                                                      {"unitTitles", QStringList{"minutes", "hours", "days"}}}
                                       << QVariantMap{{"amount", 2}, {"unit", "days"}};
        QTest::newRow("expire unit") << int(K::expire) << QVariantMap{} << "setUnit" << QVariant(1)
                                     << QVariantMap{{"unitTitle", "hour"}} << QVariantMap{{"unit", "hours"}};
        QTest::newRow("mask") << int(K::mask)
                              << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::Mask)}, {"maskTitle", "In list and previews"},
                                             {"tint", QVariant::fromValue(QBTint::Tint::Gray)}}
                              << "setMaskMode" << QVariant(1) << QVariantMap{{"maskTitle", "In the list only"}}
                              << QVariantMap{{"maskMode", "listOnly"}};
        QTest::newRow("change case") << int(K::changeCase)
                                     << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::ChangeCase)}, {"transformTitle", "lowercase"},
                                                    {"transformTitles",
                                                     QStringList{"UPPERCASE", "lowercase", "Title Case", "Sentence case",
                                                                 "camelCase", "snake_case", "kebab-case", "PascalCase"}}}
                                     << "setTransform" << QVariant(0) << QVariantMap{{"transformTitle", "UPPERCASE"}}
                                     << QVariantMap{{"transform", "uppercase"}};
        QTest::newRow("other transform")
            << int(K::transform)
            << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::Transform)}, {"transformTitle", "Remove Blank Lines"}, {"tint", QVariant::fromValue(QBTint::Tint::Purple)},
                           {"transformTitles",
                            QStringList{"Strip HTML", "Remove Blank Lines", "Sort Lines", "Reverse Lines", "Unique Lines",
                                        "URL Encode", "URL Decode", "Base64 Encode", "Base64 Decode",
                                        "HTML Entities Encode", "HTML Entities Decode", "JSON Format", "JSON Minify",
                                        "Escape String"}}}
            << "setTransform" << QVariant(7) << QVariantMap{{"transformTitle", "Base64 Encode"}}
            << QVariantMap{{"transform", "base64Encode"}};
        const QList<std::pair<K::Value, const char *>> hints{
            {K::pin, "Kept at the top of history"},
            {K::deleteAfterPaste, "Removed once you paste it"},
            {K::dontSave, "Never stored. Stops later actions"},
            {K::excludeFromSync, "A mark kept with the clip and in its exports"},
            {K::hideFromPopover, "Still listed in the history window"},
            {K::stripFormatting, "Rich text becomes plain text"},
            {K::trimWhitespace, "Removes leading and trailing spaces"},
            {K::stripTracking, "Removes utm_, fbclid, gclid…"},
        };
        for (const auto &[kind, hint] : hints)
            QTest::newRow(qPrintable(RuleActionKind(kind).rawValue()))
                << int(kind) << QVariantMap{{"valueEditor", int(RuleActionListModel::Editor::Hint)}, {"hint", QString::fromUtf8(hint)}} << QString()
                << QVariant() << QVariantMap{} << QVariantMap{};
    }
    void actionEditors()
    {
        QFETCH(int, kind);
        QFETCH(QVariantMap, shown);
        QFETCH(QString, edit);
        QFETCH(QVariant, arg);
        QFETCH(QVariantMap, after);
        QFETCH(QVariantMap, stored);
        EditorHarness h;
        h.addCollection(QStringLiteral("Work"));
        const RuleAction blank = RuleAction::blank(RuleActionKind::Value(kind));
        RuleEditorViewModel &editor = h.open(withActions({blank}));
        RuleActionListModel &list = *editor.actions();
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(at(list, 0, it.key().toUtf8()), it.value());
        QSignalSpy matching(&editor, &RuleEditorViewModel::matchingChanged);
        if (edit == u"commitTags")
            list.commitTags(0, arg.toString());
        else if (edit == u"setCollection")
            list.setCollection(0, at(*editor.collections(), 0, "collectionId").toString(), arg.toString());
        else if (edit == u"setAmount")
            list.setAmount(0, arg.toLongLong());
        else if (edit == u"setUnit")
            list.setUnit(0, arg.toInt());
        else if (edit == u"setMaskMode")
            list.setMaskMode(0, arg.toInt());
        else if (edit == u"setTransform")
            list.setTransform(0, arg.toInt());
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QCOMPARE(at(list, 0, it.key().toUtf8()), it.value());
        const QJsonObject json = editor.draft().actions.first().toJson();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(json.value(it.key()).toVariant(), it.value());
        QCOMPARE(matching.count(), 0);  // actions never re-run the history check
    }

    void tagChipsRemoveExactMatches()
    {
        EditorHarness h;
        RuleAction tags = RuleAction::blank(RuleActionKind::addTag);
        tags.tags = {QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("x")};
        RuleEditorViewModel &editor = h.open(withActions({tags}));
        editor.actions()->removeTag(0, QStringLiteral("x"));
        QCOMPARE(editor.draft().actions.first().tags, QStringList{QStringLiteral("X")});
    }

    void collectionsAreListedByNameAndFollowTheStore()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withActions({RuleAction::blank(RuleActionKind::addToCollection)}));
        QAbstractItemModelTester tester(editor.collections(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(editor.collections()->count(), 0);
        h.addCollection(QStringLiteral("Work"));
        h.addCollection(QStringLiteral("Recipes"));
        QCOMPARE(column(*editor.collections(), "name"), (QVariantList{"Recipes", "Work"}));
        // A collection named in the action stays as stored when it goes.
        editor.actions()->setCollection(0, at(*editor.collections(), 1, "collectionId").toString(), QStringLiteral("Work"));
        editor.actions()->setCollection(0, QStringLiteral("not an id"), QStringLiteral("Nothing"));
        QCOMPARE(editor.draft().actions.first().collectionName, std::optional<QString>(QStringLiteral("Work")));
    }

    void actionMenu()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withActions({RuleAction::blank(RuleActionKind::addTag)}));
        const QList<RuleMenuColumn> columns = editor.actionMenuColumns();
        QCOMPARE(columns.size(), 1);
        QStringList sections;
        for (const RuleMenuSection &s : columns[0])
            sections.append(s.id);
        QCOMPARE(sections, (QStringList{"Organize", "Lifetime", "Privacy", "Transform"}));
        QCOMPARE(entries(columns),
                 (QStringList{"Add tag*", "Pin to top", "Add to collection…", "Expire after…",
                              "Delete after first paste", "Don't save to history", "Mask content", "Mark as local only",
                              "Hide from tray popover", "Strip formatting", "Trim whitespace",
                              "Strip tracking parameters", "Change case…", "Other transform…"}));
        QCOMPARE(entry(columns, QStringLiteral("dontSave")).tint, QBTint::Tint::Red);
        QCOMPARE(entry(columns, QStringLiteral("dontSave")).detail, QStringLiteral("Stops other actions"));
        QCOMPARE(entry(columns, QStringLiteral("changeCase")).detail, QStringLiteral("8 styles"));
        QCOMPARE(entry(columns, QStringLiteral("transform")).detail, QStringLiteral("Base64, JSON…"));
        QCOMPARE(entry(columns, QStringLiteral("trimWhitespace")).glyph,
                 QStringLiteral("arrow.right.and.line.vertical.and.arrow.left"));

        // Picking: an added kind does nothing, by click or Return; change case
        // can be added again and again.
        editor.toggleMenu(RuleEditorViewModel::Menu::Action);
        QVERIFY(!editor.menuPanel()->choose(QStringLiteral("addTag")));
        editor.menuPanel()->setQuery(QStringLiteral("tag"));
        QVERIFY(!editor.menuPanel()->pickFirst());
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::Action);
        editor.menuPanel()->setQuery(QStringLiteral("case"));
        QVERIFY(editor.menuPanel()->pickFirst());
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::None);
        editor.toggleMenu(RuleEditorViewModel::Menu::Action);
        QVERIFY(editor.menuPanel()->choose(QStringLiteral("changeCase")));
        editor.toggleMenu(RuleEditorViewModel::Menu::Action);
        QVERIFY(editor.menuPanel()->choose(QStringLiteral("expire")));
        QCOMPARE(kinds(editor.draft().actions), (QStringList{"addTag", "changeCase", "changeCase", "expire"}));
        const RuleAction expire = editor.draft().actions.last();
        QCOMPARE(expire, [&] {
            RuleAction a = RuleAction::blank(RuleActionKind::expire);
            a.id = expire.id;
            return a;
        }());
        QCOMPARE(at(*editor.actions(), 2, "last"), QVariant(false));
        QCOMPARE(at(*editor.actions(), 3, "last"), QVariant(true));
    }

    void moveAction_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("order");
        QTest::newRow("gap above it") << 1 << 1 << "ABCD";
        QTest::newRow("gap below it") << 1 << 2 << "ABCD";
        QTest::newRow("to the top") << 1 << 0 << "BACD";
        QTest::newRow("to the end") << 1 << 4 << "ACDB";
        QTest::newRow("down one") << 1 << 3 << "ACBD";
        QTest::newRow("clamped above") << 2 << -5 << "CABD";
        QTest::newRow("clamped below") << 0 << 99 << "BCDA";
        QTest::newRow("move up") << 2 << 1 << "ACBD";
        QTest::newRow("move down") << 2 << 4 << "ABDC";
    }
    void moveAction()
    {
        QFETCH(int, row);
        QFETCH(int, gap);
        QFETCH(QString, order);
        EditorHarness h;
        QList<RuleAction> actions;
        for (const char *name : {"A", "B", "C", "D"}) {
            RuleAction a = RuleAction::blank(RuleActionKind::addTag);
            a.tags = {QString::fromLatin1(name)};
            actions.append(a);
        }
        RuleEditorViewModel &editor = h.open(withActions(actions));
        const QString id = actions.at(row).id.toString(QUuid::WithoutBraces);
        editor.actionDrag()->begin(id);
        editor.moveAction(id, gap);
        QString shown;
        for (const RuleAction &a : editor.draft().actions)
            shown += a.tags.first();
        QCOMPARE(shown, order);
        QCOMPARE(column(*editor.actions(), "first"), (QVariantList{true, false, false, false}));
        QCOMPARE(column(*editor.actions(), "last"), (QVariantList{false, false, false, true}));
        QCOMPARE(editor.actionDrag()->draggingId(), QString());
        QCOMPARE(editor.actionDrag()->dropIndex(), -1);
    }

    // A drag aims with the pointer over rows as tall as they are laid out
    // (a hint row is shorter than one with an editor) and drops where it aimed.
    void draggedActionLandsWhereItWasAimed()
    {
        EditorHarness h;
        QList<RuleAction> actions;
        for (const char *name : {"A", "B", "C", "D"}) {
            RuleAction a = RuleAction::blank(RuleActionKind::addTag);
            a.tags = {QString::fromLatin1(name)};
            actions.append(a);
        }
        RuleEditorViewModel &editor = h.open(withActions(actions));
        RowReorder &drag = *editor.actionDrag();
        QCOMPARE(drag.effectiveDrop(), -1);
        drag.aim(0, 1, 44);
        QCOMPARE(drag.dropIndex(), -1);  // no drag of this list
        drag.begin(actions[0].id.toString(QUuid::WithoutBraces));
        drag.aim(2, 10, 40);  // upper half of a 40-high row
        QCOMPARE(drag.effectiveDrop(), 2);
        drag.aim(2, 20, 40);  // its middle counts as the lower half
        QCOMPARE(drag.effectiveDrop(), 3);
        QVERIFY(drag.drop());
        QString shown;
        for (const RuleAction &a : editor.draft().actions)
            shown += a.tags.first();
        QCOMPARE(shown, QStringLiteral("BCAD"));
        QCOMPARE(drag.dropIndex(), -1);
        drag.end();
        QCOMPARE(drag.draggingId(), QString());
        // A move of an unknown action only ends the drag.
        drag.begin(QUuid::createUuid().toString(QUuid::WithoutBraces));
        QCOMPARE(drag.effectiveDrop(), -1);
        editor.moveAction(QStringLiteral("nothing"), 0);
        QCOMPARE(drag.draggingId(), QString());
    }

    void matchingFollowsConditionsAndAllAnyOnly()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open(withConditions({RuleCondition::blank(ConditionField::text)}));
        QSignalSpy matching(&editor, &RuleEditorViewModel::matchingChanged);
        editor.setName(QStringLiteral("Invoices"));
        editor.setRuleEnabled(false);
        editor.addAction(RuleActionKind::pin);
        QCOMPARE(matching.count(), 0);
        editor.setMatchAll(false);
        editor.setMatchAll(false);
        editor.conditions()->setText(0, QStringLiteral("i"));
        editor.conditions()->setText(0, QStringLiteral("i"));
        QCOMPARE(matching.count(), 2);
    }

    void saveHandsBackTheDraft()
    {
        EditorHarness h;
        RuleEditorTarget target = presetTarget(QStringLiteral("password"), true);
        RuleEditorViewModel &editor = h.open(target, 2, 5);
        std::shared_ptr<ClipboardRule> handed;
        editor.setName(QStringLiteral("  "));  // the pane names it
        editor.setRuleEnabled(false);
        editor.setMatchAll(false);
        QSignalSpy dismissed(&editor, &RuleEditorViewModel::dismissRequested);
        QVERIFY(editor.save());
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(h.saved.size(), 1);
        RuleDraft expected = target.draft;
        expected.name = QStringLiteral("  ");
        expected.isEnabled = false;
        expected.matchAll = false;
        QCOMPARE(h.saved.first(), expected);
        QVERIFY(!editor.save());  // once
        QCOMPARE(h.saved.size(), 1);
    }

    void draftWrittenIntoARuleAndReadBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as typed") << "Work links" << "Work links";
        QTest::newRow("trimmed") << " \n Work links \t" << "Work links";
        QTest::newRow("blank") << " \n " << "Untitled rule";
    }
    void draftWrittenIntoARuleAndReadBack()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        RuleDraft draft = presetTarget(QStringLiteral("creditCard"), false).draft;
        draft.name = typed;
        draft.isEnabled = false;
        draft.matchAll = false;
        ClipboardRule rule;
        rule.setPriority(3);
        draft.writeTo(rule);
        QCOMPARE(rule.name(), stored);
        QCOMPARE(rule.priority(), 3);  // not the draft's
        QVERIFY(!rule.isLegacy());
        RuleDraft back = RuleDraft::fromRule(rule);
        draft.name = stored;
        QCOMPARE(back, draft);
    }

    void aRuleOfTheOlderFormIsEditedThroughItsDerivedLists()
    {
        ClipboardRule rule({.name = QStringLiteral("Old"), .contentPattern = QStringLiteral("invoice"),
                            .actionType = QStringLiteral("autoTag"), .actionValue = QStringLiteral("bills")});
        QVERIFY(rule.isLegacy());
        const RuleDraft draft = RuleDraft::fromRule(rule);
        // The derived lists get fresh ids at each read: compare what they say.
        QCOMPARE(draft.conditions.size(), 1);
        QCOMPARE(draft.conditions.first().field, ConditionField::text);
        QCOMPARE(draft.conditions.first().op, ConditionOp::matches);
        QCOMPARE(draft.conditions.first().text, QStringLiteral("invoice"));
        QCOMPARE(draft.actions.size(), RuleBehaviour::legacyActions(rule).size());
        QCOMPARE(draft.actions.first().kind, RuleBehaviour::legacyActions(rule).first().kind);
        QCOMPARE(draft.actions.first().tags, RuleBehaviour::legacyActions(rule).first().tags);
    }

    void aRefusedSaveKeepsTheSheetOpen()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open();
        editor.addAction(RuleActionKind::pin);
        QSignalSpy dismissed(&editor, &RuleEditorViewModel::dismissRequested);
        h.refuseWith = QStringLiteral("disk full");
        QVERIFY(!editor.save());
        QCOMPARE(dismissed.count(), 0);
        QCOMPARE(editor.errorMessage(), QStringLiteral("Failed to save rule: disk full"));
        QCOMPARE(kinds(editor.draft().actions), QStringList{QStringLiteral("pin")});
        h.refuseWith.clear();
        QVERIFY(editor.save());
        QCOMPARE(editor.errorMessage(), QString());
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(kinds(h.saved.first().actions), QStringList{QStringLiteral("pin")});
    }

    void aThrowingSaveIsReportedToo()
    {
        EditorHarness h;
        RuleEditorViewModel editor({}, 1, 1, h.store.container.get(),
                                   [](const std::shared_ptr<ClipboardRule> &, const RuleDraft &) -> QString {
                                       throw std::runtime_error("store is read-only");
                                   });
        QVERIFY(!editor.save());
        QCOMPARE(editor.errorMessage(), QStringLiteral("Failed to save rule: store is read-only"));
    }

    void cancelDropsTheDraft()
    {
        EditorHarness h;
        RuleEditorViewModel &editor = h.open();
        editor.toggleMenu(RuleEditorViewModel::Menu::Condition);
        editor.setName(QStringLiteral("Never stored"));
        QSignalSpy dismissed(&editor, &RuleEditorViewModel::dismissRequested);
        editor.cancel();
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(editor.openMenu(), RuleEditorViewModel::Menu::None);
        QVERIFY(h.saved.isEmpty());
        QVERIFY(!editor.save());
    }

    void anUnreadableHistoryOffersNoApplications()
    {
        EditorHarness h;
        h.store_({appClip("a", QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"),
                          QDateTime::currentDateTime())});
        h.store.container->connection()->exec("DROP TABLE ZCLIPBOARDITEM");
        RuleEditorViewModel &editor = h.open();
        QCOMPARE(editor.knownApps()->count(), 0);
        QVERIFY(editor.recentItems().isEmpty());
    }

    void theNewestClipsAreRead()
    {
        EditorHarness h;
        QList<ClipboardItemPtr> clips;
        const QDateTime start = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < 520; ++i)
            clips.append(appClip(QString::number(i), QStringLiteral("app%1").arg(i % 40), std::nullopt,
                                 start.addSecs(i)));
        h.store_(clips);
        RuleEditorViewModel &editor = h.open();
        QCOMPARE(editor.recentItems().size(), 500);
        QCOMPARE(editor.recentItems().first()->preview(), QStringLiteral("519"));
        QCOMPARE(editor.knownApps()->count(), 30);
        QCOMPARE(at(*editor.knownApps(), 0, "bundleID"), QVariant("app39"));  // the newest first
    }
};

QB_TEST(TestRuleEditorModel)
#include "tst_ruleeditor.moc"
