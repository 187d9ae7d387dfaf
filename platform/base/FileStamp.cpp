/*
 * Stamps a regular file reached by SafePath's rule, and compares stamps field by field, times to
 * the nanosecond.
 */
#include "FileStamp.h"

#include "SafePath.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

bool FileStamp::operator==(const FileStamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
           && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
           && changed.tv_nsec == o.changed.tv_nsec;
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st;
    // A link that statPath leaves unresolved (folder not trusted, or target missing) is not
    // S_ISREG, so it gives no stamp.
    if (statPath(path, st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

} // namespace platform
