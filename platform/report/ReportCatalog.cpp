#include "ReportCatalog.h"
#include "SafePath.h"
#include "SaveFile.h"

#include "FileAccess.h"
#include "FileOps.h"
#include "IniFile.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

// The value of key in the section of the same name, read as ini::IniFile
// reads one (the first section of the name; its first key of the name;
// the value whole after the first '=').
QString catalogValue(const QString& text, const QString& key)
{
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    bool inSection = false;
    for (const QString& line : platform::splitLines(text)) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            if (inSection)
                return QString();
            const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
            inSection = same((close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed(), key.trimmed());
            continue;
        }
        if (!inSection || t.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && same(line.left(eq).trimmed(), key.trimmed()))
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace

QString catalogTemplateFile(const QString& catalogPath, const QString& key)
{
    if (!QFileInfo(catalogPath).isFile())
        throw CatalogError(QStringLiteral("Katalóg šablón %1 tlačovej zostavy „%2“ sa nenašiel.")
                               .arg(catalogPath, key));
    // Shipped with the programs: read only as no other user could have
    // changed it.
    const QString value = catalogValue(platform::decodeText(platform::readShippedFile(catalogPath)), key).trimmed();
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
    // What stands at the working copy's name, judged by the file-access rule.
    const auto workingKind = [&working]() -> int {
        struct stat st {};
        const int err = platform::statPath(working, st);
        if (err != 0)
            return err;
        if (S_ISLNK(st.st_mode))
            return ELOOP;
        return S_ISREG(st.st_mode) ? 0 : EINVAL;
    };
    const auto refused = [&working](int err) {
        const QString text = platform::cannotWriteText(working, err);
        return platform::InOutError(text.isEmpty() ? QStringLiteral("Šablóna %1 nie je súbor.").arg(working) : text,
                                    text.isEmpty() ? QString() : platform::cannotWriteCode(err));
    };
    if (const int err = workingKind(); err != ENOENT) {
        if (err != 0)
            throw refused(err);
        return working;
    }

    const QString shipped = QDir(shippedDir).filePath(file);
    if (!QFileInfo(shipped).isFile())
        throw CatalogError(QStringLiteral("Šablóna %1 tlačovej zostavy sa nenašla v priečinku %2.")
                               .arg(file, shippedDir));
    // The shipped one only as no other user could have changed it (the
    // working copies are the group's to change); judged before anything is
    // made.
    const int source = platform::openShippedFile(shipped);
    if (source < 0)
        throw platform::InOutError(QStringLiteral("Šablóna %1 tlačovej zostavy sa nedá čítať: %2")
                                       .arg(shipped, platform::systemErrorText(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};

    if (platform::makeFolders(workDir) != 0)
        throw platform::InOutError(QStringLiteral("Priečinok sa nedá vytvoriť: %1").arg(workDir));

    // Written beside the target, then renamed, never over a file there: a
    // working copy made meanwhile is never replaced.
    try {
        platform::copyNewFile(source, shipped, working);
    } catch (const platform::InOutError&) {
        if (workingKind() == 0)
            return working;
        throw;
    }
    return working;
}

} // namespace report
