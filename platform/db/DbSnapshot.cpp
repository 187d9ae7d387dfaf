#include "DbSnapshot.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbInternal.h"
#include "FileAccess.h"
#include "SafePath.h"
#include "FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

void open(Handle& handle, const QString& path, int flags)
{
    handle.db = detail::openEngine(path, flags | SQLITE_OPEN_NOMUTEX);
    sqlite3_busy_timeout(handle.db, Connection::busyTimeoutMs());
}

// The engine's failure, with the link or second name the rule kept it from
// (a name swapped while it opened a journal, say).
[[noreturn]] void throwEngine(int code, const QString& message)
{
    Error e(code, message);
    detail::attachRefusal(e);
    throw e;
}

[[noreturn]] void fail(sqlite3* db, const QString& path)
{
    throwEngine(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + path);
}

// What stands at name in the open folder instead of nothing or the file
// made: a link or a second name swapped in is refused by the rule.
void refuseSwappedAt(const platform::OpenFolder& folder, const QByteArray& name, const QString& path)
{
    struct stat st {};
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const int err = S_ISLNK(st.st_mode) ? ELOOP : S_ISREG(st.st_mode) && st.st_nlink > 1 ? EMLINK : 0;
    if (err != 0) {
        Error e(SQLITE_CANTOPEN_SYMLINK, QStringLiteral("swapped for a link: ") + path);
        e.setRefusal(path, err);
        throw e;
    }
}

// The target's folder refused by the rule: what it met named.
[[noreturn]] void refuse(const QString& what, const QString& path, int err)
{
    Error e(SQLITE_CANTOPEN_SYMLINK, what + path);
    e.setRefusal(platform::refusedPath(path), err);
    throw e;
}

// The temporary copy in the target's folder, and any journal SQLite made
// beside it, removed unless it was put in place. Only the file made here
// goes: a link another member swapped in stays for the refusal to name.
struct TemporaryCopy {
    const platform::OpenFolder& folder;
    QByteArray name;
    struct stat made {};
    bool kept = false;
    ~TemporaryCopy()
    {
        if (kept || name.isEmpty())
            return;
        platform::removeTemporaryAt(folder, name, made);
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            ::unlinkat(folder.fd(), (name + suffix).constData(), 0);
    }
};

// The copy's pages are the source's: a damaged page shows in the copy.
void checkCopy(sqlite3* db, const QString& source)
{
    // Index order is checked under the collations the schema names.
    detail::registerAllFunctions(db);
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.quick_check(5)", -1, &check, nullptr) != SQLITE_OK)
        throw Error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + source);
    QStringList answer;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW)
        answer.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))));
    const int code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE)
        throwEngine(code, message + QStringLiteral(": ") + source);
    if (answer != QStringList{QStringLiteral("ok")})
        throw Error(SQLITE_CORRUPT, QStringLiteral("quick_check: ") + answer.join(QStringLiteral("; "))
                                        + QStringLiteral(": ") + source);
}

} // namespace

void snapshotDatabase(const QString& source, const QString& target, bool quickCheck)
{
    // Judged by the rule, as what SQLite opens then is.
    if (!detail::isDatabaseFile(source))
        throw Error(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: ") + source);
    // The target's folder, reached by the rule and held to the rename.
    platform::OpenFolder folder;
    QByteArray name;
    if (const int err = platform::openParent(target, folder, name)) {
        if (err == ELOOP || err == EMLINK)
            refuse(QStringLiteral("a link on the way to the target: "), target, err);
        if (err == ENOENT || err == ENOTDIR)
            throw Error(SQLITE_CANTOPEN, QStringLiteral("the folder of the target is missing: ") + target);
        throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot create the copy (%1): %2")
                                         .arg(platform::systemErrorText(err), target));
    }
    const auto taken = [&] {
        struct stat st {};
        return ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    };
    if (taken()) {
        refuseSwappedAt(folder, name, target);
        throw Error(SQLITE_CANTOPEN, QStringLiteral("the target exists: ") + target);
    }

    // Read-only, the file itself is never written; a WAL source still gets its
    // -wal and -shm beside it, which SQLite needs to read one.
    Handle from;
    open(from, source, SQLITE_OPEN_READONLY);

    TemporaryCopy copy{folder, {}};
    QString copyPath;
    {
        QByteArray temporary;
        const int fd = platform::createTemporaryAt(folder, name, temporary);
        if (fd < 0)
            throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot create the copy (%1): %2")
                                             .arg(platform::systemErrorText(errno), target));
        int err = ::fstat(fd, &copy.made) == 0 ? 0 : errno;
        if (err == 0) {
            copy.name = temporary;
            // Made for the owner alone.
            err = platform::setSharedFileModeIn(fd, folder.fd());
        } else {
            ::unlinkat(folder.fd(), temporary.constData(), 0);
        }
        ::close(fd);
        if (err != 0)
            throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot set the mode of the copy (%1): %2")
                                             .arg(platform::systemErrorText(err), target));
        copyPath = QDir(folder.path()).filePath(QFile::decodeName(temporary));
    }

    Handle to;
    open(to, copyPath, SQLITE_OPEN_READWRITE);
    // Pages are copied as they are; nothing parses the schema, so collations
    // and functions the source's schema names need not be known here.
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup)
        fail(to.db, source);
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        throwEngine(stepped, QString::fromUtf8(sqlite3_errstr(stepped)) + QStringLiteral(": ") + source);
    if (finished != SQLITE_OK)
        fail(to.db, target);

    // The pages carry the source's WAL mark; the copy is to be one
    // self-contained file.
    sqlite3_stmt* pragma = nullptr;
    if (sqlite3_prepare_v2(to.db, "PRAGMA main.journal_mode = DELETE", -1, &pragma, nullptr) != SQLITE_OK)
        fail(to.db, target);
    const int pragmaStep = sqlite3_step(pragma);
    const QByteArray mode = pragmaStep == SQLITE_ROW
        ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0))) : QByteArray();
    sqlite3_finalize(pragma);
    if (pragmaStep != SQLITE_ROW)
        fail(to.db, target);
    if (mode.compare("delete", Qt::CaseInsensitive) != 0)
        throw Error(SQLITE_ERROR, QStringLiteral("the copy stays in journal mode %1: %2")
                                      .arg(QString::fromUtf8(mode), target));
    if (quickCheck)
        checkCopy(to.db, source);
    if (sqlite3_close(to.db) != SQLITE_OK)
        fail(to.db, target);
    to.db = nullptr;

    // Put in place only as the file made here, never over an existing target.
    const int err = platform::commitTemporaryAt(folder, copy.name, name, copy.made, false);
    if (err == EEXIST)
        refuseSwappedAt(folder, name, target);
    if (err == EEXIST)
        throw Error(SQLITE_CANTOPEN, QStringLiteral("the target exists: ") + target);
    if (err == ELOOP || err == EMLINK)
        refuse(QStringLiteral("the copy's temporary name was swapped: "), target, err);
    if (err != 0)
        throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot rename the copy (%1): %2")
                                         .arg(platform::systemErrorText(err), target));
    copy.kept = true;
}

} // namespace db
