#include "Desktop.h"
#include "KeyboardDesktop.h"
#include "PickerDesktopClips.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "Panels.h"
#include "PickerViews.h"
#include "UserDefaults.h"

using keyboard::findShown;
using keyboard::press;

// The quick-paste panel from the keyboard alone, as the main hotkey shows it
// over another application: the arrows choose, Tab goes round its controls,
// typed text lands in the search whatever has the focus, Escape closes,
// Return on the close button closes and Return elsewhere pastes.
class TestQuickPasteKeysDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<desktop::Fixture> target;

    HUDPanel *panel() const { return delegate->hudWindow(); }
    QQuickItem *shown(const QString &name) const { return findShown(panel()->contentItem(), name); }
    QQuickItem *searchInput() const { return shown(QStringLiteral("searchInput")); }
    QString searchText() const
    {
        QQuickItem *input = searchInput();
        return input ? input->property("text").toString() : QStringLiteral("<no search>");
    }
    // The row drawn as selected, by its title; empty when none.
    QString selectedTitle() const
    {
        for (int i = 0;; ++i) {
            QQuickItem *row = shown(QStringLiteral("hudRow") + QString::number(i));
            if (!row)
                return {};
            if (row->property("isSelected").toBool())
                return row->property("title").toString();
        }
    }
    // Shows the panel with the main hotkey: in front, with the keys in its search.
    QString open()
    {
        if (!press(QStringLiteral("ctrl+alt+space")))
            return QStringLiteral("no hotkey");
        if (!desktop::waitUntil([&] { return panel() && panel()->isVisible(); }))
            return QStringLiteral("not shown");
        if (const QString front = desktop::comesInFrontOf(quint64(panel()->winId()), 0, 300); !front.isEmpty())
            return front;
        if (!desktop::waitUntil([&] { return searchInput() && panel()->activeFocusItem() == searchInput(); }))
            return QStringLiteral("search without the focus, which is on ") + keyboard::focusedName(panel());
        return {};
    }
    bool closedToTarget() const
    {
        return desktop::waitUntil([&] { return !panel()->isVisible(); })
            && desktop::waitUntil([&] { return desktop::xdotool({"getactivewindow", "getwindowname"}).out.trimmed() == "HUD Target"; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        UserDefaults::standard().set("useHUDMode", true);
        testsupport::registerViewModules();
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        storePickerClips(*delegate->modelContainer());
        // The panel opens beside the pointer: kept off its rows.
        desktop::xdotool({"mousemove", "5", "5"});

        // The history window shows at launch and takes the focus; the user
        // then goes to another application, which closes it.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow() && delegate->modalWindow()->isActive(), desktop::kWaitMs);
        target = std::make_unique<desktop::Fixture>(desktop::Fixture::Options{"HUD Target", "qbhudtarget", {}});
        QVERIFY(target->started());
        QVERIFY(desktop::waitUntil([&] { return target->activate(); }, desktop::kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!delegate->modalWindow() || !delegate->modalWindow()->isVisible(), desktop::kWaitMs);
    }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
        target.reset();
    }

    void keysAloneDriveThePanel()
    {
        QCOMPARE(open(), QString());
        QTRY_COMPARE(selectedTitle(), QStringLiteral("alpha one"));

        // The arrows move the selection and stop at the ends.
        QVERIFY(press(QStringLiteral("Down")));
        QTRY_COMPARE(selectedTitle(), QStringLiteral("bravo two"));
        QVERIFY(press(QStringLiteral("Up")));
        QTRY_COMPARE(selectedTitle(), QStringLiteral("alpha one"));
        QVERIFY(press(QStringLiteral("Up")));
        QTest::qWait(200);
        QCOMPARE(selectedTitle(), QStringLiteral("alpha one"));

        // Tab and Shift+Tab go round the search and the close button, ringed.
        keyboard::tabCycle(panel(), {QStringLiteral("closeButton"), QStringLiteral("searchInput")});

        // Typing on the close button goes on in the search, which filters.
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(keyboard::focusedName(panel()), QStringLiteral("closeButton"));
        desktop::xdotool({"type", "--delay", "30", "bra"});
        QTRY_COMPARE(searchText(), QStringLiteral("bra"));
        QTRY_VERIFY(!shown(QStringLiteral("hudRow1")));
        QCOMPARE(selectedTitle(), QStringLiteral("bravo two"));
        QCOMPARE(panel()->activeFocusItem(), searchInput());

        // Escape closes; the next opening keeps the search, focused.
        QVERIFY(press(QStringLiteral("Escape")));
        QVERIFY(closedToTarget());
        QCOMPARE(open(), QString());
        QCOMPARE(searchText(), QStringLiteral("bra"));

        // Return on the close button closes without pasting.
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_COMPARE(keyboard::focusedName(panel()), QStringLiteral("closeButton"));
        QVERIFY(press(QStringLiteral("Return")));
        QVERIFY(closedToTarget());
        QTest::qWait(500);
        QCOMPARE(target->text(), QString());

        // Space on it closes too.
        QCOMPARE(open(), QString());
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(keyboard::focusedName(panel()), QStringLiteral("closeButton"));
        QVERIFY(press(QStringLiteral("space")));
        QVERIFY(closedToTarget());

        // Return in the search pastes the chosen clip into the application.
        QCOMPARE(open(), QString());
        QVERIFY(press(QStringLiteral("ctrl+a")));
        QVERIFY(press(QStringLiteral("BackSpace")));
        QTRY_COMPARE(searchText(), QString());
        QTRY_VERIFY(shown(QStringLiteral("hudRow2")));
        QVERIFY(press(QStringLiteral("Down")));
        QVERIFY(press(QStringLiteral("Down")));
        QTRY_COMPARE(selectedTitle(), QStringLiteral("charlie three"));
        QVERIFY(press(QStringLiteral("Return")));
        QVERIFY2(target->waitForText(QStringLiteral("charlie three"), 5000), qPrintable(target->text()));
        QVERIFY(closedToTarget());
    }

    // Hotkey, type, Return: shown again, the last search is there but
    // selected, so what is typed replaces it and Return pastes what it finds.
    void typingReplacesTheLastSearch()
    {
        const QString before = target->text();
        QCOMPARE(open(), QString());
        desktop::xdotool({"type", "--delay", "30", "bra"});
        QTRY_COMPARE(searchText(), QStringLiteral("bra"));
        QVERIFY(press(QStringLiteral("Escape")));
        QVERIFY(closedToTarget());

        QCOMPARE(open(), QString());
        QCOMPARE(searchText(), QStringLiteral("bra"));
        QTRY_COMPARE(searchInput()->property("selectedText").toString(), QStringLiteral("bra"));
        desktop::xdotool({"type", "--delay", "30", "alp"});
        QTRY_COMPARE(searchText(), QStringLiteral("alp"));
        QTRY_COMPARE(selectedTitle(), QStringLiteral("alpha one"));
        QVERIFY(press(QStringLiteral("Return")));
        QVERIFY2(target->waitForText(before + QStringLiteral("alpha one"), 5000), qPrintable(target->text()));
        QVERIFY(closedToTarget());
    }
};

QB_DESKTOP_TEST(TestQuickPasteKeysDesktop)
#include "tst_quickpaste_keys_desktop.moc"
