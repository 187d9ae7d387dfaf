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
    ~PlainException() override = default;

    const QString& message() const { return message_; }
    // Class name as it appears in error trails ("<message> - <class name> >>...").
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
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

} // namespace platform
