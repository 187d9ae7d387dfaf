#include "SQLCommandBase.h"

#include "DbConnection.h"
#include "DbFunctions.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace sqlcmd {

namespace {

QVariant numberValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return i;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\z"));
    if (decimal.match(t).hasMatch()) {
        const double d = t.toDouble(&ok);
        if (ok)
            return d;
    }
    throw platform::ConvertError(QStringLiteral("'%1' nie je platné číslo").arg(text));
}

QVariant logicalValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        return 1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return 0;
    throw platform::ConvertError(QStringLiteral("'%1' nie je logická hodnota").arg(text));
}

QVariant dateValue(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        throw platform::ConvertError(QStringLiteral("'%1' nie je platný dátum").arg(text));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant stampValue(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& fmt : {QStringLiteral("d.M.yyyy H:m:s"), QStringLiteral("d.M.yyyy H:m:s.zzz"),
                               QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                               QStringLiteral("d.M.yyyy")}) {
        const QDateTime dt = QDateTime::fromString(t, fmt);
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    throw platform::ConvertError(QStringLiteral("'%1' nie je platná časová pečiatka").arg(text));
}

QVariant textValue(const QString& text)
{
    if (!QStringView(text).isValidUtf16())
        throw platform::ConvertError(QStringLiteral("Text obsahuje neplatný znak (osamotenú náhradnú polovicu UTF-16)"));
    return text;
}

// ExistingRowId(id, found, table): the ID when its row was found; otherwise
// the update it guards fails instead of changing nothing without a word.
QVariant existingRowId(const QVariantList& args)
{
    if (args.value(1).toLongLong() == 0)
        throw platform::PlainException(QStringLiteral("Záznam ID %1 v tabuľke %2 neexistuje (medzitým ho zmazal iný používateľ)")
                                           .arg(args.value(0).toString(), args.value(2).toString()));
    return args.value(0);
}

// Registered before main, so every connection the program opens has it.
const bool existingRowIdRegistered = [] {
    db::registerScalarFunction(QStringLiteral("ExistingRowId"), 3, existingRowId);
    return true;
}();

} // namespace

QVariant toValue(const QString& text, Kind kind)
{
    switch (kind) {
    case Kind::Text:    return textValue(text);
    case Kind::Number:  return numberValue(text);
    case Kind::Logical: return logicalValue(text);
    case Kind::Date:    return dateValue(text);
    case Kind::Stamp:   return stampValue(text);
    }
    return text;
}

QVariant toValueOrNull(const QString& text, Kind kind)
{
    if (text.isEmpty())
        return QVariant();
    return toValue(text, kind);
}

db::Statement nextIdQuery(const QString& table)
{
    return {QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 AS num FROM %1").arg(db::quoteIdentifier(table)), {}, {}};
}

db::Statement insertNewRow(const QString& table, const QList<Col>& columns)
{
    const QString t = db::quoteIdentifier(table);
    const QString id = db::quoteIdentifier(QStringLiteral("ID"));
    QStringList names{id};
    QStringList marks{QStringLiteral("COALESCE(MAX(%1), 0) + 1").arg(id)};
    db::Statement st;
    for (const Col& c : columns) {
        if (c.value.isEmpty())
            continue;
        names << db::quoteIdentifier(c.name);
        marks << QStringLiteral("?");
        st.positional << toValue(c.value, c.kind);
    }
    // One statement holds the write lock from reading MAX(ID) to the insert,
    // so a second user's save waits and then sees this row.
    st.sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 RETURNING %4")
                 .arg(t, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), id);
    return st;
}

namespace {

// "<column> = ?" for a value, "<column> = NULL" for an empty text.
QStringList assignmentsOf(const QList<Col>& columns, QVariantList& values)
{
    QStringList assignments;
    for (const Col& c : columns) {
        if (c.value.isEmpty()) {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = NULL");
        } else {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = ?");
            values << toValue(c.value, c.kind);
        }
    }
    return assignments;
}

} // namespace

db::Statement updateExistingRow(const QString& table, const QString& id, const QList<Col>& columns)
{
    db::Statement st;
    QStringList assignments = assignmentsOf(columns, st.positional);
    if (assignments.isEmpty())
        assignments << QStringLiteral("ID = ID");
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", ")))
             + existingRowCondition(table, id, st.positional);
    return st;
}

QString existingRowCondition(const QString& table, const QString& id, QVariantList& values)
{
    const QVariant key = toValue(id, Kind::Number);
    values << key << key << table;
    // ID is the rowid of the year tables: the lookup evaluates the check
    // also when no row has the key.
    return QStringLiteral("ID = ExistingRowId(?, EXISTS (SELECT 1 FROM %1 WHERE ID = ?), ?)").arg(db::quoteIdentifier(table));
}

db::Statement saveStatement(const QString& table, const QString& id, const QList<Col>& columns)
{
    return id.isEmpty() ? insertNewRow(table, columns) : updateExistingRow(table, id, columns);
}

db::Script saveScriptWithNumbering(const QString& table, const QString& id,
                                   const QList<Col>& columns, const db::Statement& whenNew)
{
    if (!id.isEmpty())
        return {updateExistingRow(table, id, columns)};
    return {whenNew, insertNewRow(table, columns)};
}

db::Statement updateStatement(const QString& table, const QString& id, const QList<Col>& columns)
{
    db::Statement st;
    const QStringList assignments = assignmentsOf(columns, st.positional);
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", ")));
    st.positional << toValue(id, Kind::Number);
    return st;
}

QList<qint64> parseIdList(const QString& idList)
{
    QList<qint64> ids;
    const QStringList parts = idList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        bool ok = false;
        const qint64 v = p.trimmed().toLongLong(&ok);
        if (!ok)
            throw platform::ConvertError(QStringLiteral("'%1' nie je zoznam čísel").arg(idList));
        ids << v;
    }
    return ids;
}

QString inPlaceholders(const QList<qint64>& ids, QVariantList& values)
{
    QStringList marks;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    return marks.join(QLatin1Char(','));
}

QString idListPlaceholders(const QString& idList, QVariantList& values)
{
    const QList<qint64> ids = parseIdList(idList);
    return ids.isEmpty() ? QStringLiteral("NULL") : inPlaceholders(ids, values);
}

db::Statement updateMoreRows(const QString& table, const QString& idList, const QList<Col>& columns)
{
    db::Statement st;
    const QStringList assignments = assignmentsOf(columns, st.positional);
    const QString marks = idListPlaceholders(idList, st.positional);
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID IN (%3)")
                 .arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", ")), marks);
    return st;
}

db::Statement loadAbove(const QString& table, const QString& lastId)
{
    db::Statement st{QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(table)), {}, {}};
    addFilter(st, QStringLiteral("ID > ?"), lastId, Kind::Number);
    return st;
}

db::Statement loadById(const QString& table, const QString& id)
{
    return {QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(db::quoteIdentifier(table)), {toValue(id, Kind::Number)}, {}};
}

db::Statement loadChangedSince(const QString& table, const QString& lastModifiedDateTime)
{
    db::Statement st{QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(table)), {}, {}};
    addFilter(st, QStringLiteral("ModifyDate > ?"), lastModifiedDateTime, Kind::Stamp);
    return st;
}

db::Statement deleteById(const QString& table, const QString& id)
{
    return {QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(db::quoteIdentifier(table)), {toValue(id, Kind::Number)}, {}};
}

bool addFilter(db::Statement& st, const QString& sqlFragment, const QString& value, Kind kind)
{
    if (value.isEmpty())
        return false;
    static const QRegularExpression hasWhere(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    st.sql += (hasWhere.match(st.sql).hasMatch() ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + sqlFragment;
    st.positional << toValue(value, kind);
    return true;
}

void runOperation(db::Connection& conn, const Operation& op)
{
    db::Transaction tx(conn);
    op(conn);
    tx.commit();
}

QVariant scalar(db::Connection& conn, const db::Statement& st)
{
    db::Query q(conn, st.sql);
    if (!st.named.isEmpty())
        q.bindAll(st.named);
    else
        q.bindAll(st.positional);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace sqlcmd
