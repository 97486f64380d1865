#include "SettingsDesktopSupport.h"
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
        const auto onEntry = [&] { return focused() && focused()->property("text").toString() == entry; };
        for (int i = 0; i < 12 && !onEntry(); ++i)
            if (!focuskeys::press(settings, QStringLiteral("Down")))
                return false;
        return onEntry() && key(QStringLiteral("Return"))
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
};

QB_DESKTOP_TEST(TestRulesKeysDesktop)
#include "tst_rules_keys_desktop.moc"
