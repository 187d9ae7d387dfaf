#include "ReportHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report::detail {

void keepHeapTopForReports()
{
#if defined(__GLIBC__)
    // Set at every layout: a PDF written meanwhile sets its own while it writes.
    mallopt(M_TRIM_THRESHOLD, kTrimForReports);
#endif
}

} // namespace report::detail
