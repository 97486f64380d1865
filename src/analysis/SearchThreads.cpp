#include "SearchThreads.h"

#include "platform/base/Workers.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

namespace {

QThreadPool &pool() { return Workers::pool(Workers::Pool::Search); }

struct Work {
    const std::function<void(qsizetype)> *body = nullptr;
    qsizetype pieces = 0;
    std::atomic<qsizetype> next{0};
    QSemaphore finished;

    void drain()
    {
        for (qsizetype piece; (piece = next.fetch_add(1, std::memory_order_relaxed)) < pieces;)
            (*body)(piece);
    }
};

class Helper final : public QRunnable
{
public:
    explicit Helper(Work &work) : m_work(work) { setAutoDelete(false); }
    void run() override
    {
        m_work.drain();
        m_work.finished.release();
    }

private:
    Work &m_work;
};

} // namespace

namespace {
std::atomic<int> threadLimit{0};
}

int SearchThreads::threadCount()
{
    const int limit = threadLimit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, pool().maxThreadCount() + 1) : pool().maxThreadCount() + 1;
}

void SearchThreads::setThreadLimit(int threads) { threadLimit = std::max(0, threads); }

void SearchThreads::forEachPiece(qsizetype pieces, const std::function<void(qsizetype)> &body)
{
    if (pieces <= 0)
        return;
    Work work;
    work.body = &body;
    work.pieces = pieces;
    // A caller behind the main thread works alone: the threads it started
    // would keep its priority, and the search the user waits for with them.
    const qsizetype helperCount =
        Workers::callerIsLowered() ? 0 : std::min<qsizetype>(pieces - 1, threadCount() - 1);
    std::vector<std::unique_ptr<Helper>> helpers;
    helpers.reserve(size_t(helperCount));
    for (qsizetype i = 0; i < helperCount; ++i) {
        helpers.push_back(std::make_unique<Helper>(work));
        pool().start(helpers.back().get());
    }
    work.drain();
    // Helpers that never started are taken back; the others are waited for.
    int running = 0;
    for (const auto &helper : helpers)
        if (!pool().tryTake(helper.get()))
            ++running;
    work.finished.acquire(running);
}
