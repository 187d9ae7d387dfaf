/*
 * Runs the cash documents, the document picker and the book lists through their work tables. SetUp
 * writes the base rows into the year database; a test takes a statement from CSQLCommand, turns it
 * into a query with open(), lets a filler of CControlTempTable copy the rows, and reads the table
 * back. Work tables are copies, so later changes to the base tables show up only after an updater
 * has run on a fresh query. Where a ScriptedMessages object is present, its list of shown messages
 * has to stay empty.
 */
#include "ControlTempTableU.h"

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

// Cash book 30 with a receipt, a payment and a document without the flag.
class CashTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        year.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, PocStav) VALUES"
                                 " (30, 'P30', 30, 'Pokladňa 30', 150.5)"));
        // The three documents differ in how much they leave out: PP1 is complete, PV1 has no
        // partner or posting date, and PX1 is null in nearly all columns. That gives the fillers a
        // value and a null to convert for most columns.
        year.exec(QStringLiteral(
            "INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ico, IcDph, Firma, Osoba, Ucel, DatumVystav,"
            " DatumZauct, SumaBezDph, SumSDph, SumaDph, ObchPartn_FK) VALUES"
            " (1, 30, 1, 'PP1', '12345678', 'SK2020', 'Firma s.r.o.', 'Ján', 'Tržba', '2024-01-10', '2024-01-11',"
            "  100, 120, 20, 3),"
            " (2, 30, 0, 'PV1', NULL, NULL, NULL, NULL, 'Nákup', '2024-01-12', NULL, 10.5, 12.6, 2.1, NULL),"
            " (3, 30, NULL, 'PX1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        // Receipt PP1 posted for 50 through the cash book.
        year.exec(QStringLiteral(
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, VarSymb, Fakt_FK, CezKniha,"
            " OldYear) VALUES (1, 1, 1, '2024-01-11', 50, 30, 'PP1', 1, 30, 0)"));
    }

    // Prepares the statement's SQL on the test's connection and binds its positional values if it
    // has any. The caller gets the query unstepped.
    db::Query open(const db::Statement& st)
    {
        db::Query q(year.conn(), st.sql);
        if (!st.positional.isEmpty())
            q.bindAll(st.positional);
        return q;
    }

    // The order text goes into the SQL as it is, so it must be a column name. Tests that compare
    // by index pass "ID", which puts document 1 at index 0.
    QList<QVariantMap> rows(const WorkTable& t, const QString& order = QStringLiteral("rowid"))
    {
        return year.rows(QStringLiteral("SELECT * FROM ") + t.sqlName() + QStringLiteral(" ORDER BY ") + order);
    }

    CControlTempTable& ctt = CControlTempTable::instance();
    testsupport::YearDb year;
    QObject form;
};

TEST_F(CashTables, CashDocumentsWithReceiptWordDatesAndTotalAsText)
{
    WorkTable* t = ctt.CreateAdsTablePokladna(year.conn(), &form, CGlobalVar::instance().getTempPokladnaAdsTableName());
    db::Query ds = open(CSQLCommand::instance().getPokladnaByDennikCislo2("30", QString()));
    ctt.setAdsTablePokladna(ds, t);
    const QList<QVariantMap> r = rows(*t, "ID");
    ASSERT_EQ(r.size(), 3);
    // One line per column, with the values expected for documents 1, 2 and 3.
    struct Expect { const char* column; QVariant a, b, c; };
    // Nulls end up differently by column: names and written dates become empty text, numbers and
    // the Int dates stay null, and SumSDph becomes "0.00". The Int columns hold year, month and
    // day as one number, so 2024-01-10 gives 20240110, which sorts by date where the text
    // "10.01.2024" would sort by day.
    const Expect cases[] = {
        {"Prijem", 1LL, 0LL, QVariant()},
        {"PrijemVydaj", "Príjem", "Výdaj", "Výdaj"}, // no flag reads as a payment
        {"DatumVystav", "10.01.2024", "12.01.2024", ""},
        {"DatumZauct", "11.01.2024", "", ""},
        {"DatumVystavInt", 20240110LL, 20240112LL, QVariant()},
        {"DatumZauctInt", 20240111LL, QVariant(), QVariant()},
        {"SumaBezDph", 100.0, 10.5, QVariant()},
        {"SumSDph", "120.00", "12.60", "0.00"}, // "#0.00", no number as 0
        {"ObchPartn_FK", 3LL, QVariant(), QVariant()},
        {"Firma", "Firma s.r.o.", "", ""},
    };
    for (const Expect& e : cases) {
        EXPECT_EQ(r[0].value(e.column), e.a) << e.column;
        EXPECT_EQ(r[1].value(e.column), e.b) << e.column;
        EXPECT_EQ(r[2].value(e.column), e.c) << e.column;
    }
}

TEST_F(CashTables, UpdaterRewritesEveryColumnOfTheDocument)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt.CreateAdsTablePokladna(year.conn(), &form, "#TempCash");
    db::Query ds = open(CSQLCommand::instance().getPokladnaByDennikCislo2("30", QString()));
    ctt.setAdsTablePokladna(ds, t);
    // Changes the base row after the fill. The flag goes from 0 to 1, so the word derived from it
    // has to change as well, and 13 has to be formatted again as "13.00".
    year.exec(QStringLiteral("UPDATE tbPokladna SET Prijem = 1, Firma = 'Iná', SumSDph = 13 WHERE ID = 2"));
    // Selects document 2 of book 30 alone, so the updater gets a single row and document 1 must
    // keep its Firma.
    db::Query one = open(CSQLCommand::instance().getPokladnaByDennikCisloPriEdit("30", "2"));
    ctt.updateAdsTablePokladna(one, t);
    EXPECT_TRUE(scripted.shown().isEmpty());
    const QList<QVariantMap> r = rows(*t, "ID");
    EXPECT_EQ(r[1].value("PrijemVydaj"), QVariant("Príjem"));
    EXPECT_EQ(r[1].value("Firma"), QVariant("Iná"));
    EXPECT_EQ(r[1].value("SumSDph"), QVariant("13.00"));
    EXPECT_EQ(r[0].value("Firma"), QVariant("Firma s.r.o."));
}

TEST_F(CashTables, PickerCarriesThePostedAmount)
{
    WorkTable* t = ctt.CreateAdsTableVyberPokladna(year.conn(), &form,
                                                   CGlobalVar::instance().getTempVybratPokladnaAdsTableName());
    db::Query ds = open(CSQLCommand::instance().getPokladnaByDennikCislo3("30", QString()));
    ctt.setAdsTableVyberPokladna(ds, t);
    const QList<QVariantMap> r = rows(*t, "ID");
    ASSERT_EQ(r.size(), 2); // the query lists receipts and payments only
    // The 50 is the Ciastka of the journal row that SetUp posted for PP1, not the document's total
    // of 120.
    EXPECT_EQ(r[0].value("Zauct"), QVariant(50.0));
    EXPECT_TRUE(r[1].value("Zauct").isNull()); // nothing posted yet
    EXPECT_EQ(r[0].value("SumSDph"), QVariant(120.0)); // a number here, text in the cash book
    // The amount is stored as a number, and the two decimals come from the column's display
    // format.
    EXPECT_EQ(t->displayFormats().value("Zauct"), "#0.00");
}

TEST_F(CashTables, FillerFailsWithItsFixedText)
{
    WorkTable* t = ctt.CreateAdsTablePokladna(year.conn(), &form, "#TempCash");
    // The query offers nothing but ID, so the filler fails on the columns it cannot find.
    db::Query ds(year.conn(), QStringLiteral("SELECT ID FROM tbPokladna"));
    try {
        ctt.setAdsTablePokladna(ds, t);
        FAIL() << "no failure";
    } catch (const platform::PlainException& e) {
        // The whole message is compared, including the trailing space: this filler reports its
        // fixed text without the cause.
        EXPECT_EQ(e.message(), "CControlTempTable.setAdsTablePokladna ");
    }
    try {
        // A null table also ends in a PlainException, which carries the name of this filler.
        ctt.setAdsTableVyberPokladna(ds, nullptr);
        FAIL() << "no failure";
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.message(), "CControlTempTable.setAdsTableVyberPokladna ");
    }
}

TEST_F(CashTables, BookListsOfEachKind)
{
    ui::ScriptedMessages scripted;
    CSQLCommand& sql = CSQLCommand::instance();
    // The flags 1, 0 and NULL cover the three inputs of the yes/no text; null is expected to read
    // as "Nie", the same as 0.
    year.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '1', 'Hlavný', 1),"
                             " (2, '2', 'Bez rozpočtu', 0), (3, '3', 'Bez príznaku', NULL)"));

    WorkTable* books = ctt.CreateAdsTableZoznamFaktPoklUctDen(
        year.conn(), &form, CGlobalVar::instance().getTempZoznamFaktPoklUctDenAdsTableName());
    db::Query cash = open(sql.getZoznamPokladna2(QString()));
    ctt.setAdsTableZoznamFaktPoklUctDen(cash, books);
    WorkTable* cashList = ctt.CreateAdsTableZoznPokladna(year.conn(), &form, "#TempCashBooks");
    // The same query has already been read by the filler above, so this one has to start again
    // from its first row. Otherwise #TempCashBooks would stay empty and the checks on book 30
    // would fail.
    ctt.setAdsTableZoznPokladna(cash, cashList);
    WorkTable* invoiceList = ctt.CreateAdsTableZoznamKnihaFaktur(year.conn(), &form, "#TempInvoiceBooks");
    db::Query invoices = open(sql.getZoznamKnihaFaktur());
    ctt.setAdsTableZoznamKnihaFaktur(invoices, invoiceList);
    WorkTable* journals = ctt.CreateAdsTableZoznDenn(year.conn(), &form, "#TempJournals");
    db::Query dennik = open(sql.getZoznamDennikov2(QString(), QString()));
    ctt.setAdsTableZoznDenn(dennik, journals);
    ASSERT_TRUE(scripted.shown().isEmpty());

    // Book 30: an integer in the book list, a text in the cash-book list.
    EXPECT_EQ(year.value("SELECT Cislo FROM temp.\"#TempViewZoznamFaktPoklUctDen\" WHERE ID = 30"), QVariant(30LL));
    EXPECT_EQ(year.value("SELECT Cislo FROM temp.\"#TempCashBooks\" WHERE ID = 30"), QVariant("30"));
    EXPECT_EQ(year.value("SELECT PocStav FROM temp.\"#TempCashBooks\" WHERE ID = 30"), QVariant(150.5));
    // Neither SetUp nor this test inserts book 52; it comes with the year database.
    EXPECT_EQ(year.value("SELECT Znak FROM temp.\"#TempInvoiceBooks\" WHERE Cislo = 52"), QVariant("DoP"));
    EXPECT_EQ(year.column({"SELECT Rozpoctom FROM temp.\"#TempJournals\" ORDER BY ID"}, "Rozpoctom"),
              QVariantList({"Áno", "Nie", "Nie"}));
    EXPECT_TRUE(year.value("SELECT Rozdiel FROM temp.\"#TempJournals\" WHERE ID = 1").isNull());

    // The updaters change the name (and the budget flag) only.
    year.exec(QStringLiteral("UPDATE tbZoznamPokladna SET Nazov = 'Nová', Znak = 'ZZZ' WHERE ID = 30"));
    year.exec(QStringLiteral("UPDATE tbZoznDennik SET Nazov = 'Zmenený', Rozpoctom = 0, Cislo = '9' WHERE ID = 1"));
    // One single-row query serves both cash-book updaters, so the second has to read it from the
    // start again.
    db::Query oneCash = open(sql.getZoznamPokladnaPriEdit("30"));
    ctt.updateAdsTableZoznamFaktPoklUctDen(oneCash, books);
    ctt.updateAdsTableZoznPokladna(oneCash, cashList);
    // Rozpoctom went from 1 to 0, so the list's text has to turn from "Áno" to "Nie" together with
    // the new name.
    db::Query oneJournal = open(sql.getZoznamDennikovPriEdit("1", QString()));
    ctt.updateAdsTableZoznDenn(oneJournal, journals);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    EXPECT_EQ(year.rows("SELECT Znak, Nazov FROM temp.\"#TempViewZoznamFaktPoklUctDen\" WHERE ID = 30").value(0),
              (QVariantMap{{"Znak", "P30"}, {"Nazov", "Nová"}}));
    EXPECT_EQ(year.rows("SELECT Znak, Nazov FROM temp.\"#TempCashBooks\" WHERE ID = 30").value(0),
              (QVariantMap{{"Znak", "P30"}, {"Nazov", "Nová"}}));
    EXPECT_EQ(year.rows("SELECT Cislo, Nazov, Rozpoctom FROM temp.\"#TempJournals\" WHERE ID = 1").value(0),
              (QVariantMap{{"Cislo", 1LL}, {"Nazov", "Zmenený"}, {"Rozpoctom", "Nie"}}));
    // Keys are looked up by ID: book 30 is still found after its update, and an ID that is not in
    // the list gives false.
    EXPECT_TRUE(books->containsKey(30));
    EXPECT_FALSE(books->containsKey(31));
}

} // namespace
