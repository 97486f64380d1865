#include "Heaps.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void Heaps::shareBetweenThreads()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}
