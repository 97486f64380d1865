// quillbox-gallery [--playful] [--dark] [--screenshot FILE]
// Shows every shared control; with --screenshot it saves one frame and quits.
#include "platform/base/Diagnostics.h"
#include "GalleryController.h"
#include "QBDesign.h"
#include "QBFonts.h"
#include "ThemeStore.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

void qml_register_types_Quillbox_Gallery();

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));
    QBDesign::useSoftwareRendererByDefault();  // draw as the program does
    QGuiApplication app(argc, argv);

    // The gallery switches themes through the settings: keep them in a
    // throwaway folder, so the user's own theme choice stays as it is.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption playful(QStringLiteral("playful"), QStringLiteral("Start with the playful theme."));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Start in the dark appearance."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save one frame and quit."),
                                        QStringLiteral("file"));
    parser.addOptions({playful, dark, screenshot});
    parser.process(app);

    QBFonts::fredokaAvailable();
    GalleryController::install();
    ThemeStore::shared().bootstrap();
    GalleryController::shared().setThemeId(parser.isSet(playful) ? QStringLiteral("playful") : QStringLiteral("classic"));
    GalleryController::shared().setDark(parser.isSet(dark));

    QQmlApplicationEngine engine;
    QBDesign::registerQmlModule(engine);
    qml_register_types_Quillbox_Gallery();
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Gallery/GalleryWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window, file] {
            QTimer::singleShot(200, window, [window, file] {
                const bool ok = window->grabWindow().save(file);
                Diagnostics::print((ok ? QStringLiteral("📸 Saved ") : QStringLiteral("❌ Could not save ")) + file);
                QGuiApplication::exit(ok ? 0 : 1);
            });
        }, Qt::SingleShotConnection);
    }
    return app.exec();
}
