#include "SQLCommandBase.h"

#include "DbConnection.h"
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
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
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

} // namespace

QVariant toValue(const QString& text, Kind kind)
{
    switch (kind) {
    case Kind::Text:    return text;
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

db::Statement saveStatement(const QString& table, const QString& keyColumn,
                            const QString& keyValue, const QList<Col>& columns)
{
    QStringList insertCols;
    QStringList insertMarks;
    QVariantList insertValues;
    QStringList assignments;
    QVariantList updateValues;

    const bool hasKey = !keyValue.isEmpty();
    if (hasKey) {
        insertCols << db::quoteIdentifier(keyColumn);
        insertMarks << QStringLiteral("?");
        insertValues << toValue(keyValue, Kind::Number);
    }
    for (const Col& c : columns) {
        if (!c.value.isEmpty()) {
            const QVariant v = toValue(c.value, c.kind);
            insertCols << db::quoteIdentifier(c.name);
            insertMarks << QStringLiteral("?");
            insertValues << v;
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = ?");
            updateValues << v;
        } else {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = NULL");
        }
    }

    db::Statement st;
    if (insertCols.isEmpty()) {
        st.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteIdentifier(table));
        return st;
    }
    st.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db::quoteIdentifier(table), insertCols.join(QStringLiteral(", ")), insertMarks.join(QStringLiteral(", ")));
    st.positional = insertValues;
    if (hasKey) {
        if (assignments.isEmpty())
            st.sql += QStringLiteral(" ON CONFLICT(%1) DO NOTHING").arg(db::quoteIdentifier(keyColumn));
        else
            st.sql += QStringLiteral(" ON CONFLICT(%1) DO UPDATE SET %2")
                          .arg(db::quoteIdentifier(keyColumn), assignments.join(QStringLiteral(", ")));
        st.positional += updateValues;
    }
    return st;
}

db::Script saveScriptWithNumbering(const QString& table, const QString& id,
                                   const QList<Col>& columns, const db::Statement& whenNew)
{
    // The numbering statement carries its own condition: it runs only while
    // no row has this ID yet, so it must precede the save.
    db::Statement numbering = whenNew;
    static const QRegularExpression hasWhere(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    numbering.sql += hasWhere.match(numbering.sql).hasMatch() ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    numbering.sql += QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE ID = ?)").arg(db::quoteIdentifier(table));
    numbering.positional << toValue(id, Kind::Number);
    return {numbering, saveStatement(table, id, columns)};
}

db::Statement updateStatement(const QString& table, const QString& id, const QList<Col>& columns)
{
    QStringList assignments;
    db::Statement st;
    for (const Col& c : columns) {
        if (c.value.isEmpty()) {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = NULL");
        } else {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = ?");
            st.positional << toValue(c.value, c.kind);
        }
    }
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
    QStringList assignments;
    db::Statement st;
    for (const Col& c : columns) {
        if (c.value.isEmpty()) {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = NULL");
        } else {
            assignments << db::quoteIdentifier(c.name) + QStringLiteral(" = ?");
            st.positional << toValue(c.value, c.kind);
        }
    }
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
