#include "MasterSchemaU.h"

#include "CreateTables.h"
#include "DbConnection.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TableDef makeUctRok()
{
    TableDef t;
    t.name = QStringLiteral("UctRok");
    // Filled by SQLite when an insert leaves it out; the program writes it.
    t.columns = {colAutoInc(QStringLiteral("ID")), colInt(QStringLiteral("Rok")), colBool(QStringLiteral("Active"))};
    return t;
}

// The base organisation record with the master database's own columns
// before the change stamp.
TableDef makeZakladParamMaster()
{
    TableDef t;
    for (const TableDef& base : baseTableDefs())
        if (base.name == QLatin1String("tbZakladParam"))
            t = base;
    const ColumnDef stamp = t.columns.takeLast();
    t.columns << colText(QStringLiteral("Nazov"), 200) << colText(QStringLiteral("Iban"), 34)
              << colText(QStringLiteral("Bic"), 11) << colText(QStringLiteral("StatutZastup"), 200)
              << colText(QStringLiteral("Kraj"), 50) << colText(QStringLiteral("KodObce"), 6) << stamp;
    return t;
}

TableDef makeUserAccount()
{
    TableDef t;
    t.name = QStringLiteral("tbUserAccount");
    // The stored form of Passw is the sign-in's; no width is fixed for it.
    t.columns = {colInt(QStringLiteral("ID")), colText(QStringLiteral("Name"), 25), colMemo(QStringLiteral("Passw")),
                 colText(QStringLiteral("Authority"), 50)};
    return t;
}

void createTables(db::Connection& conn, const QList<TableDef>& tables)
{
    for (const TableDef& table : tables)
        conn.exec(createTableSql(table, false));
}

} // namespace

const TableDef& tableUctRok()
{
    static const TableDef t = makeUctRok();
    return t;
}

const TableDef& tableZakladParamMaster()
{
    static const TableDef t = makeZakladParamMaster();
    return t;
}

const TableDef& tableUserAccount()
{
    static const TableDef t = makeUserAccount();
    return t;
}

const QList<TableDef>& masterTableDefs()
{
    static const QList<TableDef> defs{tableUctRok(), tableZakladParamMaster()};
    return defs;
}

const QList<TableDef>& usersTableDefs()
{
    static const QList<TableDef> defs{tableUserAccount()};
    return defs;
}

void buildMasterSchema(db::Connection& conn)
{
    createTables(conn, masterTableDefs());
}

void buildUsersSchema(db::Connection& conn)
{
    createTables(conn, usersTableDefs());
    // A sign-in finds its account by the name alone.
    conn.exec(QStringLiteral("CREATE UNIQUE INDEX \"tbUserAccount_Name\" ON \"tbUserAccount\" (\"Name\")"));
}

bool createMasterDatabase(const QString& path)
{
    return createDatabaseFile(path, buildMasterSchema);
}

bool createUsersDatabase(const QString& path)
{
    return createDatabaseFile(path, buildUsersSchema);
}
