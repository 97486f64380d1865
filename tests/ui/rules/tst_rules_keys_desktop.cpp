#include "SettingsDesktopSupport.h"
#include "ShownTexts.h"
#include "TestSupport.h"

#include "ClipboardRule.h"
#include "ModelContext.h"

namespace {

using focuskeys::key;

} // namespace

// The Rules page from the keyboard alone: a suggested rule is added with
// its "Add" button, "New…" opens the editor, and a rule's commands are
// reached from its "More" button, the Menu key and Shift+F10; the focus
// stays on the row after a command that changes the list.
class TestRulesKeysDesktop : public SettingsDesktopTest
{
    Q_OBJECT

    int storedRules() const { return int(ModelContext(*delegate->modelContainer()).fetchCount<ClipboardRule>()); }
    // The open menu of a rule row.
    QObject *openMenu() const
    {
        QQuickItem *row = named(QStringLiteral("rule0"));
        for (QObject *o : row ? row->findChildren<QObject *>() : QList<QObject *>())
            if (o->inherits("QQuickMenu") && o->property("opened").toBool())
                return o;
        return nullptr;
    }
    // Opens the first rule's menu with `keys` and chooses the entry titled
    // `entry` with the arrows and Return; true once the menu has closed.
    bool chooseFromMenu(const QString &keys, const QString &entry)
    {
        if (!key(keys) || !desktop::waitUntil([&] { return openMenu() != nullptr; }))
            return false;
        return focuskeys::downTo(settings, entry) && key(QStringLiteral("Return"))
               && desktop::waitUntil([&] { return openMenu() == nullptr; });
    }
    // The rule editor sheet, once it is open.
    QObject *openEditor() const
    {
        QObject *sheet = nullptr;
        desktop::waitUntil([&] {
            sheet = settings->view()->findChild<QObject *>(QStringLiteral("ruleEditorSheet"));
            return sheet && sheet->property("opened").toBool();
        });
        return sheet && sheet->property("opened").toBool() ? sheet : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        launch(SettingsTab::rules);
        show(QStringLiteral("rules"));
        QTRY_VERIFY(focused());
    }
    void cleanupTestCase() { terminate(); }

    // A suggested rule's "Add" is a Tab stop with its ring; Space adds it.
    void aSuggestedRuleIsAddedByKeys()
    {
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = named(QStringLiteral("preset_password"))));
        QQuickItem *add = findItem(cell, QStringLiteral("add"));
        QVERIFY(add);
        QVERIFY(tabUntil([&] { return focused() == add; }));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(storedRules(), 1);
        QTRY_VERIFY(named(QStringLiteral("rule0")));
    }

    // The blank rule's "New…" opens the editor; Escape closes it.
    void newOpensTheEditor()
    {
        QQuickItem *blank = named(QStringLiteral("preset_blank"));
        QVERIFY(blank);
        QQuickItem *add = findItem(blank, QStringLiteral("add"));
        QVERIFY(tabUntil([&] { return focused() == add; }));
        QVERIFY(key(QStringLiteral("Return")));
        QObject *sheet = openEditor();
        QVERIFY(sheet);
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_COMPARE(focused(), add);
        QCOMPARE(storedRules(), 1);
    }

    // The Menu key anywhere in a row opens its commands: Duplicate adds a
    // rule and the focus stays on the row's control; Shift+F10 then
    // "Edit…" opens the editor on it; "More" by Space, "Delete…" asks, and
    // the answer Cancel keeps the rule.
    void aRowsCommandsComeFromTheKeys()
    {
        QQuickItem *row = named(QStringLiteral("rule0"));
        QVERIFY(row);
        QQuickItem *toggle = findItem(row, QStringLiteral("switch"));
        QVERIFY(tabUntil([&] { return focused() == toggle; }));

        QVERIFY(chooseFromMenu(QStringLiteral("Menu"), QStringLiteral("Duplicate")));
        QTRY_COMPARE(storedRules(), 2);
        QTRY_COMPARE(focused(), toggle);
        QVERIFY(focuskeys::ringShown(focused()));

        QVERIFY(chooseFromMenu(QStringLiteral("shift+F10"), QStringLiteral("Edit…")));
        QObject *sheet = openEditor();
        QVERIFY(sheet);
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!sheet->property("visible").toBool());

        QQuickItem *more = findItem(row, QStringLiteral("more"));
        QVERIFY(tabUntil([&] { return focused() == more; }));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(chooseFromMenu(QStringLiteral("space"), QStringLiteral("Delete…")));
        QObject *alert = settings->view()->findChild<QObject *>(QStringLiteral("deleteAlert"));
        QVERIFY(alert);
        QTRY_VERIFY(alert->property("opened").toBool());
        const QString walked = tabwalk::walk(settings);
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QCOMPARE(storedRules(), 2);
        QTRY_COMPARE(focused(), more);
    }

    // A rule made by keys speaks this desktop's words: the actions are
    // offered as "Mark as local only" and "Hide from tray popover", the live
    // test says what they do to a sample, and the saved rule's row sums
    // them up; nothing speaks of a menu bar or of syncing.
    void aRulesWordsAreThisDesktops()
    {
        QQuickItem *blank = named(QStringLiteral("preset_blank"));
        QVERIFY(blank);
        QQuickItem *add = findItem(blank, QStringLiteral("add"));
        QVERIFY(tabTo(add));
        QVERIFY(key(QStringLiteral("Return")));
        QObject *sheet = openEditor();
        QVERIFY(sheet);
        const int before = storedRules();

        QStringList offered;
        for (const char *search : {"local", "tray"}) {
            QVERIFY(tabTo(QStringLiteral("addAction")));
            QVERIFY(key(QStringLiteral("space")));
            QQuickItem *panel = nullptr;
            QTRY_VERIFY((panel = named(QStringLiteral("menuPanel"))) && panel->isVisible());
            QTRY_VERIFY(focusIn(named(QStringLiteral("filter"))));
            QVERIFY(desktop::xdotool({"type", search}).exitCode == 0);
            QTRY_VERIFY(shownTexts(panel).join(u'|').contains(QLatin1String(search)));
            offered << shownTexts(panel);
            QVERIFY(key(QStringLiteral("Return")));
            QTRY_VERIFY(!named(QStringLiteral("menuPanel")) || !named(QStringLiteral("menuPanel"))->isVisible());
        }
        QVERIFY2(offered.contains(QStringLiteral("Mark as local only")), qPrintable(offered.join(u'|')));
        QVERIFY2(offered.contains(QStringLiteral("Hide from tray popover")), qPrintable(offered.join(u'|')));

        QVERIFY(tabTo(QStringLiteral("sample")));
        QVERIFY(desktop::xdotool({"type", "a sample"}).exitCode == 0);
        QQuickItem *editor = named(QStringLiteral("sheet"));
        QVERIFY(editor);
        QStringList read;
        QTRY_VERIFY2((read = shownTexts(editor)).contains(QStringLiteral("Hidden from the tray popover")),
                     qPrintable(read.join(u'|')));
        QVERIFY2(read.contains(QStringLiteral("Marked as local only")), qPrintable(read.join(u'|')));

        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_COMPARE(storedRules(), before + 1);
        // The new rule's row, by its summary.
        QStringList summaries;
        QTRY_VERIFY2(
            [&] {
                summaries.clear();
                for (int i = 0; QQuickItem *row = named(QStringLiteral("rule%1").arg(i)); ++i)
                    if (QQuickItem *summary = findItem(row, QStringLiteral("summary")))
                        summaries << summary->property("text").toString();
                return summaries.join(u'|').contains(QStringLiteral("Hide from tray"));
            }(),
            qPrintable(summaries.join(u'|')));
        QVERIFY2(summaries.join(u'|').contains(QStringLiteral("Local only")), qPrintable(summaries.join(u'|')));
        const QString all = (offered + read + shownTexts(settings->contentItem())).join(u'|');
        for (const char *word : {"menu bar", "Menu Bar", "sync", "Sync", "iCloud"})
            QVERIFY2(!all.contains(QLatin1String(word)), qPrintable(all));
    }
};

QB_DESKTOP_TEST(TestRulesKeysDesktop)
#include "tst_rules_keys_desktop.moc"
