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

// The SQL expression a term orders by: the quoted column, or CAST(column AS
// REAL) for a numeric term. The column is written as given (already checked).
QString orderTermExpression(const OrderTerm& term, const QString& column);

// The ORDER BY list of the terms followed by rowid, written so that an index
// made by createIndex on the same terms gives the order without sorting:
// each term in its direction, rowid descending only when every term is.
// Columns are written as given (already checked). No terms: "rowid".
QString orderByList(const QList<OrderTerm>& terms, const QStringList& columns);

// "<index file>:<tag>", the name of a work table's index (its "index file"
// is the per-user name the shared state gives each grid).
QString indexName(const QString& indexFile, const QString& tag);

// Creates (or replaces) the index <indexFile>:<tag> of a work table on the
// terms; a numeric term indexes CAST(column AS REAL). Columns are checked
// against the table (db::Error for an unknown one or a missing table).
void createIndex(db::Connection& connection, const QString& table, const QString& indexFile,
                 const QString& tag, const QList<OrderTerm>& terms);

} // namespace ui
