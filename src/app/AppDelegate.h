#pragma once

#include "platform/HotkeyService.h"
#include "ui/kit/ShellCommands.h"
#include "ui/kit/ViewHost.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class AppInstance;
class AppWindow;
class ClipboardMonitor;
class EventMonitor;
class FloatingPanel;
class HUDPanel;
class ModelContainer;
class PanelWindow;
class PopoverPanel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class SequenceWindow;
class SequenceWindowController;
class SequentialPasteManager;
class QmlWindow;
class Updater;

// The hub of the running program: it starts and stops everything that is not
// a view (tray icon, store, capture, expiry sweep, paste stack, hotkeys) and
// owns every window and panel. Views never reach it: each window's view is
// handed a ViewHost and the view models its ViewSpec makes. Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // How a launch ended: running, handed over to an instance that already
    // ran, or stopped because the store cannot be opened.
    enum class LaunchResult { Launched, HandedOver, Failed };

    // The windows whose views later libraries provide.
    enum class View { History, QuickPaste, Popover, Settings, Welcome };

    // Ids and signatures of the four hotkeys.
    static constexpr int mainHotkeyId = 1;
    static constexpr int sequentialPasteHotkeyId = 3;
    static constexpr int sequentialCopyHotkeyId = 4;
    static constexpr int plainPasteHotkeyId = 5;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The running delegate; nullptr when there is none.
    static AppDelegate *current();

    // What a window shows (see ViewSpec). Until a view area sets one, a placeholder.
    void setView(View view, const ViewSpec &spec);
    ViewSpec view(View view) const;

    ClipboardMonitor *clipboardMonitor() const;
    SequentialPasteManager *sequentialPasteManager() const { return m_sequentialPasteManager; }
    ModelContainer *modelContainer() const { return m_modelContainer; }
    Updater &updater() const { return *m_updater; }
    // What views may ask of the shell (handed to every window's host).
    ShellCommands &shellCommands() const { return *m_shellCommands; }

    // The windows, once made (tests).
    QSystemTrayIcon *statusItem() const { return m_statusItem; }
    // The tray icon's menu (right click).
    QMenu *statusMenu() const { return m_statusMenu.get(); }
    FloatingPanel *modalWindow() const { return m_modalWindow.get(); }
    // The hidden history window listed and drew what its first showing shows.
    bool modalWindowDrawnAhead() const { return m_modalWindowDrawnAhead; }
    HUDPanel *hudWindow() const { return m_hudWindow.get(); }
    AppWindow *settingsWindow() const { return m_settingsWindow.get(); }
    AppWindow *welcomeWindow() const { return m_welcomeWindow.get(); }
    PopoverPanel *statusPopover() const { return m_statusPopover.get(); }
    SequenceWindow *sequenceWindow() const;
    // Which hotkeys are registered, by id (tests).
    bool isHotkeyRegistered(int id) const;
    bool hotkeysSuspended() const { return m_hotkeysSuspended; }

    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }

    // The channel to later launches (and, while launching, to an instance
    // that is already running); set before the launch.
    void setAppInstance(AppInstance *instance) { m_appInstance = instance; }
    // Started at login (the autostart entry's argument): the launch opens no
    // history window; set before the launch.
    void setStartedAtLogin(bool atLogin) { m_startedAtLogin = atLogin; }
    // Tells the user where the running instance that answered a hand-over
    // is; true when it came forward on this display.
    static bool reportHandOver(const AppInstance &instance);

public Q_SLOTS:
    LaunchResult applicationDidFinishLaunching();
    void applicationWillTerminate();
    // The program was launched again: the history window comes forward.
    bool applicationShouldHandleReopen();

    void showWelcomeWindow();
    void setupGlobalHotkey();
    void reregisterHotkey();
    void scheduleGlobalHotkeyReregister();
    void setupSequentialHotkeys();
    void setupPlainPasteHotkey();
    void pasteAsPlainText();
    void pauseHotkeys();
    void resumeHotkeys();
    void clearAllHistory();
    void toggleModalWindow();
    void showSettingsWindow();
    // The settings window showing the page with this id.
    void showSettingsPage(const QString &page);
    void toggleHUDWindow();
    void showHUDWindow();
    void hideHUDWindow();
    void showModalWindow();
    void closeModalWindow();
    bool onStatusItem(QPoint pointer) const;
    void performDataRetentionCleanup();
    void togglePopover();
    void showPopover();
    void startPopoverOutsideClickMonitor();
    void closePopover();
    void toggleMonitoring();
    // A check for updates the user asked for; a notification tells the outcome.
    void checkForUpdates();

private:
    // Tells the user of a store rebuilt because it was damaged.
    void tellOfRepair();
    void hotkeyPressed(int id);
    void completeOnboarding();
    void createStatusItem();
    void installObservers();
    HotkeyService::Status registerHotkey(int id, const QString &signature, quint32 keyCode, quint32 modifiers);
    void unregisterHotkey(int id);
    // The settings window, made (hidden) when there is none yet.
    void makeSettingsWindow();
    // Puts a window's view in it, with a host that goes with the window.
    void setViewContent(QmlWindow &window, View view, std::function<void()> close, bool themed,
                        bool movableByBackground, qreal cornerRadius);
    void setUpPanel(PanelWindow &panel, View view, void (AppDelegate::*close)(), bool movableByBackground);
    // The history window, made (hidden) when there is none yet; its view is
    // made in slices between events.
    void makeModalWindow();
    // The same from the next turn on, one piece a turn (the program's fonts,
    // the views' engine, the window and its view models), the image plugins
    // loaded meanwhile on a worker: no turn holds the main thread for all of
    // them. A making asked for meanwhile (the hotkey) makes what is left at
    // once.
    void makeModalWindowInTurns();
    // Once its view is made, the hidden history window lists its rows and is
    // drawn once, a step at a time between events: its first opening only
    // shows it. A showing meanwhile ends the steps.
    void prepareModalWindow();
    void runHiddenSteps(QList<std::function<void()>> steps);
    // The steps that draw the hidden history window once.
    QList<std::function<void()>> drawHiddenSteps();
    // The launch's showing of the history window: drawn hidden first, its
    // scene on one turn and painted on the next, then shown on a third.
    void showModalWindowAtLaunch();
    // The welcome window, made (hidden) when there is none yet, and shown at
    // launch once its view is made.
    void makeWelcomeWindow();
    void showWelcomeWindowOnceMade();
    // Keeps the keys typed from now on until the history window has the focus.
    void holdKeysForModalWindow();

    QSystemTrayIcon *m_statusItem = nullptr;
    std::unique_ptr<QMenu> m_statusMenu;
    QPointer<ClipboardMonitor> m_clipboardMonitor;
    ModelContainer *m_modelContainer = nullptr;
    std::unique_ptr<FloatingPanel> m_modalWindow;
    std::unique_ptr<AppWindow> m_welcomeWindow;
    std::unique_ptr<HUDPanel> m_hudWindow;
    std::unique_ptr<AppWindow> m_settingsWindow;
    std::unique_ptr<EventMonitor> m_hudEventMonitor;
    std::unique_ptr<EventMonitor> m_modalEventMonitor;
    QHash<int, bool> m_hotkeyRefs;                 // registered hotkeys by id
    bool m_hotkeysSuspended = false;               // a shortcut is being recorded
    QMetaObject::Connection m_eventHandler;        // the one hotkey handler
    QTimer *m_shortcutReregisterWorkItem = nullptr;
    SequentialPasteManager *m_sequentialPasteManager = nullptr;
    SequenceWindowController *m_sequenceWindowController = nullptr;
    std::unique_ptr<PopoverPanel> m_statusPopover;
    std::unique_ptr<EventMonitor> m_popoverMonitor;
    QElapsedTimer m_popoverClosedByClick;          // since the last outside click closed it
    Updater *m_updater;
    std::unique_ptr<ShellCommands> m_shellCommands;
    QHash<View, ViewSpec> m_views;
    bool m_launched = false;
    bool m_launchShowsHistory = false;             // until the history window was shown
    bool m_startedAtLogin = false;
    bool m_preparingModalWindow = false;
    bool m_modalWindowDrawnAhead = false;
    AppInstance *m_appInstance = nullptr;
};
