// The update tool's main started by root in root's own program folder where
// something it would use is not root's alone refuses at once with one
// sentence and its code, and changes nothing there nor where a link leads.
#include "DbConnection.h"
#include "FileModes.h"
#include "MasterSchemaU.h"
#include "ScriptedMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

void subor(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(testsupport::setMode(path, mode));
}

} // namespace

// An installation ready for the tool, in root's own folder, with Database/
// as a link to a folder the group may write (the tool would archive,
// upgrade, rewrite and make databases there), or with a database of a
// member: one error box naming it, code 080, the tool ends, and every file
// in the folder and where the link leads keeps its owner, mode and bytes (a
// run that went on would archive the organisation first).
TEST(RootRefusal, TheUpdateToolsMainStartedByRootChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const uid_t clen = testsupport::unusedUid();
    const gid_t skupina = testsupport::unusedGid();
    QTemporaryDir mimo;
    const struct {
        const char* nazov;
        std::function<QString(const QString& program)> priprav; // what the refusal begins with
        const char* hovori;
    } pripady[] = {
        {"Database/ a link to a folder the group may write", [&](const QString& p) {
             const QString ciel = mimo.filePath(QStringLiteral("Database"));
             EXPECT_TRUE(QDir().rename(p + QStringLiteral("/Database"), ciel));
             EXPECT_EQ(::chown(QFile::encodeName(ciel).constData(), 0, skupina), 0);
             EXPECT_TRUE(testsupport::setMode(ciel, 02770));
             EXPECT_TRUE(QFile::link(ciel, p + QStringLiteral("/Database")));
             return QStringLiteral("Priečinok ") + ciel + QStringLiteral(", kam vedie odkaz ") + p
                 + QStringLiteral("/Database,");
         }, "môže meniť skupina"},
        {"a member's master", [&](const QString& p) {
             const QString master = p + QStringLiteral("/Database/Ver11/12345678/Master/Master.add");
             EXPECT_EQ(::chown(QFile::encodeName(master).constData(), clen, skupina), 0);
             return QStringLiteral("Súbor ") + master;
         }, "patrí používateľovi"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazov);
        QTemporaryDir priecinok;
        const QString p = priecinok.path();
        ASSERT_TRUE(testsupport::setMode(p, 0755));
        subor(p + QStringLiteral("/InstallPath.ini"), "[Path]\r\nValue=" + QFile::encodeName(p) + "\r\n", 0600);
        subor(p + QStringLiteral("/Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n", 0600);
        QDir().mkpath(p + QStringLiteral("/tempDir/UpdateDB"));
        const QString master = p + QStringLiteral("/Database/Ver11/12345678/Master/Master.add");
        ASSERT_TRUE(createMasterDatabase(master));
        {
            db::Connection m(master);
            m.exec(QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov) VALUES (1, '12345678', 'Firma')"));
            m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, 2024, 1)"));
        }
        subor(p + QStringLiteral("/CSV/ErroTextRiesenie.csv"), "Kod;Text\r\n1;Nesprávne zadaný údaj\r\n", 0644);
        subor(p + QStringLiteral("/SQL/sql1.sql"), "SELECT 1;\r\n", 0644);
        QDir(mimo.filePath(QStringLiteral("Database"))).removeRecursively();
        const QString zaciatok = c.priprav(p);
        const QStringList pred = testsupport::folderListing(p);
        const QStringList predMimo = testsupport::folderListing(mimo.path());

        const testsupport::ScriptedRun run = testsupport::runScriptedMain(QStringLiteral(QUANDEL_SCRIPTED), p);

        EXPECT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        // One box, the refusal, and nothing else shown.
        EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
        const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
        EXPECT_TRUE(box.startsWith(zaciatok)) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.hovori))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
        EXPECT_EQ(testsupport::folderListing(p), pred);
        EXPECT_EQ(testsupport::folderListing(mimo.path()), predMimo);
    }
}

// Root's program folder, or the installation folder InstallPath.ini names,
// in a folder the group may write: the tool refuses at once naming that
// folder (code 080), and nothing changes in it.
TEST(RootRefusal, UnderAFolderTheGroupMayWriteTheUpdateToolIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const gid_t skupina = testsupport::unusedGid();
    for (const bool instalacia : {false, true}) {
        SCOPED_TRACE(instalacia ? "the installation folder" : "the program folder");
        QTemporaryDir top;
        const QString nad = top.filePath(QStringLiteral("nad"));
        const QString vonku = top.filePath(QStringLiteral("vonku"));
        const QString p = (instalacia ? vonku : nad) + QStringLiteral("/ucto");
        const QString install = (instalacia ? nad : vonku) + QStringLiteral("/ucto");
        ASSERT_TRUE(QDir().mkpath(p));
        ASSERT_TRUE(QDir().mkpath(install + QStringLiteral("/Database")));
        for (const QString& f : {top.path(), vonku, p, install, install + QStringLiteral("/Database")})
            ASSERT_TRUE(testsupport::setMode(f, 0755));
        ASSERT_EQ(::chown(QFile::encodeName(nad).constData(), 0, skupina), 0);
        ASSERT_TRUE(testsupport::setMode(nad, 02770));
        subor(p + QStringLiteral("/InstallPath.ini"), "[Path]\r\nValue=" + QFile::encodeName(install) + "\r\n", 0600);
        subor(install + QStringLiteral("/Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n", 0600);
        const QStringList pred = testsupport::folderListing(top.path());

        const testsupport::ScriptedRun run = testsupport::runScriptedMain(QStringLiteral(QUANDEL_SCRIPTED), p);

        EXPECT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
        const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
        EXPECT_TRUE(box.startsWith(QStringLiteral("Priečinok ") + nad + QStringLiteral(" na ceste k priečinku ")
                                   + (instalacia ? install : p)))
            << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
        EXPECT_EQ(testsupport::folderListing(top.path()), pred);
    }
}
