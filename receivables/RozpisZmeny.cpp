/*
 * Compares an editor's lines with the copy taken at opening inside SQL, with EXCEPT over the two
 * work tables, so that only lines that differ reach the caller's callbacks.
 */
#include "RozpisZmeny.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandBase.h"

namespace rozpis {

bool zmeneny(const WorkTable& riadky, const WorkTable& povod, const QStringList& stlpce)
{
    // The count is needed beside EXCEPT, which looks one way: a line that was merely removed
    // leaves nothing in riadky that povod lacks.
    if (riadky.rowCount() != povod.rowCount())
        return true;
    const QString s = stlpce.join(QStringLiteral(", "));
    const QVariant rozdiel = sqlcmd::scalar(
        riadky.connection(),
        {QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 EXCEPT SELECT %1 FROM %3)")
             .arg(s, riadky.sqlName(), povod.sqlName()),
         {},
         {}});
    return rozdiel.toLongLong() > 0;
}

void zapisatZmeny(db::Connection& conn, const WorkTable& riadky, const WorkTable& povod, const QStringList& stlpce,
                  const std::function<void(const SourceRow&, qint64)>& zapisat,
                  const std::function<void(const QString&)>& vymazat)
{
    const QString s = stlpce.join(QStringLiteral(", "));
    // Column 0 is read as the ID below, so stlpce must begin with it. IDs 7, -2, 3, -1 come out as
    // 3, 7, -1, -2.
    db::Query zmenene(conn, QStringLiteral("SELECT * FROM (SELECT %1 FROM %2 EXCEPT SELECT %1 FROM %3)"
                                           " ORDER BY ID < 0, abs(ID)")
                                .arg(s, riadky.sqlName(), povod.sqlName()));
    while (zmenene.next())
        zapisat(SourceRow(zmenene), zmenene.asInt64(0));
    // A single NULL in the subquery would make NOT IN true for no row, and no removal would be
    // reported.
    db::Query odobrate(conn, QStringLiteral("SELECT ID FROM %1 WHERE ID > 0 AND ID NOT IN (SELECT ID FROM %2"
                                            " WHERE ID IS NOT NULL)")
                                 .arg(povod.sqlName(), riadky.sqlName()));
    while (odobrate.next())
        vymazat(odobrate.asString(0));
}

} // namespace rozpis
