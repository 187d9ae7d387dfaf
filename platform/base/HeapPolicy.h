#pragma once

namespace platform {

// The process's heap (glibc). A list or statement filled again reuses the
// memory its last fill freed: given back to the system, it would come back
// as fresh pages, each faulted in again, which costs more than the fill.

// Blocks up to this size come from the heap; larger ones are mapped apart
// and go back to the system when freed.
inline constexpr int kHeapMmapThreshold = 4 * 1024 * 1024;
// A freed top of the heap up to this size stays with the process (its
// untouched pages take no memory).
inline constexpr int kHeapKeptTop = 8 * 1024 * 1024;

// Sets both. Both programs call it first thing in main; the benchmarks run
// under it too.
void keepFreedHeap();

} // namespace platform
