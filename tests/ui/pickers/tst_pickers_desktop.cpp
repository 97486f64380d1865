#include "Desktop.h"
#include "PickerDesktopClips.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "Panels.h"
#include "PickerViews.h"
#include "UserDefaults.h"

#include <QSystemTrayIcon>

// The running shell on a real desktop: the quick-paste panel by the main
// hotkey and the tray popover, each pasting into the window in front.
class TestPickersDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;

    // The stored clips' texts, as the store holds them now.
    QStringList storedTexts() const
    {
        ModelContext reader(*delegate->modelContainer());
        QStringList texts;
        for (const ClipboardItemPtr &clip : reader.fetch<ClipboardItem>())
            texts.append(clip->getContentAsString().value_or(QString()));
        return texts;
    }

    // The tray icon's click (its action, where the display has no tray).
    void openPopover()
    {
        // Made once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), desktop::kWaitMs);
        Q_EMIT delegate->statusItem()->activated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusPopover() && delegate->statusPopover()->isVisible(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusPopover()->isActive(), desktop::kWaitMs);
    }
    QQuickItem *inPopover(const QString &name) const
    {
        return findItem(delegate->statusPopover()->contentItem(), name);
    }
    // Opens the gear menu with a click and gives its recording entry.
    QQuickItem *openRecordingEntry()
    {
        QQuickItem *gear = inPopover(QStringLiteral("menuButton"));
        if (!gear)
            return nullptr;
        clickOnScreen(gear);
        QQuickItem *entry = nullptr;
        desktop::waitUntil([&] {
            entry = inPopover(QStringLiteral("recordingItem"));
            return entry && entry->isVisible() && entry->opacity() == 1 && entry->width() > 0;
        }, 5000);
        return entry;
    }
    QString footerText() const { return inPopover(QStringLiteral("recordingText"))->property("text").toString(); }
    // A copy by another program, given time to be looked at.
    static void copyElsewhere(const QByteArray &text)
    {
        QVERIFY(desktop::xclipSet(text));
        desktop::waitUntil([] { return false; }, 1500);
    }

private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        UserDefaults::standard().set("useHUDMode", true);
        testsupport::registerViewModules();
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::Popover, PickerViews::popover());
        delegate->setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        QVERIFY(delegate->modelContainer());
        storePickerClips(*delegate->modelContainer());
    }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void hotkeyPanelThenTrayPopoverPasteIntoTheWindowInFront()
    {
        // The history window shows first at launch; the user then goes elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow() && delegate->modalWindow()->isExposed(), desktop::kWaitMs);
        desktop::Fixture target({"Picker Target", "qbpickertarget", {}});
        QVERIFY(target.started());
        // Asked again while the history window is still taking the focus.
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }, desktop::kWaitMs));
        QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        desktop::xdotool({"type", ">"});
        QVERIFY(target.waitForText(">"));

        // The main hotkey shows the quick-paste panel with the keyboard focus.
        QCOMPARE(desktop::xdotool({"key", "ctrl+alt+space"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->hudWindow() && delegate->hudWindow()->isVisible(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->hudWindow()->isActive(), desktop::kWaitMs);
        desktop::xdotool({"key", "Down", "Return"});
        QVERIFY2(target.waitForText(QStringLiteral(">bravo two"), 5000), qPrintable(target.text()));
        QTRY_VERIFY(!delegate->hudWindow()->isVisible());

        // The tray icon's click (its action, where the display has no tray).
        // Made once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), desktop::kWaitMs);
        Q_EMIT delegate->statusItem()->activated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusPopover() && delegate->statusPopover()->isVisible(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusPopover()->isActive(), desktop::kWaitMs);
        desktop::xdotool({"key", "ctrl+3"});
        QVERIFY2(target.waitForText(QStringLiteral(">bravo twocharlie three"), 5000), qPrintable(target.text()));
        QTRY_VERIFY(!delegate->statusPopover()->isVisible());
    }

    // Pausing from the gear menu and from the footer: both say at once what
    // is in force, and no copy is kept while paused.
    void trayPopoverPausesAndResumesRecording()
    {
        openPopover();
        QVERIFY(inPopover(QStringLiteral("recordingText")));
        QCOMPARE(footerText(), QStringLiteral("Recording"));

        QQuickItem *entry = openRecordingEntry();
        QVERIFY(entry);
        QCOMPARE(entry->property("text").toString(), QStringLiteral("Pause Recording"));
        clickOnScreen(entry);
        QTRY_COMPARE(footerText(), QStringLiteral("Paused"));
        QVERIFY(UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));
        QVERIFY(delegate->statusPopover()->isVisible());
        copyElsewhere("copied while paused");
        QVERIFY2(!storedTexts().contains(QStringLiteral("copied while paused")), qPrintable(storedTexts().join(u'|')));

        // The menu offers to resume, and does.
        entry = openRecordingEntry();
        QVERIFY(entry);
        QCOMPARE(entry->property("text").toString(), QStringLiteral("Resume Recording"));
        clickOnScreen(entry);
        QTRY_COMPARE(footerText(), QStringLiteral("Recording"));
        QVERIFY(!UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));

        // The footer pauses, then resumes.
        clickOnScreen(inPopover(QStringLiteral("recordingSwitch")));
        QTRY_COMPARE(footerText(), QStringLiteral("Paused"));
        QVERIFY(UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));
        copyElsewhere("copied while paused again");
        QVERIFY(!storedTexts().contains(QStringLiteral("copied while paused again")));
        clickOnScreen(inPopover(QStringLiteral("recordingSwitch")));
        QTRY_COMPARE(footerText(), QStringLiteral("Recording"));
        QVERIFY(!UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));
        QVERIFY(desktop::xclipSet("copied after resuming"));
        QVERIFY(desktop::waitUntil([&] { return storedTexts().contains(QStringLiteral("copied after resuming")); }));
        QVERIFY(!storedTexts().contains(QStringLiteral("copied while paused again")));
    }
};

QB_DESKTOP_TEST(TestPickersDesktop)
#include "tst_pickers_desktop.moc"
