#pragma once
#include "QtTranslations.h"
#include <QString>

#include <QStringList>

#include <memory>

class QCoreApplication;
class QLockFile;
class QWidget;

// The program's entry, all that main does: the file-access mask and the
// heap's policy first, one running copy at a time, root refused where
// another user could change what it would use, the process-wide objects,
// the data modules and the main window, then the event loop until the main
// window closes. Returns the exit code; a second copy ends at once with 0.
int runMarlit2014(int argc, char** argv);

// The name of the single-instance lock. The lock is the user's own: its file
// lies in a folder no other user can make anything in
// (platform::runtimeFolder: the session's runtime folder, $XDG_RUNTIME_DIR,
// when it is the user's own, else "<home>/.cache/Marlit2014"); empty when
// there is none.
inline const QString kInstanceLockName = QStringLiteral("WINMarlit2013");
QString instanceLockFile();
// Takes the single-instance lock without waiting; null when another running
// copy holds it, or when it cannot be trusted or taken: then refusal gets the
// Slovak sentence naming what was met (no folder of the user's own, a link,
// another user's file) and code its code. A lock left by a copy that ended
// without releasing it is taken over. The lock is held while the returned
// object lives.
std::unique_ptr<QLockFile> lockSingleInstance(QString* refusal = nullptr, QString* code = nullptr);

using ui::loadQtTranslations;

// Clears what backups and restores cut off (a copy killed or crashed) left in
// the program folder and the database root, before anything is connected,
// and tells the user where it keeps data that may be the only copy, or that
// it put an organisation's data back. A failure of its own is logged only.
void upratatPracovnePriecinky(QWidget* parent = nullptr);

// The folder of the running executable, at its real path.
QString executableFolder();

// Root in a program folder another user may change (platform::rootRefusal):
// the refusal is shown with its code and true returned, before anything is
// read or written there; false when the program may go on.
bool odmietnutRoota(const QStringList& priecinky);

// The process-wide objects in the program's order, and their release in the
// reverse one. A failure (an unreadable error-text catalogue) is raised.
void createProgramSingletons();
void freeProgramSingletons();
