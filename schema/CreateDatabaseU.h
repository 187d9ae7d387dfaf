#pragma once
#include <QString>

#include <memory>

// Creates an empty database file below <program folder>/Database.
class CCreateDatabase {
public:
    static CCreateDatabase& instance();
    static void create();
    static void destroy();

    // Opens strDatabasePath read-only first and fails (db::Error) when it
    // cannot be opened. Then records P = <program folder>/Database/
    // <dbfoldername>/<dbName>.add with CGlobalVar::setDBPath and, unless
    // anything exists at P, creates P's folder and an empty database there
    // (through createDatabaseFile: made under a temporary name, renamed when
    // complete). An existing file is never removed or overwritten. dbfoldername and
    // dbName must be relative names without ".." (dbName also without a
    // folder); otherwise platform::PlainException is raised and nothing is
    // recorded. bReplace, the user name and the password are accepted and
    // not used.
    void CreateDatabase(const QString& strDatabasePath, bool bReplace, const QString& strUserName,
                        const QString& strPassword, const QString& dbfoldername, const QString& dbName);

    // P for the two names, after the checks above.
    static QString databaseFilePath(const QString& dbfoldername, const QString& dbName);

private:
    CCreateDatabase() = default;
    static std::unique_ptr<CCreateDatabase>& slot();
};
