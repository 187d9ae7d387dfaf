/*
 * Builds SQL text from order terms in two shapes that have to match: the ORDER BY list of a query
 * and the expression list of an index in SQLite's temp schema. Both take their expressions from
 * orderTermExpressions, since SQLite uses an expression index only where the query spells the same
 * expression, and both ask allDescending which way the order runs. createIndex finds keyed columns
 * itself through declaredCollation, while orderByList is told by its caller; if the two disagree,
 * SQLite sorts instead of walking the index.
 */
#include "WorkTableOrder.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbStatement.h"

#include <QStringList>

#include <sqlite3.h>

namespace ui {

namespace {

bool allDescending(const QList<OrderTerm>& terms)
{
    // Without this an empty list would pass the loop and count as descending, and orderByList
    // would end in "rowid DESC" instead of "rowid".
    if (terms.isEmpty())
        return false;
    for (const OrderTerm& t : terms)
        if (!t.descending)
            return false;
    return true;
}

} // namespace

QStringList orderTermExpressions(const OrderTerm& term, const QString& column, bool keyed)
{
    const QString quoted = db::quoteIdentifier(column);
    if (term.numeric)
        return {QStringLiteral("CAST(%1 AS REAL)").arg(quoted)};
    if (keyed)
        return {QStringLiteral("SLOVAK_KEY(%1)").arg(quoted), quoted};
    return {quoted};
}

QString orderByList(const QList<OrderTerm>& terms, const QStringList& columns, const QList<bool>& keyed)
{
    QStringList parts;
    for (int i = 0; i < terms.size(); ++i) {
        const QString direction = terms[i].descending ? QStringLiteral(" DESC") : QString();
        // value() fills in for short lists: a missing column name becomes the term's own column, a
        // missing keyed flag becomes false.
        for (const QString& e : orderTermExpressions(terms[i], columns.value(i, terms[i].column), keyed.value(i)))
            parts << e + direction;
    }
    // Terms a DESC, b give "a" DESC, "b", rowid; with both descending the list ends in rowid DESC,
    // the exact reverse of the ascending index.
    parts << (allDescending(terms) ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return parts.join(QStringLiteral(", "));
}

QString declaredCollation(const db::Connection& connection, const QString& table, const QString& column)
{
    const char* collation = nullptr;
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    if (sqlite3_table_column_metadata(connection.handle(), "temp", t.constData(), c.constData(), nullptr,
                                      &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || !collation)
        return {};
    const QString name = QString::fromUtf8(collation).toUpper();
    return name == QLatin1String("BINARY") ? QString() : name;
}

QString indexName(const QString& indexFile, const QString& tag)
{
    return indexFile + QLatin1Char(':') + tag;
}

void createIndex(db::Connection& connection, const QString& table, const QString& indexFile,
                 const QString& tag, const QList<OrderTerm>& terms)
{
    const QList<db::ColumnInfo> columns = connection.columns(table, QStringLiteral("temp"));
    if (columns.isEmpty())
        throw db::Error(SQLITE_ERROR, QStringLiteral("no such table: %1").arg(table));
    if (terms.isEmpty())
        throw db::Error(SQLITE_ERROR, QStringLiteral("an index needs a column: %1").arg(indexName(indexFile, tag)));
    // All terms descending: the index is made ascending and walked backwards
    // (ORDER BY ... DESC, rowid DESC); otherwise each term in its direction.
    const bool backwards = allDescending(terms);
    QStringList parts;
    for (const OrderTerm& t : terms) {
        QString spelled;
        for (const db::ColumnInfo& c : columns)
            if (c.name.compare(t.column, Qt::CaseInsensitive) == 0) {
                spelled = c.name;
                break;
            }
        if (spelled.isEmpty())
            throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(t.column), table);
        const bool keyed = !t.numeric && declaredCollation(connection, table, spelled) == QLatin1String("SLOVAK");
        // The table's own spelling goes into the index, whatever letter case the term used.
        for (const QString& e : orderTermExpressions(t, spelled, keyed))
            parts << e + (t.descending && !backwards ? QStringLiteral(" DESC") : QString());
    }
    const QString name = db::quoteIdentifier(indexName(indexFile, tag));
    // Dropped only after all terms passed their checks, so an unknown column leaves the former
    // index in place.
    connection.exec(QStringLiteral("DROP INDEX IF EXISTS temp.") + name);
    connection.exec(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)")
                        .arg(name, db::quoteIdentifier(table), parts.join(QStringLiteral(", "))));
}

} // namespace ui
