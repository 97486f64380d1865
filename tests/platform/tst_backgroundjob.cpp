#include "TestSupport.h"

#include "BackgroundJob.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <semaphore>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int threadPriority() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

// Waits at its gate (when it has one), then notes what it saw.
struct GatedJob {
    std::atomic<bool> cancelled = false;
    std::binary_semaphore *gate = nullptr;
    std::atomic<bool> started = false;
    std::atomic<bool> ended = false;
    std::atomic<bool> *endedOutside = nullptr;
    int priority = 0;
    int number = 0;
    void run()
    {
        started = true;
        priority = threadPriority();
        if (gate)
            gate->acquire();
        ended = true;
        if (endedOutside)
            *endedOutside = true;
    }
};

std::unique_ptr<GatedJob> job(int number, std::binary_semaphore *gate = nullptr)
{
    auto j = std::make_unique<GatedJob>();
    j->number = number;
    j->gate = gate;
    return j;
}

} // namespace

class TestBackgroundJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The latest job wins: the one it replaced is told so and never handed back.
    void theLatestJobWins()
    {
        QObject owner;
        QList<int> handed;
        BackgroundJob<GatedJob> runner(&owner, Workers::Pool::Waited,
                                       [&handed](std::unique_ptr<GatedJob> j) { handed << j->number; });
        std::binary_semaphore gate(0);
        auto first = job(1, &gate);
        GatedJob *firstJob = first.get();
        runner.start(std::move(first));
        QTRY_VERIFY(firstJob->started);
        runner.start(job(2));
        QVERIFY(firstJob->cancelled);
        QTRY_COMPARE(handed, QList<int>{2});
        gate.release();
        runner.cancelAndWait();
        QCoreApplication::processEvents();
        QCOMPARE(handed, QList<int>{2});
    }

    // A job that started has ended when cancelAndWait() returns.
    void cancelAndWaitWaitsForAStartedJob()
    {
        QObject owner;
        BackgroundJob<GatedJob> runner(&owner, Workers::Pool::Waited, [](std::unique_ptr<GatedJob>) {});
        std::binary_semaphore gate(0);
        auto j = job(1, &gate);
        GatedJob *running = j.get();
        runner.start(std::move(j));
        QTRY_VERIFY(running->started);
        std::atomic<bool> ended = false;
        running->endedOutside = &ended;
        // Opened while cancelAndWait() waits (or before: it must not matter).
        std::thread opener([&] {
            QThread::msleep(50);
            gate.release();
        });
        runner.cancelAndWait();
        const bool endedWhenLetGo = ended;
        opener.join();
        QVERIFY(endedWhenLetGo);
    }

    // finishNow() hands the job back at once, and only once.
    void finishNowHandsBackOnce()
    {
        QObject owner;
        int handed = 0;
        BackgroundJob<GatedJob> runner(&owner, Workers::Pool::Waited, [&handed](std::unique_ptr<GatedJob> j) {
            QVERIFY(j->ended);
            ++handed;
        });
        for (int i = 1; i <= 20; ++i) {
            runner.start(job(i));
            runner.finishNow();
            QCOMPARE(handed, i);
            QVERIFY(!runner.isRunning());
        }
        runner.cancelAndWait();
        QCoreApplication::processEvents();
        QCOMPARE(handed, 20);
    }

    // A pool's priority holds for all its jobs: the background's run behind
    // the main thread, what the user waits for as the main thread, also on a
    // thread that ran the other kind before (none does).
    void eachPoolKeepsItsPriority()
    {
        QObject owner;
        const int mainPriority = threadPriority();
        QList<int> behind, waited;
        BackgroundJob<GatedJob> background(&owner, Workers::Pool::Background,
                                           [&behind](std::unique_ptr<GatedJob> j) { behind << j->priority; });
        BackgroundJob<GatedJob> forUser(&owner, Workers::Pool::Waited,
                                        [&waited](std::unique_ptr<GatedJob> j) { waited << j->priority; });
        for (int i = 1; i <= 10; ++i) {
            background.start(job(i));
            forUser.start(job(i));
            QTRY_VERIFY(behind.size() == i && waited.size() == i);
        }
        QCOMPARE(threadPriority(), mainPriority);
        for (int p : behind)
            QVERIFY2(p > mainPriority, qPrintable(QString::number(p)));
        for (int p : waited)
            QCOMPARE(p, mainPriority);
    }
};

QB_TEST(TestBackgroundJob)
#include "tst_backgroundjob.moc"
