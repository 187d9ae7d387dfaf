/*
 * Owns the single SQL catalogue and builds it on first use.
 */
#include "SQLCommandU.h"

#include <memory>

namespace {
std::unique_ptr<CSQLCommand>& holder()
{
    static std::unique_ptr<CSQLCommand> p;
    return p;
}
} // namespace

CSQLCommand& CSQLCommand::instance()
{
    if (!holder())
        create();
    return *holder();
}

void CSQLCommand::create()
{
    if (!holder())
        holder() = std::make_unique<CSQLCommand>();
}

void CSQLCommand::destroy()
{
    // References from instance() dangle after this; its next call builds anew.
    holder().reset();
}
