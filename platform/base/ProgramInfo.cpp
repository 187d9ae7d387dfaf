#include "ProgramInfo.h"
#include "ProgramVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace platform {

QString programFolder()
{
    const QString home = qEnvironmentVariable("MARLIT_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString programPath(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

QString programVersion()
{
    return QStringLiteral(MARLIT_VERSION_STRING);
}

QString osUserName()
{
    QString name;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name.left(80);
}

} // namespace platform
