#pragma once
#include <QString>

namespace platform {

// The folder of this user's own for what a running copy keeps for its
// session: the single-instance lock, and Qt's runtime files. The session's
// runtime folder ($XDG_RUNTIME_DIR) when it is the user's own, else
// "<home>/.cache/Marlit2014" (home: $HOME, else the user's home folder),
// made for the user alone where missing. The user's own: a folder of this
// user that neither the group nor others may write, on a way that no other
// user but root may change (SafePath's rule of trust, FileAccess's
// othersOnTheWay): another user can make nothing in it first.
struct RuntimeFolder {
    QString path;    // empty when there is none
    QString refusal; // why there is none: the Slovak sentence
    QString code;    // and its code
};
RuntimeFolder runtimeFolder();

// Makes XDG_RUNTIME_DIR name the folder found when the session named none
// of the user's own, so that Qt never makes a runtime folder of its own in
// the temporary folder, where another user may have put one first; where
// none was found, Qt gets no temporary folder either (the program only says
// why and ends). Called before the application object and any thread.
void useRuntimeFolder(const RuntimeFolder& folder);

} // namespace platform
