#include "SaveFile.h"

#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace platform {

SaveFile::SaveFile(const QString& name, QObject* parent) : QSaveFile(name, parent) {}

bool SaveFile::open(OpenMode mode)
{
    if (!QSaveFile::open(mode))
        return false;
    // The temporary file is ours, so this fails only where writing would too;
    // the file is then never put in place.
    if (const int err = setSharedFileMode(handle())) {
        cancelWriting();
        setErrorString(systemErrorText(err));
    }
    return true;
}

void copyNewFile(const QString& from, const QString& to)
{
    const auto failed = [&](const QString& why) {
        return InOutError(QStringLiteral("Súbor %1 sa nepodarilo skopírovať do %2: %3").arg(from, to, why));
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw failed(source.errorString());
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        throw failed(systemErrorText(EEXIST));

    const QString temporary =
        unusedPath(target.absolutePath(), QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp-"));
    QFile copy(temporary);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw failed(copy.errorString());
    try {
        if (const int err = setSharedFileMode(copy.handle()))
            throw failed(systemErrorText(err));
        while (!source.atEnd()) {
            const QByteArray block = source.read(256 * 1024);
            if (block.isEmpty() && source.error() != QFileDevice::NoError)
                throw failed(source.errorString());
            if (copy.write(block) != block.size())
                throw failed(copy.errorString());
        }
        if (!copy.flush())
            throw failed(copy.errorString());
        copy.close();
        if (const int err = renameNoReplace(temporary, to))
            throw failed(systemErrorText(err));
    } catch (...) {
        copy.close();
        QFile::remove(temporary);
        throw;
    }
}

} // namespace platform
