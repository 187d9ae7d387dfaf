/*
 * Holds the tool's one shared-state object, built on first use.
 */
#include "QuandelGlobalVarU.h"

namespace quandel {

CGlobalVar& CGlobalVar::instance()
{
    static CGlobalVar globalVar;
    return globalVar;
}

} // namespace quandel
