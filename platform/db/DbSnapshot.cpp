#include "DbSnapshot.h"

#include "DbError.h"

#include <sqlite3.h>

namespace db {

void snapshotDatabase(const QString& source, const QString&)
{
    throw Error(SQLITE_ERROR, QStringLiteral("snapshot not available yet: ") + source);
}

} // namespace db
