#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "KeyboardDesktop.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "CollectionEditorModel.h"
#include "ModelContext.h"
#include "SmartCollection.h"

#include <QQuickItem>
#include <QQuickWindow>

using keyboard::findShown;
using keyboard::press;

// The smart-collection editor of the running program, from the keyboard:
// after the delete confirmation is cancelled its keys work again, and Tab
// visits every control of the sheet.
class TestCollectionEditorKeys : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *item(const QString &name) const { return findShown(panel()->contentItem(), name); }
    QQuickItem *editor() const { return item(QStringLiteral("collectionEditor")); }
    QString focusedName() const { return keyboard::focusedName(panel()); }
    QStringList storedNames() const
    {
        QStringList out;
        ModelContext reader(*delegate->modelContainer());
        for (const SmartCollectionPtr &c : reader.fetch<SmartCollection>())
            out << c->name();
        out.sort();
        return out;
    }

    // Edits the collection from its row's menu in the sidebar.
    void openEditor(const QString &name)
    {
        if (!panel()->isVisible()) {
            QVERIFY(pressHotkey());
            QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        }
        // Clicked once the window has the keys, as a user sees it ready (a
        // loaded machine may take seconds), and once the program knows where
        // the window manager put it: before, the row's place on the screen
        // is read off the window's old place and the click lands on the
        // desktop, whose menu takes the keys and the window goes.
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isActive(), desktop::kWaitMs);
        QVERIFY(desktop::waitUntilPlaced(panel()));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = item(u"collection:" + name)));
        const QPoint p = centreOnScreen(row);
        desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "3"});
        QQuickItem *edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((edit = findShownWithText(panel()->contentItem(), QStringLiteral("Edit…"))), desktop::kWaitMs);
        clickOnScreen(edit);
        QTRY_VERIFY(editor());
        QTRY_COMPARE(focusedName(), QStringLiteral("name"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        ModelContext writer(*delegate->modelContainer());
        for (const QString &name : {QStringLiteral("Invoices"), QStringLiteral("Links")})
            writer.insert(std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                                            QStringLiteral("#3D78FF"), QDateTime::currentDateTime()));
        writer.save();
    }
    void cleanupTestCase()
    {
        terminate();
    }
    void cleanup()
    {
        if (panel() && panel()->isVisible() && editor()) {
            clickOnScreen(findItem(editor(), QStringLiteral("cancel")));
            QTRY_VERIFY(!editor());
        }
    }

    // The delete confirmation, opened by a click or from the keyboard and
    // cancelled by Escape or its Cancel button, gives the focus back: then
    // Escape cancels the sheet (the store keeps the name) and Ctrl+Enter
    // saves it.
    void keysWorkAfterTheConfirmationIsCancelled_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("dismiss");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("stored");
        QTest::newRow("click, Escape, Ctrl+Enter") << false << "Escape" << "ctrl+Return" << "Invoices 2";
        QTest::newRow("click, Cancel, Escape") << false << "cancel" << "Escape" << "Invoices";
        QTest::newRow("keys, Escape, Escape") << true << "Escape" << "Escape" << "Invoices";
        QTest::newRow("keys, Return (Cancel is the default), Ctrl+Enter") << true << "Return" << "ctrl+KP_Enter" << "Invoices 2";
    }
    void keysWorkAfterTheConfirmationIsCancelled()
    {
        QFETCH(bool, byKeyboard);
        QFETCH(QString, dismiss);
        QFETCH(QString, then);
        QFETCH(QString, stored);
        openEditor(QStringLiteral("Invoices"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(press(QStringLiteral("End")));
        desktop::xdotool({"type", "--delay", "30", " 2"});
        QTRY_COMPARE(findItem(editor(), QStringLiteral("name"))->property("text").toString(), QStringLiteral("Invoices 2"));

        if (byKeyboard) {
            // Shift+Tab from the name: Save, Cancel, then "Delete collection".
            for (const QString &expected : {QStringLiteral("save"), QStringLiteral("cancel"), QStringLiteral("delete")}) {
                QVERIFY(press(QStringLiteral("shift+Tab")));
                QTRY_COMPARE(focusedName(), expected);
            }
            QVERIFY(press(QStringLiteral("space")));
        } else {
            clickOnScreen(item(QStringLiteral("delete")));
        }
        QQuickItem *alertCancel = nullptr;
        QTRY_VERIFY((alertCancel = item(QStringLiteral("cancelButton"))));
        QTRY_COMPARE(focusedName(), QStringLiteral("cancelButton"));
        if (dismiss == u"cancel")
            clickOnScreen(alertCancel);
        else
            QVERIFY(press(dismiss));
        QTRY_VERIFY(!item(QStringLiteral("cancelButton")));
        QVERIFY(editor());
        QTRY_COMPARE(focusedName(), QStringLiteral("delete"));

        QVERIFY(press(then));
        QTRY_VERIFY(!editor());
        QTRY_COMPARE(storedNames(), (QStringList{stored, QStringLiteral("Links")}));
        if (stored != u"Invoices") {
            // Back as it was for the next row.
            openEditor(stored);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(press(QStringLiteral("ctrl+a")));
            desktop::xdotool({"type", "--delay", "30", "Invoices"});
            QVERIFY(press(QStringLiteral("ctrl+Return")));
            QTRY_VERIFY(!editor());
            QTRY_COMPARE(storedNames(), (QStringList{QStringLiteral("Invoices"), QStringLiteral("Links")}));
        }
    }

    // From the name Tab visits every control in reading order, each with its
    // focus shown, and comes back to the name; Shift+Tab walks back.
    void tabVisitsEveryControl()
    {
        openEditor(QStringLiteral("Links"));
        if (QTest::currentTestFailed())
            return;
        // The icons and the colours are one stop each, on the chosen one.
        QStringList expected{u"icon-" + CollectionEditorModel::iconOptions().first(),
                             u"color-" + CollectionEditorModel::colorOptions().first()};
        expected << QStringLiteral("contentType") << QStringLiteral("sourceApp") << QStringLiteral("tagDraft")
                 << QStringLiteral("textPattern") << QStringLiteral("daysBack") << QStringLiteral("delete")
                 << QStringLiteral("cancel") << QStringLiteral("save") << QStringLiteral("name");

        keyboard::tabCycle(panel(), expected);
    }

    // In the icons and the colours the arrows choose (Up and Down between
    // the two rows of icons, Home and End), and the chosen one is where
    // Tab and Shift+Tab come back to; Escape leaves the stored collection.
    void theArrowsChooseInAGroup()
    {
        openEditor(QStringLiteral("Links"));
        if (QTest::currentTestFailed())
            return;
        CollectionEditorModel *model = window()->sheets()->collectionEditor();
        const QStringList icons = CollectionEditorModel::iconOptions();
        const QStringList colors = CollectionEditorModel::colorOptions();
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), u"icon-" + icons.at(0));
        const struct {
            const char *key;
            int icon;
        } iconSteps[] = {{"Right", 1}, {"Down", 10}, {"Left", 9}, {"Up", 0}, {"Left", 0}, {"End", 17}, {"Home", 0},
                         {"Right", 1}};
        for (const auto &step : iconSteps) {
            QVERIFY(press(QString::fromLatin1(step.key)));
            QTRY_COMPARE(focusedName(), u"icon-" + icons.at(step.icon));
            QCOMPARE(model->icon(), icons.at(step.icon));
        }
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), u"color-" + colors.at(0));
        QVERIFY(press(QStringLiteral("End")));
        QTRY_COMPARE(focusedName(), u"color-" + colors.last());
        QVERIFY(press(QStringLiteral("Left")));
        QTRY_COMPARE(focusedName(), u"color-" + colors.at(colors.size() - 2));
        QCOMPARE(model->colorHex(), colors.at(colors.size() - 2));
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_COMPARE(focusedName(), u"icon-" + icons.at(1));
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), u"color-" + colors.at(colors.size() - 2));
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("contentType"));

        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!editor());
        ModelContext reader(*delegate->modelContainer());
        for (const SmartCollectionPtr &c : reader.fetch<SmartCollection>())
            QCOMPARE(c->icon(), QStringLiteral("folder"));
    }
};

QB_DESKTOP_TEST(TestCollectionEditorKeys)
#include "tst_collectioneditor_desktop.moc"
