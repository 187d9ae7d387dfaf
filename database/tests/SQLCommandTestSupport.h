#pragma once
// What the catalogue tests share.
#include "DbConnection.h"
#include "DbStatement.h"

#include <QString>
#include <QVariant>

// Test rows live under fixed IDs. The save of an ID that is not in its table
// yet first gets the bare row, so that it is the edit of a row a form loaded.
inline void ensureEditedRow(db::Connection& conn, const db::Statement& st)
{
    if (!st.sql.contains(QLatin1String("ExistingRowId(")))
        return;
    const QVariant id = st.positional.at(st.positional.size() - 3);
    const QString table = db::quoteIdentifier(st.positional.last().toString());
    conn.execute({QStringLiteral("INSERT INTO %1 (ID) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE ID = ?)").arg(table),
                  {id, id}, {}});
}
