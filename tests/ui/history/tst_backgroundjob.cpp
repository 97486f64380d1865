#include "TestSupport.h"

#include "BackgroundJob.h"

#include <QObject>
#include <QTest>

#include <atomic>
#include <chrono>
#include <semaphore>

namespace {

// What a job's thread does after its job has run: released by the test.
struct Lingering {
    std::binary_semaphore *gate = nullptr;
    std::atomic<bool> *timedOut = nullptr;
    std::atomic<bool> *ended = nullptr;
    ~Lingering()
    {
        if (!gate)
            return;
        // Bounded, so that a runner that waits for this thread fails the test
        // instead of hanging it.
        *timedOut = !gate->try_acquire_for(std::chrono::seconds(30));
        *ended = true;
    }
};

// Leaves work for its thread's end (a thread-local object's destructor).
struct LingeringJob {
    std::atomic<bool> cancelled = false;
    std::binary_semaphore *gate = nullptr;
    std::atomic<bool> *timedOut = nullptr;
    std::atomic<bool> *ended = nullptr;
    void run()
    {
        thread_local Lingering lingering;
        lingering.gate = gate;
        lingering.timedOut = timedOut;
        lingering.ended = ended;
    }
};

} // namespace

class TestBackgroundJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The owner's thread is not held up by a job's thread still ending (on a
    // busy machine it may not run for a while after handing its job back).
    void aJobIsHandedBackWithoutWaitingForItsThreadToEnd()
    {
        QObject owner;
        std::binary_semaphore gate(0);
        std::atomic<bool> timedOut = false;
        std::atomic<bool> ended = false;
        bool handed = false;
        BackgroundJob<LingeringJob> runner(&owner, [&handed](std::unique_ptr<LingeringJob>) { handed = true; });
        auto job = std::make_unique<LingeringJob>();
        job->gate = &gate;
        job->timedOut = &timedOut;
        job->ended = &ended;
        runner.start(std::move(job));
        QTRY_VERIFY_WITH_TIMEOUT(handed, 60000);
        QVERIFY(!ended);
        gate.release();
        // Its thread is joined before the runner says nothing runs.
        runner.cancelAndWait();
        QVERIFY(ended);
        QVERIFY(!timedOut);
    }

    // A thread that ended after handing its job back is joined by the next
    // start(), and the next job is handed back too.
    void theNextJobRunsAfterAnEndedOne()
    {
        QObject owner;
        int handed = 0;
        BackgroundJob<LingeringJob> runner(&owner, [&handed](std::unique_ptr<LingeringJob>) { ++handed; });
        for (int i = 1; i <= 3; ++i) {
            runner.start(std::make_unique<LingeringJob>());
            QTRY_COMPARE(handed, i);
            QVERIFY(!runner.isRunning());
        }
    }
};

QB_TEST(TestBackgroundJob)
#include "tst_backgroundjob.moc"
