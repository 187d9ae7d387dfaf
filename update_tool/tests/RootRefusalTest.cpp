// The update tool's main started by root in root's own program folder where
// something it would use is not root's alone refuses at once with one
// sentence and its code, and changes nothing there nor where a link leads;
// the installation folder InstallPath.ini names and the folder beside the
// tool are judged as well when they are folders of their own.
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

// The program folder (InstallPath.ini), the installation folder it names and
// the folder beside the tool (the catalogue and the script) as three folders,
// the office's lay-out: each is judged for root. Where the installation or
// what lies beside the tool is not root's alone, one error box naming what
// was met, code 080, the tool ends, and no file of the three changed (a run
// that went on would archive and upgrade the organisation).
TEST(RootRefusal, TheUpdateToolsMainJudgesTheInstallationAndWhatShipsBesideIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const uid_t clen = testsupport::unusedUid();
    const gid_t skupina = testsupport::unusedGid();
    const auto dat = [](const QString& path, uid_t uid, gid_t gid, mode_t mode) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
        EXPECT_TRUE(testsupport::setMode(path, mode)) << path.toStdString();
    };
    const struct {
        const char* nazov;
        // install, shipped: returns what the refusal begins with
        std::function<QString(const QString& i, const QString& d)> priprav;
        const char* hovori;
        const char* rada; // what the sentence says to do
    } pripady[] = {
        {"the installation folder the group may write", [&](const QString& i, const QString&) {
             dat(i, 0, skupina, 02770);
             return QStringLiteral("Priečinok ") + i;
         }, "môže meniť skupina", "ako člen skupiny"},
        {"a member's master in the installation", [&](const QString& i, const QString&) {
             const QString master = i + QStringLiteral("/Database/Ver11/12345678/Master/Master.add");
             dat(master, clen, skupina, 0600);
             return QStringLiteral("Súbor ") + master;
         }, "patrí používateľovi", "ako člen skupiny"},
        {"a folder beside the tool the group may write", [&](const QString&, const QString& d) {
             QDir().mkpath(d + QStringLiteral("/Images"));
             dat(d + QStringLiteral("/Images"), 0, skupina, 02775);
             return QStringLiteral("Priečinok ") + d + QStringLiteral("/Images");
         }, "môže meniť skupina", "nainštalovať znova"},
        {"a member's script beside the tool", [&](const QString&, const QString& d) {
             dat(d + QStringLiteral("/SQL/sql1.sql"), clen, skupina, 0644);
             return QStringLiteral("Súbor ") + d + QStringLiteral("/SQL/sql1.sql");
         }, "patrí používateľovi", "nainštalovať znova"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazov);
        QTemporaryDir program, instalacia, dodane;
        const QString p = program.path();
        const QString i = instalacia.path();
        const QString d = dodane.path();
        for (const QString& f : {p, i, d})
            ASSERT_TRUE(testsupport::setMode(f, 0755));
        subor(p + QStringLiteral("/InstallPath.ini"), "[Path]\r\nValue=" + QFile::encodeName(i) + "\r\n", 0600);
        subor(i + QStringLiteral("/Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n", 0600);
        QDir().mkpath(i + QStringLiteral("/tempDir/UpdateDB"));
        const QString master = i + QStringLiteral("/Database/Ver11/12345678/Master/Master.add");
        ASSERT_TRUE(createMasterDatabase(master));
        {
            db::Connection m(master);
            m.exec(QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov) VALUES (1, '12345678', 'Firma')"));
            m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, 2024, 1)"));
        }
        subor(d + QStringLiteral("/CSV/ErroTextRiesenie.csv"), "Kod;Text\r\n1;Nesprávne zadaný údaj\r\n", 0644);
        subor(d + QStringLiteral("/SQL/sql1.sql"), "SELECT 1;\r\n", 0644);
        const QString zaciatok = c.priprav(i, d);
        QStringList pred;
        for (const QString& f : {p, i, d})
            pred << testsupport::folderListing(f);

        const testsupport::ScriptedRun run = testsupport::runScriptedMain(QStringLiteral(QUANDEL_SCRIPTED), p, d);

        EXPECT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
        const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
        EXPECT_TRUE(box.startsWith(zaciatok + QLatin1Char(' ') + QString::fromUtf8(c.hovori))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.rada))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
        QStringList po;
        for (const QString& f : {p, i, d})
            po << testsupport::folderListing(f);
        EXPECT_EQ(po, pred);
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
