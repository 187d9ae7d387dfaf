/*
 * On glibc, fixes two malloc thresholds, which also stops their dynamic adjustment; elsewhere does
 * nothing.
 */
#include "HeapPolicy.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepFreedHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kHeapMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptTop);
#endif
}

} // namespace platform
