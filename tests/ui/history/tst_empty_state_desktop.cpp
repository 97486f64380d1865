#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "AppSettings.h"

#include <QTest>

// The running program on a real desktop with an empty history: the links
// of the history window's empty state open the settings page they name.
class TestEmptyStateDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // The history window in front, showing its empty state.
    bool showHistory()
    {
        // Left open without the focus (the settings window took it), it is
        // closed first: the hotkey would close it.
        if (panel() && panel()->isVisible() && !panel()->isActive()) {
            delegate->closeModalWindow();
            if (!desktop::waitUntil([&] { return !panel()->isVisible(); }))
                return false;
        }
        if (!panel() || !panel()->isVisible())
            pressHotkey();
        // Placed, too: until Qt has the place the window manager gave it, a
        // click at one of its items lands where the window was not.
        return desktop::waitUntil([&] { return panel() && panel()->isExposed() && panel()->isActive(); })
            && desktop::waitUntilPlaced(panel());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase() { terminateWithDefaults(); }

    void linksOpenTheirPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");  // an item only that page has
        QTest::newRow("import") << "importLink" << "storage" << "clearButton";
        QTest::newRow("ignore apps") << "ignoreAppsLink" << "privacy" << "addApplication";
    }
    void linksOpenTheirPages()
    {
        QFETCH(QString, link);
        QFETCH(QString, page);
        QFETCH(QString, control);
        QVERIFY(showHistory());
        QQuickItem *linkItem = nullptr;
        QTRY_VERIFY((linkItem = findItem(root(), link)) && linkItem->isVisible() && linkItem->width() > 0);
        clickOnScreen(linkItem);

        AppWindow *settings = nullptr;
        QVERIFY(desktop::waitUntil([&] {
            return (settings = delegate->settingsWindow()) && settings->isExposed() && settings->isActive();
        }));
        QCOMPARE(settings->view()->property("model").value<QObject *>()->property("selectedTab").toString(), page);
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = settings->view()->findChild<QQuickItem *>(control)) && shown->isVisible());
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
    }
};

QB_DESKTOP_TEST(TestEmptyStateDesktop)
#include "tst_empty_state_desktop.moc"
