#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

namespace db { class Connection; }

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

// The two kinds of templates: a year's (the complete year schema with the
// seed rows of a new organisation) and MasterDefault (the master tables, no
// rows).
enum class TemplateKind { Year, Master };

// Every template carries a fingerprint of what built it: a hash of each SQL
// statement its build ran, values filled in, kept in the file's header
// (PRAGMA application_id). Values SQL computes itself, such as the time of
// ModifyDate or lstModNum, are not part of the statements, so two builds of
// the same schema and rows get the same fingerprint; any change of a table,
// index, trigger or seed row gives another.

// The fingerprint kept in a file; 0 when it has none or is no database.
// Reads the header only.
quint32 storedFingerprint(const QString& file);

// Makes a template file at path (folders included) with build() in one
// transaction, under the temporary name first, and puts it in the place of
// whatever lies at path. Returns its fingerprint.
quint32 makeTemplateFile(const QString& path, const std::function<void(db::Connection&)>& build);

// Makes the template of the kind at path when it is missing or when its
// fingerprint is missing or is not the one the program's build gives now
// (it was made from another schema); true then. A current template is only
// read.
// The first check in a process builds the template once in memory to learn
// the fingerprint, so only the making of a database pays for it.
bool ensureTemplate(const QString& path, TemplateKind kind);

// Makes or remakes every template as ensureTemplate does: the year templates
// and MasterDefault. Returns the paths made. Failures are raised (db::Error,
// platform::InOutError); a template made before the failure stays.
QStringList ensureTemplateDatabases();
// The same below another installation's database root (".../Database/
// Ver<NN>"), as the update tool keeps the templates of the installation it
// upgrades.
QStringList ensureTemplateDatabases(const QString& root);

// Copies a template into a new database file at tempFile (a leftover there is
// removed first) that the caller finishes and publishes (TableDef's
// finishDatabaseFile, publishDatabaseFile with the identity returned). The
// copy is a consistent snapshot of the template, what a -wal beside it holds
// included, and keeps its indexes' collation mark. Raises
// platform::InOutError when the template is missing, db::Error when the copy
// fails (the partial copy is removed).
struct stat copyTemplateToTemporary(const QString& templateFile, const QString& tempFile);

// Copies a template's file to a new database file (folders included), made
// under the temporary name and renamed when complete; the copy carries no
// template fingerprint. An existing target is never overwritten: false is
// returned and nothing changes. Raises platform::InOutError when the
// template is missing or the copy fails (a partial copy is removed).
bool copyTemplateDatabase(const QString& templateFile, const QString& targetFile);

// A new year database at targetFile as a copy of the current organisation's
// year template, made or remade first when it is missing or out of date.
// False when targetFile exists already.
bool createYearDatabaseFromTemplate(const QString& targetFile);

} // namespace templatedb
