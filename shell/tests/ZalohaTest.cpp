#include "StartUpSupport.h"

#include "ArchivaciaU.h"
#include "DbHolder.h"
#include "ExceptionU.h"
#include "FileOps.h"
#include "GlobalVarU.h"
#include "OrganizacieU.h"
#include "PlatformErrors.h"
#include "SafePath.h"
#include "SharedFileLock.h"
#include "ZalohaU.h"
#include "ZipArchive.h"
#include "KilledRun.h"
#include "LinkSweep.h"
#include "ShownTexts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace startup;

namespace {

const QString kIco = QStringLiteral("12345678");
const QDateTime kCas(QDate(2024, 3, 5), QTime(14, 22, 10));
const QString kNazov = QStringLiteral("ZalWivo2024123456781123_05_03_2024_14_22_10.zip");

// Every file below folder with its hash. The -wal and -shm beside a
// connected database are the connection's working state, not data: the
// fixture moves every committed page into the database file first.
QMap<QString, QByteArray> odtlacok(const QString& folder)
{
    QMap<QString, QByteArray> subory;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        if (cesta.endsWith(QStringLiteral("-wal")) || cesta.endsWith(QStringLiteral("-shm")))
            continue;
        QFile f(cesta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cesta.toStdString();
        subory.insert(QDir(folder).relativeFilePath(cesta),
                      QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return subory;
}

QStringList obsah(const QString& folder, const QStringList& masky = {})
{
    return QDir(folder).entryList(masky, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

int pocet(db::Connection& c, const QString& sql)
{
    db::Query q(c, sql);
    return q.next() ? q.asInt(0) : -1;
}

int pocet(const QString& databaza, const QString& sql)
{
    db::Connection c;
    c.openExisting(databaza);
    return pocet(c, sql);
}

QString markery(const QString& popis)
{
    return QStringLiteral("SELECT count(*) FROM tbKonSymb WHERE Popis = '%1'").arg(popis);
}

QByteArray citat(const QString& subor)
{
    QFile f(subor);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nečitateľný>");
}

void zapisat(const QString& subor, const QByteArray& bajty)
{
    QFile f(subor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << subor.toStdString();
    ASSERT_EQ(f.write(bajty), bajty.size());
}

QByteArray sum(qsizetype velkost, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bajty(velkost, '\0');
    for (char& c : bajty)
        c = char(random.bounded(256));
    return bajty;
}

// How a database file is damaged on the disk.
enum class Poskodenie { NahodneBajty, Text, Strana2, StranyVStrede };

QByteArray poskodit(const QByteArray& povodne, Poskodenie poskodenie)
{
    const int velkostStrany = ((quint8(povodne.at(16)) << 8) | quint8(povodne.at(17))) == 1
        ? 65536 : ((quint8(povodne.at(16)) << 8) | quint8(povodne.at(17)));
    const qsizetype strany = povodne.size() / velkostStrany;
    QByteArray bajty = povodne;
    switch (poskodenie) {
    case Poskodenie::NahodneBajty:
        return sum(povodne.size(), 7);
    case Poskodenie::Text:
        return QByteArray("Toto nie je databáza, ale poznámka.\r\n").repeated(100);
    case Poskodenie::Strana2:
        bajty.replace(velkostStrany, velkostStrany, sum(velkostStrany, 2));
        return bajty;
    case Poskodenie::StranyVStrede:
        for (qsizetype p = qMax<qsizetype>(1, strany / 2 - 1); p < qMin<qsizetype>(strany / 2 + 2, strany); ++p)
            bajty.replace(p * velkostStrany, velkostStrany, sum(velkostStrany, quint32(p)));
        return bajty;
    }
    return bajty;
}

// Work done by a copy of the program that is then killed: what it leaves
// behind is what a backup or a restore cut off leaves. The child touches
// files only.
void zabityBeh(const std::function<void()>& praca)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            praca();
        } catch (...) {
            ::_exit(3);
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// Last written an hour ago: only a lock could still mark it in use.
bool zostarit(const QString& subor)
{
    const timespec casy[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(subor).constData(), casy, AT_SYMLINK_NOFOLLOW) == 0;
}

// The file-access layer's hook for the moments a name could be swapped,
// set while the object lives.
class HakCesty {
public:
    explicit HakCesty(std::function<void(const char* stage, const QString& path)> hak)
    {
        platform::testing::setPathHook(std::move(hak));
    }
    ~HakCesty() { platform::testing::setPathHook({}); }
    HakCesty(const HakCesty&) = delete;
    HakCesty& operator=(const HakCesty&) = delete;
};

// Another member's private folder, with files at two depths; its hashes.
QMap<QString, QByteArray> sukromnyPriecinok(const QString& cesta)
{
    EXPECT_TRUE(QDir().mkpath(cesta + QStringLiteral("/dokumenty")));
    zapisat(cesta + QStringLiteral("/mzdy.txt"), "súkromné");
    zapisat(cesta + QStringLiteral("/heslá.txt"), "tajné");
    zapisat(cesta + QStringLiteral("/dokumenty/zmluva.pdf"), "zmluva");
    EXPECT_EQ(::chmod(QFile::encodeName(cesta).constData(), 0700), 0);
    const QMap<QString, QByteArray> subory = odtlacok(cesta);
    EXPECT_EQ(subory.size(), 3);
    return subory;
}

bool premenovat(const QString& z, const QString& na)
{
    return ::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) == 0;
}

bool odkaz(const QString& kam, const QString& kde)
{
    return ::symlink(QFile::encodeName(kam).constData(), QFile::encodeName(kde).constData()) == 0;
}

bool pravaPriecinka(const QString& priecinok, mode_t mode)
{
    return ::chmod(QFile::encodeName(priecinok).constData(), mode) == 0;
}

class ZalohaTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        TFArchivacia::setOneskorenie(0);
        CGlobalVar::instance().setDateTimeClock([] { return kCas; });
        cakanie_ = TForm1::cakanieNaOrganizaciu();
    }

    void TearDown() override
    {
        TForm1::setCakanieNaOrganizaciu(cakanie_);
        zaloha::setPripojenieObnovenych({});
        zaloha::setPredVratenim({});
        TFArchivacia::setOneskorenie(1000);
        StartUpTest::TearDown();
    }

    QString organizacia() const { return root() + QLatin1Char('/') + kIco; }

    // The window connected to the organisation with these years, the last one
    // active; every year holds a code-list row "rok <year>".
    void pripojit(TForm1& form, const QList<int>& roky)
    {
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(kIco, QStringLiteral("Firma"), roky.last());
        for (int i = 0; i + 1 < roky.size(); ++i) {
            ASSERT_TRUE(yearschema::createYearDatabase(yearPath(kIco, roky[i])));
            db::Connection y(yearPath(kIco, roky[i]));
            y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {roky[i]}});
            y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {kIco}});
            db::Connection m(masterPath(kIco));
            m.execute({QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (?, ?, 0)"), {i + 2, roky[i]}});
        }
        for (int rok : roky) {
            db::Connection y(yearPath(kIco, rok));
            y.execute({QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0308', ?)"),
                       {QStringLiteral("rok %1").arg(rok)}});
        }
        storeConnectPath(masterPath(kIco));
        script(Answers{});
        form.priSpusteniProgramu();
        messages.service().clearQueues();
        messages.service().clearShown();
        ASSERT_TRUE(form.suDatabazyPripojene());
    }

    void vybratPriecinok(const QString& priecinok)
    {
        messages.service().pushDialogHandler([priecinok](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            EXPECT_EQ(dialog.objectName(), QStringLiteral("FolderDialog"));
            EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
            dialog.setDirectory(priecinok);
            dialog.selectFile(priecinok);
            return int(QDialog::Accepted);
        });
    }

    void vybratArchiv(const QString& archiv)
    {
        messages.service().pushDialogHandler([archiv](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            EXPECT_EQ(dialog.objectName(), QStringLiteral("OpenDialog"));
            EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(dialog.nameFilters(), QStringList{"ZalWivo????12345678*.zip (ZalWivo????12345678*.zip)"});
            dialog.setDirectory(QFileInfo(archiv).absolutePath());
            dialog.selectFile(archiv);
            return int(QDialog::Accepted);
        });
    }

    // A backup of the connected data into the folder Zalohy; its path.
    QString zalohovat(TForm1& form)
    {
        const QString ciel = folder.filePath(QStringLiteral("Zalohy"));
        QDir().mkpath(ciel);
        vybratPriecinok(ciel);
        EXPECT_TRUE(form.archivacia());
        const QStringList subory = obsah(ciel, {QStringLiteral("*.zip")});
        return subory.isEmpty() ? QString() : ciel + QLatin1Char('/') + subory.last();
    }

    // The window connected to one year and its backup taken, then a row
    // saved that is in the live data only ("po zálohe"); the backup's path.
    QString zalohaPredZmenou(TForm1& form)
    {
        pripojit(form, {2024});
        const QString archiv = zalohovat(form);
        DM_AdsConn().adsConnExecute2(db::Statement{
            QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (5, '0558', 'po zálohe')")});
        return archiv;
    }

    // The backup of one year taken by a window that is gone since, nothing
    // connected any more; its path.
    QString zalohaBezOkna()
    {
        QString archiv;
        {
            TForm1 form;
            pripojit(form, {2024});
            archiv = zalohovat(form);
        }
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        return archiv;
    }

    // db_holder as another copy of the program opening the organisation: its
    // lock file shared, waiting up to cakanieMs, then the year 2024.
    QStringList inaKopia(int cakanieMs) const
    {
        return {QStringLiteral("--shared"), root() + QStringLiteral("/12345678.zamok"), QString::number(cakanieMs),
                yearPath(kIco, 2024)};
    }

    // Every committed page of the connected databases into their files.
    static void doSuborov()
    {
        for (db::Connection* c : {&DM_AdsConn().getAdsConnection(), &DM_AdsMaster().getAdsConnection()})
            if (c->isOpen())
                c->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    // The closing words shown by a backup or restore that succeeded.
    QStringList informacie() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("information"));
    }

    QString dialogIni(const QString& sekcia) const
    {
        return ini::IniFile(CGlobalVar::instance().getDialogIniFile()).readString(sekcia, QStringLiteral("value"));
    }

    int cakanie_ = 0;
};

// The backup of an organisation with two years, taken while connected, with
// a row written by another connection just before.
TEST_F(ZalohaTest, BackupHoldsTheMasterAndEveryYearUnderItsName)
{
    TForm1 form;
    pripojit(form, {2023, 2024});
    {
        db::Connection ina(yearPath(kIco, 2023));
        ina.execute({QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (2, '0008', 'iná')")});
    }
    const QString ciel = folder.filePath(QStringLiteral("Zálohy firmy"));
    QDir().mkpath(ciel);

    vybratPriecinok(ciel);
    QString vytvoreny;
    ASSERT_TRUE(form.archivacia(&vytvoreny));

    EXPECT_EQ(obsah(ciel), QStringList{kNazov});
    const QString archiv = ciel + QLatin1Char('/') + kNazov;
    // The invoice import names it when its run stops halfway.
    EXPECT_EQ(vytvoreny, archiv);
    const QStringList entries = zip::entryNames(archiv);
    for (const char* e : {"12345678/Master/Master.add", "12345678/WivoDB2023/WivoDB2023.add",
                          "12345678/WivoDB2024/WivoDB2024.add"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(e))) << e;
    for (const QString& e : entries) {
        EXPECT_TRUE(e.startsWith(kIco + QLatin1Char('/'))) << e.toStdString();
        EXPECT_FALSE(e.endsWith(QStringLiteral("-wal")) || e.endsWith(QStringLiteral("-shm"))) << e.toStdString();
    }
    QTemporaryDir rozbalene;
    zip::extract(archiv, rozbalene.path(), kIco);
    const QString strom = rozbalene.filePath(kIco);
    EXPECT_EQ(pocet(strom + "/Master/Master.add", "SELECT count(*) FROM UctRok WHERE Rok IN (2023, 2024)"), 2);
    EXPECT_EQ(pocet(strom + "/WivoDB2023/WivoDB2023.add", markery("rok 2023")), 1);
    EXPECT_EQ(pocet(strom + "/WivoDB2023/WivoDB2023.add", markery("iná")), 1);
    EXPECT_EQ(pocet(strom + "/WivoDB2024/WivoDB2024.add", markery("rok 2024")), 1);

    EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
    EXPECT_EQ(dialogIni(QStringLiteral("lastZalohaFolderPath")), ciel);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(informacie(), QStringList{QStringLiteral("Archivácia prebehla úspešne. Údaje sú uložené v archíve %1.")
                                            .arg(QDir::toNativeSeparators(archiv))});
    EXPECT_TRUE(form.suDatabazyPripojene());

    // A second backup in the same second keeps the first.
    vybratPriecinok(ciel);
    ASSERT_TRUE(form.archivacia());
    EXPECT_EQ(obsah(ciel), (QStringList{kNazov, "ZalWivo2024123456781123_05_03_2024_14_22_10_2.zip"}));
}

// Cancelled, a target that cannot hold a file, or data that a backup could
// not hold whole (a link): no archive, no temporary file, no working folder.
TEST_F(ZalohaTest, BackupThatCannotBeWholeLeavesNothing)
{
    TForm1 form;
    pripojit(form, {2024});
    folder.writeFile(QStringLiteral("subor.txt"), "nie priečinok");
    const QString odkaz = organizacia() + QStringLiteral("/WivoDB2024/odkaz");
    struct Case {
        const char* nazov;
        const char* ciel; // below the program folder; nullptr: cancelled
        bool sOdkazom;
        const char* chyba;
    };
    const Case cases[] = {
        {"cancel", nullptr, false, nullptr},
        {"unwritable", "subor.txt/Zalohy", false, "<<createZipArchive>> Kód riešenia:???"},
        {"link in the data", "Zalohy", true, "program cez odkaz nezálohuje. Odstráňte odkaz z priečinka organizácie, "
                                             "potom to skúste znova. Kód riešenia:078"},
    };
    QDir().mkpath(folder.filePath(QStringLiteral("Zalohy")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazov);
        messages.service().clearShown();
        if (c.sOdkazom)
            ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("subor.txt")), odkaz));
        if (c.ciel)
            vybratPriecinok(folder.filePath(QString::fromLatin1(c.ciel)));
        else
            messages.service().pushDialogResult(QDialog::Rejected);
        EXPECT_FALSE(form.archivacia());
        QFile::remove(odkaz);

        EXPECT_EQ(dialogIni(QStringLiteral("lastZalohaFolderPath")),
                  c.ciel ? folder.filePath(QString::fromLatin1(c.ciel)) : QString());
        QStringList archivy;
        QDirIterator it(folder.path(), {QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            archivy << it.next();
        EXPECT_TRUE(archivy.isEmpty()) << archivy.join('\n').toStdString();
        EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
        const QStringList chyby = errorBoxes();
        if (c.chyba) {
            ASSERT_EQ(chyby.size(), 1);
            EXPECT_TRUE(chyby[0].endsWith(QString::fromUtf8(c.chyba))) << chyby[0].toStdString();
            // A link is named, and told by its sentence alone.
            if (c.sOdkazom) {
                EXPECT_TRUE(chyby[0].startsWith(QStringLiteral("V priečinku organizácie je odkaz %1 na iné miesto")
                                                    .arg(QDir::toNativeSeparators(odkaz))))
                    << chyby[0].toStdString();
                for (const char* vnutorne : {"EInOutError", ">>", "???"})
                    EXPECT_FALSE(chyby[0].contains(QLatin1String(vnutorne))) << chyby[0].toStdString();
            }
        } else {
            EXPECT_EQ(shownKinds(), QStringList{"FolderDialog"});
        }
        EXPECT_TRUE(informacie().isEmpty());
        EXPECT_TRUE(form.suDatabazyPripojene());
    }
}

// In an organisation's folder the group may write, another member's link
// (left there, or swapped in for the year's folder as the backup reads the
// tree): the backup and the restore (its safety archive) are
// refused by the rule's sentence naming the link, with its code (078), and
// never by an internal trail; no archive is made, the data stay as they are
// and connected, and the other member's file is not read into an archive.
TEST_F(ZalohaTest, ALinkInTheOrganisationsFolderIsRefusedByItsSentence)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    for (const QString& f : {root(), organizacia(), organizacia() + QStringLiteral("/WivoDB2024")})
        ASSERT_TRUE(pravaPriecinka(f, 02770));
    const QString sukromny = folder.filePath(QStringLiteral("clen/sukromny"));
    const QMap<QString, QByteArray> cudzie = sukromnyPriecinok(sukromny);
    const QString rokovy = organizacia() + QStringLiteral("/WivoDB2024");
    const QString presunuty = folder.filePath(QStringLiteral("presunuty"));
    const QString zalohy = folder.filePath(QStringLiteral("Zalohy"));
    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));

    enum class Praca { Zaloha, Obnova };
    const struct {
        const char* nazov;
        Praca praca;
        bool vymena; // the year's folder swapped while the tree is read, else a link left in it
    } pripady[] = {
        {"a backup, a link in the year's folder", Praca::Zaloha, false},
        {"a restore, a link in the year's folder", Praca::Obnova, false},
        {"a backup, the year's folder swapped", Praca::Zaloha, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        messages.service().clearShown();
        const QString spojka = p.vymena ? rokovy : rokovy + QStringLiteral("/mzdy");
        if (!p.vymena)
            ASSERT_TRUE(odkaz(sukromny + QStringLiteral("/mzdy.txt"), spojka));
        const QStringList zalohyPred = obsah(zalohy);
        const QStringList bezpecnostnePred = obsah(bezpecnostne);
        bool vymenene = false;
        bool vratene = false;
        {
            // Once its listing reaches the year's folder: moved aside, a link
            // to the member's folder in its place; back after that call.
            const HakCesty hak([&](const char* stage, const QString& cesta) {
                if (!p.vymena)
                    return;
                const bool tu = QDir::cleanPath(cesta) == rokovy;
                if (vymenene && !vratene && !tu) {
                    vratene = ::unlink(QFile::encodeName(rokovy).constData()) == 0 && premenovat(presunuty, rokovy);
                    return;
                }
                if (!vymenene && tu && qstrcmp(stage, "walk") == 0)
                    vymenene = premenovat(rokovy, presunuty) && odkaz(sukromny, rokovy);
            });
            if (p.praca == Praca::Zaloha) {
                vybratPriecinok(zalohy);
                EXPECT_FALSE(form.archivacia());
            } else {
                vybratArchiv(archiv);
                EXPECT_FALSE(form.obnovaUdajov());
            }
        }
        if (vymenene && !vratene) {
            ASSERT_EQ(::unlink(QFile::encodeName(rokovy).constData()), 0);
            ASSERT_TRUE(premenovat(presunuty, rokovy));
        }
        if (p.vymena)
            EXPECT_TRUE(vymenene);
        if (!p.vymena)
            ASSERT_TRUE(QFile::remove(spojka));

        const QStringList chyby = errorBoxes();
        ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
        EXPECT_TRUE(chyby[0].startsWith(QDir::toNativeSeparators(spojka) + QStringLiteral(" je odkaz na iné miesto.")))
            << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].contains(QStringLiteral("ktorýkoľvek člen skupiny"))) << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:078"))) << chyby[0].toStdString();
        for (const char* vnutorne : {"EInOutError", ">>", "???", "TForm1"})
            EXPECT_FALSE(chyby[0].contains(QLatin1String(vnutorne))) << chyby[0].toStdString();
        EXPECT_EQ(obsah(zalohy), zalohyPred);
        EXPECT_EQ(obsah(bezpecnostne), bezpecnostnePred);
        EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
        EXPECT_TRUE(form.suDatabazyPripojene());
        EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 1);
        EXPECT_EQ(odtlacok(sukromny), cudzie);
        EXPECT_TRUE(QFileInfo(rokovy).isDir() && !QFileInfo(rokovy).isSymLink());
    }
}

// What a restore checks first, the organisation's databases and whether
// another user has one open, is read through open folders: in an
// organisation's folder the group may write, a link or a second name there
// (the year's folder swapped for a link to another member's folder holding a
// database, a link to his database, a second name of his file) is refused by
// the rule's sentence naming it (078), never followed or passed over.
TEST_F(ZalohaTest, TheDatabasesStateIsReadByTheRule)
{
    TForm1 form;
    pripojit(form, {2024});
    DM_AdsConn().adsDisconnect();
    DM_AdsMaster().adsDisconnect();
    for (const QString& f : {root(), organizacia(), organizacia() + QStringLiteral("/WivoDB2024")})
        ASSERT_TRUE(pravaPriecinka(f, 02770));
    const QString rokovy = organizacia() + QStringLiteral("/WivoDB2024");
    const QString presunuty = folder.filePath(QStringLiteral("presunuty"));
    const QString cudzi = folder.filePath(QStringLiteral("clen/cudzi"));
    ASSERT_TRUE(QDir().mkpath(cudzi));
    const QString jehoDatabaza = cudzi + QStringLiteral("/WivoDB2024.add");
    {
        db::Connection jeho(jehoDatabaza, db::OpenMode::Create);
        jeho.exec(QStringLiteral("CREATE TABLE Jeho (a)"));
    }
    ASSERT_EQ(zaloha::zistitStavDatabaz(organizacia()).odtlacky.size(), 2);

    enum class Co { Priecinok, Odkaz, DruheMeno };
    const struct {
        const char* nazov;
        Co co;
        QString kde; // what the sentence names
    } pripady[] = {
        {"the year's folder a link", Co::Priecinok, rokovy},
        {"a link to his database", Co::Odkaz, organizacia() + QStringLiteral("/jeho.add")},
        {"a second name of his database", Co::DruheMeno, organizacia() + QStringLiteral("/jeho.add")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        if (p.co == Co::Priecinok)
            ASSERT_TRUE(premenovat(rokovy, presunuty) && odkaz(cudzi, rokovy));
        else if (p.co == Co::Odkaz)
            ASSERT_TRUE(odkaz(jehoDatabaza, p.kde));
        else
            ASSERT_EQ(::link(QFile::encodeName(jehoDatabaza).constData(), QFile::encodeName(p.kde).constData()), 0);
        try {
            zaloha::zistitStavDatabaz(organizacia());
            ADD_FAILURE() << "read through";
        } catch (const std::exception& e) {
            QString veta;
            QString kod;
            ASSERT_TRUE(refusalOf(e, veta, kod)) << platform::exceptionMessage(e).toStdString();
            EXPECT_EQ(kod, QStringLiteral("078"));
            EXPECT_TRUE(veta.contains(QDir::toNativeSeparators(p.kde) + (p.co == Co::DruheMeno
                                                                              ? QStringLiteral(" má viac mien")
                                                                              : QStringLiteral(" je odkaz na iné miesto."))))
                << veta.toStdString();
        }
        ASSERT_EQ(::unlink(QFile::encodeName(p.kde).constData()), 0);
        if (p.co == Co::Priecinok)
            ASSERT_TRUE(premenovat(presunuty, rokovy));
    }
    EXPECT_EQ(zaloha::zistitStavDatabaz(organizacia()).odtlacky.size(), 2);
}

// A restore that begins while the year's folder is swapped for a link to
// another member's folder, put back as soon as the restore has looked (or
// as its safety archive begins): the link is named by its sentence (078),
// never taken for another user's work, and the data stay connected.
TEST_F(ZalohaTest, ARestoreBegunOverAFolderSwappedForALinkNamesIt)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    for (const QString& f : {root(), organizacia(), organizacia() + QStringLiteral("/WivoDB2024")})
        ASSERT_TRUE(pravaPriecinka(f, 02770));
    const QString rokovy = organizacia() + QStringLiteral("/WivoDB2024");
    const QString presunuty = folder.filePath(QStringLiteral("presunuty"));
    const QString cudzi = folder.filePath(QStringLiteral("clen/cudzi"));
    ASSERT_TRUE(QDir().mkpath(cudzi));
    {
        db::Connection jeho(cudzi + QStringLiteral("/WivoDB2024.add"), db::OpenMode::Create);
        jeho.exec(QStringLiteral("CREATE TABLE Jeho (a)"));
    }
    messages.service().clearShown();
    bool vymenene = false;
    bool vratene = false;
    {
        // In at the restore's own lock file, once this program's
        // connections are closed; back as the lock file is taken again (the
        // data connected again after a refusal) or as the safety archive's
        // folder is made.
        const HakCesty hak([&](const char*, const QString& cesta) {
            const QString c = QDir::cleanPath(cesta);
            const bool zamok = c.endsWith(QStringLiteral(".zamok"));
            if (!vymenene && zamok) {
                vymenene = premenovat(rokovy, presunuty) && odkaz(cudzi, rokovy);
                return;
            }
            if (vymenene && !vratene && (zamok || c.contains(QStringLiteral("ZalohaPriObnove"))))
                vratene = ::unlink(QFile::encodeName(rokovy).constData()) == 0 && premenovat(presunuty, rokovy);
        });
        vybratArchiv(archiv);
        EXPECT_FALSE(form.obnovaUdajov());
    }
    if (vymenene && !vratene) {
        ASSERT_EQ(::unlink(QFile::encodeName(rokovy).constData()), 0);
        ASSERT_TRUE(premenovat(presunuty, rokovy));
    }
    EXPECT_TRUE(vymenene);

    const QStringList chyby = errorBoxes();
    ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby[0].startsWith(QDir::toNativeSeparators(rokovy) + QStringLiteral(" je odkaz na iné miesto.")))
        << chyby[0].toStdString();
    EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:078"))) << chyby[0].toStdString();
    for (const char* vnutorne : {"EInOutError", ">>", "???", "TForm1", "iný používateľ"})
        EXPECT_FALSE(chyby[0].contains(QString::fromUtf8(vnutorne))) << chyby[0].toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 1);
    EXPECT_TRUE(QFileInfo(rokovy).isDir() && !QFileInfo(rokovy).isSymLink());
}

// Every refusal leaves the live folder as it was, connected.
TEST_F(ZalohaTest, RefusedRestoreLeavesTheLiveDataAsTheyWere)
{
    TForm1 form;
    pripojit(form, {2024});
    const QString dobry = zalohovat(form);
    ASSERT_FALSE(dobry.isEmpty());
    const QString varianty = folder.filePath(QStringLiteral("Varianty"));
    QDir().mkpath(varianty);

    // The good archive unpacked, changed by zmena and packed again.
    const auto prebalit = [&](const QString& nazov, const std::function<void(const QString& strom)>& zmena) {
        QTemporaryDir strom;
        zip::extract(dobry, strom.path(), kIco);
        zmena(strom.path());
        const QString ciel = varianty + QLatin1Char('/') + nazov;
        zip::packFolder(strom.path(), ciel);
        return ciel;
    };
    const auto kopia = [&](const QString& nazov) {
        const QString ciel = varianty + QLatin1Char('/') + nazov;
        EXPECT_TRUE(QFile::copy(dobry, ciel));
        return ciel;
    };
    const auto prepisat = [](const QString& subor, const std::function<void(QByteArray&)>& zmena) {
        QFile f(subor);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bajty = f.readAll();
        zmena(bajty);
        f.seek(0);
        f.write(bajty);
    };

    const QString verzia1122 = kopia(QStringLiteral("ZalWivo2024123456781122_05_03_2024_14_22_10.zip"));
    const QString inaOrganizacia = kopia(QStringLiteral("ZalWivo2024876543211123_05_03_2024_14_22_10.zip"));
    // The entry "zz.x" becomes "../x" in the local header and the directory alike.
    const QString mimo = prebalit(QStringLiteral("ZalWivo2024123456781123_05_03_2024_15_00_00.zip"),
                                  [](const QString& strom) {
                                      QFile f(strom + QStringLiteral("/zz.x"));
                                      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                      f.write("mimo");
                                  });
    prepisat(mimo, [](QByteArray& b) {
        ASSERT_EQ(b.count("zz.x"), 2);
        b.replace("zz.x", "../x");
    });
    ASSERT_TRUE(zip::entryNames(mimo).contains(QStringLiteral("../x")));
    const QString poskodeny = kopia(QStringLiteral("ZalWivo2024123456781123_05_03_2024_15_00_01.zip"));
    prepisat(poskodeny, [](QByteArray& b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x5a); });
    // A copy cut short: the directory at the end is missing.
    const QString neuplny = kopia(QStringLiteral("ZalWivo2024123456781123_05_03_2024_15_00_03.zip"));
    ASSERT_TRUE(QFile::resize(neuplny, QFileInfo(neuplny).size() / 2));
    // A copy cut short by a few bytes only: the directory is partly there.
    const QString bezKonca = kopia(QStringLiteral("ZalWivo2024123456781123_05_03_2024_15_00_04.zip"));
    ASSERT_TRUE(QFile::resize(bezKonca, QFileInfo(bezKonca).size() - 10));
    const QString ziadnyZip = varianty + QStringLiteral("/ZalWivo2024123456781123_05_03_2024_15_00_05.zip");
    zapisat(ziadnyZip, "Toto nie je archív.\r\n");
    const QString cudziRok = prebalit(QStringLiteral("ZalWivo2024123456781123_05_03_2024_15_00_02.zip"),
                                      [](const QString& strom) {
                                          db::Connection y(strom + QStringLiteral("/12345678/WivoDB2024/WivoDB2024.add"));
                                          y.execute({QStringLiteral("UPDATE tbOrg SET Ico = '87654321'")});
                                      });

    static constexpr const char* kPoskodeny = "je poškodený alebo neúplný a údaje sa z neho obnoviť nedajú; pôvodné "
                                              "údaje zostali bez zmeny. Vyberte inú zálohu.\nTechnické údaje: ";
    struct Case {
        const char* nazov;
        QString archiv;
        std::function<bool(const zaloha::Pripojit&)> pripojenie;
        const char* text;
        const char* kod;
        bool bezpecnostnaZaloha; // made before the refusal
    };
    const Case cases[] = {
        {"version 1122", verzia1122, {}, "Verzia musi byt: 1123,!!", "001", false},
        {"another IČO", inaOrganizacia, {}, "Verzia musi byt: 1123,!!", "001", false},
        {"entry outside", mimo, {}, "Nepovolená položka ../x ", "074", false},
        // An archive that does not read whole is refused, named, before the
        // safety archive is made.
        {"corrupt", poskodeny, {}, kPoskodeny, "074", false},
        {"truncated", neuplny, {}, kPoskodeny, "074", false},
        {"a few bytes short", bezKonca, {}, kPoskodeny, "074", false},
        {"no zip at all", ziadnyZip, {}, kPoskodeny, "074", false},
        {"year of another organisation", cudziRok, {}, "patrí inej organizácii (IČO 87654321)", "074", true},
        {"failing connect", dobry,
         [](const zaloha::Pripojit& pripojit) -> bool {
             // Connected to the restored data, then lost.
             EXPECT_TRUE(pripojit());
             throw platform::PlainException(QStringLiteral("spojenie prerušené"));
         },
         "obnovené údaje sa nepodarilo pripojiť (spojenie prerušené), pôvodné údaje zostali bez zmeny!!", "074",
         true},
    };
    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazov);
        // A row that is in the live data only.
        DM_AdsConn().adsConnExecute2(db::Statement{
            QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES ((SELECT max(ID) + 1 FROM tbKonSymb), "
                           "'1111', ?)"),
            {QString::fromUtf8(c.nazov)}});
        doSuborov();
        const QMap<QString, QByteArray> pred = odtlacok(organizacia());
        const QStringList korenPred = obsah(root());
        const int zalohyPred = obsah(bezpecnostne).size();
        messages.service().clearShown();
        zaloha::setPripojenieObnovenych(c.pripojenie);
        vybratArchiv(c.archiv);

        EXPECT_FALSE(form.obnovaUdajov());
        zaloha::setPripojenieObnovenych({});

        EXPECT_TRUE(form.suDatabazyPripojene());
        ASSERT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
        EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QString::fromUtf8(c.nazov))), 1);
        doSuborov();
        EXPECT_EQ(odtlacok(organizacia()), pred);
        EXPECT_EQ(obsah(root()), korenPred);
        EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
        EXPECT_EQ(obsah(bezpecnostne).size(), zalohyPred + (c.bezpecnostnaZaloha ? 1 : 0));
        const QStringList chyby = errorBoxes();
        ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
        EXPECT_TRUE(informacie().isEmpty());
        EXPECT_TRUE(chyby[0].contains(QString::fromUtf8(c.text))) << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:") + QString::fromLatin1(c.kod)))
            << chyby[0].toStdString();
        if (c.text == kPoskodeny)
            EXPECT_TRUE(chyby[0].startsWith(QStringLiteral("Archív %1 ").arg(QDir::toNativeSeparators(c.archiv))))
                << chyby[0].toStdString();
    }
}

// A good restore: the data of the backup come back, connected, and the data
// they replaced are in a checked safety archive.
TEST_F(ZalohaTest, RestoreBringsTheBackupBackAfterASafetyArchive)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QStringList korenPred = obsah(root());
    CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(300); });

    messages.service().clearShown();
    vybratArchiv(archiv);
    ASSERT_TRUE(form.obnovaUdajov());

    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(informacie(),
              QStringList{QStringLiteral("Obnova údajov prebehla úspešne. Údaje sú obnovené z archívu %1. Údaje pred"
                                         " obnovou sú uložené v archíve %2.")
                              .arg(QDir::toNativeSeparators(archiv),
                                   QDir::toNativeSeparators(folder.filePath(
                                       QStringLiteral("ZalohaPriObnove/ZalWivo2024123456781123_05_03_2024_14_27_10.zip"))))});
    EXPECT_TRUE(form.suDatabazyPripojene());
    db::Connection& rok = DM_AdsConn().getAdsConnection();
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("po zálohe"))), 0);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("rok 2024"))), 1);
    EXPECT_EQ(obsah(root()), korenPred);
    EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
    EXPECT_EQ(dialogIni(QStringLiteral("lastOpenedZalohaWin")), QFileInfo(archiv).absolutePath());

    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));
    ASSERT_EQ(obsah(bezpecnostne), QStringList{"ZalWivo2024123456781123_05_03_2024_14_27_10.zip"});
    const QString bezpecnostna = bezpecnostne + QStringLiteral("/ZalWivo2024123456781123_05_03_2024_14_27_10.zip");
    EXPECT_NO_THROW(zip::verify(bezpecnostna));
    QTemporaryDir rozbalene;
    zip::extract(bezpecnostna, rozbalene.path(), kIco);
    EXPECT_EQ(pocet(rozbalene.filePath(QStringLiteral("12345678/WivoDB2024/WivoDB2024.add")),
                    markery(QStringLiteral("po zálohe"))),
              1);
}

// A backup taken in 2023 restores while 2024 is open: the restored master's
// active year is the one connected.
TEST_F(ZalohaTest, EarlierYearsArchiveRestoresInALaterYear)
{
    TForm1 form;
    pripojit(form, {2023});
    const QString archiv = zalohovat(form);
    ASSERT_TRUE(QFileInfo(archiv).fileName().startsWith(QStringLiteral("ZalWivo202312345678")));

    ASSERT_TRUE(yearschema::createYearDatabase(yearPath(kIco, 2024)));
    {
        db::Connection y(yearPath(kIco, 2024));
        y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = 2024")});
        y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {kIco}});
    }
    DM_AdsMaster().getAdsConnection().execute({QStringLiteral("UPDATE UctRok SET Active = 0")});
    DM_AdsMaster().getAdsConnection().execute({QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (2, 2024, 1)")});
    ASSERT_TRUE(form.pripojenieMasterDatabazeUctDatabaze());
    ASSERT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2024"));

    vybratArchiv(archiv);
    ASSERT_TRUE(form.obnovaUdajov());

    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
    EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2023"));
    EXPECT_EQ(CGlobalVar::instance().getDBPath(), yearPath(kIco, 2023));
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("rok 2023"))), 1);
    // The organisation folder is the archive's as a whole.
    EXPECT_FALSE(QFileInfo::exists(yearPath(kIco, 2024)));
}

// ---- Damaged live data -------------------------------------------------------

struct PoskodenyPripad {
    const char* nazov;
    bool master; // else the year 2024
    Poskodenie poskodenie;
};

void PrintTo(const PoskodenyPripad& c, std::ostream* os)
{
    *os << c.nazov;
}

class ZalohaPoskodenaTest : public ZalohaTest, public ::testing::WithParamInterface<PoskodenyPripad> {};

// The data a start-up refuses are put right by a restore: the safety archive
// holds the broken file byte for byte and says so, the backup comes back and
// is connected.
TEST_P(ZalohaPoskodenaTest, RestoreOverDamagedLiveDataKeepsThemInTheSafetyArchive)
{
    const PoskodenyPripad c = GetParam();
    const QString archiv = zalohaBezOkna();
    ASSERT_FALSE(archiv.isEmpty());
    const QString subor = c.master ? masterPath(kIco) : yearPath(kIco, 2024);
    const QString relativna = QDir(organizacia()).relativeFilePath(subor);
    const QByteArray poskodene = poskodit(citat(subor), c.poskodenie);
    zapisat(subor, poskodene);

    // The next start of the program, which refuses the damaged file.
    freeProgramSingletons();
    createProgramSingletons();
    CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(300); });
    TForm1 form;
    script(Answers{});
    form.FormActivate();
    ASSERT_FALSE(form.suDatabazyPripojene());
    ASSERT_EQ(citat(subor), poskodene);
    messages.service().clearQueues();
    messages.service().clearShown();

    vybratArchiv(archiv);
    ASSERT_TRUE(form.obnovaUdajov());

    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("rok 2024"))), 1);
    EXPECT_NE(citat(subor), poskodene);
    EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();

    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));
    ASSERT_EQ(obsah(bezpecnostne), QStringList{"ZalWivo2024123456781123_05_03_2024_14_27_10.zip"});
    const QString bezpecnostna = bezpecnostne + QStringLiteral("/ZalWivo2024123456781123_05_03_2024_14_27_10.zip");
    EXPECT_NO_THROW(zip::verify(bezpecnostna));
    const QString protokol = zip::archiveComment(bezpecnostna);
    EXPECT_TRUE(protokol.contains(kIco + QLatin1Char('/') + relativna)) << protokol.toStdString();
    QTemporaryDir rozbalene;
    zip::extract(bezpecnostna, rozbalene.path(), kIco);
    EXPECT_EQ(citat(rozbalene.filePath(kIco + QLatin1Char('/') + relativna)), poskodene);
    // The sound one beside it is a snapshot as always.
    const QString zdrava = c.master ? QStringLiteral("WivoDB2024/WivoDB2024.add") : QStringLiteral("Master/Master.add");
    EXPECT_FALSE(protokol.contains(zdrava)) << protokol.toStdString();
    EXPECT_TRUE(QFileInfo(rozbalene.filePath(kIco + QLatin1Char('/') + zdrava)).isFile());
}

INSTANTIATE_TEST_SUITE_P(Zaloha, ZalohaPoskodenaTest,
                         ::testing::Values(PoskodenyPripad{"YearRandomBytes", false, Poskodenie::NahodneBajty},
                                           PoskodenyPripad{"MasterText", true, Poskodenie::Text},
                                           PoskodenyPripad{"MasterPage2Overwritten", true, Poskodenie::Strana2}),
                         [](const auto& info) { return std::string(info.param.nazov); });

// A year with damaged pages, no database at all, or text, is no backup: the
// message names the file and advises a restore, and no archive appears.
TEST_F(ZalohaTest, BackupOfADamagedYearIsRefused)
{
    TForm1 form;
    pripojit(form, {2023, 2024});
    const QString rok2023 = yearPath(kIco, 2023);
    const QByteArray zdravy = citat(rok2023);
    const QString ciel = folder.filePath(QStringLiteral("Zalohy"));
    QDir().mkpath(ciel);
    const Poskodenie pripady[] = {Poskodenie::StranyVStrede, Poskodenie::NahodneBajty, Poskodenie::Text};
    for (const Poskodenie poskodenie : pripady) {
        SCOPED_TRACE(int(poskodenie));
        const QByteArray poskodeny = poskodit(zdravy, poskodenie);
        zapisat(rok2023, poskodeny);
        messages.service().clearShown();

        vybratPriecinok(ciel);
        EXPECT_FALSE(form.archivacia());

        const QStringList chyby = errorBoxes();
        ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
        EXPECT_TRUE(chyby[0].contains(QDir::toNativeSeparators(rok2023))) << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].contains(QStringLiteral("Obnova údajov"))) << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:074"))) << chyby[0].toStdString();
        EXPECT_TRUE(obsah(ciel).isEmpty()) << obsah(ciel).join(' ').toStdString();
        EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
        EXPECT_EQ(citat(rok2023), poskodeny);
        EXPECT_TRUE(form.suDatabazyPripojene());
    }

    // Put right, the same year backs up.
    zapisat(rok2023, zdravy);
    messages.service().clearShown();
    vybratPriecinok(ciel);
    EXPECT_TRUE(form.archivacia());
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(obsah(ciel), QStringList{kNazov});
}

// ---- What an archive may hold ------------------------------------------------

// Files in the organisation folder that are not its databases stay out of a
// backup, so that every backup restores.
TEST_F(ZalohaTest, BackupTakesOnlyWhatARestoreTakes)
{
    TForm1 form;
    pripojit(form, {2024});
    folder.writeFile(QStringLiteral("Database/Ver10/12345678/poznamky.txt"), "poznámky");
    folder.writeFile(QStringLiteral("Database/Ver10/12345678/Ine/x.add"), "iné");
    folder.writeFile(QStringLiteral("Database/Ver10/12345678/WivoDB2024/WivoDB2024.add.bak"), "kópia");
    QDir().mkpath(organizacia() + QStringLiteral("/WivoDB2025"));

    const QString archiv = zalohovat(form);
    ASSERT_FALSE(archiv.isEmpty());
    QStringList polozky = zip::entryNames(archiv);
    polozky.sort();
    EXPECT_EQ(polozky, (QStringList{"12345678/", "12345678/Master/", "12345678/Master/Master.add",
                                    "12345678/WivoDB2024/", "12345678/WivoDB2024/WivoDB2024.add",
                                    "12345678/WivoDB2025/"}));

    vybratArchiv(archiv);
    EXPECT_TRUE(form.obnovaUdajov());
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
}

// An archive holding anything a backup does not write is refused, naming
// the entry, before any of it is read: the live data stay as they were and
// the entry lands nowhere.
TEST_F(ZalohaTest, RestoreRefusesAnArchiveWithAnyOtherEntry)
{
    TForm1 form;
    pripojit(form, {2024});
    const QString dobry = zalohovat(form);
    ASSERT_FALSE(dobry.isEmpty());
    const QString varianty = folder.filePath(QStringLiteral("Varianty"));
    QDir().mkpath(varianty);

    struct Pripad {
        const char* polozka;    // below the unpacked archive
        QByteArray obsah;       // empty: a folder
        const char* odmietnuta; // the entry the message names
    };
    const Pripad pripady[] = {
        // Megabytes of zeros packed into kilobytes; its data are damaged too,
        // which any read of it would report instead.
        {"12345678/Master/velky.bin", QByteArray(8 * 1024 * 1024, '\0'), "12345678/Master/velky.bin"},
        {"12345678/WivoDB2024/WivoDB2024.add-wal", "wal", "12345678/WivoDB2024/WivoDB2024.add-wal"},
        {"12345678/WivoDB2024/WivoDB2023.add", "iný rok", "12345678/WivoDB2024/WivoDB2023.add"},
        {"12345678/INI/Settings.ini", "[TlacoveZostavy]\r\nEdit=True\r\n", "12345678/INI/"},
        {"12345678/Ine", {}, "12345678/Ine/"},
        {"12345678/.skryty", "x", "12345678/.skryty"},
    };
    int n = 0;
    for (const Pripad& p : pripady) {
        const QString polozka = QString::fromUtf8(p.polozka);
        SCOPED_TRACE(p.polozka);
        QTemporaryDir strom;
        zip::extract(dobry, strom.path(), kIco);
        ASSERT_TRUE(QDir().mkpath(p.obsah.isEmpty() ? strom.filePath(polozka)
                                                    : QFileInfo(strom.filePath(polozka)).absolutePath()));
        if (!p.obsah.isEmpty())
            zapisat(strom.filePath(polozka), p.obsah);
        const QString archiv = varianty + QStringLiteral("/ZalWivo2024123456781123_05_03_2024_15_00_%1.zip")
                                              .arg(n++, 2, 10, QLatin1Char('0'));
        zip::packFolder(strom.path(), archiv);
        if (p.obsah.size() > 1024 * 1024) {
            // A byte in the middle of the entry's packed data flipped.
            QFile f(archiv);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            const qsizetype meno = b.indexOf(p.polozka);
            ASSERT_GT(meno, 30);
            const qsizetype hlavicka = meno - 30;
            const auto le = [&b](qsizetype at, int bytes) {
                quint32 v = 0;
                for (int i = bytes - 1; i >= 0; --i)
                    v = (v << 8) | quint8(b.at(at + i));
                return v;
            };
            const qsizetype data = meno + qsizetype(le(hlavicka + 26, 2)) + qsizetype(le(hlavicka + 28, 2));
            const qsizetype zabalene = qsizetype(le(hlavicka + 18, 4));
            ASSERT_GT(zabalene, 16);
            b[data + zabalene / 2] = char(b.at(data + zabalene / 2) ^ 0x5a);
            f.seek(0);
            f.write(b);
            f.close();
            ASSERT_ANY_THROW(zip::verify(archiv));
        }

        doSuborov();
        const QMap<QString, QByteArray> pred = odtlacok(organizacia());
        const QStringList korenPred = obsah(root());
        messages.service().clearShown();
        vybratArchiv(archiv);

        EXPECT_FALSE(form.obnovaUdajov());

        const QStringList chyby = errorBoxes();
        ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
        EXPECT_TRUE(chyby[0].contains(QStringLiteral("Nepovolená položka ") + QString::fromUtf8(p.odmietnuta) + " "))
            << chyby[0].toStdString();
        EXPECT_TRUE(form.suDatabazyPripojene());
        doSuborov();
        EXPECT_EQ(odtlacok(organizacia()), pred);
        EXPECT_EQ(obsah(root()), korenPred);
        // Refused before the safety archive of the live data is made.
        EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("ZalohaPriObnove"))).isEmpty());
        const QString naMieste = root() + QLatin1Char('/') + polozka;
        if (p.obsah.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(naMieste));
        else
            EXPECT_NE(citat(naMieste), p.obsah);
    }
}

// ---- Another user in the organisation ----------------------------------------

const QString kInyPouzivatel = QStringLiteral("V organizácii práve pracuje iný používateľ. Obnovu údajov spustite, "
                                              "až keď ostatní používatelia organizáciu opustia.");

// Another user working in a database file: another copy of the program (a
// process of its own, db_holder) or another connection of this process.
class InyPouzivatel {
public:
    explicit InyPouzivatel(bool vProcese)
        : vProcese_(vProcese)
    {
    }

    QString start(const QString& databaza)
    {
        if (vProcese_) {
            proces_ = std::make_unique<testsupport::DbHolder>(QStringLiteral(DB_HOLDER_PATH));
            return proces_->start(databaza);
        }
        spojenie_ = std::make_unique<db::Connection>(databaza);
        return QStringLiteral("open");
    }

    QString run(const QString& sql)
    {
        if (proces_)
            return proces_->run(sql);
        try {
            spojenie_->exec(sql);
            return QStringLiteral("ok");
        } catch (const std::exception& e) {
            return QStringLiteral("error ") + platform::exceptionMessage(e);
        }
    }

    bool finish()
    {
        spojenie_.reset();
        return !proces_ || proces_->finish();
    }

private:
    bool vProcese_;
    std::unique_ptr<testsupport::DbHolder> proces_;
    std::unique_ptr<db::Connection> spojenie_;
};

struct InyPripad {
    const char* nazov;
    bool vProcese;     // else a connection of this process
    bool master;       // else the year 2024
    bool zapisuje;     // inside a write transaction when the restore runs
    bool pocasZalohy;  // comes while the safety archive is made, else is there before
    bool odchadza;     // works and leaves while the safety archive is made
};

void PrintTo(const InyPripad& c, std::ostream* os)
{
    *os << c.nazov;
}

class ZalohaInyPouzivatelTest : public ZalohaTest, public ::testing::WithParamInterface<InyPripad> {};

// A restore while another user works in the organisation is refused with the
// sentence that says so, and nothing of anybody is lost: the live data stay
// in place and connected, the other user's commit and later saves land in
// the file a new connection reads. Found before the safety archive is made
// when the other user is there already; right before the swap when they
// came, or worked and left, while it was made. Once they have left, the
// restore goes ahead and its safety archive holds their work.
TEST_P(ZalohaInyPouzivatelTest, RestoreIsRefusedAndNothingIsLost)
{
    const InyPripad c = GetParam();
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString subor = c.master ? masterPath(kIco) : yearPath(kIco, 2024);
    const QString rok = yearPath(kIco, 2024);
    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));
    QDir().mkpath(bezpecnostne);
    // What the other user saves in the year, and a row no other save touches
    // in the master.
    const QString ulozit = c.master
        ? QStringLiteral("UPDATE UctRok SET Rok = Rok WHERE ID = 1")
        : QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (100, '0100', 'iný používateľ')");

    InyPouzivatel iny(c.vProcese);
    const auto zacat = [&] {
        ASSERT_EQ(iny.start(subor), QStringLiteral("open"));
        if (c.zapisuje)
            ASSERT_EQ(iny.run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
        ASSERT_EQ(iny.run(ulozit), QStringLiteral("ok"));
        if (c.odchadza)
            ASSERT_TRUE(iny.finish());
    };
    messages.service().clearShown();
    vybratArchiv(archiv);
    if (c.pocasZalohy) {
        messages.service().pushDialogHandler([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("FArchivacia"));
            zacat();
            return int(QDialog::Accepted);
        });
    } else {
        zacat();
    }

    EXPECT_FALSE(form.obnovaUdajov());

    const QStringList chyby = errorBoxes();
    ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby[0].startsWith(kInyPouzivatel)) << chyby[0].toStdString();
    EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:074"))) << chyby[0].toStdString();
    EXPECT_FALSE(chyby[0].contains(QStringLiteral("zlyhala"))) << chyby[0].toStdString();
    EXPECT_TRUE(informacie().isEmpty());
    EXPECT_EQ(obsah(bezpecnostne).size(), c.pocasZalohy ? 1 : 0);
    EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
    ASSERT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 1);

    // The other user goes on: the commit and a later save land where everyone reads.
    if (!c.odchadza) {
        if (c.zapisuje)
            EXPECT_EQ(iny.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
        if (!c.master)
            EXPECT_EQ(iny.run(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (101, '0101', "
                                             "'neskôr')")),
                      QStringLiteral("ok"));
        EXPECT_TRUE(iny.finish());
    }
    const int jeho = c.master ? 0 : 1;
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("iný používateľ"))), jeho);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("neskôr"))), c.master || c.odchadza ? 0 : 1);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("po zálohe"))), 1);
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("iný používateľ"))), jeho);

    // Everyone gone: the restore goes ahead, its safety archive holds it all.
    QDir(bezpecnostne).removeRecursively();
    messages.service().clearShown();
    vybratArchiv(archiv);
    ASSERT_TRUE(form.obnovaUdajov()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 0);
    const QStringList bezpecnostneArchivy = obsah(bezpecnostne);
    ASSERT_EQ(bezpecnostneArchivy.size(), 1);
    QTemporaryDir rozbalene;
    zip::extract(bezpecnostne + QLatin1Char('/') + bezpecnostneArchivy[0], rozbalene.path(), kIco);
    const QString bezpecnyRok = rozbalene.filePath(QStringLiteral("12345678/WivoDB2024/WivoDB2024.add"));
    EXPECT_EQ(pocet(bezpecnyRok, markery(QStringLiteral("iný používateľ"))), jeho);
    EXPECT_EQ(pocet(bezpecnyRok, markery(QStringLiteral("po zálohe"))), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zaloha, ZalohaInyPouzivatelTest,
    ::testing::Values(InyPripad{"ProcessHoldsTheYear", true, false, false, false, false},
                      InyPripad{"ProcessWritesTheYear", true, false, true, false, false},
                      InyPripad{"ConnectionWritesTheYear", false, false, true, false, false},
                      InyPripad{"ProcessHoldsTheMaster", true, true, false, false, false},
                      InyPripad{"ProcessComesDuringTheSafetyArchive", true, false, false, true, false},
                      InyPripad{"ConnectionWritesDuringTheSafetyArchive", false, false, true, true, false},
                      InyPripad{"ProcessWorksAndLeavesDuringTheSafetyArchive", true, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.nazov); });

// Refused for another user, and the live data cannot be connected again
// afterwards (the master was made read-only): the message says both.
TEST_F(ZalohaTest, RefusalForAnotherUserKeepsTheWordsOfAFailedConnect)
{
    TForm1 form;
    pripojit(form, {2024});
    const QString archiv = zalohovat(form);
    ASSERT_FALSE(archiv.isEmpty());
    testsupport::DbHolder iny(QStringLiteral(DB_HOLDER_PATH));
    ASSERT_EQ(iny.start(yearPath(kIco, 2024)), QStringLiteral("open"));
    const QFile::Permissions prava = QFile::permissions(masterPath(kIco));
    ASSERT_TRUE(QFile::setPermissions(masterPath(kIco), QFile::ReadOwner | QFile::ReadGroup));
    messages.service().clearShown();
    vybratArchiv(archiv);

    EXPECT_FALSE(form.obnovaUdajov());

    ASSERT_TRUE(QFile::setPermissions(masterPath(kIco), prava));
    const QStringList chyby = errorBoxes();
    ASSERT_FALSE(chyby.isEmpty());
    EXPECT_TRUE(chyby.last().startsWith(kInyPouzivatel + QStringLiteral(" Obnova údajov zlyhala: pôvodné údaje sa "
                                                                          "nepodarilo znova pripojiť")))
        << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby.last().endsWith(QStringLiteral("Kód riešenia:074"))) << chyby.last().toStdString();
    EXPECT_FALSE(form.suDatabazyPripojene());
    EXPECT_EQ(iny.run(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (100, '0100', 'iný')")),
              QStringLiteral("ok"));
    EXPECT_TRUE(iny.finish());
    EXPECT_EQ(pocet(yearPath(kIco, 2024), markery(QStringLiteral("iný"))), 1);
    EXPECT_EQ(pocet(yearPath(kIco, 2024), markery(QStringLiteral("rok 2024"))), 1);
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
    ASSERT_TRUE(form.pripojenieMasterDatabazeUctDatabaze());
}

// ---- Another copy of the program while a restore runs ------------------------

// Another copy of the program that opens the organisation in the last moment
// of a restore, after its checks and right before it swaps the folders, as a
// copy does (the organisation's lock file first, then the year): it waits
// until the restore is done and then works in the restored data, or, given
// no time to wait, is refused. Either way nothing it saves is lost, and the
// restore's success is told once.
struct KopiaPredVymenou {
    const char* nazov;
    int cakanieMs; // how long the other copy waits for the organisation
};

void PrintTo(const KopiaPredVymenou& c, std::ostream* os)
{
    *os << c.nazov;
}

class ZalohaKopiaPredVymenouTest : public ZalohaTest, public ::testing::WithParamInterface<KopiaPredVymenou> {
protected:
    void TearDown() override
    {
        zaloha::setPredVymenou({});
        ZalohaTest::TearDown();
    }
};

TEST_P(ZalohaKopiaPredVymenouTest, ACopyOpeningTheOrganisationBeforeTheSwapLosesNothing)
{
    const KopiaPredVymenou c = GetParam();
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString rok = yearPath(kIco, 2024);

    testsupport::DbHolder ina(QStringLiteral(DB_HOLDER_PATH));
    QStringList prichod;
    zaloha::setPredVymenou([&] {
        prichod << ina.startWith(inaKopia(c.cakanieMs));
        if (c.cakanieMs == 0 && prichod.last() == QStringLiteral("waiting"))
            prichod << ina.nextLine();
    });
    messages.service().clearShown();
    vybratArchiv(archiv);

    ASSERT_TRUE(form.obnovaUdajov()) << errorBoxes().join('\n').toStdString();

    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    ASSERT_EQ(informacie().size(), 1);
    EXPECT_TRUE(informacie()[0].startsWith(QStringLiteral("Obnova údajov prebehla úspešne."))) << informacie()[0].toStdString();
    // The other copy opens the year only once the restore is done, or not at all.
    EXPECT_EQ(prichod, c.cakanieMs > 0 ? QStringList{"waiting"} : QStringList({"waiting", "refused"}));
    const bool otvorena =
        prichod.value(0) == QStringLiteral("open")
        || (prichod == QStringList{"waiting"} && ina.nextLine() == QStringLiteral("open"));
    if (otvorena) {
        EXPECT_EQ(ina.run(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (100, '0100', "
                                         "'iný používateľ')")),
                  QStringLiteral("ok"));
        EXPECT_TRUE(ina.finish());
    } else {
        EXPECT_FALSE(ina.finish());
    }

    // What it saved is in the data everyone reads, the restored ones;
    // nothing of anybody lies aside.
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("iný používateľ"))), otvorena ? 1 : 0);
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("iný používateľ"))), otvorena ? 1 : 0);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("po zálohe"))), 0);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("rok 2024"))), 1);
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
}

INSTANTIATE_TEST_SUITE_P(Zaloha, ZalohaKopiaPredVymenouTest,
                         ::testing::Values(KopiaPredVymenou{"Waits", testsupport::kWaitLimitMs},
                                           KopiaPredVymenou{"IsRefused", 0}),
                         [](const auto& info) { return std::string(info.param.nazov); });

// A copy of the program started while another copy restores or upgrades
// the organisation (holding its lock file alone) waits for it: connected
// once it is done within the wait; after the wait refused with the sentence
// that says why (074), connected to nothing, until it is done. Connected, it
// holds the organisation: no restore or upgrade elsewhere begins.
TEST_F(ZalohaTest, AConnectWaitsForARestoreInAnotherCopy)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(kIco, QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(kIco));
    const QString zamok = root() + QStringLiteral("/12345678.zamok");
    const struct {
        const char* what;
        int drziMs; // how long the restore elsewhere holds it; -1: to its end
    } cases[] = {{"done within the wait", 1000}, {"still running after the wait", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool skonci = c.drziMs >= 0;
        TForm1::setCakanieNaOrganizaciu(skonci ? testsupport::kWaitLimitMs : 100);
        testsupport::DbHolder obnova(QStringLiteral(DB_HOLDER_PATH));
        QStringList argumenty{QStringLiteral("--alone"), zamok};
        if (skonci)
            argumenty << QString::number(c.drziMs);
        ASSERT_EQ(obnova.startWith(argumenty), QStringLiteral("alone"));
        messages.service().clearShown();
        TForm1 form;
        script(Answers{});

        form.priSpusteniProgramu();

        EXPECT_EQ(form.suDatabazyPripojene(), skonci);
        if (skonci) {
            EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
            EXPECT_EQ(obnova.nextLine(), QStringLiteral("released"));
        } else {
            const QStringList chyby = errorBoxes();
            ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
            EXPECT_TRUE(chyby[0].startsWith(QStringLiteral(
                "V organizácii práve prebieha obnova údajov alebo aktualizácia databáz iným používateľom. "
                "Organizáciu otvorte znova (Služby / Výber organizácie), až keď skončí.")))
                << chyby[0].toStdString();
            EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:074"))) << chyby[0].toStdString();
            EXPECT_EQ(menuMask(form), kRefused);
            EXPECT_FALSE(DM_AdsMaster().getAdsConnection().isOpen());
            EXPECT_FALSE(DM_AdsConn().getAdsConnection().isOpen());
            EXPECT_TRUE(obnova.finish());
            messages.service().clearShown();
            ASSERT_TRUE(form.pripojenieMasterDatabazeUctDatabaze()) << errorBoxes().join('\n').toStdString();
        }
        testsupport::DbHolder dalsia(QStringLiteral(DB_HOLDER_PATH));
        EXPECT_EQ(dalsia.startWith({QStringLiteral("--alone"), zamok}), QStringLiteral("refused"));
        EXPECT_FALSE(dalsia.finish());
        EXPECT_TRUE(obnova.finish());
    }
}

// A restore whose reconnect of the restored data fails holds the
// organisation's lock file until it has put the live data back: another copy
// that opens the organisation meanwhile waits, then works in the live data,
// and nothing it saves is lost.
TEST_F(ZalohaTest, ACopyWaitingThroughAFailedReconnectGetsTheLiveData)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString rok = yearPath(kIco, 2024);

    testsupport::DbHolder ina(QStringLiteral(DB_HOLDER_PATH));
    QStringList prichod;
    zaloha::setPripojenieObnovenych([&](const zaloha::Pripojit& pripojit) {
        // Connected to the restored data, and then lost, while the other
        // copy opens the organisation.
        EXPECT_TRUE(pripojit());
        prichod << ina.startWith(inaKopia(testsupport::kWaitLimitMs));
        return false;
    });
    messages.service().clearShown();
    vybratArchiv(archiv);

    EXPECT_FALSE(form.obnovaUdajov());

    zaloha::setPripojenieObnovenych({});
    ASSERT_EQ(prichod, QStringList{"waiting"});
    const QStringList chyby = errorBoxes();
    ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby[0].startsWith(
        QStringLiteral("Obnova údajov zlyhala: obnovené údaje sa nepodarilo pripojiť, pôvodné údaje zostali bez zmeny!!")))
        << chyby[0].toStdString();
    EXPECT_TRUE(form.suDatabazyPripojene());
    EXPECT_EQ(ina.nextLine(), QStringLiteral("open"));
    EXPECT_EQ(ina.run(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (100, '0100', "
                                     "'iný používateľ')")),
              QStringLiteral("ok"));
    EXPECT_TRUE(ina.finish());
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("iný používateľ"))), 1);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("po zálohe"))), 1);
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("iný používateľ"))), 1);
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
}

// A restore killed between its two renames (the live data aside, the
// restored ones not yet in their place) while another copy of the program
// waits for the organisation: the copy gets it once the restore is gone,
// puts the data back and works in them, says so, and makes no empty
// organisation in their place. The next start leaves them where they are and
// clears what the restore left.
TEST_F(ZalohaTest, ACopyWaitingThroughARestoreKilledBetweenItsRenamesKeepsTheData)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(kIco, QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(kIco));
    const QString rok = yearPath(kIco, 2024);
    {
        db::Connection y(rok);
        y.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0308', 'živé údaje')"));
    }
    const QString bezpecnostna = folder.filePath(QStringLiteral("ZalohaPriObnove/ZalWivo2024123456781123_bezpecna.zip"));
    QDir().mkpath(QFileInfo(bezpecnostna).absolutePath());
    zip::packFolder(organizacia(), bezpecnostna);
    // The restored data, unpacked and told apart from the live ones.
    const QString rozbalene = folder.filePath(QStringLiteral("rozbalene"));
    std::filesystem::create_directories(rozbalene.toStdString());
    std::filesystem::copy(organizacia().toStdString(), (rozbalene + QStringLiteral("/12345678")).toStdString(),
                          std::filesystem::copy_options::recursive);
    {
        db::Connection y(rozbalene + QStringLiteral("/12345678/WivoDB2024/WivoDB2024.add"));
        y.exec(QStringLiteral("UPDATE tbKonSymb SET Popis = 'obnovené' WHERE ID = 1"));
    }

    // The restoring copy: a process of its own that holds the organisation's
    // lock file alone; told to go on, it puts the live folder aside and dies.
    const QString koren = root();
    const QString zivy = organizacia();
    const QString master = masterPath(kIco);
    int zamknute[2];
    int dalej[2];
    ASSERT_EQ(::pipe(zamknute), 0);
    ASSERT_EQ(::pipe(dalej), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(zamknute[0]);
        ::close(dalej[1]);
        platform::SharedFileLock sama;
        if (!sama.lockExclusive(organizacie::zamokOrganizacie(zivy), master))
            ::_exit(3);
        char znak = 'l';
        if (::write(zamknute[1], &znak, 1) != 1 || ::read(dalej[0], &znak, 1) != 1)
            ::_exit(4);
        // The other copy is waiting for the organisation by now.
        ::usleep(300 * 1000);
        auto* obnova = new zaloha::PracovnyPriecinok(koren, QStringLiteral(".obnova-"));
        obnova->zapisatBezpecnostnuZalohu(bezpecnostna);
        if (platform::renameNoReplace(rozbalene + QStringLiteral("/12345678"), obnova->udaje() + QStringLiteral("/12345678"))
                != 0
            || platform::renameNoReplace(zivy, zaloha::odlozenyPriecinok(koren, kIco, obnova->pripona())) != 0)
            ::_exit(5);
        ::kill(::getpid(), SIGKILL);
        ::_exit(6);
    }
    ::close(zamknute[1]);
    ::close(dalej[0]);
    char znak = 0;
    ASSERT_EQ(::read(zamknute[0], &znak, 1), 1);
    ::close(zamknute[0]);

    // This copy starts while the restore holds the organisation and is
    // refused; then it opens the organisation again and waits.
    TForm1::setCakanieNaOrganizaciu(100);
    TForm1 form;
    script(Answers{});
    form.priSpusteniProgramu();
    ASSERT_FALSE(form.suDatabazyPripojene());
    ASSERT_EQ(errorBoxes().size(), 1);
    messages.service().clearShown();
    TForm1::setCakanieNaOrganizaciu(testsupport::kWaitLimitMs);
    ASSERT_EQ(::write(dalej[1], &znak, 1), 1);
    ::close(dalej[1]);

    EXPECT_TRUE(form.pripojenieMasterDatabazeUctDatabaze());

    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(testsupport::shownTexts(messages, QStringLiteral("warning")),
              QStringList{QStringLiteral("Obnova údajov bola prerušená; pôvodné údaje organizácie boli vrátené do "
                                         "priečinka %1.")
                              .arg(QDir::toNativeSeparators(zivy))});
    EXPECT_FALSE(QFileInfo::exists(rozbalene + QStringLiteral("/12345678")));
    ASSERT_TRUE(form.suDatabazyPripojene());
    db::Connection& spojenie = DM_AdsConn().getAdsConnection();
    EXPECT_EQ(pocet(spojenie, markery(QStringLiteral("živé údaje"))), 1);
    EXPECT_EQ(pocet(spojenie, markery(QStringLiteral("obnovené"))), 0);
    DM_AdsConn().adsConnExecute2(
        db::Statement{QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (2, '0558', 'po páde')")});
    EXPECT_EQ(obsah(root(), {QStringLiteral(".12345678.*")}), QStringList());

    // The next start: the restore's working folder goes, the data stay.
    messages.service().clearShown();
    upratatPracovnePriecinky();
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
    EXPECT_TRUE(testsupport::shownTexts(messages, QStringLiteral("warning")).isEmpty());
    EXPECT_EQ(pocet(spojenie, markery(QStringLiteral("po páde"))), 1);
    EXPECT_EQ(pocet(rok, markery(QStringLiteral("živé údaje"))), 1);
}

// Live data that several cut-off restores left aside, with the organisation's
// folder missing: which of them is the one in use is the user's to say. A
// connect names them and what to do (074), and makes nothing in their place.
TEST_F(ZalohaTest, DataLeftAsideTwiceAreNamedAndNothingIsMadeInTheirPlace)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(kIco, QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(kIco));
    // Started while a restore held the organisation: refused, then opened
    // again once the restores were cut off.
    TForm1::setCakanieNaOrganizaciu(100);
    testsupport::DbHolder obnova(QStringLiteral(DB_HOLDER_PATH));
    ASSERT_EQ(obnova.startWith({QStringLiteral("--alone"), root() + QStringLiteral("/12345678.zamok")}),
              QStringLiteral("alone"));
    TForm1 form;
    script(Answers{});
    form.priSpusteniProgramu();
    ASSERT_FALSE(form.suDatabazyPripojene());
    ASSERT_TRUE(obnova.finish());
    const QString prva = zaloha::odlozenyPriecinok(root(), kIco, QStringLiteral("aaaaaa"));
    const QString druha = zaloha::odlozenyPriecinok(root(), kIco, QStringLiteral("bbbbbb"));
    ASSERT_TRUE(QDir().mkpath(prva));
    ASSERT_EQ(platform::renameNoReplace(organizacia(), druha), 0);
    messages.service().clearShown();

    EXPECT_FALSE(form.pripojenieMasterDatabazeUctDatabaze());

    EXPECT_FALSE(form.suDatabazyPripojene());
    EXPECT_EQ(menuMask(form), kRefused);
    const QStringList chyby = errorBoxes();
    ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby[0].startsWith(
        QStringLiteral("Organizácia nemá priečinok %1; po prerušených obnovách údajov zostali jej pôvodné údaje v "
                       "priečinkoch %2, %3. Priečinok s údajmi, ktoré chcete používať, premenujte na %1 a "
                       "organizáciu otvorte znova (Služby / Výber organizácie).")
            .arg(QDir::toNativeSeparators(organizacia()), QDir::toNativeSeparators(prva),
                 QDir::toNativeSeparators(druha))))
        << chyby[0].toStdString();
    EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:074"))) << chyby[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(organizacia()));
    EXPECT_TRUE(QFileInfo(druha + QStringLiteral("/Master/Master.add")).isFile());
}

// Data a cut-off restore left aside, put back by two copies at once (two
// connects, a connect and a start-up): the one that loses the race finds
// them in their place, says nothing of them, and a connect goes on and opens
// them.
TEST_F(ZalohaTest, CopiesRacingToPutBackDataLeftAsideBothFindThemInPlace)
{
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(kIco, QStringLiteral("Firma"), 2024);
    storeConnectPath(masterPath(kIco));
    {
        db::Connection y(yearPath(kIco, 2024));
        y.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (1, '0308', 'živé údaje')"));
    }
    const QString odlozeny = zaloha::odlozenyPriecinok(root(), kIco, QStringLiteral("aaaaaa"));
    const QString programovy = folder.path();
    const QString koren = root();

    enum class Kopia { Pripojenie, Spustenie };
    const struct {
        const char* what;
        Kopia vitaz;    // puts them back first, between the other's check and its rename
        Kopia porazeny; // the copy whose rename then fails
    } cases[] = {
        {"a connect loses to another connect", Kopia::Pripojenie, Kopia::Pripojenie},
        {"a connect loses to a start-up", Kopia::Spustenie, Kopia::Pripojenie},
        {"a start-up loses to a connect", Kopia::Pripojenie, Kopia::Spustenie},
    };
    TForm1::setCakanieNaOrganizaciu(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.service().clearQueues();
        TForm1 form;
        if (c.porazeny == Kopia::Pripojenie) {
            // Started while the restore held the organisation: refused. It
            // opens the organisation again once the restore was cut off.
            testsupport::DbHolder obnova(QStringLiteral(DB_HOLDER_PATH));
            ASSERT_EQ(obnova.startWith({QStringLiteral("--alone"), root() + QStringLiteral("/12345678.zamok")}),
                      QStringLiteral("alone"));
            script(Answers{});
            form.priSpusteniProgramu();
            ASSERT_FALSE(form.suDatabazyPripojene());
            ASSERT_TRUE(obnova.finish());
        }
        ASSERT_EQ(platform::renameNoReplace(organizacia(), odlozeny), 0);
        bool vratil = false;
        zaloha::setPredVratenim([&, vitaz = c.vitaz] {
            zaloha::setPredVratenim({});
            if (vitaz == Kopia::Pripojenie) {
                const zaloha::Vratenie v = zaloha::vratitOdlozene(organizacia());
                vratil = v.vratene && v.chyba.isEmpty();
            } else {
                vratil = zaloha::upratatPracovnePriecinky(programovy, koren).vratene == QStringList{organizacia()};
            }
        });
        messages.service().clearShown();

        if (c.porazeny == Kopia::Pripojenie) {
            EXPECT_TRUE(form.pripojenieMasterDatabazeUctDatabaze());
            EXPECT_TRUE(form.suDatabazyPripojene());
            if (form.suDatabazyPripojene())
                EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("živé údaje"))), 1);
        } else {
            upratatPracovnePriecinky();
        }

        EXPECT_TRUE(vratil);
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        EXPECT_TRUE(testsupport::shownTexts(messages, QStringLiteral("warning")).isEmpty())
            << testsupport::shownTexts(messages, QStringLiteral("warning")).join('\n').toStdString();
        EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
        EXPECT_EQ(pocet(yearPath(kIco, 2024), markery(QStringLiteral("živé údaje"))), 1);
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
    }
}

// A lock file that cannot be used (a folder at its path) keeps the
// organisation closed with the sentence that names it and says what to do
// (076), and a restore does not begin (076, no unexpected failure); the data
// stay as they are. Once the file is right, the organisation opens.
TEST_F(ZalohaTest, AnUnusableLockFileKeepsTheOrganisationClosed)
{
    const QString archiv = zalohaBezOkna();
    ASSERT_FALSE(archiv.isEmpty());
    const QString zamok = root() + QStringLiteral("/12345678.zamok");
    ASSERT_TRUE(QFile::remove(zamok));
    ASSERT_TRUE(QDir().mkpath(zamok));
    const QMap<QString, QByteArray> pred = odtlacok(organizacia());
    const QString veta = QStringLiteral("Súbor zámku organizácie %1 sa nedá otvoriť (na jeho mieste je priečinok), ")
                             .arg(QDir::toNativeSeparators(zamok));
    // A folder is only to be removed: no owner or mode makes it a lock file.
    const QString oprava = QStringLiteral("Nechajte správcu počítača to, čo stojí na jeho mieste, odstrániť, keď "
                                          "organizáciu nemá otvorenú nikto; program potom vytvorí vlastný súbor "
                                          "zámku.");
    const auto bezVnutornych = [](const QString& text) {
        for (const char* vnutorne : {"Cannot", "EInOutError", "TForm1", "???"})
            EXPECT_FALSE(text.contains(QLatin1String(vnutorne))) << text.toStdString();
    };
    messages.service().clearShown();
    TForm1 form;
    script(Answers{});

    form.priSpusteniProgramu();

    EXPECT_FALSE(form.suDatabazyPripojene());
    EXPECT_EQ(menuMask(form), kRefused);
    QStringList chyby = errorBoxes();
    ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby[0].startsWith(veta + QStringLiteral("organizácia sa preto neotvorila. ") + oprava
                                    + QStringLiteral(" Potom organizáciu otvorte znova (Služby / Výber organizácie).")))
        << chyby[0].toStdString();
    EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:076"))) << chyby[0].toStdString();
    bezVnutornych(chyby[0]);

    messages.service().clearQueues();
    messages.service().clearShown();
    vybratArchiv(archiv);
    EXPECT_FALSE(form.obnovaUdajov());
    chyby = errorBoxes();
    ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
    EXPECT_TRUE(chyby[0].startsWith(veta + QStringLiteral("obnova údajov sa preto nezačala a pôvodné údaje zostali bez "
                                                          "zmeny. ")
                                    + oprava))
        << chyby[0].toStdString();
    EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:076"))) << chyby[0].toStdString();
    bezVnutornych(chyby[0]);
    EXPECT_TRUE(informacie().isEmpty());
    EXPECT_EQ(odtlacok(organizacia()), pred);
    EXPECT_TRUE(QFileInfo(zamok).isDir());

    ASSERT_TRUE(QDir(zamok).removeRecursively());
    messages.service().clearShown();
    EXPECT_TRUE(form.pripojenieMasterDatabazeUctDatabaze()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(zamok).isFile());
}

// ---- Leftovers of runs cut off -----------------------------------------------

class ZalohaPozostatkyTest : public ZalohaTest {
protected:
    // An organisation folder of files only: enough for what is moved.
    void organizaciaSubormi(const QString& ico, const QByteArray& obsah)
    {
        folder.writeFile(QStringLiteral("Database/Ver10/%1/Master/Master.add").arg(ico), obsah);
        folder.writeFile(QStringLiteral("Database/Ver10/%1/WivoDB2024/WivoDB2024.add").arg(ico), obsah + " 2024");
    }

    QString zivy(const QString& ico) const { return root() + QLatin1Char('/') + ico; }

    // A safety archive in ZalohaPriObnove: whole, or a file that is none.
    QString bezpecnostnaZaloha(const QString& ico, bool cela)
    {
        const QString archiv = folder.filePath(QStringLiteral("ZalohaPriObnove/ZalWivo2024%1_1123.zip").arg(ico));
        QDir().mkpath(QFileInfo(archiv).absolutePath());
        if (cela)
            zip::packFolder(zivy(ico), archiv);
        else
            zapisat(archiv, "PK nedokončený");
        return archiv;
    }

    // A restore of ico killed: with the live data put aside and, when
    // poVymene, the restored data in their place.
    void zabitaObnova(const QString& ico, const QString& archiv, bool poVymene)
    {
        const QString koren = root();
        zabityBeh([&] {
            auto* obnova = new zaloha::PracovnyPriecinok(koren, QStringLiteral(".obnova-"));
            obnova->zapisatBezpecnostnuZalohu(archiv);
            const QString novy = obnova->udaje() + QLatin1Char('/') + ico;
            QDir().mkpath(novy + QStringLiteral("/Master"));
            QFile f(novy + QStringLiteral("/Master/Master.add"));
            if (!f.open(QIODevice::WriteOnly) || f.write("obnovené") != 9)
                throw 1;
            f.close();
            const QString zivyPriecinok = koren + QLatin1Char('/') + ico;
            if (platform::renameNoReplace(zivyPriecinok, zaloha::odlozenyPriecinok(koren, ico, obnova->pripona())) != 0)
                throw 2;
            if (poVymene && platform::renameNoReplace(novy, zivyPriecinok) != 0)
                throw 3;
        });
    }

    QStringList pracovne() const
    {
        QStringList vsetky = obsah(folder.path(), {QStringLiteral("Database2-*")});
        for (const QString& meno : obsah(root(), {QStringLiteral(".*")}))
            vsetky << meno;
        return vsetky;
    }

    QString varovania() const
    {
        QStringList texty;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String("warning"))
                texty << m.text;
        return texty.join(QLatin1Char('\n'));
    }
};

// What killed backups and restores left is gone at the next start; a
// restore's live data come back when their folder is missing, and are kept,
// with the user told where, when their safety archive is not whole.
TEST_F(ZalohaPozostatkyTest, CutOffRunsAreClearedAtTheNextStart)
{
    const QString program = folder.path();
    organizaciaSubormi(QStringLiteral("12345678"), "zálohovaná");
    zabityBeh([&] {
        zaloha::PracovnyPriecinok* p = new zaloha::PracovnyPriecinok(program, QStringLiteral("Database2-"));
        if (!QFile::copy(root() + QStringLiteral("/12345678/Master/Master.add"), p->udaje() + QStringLiteral("/Master.add")))
            throw 1;
    });
    // Between the two renames: the organisation has no folder.
    organizaciaSubormi(QStringLiteral("11111111"), "medzi premenovaniami");
    zabitaObnova(QStringLiteral("11111111"), bezpecnostnaZaloha(QStringLiteral("11111111"), true), false);
    // After the swap, the safety archive whole.
    organizaciaSubormi(QStringLiteral("22222222"), "po výmene");
    zabitaObnova(QStringLiteral("22222222"), bezpecnostnaZaloha(QStringLiteral("22222222"), true), true);
    // After the swap, the safety archive not whole: the aside folder is the only copy.
    organizaciaSubormi(QStringLiteral("33333333"), "jediná kópia");
    zabitaObnova(QStringLiteral("33333333"), bezpecnostnaZaloha(QStringLiteral("33333333"), false), true);
    // Between the two renames, and then an organisation made anew in the
    // folder's place (as an older copy did): the aside folder holds the
    // books, the safety archive whole or not.
    organizaciaSubormi(QStringLiteral("55555555"), "knihy");
    zabitaObnova(QStringLiteral("55555555"), bezpecnostnaZaloha(QStringLiteral("55555555"), true), false);
    organizaciaSubormi(QStringLiteral("55555555"), "nová prázdna");
    ASSERT_EQ(pracovne().size(), 9) << pracovne().join(' ').toStdString();
    const auto odlozeny = [this](const char* ico) {
        const QStringList mena = obsah(root(), {QStringLiteral(".%1.pred-obnovou-*").arg(QLatin1String(ico))});
        EXPECT_EQ(mena.size(), 1);
        return mena.value(0);
    };
    const QString jedinaKopia = root() + QLatin1Char('/') + odlozeny("33333333");
    const QString knihy = root() + QLatin1Char('/') + odlozeny("55555555");
    // A folder kept keeps its restore's working folder beside it: the record
    // of what the restore did.
    QStringList ponechane;
    for (const QString& meno : {odlozeny("33333333"), odlozeny("55555555")})
        ponechane << meno << QStringLiteral(".obnova-") + meno.section(QStringLiteral(".pred-obnovou-"), 1);
    ponechane.sort();

    upratatPracovnePriecinky();

    EXPECT_EQ(pracovne(), ponechane);
    EXPECT_EQ(citat(zivy("11111111") + QStringLiteral("/Master/Master.add")), "medzi premenovaniami");
    EXPECT_EQ(citat(zivy("22222222") + QStringLiteral("/Master/Master.add")), "obnovené");
    EXPECT_EQ(citat(zivy("33333333") + QStringLiteral("/Master/Master.add")), "obnovené");
    EXPECT_EQ(citat(jedinaKopia + QStringLiteral("/Master/Master.add")), "jediná kópia");
    EXPECT_EQ(citat(zivy("55555555") + QStringLiteral("/Master/Master.add")), "nová prázdna");
    EXPECT_EQ(citat(knihy + QStringLiteral("/Master/Master.add")), "knihy");
    EXPECT_EQ(citat(zivy("12345678") + QStringLiteral("/Master/Master.add")), "zálohovaná");
    const QString text = varovania();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(jedinaKopia))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(zivy("11111111")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("22222222"))) << text.toStdString();
    const QString nahradene =
        QStringLiteral("Po prerušenej obnove údajov zostali pôvodné údaje organizácie v priečinku %1, no v priečinku "
                       "%2 sú odvtedy iné údaje ako obnovené zo zálohy. Priečinok %1 preto nebol odstránený")
            .arg(QDir::toNativeSeparators(knihy), QDir::toNativeSeparators(zivy("55555555")));
    EXPECT_TRUE(text.contains(nahradene)) << text.toStdString();

    // The next start finds the kept folders alone, and tells of them again
    // as before.
    messages.service().clearShown();
    upratatPracovnePriecinky();
    EXPECT_EQ(pracovne(), ponechane);
    EXPECT_TRUE(varovania().contains(QDir::toNativeSeparators(jedinaKopia)));
    EXPECT_TRUE(varovania().contains(nahradene));
    EXPECT_FALSE(varovania().contains(QStringLiteral("11111111")));
}

// Two restores cut off between their renames, one after the other, left two
// aside folders and no organisation folder. Either may hold the books in use
// and each may be their only copy: the start-up puts back neither, keeps
// both with their restores' working folders and names them as the connect
// does. Once the user has renamed one into place, the other is kept and told.
TEST_F(ZalohaPozostatkyTest, SeveralFoldersLeftAsideAreKeptAndNamedByTheStartAsByTheConnect)
{
    const QString ico = QStringLiteral("11111111");
    organizaciaSubormi(ico, "prvé");
    const QString archiv = bezpecnostnaZaloha(ico, true);
    zabitaObnova(ico, archiv, false);
    organizaciaSubormi(ico, "druhé");
    zabitaObnova(ico, archiv, false);
    const QStringList odlozene = obsah(root(), {QStringLiteral(".%1.pred-obnovou-*").arg(ico)});
    ASSERT_EQ(odlozene.size(), 2);
    const QStringList pred = pracovne();
    ASSERT_EQ(pred.size(), 4) << pred.join(' ').toStdString();
    QMap<QByteArray, QString> podlaObsahu; // the aside folder by the data it holds
    for (const QString& meno : odlozene)
        podlaObsahu.insert(citat(root() + QLatin1Char('/') + meno + QStringLiteral("/Master/Master.add")),
                           root() + QLatin1Char('/') + meno);
    ASSERT_EQ(podlaObsahu.keys(), (QList<QByteArray>{"druhé", "prvé"}));

    upratatPracovnePriecinky();

    EXPECT_EQ(pracovne(), pred);
    EXPECT_FALSE(QFileInfo::exists(zivy(ico)));
    EXPECT_EQ(citat(podlaObsahu["prvé"] + QStringLiteral("/Master/Master.add")), "prvé");
    EXPECT_EQ(citat(podlaObsahu["druhé"] + QStringLiteral("/Master/Master.add")), "druhé");
    const zaloha::Vratenie pripojenie = zaloha::vratitOdlozene(zivy(ico));
    EXPECT_FALSE(pripojenie.vratene);
    EXPECT_TRUE(pripojenie.chyba.contains(QDir::toNativeSeparators(podlaObsahu["prvé"])))
        << pripojenie.chyba.toStdString();
    EXPECT_TRUE(pripojenie.chyba.contains(QDir::toNativeSeparators(podlaObsahu["druhé"])));
    EXPECT_EQ(varovania(), pripojenie.chyba);
    EXPECT_EQ(pracovne(), pred);
    EXPECT_FALSE(QFileInfo::exists(zivy(ico)));

    // The user puts the later data in place; the earlier folder, whose
    // restore never moved its restored data in, is kept and told.
    ASSERT_EQ(platform::renameNoReplace(podlaObsahu["druhé"], zivy(ico)), 0);
    messages.service().clearShown();
    upratatPracovnePriecinky();
    EXPECT_EQ(citat(zivy(ico) + QStringLiteral("/Master/Master.add")), "druhé");
    EXPECT_EQ(citat(podlaObsahu["prvé"] + QStringLiteral("/Master/Master.add")), "prvé");
    EXPECT_TRUE(varovania().contains(
        QStringLiteral("Po prerušenej obnove údajov zostali pôvodné údaje organizácie v priečinku %1, no v priečinku "
                       "%2 sú odvtedy iné údaje ako obnovené zo zálohy.")
            .arg(QDir::toNativeSeparators(podlaObsahu["prvé"]), QDir::toNativeSeparators(zivy(ico)))))
        << varovania().toStdString();
    const zaloha::Vratenie potom = zaloha::vratitOdlozene(zivy(ico));
    EXPECT_FALSE(potom.vratene);
    EXPECT_TRUE(potom.chyba.isEmpty()) << potom.chyba.toStdString();
}

// The working folders of a copy that still runs (another user's, on the same
// program folder) and folders not known to be ours stay as they are.
TEST_F(ZalohaPozostatkyTest, FoldersARunningCopyHoldsAreLeftAlone)
{
    organizaciaSubormi(QStringLiteral("44444444"), "práve obnovované");
    zaloha::PracovnyPriecinok zaloha(folder.path(), QStringLiteral("Database2-"));
    zapisat(zaloha.udaje() + QStringLiteral("/Master.add"), "kópia");
    zaloha::PracovnyPriecinok obnova(root(), QStringLiteral(".obnova-"));
    const QString odlozeny = zaloha::odlozenyPriecinok(root(), QStringLiteral("44444444"), obnova.pripona());
    ASSERT_EQ(platform::renameNoReplace(zivy(QStringLiteral("44444444")), odlozeny), 0);
    // Made by an older version, without its lock file.
    folder.writeFile(QStringLiteral("Database2-cudzi/12345678/Master/Master.add"), "cudzí");
    const QStringList pred = pracovne();

    upratatPracovnePriecinky();

    EXPECT_EQ(pracovne(), pred);
    EXPECT_EQ(citat(zaloha.udaje() + QStringLiteral("/Master.add")), "kópia");
    EXPECT_EQ(citat(odlozeny + QStringLiteral("/Master/Master.add")), "práve obnovované");
    EXPECT_FALSE(QFileInfo::exists(zivy(QStringLiteral("44444444"))));
    EXPECT_TRUE(varovania().isEmpty()) << varovania().toStdString();
}

// A safety archive killed while it was written (before a restore, or an
// upgrade's) leaves its working folder and its temporary file beside the
// archives. The next restore removes the temporary files nobody holds in
// ZalohaPriObnove/, the next start both kinds of leftovers; a temporary file
// a running copy writes stays.
TEST_F(ZalohaPozostatkyTest, WhatAKilledSafetyArchiveLeftGoesAtTheNextRestoreOrStart)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString program = folder.path();
    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));
    const QString priInstalacii = folder.filePath(QStringLiteral("ZalohaPriInstall"));
    const auto skryte = [](const QString& priecinok) { return obsah(priecinok, {QStringLiteral(".*")}); };
    // Killed while it packed into ciel; what it left there last written a
    // minute ago and more.
    const auto zabita = [&](const QString& ciel) {
        ASSERT_TRUE(QDir().mkpath(ciel));
        zabityBeh([&] {
            auto* pracovny = new zaloha::PracovnyPriecinok(program, QStringLiteral("Database2-"));
            QFile f(pracovny->udaje() + QStringLiteral("/Master.add"));
            if (!f.open(QIODevice::WriteOnly) || f.write(sum(70000, 3)) != 70000)
                throw 1;
            f.close();
            zaloha::zabalit(pracovny->udaje(), ciel, kNazov,
                            [](zaloha::Faza, const QString&, int) { testsupport::killHere(); });
        });
        for (const QString& meno : skryte(ciel))
            ASSERT_TRUE(zostarit(ciel + QLatin1Char('/') + meno));
    };
    // Another copy's safety archive being written: held through another open
    // file description.
    const QString drzany = bezpecnostne + QStringLiteral("/.") + kNazov + QStringLiteral(".tmp-drzany");
    ASSERT_TRUE(QDir().mkpath(bezpecnostne));
    zapisat(drzany, "PK");
    const int drzitel = ::open(QFile::encodeName(drzany).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(drzitel, 0);
    ASSERT_EQ(::flock(drzitel, LOCK_EX | LOCK_NB), 0);
    const QStringList zostava{QFileInfo(drzany).fileName()};

    zabita(bezpecnostne);
    ASSERT_EQ(skryte(bezpecnostne).size(), 2) << skryte(bezpecnostne).join(' ').toStdString();
    ASSERT_TRUE(zostarit(drzany));
    ASSERT_EQ(pracovne().size(), 1);
    CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(300); });
    vybratArchiv(archiv);
    ASSERT_TRUE(form.obnovaUdajov()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(skryte(bezpecnostne), zostava);
    EXPECT_EQ(obsah(bezpecnostne, {QStringLiteral("*.zip")}).size(), 1);

    zabita(bezpecnostne);
    zabita(priInstalacii);
    ASSERT_EQ(skryte(bezpecnostne).size(), 2);
    ASSERT_EQ(skryte(priInstalacii).size(), 1);
    ASSERT_EQ(pracovne().size(), 3);
    messages.service().clearShown();
    upratatPracovnePriecinky();
    EXPECT_EQ(skryte(bezpecnostne), zostava);
    EXPECT_TRUE(skryte(priInstalacii).isEmpty()) << skryte(priInstalacii).join(' ').toStdString();
    EXPECT_TRUE(pracovne().isEmpty()) << pracovne().join(' ').toStdString();
    EXPECT_TRUE(varovania().isEmpty()) << varovania().toStdString();
    ::close(drzitel);
}

// ---- Links and names swapped while backups and restores work ----------------

// The start clears a cut-off restore's working folder through descriptors: a
// folder in it swapped for a link to another member's private folder at the
// moment its contents go loses the link only; what was moved away was ours
// and is emptied.
TEST_F(ZalohaPozostatkyTest, AFolderSwappedForALinkWhileTheStartClearsItLosesOnlyTheLink)
{
    ASSERT_TRUE(QDir().mkpath(root()));
    ASSERT_TRUE(pravaPriecinka(root(), 02770));
    const QString sukromny = folder.filePath(QStringLiteral("clen/sukromny"));
    const QMap<QString, QByteArray> pred = sukromnyPriecinok(sukromny);
    const QString koren = root();
    int kolo = 0;
    for (const char* vymeneny : {"udaje/12345678/WivoDB2024", "udaje/12345678", "udaje"}) {
        SCOPED_TRACE(vymeneny);
        zabityBeh([&] {
            auto* obnova = new zaloha::PracovnyPriecinok(koren, QStringLiteral(".obnova-"));
            const QString novy = obnova->udaje() + QStringLiteral("/12345678");
            if (!QDir().mkpath(novy + QStringLiteral("/Master")) || !QDir().mkpath(novy + QStringLiteral("/WivoDB2024")))
                throw 1;
            for (const QString& subor : {QStringLiteral("/Master/Master.add"), QStringLiteral("/WivoDB2024/WivoDB2024.add")}) {
                QFile f(novy + subor);
                if (!f.open(QIODevice::WriteOnly) || f.write("rozbalené") <= 0)
                    throw 2;
            }
        });
        const QStringList obnovy = obsah(koren, {QStringLiteral(".obnova-*")});
        ASSERT_EQ(obnovy.size(), 1);
        const QString pracovny = koren + QLatin1Char('/') + obnovy[0];
        const QString ciel = pracovny + QLatin1Char('/') + QLatin1String(vymeneny);
        const QString presunuty = folder.filePath(QStringLiteral("presunuty-%1").arg(++kolo));
        bool vymenene = false;
        {
            const HakCesty hak([&](const char* stage, const QString& cesta) {
                if (!vymenene && qstrcmp(stage, "remove") == 0 && QDir::cleanPath(cesta) == ciel)
                    vymenene = premenovat(ciel, presunuty) && odkaz(sukromny, ciel);
            });
            const zaloha::Upratanie u = zaloha::upratatPracovnePriecinky(folder.path(), koren);
            EXPECT_EQ(u.odstranene, QStringList{pracovny});
            EXPECT_TRUE(zaloha::textUpratania(u).isEmpty()) << zaloha::textUpratania(u).toStdString();
        }
        EXPECT_TRUE(vymenene);
        EXPECT_EQ(odtlacok(sukromny), pred);
        EXPECT_TRUE(pracovne().isEmpty()) << pracovne().join(' ').toStdString();
        EXPECT_TRUE(QFileInfo(presunuty).isDir());
        EXPECT_TRUE(obsah(presunuty).isEmpty()) << obsah(presunuty).join(' ').toStdString();
    }
}

// A restore removes the live data it put aside through descriptors. A folder
// in them swapped for a link to a member's private folder while they go
// loses the link only, and the restore's word of success is true. One swapped
// for another member's folder with files cannot be removed whole: his files
// stay, the restored data are live, and the restore names the folder left
// over instead of a success; it keeps its record, so that a start tells of
// the folder while it cannot remove it and removes it once it can.
TEST_F(ZalohaTest, AsideDataSwappedWhileARestoreRemovesThemCostNoMemberAFile)
{
    ASSERT_TRUE(QDir().mkpath(root()));
    ASSERT_TRUE(pravaPriecinka(root(), 02770));
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString sukromny = folder.filePath(QStringLiteral("clen/sukromny"));
    const QMap<QString, QByteArray> pred = sukromnyPriecinok(sukromny);
    const QString bezpecnostne = folder.filePath(QStringLiteral("ZalohaPriObnove"));

    // At the removal of a folder of the aside data named meno (the first
    // one met), once: the folder moved to presunuty, and namiesto made in
    // its place. The path of the folder swapped.
    QString vymeneny;
    const auto vymenit = [&](const QString& meno, const QString& presunuty,
                             const std::function<bool(const QString& ciel)>& namiesto) {
        vymeneny.clear();
        return std::make_unique<HakCesty>([&vymeneny, meno, presunuty, namiesto](const char* stage, const QString& cesta) {
            const QFileInfo fi(QDir::cleanPath(cesta));
            if (vymeneny.isEmpty() && qstrcmp(stage, "remove") == 0 && fi.fileName() == meno
                && fi.dir().dirName().startsWith(QStringLiteral(".12345678.pred-obnovou-"))
                && premenovat(fi.filePath(), presunuty) && namiesto(fi.filePath()))
                vymeneny = fi.filePath();
        });
    };
    const auto obnovit = [&](int kolo) {
        CGlobalVar::instance().setDateTimeClock([kolo] { return kCas.addSecs(300 * kolo); });
        DM_AdsConn().adsConnExecute2(db::Statement{
            QStringLiteral("INSERT OR REPLACE INTO tbKonSymb (ID, KonSymb, Popis) VALUES (5, '0558', 'po zálohe')")});
        messages.service().clearShown();
        vybratArchiv(archiv);
        EXPECT_TRUE(form.obnovaUdajov());
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        EXPECT_TRUE(form.suDatabazyPripojene());
        EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 0);
        EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("rok 2024"))), 1);
        const QStringList archivy = obsah(bezpecnostne);
        return archivy.isEmpty() ? QString() : bezpecnostne + QLatin1Char('/') + archivy.last();
    };
    const QString obnovene = QStringLiteral("Údaje sú obnovené z archívu %1. Údaje pred obnovou sú uložené v archíve %2.");

    {
        const auto hak = vymenit(QStringLiteral("WivoDB2024"), folder.filePath(QStringLiteral("presunuty-1")),
                                 [&](const QString& ciel) { return odkaz(sukromny, ciel); });
        const QString bezpecnostna = obnovit(1);
        EXPECT_FALSE(vymeneny.isEmpty());
        EXPECT_EQ(informacie(), QStringList{QStringLiteral("Obnova údajov prebehla úspešne. ")
                                            + obnovene.arg(QDir::toNativeSeparators(archiv),
                                                           QDir::toNativeSeparators(bezpecnostna))});
        EXPECT_TRUE(testsupport::shownTexts(messages, QStringLiteral("warning")).isEmpty());
    }
    EXPECT_EQ(odtlacok(sukromny), pred);
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty()) << obsah(root()).join(' ').toStdString();
    EXPECT_TRUE(obsah(folder.filePath(QStringLiteral("presunuty-1"))).isEmpty());

    // Another member's own folder moved in: the folder cannot go whole.
    const QString jeho = folder.filePath(QStringLiteral("clen/jeho"));
    const QMap<QString, QByteArray> jehoPred = sukromnyPriecinok(jeho);
    QString odlozeny;
    {
        const auto hak = vymenit(QStringLiteral("Master"), folder.filePath(QStringLiteral("presunuty-2")),
                                 [&](const QString& ciel) { return premenovat(jeho, ciel); });
        const QString bezpecnostna = obnovit(2);
        ASSERT_FALSE(vymeneny.isEmpty());
        odlozeny = QFileInfo(vymeneny).absolutePath();
        EXPECT_TRUE(informacie().isEmpty()) << informacie().join('\n').toStdString();
        EXPECT_EQ(testsupport::shownTexts(messages, QStringLiteral("warning")),
                  QStringList{obnovene.arg(QDir::toNativeSeparators(archiv), QDir::toNativeSeparators(bezpecnostna))
                              + QStringLiteral(" Priečinok %1, do ktorého obnova odložila pôvodné údaje organizácie, sa "
                                               "však nepodarilo odstrániť (%2). Údaje v ňom sa už nepoužívajú; program "
                                               "ho skúsi odstrániť pri ďalšom spustení. Ak zostane, skopírujte si z "
                                               "neho, čo ešte potrebujete, a potom ho odstráňte.")
                                    .arg(QDir::toNativeSeparators(odlozeny), platform::systemErrorText(ENOTEMPTY))});
        EXPECT_NO_THROW(zip::verify(bezpecnostna));
    }
    EXPECT_EQ(odtlacok(vymeneny), jehoPred);
    const QString zaznam = root() + QStringLiteral("/.obnova-") + odlozeny.section(QStringLiteral(".pred-obnovou-"), 1);
    EXPECT_EQ(obsah(root(), {QStringLiteral(".*")}),
              (QStringList{QFileInfo(odlozeny).fileName(), QFileInfo(zaznam).fileName()}));

    // A start that cannot remove it either keeps it with its record and says
    // where its data are; the next one removes both.
    const QStringList archivy = obsah(bezpecnostne);
    const QString bezpecnostna = bezpecnostne + QLatin1Char('/') + archivy.last();
    {
        const QString dalsi = folder.filePath(QStringLiteral("clen/dalsi"));
        sukromnyPriecinok(dalsi);
        const auto hak = vymenit(QStringLiteral("Master"), folder.filePath(QStringLiteral("presunuty-3")),
                                 [&](const QString& ciel) { return premenovat(dalsi, ciel); });
        const zaloha::Upratanie u = zaloha::upratatPracovnePriecinky(folder.path(), root());
        EXPECT_FALSE(vymeneny.isEmpty());
        EXPECT_EQ(zaloha::textUpratania(u),
                  QStringLiteral("Po obnove údajov zostali pôvodné údaje organizácie v priečinku %1, ktorý sa "
                                 "nepodarilo odstrániť (%2). Sú uložené v bezpečnostnej zálohe %3 a priečinok sa už "
                                 "nepoužíva: skopírujte si z neho, čo ešte potrebujete, a potom ho odstráňte.")
                      .arg(QDir::toNativeSeparators(odlozeny), platform::systemErrorText(ENOTEMPTY),
                           QDir::toNativeSeparators(bezpecnostna)));
    }
    EXPECT_EQ(obsah(root(), {QStringLiteral(".*")}),
              (QStringList{QFileInfo(odlozeny).fileName(), QFileInfo(zaznam).fileName()}));
    const zaloha::Upratanie u = zaloha::upratatPracovnePriecinky(folder.path(), root());
    EXPECT_EQ(u.odstranene, (QStringList{odlozeny, zaznam}));
    EXPECT_TRUE(zaloha::textUpratania(u).isEmpty()) << zaloha::textUpratania(u).toStdString();
    EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty());
    EXPECT_EQ(odtlacok(sukromny), pred);
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("rok 2024"))), 1);
}

// Where a backup or the restore's safety archive is written, a link is
// followed only in a folder that only its owner may write: in a folder the
// group may write it is refused with its code and nothing is written where it
// leads, nor is anything of the live data touched.
struct OdkazCiela {
    const char* nazov;
    bool obnova;  // the restore's ZalohaPriObnove; else the backup's chosen folder
    mode_t prava; // of the folder holding the link
};

void PrintTo(const OdkazCiela& c, std::ostream* os)
{
    *os << c.nazov;
}

class ZalohaOdkazCielaTest : public ZalohaTest, public ::testing::WithParamInterface<OdkazCiela> {};

INSTANTIATE_TEST_SUITE_P(Zaloha, ZalohaOdkazCielaTest,
                         ::testing::Values(OdkazCiela{"restore, group's program folder", true, 02770},
                                           OdkazCiela{"restore, owner's program folder", true, 0700},
                                           OdkazCiela{"backup, group's folder", false, 02770},
                                           OdkazCiela{"backup, owner's folder", false, 0700}));

TEST_P(ZalohaOdkazCielaTest, ALinkWhereAnArchiveGoesIsFollowedOnlyInAnOwnersFolder)
{
    const OdkazCiela& c = GetParam();
    {
        TForm1 form;
        const QString archiv = zalohaPredZmenou(form);
        ASSERT_FALSE(archiv.isEmpty());
        const QString inde = folder.filePath(QStringLiteral("inde"));
        ASSERT_TRUE(QDir().mkpath(inde));
        const QString drziaci = c.obnova ? folder.path() : folder.filePath(QStringLiteral("Zdielane"));
        const QString cesta = drziaci + (c.obnova ? QStringLiteral("/ZalohaPriObnove") : QStringLiteral("/Zalohy"));
        ASSERT_TRUE(QDir().mkpath(drziaci));
        ASSERT_TRUE(odkaz(inde, cesta));
        ASSERT_TRUE(pravaPriecinka(drziaci, c.prava));
        const bool odmietnute = c.prava & S_IWGRP;
        CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(300); });
        messages.service().clearShown();

        bool hotovo = false;
        if (c.obnova) {
            vybratArchiv(archiv);
            hotovo = form.obnovaUdajov();
        } else {
            vybratPriecinok(cesta);
            hotovo = form.archivacia();
        }

        const QString nazov = QStringLiteral("ZalWivo2024123456781123_05_03_2024_14_27_10.zip");
        EXPECT_EQ(hotovo, !odmietnute);
        EXPECT_TRUE(form.suDatabazyPripojene());
        EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))),
                  c.obnova && !odmietnute ? 0 : 1);
        EXPECT_TRUE(obsah(folder.path(), {QStringLiteral("Database2*")}).isEmpty());
        EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty());
        if (odmietnute) {
            EXPECT_TRUE(obsah(inde).isEmpty()) << obsah(inde).join(' ').toStdString();
            ASSERT_EQ(errorBoxes().size(), 1);
            const QString text = errorBoxes()[0];
            EXPECT_TRUE(text.startsWith(QStringLiteral("%1 je odkaz na iné miesto. V priečinku, do ktorého môžu "
                                                       "zapisovať aj iní používatelia, program cez odkaz nečíta ani "
                                                       "nezapisuje")
                                            .arg(QDir::toNativeSeparators(cesta))))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(
                (c.obnova ? QStringLiteral("Obnova údajov sa preto nezačala a pôvodné údaje zostali bez zmeny. ")
                          : QString())
                + QStringLiteral("Kód riešenia:078")))
                << text.toStdString();
            EXPECT_TRUE(informacie().isEmpty());
        } else {
            EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
            EXPECT_EQ(obsah(inde), QStringList{nazov});
            EXPECT_NO_THROW(zip::verify(inde + QLatin1Char('/') + nazov));
            ASSERT_EQ(informacie().size(), 1);
            EXPECT_TRUE(informacie()[0].contains(QDir::toNativeSeparators(cesta + QLatin1Char('/') + nazov)))
                << informacie()[0].toStdString();
        }
        ASSERT_TRUE(pravaPriecinka(drziaci, 0700));
    }
}

// The file that only remembers the folders the dialogs showed last cannot
// be written (a folder stands at its name, which stops root too): a backup
// and a restore go through all the same.
TEST_F(ZalohaTest, AnUnwritableDialogMemoryStopsNeitherARestoreNorABackup)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString pamat = CGlobalVar::instance().getDialogIniFile();
    ASSERT_TRUE(QFile::remove(pamat));
    ASSERT_TRUE(QDir().mkpath(pamat));
    zapisat(pamat + QStringLiteral("/poznamka.txt"), "nie som INI");

    CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(300); });
    messages.service().clearShown();
    vybratArchiv(archiv);
    EXPECT_TRUE(form.obnovaUdajov());
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    ASSERT_EQ(informacie().size(), 1);
    EXPECT_TRUE(informacie()[0].startsWith(QStringLiteral("Obnova údajov prebehla úspešne."))) << informacie()[0].toStdString();
    EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 0);

    CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(600); });
    messages.service().clearShown();
    const QString druhy = zalohovat(form);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    ASSERT_EQ(QFileInfo(druhy).fileName(), QStringLiteral("ZalWivo2024123456781123_05_03_2024_14_32_10.zip"));
    EXPECT_EQ(informacie(), QStringList{QStringLiteral("Archivácia prebehla úspešne. Údaje sú uložené v archíve %1.")
                                            .arg(QDir::toNativeSeparators(druhy))});
    EXPECT_TRUE(QFileInfo(pamat).isDir());
    EXPECT_EQ(obsah(pamat), QStringList{"poznamka.txt"});
}

} // namespace

// A restore chosen from an archive that is a link, or a second name of
// another file, in a folder others may write: refused by the rule's sentence
// naming it (078), not as a damaged archive nor as another user's work;
// nothing is archived, unpacked or restored, and the data stay connected.
TEST_F(ZalohaTest, ARestoreFromAnArchiveThatIsALinkIsRefusedByItsSentence)
{
    TForm1 form;
    const QString archiv = zalohaPredZmenou(form);
    ASSERT_FALSE(archiv.isEmpty());
    const QString zdielane = folder.filePath(QStringLiteral("Zdielane"));
    ASSERT_TRUE(QDir().mkpath(zdielane));
    ASSERT_TRUE(pravaPriecinka(zdielane, 02770));
    const QString meno = zdielane + QLatin1Char('/') + QFileInfo(archiv).fileName();
    const struct {
        const char* nazov;
        bool pevny; // a second name, else a link
        const char* hovori;
    } pripady[] = {
        {"a link", false, "%1 je odkaz na iné miesto."},
        {"a second name", true, "Súbor %1 má viac mien"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        messages.service().clearShown();
        if (p.pevny)
            ASSERT_EQ(::link(QFile::encodeName(archiv).constData(), QFile::encodeName(meno).constData()), 0);
        else
            ASSERT_TRUE(odkaz(archiv, meno));
        const QStringList bezpecnostnePred = obsah(folder.filePath(QStringLiteral("ZalohaPriObnove")));

        vybratArchiv(meno);
        EXPECT_FALSE(form.obnovaUdajov());

        const QStringList chyby = errorBoxes();
        ASSERT_EQ(chyby.size(), 1) << chyby.join('\n').toStdString();
        EXPECT_TRUE(chyby[0].startsWith(QString::fromUtf8(p.hovori).arg(QDir::toNativeSeparators(meno))))
            << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:078"))) << chyby[0].toStdString();
        for (const char* nie : {"poškodený", "iný používateľ", "EZipError", "???"})
            EXPECT_FALSE(chyby[0].contains(QString::fromUtf8(nie))) << chyby[0].toStdString();
        EXPECT_EQ(obsah(folder.filePath(QStringLiteral("ZalohaPriObnove"))), bezpecnostnePred);
        EXPECT_TRUE(obsah(root(), {QStringLiteral(".*")}).isEmpty());
        EXPECT_TRUE(form.suDatabazyPripojene());
        EXPECT_EQ(pocet(DM_AdsConn().getAdsConnection(), markery(QStringLiteral("po zálohe"))), 1);
        ASSERT_EQ(::unlink(QFile::encodeName(meno).constData()), 0);
    }
}

// ---- A name swapped for a link at every moment of a backup and a restore ----

// Waits for another copy's lock cut short while the moments are swept: a
// name swapped at the wrong moment makes many a run wait for nothing.
struct KratkeCakanie {
    KratkeCakanie() : busy(db::Connection::busyTimeoutMs()) { db::Connection::setBusyTimeoutMs(200); }
    ~KratkeCakanie() { db::Connection::setBusyTimeoutMs(busy); }
    int busy;
};

// Which work, and which share of its moments one test takes (the moments
// whose number leaves the remainder cast when divided by shares), so that
// the shares run side by side.
struct OdkazVKroku {
    const char* nazov;
    bool obnova; // a restore, else a backup
    int podiel;
    int podielov;
};

void PrintTo(const OdkazVKroku& o, std::ostream* os)
{
    *os << o.nazov << " " << o.podiel << "/" << o.podielov;
}

// Another member swaps a name for a link at each moment the file-access
// layer reports while a backup (or a restore) runs, one moment per run, in
// an office's folders: whatever the run then refuses is shown as a whole
// sentence with its code, never as an internal trail, the engine's or the
// system's words, or a refusal wrapped in another.
class ZalohaOdkazVKazdomKrokuTest : public ZalohaTest, public ::testing::WithParamInterface<OdkazVKroku> {
protected:
    // The organisation connected, its backup taken; what the program folder
    // holds is kept aside to start every run from.
    void pripravitVzor()
    {
        {
            TForm1 form;
            pripojit(form, {2024});
            archiv_ = zalohovat(form);
            ASSERT_FALSE(archiv_.isEmpty());
            doSuborov();
        }
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        for (const char* f : {"Database", "INI", "Zalohy"})
            kopirovat(folder.filePath(QLatin1String(f)), vzor_.filePath(QLatin1String(f)));
    }

    // The program folder as the pattern left it, the office's modes on
    // every folder, and a window connected to it.
    std::unique_ptr<TForm1> zaciatok()
    {
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        for (const QString& meno : obsah(folder.path()))
            if (meno != QLatin1String("CSV") && meno != QLatin1String("ErrorLogFile.log"))
                std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(folder.filePath(meno)).constData()));
        for (const char* f : {"Database", "INI", "Zalohy"})
            kopirovat(vzor_.filePath(QLatin1String(f)), folder.filePath(QLatin1String(f)));
        pravaPriecinka(folder.path(), 02770);
        QDirIterator it(folder.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString priecinok = it.next();
            if (!priecinok.contains(QStringLiteral("/CSV")))
                pravaPriecinka(priecinok, 02770);
        }
        auto form = std::make_unique<TForm1>();
        script(Answers{});
        form->priSpusteniProgramu();
        messages.service().clearQueues();
        messages.service().clearShown();
        EXPECT_TRUE(form->suDatabazyPripojene());
        return form;
    }

    static void kopirovat(const QString& z, const QString& na)
    {
        std::filesystem::copy(QFile::encodeName(z).constData(), QFile::encodeName(na).constData(),
                              std::filesystem::copy_options::recursive);
    }

    QTemporaryDir vzor_;
    QString archiv_;
};

INSTANTIATE_TEST_SUITE_P(
    Zaloha, ZalohaOdkazVKazdomKrokuTest,
    ::testing::Values(OdkazVKroku{"backup", false, 0, 2}, OdkazVKroku{"backup", false, 1, 2},
                      OdkazVKroku{"restore", true, 0, 6}, OdkazVKroku{"restore", true, 1, 6},
                      OdkazVKroku{"restore", true, 2, 6}, OdkazVKroku{"restore", true, 3, 6},
                      OdkazVKroku{"restore", true, 4, 6}, OdkazVKroku{"restore", true, 5, 6}));

TEST_P(ZalohaOdkazVKazdomKrokuTest, EveryRefusalIsItsSentenceWithItsCode)
{
    const OdkazVKroku& c = GetParam();
    const KratkeCakanie kratke;
    TForm1::setCakanieNaOrganizaciu(0);
    pripravitVzor();
    const QString zalohy = folder.filePath(QStringLiteral("Zalohy"));
    const auto praca = [&](TForm1& form) {
        if (c.obnova) {
            vybratArchiv(archiv_);
            form.obnovaUdajov();
        } else {
            vybratPriecinok(zalohy);
            form.archivacia();
        }
    };
    testsupport::LinkSweep sweep;
    std::vector<testsupport::PathEvent> udalosti;
    {
        auto form = zaciatok();
        udalosti = sweep.record([&] { praca(*form); });
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    }
    EXPECT_GT(udalosti.size(), 20u);
    int odmietnute = 0;
    for (int i = c.podiel; i < int(udalosti.size()); i += c.podielov) {
        auto form = zaciatok();
        const QString meno = sweep.runSwapped(i, [&] { praca(*form); });
        SCOPED_TRACE(QStringLiteral("moment %1 (%2 %3), swapped %4")
                         .arg(i)
                         .arg(QString::fromLatin1(udalosti[size_t(i)].stage), udalosti[size_t(i)].path, meno)
                         .toStdString());
        const QStringList boxy = errorBoxes();
        for (const QString& text : boxy)
            testsupport::expectWholeRefusal(text);
        if (!boxy.isEmpty())
            ++odmietnute;
    }
    EXPECT_GT(odmietnute, 0);
}
