#include "TableDef.h"

#include "DbConnection.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ColumnDef::declaredType() const
{
    switch (kind) {
    case ColumnKind::Integer:   return QStringLiteral("INTEGER");
    case ColumnKind::AutoInc:   return QStringLiteral("INTEGER");
    case ColumnKind::Text:      return QStringLiteral("CHAR(%1)").arg(width);
    case ColumnKind::Memo:      return QStringLiteral("TEXT");
    case ColumnKind::Date:      return QStringLiteral("DATE");
    case ColumnKind::Double:    return QStringLiteral("DOUBLE");
    case ColumnKind::Logical:   return QStringLiteral("LOGICAL");
    case ColumnKind::TimeStamp: return QStringLiteral("TIMESTAMP");
    case ColumnKind::Time:      return QStringLiteral("TIME");
    case ColumnKind::Blob:      return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnDef& c : columns)
        names << c.name;
    return names;
}

const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

ColumnDef colInt(const QString& name) { return {name, ColumnKind::Integer, 0, {}}; }
ColumnDef colAutoInc(const QString& name) { return {name, ColumnKind::AutoInc, 0, {}}; }
ColumnDef colText(const QString& name, int width) { return {name, ColumnKind::Text, width, {}}; }
ColumnDef colMemo(const QString& name) { return {name, ColumnKind::Memo, 0, {}}; }
ColumnDef colDate(const QString& name) { return {name, ColumnKind::Date, 0, {}}; }
ColumnDef colDouble(const QString& name) { return {name, ColumnKind::Double, 0, {}}; }
ColumnDef colBool(const QString& name) { return {name, ColumnKind::Logical, 0, {}}; }
ColumnDef colTimeStamp(const QString& name) { return {name, ColumnKind::TimeStamp, 0, {}}; }
ColumnDef colTime(const QString& name) { return {name, ColumnKind::Time, 0, {}}; }
ColumnDef colBlob(const QString& name) { return {name, ColumnKind::Blob, 0, {}}; }

QString createTableSql(const TableDef& table, bool ifNotExists)
{
    QStringList cols;
    for (const ColumnDef& c : table.columns) {
        QString col = quoteIdentifier(c.name) + QLatin1Char(' ');
        if (!table.keyColumn.isEmpty() && c.name.compare(table.keyColumn, Qt::CaseInsensitive) == 0)
            col += QStringLiteral("INTEGER PRIMARY KEY");
        else
            col += c.declaredType();
        if (!c.defaultSql.isEmpty())
            col += QStringLiteral(" DEFAULT ") + c.defaultSql;
        cols << col;
    }
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(),
             quoteIdentifier(table.name), cols.join(QStringLiteral(", ")));
}

bool createTable(db::Connection& conn, const TableDef& table, bool replace)
{
    const bool exists = conn.tables().contains(table.name, Qt::CaseInsensitive);
    if (exists && !replace)
        return false;
    if (exists)
        conn.exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(table.name));
    conn.exec(createTableSql(table, false));
    return true;
}

void removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

bool createDatabaseFile(const QString& path, const std::function<void(db::Connection&)>& build)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        return false;
    if (!QDir().mkpath(target.absolutePath()))
        throw platform::InOutError(QStringLiteral("Cannot create the folder ") + target.absolutePath());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                return false;
            throw platform::InOutError(QStringLiteral("Cannot create ") + path + QStringLiteral(": ")
                                       + file.errorString());
        }
    }
    try {
        db::Connection conn(path, db::OpenMode::Create);
        {
            db::Transaction transaction(conn);
            build(conn);
            transaction.commit();
        }
        conn.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        conn.close();
    } catch (...) {
        // Only the file made here is removed.
        removeDatabaseFiles(path);
        throw;
    }
    return true;
}
