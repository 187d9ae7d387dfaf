#include "DbError.h"
#include "DbInternal.h"
#include "SafePath.h"

#include <QFile>

#include <cerrno>
#include <mutex>
#include <utility>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db::detail {

namespace {

// The link or second name SQLite's own open last met on this thread. The
// engine tries again (read-only, say) where an open fails, and that try
// begins a new walk: what the first one met is kept here for the failure.
thread_local platform::PathRefusal metRefusal;

// SQLite's own open and unlink, replaced in its unix file layer: the
// database, its -wal, -shm and -journal, and the folder it syncs are all
// reached by the rule, also when another member swaps a name meanwhile.
int ruleOpen(const char* path, int flags, int mode)
{
    const int fd = platform::openPath(QFile::decodeName(path), flags, mode_t(mode));
    if (fd < 0 && (errno == ELOOP || errno == EMLINK)) {
        const int err = errno;
        const platform::PathRefusal refusal = platform::lastRefusal();
        metRefusal = refusal.err != 0 ? refusal : platform::PathRefusal{QFile::decodeName(path), err};
        errno = err;
    }
    return fd;
}

int ruleUnlink(const char* path)
{
    const int err = platform::removePath(QFile::decodeName(path));
    if (err != 0) {
        if (err == ELOOP || err == EMLINK) {
            const platform::PathRefusal refusal = platform::lastRefusal();
            metRefusal = refusal.err != 0 ? refusal : platform::PathRefusal{QFile::decodeName(path), err};
        }
        errno = err;
        return -1;
    }
    return 0;
}

} // namespace

void installFileRule()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        // Every unix file layer shares one table of system calls.
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall)
            return;
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&ruleOpen));
        vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&ruleUnlink));
    });
}

QByteArray enginePath(const QString& path)
{
    installFileRule();
    // In memory, or a temporary database of SQLite's own: no file to reach.
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return path.toUtf8();
    int err = 0;
    const QString real = platform::realPath(path, &err);
    if (real.isEmpty()) {
        const platform::PathRefusal refusal = platform::lastRefusal();
        Error e(SQLITE_CANTOPEN_SYMLINK, QStringLiteral("a link on the way to the file: ") + path);
        e.setRefusal(refusal.err != 0 ? refusal.path : path, refusal.err != 0 ? refusal.err : err);
        throw e;
    }
    return plainFilePath(real).toUtf8();
}

void attachRefusal(Error& error)
{
    const platform::PathRefusal met = std::exchange(metRefusal, platform::PathRefusal{});
    if (error.refusedErrno() != 0)
        return;
    const int primary = error.code() & 0xff;
    if (primary == SQLITE_CANTOPEN) {
        const platform::PathRefusal refusal = platform::lastRefusal();
        if (refusal.err != 0) {
            error.setRefusal(refusal.path, refusal.err);
            return;
        }
    }
    // A file the engine could not open where a link stood, told by the
    // failure it came to (read-only, an I/O error) after trying again.
    if (met.err != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_IOERR))
        error.setRefusal(met.path, met.err);
}

void nameRefusal(Error& error, const QString& path)
{
    attachRefusal(error);
    if (error.refusedErrno() != 0 || error.code() != SQLITE_CANTOPEN_SYMLINK)
        return;
    // SQLite's own check met a link swapped in since the real path was
    // worked out: named by working it out again.
    int err = 0;
    if (platform::realPath(path, &err).isEmpty() && platform::lastRefusal().err != 0)
        error.setRefusal(platform::lastRefusal().path, platform::lastRefusal().err);
    else
        error.setRefusal(path, EAGAIN); // gone again by now
}

bool isDatabaseFile(const QString& path)
{
    const auto refused = [&path](const QString& met, int err) {
        Error e(SQLITE_CANTOPEN_SYMLINK, QStringLiteral("not a regular file with a single name: ") + path);
        e.setRefusal(met, err);
        return e;
    };
    platform::OpenFolder folder;
    QByteArray name;
    if (const int err = platform::openParent(path, folder, name)) {
        if (err == ELOOP || err == EMLINK)
            throw refused(platform::refusedPath(path), err);
        return false;
    }
    struct stat st {};
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        if (!folder.trusted())
            throw refused(path, ELOOP);
        // Put by this user or root: what it leads to is judged.
        if (::fstatat(folder.fd(), name.constData(), &st, 0) != 0)
            return false;
    } else if (S_ISREG(st.st_mode) && st.st_nlink > 1 && !folder.trusted()) {
        throw refused(path, EMLINK);
    }
    return S_ISREG(st.st_mode);
}

sqlite3* openEngine(const QString& path, int flags)
{
    const QByteArray engine = enginePath(path);
    flags |= SQLITE_OPEN_NOFOLLOW;
#ifdef SQLITE_OPEN_EXRESCODE
    flags |= SQLITE_OPEN_EXRESCODE;
#endif
    sqlite3* db = nullptr;
    metRefusal = platform::PathRefusal{};
    const int rc = sqlite3_open_v2(engine.constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // Opened read-only after its read-write open met a link: refused,
        // never used as a read-only file.
        if ((flags & SQLITE_OPEN_READWRITE) != 0 && metRefusal.err != 0 && sqlite3_db_readonly(db, "main") == 1) {
            const platform::PathRefusal met = std::exchange(metRefusal, platform::PathRefusal{});
            sqlite3_close_v2(db);
            Error e(SQLITE_CANTOPEN_SYMLINK, QStringLiteral("a link on the way to the file: ") + path);
            e.setRefusal(met.path, met.err);
            throw e;
        }
        return db;
    }
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close_v2(db);
    Error e(code, message + QStringLiteral(": ") + path);
    nameRefusal(e, path);
    throw e;
}

} // namespace db::detail
