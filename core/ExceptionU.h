#pragma once
#include "PlatformErrors.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The program's exception: creating one appends its message to
// "ErrorLogFile.log" in the current folder, so every failure leaves a line.
class Exception : public platform::PlainException {
public:
    explicit Exception(const QString& Msg, int ErrorCode = 0);
    // A refusal the user can act on (see platform::PlainException), logged
    // all the same: the log keeps what the user was told.
    Exception(const QString& Msg, int ErrorCode, const QString& refusalCode);

    int ErrorCode() const { return FErrorCode; }
    // Why the log line could not be written (empty when it was). The failure
    // itself is still raised; only the log line is missing.
    const QString& logFailure() const { return logFailure_; }

private:
    int FErrorCode;
    QString logFailure_;
};

// Appends txtString and CR LF to fileName, creating the file when missing.
// Throws platform::InOutError.
void WriteFile(const QString& txtString, const QString& fileName);

// A failure the user can act on, with the sentence and code shown for it: a
// refusal (platform::isRefusal), or a database failure whose cause is a link
// or a second name the file-access rule kept the engine from (db::Error's
// refusedErrno), told by the rule's sentence. False for any other failure.
bool refusalOf(const std::exception& e, QString& text, QString& code);
// Throws such a failure on as a refusal (a refusal itself unchanged);
// returns for any other.
void rethrowRefusalOf(const std::exception& e);

// Error trails. location is "Class.method". A refusal (refusalOf) gets
// none: its sentence stands alone, and the rethrowing forms throw it on as
// a refusal.
// "<message> - <class name> >><location>", the common shape.
QString wrappedMessage(const std::exception& e, const QString& location);
// "<location> <class name> - <message>", the catalogue loader's shape.
QString locatedMessage(const QString& location, const std::exception& e);
// "<location>> <class name> - <message>", shown in the error box by the work-table code.
QString boxedMessage(const QString& location, const std::exception& e);

// Raise the common shape as the program's Exception (logged) ...
[[noreturn]] void rethrowWrapped(const std::exception& e, const QString& location);
// ... or as the platform's plain exception (not logged).
[[noreturn]] void rethrowWrappedPlain(const std::exception& e, const QString& location);

// Time stamps of the program-folder error log; tests install a fixed clock.
using LogClock = std::function<QDateTime()>;
void setLogClock(LogClock clock); // an empty clock restores the real one
QDateTime logClockNow();
// "dd.MM.yyyy hh:mm:ss - " + text, with the log clock's time.
QString timeStamped(const QString& text);
// Appends a time-stamped line to <program folder>/ErrorLogFile.log. A line
// that cannot be written is reported on stderr and its reason returned;
// the empty text when it was written.
QString appendProgramErrorLog(const QString& text);
