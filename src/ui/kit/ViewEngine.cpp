#include "ViewEngine.h"

#include "design/QBDesign.h"
#include "design/QBFonts.h"
#include "ui/clips/ClipsQml.h"

#include <QCoreApplication>
#include <QList>
#include <QQmlEngine>

void qml_register_types_Quillbox_Kit();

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

void ViewEngine::registerModules()
{
    static const bool registered = [] {
        // The clip layer's module, which most views import.
        ClipsQml::registerModule();
        qml_register_types_Quillbox_Kit();
        return true;
    }();
    Q_UNUSED(registered);
}

QQmlEngine &ViewEngine::engine()
{
    if (!instance()) {
        registerModules();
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

void ViewEngine::addEngineSetup(const std::function<void(QQmlEngine &)> &setup)
{
    pendingSetups().append(setup);
    if (instance())
        setup(*instance());
}

QUrl ViewEngine::url(const QString &fileName) { return QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Kit/") + fileName); }
