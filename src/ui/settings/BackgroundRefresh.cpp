#include "BackgroundRefresh.h"

#include "store/ModelContainer.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

BackgroundRefresh::BackgroundRefresh(ModelContainer *container, Work work, QObject *parent)
    : QObject(parent), m_container(container), m_work(std::move(work))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(150);
    connect(&m_debounce, &QTimer::timeout, this, &BackgroundRefresh::refresh);
    if (container)
        connect(container, &ModelContainer::didSave, this, [this] {
            if (m_active)
                m_debounce.start();
        });
}

void BackgroundRefresh::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        refresh();
    else
        m_debounce.stop();
}

void BackgroundRefresh::refresh()
{
    m_debounce.stop();
    const quint64 generation = ++m_generation;
    if (m_running++ == 0)
        Q_EMIT loadingChanged();
    // The watcher goes with this object, so a late result reaches nobody.
    auto *watcher = new QFutureWatcher<std::function<void()>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const std::function<void()> apply = watcher->result();
        if (generation == m_generation && apply)
            apply();
        if (--m_running == 0)
            Q_EMIT loadingChanged();
    });
    watcher->setFuture(QtConcurrent::run(m_work));
}
