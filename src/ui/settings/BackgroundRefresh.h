#pragma once

#include "platform/base/BackgroundJob.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>

class ModelContainer;

// Works figures of the store out on a worker thread: at refresh(), when it
// becomes active and, while active, 150 ms after the last of a run of saves.
// `work` runs on the worker and returns what to do with its result on the
// main thread; a newer refresh drops the one under way (one that has not
// started never runs). The figures are waited for: they are worked out as
// the main thread.
class BackgroundRefresh : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<std::function<void()>()>;

    BackgroundRefresh(ModelContainer *container, Work work, QObject *parent = nullptr);
    ~BackgroundRefresh() override;

    void refresh();
    // A page shows the figures: they follow the store.
    bool active() const { return m_active; }
    void setActive(bool active);
    // A computation is under way.
    bool loading() const { return m_job.isRunning(); }

Q_SIGNALS:
    void loadingChanged();

private:
    struct Job {
        std::atomic<bool> cancelled = false;
        Work work;
        std::function<void()> apply;
        void run() { apply = work(); }
    };

    QPointer<ModelContainer> m_container;
    Work m_work;
    QTimer m_debounce;
    BackgroundJob<Job> m_job;
    bool m_active = false;
};
