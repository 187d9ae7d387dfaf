/*
 * Exercises the template databases from building to copying, in a temporary program folder.
 * ensureTemplateDatabases builds the files that are absent or out of date, and
 * createYearDatabaseFromTemplate picks a template by the organisation number held in CGlobalVar,
 * brings it up to date and copies it to the target. The tests then open the resulting files with
 * connections of their own and read single values through scalar(). Whether a template is current
 * depends on the fingerprint stored in it, which the parameterised suite and the last test examine
 * from both sides.
 */
#include "TemplateDatabaseU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "TableDef.h"
#include "TempProgramFolder.h"
#include "TemplateSeedData.h"
#include "YearSchemaU.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

class TemplateDatabaseTest : public testsupport::ProgramFolderTest {
public:
    // The number is shared by the whole process and decides which year template is used. 12345678
    // has no template of its own, so tests start with the plain Default one; a test that sets
    // another number relies on TearDown to clear it.
    void SetUp() override { CGlobalVar::instance().setTxtIco(QStringLiteral("12345678")); }
    void TearDown() override { CGlobalVar::instance().setTxtIco(QString()); }

    // Gives the first column of the first row, or an invalid QVariant when there is no row. The
    // callers' conversions turn that into 0 or an empty string, so an absent row fails wherever a
    // real value is expected.
    static QVariant scalar(db::Connection& conn, const QString& sql, const QVariantList& values = {})
    {
        db::Query query(conn, sql);
        query.bindAll(values);
        return query.next() ? query.value(0) : QVariant();
    }

    QString home(const QString& relative) const { return folder.filePath(relative); }
};

TEST_F(TemplateDatabaseTest, MakesEveryMissingTemplateOnceAsOneFile)
{
    // Written before the first call, because the expected template paths below lie under Ver11.
    folder.writeFile(QStringLiteral("Database/DBVer.ini"), "[Version]\r\nAktCis=1123\r\n");
    const QStringList made = templatedb::ensureTemplateDatabases();
    const QStringList expected{home(QStringLiteral("Database/Ver11/Default/Default.add")),
                               home(QStringLiteral("Database/Ver11/Default50417293/Default50417293.add")),
                               home(QStringLiteral("Database/Ver11/Default61720548/Default61720548.add")),
                               home(QStringLiteral("Database/Ver11/MasterDefault/MasterDefault.add"))};
    // The loop indexes both lists, so a differing size has to stop the test first.
    ASSERT_EQ(made.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // canonicalFilePath resolves links in the temporary path, but returns an empty string for
        // a file that does not exist. Two absent files would therefore compare equal, which is why
        // existence is checked separately.
        EXPECT_EQ(QFileInfo(made[i]).canonicalFilePath(), QFileInfo(expected[i]).canonicalFilePath());
        EXPECT_TRUE(QFileInfo::exists(expected[i]));
        // A template has to be complete in its main file, with nothing left waiting in a
        // write-ahead log.
        EXPECT_FALSE(QFileInfo::exists(expected[i] + QStringLiteral("-wal")));
    }
    // The result lists only what this call made, so a second run over current templates returns
    // nothing.
    EXPECT_TRUE(templatedb::ensureTemplateDatabases().isEmpty());

    db::Connection master(expected.last(), db::OpenMode::ReadOnly);
    EXPECT_TRUE(master.tables().contains(QStringLiteral("UctRok")));
    EXPECT_EQ(scalar(master, QStringLiteral("SELECT count(*) FROM UctRok")).toInt(), 0);
    db::Connection year(expected.first(), db::OpenMode::ReadOnly);
    EXPECT_EQ(year.tables().size(), yearschema::tableDefs().size());
}

TEST_F(TemplateDatabaseTest, YearTemplateCarriesTheRowsOfANewOrganisation)
{
    templatedb::ensureTemplateDatabases();
    db::Connection conn(templatedb::templateFilePath(QStringLiteral("Default")), db::OpenMode::ReadOnly);

    // Months 1 to 12 by name, the first one open, none closed.
    db::Query months(conn, QStringLiteral("SELECT ID, UctMesiacNazov, Uctuje, Uzatv FROM tbUctObdMes ORDER BY ID"));
    QStringList names;
    int open = 0;
    while (months.next()) {
        names << months.asString(1);
        // A later open month would overwrite the value, so ending with 1 shows that month 1 is
        // open and no month after it is.
        if (months.asBool(2))
            open = months.asInt(0);
        EXPECT_FALSE(months.asBool(3));
    }
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("Január,Február,Marec,Apríl,Máj,Jún,Júl,August,September,Október,November,December"));
    EXPECT_EQ(open, 1);

    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM tbUctObdRok WHERE ID = 1")).toInt(), 1);
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT version FROM tbVerzia")).toString(), platform::programVersion());
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM tbOrg")).toInt(), 0);

    // Invoice books 50 to 54; the advance-invoice numbering is never posted.
    db::Query books(conn, QStringLiteral("SELECT Cislo, Znak, SoZaUctovanim, Cislovanie FROM tbZoznamKnihaFaktur "
                                         "ORDER BY Cislo"));
    QStringList marks;
    while (books.next()) {
        marks << books.asString(0) + books.asString(1);
        EXPECT_EQ(books.asBool(2), books.asInt(0) != 54);
        EXPECT_EQ(books.asString(3), QStringLiteral("0000000001"));
    }
    EXPECT_EQ(marks.join(QLatin1Char(' ')), QStringLiteral("50FaP 51FaV 52DoP 53DoV 54FaZ"));
    // Joining PocStav to text shows it as "0.0", which tells that the opening balance is held as a
    // real and not as an integer 0.
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT Znak || ' ' || Cislo || ' ' || Cislovanie || ' ' || PocStav "
                                          "FROM tbZoznamPokladna")).toString(),
              QStringLiteral("P01 31 0000000001 0.0"));

    // VAT types: the direction the VAT queries test with LIKE.
    struct Typ {
        const char* typ;
        bool vstup;
        bool vystup;
    };
    // The two directions are independent: "00" has neither, "01" only VY, "20a" only VS and "05"
    // both.
    for (const Typ& t : {Typ{"00", false, false}, Typ{"01", false, true}, Typ{"03", false, true},
                         Typ{"05", true, true}, Typ{"07", true, true}, Typ{"09b", true, true},
                         Typ{"14", true, true}, Typ{"20a", true, false}, Typ{"22", true, false},
                         Typ{"23c", true, false}, Typ{"25", true, true}}) {
        SCOPED_TRACE(t.typ);
        const QString typ = QString::fromLatin1(t.typ);
        // A count of 1 needs exactly one row of this type with the direction. A count of 0 would
        // also come from a type that is not there at all, so the description check at the end of
        // the loop proves that the row exists.
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM tbDanPolozky WHERE Typ = ? AND DanSmer LIKE '%VS%'"),
                         {typ}).toInt(), t.vstup ? 1 : 0);
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM tbDanPolozky WHERE Typ = ? AND DanSmer LIKE '%VY%'"),
                         {typ}).toInt(), t.vystup ? 1 : 0);
        EXPECT_FALSE(scalar(conn, QStringLiteral("SELECT Popis FROM tbDanPolozky WHERE Typ = ?"), {typ})
                         .toString().isEmpty());
    }

    // Code lists from their public sources, with the source's slips mended.
    struct Count {
        const char* table;
        int rows;
    };
    for (const Count& c : {Count{"tbCiselnUOPod", 235}, Count{"tbBankUstav", 41}, Count{"tbSKNace", 646},
                           Count{"tbDanUrad", 9}})
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(c.table)).toInt(), c.rows)
            << c.table;
    struct Ucet {
        const char* su;
        const char* druh;
    };
    // The sample covers the Druh letters A, P, N, V and U, so a shift of that column in the seed
    // list would show up.
    for (const Ucet& u : {Ucet{"211", "A"}, Ucet{"231", "P"}, Ucet{"311", "A"}, Ucet{"321", "P"}, Ucet{"343", "P"},
                          Ucet{"353", "A"}, Ucet{"431", "P"}, Ucet{"518", "N"}, Ucet{"602", "V"}, Ucet{"701", "U"},
                          Ucet{"702", "U"}, Ucet{"710", "U"}})
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT Druh FROM tbCiselnUOPod WHERE SU = ?"), {QLatin1String(u.su)})
                      .toString(),
                  QLatin1String(u.druh))
            << u.su;
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT Nazov FROM tbCiselnUOPod WHERE SU = '346'")).toString(),
              QStringLiteral("Dotácie zo štátneho rozpočtu"));
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT Nazov || '|' || Bic FROM tbBankUstav WHERE Kod = '1100'")).toString(),
              QStringLiteral("Tatra banka, a.s.|TATRSKBX"));
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT OfficialTitle FROM tbSKNace WHERE Code = '62.01.0'")).toString(),
              QStringLiteral("Počítačové programovanie"));
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT Ulica || ', ' || PSC || ' ' || Miesto FROM tbDanUrad "
                                          "WHERE Nazov = 'Daňový úrad Košice'")).toString(),
              QStringLiteral("Železničná 1, 041 90 Košice"));
    EXPECT_FALSE(scalar(conn, QStringLiteral("SELECT ModifyDate FROM tbSKNace WHERE ID = 1")).isNull());
}

// A bank is listed by its own name: the register's notes (kept for running
// payments, the former name) are not part of it.
TEST_F(TemplateDatabaseTest, BanksAreListedByTheirOwnNames)
{
    struct Case {
        const char* kod;
        const char* nazov;
    };
    // The expected name is wrapped in std::string so that the texts are compared; two plain char
    // pointers would be compared by address.
    for (const Case& c : {Case{"3100", "Prima banka Slovensko, a.s."}, Case{"5200", "Československá obchodná banka, a.s."},
                          Case{"5600", "Prima banka Slovensko, a.s."}})
        EXPECT_EQ(std::find_if(templateseed::banky().cbegin(), templateseed::banky().cend(),
                               [&c](const templateseed::Banka& b) { return QLatin1String(b.Kod) == QLatin1String(c.kod); })
                      ->Nazov,
                  std::string(c.nazov))
            << c.kod;
    for (const templateseed::Banka& b : templateseed::banky()) {
        const QString nazov = QString::fromUtf8(b.Nazov);
        // The whole list is searched, not just the three banks above, and the bracket catches a
        // note in any wording.
        for (const char* note : {"Code", "running", "payments", "formerly", "("})
            EXPECT_FALSE(nazov.contains(QLatin1String(note))) << b.Kod << " " << b.Nazov;
    }
}

TEST_F(TemplateDatabaseTest, YearTemplateCarriesTheInvoiceRelatedAccounts)
{
    templatedb::ensureTemplateDatabases();
    db::Connection conn(templatedb::templateFilePath(QStringLiteral("Default")), db::OpenMode::ReadOnly);
    // Receivables and payables name invoices, with any analytic account:
    // Au is stored empty, not null.
    db::Query rows(conn, QStringLiteral("SELECT Su, Au IS NOT NULL AND Au = '' FROM tbUctySuvisiacKnihFakt ORDER BY Su"));
    QStringList su;
    while (rows.next()) {
        su << rows.asString(0);
        // The query itself tells empty from null, because the two look alike once converted to a
        // QString.
        EXPECT_TRUE(rows.asBool(1)) << rows.asString(0).toStdString();
    }
    EXPECT_EQ(su, (QStringList{QStringLiteral("311"), QStringLiteral("321")}));
}

TEST_F(TemplateDatabaseTest, NewYearDatabaseIsACopyOfTheOrganisationsTemplate)
{
    const QString target = home(QStringLiteral("Database/Ver10/12345678/WivoDB2024/WivoDB2024.add"));
    // The template is made on the way when it is missing.
    ASSERT_TRUE(templatedb::createYearDatabaseFromTemplate(target));
    EXPECT_TRUE(QFileInfo::exists(templatedb::templateFilePath(QStringLiteral("Default"))));
    // The target exists by now, so the second call reports that it made nothing.
    EXPECT_FALSE(templatedb::createYearDatabaseFromTemplate(target));

    // The copy keeps up its own values.
    db::Connection conn(target, db::OpenMode::ReadWrite);
    // The journal row books 42 with account 1 in Uct_UctOsn_FK and account 2 in Pr_UctOsn_FK, so
    // both accounts are inserted first. The test never writes MaDatJan or SynchTables; the values
    // read below can come only from logic inside the database, which the copy must have brought
    // along.
    conn.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID) VALUES (1); INSERT INTO tbUctOsnova (ID) VALUES (2); "
                             "INSERT INTO tbUctovDennik (ID, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka) VALUES (1, 1, 2, 42)"));
    EXPECT_DOUBLE_EQ(scalar(conn, QStringLiteral("SELECT MaDatJan FROM tbUctOsnova WHERE ID = 1")).toDouble(), 42.0);
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT lstId FROM SynchTables WHERE tbName = 'tbUctovDennik'")).toInt(), 1);

    // The two organisations with a template of their own.
    CGlobalVar::instance().setTxtIco(QStringLiteral("50417293"));
    // Only the choice of path is compared here, so these two templates need not exist as files.
    EXPECT_EQ(templatedb::yearTemplateFilePath(),
              templatedb::templateFilePath(QStringLiteral("Default50417293")));
    CGlobalVar::instance().setTxtIco(QStringLiteral("61720548"));
    EXPECT_EQ(templatedb::yearTemplateFilePath(),
              templatedb::templateFilePath(QStringLiteral("Default61720548")));
}

TEST_F(TemplateDatabaseTest, CopyTakesWhatTheTemplatesWalStillHolds)
{
    templatedb::ensureTemplateDatabases();
    const QString source = templatedb::templateFilePath(QStringLiteral("Default"));
    // Must stay open until the copy is made. When the last connection closes, SQLite moves the log
    // into the main file and deletes it, and the test would then pass even if the copy ignored the
    // log.
    db::Connection open(source, db::OpenMode::ReadWrite);
    open.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb) VALUES (1, '0308')"));
    // Confirms the premise: without a log beside the source, the copy below would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(source + QStringLiteral("-wal")));

    const QString target = home(QStringLiteral("copy/WivoDB2025.add"));
    ASSERT_TRUE(templatedb::copyTemplateDatabase(source, target));
    EXPECT_FALSE(QFileInfo::exists(temporaryDatabasePath(target)));
    db::Connection copy(target, db::OpenMode::ReadOnly);
    EXPECT_EQ(scalar(copy, QStringLiteral("SELECT KonSymb FROM tbKonSymb")).toString(), QStringLiteral("0308"));

    // A source that does not exist must raise an error before anything appears under the target
    // name.
    EXPECT_THROW(templatedb::copyTemplateDatabase(home(QStringLiteral("none/none.add")),
                                                  home(QStringLiteral("x/x.add"))),
                 platform::InOutError);
    EXPECT_FALSE(QFileInfo::exists(home(QStringLiteral("x/x.add"))));
}

struct StaleTemplateCase {
    const char* name;
    // Makes the template at the path from another schema than today's.
    std::function<void(const QString&)> make;
};

// GoogleTest prints a parameter through this operator; without it, a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StaleTemplateCase& c)
{
    return os << c.name;
}

// Builds today's year database and then alters it inside the same build step, so the fingerprint
// that makeTemplateFile stores belongs to the altered content. The file is sound in itself but
// does not match today's schema and rows. The change has to run second, as it needs the finished
// tables.
void olderBuild(const QString& path, const QString& change)
{
    templatedb::makeTemplateFile(path, [&](db::Connection& conn) {
        yearschema::buildYearDatabase(conn);
        conn.exec(change);
    });
}

// WithParamInterface adds only GetParam(), because the fixture already derives from the GoogleTest
// base class; TestWithParam would bring in that base a second time.
class StaleTemplateTest : public TemplateDatabaseTest, public ::testing::WithParamInterface<StaleTemplateCase> {};

TEST_P(StaleTemplateTest, IsRemadeBeforeUse)
{
    const QString path = templatedb::yearTemplateFilePath();
    // The stale file is in place before the year database is asked for, so creating that database
    // has to notice it, rebuild the template and only then copy.
    GetParam().make(path);

    const QString target = home(QStringLiteral("Database/Ver10/12345678/WivoDB2024/WivoDB2024.add"));
    ASSERT_TRUE(templatedb::createYearDatabaseFromTemplate(target));

    // False means there was nothing to make: the rebuilt template is accepted as current and is
    // not built again on each use.
    EXPECT_FALSE(templatedb::ensureTemplate(path, templatedb::TemplateKind::Year));
    EXPECT_FALSE(QFileInfo::exists(temporaryDatabasePath(path)));
    // Both files are checked, since a copy taken before the rebuild would leave the template right
    // and the year database stale.
    for (const QString& file : {path, target}) {
        SCOPED_TRACE(file.toStdString());
        db::Connection conn(file, db::OpenMode::ReadOnly);
        EXPECT_EQ(conn.tables().size(), yearschema::tableDefs().size());
        // The LacksASeedRow case deletes the row with ID 9, so a stale file would give 8 here.
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM tbDanUrad")).toInt(), 9);
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?"),
                         {yearschema::indexDefs().first().name})
                      .toInt(),
                  1);
    }
    // A copy is no template.
    EXPECT_NE(templatedb::storedFingerprint(path), 0u);
    // Zero is the application_id of an SQLite file in which none was set, and it stands for no
    // fingerprint. The HasNoFingerprint case puts a template into the same state by hand.
    EXPECT_EQ(templatedb::storedFingerprint(target), 0u);
}

// Each case spoils the template in one way. The last argument turns the case name into part of the
// test name, so names must be unique and made of letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    , StaleTemplateTest,
    ::testing::Values(
        StaleTemplateCase{"LacksASeedRow",
                          [](const QString& p) { olderBuild(p, QStringLiteral("DELETE FROM tbDanUrad WHERE ID = 9")); }},
        StaleTemplateCase{"LacksAnIndex",
                          [](const QString& p) {
                              // The same index that the test looks up in sqlite_schema; the two
                              // have to stay in step for this case to prove anything.
                              olderBuild(p, QStringLiteral("DROP INDEX ") + quoteIdentifier(yearschema::indexDefs().first().name));
                          }},
        StaleTemplateCase{"LacksATable",
                          [](const QString& p) {
                              olderBuild(p, QStringLiteral("DROP TABLE ") + quoteIdentifier(yearschema::tableDefs().last().name));
                          }},
        StaleTemplateCase{"HasNoFingerprint",
                          [](const QString& p) {
                              // The file is built whole first and its fingerprint erased
                              // afterwards, because makeTemplateFile would store one again. Tables
                              // and rows are correct here, so only the absent mark can cause the
                              // rebuild.
                              templatedb::makeTemplateFile(p, yearschema::buildYearDatabase);
                              db::Connection conn(p);
                              conn.exec(QStringLiteral("PRAGMA application_id = 0"));
                          }},
        StaleTemplateCase{"IsNoDatabase",
                          [](const QString& p) {
                              // QFile does not create folders, so this case makes the directory
                              // itself before writing. The bytes lack the SQLite header, so the
                              // check has to cope with a file that cannot be read as a database.
                              QDir().mkpath(QFileInfo(p).absolutePath());
                              QFile f(p);
                              f.open(QIODevice::WriteOnly);
                              f.write(QByteArray(8192, 'x'));
                          }}),
    [](const ::testing::TestParamInfo<StaleTemplateCase>& info) { return std::string(info.param.name); });

TEST_F(TemplateDatabaseTest, ACurrentTemplateIsOnlyRead)
{
    templatedb::ensureTemplateDatabases();
    const QString path = templatedb::yearTemplateFilePath();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Closed so that the later open() succeeds and reads from the start again.
    f.close();
    const QDateTime modified = QFileInfo(path).lastModified();

    EXPECT_TRUE(templatedb::ensureTemplateDatabases().isEmpty());
    ASSERT_TRUE(templatedb::createYearDatabaseFromTemplate(home(QStringLiteral("y/WivoDB2024.add"))));

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    // Catches a rewrite that happens to produce the same bytes, which the comparison above would
    // let through.
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    // A log, shared-memory or temporary file left behind by a reader would show up as a second
    // entry.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

TEST_F(TemplateDatabaseTest, TheFingerprintFollowsTheSchemaAndRowsNotTheTimeOfTheBuild)
{
    const QString first = home(QStringLiteral("a/Default.add"));
    const QString second = home(QStringLiteral("b/Default.add"));
    const quint32 fingerprint = templatedb::makeTemplateFile(first, yearschema::buildYearDatabase);
    // Separates the two builds in time, so that the stamps compared below differ.
    QThread::msleep(20);
    // Equal fingerprints from builds at different times show that the time stamps do not enter
    // into the value.
    EXPECT_EQ(templatedb::makeTemplateFile(second, yearschema::buildYearDatabase), fingerprint);
    EXPECT_EQ(templatedb::storedFingerprint(first), fingerprint);
    EXPECT_EQ(templatedb::storedFingerprint(second), fingerprint);
    {
        db::Connection a(first, db::OpenMode::ReadOnly);
        db::Connection b(second, db::OpenMode::ReadOnly);
        const QString stamp = QStringLiteral("SELECT max(lstModNum) FROM SynchTables");
        EXPECT_NE(scalar(a, stamp), scalar(b, stamp)); // the build times do differ
    }

    // A single changed value is another template.
    const QString other = home(QStringLiteral("c/Default.add"));
    // Changes one field and leaves the tables, indexes and row counts alone, so a fingerprint
    // taken from the schema or from counts would not notice it.
    olderBuild(other, QStringLiteral("UPDATE tbDanUrad SET PSC = '00000' WHERE ID = 1"));
    EXPECT_NE(templatedb::storedFingerprint(other), fingerprint);
    // A new file's indexes count as built, its copies' too.
    const QString copy = home(QStringLiteral("d/WivoDB2024.add"));
    ASSERT_TRUE(templatedb::copyTemplateDatabase(first, copy));
    // The flag has to survive copying, although the copy gives up the template's fingerprint.
    EXPECT_TRUE(db::Connection(copy, db::OpenMode::ReadOnly).indexesCurrent());
}

} // namespace
