/*
 * Keeps the single CControlTempTable behind a static pointer that instance() fills on demand and
 * destroy() empties, which ends any reference handed out before.
 */
#include "ControlTempTableU.h"

#include <memory>

namespace {
std::unique_ptr<CControlTempTable>& slot()
{
    static std::unique_ptr<CControlTempTable> instance;
    return instance;
}
} // namespace

CControlTempTable& CControlTempTable::instance()
{
    if (!slot())
        create();
    return *slot();
}

void CControlTempTable::create()
{
    if (!slot())
        slot() = std::make_unique<CControlTempTable>();
}

void CControlTempTable::destroy()
{
    slot().reset();
}
