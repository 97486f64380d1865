#pragma once

// The running program on a real desktop with a given settings page, and a
// click where a view's item is; SettingsDesktopTest, the base of tests that
// drive the settings window from the keys or over the accessibility bus.

#include "Desktop.h"
#include "FocusKeys.h"
#include "QuickItems.h"
#include "TabWalk.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "Panels.h"
#include "SettingsViewModel.h"
#include "SettingsWindow.h"
#include "UserDefaults.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace settingsdesktop {

inline void clickAt(QQuickItem *item)
{
    const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// Starts the program as at launch (onboarding done), with a stand-in for the
// history window's view and the settings window opening on `tab`; the
// history window that opens first is closed again.
inline std::unique_ptr<AppDelegate> launch(const QTemporaryDir &dir, SettingsTab tab)
{
    testsupport::registerViewModules();
    UserDefaults::standard().set("hasCompletedOnboarding", true);
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setView(AppDelegate::View::History, {testsupport::standInHistoryView(dir), {}});
    delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec(tab));
    delegate->applicationDidFinishLaunching();
    AppDelegate *d = delegate.get();
    if (QTest::qWaitFor([d] { return d->modalWindow() && d->modalWindow()->isVisible(); }, 10000))
        delegate->closeModalWindow();
    return delegate;
}

// From the sidebar row that has the keys, Down or Up to `row` (the rows
// are one Tab stop); false when a press does not move the keys.
inline bool arrowToRow(QQuickWindow *window, QQuickItem *row)
{
    for (int i = 0; row && i < 12; ++i) {
        QQuickItem *at = window->activeFocusItem();
        if (!at)
            return false;
        if (tabwalk::isWithin(at, row))
            return true;
        const bool down = row->mapToScene(QPointF(0, 0)).y() > at->mapToScene(QPointF(0, 0)).y();
        if (!focuskeys::press(window, down ? QStringLiteral("Down") : QStringLiteral("Up")))
            return false;
    }
    return false;
}

} // namespace settingsdesktop

// Base of the desktop tests of the settings window: the program launched
// (settingsdesktop::launch), a page shown with the keys, and the window's
// focus and items. Tests link qb_app, qb_ui_settings and qb_testsupport_views.
class SettingsDesktopTest : public QObject
{
protected:
    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;
    AppWindow *settings = nullptr;

    void launch(SettingsTab tab = SettingsTab::general) { delegate = settingsdesktop::launch(dir, tab); }
    // Ends the program with the settings a test changed put back.
    void terminate()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    // Opens the window on `page` and waits until it is on screen with the keys.
    void show(const QString &page)
    {
        delegate->showSettingsPage(page);
        settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isExposed() && settings->isActive(), desktop::kWaitMs);
        QTRY_VERIFY(model() && model()->selectedTab() == page);
    }
    // Closes the window when it is open.
    void closeShown()
    {
        if (settings && settings->isVisible()) {
            settings->close();
            QTRY_VERIFY(!settings->isVisible());
        }
    }

    SettingsViewModel *model() const { return settings->view()->property("model").value<SettingsViewModel *>(); }
    QQuickItem *focused() const { return settings->activeFocusItem(); }
    QQuickItem *named(const QString &name) const { return findInWindow(settings, name); }
    bool focusIn(QQuickItem *item) const { return item && tabwalk::isWithin(focused(), item); }
    // Presses Tab until pred() holds (at most `limit` times).
    bool tabUntil(const std::function<bool()> &pred, int limit = 120)
    {
        for (int i = 0; i < limit; ++i) {
            if (pred())
                return true;
            if (!focuskeys::press(settings, QStringLiteral("Tab")))
                return false;
        }
        return false;
    }
    bool tabTo(const QString &name) { return tabUntil([&] { return focusIn(named(name)); }); }
    bool tabTo(QQuickItem *item) { return tabUntil([&] { return focused() == item; }); }
    // Goes to the sidebar's row of `tab` as a user does: Tab to the rows
    // (one stop), then Down or Up to it.
    bool toSidebarRow(const QString &tab)
    {
        return tabUntil([&] { return focused() && focused()->objectName().startsWith(QLatin1String("tab_")); })
               && settingsdesktop::arrowToRow(settings, named(QStringLiteral("tab_") + tab));
    }
};
