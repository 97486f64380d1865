#include "ViewEngine.h"

#include "design/QBDesign.h"
#include "design/QBFonts.h"
#include "platform/base/Diagnostics.h"
#include "ui/clips/ClipsQml.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QThread>
#include <QTimer>

#include <utility>

void qml_register_types_Quillbox_Kit();

namespace {
// How long a quit waits for a thread of the views to end.
constexpr int kThreadEndMs = 5000;

// Views made asynchronously (a Loader with `asynchronous`) are made a few
// milliseconds at a time between the events of the main thread, so that
// making a large view never holds up a copy or a key press for long.
class SlicedIncubation final : public QQmlIncubationController
{
public:
    // The timer goes with the engine.
    explicit SlicedIncubation(QObject *engine) : m_tick(new QTimer(engine))
    {
        m_tick->setInterval(0);
        QObject::connect(m_tick, &QTimer::timeout, [this] {
            incubateFor(kSliceMs);
            if (incubatingObjectCount() == 0)
                m_tick->stop();
        });
    }

protected:
    void incubatingObjectCountChanged(int count) override
    {
        if (count > 0 && !m_tick->isActive())
            m_tick->start();
    }

private:
    static constexpr int kSliceMs = 5;
    QTimer *m_tick;
};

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
        // Lives as long as the engine.
        instance()->setIncubationController(new SlicedIncubation(instance()));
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
