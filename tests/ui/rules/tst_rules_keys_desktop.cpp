#include "../settings/SettingsDesktopSupport.h"
#include "FocusKeys.h"
#include "QuickItems.h"
#include "TabWalk.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardRule.h"
#include "ModelContext.h"

namespace {

using focuskeys::key;

} // namespace

// The Rules page from the keyboard alone: a suggested rule is added with
// its "Add" button, "New…" opens the editor, and a rule's commands are
// reached from its "More" button, the Menu key and Shift+F10; the focus
// stays on the row after a command that changes the list.
class TestRulesKeysDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;
    AppWindow *settings = nullptr;

    QQuickItem *focused() const { return settings->activeFocusItem(); }
    QQuickItem *named(const QString &name) const { return findInWindow(settings, name); }
    bool focusIn(QQuickItem *item) const { return item && tabwalk::isWithin(focused(), item); }
    bool tabUntil(const std::function<bool()> &pred, int limit = 120)
    {
        for (int i = 0; i < limit; ++i) {
            if (pred())
                return true;
            if (!focuskeys::press(settings, QStringLiteral("Tab")))
                return false;
        }
        return false;
    }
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

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::rules);
        delegate->showSettingsWindow();
        settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isExposed() && settings->isActive(), 10000);
        QTRY_VERIFY(focused());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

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
        QObject *sheet = nullptr;
        QTRY_VERIFY((sheet = settings->view()->findChild<QObject *>(QStringLiteral("ruleEditorSheet")))
                    && sheet->property("opened").toBool());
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

        QVERIFY(key(QStringLiteral("Menu")));
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = openMenu()));
        QVERIFY(key(QStringLiteral("Down")));
        QVERIFY(key(QStringLiteral("Down")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(storedRules(), 2);
        QTRY_VERIFY(!openMenu());
        QTRY_COMPARE(focused(), toggle);
        QVERIFY(focuskeys::ringShown(focused()));

        QVERIFY(key(QStringLiteral("shift+F10")));
        QTRY_VERIFY((menu = openMenu()));
        QVERIFY(key(QStringLiteral("Down")));
        QVERIFY(key(QStringLiteral("Return")));
        QObject *sheet = nullptr;
        QTRY_VERIFY((sheet = settings->view()->findChild<QObject *>(QStringLiteral("ruleEditorSheet")))
                    && sheet->property("opened").toBool());
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!sheet->property("visible").toBool());

        QQuickItem *more = findItem(row, QStringLiteral("more"));
        QVERIFY(tabUntil([&] { return focused() == more; }));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY((menu = openMenu()));
        // Down to "Delete…", the last entry.
        for (int i = 0; i < 6; ++i)
            QVERIFY(key(QStringLiteral("Down")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("Delete…"));
        QVERIFY(key(QStringLiteral("Return")));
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
