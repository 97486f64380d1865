#pragma once

// How the C library's heap serves this process's threads.
namespace Heaps {

// Each worker thread (search, kinds, images) would get a heap of its own,
// and what they free stays resident there: at 100,000 clips some 40 MiB
// after the history window lets its data go. Two heaps are shared instead.
// Called first thing in main(), by the program and by the benchmarks, so
// that both measure the same heaps.
void shareBetweenThreads();

// Hands the memory the heaps hold free back to the system (what a large
// read on a worker thread left behind stays resident otherwise).
void giveBackFree();

// How many heaps the threads share at most (the main thread's included).
inline constexpr int kMaxHeaps = 2;

} // namespace Heaps
