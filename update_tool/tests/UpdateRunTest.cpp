// The update tool's whole run on an installation made by the program's own
// schema code: two organisations with two years each (one year listed in the
// master without its database), in an installation folder apart from the
// tool's folder.
#include "ArchivaciaU.h"
#include "DbConnection.h"
#include "DbHolder.h"
#include "DbQuery.h"
#include "FileAccess.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "PoskodenaDatabaza.h"
#include "ProtocolView.h"
#include "QuandelDataModules.h"
#include "QuandelGlobalVarU.h"
#include "TemplateDatabaseU.h"
#include "TempProgramFolder.h"
#include "TextFile.h"
#include "ThreadWorkingUpdateU.h"
#include "UpdateU.h"
#include "YearSchemaU.h"
#include "ZipArchive.h"
#include "FileModes.h"
#include "KilledRun.h"
#include "OsUser.h"
#include "SafePath.h"
#include "WorkFolder.h"
#include "ProgramInfo.h"
#include "WaitLimit.h"
#include "ShownTexts.h"
#include "LinkSweep.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QCryptographicHash>
#include <QProcess>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kAlfa = QStringLiteral("11111111");
const QString kBeta = QStringLiteral("22222222");
const QString kStaraVerzia = QStringLiteral("1.1.2.2");
const QString kModifyDate = QStringLiteral("2020-01-01 00:00:00.000");
// An earlier run's success in the result file, beside what others keep there.
const QByteArray kPredoslyVysledok = "[Ine]\r\nValue=ponechané\r\n[InstallResult]\r\nValue=True\r\n";

// One year database made by the schema code per test program; copied for
// every year of every installation.
QString novaRokovaDatabaza()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static std::once_flag once;
    std::call_once(once, [] {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("WivoDB.add"));
        if (!yearschema::createYearDatabase(path))
            throw std::runtime_error("the year database was not created");
    });
    return path;
}

// The script shipped beside the tool.
QByteArray dodanySkript()
{
    QFile f(QDir(QStringLiteral(MARLIT_SOURCE_DIR)).filePath(QStringLiteral("dist/SQL/sql1.sql")));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the shipped sql1.sql cannot be read");
    return f.readAll();
}

QVariantList riadky(const QString& file, const QString& sql)
{
    db::Connection c(file);
    db::Query q(c, sql);
    QVariantList out;
    while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            out << q.value(i);
    return out;
}

QVariant hodnota(const QString& file, const QString& sql)
{
    const QVariantList r = riadky(file, sql);
    return r.isEmpty() ? QVariant() : r.first();
}

QStringList riadkySuboru(const QString& file)
{
    if (!QFileInfo::exists(file))
        return {};
    return platform::splitLines(platform::readTextFile(file));
}

void zapisat(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a file of the installation");
}

// What the window showed when the run had ended.
struct Okno {
    QStringList organizacie;
    QList<bool> oznacene;
    bool archiv = false;
    bool aktualizacia = false;
    bool koniec = false;
    QString status;
    QStringList protokol;
};

class UpdateRun : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.isValid());
        cwd = std::make_unique<testsupport::CurrentFolder>(folder.path());
        quandel::CGlobalVar::instance().reset();
        folder.writeFile(QStringLiteral("InstallPath.ini"),
                         "[Path]\r\nValue=" + install.path().toUtf8() + "\r\n");
        folder.writeFile(QStringLiteral("SQL/sql1.sql"), dodanySkript());
        // Shipped as the programs' own: no other user may change the script.
        ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("SQL")), 0755));
        ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("SQL/sql1.sql")), 0644));
        zapisat(install.filePath(QStringLiteral("Database/DBVer.ini")), "[Version]\r\nAktCis=1123\r\n");
        QDir().mkpath(install.filePath(QStringLiteral("tempDir/UpdateDB")));

        pridatOrganizaciu(kAlfa, QStringLiteral("Alfa"), {2023, 2024}, {2023, 2024});
        pridatOrganizaciu(kBeta, QStringLiteral("Beta"), {2024, 2025}, {2024});
        zapisat(koren() + QStringLiteral("/") + kAlfa + QStringLiteral("/poznamka.txt"), "poznámka");
        naplnitDoklady(rok(kAlfa, 2024));
    }

    void TearDown() override
    {
        quandel::CGlobalVar::instance().reset();
        cwd.reset();
    }

    QString koren() const { return install.filePath(QStringLiteral("Database/Ver11")); }
    QString rok(const QString& ico, int r) const
    {
        return koren() + QStringLiteral("/%1/WivoDB%2/WivoDB%2.add").arg(ico).arg(r);
    }
    QString vysledok() const { return install.filePath(QStringLiteral("tempDir/UpdateDB/InstallPath.ini")); }
    // [InstallResult] Value of the result file; empty when there is none.
    QString vysledokBehu() const
    {
        return ini::IniFile(vysledok()).readString(QStringLiteral("InstallResult"), QStringLiteral("Value"));
    }
    QStringList archivy() const
    {
        return QDir(install.filePath(QStringLiteral("ZalohaPriInstall")))
            .entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    }
    QString organizacieMaster(const QString& ico) const
    {
        return koren() + QStringLiteral("/%1/Master/Master.add").arg(ico);
    }
    // No archive's working folder is left in the installation.
    bool bezPracovnehoPriecinka() const
    {
        return QDir(install.path()).entryList({QStringLiteral("Database2*")}, QDir::AllEntries | QDir::Hidden).isEmpty();
    }
    QString verzia(const QString& ico, int r) const
    {
        return hodnota(rok(ico, r), QStringLiteral("SELECT version FROM tbVerzia")).toString();
    }

    // A master with its years in UctRok and the year databases named.
    void pridatOrganizaciu(const QString& ico, const QString& nazov, QList<int> roky, QList<int> sDatabazou)
    {
        const QString master = koren() + QStringLiteral("/%1/Master/Master.add").arg(ico);
        ASSERT_TRUE(createMasterDatabase(master));
        db::Connection m(master);
        m.execute({QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov) VALUES (1, ?, ?)"), {ico, nazov}});
        for (int r : roky)
            m.execute({QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (?, ?, ?)"),
                       {r, r, r == roky.last() ? 1 : 0}});
        for (int r : sDatabazou) {
            const QString subor = rok(ico, r);
            QDir().mkpath(QFileInfo(subor).absolutePath());
            ASSERT_TRUE(QFile::copy(novaRokovaDatabaza(), subor));
            QFile::setPermissions(subor, QFile::ReadOwner | QFile::WriteOwner);
            db::Connection y(subor);
            y.execute({QStringLiteral("UPDATE tbVerzia SET version = ?"), {kStaraVerzia}});
            y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {ico}});
            // Two accounts to post to.
            y.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, NazovPolozky, Druh) VALUES (9001, 'Má dať', 'A'), "
                                  "(9002, 'Dal', 'P')"));
        }
    }

    // Rows of the seven tables: dates, null dates and stale text copies; then
    // the change stamps and SynchTables set to a fixed old time.
    void naplnitDoklady(const QString& subor)
    {
        db::Connection c(subor);
        c.exec(QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav, "
            "DatumDodania, DatVyhot, DatumSplat, DatumZauct, DatZaKniStr, DatPriStr, DatVysStr, DatDodStr, "
            "DatVyhStr, DatSplStr, DatZauStr, OldYear, Storno, Zalohova) VALUES "
            "(1, 50, 'F1', '2024-03-01', '2024-03-02', '2024-03-03', '2024-03-04', '2024-03-05', '2024-03-06', "
            "'2024-03-07', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 0, 0, 0), "
            "(2, 51, 'F2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 0, 0, 0)"));
        c.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, DatumVystav, DatumZauct, DatVysStr, "
                              "DatZaUctStr) VALUES (1, 31, '2024-02-29', NULL, 'x', 'x')"));
        c.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo, Datum, DatStr) VALUES (15, 'D1', '2014-03-05', 'x')"));
        c.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Ciastka, "
                              "Uct_UctOsn_FK, Pr_UctOsn_FK, UctNaMesiac_FK, OldYear) "
                              "VALUES (1, 1, 1, '2024-12-31', 'x', 10, 9001, 9002, 12, 0)"));
        c.execute({QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktDatumSplat, FaktDatSplStr) "
                                  "VALUES (1, ?, '2024-01-15', 'x'), (1, 'O', '2024-01-16', 'x')"),
                   {QStringLiteral("O'Brien 1")}});
        c.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, Datum, DatStr) VALUES (1, 'Z1', '2024-06-30', 'x')"));
        // The program's layout has no text copy here; a database that
        // carries one gets it filled.
        c.exec(QStringLiteral("ALTER TABLE tbVzajomZapocRozpis ADD COLUMN DatVysStr TEXT"));
        c.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, DatumVystav, DatVysStr) "
                              "VALUES (1, 1, NULL, 'x')"));
        for (const char* t : {"tbKnihFaktur", "tbPokladna", "tbUctovDennik", "tbUctOsnova"})
            c.execute({QStringLiteral("UPDATE %1 SET ModifyDate = ?").arg(QLatin1String(t)), {kModifyDate}});
        c.execute({QStringLiteral("UPDATE SynchTables SET lstModNum = ?"), {kModifyDate}});
    }

    // Starts the window's worker and waits for it, letting the events through.
    Okno spustit(const std::function<void(TFUpdate&, TDMDefault&)>& pripravit = {})
    {
        TDMMaster master;
        TDMDefault defaultDb;
        TFUpdate form(master, defaultDb);
        TDM_DefalultDBReindex reindex;
        if (pripravit)
            pripravit(form, defaultDb);
        form.start(reindex);
        form.pockatNaWorker();

        Okno okno;
        for (int i = 0; i < form.CheckListBox_DB->count(); ++i) {
            okno.organizacie << form.CheckListBox_DB->item(i)->text();
            okno.oznacene << (form.CheckListBox_DB->item(i)->checkState() == Qt::Checked);
        }
        okno.archiv = form.CheckBox1->isChecked();
        okno.aktualizacia = form.CheckBox3->isChecked();
        okno.koniec = form.CheckBox4->isChecked();
        okno.status = form.Label_Information->text();
        okno.protokol = form.RichEdit_TexFroUpd->lines();
        return okno;
    }

    QStringList chybovePolia() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("ErrorBox"));
    }

    QTemporaryDir install;
    std::unique_ptr<testsupport::CurrentFolder> cwd;
    ui::ScriptedMessages messages;
};

TEST_F(UpdateRun, ArchivesUpgradesAndReportsEveryOrganisation)
{
    // A database with outdated triggers: the posting triggers of the
    // journal replaced by one that does nothing.
    const QString alfa2023 = rok(kAlfa, 2023);
    {
        db::Connection c(alfa2023);
        const QVariantList mena = riadky(alfa2023, QStringLiteral("SELECT name FROM sqlite_schema WHERE "
                                                                  "type = 'trigger' AND tbl_name = 'tbUctovDennik'"));
        ASSERT_FALSE(mena.isEmpty());
        for (const QVariant& meno : mena)
            c.exec(QStringLiteral("DROP TRIGGER ") + db::quoteIdentifier(meno.toString()));
        c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON tbUctovDennik BEGIN SELECT 1; END")
                   .arg(db::quoteIdentifier(mena.first().toString())));
    }
    const QString alfa2024 = rok(kAlfa, 2024);
    const QString peciatky = QStringLiteral(
        "SELECT 'K' || ID, ModifyDate FROM tbKnihFaktur UNION ALL SELECT 'P' || ID, ModifyDate FROM tbPokladna "
        "UNION ALL SELECT 'U' || ID, ModifyDate FROM tbUctovDennik UNION ALL SELECT 'O' || ID, ModifyDate "
        "FROM tbUctOsnova UNION ALL SELECT tbName, lstId || '/' || lstModNum FROM SynchTables ORDER BY 1");
    const QVariantList peciatkyPred = riadky(alfa2024, peciatky);
    const QVariantList obratyPred = riadky(alfa2024, QStringLiteral("SELECT * FROM tbUctOsnova ORDER BY ID"));

    const Okno okno = spustit();

    EXPECT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Error.txt"))));
    EXPECT_EQ(ini::IniFile(vysledok()).readString(QStringLiteral("InstallResult"), QStringLiteral("Value")),
              QStringLiteral("True"));

    // The text copies: "dd.MM.yyyy", NULL for a NULL date, the apostrophe's row too.
    EXPECT_EQ(riadky(alfa2024, QStringLiteral("SELECT DatZaKniStr, DatPriStr, DatVysStr, DatDodStr, DatVyhStr, "
                                              "DatSplStr, DatZauStr FROM tbKnihFaktur WHERE ID = 1")),
              QVariantList({"01.03.2024", "02.03.2024", "03.03.2024", "04.03.2024", "05.03.2024", "06.03.2024",
                            "07.03.2024"}));
    const QVariantList nuly = riadky(alfa2024, QStringLiteral("SELECT DatZaKniStr, DatZauStr FROM tbKnihFaktur "
                                                              "WHERE ID = 2"));
    ASSERT_EQ(nuly.size(), 2);
    EXPECT_TRUE(nuly.at(0).isNull() && nuly.at(1).isNull());
    const QVariantList pokladna = riadky(alfa2024, QStringLiteral("SELECT DatVysStr, DatZaUctStr FROM tbPokladna"));
    ASSERT_EQ(pokladna.size(), 2);
    EXPECT_EQ(pokladna.at(0).toString(), QStringLiteral("29.02.2024"));
    EXPECT_TRUE(pokladna.at(1).isNull());
    EXPECT_EQ(hodnota(alfa2024, QStringLiteral("SELECT DatStr FROM tbDodacList WHERE ID = 15")).toString(),
              QStringLiteral("05.03.2014"));
    EXPECT_EQ(hodnota(alfa2024, QStringLiteral("SELECT DatStr FROM tbUctovDennik")).toString(),
              QStringLiteral("31.12.2024"));
    EXPECT_EQ(riadky(alfa2024, QStringLiteral("SELECT FaktCislo, FaktDatSplStr FROM tbUpomFakt ORDER BY FaktCislo")),
              QVariantList({"O", "16.01.2024", "O'Brien 1", "15.01.2024"}));
    EXPECT_EQ(hodnota(alfa2024, QStringLiteral("SELECT DatStr FROM tbVzajomZapoc")).toString(),
              QStringLiteral("30.06.2024"));
    EXPECT_TRUE(hodnota(alfa2024, QStringLiteral("SELECT DatVysStr FROM tbVzajomZapocRozpis")).isNull());

    // The migration moved no change stamp, SynchTables row or turnover.
    EXPECT_EQ(riadky(alfa2024, peciatky), peciatkyPred);
    EXPECT_EQ(riadky(alfa2024, QStringLiteral("SELECT * FROM tbUctOsnova ORDER BY ID")), obratyPred);

    for (const auto& [ico, r] : {std::pair{kAlfa, 2023}, std::pair{kAlfa, 2024}, std::pair{kBeta, 2024}}) {
        SCOPED_TRACE(rok(ico, r).toStdString());
        EXPECT_EQ(verzia(ico, r), QStringLiteral("1.1.2.3"));
        // The program's own triggers and views, whatever the database had.
        QStringList triggery;
        for (const QVariant& sql : riadky(rok(ico, r), QStringLiteral("SELECT sql FROM sqlite_schema WHERE "
                                                                      "type = 'trigger' ORDER BY sql")))
            triggery << sql.toString();
        QStringList ocakavane = yearschema::triggerSql();
        ocakavane.sort();
        EXPECT_EQ(triggery, ocakavane);
        EXPECT_EQ(hodnota(rok(ico, r), QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'view'")).toInt(),
                  yearschema::viewSql().size());
        // A later posting still moves the turnovers.
        {
            db::Connection c(rok(ico, r));
            c.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Datum, Ciastka, Uct_UctOsn_FK, Pr_UctOsn_FK, "
                                  "UctNaMesiac_FK, OldYear) VALUES (100, '2024-03-01', 12.5, 9001, 9002, 3, 0)"));
        }
        EXPECT_EQ(riadky(rok(ico, r), QStringLiteral("SELECT %1, %2 FROM tbUctOsnova WHERE ID IN (9001, 9002) "
                                                     "ORDER BY ID")
                                          .arg(yearschema::maDatColumn(3), yearschema::dalColumn(3))),
                  QVariantList({12.5, 0.0, 0.0, 12.5}));
    }

    // One archive per organisation, made before the upgrade: its year
    // database still carries the old version.
    const QStringList zipy = archivy();
    ASSERT_EQ(zipy.size(), 2);
    static const QRegularExpression meno(QStringLiteral("^ZalWivo(\\d{8})_\\d\\d_\\d\\d_\\d{4}_\\d\\d_\\d\\d_\\d\\d\\.zip$"));
    EXPECT_EQ(meno.match(zipy.at(0)).captured(1), kAlfa);
    EXPECT_EQ(meno.match(zipy.at(1)).captured(1), kBeta);
    const QString archivAlfa = install.filePath(QStringLiteral("ZalohaPriInstall/") + zipy.at(0));
    QStringList polozky = zip::entryNames(archivAlfa);
    polozky.removeIf([](const QString& p) { return p.endsWith(QLatin1Char('/')); });
    polozky.sort();
    EXPECT_EQ(polozky, QStringList({kAlfa + "/Master/Master.add", kAlfa + "/WivoDB2023/WivoDB2023.add",
                                    kAlfa + "/WivoDB2024/WivoDB2024.add", kAlfa + "/poznamka.txt"}));
    QTemporaryDir rozbalene;
    zip::extract(archivAlfa, rozbalene.path(), kAlfa);
    EXPECT_EQ(hodnota(rozbalene.filePath(kAlfa + "/WivoDB2024/WivoDB2024.add"),
                      QStringLiteral("SELECT version FROM tbVerzia"))
                  .toString(),
              kStaraVerzia);
    EXPECT_TRUE(bezPracovnehoPriecinka());

    // The templates of the installation, made by the program's code.
    for (const char* sablona : {"Default/Default.add", "MasterDefault/MasterDefault.add"})
        EXPECT_TRUE(QFileInfo(koren() + QLatin1Char('/') + QLatin1String(sablona)).isFile()) << sablona;

    // The logs: each year database's path before it is connected, and every
    // numbered status the window showed, the organisation and its year
    // joined by "/"; the year without its database counts in "n" and is
    // reindexed by nobody.
    EXPECT_EQ(riadkySuboru(folder.filePath(QStringLiteral("11"))),
              QStringList({alfa2023, alfa2024, rok(kBeta, 2024)}));
    EXPECT_EQ(riadkySuboru(folder.filePath(QStringLiteral("1lofFile"))),
              QStringList({
                  QStringLiteral("Reindexácia databázu-Alfa/WivoDB2023 1/2"),
                  QStringLiteral("Reindexácia databázu-Alfa/WivoDB2024 2/2"),
                  QStringLiteral("Pripojenie ku databázu-Alfa/WivoDB2023 1/2"),
                  QStringLiteral("Prebieha aktualizácia-Alfa/WivoDB2023 1/2"),
                  QStringLiteral("Odpojenie - Alfa/WivoDB2023 1/2"),
                  QStringLiteral("Pripojenie ku databázu-Alfa/WivoDB2024 2/2"),
                  QStringLiteral("Prebieha aktualizácia-Alfa/WivoDB2024 2/2"),
                  QStringLiteral("Odpojenie - Alfa/WivoDB2024 2/2"),
                  QStringLiteral("Reindexácia databázu-Beta/WivoDB2024 1/2"),
                  QStringLiteral("Reindexácia databázu-Beta/WivoDB2025 2/2"),
                  QStringLiteral("Pripojenie ku databázu-Beta/WivoDB2024 1/2"),
                  QStringLiteral("Prebieha aktualizácia-Beta/WivoDB2024 1/2"),
                  QStringLiteral("Odpojenie - Beta/WivoDB2024 1/2"),
              }));

    // The window: both organisations done, the three marks ticked in turn.
    EXPECT_EQ(okno.organizacie, QStringList({"Alfa", "Beta"}));
    EXPECT_EQ(okno.oznacene, QList<bool>({true, true}));
    EXPECT_TRUE(okno.archiv);
    EXPECT_TRUE(okno.aktualizacia);
    EXPECT_TRUE(okno.koniec);
    EXPECT_EQ(okno.status, QStringLiteral("Koniec"));
    ASSERT_FALSE(okno.protokol.isEmpty());
    EXPECT_EQ(okno.protokol.last(), QStringLiteral("Koniec"));
    for (const char* riadok : {"=Alfa/WivoDB2024", "==KniFak-Begin", "===2/2", "==KniFak-End", "==VzaZapRozPis-End"})
        EXPECT_TRUE(okno.protokol.contains(QLatin1String(riadok))) << riadok;
}

TEST_F(UpdateRun, InstallationWithoutOrganisationsOnlyReports)
{
    QDir(koren() + QLatin1Char('/') + kAlfa).removeRecursively();
    QDir(koren() + QLatin1Char('/') + kBeta).removeRecursively();

    const Okno okno = spustit();

    EXPECT_TRUE(chybovePolia().isEmpty());
    EXPECT_EQ(ini::IniFile(vysledok()).readString(QStringLiteral("InstallResult"), QStringLiteral("Value")),
              QStringLiteral("True"));
    EXPECT_TRUE(archivy().isEmpty());
    EXPECT_TRUE(okno.organizacie.isEmpty());
    EXPECT_TRUE(okno.koniec);
}

// Another copy of the program working in Alfa while the tool runs: a copy of
// the program (it holds the organisation's lock file) or a program that
// takes none (it has the year open). The tool upgrades Beta, leaves both of
// Alfa's years as they were, names Alfa in its message (074, the sentence
// alone) and leaves no result: an earlier run's success is gone. The other
// copy goes on saving in its file. Once Alfa is free, a run upgrades it too.
TEST_F(UpdateRun, AnOrganisationAnotherCopyWorksInIsLeftAsItWas)
{
    const struct {
        const char* what;
        bool zamok;
    } cases[] = {{"a copy of the program", true}, {"a program that takes no lock file", false}};
    const QString alfa2024 = rok(kAlfa, 2024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.service().clearShown();
        QFile::remove(folder.filePath(QStringLiteral("Error.txt")));
        zapisat(vysledok(), kPredoslyVysledok);
        testsupport::DbHolder ina(QStringLiteral(DB_HOLDER_PATH));
        ASSERT_EQ(c.zamok ? ina.startWith({QStringLiteral("--shared"), koren() + QStringLiteral("/11111111.zamok"),
                                           QStringLiteral("0"), alfa2024})
                          : ina.start(alfa2024),
                  QStringLiteral("open"));

        const Okno okno = spustit();

        const QStringList polia = chybovePolia();
        ASSERT_EQ(polia.size(), 1);
        EXPECT_TRUE(polia.first().startsWith(QStringLiteral(
            "Chyba: V organizácii Alfa (11111111) práve pracuje iný používateľ, jej databázy sa preto "
            "neaktualizovali. Aktualizáciu spustite znova, až keď ostatní používatelia organizáciu opustia.")))
            << polia.first().toStdString();
        EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:074"))) << polia.first().toStdString();
        EXPECT_FALSE(polia.first().contains(QStringLiteral("DoHandleException"))) << polia.first().toStdString();
        EXPECT_EQ(riadkySuboru(folder.filePath(QStringLiteral("Error.txt"))).size(), 1);
        EXPECT_EQ(vysledokBehu(), QString());
        EXPECT_EQ(ini::IniFile(vysledok()).readString(QStringLiteral("Ine"), QStringLiteral("Value")),
                  QStringLiteral("ponechané"));
        EXPECT_EQ(verzia(kAlfa, 2023), kStaraVerzia);
        EXPECT_EQ(verzia(kAlfa, 2024), kStaraVerzia);
        EXPECT_EQ(verzia(kBeta, 2024), QStringLiteral("1.1.2.3"));
        EXPECT_EQ(okno.organizacie, QStringList({"Alfa", "Beta"}));
        EXPECT_EQ(okno.oznacene, QList<bool>({false, true}));

        EXPECT_EQ(ina.run(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (100, '0100', 'iný')")),
                  QStringLiteral("ok"));
        EXPECT_TRUE(ina.finish());
        EXPECT_EQ(hodnota(alfa2024, QStringLiteral("SELECT Popis FROM tbKonSymb WHERE ID = 100")).toString(),
                  QStringLiteral("iný"));
        db::Connection(alfa2024).exec(QStringLiteral("DELETE FROM tbKonSymb WHERE ID = 100"));
    }

    messages.service().clearShown();
    spustit();
    EXPECT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(verzia(kAlfa, 2024), QStringLiteral("1.1.2.3"));
    EXPECT_EQ(ini::IniFile(vysledok()).readString(QStringLiteral("InstallResult"), QStringLiteral("Value")),
              QStringLiteral("True"));
}

// A lock file that cannot be used (a folder at the path of Beta's): Beta is
// left as it was, unarchived, and named with its file and what to do (076,
// the sentence alone: a folder is only removed, as the program's own 076
// says), the others are archived and upgraded, and there is no result. With
// another copy in Alfa meanwhile both are named, and nothing is archived.
TEST_F(UpdateRun, AnOrganisationWhoseLockFileCannotBeUsedIsLeftAsItWas)
{
    const QString zamok = koren() + QStringLiteral("/22222222.zamok");
    ASSERT_TRUE(QDir().mkpath(zamok));
    const QString vetaBeta =
        QStringLiteral("Chyba: Súbor zámku organizácie %1 sa nedá otvoriť (na jeho mieste je priečinok), databázy "
                       "organizácie Beta (22222222) sa preto neaktualizovali. Nechajte správcu počítača to, čo stojí "
                       "na jeho mieste, odstrániť, keď organizáciu nemá otvorenú nikto; program potom vytvorí "
                       "vlastný súbor zámku. Potom aktualizáciu spustite znova.")
            .arg(zamok);
    const struct {
        const char* what;
        bool inaVAlfe;
    } cases[] = {{"and another copy in Alfa", true}, {"Beta alone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.service().clearShown();
        zapisat(vysledok(), kPredoslyVysledok);
        testsupport::DbHolder ina(QStringLiteral(DB_HOLDER_PATH));
        if (c.inaVAlfe)
            ASSERT_EQ(ina.startWith({QStringLiteral("--shared"), koren() + QStringLiteral("/11111111.zamok"),
                                     QStringLiteral("0"), rok(kAlfa, 2024)}),
                      QStringLiteral("open"));
        const qsizetype archivovPred = archivy().size();

        const Okno okno = spustit();

        EXPECT_EQ(archivy().size(), archivovPred + (c.inaVAlfe ? 0 : 1));

        const QStringList polia = chybovePolia();
        ASSERT_EQ(polia.size(), 1);
        EXPECT_TRUE(polia.first().startsWith(vetaBeta)) << polia.first().toStdString();
        EXPECT_EQ(polia.first().contains(QStringLiteral("V organizácii Alfa (11111111) práve pracuje iný používateľ")),
                  c.inaVAlfe)
            << polia.first().toStdString();
        EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:076"))) << polia.first().toStdString();
        for (const char* vnutorne : {"DoHandleException", "Cannot", "EInOutError"})
            EXPECT_FALSE(polia.first().contains(QLatin1String(vnutorne))) << polia.first().toStdString();
        EXPECT_TRUE(okno.protokol.contains(QStringLiteral("Beta: súbor zámku sa nedá otvoriť, neaktualizuje sa")));
        EXPECT_EQ(vysledokBehu(), QString());
        EXPECT_EQ(verzia(kBeta, 2024), kStaraVerzia);
        EXPECT_EQ(verzia(kAlfa, 2024), c.inaVAlfe ? kStaraVerzia : QStringLiteral("1.1.2.3"));
        EXPECT_EQ(okno.oznacene, QList<bool>({!c.inaVAlfe, false}));
        EXPECT_TRUE(QFileInfo(zamok).isDir());
        EXPECT_TRUE(ina.finish());
    }
}

// Run by root (as an installer runs it), the tool makes an organisation's
// lock file for the owner and group of the organisation's master, with its
// read and write bits whatever the umask, not for root.
TEST_F(UpdateRun, RunAsRootMakesTheLockFileForTheMastersOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the tool's run as root needs root";
    const uid_t vlastnik = testsupport::unusedUid();
    const gid_t skupina = testsupport::unusedGid();
    const QString master = koren() + QStringLiteral("/11111111/Master/Master.add");
    ASSERT_EQ(::chown(QFile::encodeName(master).constData(), vlastnik, skupina), 0);
    ASSERT_TRUE(testsupport::setMode(master, 0660));
    const testsupport::Umask umask(022);

    spustit();

    ASSERT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(koren() + QStringLiteral("/11111111.zamok")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, vlastnik);
    EXPECT_EQ(st.st_gid, skupina);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0660));
}

// ---- failures: no result, a line in Error.txt and the error box ---------------

struct Zlyhanie {
    const char* nazov;
    std::function<void(const testsupport::TempProgramFolder& tool, const QString& install, const QString& koren)> pokazit;
    const char* krok;  // how Error.txt's line begins
    bool alfaAktualizovana;
    int archivov;
    const char* subor = nullptr; // below the database root: the damaged file the error box names
    // A folder not ready for the tool: the box says what to make, under its own code.
    const char* pripravit = nullptr;
    // The tool never learnt where the installation is: its result file is
    // not the tool's to touch.
    bool instalaciaNeznama = false;
    // The code of that refusal, when it is no folder to make ready.
    const char* kod = "075";
};

void PrintTo(const Zlyhanie& z, std::ostream* os)
{
    *os << z.nazov;
}

void bezSuboru(const QString& file)
{
    if (!QFile::remove(file))
        throw std::runtime_error("a file to remove is missing");
}


const Zlyhanie kZlyhania[] = {
    {"BezInstallPath",
     [](const auto& tool, const QString&, const QString&) { bezSuboru(tool.filePath(QStringLiteral("InstallPath.ini"))); },
     "0", false, 0, nullptr, "neexistuje. Vytvorte ho s riadkami [Path] a Value=<priečinok programu Marlit2014> a v tom"
                             " priečinku vytvorte priečinok tempDir/UpdateDB.", true},
    {"BezHodnotyInstallPath",
     [](const auto& tool, const QString&, const QString&) { tool.writeFile(QStringLiteral("InstallPath.ini"), "[Path]\r\n"); },
     "0", false, 0, nullptr, "neuvádza inštalačný priečinok ([Path] Value). Doplňte ho s riadkami [Path] a Value=", true},
    {"BezInstalacnehoPriecinka",
     [](const auto& tool, const QString& install, const QString&) {
         tool.writeFile(QStringLiteral("InstallPath.ini"), "[Path]\r\nValue=" + install.toUtf8() + "/Nie\r\n");
     },
     "0", false, 0, nullptr, "/Nie neexistuje. Opravte riadok Value= v súbore", true},
    {"BezKorenaDatabaz",
     [](const auto&, const QString& install, const QString&) {
         zapisat(install + QStringLiteral("/Database/DBVer.ini"), "[Version]\r\nAktCis=1200\r\n");
     },
     "0", false, 0},
    {"BezSkriptu",
     [](const auto& tool, const QString&, const QString&) { bezSuboru(tool.filePath(QStringLiteral("SQL/sql1.sql"))); },
     "0", false, 0},
    {"ChybnySkript",
     [](const auto& tool, const QString&, const QString&) {
         tool.writeFile(QStringLiteral("SQL/sql1.sql"),
                        "UPDATE tbVerzia SET version = 'zle';\nUPDATE tbNeexistuje SET x = 1;\n");
     },
     "2", false, 2},
    // One another member could have changed: not run at all.
    {"SkriptMozeMenitSkupina",
     [](const auto& tool, const QString&, const QString&) {
         tool.writeFile(QStringLiteral("SQL/sql1.sql"), "UPDATE tbVerzia SET version = 'podstrcene';\n");
         if (!testsupport::setMode(tool.filePath(QStringLiteral("SQL/sql1.sql")), 0664))
             throw std::runtime_error("the script's mode cannot be set");
     },
     "0", false, 0, nullptr, "môže meniť skupina", false, "080"},
    {"SkriptKonciTransakciu",
     [](const auto& tool, const QString&, const QString&) { tool.writeFile(QStringLiteral("SQL/sql1.sql"), "COMMIT;\n"); },
     "2", false, 2},
    {"SuborNieJeDatabaza",
     [](const auto&, const QString&, const QString& koren) {
         zapisat(koren + QStringLiteral("/22222222/WivoDB2024/WivoDB2024.add"), "toto nie je databáza");
     },
     "10", true, 2, nullptr, "je poškodený alebo nie je databázou programu", false, "081"},
    {"PoskodenyRok",
     [](const auto&, const QString&, const QString& koren) {
         poskodit(koren + QStringLiteral("/22222222/WivoDB2024/WivoDB2024.add"), QStringLiteral("tbSKNace"));
     },
     "10", true, 2, "22222222/WivoDB2024/WivoDB2024.add", "je poškodený alebo nie je databázou programu", false,
     "081"},
    {"PoskodenyMaster",
     [](const auto&, const QString&, const QString& koren) {
         // Its name cannot be read either: listed under its IČO, it comes first.
         poskodit(koren + QStringLiteral("/22222222/Master/Master.add"), QStringLiteral("tbZakladParam"));
     },
     "0", false, 2, "22222222/Master/Master.add", "je poškodený alebo nie je databázou programu", false, "081"},
    {"BezPriecinkaVysledku",
     [](const auto&, const QString& install, const QString&) {
         QDir(install + QStringLiteral("/tempDir/UpdateDB")).removeRecursively();
     },
     "0", false, 0, nullptr, "/tempDir/UpdateDB neexistuje, výsledok aktualizácie sa nedá zapísať. Vytvorte ho"},
    {"VysledokSaNedaOdstranit",
     [](const auto&, const QString& install, const QString&) {
         // A folder where the earlier result stood: it cannot be rewritten.
         const QString subor = install + QStringLiteral("/tempDir/UpdateDB/InstallPath.ini");
         bezSuboru(subor);
         QDir().mkpath(subor);
     },
     "0", false, 0, nullptr, "Výsledok predošlej aktualizácie v súbore "},
    {"ArchivSaNedaZapisat",
     [](const auto&, const QString& install, const QString&) {
         // A file where the archive folder belongs: nothing can be written there.
         zapisat(install + QStringLiteral("/ZalohaPriInstall"), "");
     },
     "0", false, 0},
};

class UpdateRunFailure : public UpdateRun, public ::testing::WithParamInterface<Zlyhanie> {};

TEST_P(UpdateRunFailure, EndsThroughTheErrorPathWithoutResult)
{
    const Zlyhanie& z = GetParam();
    zapisat(vysledok(), kPredoslyVysledok);
    z.pokazit(folder, install.path(), koren());
    const QString subor = z.subor ? koren() + QLatin1Char('/') + QLatin1String(z.subor) : QString();
    QByteArray bajty;
    if (!subor.isEmpty()) {
        QFile f(subor);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bajty = f.readAll();
    }

    const Okno okno = spustit();

    // Only this run's own success could be read there.
    EXPECT_EQ(vysledokBehu(), z.instalaciaNeznama ? QStringLiteral("True") : QString());
    const QStringList chyba = riadkySuboru(folder.filePath(QStringLiteral("Error.txt")));
    ASSERT_EQ(chyba.size(), 1);
    const QString krok = QString::fromLatin1(z.krok);
    EXPECT_TRUE(chyba.first().startsWith(krok) && !chyba.first().at(krok.size()).isDigit())
        << chyba.first().toStdString();
    const QStringList polia = chybovePolia();
    ASSERT_EQ(polia.size(), 1);
    EXPECT_TRUE(polia.first().startsWith(QStringLiteral("Chyba: "))) << polia.first().toStdString();
    // The location belongs to unexpected failures; a refusal is its sentence.
    if (z.pripravit) {
        EXPECT_TRUE(polia.first().contains(QString::fromUtf8(z.pripravit))) << polia.first().toStdString();
        EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:") + QLatin1String(z.kod)))
            << polia.first().toStdString();
        EXPECT_FALSE(polia.first().contains(QStringLiteral("DoHandleException"))) << polia.first().toStdString();
    } else {
        EXPECT_TRUE(polia.first().contains(QStringLiteral(" - ThreadIamWorking.DoHandleException>> ")));
        EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:???"))) << polia.first().toStdString();
    }
    if (!subor.isEmpty()) {
        // Named, and refused before anything was written to it.
        EXPECT_TRUE(polia.first().contains(subor)) << polia.first().toStdString();
        QFile f(subor);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bajty);
    }
    EXPECT_FALSE(okno.koniec);

    EXPECT_EQ(verzia(kAlfa, 2023), z.alfaAktualizovana ? QStringLiteral("1.1.2.3") : kStaraVerzia);
    EXPECT_EQ(archivy().size(), z.archivov);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRunFailure, ::testing::ValuesIn(kZlyhania),
                         [](const ::testing::TestParamInfo<Zlyhanie>& info) { return info.param.nazov; });

TEST_F(UpdateRun, BrokenScriptLeavesItsDatabaseAsItWas)
{
    folder.writeFile(QStringLiteral("SQL/sql1.sql"), "UPDATE tbVerzia SET version = 'zle';\nUPDATE tbNeexistuje SET x = 1;\n");
    const QString alfa2023 = rok(kAlfa, 2023);
    const QString vsetko = QStringLiteral("SELECT type, name, sql FROM sqlite_schema ORDER BY name");
    const QVariantList schemaPred = riadky(alfa2023, vsetko);

    spustit();

    EXPECT_EQ(riadky(alfa2023, vsetko), schemaPred);
    EXPECT_EQ(verzia(kAlfa, 2023), kStaraVerzia);
    EXPECT_EQ(verzia(kAlfa, 2024), kStaraVerzia);
    EXPECT_EQ(hodnota(rok(kAlfa, 2024), QStringLiteral("SELECT DatStr FROM tbDodacList")).toString(),
              QStringLiteral("x"));
}

TEST_F(UpdateRun, ClosingTheWindowStopsAfterTheDatabaseAtHand)
{
    const Okno okno = spustit([](TFUpdate& form, TDMDefault& defaultDb) {
        form.show();
        // The user closes the window once the first database is done.
        QObject::connect(&defaultDb, &TDMUpdateModule::disconnected, &form, [&form] { form.close(); },
                         Qt::QueuedConnection);
    });

    EXPECT_FALSE(QFileInfo::exists(vysledok()));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Error.txt"))));
    EXPECT_TRUE(chybovePolia().isEmpty());
    EXPECT_EQ(verzia(kAlfa, 2023), QStringLiteral("1.1.2.3"));
    EXPECT_EQ(verzia(kBeta, 2024), kStaraVerzia);
    EXPECT_FALSE(okno.koniec);
}

// ---- nothing through a link ------------------------------------------------------

using testsupport::fileState;

// A symbolic link, or a second name of a file outside the installation
// (root's alone, as an installer's), at each path the tool writes: its
// result, its logs, Error.txt and an organisation's lock file. Run as root
// as an installer runs it, the tool never writes, chmods or chowns the file
// outside, nor makes one where a link leads nowhere; a write it cannot do
// without is refused with the path named (078), and an organisation whose
// lock file is such a name is left as it was (076).
TEST_F(UpdateRun, NothingGoesThroughALinkOrASecondName)
{
    QTemporaryDir vonku;
    const QString tajny = vonku.filePath(QStringLiteral("tajne"));
    const QString ziadny = vonku.filePath(QStringLiteral("ziadny"));
    const QString zamokAlfa = koren() + QStringLiteral("/11111111.zamok");
    const struct {
        const char* nazov;
        QString cesta;
        bool pevny;     // a second name (hard link), else a symbolic link
        bool nikam;     // a symbolic link to a file that is not there
        bool bezSkriptu; // the run fails, so that Error.txt is written
        const char* kod; // of the error box; nullptr: the run goes through
    } pripady[] = {
        {"a second name at Alfa's lock file", zamokAlfa, true, false, false, "076"},
        {"a link at Alfa's lock file", zamokAlfa, false, false, false, "076"},
        {"a link at the result file", vysledok(), false, false, false, "078"},
        {"a second name at the result file", vysledok(), true, false, false, "078"},
        {"a link at the result file to nothing", vysledok(), false, true, false, "078"},
        {"a link at the log of paths", folder.filePath(QStringLiteral("11")), false, false, false, nullptr},
        {"a second name at the log of steps", folder.filePath(QStringLiteral("1lofFile")), true, false, false,
         nullptr},
        {"a link at Error.txt", folder.filePath(QStringLiteral("Error.txt")), false, false, true, "???"},
        // Met while the tool asks whether another program has Alfa open.
        {"a link at Alfa's master's -wal", koren() + QStringLiteral("/11111111/Master/Master.add-wal"), false, false,
         false, "078"},
    };
    // Folders the group may write: another member could have put the links.
    for (const auto& p : pripady)
        ASSERT_TRUE(testsupport::setMode(QFileInfo(p.cesta).absolutePath(), 02770));
    // Alfa's master of a member: root gives the lock file its owner.
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(QFile::encodeName(koren() + QStringLiteral("/11111111/Master/Master.add")).constData(),
                          testsupport::unusedUid(), testsupport::unusedGid()),
                  0);
    const testsupport::Umask umask(077);
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        messages.service().clearShown();
        QFile::remove(folder.filePath(QStringLiteral("Error.txt")));
        QFile::remove(vysledok());
        zapisat(tajny, "[InstallResult]\r\nValue=tajné\r\n");
        ASSERT_TRUE(testsupport::setMode(tajny, 0600));
        QFile::remove(p.cesta);
        if (p.pevny)
            ASSERT_EQ(::link(QFile::encodeName(tajny).constData(), QFile::encodeName(p.cesta).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(p.nikam ? ziadny : tajny, p.cesta));
        if (p.bezSkriptu)
            bezSuboru(folder.filePath(QStringLiteral("SQL/sql1.sql")));
        const testsupport::FileState pred = fileState(tajny);
        const qsizetype archivovPred = archivy().size();

        const Okno okno = spustit();

        EXPECT_EQ(fileState(tajny), pred);
        EXPECT_FALSE(QFileInfo::exists(ziadny));
        const QStringList polia = chybovePolia();
        if (!p.kod) {
            EXPECT_TRUE(polia.isEmpty()) << polia.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(vysledokBehu(), QStringLiteral("True"));
            // The log is a file of its own now.
            EXPECT_EQ(platform::unsafeToWrite(p.cesta), 0);
            EXPECT_FALSE(riadkySuboru(p.cesta).isEmpty());
        } else {
            ASSERT_EQ(polia.size(), 1);
            EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:") + QLatin1String(p.kod)))
                << polia.first().toStdString();
            if (QLatin1String(p.kod) != QLatin1String("???"))
                EXPECT_TRUE(polia.first().contains(p.cesta)) << polia.first().toStdString();
            EXPECT_FALSE(okno.koniec);
        }
        if (QLatin1String(p.kod) == QLatin1String("076"))
            EXPECT_EQ(verzia(kAlfa, 2024), kStaraVerzia);
        // Refused before anything was done.
        if (QLatin1String(p.kod) == QLatin1String("078"))
            EXPECT_EQ(archivy().size(), archivovPred);
        if (p.bezSkriptu)
            folder.writeFile(QStringLiteral("SQL/sql1.sql"), dodanySkript());
        ASSERT_TRUE(QFile::remove(p.cesta));
    }
}

// ---- links to the installation, and what the run cannot write -----------------

// MARLIT_HOME for one case; the test's own program folder is put back.
class ProgramHome {
public:
    ProgramHome(const QString& home, const QString& back) : back_(back)
    {
        qputenv("MARLIT_HOME", QFile::encodeName(home));
    }
    ~ProgramHome() { qputenv("MARLIT_HOME", QFile::encodeName(back_)); }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

private:
    QString back_;
};

// Every file below folder with a hash of its bytes, a line each: what a
// refused run leaves as it was. The shared-memory index and an empty WAL
// that reading a database in WAL mode makes beside it change nothing of it.
std::string obsah(const QString& folder)
{
    QStringList subory;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral("-shm"))
            || (path.endsWith(QStringLiteral("-wal")) && it.fileInfo().size() == 0))
            continue;
        QFile f(path);
        subory << QDir(folder).relativeFilePath(path) + QLatin1Char(' ')
                      + QString::fromLatin1(QCryptographicHash::hash(f.open(QIODevice::ReadOnly) ? f.readAll() : "?",
                                                                     QCryptographicHash::Sha1)
                                                .toHex());
    }
    subory.sort();
    return subory.join(QLatin1Char('\n')).toStdString();
}

// The installation moved and reached through a symbolic link, as a folder
// moved to another disk or a versioned one is: named so in InstallPath.ini,
// and the tool's own folder (the installation itself, as the README lays it
// out) reached through it. The links lie in a folder the group may write:
// the administrator's folders are taken at their real path once, whatever
// leads to them. The run upgrades every organisation and writes its result.
TEST_F(UpdateRun, AnInstallationReachedThroughALinkIsUpgraded)
{
    QTemporaryDir odkazy;
    ASSERT_TRUE(testsupport::setMode(odkazy.path(), 02770));
    const QString ucto = odkazy.filePath(QStringLiteral("ucto"));
    ASSERT_TRUE(QFile::link(install.path(), ucto));
    const QByteArray cesta = "[Path]\r\nValue=" + QFile::encodeName(ucto) + "/\r\n";
    folder.writeFile(QStringLiteral("InstallPath.ini"), cesta);
    zapisat(install.filePath(QStringLiteral("InstallPath.ini")), cesta);
    zapisat(install.filePath(QStringLiteral("SQL/sql1.sql")), dodanySkript());
    const struct {
        const char* nazov;
        QString nastroj; // MARLIT_HOME
        QString logy;    // where the tool's logs land
    } pripady[] = {
        {"InstallPath.ini names a link to the installation", folder.path(), folder.path()},
        {"the tool's folder, the installation itself, through the link", ucto, install.path()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        messages.service().clearShown();
        QDir(install.filePath(QStringLiteral("ZalohaPriInstall"))).removeRecursively();
        zapisat(vysledok(), "[InstallResult]\r\nValue=False\r\n");
        for (const auto& [ico, r] : {std::pair{kAlfa, 2023}, std::pair{kAlfa, 2024}, std::pair{kBeta, 2024}})
            db::Connection(rok(ico, r)).execute({QStringLiteral("UPDATE tbVerzia SET version = ?"), {kStaraVerzia}});

        const Okno okno = [&] {
            const ProgramHome home(p.nastroj, folder.path());
            const testsupport::CurrentFolder cwd(p.nastroj);
            return spustit();
        }();

        EXPECT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(okno.koniec);
        EXPECT_EQ(vysledokBehu(), QStringLiteral("True"));
        for (const auto& [ico, r] : {std::pair{kAlfa, 2023}, std::pair{kAlfa, 2024}, std::pair{kBeta, 2024}})
            EXPECT_EQ(verzia(ico, r), QStringLiteral("1.1.2.3")) << ico.toStdString() << ' ' << r;
        EXPECT_EQ(archivy().size(), 2);
        EXPECT_TRUE(bezPracovnehoPriecinka());
        // Worked at the real path.
        EXPECT_EQ(riadkySuboru(QDir(p.logy).filePath(QStringLiteral("11"))).value(0), rok(kAlfa, 2023));
        EXPECT_TRUE(QFileInfo(ucto).isSymLink());
    }
}

// Database/ moved to another disk and a link left in its place. In an
// installation folder that only its owner may write, the link was its
// owner's or root's: the run goes through it. In one the group may write,
// any member could have put it there: the run refuses it by name (078)
// before anything is archived or changed, and leaves no result.
TEST_F(UpdateRun, ADatabaseFolderThatIsALinkIsFollowedOnlyWhereNoMemberCouldHavePutIt)
{
    QTemporaryDir inyDisk;
    const QString databaza = install.filePath(QStringLiteral("Database"));
    const QString presunuta = inyDisk.filePath(QStringLiteral("Database"));
    ASSERT_TRUE(QDir().rename(databaza, presunuta));
    ASSERT_TRUE(QFile::link(presunuta, databaza));
    const struct {
        const char* nazov;
        mode_t instalacia;
        bool odmietnuta;
    } pripady[] = {
        {"an installation folder the group may write", 02770, true},
        {"an installation folder only its owner may write", 0700, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        messages.service().clearShown();
        ASSERT_TRUE(testsupport::setMode(install.path(), p.instalacia));
        zapisat(vysledok(), kPredoslyVysledok);
        const std::string pred = obsah(presunuta);

        const Okno okno = spustit();

        const QStringList polia = chybovePolia();
        if (p.odmietnuta) {
            ASSERT_EQ(polia.size(), 1);
            EXPECT_TRUE(polia.first().startsWith(QStringLiteral("Chyba: %1 je odkaz na iné miesto.").arg(databaza)))
                << polia.first().toStdString();
            EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:078"))) << polia.first().toStdString();
            EXPECT_FALSE(okno.koniec);
            EXPECT_EQ(vysledokBehu(), QString());
            EXPECT_TRUE(archivy().isEmpty());
            EXPECT_EQ(obsah(presunuta), pred);
        } else {
            EXPECT_TRUE(polia.isEmpty()) << polia.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(okno.koniec);
            EXPECT_EQ(vysledokBehu(), QStringLiteral("True"));
            EXPECT_EQ(archivy().size(), 2);
            EXPECT_EQ(verzia(kAlfa, 2024), QStringLiteral("1.1.2.3"));
            EXPECT_EQ(verzia(kBeta, 2024), QStringLiteral("1.1.2.3"));
        }
        EXPECT_TRUE(QFileInfo(databaza).isSymLink());
    }
}

// A year database the run could not write, found before the first archive
// however the run reaches it: a file without a write bit (read-only for
// root too), a link in place of the file and a second name of it, each in a
// folder the group may write. Refused by name with its code, an earlier
// result removed; nothing archived, no database changed.
TEST_F(UpdateRun, AYearDatabaseTheRunCannotWriteIsRefusedBeforeAnythingIsDone)
{
    QTemporaryDir vonku;
    const QString beta = rok(kBeta, 2024);
    const QString inde = vonku.filePath(QStringLiteral("WivoDB2024.add"));
    ASSERT_TRUE(testsupport::setMode(QFileInfo(beta).absolutePath(), 02770));
    const struct {
        const char* nazov;
        std::function<void()> pokazit;
        std::function<void()> opravit;
        const char* kod;
    } pripady[] = {
        {"a year database without a write bit", [&] { testsupport::setMode(beta, 0444); },
         [&] { testsupport::setMode(beta, 0660); }, "077"},
        {"a link in place of a year database",
         [&] {
             QFile::rename(beta, inde);
             QFile::link(inde, beta);
         },
         [&] {
             QFile::remove(beta);
             QFile::rename(inde, beta);
         },
         "078"},
        {"a second name of a year database",
         [&] { ::link(QFile::encodeName(beta).constData(), QFile::encodeName(inde).constData()); },
         [&] { QFile::remove(inde); }, "078"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        messages.service().clearShown();
        zapisat(vysledok(), kPredoslyVysledok);
        p.pokazit();
        const std::string pred = obsah(install.path() + QStringLiteral("/Database"));

        const Okno okno = spustit();

        const QStringList polia = chybovePolia();
        ASSERT_EQ(polia.size(), 1);
        EXPECT_TRUE(polia.first().contains(beta)) << polia.first().toStdString();
        EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:") + QLatin1String(p.kod)))
            << polia.first().toStdString();
        EXPECT_FALSE(polia.first().contains(QStringLiteral("DoHandleException"))) << polia.first().toStdString();
        EXPECT_FALSE(okno.koniec);
        EXPECT_EQ(vysledokBehu(), QString());
        EXPECT_TRUE(archivy().isEmpty());
        EXPECT_EQ(obsah(install.path() + QStringLiteral("/Database")), pred);
        EXPECT_TRUE(bezPracovnehoPriecinka());
        p.opravit();
    }
}

// Every organisation's lock file unusable (a folder at Alfa's, a second name
// of another file at Beta's): the run checks them before it archives, so it
// archives none, upgrades none, names both with what to do (only removing
// each, in the 076 sentences), and its status line no longer says that the
// upgrade goes on.
TEST_F(UpdateRun, WhenEveryLockFileIsRefusedNothingIsArchived)
{
    QTemporaryDir vonku;
    const QString ine = vonku.filePath(QStringLiteral("ine"));
    zapisat(ine, "iný súbor");
    const QString zamokAlfa = koren() + QStringLiteral("/11111111.zamok");
    const QString zamokBeta = koren() + QStringLiteral("/22222222.zamok");
    ASSERT_TRUE(QDir().mkpath(zamokAlfa));
    QFile::remove(zamokBeta);
    ASSERT_EQ(::link(QFile::encodeName(ine).constData(), QFile::encodeName(zamokBeta).constData()), 0);
    ASSERT_TRUE(testsupport::setMode(koren(), 02770));
    zapisat(vysledok(), kPredoslyVysledok);
    const std::string pred = obsah(koren());

    const Okno okno = spustit();

    EXPECT_TRUE(archivy().isEmpty()) << archivy().join(' ').toStdString();
    EXPECT_TRUE(bezPracovnehoPriecinka());
    EXPECT_FALSE(okno.archiv);
    EXPECT_FALSE(okno.koniec);
    EXPECT_NE(okno.status, QStringLiteral("Prebieha sa aktualizácia"));
    EXPECT_NE(okno.status, QStringLiteral("Vytvorí sa archív"));
    EXPECT_EQ(okno.status, QStringLiteral("Aktualizácia sa skončila bez výsledku"));
    EXPECT_EQ(vysledokBehu(), QString());
    EXPECT_EQ(verzia(kAlfa, 2024), kStaraVerzia);
    EXPECT_EQ(verzia(kBeta, 2024), kStaraVerzia);
    EXPECT_EQ(obsah(koren()), pred);
    const QStringList polia = chybovePolia();
    ASSERT_EQ(polia.size(), 1) << polia.join('\n').toStdString();
    const QString& text = polia.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Súbor zámku organizácie %1 sa nedá otvoriť (na jeho mieste je priečinok), "
                                             "databázy organizácie Alfa (11111111) sa preto neaktualizovali. Nechajte "
                                             "správcu počítača to, čo stojí na jeho mieste, odstrániť")
                                  .arg(zamokAlfa)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Súbor zámku organizácie %1 sa nedá otvoriť (má viac mien (pevné odkazy)), "
                                             "databázy organizácie Beta (22222222) sa preto neaktualizovali. Keď "
                                             "organizáciu nemá otvorenú nikto, môže toto meno súboru odstrániť")
                                  .arg(zamokBeta)))
        << text.toStdString();
    // Only removing: an owner or mode given to either would go elsewhere.
    EXPECT_FALSE(text.contains(QStringLiteral("vlastníka, skupinu a práva"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Kód riešenia:076"))) << text.toStdString();
    EXPECT_TRUE(QFileInfo(zamokAlfa).isDir());
}

// ---- a member's run ---------------------------------------------------------------

const QByteArray kBehClena = "UPDATE_CLEN: hotovo";

// A member's run of the tool, started by UpdateRun.AMembersRun… as this
// test program under the member's user ID: the tool's folder is MARLIT_HOME,
// the installation the one its InstallPath.ini names. Prints each error box
// and whether the run came to its end.
TEST(UpdateRunClen, DISABLED_Beh)
{
    ui::ScriptedMessages messages;
    quandel::CGlobalVar::instance().reset();
    const testsupport::CurrentFolder cwd(platform::programFolder());
    bool koniec = false;
    {
        TDMMaster master;
        TDMDefault defaultDb;
        TFUpdate form(master, defaultDb);
        TDM_DefalultDBReindex reindex;
        form.start(reindex);
        form.pockatNaWorker();
        koniec = form.CheckBox4->isChecked();
    }
    for (const QString& text : testsupport::shownTexts(messages, QStringLiteral("ErrorBox")))
        std::printf("BOX: %s\n", text.toUtf8().constData());
    std::printf("KONIEC: %d\n%s\n", koniec ? 1 : 0, kBehClena.constData());
}

// The office of the README: the tool's folder and the installation the
// group's, root's InstallPath.ini read-only for it; the tool run by a
// member. Whatever the member may not write (the result's folder as the
// README's preparation lines leave it, a year database or its folder, a
// folder it may not even enter, the tool's folder its logs go to, the
// archives' folder) is refused by name
// (077) before the first archive: nothing archived, no database changed.
// Once the group may write them all, the member's run goes through. The
// member is a second user ID in a child process (root only): root itself
// may write everything, so only another user meets the rights.
TEST_F(UpdateRun, AMembersRunRefusesWhatItMayNotWriteBeforeAnythingIsDone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a member's run needs root to switch to the member's user ID";
    const gid_t skupina = testsupport::unusedGid();
    const uid_t clen = testsupport::unusedUid();
    QDir().mkpath(install.filePath(QStringLiteral("ZalohaPriInstall")));
    ASSERT_TRUE(testsupport::shareWithGroup(folder.path(), skupina));
    ASSERT_TRUE(testsupport::shareWithGroup(install.path(), skupina));
    // What ships with the programs stays root's, read-only for the group.
    ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("SQL")), 02750));
    ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("SQL/sql1.sql")), 0640));
    // Root's InstallPath.ini, read-only for the group.
    ASSERT_TRUE(testsupport::setMode(folder.filePath(QStringLiteral("InstallPath.ini")), 0644));
    QTemporaryDir domov;
    ASSERT_EQ(::chown(QFile::encodeName(domov.path()).constData(), clen, skupina), 0);

    const QString rokAlfa = QFileInfo(rok(kAlfa, 2023)).absolutePath();
    const QString zalohy = install.filePath(QStringLiteral("ZalohaPriInstall"));
    const QString priecinokVysledku = QFileInfo(vysledok()).absolutePath();
    const struct {
        const char* nazov;
        QString cesta; // root's, with mode: what the box names
        mode_t mode;
        const char* co; // "súboru" or "priečinka"
    } pripady[] = {
        {"the result's folder as the README's preparation lines leave it", priecinokVysledku, 02755, "priečinka"},
        {"a year database root's, read-only for the group", rok(kBeta, 2024), 0644, "súboru"},
        {"a year's folder the group may not write", rokAlfa, 02750, "priečinka"},
        // Neither taken for missing: the year would go without its upgrade,
        // the organisation without its archive.
        {"a year's folder the group may not enter", rokAlfa, 0700, "priečinka"},
        {"a master's folder the group may not enter", QFileInfo(organizacieMaster(kBeta)).absolutePath(), 0700,
         "priečinka"},
        {"the tool's folder its logs go to", folder.path(), 02750, "priečinka"},
        {"the archives' folder", zalohy, 02750, "priečinka"},
        {"nothing: the group may write all the run writes", QString(), 0, nullptr},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        mode_t predtym = 0;
        if (!p.cesta.isEmpty()) {
            predtym = testsupport::modeOf(p.cesta);
            ASSERT_TRUE(testsupport::setMode(p.cesta, p.mode));
        }
        const std::string pred = obsah(install.path() + QStringLiteral("/Database"));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARLIT_HOME"), folder.path());
        env.insert(QStringLiteral("HOME"), domov.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), domov.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setChildProcessModifier([clen, skupina] {
            if (::setgroups(1, &skupina) != 0 || ::setgid(skupina) != 0 || ::setuid(clen) != 0)
                ::_exit(125);
            ::umask(022);
        });
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=UpdateRunClen.DISABLED_Beh"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(program.waitForFinished(testsupport::kWaitLimitMs));
        const QString vystup = QString::fromUtf8(program.readAll());
        ASSERT_TRUE(vystup.contains(QString::fromUtf8(kBehClena))) << vystup.toStdString();
        QStringList polia;
        for (const QString& riadok : vystup.split(QLatin1Char('\n')))
            if (riadok.startsWith(QStringLiteral("BOX: ")))
                polia << riadok.mid(5);

        if (!p.co) {
            EXPECT_TRUE(polia.isEmpty()) << vystup.toStdString();
            EXPECT_TRUE(vystup.contains(QStringLiteral("KONIEC: 1"))) << vystup.toStdString();
            EXPECT_EQ(vysledokBehu(), QStringLiteral("True"));
            EXPECT_EQ(archivy().size(), 2);
            EXPECT_EQ(verzia(kBeta, 2024), QStringLiteral("1.1.2.3"));
            continue;
        }
        ASSERT_EQ(polia.size(), 1) << vystup.toStdString();
        EXPECT_TRUE(polia.first().startsWith(QStringLiteral("Chyba: Nemáte právo zapisovať do %1 %2 (vlastník root).")
                                                 .arg(QString::fromUtf8(p.co), p.cesta)))
            << polia.first().toStdString();
        EXPECT_TRUE(polia.first().endsWith(QStringLiteral("Kód riešenia:077"))) << polia.first().toStdString();
        EXPECT_TRUE(vystup.contains(QStringLiteral("KONIEC: 0")));
        EXPECT_TRUE(archivy().isEmpty());
        EXPECT_EQ(obsah(install.path() + QStringLiteral("/Database")), pred);
        EXPECT_TRUE(bezPracovnehoPriecinka());
        EXPECT_FALSE(QFileInfo::exists(vysledok()));
        ASSERT_TRUE(testsupport::setMode(p.cesta, predtym));
    }
}

// ---- who may read what the run leaves -----------------------------------------

// The umask the programs run with (restrictFileAccess on the 002 of a user
// whose group shares the program folder), set before anything of the test is
// made; the earlier one is put back after.
class ProgramUmask {
protected:
    ProgramUmask() { platform::restrictFileAccess(); }

private:
    testsupport::Umask previous_{002};
};

class UpdateRunFileAccess : private ProgramUmask, public UpdateRun {
protected:
    static void setMode(const QString& path, mode_t mode)
    {
        ASSERT_TRUE(testsupport::setMode(path, mode)) << path.toStdString();
    }

    // Every file and folder below root that others may reach, with its mode;
    // the folders named in skip are left out with their content.
    static QStringList forOthers(const QString& root, const QStringList& skip = {})
    {
        QStringList found;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (skip.contains(relative.section(QLatin1Char('/'), 0, 0)))
                continue;
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & S_IRWXO) != 0)
                found << QStringLiteral("%1 %2").arg(relative).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        }
        return found;
    }
};

TEST_F(UpdateRunFileAccess, NothingTheRunMakesOrWritesIsForOthers)
{
    // An organisation made as the program makes one: the templates, then its
    // master and its year copied from them.
    const QString gama = QStringLiteral("33333333");
    templatedb::ensureTemplateDatabases(koren());
    const QString master = koren() + QStringLiteral("/%1/Master/Master.add").arg(gama);
    ASSERT_TRUE(templatedb::copyTemplateDatabase(koren() + QStringLiteral("/MasterDefault/MasterDefault.add"), master));
    ASSERT_TRUE(templatedb::copyTemplateDatabase(koren() + QStringLiteral("/Default/Default.add"), rok(gama, 2024)));
    {
        db::Connection m(master);
        m.execute({QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov) VALUES (1, ?, 'Gama')"), {gama}});
        m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, 2024, 1)"));
    }
    // Left readable for everyone by an older installation.
    setMode(koren() + QStringLiteral("/%1/Master/Master.add").arg(kAlfa), 0644);
    setMode(rok(kAlfa, 2024), 0644);
    zapisat(vysledok(), "[InstallResult]\r\nValue=False\r\n");
    setMode(vysledok(), 0666);

    const Okno okno = spustit();

    ASSERT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(okno.koniec);
    EXPECT_EQ(archivy().size(), 3);
    EXPECT_EQ(verzia(gama, 2024), QStringLiteral("1.1.2.3"));
    EXPECT_EQ(ini::IniFile(vysledok()).readString(QStringLiteral("InstallResult"), QStringLiteral("Value")),
              QStringLiteral("True"));
    EXPECT_EQ(forOthers(install.path()), QStringList());
    // What the program made is for the group to work on too.
    ASSERT_EQ(platform::sharedFileMode(install.path()), mode_t(0660));
    for (const QString& made : {master, rok(gama, 2024), vysledok(),
                                install.filePath(QStringLiteral("ZalohaPriInstall/") + archivy().value(0))})
        EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::WriteGroup),
                  QFile::ReadGroup | QFile::WriteGroup)
            << made.toStdString();
    // The catalogue and the script the fixture ships keep the shipped mode:
    // they hold no books.
    EXPECT_EQ(forOthers(folder.path(), {QStringLiteral("CSV"), QStringLiteral("SQL")}), QStringList());
}

// ---- what killed runs left ---------------------------------------------------------

// The hidden files of a folder: the temporary files of archives being packed.
QStringList skryte(const QString& priecinok)
{
    return QDir(priecinok).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Last written so long ago that only a lock could still mark it in use.
bool zostarit(const QString& subor)
{
    const timespec casy[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(subor).constData(), casy, AT_SYMLINK_NOFOLLOW) == 0;
}

// A run killed while it packed an organisation left its working folder and
// the archive's temporary file: the next run removes both. Its own working
// folder and temporary file are held by their locks while it works, so that
// what another program's start or another run removes meanwhile takes
// nothing of them; a folder another copy still works in, and one without its
// lock file (an older version's), stay.
TEST_F(UpdateRun, TheNextRunRemovesWhatAKilledRunLeftAndNothingInUse)
{
    const QString zalohy = install.filePath(QStringLiteral("ZalohaPriInstall"));
    ASSERT_TRUE(QDir().mkpath(zalohy));
    const auto pracovne = [this] {
        return QDir(install.path()).entryList({QStringLiteral("Database2*")},
                                              QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QString instalacia = install.path();
    ASSERT_TRUE(testsupport::killedRun([&] {
        auto* pracovny = new platform::WorkFolder(instalacia, QStringLiteral("Database2-"));
        const QString udaje = pracovny->path() + QStringLiteral("/udaje");
        zapisat(udaje + QStringLiteral("/11111111/poznamka.txt"), "kópia");
        zip::publishFolder(udaje, zalohy, QStringLiteral("ZalWivo11111111_zabity.zip"),
                           [](zip::Phase, const QString&, int) { testsupport::killHere(); });
    }));
    ASSERT_EQ(pracovne().size(), 1);
    ASSERT_EQ(skryte(zalohy).size(), 1);
    ASSERT_TRUE(zostarit(zalohy + QLatin1Char('/') + skryte(zalohy).first()));
    // Another copy's backup at work, held through another open file
    // description, and an older version's folder.
    const platform::WorkFolder ina(instalacia, QStringLiteral("Database2-"));
    zapisat(install.filePath(QStringLiteral("Database2-stary/11111111/Master/Master.add")), "staršia verzia");
    QStringList zostavaju = {QFileInfo(ina.path()).fileName(), QStringLiteral("Database2-stary")};
    zostavaju.sort();

    // Once the run packs, everything that marks nothing in use is cleared.
    bool upratane = false;
    QStringList odstranene;
    QStringList docasne;
    QStringList priecinky;
    platform::testing::setPathHook([&](const char* stage, const QString& cesta) {
        if (upratane || qstrcmp(stage, "open") != 0 || !cesta.contains(QStringLiteral("/Database2-"))
            || !cesta.contains(QStringLiteral("/udaje/")) || skryte(zalohy).isEmpty())
            return;
        upratane = true;
        for (const QString& meno : skryte(zalohy))
            zostarit(zalohy + QLatin1Char('/') + meno);
        odstranene = platform::removeAbandonedWorkFolders(instalacia, QStringLiteral("Database2-"));
        zip::removeLeftovers(zalohy);
        docasne = skryte(zalohy);
        priecinky = pracovne();
    });
    spustit();
    platform::testing::setPathHook({});

    EXPECT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(vysledokBehu(), QStringLiteral("True"));
    EXPECT_TRUE(upratane);
    // Nothing removed while the run packed: its temporary file and its
    // working folder beside those that stay.
    EXPECT_TRUE(odstranene.isEmpty()) << odstranene.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(docasne.size(), 1);
    EXPECT_EQ(priecinky.size(), 3) << priecinky.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pracovne(), zostavaju);
    EXPECT_TRUE(skryte(zalohy).isEmpty()) << skryte(zalohy).join(QLatin1Char(' ')).toStdString();
    const QStringList zipy = archivy();
    ASSERT_EQ(zipy.size(), 2);
    for (const QString& archiv : zipy)
        EXPECT_NO_THROW(zip::verify(zalohy + QLatin1Char('/') + archiv)) << archiv.toStdString();
}

// Another member swaps a name for a link at each moment the file-access
// layer reports while the tool runs, one moment per run, in an office's
// folders (the installation and the tool's folder the group's): whatever
// the run then refuses is shown as a whole sentence with its code, never as
// an internal trail, the engine's or the system's words, or a refusal
// wrapped in another. Each test takes the moments whose number leaves its
// remainder, so that the shares run side by side.
class UpdateRunOdkazVKazdomKroku : public UpdateRun, public ::testing::WithParamInterface<int> {};

constexpr int kPodielov = 4;

INSTANTIATE_TEST_SUITE_P(UpdateRun, UpdateRunOdkazVKazdomKroku, ::testing::Range(0, kPodielov));

TEST_P(UpdateRunOdkazVKazdomKroku, EveryRefusalOfARunWithANameSwappedIsItsSentenceWithItsCode)
{
    // One organisation with one year database is every kind of moment.
    std::filesystem::remove_all(QFile::encodeName(koren() + QLatin1Char('/') + kBeta).constData());
    std::filesystem::remove_all(QFile::encodeName(QFileInfo(rok(kAlfa, 2023)).absolutePath()).constData());
    // Waits cut short: a name swapped at the wrong moment makes many a run
    // wait for nothing.
    const int busy = db::Connection::busyTimeoutMs();
    db::Connection::setBusyTimeoutMs(200);
    TFArchivacia::setOneskorenie(0);
    struct Vratit {
        int busy;
        ~Vratit()
        {
            db::Connection::setBusyTimeoutMs(busy);
            TFArchivacia::setOneskorenie(1000);
        }
    } vratit{busy};
    QTemporaryDir vzor;
    const auto kopirovat = [](const QString& z, const QString& na) {
        std::filesystem::copy(QFile::encodeName(z).constData(), QFile::encodeName(na).constData(),
                              std::filesystem::copy_options::recursive);
    };
    for (const QString& meno : QDir(install.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        kopirovat(install.filePath(meno), vzor.filePath(meno));
    // The installation as the pattern left it, every folder the group's; the
    // tool's logs of an earlier run gone.
    const auto zaciatok = [&] {
        for (const QString& meno :
             QDir(install.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            std::filesystem::remove_all(QFile::encodeName(install.filePath(meno)).constData());
        for (const QString& meno : QDir(vzor.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            kopirovat(vzor.filePath(meno), install.filePath(meno));
        for (const char* log : {"Error.txt", "11", "1lofFile"})
            QFile::remove(folder.filePath(QLatin1String(log)));
        testsupport::setMode(install.path(), 02770);
        testsupport::setMode(folder.path(), 02770);
        QDirIterator it(install.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            testsupport::setMode(it.next(), 02770);
        messages.service().clearShown();
        quandel::CGlobalVar::instance().reset();
    };

    testsupport::LinkSweep sweep;
    zaciatok();
    const std::vector<testsupport::PathEvent> udalosti = sweep.record([&] { spustit(); });
    ASSERT_TRUE(chybovePolia().isEmpty()) << chybovePolia().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(udalosti.size(), 20u);
    int odmietnute = 0;
    for (int i = GetParam(); i < int(udalosti.size()); i += kPodielov) {
        zaciatok();
        const QString meno = sweep.runSwapped(i, [&] { spustit(); });
        SCOPED_TRACE(QStringLiteral("moment %1 (%2 %3), swapped %4")
                         .arg(i)
                         .arg(QString::fromLatin1(udalosti[size_t(i)].stage), udalosti[size_t(i)].path, meno)
                         .toStdString());
        const QStringList boxy = chybovePolia();
        for (const QString& text : boxy)
            testsupport::expectWholeRefusal(text);
        if (!boxy.isEmpty())
            ++odmietnute;
    }
    EXPECT_GT(odmietnute, 0);
}

} // namespace
