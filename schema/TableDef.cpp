#include "TableDef.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The journal, WAL and shared-memory files beside a database file.
void removeStrayJournals(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        platform::removePath(path + QLatin1String(suffix));
}

} // namespace

void removeDatabaseFiles(const QString& path)
{
    platform::removePath(path);
    removeStrayJournals(path);
}

namespace {

[[noreturn]] void throwIoError(const QString& what, const QString& path, int err)
{
    platform::throwFileError(path, err,
                             what + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace

QString temporaryDatabasePath(const QString& path)
{
    return path + QStringLiteral(".tmp");
}

void finishDatabaseFile(db::Connection& conn)
{
    const QString path = conn.path();
    {
        // The switch fails silently (the mode stays "wal") while another
        // connection has the file open.
        db::Query mode(conn, QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (!mode.next() || mode.asString(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw platform::InOutError(QStringLiteral("Cannot finish the database ") + path
                                       + QStringLiteral(": it is in use"));
    }
    conn.close();
    platform::syncFile(path);
}

struct stat makeTemporaryDatabaseFile(const QString& tempPath)
{
    removeDatabaseFiles(tempPath);
    const QString folderPath = QFileInfo(tempPath).absolutePath();
    // A link or a folder of another on the way is the rule's refusal, told
    // by its sentence and code.
    if (const int err = platform::makeFolders(folderPath))
        platform::throwFileError(folderPath, err, QStringLiteral("Cannot create the folder ") + folderPath);
    platform::OpenFolder folder;
    QByteArray name;
    if (const int err = platform::openParent(tempPath, folder, name))
        throwIoError(QStringLiteral("Cannot create "), tempPath, err);
    const int fd = platform::openAt(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throwIoError(QStringLiteral("Cannot create "), tempPath, errno);
    struct stat made {};
    int err = ::fstat(fd, &made) == 0 ? 0 : errno;
    if (err == 0)
        err = platform::setSharedFileModeIn(fd, folder.fd());
    // Closed before SQLite opens the file: a second descriptor closed later
    // would drop SQLite's locks on it.
    ::close(fd);
    if (err != 0) {
        platform::removeTemporaryAt(folder, name, made);
        throwIoError(QStringLiteral("Cannot create "), tempPath, err);
    }
    return made;
}

struct stat buildDatabaseFile(const QString& tempPath, const std::function<void(db::Connection&)>& build)
{
    const struct stat made = makeTemporaryDatabaseFile(tempPath);
    try {
        db::Connection conn(tempPath, db::OpenMode::Create);
        // The file is thrown away on any failure; a WAL would only have to be
        // checkpointed again at the end.
        conn.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        {
            db::Transaction transaction(conn);
            build(conn);
            conn.markIndexesCurrent();
            transaction.commit();
        }
        finishDatabaseFile(conn);
    } catch (...) {
        removeDatabaseFiles(tempPath);
        throw;
    }
    return made;
}

namespace {

// Puts the temporary file made (made: its identity) at path by
// commitTemporaryAt. False when path is taken and replace is not asked; any
// other failure throws (what stands at the temporary name instead of the
// file made: the rule's sentence naming it). The temporary file and its
// journals are removed on a failure; a link another member swapped in stays
// for the sentence to name.
bool commitDatabaseFile(const QString& tempPath, const QString& path, const struct stat& made, bool replace)
{
    platform::OpenFolder folder;
    QByteArray name;
    int err = platform::openParent(path, folder, name);
    const QByteArray temporary = QFile::encodeName(QFileInfo(tempPath).fileName());
    // The temporary name is made beside the final one.
    if (err == 0 && QFileInfo(tempPath).absolutePath() != QFileInfo(path).absolutePath())
        err = EXDEV;
    if (err == 0)
        err = platform::commitTemporaryAt(folder, temporary, name, made, replace);
    if (err == 0) {
        platform::syncFolder(folder);
        return true;
    }
    // What stands at the temporary name, named before the cleanup, which
    // reaches other paths.
    const platform::PathRefusal refusal = platform::lastRefusal();
    const QString met = refusal.err != 0 ? refusal.path : path;
    if (folder.isOpen())
        platform::removeTemporaryAt(folder, temporary, made);
    removeStrayJournals(tempPath);
    if (err == EEXIST && !replace)
        return false;
    throwIoError(replace ? QStringLiteral("Cannot replace ") : QStringLiteral("Cannot create "),
                 err == ELOOP || err == EMLINK ? met : path, err);
}

} // namespace

bool publishDatabaseFile(const QString& tempPath, const QString& path, const struct stat& made)
{
    // Journals left beside the final name (of a file removed by hand, say)
    // would be applied to the file renamed there; with no file of that name
    // they belong to no live database.
    struct stat st {};
    if (platform::statPath(path, st) == ENOENT)
        removeStrayJournals(path);
    return commitDatabaseFile(tempPath, path, made, false);
}

void replaceDatabaseFile(const QString& tempPath, const QString& path, const struct stat& made)
{
    // A journal or WAL left beside the old file would be applied to the new one.
    removeStrayJournals(path);
    commitDatabaseFile(tempPath, path, made, true);
}

bool createDatabaseFile(const QString& path, const std::function<void(db::Connection&)>& build)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        return false;
    const QString temp = temporaryDatabasePath(path);
    const struct stat made = buildDatabaseFile(temp, build);
    return publishDatabaseFile(temp, path, made);
}
