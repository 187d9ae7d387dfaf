// The program started by root where another user could change what it would
// use refuses at once with one sentence and its code, and changes nothing
// there (the program folder, and the folder beside the programs where what
// ships with them lies); in a folder only root may write it goes on. A program folder
// reached through a link (moved to another disk and linked back) works as
// any other.
#include "Marlit2014U.h"
#include "StartUpSupport.h"

#include "FileModes.h"
#include "MessageService.h"
#include "ScriptedMain.h"
#include "ShownTexts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

TEST(RootRefusal, RootIsRefusedInAGroupsFolderAndWorksInItsOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Database/Ver10")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("INI")));
    ASSERT_TRUE(testsupport::setMode(folder.path(), 0755));

    ui::ScriptedMessages messages;
    EXPECT_FALSE(odmietnutRoota({folder.path()}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The office's folder: the group writes where the programs write.
    ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("INI")), 02770));
    EXPECT_TRUE(odmietnutRoota({folder.path()}));
    const QStringList boxes = testsupport::shownTexts(messages, QStringLiteral("ErrorBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Priečinok ") + folder.filePath(QStringLiteral("INI"))))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("ako člen skupiny"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("Kód riešenia:080"))) << boxes[0].toStdString();
}

// Root's program folder in a folder the group may write (a member could
// swap in a folder of his own meanwhile), with the runtime and temporary
// folders the group's too: the program's main refuses at once naming the
// folder above (code 080), and writes nothing anywhere another user may
// write, neither the lock nor Qt's runtime folder.
TEST(RootRefusal, RootsProgramFolderUnderAFolderTheGroupMayWriteIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const gid_t skupina = testsupport::unusedGid();
    QTemporaryDir top;
    const QString nad = top.filePath(QStringLiteral("nad"));
    const QString p = nad + QStringLiteral("/ucto");
    const QString spolocny = top.filePath(QStringLiteral("spolocny"));
    const QString domov = top.filePath(QStringLiteral("domov"));
    ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/INI")));
    ASSERT_TRUE(QDir().mkpath(spolocny));
    ASSERT_TRUE(QDir().mkpath(domov));
    for (const QString& f : {top.path(), p, p + QStringLiteral("/INI")})
        ASSERT_TRUE(testsupport::setMode(f, 0755));
    ASSERT_TRUE(testsupport::setMode(domov, 0700));
    for (const QString& f : {nad, spolocny}) {
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 0, skupina), 0);
        ASSERT_TRUE(testsupport::setMode(f, 02770));
    }
    const QStringList pred = testsupport::folderListing(nad);
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), spolocny);
    env.insert(QStringLiteral("TMPDIR"), spolocny);
    env.insert(QStringLiteral("HOME"), domov);

    const testsupport::ScriptedRun run = testsupport::runScriptedMain(QStringLiteral(MARLIT2014_SCRIPTED), p, {}, env);

    EXPECT_TRUE(run.ended) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
    const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
    EXPECT_TRUE(box.startsWith(QStringLiteral("Priečinok ") + nad + QStringLiteral(" na ceste k priečinku ") + p))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("môže meniť skupina"))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
    EXPECT_EQ(testsupport::folderListing(nad), pred);
    EXPECT_TRUE(QDir(spolocny).isEmpty());
}

namespace startup {

// The program's main started by root in root's own program folder (root's
// and closed to everyone else), with its users, an organisation and its
// year, where something the program would use is not root's alone: a folder
// the group may write, Database/ as a link to a folder the group may write,
// the settings file the group may write, the users database of a member.
// Each time one error box naming what was met, code 080, the program ends,
// and nothing changed in the folder nor where the link leads: every file's
// owner, mode and bytes are as before (a start that went on would open the
// databases and lock the organisation).
TEST_F(StartUpTest, TheProgramsMainStartedByRootChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const uid_t clen = testsupport::unusedUid();
    const gid_t skupina = testsupport::unusedGid();
    const QString p = folder.path();
    ASSERT_TRUE(testsupport::setMode(p, 0755));
    QTemporaryDir mimo; // where a link leads
    const QString ciel = mimo.filePath(QStringLiteral("Database"));
    // Returns what the refusal begins with.
    const struct {
        const char* nazov;
        std::function<QString()> priprav;
        const char* hovori;
    } pripady[] = {
        {"INI/ the group may write", [&] {
             EXPECT_EQ(::chown(QFile::encodeName(p + QStringLiteral("/INI")).constData(), 0, skupina), 0);
             EXPECT_TRUE(testsupport::setMode(p + QStringLiteral("/INI"), 02770));
             return QStringLiteral("Priečinok ") + p + QStringLiteral("/INI");
         }, "môže meniť skupina"},
        {"Database/ a link to a folder the group may write", [&] {
             EXPECT_TRUE(QDir().rename(p + QStringLiteral("/Database"), ciel));
             EXPECT_EQ(::chown(QFile::encodeName(ciel).constData(), 0, skupina), 0);
             EXPECT_TRUE(testsupport::setMode(ciel, 02770));
             EXPECT_TRUE(QFile::link(ciel, p + QStringLiteral("/Database")));
             return QStringLiteral("Priečinok ") + ciel + QStringLiteral(", kam vedie odkaz ") + p
                 + QStringLiteral("/Database,");
         }, "môže meniť skupina"},
        {"INI/DBConn.ini root:group 0660", [&] {
             const QString ini = p + QStringLiteral("/INI/DBConn.ini");
             EXPECT_EQ(::chown(QFile::encodeName(ini).constData(), 0, skupina), 0);
             EXPECT_TRUE(testsupport::setMode(ini, 0660));
             return QStringLiteral("Súbor ") + ini;
         }, "môže meniť skupina"},
        {"a member's DBUsers.add", [&] {
             const QString users = root() + QStringLiteral("/DBUsers/DBUsers.add");
             EXPECT_EQ(::chown(QFile::encodeName(users).constData(), clen, skupina), 0);
             return QStringLiteral("Súbor ") + users;
         }, "patrí používateľovi"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazov);
        QFile::remove(p + QStringLiteral("/Database"));
        for (const QString& f : {p + QStringLiteral("/Database"), p + QStringLiteral("/INI"), ciel})
            QDir(f).removeRecursively();
        QDir().mkpath(p + QStringLiteral("/INI"));
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
        storeConnectPath(masterPath(QStringLiteral("12345678")));
        const QString zaciatok = c.priprav();
        const QStringList pred = testsupport::folderListing(p);
        const QStringList predMimo = testsupport::folderListing(mimo.path());

        const testsupport::ScriptedRun run = testsupport::runScriptedMain(QStringLiteral(MARLIT2014_SCRIPTED), p);

        EXPECT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        // One box, the refusal, and nothing else shown.
        EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
        const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
        EXPECT_TRUE(box.startsWith(zaciatok)) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.hovori))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("ako člen skupiny"))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
        EXPECT_EQ(testsupport::folderListing(p), pred);
        EXPECT_EQ(testsupport::folderListing(mimo.path()), predMimo);
    }
}


// What ships with the programs lies beside them, apart from the program
// folder in an office: a folder there the group may write, or a member's
// file, is refused for root as in the program folder, with one box saying
// to install the programs again (080), and nothing in either folder
// changes.
TEST_F(StartUpTest, TheProgramsMainStartedByRootJudgesWhatShipsBesideIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const uid_t clen = testsupport::unusedUid();
    const gid_t skupina = testsupport::unusedGid();
    const QString p = folder.path();
    ASSERT_TRUE(testsupport::setMode(p, 0755));
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(QStringLiteral("12345678")));
    const struct {
        const char* nazov;
        std::function<QString(const QString& d)> priprav; // what the refusal begins with
        const char* hovori;
    } pripady[] = {
        {"a folder the group may write", [&](const QString& d) {
             QDir().mkpath(d + QStringLiteral("/DefReporty"));
             EXPECT_EQ(::chown(QFile::encodeName(d + QStringLiteral("/DefReporty")).constData(), 0, skupina), 0);
             EXPECT_TRUE(testsupport::setMode(d + QStringLiteral("/DefReporty"), 02775));
             return QStringLiteral("Priečinok ") + d + QStringLiteral("/DefReporty");
         }, "môže meniť skupina"},
        {"a member's catalogue", [&](const QString& d) {
             const QString csv = d + QStringLiteral("/CSV/ErroTextRiesenie.csv");
             EXPECT_EQ(::chown(QFile::encodeName(csv).constData(), clen, skupina), 0);
             return QStringLiteral("Súbor ") + csv;
         }, "patrí používateľovi"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazov);
        QTemporaryDir dodane;
        const QString d = dodane.path();
        ASSERT_TRUE(testsupport::setMode(d, 0755));
        ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/CSV")));
        ASSERT_TRUE(QFile::copy(p + QStringLiteral("/CSV/ErroTextRiesenie.csv"), d + QStringLiteral("/CSV/ErroTextRiesenie.csv")));
        const QString zaciatok = c.priprav(d);
        const QStringList pred = testsupport::folderListing(p) + testsupport::folderListing(d);

        const testsupport::ScriptedRun run =
            testsupport::runScriptedMain(QStringLiteral(MARLIT2014_SCRIPTED), p, d);

        EXPECT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_EQ(run.texts.size(), 1) << run.output.toStdString();
        const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
        EXPECT_TRUE(box.startsWith(zaciatok + QLatin1Char(' ') + QString::fromUtf8(c.hovori))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("vedľa programov v priečinku ") + d)) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("nainštalovať znova"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("ako člen skupiny"))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
        EXPECT_EQ(testsupport::folderListing(p) + testsupport::folderListing(d), pred);
    }
}

// MARLIT_HOME names a link to the folder, which lies where the group may
// write (the link is the administrator's): the first start makes the users,
// the organisation and its year there, and the next one signs in to them.
TEST_F(StartUpTest, AProgramFolderThroughALinkWorks)
{
    QDir(folder.filePath(QStringLiteral("INI"))).removeRecursively();
    QDir(folder.filePath(QStringLiteral("Database"))).removeRecursively();
    ASSERT_TRUE(testsupport::setMode(folder.path(), 02770));
    QTemporaryDir above;
    const QString link = above.filePath(QStringLiteral("ucto"));
    ASSERT_TRUE(QFile::link(folder.path(), link));
    const QByteArray previous = qgetenv("MARLIT_HOME");
    qputenv("MARLIT_HOME", QFile::encodeName(link));
    const testsupport::CurrentFolder cwd(link);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        Answers answers;
        if (first) {
            answers.newIco = QStringLiteral("12345678");
            answers.newName = QStringLiteral("Cez odkaz s.r.o.");
            answers.year = 2024;
        }
        script(answers);
        {
            TForm1 form;
            form.priSpusteniProgramu();
            EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
            EXPECT_TRUE(form.suDatabazyPripojene());
        }
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        messages.service().clearQueues();
        messages.service().clearShown();
    }
    EXPECT_TRUE(QFileInfo::exists(yearPath(QStringLiteral("12345678"), 2024)));
    qputenv("MARLIT_HOME", previous);
}

} // namespace startup
