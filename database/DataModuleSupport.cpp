#include "DataModuleSupport.h"
#include "DbStatement.h"
#include "DbConnection.h"
#include "ServiceU.h"

#include <QFileInfo>

#include <mutex>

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
