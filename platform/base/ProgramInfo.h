#pragma once
#include <QString>

namespace platform {

// The program folder: $MARLIT_HOME when set, else the folder of the executable.
// Everything kept "beside the program" is found there.
QString programFolder();
// Joins the program folder and a relative path with '/'.
QString programPath(const QString& relative);
// The program's file version, four numbers joined by '.'.
QString programVersion();
// The name of the OS user running the program (at most 80 characters).
QString osUserName();

} // namespace platform
