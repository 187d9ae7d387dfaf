/*
 * Gives a test its own program folder and points the process at it, through environment variables
 * and the shipped-folder setting. Each object notes the earlier state when made and restores it
 * when it goes, so nested ones must end in the reverse order of their making. The variables are
 * shared by the whole process and passed on to the programs it starts.
 */
#include "TempProgramFolder.h"
#include "ProgramInfo.h"
#include "TestShippedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <sys/stat.h>

#ifndef MARLIT_DIST_DIR
#error "MARLIT_DIST_DIR must name the dist/ folder of the sources"
#endif

namespace testsupport {

// qgetenv gives empty bytes both for an unset variable and for an empty one, so whether it was set
// is kept apart.
ShippedFolder::ShippedFolder(const QString& folder)
    : previous_(platform::shippedFolder()), previousVariable_(qgetenv(kShippedFolderVariable)),
      hadVariable_(qEnvironmentVariableIsSet(kShippedFolderVariable))
{
    // The setting serves this process, the variable the test programs started from it; both must
    // name the same folder.
    platform::testing::setShippedFolder(folder);
    qputenv(kShippedFolderVariable, QFile::encodeName(folder));
}

ShippedFolder::~ShippedFolder()
{
    platform::testing::setShippedFolder(previous_);
    if (hadVariable_)
        qputenv(kShippedFolderVariable, previousVariable_);
    else
        qunsetenv(kShippedFolderVariable);
}

TempProgramFolder::TempProgramFolder()
    : previousHome_(qgetenv("MARLIT_HOME")), hadHome_(qEnvironmentVariableIsSet("MARLIT_HOME"))
{
    // Checked before the environment is touched: a constructor that throws gets no destructor
    // call, so nothing would restore it.
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary program folder");
    QDir root(dir_.path());
    for (const char* sub : {"CSV", "INI", "Database"})
        root.mkpath(QString::fromLatin1(sub));
    // Shipped: closed to writes of the group and others whatever the test's
    // umask, as an installation leaves it (else the programs refuse it).
    const QDir csv(QStringLiteral(MARLIT_DIST_DIR "/CSV"));
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("CSV"))).constData(), 0755);
    // Only files directly in CSV are copied, not folders below it. The copy takes over the
    // source's permissions, hence the chmod after it.
    for (const QFileInfo& fi : csv.entryInfoList(QDir::Files)) {
        const QString copy = root.filePath(QStringLiteral("CSV/") + fi.fileName());
        QFile::copy(fi.absoluteFilePath(), copy);
        ::chmod(QFile::encodeName(copy).constData(), 0644);
    }
    qputenv("MARLIT_HOME", QFile::encodeName(dir_.path()));
    shipped_ = std::make_unique<ShippedFolder>(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // Undone in the reverse order of the constructor, while the folder still exists; dir_ removes
    // it after this body.
    shipped_.reset();
    if (hadHome_)
        qputenv("MARLIT_HOME", previousHome_);
    else
        qunsetenv("MARLIT_HOME");
}

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString file = filePath(relative);
    // Opening a file for writing does not create its folders, so a path such as "a/b/c.txt" needs
    // them made first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A short write counts as a failure too: 7 of 10 bytes taken throws just as a file that does
    // not open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + file).toStdString());
}

QByteArray TempProgramFolder::readFile(const QString& relative) const
{
    QFile f(filePath(relative));
    // A file that cannot be opened reads the same as an empty one; a test that must tell them
    // apart has to check for the file itself.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

CurrentFolder::CurrentFolder(const QString& folder)
    : previous_(QDir::currentPath())
{
    // On failure the current folder has not changed, so it does no harm that the destructor will
    // not run.
    if (!QDir::setCurrent(folder))
        throw std::runtime_error(("cannot enter " + folder).toStdString());
}

CurrentFolder::~CurrentFolder()
{
    QDir::setCurrent(previous_);
}

} // namespace testsupport
