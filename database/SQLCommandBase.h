#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db { class Connection; }

// The shapes that recur across the SQL catalogue: next ID, the save that
// inserts a new row or updates an existing one, updates of several rows,
// loaders with their filters. Callers hand values over as the texts the forms
// hold ("17", "12.50", "True", "05.03.2024"); these helpers turn each into a
// bound value of the column's kind, so no value ever becomes SQL text.
namespace sqlcmd {

// How a caller's text is stored.
enum class Kind {
    Text,    // stored as typed
    Number,  // integer or decimal with '.'; "True"/"False" also accepted
    Logical, // "True"/"False" (also 1/0) -> 1/0
    Date,    // "dd.MM.yyyy" (or ISO) -> "yyyy-MM-dd"
    Stamp,   // "dd.MM.yyyy hh:mm:ss" (or ISO) -> "yyyy-MM-dd HH:mm:ss"
};

// Converts a caller's non-empty text to the bound value of its kind.
// Throws platform::ConvertError when the text is not of that kind.
QVariant toValue(const QString& text, Kind kind);
// An empty text is absent: null.
QVariant toValueOrNull(const QString& text, Kind kind);

// One column of a save: its name, the caller's text and its kind.
struct Col {
    QString name;
    QString value;
    Kind kind = Kind::Text;
};

// "SELECT COALESCE(MAX(ID),0)+1 AS num FROM <table>": MAX(ID)+1, or 1 for an
// empty table. Run it inside the transaction of the insert that uses it.
db::Statement nextIdQuery(const QString& table);

// The save of one row by its key: a row that does not exist yet is inserted
// with its key and the non-empty columns (empty ones keep their default);
// an existing row gets every column rewritten, empty ones set to null.
// With keyValue empty the row is inserted without a key (the table's own
// default, if any, applies).
db::Statement saveStatement(const QString& table, const QString& keyColumn,
                            const QString& keyValue, const QList<Col>& columns);
inline db::Statement saveStatement(const QString& table, const QString& id, const QList<Col>& columns)
{
    return saveStatement(table, QStringLiteral("ID"), id, columns);
}

// The same save preceded by a statement that runs only when the row is new
// (the document numbering of a book); both in one script.
db::Script saveScriptWithNumbering(const QString& table, const QString& id,
                                   const QList<Col>& columns, const db::Statement& whenNew);

// Only the update of an existing row (the carry-over into the next year).
db::Statement updateStatement(const QString& table, const QString& id, const QList<Col>& columns);

// "UPDATE <table> SET ... WHERE ID IN (...)": ids as the caller's
// comma-separated list "12,15,16". Throws platform::ConvertError for a
// list that is not made of integers.
db::Statement updateMoreRows(const QString& table, const QString& idList, const QList<Col>& columns);

// Parses "12,15,16" into integers (empty text -> empty list).
QList<qint64> parseIdList(const QString& idList);
// "?,?,?" with the ids appended to values.
QString inPlaceholders(const QList<qint64>& ids, QVariantList& values);
// The same for the caller's "12,15,16"; an empty list gives "NULL", so that
// "IN (NULL)" selects no row instead of failing.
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

// A write that needs decisions between its statements (what the Windows
// program wrote as IF/ELSE or DECLARE scripts): C++ over the connection,
// run by runOperation inside one transaction.
using Operation = std::function<void(db::Connection&)>;
void runOperation(db::Connection& conn, const Operation& op);

// The first row's first column of a query, or a null QVariant without a row.
QVariant scalar(db::Connection& conn, const db::Statement& st);

} // namespace sqlcmd
