#include "ProgramInfo.h"
#include "ProgramVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

QString givenProgramFolder(const QString& home)
{
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

struct Folders {
    QString real;
    QString given;
};

Folders findProgramFolder(const QString& home)
{
    Folders f;
    f.given = givenProgramFolder(home);
    // The administrator's: a link on the way is resolved here, once, so that
    // nothing below has to follow one.
    f.real = QFileInfo(f.given).canonicalFilePath();
    if (f.real.isEmpty())
        f.real = f.given;
    return f;
}

Folders programFolders()
{
    // Asked for at every settings or column-width read: the answer is kept
    // while the variable and the application stay what they were. A relative
    // home depends on the working folder and is worked out each time.
    const QString home = qEnvironmentVariable("MARLIT_HOME");
    if (!home.isEmpty() && !QDir::isAbsolutePath(home))
        return findProgramFolder(home);
    const bool withApp = QCoreApplication::instance() != nullptr;
    static std::mutex mutex;
    static bool known = false;
    static QString knownHome;
    static bool knownWithApp = false;
    static Folders folders;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!known || knownHome != home || knownWithApp != withApp) {
        folders = findProgramFolder(home);
        knownHome = home;
        knownWithApp = withApp;
        known = true;
    }
    return folders;
}

} // namespace

QString programFolder()
{
    return programFolders().real;
}

QString programFolderAsGiven()
{
    return programFolders().given;
}

namespace {

QString joined(const QString& folder, const QString& relative)
{
    // Absolute as QDir takes it here: from the root, or a resource.
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.startsWith(QLatin1Char(':')))
        return QDir(folder).filePath(relative);
    return folder.endsWith(QLatin1Char('/')) ? folder + relative : folder + QLatin1Char('/') + relative;
}

QString realFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : real;
}

std::mutex shippedMutex;
QString& shippedOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString programPath(const QString& relative)
{
    return joined(programFolder(), relative);
}

QString shippedFolder()
{
    {
        const std::lock_guard<std::mutex> lock(shippedMutex);
        if (!shippedOverride().isEmpty())
            return shippedOverride();
    }
    // Where the executable really is (the kernel resolved every link), not
    // where a launcher or MARLIT_HOME points: the folder never changes.
    static const QString folder = [] {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QString above = exe.section(QLatin1Char('/'), 0, -2);
        return above.isEmpty() ? QStringLiteral("/") : realFolder(above);
    }();
    return folder;
}

QString shippedPath(const QString& relative)
{
    return joined(shippedFolder(), relative);
}

namespace testing {

void setShippedFolder(const QString& folder)
{
    const QString real = folder.isEmpty() ? QString() : realFolder(folder);
    const std::lock_guard<std::mutex> lock(shippedMutex);
    shippedOverride() = real;
}

} // namespace testing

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

bool isBareFileName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace platform
