#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "ModelContext.h"
#include "Snippet.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShown(child, name))
            return found;
    return nullptr;
}

bool key(const QString &keys)
{
    return desktop::xdotool({"key", "--clearmodifiers", keys}).exitCode == 0;
}

} // namespace

// The snippet editor sheet of the running program, from the keyboard: Tab
// from the title reaches the content field and what is typed next is in
// it and saved; Tab visits every control of the sheet and leaves the
// content field, Ctrl+Tab types a tab there.
class TestSnippetEditorKeys : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *item(const QString &name) const { return findShown(panel()->contentItem(), name); }
    QQuickItem *focused() const { return panel()->activeFocusItem(); }
    QString focusedName() const
    {
        for (QQuickItem *at = focused(); at; at = at->parentItem())
            if (!at->objectName().isEmpty())
                return at->objectName();
        return {};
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
            QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), 10000);
        }
        window()->selectSidebar(QStringLiteral("snippets"));
        QQuickItem *add = nullptr;
        QTRY_VERIFY((add = item(QStringLiteral("newSnippet"))));
        clickOnScreen(add);
        QTRY_VERIFY(item(QStringLiteral("titleField")));
        QTRY_COMPARE(focusedName(), QStringLiteral("titleField"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isExposed(), 10000);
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
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentEditor"));
        desktop::xdotool({"type", "--delay", "30", content});
        QQuickItem *editor = item(QStringLiteral("contentEditor"));
        QTRY_COMPARE(editor->property("text").toString(), content);
        QCOMPARE(item(QStringLiteral("titleField"))->property("text").toString(), title);

        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QTRY_VERIFY(!item(QStringLiteral("titleField")));
        QTRY_VERIFY(snippetContents().contains(title + u'=' + content));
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
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentEditor"));
        desktop::xdotool({"type", "--delay", "30", "y"});
        QVERIFY(key(QStringLiteral("shift+Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("titleField"));

        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            const QString from = focusedName();
            QVERIFY(key(QStringLiteral("Tab")));
            QTRY_VERIFY(focusedName() != from);
            visited << focusedName();
            const bool field = focused()->inherits("QQuickTextInput") || focused()->inherits("QQuickTextEdit");
            QVERIFY2(field || findShown(focused(), QStringLiteral("focusRing")),
                     qPrintable(u"no focus shown on " + visited.last()));
        }
        QVERIFY2(visited == expected, qPrintable(visited.join(u", ")));

        QStringList back;
        for (int i = 0; i < expected.size(); ++i) {
            const QString from = focusedName();
            QVERIFY(key(QStringLiteral("shift+Tab")));
            QTRY_VERIFY(focusedName() != from);
            back.prepend(focusedName());
        }
        back.removeFirst();
        back << QStringLiteral("titleField");
        QVERIFY2(back == expected, qPrintable(back.join(u", ")));
        // Nothing typed on the way.
        QCOMPARE(item(QStringLiteral("contentEditor"))->property("text").toString(), QStringLiteral("y"));
        QCOMPARE(item(QStringLiteral("titleField"))->property("text").toString(), QStringLiteral("x"));
    }

    // In the content field Ctrl+Tab types a tab; Tab and Shift+Tab leave it.
    void ctrlTabTypesATab()
    {
        openNewSnippet();
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentEditor"));
        desktop::xdotool({"type", "--delay", "30", "a"});
        QVERIFY(key(QStringLiteral("ctrl+Tab")));
        desktop::xdotool({"type", "--delay", "30", "b"});
        QQuickItem *editor = item(QStringLiteral("contentEditor"));
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("a\tb"));
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("insert{{date}}"));
        QCOMPARE(editor->property("text").toString(), QStringLiteral("a\tb"));
    }
};

QB_DESKTOP_TEST(TestSnippetEditorKeys)
#include "tst_snippeteditor_desktop.moc"
