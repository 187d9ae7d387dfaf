#pragma once
#include "TableDef.h"

#include <QList>
#include <QString>

#include <memory>

// The 24 base tables of a year database, in the order they are created, each
// with its columns in order. The year schema builds on these definitions.
const QList<TableDef>& baseTableDefs();

// Creates the base tables in an existing database file.
class CCreateTables {
public:
    static CCreateTables& instance();
    static void create();
    static void destroy();

    // Creates the tables of baseTableDefs() in order, in one transaction.
    // bReplace drops and recreates a table that exists; without it an
    // existing table is left as it is. The user name and password are
    // accepted for the callers that pass them; SQLite has no login.
    // When a table cannot be created the box "Table <name> Could Not Be
    // Created" is shown, the whole run is rolled back and the failure is
    // raised again. A file that does not exist or cannot be opened raises
    // db::Error.
    void CreateAllTables(const QString& strDatabasePath, bool bReplace, const QString& strUserName,
                         const QString& strPassword);

private:
    CCreateTables() = default;
    static std::unique_ptr<CCreateTables>& slot();
};
