#include "TestSupport.h"

#include "Heaps.h"

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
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

// The page faults this thread has taken so far.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A block written through, so that the compiler keeps its malloc and free.
void *volatile lastBlock = nullptr;
void *filledBlock(size_t bytes)
{
    void *block = std::malloc(bytes);
    if (block)
        std::memset(block, 0x5a, bytes);
    lastBlock = block;
    return block;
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

    // A large block of a size freed before comes from the heap again: its
    // pages are not mapped and faulted in anew each time (a picture's
    // buffers on their way to the store, the renderer's at every frame).
    void aBlockOfASizeFreedBeforeReusesItsPages()
    {
#ifndef __GLIBC__
        QSKIP("the heaps are the C library's own choice here");
#else
        Heaps::shareBetweenThreads();
        constexpr size_t large = size_t(16) << 20;
        std::free(filledBlock(large));
        std::free(filledBlock(large));

        const long faultsBefore = minorFaults();
        void *block = filledBlock(large);
        const long faults = minorFaults() - faultsBefore;
        std::free(block);
        const long pages = long(large / size_t(getpagesize()));
        QVERIFY2(faults < pages / 8,
                 qPrintable(QStringLiteral("filling a block of %1 bytes faulted in %2 of its %3 pages")
                                .arg(large)
                                .arg(faults)
                                .arg(pages)));
#endif
    }

    // What the heaps keep free goes back to the system once the program is
    // quiet.
    void freeMemoryGoesBackOnceQuiet()
    {
#ifndef __GLIBC__
        QSKIP("the heaps are the C library's own choice here");
#else
        Heaps::shareBetweenThreads();
        constexpr size_t large = size_t(16) << 20;
        std::free(filledBlock(large));
        std::free(filledBlock(large));
        QVERIFY2(mallinfo2().keepcost >= large / 2, "the heap gave the freed block back at once");

        Heaps::giveBackWhenQuiet();
        QTRY_VERIFY_WITH_TIMEOUT(mallinfo2().keepcost < (size_t(1) << 20), Heaps::kQuietMs * 10);
#endif
    }
};

QB_TEST(TestHeaps)
#include "tst_heaps.moc"
