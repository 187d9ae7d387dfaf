#include "DbError.h"

#include <QRegularExpression>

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

bool isBusyFailure(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->primaryCode() == SQLITE_BUSY;
    return isBusyFailure(platform::exceptionMessage(e));
}

bool isBusyFailure(std::exception_ptr failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return isBusyFailure(e);
    } catch (...) {
        return false;
    }
}

bool isBusyFailure(const QString& text)
{
    // The head composeMessage gives every Error: "Error <code>: ".
    static const QRegularExpression head(QStringLiteral("\\bError ([0-9]{4,}): "));
    for (const QRegularExpressionMatch& m : head.globalMatch(text))
        if ((m.captured(1).toInt() & 0xff) == SQLITE_BUSY)
            return true;
    return false;
}

QString busyMessage()
{
    return QStringLiteral("Iný používateľ práve zapisuje do databázy. Počkajte chvíľu a skúste to znova.");
}

} // namespace db
