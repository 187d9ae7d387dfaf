/*
 * Checks the work tables of the accounting journal, the cash book and the book lists, from their
 * column lists to the rows the fillers write. The column tests compare each list with a text form
 * and then create the tables on a connection. The JournalTables fixture seeds a small year
 * database; its tests run a journal query, hand it to a method of the CControlTempTable singleton
 * and read the temporary table back. Failures inside creators and fillers are expected in the
 * recorded message boxes, so the tests look at those as well as at the rows. The singletons
 * outlive a test, while the database and the owner of the tables are new for each one.
 */
#include "ControlTempTableU.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Gives "Name:type", then the width for text columns and the display format where there is one, so
// that a mismatch prints readably. A text column of 200 becomes "zdNazov:ftString:200", a
// formatted number "Ciastka:ftFloat:#0.00".
QString describe(const WorkColumn& c)
{
    // Indexed by the value of the column type, so the order here must follow the order of the
    // enumerators, starting from zero.
    static const char* const types[] = {"ftString", "ftInteger", "ftFloat", "ftBoolean", "ftDate"};
    QString s = c.name + QLatin1Char(':') + QLatin1String(types[c.type]);
    // Only text columns show their width; a width set on another type would not appear in the
    // result.
    if (c.type == ftString)
        s += QLatin1Char(':') + QString::number(c.width);
    if (!c.displayFormat.isEmpty())
        s += QLatin1Char(':') + c.displayFormat;
    return s;
}

// Keeps the order of the columns, which makes the list comparison in the test sensitive to order
// as well as content.
QStringList describe(const QList<WorkColumn>& columns)
{
    QStringList out;
    for (const WorkColumn& c : columns)
        out << describe(c);
    return out;
}

// Empty parts are skipped, so a doubled space where two literals join does not add an empty
// column. No column description may contain a space itself.
QStringList split(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(WorkTableColumns, EveryTableHasItsColumnsInOrder)
{
    // The table name serves only as the label printed on a mismatch; the column lists come from
    // static functions and need no database.
    struct Case { const char* table; QList<WorkColumn> columns; const char* expected; };
    const Case cases[] = {
        {"UctDennik", WorkTablesJournal::uctDennikColumns(),
         "SelectZoznam:ftBoolean ID:ftInteger Dennik_FK:ftInteger zdNazov:ftString:200 Uct_UctOsn_FK:ftInteger "
         "Pr_UctOsn_FK:ftInteger CisloSort:ftInteger Cislo:ftString:10 Datum:ftString:10 Popis:ftString:200 "
         "PredkTyp_FK:ftString:10 MaDatSUAU:ftString:7 FaktKnih:ftString:3 FaktKnihCislo:ftInteger "
         "VarSymb:ftString:10 Fakt_FK:ftInteger DalSUAU:ftString:7 Pr_FaktKnih:ftString:3 PrFaktKnihCislo:ftInteger "
         "Pr_VarSymb:ftString:10 Pr_Fakt_FK:ftInteger Ciastka:ftString:15 CezKniha:ftInteger HS:ftString:3 "
         "Prg:ftString:3 PodPrg:ftString:3 Prj:ftString:3 DruhClen:ftString:4 Zdr:ftString:4 Kap:ftString:3 "
         "Odd:ftString:3 Skup:ftString:4 Tried:ftString:4 PodTr:ftString:4 Pol:ftString:4 PodP:ftString:4 "
         "DoplRozl:ftInteger Plnenie:ftString:15 UctNaMesiac_FK:ftInteger CiastkaFloat:ftFloat:#0.00"},
        {"UctDennikMultiEdit", WorkTablesJournal::uctDennikMultiEditColumns(),
         "ID:ftInteger Dennik_FK:ftInteger Uct_UctOsn_FK:ftInteger Pr_UctOsn_FK:ftInteger Cislo:ftString:10 "
         "Datum:ftDate Popis:ftString:200 PredkTyp_FK:ftString:10 Uct_SyntUcet:ftString:3 Uct_AnalyUcet:ftString:3 "
         "FaktKnih:ftString:3 FaktKnihCislo:ftInteger VarSymb:ftString:10 Pr_SyntUcet:ftString:3 "
         "Pr_AnalyUcet:ftString:3 Pr_FaktKnih:ftString:3 PrFaktKnihCislo:ftInteger Pr_VarSymb:ftString:10 "
         "Ciastka:ftFloat:#0.00 CezKniha:ftInteger HS:ftString:3 RozpPlan_FK:ftInteger Prg:ftString:3 "
         "PodPrg:ftString:3 Prj:ftString:3 DruhClen:ftString:4 Zdr:ftString:4 Kap:ftString:3 Odd:ftString:3 "
         "Skup:ftString:4 Tried:ftString:4 PodTr:ftString:4 Pol:ftString:4 PodP:ftString:4 DoplRozl:ftInteger "
         "Plnenie:ftFloat:#0.00 UctNaMesiac_FK:ftInteger"},
        {"Pokladna", WorkTablesCash::pokladnaColumns(),
         "ID:ftInteger DennikCislo:ftInteger Prijem:ftBoolean PrijemVydaj:ftString:6 Cislo:ftString:10 "
         "Ico:ftString:15 IcDph:ftString:17 Firma:ftString:200 Osoba:ftString:200 Ucel:ftString:30 "
         "DatumVystav:ftString:10 DatumZauct:ftString:10 SumaBezDph:ftFloat:#0.00 SumaDph:ftFloat:#0.00 "
         "SumSDph:ftString:15 ObchPartn_FK:ftInteger DatumVystavInt:ftInteger DatumZauctInt:ftInteger"},
        {"VyberPokladna", WorkTablesCash::vyberPokladnaColumns(),
         "ID:ftInteger DennikCislo:ftInteger Prijem:ftBoolean PrijemVydaj:ftString:6 Cislo:ftString:10 "
         "Ico:ftString:15 IcDph:ftString:17 Firma:ftString:200 Osoba:ftString:200 Ucel:ftString:30 "
         "DatumVystav:ftString:10 DatumZauct:ftString:10 SumaBezDph:ftFloat:#0.00 SumaDph:ftFloat:#0.00 "
         "SumSDph:ftFloat:#0.00 Zauct:ftFloat:#0.00"},
        {"ZoznamFaktPoklUctDen", WorkTablesBookLists::zoznamFaktPoklUctDenColumns(),
         "ID:ftInteger Znak:ftString:3 Cislo:ftInteger Nazov:ftString:200"},
        {"ZoznamKnihaFaktur", WorkTablesBookLists::zoznamKnihaFakturColumns(),
         "ID:ftInteger Znak:ftString:3 Cislo:ftInteger Nazov:ftString:200"},
        {"ZoznPokladna", WorkTablesBookLists::zoznPokladnaColumns(),
         "ID:ftInteger Znak:ftString:3 Cislo:ftString:3 Nazov:ftString:200 PocStav:ftFloat"},
        {"ZoznDenn", WorkTablesBookLists::zoznDennColumns(),
         "ID:ftInteger Cislo:ftInteger Nazov:ftString:200 Rozdiel:ftFloat Rozpoctom:ftString:4"},
    };
    // Both sides are lists of texts, so a missing, extra, moved or resized column fails the
    // comparison for its table.
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.columns), split(c.expected)) << c.table;
}

// Runs each creator against a real connection and compares what the database reports with the
// columns the returned object holds.
TEST(WorkTableColumns, CreatorsMakeTheTablesOnTheConnection)
{
    testsupport::YearDb year;
    // Records the message boxes. A creator reports a failure there and still returns an object, so
    // a non-null result alone does not prove success; the check at the end needs this record.
    ui::ScriptedMessages scripted;
    CControlTempTable& ctt = CControlTempTable::instance();
    // Owns the tables made below. It is declared after the database and so destroyed before it,
    // while the connection the tables use still exists.
    QObject form;
    using Creator = std::function<WorkTable*(const QString&)>;
    auto& c = year.conn();
    // The number beside each creator is its expected column count, written out by hand so that a
    // column lost from both the object and the database is still noticed.
    const std::pair<Creator, int> creators[] = {
        {[&](const QString& n) { return ctt.CreateAdsTableUctDennik(c, &form, n); }, 40},
        {[&](const QString& n) { return ctt.CreateAdsTableUctDennikMultiEdit(c, &form, n); }, 37},
        {[&](const QString& n) { return ctt.CreateAdsTablePokladna(c, &form, n); }, 18},
        {[&](const QString& n) { return ctt.CreateAdsTableVyberPokladna(c, &form, n); }, 16},
        {[&](const QString& n) { return ctt.CreateAdsTableZoznamFaktPoklUctDen(c, &form, n); }, 4},
        {[&](const QString& n) { return ctt.CreateAdsTableZoznamKnihaFaktur(c, &form, n); }, 4},
        {[&](const QString& n) { return ctt.CreateAdsTableZoznPokladna(c, &form, n); }, 5},
        {[&](const QString& n) { return ctt.CreateAdsTableZoznDenn(c, &form, n); }, 5},
    };
    int n = 0;
    for (const auto& [create, count] : creators) {
        // All the tables live on one connection at the same time, so each needs its own name:
        // #TempCreator1, #TempCreator2 and so on.
        const QString name = QStringLiteral("#TempCreator%1").arg(++n);
        WorkTable* t = create(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->parent(), &form);
        // Work tables are temporary, hence the lookup in the "temp" schema.
        const QList<db::ColumnInfo> cols = c.columns(name, QStringLiteral("temp"));
        // Must stop the test on a mismatch, because the loop below reads the database's columns by
        // index up to the expected count.
        ASSERT_EQ(cols.size(), count) << n;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(cols[i].name, t->columns()[i].name);
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// A year database with a small journal of the open month (January).
class JournalTables : public ::testing::Test {
protected:
    // Seeds two journal entries that differ in what they leave out: entry 1 has a document on the
    // debit side and a budget line, entry 2 only a document on the credit side. Between them they
    // cover filled and null values in the same columns.
    void SetUp() override
    {
        // The closing rows take their date from this year: 2024 gives 31.12.2024. It is set on a
        // singleton, so the value stays after the test.
        CGlobalVar::instance().setUctovanyRok(QStringLiteral("2024"));
        // The accounts cover the ways a two-part number can be joined: both parts (1 and 2),
        // neither part (3) and the first part alone (4).
        year.exec(QStringLiteral(
            "INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '343', '001'), (2, '321', '000'),"
            " (3, '', ''), (4, '343', '')"));
        // Each ID points to the budget account of the same number, so an account key in an entry
        // can be read directly as a row of the table above.
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK) VALUES (1, 1), (2, 2), (3, 3), (4, 4)"));
        year.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '1', 'Hlavný', 1)"));
        // Only entry 1 refers to this line; the budget columns of entry 2 have nothing to show.
        year.exec(QStringLiteral(
            "INSERT INTO tbRozpPlan (ID, Prg, PodPrg, Prj, DruhClen, Zdr, Kap, Odd, Skup, Tried, PodTr, Pol, PodP,"
            " DoplRozl) VALUES (1, '01', '1', '2', 'D1', '41', '07', '04', '1', '2', '3', '633', '006', '5')"));
        // Cash book 5 next to invoice book 50; cash book 51 shares an invoice book's number.
        year.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov) VALUES (5, 'P05', 5, 'Malá'),"
                                 " (6, 'P51', 51, 'Dvojník')"));
        // Entry 1 books account 1 against 2 with a document in book 50; entry 2 books 3 against 4
        // with a document in cash book 5. Doubled quotes in the description store 'A' with single
        // ones, which also tests that the filler passes quotes through unharmed.
        year.exec(QStringLiteral(
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, PredkTyp_FK, Uct_UctOsn_FK, Pr_UctOsn_FK,"
            " HS, Ciastka, FaktKnih, VarSymb, Fakt_FK, Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, RozpPlan_FK, Plnenie,"
            " CezKniha, OldYear, UctNaMesiac_FK) VALUES"
            " (1, 1, 17, '2024-01-15', 'Nákup ''A''', 'PK1', 1, 2, 'H1', 120.5, 50, '2024001', 7, NULL, NULL, NULL,"
            "  1, 3.25, 50, 0, 1),"
            " (2, 1, 18, '2024-01-20', 'Úhrada', NULL, 3, 4, NULL, 1000, NULL, NULL, NULL, 5, 'V5', 9, NULL, NULL,"
            "  NULL, 0, 1)"));
    }

    // Ordering by rowid returns the rows in the order they were appended, so index 0 is the first
    // row the filler wrote.
    QList<QVariantMap> rows(const WorkTable& t)
    {
        return year.rows(QStringLiteral("SELECT * FROM ") + t.sqlName() + QStringLiteral(" ORDER BY rowid"));
    }

    // Binds the values only when the statement has some, and returns the query without stepping
    // it. Callers that need a current row must call next() themselves.
    db::Query open(const db::Statement& st)
    {
        db::Query q(year.conn(), st.sql);
        if (!st.positional.isEmpty())
            q.bindAll(st.positional);
        return q;
    }

    // The singleton is shared by all tests; the database and the form below belong to one test.
    CControlTempTable& ctt = CControlTempTable::instance();
    // Declared before the form on purpose of lifetime: members are destroyed in reverse order, so
    // the form takes its work tables away while this connection is still open.
    testsupport::YearDb year;
    QObject form;
};

// Follows the two seeded entries through the view table, where most values are text ready for
// display and missing ones are either empty text or null, depending on the column type.
TEST_F(JournalTables, FillFromTheGridQuery)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt.CreateAdsTableUctDennik(year.conn(), &form, CGlobalVar::instance().getTempUctovDennikovAdsTableName());
    ASSERT_TRUE(t->exists());
    EXPECT_EQ(t->tableName(), "#TempViewDataUctovDennikov");
    // Handed over before any next(); both entries still arrive, so the filler steps the query from
    // its first row itself.
    db::Query ds = open(CSQLCommand::instance().getUctovDennik2(QString(), QString()));
    ctt.setAdsTableUctDennik(ds, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();

    const QList<QVariantMap> r = rows(*t);
    // Guards the fixed indexes 0 and 1 used below.
    ASSERT_EQ(r.size(), 2);
    struct Expect { const char* column; QVariant first, second; };
    // Integers are written as 0LL because the database returns 64-bit values. The amount appears
    // twice: Ciastka as text without padding ("1000"), CiastkaFloat as a number.
    const Expect cases[] = {
        {"SelectZoznam", 0LL, 0LL},
        {"ID", 1LL, 2LL},
        {"zdNazov", "", ""},
        {"CisloSort", 17LL, 18LL},
        {"Cislo", "17", "18"},
        {"Datum", "15.01.2024", "20.01.2024"},
        {"Popis", "Nákup 'A'", "Úhrada"},
        {"PredkTyp_FK", "PK1", ""},
        {"MaDatSUAU", "343/001", ""},        // both parts empty: no lone slash
        {"DalSUAU", "321/000", "343/"},      // one part: that part and the slash
        {"FaktKnih", "FaP", ""},             // no document: the mark of book 0
        {"FaktKnihCislo", 50LL, QVariant()},
        {"Pr_FaktKnih", "", "P05"},          // book 5 is the cash book, not book 50
        {"PrFaktKnihCislo", QVariant(), 5LL},
        {"Pr_Fakt_FK", QVariant(), 9LL},
        {"Ciastka", "120.5", "1000"},
        {"CiastkaFloat", 120.5, 1000.0},
        {"CezKniha", 50LL, QVariant()},
        {"Plnenie", "3.25", ""},
        {"Pol", "633", ""},
        {"DoplRozl", 5LL, QVariant()},
        {"UctNaMesiac_FK", 1LL, 1LL},
    };
    for (const Expect& e : cases) {
        EXPECT_EQ(r[0].value(e.column), e.first) << e.column;
        EXPECT_EQ(r[1].value(e.column), e.second) << e.column;
    }
    // The format is kept by the table object and the stored value stays a plain number, as 120.5
    // above shows.
    EXPECT_EQ(t->displayFormats().value("CiastkaFloat"), "#0.00");
}

// Looks up the mark of a book by its number. A match on part of the number would confuse 5, 50 and
// 500, so the cases use numbers that contain one another.
TEST_F(JournalTables, BookMarkMatchesTheWholeNumber)
{
    struct Case { int book; const char* mark; };
    const Case cases[] = {{50, "FaP"}, {5, "P05"}, {51, "FaV"} /* invoice books first */, {53, "DoV"},
                          {0, ""}, {500, ""}, {-5, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ctt.getDennikZnakByCislo(year.conn(), c.book), QString::fromUtf8(c.mark)) << c.book;

    // With cash book 5 gone, 50, 51 and 53 still begin with the same digit; the result must be
    // empty and not one of their marks.
    year.exec(QStringLiteral("DELETE FROM tbZoznamPokladna WHERE Cislo = 5"));
    EXPECT_EQ(ctt.getDennikZnakByCislo(year.conn(), 5), ""); // 50 does not stand in for 5
}

// Covers the overload without a connection argument, which uses the shared data module, and then
// the text of the exception when the lookup itself fails.
TEST_F(JournalTables, BookMarkThroughTheYearConnectionAndItsTrail)
{
    TDM_AdsConn::create();
    // Opens the same database file that the fixture seeded, so the lookup below can find cash book
    // 5.
    ASSERT_TRUE(DM_AdsConn().setConnectToDefDB(year.databasePath(), stADS_LOCAL, {}, {}));
    EXPECT_EQ(ctt.getDennikZnakByCislo(5), "P05");
    // The module's connection is closed before the table is dropped through the fixture's own
    // connection.
    DM_AdsConn().adsDisconnect();
    TDM_AdsConn::destroy();

    year.exec(QStringLiteral("DROP TABLE tbZoznamPokladna"));
    try {
        // Book 7 has no fixed mark, so the lookup needs the cash book table. Unlike the creators
        // and fillers, this method lets the failure reach its caller and shows no box.
        ctt.getDennikZnakByCislo(year.conn(), 7);
        FAIL() << "no failure";
    } catch (const platform::PlainException& e) {
        EXPECT_TRUE(e.message().contains("no such table: tbZoznamPokladna")) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(" - EDatabaseError >>CControlTempTable.getDennikZnakByCislo"))
            << e.message().toStdString();
    }
}

// Two ways of refreshing rows already in the table: one entry, which keeps the plain amount text,
// and all entries of a query, which formats amounts to two decimals and reports each row to a
// callback.
TEST_F(JournalTables, UpdateInPlaceKeepsIdAndTick)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt.CreateAdsTableUctDennik(year.conn(), &form, "#TempJournal");
    db::Query all = open(CSQLCommand::instance().getUctovDennik2(QString(), QString()));
    ctt.setAdsTableUctDennik(all, t);
    // The tick exists only in the work table, not in the journal, so an update that rewrote the
    // whole row from the query would lose it.
    year.exec(QStringLiteral("UPDATE temp.\"#TempJournal\" SET SelectZoznam = 1 WHERE ID = 1"));
    // Book 52 changes the credit mark from empty to DoP, which shows that the update looks the
    // mark up again and does not only copy columns.
    year.exec(QStringLiteral("UPDATE tbUctovDennik SET Popis = 'Oprava', Ciastka = 99.9, Pr_FaktKnih = 52 WHERE ID = 1"));

    // Selects entry 1 alone; the row of entry 2 must come through untouched.
    db::Query one = open(CSQLCommand::instance().getUctovDennikPriEdit(QString(), QStringLiteral("1")));
    ctt.updateAdsTableUctDennik(one, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    const QList<QVariantMap> r = rows(*t);
    EXPECT_EQ(r[0].value("Popis"), QVariant("Oprava"));
    EXPECT_EQ(r[0].value("Ciastka"), QVariant("99.9"));
    EXPECT_EQ(r[0].value("CiastkaFloat"), QVariant(99.9));
    EXPECT_EQ(r[0].value("Pr_FaktKnih"), QVariant("DoP"));
    EXPECT_EQ(r[0].value("SelectZoznam"), QVariant(1LL)); // the user's tick stays
    EXPECT_EQ(r[1].value("Popis"), QVariant("Úhrada"));

    // Every entry at once: the amounts as the journal shows them.
    year.exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 1234.5, Plnenie = NULL WHERE ID = 2"));
    db::Query both = open(CSQLCommand::instance().getUctovDennikPriMultiEdit(QString(), QStringLiteral("1,2")));
    // The update of every entry gets a query that already stands on its first row, whereas the
    // single update above got one not yet stepped.
    ASSERT_TRUE(both.next());
    // Collects what the callback receives. Two entries give 1 and 1, not a running count of 1 and
    // 2.
    QList<int> changed;
    ctt.updateAdsTableUctDennikVsetky(both, t, [&](int n) { changed << n; });
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    EXPECT_EQ(changed, (QList<int>{1, 1}));
    const QList<QVariantMap> all2 = rows(*t);
    struct Expect { const char* column; QVariant first, second; };
    // Compare with the earlier steps: 99.9 is now "99.90", and a null Plnenie becomes "0.00" where
    // the first fill writes an empty text. The numeric column keeps 99.9.
    const Expect cases[] = {
        {"Ciastka", "99.90", "1234.50"},
        {"CiastkaFloat", 99.9, 1234.5},
        {"Plnenie", "3.25", "0.00"},
        {"Popis", "Oprava", "Úhrada"},
        {"SelectZoznam", 1LL, 0LL},
    };
    for (const Expect& e : cases) {
        EXPECT_EQ(all2[0].value(e.column), e.first) << e.column;
        EXPECT_EQ(all2[1].value(e.column), e.second) << e.column;
    }
}

// Creates the same name twice and then fills a table that does not exist, to see that both
// failures end in a message box and neither escapes as an exception.
TEST_F(JournalTables, FailuresAreShownInTheErrorBox)
{
    ui::ScriptedMessages scripted;
    WorkTable* first = ctt.CreateAdsTableUctDennik(year.conn(), &form, "#TempTwice");
    WorkTable* second = ctt.CreateAdsTableUctDennik(year.conn(), &form, "#TempTwice");
    ASSERT_NE(second, nullptr); // returned after the failure
    // Removes the only table of that name, leaving the second object with nothing behind it.
    first->drop();
    db::Query ds = open(CSQLCommand::instance().getUctovDennik2(QString(), QString()));
    ctt.setAdsTableUctDennik(ds, second); // its table was never made

    const QList<ui::ShownMessage> shown = scripted.shown();
    // One message for the failed creation and one for the failed fill, in that order. The count
    // must hold before the list is indexed.
    ASSERT_EQ(shown.size(), 2);
    // In the box the location comes first, then the class of the error and its cause; the
    // exception text of the book lookup has these the other way round.
    EXPECT_TRUE(shown[0].text.startsWith("CControlTempTable.CreateAdsTableUctDennik>> EDatabaseError - "))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("already exists"));
    EXPECT_TRUE(shown[1].text.startsWith("CControlTempTable.setAdsTableUctDennik>> EDatabaseError - "))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains("no such table"));
    for (const ui::ShownMessage& m : shown)
        EXPECT_TRUE(m.text.endsWith("???"));
}

// Builds closing entries in two ways: from a query of account balances, and from single values
// passed as text. Both append to the same table and share one running number.
TEST_F(JournalTables, ClosingRowsFromBalancesAndFromValues)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt.CreateAdsTableUctDennik(
        year.conn(), &form, CGlobalVar::instance().getTempUctovDennikovUzav702710AdsTableName());
    // One account per case: debit only, credit only, both zero, both sides filled, and both null.
    db::Query balances(year.conn(), QStringLiteral(
        "SELECT 10 AS ID, 100.0 AS MaDat, 0.0 AS Dal UNION ALL SELECT 11, 0, 50.25 UNION ALL SELECT 12, 0, 0"
        " UNION ALL SELECT 13, 5, 5 UNION ALL SELECT 14, NULL, NULL"));
    // Passed on by reference: each method numbers its rows from here and leaves the next free
    // number behind. Five balances starting at 1 leave 6.
    int i = 1;
    ctt.setAdsTableUctDennikUzav(balances, t, "99", i);
    EXPECT_EQ(i, 6);
    ctt.setAdsTableUctDennikUzav2("98", "0", "30", "21", "22", t, i); // credit: the sides swap
    // "abc" cannot be converted to a number, so this call adds no row and uses up no number; it
    // only leaves a message.
    ctt.setAdsTableUctDennikUzav2("98", "abc", "0", "21", "22", t, i);
    EXPECT_EQ(i, 7); // the last one failed before its post
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_TRUE(scripted.shown()[0].text.startsWith("CControlTempTable.setAdsTableUctDennikUzav2>> EConvertError"));

    // Flattens each row to one line. A null amount is spelled "null" to tell it from an empty
    // text, which leaves two spaces in a row.
    QStringList got;
    for (const QVariantMap& r : rows(*t))
        got << QStringList{r.value("Dennik_FK").toString(), r.value("Cislo").toString(), r.value("Datum").toString(),
                           r.value("Uct_UctOsn_FK").toString(), r.value("Pr_UctOsn_FK").toString(),
                           r.value("Ciastka").isNull() ? "null" : r.value("Ciastka").toString(),
                           r.value("CiastkaFloat").isNull() ? "null" : r.value("CiastkaFloat").toString()}
                   .join(' ');
    // A debit balance puts the account first and 99 second (10 99); a credit balance turns them
    // round (99 11). The single-value call with credit 30 likewise turns 21 and 22 into 22 21.
    EXPECT_EQ(got, QStringList({
                       "97 1 31.12.2024 10 99 100 100",
                       "97 2 31.12.2024 99 11 50.25 50.25",
                       "97 3 31.12.2024 12 99 0 0",
                       "97 4 31.12.2024   null null", // both sides: number and date only
                       "97 5 31.12.2024 14 99  null",  // no balance read as 0: debit side, empty amount
                       "98 6 31.12.2024 22 21 30 30",
                   }));
}

// The table for editing several entries keeps typed values where the view table has text: an ISO
// date, numeric amounts, account numbers in two separate columns, and null for a missing Plnenie.
TEST_F(JournalTables, MultiEditFillsFromEntriesById)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt.CreateAdsTableUctDennikMultiEdit(year.conn(), &form,
                                                        CGlobalVar::instance().getTempUctovDennikovMulitEditAdsTableName());
    db::Query ds = open(CSQLCommand::instance().getUctovDennikByID("1,2"));
    ctt.setAdsTableUctDennikMultiEdit(ds, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    QList<QVariantMap> r = rows(*t);
    // Sorted by ID so that the checks do not depend on the order in which the query returned the
    // entries.
    std::sort(r.begin(), r.end(), [](const QVariantMap& a, const QVariantMap& b) { return a["ID"].toLongLong() < b["ID"].toLongLong(); });
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value("Datum"), QVariant("2024-01-15"));
    EXPECT_EQ(r[0].value("Ciastka"), QVariant(120.5));
    EXPECT_EQ(r[0].value("Uct_SyntUcet"), QVariant("343"));
    EXPECT_EQ(r[0].value("RozpPlan_FK"), QVariant(1LL));
    EXPECT_EQ(r[0].value("Plnenie"), QVariant(3.25));
    EXPECT_EQ(r[0].value("FaktKnih"), QVariant("FaP"));
    EXPECT_TRUE(r[1].value("Plnenie").isNull());
    EXPECT_EQ(r[1].value("Pr_FaktKnih"), QVariant("P05"));
}

} // namespace
