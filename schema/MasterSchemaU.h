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

// Make a new database file at path (folders included) holding the tables
// above, in one transaction. An existing file is left untouched and false
// returned; true when the file was made. On a failure the half-made new file
// is removed and the failure raised (db::Error, platform::InOutError).
bool createMasterDatabase(const QString& path);
bool createUsersDatabase(const QString& path);
