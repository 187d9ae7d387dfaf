#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// The plain exception: carries a message and logs nothing. The program's own
// logging exception (core's Exception) derives from it.
class PlainException : public std::exception {
public:
    explicit PlainException(const QString& message);
    // A refusal the user can act on: message is whole Slovak sentences that
    // say what to do, shown as they stand with the error box's code, without
    // an error trail.
    PlainException(const QString& message, const QString& refusalCode);
    ~PlainException() override = default;

    const QString& message() const { return message_; }
    // The error box's code of a refusal; empty for a failure.
    const QString& refusalCode() const { return refusalCode_; }
    // Class name as it appears in error trails ("<message> - <class name> >>...").
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QString refusalCode_;
    QByteArray utf8_;
};

// A file or folder could not be opened, read or written.
class InOutError : public PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("EInOutError"); }
};

// A text could not be converted to a number or a date.
class ConvertError : public PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("EConvertError"); }
};

// Message and class name of any caught exception, for error trails.
QString exceptionMessage(const std::exception& e);
QString exceptionClassName(const std::exception& e);
// A refusal (platform::Refusal, or any of ours with a refusalCode): shown
// by its message alone, never wrapped in an error trail.
bool isRefusal(const std::exception& e);
// Its code (empty for a Refusal without one, and for a failure).
QString refusalCodeOf(const std::exception& e);
// Throws the refusal e on unchanged: the exception being handled itself when
// e is it (its class kept for the handlers further up), else a copy. The
// wrappers that add an error trail call it first.
[[noreturn]] void rethrowRefusal(const std::exception& e);

} // namespace platform
