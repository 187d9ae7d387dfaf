#pragma once
#include <QString>
#include <QStringList>

// The template databases below the program folder's database root
// (Database/Ver<NN>/), from which new year and master databases are copied.
// Each lies in a folder of its own name as "<name>/<name>.add".
namespace templatedb {

// Names of the year templates: "Default" and the variants of the two
// organisations that have their own; all hold the same layout and rows.
QStringList yearTemplateNames();

// "<program folder>/Database/Ver<NN>/<name>/<name>.add".
QString templateFilePath(const QString& name);
// The year template for the current organisation (CGlobalVar's
// getDefaultDbFolderPath and getDefaultDbName).
QString yearTemplateFilePath();
// "<program folder>/Database/Ver<NN>/MasterDefault/MasterDefault.add".
QString masterTemplateFilePath();

// Makes every template that is missing: the year templates (the complete
// year schema with the seed rows of a new organisation) and MasterDefault
// (the master tables, no rows). Existing files are left as they are.
// Returns the paths made. Failures are raised (db::Error,
// platform::InOutError); a template made before the failure stays.
QStringList ensureTemplateDatabases();

// Copies a template's file to a new database file (folders included). The
// template is checkpointed first when a -wal lies beside it, so that the one
// file holds everything. An existing target is never overwritten: false is
// returned and nothing changes. Raises platform::InOutError when the
// template is missing or the copy fails (a partial copy is removed).
bool copyTemplateDatabase(const QString& templateFile, const QString& targetFile);

// A new year database at targetFile as a copy of the current organisation's
// year template, made first when it is missing. False when targetFile
// exists already.
bool createYearDatabaseFromTemplate(const QString& targetFile);

} // namespace templatedb
