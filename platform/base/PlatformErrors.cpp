#include "PlatformErrors.h"

namespace platform {

PlainException::PlainException(const QString& message)
    : message_(message), utf8_(message.toUtf8())
{
}

QString exceptionMessage(const std::exception& e)
{
    if (auto* p = dynamic_cast<const PlainException*>(&e))
        return p->message();
    return QString::fromUtf8(e.what());
}

QString exceptionClassName(const std::exception& e)
{
    if (auto* p = dynamic_cast<const PlainException*>(&e))
        return p->className();
    return QStringLiteral("std::exception");
}

} // namespace platform
