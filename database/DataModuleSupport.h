#pragma once
#include "DbStatement.h"

#include <QString>
#include <QStringList>

namespace db { class Connection; class Error; }

// Server types a connect may name. SQLite opens local files only, so the
// value is accepted and ignored.
enum TAdsServerType : unsigned {
    stADS_LOCAL = 1,
    stADS_REMOTE = 2,
    stADS_AIS = 4,
};
using TAdsServerTypes = unsigned;

// What the data modules of the year, master and users databases share.
namespace datamodule {

// The script log, in the current folder.
inline const QString kScriptLogFile = QStringLiteral("transactionText.txt");

// The balance objects every year database carries; they are never reindexed.
const QStringList& neverReindexedNames();
// Exact, case-sensitive comparison with those names.
bool isNeverReindexed(const QString& name);

// The script as the log shows it: each statement with its values written in
// as SQL literals, ended by ';', one statement per line (CR LF).
QString scriptLogText(const db::Script& script);
// Appends scriptLogText and CR LF to "transactionText.txt" in the current
// folder. Throws platform::InOutError.
void logScript(const db::Script& script);
// Logs the script, then runs all its statements in one transaction: a failing
// statement rolls back the whole script and its db::Error reaches the caller.
// Returns the rows changed.
qint64 runLoggedScript(db::Connection& connection, const db::Script& script);

// The database file of a connect: only the dictionary file itself counts.
bool databaseFileExists(const QString& fileName);

// The tables every start-up reads from a database of each kind; a file
// without them is no database of the program.
const QStringList& yearDatabaseTables();
const QStringList& masterDatabaseTables();
const QStringList& usersDatabaseTables();

// Opens an existing database file for work once it has passed the checks of
// db::Connection::openExisting, the quick check included. A refusal leaves
// the connection closed and the file untouched and raises the program's
// Exception with refusalMessage (the engine's reason goes to the error log).
void openCheckedDatabase(db::Connection& connection, const QString& fileName, const QStringList& requiredTables);
// What the user reads when the file is refused: the file and what to do.
QString refusalMessage(const db::Error& error, const QString& fileName);

// REINDEX of one table of the main schema. Throws db::Error.
void reindexTable(db::Connection& connection, const QString& table);
// Drops a work table (a TEMP table of the connection) when it is there;
// nothing for an empty name. Throws db::Error.
void dropWorkTable(db::Connection& connection, const QString& name);

} // namespace datamodule
