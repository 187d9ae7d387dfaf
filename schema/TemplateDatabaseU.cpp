#include "TemplateDatabaseU.h"

#include "DbConnection.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "YearSchemaU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace templatedb {

namespace {

QString templateFile(const QString& folder, const QString& name)
{
    return platform::programPath(QDir(QDir(CGlobalVar::instance().getDbRootFoldername()).filePath(folder))
                                     .filePath(name + QStringLiteral(".add")));
}

// Brings what a -wal beside the file holds into the file itself.
void checkpoint(const QString& file)
{
    if (!QFileInfo::exists(file + QStringLiteral("-wal")))
        return;
    db::Connection conn(file, db::OpenMode::ReadWrite);
    conn.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace

QStringList yearTemplateNames()
{
    return {QStringLiteral("Default"), QStringLiteral("Default50417293"), QStringLiteral("Default61720548")};
}

QString templateFilePath(const QString& name)
{
    return templateFile(name, name);
}

QString yearTemplateFilePath()
{
    const CGlobalVar& g = CGlobalVar::instance();
    return platform::programPath(
        QDir(g.getDefaultDbFolderPath()).filePath(g.getDefaultDbName() + QStringLiteral(".add")));
}

QString masterTemplateFilePath()
{
    const CGlobalVar& g = CGlobalVar::instance();
    return templateFile(g.getMasterDefaultDbFolderName(), g.getMasterDefaultDbName());
}

QStringList ensureTemplateDatabases()
{
    QStringList made;
    for (const QString& name : yearTemplateNames()) {
        const QString path = templateFilePath(name);
        if (yearschema::createYearDatabase(path))
            made << path;
    }
    const QString master = masterTemplateFilePath();
    if (createMasterDatabase(master))
        made << master;
    return made;
}

bool copyTemplateDatabase(const QString& templateFile, const QString& targetFile)
{
    if (!QFileInfo::exists(templateFile))
        throw platform::InOutError(QStringLiteral("The template database does not exist: ") + templateFile);
    const QFileInfo target(targetFile);
    if (target.exists() || target.isSymLink())
        return false;
    checkpoint(templateFile);
    if (!QDir().mkpath(target.absolutePath()))
        throw platform::InOutError(QStringLiteral("Cannot create the folder ") + target.absolutePath());
    // Through a temporary name, so that a failed copy never leaves a file
    // that looks like a database.
    const QString partial = targetFile + QStringLiteral(".part");
    QFile::remove(partial);
    QFile source(templateFile);
    if (!source.copy(partial)) {
        QFile::remove(partial);
        throw platform::InOutError(QStringLiteral("Cannot copy ") + templateFile + QStringLiteral(": ")
                                   + source.errorString());
    }
    QFile copy(partial);
    if (!copy.rename(targetFile)) {
        copy.remove();
        if (QFileInfo::exists(targetFile))
            return false;
        throw platform::InOutError(QStringLiteral("Cannot create ") + targetFile + QStringLiteral(": ")
                                   + copy.errorString());
    }
    return true;
}

bool createYearDatabaseFromTemplate(const QString& targetFile)
{
    const QString source = yearTemplateFilePath();
    if (!QFileInfo::exists(source))
        yearschema::createYearDatabase(source);
    return copyTemplateDatabase(source, targetFile);
}

} // namespace templatedb
