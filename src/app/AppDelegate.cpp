#include "AppDelegate.h"

#include "platform/AnalyticsService.h"
#include "platform/AppInstance.h"
#include "settings/AppSettings.h"
#include "store/ClipboardItem.h"
#include "capture/ClipboardMonitor.h"
#include "platform/base/Diagnostics.h"
#include "EventMonitor.h"
#include "capture/ExpiryManager.h"
#include "platform/HotkeyService.h"
#include "store/ModelContainer.h"
#include "store/ModelContainerProvider.h"
#include "store/ModelContext.h"
#include "platform/Notifier.h"
#include "analysis/OCRService.h"
#include "platform/base/NotificationCenter.h"
#include "Panels.h"
#include "ui/clips/PasteHelper.h"
#include "store/PersistenceService.h"
#include "rules/RulesMigration.h"
#include "SequenceWindow.h"
#include "TrayGlyph.h"
#include "ui/clips/SequentialPasteManager.h"
#include "ShellQml.h"
#include "platform/SoundPlayer.h"
#include "store/StoreError.h"
#include "design/ThemeStore.h"
#include "platform/base/Timings.h"
#include "platform/Updater.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Workers.h"
#include "ui/kit/ViewHost.h"
#include "ui/settings/CheckForUpdatesViewModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

namespace {

AppDelegate *&running()
{
    static AppDelegate *delegate = nullptr;
    return delegate;
}

constexpr int kFirstWindowDelayMs = 200;
// How long a launch waits for the running instance to answer once it is
// no longer starting.
constexpr int kHandOverAnswerMs = 10000;
constexpr int kBackgroundStoreCheckDelayMs = 3000;
constexpr int kLastNotificationWaitMs = 3000;

// The shell's commands for views: the delegate's windows, the updater, quit.
// Each runs on the next turn, so that no window is made (and the program
// does not quit) inside a view's click or key press.
class DelegateShell final : public ShellCommands
{
public:
    explicit DelegateShell(AppDelegate &delegate) : m_delegate(delegate) {}
    void showHistoryWindow() override { later(&AppDelegate::showModalWindow); }
    void showSettingsWindow() override { later(&AppDelegate::showSettingsWindow); }
    void showSettingsPage(const QString &page) override
    {
        QTimer::singleShot(0, &m_delegate, [delegate = &m_delegate, page] { delegate->showSettingsPage(page); });
    }
    void checkForUpdates() override { later(&AppDelegate::checkForUpdates); }
    void quit() override { QTimer::singleShot(0, &m_delegate, [] { QCoreApplication::quit(); }); }

private:
    void later(void (AppDelegate::*command)())
    {
        QTimer::singleShot(0, &m_delegate, [delegate = &m_delegate, command] { (delegate->*command)(); });
    }
    AppDelegate &m_delegate;
};

// While the tray menu is open its keys are its own. X gives them to the
// window with the focus when that is one of the program's (the menu takes
// none), and Qt hands widget menus only what reaches a widget window.
class MenuKeys final : public QObject
{
public:
    explicit MenuKeys(QMenu *menu) : QObject(menu), m_menu(menu)
    {
        connect(menu, &QMenu::aboutToShow, this, [this] { qApp->installEventFilter(this); });
        connect(menu, &QMenu::aboutToHide, this, [this] { qApp->removeEventFilter(this); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_menu || !m_menu->isVisible()
            || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
            return false;
        // No shortcut of the window with the focus fires; the key goes to the menu.
        if (type != QEvent::ShortcutOverride)
            QCoreApplication::sendEvent(m_menu, event);
        event->accept();
        return true;
    }

private:
    QMenu *m_menu;
};

// Qt's X11 tray icon opens its menu on a right press, but takes a press that
// makes a double click for the double click alone, which it passes on only
// for the left button: a right click soon after another (the menu just closed
// by Escape or by an entry chosen by keys) would open nothing.
class TrayRightClicks final : public QObject
{
public:
    explicit TrayRightClicks(QSystemTrayIcon *icon) : QObject(icon), m_icon(icon) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The icon's window is made anew when another tray takes over: known by its class.
        if (event->type() != QEvent::MouseButtonDblClick || !watched->inherits("QSystemTrayIconSys"))
            return false;
        const auto *click = static_cast<const QMouseEvent *>(event);
        QMenu *menu = m_icon->contextMenu();
        if (click->button() != Qt::RightButton || !menu)
            return false;
        menu->popup(click->globalPosition().toPoint());
        return true;
    }

private:
    QSystemTrayIcon *m_icon;
};

} // namespace

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    // The updater starts with the delegate and is never replaced.
    m_updater = &Updater::shared();
    m_shellCommands = std::make_unique<DelegateShell>(*this);
    running() = this;
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

AppDelegate::~AppDelegate()
{
    if (running() == this)
        running() = nullptr;
}

AppDelegate *AppDelegate::current() { return running(); }

void AppDelegate::setView(View view, const ViewSpec &spec) { m_views.insert(view, spec); }

ViewSpec AppDelegate::view(View view) const
{
    if (const auto it = m_views.constFind(view); it != m_views.cend())
        return *it;
    return {ShellQml::url(QStringLiteral("PlaceholderView.qml")), {}};
}

ClipboardMonitor *AppDelegate::clipboardMonitor() const { return m_clipboardMonitor; }

SequenceWindow *AppDelegate::sequenceWindow() const
{
    return m_sequenceWindowController ? m_sequenceWindowController->window() : nullptr;
}
void AppDelegate::setViewContent(QmlWindow &window, View view, std::function<void()> close, bool themed,
                                 bool movableByBackground, qreal cornerRadius)
{
    auto *host = new ViewHost(std::move(close),
                              {m_modelContainer, m_clipboardMonitor, m_sequentialPasteManager, m_updater,
                               m_shellCommands.get()},
                              &window);
    const ViewSpec spec = this->view(view);
    // The history window's view is large, and the welcome window's is made
    // as the launch goes on: they are made in slices, never in one block
    // that would hold up a copy.
    const bool inSlices = view == View::History || view == View::Welcome;
    window.setContent(ShellQml::engine(),
                      {spec.source, spec.propertiesFor(*host), themed, movableByBackground, cornerRadius, inSlices});
}

// ---- launch and quit ----

bool AppDelegate::reportHandOver(const AppInstance &instance)
{
    const QString elsewhere = instance.otherDisplay();
    if (elsewhere.isEmpty()) {
        Diagnostics::print(QStringLiteral("ℹ️ Quillbox is already running: its history window is shown"));
        return true;
    }
    // A process draws on one X display only: the window cannot open here.
    const QString message = QStringLiteral("Quillbox is already running on display %1").arg(elsewhere);
    Diagnostics::printError(QStringLiteral("ℹ️ ") + message);
    Notifier::shared().deliver(QStringLiteral("Quillbox is already running"), message);
    Notifier::shared().waitForDelivery(kLastNotificationWaitMs);
    return false;
}

AppDelegate::LaunchResult AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return LaunchResult::Launched;
    m_launched = true;

    // The session bus is connected on a worker while the launch goes on: the
    // tray icon asks it for the panel's tray, and the thread that first asks
    // waits for the connection (100-190 ms on a busy machine, for as long as
    // the bus does not answer).
    auto *sessionBus = new QFutureWatcher<void>(this);
    sessionBus->setFuture(Workers::run(Workers::Pool::Waited, [] { QDBusConnection::sessionBus(); }));

    // 1. Usage signals.
    AnalyticsService::shared().configure();

    // 2. Design system: the themes. The UI font is registered with the first
    // window's engine (ShellQml::engine); the code highlighter's warm-up is
    // queued by main, on the highlighter's own thread.
    ThemeStore::shared().bootstrap();

    // 3. Store. One that cannot be opened stays where it is; the user is told
    // what is wrong and where, and the program stops.
    ModelContainerProvider &provider = ModelContainerProvider::shared();
    // Another launch holds the store: it was starting at the same moment.
    // This one waits for as long as it is starting and hands over as soon
    // as it answers; when it ended meanwhile, this one takes its place.
    bool toldOfWait = false;
    while (!provider.hasContainer() && provider.failure() && provider.failure()->ownerPid && m_appInstance) {
        const auto starting = [&] {
            const ModelContainerProvider::Holder holder = provider.holder();
            if (holder.starting && !std::exchange(toldOfWait, true))
                Diagnostics::print(QStringLiteral("ℹ️ Quillbox is starting (process %1): waiting for it").arg(holder.pid));
            return holder.starting;
        };
        if (m_appInstance->handOverWhileStarting(starting, kHandOverAnswerMs))
            return reportHandOver(*m_appInstance) ? LaunchResult::HandedOver : LaunchResult::Failed;
        if (provider.holder().pid != 0 || !provider.retryOpen())
            break;
    }
    if (!provider.hasContainer()) {
        QString message = provider.failure() ? provider.failure()->message : QStringLiteral("Quillbox can’t open its history.");
        // Not the instance's fault: the name it is reached by is taken.
        const std::optional<AppInstance::TakenName> taken = m_appInstance ? m_appInstance->takenName() : std::nullopt;
        if (taken && provider.failure() && provider.failure()->ownerPid)
            message = QStringLiteral("Quillbox is already running (process %1), but another user (uid %2) holds the "
                                     "socket name %3 it is reached by.")
                          .arg(provider.failure()->ownerPid)
                          .arg(taken->uid)
                          .arg(taken->name);
        Diagnostics::printError(QStringLiteral("❌ ") + message);
        Notifier::shared().deliver(QStringLiteral("Quillbox can’t open its history"), message);
        Notifier::shared().waitForDelivery(kLastNotificationWaitMs);
        return LaunchResult::Failed;
    }
    m_modelContainer = &provider.container();
    // A damaged store found while the program runs is rebuilt meanwhile.
    // Queued: told once capture has saved the copies made meanwhile.
    connect(
        m_modelContainer, &ModelContainer::repairFinished, this,
        [this](bool repaired) {
            if (repaired)
                tellOfRepair();
        },
        Qt::QueuedConnection);
    // Later launches reach this one from now on (they are answered once the
    // launch is done).
    if (m_appInstance && m_appInstance->listen())
        connect(m_appInstance, &AppInstance::reopenRequested, this, &AppDelegate::applicationShouldHandleReopen);
    tellOfRepair();
    Timings::mark(QStringLiteral("store open"));

    // 4. Retention.
    performDataRetentionCleanup();

    // 6. Capture, reading the text of images in the chosen language.
    OCRService::setLanguage(AppSettings::shared().ocrLanguage());
    connect(&AppSettings::shared(), &AppSettings::ocrLanguageChanged, this,
            [] { OCRService::setLanguage(AppSettings::shared().ocrLanguage()); });
    if (m_modelContainer) {
        RulesMigration::run(*m_modelContainer);
        m_clipboardMonitor = new ClipboardMonitor(*m_modelContainer, this);
        m_clipboardMonitor->startMonitoring();
        ClipboardItemActions::setRunningMonitor(m_clipboardMonitor);
        Diagnostics::print(QStringLiteral("✅ Capture started"));
        Timings::mark(QStringLiteral("capturing"));
        ExpiryManager::shared().start(*m_modelContainer);
        // The pages not checked at open are checked once capture runs and
        // the launch's own work is done; then (once a damaged store is
        // rebuilt) the languages of the clips stored without one are guessed,
        // in the background, and images whose reading the last run left
        // unfinished are read again.
        QTimer::singleShot(kBackgroundStoreCheckDelayMs, this, [this] {
            const auto readStoredClips = [this] {
                m_clipboardMonitor->languageGuesser().guessStoredClips();
                m_clipboardMonitor->readInterruptedImages();
            };
            ModelContainerProvider &provider = ModelContainerProvider::shared();
            if (provider.checkedAtOpen())
                readStoredClips();
            else
                provider.checkInBackground(this, readStoredClips);
        });
    }

    // 5. Tray icon, once the session bus is connected (or given up on):
    // capture does not wait for it.
    connect(sessionBus, &QFutureWatcherBase::finished, this, [this, sessionBus] {
        sessionBus->deleteLater();
        createStatusItem();
    });

    // 7. Paste stack.
    if (m_clipboardMonitor) {
        m_sequentialPasteManager = new SequentialPasteManager(m_clipboardMonitor, this);
        m_sequenceWindowController = new SequenceWindowController(m_sequentialPasteManager, m_sequentialPasteManager);
    }

    // 8. Hotkeys.
    setupGlobalHotkey();
    setupSequentialHotkeys();
    setupPlainPasteHotkey();

    // 9. Observers.
    installObservers();

    // 10. First window. The history window is made from the launch's next
    // turn on (a new user's once the welcome window is), its view a slice at
    // a time between events (capture goes on meanwhile), also while the
    // program waits in the tray: its first opening only draws it.
    const bool onboarded = UserDefaults::standard().boolValue(QStringLiteral("hasCompletedOnboarding"));
    if (onboarded)
        makeModalWindowInTurns();
    // The launch's own showing of the history window is dropped once it was
    // shown otherwise (by the hotkey).
    m_launchShowsHistory = true;
    QTimer::singleShot(kFirstWindowDelayMs, this, [this] {
        if (!UserDefaults::standard().boolValue(QStringLiteral("hasCompletedOnboarding"))) {
            showWelcomeWindowOnceMade();
        } else {
            // Made now if its pieces have not all come yet.
            makeModalWindow();
            if (m_startedAtLogin) {
                Diagnostics::print(QStringLiteral("🔕 Started at login: waiting in the tray"));
                prepareModalWindow();
            } else if (m_modalWindow && m_modalWindow->isBeingMade()) {
                // Shown once its view is made.
                connect(
                    m_modalWindow.get(), &QmlWindow::viewMade, this,
                    [this] { showModalWindowAtLaunch(); },
                    Qt::SingleShotConnection);
            } else {
                showModalWindowAtLaunch();
            }
        }
        // Launched: later launches hand over to this one.
        ModelContainerProvider::shared().markStarted();
    });

    // 11. Launch signal.
    const QString version = QCoreApplication::applicationVersion();
    AnalyticsService::shared().signal(QStringLiteral("appLaunched"),
                                      {{QStringLiteral("isFirstLaunch"), onboarded ? QStringLiteral("false") : QStringLiteral("true")},
                                       {QStringLiteral("appVersion"), version.isEmpty() ? QStringLiteral("unknown") : version}});
    return LaunchResult::Launched;
}

bool AppDelegate::applicationShouldHandleReopen()
{
    // The program was launched again while it runs: its history comes forward.
    Diagnostics::print(QStringLiteral("🔄 Launched again: showing the history window"));
    showModalWindow();
    return true;
}

void AppDelegate::createStatusItem()
{
    m_statusItem = new QSystemTrayIcon(this);
    // The glyph in the colour that shows on the panel, again when that changes.
    if (QFile::exists(QStringLiteral(":/quillbox/images/MenuBarIcon.svg")))
        new TrayGlyphPainter(m_statusItem);
    m_statusItem->setToolTip(QStringLiteral("Quillbox"));
    // A right click opens the menu of the popover's gear, where Linux users
    // look for it; a left click keeps toggling the popover.
    m_statusMenu = std::make_unique<QMenu>();
    m_statusMenu->setAccessibleName(QStringLiteral("Quillbox"));
    ShellCommands &shell = *m_shellCommands;
    m_statusMenu->addAction(QStringLiteral("Open Quillbox"), this, [&shell] { shell.showHistoryWindow(); });
    m_statusMenu->addAction(QStringLiteral("Settings…"), this, [&shell] { shell.showSettingsWindow(); });
    m_statusMenu->addAction(QStringLiteral("Check for Updates…"), this, [&shell] { shell.checkForUpdates(); });
    m_statusMenu->addSeparator();
    QAction *recording = m_statusMenu->addAction(QString(), this, &AppDelegate::toggleMonitoring);
    const auto name = [recording] {
        recording->setText(AppSettings::shared().monitoringPaused() ? QStringLiteral("Resume Recording")
                                                                    : QStringLiteral("Pause Recording"));
    };
    name();
    connect(&AppSettings::shared(), &AppSettings::monitoringPausedChanged, recording, name);
    m_statusMenu->addSeparator();
    m_statusMenu->addAction(QStringLiteral("Quit Quillbox"), this, [&shell] { shell.quit(); });
    new MenuKeys(m_statusMenu.get());
    m_statusItem->setContextMenu(m_statusMenu.get());
    new TrayRightClicks(m_statusItem);
    connect(m_statusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePopover();
    });
    m_statusItem->show();
}

void AppDelegate::installObservers()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const QList<QPair<QString, void (AppDelegate::*)()>> observers{
        {NotificationName::shortcutChanged, &AppDelegate::scheduleGlobalHotkeyReregister},
        {NotificationName::sequentialShortcutChanged, &AppDelegate::setupSequentialHotkeys},
        {NotificationName::plainPasteShortcutChanged, &AppDelegate::setupPlainPasteHotkey},
        {NotificationName::showWelcomeScreen, &AppDelegate::showWelcomeWindow},
        {NotificationName::shortcutRecordingStarted, &AppDelegate::pauseHotkeys},
        {NotificationName::shortcutRecordingEnded, &AppDelegate::resumeHotkeys},
        {NotificationName::clearAllHistory, &AppDelegate::clearAllHistory},
    };
    for (const auto &[name, action] : observers)
        center.addObserver(name, this, [this, action](const Notification &) { (this->*action)(); });
    // "Process All" on the Privacy page.
    center.addObserver(NotificationName::processAllOCRImages, this, [this](const Notification &) {
        if (m_clipboardMonitor)
            m_clipboardMonitor->processAllImages();
    });
}

void AppDelegate::applicationWillTerminate()
{
    if (!m_launched)
        return;
    if (m_clipboardMonitor)
        m_clipboardMonitor->stopMonitoring();
    ExpiryManager::shared().stop();
    for (int id : {mainHotkeyId, sequentialCopyHotkeyId, sequentialPasteHotkeyId, plainPasteHotkeyId})
        if (m_hotkeyRefs.value(id))
            HotkeyService::shared().unregisterHotkey(id);
    if (m_eventHandler)
        disconnect(m_eventHandler);
    m_eventHandler = {};
    NotificationCenter::defaultCenter().removeObservers(this);
    // Written now: a quit that runs out of time ends before the settings' own teardown.
    UserDefaults::standard().sync();
    // A check or rebuild under way stops (copies held for it are saved as
    // far as the store lets them).
    ModelContainerProvider::shared().stopWork();
    ModelContainerProvider::shared().markCleanQuit();
}

void AppDelegate::tellOfRepair()
{
    if (const auto &repair = ModelContainerProvider::shared().repair()) {
        QString body = QStringLiteral("The history file was damaged. %1 clips were saved; the damaged file is kept in %2.")
                           .arg(repair->clips)
                           .arg(repair->backupFolder);
        const int kept = m_clipboardMonitor ? m_clipboardMonitor->takeCopiesKeptThroughRepair() : 0;
        if (kept == 1)
            body += QStringLiteral(" The copy made while it was repaired was kept too.");
        else if (kept > 1)
            body += QStringLiteral(" The %1 copies made while it was repaired were kept too.").arg(kept);
        Notifier::shared().deliver(QStringLiteral("Quillbox repaired its history"), body);
    }
}

void AppDelegate::toggleMonitoring()
{
    // Through the shared settings, so that every view bound to them follows.
    AppSettings::shared().setMonitoringPaused(!UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));
}

void AppDelegate::checkForUpdates()
{
    Updater *updater = m_updater;
    const auto tell = [updater] {
        Notifier::shared().deliver(QStringLiteral("Software Update"), CheckForUpdatesViewModel(updater).title());
    };
    if (!updater->canCheckForUpdates()) {
        tell();
        return;
    }
    connect(updater, &Updater::statusChanged, this, tell, Qt::SingleShotConnection);
    updater->checkForUpdates();
}

// ---- history clearing and retention ----

void AppDelegate::clearAllHistory()
{
    if (!m_modelContainer)
        return;
    Diagnostics::print(QStringLiteral("🗑️ Clearing all clipboard history..."));
    try {
        ModelContext context(*m_modelContainer);
        const QList<ClipboardItemPtr> items = context.fetch<ClipboardItem>();
        const QString count = QString::number(items.size());
        Diagnostics::print(QStringLiteral("📊 Found ") + count + QStringLiteral(" items to delete"));
        for (const ClipboardItemPtr &item : items)
            context.remove(item);
        context.save();
        Diagnostics::print(QStringLiteral("✅ Successfully deleted all clipboard history (") + count
                           + QStringLiteral(" items)"));
        QTimer::singleShot(0, this, [count] {
            Notifier::shared().deliver(QStringLiteral("History Cleared"),
                                       QStringLiteral("Deleted ") + count + QStringLiteral(" clipboard items"));
        });
    } catch (const StoreError &error) {
        Diagnostics::print(QStringLiteral("❌ Failed to clear history: ") + error.description());
        SoundPlayer::shared().beep();
    }
}

void AppDelegate::performDataRetentionCleanup()
{
    if (!m_modelContainer)
        return;
    // Read afresh through the settings' own reading: one of the offered
    // values, anything else 30, so a stray value never empties the history.
    const int days = AppSettings().retentionDays();
    if (days == -1)
        return;
    // Off the main thread, a batch at a time: a long history older than
    // the retention would hold capture up for many seconds.
    ModelContainerProvider::shared().deleteOldItemsInBackground(days);
}
