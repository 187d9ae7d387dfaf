#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace db {

// One SQL statement with the values for its placeholders. A statement uses
// either positional values (positional[i] is the i-th parameter in SQLite's
// numbering: "?" takes the next number, "?NNN" the number NNN, a name its own
// number on first use) or named values (keys with or without the ':', '@' or
// '$' of the placeholder), not both.
struct Statement {
    QString sql = {};
    QVariantList positional = {};
    QVariantMap named = {};

    bool hasValues() const { return !positional.isEmpty() || !named.isEmpty(); }

    // The SQL with each value written in as an SQL literal: NULL, numbers,
    // 'text' with apostrophes doubled, X'..' for blobs, 'yyyy-MM-dd' for dates,
    // 'yyyy-MM-dd HH:mm:ss.zzz' for timestamps. For the script log only; never
    // executed. Placeholders without a value are left as they are.
    QString toLiteralSql() const;
    // toLiteralSql() in UTF-8, appended to utf8 (the script log's form).
    void appendLiteralSql(QByteArray& utf8) const;
};

// A listing read in groups: `groups` lists them in order and `rows` runs
// once for each, the group row's values bound after its own values. A long
// listing that one statement would sort whole is then held a group at a time.
// With firstRows set, `rows` takes two more values after the group's, the
// count and the offset of the rows it gives (LIMIT and OFFSET of its sort):
// a group is read first up to firstRows rows, and the rest of it only when
// those are used up, so that a first page sorts no more than it shows.
struct GroupedStatement {
    Statement groups = {};
    Statement rows = {};
    int firstRows = 0;
};

// Statements run together, in order, in one transaction.
using Script = QList<Statement>;

// A table or column name quoted for SQL text ("a""b"); for names the code
// chooses, never for values.
QString quoteIdentifier(const QString& name);

// "?,?,?" for the inside of "IN (...)", the ids appended to values; an empty
// list gives "NULL", so that "IN (NULL)" selects no row instead of failing.
QString idPlaceholders(const QList<qint64>& ids, QVariantList& values);

// A value written as an SQL literal (the form toLiteralSql uses).
QString sqlLiteral(const QVariant& value);

} // namespace db
