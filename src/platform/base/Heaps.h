#pragma once

// How the C library's heap serves this process's threads.
namespace Heaps {

// Each worker thread (search, kinds, images) would get a heap of its own,
// and what they free stays resident there: at 100,000 clips some 40 MiB
// after the history window lets its data go. A few heaps are shared
// instead. Not two: the main thread's is then shared with every other
// worker, and one reading the search texts at a lower priority held its
// lock while the main thread made the list's rows (15 ms became 60-80 ms).
// Blocks of kLargeBlockBytes and more are mapped on their own and unmapped
// as they are freed, and a heap's free top above that is given back. Left
// alone, the C library raises both bounds to the largest mapped block freed
// so far (up to 32 and 64 MiB): after a large read each heap kept megabytes
// it had freed (at 100,000 clips idle, some 4 MiB of private memory).
// Called first thing in main(), by the program and by the benchmarks, so
// that both measure the same heaps.
void shareBetweenThreads();

// Hands the memory the heaps hold free back to the system (what a large
// read on a worker thread left behind stays resident otherwise).
void giveBackFree();

// How many heaps the threads share at most (the main thread's included).
inline constexpr int kMaxHeaps = 8;

// From this size on a block is mapped on its own (the C library's default).
inline constexpr int kLargeBlockBytes = 128 * 1024;

} // namespace Heaps
