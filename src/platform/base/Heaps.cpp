#include "Heaps.h"

// <cstdlib> brings the C library's feature macros (__GLIBC__) that the
// checks below read.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void Heaps::shareBetweenThreads()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, kMaxHeaps);
    // Set, the two thresholds no longer follow the largest block freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}

void Heaps::giveBackFree()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
