/*
 * Reads message, class name and refusal code out of any std::exception by a dynamic_cast to
 * PlainException, with plain fallbacks for foreign types, and passes refusals on.
 */
#include "PlatformErrors.h"
#include "Refusal.h"

#include <exception>

namespace platform {

PlainException::PlainException(const QString& message)
    : message_(message), utf8_(message.toUtf8())
{
}

PlainException::PlainException(const QString& message, const QString& refusalCode)
    : message_(message), refusalCode_(refusalCode), utf8_(message.toUtf8())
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

bool isRefusal(const std::exception& e)
{
    auto* p = dynamic_cast<const PlainException*>(&e);
    // Either mark is enough: a Refusal counts even when its code is empty.
    return p && (!p->refusalCode().isEmpty() || dynamic_cast<const Refusal*>(p));
}

QString refusalCodeOf(const std::exception& e)
{
    auto* p = dynamic_cast<const PlainException*>(&e);
    return p ? p->refusalCode() : QString();
}

void rethrowRefusal(const std::exception& e)
{
    // A bare throw while nothing is being handled would end the program by std::terminate, so this
    // is asked first.
    if (std::current_exception()) {
        try {
            throw;
        } catch (const std::exception& handled) {
            // Compared by address: only rethrowing the very object keeps its dynamic type. Another
            // exception in flight falls through to the copy below.
            if (&handled == &e)
                throw;
        } catch (...) {
        }
    }
    if (auto* r = dynamic_cast<const Refusal*>(&e))
        throw Refusal(r->message(), r->refusalCode());
    throw PlainException(exceptionMessage(e), refusalCodeOf(e));
}

} // namespace platform
