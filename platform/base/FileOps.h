#pragma once
#include <QString>

namespace platform {

// rename(2) that never replaces what stands at to: the kernel's no-replace
// rename, else (a file system that cannot refuse the replacement itself) a
// hard link and an unlink, else a check before the rename — the program is
// the only writer of its folders. Files and folders alike. Returns 0, or the
// errno of the failure (EEXIST when to is taken).
int renameNoReplace(const QString& from, const QString& to);

// Flushes a file's contents to the disk. Throws InOutError.
void syncFile(const QString& path);
// Makes a rename in the folder durable. Some file systems cannot sync a
// folder; the rename itself has happened then all the same, so nothing is
// raised.
void syncFolder(const QString& folder);

// A path in folder that nothing holds yet: prefix followed by six random
// letters or digits. Throws InOutError when none is found.
QString unusedPath(const QString& folder, const QString& prefix);

// The text of an errno value.
QString systemErrorText(int error);

} // namespace platform
