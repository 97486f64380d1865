#include "RulesTestSupport.h"
#include "TestSupport.h"

#include "RuleBehaviour.h"
#include "RulePreset.h"
#include "RulesSettingsViewModel.h"

using namespace rulestest;

namespace {

// The rules pane over a fresh store.
struct PaneHarness {
    TempStore store;
    FakeWorkspace workspace;
    ScopedService<Workspace> ws{&workspace};
    std::unique_ptr<RulesSettingsViewModel> pane;
    std::unique_ptr<QAbstractItemModelTester> rulesTester, presetsTester;

    // Stores rules named by the letters, in run order (priority = place).
    void storeRules(const QString &names, const QList<qint64> &priorities = {})
    {
        ModelContext context(*store.container);
        for (int i = 0; i < names.size(); ++i) {
            ClipboardRule::Values v;
            v.name = names.mid(i, 1);
            v.priority = priorities.isEmpty() ? i : priorities.at(i);
            v.createdAt = QDateTime::currentDateTime().addSecs(-100 + i);
            auto rule = std::make_shared<ClipboardRule>(v);
            RuleDraft draft = RuleDraft::blank();
            draft.name = v.name;
            draft.writeTo(*rule);
            context.insert(rule);
        }
        context.save();
    }

    RulesSettingsViewModel &open()
    {
        pane = std::make_unique<RulesSettingsViewModel>(store.container.get());
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        rulesTester = std::make_unique<QAbstractItemModelTester>(pane->rules(), Mode::QtTest);
        presetsTester = std::make_unique<QAbstractItemModelTester>(pane->presets(), Mode::QtTest);
        return *pane;
    }

    // The stored rules in run order, read afresh: "name:priority" each.
    QStringList stored()
    {
        ModelContext context(*store.container);
        FetchDescriptor<ClipboardRule> d;
        d.sortBy = {SortDescriptor(ClipboardRule::Fields::priority), SortDescriptor(ClipboardRule::Fields::createdAt)};
        QStringList out;
        for (const auto &r : context.fetch(d))
            out.append(r->name() + u':' + QString::number(r->priority()));
        return out;
    }
    std::shared_ptr<ClipboardRule> storedNamed(const QString &name)
    {
        ModelContext context(*store.container);
        for (const auto &r : context.fetch(FetchDescriptor<ClipboardRule>()))
            if (r->name() == name)
                return r;
        return nullptr;
    }
    // The names the pane lists, joined.
    QString listed() const
    {
        QString out;
        for (const QVariant &v : column(*pane->rules(), "name"))
            out += v.toString();
        return out;
    }
    QString idAt(int row) const { return at(*pane->rules(), row, "ruleId").toString(); }

    // Every write to the rules table fails until the result is dropped.
    std::unique_ptr<RefusedWrites> refuseWrites()
    {
        return std::make_unique<RefusedWrites>(*store.container, "ZCLIPBOARDRULE");
    }
};

} // namespace

// The Rules page: its list in run order, the store writes that reorder,
// add, duplicate, pause and delete, the drag, the presets and the editor it
// opens; a write the store refuses is told and leaves the stored order shown.
class TestRulesSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countWords_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("count");
        QTest::newRow("none") << "" << "No rules";
        QTest::newRow("one") << "A" << "1 rule";
        QTest::newRow("three") << "ABC" << "3 rules";
    }
    void countWords()
    {
        QFETCH(QString, names);
        PaneHarness h;
        h.storeRules(names);
        QTEST(h.open().countText(), "count");
    }

    void listFollowsPriorityThenCreation()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABC"), {5, 0, 0});
        h.open();
        QCOMPARE(h.listed(), QStringLiteral("BCA"));
        QCOMPARE(column(*h.pane->rules(), "first"), (QVariantList{true, false, false}));
        QCOMPARE(column(*h.pane->rules(), "last"), (QVariantList{false, false, true}));
    }

    // Moving to a gap: the two gaps beside the rule change nothing, targets
    // out of range are clamped, and the priorities become 0, 1, 2 … in order.
    void move_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("order");
        QTest::newRow("gap above it") << 1 << 1 << "ABCD";
        QTest::newRow("gap below it") << 1 << 2 << "ABCD";
        QTest::newRow("to the top") << 2 << 0 << "CABD";
        QTest::newRow("to the end") << 0 << 4 << "BCDA";
        QTest::newRow("down one") << 1 << 3 << "ACBD";
        QTest::newRow("first to -1") << 0 << -1 << "ABCD";
        QTest::newRow("last past the end") << 3 << 99 << "ABCD";
        QTest::newRow("clamped to the top") << 3 << -7 << "DABC";
    }
    void move()
    {
        QFETCH(int, row);
        QFETCH(int, gap);
        QFETCH(QString, order);
        PaneHarness h;
        h.storeRules(QStringLiteral("ABCD"), {0, 3, 7, 9});
        RulesSettingsViewModel &pane = h.open();
        pane.move(h.idAt(row), gap);
        QCOMPARE(h.listed(), order);
        QStringList expected;
        for (int i = 0; i < order.size(); ++i)
            expected.append(order.mid(i, 1) + u':' + QString::number(order == u"ABCD" ? QList<int>{0, 3, 7, 9}[i] : i));
        QCOMPARE(h.stored(), expected);
        QCOMPARE(pane.errorMessage(), QString());
    }

    void menuMovesOnePlace()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABC"));
        RulesSettingsViewModel &pane = h.open();
        pane.moveUp(h.idAt(0));  // the first cannot go up
        QCOMPARE(h.listed(), QStringLiteral("ABC"));
        pane.moveDown(h.idAt(0));
        QCOMPARE(h.listed(), QStringLiteral("BAC"));
        pane.moveUp(h.idAt(2));
        QCOMPARE(h.listed(), QStringLiteral("BCA"));
        pane.moveDown(h.idAt(2));  // the last cannot go down
        QCOMPARE(h.stored(), (QStringList{"B:0", "C:1", "A:2"}));
    }

    // Dragging with rows of 54: the pointer's half of a row picks the gap;
    // the gaps beside the dragged row show no marker and the plain hint.
    void dragAimsAndDrops_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("overRow");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("order");
        const QString plain = QStringLiteral("Drag to reorder. Match counts cover the last 7 days.");
        QTest::newRow("second over lower half of first") << 1 << 0 << 40.0 << -1 << plain << "ABC";
        QTest::newRow("second over itself") << 1 << 1 << 10.0 << -1 << plain << "ABC";
        QTest::newRow("second over upper half of third") << 1 << 2 << 26.0 << -1 << plain << "ABC";
        QTest::newRow("first into lower half of third") << 0 << 2 << 27.0 << 3
                                                        << QStringLiteral("Drop to run \u201CA\u201D 3rd. Counts cover the last 7 days.")
                                                        << "BCA";
        QTest::newRow("last into upper half of first") << 2 << 0 << 0.0 << 0
                                                       << QStringLiteral("Drop to run \u201CC\u201D 1st. Counts cover the last 7 days.")
                                                       << "CAB";
    }
    void dragAimsAndDrops()
    {
        QFETCH(int, dragged);
        QFETCH(int, overRow);
        QFETCH(double, y);
        PaneHarness h;
        h.storeRules(QStringLiteral("ABC"));
        RulesSettingsViewModel &pane = h.open();
        RowReorder &drag = *pane.drag();
        drag.begin(h.idAt(dragged));
        QCOMPARE(drag.draggingIndex(), dragged);
        drag.aim(overRow, y, pane.rowHeight());
        QTEST(drag.effectiveDrop(), "marker");
        QTEST(pane.dragHint(), "hint");
        QVERIFY(drag.drop());
        drag.end();
        QTEST(h.listed(), "order");
        QCOMPARE(drag.draggingId(), QString());
        QCOMPARE(h.stored().size(), 3);
        QCOMPARE(h.stored().constLast().right(1), QStringLiteral("2"));
    }

    void dropWithoutADragOrAnAimMovesNothing()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("AB"));
        RulesSettingsViewModel &pane = h.open();
        RowReorder &drag = *pane.drag();
        drag.aim(1, 40, 54);  // text dragged in from elsewhere
        QCOMPARE(drag.dropIndex(), -1);
        QVERIFY(!drag.drop());
        drag.begin(h.idAt(0));
        QVERIFY(!drag.drop());  // nothing aimed at yet
        drag.aim(1, 40, 54);
        drag.end();  // released outside the list
        QCOMPARE(drag.effectiveDrop(), -1);
        QCOMPARE(h.listed(), QStringLiteral("AB"));
    }

    // Presets: stored at once, last in the run order, "Added" in their cell.
    void addPresetStoresItsRule()
    {
        PaneHarness h;
        RulesSettingsViewModel &pane = h.open();
        QCOMPARE(at(*pane.presets(), 0, "added"), QVariant(false));
        QCOMPARE(pane.presets()->rowCount(), 10);
        QCOMPARE(at(*pane.presets(), 9, "title"), QVariant(QStringLiteral("Blank rule")));
        QCOMPARE(at(*pane.presets(), 6, "addHelp"), QVariant(QStringLiteral("Add the IBAN rule")));
        pane.addPreset(QStringLiteral("password"));
        QCOMPARE(h.stored(), QStringList{QStringLiteral("Passwords:0")});
        const auto rule = h.storedNamed(QStringLiteral("Passwords"));
        QCOMPARE(rule->presetID(), std::optional<QString>(QStringLiteral("password")));
        QVERIFY(rule->isEnabled());
        QVERIFY(rule->matchAll());
        QVERIFY(!RuleBehaviour::conditions(*rule).isEmpty());
        QCOMPARE(at(*pane.presets(), 0, "added"), QVariant(true));
        QCOMPARE(pane.countText(), QStringLiteral("1 rule"));
        QCOMPARE(at(*pane.rules(), 0, "showsPreset"), QVariant(true));
    }

    void addedPresetTakesTheNumberOfRulesAsPriority()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("AB"), {0, 5});
        RulesSettingsViewModel &pane = h.open();
        pane.addPreset(QStringLiteral("apiKey"));
        const auto rule = h.storedNamed(QStringLiteral("API keys and tokens"));
        QCOMPARE(rule->priority(), 2);
        QVERIFY(!rule->matchAll());
        QCOMPARE(h.listed(), QStringLiteral("AAPI keys and tokensB"));
    }

    void cellsOpenTheEditor()
    {
        PaneHarness h;
        RulesSettingsViewModel &pane = h.open();
        pane.openCell(QStringLiteral("iban"));
        QVERIFY(pane.editor());
        QVERIFY(!pane.editor()->target().rule);
        QCOMPARE(pane.editor()->name(), QStringLiteral("IBANs"));
        pane.editor()->cancel();  // through the sheet's host
        QVERIFY(!pane.editor());
        QCOMPARE(h.stored(), QStringList());

        pane.addPreset(QStringLiteral("iban"));
        pane.openCell(QStringLiteral("iban"));
        QVERIFY(pane.editor()->target().rule);
        QCOMPARE(pane.editor()->target().rule->name(), QStringLiteral("IBANs"));
        pane.openCell(QString());
        QVERIFY(!pane.editor()->target().rule);
        QCOMPARE(pane.editor()->name(), QString());
        QVERIFY(pane.editor()->conditions()->conditions().isEmpty());
    }

    // The editor's place and count, and what its save stores.
    void editorOfANewRuleRunsLast()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABCD"));
        RulesSettingsViewModel &pane = h.open();
        pane.addRule();
        QCOMPARE(pane.editor()->subtitle(), QStringLiteral("Runs 5th of 5"));
        pane.editor()->setName(QStringLiteral("  Spaced  "));
        pane.editor()->setRuleEnabled(false);
        QVERIFY(pane.editor()->save());
        QVERIFY(!pane.editor());
        const auto rule = h.storedNamed(QStringLiteral("Spaced"));
        QVERIFY(rule);
        QCOMPARE(rule->priority(), 4);
        QVERIFY(!rule->isEnabled());

        pane.addRule();
        pane.editor()->setName(QStringLiteral("   "));
        QVERIFY(pane.editor()->save());
        QVERIFY(h.storedNamed(QStringLiteral("Untitled rule")));
    }

    void editingKeepsPlaceDateAndStatistics()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABCD"));
        {
            ModelContext context(*h.store.container);
            auto b = context.find<ClipboardRule>(h.storedNamed(QStringLiteral("B"))->id());
            RuleBehaviour::recordMatch(*b, QDateTime::currentDateTime().addSecs(-180));
            context.save();
        }
        RulesSettingsViewModel &pane = h.open();
        const QDateTime created = h.storedNamed(QStringLiteral("B"))->createdAt();
        pane.edit(h.idAt(1));
        QCOMPARE(pane.editor()->subtitle(), QStringLiteral("Runs 2nd of 4"));
        const QUuid firstOpening = pane.editor()->target().id;
        pane.editor()->setName(QStringLiteral("Bee"));
        pane.edit(h.idAt(1));  // a second opening starts from the stored rule
        QVERIFY(pane.editor()->target().id != firstOpening);
        QCOMPARE(pane.editor()->name(), QStringLiteral("B"));
        pane.editor()->setName(QStringLiteral("Bee"));
        QVERIFY(pane.editor()->save());
        const auto rule = h.storedNamed(QStringLiteral("Bee"));
        QCOMPARE(rule->priority(), 1);
        QCOMPARE(rule->createdAt(), created);
        QCOMPARE(rule->matchCount(), 1);
        QCOMPARE(at(*pane.rules(), 1, "countText"), QVariant(QStringLiteral("1")));
        QCOMPARE(at(*pane.rules(), 1, "countHelp"), QVariant(QStringLiteral("Last matched 3 min ago \u00B7 1 total")));
        QCOMPARE(at(*pane.rules(), 0, "countHelp"), QVariant(QStringLiteral("No matches yet")));
    }

    void duplicatePutsTheCopyRightAfter()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABCD"));
        RulesSettingsViewModel &pane = h.open();
        pane.addPreset(QStringLiteral("email"));
        pane.toggleEnabled(h.idAt(4));  // paused
        pane.duplicate(h.idAt(1));
        QCOMPARE(h.stored(), (QStringList{"A:0", "B:1", "B copy:2", "C:3", "D:4", "Email addresses:5"}));
        pane.duplicate(h.idAt(5));
        const auto copy = h.storedNamed(QStringLiteral("Email addresses copy"));
        QVERIFY(!copy->isEnabled());
        QCOMPARE(copy->presetID(), std::nullopt);
        QCOMPARE(copy->matchCount(), 0);
        QCOMPARE(at(*pane.rules(), 6, "showsPreset"), QVariant(false));
    }

    void pausedRuleReadsOff()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("A"));
        RulesSettingsViewModel &pane = h.open();
        pane.addPreset(QStringLiteral("phone"));
        QCOMPARE(at(*pane.rules(), 1, "countText"), QVariant(QStringLiteral("0")));
        QCOMPARE(at(*pane.rules(), 1, "countCaption"), QVariant(QStringLiteral("this week")));
        pane.setRuleEnabled(h.idAt(1), false);
        QVERIFY(!h.storedNamed(QStringLiteral("Phone numbers"))->isEnabled());
        QCOMPARE(at(*pane.rules(), 1, "countText"), QVariant(QStringLiteral("Off")));
        QCOMPARE(at(*pane.rules(), 1, "countCaption"), QVariant(QStringLiteral("paused")));
        QCOMPARE(at(*pane.rules(), 1, "showsPreset"), QVariant(false));
        QCOMPARE(at(*pane.presets(), 5, "added"), QVariant(true));  // paused still counts as added
    }

    void deleteAsksThenRenumbers()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABC"));
        RulesSettingsViewModel &pane = h.open();
        pane.askDelete(h.idAt(1));
        QVERIFY(pane.deletePending());
        QCOMPARE(pane.deleteMessage(), QStringLiteral("\u201CB\u201D will be permanently deleted."));
        pane.cancelDelete();
        QVERIFY(!pane.deletePending());
        QCOMPARE(h.stored().size(), 3);
        pane.askDelete(h.idAt(0));
        pane.confirmDelete();
        QCOMPARE(h.stored(), (QStringList{"B:0", "C:1"}));
        pane.askDelete(h.idAt(0));
        pane.confirmDelete();
        pane.askDelete(h.idAt(0));
        pane.confirmDelete();
        QCOMPARE(pane.countText(), QStringLiteral("No rules"));
    }

    void olderRulesAreConvertedAndSavedOnce()
    {
        PaneHarness h;
        {
            ModelContext context(*h.store.container);
            ClipboardRule::Values v;
            v.name = QStringLiteral("Old");
            v.contentPattern = QStringLiteral("invoice");
            v.actionValue = QStringLiteral("work");
            context.insert(std::make_shared<ClipboardRule>(v));
            context.save();
        }
        RulesSettingsViewModel &pane = h.open();
        QSignalSpy saves(h.store.container.get(), &ModelContainer::didSave);
        pane.normalizeLegacy();
        QCOMPARE(saves.size(), 1);
        QVERIFY(!h.storedNamed(QStringLiteral("Old"))->isLegacy());
        pane.normalizeLegacy();
        QCOMPARE(saves.size(), 1);
    }

    // A write the store refuses: told in the pane, and the list shows what
    // is stored, not what was hoped for.
    void refusedWritesAreToldAndUndone()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("ABC"));
        RulesSettingsViewModel &pane = h.open();
        {
            const auto refusal = h.refuseWrites();
            pane.move(h.idAt(0), 3);
            QVERIFY(pane.errorMessage().startsWith(QStringLiteral("Failed to move rule: ")));
            QVERIFY(pane.errorMessage().contains(QStringLiteral("disk full")));
            QCOMPARE(h.listed(), QStringLiteral("ABC"));
            QCOMPARE(column(*pane.rules(), "name").size(), 3);

            pane.addPreset(QStringLiteral("password"));
            QVERIFY(pane.errorMessage().startsWith(QStringLiteral("Failed to add rule: ")));
            QCOMPARE(h.listed(), QStringLiteral("ABC"));
            QCOMPARE(at(*pane.presets(), 0, "added"), QVariant(false));

            pane.setRuleEnabled(h.idAt(1), false);
            QVERIFY(pane.errorMessage().startsWith(QStringLiteral("Failed to pause rule: ")));
            QCOMPARE(at(*pane.rules(), 1, "ruleEnabled"), QVariant(true));

            pane.askDelete(h.idAt(2));
            pane.confirmDelete();
            QCOMPARE(h.listed(), QStringLiteral("ABC"));

            // The editor stays open with the reason.
            pane.edit(h.idAt(0));
            pane.editor()->setName(QStringLiteral("Renamed"));
            QVERIFY(!pane.editor()->save());
            QVERIFY(pane.editor());
            QVERIFY(pane.editor()->errorMessage().startsWith(QStringLiteral("Failed to save rule: ")));
            QCOMPARE(h.listed(), QStringLiteral("ABC"));
            pane.editor()->cancel();
        }
        QCOMPARE(h.stored(), (QStringList{"A:0", "B:1", "C:2"}));
        // The next write goes through and clears the message; nothing refused comes back.
        pane.move(h.idAt(0), 3);
        QCOMPARE(pane.errorMessage(), QString());
        QCOMPARE(h.stored(), (QStringList{"B:0", "C:1", "A:2"}));
    }

    void listFollowsSavesElsewhere()
    {
        PaneHarness h;
        h.storeRules(QStringLiteral("AB"));
        RulesSettingsViewModel &pane = h.open();
        {
            ModelContext context(*h.store.container);
            auto a = context.find<ClipboardRule>(h.storedNamed(QStringLiteral("A"))->id());
            RuleBehaviour::recordMatch(*a, QDateTime::currentDateTime());
            context.save();
        }
        QCOMPARE(at(*pane.rules(), 0, "countText"), QVariant(QStringLiteral("1")));
    }
};

// Drops by gaps: the half of the row under the pointer, and where a row lands.
class TestRowReorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gapFromThePointer_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("gap");
        QTest::newRow("row 3, 21 of 44") << 3 << 21.0 << 44.0 << 3;
        QTest::newRow("row 3, 22 of 44 (the middle)") << 3 << 22.0 << 44.0 << 4;
        QTest::newRow("row 3, 43 of 44") << 3 << 43.0 << 44.0 << 4;
        QTest::newRow("a short row, 19 of 40") << 1 << 19.0 << 40.0 << 1;
        QTest::newRow("a short row, 20 of 40") << 1 << 20.0 << 40.0 << 2;
        QTest::newRow("over the rule above") << 2 << -1.0 << 54.0 << 2;
        QTest::newRow("first row, top") << 0 << 0.0 << 54.0 << 0;
    }
    void gapFromThePointer()
    {
        QFETCH(int, row);
        QFETCH(double, y);
        QFETCH(double, height);
        QTEST(RowReorder::gapAt(row, y, height), "gap");
    }

    void destination_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("to");  // -1: no move
        QTest::newRow("gap before it") << 2 << 2 << -1;
        QTest::newRow("gap after it") << 2 << 3 << -1;
        QTest::newRow("up to the top") << 2 << 0 << 0;
        QTest::newRow("down to the end") << 0 << 4 << 3;
        QTest::newRow("down one") << 1 << 3 << 2;
        QTest::newRow("below 0") << 1 << -3 << 0;
        QTest::newRow("past the end") << 1 << 40 << 3;
        QTest::newRow("first to -1") << 0 << -1 << -1;
        QTest::newRow("no such row") << 7 << 0 << -1;
    }
    void destination()
    {
        QFETCH(int, from);
        QFETCH(int, gap);
        QFETCH(int, to);
        QCOMPARE(RowReorder::destination(from, gap, 4).value_or(-1), to);
    }

    void stateFollowsTheDrag()
    {
        QStringList ids{"a", "b", "c"};
        RowReorder drag([&ids](const QString &id) { return int(ids.indexOf(id)); });
        QSignalSpy moves(&drag, &RowReorder::moveRequested);
        drag.begin(QStringLiteral("b"));
        drag.aim(2, 30, 54);
        QCOMPARE(drag.dropIndex(), 3);
        QCOMPARE(drag.effectiveDrop(), 3);
        drag.aim(0, 60, 54);  // leaving the list keeps the last gap; a row below sets it again
        QCOMPARE(drag.dropIndex(), 1);
        QCOMPARE(drag.effectiveDrop(), -1);
        QVERIFY(drag.drop());
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().at(1).toInt(), 1);
        QCOMPARE(drag.dropIndex(), -1);
        QCOMPARE(drag.draggingId(), QStringLiteral("b"));  // until the drag ends
        drag.end();
        QCOMPARE(drag.draggingIndex(), -1);
    }
};

QB_TEST(TestRulesSettings)
QB_TEST(TestRowReorder)
#include "tst_rulespane.moc"
