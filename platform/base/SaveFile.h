#pragma once
#include "SafePath.h"

#include <QFile>
#include <QString>

namespace platform {

// Every whole file the program writes goes through this: written under a
// temporary name beside the target and renamed over it when complete, and
// given the shared mode of its folder (FileAccess) whether it is new or
// replaces another file. In a folder the group or others may write, the
// rename replaces what stands at the name: a symbolic link or one name of a
// file with several is replaced itself, and the file it led to is never
// written. A link in a folder only this user or root may write was put
// there by one of them: the file it leads to is the one replaced. An existing file this user may not
// write is replaced only in a group's folder (another member narrowed it);
// elsewhere it is refused, as a file its owner keeps read-only. The folder is
// reached by the rule of SafePath and held open from the first byte to the
// rename. The temporary file stays locked while it is written; one that a
// save killed midway left is removed by the next save of the same file.
//
// Used as QSaveFile: open(WriteOnly), write, then commit(); without commit
// (or after cancelWriting) nothing is put in place. fileName() is the target.
class SaveFile : public QFile {
public:
    explicit SaveFile(const QString& name, QObject* parent = nullptr);
    ~SaveFile() override;

    bool open(OpenMode mode) override;
    // Puts the file in place; false (errorString says why) leaves the old one.
    bool commit();
    void cancelWriting();
    QString fileName() const override;

    // The errno of the last failure of open or commit (0 when none): the
    // caller may turn it into FileAccess's cannotWriteText.
    int systemError() const { return error_; }

private:
    void close() override;
    bool fail(int err);
    void discard();

    QString target_;
    OpenFolder folder_;
    QByteArray name_;
    QByteArray temporary_;
    int lock_ = -1;
    int error_ = 0;
};

// Copies the bytes of from into a new file at to, with the shared mode of
// to's folder whatever from's mode is (QFile::copy would take from's).
// Written under a hidden temporary name beside to and renamed when
// complete (its bytes on the disk first), never over a file that stands at
// to. Throws InOutError naming both files.
void copyNewFile(const QString& from, const QString& to);
// The same from a file already open for reading at source (from names it in
// a failure), which stays open.
void copyNewFile(int source, const QString& from, const QString& to);
// The same, replacing what stands at to (a file, or a link or a second name
// itself; never a folder, EISDIR): the name takes only the file written, a
// temporary name another member swapped meanwhile is refused with
// cannotWriteText's sentence naming it and its code. from is read by the
// rule: a link or a second name there is refused the same way.
void copyOverFile(const QString& from, const QString& to);

} // namespace platform
