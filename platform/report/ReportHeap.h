#pragma once
#include "HeapPolicy.h"

// The freed top of the process's heap while reports are laid out (glibc).
// Internal to the report kit.
namespace report::detail {

// Each page of a report allocates and frees its items, its rows and the
// database's sorts again. With glibc's own trimming the freed top of the
// heap goes back to the system at once and the next page faults every
// page of it in again, which costs more than laying out a page's rows. From
// the first layout on, a freed top up to kTrimForReports stays with the
// process (its untouched pages take no memory): the programs keep it from
// the start (platform::keepFreedHeap), this for any other process.
void keepHeapTopForReports();
inline constexpr int kTrimForReports = platform::kHeapKeptTop;

} // namespace report::detail
