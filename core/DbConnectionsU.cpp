/*
 * Keeps two process-wide pointers, atomic so that one thread may read while another sets them; the
 * connections themselves are neither owned nor locked here.
 */
#include "DbConnectionsU.h"

#include <atomic>

namespace {

std::atomic<db::Connection*> theYearConnection{nullptr};
std::atomic<db::Connection*> theMasterConnection{nullptr};

} // namespace

void setYearConnection(db::Connection* connection)
{
    theYearConnection = connection;
}

db::Connection* yearConnection()
{
    return theYearConnection;
}

void setMasterConnection(db::Connection* connection)
{
    theMasterConnection = connection;
}

db::Connection* masterConnection()
{
    return theMasterConnection;
}
