#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_file;

namespace db {

// Reads the bytes of a file that a connection of this process may hold open,
// through SQLite's own file layer. POSIX record locks belong to the process:
// closing any descriptor of a file drops every lock the process holds on it.
// SQLite keeps the descriptors of a file it has locked until the last lock
// goes, so this reader's close leaves the locks of the process's connections
// in place, where a plain open and close of the file would drop them. The
// file is only read; nothing is made beside it.
class FileReader {
public:
    // Throws db::Error (SQLITE_CANTOPEN) when the file cannot be read.
    explicit FileReader(const QString& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    qint64 size() const;
    // Up to length bytes from offset; fewer at the end of the file. Throws
    // db::Error on a read error.
    QByteArray read(qint64 offset, qint64 length) const;
    // Writes the whole file to target, which must not exist yet (reached by
    // the file-access rule); the copy gets the shared mode of its folder and
    // is on the disk when this returns. Throws db::Error.
    void copyTo(const QString& target) const;

private:
    QString path_;
    sqlite3* db_ = nullptr;
    sqlite3_file* file_ = nullptr;
};

} // namespace db
