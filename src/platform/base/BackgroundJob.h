#pragma once

#include "Workers.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Runs one job at a time on a worker pool and hands it back, done, on the
// owner's thread: the latest wins. A newer start() or a cancel() drops the
// job under way: its `cancelled` flag is set, it is never handed back, and
// one that has not started yet never runs. Every job that started has ended
// before cancelAndWait() returns (and before the runner goes), so a job may
// read what the owner gave it by value, or what the owner leaves unchanged
// until then. `Job` has a run() and a std::atomic<bool> `cancelled`. Owner's
// thread only.
template <typename Job>
class BackgroundJob
{
public:
    using Done = std::function<void(std::unique_ptr<Job>)>;

    // `done` runs on `owner`'s thread with each job that ends unsuperseded.
    BackgroundJob(QObject *owner, Workers::Pool pool, Done done)
        : m_owner(owner), m_pool(pool), m_done(std::move(done))
    {
    }
    ~BackgroundJob() { cancelAndWait(); }
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    bool isRunning() const { return m_current.job != nullptr; }

    // Starts `job`, dropping the one under way.
    void start(std::unique_ptr<Job> job)
    {
        cancel();
        forgetEnded();
        Running r;
        r.generation = ++m_generation;
        r.job = std::move(job);
        r.state = std::make_shared<State>();
        const quint64 generation = r.generation;
        r.future = Workers::run(m_pool, [this, running = r.job.get(), state = r.state, generation] {
            if (!state->claim())
                return;  // dropped before it started, or run by finishNow()
            running->run();
            // Delivered unless the owner went first (its posted calls go with it).
            QMetaObject::invokeMethod(m_owner, [this, generation] { finish(generation); }, Qt::QueuedConnection);
        });
        m_current = std::move(r);
    }

    // Drops the job under way.
    void cancel()
    {
        if (!m_current.job)
            return;
        m_current.job->cancelled = true;
        m_dropped.push_back(std::move(m_current));
        m_current = {};
    }

    // Drops the job under way and waits until no job of this runner runs.
    void cancelAndWait()
    {
        cancel();
        for (Running &dropped : m_dropped)
            dropped.waitIfStarted();
        m_dropped.clear();
    }

    // Waits for the job under way and hands it back now (one that has not
    // started yet runs here).
    void finishNow()
    {
        if (!m_current.job)
            return;
        if (m_current.state->claim())
            m_current.job->run();
        else
            m_current.future.waitForFinished();
        finish(m_current.generation);
    }

private:
    // Who runs a job: the pool's thread or finishNow(), once; a dropped job
    // that nobody claimed never runs.
    struct State {
        std::mutex mutex;
        bool claimed = false;
        bool claim()
        {
            std::lock_guard lock(mutex);
            return !std::exchange(claimed, true);
        }
    };
    struct Running {
        quint64 generation = 0;
        std::unique_ptr<Job> job;
        std::shared_ptr<State> state;
        QFuture<void> future;

        // Waits for a job that started; one that has not is kept from starting.
        void waitIfStarted()
        {
            if (state && !state->claim())
                future.waitForFinished();
        }
    };

    void finish(quint64 generation)
    {
        for (auto it = m_dropped.begin(); it != m_dropped.end(); ++it) {
            if (it->generation == generation) {
                m_dropped.erase(it);  // it has ended
                return;
            }
        }
        if (!m_current.job || m_current.generation != generation)
            return;  // handed back already (finishNow())
        Running done = std::exchange(m_current, {});
        m_done(std::move(done.job));
    }

    // Forgets the dropped jobs that have ended.
    void forgetEnded()
    {
        std::erase_if(m_dropped, [](const Running &r) { return r.future.isFinished(); });
    }

    QObject *m_owner;
    Workers::Pool m_pool;
    Done m_done;
    quint64 m_generation = 0;
    Running m_current;
    std::vector<Running> m_dropped;
};
