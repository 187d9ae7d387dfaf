// One program folder shared by the members of an office's group, laid out
// by the README's own set-up: each member's turn is a copy of the program
// of its own, run under another user ID and umask, and after every turn
// whatever the programs made or rewrote in the folder is the group's, so
// that the next member signs in, opens, saves, restores and upgrades; what
// the programs run stays root's, beside them, and nothing a member puts in
// the program folder in its place is used.
#include "MainWindowSupport.h"
#include "StartUpSupport.h"

#include "ArchivaciaU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ElectricSignU.h"
#include "ErrorTextU.h"
#include "FileAccess.h"
#include "FileModes.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "OsUser.h"
#include "QuandelDataModules.h"
#include "QuandelGlobalVarU.h"
#include "ShownTexts.h"
#include "TestShippedFolder.h"
#include "TlacFormulara.h"
#include "UpdateU.h"
#include "UzavierkaKroky.h"
#include "VykazFormular.h"
#include "WaitLimit.h"
#include "ZakladneNastaveniaU.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using mainwindow::TestKrokyUzavierky;

namespace {

const QString kIco = QStringLiteral("12345678");
// The size of the signature a member scans.
const QSize kPodpis(250, 140);
// The line a member's turn ends with when every step of it went through.
const QByteArray kHotovo = "KANCELARIA: ťah hotový";
// What a member writes into files of his own that stand where the programs'
// shipped ones would lie in the program folder.
const char kPodstrcene[] = "podstrčený";

// "Základné nastavenia" as a user saves them: the organisation's record made
// complete where the first start left it short, a street of this process's
// own (so that there is always a change), December opened, "Uložiť".
int ulozitNastavenia(QDialog& dialog)
{
    auto& d = dynamic_cast<TFZakladneNastavenia&>(dialog);
    d.Edit_Ulica->setText(QStringLiteral("Hlavná %1").arg(::getpid()));
    startup::doplnitZaznamOrganizacie(d);
    d.ComboBox_Mesiac->setCurrentIndex(11);
    d.Timer_ZmenaTimer();
    d.BitBtn_Ulozit->click();
    return d.result();
}

// ---- one member's turn, a program of its own ---------------------------------

// The steps named in KANCELARIA_KROKY, in order, in the program folder that
// MARLIT_HOME names, as the member this process runs as. Run by the tests
// below through Kancelaria::tah, never on its own.
class KancelariaTah : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the program's main does first.
        platform::restrictFileAccess();
        cwd = std::make_unique<testsupport::CurrentFolder>(programFolder());
        freeProgramSingletons();
        createProgramSingletons();
        TProgressCreateNewDB::setMasterStepPause(0);
        TFArchivacia::setOneskorenie(0);
    }

    void TearDown() override
    {
        form.reset();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        freeProgramSingletons();
        cwd.reset();
    }

    static QString programFolder() { return qEnvironmentVariable("MARLIT_HOME"); }

    // What went wrong on the screen: error boxes, errors and warnings.
    QStringList chyby() const
    {
        QStringList out;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String("ErrorBox") || m.kind == QLatin1String("error")
                || m.kind == QLatin1String("warning"))
                out << m.kind + QStringLiteral(": ") + m.text;
        return out;
    }

    // The start-up with its dialogs answered: the first start makes the
    // users database, the organisation and its first year.
    void spustit(const startup::Answers& answers)
    {
        for (int i = 0; i < 30; ++i)
            messages.service().pushDialogHandler([answers](QDialog& d) { return answers.handle(d); });
        form = std::make_unique<TForm1>();
        form->priSpusteniProgramu();
        messages.service().clearQueues();
        ASSERT_TRUE(form->suDatabazyPripojene());
    }

    // "Základné nastavenia": the record made complete and December opened,
    // saved with "Uložiť".
    void ulozit()
    {
        bool ulozene = false;
        messages.service().pushDialogHandler([&ulozene](QDialog& dialog) {
            const int vysledok = ulozitNastavenia(dialog);
            ulozene = dynamic_cast<TFZakladneNastavenia&>(dialog).isSaved();
            return vysledok;
        });
        form->otvoritZakladneNastavenia();
        EXPECT_TRUE(ulozene);
        EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), 12);
    }

    // The balance sheet filled and closed: its rows file written anew.
    void suvaha()
    {
        bool otvorena = false;
        messages.service().pushDialogHandler([&otvorena](QDialog& d) {
            otvorena = d.objectName() == QLatin1String("TFSuvaha2015");
            d.show();
            QCoreApplication::processEvents();
            d.done(QDialog::Rejected);
            return d.result();
        });
        form->openSuvaha();
        messages.service().clearQueues();
        EXPECT_TRUE(otvorena);
        const QString subor = QStringLiteral("INI/Suvaha%1%2.ini").arg(kIco).arg(CGlobalVar::instance().getUctovanyRok());
        EXPECT_TRUE(QFileInfo::exists(QDir(programFolder()).filePath(subor))) << subor.toStdString();
    }

    // A backup into Zalohy of the program folder; the archive's path.
    QString zalohovat()
    {
        const QString ciel = QDir(programFolder()).filePath(QStringLiteral("Zalohy"));
        messages.service().pushDialogHandler([ciel](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            dialog.setDirectory(ciel);
            dialog.selectFile(ciel);
            return int(QDialog::Accepted);
        });
        QString archiv;
        EXPECT_TRUE(form->archivacia(&archiv));
        return archiv;
    }

    // The year closing into the next year's database, the steps that ask
    // the user passed.
    void uzavriet()
    {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        TestKrokyUzavierky kroky;
        kroky.okno = form.get();
        kroky.registrovat();
        form->Uzvierka1Click();
        EXPECT_EQ(CGlobalVar::instance().getUctovanyRokByInteger(), rok + 1);
        EXPECT_TRUE(form->suDatabazyPripojene());
    }

    // The README's lines that make the program folder ready for the update
    // tool, run by this member in the program folder.
    void pripravitAktualizaciu()
    {
        const QString riadky = testsupport::readmeBlock(QStringLiteral(MARLIT_SOURCE_DIR "/README.md"),
                                                        QStringLiteral("## The database update tool"));
        ASSERT_FALSE(riadky.isEmpty());
        QString vystup;
        EXPECT_TRUE(testsupport::runShell(riadky, programFolder(), &vystup)) << vystup.toStdString();
    }

    // The update tool run by this member, as the README has it.
    void aktualizovat()
    {
        form.reset();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        quandel::CGlobalVar::instance().reset();
        {
            TDMMaster master;
            TDMDefault defaultDb;
            TFUpdate nastroj(master, defaultDb);
            TDM_DefalultDBReindex reindex;
            nastroj.start(reindex);
            nastroj.pockatNaWorker();
        }
        EXPECT_EQ(ini::IniFile(QDir(programFolder()).filePath(QStringLiteral("tempDir/UpdateDB/InstallPath.ini")))
                      .readString(QStringLiteral("InstallResult"), QStringLiteral("Value")),
                  QStringLiteral("True"));
        EXPECT_EQ(QDir(QDir(programFolder()).filePath(QStringLiteral("ZalohaPriInstall"))).entryList(QDir::Files).size(),
                  1);
        quandel::CGlobalVar::instance().reset();
    }

    // "Nastaviť elektronický podpis": a scan in the member's home chosen
    // with "Načítať" and saved with "Uložiť".
    void podpis()
    {
        const QString sken = QDir::home().filePath(QStringLiteral("podpis.bmp"));
        QImage obraz(kPodpis, QImage::Format_RGB32);
        obraz.fill(Qt::blue);
        ASSERT_TRUE(obraz.save(sken, "BMP"));
        TFElectricSign dialog;
        messages.service().pushDialogHandler([sken](QDialog& d) {
            dynamic_cast<QFileDialog&>(d).selectFile(sken);
            return int(QDialog::Accepted);
        });
        dialog.BitBtn_Nacitat->click();
        dialog.BitBtn_Ulozit->click();
        EXPECT_TRUE(dialog.isSaved());
    }

    // The signature another member saved, shown by this member's dialog.
    void podpisCitanie()
    {
        TFElectricSign dialog;
        EXPECT_EQ(dialog.picture().size(), kPodpis);
        EXPECT_FALSE(dialog.picture().isNull());
    }

    // A link another member put in the signature's place: the dialog names
    // it with the rule's code and shows nothing through it.
    void podpisOdmietnuty()
    {
        {
            TFElectricSign dialog;
            EXPECT_TRUE(dialog.picture().isNull());
        }
        const QString ulozeny = QDir(TFElectricSign::electricSignFolder())
                                    .filePath(TFElectricSign::electricSignFileName(kIco, QStringLiteral("a.bmp")));
        const QStringList boxy = testsupport::shownTexts(messages, QStringLiteral("ErrorBox"));
        ASSERT_EQ(boxy.size(), 1) << boxy.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxy[0].startsWith(QDir::toNativeSeparators(ulozeny) + QStringLiteral(" je odkaz na iné miesto.")))
            << boxy[0].toStdString();
        EXPECT_TRUE(boxy[0].endsWith(QStringLiteral("Kód riešenia:078"))) << boxy[0].toStdString();
        messages.service().clearShown();
    }

    // The error catalogue beside the programs, whatever lies in the program
    // folder.
    void katalog()
    {
        const QString text = CErrorText::instance().getErrorMsg(58);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QString::fromUtf8(kPodstrcene))) << text.toStdString();
    }

    // A print's template: its working copy made from the one beside the
    // programs.
    void tlac()
    {
        const QString sablona = tlac::sablonaFormulara(QStringLiteral("uctovaOsova"), QString());
        EXPECT_EQ(sablona, QDir(programFolder()).filePath(QStringLiteral("Reporty/uctovaOsova.xml")));
        QFile kopia(sablona);
        QFile dodana(platform::shippedPath(QStringLiteral("DefReporty/uctovaOsova.xml")));
        ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
        ASSERT_TRUE(dodana.open(QIODevice::ReadOnly));
        EXPECT_EQ(kopia.readAll(), dodana.readAll());
    }

    void obnovit(const QString& archiv)
    {
        messages.service().pushDialogHandler([archiv](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            dialog.setDirectory(QFileInfo(archiv).absolutePath());
            dialog.selectFile(archiv);
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(form->obnovaUdajov());
        EXPECT_TRUE(form->suDatabazyPripojene());
    }

    std::unique_ptr<testsupport::CurrentFolder> cwd;
    ui::ScriptedMessages messages;
    std::unique_ptr<TForm1> form;
};

TEST_F(KancelariaTah, DISABLED_Kroky)
{
    const QStringList kroky = qEnvironmentVariable("KANCELARIA_KROKY").split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_FALSE(kroky.isEmpty());
    QString archiv = qEnvironmentVariable("KANCELARIA_ARCHIV");
    for (const QString& krok : kroky) {
        SCOPED_TRACE(krok.toStdString());
        messages.service().clearShown();
        if (krok == QLatin1String("zalozenie")) {
            startup::Answers answers;
            answers.newIco = kIco;
            answers.newName = QStringLiteral("Kancelária s.r.o.");
            spustit(answers);
        } else if (krok == QLatin1String("prihlasenie")) {
            spustit(startup::Answers{});
        } else if (krok == QLatin1String("ulozenie")) {
            ulozit();
        } else if (krok == QLatin1String("suvaha")) {
            suvaha();
        } else if (krok == QLatin1String("zaloha")) {
            const QString vlastny = zalohovat();
            // A restore later in this turn takes this one when none is named.
            if (archiv.isEmpty())
                archiv = vlastny;
        } else if (krok == QLatin1String("uzavierka")) {
            uzavriet();
        } else if (krok == QLatin1String("obnova")) {
            ASSERT_FALSE(archiv.isEmpty());
            obnovit(archiv);
        } else if (krok == QLatin1String("priprava")) {
            pripravitAktualizaciu();
        } else if (krok == QLatin1String("aktualizacia")) {
            aktualizovat();
        } else if (krok == QLatin1String("podpis")) {
            podpis();
        } else if (krok == QLatin1String("podpisCitanie")) {
            podpisCitanie();
        } else if (krok == QLatin1String("podpisOdmietnuty")) {
            podpisOdmietnuty();
        } else if (krok == QLatin1String("katalog")) {
            katalog();
        } else if (krok == QLatin1String("tlac")) {
            tlac();
        } else {
            FAIL() << "no such step";
        }
        EXPECT_TRUE(chyby().isEmpty()) << chyby().join(QLatin1Char('\n')).toStdString();
        if (HasFailure())
            return;
    }
    std::printf("%s\n", kHotovo.constData());
    std::fflush(stdout);
}

// ---- the members ---------------------------------------------------------------

// One member of the office's group: a user ID of nobody on this machine,
// a umask, and a home folder of its own.
struct Clen {
    uid_t uid = 0;
    mode_t umask = 022;
    std::unique_ptr<QTemporaryDir> domov;
};

class Kancelaria : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the members' turns switch user IDs: root only";
        skupina = testsupport::unusedGid();
        novaInstalacia();
    }

    // An empty program folder (the members' programs make everything in
    // it); what ships with the programs goes beside them.
    void novaInstalacia()
    {
        folder.reset();
        folder = std::make_unique<testsupport::TempProgramFolder>();
        for (const char* f : {"INI", "Database", "CSV"})
            QDir(folder->filePath(QString::fromLatin1(f))).removeRecursively();
        mimo = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(QDir().mkpath(mimo->filePath(QStringLiteral("bin"))));
        // The members reach the programs' folder, as /opt on a machine.
        ASSERT_TRUE(QDir().mkpath(mimo->filePath(QStringLiteral("opt"))));
        for (const char* f : {"", "opt"})
            ASSERT_EQ(::chmod(QFile::encodeName(mimo->filePath(QString::fromLatin1(f))).constData(), 0755), 0);
        office.programs = mimo->filePath(QStringLiteral("opt/marlit"));
        office.programFolder = folder->path();
        office.launcher = mimo->filePath(QStringLiteral("bin/marlit"));
    }

    // The administrator's set-up of the README, as it stands there; then the
    // folder the members keep their backups in, the group's.
    void zdielat()
    {
        QString preco;
        ASSERT_TRUE(testsupport::layOutOffice(QStringLiteral(MARLIT_SOURCE_DIR "/README.md"),
                                              QStringLiteral(MARLIT_BIN_DIR), office, skupina, &preco))
            << preco.toStdString();
        const QByteArray zalohy = QFile::encodeName(folder->filePath(QStringLiteral("Zalohy")));
        ASSERT_EQ(::mkdir(zalohy.constData(), 0700), 0);
        ASSERT_EQ(::chown(zalohy.constData(), 0, skupina), 0);
        ASSERT_EQ(::chmod(zalohy.constData(), 02770), 0);
    }

    Clen clen(uid_t after, mode_t umask)
    {
        Clen c;
        c.uid = testsupport::unusedUid(after);
        c.umask = umask;
        c.domov = std::make_unique<QTemporaryDir>();
        const QByteArray domov = QFile::encodeName(c.domov->path());
        EXPECT_EQ(::chown(domov.constData(), c.uid, skupina), 0);
        EXPECT_EQ(::chmod(domov.constData(), 0700), 0);
        return c;
    }

    // A member's turn: this test program run again as that member, with its
    // group and umask, doing the steps named; archiv is the backup its
    // restore takes. Returns the archives the turn added to Zalohy.
    QStringList tah(const Clen& c, const QStringList& kroky, const QString& archiv = QString())
    {
        const QDir zalohy(folder->filePath(QStringLiteral("Zalohy")));
        const QStringList pred = zalohy.entryList(QDir::Files, QDir::Name);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARLIT_HOME"), folder->path());
        // What ships lies beside the programs the README installed.
        env.insert(QString::fromLatin1(testsupport::kShippedFolderVariable), office.programs);
        env.insert(QStringLiteral("HOME"), c.domov->path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.domov->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KANCELARIA_KROKY"), kroky.join(QLatin1Char(',')));
        env.insert(QStringLiteral("KANCELARIA_ARCHIV"), archiv);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        const uid_t uid = c.uid;
        const gid_t gid = skupina;
        const mode_t mask = c.umask;
        program.setChildProcessModifier([uid, gid, mask] {
            if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(125);
            ::umask(mask);
        });
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=KancelariaTah.DISABLED_Kroky"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        const bool skoncil = program.waitForFinished(testsupport::kWaitLimitMs);
        const QByteArray vystup = program.readAll();
        EXPECT_TRUE(skoncil && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0
                    && vystup.contains(kHotovo))
            << "member " << c.uid << " umask " << QStringLiteral("%1").arg(c.umask, 3, 8, QLatin1Char('0')).toStdString()
            << ", "
            << kroky.join(QLatin1Char(',')).toStdString() << ":\n"
            << vystup.toStdString();

        QStringList nove = zalohy.entryList(QDir::Files, QDir::Name);
        nove.removeIf([&pred](const QString& n) { return pred.contains(n); });
        for (QString& n : nove)
            n = zalohy.filePath(n);
        return nove;
    }

    // The owner of a file in the folder; -1 when it is not there.
    uid_t vlastnik(const QString& relative) const
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(folder->filePath(relative)).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
    }

    // Everything in the folder is the group's: files 0660, folders 2770 (what
    // ships with the programs lies beside them). The folders named in
    // vlastne are a member's own, left out with their content.
    void vsetkoSkupiny(const char* poKom, const QStringList& vlastne = {})
    {
        const QStringList ine = testsupport::notTheGroups(folder->path(), skupina, [&vlastne](const QString& relative) {
            return vlastne.contains(relative.section(QLatin1Char('/'), 0, 0));
        });
        EXPECT_TRUE(ine.isEmpty()) << "after " << poKom << ":\n" << ine.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<testsupport::TempProgramFolder> folder;
    std::unique_ptr<QTemporaryDir> mimo; // the programs and the launcher
    testsupport::Office office;
    gid_t skupina = 0;
};

// Every umask first and second: in each row the first member starts the
// program for the first time (users, a new organisation and its year),
// saves, writes the rows file, backs up, closes the year into the next one
// and restores; the second signs in, opens, saves, rewrites the rows file
// and the INI files, restores the first one's backup, backs up and closes
// the year; then the first does the same after the second.
TEST_F(Kancelaria, EveryMembersWorkIsTheGroupsWhateverTheUmasks)
{
    const struct {
        mode_t prvy;
        mode_t druhy;
    } rady[] = {{002, 022}, {022, 077}, {077, 002}};
    for (const auto& r : rady) {
        SCOPED_TRACE(QStringLiteral("umasks %1 and %2")
                         .arg(r.prvy, 3, 8, QLatin1Char('0'))
                         .arg(r.druhy, 3, 8, QLatin1Char('0'))
                         .toStdString());
        if (&r != rady)
            novaInstalacia();
        zdielat();
        const Clen prvy = clen(60999, r.prvy);
        const Clen druhy = clen(prvy.uid, r.druhy);

        const QStringList zalohyPrveho =
            tah(prvy, {"zalozenie", "ulozenie", "suvaha", "zaloha", "uzavierka", "obnova"});
        vsetkoSkupiny("the first member's first start");
        ASSERT_EQ(zalohyPrveho.size(), 1);
        // Made by that member's own program.
        EXPECT_EQ(vlastnik(QStringLiteral("Database/Ver10/DBUsers/DBUsers.add")), prvy.uid);

        const QStringList zalohyDruheho = tah(
            druhy, {"prihlasenie", "ulozenie", "suvaha", "obnova", "zaloha", "uzavierka"}, zalohyPrveho.first());
        vsetkoSkupiny("the second member");
        ASSERT_EQ(zalohyDruheho.size(), 1);
        EXPECT_EQ(vlastnik(QDir(folder->path()).relativeFilePath(zalohyDruheho.first())), druhy.uid);

        tah(prvy, {"prihlasenie", "ulozenie", "suvaha", "obnova"}, zalohyDruheho.first());
        vsetkoSkupiny("the first member again");
    }
}

// The README's office: root is refused there (it is the group's), so the
// update tool is run by a member, after that member made the folder ready
// with the README's lines; what it makes and rewrites there (the templates,
// ZalohaPriInstall/ and its archive, the upgraded databases, its logs and
// its result) is the group's, and both members then sign in, open and save.
TEST_F(Kancelaria, TheUpdateToolRunByAMemberLeavesEverythingTheGroups)
{
    folder->writeFile(QStringLiteral("Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n");
    zdielat();
    ASSERT_TRUE(testsupport::shareWithGroup(folder->filePath(QStringLiteral("Database")), skupina));
    EXPECT_FALSE(platform::rootRefusal({folder->path()}).isEmpty());
    const Clen prvy = clen(60999, 077);
    const Clen druhy = clen(prvy.uid, 022);
    tah(prvy, {"zalozenie", "ulozenie"});
    tah(druhy, {"priprava", "aktualizacia"});
    vsetkoSkupiny("the update tool run by a member");
    tah(prvy, {"prihlasenie", "ulozenie", "suvaha"});
    tah(druhy, {"prihlasenie", "ulozenie"});
    vsetkoSkupiny("both members");
}

// The organisation's signature in the README's office: one member saves it
// (the folder is the group's by design, so the file is the group's whatever
// that member's umask), another member's dialog shows it; a link another
// member then puts in its place is named by the rule's code (078), and the
// file it leads to is not read.
TEST_F(Kancelaria, AMemberSavesTheSignatureAndAnotherSeesIt)
{
    zdielat();
    const QString priecinok = folder->filePath(QStringLiteral("Images/electricSign"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(priecinok).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(0));
    EXPECT_EQ(st.st_gid, skupina);
    EXPECT_EQ(st.st_mode & 07777, mode_t(02770));
    const Clen prvy = clen(60999, 077);
    const Clen druhy = clen(prvy.uid, 002);

    tah(prvy, {"zalozenie", "podpis"});
    const QString ulozeny = priecinok + QStringLiteral("/12345678electricSign.bmp");
    ASSERT_EQ(::lstat(QFile::encodeName(ulozeny).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, prvy.uid);
    EXPECT_EQ(st.st_gid, skupina);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0660));

    tah(druhy, {"prihlasenie", "podpisCitanie"});

    // The second member's own picture, linked in the signature's place.
    const QByteArray jeho = QFile::encodeName(druhy.domov->filePath(QStringLiteral("jeho.bmp")));
    const QByteArray miesto = QFile::encodeName(ulozeny);
    EXPECT_EQ(testsupport::runAs(druhy.uid, skupina, druhy.umask,
                                 [&] {
                                     QImage obraz(kPodpis, QImage::Format_RGB32);
                                     obraz.fill(Qt::red);
                                     if (!obraz.save(QFile::decodeName(jeho), "BMP"))
                                         return 1;
                                     ::chmod(jeho.constData(), 0644);
                                     if (::unlink(miesto.constData()) != 0)
                                         return 2;
                                     return ::symlink(jeho.constData(), miesto.constData()) == 0 ? 0 : 3;
                                 }),
              0);
    tah(prvy, {"prihlasenie", "podpisOdmietnuty"});
    EXPECT_TRUE(QFileInfo(ulozeny).isSymLink());
}

// The README's set-up leaves nothing that either program executes or runs
// as a script (the programs, their launcher, SQL/'s scripts), nor a folder
// holding one, that a member may change: a member's write into each is
// refused, and the programs' own rule reads such a script.
TEST_F(Kancelaria, TheReadmesOfficeLeavesNothingAMemberCouldChangeThatTheProgramsRun)
{
    zdielat();
    QStringList spustane;
    for (const QString& koren : {office.programs, office.programFolder, QFileInfo(office.launcher).absolutePath()}) {
        QDirIterator it(koren, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cesta = it.next();
            const QFileInfo fi(cesta);
            if (fi.isExecutable() || cesta.endsWith(QLatin1String(".sql")))
                spustane << cesta;
        }
    }
    spustane.sort();
    const QStringList ocakavane = {office.programs + QStringLiteral("/Marlit2014"),
                                   office.programs + QStringLiteral("/Quandel"),
                                   office.programs + QStringLiteral("/SQL/sql1.sql"), office.launcher};
    for (const QString& c : ocakavane)
        EXPECT_TRUE(spustane.contains(c)) << c.toStdString();

    const Clen clenSkupiny = clen(60999, 002);
    for (const QString& cesta : spustane) {
        SCOPED_TRACE(cesta.toStdString());
        for (const QString& p : {cesta, QFileInfo(cesta).absolutePath()}) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(p).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, uid_t(0)) << p.toStdString();
            EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), mode_t(0)) << p.toStdString();
        }
        const QByteArray subor = QFile::encodeName(cesta);
        const QByteArray vedla = QFile::encodeName(QFileInfo(cesta).absolutePath() + QStringLiteral("/podstrcene"));
        EXPECT_EQ(testsupport::runAs(clenSkupiny.uid, skupina, clenSkupiny.umask,
                                     [&] {
                                         const int a = ::open(subor.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                                         if (a >= 0)
                                             ::close(a);
                                         const int b = ::open(vedla.constData(),
                                                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                                         if (b >= 0)
                                             ::close(b);
                                         return (a >= 0 ? 1 : 0) + (b >= 0 ? 2 : 0);
                                     }),
                  0);
    }
    // Root works nowhere in it: the group may write the program folder.
    EXPECT_FALSE(platform::rootRefusal({office.programFolder}).isEmpty());
    EXPECT_TRUE(platform::rootRefusal({office.programs}).isEmpty());
    // A member reads the script as root left it.
    EXPECT_EQ(testsupport::runAs(clenSkupiny.uid, skupina, clenSkupiny.umask,
                                 [&] { return platform::readScript(office.programs + QStringLiteral("/SQL/sql1.sql")).isEmpty() ? 1 : 0; }),
              0);
}

// The README's office, where one member puts folders of his own named as
// what ships with the programs into the program folder (it is the group's):
// an error catalogue, a script that would leave a table in every database
// it ran in, and templates. Another member starts, reads the catalogue,
// prints, opens the balance sheet, upgrades and closes the year: nobody is
// stopped, the catalogue and the template are those beside the programs,
// and the member's script ran nowhere.
TEST_F(Kancelaria, AMembersOwnShippedFoldersInTheProgramFolderAreNotUsed)
{
    folder->writeFile(QStringLiteral("Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n");
    zdielat();
    ASSERT_TRUE(testsupport::shareWithGroup(folder->filePath(QStringLiteral("Database")), skupina));
    const Clen prvy = clen(60999, 022);
    const Clen druhy = clen(prvy.uid, 077);
    tah(prvy, {"zalozenie", "ulozenie"});

    const QByteArray podstrcene(kPodstrcene);
    const QList<QPair<QString, QByteArray>> vlastne = {
        {QStringLiteral("CSV/ErroTextRiesenie.csv"), "Kod;Text\r\n58;" + podstrcene + "\r\n"},
        {QStringLiteral("SQL/sql1.sql"), "CREATE TABLE Podstrcena (x INTEGER);\r\n"},
        {QStringLiteral("DefReporty/FastReport.ini"), "[uctovaOsova]\r\nuctovaOsova=uctovaOsova.xml\r\n"},
        {QStringLiteral("DefReporty/uctovaOsova.xml"), "<report><!-- " + podstrcene + " --></report>\r\n"},
    };
    EXPECT_EQ(testsupport::runAs(prvy.uid, skupina, prvy.umask,
                                 [&] {
                                     for (const auto& [cesta, obsah] : vlastne) {
                                         const QString subor = folder->filePath(cesta);
                                         if (!QDir().mkpath(QFileInfo(subor).absolutePath()))
                                             return 1;
                                         QFile f(subor);
                                         if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size())
                                             return 2;
                                     }
                                     return 0;
                                 }),
              0);
    EXPECT_EQ(vlastnik(QStringLiteral("SQL/sql1.sql")), prvy.uid);

    tah(druhy, {"prihlasenie", "katalog", "tlac", "suvaha", "priprava", "aktualizacia"});
    tah(druhy, {"prihlasenie", "ulozenie", "uzavierka"});
    tah(prvy, {"prihlasenie", "katalog", "tlac"});
    vsetkoSkupiny("the members' work", {QStringLiteral("CSV"), QStringLiteral("SQL"), QStringLiteral("DefReporty")});

    // The member's files as he left them, and his script run in no database.
    for (const auto& [cesta, obsah] : vlastne)
        EXPECT_EQ(folder->readFile(cesta), obsah) << cesta.toStdString();
    QStringList databazy;
    QDirIterator it(folder->filePath(QStringLiteral("Database")), {QStringLiteral("*.add")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        databazy << it.next();
    EXPECT_GE(databazy.size(), 4); // the users, the master, two years, the templates
    for (const QString& d : std::as_const(databazy)) {
        db::Connection c(d, db::OpenMode::ReadOnly);
        db::Query q(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Podstrcena'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << d.toStdString();
    }
}

} // namespace

// ---- nothing through a link, the program run by root ---------------------------

namespace {

using testsupport::fileState;

class OdkazyTest : public startup::StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        TProgressCreateNewDB::setMasterStepPause(0);
        QDir().mkpath(folder.filePath(QStringLiteral("Images/svh/2014")));
        QImage obraz(20, 30, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        for (int s = 1; s <= 9; ++s)
            ASSERT_TRUE(obraz.save(folder.filePath(QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp").arg(s)), "BMP"));
    }

    void TearDown() override
    {
        form.reset();
        StartUpTest::TearDown();
    }

    // The organisation of a member (its master the member's when this is
    // root), signed in with its path stored; nothing of an earlier case.
    void pripravit()
    {
        form.reset();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        messages.service().clearQueues();
        messages.service().clearShown();
        for (const char* f : {"INI", "Database"})
            QDir(folder.filePath(QString::fromLatin1(f))).removeRecursively();
        QDir().mkpath(folder.filePath(QStringLiteral("INI")));
        for (const char* f : {"ErrorLogFile.log", "transactionText.txt"})
            QFile::remove(folder.filePath(QString::fromLatin1(f)));
        addUser(QStringLiteral("admin"), startup::kHeslo);
        addOrganisation(kIco, QStringLiteral("Firma"), 2024);
        storeConnectPath(masterPath(kIco));
        // Folders the group may write: another member could have put a link.
        for (const char* f : {"", "INI", "Database/Ver10"})
            ASSERT_TRUE(testsupport::setMode(folder.filePath(QString::fromLatin1(f)), 02770));
        if (::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(masterPath(kIco)).constData(), clen, testsupport::unusedGid()), 0);
    }

    void spustit(const startup::Answers& answers = startup::Answers{})
    {
        script(answers);
        form = std::make_unique<TForm1>();
        // As the window's first showing starts it: what escapes is shown.
        form->FormActivate();
        messages.service().clearQueues();
    }

    const uid_t clen = testsupport::unusedUid();
    std::unique_ptr<TForm1> form;
};

} // namespace

// A symbolic link, or a second name of a file outside the program folder, at
// each path the program writes in folders the group may write, with the
// program run by root where the test can be (the library's rule; the
// program's start refuses root in such a folder): another
// member's .profile at INI/DBConn.ini, at the balance sheet's rows file, at
// ErrorLogFile.log and at transactionText.txt, and a second name of root's
// own file at the organisation's lock file. The file outside keeps its
// bytes, mode and owner; a write the program cannot do without is refused
// with the path named, and a connect it belongs to is not made. A file the
// program writes whole from its own data (DBConn.ini) is named, not read
// through, and replaced by the program's own.
TEST_F(OdkazyTest, TheProgramRunByRootWritesNothingThroughALinkOrASecondName)
{
    QTemporaryDir vonku;
    const QString profil = vonku.filePath(QStringLiteral(".profile"));
    const QString rootov = vonku.filePath(QStringLiteral("rootov"));
    const struct {
        const char* nazov;
        QString cesta; // below the program folder
        bool pevny;    // a second name of root's file, else a link to the .profile
        std::function<void()> praca;
        const char* kod; // of the one error box, which names the path ("*": any); nullptr: none
        bool pripojene;
    } pripady[] = {
        {"a link at INI/DBConn.ini", QStringLiteral("INI/DBConn.ini"), false,
         [this] {
             // Not read through: the start names it, the user picks the
             // organisation, and the program's own file replaces the link.
             startup::Answers a;
             a.chooseName = QStringLiteral("Firma");
             spustit(a);
             EXPECT_FALSE(QFileInfo(folder.filePath(QStringLiteral("INI/DBConn.ini"))).isSymLink());
         },
         "078", true},
        {"a link at the rows file", QStringLiteral("INI/Suvaha%1%2.ini").arg(kIco).arg(2024), false,
         [this] {
             spustit();
             messages.service().pushDialogHandler([](QDialog& d) {
                 d.show();
                 QCoreApplication::processEvents();
                 d.done(QDialog::Rejected);
                 return d.result();
             });
             form->openSuvaha();
         },
         "*", true},
        {"a link at ErrorLogFile.log", QStringLiteral("ErrorLogFile.log"), false,
         [this] {
             // A year database that is no database: its refusal is logged,
             // and told by its own sentence (081, naming the database).
             QFile rok(yearPath(kIco, 2024));
             ASSERT_TRUE(rok.open(QIODevice::WriteOnly | QIODevice::Truncate));
             rok.write(QByteArray("Toto nie je databáza.\r\n").repeated(200));
             rok.close();
             spustit();
         },
         "081", false},
        {"a link at transactionText.txt", QStringLiteral("transactionText.txt"), false,
         [this] {
             spustit();
             messages.service().pushDialogHandler(ulozitNastavenia);
             form->otvoritZakladneNastavenia();
             // Saved all the same; the log's failure is noted in the error log.
             EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), 12);
             EXPECT_TRUE(QString::fromUtf8(folder.readFile(QStringLiteral("ErrorLogFile.log")))
                             .contains(QStringLiteral("transactionText.txt je odkaz")));
         },
         nullptr, true},
        {"a second name at the lock file", QStringLiteral("Database/Ver10/12345678.zamok"), true,
         [this] { spustit(); }, "076", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        pripravit();
        {
            QFile f(profil);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("export PATH=\"$HOME/bin:$PATH\"\n");
        }
        ASSERT_TRUE(testsupport::setMode(profil, 0644));
        if (::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(profil).constData(), clen, testsupport::unusedGid()), 0);
        {
            QFile f(rootov);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("len pre roota\n");
        }
        ASSERT_TRUE(testsupport::setMode(rootov, 0600));
        const QString cesta = folder.filePath(p.cesta);
        QFile::remove(cesta);
        if (p.pevny)
            ASSERT_EQ(::link(QFile::encodeName(rootov).constData(), QFile::encodeName(cesta).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(profil, cesta));
        const QString ciel = p.pevny ? rootov : profil;
        const testsupport::FileState pred = fileState(ciel);

        p.praca();

        EXPECT_EQ(fileState(ciel), pred);
        const QStringList boxy = errorBoxes();
        if (p.kod) {
            ASSERT_EQ(boxy.size(), 1) << boxy.join(QLatin1Char('\n')).toStdString();
            const bool oRoku = QLatin1String(p.kod) == QLatin1String("081");
            EXPECT_TRUE(boxy[0].contains(oRoku ? yearPath(kIco, 2024) : cesta)) << boxy[0].toStdString();
            if (QLatin1String(p.kod) != QLatin1String("*"))
                EXPECT_TRUE(boxy[0].endsWith(QStringLiteral("Kód riešenia:") + QLatin1String(p.kod)))
                    << boxy[0].toStdString();
            // A second name of another file is only to be removed: an owner
            // or mode given to it would go to that file.
            if (p.pevny) {
                EXPECT_TRUE(boxy[0].contains(QStringLiteral("toto meno súboru odstrániť"))) << boxy[0].toStdString();
                EXPECT_FALSE(boxy[0].contains(QStringLiteral("vlastníka, skupinu a práva"))) << boxy[0].toStdString();
            }
        } else {
            EXPECT_TRUE(boxy.isEmpty()) << boxy.join(QLatin1Char('\n')).toStdString();
        }
        ASSERT_TRUE(form);
        EXPECT_EQ(form->suDatabazyPripojene(), p.pripojene);
        ASSERT_TRUE(QFile::remove(cesta));
    }
}
