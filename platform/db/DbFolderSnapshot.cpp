#include "DbFolderSnapshot.h"

#include "DbError.h"
#include "DbFileReader.h"
#include "DbSnapshot.h"
#include "FileAccess.h"
#include "PlatformErrors.h"
#include "SaveFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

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

void copyFolderWithSnapshots(const QString& source, const QString& targetParent,
                             const FolderSnapshotOptions& options)
{
    const QDir zdroj(source);
    if (!zdroj.exists())
        throw platform::InOutError(QStringLiteral("Priečinok organizácie %1 neexistuje").arg(source));
    const QDir ciel(QDir(targetParent).filePath(zdroj.dirName()));
    if (platform::makeFolders(ciel.path()) != 0)
        throw platform::InOutError(QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť").arg(ciel.path()));

    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        const QFileInfo fi = it.fileInfo();
        const QString relativna = zdroj.relativeFilePath(cesta);
        const QString cielova = ciel.filePath(relativna);
        // What a link points to would be missing from the copy (and an
        // archive with links is never restored): refused, not skipped.
        if (fi.isSymLink() || (!fi.isDir() && !fi.isFile()))
            throw platform::InOutError(
                QStringLiteral("V priečinku organizácie je odkaz alebo špeciálny súbor %1; záloha by nebola úplná")
                    .arg(cesta));
        if (options.include && !options.include(relativna, fi.isDir()))
            continue;
        if (fi.isDir()) {
            if (platform::makeFolders(cielova) != 0)
                throw platform::InOutError(QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť").arg(cielova));
            continue;
        }
        if (isCompanion(fi.fileName()))
            continue;
        platform::makeFolders(QFileInfo(cielova).absolutePath());
        if (options.isDatabase && options.isDatabase(relativna)) {
            try {
                snapshotDatabase(cesta, cielova, options.quickCheck);
                continue;
            } catch (const Error& e) {
                const int code = e.primaryCode();
                if (!options.unsoundDatabase || (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
                    || !options.unsoundDatabase(relativna, e))
                    throw;
            }
            // Byte for byte, with what SQLite would need to read it. The file
            // itself is read through SQLite: a connection of this process may
            // hold it open (SQLite locks no -wal or -journal).
            for (const char* suffix : {"-wal", "-journal"}) {
                const QString companion = cesta + QLatin1String(suffix);
                if (QFileInfo(companion).isFile())
                    copyPlain(companion, cielova + QLatin1String(suffix));
            }
            FileReader(cesta).copyTo(cielova);
            continue;
        }
        copyPlain(cesta, cielova);
    }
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
