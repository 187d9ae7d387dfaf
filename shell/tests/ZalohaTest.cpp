#include "StartUpSupport.h"

#include "ArchivaciaU.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "ZalohaU.h"
#include "ZipArchive.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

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

class ZalohaTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        TFArchivacia::setOneskorenie(0);
        CGlobalVar::instance().setDateTimeClock([] { return kCas; });
    }

    void TearDown() override
    {
        zaloha::setPripojenieObnovenych({});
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

    // Every committed page of the connected databases into their files.
    static void doSuborov()
    {
        for (db::Connection* c : {&DM_AdsConn().getAdsConnection(), &DM_AdsMaster().getAdsConnection()})
            if (c->isOpen())
                c->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    QString dialogIni(const QString& sekcia) const
    {
        return ini::IniFile(CGlobalVar::instance().getDialogIniFile()).readString(sekcia, QStringLiteral("value"));
    }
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
    ASSERT_TRUE(form.archivacia());

    EXPECT_EQ(obsah(ciel), QStringList{kNazov});
    const QString archiv = ciel + QLatin1Char('/') + kNazov;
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
        {"unwritable", "subor.txt/Zalohy", false, "<<createZipArchive>>Kód riešenia:???"},
        {"link in the data", "Zalohy", true, "záloha by nebola úplná - EInOutError >>TForm1.archivaciaKód riešenia:???"},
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
        } else {
            EXPECT_EQ(shownKinds(), QStringList{"FolderDialog"});
        }
        EXPECT_TRUE(form.suDatabazyPripojene());
    }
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
    const QString cudziRok = prebalit(QStringLiteral("ZalWivo2024123456781123_05_03_2024_15_00_02.zip"),
                                      [](const QString& strom) {
                                          db::Connection y(strom + QStringLiteral("/12345678/WivoDB2024/WivoDB2024.add"));
                                          y.execute({QStringLiteral("UPDATE tbOrg SET Ico = '87654321'")});
                                      });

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
        {"entry outside", mimo, {}, "../x", "???", true},
        {"corrupt", poskodeny, {}, " <<extractZipArchive>>", "???", true},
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
        EXPECT_TRUE(chyby[0].contains(QString::fromUtf8(c.text))) << chyby[0].toStdString();
        EXPECT_TRUE(chyby[0].endsWith(QStringLiteral("Kód riešenia:") + QString::fromLatin1(c.kod)))
            << chyby[0].toStdString();
    }
}

// A good restore: the data of the backup come back, connected, and the data
// they replaced are in a checked safety archive.
TEST_F(ZalohaTest, RestoreBringsTheBackupBackAfterASafetyArchive)
{
    TForm1 form;
    pripojit(form, {2024});
    const QString archiv = zalohovat(form);
    ASSERT_FALSE(archiv.isEmpty());
    DM_AdsConn().adsConnExecute2(
        db::Statement{QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (5, '0558', 'po zálohe')")});
    const QStringList korenPred = obsah(root());
    CGlobalVar::instance().setDateTimeClock([] { return kCas.addSecs(300); });

    vybratArchiv(archiv);
    ASSERT_TRUE(form.obnovaUdajov());

    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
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

} // namespace
