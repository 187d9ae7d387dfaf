#pragma once
#include "PlatformErrors.h"

#include <QString>
#include <QStringList>

#include <functional>

// ZIP archives of a folder tree (libzip): backups of an organisation's data
// and the safety archives before a restore or an upgrade.
namespace zip {

// An archive could not be written, read or trusted. The message names the
// archive and, where one is to blame, the entry.
class Error : public platform::PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("EZipError"); }
};

// Told after each entry: its name as it stands in the archive and the whole
// job's progress in percent (0 to 100, by bytes; by entries when all are
// empty). Called on the job's own thread. packFolder tells it for files only,
// while the archive is being written; an exception thrown by it ends the job
// as any failure does and reaches the caller as it was thrown.
using Progress = std::function<void(const QString& entry, int percent)>;

// Packs every file below folder, sub-folders and hidden files included, into
// a new archive at archivePath. Entries are named by their path relative to
// folder with '/' ("12345678/Master/Master.add"); empty sub-folders are kept
// as folder entries. Zip64 is used when the sizes need it. An existing file
// at archivePath is refused, as is a link or any other non-regular file below
// folder. A failure removes what was written and throws Error. A comment
// that is not empty becomes the archive's comment (UTF-8, at most 65535
// bytes; a longer one is cut). The archive has platform::sharedFileMode from its
// first byte on.
void packFolder(const QString& folder, const QString& archivePath, const Progress& progress = {},
                const QString& comment = {});

// The archive's comment; empty when it has none. Throws Error when the file
// is no readable archive.
QString archiveComment(const QString& archivePath);

// The entry names in the archive's order. Throws Error when the file is no
// readable archive.
QStringList entryNames(const QString& archivePath);

// Reads every entry to its end and checks its size and CRC; throws Error
// naming the first entry that fails, or when the file is no readable
// archive. Nothing is written.
void verify(const QString& archivePath, const Progress& progress = {});

// Why an entry name may not be extracted below topFolder; empty when it may.
// Refused: an empty name, an absolute name ("/x"), a drive letter ("C:x"), a
// backslash anywhere, a "." or ".." segment, and, when topFolder is not
// empty, a name that is not topFolder itself or below it ("12345678/...").
QString unsafeEntryReason(const QString& name, const QString& topFolder);

// Extracts the archive into targetFolder, which must exist. Every entry is
// judged first (unsafeEntryReason, and an entry that is a link or any other
// non-regular file is refused too); one refused entry refuses the whole
// archive before anything is written. Each file is read to its end and
// checked against its CRC while it is written; nothing is ever written
// outside targetFolder, and no existing file is replaced. A failure throws
// Error; what was extracted before it stays in targetFolder, which the
// caller removes. Files get 0660 and folders 0770 less the umask, whatever
// the archive says.
void extract(const QString& archivePath, const QString& targetFolder, const QString& topFolder,
             const Progress& progress = {});

// Which part of publishFolder a progress report comes from.
enum class Phase { Pack, Verify };
using PhaseProgress = std::function<void(Phase phase, const QString& entry, int percent)>;

// Packs the contents of folder into targetFolder under the name given:
// written under a hidden temporary name there (".<name>.tmp-XXXXXX", the
// only file a packing makes, locked while it is in use), verified by reading
// every entry, flushed to the disk, then renamed to name without replacing an
// existing file ("…_2.zip", "…_3.zip", …), with platform::sharedFileMode.
// Returns the archive's path. A name with a folder part is refused. A failure
// throws and leaves neither the archive nor the temporary file. comment as
// packFolder. What packings killed midway left in targetFolder is removed
// first (removeLeftovers).
QString publishFolder(const QString& folder, const QString& targetFolder, const QString& name,
                      const PhaseProgress& progress = {}, const QString& comment = {});

// Removes from folder the temporary files of archives (".<name>.zip.tmp-…")
// that packings killed midway left there: those nobody holds locked and
// nobody has written for a minute. One a running packing uses stays.
void removeLeftovers(const QString& folder);

} // namespace zip
