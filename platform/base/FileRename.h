#pragma once
#include <QString>

namespace platform {

// rename(2) that never replaces what stands at to: the kernel's no-replace
// rename, else (a file system that cannot refuse the replacement itself) a
// hard link and an unlink, else a check before the rename — the program is
// the only writer of its folders. Files and folders alike. Returns 0, or the
// errno of the failure (EEXIST when to is taken).
int renameNoReplace(const QString& from, const QString& to);

} // namespace platform
