// Every benchmark runs under the heap policy the programs set in main.
#include "HeapPolicy.h"

namespace {

const bool kHeapKept = [] {
    platform::keepFreedHeap();
    return true;
}();

} // namespace
