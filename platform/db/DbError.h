#pragma once
#include "PlatformErrors.h"

#include <QString>

#include <exception>

namespace db {

// A failure of the database engine or of its use through this layer.
// code() is SQLite's extended result code; for failures this layer finds
// itself (unknown field, wrong number of values) it is SQLITE_ERROR,
// SQLITE_RANGE or SQLITE_MISUSE. The message reads
// "Error <code, four digits>: <engine text>" followed by "\nSQL: <statement>"
// when a statement was involved, so the usual error-code reader of the
// program finds the number after "Error".
class Error : public platform::PlainException {
public:
    Error(int code, const QString& engineMessage, const QString& sql = {});

    int code() const { return code_; }
    // The primary result code (the low byte of code()).
    int primaryCode() const { return code_ & 0xff; }
    // Another connection held a lock it needed (SQLITE_BUSY or SQLITE_LOCKED):
    // the one failure worth trying again.
    bool isBusy() const;
    const QString& engineMessage() const { return engineMessage_; }
    // The statement that failed, with its placeholders; empty when none.
    const QString& sql() const { return sql_; }

    QString className() const override { return QStringLiteral("EDatabaseError"); }

    // A file the engine was not let reach (a link, a file with several names
    // where the file-access rule refuses them): the file met and the errno
    // (ELOOP, EMLINK); 0 when the failure was another.
    const QString& refusedFile() const { return refusedFile_; }
    int refusedErrno() const { return refusedErrno_; }
    void setRefusal(const QString& file, int err)
    {
        refusedFile_ = file;
        refusedErrno_ = err;
    }

private:
    int code_;
    QString engineMessage_;
    QString sql_;
    QString refusedFile_;
    int refusedErrno_ = 0;
};

// A wait for another connection's write lock (SQLITE_BUSY) that ran out
// the busy timeout: another user is writing. Also seen through the message
// of an exception that wrapped such a failure's text into its own, as the
// program's error trails do. SQLITE_LOCKED is not one: without a shared
// cache it is a conflict within one connection, no other user's write.
bool isBusyFailure(const std::exception& e);
bool isBusyFailure(std::exception_ptr failure);
bool isBusyFailure(const QString& text);
// The sentence the user reads where such a wait ended: that another user is
// writing and to try again; no engine text, SQL or class name.
QString busyMessage();

} // namespace db
