#include "DbError.h"

#include <sqlite3.h>

namespace db {

namespace {

QString composeMessage(int code, const QString& engineMessage, const QString& sql)
{
    QString text = QStringLiteral("Error %1: %2").arg(code, 4, 10, QLatin1Char('0')).arg(engineMessage);
    if (!sql.isEmpty())
        text += QStringLiteral("\nSQL: ") + sql;
    return text;
}

} // namespace

Error::Error(int code, const QString& engineMessage, const QString& sql)
    : PlainException(composeMessage(code, engineMessage, sql)),
      code_(code), engineMessage_(engineMessage), sql_(sql)
{
}

bool Error::isBusy() const
{
    return primaryCode() == SQLITE_BUSY || primaryCode() == SQLITE_LOCKED;
}

} // namespace db
