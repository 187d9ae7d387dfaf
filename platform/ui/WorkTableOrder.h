#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// Orders of work tables and their "index files", shared by the grid model,
// the list forms and the work tables of schema/ (WorkTable::addIndex).
namespace ui {

// One term of a list order: a column compared as text (the table's
// collation) or, with numeric, by its value (amounts kept as text).
struct OrderTerm {
    QString column;
    bool numeric = false;
    bool descending = false;

    friend bool operator==(const OrderTerm&, const OrderTerm&) = default;
};

// The SQL expressions a term orders by: the quoted column, or CAST(column AS
// REAL) for a numeric term. A text term on a column that collates SLOVAK
// (keyed) orders by SLOVAK_KEY(column) and then the column: the integer key
// orders as the collation does at the start of the text, so an index on the
// two is built and searched by comparing integers, and texts only where the
// keys tie. The column is written as given (already checked).
QStringList orderTermExpressions(const OrderTerm& term, const QString& column, bool keyed = false);

// The ORDER BY list of the terms followed by rowid, written so that an index
// made by createIndex on the same terms gives the order without sorting:
// each term in its direction, rowid descending only when every term is.
// keyed tells for each term whether its column collates SLOVAK, as
// createIndex finds it (empty: none does). Columns are written as given
// (already checked). No terms: "rowid".
QString orderByList(const QList<OrderTerm>& terms, const QStringList& columns, const QList<bool>& keyed = {});

// The collation a column of a temporary table was declared with, upper case;
// empty when SQLite cannot tell (or BINARY).
QString declaredCollation(const db::Connection& connection, const QString& table, const QString& column);

// "<index file>:<tag>", the name of a work table's index (its "index file"
// is the per-user name the shared state gives each grid).
QString indexName(const QString& indexFile, const QString& tag);

// Creates (or replaces) the index <indexFile>:<tag> of a work table on the
// terms' expressions (orderTermExpressions): a numeric term indexes
// CAST(column AS REAL), a text term on a SLOVAK column its key and the column.
// Columns are checked against the table (db::Error for an unknown one or a
// missing table).
void createIndex(db::Connection& connection, const QString& table, const QString& indexFile,
                 const QString& tag, const QList<OrderTerm>& terms);

} // namespace ui
