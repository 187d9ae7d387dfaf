#pragma once

#include "MessageService.h"

#include <QStringList>

namespace testsupport {

// The texts of the messages of one kind ("information", "error", ...) that
// the scripted message service has shown.
inline QStringList shownTexts(const ui::ScriptedMessages& messages, const QString& kind)
{
    QStringList texts;
    for (const ui::ShownMessage& m : messages.shown())
        if (m.kind == kind)
            texts << m.text;
    return texts;
}

} // namespace testsupport
