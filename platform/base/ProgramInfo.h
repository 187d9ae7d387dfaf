#pragma once
#include <QString>

namespace platform {

// The program folder: $MARLIT_HOME when set, else the folder of the executable,
// at its real path (links above and at it resolved once). Everything kept
// "beside the program" is found there.
QString programFolder();
// The same folder as it was given, links unresolved: a path spelled with it
// lies in the program folder too.
QString programFolderAsGiven();
// Joins the program folder and a relative path with '/'.
QString programPath(const QString& relative);
// True for a plain file name that stays inside the folder it is joined to:
// not empty, no folder part ('/' or '\'), not "." or "..", no drive letter,
// no control characters. For names read from settings, catalogues and data.
bool isBareFileName(const QString& name);
// The program's file version, four numbers joined by '.'.
QString programVersion();
// The name of the OS user running the program (at most 80 characters).
QString osUserName();

} // namespace platform
