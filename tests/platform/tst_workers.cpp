#include "TestSupport.h"

#include "Workers.h"

#include <QTest>

#include <atomic>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int niceOfThisThread() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

} // namespace

class TestWorkers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Jobs run one at a time, in the order they were started, also when the
    // pool has threads to spare and jobs are started while others run.
    void aSerialQueueKeepsItsOrder()
    {
        Workers::Serial serial(Workers::Pool::Waited);
        std::mutex mutex;
        std::vector<int> ran;
        std::atomic<int> running = 0;
        std::atomic<int> mostAtOnce = 0;
        for (int i = 0; i < 2000; ++i) {
            serial.start([&, i] {
                const int now = ++running;
                mostAtOnce = std::max(mostAtOnce.load(), now);
                {
                    std::lock_guard lock(mutex);
                    ran.push_back(i);
                }
                --running;
            });
        }
        serial.waitForDone();
        QCOMPARE(int(ran.size()), 2000);
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(ran[size_t(i)], i);
        QCOMPARE(mostAtOnce.load(), 1);
    }

    // clear() drops what has not started; waitForDone() waits for the job
    // under way; the destructor does both.
    void clearDropsWaitingJobsAndWaitForDoneWaitsForTheOneUnderWay()
    {
        std::binary_semaphore gate(0);
        std::atomic<bool> started = false, ended = false;
        std::atomic<int> laterRan = 0;
        {
            Workers::Serial serial(Workers::Pool::Background);
            serial.start([&] {
                started = true;
                gate.acquire();
                ended = true;
            });
            for (int i = 0; i < 5; ++i)
                serial.start([&] { ++laterRan; });
            QTRY_VERIFY(started);
            serial.clear();
            serial.start([&] { ++laterRan; });  // started after the clear: runs
            std::thread opener([&] { gate.release(); });
            serial.waitForDone();
            opener.join();
            QVERIFY(ended);
            QCOMPARE(laterRan.load(), 1);

            // The destructor drops the waiting ones and waits for the started one.
            started = ended = false;
            serial.start([&] {
                started = true;
                gate.acquire();
                ended = true;
            });
            serial.start([&] { ++laterRan; });
            QTRY_VERIFY(started);
            gate.release();
        }
        QVERIFY(ended);
        QVERIFY(laterRan.load() <= 2);
    }

    // Every pool runs its jobs at its priority, set once on its threads and
    // never on the main thread: what the user waits for as the main thread,
    // the rest behind it, the language guesses behind that.
    void eachPoolRunsAtItsPriority_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("order");  // 0: as the main thread, 1: behind, 2: further behind
        QTest::newRow("Waited") << int(Workers::Pool::Waited) << 0;
        QTest::newRow("Search") << int(Workers::Pool::Search) << 0;
        QTest::newRow("Highlight") << int(Workers::Pool::Highlight) << 0;
        QTest::newRow("Background") << int(Workers::Pool::Background) << 1;
        QTest::newRow("Last") << int(Workers::Pool::Last) << 2;
    }
    void eachPoolRunsAtItsPriority()
    {
        QFETCH(int, pool);
        QFETCH(int, order);
        const int mainPriority = niceOfThisThread();
        std::mutex mutex;
        std::vector<int> seen;
        {
            Workers::Serial serial{Workers::Pool(pool)};
            for (int i = 0; i < 20; ++i)
                serial.start([&] {
                    std::lock_guard lock(mutex);
                    seen.push_back(niceOfThisThread());
                });
            // Also through run(), on threads the queue may not have used.
            for (int i = 0; i < 8; ++i)
                Workers::run(Workers::Pool(pool), [&] {
                    std::lock_guard lock(mutex);
                    seen.push_back(niceOfThisThread());
                });
            Workers::pool(Workers::Pool(pool)).waitForDone();
        }
        QCOMPARE(niceOfThisThread(), mainPriority);
        QCOMPARE(int(seen.size()), 28);
        for (int p : seen) {
            if (order == 0)
                QCOMPARE(p, mainPriority);
            else if (order == 1)
                QVERIFY2(p > mainPriority, qPrintable(QString::number(p)));
            else
                QVERIFY2(p > mainPriority + 4, qPrintable(QString::number(p)));
        }
    }
};

QB_TEST(TestWorkers)
#include "tst_workers.moc"
