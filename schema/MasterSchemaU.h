#pragma once
#include "TableDef.h"

#include <QList>
#include <QString>

// Tables of an organisation's master database and of the users database.
const TableDef& tableUctRok();
const TableDef& tableZakladParamMaster(); // the organisation record
const TableDef& tableUserAccount();

const QList<TableDef>& masterTableDefs(); // UctRok, tbZakladParam
const QList<TableDef>& usersTableDefs();  // tbUserAccount

// The tables above (the users database also gets its unique index
// "tbUserAccount_Name" on the account name), built into an empty database.
void buildMasterSchema(db::Connection& conn);
void buildUsersSchema(db::Connection& conn);

// Make a new database file at path (folders included) holding the tables
// above, in one transaction, through createDatabaseFile. An existing file is
// left untouched and false returned; true when the file was made. On a
// failure the half-made file (under its temporary name) is removed and the
// failure raised (db::Error, platform::InOutError).
bool createMasterDatabase(const QString& path);
bool createUsersDatabase(const QString& path);
