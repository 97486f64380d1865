#include "Desktop.h"
#include "FocusKeys.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "ClipboardMonitor.h"
#include "HistoryFilterBar.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "HistorySheets.h"
#include "MultiSelection.h"

#include <QQuickItem>

namespace {

using focuskeys::key;

} // namespace

// The history window's pickers and modes from the keyboard alone: the date
// range popover, ticking rows in multi-selection, the row menu on the Menu
// key and Shift+F10, and the text-edit sheet whose editor Tab leaves.
class TestHistoryKeysDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *focused() const { return panel()->activeFocusItem(); }
    QQuickItem *named(const QString &name) const { return findInWindow(panel(), name); }
    bool focusIn(const QString &name) const
    {
        for (QQuickItem *at = focused(); at; at = at->parentItem())
            if (at->objectName() == name && at->isVisible())
                return true;
        return false;
    }
    bool tabUntil(const std::function<bool()> &pred, const QString &keys = QStringLiteral("Tab"), int limit = 80)
    {
        for (int i = 0; i < limit; ++i) {
            if (pred())
                return true;
            if (!focuskeys::press(panel(), keys))
                return false;
        }
        return false;
    }
    bool tabTo(const QString &name) { return tabUntil([&] { return focusIn(name); }); }
    QObject *openPopup(const char *className) const
    {
        for (QObject *o : panel()->findChildren<QObject *>())
            if (o->inherits(className) && o->property("opened").toBool())
                return o;
        return nullptr;
    }
    ClipboardItemPtr storedClip(const QString &text) const
    {
        for (const ClipboardItemPtr &clip : delegate->clipboardMonitor()->persistenceService().fetchAllItems())
            if (clip->getContentAsString() == text)
                return clip;
        return nullptr;
    }
    // The window shown with the keys in its search field, the newest clip selected.
    void openFresh()
    {
        if (!panel()->isVisible()) {
            QVERIFY(pressHotkey());
            QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        }
        window()->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        window()->history()->setSearchQuery(QString());
        window()->history()->setSelectedIndex(0);
        QTRY_VERIFY(focused());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        for (const char *text : {"third note", "second note", "first note"})
            copyToTop(text);
    }
    void cleanupTestCase() { terminate(); }
    void init() { openFresh(); }
    // What a step that failed left open is closed.
    void cleanup()
    {
        window()->filterBar()->setShowDatePicker(false);
        window()->merge()->exitMultiSelect();
        window()->sheets()->closeSheet(HistoryStates::Sheet::EditItem);
        window()->sheets()->closeSheet(HistoryStates::Sheet::ImageText);
        window()->filterBar()->chooseSort(HistoryStates::SortEntry::NewestFirst);
        QTRY_VERIFY(focused());
    }

    // The date filter by keys: Space on its button opens the picker on the
    // quick range in force; every part of it is a Tab stop, the arrows move
    // between the quick ranges and over the grid's days; Space picks, Return
    // applies, and the keys are on the button again.
    void aDateRangeIsPickedByKeys()
    {
        QVERIFY(tabTo(QStringLiteral("dateButton")));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(QStringLiteral("quickRange Any date")));
        // Drawn whole: the popup holds the picker (a popup without a size
        // of its own filled only its left column, the list showing through).
        QQuickItem *picker = findInWindow(panel(), QStringLiteral("datePicker"));
        QVERIFY(picker);
        QQuickItem *frame = picker->parentItem();
        QVERIFY(frame);
        QVERIFY2(frame->width() >= picker->implicitWidth() && frame->height() >= picker->implicitHeight(),
                 qPrintable(QStringLiteral("popup %1x%2, picker %3x%4")
                                .arg(frame->width()).arg(frame->height())
                                .arg(picker->implicitWidth()).arg(picker->implicitHeight())));
        const QString walked = tabwalk::walk(panel());
        QVERIFY2(walked.isEmpty(), qPrintable(walked));

        QVERIFY(key(QStringLiteral("Down")));
        QTRY_VERIFY(focusIn(QStringLiteral("quickRange Today")));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(window()->filterBar()->dateLabel(), QStringLiteral("Today"));
        QTRY_VERIFY(focusIn(QStringLiteral("dateButton")));

        // The grid: from today, Left is yesterday; Space picks it twice (a
        // range of one day), Return applies.
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(QStringLiteral("quickRange Today")));
        QVERIFY(tabUntil([&] { return focused()->objectName().startsWith(QLatin1String("day")); }));
        QVERIFY(key(QStringLiteral("Left")));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(window()->filterBar()->dateLabel(), QStringLiteral("Yesterday"));
        QTRY_VERIFY(focusIn(QStringLiteral("dateButton")));

        // Back to any date, from the first quick range.
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(QStringLiteral("quickRange Yesterday")));
        QVERIFY(key(QStringLiteral("Up")));
        QVERIFY(key(QStringLiteral("Up")));
        QTRY_VERIFY(focusIn(QStringLiteral("quickRange Any date")));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(window()->filterBar()->dateLabel(), QStringLiteral("Any date"));
    }

    // Multi-selection by keys: Space on the toggle starts it (the selected
    // row ticked), Tab reaches the list and "Select all"; in the list Down
    // moves on, Space ticks the row and Space again unticks it; "Select
    // all" ticks them all.
    void rowsAreTickedByKeys()
    {
        QVERIFY(tabTo(QStringLiteral("multiSelectToggle")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(window()->merge()->multiSelectMode());
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), 1);
        QVERIFY(tabTo(QStringLiteral("listKeys")));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("Down")));
        QTRY_COMPARE(window()->history()->selectedIndex(), 1);
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), 2);
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), 1);
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), 2);
        QVERIFY(window()->merge()->multiSelectMode());

        QVERIFY(tabTo(QStringLiteral("selectAllButton")));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), window()->history()->allCount());
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!window()->merge()->multiSelectMode());
    }

    // The Menu key and Shift+F10 open the selected row's menu in the list,
    // on its first entry; Escape gives the keys back to the list; an entry
    // chosen acts on that row.
    void theRowMenuOpensFromTheKeys_data()
    {
        QTest::addColumn<QString>("menuKey");
        QTest::newRow("Menu") << QStringLiteral("Menu");
        QTest::newRow("Shift+F10") << QStringLiteral("shift+F10");
    }
    void theRowMenuOpensFromTheKeys()
    {
        QFETCH(QString, menuKey);
        QVERIFY(tabTo(QStringLiteral("listKeys")));
        window()->history()->setSelectedIndex(1);
        QVERIFY(key(menuKey));
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = openPopup("QQuickMenu")));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_VERIFY(focusIn(QStringLiteral("listKeys")));
        QVERIFY(focuskeys::ringShown(focused()));

        // It opens on "Copy", its first entry, lit; Up goes round to the
        // last, "Delete", and Down back. Return copies the selected row's clip.
        QVERIFY(desktop::xclipSet("elsewhere"));
        QTRY_VERIFY(storedClip(QStringLiteral("elsewhere")));
        window()->history()->setSelectedIndex(2);
        const QString expected = window()->history()->selectedItem()->getContentAsString().value_or(QString());
        QVERIFY(key(menuKey));
        QTRY_VERIFY((menu = openPopup("QQuickMenu")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("Copy"));
        QVERIFY(focused()->property("highlighted").toBool());
        QVERIFY(focuskeys::press(panel(), QStringLiteral("Up")));
        QCOMPARE(focused()->property("text").toString(), QStringLiteral("Delete"));
        QVERIFY(focused()->property("highlighted").toBool());
        QVERIFY(focuskeys::press(panel(), QStringLiteral("Down")));
        QCOMPARE(focused()->property("text").toString(), QStringLiteral("Copy"));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), expected.toUtf8(), desktop::kWaitMs);
        QTRY_VERIFY(focusIn(QStringLiteral("listKeys")));
        QVERIFY(panel()->isVisible());
    }

    // The edit sheet: Tab leaves the editor for the sheet's other controls
    // (its close button among them) and comes round inside the sheet, Ctrl+Tab
    // types a tab; the text saved is the one typed, with no tab added by Tab.
    void tabLeavesTheEditSheetsText()
    {
        QVERIFY(tabTo(QStringLiteral("listKeys")));
        window()->history()->setSelectedIndex(0);
        const QString before = window()->history()->selectedItem()->getContentAsString().value_or(QString());
        QVERIFY(key(QStringLiteral("ctrl+e")));
        QTRY_VERIFY(focusIn(QStringLiteral("editor")));
        QVERIFY(key(QStringLiteral("End")));
        QVERIFY(desktop::xdotool({"type", " plus"}).exitCode == 0);

        QList<QQuickItem *> stops;
        const QString walked = tabwalk::walk(panel(), &stops, named(QStringLiteral("editSheet")));
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QStringList names;
        for (QQuickItem *stop : stops)
            names << stop->objectName();
        QVERIFY2(names.contains(QStringLiteral("close")), qPrintable(names.join(u' ')));
        QVERIFY2(names.contains(QStringLiteral("save")), qPrintable(names.join(u' ')));

        QTRY_VERIFY(focusIn(QStringLiteral("editor")));
        QVERIFY(key(QStringLiteral("ctrl+Tab")));
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_VERIFY(!focusIn(QStringLiteral("editor")));
        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QTRY_VERIFY(storedClip(before + QStringLiteral(" plus\t")));
        QVERIFY(!storedClip(before + QStringLiteral(" plus\t\t")));
    }

    // The sort menu by keys: Space on its button opens it, an order is
    // chosen with the arrows and Return; opened again, the menu is on the
    // order in force (marked and lit), so the arrows go on from there.
    void theSortMenuOpensOnTheOrderInForce()
    {
        QVERIFY(tabTo(QStringLiteral("sortMenu")));
        QVERIFY(key(QStringLiteral("space")));
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = openPopup("QQuickMenu")));
        QVERIFY(focuskeys::downTo(panel(), QStringLiteral("Most copied")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(window()->filterBar()->sortLabel(), QStringLiteral("Most copied"));
        QTRY_VERIFY(focusIn(QStringLiteral("sortMenu")));

        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY((menu = openPopup("QQuickMenu")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("Most copied"));
        QVERIFY(focused()->property("marked").toBool());
        QVERIFY(focused()->property("highlighted").toBool());
        QVERIFY(focuskeys::press(panel(), QStringLiteral("Down")));
        QCOMPARE(focused()->property("text").toString(), QStringLiteral("Largest first"));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(window()->filterBar()->sortLabel(), QStringLiteral("Largest first"));
    }

    // The image-text sheet by keys: opened from a picture's row menu, its
    // text has the keys; Tab leaves the text for each control of the sheet
    // ("Line-by-line results" and the header's close button among them),
    // Ctrl+Tab types a tab, and the text saved as a new clip is the one
    // typed, with no tab added by Tab.
    void tabLeavesTheImageTextSheetsText()
    {
        const QImage picture = textpictures::draw({QStringLiteral("Meeting at noon")},
                                                  textpictures::font(QStringLiteral("DejaVu Sans"), 36), Qt::black,
                                                  Qt::white);
        copyToTop(textpictures::png(picture), QStringLiteral("image/png"));
        window()->history()->setSelectedIndex(0);
        QCOMPARE(window()->history()->selectedItemId(), topClipId());
        QVERIFY(tabTo(QStringLiteral("listKeys")));
        QVERIFY(key(QStringLiteral("Menu")));
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = openPopup("QQuickMenu")));
        QVERIFY(focuskeys::downTo(panel(), QStringLiteral("Extract Text from Image")));
        QVERIFY(key(QStringLiteral("Return")));

        QTRY_VERIFY_WITH_TIMEOUT(focusIn(QStringLiteral("editor")), 60000);
        QQuickItem *editor = focused();
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), QStringLiteral("Meeting at noon"), 60000);
        QVERIFY(key(QStringLiteral("ctrl+End")));
        QVERIFY(desktop::xdotool({"type", " plus"}).exitCode == 0);
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("Meeting at noon plus"));

        QList<QQuickItem *> stops;
        const QString walked = tabwalk::walk(panel(), &stops);
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QStringList names;
        for (QQuickItem *stop : stops)
            names << stop->objectName();
        for (const char *name : {"close", "linesToggle", "copy", "editor"})
            QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(u' ')));

        QTRY_VERIFY(focusIn(QStringLiteral("editor")));
        QVERIFY(key(QStringLiteral("ctrl+Tab")));
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("Meeting at noon plus\t"));
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_VERIFY(!focusIn(QStringLiteral("editor")));
        QCOMPARE(editor->property("text").toString(), QStringLiteral("Meeting at noon plus\t"));
        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QTRY_VERIFY(storedClip(QStringLiteral("Meeting at noon plus\t")));
        QVERIFY(!storedClip(QStringLiteral("Meeting at noon plus\t\t")));
    }
};

QB_DESKTOP_TEST(TestHistoryKeysDesktop)
#include "tst_history_keys_desktop.moc"
