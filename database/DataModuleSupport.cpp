#include "DataModuleSupport.h"
#include "DbStatement.h"
#include "DbConnection.h"
#include "DbError.h"
#include "ExceptionU.h"
#include "ServiceU.h"

#include <QFileInfo>

#include <mutex>

#include <sqlite3.h>

namespace datamodule {

namespace {

// Worker threads write scripts too: one entry must not cut into another.
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

const QStringList& neverReindexedNames()
{
    static const QStringList names = {
        QStringLiteral("SaldoDodavateliaUhrada"),
        QStringLiteral("SaldoDodavateliaZauct"),
        QStringLiteral("SaldoOdberateliaUhrada"),
        QStringLiteral("SaldoOdberateliaZauct"),
    };
    return names;
}

bool isNeverReindexed(const QString& name)
{
    for (const QString& n : neverReindexedNames())
        if (n == name)
            return true;
    return false;
}

QString scriptLogText(const db::Script& script)
{
    QStringList lines;
    lines.reserve(script.size());
    for (const db::Statement& statement : script) {
        QString text = statement.toLiteralSql().trimmed();
        if (!text.endsWith(QLatin1Char(';')))
            text += QLatin1Char(';');
        lines.append(text);
    }
    return lines.join(QStringLiteral("\r\n"));
}

void logScript(const db::Script& script)
{
    const QString text = scriptLogText(script);
    std::lock_guard lock(logMutex());
    CService::WriteFile(text, kScriptLogFile);
}

qint64 runLoggedScript(db::Connection& connection, const db::Script& script)
{
    logScript(script);
    return connection.runScript(script);
}

bool databaseFileExists(const QString& fileName)
{
    return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

const QStringList& yearDatabaseTables()
{
    static const QStringList names = {
        QStringLiteral("tbUctObdRok"),
        QStringLiteral("tbUctObdMes"),
        QStringLiteral("tbVerzia"),
        QStringLiteral("tbOrg"),
    };
    return names;
}

const QStringList& masterDatabaseTables()
{
    static const QStringList names = {QStringLiteral("UctRok"), QStringLiteral("tbZakladParam")};
    return names;
}

const QStringList& usersDatabaseTables()
{
    static const QStringList names = {QStringLiteral("tbUserAccount")};
    return names;
}

QString refusalMessage(const db::Error& error, const QString& fileName)
{
    switch (error.primaryCode()) {
    case SQLITE_READONLY:
        return QStringLiteral("Súbor databázy %1 je určený len na čítanie. Povoľte zápis do súboru a skúste to znova.")
            .arg(fileName);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Súbor databázy %1 práve používa iný program. Skúste to znova neskôr.").arg(fileName);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral(
                   "Súbor databázy %1 je poškodený alebo nie je databázou programu. Obnovte ho zo zálohy.")
            .arg(fileName);
    default:
        // Gone meanwhile, unreadable, a failing disk; the engine's reason is
        // in the error log.
        return QStringLiteral("Súbor databázy %1 sa nepodarilo otvoriť. Skontrolujte, či je prístupný, a skúste to znova.")
            .arg(fileName);
    }
}

void openCheckedDatabase(db::Connection& connection, const QString& fileName, const QStringList& requiredTables)
{
    try {
        connection.openExisting(fileName, db::OpenChecks{requiredTables, true});
    } catch (const db::Error& e) {
        connection.close();
        // Logged on its own: the user's text says what to do, this line why.
        Exception reason(e.message(), e.code());
        throw Exception(refusalMessage(e, fileName), e.code());
    }
}

void reindexTable(db::Connection& connection, const QString& table)
{
    // Qualified, so that a name is never taken for a collation's.
    connection.exec(QStringLiteral("REINDEX main.") + db::quoteIdentifier(table));
}

void dropWorkTable(db::Connection& connection, const QString& name)
{
    if (name.isEmpty())
        return;
    connection.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(name));
}

} // namespace datamodule
