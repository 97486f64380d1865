#include "AppDelegate.h"
#include "CodeHighlighter.h"
#include "Diagnostics.h"
#include "HistoryWindow.h"
#include "PickerViews.h"
#include "QBDesign.h"
#include "QbUiAreas.h"
#include "SettingsWindow.h"
#include "UnixSignals.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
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

    // The views of every area are importable in the windows' engine.
    QbUiAreas::registerQmlModules();
    AppDelegate delegate;
    delegate.setView(AppDelegate::View::History, HistoryWindow::viewSpec());
    delegate.setView(AppDelegate::View::Popover, PickerViews::popover());
    delegate.setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
    delegate.setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
    AppDelegate::addWarmUp(&CodeHighlighter::warmUp);
    delegate.applicationDidFinishLaunching();

    const int rc = app.exec();
    Diagnostics::print(QStringLiteral("✅ Quillbox stopped"));
    return rc;
}
