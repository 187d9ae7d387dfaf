#pragma once
#include <QString>

#include <optional>

#include <sys/types.h>
#include <time.h>

namespace platform {

// What tells one state of a regular file from another, read by one stat():
// a write changes its change time (which no one can set back) if nothing
// else. A file read once may be kept while its stamp stays the same.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const;
};

// Nothing when the path names no regular file.
std::optional<FileStamp> fileStamp(const QString& path);

} // namespace platform
