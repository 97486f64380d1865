#pragma once

#include "Desktop.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "OnboardingWindow.h"
#include "Panels.h"
#include "UserDefaults.h"
#include "WelcomeViewModel.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Base of the desktop tests of the onboarding window: the program launched
// for the first time (a stand-in for the history window's view), and
// handles on the window and its items.
class OnboardingDesktopTest : public QObject
{
protected:
    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

    void launch()
    {
        testsupport::registerViewModules();
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, {testsupport::standInHistoryView(dir), {}});
        delegate->setView(AppDelegate::View::Welcome, OnboardingWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
    }
    // Ends the program with the settings a test changed put back.
    void terminate()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    AppWindow *welcome() const { return delegate->welcomeWindow(); }
    WelcomeViewModel *model() const { return welcome() ? welcome()->findChild<WelcomeViewModel *>() : nullptr; }
    QQuickItem *item(const char *name) const
    {
        return welcome()->view()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // Brings the window in front with the keys; false when it does not get them.
    bool activateWelcome()
    {
        if (!desktop::waitUntil([&] { return welcome() && welcome()->isVisible(); }, desktop::kLaunchMs))
            return false;
        welcome()->requestActivate();
        return desktop::waitUntil([&] { return welcome()->isActive(); }, 10000);
    }
};
