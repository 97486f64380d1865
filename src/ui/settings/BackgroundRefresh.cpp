#include "BackgroundRefresh.h"

#include "store/ModelContainer.h"

BackgroundRefresh::BackgroundRefresh(ModelContainer *container, Work work, QObject *parent)
    : QObject(parent), m_container(container), m_work(std::move(work)),
      m_job(this, Workers::Pool::Waited, [this](std::unique_ptr<Job> done) {
          if (done->apply)
              done->apply();
          Q_EMIT loadingChanged();
      })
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

// The work may read its owner: it has ended before the owner goes.
BackgroundRefresh::~BackgroundRefresh() { m_job.cancelAndWait(); }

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
    const bool wasLoading = loading();
    auto job = std::make_unique<Job>();
    job->work = m_work;
    m_job.start(std::move(job));
    if (!wasLoading)
        Q_EMIT loadingChanged();
}
