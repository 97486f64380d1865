#include "AppQml.h"

#include "ClipsQml.h"
#include "QBDesign.h"
#include "QBFonts.h"

#include <QCoreApplication>
#include <QList>
#include <QQmlEngine>

void qml_register_types_Quillbox_App();

namespace {
QQmlEngine *&instance()
{
    static QQmlEngine *engine = nullptr;
    return engine;
}
QList<std::function<void(QQmlEngine &)>> &pendingSetups()
{
    static QList<std::function<void(QQmlEngine &)>> setups;
    return setups;
}
} // namespace

QQmlEngine &AppQml::engine()
{
    if (!instance()) {
        static const bool registered = [] {
            // The clip layer's module, which the shell's views import.
            ClipsQml::registerModule();
            qml_register_types_Quillbox_App();
            return true;
        }();
        Q_UNUSED(registered);
        // The UI font is registered here rather than at launch: no view
        // draws before the first engine.
        QBFonts::fredokaAvailable();
        // Lives as long as the application; its windows go first.
        instance() = new QQmlEngine(QCoreApplication::instance());
        QBDesign::registerQmlModule(*instance());
        for (const auto &setup : std::as_const(pendingSetups()))
            setup(*instance());
    }
    return *instance();
}

void AppQml::addEngineSetup(const std::function<void(QQmlEngine &)> &setup)
{
    pendingSetups().append(setup);
    if (instance())
        setup(*instance());
}

QUrl AppQml::url(const QString &fileName) { return QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/App/") + fileName); }
