#pragma once
#include "PlatformErrors.h"

namespace platform {

// A refusal the user can act on: its message is whole Slovak sentences that
// say what to mend. It is shown as it is, without an error trail, and is no
// failure of the program to log.
class Refusal : public PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("ERefusal"); }
};

} // namespace platform
