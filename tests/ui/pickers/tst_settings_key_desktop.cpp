#include "Desktop.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "HistoryWindow.h"
#include "Panels.h"
#include "PickerViews.h"
#include "SettingsWindow.h"
#include "UserDefaults.h"

#include <QSystemTrayIcon>

// The running shell on a real desktop: Ctrl+, pressed in the history window
// or in the tray popover opens the settings window in front of what was in
// front before.
class TestSettingsKeyDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<desktop::Fixture> other;
    quint64 otherWindow = 0;

private Q_SLOTS:
    void initTestCase()
    {
        other = std::make_unique<desktop::Fixture>(desktop::Fixture::Options{"Writer In Front", "qbwriter", {}});
        QVERIFY(other->started());
        QVERIFY(desktop::waitUntil([&] { return other->activate(); }, desktop::kWaitMs));
        otherWindow = desktop::xdotool({"search", "--name", "^Writer In Front$"}).out.trimmed().split('\n').value(0).toULongLong();
        QVERIFY(otherWindow);

        UserDefaults::standard().set("hasCompletedOnboarding", true);
        testsupport::registerViewModules();
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setView(AppDelegate::View::Popover, PickerViews::popover());
        delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec(SettingsTab::general));
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        // Made once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), desktop::kWaitMs);
        // The history window shown at launch is closed again.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow() && delegate->modalWindow()->isExposed(), desktop::kWaitMs);
        delegate->closeModalWindow();
        QTRY_VERIFY(!desktop::isViewable(delegate->modalWindow()->winId()));
    }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
        other.reset();
    }

    void ctrlCommaOpensTheSettings_data()
    {
        QTest::addColumn<bool>("popover");
        QTest::newRow("history window") << false;
        QTest::newRow("tray popover") << true;
    }
    void ctrlCommaOpensTheSettings()
    {
        QFETCH(bool, popover);
        if (AppWindow *settings = delegate->settingsWindow()) {
            settings->close();
            QTRY_VERIFY(!desktop::isViewable(settings->winId()));
        }
        QVERIFY(desktop::waitUntil([&] { return other->activate(); }, desktop::kWaitMs));
        QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == otherWindow; }));

        QWindow *window = nullptr;
        if (popover) {
            // The tray icon's click (its action, where the display has no tray).
            Q_EMIT delegate->statusItem()->activated(QSystemTrayIcon::Trigger);
            QTRY_VERIFY_WITH_TIMEOUT((window = delegate->statusPopover()) != nullptr, desktop::kWaitMs);
        } else {
            desktop::xdotool({"key", "--clearmodifiers", "ctrl+alt+space"});
            QTRY_VERIFY_WITH_TIMEOUT((window = delegate->modalWindow()) != nullptr, desktop::kWaitMs);
        }
        const QString shown = desktop::comesInFrontOf(window->winId(), otherWindow, 300);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));

        desktop::xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        QTRY_VERIFY_WITH_TIMEOUT(delegate->settingsWindow(), desktop::kWaitMs);
        const QString front = desktop::comesInFrontOf(delegate->settingsWindow()->winId(), otherWindow);
        QVERIFY2(front.isEmpty(), qPrintable(front));
    }
};

QB_DESKTOP_TEST(TestSettingsKeyDesktop)
#include "tst_settings_key_desktop.moc"
