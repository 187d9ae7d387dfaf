#include "CreateDatabaseU.h"

#include "DbConnection.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "TableDef.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The names become parts of a path below the program folder; they must not
// lead out of it.
bool isSafeRelative(const QString& name, bool allowFolders)
{
    if (name.trimmed().isEmpty() || QDir::isAbsolutePath(name))
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separators);
    if (!allowFolders && parts.size() > 1)
        return false;
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

std::unique_ptr<CCreateDatabase>& CCreateDatabase::slot()
{
    static std::unique_ptr<CCreateDatabase> inst;
    return inst;
}

CCreateDatabase& CCreateDatabase::instance()
{
    if (!slot())
        create();
    return *slot();
}

void CCreateDatabase::create()
{
    if (!slot())
        slot().reset(new CCreateDatabase);
}

void CCreateDatabase::destroy()
{
    slot().reset();
}

QString CCreateDatabase::databaseFilePath(const QString& dbfoldername, const QString& dbName)
{
    if (!isSafeRelative(dbfoldername, true))
        throw platform::PlainException(QStringLiteral("Invalid database folder name: ") + dbfoldername);
    if (!isSafeRelative(dbName, false))
        throw platform::PlainException(QStringLiteral("Invalid database name: ") + dbName);
    return platform::programPath(QStringLiteral("Database/") + dbfoldername + QLatin1Char('/') + dbName
                                 + QStringLiteral(".add"));
}

void CCreateDatabase::CreateDatabase(const QString& strDatabasePath, bool bReplace, const QString& strUserName,
                                     const QString& strPassword, const QString& dbfoldername,
                                     const QString& dbName)
{
    Q_UNUSED(bReplace);
    Q_UNUSED(strUserName);
    Q_UNUSED(strPassword);

    // Read-only, so that the template is not touched (no journal switch).
    db::Connection source(strDatabasePath, db::OpenMode::ReadOnly);
    source.close();

    const QString path = databaseFilePath(dbfoldername, dbName);
    CGlobalVar::instance().setDBPath(path);

    // An empty database, built under the temporary name and renamed, never
    // over a file that is there.
    createDatabaseFile(path, [](db::Connection&) {});
}
