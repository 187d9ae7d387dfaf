#include "DbFolderSnapshot.h"

#include "DbError.h"
#include "DbFileReader.h"
#include "DbSnapshot.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace db {

namespace {

bool isCompanion(const QString& name)
{
    for (const char* suffix : {".add-wal", ".add-shm", ".add-journal"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// A copy never takes the source's mode: it holds books like the rest.
void copyPlain(const QString& from, const QString& to)
{
    platform::copyNewFile(from, to);
}

} // namespace

void copyFolderWithSnapshots(const QString& source, const QString& targetParent, const IsDatabaseFile& isDatabase)
{
    FolderSnapshotOptions options;
    options.isDatabase = isDatabase;
    copyFolderWithSnapshots(source, targetParent, options);
}

namespace {

// A link, a second name or a folder swapped on the way, met while the copy
// reads: the rule's sentence with its code, naming what was met.
[[noreturn]] void refused(const QString& path, int err)
{
    throw platform::InOutError(platform::cannotWriteText(path, err), platform::cannotWriteCode(err));
}

// A link in the folder copied: what it points to would be missing from the
// copy (and an archive with links is never restored). Where others may
// write the folder, the rule's own sentence; in a folder of this user alone
// the link is this user's or root's, to be removed all the same.
[[noreturn]] void linkInCopy(const platform::OpenFolder& folder, const QString& path)
{
    if (!folder.trusted())
        refused(path, ELOOP);
    throw platform::InOutError(
        QStringLiteral("V priečinku organizácie je odkaz %1 na iné miesto: záloha by bez toho, na čo vedie, nebola "
                       "úplná, a program cez odkaz nezálohuje. Odstráňte odkaz z priečinka organizácie, potom to "
                       "skúste znova.")
            .arg(QDir::toNativeSeparators(path)),
        platform::cannotWriteCode(ELOOP));
}

// Runs a read of path by the rule; a refusal the rule met on its way (a
// name swapped for a link meanwhile) comes out as its sentence.
template <typename Read>
void readByRule(Read&& read)
{
    try {
        read();
    } catch (const Error& e) {
        if (e.refusedErrno() != 0)
            refused(e.refusedFile(), e.refusedErrno());
        throw;
    } catch (const platform::InOutError& e) {
        const platform::PathRefusal refusal = platform::lastRefusal();
        if (!platform::isRefusal(e) && refusal.err != 0)
            refused(refusal.path, refusal.err);
        throw;
    }
}

// A folder of the copy that cannot be made: a link or a second name met on
// the way is the rule's sentence naming it.
[[noreturn]] void cannotMake(const QString& folder, int err)
{
    platform::throwFileError(platform::refusedPath(folder), err,
                             QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť: %2.")
                                 .arg(QDir::toNativeSeparators(folder), platform::systemErrorText(err)));
}

struct Copy {
    const FolderSnapshotOptions& options;
    QDir target;
};

void copyTree(const Copy& copy, const platform::OpenFolder& folder, const QString& relativeFolder)
{
    std::vector<QByteArray> names;
    if (const int err = platform::listFolder(folder, names))
        throw platform::InOutError(QStringLiteral("Priečinok %1 sa nedá čítať: %2")
                                       .arg(QDir::toNativeSeparators(folder.path()), platform::systemErrorText(err)));
    for (const QByteArray& n : names) {
        const QString name = QFile::decodeName(n);
        const QString cesta = folder.path() + QLatin1Char('/') + name;
        const QString relativna = relativeFolder.isEmpty() ? name : relativeFolder + QLatin1Char('/') + name;
        const QString cielova = copy.target.filePath(relativna);
        struct stat st {};
        if (::fstatat(folder.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue; // gone meanwhile
            throw platform::InOutError(QStringLiteral("Súbor %1 sa nedá čítať: %2")
                                           .arg(QDir::toNativeSeparators(cesta), platform::systemErrorText(errno)));
        }
        if (S_ISLNK(st.st_mode))
            linkInCopy(folder, cesta);
        const bool isDir = S_ISDIR(st.st_mode);
        if (!isDir && !S_ISREG(st.st_mode))
            throw platform::InOutError(
                QStringLiteral("V priečinku organizácie je špeciálny súbor %1; záloha by nebola úplná").arg(cesta));
        // A second name of a file in a folder others may write could be
        // another's file.
        if (!isDir && st.st_nlink > 1 && !folder.trusted())
            refused(cesta, EMLINK);
        const bool included = !copy.options.include || copy.options.include(relativna, isDir);
        if (isDir) {
            platform::OpenFolder sub;
            if (const int err = sub.openIn(folder, n)) {
                if (err == ELOOP || err == EMLINK)
                    refused(platform::refusedPath(cesta), err);
                if (err == ENOENT)
                    continue;
                throw platform::InOutError(QStringLiteral("Priečinok %1 sa nedá čítať: %2")
                                               .arg(QDir::toNativeSeparators(cesta), platform::systemErrorText(err)));
            }
            if (included)
                if (const int err = platform::makeFolders(cielova))
                    cannotMake(cielova, err);
            copyTree(copy, sub, relativna);
            continue;
        }
        if (!included || isCompanion(name))
            continue;
        platform::makeFolders(QFileInfo(cielova).absolutePath());
        if (copy.options.isDatabase && copy.options.isDatabase(relativna)) {
            try {
                readByRule([&] { snapshotDatabase(cesta, cielova, copy.options.quickCheck); });
                continue;
            } catch (const Error& e) {
                const int code = e.primaryCode();
                if (!copy.options.unsoundDatabase || (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
                    || !copy.options.unsoundDatabase(relativna, e))
                    throw;
            }
            // Byte for byte, with what SQLite would need to read it. The file
            // itself is read through SQLite: a connection of this process may
            // hold it open (SQLite locks no -wal or -journal).
            for (const char* suffix : {"-wal", "-journal"}) {
                const QString companion = cesta + QLatin1String(suffix);
                struct stat cst {};
                if (::fstatat(folder.fd(), QFile::encodeName(name + QLatin1String(suffix)).constData(), &cst,
                              AT_SYMLINK_NOFOLLOW)
                        == 0
                    && S_ISREG(cst.st_mode))
                    readByRule([&] { copyPlain(companion, cielova + QLatin1String(suffix)); });
            }
            readByRule([&] { FileReader(cesta).copyTo(cielova); });
            continue;
        }
        readByRule([&] { copyPlain(cesta, cielova); });
    }
}

} // namespace

void copyFolderWithSnapshots(const QString& source, const QString& targetParent,
                             const FolderSnapshotOptions& options)
{
    // The tree is read through descriptors of its folders, never by a path
    // checked before: a folder swapped for a link meanwhile is refused.
    platform::OpenFolder zdroj;
    if (const int err = zdroj.open(source)) {
        if (err == ELOOP || err == EMLINK)
            refused(platform::refusedPath(source), err);
        throw platform::InOutError(QStringLiteral("Priečinok organizácie %1 neexistuje").arg(source));
    }
    const QDir ciel(QDir(targetParent).filePath(QFileInfo(QDir::cleanPath(source)).fileName()));
    if (const int err = platform::makeFolders(ciel.path()))
        cannotMake(ciel.path(), err);
    copyTree(Copy{options, ciel}, zdroj, QString());
}

bool hasDatabaseHeader(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    static const QByteArray magic("SQLite format 3", 16);
    try {
        return FileReader(path).read(0, magic.size()) == magic;
    } catch (const Error&) {
        return false;
    }
}

} // namespace db
