#include "DbFileReader.h"

#include "DbError.h"
#include "DbInternal.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "SafePath.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace db {

FileReader::FileReader(const QString& path)
    : path_(path)
{
    // Opening reads no page of a database and parses nothing: any file will do.
    try {
        db_ = detail::openEngine(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    } catch (const Error& e) {
        Error named(e.refusedErrno() != 0 ? SQLITE_CANTOPEN_SYMLINK : SQLITE_CANTOPEN,
                    QStringLiteral("cannot read the file (%1): %2").arg(e.engineMessage(), path));
        named.setRefusal(e.refusedFile(), e.refusedErrno());
        throw named;
    }
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file_);
    if (!file_ || !file_->pMethods) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot read the file: ") + path);
    }
}

FileReader::~FileReader()
{
    sqlite3_close_v2(db_);
}

qint64 FileReader::size() const
{
    sqlite3_int64 size = 0;
    if (file_->pMethods->xFileSize(file_, &size) != SQLITE_OK)
        throw Error(SQLITE_IOERR, QStringLiteral("cannot read the size of the file: ") + path_);
    return size;
}

QByteArray FileReader::read(qint64 offset, qint64 length) const
{
    const qint64 available = std::max<qint64>(0, std::min({length, size() - offset, qint64(INT_MAX)}));
    QByteArray bytes(available, '\0');
    if (available == 0)
        return bytes;
    const int rc = file_->pMethods->xRead(file_, bytes.data(), int(available), offset);
    // A file that shrank meanwhile reads short; the missing bytes come as zeros.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        throw Error(rc, QStringLiteral("cannot read the file: ") + path_);
    return bytes;
}

void FileReader::copyTo(const QString& target) const
{
    // Made new by the file-access rule, never over what stands there.
    const int fd = platform::openPath(target, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot create the copy (%1): %2")
                                         .arg(platform::systemErrorText(errno), target));
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(SQLITE_CANTOPEN, QStringLiteral("cannot create the copy (%1): %2").arg(out.errorString(), target));
    }
    // A copy holds books like the rest: the shared mode of its folder, never
    // the source's.
    if (const int err = platform::setSharedFileMode(out.handle(), QFileInfo(target).absolutePath()))
        throw Error(SQLITE_IOERR, QStringLiteral("cannot write the copy (%1): %2")
                                      .arg(platform::systemErrorText(err), target));
    constexpr qint64 kChunk = 1 << 20;
    const qint64 total = size();
    for (qint64 offset = 0; offset < total; offset += kChunk) {
        const QByteArray chunk = read(offset, kChunk);
        if (out.write(chunk) != chunk.size())
            throw Error(SQLITE_IOERR, QStringLiteral("cannot write the copy (%1): %2").arg(out.errorString(), target));
    }
    // On the disk before the folder holding it is renamed into place.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw Error(SQLITE_IOERR, QStringLiteral("cannot write the copy (%1): %2").arg(out.errorString(), target));
}

} // namespace db
