#include "ExceptionU.h"
#include "ProgramInfo.h"
#include "TextFile.h"

#include <QDir>

#include <cstdio>
#include <mutex>

namespace {

const QString kLogName = QStringLiteral("ErrorLogFile.log");

std::mutex& clockMutex()
{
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

QString wrappedMessage(const std::exception& e, const QString& location)
{
    if (platform::isRefusal(e))
        return platform::exceptionMessage(e);
    return platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
        + QStringLiteral(" >>") + location;
}

QString locatedMessage(const QString& location, const std::exception& e)
{
    if (platform::isRefusal(e))
        return platform::exceptionMessage(e);
    return location + QLatin1Char(' ') + platform::exceptionClassName(e) + QStringLiteral(" - ")
        + platform::exceptionMessage(e);
}

QString boxedMessage(const QString& location, const std::exception& e)
{
    if (platform::isRefusal(e))
        return platform::exceptionMessage(e);
    return location + QStringLiteral("> ") + platform::exceptionClassName(e)
        + QStringLiteral(" - ") + platform::exceptionMessage(e);
}

void rethrowWrapped(const std::exception& e, const QString& location)
{
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    throw Exception(wrappedMessage(e, location), 0);
}

void rethrowWrappedPlain(const std::exception& e, const QString& location)
{
    if (platform::isRefusal(e))
        platform::rethrowRefusal(e);
    throw platform::PlainException(wrappedMessage(e, location));
}

void setLogClock(LogClock clock)
{
    std::lock_guard lock(clockMutex());
    clockSlot() = std::move(clock);
}

QDateTime logClockNow()
{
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
        return reason.isEmpty() ? QStringLiteral("?") : reason;
    }
    return QString();
}
