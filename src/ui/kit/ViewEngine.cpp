#include "ViewEngine.h"

#include "design/QBDesign.h"
#include "design/QBFonts.h"
#include "platform/base/Diagnostics.h"
#include "ui/clips/ClipsQml.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QQmlEngine>
#include <QThread>

#include <utility>

void qml_register_types_Quillbox_Kit();

namespace {
// How long a quit waits for a thread of the views to end.
constexpr int kThreadEndMs = 5000;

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
        // Lives as long as the application; its windows go first. Ended
        // before the application object's children at the latest.
        instance() = new QQmlEngine(QCoreApplication::instance());
        qAddPostRoutine(&ViewEngine::shutdown);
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

void ViewEngine::shutdown()
{
    QQmlEngine *engine = std::exchange(instance(), nullptr);
    if (!engine)
        return;
    // Qt Quick's image reader thread is told to end by an event it may never
    // see, and the engine waits for it as it is deleted: it is ended here.
    bool ended = true;
    for (QThread *thread : engine->findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
        thread->quit();
        ended = thread->wait(QDeadlineTimer(kThreadEndMs)) && ended;
    }
    if (ended) {
        delete engine;
        return;
    }
    // Deleting it would wait for good: it is left to the end of the process.
    Diagnostics::print(QStringLiteral("⚠️ A thread of the views did not end; it is left to the end of the process"));
    engine->setParent(nullptr);
}

QUrl ViewEngine::url(const QString &fileName) { return QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Kit/") + fileName); }
