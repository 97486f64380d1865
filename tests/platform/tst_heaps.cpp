#include "TestSupport.h"

#include "Heaps.h"

#include <cstdio>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __GLIBC__
// The heaps (arenas) the C library has made so far, as malloc_info lists them.
int heapCount()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&text, &size);
    if (!stream)
        return -1;
    malloc_info(0, stream);
    std::fclose(stream);
    const QByteArray info(text, qsizetype(size));
    std::free(text);
    return int(info.count("<heap nr="));
}
#endif

} // namespace

class TestHeaps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Threads that allocate at the same time share the capped heaps instead
    // of each keeping a heap of its own.
    void threadsShareTheCappedHeaps()
    {
#ifndef __GLIBC__
        QSKIP("the heaps are the C library's own choice here");
#else
        const int before = heapCount();
        QVERIFY(before >= 1);
        Heaps::shareBetweenThreads();

        constexpr int kThreads = Heaps::kMaxHeaps + 4;
        std::latch allocated(kThreads);
        std::latch done(1);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&] {
                // Small blocks come from the thread's heap, not from mmap.
                std::vector<void *> blocks;
                for (int n = 0; n < 64; ++n)
                    blocks.push_back(std::malloc(512));
                // Every thread holds its blocks while the others allocate.
                allocated.count_down();
                done.wait();
                for (void *block : blocks)
                    std::free(block);
            });
        }
        allocated.wait();
        const int during = heapCount();
        done.count_down();
        for (std::thread &thread : threads)
            thread.join();

        QVERIFY2(during <= std::max(before, Heaps::kMaxHeaps),
                 qPrintable(QStringLiteral("%1 heaps before, %2 with %3 threads allocating")
                                .arg(before)
                                .arg(during)
                                .arg(kThreads)));
#endif
    }
};

QB_TEST(TestHeaps)
#include "tst_heaps.moc"
