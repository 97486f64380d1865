#include "AppDelegate.h"
#include "AppInstance.h"
#include "CodeHighlighter.h"
#include "Diagnostics.h"
#include "Heaps.h"
#include "HistoryWindow.h"
#include "ModelContainerProvider.h"
#include "OnboardingWindow.h"
#include "PickerViews.h"
#include "QBDesign.h"
#include "QbUiAreas.h"
#include "SettingsWindow.h"
#include "UnixSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    Heaps::shareBetweenThreads();
    QApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLBOX_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillbox"));
    QBDesign::useSoftwareRendererByDefault();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Diagnostics::print(QStringLiteral("🔧 Starting Quillbox ") + app.applicationVersion());

    UnixSignals signals_;
    QObject::connect(&signals_, &UnixSignals::terminationRequested, &app, [](int) { QApplication::quit(); });

    // A second launch brings the running instance forward and ends.
    AppInstance instance(QFileInfo(ModelContainerProvider::storeURL()).path());
    if (instance.handOver())
        return AppDelegate::reportHandOver(instance) ? 0 : 1;

    // The views of every area are importable in the windows' engine.
    QbUiAreas::registerQmlModules();
    AppDelegate delegate;
    delegate.setView(AppDelegate::View::History, HistoryWindow::viewSpec());
    delegate.setView(AppDelegate::View::Popover, PickerViews::popover());
    delegate.setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
    delegate.setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
    delegate.setView(AppDelegate::View::Welcome, OnboardingWindow::viewSpec());
    delegate.setAppInstance(&instance);
    // The highlighter loads on its own thread while the program starts, so the
    // first code clip shown is coloured at once; this returns at once.
    CodeHighlighter::warmUp();
    switch (delegate.applicationDidFinishLaunching()) {
    case AppDelegate::LaunchResult::HandedOver:
        return 0;
    case AppDelegate::LaunchResult::Failed:
        return 1;
    case AppDelegate::LaunchResult::Launched:
        break;
    }

    const int rc = app.exec();
    Diagnostics::print(QStringLiteral("✅ Quillbox stopped"));
    return rc;
}
