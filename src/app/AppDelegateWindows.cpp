// The windows, panels and the status popover of AppDelegate.
#include "AppDelegate.h"

#include "platform/AnalyticsService.h"
#include "platform/HotkeyService.h"
#include "platform/base/Diagnostics.h"
#include "EventMonitor.h"
#include "Panels.h"
#include "ShellQml.h"
#include "design/QBFonts.h"
#include "platform/base/Timings.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Workers.h"
#include "ui/kit/ViewHost.h"

#include <QImageReader>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
// A monitor may be dropped from inside its own handler.
void dropMonitor(std::unique_ptr<EventMonitor> &monitor)
{
    if (!monitor)
        return;
    monitor->stop();
    monitor.release()->deleteLater();
}

constexpr QSize kSettingsSize{820, 740};
constexpr QSize kWelcomeSize{800, 540};
// A tray click that comes right after an outside click closed the popover
// was that same click: it must not open the popover again.
constexpr int kTrayClickGraceMs = 300;
// The longest the keys typed after the hotkey wait for the history window,
// once on screen, to have the focus.
constexpr int kKeyHoldLimitMs = 2000;

bool keepWindowOpen() { return UserDefaults::standard().boolValue(QStringLiteral("keepWindowOpen")); }

// Runs `steps` one a turn, from the next on, the events that came meanwhile
// first.
void runInTurns(QObject *context, QList<std::function<void()>> steps)
{
    if (steps.isEmpty())
        return;
    QTimer::singleShot(0, context, [context, steps = std::move(steps)]() mutable {
        steps.takeFirst()();
        Timings::mark(QStringLiteral("history window piece"));
        runInTurns(context, std::move(steps));
    });
}
} // namespace

// A panel's view closes it with `close`, as the panel losing the focus does.
void AppDelegate::setUpPanel(PanelWindow &panel, View view, void (AppDelegate::*close)(), bool movableByBackground)
{
    QPointer<AppDelegate> self(this);
    const auto closePanel = [self, close] {
        if (self)
            (self.data()->*close)();
    };
    setViewContent(panel, view, closePanel, true, movableByBackground, panel.cornerRadius());
    panel.onResignKey = closePanel;
}

// ---- history window ----

void AppDelegate::toggleModalWindow()
{
    Diagnostics::print(QStringLiteral("🔄 Toggle modal window called"));
    if (UserDefaults::standard().boolValue(QStringLiteral("useHUDMode"))) {
        toggleHUDWindow();
        return;
    }
    if (m_modalWindow && m_modalWindow->isVisible()) {
        Diagnostics::print(QStringLiteral("➡️ Closing modal window"));
        closeModalWindow();
    } else {
        Diagnostics::print(QStringLiteral("➡️ Showing modal window"));
        showModalWindow();
    }
}

void AppDelegate::showModalWindow()
{
    Timings::mark(QStringLiteral("show history"));
    AnalyticsService::shared().signal(QStringLiteral("modalOpened"));
    if (!m_modelContainer || !m_sequentialPasteManager)
        return;
    m_launchShowsHistory = false;
    // The history window takes the focus: the status popover goes (hidden
    // here, as its focus loss can come late or, past a grab, not at all),
    // and the focus is not handed back to the application behind it.
    if (m_statusPopover && m_statusPopover->isVisible()) {
        m_statusPopover->hide();
        dropMonitor(m_popoverMonitor);
    }
    makeModalWindow();
    // Asked for while its view is being made: the rest is made now.
    m_modalWindow->finishContent();
    if (!m_modalEventMonitor) {
        m_modalEventMonitor = std::make_unique<EventMonitor>([this](QPoint pointer) {
            if (m_modalWindow && m_modalWindow->isVisible() && !keepWindowOpen()
                && !m_modalWindow->frameGeometry().contains(pointer) && !onStatusItem(pointer)) {
                Diagnostics::print(QStringLiteral("➡️ Closing modal window: a click outside it"));
                closeModalWindow();
            }
        });
    }
    m_modalWindow->showCentered();
    m_modalEventMonitor->start();
}

// A click on the tray icon is the tray's: its menu needs the program active,
// which it no longer is once the panel that had the focus has closed.
bool AppDelegate::onStatusItem(QPoint pointer) const
{
    return m_statusItem && m_statusItem->geometry().contains(pointer);
}

void AppDelegate::makeModalWindow()
{
    if (m_modalWindow || !m_modelContainer || !m_sequentialPasteManager)
        return;
    m_modalWindow = std::make_unique<FloatingPanel>();
    setUpPanel(*m_modalWindow, View::History, &AppDelegate::closeModalWindow, true);
}

void AppDelegate::makeModalWindowInTurns()
{
    // The image format plugins, all of which the view's first picture loads,
    // are loaded meanwhile beside the main thread.
    Workers::run(Workers::Pool::Waited, [] { QImageReader::supportedImageFormats(); });
    runInTurns(this, {
                         [] { QBFonts::fredokaAvailable(); },
                         [] { ShellQml::engine(); },
                         [this] { makeModalWindow(); },
                     });
}

void AppDelegate::prepareModalWindow()
{
    if (!m_modalWindow || m_modalWindow->isVisible() || m_preparingModalWindow || m_modalWindowDrawnAhead)
        return;
    if (m_modalWindow->isBeingMade()) {
        connect(m_modalWindow.get(), &QmlWindow::viewMade, this, &AppDelegate::prepareModalWindow,
                Qt::SingleShotConnection);
        return;
    }
    const QPointer<ViewHost> host = m_modalWindow->findChild<ViewHost *>(QString(), Qt::FindDirectChildrenOnly);
    if (!host)
        return;
    m_preparingModalWindow = true;
    // The window as it is (its frame, sidebar and toolbar) is drawn while
    // the history's index is read, then again once its view has listed its
    // rows: its scene is made on one turn and painted on the next.
    QList<std::function<void()>> steps = drawHiddenSteps();
    steps.append([this, host] {
        if (!host)
            return;
        connect(
            host, &ViewHost::openingPrepared, this,
            [this] {
                QList<std::function<void()>> rows = drawHiddenSteps();
                rows.append([this] {
                    m_modalWindowDrawnAhead = true;
                    Timings::mark(QStringLiteral("history window drawn ahead"));
                });
                runHiddenSteps(std::move(rows));
            },
            Qt::SingleShotConnection);
        host->prepareOpening();
    });
    runHiddenSteps(std::move(steps));
}

QList<std::function<void()>> AppDelegate::drawHiddenSteps()
{
    // Its scene made on one turn, painted on the next.
    return {[this] { m_modalWindow->drawHidden(false); }, [this] { m_modalWindow->drawHidden(); }};
}

void AppDelegate::runHiddenSteps(QList<std::function<void()>> steps)
{
    // A step a turn, the events that came meanwhile first; a showing ends them.
    QTimer::singleShot(0, this, [this, steps = std::move(steps)]() mutable {
        if (!m_modalWindow || m_modalWindow->isVisible() || steps.isEmpty()) {
            m_preparingModalWindow = false;
            return;
        }
        steps.takeFirst()();
        Timings::mark(QStringLiteral("history window step"));
        if (!steps.isEmpty())
            runHiddenSteps(std::move(steps));
        else if (m_modalWindowDrawnAhead)
            m_preparingModalWindow = false;
    });
}

void AppDelegate::showModalWindowAtLaunch()
{
    if (!m_launchShowsHistory)
        return;
    // Shown at once, its first frame would list its rows, lay out, make and
    // paint the whole window in one turn, just before its first rows are
    // made. So its rows are asked for first (listed on a later turn when the
    // index has them), then it is drawn hidden a step a turn, again when the
    // rows came meanwhile, then shown.
    const QPointer<ViewHost> host =
        m_modalWindow ? m_modalWindow->findChild<ViewHost *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!host || m_modalWindow->isVisible() || m_modalWindowDrawnAhead || m_preparingModalWindow) {
        showModalWindow();
        return;
    }
    auto listed = std::make_shared<bool>(false);
    connect(host, &ViewHost::openingPrepared, this, [listed] { *listed = true; }, Qt::SingleShotConnection);
    // Rows listed from the first drawing step on are in the drawing.
    const auto draw = [this, listed] {
        QList<std::function<void()>> steps = drawHiddenSteps();
        steps.first() = [listed, scene = steps.first()] {
            *listed = false;
            scene();
        };
        return steps;
    };
    const auto show = [this] {
        if (m_launchShowsHistory)
            showModalWindow();
    };
    QList<std::function<void()>> steps{[host] {
        if (host)
            host->prepareOpening();
    }};
    steps += draw();
    steps.append([this, listed, draw, show] {
        if (!*listed) {
            show();
            return;
        }
        QList<std::function<void()>> again = draw();
        again.append(show);
        runHiddenSteps(std::move(again));
    });
    runHiddenSteps(std::move(steps));
}

void AppDelegate::holdKeysForModalWindow()
{
    if (!m_modelContainer || !m_sequentialPasteManager)
        return;
    makeModalWindow();
    HotkeyService::shared().holdKeys(m_modalWindow->winId(), kKeyHoldLimitMs);
}

void AppDelegate::closeModalWindow()
{
    AnalyticsService::shared().signal(QStringLiteral("modalClosed"));
    if (m_modalWindow)
        m_modalWindow->hidePanel();
    if (m_modalEventMonitor)
        m_modalEventMonitor->stop();
    // Closed before it had the keys: they go where the focus is.
    HotkeyService::shared().handKeysTo(0);
}

// ---- quick-paste panel ----

void AppDelegate::toggleHUDWindow()
{
    if (m_hudWindow && m_hudWindow->isVisible())
        hideHUDWindow();
    else
        showHUDWindow();
}

void AppDelegate::showHUDWindow()
{
    if (!m_modelContainer)
        return;
    if (!m_hudWindow) {
        m_hudWindow = std::make_unique<HUDPanel>();
        setUpPanel(*m_hudWindow, View::QuickPaste, &AppDelegate::hideHUDWindow, true);
    }
    if (!m_hudEventMonitor) {
        m_hudEventMonitor = std::make_unique<EventMonitor>([this](QPoint pointer) {
            if (m_hudWindow && m_hudWindow->isVisible() && !m_hudWindow->frameGeometry().contains(pointer)
                && !onStatusItem(pointer))
                hideHUDWindow();
        });
    }
    m_hudWindow->showNearMouse();
    m_hudEventMonitor->start();
}

void AppDelegate::hideHUDWindow()
{
    if (m_hudWindow)
        m_hudWindow->hidePanel();
    if (m_hudEventMonitor)
        m_hudEventMonitor->stop();
}

// ---- settings and onboarding ----

void AppDelegate::showSettingsPage(const QString &page)
{
    if (!m_modelContainer)
        return;
    makeSettingsWindow();
    // The page is chosen before the window shows, so no other page flashes.
    if (auto *host = m_settingsWindow->findChild<ViewHost *>(QString(), Qt::FindDirectChildrenOnly))
        Q_EMIT host->pageRequested(page);
    showSettingsWindow();
}

void AppDelegate::makeSettingsWindow()
{
    if (!m_settingsWindow) {
        auto window = std::make_unique<AppWindow>(kSettingsSize, QStringLiteral("Settings"), true);
        // Kept above other windows; raised only here, when it is shown.
        window->setFlag(Qt::WindowStaysOnTopHint);
        // Its view closes it from the keys (Escape, Ctrl+W).
        setViewContent(*window, View::Settings, [w = window.get()] { w->close(); }, true, false, 0);
        window->center();
        m_settingsWindow = std::move(window);
    }
}

void AppDelegate::showSettingsWindow()
{
    if (!m_modelContainer)
        return;
    makeSettingsWindow();
    orderFront(m_settingsWindow.get(), true);
    AppWindow::fixFullSizeFrame(m_settingsWindow.get(), kSettingsSize);
}

void AppDelegate::makeWelcomeWindow()
{
    if (m_welcomeWindow)
        return;
    auto window = std::make_unique<AppWindow>(kWelcomeSize, QStringLiteral("Quillbox"), false);
    // The completion holds the delegate for as long as the window lives.
    setViewContent(*window, View::Welcome, [this] { completeOnboarding(); }, true, true, 0);
    window->center();
    m_welcomeWindow = std::move(window);
}

void AppDelegate::showWelcomeWindowOnceMade()
{
    makeWelcomeWindow();
    const auto show = [this] {
        showWelcomeWindow();
        // The history window is made while the user reads it.
        makeModalWindow();
        prepareModalWindow();
    };
    if (!m_welcomeWindow->isBeingMade())
        show();
    else
        connect(m_welcomeWindow.get(), &QmlWindow::viewMade, this, show, Qt::SingleShotConnection);
}

void AppDelegate::showWelcomeWindow()
{
    makeWelcomeWindow();
    m_welcomeWindow->finishContent();
    // Opened from the settings window (kept above others), it is kept above
    // others too, so that raising it puts it over the settings; on its own it
    // is an ordinary window.
    const bool overSettings = m_settingsWindow && m_settingsWindow->isVisible();
    if (m_welcomeWindow->flags().testFlag(Qt::WindowStaysOnTopHint) != overSettings) {
        // The window manager reads the hint when the window is mapped.
        if (m_welcomeWindow->isVisible())
            m_welcomeWindow->hide();
        m_welcomeWindow->setFlag(Qt::WindowStaysOnTopHint, overSettings);
    }
    orderFront(m_welcomeWindow.get(), true);
    AppWindow::fixFullSizeFrame(m_welcomeWindow.get(), kWelcomeSize);
}

void AppDelegate::completeOnboarding()
{
    UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
    AnalyticsService::shared().signal(QStringLiteral("onboardingCompleted"));
    if (m_welcomeWindow)
        m_welcomeWindow->hide();
    showModalWindow();
    // The view that called this is inside the window: release it on the next turn.
    QTimer::singleShot(0, this, [this] {
        if (m_welcomeWindow)
            m_welcomeWindow.release()->deleteLater();
    });
}

// ---- status popover ----

void AppDelegate::togglePopover()
{
    if (m_statusPopover && m_statusPopover->isVisible()) {
        closePopover();
        return;
    }
    if (m_popoverClosedByClick.isValid() && m_popoverClosedByClick.elapsed() < kTrayClickGraceMs)
        return;
    showPopover();
}

void AppDelegate::showPopover()
{
    if (!m_modelContainer || !m_statusItem)
        return;
    if (!m_statusPopover) {
        m_statusPopover = std::make_unique<PopoverPanel>();
        setUpPanel(*m_statusPopover, View::Popover, &AppDelegate::closePopover, false);
    }
    m_statusPopover->showBeside(m_statusItem->geometry());
    startPopoverOutsideClickMonitor();
}


void AppDelegate::startPopoverOutsideClickMonitor()
{
    dropMonitor(m_popoverMonitor);
    m_popoverMonitor = std::make_unique<EventMonitor>([this](QPoint pointer) {
        // The raw presses include the program's own: a press in the popover or
        // on the tray icon is not a click elsewhere.
        if (m_statusPopover && m_statusPopover->frameGeometry().contains(pointer))
            return;
        if (m_statusItem && m_statusItem->geometry().contains(pointer))
            return;
        m_popoverClosedByClick.start();
        closePopover();
    });
    m_popoverMonitor->start();
}

void AppDelegate::closePopover()
{
    if (m_statusPopover)
        m_statusPopover->hidePanel();
    dropMonitor(m_popoverMonitor);
}
