#include "Desktop.h"
#include "FocusKeys.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "HistorySheets.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "SmartCollection.h"

#include <QQuickItem>

using focuskeys::key;

// The text-edit sheet and the collection editor are made the first time
// they open. Opened that first time from the keyboard alone, each (and the
// row menu) takes the keys at once and holds them while open; Escape closes
// it and the keys go back where they were.
class TestFirstOpeningKeysDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *focused() const { return panel()->activeFocusItem(); }
    bool focusIn(const QString &name) const
    {
        for (QQuickItem *at = focused(); at; at = at->parentItem())
            if (at->objectName() == name && at->isVisible())
                return true;
        return false;
    }
    bool focusWithin(const QQuickItem *ancestor) const
    {
        for (QQuickItem *at = focused(); at; at = at->parentItem())
            if (at == ancestor)
                return true;
        return false;
    }
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 80; ++i) {
            if (focusIn(name))
                return true;
            if (!focuskeys::press(panel(), QStringLiteral("Tab")))
                return false;
        }
        return false;
    }
    // The sheet inside its host (the host has the sheet's name too); null
    // while it was never made.
    QQuickItem *madeSheet(const QString &name) const
    {
        QQuickItem *host = findItem(root(), name);
        return host ? host->findChild<QQuickItem *>(name) : nullptr;
    }
    QString query() const { return window()->history()->searchQuery(); }
    int storedCollections() const
    {
        ModelContext reader(*delegate->modelContainer());
        return int(reader.fetch<SmartCollection>().size());
    }
    // The window shown again by the hotkey, the keys in its search field
    // and the newest clip selected.
    void openFresh()
    {
        if (panel()->isVisible()) {
            QVERIFY(key(QStringLiteral("Escape")));
            QTRY_VERIFY(!panel()->isVisible());
        }
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), 10000);
        window()->history()->setSearchQuery(QString());
        window()->history()->setSelectedIndex(0);
        QTRY_VERIFY(focusIn(QStringLiteral("searchField")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        for (const char *text : {"second note", "first note"})
            copyToTop(text);
    }
    void cleanupTestCase() { terminate(); }
    void init() { openFresh(); }

    // The Menu key in the list: the menu takes the keys (Down lights its
    // first entry) and Escape gives them back to the list.
    void theRowMenuTakesTheKeysTheFirstTime()
    {
        QVERIFY(tabTo(QStringLiteral("listKeys")));
        QVERIFY(key(QStringLiteral("Menu")));
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = root()->findChild<QObject *>(QStringLiteral("rowMenu"))));
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *content = menu->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        QTRY_VERIFY(focusWithin(content->parentItem()));
        QVERIFY(key(QStringLiteral("Down")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("Copy"));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_VERIFY(focusIn(QStringLiteral("listKeys")));
        QVERIFY(focuskeys::ringShown(focused()));
    }

    // Ctrl+E from the search field: what is typed goes into the sheet's
    // editor, not into the search; Escape ends it unsaved and the search
    // field has the keys again.
    void theEditSheetTakesTheKeysTheFirstTime()
    {
        QVERIFY2(!madeSheet(QStringLiteral("editSheet")), "the edit sheet was made before it opened");
        const QString before = window()->history()->selectedItem()->getContentAsString().value_or(QString());
        QVERIFY(key(QStringLiteral("ctrl+e")));
        QTRY_VERIFY(focusIn(QStringLiteral("editor")));
        QVERIFY(focusWithin(madeSheet(QStringLiteral("editSheet"))));
        QQuickItem *editor = focused();
        QVERIFY(desktop::xdotool({"type", "--delay", "30", " typed"}).exitCode == 0);
        QTRY_COMPARE(editor->property("text").toString(), before + QStringLiteral(" typed"));
        QVERIFY(focusIn(QStringLiteral("editor")));
        QCOMPARE(query(), QString());

        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(window()->sheets()->openSheet() != HistoryStates::Sheet::EditItem);
        QTRY_VERIFY(!findItem(root(), QStringLiteral("editSheet"))->isVisible());
        QTRY_VERIFY(focusIn(QStringLiteral("searchField")));
        QCOMPARE(window()->history()->selectedItem()->getContentAsString().value_or(QString()), before);
        QVERIFY(desktop::xdotool({"type", "--delay", "30", "note"}).exitCode == 0);
        QTRY_COMPARE(query(), QStringLiteral("note"));
    }

    // "New collection" in the sidebar, reached with Tab and pressed with
    // Space: the name field has the keys; Escape ends it with nothing
    // stored and the search field has the keys again.
    void theCollectionEditorTakesTheKeysTheFirstTime()
    {
        QVERIFY2(!madeSheet(QStringLiteral("collectionEditor")), "the collection editor was made before it opened");
        const int collections = storedCollections();
        QVERIFY(tabTo(QStringLiteral("newCollection")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(QStringLiteral("name")));
        QVERIFY(focusWithin(madeSheet(QStringLiteral("collectionEditor"))));
        QQuickItem *name = focused();
        QVERIFY(desktop::xdotool({"type", "--delay", "30", "Receipts"}).exitCode == 0);
        QTRY_VERIFY(name->property("text").toString().endsWith(QStringLiteral("Receipts")));
        QVERIFY(focusIn(QStringLiteral("name")));
        QCOMPARE(query(), QString());

        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(window()->sheets()->openSheet() != HistoryStates::Sheet::CollectionEditor);
        QTRY_VERIFY(!findItem(root(), QStringLiteral("collectionEditor"))->isVisible());
        QTRY_VERIFY(focusIn(QStringLiteral("searchField")));
        QCOMPARE(storedCollections(), collections);
        QVERIFY(desktop::xdotool({"type", "--delay", "30", "note"}).exitCode == 0);
        QTRY_COMPARE(query(), QStringLiteral("note"));
    }
};

QB_DESKTOP_TEST(TestFirstOpeningKeysDesktop)
#include "tst_firstopening_desktop.moc"
