#include "TestSupport.h"

#include "SearchThreads.h"
#include "platform/base/Workers.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int threadPriority() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

// The priorities of the threads that ran the pieces of one search.
QList<int> piecePriorities()
{
    std::mutex mutex;
    QList<int> seen;
    SearchThreads::forEachPiece(64, [&](qsizetype) {
        QThread::usleep(200);
        const std::lock_guard lock(mutex);
        seen << threadPriority();
    });
    return seen;
}
} // namespace

class TestSearchThreads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A search the user waits for runs as the main thread, on every thread
    // it spreads over, also after work behind the main thread searched:
    // that work keeps to its own thread (threads it started would keep its
    // priority for good).
    void aSearchTheUserWaitsForIsNotBehind()
    {
        const int mainPriority = threadPriority();
        QList<int> behind;
        QFuture<void> background = Workers::run(Workers::Pool::Background, [&] { behind = piecePriorities(); });
        QTRY_VERIFY(background.isFinished());
        QCOMPARE(behind.size(), 64);
        for (int p : behind)
            QVERIFY2(p > mainPriority, qPrintable(QString::number(p)));
        QList<int> waited;
        QFuture<void> search = Workers::run(Workers::Pool::Waited, [&] { waited = piecePriorities(); });
        QTRY_VERIFY(search.isFinished());
        QCOMPARE(waited.size(), 64);
        for (int p : waited)
            QCOMPARE(p, mainPriority);
        QCOMPARE(threadPriority(), mainPriority);
    }
};

QB_TEST(TestSearchThreads)
#include "tst_searchthreads.moc"
