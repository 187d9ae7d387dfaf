#pragma once
#include "DbQuery.h"
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db { class Connection; }

// The shapes that recur across the SQL catalogue: the save of a new row and
// of an existing one, updates of several rows, loaders with their filters.
// Callers hand values over as the texts the forms hold ("17", "12.50", "True",
// "05.03.2024"); these helpers turn each into a bound value of the column's
// kind, so no value ever becomes SQL text.
//
// Saving a row (every getInsertInto... method of the catalogue):
//  - A new row is saved with an empty ID. The statement reads the next ID and
//    inserts the row in one step ("INSERT INTO t (ID, ...) VALUES ((SELECT
//    COALESCE(MAX(ID), 0) + 1 FROM t), ...) RETURNING ID"), so two users
//    saving at once get two rows; it never updates a row. A save script with
//    a numbering statement runs as one transaction (adsConnExecute2,
//    db::Connection::runScript).
//  - The new ID: run the save inside the caller's own db::Transaction and,
//    before committing, read the ID from the statement (db::Query, RETURNING
//    ID) or from db::Connection::lastInsertRowId() (ID is the rowid of every
//    year table; the triggers the insert fires do not change it). Read after
//    the commit, another thread's insert on the same connection may have come
//    in between. Never take a MaxID query's number as the ID of a row to insert.
//  - An existing row is saved with its ID: "UPDATE t SET ... WHERE ID = ?".
//    When the row is gone (another user deleted it) the statement fails
//    with a db::Error naming the table and the ID; it never inserts.
namespace sqlcmd {

// How a caller's text is stored.
enum class Kind {
    Text,    // stored as typed
    Number,  // integer or decimal with '.'; "True"/"False" also accepted
    Logical, // "True"/"False" (also 1/0) -> 1/0; empty -> 0 (never null)
    Date,    // "dd.MM.yyyy" (or ISO) -> "yyyy-MM-dd"
    Stamp,   // "dd.MM.yyyy hh:mm:ss" (or ISO) -> "yyyy-MM-dd HH:mm:ss"
};

// Converts a caller's non-empty text to the bound value of its kind (an
// empty logical is 0).
// Throws platform::ConvertError when the text is not of that kind, and for a
// text holding an unpaired UTF-16 surrogate (it has no UTF-8 form).
QVariant toValue(const QString& text, Kind kind);
// An empty text is absent: null; an empty logical is false, 0.
QVariant toValueOrNull(const QString& text, Kind kind);

// One column of a save: its name, the caller's text and its kind.
struct Col {
    QString name;
    QString value;
    Kind kind = Kind::Text;
};

// A column of a save whose value is converted already: what toValue makes
// of its text; none for an empty text (an insert leaves the column out, an
// update sets it null). An empty logical is false, 0, never none. A bulk
// write-back converts a work table's stored values so (SourceRow::value).
struct ColValue {
    QString name;
    std::optional<QVariant> value;
};
// The value of a column's text as a ColValue takes it.
std::optional<QVariant> colValue(const QString& text, Kind kind);

// A caller's whole number ("17", "-5"); none for any other text.
std::optional<qint64> wholeNumber(const QString& text);
// A caller's date "dd.MM.yyyy" (or ISO) as its bound value; none for an
// empty or invalid text.
std::optional<QVariant> dateOrNone(const QString& text);
// The open month of the year database as a sub-select for SQL text.
const QString& openMonthQuery();

// Table names reach a few methods as arguments (the next year's table, a
// work table "#…"); they are names, never SQL, so only plain ones pass.
// Throws platform::ConvertError for any other text.
QString checkedTable(const QString& tbName);
// The same name quoted as an identifier.
QString quotedTable(const QString& tbName);

// "SELECT COALESCE(MAX(ID),0)+1 AS num FROM <table>": the number a new row
// would get now, for showing only; the save of the new row assigns its own.
db::Statement nextIdQuery(const QString& table);

// A new row: the next ID and the non-empty columns (empty ones keep their
// default; an empty logical is written as 0), in one INSERT ... SELECT ...
// RETURNING ID.
db::Statement insertNewRow(const QString& table, const QList<Col>& columns);
// The same of values converted already: the statement their texts give.
db::Statement insertNewRow(const QString& table, const QList<ColValue>& columns);

// A save statement put into a script, whose results nobody reads: a new
// row's insert loses its RETURNING clause, which costs the engine a result
// table and a statement savepoint for every row of a bulk save.
db::Statement forScript(db::Statement statement);

// An existing row by ID: every column rewritten, empty ones set to null
// (empty logicals to 0).
// Running it fails (db::Error) when no row has the ID.
db::Statement updateExistingRow(const QString& table, const QString& id, const QList<Col>& columns);
db::Statement updateExistingRow(const QString& table, const QString& id, const QList<ColValue>& columns);

// "ID = ExistingRowId(...)" for the WHERE of a hand-written update of one
// existing row, its values appended: the update fails when the row is gone.
QString existingRowCondition(const QString& table, const QString& id, QVariantList& values);

// The save of a form's row: insertNewRow for an empty id, otherwise
// updateExistingRow.
db::Statement saveStatement(const QString& table, const QString& id, const QList<Col>& columns);
db::Statement saveStatement(const QString& table, const QString& id, const QList<ColValue>& columns);
// The same of the columns names whose values hodnota(i) gives one at a time,
// as ColValue takes them: a bulk write-back saves hundreds of rows of one
// shape, and a new row's statement is made without lists in between.
db::Statement saveStatement(const QString& table, const QString& id, const QStringList& names,
                            const std::function<std::optional<QVariant>(qsizetype)>& hodnota);

// The same save with a statement that runs only for a new row (the document
// numbering of a book) before the insert; both in one script.
db::Script saveScriptWithNumbering(const QString& table, const QString& id,
                                   const QList<Col>& columns, const db::Statement& whenNew);

// Only the update of an existing row, which changes nothing when the row is
// missing (the carry-over into the next year asks first).
db::Statement updateStatement(const QString& table, const QString& id, const QList<Col>& columns);

// "UPDATE <table> SET ... WHERE ID IN (...)": ids as the caller's
// comma-separated list "12,15,16". Throws platform::ConvertError for a
// list that is not made of integers.
db::Statement updateMoreRows(const QString& table, const QString& idList, const QList<Col>& columns);

// Parses "12,15,16" into integers (empty text -> empty list).
QList<qint64> parseIdList(const QString& idList);
// db::idPlaceholders for the caller's "12,15,16": an empty list gives "NULL",
// so that "IN (NULL)" selects no row instead of failing.
QString idListPlaceholders(const QString& idList, QVariantList& values);

// "SELECT * FROM <table>" and, when lastId is non-empty, " WHERE ID > ?".
db::Statement loadAbove(const QString& table, const QString& lastId);
// "SELECT * FROM <table> WHERE ID = ?".
db::Statement loadById(const QString& table, const QString& id);
// "SELECT * FROM <table>" and, when the stamp is non-empty, " WHERE ModifyDate > ?".
db::Statement loadChangedSince(const QString& table, const QString& lastModifiedDateTime);
// "DELETE FROM <table> WHERE ID = ?".
db::Statement deleteById(const QString& table, const QString& id);

// Appends " AND <column> > ?" (or " WHERE ...") style filters to a query
// only when the caller's value is non-empty; returns whether it was added.
bool addFilter(db::Statement& st, const QString& sqlFragment, const QString& value, Kind kind);

// A write that needs decisions between its statements (SQLite scripts have
// no IF/ELSE or DECLARE): C++ over the connection, run by runOperation
// inside one transaction.
using Operation = std::function<void(db::Connection&)>;
void runOperation(db::Connection& conn, const Operation& op);

// Sets the NULLs of every LOGICAL column of the connection's tables to 0, in
// one transaction, and returns the number of columns that had any. Each
// table is only read when none has a NULL, so a healthy file stays
// unwritten. For files saved before empty flags were written as 0.
int clearNullLogicals(db::Connection& conn);

// The column of tbVerzia that keeps the version (tbVerzia.version) under
// which the file's flags were last found free of NULLs: the program's own
// saves leave none, so a file is checked again only when it comes from
// elsewhere. A file made from the template has it from the start.
inline const QString kFlagsCheckedVersionColumn = QStringLiteral("flagsCheckedVersion");
// clearNullLogicals as a one-time upgrade of a year database: done, and
// recorded in tbVerzia, when the file carries no record of it (saved before
// the record existed) or one of another version (upgraded since by the
// update tool, whose script may add flags); otherwise the tables are not
// read at all. The record's column is added to tbVerzia when missing; a file
// without a tbVerzia row has nowhere to keep it and is checked each time.
// Only a file with work to do is written, in one transaction; while another
// program holds the write lock, a healthy file is only read and the record
// waits for a later connect. Returns clearNullLogicals' count.
int clearNullLogicalsOnce(db::Connection& conn);

// The month turnover columns of tbUctOsnova ("MaDatJan", "DalJan", ...
// "MaDatDec", "DalDec"); empty for a month outside 1..12. The triggers that
// keep them and the queries that read them take the names from here.
QString maDatColumn(int month);
QString dalColumn(int month);

// A catalogue statement prepared as a query, its values bound; not stepped yet.
db::Query openQuery(db::Connection& conn, const db::Statement& st);
// The first row's first column of a query, or a null QVariant without a row.
QVariant scalar(db::Connection& conn, const db::Statement& st);

} // namespace sqlcmd
