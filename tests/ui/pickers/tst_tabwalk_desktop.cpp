#include "Desktop.h"
#include "PickerDesktopClips.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "Panels.h"
#include "PickerViews.h"
#include "UserDefaults.h"

namespace {

std::unique_ptr<AppDelegate> launchPickers(bool hud)
{
    UserDefaults::standard().set("hasCompletedOnboarding", true);
    UserDefaults::standard().set("useHUDMode", hud);
    testsupport::registerViewModules();
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setView(AppDelegate::View::Popover, PickerViews::popover());
    delegate->setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
    delegate->applicationDidFinishLaunching();
    // The popover needs the tray icon, made once the session bus is connected.
    desktop::waitUntil([&] { return delegate->statusItem() != nullptr; });
    // The launch shows the history window a moment later; it would take the
    // keys from a panel shown before it.
    desktop::waitUntil([&] { return delegate->modalWindow() && delegate->modalWindow()->isVisible(); }, desktop::kLaunchMs);
    delegate->closeModalWindow();
    desktop::waitUntil([&] { return !delegate->modalWindow() || !delegate->modalWindow()->isVisible(); });
    storePickerClips(*delegate->modelContainer());
    // Kept off the rows of a panel that opens at the pointer.
    desktop::xdotool({"mousemove", "5", "5"});
    return delegate;
}

// The shown item of that name.
QQuickItem *named(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = named(child, name))
            return found;
    return nullptr;
}

} // namespace

// Tab and Shift+Tab round the tray popover: every control shown is a stop
// (its rows reached with the arrows, as the keys tests show), Shift+Tab goes
// the same way back.
class TestPopoverTabWalkDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase() { delegate = launchPickers(false); }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void everyControlIsATabStop()
    {
        delegate->showPopover();
        QWindow *window = delegate->statusPopover();
        auto *popover = qobject_cast<QQuickWindow *>(window);
        QVERIFY(popover);
        QTRY_VERIFY_WITH_TIMEOUT(popover->isExposed() && popover->isActive() && popover->activeFocusItem(), desktop::kWaitMs);
        // The rows are reached with the arrows from any stop.
        QQuickItem *rows = named(popover->contentItem(), QStringLiteral("rows"));
        QVERIFY(rows);
        const QString walked = tabwalk::walk(popover, nullptr, nullptr, {rows});
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        delegate->closePopover();
    }
};

QB_DESKTOP_TEST(TestPopoverTabWalkDesktop)

// The same round the quick-paste panel.
class TestQuickPasteTabWalkDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase() { delegate = launchPickers(true); }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void everyControlIsATabStop()
    {
        delegate->showHUDWindow();
        HUDPanel *panel = delegate->hudWindow();
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->isExposed() && panel->isActive() && panel->activeFocusItem(), desktop::kWaitMs);
        QQuickItem *rows = named(panel->contentItem(), QStringLiteral("list"));
        QVERIFY(rows);
        const QString walked = tabwalk::walk(panel, nullptr, nullptr, {rows});
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        delegate->hideHUDWindow();
    }
};

QB_DESKTOP_TEST(TestQuickPasteTabWalkDesktop)
#include "tst_tabwalk_desktop.moc"
