#include "IncubationSlices.h"

#include <QQmlEngine>

#include <limits>
#include <utility>

IncubationSlices *IncubationSlices::hold(QQmlEngine &engine)
{
    auto *slices = dynamic_cast<IncubationSlices *>(engine.incubationController());
    if (!slices && !engine.incubationController())
        slices = new IncubationSlices(engine);
    if (!slices)
        return nullptr;
    ++slices->m_views;
    // What was begun before it was installed goes on too.
    if (slices->incubatingObjectCount() > 0 && !slices->m_tick.isActive())
        slices->m_tick.start();
    return slices;
}

IncubationSlices *IncubationSlices::of(QQmlEngine *engine)
{
    return engine ? dynamic_cast<IncubationSlices *>(engine->incubationController()) : nullptr;
}

IncubationSlices::IncubationSlices(QQmlEngine &engine) : QObject(&engine), m_engine(&engine)
{
    m_tick.setInterval(0);
    connect(&m_tick, &QTimer::timeout, this, [this] { slice(); });
    engine.setIncubationController(this);
}

IncubationSlices::~IncubationSlices() { uninstall(); }

void IncubationSlices::release()
{
    --m_views;
    m_tick.start();
}

void IncubationSlices::finish() { incubateFor(std::numeric_limits<int>::max()); }

void IncubationSlices::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_tick.isActive())
        m_tick.start();
}

void IncubationSlices::slice()
{
    // Once the views are made, what they still make (a list's rows beyond
    // its edge) is made at once too.
    incubateFor(m_views > 0 ? kSliceMs : std::numeric_limits<int>::max());
    if (incubatingObjectCount() > 0)
        return;
    m_tick.stop();
    if (m_views <= 0) {
        uninstall();
        deleteLater();
    }
}

void IncubationSlices::uninstall()
{
    if (m_engine && m_engine->incubationController() == this)
        m_engine->setIncubationController(nullptr);
}

IncubationHold::IncubationHold(QObject *parent) : QObject(parent) {}

IncubationHold::~IncubationHold()
{
    if (IncubationSlices *slices = m_slices.data())
        slices->release();
}

void IncubationHold::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        if (IncubationSlices *slices = std::exchange(m_slices, nullptr).data())
            slices->release();
    } else if (QQmlEngine *engine = qmlEngine(this)) {
        m_slices = IncubationSlices::hold(*engine);
    }
    Q_EMIT activeChanged();
}
