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
    if (terms.isEmpty())
        return false;
    for (const OrderTerm& t : terms)
        if (!t.descending)
            return false;
    return true;
}

} // namespace

QString orderTermExpression(const OrderTerm& term, const QString& column)
{
    const QString quoted = db::quoteIdentifier(column);
    return term.numeric ? QStringLiteral("CAST(%1 AS REAL)").arg(quoted) : quoted;
}

QString orderByList(const QList<OrderTerm>& terms, const QStringList& columns)
{
    QStringList parts;
    for (int i = 0; i < terms.size(); ++i)
        parts << orderTermExpression(terms[i], columns.value(i, terms[i].column))
                     + (terms[i].descending ? QStringLiteral(" DESC") : QString());
    parts << (allDescending(terms) ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return parts.join(QStringLiteral(", "));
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
        parts << orderTermExpression(t, spelled) + (t.descending && !backwards ? QStringLiteral(" DESC") : QString());
    }
    const QString name = db::quoteIdentifier(indexName(indexFile, tag));
    connection.exec(QStringLiteral("DROP INDEX IF EXISTS temp.") + name);
    connection.exec(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)")
                        .arg(name, db::quoteIdentifier(table), parts.join(QStringLiteral(", "))));
}

} // namespace ui
