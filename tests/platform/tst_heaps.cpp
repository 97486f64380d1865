#include "TestSupport.h"

#include "Heaps.h"

#include <cstdio>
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

    // Freeing a large block does not make the heaps keep the next ones: a
    // large block is still mapped on its own and unmapped as it is freed, and
    // blocks freed at a heap's top go back to the system.
    void largeBlocksGoBackOnceFreed()
    {
#ifndef __GLIBC__
        QSKIP("the heaps are the C library's own choice here");
#else
        Heaps::shareBetweenThreads();
        // The C library would take this one's size as its bounds from now on.
        std::free(filledBlock(size_t(16) << 20));

        const size_t mappedBefore = mallinfo2().hblkhd;
        constexpr size_t large = size_t(Heaps::kLargeBlockBytes) * 8;
        void *block = filledBlock(large);
        QVERIFY(block);
        const size_t mappedWith = mallinfo2().hblkhd;
        std::free(block);
        QVERIFY2(mappedWith >= mappedBefore + large,
                 qPrintable(QStringLiteral("a block of %1 bytes was not mapped on its own").arg(large)));
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);

        // Smaller blocks, 4 MiB of them, freed: the heap's top is trimmed.
        std::vector<void *> blocks;
        for (int i = 0; i < 64; ++i)
            blocks.push_back(filledBlock(size_t(Heaps::kLargeBlockBytes) / 2));
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
        const size_t top = mallinfo2().keepcost;
        QVERIFY2(top < (size_t(1) << 20),
                 qPrintable(QStringLiteral("the heap keeps %1 free bytes at its top").arg(top)));
#endif
    }
};

QB_TEST(TestHeaps)
#include "tst_heaps.moc"
