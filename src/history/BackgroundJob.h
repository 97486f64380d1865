#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Runs one job at a time on a thread of its own and hands it back, done, on
// the owner's thread. A newer start() or a cancel() drops the job under way:
// its `cancelled` flag is set and it is never handed back; its thread is
// joined when it ends. A job is handed back without waiting for its thread
// to end (on a busy machine it may not run again for a while): that thread
// is joined once it has ended, by a later start(), or by cancelAndWait().
// Every thread is joined before the runner goes, so a
// job may read what the owner gave it by value, or what the owner leaves
// unchanged until cancelAndWait() has returned. `Job` has a run() and a
// std::atomic<bool> `cancelled`. Owner's thread only.
template <typename Job>
class BackgroundJob
{
public:
    using Done = std::function<void(std::unique_ptr<Job>)>;

    // `done` runs on `owner`'s thread with each job that ends unsuperseded.
    BackgroundJob(QObject *owner, Done done) : m_owner(owner), m_done(std::move(done)) {}
    ~BackgroundJob() { cancelAndWait(); }
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    bool isRunning() const { return m_current.job != nullptr; }

    // Starts `job`, dropping the one under way.
    void start(std::unique_ptr<Job> job)
    {
        cancel();
        joinEnded(false);
        const quint64 generation = ++m_generation;
        Job *running = job.get();
        auto ended = std::make_shared<std::atomic<bool>>(false);
        m_current.generation = generation;
        m_current.job = std::move(job);
        m_current.ended = ended;
        m_current.thread = std::thread([this, running, generation, ended] {
            running->run();
            // Delivered unless the owner went first (its posted calls go with it).
            QMetaObject::invokeMethod(m_owner, [this, generation] { finish(generation); }, Qt::QueuedConnection);
            *ended = true;
        });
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
            dropped.thread.join();
        m_dropped.clear();
        joinEnded(true);
    }

    // Waits for the job under way and hands it back now.
    void finishNow()
    {
        if (!m_current.job)
            return;
        m_current.thread.join();
        finish(m_current.generation);
    }

private:
    struct Running {
        quint64 generation = 0;
        std::unique_ptr<Job> job;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;  // set as its thread ends
    };

    void finish(quint64 generation)
    {
        for (auto it = m_dropped.begin(); it != m_dropped.end(); ++it) {
            if (it->generation == generation) {
                it->job.reset();
                m_ending.push_back(std::move(*it));
                m_dropped.erase(it);
                return;
            }
        }
        if (!m_current.job || m_current.generation != generation)
            return;  // handed back already (finishNow())
        Running done = std::exchange(m_current, {});
        std::unique_ptr<Job> job = std::move(done.job);
        if (done.thread.joinable())
            m_ending.push_back(std::move(done));
        m_done(std::move(job));
    }

    // Joins the threads of jobs handed back or dropped that have ended (all:
    // that end).
    void joinEnded(bool all)
    {
        std::erase_if(m_ending, [all](Running &r) {
            if (!all && !*r.ended)
                return false;
            r.thread.join();
            return true;
        });
    }

    QObject *m_owner;
    Done m_done;
    quint64 m_generation = 0;
    Running m_current;
    std::vector<Running> m_dropped;
    std::vector<Running> m_ending;  // handed back or dropped, their threads ending
};
