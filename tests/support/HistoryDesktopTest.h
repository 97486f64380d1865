#pragma once

#include "AppDelegate.h"
#include "Desktop.h"
#include "HistoryWindow.h"
#include "ModalWindowViewModel.h"
#include "Panels.h"
#include "SettingsWindow.h"
#include "UserDefaults.h"
#include "ViewModules.h"

#include <QQuickItem>

#include <memory>

// Base of the desktop tests of the history window: the program launched as
// it starts (onboarding done, every view module registered, the history and
// settings views), and handles on the window. Tests link qb_app,
// qb_ui_settings and qb_testsupport_views.
class HistoryDesktopTest : public QObject
{
protected:
    std::unique_ptr<AppDelegate> delegate;

    // Launches; the caller waits for what it needs of the window.
    void launch()
    {
        testsupport::registerViewModules();
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
    }
    void terminate()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    FloatingPanel *panel() const { return delegate->modalWindow(); }
    QQuickItem *root() const { return panel() ? panel()->view() : nullptr; }
    ModalWindowViewModel *window() const
    {
        return root() ? root()->property("model").value<ModalWindowViewModel *>() : nullptr;
    }
    static bool pressHotkey() { return desktop::xdotool({"key", "--clearmodifiers", "ctrl+shift+space"}).exitCode == 0; }
};
