/*
 * Turns caught failures into log lines, message trails and refusals. The message builders and the
 * rethrow helpers ask refusalOf first, so a refusal keeps its bare sentence and code, and only
 * other failures get a class name and a location. Logging takes two paths: constructing an
 * Exception appends its bare message to a file in the current folder, while appendProgramErrorLog
 * writes a time-stamped line in the program folder. On either path a line that cannot be written
 * goes to stderr.
 */
#include "ExceptionU.h"
#include "DbError.h"
#include "FileAccess.h"
#include "ProgramInfo.h"
#include "TextFile.h"

#include <QDir>

#include <cstdio>
#include <mutex>

namespace {

const QString kLogName = QStringLiteral("ErrorLogFile.log");

std::mutex& clockMutex()
{
    // Built at the first call, so code that runs during static initialisation can already use it.
    static std::mutex m;
    return m;
}

LogClock& clockSlot()
{
    static LogClock clock;
    return clock;
}

// The log line could not be written: tell it beside the failure.
void reportLogFailure(const QString& logFile, const QString& reason, const QString& message)
{
    const QByteArray line = QStringLiteral("%1: %2\n  lost line: %3\n")
                                .arg(logFile, reason, message)
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

Exception::Exception(const QString& Msg, int ErrorCode)
    : Exception(Msg, ErrorCode, QString())
{
}

Exception::Exception(const QString& Msg, int ErrorCode, const QString& refusalCode)
    : platform::PlainException(Msg, refusalCode), FErrorCode(ErrorCode)
{
    try {
        // kLogName is relative, so the line goes to whatever folder is current when the exception
        // is constructed, thrown or not.
        WriteFile(Msg, kLogName);
    } catch (const std::exception& e) {
        // The real failure must still reach the caller: keep the log
        // problem as a note instead of raising it in the failure's place.
        logFailure_ = platform::exceptionMessage(e);
        reportLogFailure(QDir::current().absoluteFilePath(kLogName), logFailure_, Msg);
    }
}

void WriteFile(const QString& txtString, const QString& fileName)
{
    platform::appendLine(fileName, txtString);
}

bool refusalOf(const std::exception& e, QString& text, QString& code)
{
    if (platform::isRefusal(e)) {
        text = platform::exceptionMessage(e);
        code = platform::refusalCodeOf(e);
        return true;
    }
    // The engine kept from a link or a second name by the file-access rule:
    // the rule's sentence, not the engine's words.
    if (const auto* d = dynamic_cast<const db::Error*>(&e); d && d->refusedErrno() != 0) {
        text = platform::cannotWriteText(d->refusedFile(), d->refusedErrno());
        code = platform::cannotWriteCode(d->refusedErrno());
        // An empty sentence makes this an ordinary failure, though text and code have been
        // overwritten by then; callers may use them only after true.
        return !text.isEmpty();
    }
    return false;
}

QString wrappedMessage(const std::exception& e, const QString& location)
{
    QString text;
    QString code;
    if (refusalOf(e, text, code))
        return text;
    return platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
        + QStringLiteral(" >>") + location;
}

QString locatedMessage(const QString& location, const std::exception& e)
{
    QString text;
    QString code;
    if (refusalOf(e, text, code))
        return text;
    return location + QLatin1Char(' ') + platform::exceptionClassName(e) + QStringLiteral(" - ")
        + platform::exceptionMessage(e);
}

QString boxedMessage(const QString& location, const std::exception& e)
{
    QString text;
    QString code;
    if (refusalOf(e, text, code))
        return text;
    return location + QStringLiteral("> ") + platform::exceptionClassName(e)
        + QStringLiteral(" - ") + platform::exceptionMessage(e);
}

void rethrowRefusalOf(const std::exception& e)
{
    // Asked before refusalOf so that a refusal goes on unchanged; only a database failure is
    // turned into a new InOutError below.
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    QString text;
    QString code;
    if (refusalOf(e, text, code))
        throw platform::InOutError(text, code);
}

void rethrowWrapped(const std::exception& e, const QString& location)
{
    rethrowRefusalOf(e);
    // Reached only for a failure that is no refusal, so wrappedMessage adds the trail here.
    throw Exception(wrappedMessage(e, location), 0);
}

void rethrowWrappedPlain(const std::exception& e, const QString& location)
{
    rethrowRefusalOf(e);
    throw platform::PlainException(wrappedMessage(e, location));
}

void setLogClock(LogClock clock)
{
    std::lock_guard lock(clockMutex());
    clockSlot() = std::move(clock);
}

QDateTime logClockNow()
{
    // The installed clock runs with the lock held and so must not call setLogClock or logClockNow
    // itself.
    std::lock_guard lock(clockMutex());
    return clockSlot() ? clockSlot()() : QDateTime::currentDateTime();
}

QString timeStamped(const QString& text)
{
    return logClockNow().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(" - ")
        + text;
}

QString appendProgramErrorLog(const QString& text)
{
    const QString file = platform::programPath(kLogName);
    const QString line = timeStamped(text);
    try {
        WriteFile(line, file);
    } catch (const std::exception& e) {
        const QString reason = platform::exceptionMessage(e);
        reportLogFailure(file, reason, line);
        // The empty text means success to the caller, so a failure without a message is returned
        // as "?".
        return reason.isEmpty() ? QStringLiteral("?") : reason;
    }
    return QString();
}
