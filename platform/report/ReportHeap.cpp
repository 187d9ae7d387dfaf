#include "ReportHeap.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report::detail {

void keepHeapTopForReports()
{
    // Once: mallopt consolidates the heap's free lists every time it is
    // called. A PDF written later sets its own thresholds while it writes
    // and leaves this one behind (ReportOutput.cpp).
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kTrimForReports);
#endif
    });
}

} // namespace report::detail
