#include "Shell.h"

#include "AppDelegate.h"
#include "QbUiAreas.h"
#include "QuitDeadline.h"
#include "UnixSignals.h"
#include "design/QBDesign.h"
#include "platform/AppInstance.h"
#include "platform/ComposeTable.h"
#include "platform/LoginItem.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Heaps.h"
#include "platform/base/Timings.h"
#include "store/ModelContainerProvider.h"
#include "ui/detail/DetailPane.h"
#include "ui/history/window/HistoryWindow.h"
#include "ui/onboarding/OnboardingWindow.h"
#include "ui/pickers/PickerViews.h"
#include "ui/settings/SettingsWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

namespace {
constexpr int kWatchedLaunchSeconds = 10;
// How long a quit may take: past it, what is left of it is not waited for.
constexpr std::chrono::milliseconds kQuitDeadline{1500};
}

void Shell::prepare(const QString &version)
{
    Timings::mark(QStringLiteral("main"));
    Heaps::shareBetweenThreads();
    QApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLBOX_APP_ID));
    QBDesign::useSoftwareRendererByDefault();
}

int Shell::run(QApplication &app)
{
    Timings::mark(QStringLiteral("application made"));
    app.setQuitOnLastWindowClosed(false);

    Diagnostics::print(QStringLiteral("🔧 Starting Quillbox ") + app.applicationVersion());
    // For the measuring scripts: how long the main thread is held in the
    // launch's first seconds (QUILLBOX_TIMINGS_SECONDS, 10 by default).
    const int watched = qEnvironmentVariableIntValue("QUILLBOX_TIMINGS_SECONDS");
    Timings::watchMainThread(watched > 0 ? watched : kWatchedLaunchSeconds);

    UnixSignals signals_;
    QObject::connect(&signals_, &UnixSignals::terminationRequested, &app, [](int) { QApplication::quit(); });
    // A quit's clock starts as it is asked for (a signal starts it at once,
    // also while the main thread is busy).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &QuitDeadline::begin);

    // A second launch brings the running instance forward and ends.
    std::optional<AppInstance> instance(std::in_place, QFileInfo(ModelContainerProvider::storeURL()).path());
    if (instance->handOver())
        return AppDelegate::reportHandOver(*instance) ? 0 : 1;

    // The views of every area are importable in the windows' engine.
    QbUiAreas::registerQmlModules();
    int rc = 0;
    {
        AppDelegate delegate;
        delegate.setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate.setView(AppDelegate::View::Popover, PickerViews::popover());
        delegate.setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
        delegate.setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
        delegate.setView(AppDelegate::View::Welcome, OnboardingWindow::viewSpec());
        delegate.setAppInstance(&*instance);
        delegate.setStartedAtLogin(app.arguments().contains(QLatin1String(LoginItem::startedAtLoginArgument)));
        // The pane's highlighter loads on its own thread while the program starts.
        DetailPane::warmUp();
        // Typing's compose table is read before the first key rather than on it.
        ComposeTable::loadBeforeFirstKey();
        switch (delegate.applicationDidFinishLaunching()) {
        case AppDelegate::LaunchResult::HandedOver:
            return 0;
        case AppDelegate::LaunchResult::Failed:
            return 1;
        case AppDelegate::LaunchResult::Launched:
            break;
        }
        // An autostart entry of an earlier version starts this one as it should.
        LoginItem::shared().renew();
        // QUILLBOX_QUIT_DEADLINE_MS: another deadline, for tests that hold a worker.
        const int deadline = qEnvironmentVariableIntValue("QUILLBOX_QUIT_DEADLINE_MS");
        QuitDeadline::prepare(deadline > 0 ? std::chrono::milliseconds(deadline) : kQuitDeadline,
                              ModelContainerProvider::shared().holdAtExit());

        rc = app.exec();
        QuitDeadline::setExitCode(rc);
        // The store is closed first, and the process ends at once: the
        // delegate, its windows and their engine, the capture's worker (a
        // picture still being decoded) and the heap go with the process,
        // none of them torn down or waited for (on a busy machine the
        // teardown alone took 0.3 s).
        instance.reset();
        ModelContainerProvider::shared().close();
        QuitDeadline::sayStopped();
        QuitDeadline::end(rc);
    }
}