#pragma once
#include <QSaveFile>
#include <QString>

namespace platform {

// Every whole file the program writes goes through this: written under a
// temporary name beside the target and renamed over it when complete, and
// given sharedFileMode (0660 less the umask) whether it is new or replaces
// another file. QSaveFile alone gives a new file 0666 less the umask and a
// replacing one the old file's mode, so that an export over a file readable
// by everyone would stay readable by everyone.
class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString& name, QObject* parent = nullptr);
    bool open(OpenMode mode) override;
};

// Copies the bytes of from into a new file at to, with sharedFileMode
// whatever from's mode is (QFile::copy would take from's). Written under a
// hidden temporary name beside to and renamed when complete, never over a
// file that stands at to. Throws InOutError naming both files.
void copyNewFile(const QString& from, const QString& to);

} // namespace platform
