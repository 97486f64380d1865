#include "Desktop.h"
#include "KeyboardDesktop.h"
#include "PickerDesktopClips.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "ClipboardItem.h"
#include "HistoryWindow.h"
#include "MenuBarPopoverViewModel.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "Panels.h"
#include "PickerViews.h"
#include "UserDefaults.h"

#include <QProcess>

// The program as the user starts it, with other applications' windows in
// front: the history window shown at launch is closed with Escape, the tray
// popover is opened and searched, the hotkey toggles the history window;
// over and over, the program stays up and the popover is as high as what it
// lists.
class TestPopoverSearchDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<desktop::Fixture> target;
    QProcess terminal;
    QProcess tray;
    QPoint trayIcon;

    PopoverPanel *popover() const { return delegate->statusPopover(); }
    MenuBarPopoverViewModel *popoverModel() const
    {
        QQuickItem *view = popover() ? popover()->view() : nullptr;
        return view ? view->property("model").value<MenuBarPopoverViewModel *>() : nullptr;
    }
    QQuickItem *popoverItem(const QString &name) const
    {
        return popover() ? findItem(popover()->rootItem(), name) : nullptr;
    }
    bool popoverShows(const QString &name) const
    {
        QQuickItem *item = popoverItem(name);
        return item && item->isVisible();
    }
    // The window in front, by title (the focus goes back there when a panel closes).
    static bool inFront(const QString &title)
    {
        return desktop::waitUntil(
            [&] { return desktop::xdotool({"getactivewindow", "getwindowname"}).out.trimmed() == title.toUtf8(); },
            10000);
    }
    static bool key(const QString &keys)
    {
        return desktop::xdotool({"key", "--clearmodifiers", keys}).exitCode == 0;
    }
    static bool clickAt(const QPoint &p)
    {
        return desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"})
                   .exitCode
            == 0;
    }
    // Opens the popover from the tray icon and waits until it has the keys;
    // what is not so, else empty.
    QString openPopover()
    {
        if (!clickAt(trayIcon))
            return QStringLiteral("no click");
        if (!desktop::waitUntil([&] { return popover() && popover()->isExposed(); }))
            return QStringLiteral("not shown");
        if (!desktop::waitUntil([&] { return popover()->isActive(); }))
            return QStringLiteral("not active");
        return {};
    }
    QObject *gearMenu() const
    {
        QQuickItem *gear = popoverItem(QStringLiteral("menuButton"));
        return gear ? gear->property("menu").value<QObject *>() : nullptr;
    }
    QQuickItem *searchInput() const
    {
        QQuickItem *search = popoverItem(QStringLiteral("search"));
        return search ? search->property("input").value<QQuickItem *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A tray on screen, for the program's icon.
        tray.start(QStringLiteral(QB_TRAY_HOST), {});
        QVERIFY(desktop::waitUntil([&] { return tray.canReadLine(); }, desktop::kWaitMs));
        QCOMPARE(tray.readLine().trimmed(), QByteArray("READY"));

        // Other applications' windows are open when the program starts.
        terminal.start(QStringLiteral("xterm"), {"-title", "Terminal In Front", "-geometry", "80x24+40+40"});
        QVERIFY(terminal.waitForStarted(5000));
        target = std::make_unique<desktop::Fixture>(desktop::Fixture::Options{"Writer In Front", "qbwriter", {}});
        QVERIFY(target->started());
        QVERIFY(desktop::waitUntil([&] { return target->activate(); }, desktop::kWaitMs));

        UserDefaults::standard().set("hasCompletedOnboarding", true);
        testsupport::registerViewModules();
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setView(AppDelegate::View::Popover, PickerViews::popover());
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        // Made once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), desktop::kWaitMs);
        QVERIFY(desktop::waitUntil([&] { return tray.canReadLine(); }, desktop::kWaitMs));
        const QList<QByteArray> docked = tray.readLine().trimmed().split(' ');
        QCOMPARE(docked.value(0), QByteArray("DOCKED"));
        trayIcon = QPoint(docked.value(1).toInt(), docked.value(2).toInt());
        // Tags: the history window's rows show them.
        storePickerClips(*delegate->modelContainer(), {QStringLiteral("work"), QStringLiteral("later")});
    }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
        target.reset();
        terminal.kill();
        terminal.waitForFinished(3000);
        tray.kill();
        tray.waitForFinished(3000);
    }

    void escapeTraySearchAndHotkeyOverAndOver()
    {
        // The history window shown at launch, closed with Escape.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow() && delegate->modalWindow()->isExposed(), desktop::kLaunchMs);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow()->isActive(), desktop::kWaitMs);
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        QVERIFY(inFront(QStringLiteral("Writer In Front")));

        for (int round = 1; round <= 8; ++round) {
            const QByteArray at = "round " + QByteArray::number(round);

            // A click on the tray icon.
            QCOMPARE(desktop::xdotool({"mousemove", QString::number(trayIcon.x()),
                                       QString::number(trayIcon.y()), "click", "1"})
                         .exitCode,
                     0);
            QTRY_VERIFY_WITH_TIMEOUT(popover() && popover()->isExposed(), desktop::kWaitMs);
            QTRY_VERIFY2_WITH_TIMEOUT(popover()->isActive(), at, desktop::kWaitMs);
            QTRY_VERIFY(popoverModel());
            QTRY_COMPARE(popoverModel()->rows()->count(), 3);
            // 380 wide; 133 of chrome and three rows of 48.
            QTRY_COMPARE(popover()->size(), QSize(380, 133 + 3 * 48));

            // Typing searches; nothing matches.
            QCOMPARE(desktop::xdotool({"type", "--delay", "30", "zzz"}).exitCode, 0);
            QTRY_COMPARE_WITH_TIMEOUT(popoverModel()->searchText(), QStringLiteral("zzz"), desktop::kWaitMs);
            QTRY_VERIFY(popoverShows(QStringLiteral("emptyText")));
            QCOMPARE(popoverItem(QStringLiteral("emptyText"))->property("text").toString(), QStringLiteral("No results"));
            QVERIFY(!popoverShows(QStringLiteral("popoverRow0")));
            QVERIFY2(popover()->isVisible() && popover()->isActive(), at);
            // 161 of chrome with the search, 64 for "No results".
            QTRY_COMPARE(popover()->size(), QSize(380, 161 + 64));

            // Escape clears the search, a second one closes the popover.
            QVERIFY(key("Escape"));
            QTRY_COMPARE(popoverModel()->searchText(), QString());
            QTRY_VERIFY(popoverShows(QStringLiteral("popoverRow2")));
            QTRY_COMPARE(popover()->size(), QSize(380, 133 + 3 * 48));
            QVERIFY(key("Escape"));
            QTRY_VERIFY2(!popover()->isVisible(), at);
            QVERIFY2(inFront(QStringLiteral("Writer In Front")), at);

            // The hotkey shows the history window and hides it again.
            QVERIFY(key("ctrl+alt+space"));
            QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow()->isVisible(), desktop::kWaitMs);
            QTRY_VERIFY2_WITH_TIMEOUT(delegate->modalWindow()->isActive(), at, desktop::kWaitMs);
            QVERIFY(key("ctrl+alt+space"));
            QTRY_VERIFY2(!delegate->modalWindow()->isVisible(), at);
            QVERIFY2(inFront(QStringLiteral("Writer In Front")), at);
        }
        // The application that was in front got its focus back.
        QCOMPARE(desktop::xdotool({"type", "ok"}).exitCode, 0);
        QVERIFY2(target->waitForText(QStringLiteral("ok"), 5000), qPrintable(target->text()));
    }

    // Escape closes the innermost thing: the open gear menu, not the popover.
    // The search has the keys again, and however the popover is then left
    // with the menu open, the menu is closed at the next opening.
    void escapeClosesTheGearMenuOnly_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("tray icon clicked") << QStringLiteral("tray");
        QTest::newRow("history hotkey pressed") << QStringLiteral("hotkey");
    }
    void escapeClosesTheGearMenuOnly()
    {
        QFETCH(QString, leave);
        if (delegate->modalWindow() && delegate->modalWindow()->isVisible()) {
            QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow()->isActive(), desktop::kWaitMs);
            QVERIFY(key("Escape"));
            QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        }
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
        QCOMPARE(openPopover(), QString());
        QTRY_VERIFY(gearMenu());
        QObject *menu = gearMenu();
        QQuickItem *gear = popoverItem(QStringLiteral("menuButton"));
        QQuickItem *input = searchInput();
        QVERIFY(gear && input);
        QTRY_COMPARE(popover()->activeFocusItem(), input);

        for (int round = 1; round <= 2; ++round) {
            const QByteArray at = "round " + QByteArray::number(round);
            QVERIFY(clickAt(gear->mapToGlobal(QPointF(gear->width() / 2, gear->height() / 2)).toPoint()));
            QTRY_VERIFY2(menu->property("visible").toBool(), at);
            QTRY_VERIFY2(popover()->activeFocusItem() != input, at);

            // Escape: the menu closes, the popover stays in front with the keys.
            QVERIFY(key("Escape"));
            QTRY_VERIFY2(!menu->property("visible").toBool(), at);
            QVERIFY2(popover()->isVisible() && popover()->isActive(), at);
            QTRY_COMPARE(popover()->activeFocusItem(), input);

            // A typed key reaches the search field; Escape empties it.
            QCOMPARE(desktop::xdotool({"type", "bravo"}).exitCode, 0);
            QTRY_COMPARE(input->property("text").toString(), QStringLiteral("bravo"));
            QTRY_VERIFY(popoverShows(QStringLiteral("popoverRow0")));
            QVERIFY(!popoverShows(QStringLiteral("popoverRow1")));
            QVERIFY(key("Escape"));
            QTRY_COMPARE(input->property("text").toString(), QString());
            QVERIFY2(popover()->isVisible(), at);
        }

        // Left with the menu open, the popover opens again without it.
        QVERIFY(clickAt(gear->mapToGlobal(QPointF(gear->width() / 2, gear->height() / 2)).toPoint()));
        QTRY_VERIFY(menu->property("visible").toBool());
        if (leave == QLatin1String("tray")) {
            QVERIFY(clickAt(trayIcon));
            QTRY_VERIFY(!popover()->isVisible());
        } else {
            // The history window takes the focus; the popover goes.
            QVERIFY(key("ctrl+alt+space"));
            QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow() && delegate->modalWindow()->isActive(), desktop::kWaitMs);
            QTRY_VERIFY(!popover()->isVisible());
            QVERIFY(key("Escape"));
            QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        }
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
        QCOMPARE(openPopover(), QString());
        QVERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(popover()->activeFocusItem(), input);
        QCOMPARE(desktop::xdotool({"type", "alpha"}).exitCode, 0);
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("alpha"));
        QVERIFY(!menu->property("visible").toBool());
        QVERIFY(key("Escape"));
        QTRY_COMPARE(input->property("text").toString(), QString());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!popover()->isVisible());
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
    }

    // Tab goes round the search, the gear and the recording switch, each
    // ringed; Space and Return work the one reached, the gear's menu gives
    // the focus back to the gear, and typing there goes on in the search.
    void keysReachTheGearAndTheRecordingSwitch()
    {
        if (delegate->modalWindow() && delegate->modalWindow()->isVisible()) {
            QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow()->isActive(), desktop::kWaitMs);
            QVERIFY(key("Escape"));
            QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        }
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
        QCOMPARE(openPopover(), QString());
        QTRY_VERIFY(gearMenu());
        QObject *menu = gearMenu();
        QQuickItem *input = searchInput();
        QTRY_COMPARE(popover()->activeFocusItem(), input);

        keyboard::tabCycle(popover(), {QStringLiteral("menuButton"), QStringLiteral("recordingSwitch"),
                                       QStringLiteral("searchInput")});

        // Space on the switch pauses, Return resumes; the popover stays.
        QVERIFY(key("shift+Tab"));
        QTRY_COMPARE(keyboard::focusedName(popover()), QStringLiteral("recordingSwitch"));
        QVERIFY(key("space"));
        QTRY_COMPARE(popoverItem(QStringLiteral("recordingText"))->property("text").toString(), QStringLiteral("Paused"));
        QVERIFY(key("Return"));
        QTRY_COMPARE(popoverItem(QStringLiteral("recordingText"))->property("text").toString(), QStringLiteral("Recording"));
        QVERIFY(popover()->isVisible() && popover()->isActive());

        // Space and Return open the gear's menu on its first entry; Escape
        // closes only the menu, and the gear has the keys again, ringed.
        for (const QString &opener : {QStringLiteral("space"), QStringLiteral("Return")}) {
            // Back from the switch, or on from the search.
            QVERIFY(key(keyboard::focusedName(popover()) == u"recordingSwitch" ? "shift+Tab" : "Tab"));
            QTRY_COMPARE(keyboard::focusedName(popover()), QStringLiteral("menuButton"));
            QVERIFY(key(opener));
            QTRY_VERIFY2(menu->property("visible").toBool(), qPrintable(opener));
            // On its first entry, lit; Up goes round to the last.
            const auto lit = [&] {
                QQuickItem *entry = popover()->activeFocusItem();
                return entry && entry->property("highlighted").toBool() ? entry->property("text").toString() : QString();
            };
            QTRY_COMPARE(lit(), QStringLiteral("Open Quillbox"));
            QVERIFY(key("Up"));
            QTRY_COMPARE(lit(), QStringLiteral("Quit Quillbox"));
            QVERIFY(key("Escape"));
            QTRY_VERIFY(!menu->property("visible").toBool());
            QVERIFY(popover()->isVisible() && popover()->isActive());
            QTRY_COMPARE(keyboard::focusedName(popover()), QStringLiteral("menuButton"));
            QVERIFY(keyboard::findShown(popover()->activeFocusItem(), QStringLiteral("focusRing")));
            // Typed text goes on in the search.
            QCOMPARE(desktop::xdotool({"type", "--delay", "30", "bra"}).exitCode, 0);
            QTRY_COMPARE(input->property("text").toString(), QStringLiteral("bra"));
            QCOMPARE(popover()->activeFocusItem(), input);
            QTRY_VERIFY(popoverShows(QStringLiteral("popoverRow0")));
            QVERIFY(!popoverShows(QStringLiteral("popoverRow1")));
            QVERIFY(key("Escape"));
            QTRY_COMPARE(input->property("text").toString(), QString());
        }
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!popover()->isVisible());
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
    }

    // A copy made while the popover was closed: the popover opens on it, and
    // Return pastes what was just copied, not the row selected before.
    void returnPastesWhatWasJustCopied()
    {
        if (delegate->modalWindow() && delegate->modalWindow()->isVisible()) {
            QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow()->isActive(), desktop::kWaitMs);
            QVERIFY(key("Escape"));
            QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        }
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
        QCOMPARE(openPopover(), QString());
        QTRY_VERIFY(popoverShows(QStringLiteral("popoverRow2")));
        QVERIFY(key("Down"));
        QVERIFY(key("Down"));
        QTRY_VERIFY(popoverItem(QStringLiteral("popoverRow2"))->property("isSelected").toBool());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!popover()->isVisible());
        QVERIFY(inFront(QStringLiteral("Writer In Front")));
        const QString typedBefore = target->text();

        // Copied in another application while the popover is closed.
        ModelContext store(*delegate->modelContainer());
        const qint64 before = store.fetchCount<ClipboardItem>();
        QVERIFY(desktop::xclipSet("just copied"));
        QTRY_COMPARE_WITH_TIMEOUT(store.fetchCount<ClipboardItem>(), before + 1, desktop::kWaitMs);

        QCOMPARE(openPopover(), QString());
        QTRY_VERIFY(popoverShows(QStringLiteral("popoverRow0")));
        QTRY_VERIFY(popoverItem(QStringLiteral("popoverRow0"))->property("isSelected").toBool());
        QCOMPARE(popoverItem(QStringLiteral("popoverRow0"))->property("title").toString(), QStringLiteral("just copied"));
        QVERIFY(key("Return"));
        QTRY_VERIFY(!popover()->isVisible());
        QVERIFY2(target->waitForText(typedBefore + QStringLiteral("just copied"), 10000), qPrintable(target->text()));

        // Opened again with nothing copied since: the selection stays.
        QCOMPARE(openPopover(), QString());
        QVERIFY(key("Down"));
        QTRY_VERIFY(popoverItem(QStringLiteral("popoverRow1"))->property("isSelected").toBool());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!popover()->isVisible());
        QCOMPARE(openPopover(), QString());
        QTRY_VERIFY(popoverItem(QStringLiteral("popoverRow1"))->property("isSelected").toBool());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!popover()->isVisible());
    }
};

QB_DESKTOP_TEST(TestPopoverSearchDesktop)
#include "tst_popover_desktop.moc"
