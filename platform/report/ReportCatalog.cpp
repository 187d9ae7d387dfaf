#include "ReportCatalog.h"

#include "FileAccess.h"
#include "FileOps.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace report {

QString catalogTemplateFile(const QString& catalogPath, const QString& key)
{
    if (!QFileInfo(catalogPath).isFile())
        throw CatalogError(QStringLiteral("Katalóg šablón %1 tlačovej zostavy „%2“ sa nenašiel.")
                               .arg(catalogPath, key));
    const ini::IniFile catalog(catalogPath);
    const QString value = catalog.readString(key, key).trimmed();
    if (value.isEmpty())
        throw CatalogError(QStringLiteral("Tlačová zostava „%1“ nemá šablónu v katalógu %2.")
                               .arg(key, catalogPath));
    if (!isBareFileName(value))
        throw CatalogError(QStringLiteral("Šablóna „%1“ tlačovej zostavy „%2“ nie je názov súboru (%3).")
                               .arg(value, key, catalogPath));
    return value;
}

QString workingTemplate(const QString& shippedDir, const QString& workDir, const QString& file)
{
    if (!isBareFileName(file))
        throw CatalogError(QStringLiteral("Šablóna „%1“ tlačovej zostavy nie je názov súboru.").arg(file));

    const QString working = QDir(workDir).filePath(file);
    const QFileInfo workingInfo(working);
    if (workingInfo.exists()) {
        if (!workingInfo.isFile())
            throw platform::InOutError(QStringLiteral("Šablóna %1 nie je súbor.").arg(working));
        return working;
    }

    const QString shipped = QDir(shippedDir).filePath(file);
    if (!QFileInfo(shipped).isFile())
        throw CatalogError(QStringLiteral("Šablóna %1 tlačovej zostavy sa nenašla v priečinku %2.")
                               .arg(file, shippedDir));

    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        throw platform::InOutError(QStringLiteral("Súbor sa nedá otvoriť na čítanie: %1 (%2)")
                                       .arg(shipped, source.errorString()));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw platform::InOutError(QStringLiteral("Súbor sa nedá prečítať: %1 (%2)")
                                       .arg(shipped, source.errorString()));

    if (platform::makeFolders(workDir) != 0)
        throw platform::InOutError(QStringLiteral("Priečinok sa nedá vytvoriť: %1").arg(workDir));

    // Written beside the target, then renamed; the rename refuses an existing
    // target, so a working copy made meanwhile is never replaced.
    QTemporaryFile temp(working + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw platform::InOutError(QStringLiteral("Súbor sa nedá otvoriť na zápis: %1 (%2)")
                                       .arg(working, temp.errorString()));
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        throw platform::InOutError(QStringLiteral("Zápis do súboru zlyhal: %1 (%2)")
                                       .arg(working, temp.errorString()));
    // QTemporaryFile makes it for the owner alone; a working copy is the
    // group's like everything else the program writes.
    if (const int err = platform::setSharedFileMode(temp.handle(), QFileInfo(working).absolutePath()))
        throw platform::InOutError(QStringLiteral("Zápis do súboru zlyhal: %1 (%2)")
                                       .arg(working, platform::systemErrorText(err)));
    temp.close();
    const QString tempName = temp.fileName();
    temp.setAutoRemove(false);
    if (!QFile::rename(tempName, working)) {
        QFile::remove(tempName);
        if (QFileInfo(working).isFile())
            return working;
        throw platform::InOutError(QStringLiteral("Zápis do súboru zlyhal: %1").arg(working));
    }
    return working;
}

} // namespace report
