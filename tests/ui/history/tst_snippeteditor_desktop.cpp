#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "KeyboardDesktop.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "DetailViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "Snippet.h"

#include <QQuickItem>
#include <QQuickWindow>

using keyboard::findShown;
using keyboard::press;

// The snippet editor sheet of the running program, from the keyboard: Tab
// from the title reaches the content field and what is typed next is in
// it and saved; Tab visits every control of the sheet and leaves the
// content field, Ctrl+Tab types a tab there.
class TestSnippetEditorKeys : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *item(const QString &name) const { return findShown(panel()->contentItem(), name); }
    QString focusedName() const { return keyboard::focusedName(panel()); }
    // The usable one of the items of this name (the detail pane's action
    // bar keeps its three layouts laid out).
    QQuickItem *usable(const QString &name) const
    {
        for (QQuickItem *item : root()->findChildren<QQuickItem *>(name))
            if (item->isVisible() && item->isEnabled() && item->parentItem()->opacity() == 1.0)
                return item;
        return nullptr;
    }
    QStringList snippetContents() const
    {
        QStringList out;
        ModelContext reader(*delegate->modelContainer());
        for (const SnippetPtr &s : reader.fetch<Snippet>())
            out << s->title() + u'=' + s->content();
        out.sort();
        return out;
    }

    // Shows the window over the snippets pane and opens a new snippet.
    void openNewSnippet()
    {
        if (!panel()->isVisible()) {
            QVERIFY(pressHotkey());
            QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        }
        window()->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        QQuickItem *add = nullptr;
        QTRY_VERIFY((add = item(QStringLiteral("newSnippet"))));
        clickOnScreen(add);
        QTRY_VERIFY(item(QStringLiteral("titleField")));
        QTRY_COMPARE(focusedName(), QStringLiteral("titleField"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        ModelContext writer(*delegate->modelContainer());
        writer.insert(std::make_shared<Snippet>(QStringLiteral("Sign-off"), QStringLiteral("Regards"),
                                                QStringLiteral("Mail"), std::nullopt));
        writer.save();
    }
    void cleanupTestCase()
    {
        terminate();
    }
    void cleanup()
    {
        if (panel() && panel()->isVisible() && item(QStringLiteral("titleField"))) {
            clickOnScreen(item(QStringLiteral("cancelSnippet")));
            QTRY_VERIFY(!item(QStringLiteral("titleField")));
        }
    }

    // What is typed after Tab from the title is in the content field, and
    // Ctrl+Enter saves both.
    void typedTextAfterTabIsTheContent_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::newRow("words") << QStringLiteral("Thanks") << QStringLiteral("Many thanks");
        QTest::newRow("empty title") << QString() << QStringLiteral("On my way");
    }
    void typedTextAfterTabIsTheContent()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        openNewSnippet();
        if (!title.isEmpty())
            desktop::xdotool({"type", "--delay", "30", title});
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentEditor"));
        desktop::xdotool({"type", "--delay", "30", content});
        QQuickItem *editor = item(QStringLiteral("contentEditor"));
        QTRY_COMPARE(editor->property("text").toString(), content);
        QCOMPARE(item(QStringLiteral("titleField"))->property("text").toString(), title);

        QVERIFY(press(QStringLiteral("ctrl+Return")));
        QTRY_VERIFY(!item(QStringLiteral("titleField")));
        QTRY_VERIFY(snippetContents().contains(title + u'=' + content));
    }

    // "Save as snippet" in a code clip's detail pane opens the editor over
    // the clip's text; saving stores a snippet of it and closes the sheet.
    void saveAsSnippetFromTheDetailPane()
    {
        if (!panel()->isVisible()) {
            QVERIFY(pressHotkey());
            QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        }
        window()->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        const QString code = QStringLiteral("function add(a, b) {\n    return a + b;\n}");
        copyToTop(code.toUtf8());
        clickOnScreen(shown(QStringLiteral("row0")));
        QTRY_COMPARE(window()->panes()->detail()->actionBar()->saveButton(), DetailStates::SaveButton::SaveSnippet);
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = usable(QStringLiteral("saveSnippetButton"))));
        clickOnScreen(button);
        QTRY_VERIFY(item(QStringLiteral("titleField")));
        QTRY_COMPARE(focusedName(), QStringLiteral("titleField"));
        QCOMPARE(item(QStringLiteral("contentEditor"))->property("text").toString(), code);
        desktop::xdotool({"type", "--delay", "30", "From a clip"});
        QTRY_COMPARE(item(QStringLiteral("titleField"))->property("text").toString(), QStringLiteral("From a clip"));

        clickOnScreen(item(QStringLiteral("saveSnippet")));
        QTRY_VERIFY(!item(QStringLiteral("titleField")));
        QTRY_VERIFY(snippetContents().contains(QStringLiteral("From a clip=") + code));
        QVERIFY(panel()->isVisible());
    }

    // Tab from the title visits every control once, each with its focus
    // shown, and comes back to the title; Shift+Tab walks back the same way.
    void tabVisitsEveryControl()
    {
        openNewSnippet();
        desktop::xdotool({"type", "--delay", "30", "x"});
        const QStringList expected{QStringLiteral("contentEditor"), QStringLiteral("insert{{date}}"),
                                   QStringLiteral("insert{{time}}"), QStringLiteral("insert{{clipboard}}"),
                                   QStringLiteral("collectionField"), QStringLiteral("collectionPicker"),
                                   QStringLiteral("slotField"), QStringLiteral("cancelSnippet"),
                                   QStringLiteral("saveSnippet"), QStringLiteral("titleField")};
        // Save is on once the content has text.
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentEditor"));
        desktop::xdotool({"type", "--delay", "30", "y"});
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("titleField"));

        keyboard::tabCycle(panel(), expected);
        // Nothing typed on the way.
        QCOMPARE(item(QStringLiteral("contentEditor"))->property("text").toString(), QStringLiteral("y"));
        QCOMPARE(item(QStringLiteral("titleField"))->property("text").toString(), QStringLiteral("x"));
    }

    // The quick-paste menu from the keyboard: Escape closes only the menu,
    // a chosen slot shows in the field, and the focus is back on the field
    // each time, so the next key still works in the sheet.
    void slotMenuByKeys()
    {
        openNewSnippet();
        desktop::xdotool({"type", "--delay", "30", "Keys"});
        QQuickItem *slot = item(QStringLiteral("slotField"));
        for (int i = 0; i < 12 && focusedName() != u"slotField"; ++i) {
            const QString from = focusedName();
            QVERIFY(press(QStringLiteral("Tab")));
            QTRY_VERIFY(focusedName() != from);
        }
        QCOMPARE(focusedName(), QStringLiteral("slotField"));
        QVERIFY(press(QStringLiteral("space")));
        QTRY_VERIFY(slot->property("menu").value<QObject *>()->property("opened").toBool());
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!slot->property("menu").value<QObject *>()->property("visible").toBool());
        QVERIFY(item(QStringLiteral("titleField")));
        QTRY_COMPARE(focusedName(), QStringLiteral("slotField"));

        // It opens on "None"; past the separator, the second Down is slot 2.
        QVERIFY(press(QStringLiteral("space")));
        QTRY_VERIFY(slot->property("menu").value<QObject *>()->property("opened").toBool());
        QTRY_COMPARE(panel()->activeFocusItem()->property("text").toString(), QStringLiteral("None"));
        for (int i = 0; i < 2; ++i)
            QVERIFY(press(QStringLiteral("Down")));
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_COMPARE(findItem(slot, QStringLiteral("title"))->property("text").toString(),
                     QStringLiteral("Ctrl+Shift+2"));
        QTRY_COMPARE(focusedName(), QStringLiteral("slotField"));
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!item(QStringLiteral("titleField")));
    }

    // In the content field Ctrl+Tab types a tab; Tab and Shift+Tab leave it.
    void ctrlTabTypesATab()
    {
        openNewSnippet();
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentEditor"));
        desktop::xdotool({"type", "--delay", "30", "a"});
        QVERIFY(press(QStringLiteral("ctrl+Tab")));
        desktop::xdotool({"type", "--delay", "30", "b"});
        QQuickItem *editor = item(QStringLiteral("contentEditor"));
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("a\tb"));
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("insert{{date}}"));
        QCOMPARE(editor->property("text").toString(), QStringLiteral("a\tb"));
    }
};

QB_DESKTOP_TEST(TestSnippetEditorKeys)
#include "tst_snippeteditor_desktop.moc"
