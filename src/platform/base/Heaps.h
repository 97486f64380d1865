#pragma once

// How the C library's heap serves this process's threads.
namespace Heaps {

// Each worker thread (search, kinds, images) would get a heap of its own,
// and what they free stays resident there: at 100,000 clips some 40 MiB
// after the history window lets its data go. A few heaps are shared
// instead. Not two: the main thread's is then shared with every other
// worker, and one reading the search texts at a lower priority held its
// lock while the main thread made the list's rows (15 ms became 60-80 ms).
// Large blocks follow the C library's own bounds: once a block of a size
// was freed, the next ones of that size come from the heap again, without
// mapping and faulting in fresh pages each time (a 4K picture's buffers on
// their way to the store, the renderer's blocks at every frame). What the
// heaps keep free meanwhile goes back once the program is quiet
// (giveBackWhenQuiet()).
// Called first thing in main(), by the program and by the benchmarks, so
// that both measure the same heaps.
void shareBetweenThreads();

// Hands the memory the heaps hold free back to the system (what a large
// read on a worker thread left behind stays resident otherwise). Walks
// every heap, holding each while it does: not on the main thread.
void giveBackFree();

// As a piece of work ends (a copy stored, a window hidden): once nothing
// has called this for kQuietMs, giveBackFree() runs on a worker thread.
// Each call starts the wait again. On the main thread; does nothing
// without an application object.
void giveBackWhenQuiet();

// How many heaps the threads share at most (the main thread's included).
inline constexpr int kMaxHeaps = 8;

// How long the program is quiet before the heaps give back what they hold free.
inline constexpr int kQuietMs = 2000;

} // namespace Heaps
