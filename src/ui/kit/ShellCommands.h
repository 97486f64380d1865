#pragma once

#include <QString>

// What a view may ask of the running program beyond its own window: open
// the history or settings window, check for updates, quit. The shell hands
// its own to every window's host; views and tests take any implementation.
class ShellCommands
{
public:
    virtual ~ShellCommands() = default;

    // The history window, shown and focused.
    virtual void showHistoryWindow() = 0;
    virtual void showSettingsWindow() = 0;
    // The settings window at a page, by its id ("storage", "privacy", …).
    virtual void showSettingsPage(const QString &page)
    {
        Q_UNUSED(page);
        showSettingsWindow();
    }
    // A check the user asked for; its outcome is told to the user.
    virtual void checkForUpdates() = 0;
    virtual void quit() = 0;
};
