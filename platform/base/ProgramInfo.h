#pragma once
#include <QString>

namespace platform {

// The program folder: $MARLIT_HOME when set, else the folder of the executable,
// at its real path (links above and at it resolved once). Everything the
// programs write is kept there.
QString programFolder();
// The same folder as it was given, links unresolved: a path spelled with it
// lies in the program folder too.
QString programFolderAsGiven();
// Joins the program folder and a relative path with '/'.
QString programPath(const QString& relative);
// The folder of the executable at its real path, whatever MARLIT_HOME says:
// what ships with the programs (CSV/, XSD/, DefReporty/, Images/ but for
// Images/electricSign/, SQL/, Help/) is read there. In an office it is the
// administrator's, out of the group's reach; in a single user's layout
// (build/bin) it is the program folder too.
QString shippedFolder();
// Joins the shipped folder and a relative path with '/'.
QString shippedPath(const QString& relative);
// True for a plain file name that stays inside the folder it is joined to:
// not empty, no folder part ('/' or '\'), not "." or "..", no drive letter,
// no control characters. For names read from settings, catalogues and data.
bool isBareFileName(const QString& name);
// The program's file version, four numbers joined by '.'.
QString programVersion();
// The name of the OS user running the program (at most 80 characters).
QString osUserName();

namespace testing {
// Test executables do not lie beside what ships: the shipped folder is
// folder until set again; empty gives the executable's folder back. For
// tests only.
void setShippedFolder(const QString& folder);
} // namespace testing

} // namespace platform
