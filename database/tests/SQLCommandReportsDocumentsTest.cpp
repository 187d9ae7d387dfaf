/*
 * Checks the SQL that CSQLCommand builds for printed reports: journal overviews, invoice books,
 * the print by documents and the cash desk reports. Each fixture fills a year database with a few
 * rows on which a wrong filter, sum or sort order changes the result. A getter returns a
 * db::Statement, which the tests run on the fixture's connection, and lines() turns the rows into
 * text joined by '|' for comparison. Rows refer to each other by ID, so accounts and documents go
 * in before the journal entries that name them. Arguments that a getter turns down come back as a
 * statement with empty SQL.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in the global
// namespace, where Qt declares QString by default. In the anonymous namespace below they would not
// be found for it, and a failed comparison would print the string in a less readable form.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Puts each element on a line of its own, so a failed comparison of lines() shows the rows below
// each other and the differing one can be spotted.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{\n";
    for (const QString& s : l)
        *os << "  \"" << s.toStdString() << "\"\n";
    *os << '}';
}

namespace {

using Row = QVariantMap;

// Common base of the report fixtures. GoogleTest makes a new fixture object for each test, so the
// members of the derived classes start afresh, while sql refers to one shared instance.
class DocumentReportsTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // Inserts one row; without an ID it gets the next one. Returns the ID.
    qint64 insert(const QString& table, Row row)
    {
        // MAX(ID) is NULL on an empty table and COALESCE turns it into 0, so the first row gets ID
        // 1; with IDs up to 5 present the next row gets 6. The ID is put into the local copy of
        // the row, which is also where the return value is read from.
        if (!row.contains(QStringLiteral("ID")))
            row.insert(QStringLiteral("ID"),
                       year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM %1").arg(table)));
        // The three lists are filled in one pass, so the name, the mark and the value at the same
        // position belong together. A QVariantMap runs in key order and not in the order written
        // by the caller, which does no harm because the INSERT names its columns.
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        // Table and column names cannot be bound and go into the text as they are, so callers have
        // to pass plain identifiers; the values are bound.
        year.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
        return row.value(QStringLiteral("ID")).toLongLong();
    }

    // A chart row "synt/analy" with its opening balance; returns its ID.
    qint64 account(const char* synt, const char* analy, const QVariant& maDat = {}, const QVariant& dal = {})
    {
        // An account takes two rows: the number in tbRozpocUcty and the chart row in tbUctOsnova
        // that points to it through RozpUct_FK. The ID returned is that of the chart row, the one
        // that goes into Uct_UctOsn_FK and Pr_UctOsn_FK of a journal entry.
        const qint64 rp = insert(QStringLiteral("tbRozpocUcty"),
                                 {{"SyntUcet", QString::fromUtf8(synt)}, {"AnalyUcet", QString::fromUtf8(analy)}});
        return insert(QStringLiteral("tbUctOsnova"), {{"RozpUct_FK", rp}, {"MaDat", maDat}, {"Dal", dal}});
    }

    // Columns that the row does not name are left out of the INSERT and take the table's defaults.
    // Several tests depend on that for the month and the old-year flag.
    qint64 entry(const Row& row) { return insert(QStringLiteral("tbUctovDennik"), row); }

    QStringList columnNames(const db::Statement& st)
    {
        // The statement is prepared but neither bound nor stepped, which is enough for the names.
        // This way the columns can be checked even when the result has no rows.
        db::Query q(year.conn(), st.sql);
        return q.columnNames();
    }

    // Every row as the values of the named columns joined by '|', null as '-'.
    QStringList lines(const db::Statement& st, const QStringList& columns)
    {
        // EXPECT does not leave the helper, so for an empty statement the failure is recorded here
        // and the query below is still tried.
        EXPECT_FALSE(st.sql.isEmpty());
        QStringList out;
        for (const Row& r : year.rows(st)) {
            QStringList cells;
            for (const QString& c : columns) {
                // A row is a map, and value() on a missing key gives a null QVariant that would be
                // printed as '-' like a real NULL. This check tells a misspelt or lost column from
                // an empty one.
                EXPECT_TRUE(r.contains(c)) << c.toStdString();
                const QVariant v = r.value(c);
                // An empty string gives an empty cell and so differs from '-'. A double prints in
                // its shortest form, 100.0 as 100, so an expected 100.00 means that the statement
                // itself returned text with two decimals.
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// ---- journal overviews ------------------------------------------------------------

// January is the open month. Journal 1 has two entries in it; an entry of
// February, one of journal 2 and an old-year one stay out of the
// overviews by sides.
class JournalOverviewReportTest : public DocumentReportsTest {
protected:
    void SetUp() override
    {
        pokladna = account("211", "001");
        dodavatel = account("321", "001");
        trzby = account("602", "001");
        // Only entry 1 points to this budget row, so the budget columns of entry 2 come out null.
        insert(QStringLiteral("tbRozpPlan"), {{"ID", 7}, {"Prg", "01"}, {"PodPrg", "1"}, {"Prj", "2"}, {"DruhClen", "D"},
                                              {"Zdr", "41"}, {"Kap", "K"}, {"Odd", "01"}, {"Skup", "1"}, {"Tried", "2"},
                                              {"PodTr", "3"}, {"Pol", "633"}, {"PodP", "006"}, {"DoplRozl", "X"}});
        // ID and entry number run opposite ways: ID 1 has number 2 and ID 2 has number 1. That
        // makes the sort order visible, as a report sorted by ID starts with this entry and one
        // sorted by number starts with the next.
        entry({{"ID", 1}, {"Dennik_FK", 1}, {"Cislo", 2}, {"Datum", "2024-01-12"}, {"DatStr", "12.01.2024"},
               {"Popis", "Tržba"}, {"PredkTyp_FK", "PK1"}, {"Uct_UctOsn_FK", pokladna}, {"Pr_UctOsn_FK", trzby},
               {"Ciastka", 100.0}, {"VarSymb", "VS1"}, {"Pr_VarSymb", "PVS1"}, {"Plnenie", 100.0}, {"RozpPlan_FK", 7}});
        // Plnenie and RozpPlan_FK are missing here, which gives the null cases: the debit line
        // shows '-' for the fulfilment, while the credit line still shows 0.00.
        entry({{"ID", 2}, {"Dennik_FK", 1}, {"Cislo", 1}, {"Datum", "2024-01-10"}, {"DatStr", "10.01.2024"},
               {"Popis", "Faktúra"}, {"Uct_UctOsn_FK", dodavatel}, {"Pr_UctOsn_FK", pokladna}, {"Ciastka", 30.25},
               {"VarSymb", "VS2"}, {"Pr_VarSymb", "PVS2"}});
        entry({{"ID", 3}, {"Dennik_FK", 1}, {"Cislo", 3}, {"Datum", "2024-02-01"}, {"UctNaMesiac_FK", 2},
               {"Uct_UctOsn_FK", pokladna}, {"Pr_UctOsn_FK", trzby}, {"Ciastka", 1.0}});
        entry({{"ID", 4}, {"Dennik_FK", 2}, {"Cislo", 4}, {"Datum", "2024-01-15"}, {"Uct_UctOsn_FK", pokladna},
               {"Pr_UctOsn_FK", trzby}, {"Ciastka", 2.0}});
        entry({{"ID", 5}, {"Dennik_FK", 1}, {"Cislo", 5}, {"Datum", "2024-01-16"}, {"OldYear", 1},
               {"Uct_UctOsn_FK", pokladna}, {"Pr_UctOsn_FK", trzby}, {"Ciastka", 3.0}});
        // Entries 1, 2, 4 and 5 leave the month out, and the tests count on it being 1, the open
        // month. Should the default change, this fails in SetUp and GoogleTest skips the test
        // body, instead of leaving empty reports that are hard to explain.
        ASSERT_EQ(year.value(QStringLiteral("SELECT UctNaMesiac_FK FROM tbUctovDennik WHERE ID = 1")).toInt(), 1);
    }

    qint64 pokladna = 0, dodavatel = 0, trzby = 0;
};

// An entry becomes two lines. Entry 1 of 100.00 gives 211/001 with MaDat 100.00 and Dal 0.00, then
// 602/001 with the amounts swapped, both with the same budget row 01, 633 and X.
TEST_F(JournalOverviewReportTest, EachEntryOfTheOpenMonthOnBothSidesWithItsBudgetRow)
{
    const db::Statement st = sql.getTlacPrehladUctovDennikaByDennikFK2(QStringLiteral("1"));
    // The whole list is compared, so a column that is added, renamed or moved fails here as well
    // as one that is lost.
    EXPECT_EQ(columnNames(st),
              QStringList({"Cislo", "Dr", "Datum", "SyntUcet", "AnalyUcet", "Prg", "PodPrg", "Prj", "DruhClen", "Zdr",
                           "Kap", "Odd", "Skup", "Tried", "PodTr", "Pol", "PodP", "DoplRozl", "MaDat", "Dal", "Popis",
                           "VarSymb", "Plnenie", "ID", "DatStr"}));
    // In entry order, the debit line first; the credit line shows the
    // credit side's variable symbol and no fulfilment.
    EXPECT_EQ(lines(st, {"ID", "Cislo", "Dr", "SyntUcet", "AnalyUcet", "MaDat", "Dal", "VarSymb", "Plnenie", "Prg",
                         "Pol", "DoplRozl", "DatStr"}),
              QStringList({"1|2|PK1|211|001|100.00|0.00|VS1|100.00|01|633|X|12.01.2024",
                           "1|2|PK1|602|001|0.00|100.00|PVS1|0.00|01|633|X|12.01.2024",
                           "2|1|-|321|001|30.25|0.00|VS2|-|-|-|-|10.01.2024",
                           "2|1|-|211|001|0.00|30.25|PVS2|0.00|-|-|-|10.01.2024"}));
}

TEST_F(JournalOverviewReportTest, WithoutBudgetColumnsInEntryNumberOrder)
{
    const db::Statement st = sql.getTlacPrehladUctovDennikaByDennikFKWithOutRozp(QStringLiteral("1"));
    EXPECT_EQ(columnNames(st), QStringList({"Cislo", "Dr", "Datum", "SyntUcet", "AnalyUcet", "MaDat", "Dal", "Popis",
                                            "VarSymb", "ID", "groupSpol", "DatStr"}));
    // Entry number 1 comes first although it has the higher ID; the overview with budget columns
    // gives the two entries the other way round.
    EXPECT_EQ(lines(st, {"Cislo", "Datum", "SyntUcet", "MaDat", "Dal", "Popis", "VarSymb", "groupSpol"}),
              QStringList({"1|2024-01-10|321|30.25|0.00|Faktúra|VS2|1", "1|2024-01-10|211|0.00|30.25|Faktúra|PVS2|1",
                           "2|2024-01-12|211|100.00|0.00|Tržba|VS1|1", "2|2024-01-12|602|0.00|100.00|Tržba|PVS1|1"}));
}

TEST_F(JournalOverviewReportTest, OtherJournalsMonthsAndTheOldYearStayOut)
{
    struct Case {
        const char* name;
        const char* dennik;
        const char* openMonth;
        QStringList ids; // of the debit-and-credit lines
    };
    // An ID stands twice, once for the debit line and once for the credit line. Entry 5 is in none
    // of the lists because of its old-year flag, and March has no entries, so its list is empty.
    const Case cases[] = {
        {"journal 1 in January", "1", "1", {"1", "1", "2", "2"}},
        {"journal 2 in January", "2", "1", {"4", "4"}},
        {"journal 1 in February", "1", "2", {"3", "3"}},
        {"journal 1 in March", "1", "3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison ID = ? gives 1 for the chosen month and 0 for the others, so a single
        // UPDATE closes the old month and opens the new one.
        year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {QString::fromUtf8(c.openMonth).toInt()});
        EXPECT_EQ(lines(sql.getTlacPrehladUctovDennikaByDennikFK2(QString::fromUtf8(c.dennik)), {"ID"}), c.ids);
        QStringList ids = lines(sql.getTlacPrehladUctovDennikaByDennikFKWithOutRozp(QString::fromUtf8(c.dennik)), {"ID"});
        // This overview runs in entry number order, which for January gives the IDs 2, 2, 1, 1.
        // Sorting brings them to the order of the expected list; as text this works because the
        // IDs have one digit.
        ids.sort();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(JournalOverviewReportTest, OneLinePerEntryWithBothAccounts)
{
    // Here MaDat and Dal hold account numbers such as 211/001 and the amount has a column of its
    // own, unlike the overviews by sides, where they hold the amounts. The variable symbol is the
    // entry's VarSymb, not Pr_VarSymb, and the rows come in ID order.
    const db::Statement st = sql.getTlacPrehladUctovDennikaByDennikFK(QStringLiteral("1"));
    EXPECT_EQ(columnNames(st),
              QStringList({"Cislo", "Dr", "Datum", "MaDat", "Dal", "Ciastka", "Prg", "PodPrg", "Prj", "DruhClen", "Zdr",
                           "Kap", "Odd", "Skup", "Tried", "PodTr", "Pol", "PodP", "DoplRozl", "Popis", "VarSymb",
                           "Plnenie"}));
    // Limited to the open month and the journal only: the old-year entry is listed too.
    EXPECT_EQ(lines(st, {"Cislo", "MaDat", "Dal", "Ciastka", "Prg", "VarSymb", "Plnenie"}),
              QStringList({"2|211/001|602/001|100.00|01|VS1|100.00", "1|321/001|211/001|30.25|-|VS2|-",
                           "5|211/001|602/001|3.00|-|-|-"}));
}

TEST_F(JournalOverviewReportTest, ClosingEntriesFromTheWorkTableInNumberOrder)
{
    // The '#' makes the quotes necessary, since SQLite does not take it in a bare name. A TEMP
    // table is visible only on the connection that created it, so the report has to run on the
    // same one.
    year.exec(QStringLiteral("CREATE TEMP TABLE \"#Uzav97\" (ID INTEGER, Cislo TEXT, PredkTyp_FK TEXT, Datum DATE,"
                             " Popis TEXT, Ciastka REAL, VarSymb TEXT, Pr_VarSymb TEXT, Uct_UctOsn_FK INTEGER,"
                             " Pr_UctOsn_FK INTEGER)"));
    const QString add = QStringLiteral("INSERT INTO temp.\"#Uzav97\" VALUES (?, ?, NULL, '2024-12-31', 'Uzávierka', ?,"
                                       " ?, ?, ?, ?)");
    // The entry numbers are text: sorted as such they would run 10, 2, 9, while the report has to
    // give 2, 9, 10. The amount 7.126 on the next line tests the rounding and comes out as 7.13.
    year.exec(add, {1, "10", 12.5, "A", "PA", trzby, pokladna});
    year.exec(add, {2, "9", 7.126, "B", "PB", pokladna, dodavatel});
    year.exec(add, {3, "2", 1, "C", "PC", dodavatel, trzby});

    const db::Statement st = sql.getTlacPrehladUctovDennikaByDennikFKUzav(QStringLiteral("1"), QStringLiteral("#Uzav97"));
    EXPECT_EQ(columnNames(st), QStringList({"Cislo", "Dr", "Datum", "SyntUcet", "AnalyUcet", "MaDat", "Dal", "Popis",
                                            "VarSymb", "ID", "groupSpol"}));
    // 10 after 9, the amounts rounded to the cent; the journal's own
    // entries are not read.
    EXPECT_EQ(lines(st, {"Cislo", "SyntUcet", "MaDat", "Dal", "VarSymb", "groupSpol"}),
              QStringList({"2|321|1.00|0.00|C|1", "2|602|0.00|1.00|PC|1", "9|211|7.13|0.00|B|1",
                           "9|321|0.00|7.13|PB|1", "10|602|12.50|0.00|A|1", "10|211|0.00|12.50|PA|1"}));

    // A table name cannot be bound and has to become part of the SQL text, so an empty name or one
    // with a space, a dot or a quote gives an empty statement. The last name ends in a newline,
    // which a pattern closed by $ alone would let through.
    for (const char* bad : {"", "#Uzav 97", "temp.#Uzav97", "x\"; DROP TABLE tbUctovDennik; --", "#Uzav97\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(sql.getTlacPrehladUctovDennikaByDennikFKUzav(QStringLiteral("1"), QString::fromUtf8(bad)).sql.isEmpty());
    }
}

// Journal "05" posts on the cash accounts 211/001 and 211/002.
TEST_F(DocumentReportsTest, MonthlySumsOfAnAccountUpToTheMonth)
{
    const qint64 p1 = account("211", "001");
    const qint64 p2 = account("211", "002");
    const qint64 banka = account("221", "001");
    const qint64 dodavatel = account("321", "001");
    const qint64 trzby = account("602", "001");
    // The journal number is stored as the text 05, while the entries below carry 5 in Dennik_FK.
    // The expected rows have to show this name all the same.
    insert(QStringLiteral("tbZoznDennik"), {{"Cislo", "05"}, {"Nazov", "Pokladňa hlavná"}});
    struct E {
        int cislo;
        const char* datum;
        qint64 maDat, dal;
        double ciastka;
        int oldYear;
    };
    // Worked out for month 3: document 1 gives 100 on the debit side of 211/001, the two postings
    // of document 2 add up to 40 + 10 = 50 on its credit side, and document 10 gives two rows, 5
    // on the credit side of 211/001 and 5 on the debit side of 211/002.
    const E entries[] = {
        {1, "2024-01-05", p1, trzby, 100.0, 0},
        {2, "2024-03-31", dodavatel, p1, 40.0, 0},
        {2, "2024-03-31", dodavatel, p1, 10.0, 0},   // summed with the one above
        {10, "2024-03-15", p2, p1, 5.0, 0},         // both sides on the account
        {3, "2024-04-01", p1, trzby, 7.0, 0},       // after the month
        {4, "2024-01-20", p1, trzby, 9.0, 1},       // old year
        {5, "2024-01-21", banka, trzby, 11.0, 0},   // another account
    };
    // The entries get a date but no month, so the month column of the expected rows has to agree
    // with the dates: 2024-03-31 stands under 3.
    for (const E& e : entries)
        entry({{"Dennik_FK", 5}, {"Cislo", e.cislo}, {"Datum", e.datum}, {"Uct_UctOsn_FK", e.maDat},
               {"Pr_UctOsn_FK", e.dal}, {"Ciastka", e.ciastka}, {"OldYear", e.oldYear}});

    const db::Statement st = sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(QStringLiteral("211"), QStringLiteral("3"));
    EXPECT_EQ(columnNames(st), QStringList({"Nazov", "month", "Cislo", "suau", "MaDat", "Dal", "grp"}));
    // February has no posting and no row.
    EXPECT_EQ(lines(st, {"Nazov", "month", "Cislo", "suau", "MaDat", "Dal", "grp"}),
              QStringList({"Pokladňa hlavná|1|1|211/001|100|0|1", "Pokladňa hlavná|3|2|211/001|0|50|1",
                           "Pokladňa hlavná|3|10|211/001|0|5|1", "Pokladňa hlavná|3|10|211/002|5|0|1"}));
    // With April included, document 3 appears between 2 and 10, so the rows go by document number
    // and not by month first. The number is compared as a number, or 10 would stand before 2.
    EXPECT_EQ(lines(sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(QStringLiteral("211"), QStringLiteral("4")), {"Cislo"}),
              QStringList({"1", "2", "3", "10", "10"}));
    EXPECT_EQ(lines(sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(QStringLiteral("221"), QStringLiteral("1")),
                    {"suau", "MaDat"}),
              QStringList({"221/001|11"}));
}

TEST_F(DocumentReportsTest, AccountBalanceAndNamesByNumber)
{
    // The balance of 211 is taken over both analytic accounts as debit minus credit: 1000 - 200 =
    // 800, with the missing sides counted as nothing. Subtracting row by row without care for NULL
    // would lose both amounts, since 1000 - NULL is NULL.
    account("211", "001", 1000.0, QVariant());
    account("211", "002", QVariant(), 200.0);
    account("221", "001", 500.0, 0.0);
    struct Case {
        const char* synt;
        double zostatok;
    };
    for (const Case c : {Case{"211", 800.0}, Case{"221", 500.0}, Case{"999", 0.0}}) {
        SCOPED_TRACE(c.synt);
        const db::Statement st = sql.getZostatokSyntUctu(QString::fromUtf8(c.synt));
        // The column is spelled zoztatok in the result and has to be read by that name.
        EXPECT_EQ(columnNames(st), QStringList({"zoztatok"}));
        const QList<Row> rows = year.rows(st);
        // An unknown account such as 999 still gives one row, with a balance that reads as 0. The
        // assertion also guards the access to rows[0] below.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("zoztatok")).toDouble(), c.zostatok);
    }

    insert(QStringLiteral("tbZoznDennik"), {{"Cislo", "05"}, {"Nazov", "Banka VÚB"}});
    // value(0) gives an empty map if there are no rows, so a missing name shows up as a failed
    // comparison and not as an access past the end of the list.
    EXPECT_EQ(year.rows(sql.getNazovDennikaByCislo(QStringLiteral("05"))).value(0).value("Nazov").toString(),
              QStringLiteral("Banka VÚB"));
    // The journal number is compared as text, so 5 does not find 05.
    EXPECT_TRUE(year.rows(sql.getNazovDennikaByCislo(QStringLiteral("5"))).isEmpty());
    // No desk is inserted here: the test relies on desk 31 being there already and on desk 32
    // being absent.
    EXPECT_EQ(year.rows(sql.getNazovPokladneByCislo(QStringLiteral("31"))).value(0).value("Nazov").toString(),
              QStringLiteral("Pokladňa - Hlavná pokladňa"));
    EXPECT_TRUE(year.rows(sql.getNazovPokladneByCislo(QStringLiteral("32"))).isEmpty());
}

// ---- invoice books ------------------------------------------------------------------

// March 2024. Received: F001 unpaid on the first day, F002 on the last day
// paid twice (a later payment and its own posting do not count), F003 paid
// by the bank and by an offset against the credit note D001, a cancelled
// one and two outside the period. Issued: V002 paid twice under two
// variable symbols, V001 settled by an offset against the credit note VD01.
class InvoiceBookReportsTest : public DocumentReportsTest {
protected:
    // F002 goes in before F001 and V002 before V001, so a report that did not sort would show them
    // in the wrong order. Books 50 and 52 make up the received documents and 51 and 53 the issued
    // ones; the credit notes are in 52 and 53 and have negative amounts.
    void SetUp() override
    {
        material = account("518", "001");
        dodavatel = account("321", "001");
        odberatel = account("311", "001");
        trzby = account("602", "001");
        banka = account("221", "001");
        // The spaces around the account and after the bank code must not reach the liquidation
        // sheet, which shows 123456/0900.
        insert(QStringLiteral("tbObchPart"), {{"ID", 1}, {"Nazov", "Dodávateľ s.r.o."}, {"Ico", "11111111"},
                                              {"Account", " 123456 "}, {"Code", "0900 "}});
        insert(QStringLiteral("tbObchPart"), {{"ID", 2}, {"Nazov", "Odberateľ a.s."}, {"Ico", "22222222"}});

        invoice(1, 50, "F002", "2024-03-31", 120.0, {{"DatumSplat", "2024-04-15"}, {"DatumZauct", "2024-03-31"},
                                                     {"VarSymb", "2024002"}, {"Popis", "Materiál"},
                                                     {"DatumVystav", "2024-03-28"}, {"CisloObjednavky", "OBJ-7"}});
        invoice(2, 50, "F001", "2024-03-01", 80.0);
        invoice(3, 52, "D001", "2024-03-05", -30.0);
        invoice(4, 50, "F003", "2024-03-10", 200.0);
        invoice(5, 50, "F004", "2024-03-15", 90.0, {{"Storno", 1}});
        // Booked one day after March, and the next one on the last day before it, the 29th because
        // 2024 is a leap year. Both come back in the test of the period bounds.
        invoice(6, 50, "F005", "2024-04-01", 10.0);
        invoice(7, 50, "F000", "2024-02-29", 10.0);
        invoice(11, 51, "V002", "2024-03-31", 300.0, {{"ObchPartn_FK", 2}});
        invoice(12, 51, "V001", "2024-03-01", 50.0, {{"ObchPartn_FK", 2}});
        invoice(13, 53, "VD01", "2024-03-20", -20.0, {{"ObchPartn_FK", 2}});
        invoice(14, 51, "V003", "2024-03-02", 40.0, {{"ObchPartn_FK", 2}, {"Storno", 1}});

        // Postings through the books pay nothing.
        link("2024-03-31", 120.0, 50, material, dodavatel, 0, 0, 50, 1);
        // Counted as a payment, this posting would bring V002 to 600.00 instead of 300.00.
        link("2024-03-31", 300.0, 51, odberatel, trzby, 51, 11, 0, 0);
        // The payments of F002: 50 + 20 = 70.00 within March, with 2024-03-20 as the last date.
        // The 5 of 2 April are added only when the period reaches that far, which gives 75.00.
        link("2024-03-10", 50.0, 2, dodavatel, banka, 50, 1, 0, 0);
        link("2024-03-20", 20.0, 2, dodavatel, banka, 50, 1, 0, 0);
        link("2024-04-02", 5.0, 2, dodavatel, banka, 50, 1, 0, 0);
        // F003 is paid with 100 by the bank and 30 by the offset on the next line, together
        // 130.00. The offset names D001 on its other side and settles that too, where it counts as
        // -30.00 to match the negative amount of the credit note.
        link("2024-03-25", 100.0, 2, dodavatel, banka, 50, 4, 0, 0);
        link("2024-03-26", 30.0, 3, dodavatel, dodavatel, 50, 4, 52, 3);
        // Two payments of V002 with different symbols, one of them empty, must still fall on one
        // line: 100 + 200 = 300.00, dated by the later one.
        link("2024-03-05", 100.0, 2, banka, odberatel, 0, 0, 51, 11, "V002");
        link("2024-03-28", 200.0, 2, banka, odberatel, 0, 0, 51, 11, "");
        // The credit note VD01 is on the debit side and V001 on the credit side. The 20 counts for
        // both, as -20.00 and as 20.00.
        link("2024-03-21", 20.0, 3, odberatel, odberatel, 53, 13, 51, 12);
    }

    void invoice(int id, int kniha, const char* cislo, const QVariant& zaknihovane, double suma, const Row& more = {})
    {
        // The defaults go in first and the caller's columns second, because inserting a map
        // overwrites equal keys: an ObchPartn_FK of 2 replaces the 1. The other way round the
        // defaults would win.
        Row r{{"ID", id}, {"DennikCislo", kniha}, {"Cislo", cislo}, {"DatumZaknihovania", zaknihovane},
              {"SumSDph", suma}, {"ObchPartn_FK", 1}};
        r.insert(more);
        insert(QStringLiteral("tbKnihFaktur"), r);
    }

    // An entry made through journal/book `cez`, naming documents on its sides.
    void link(const char* datum, double ciastka, int cez, qint64 maDat, qint64 dal, int faktKnih, int fakt,
              int prFaktKnih, int prFakt, const QVariant& prVarSymb = {})
    {
        // faktKnih with fakt names the document on the debit side, prFaktKnih with prFakt the one
        // on the credit side; a pair of zeros means no document there. The entry number goes up
        // with each call, so no two entries made here share one.
        entry({{"Dennik_FK", cez}, {"CezKniha", cez}, {"Cislo", ++cislo}, {"Datum", datum}, {"Uct_UctOsn_FK", maDat},
               {"Pr_UctOsn_FK", dal}, {"Ciastka", ciastka}, {"FaktKnih", faktKnih}, {"Fakt_FK", fakt},
               {"Pr_FaktKnih", prFaktKnih}, {"Pr_Fakt_FK", prFakt}, {"Pr_VarSymb", prVarSymb}});
    }

    qint64 material = 0, dodavatel = 0, odberatel = 0, trzby = 0, banka = 0;
    // Number of the last entry made by link(); the first one gets 1.
    int cislo = 0;
};

TEST_F(InvoiceBookReportsTest, ReceivedInvoicesWithWhatWasPaidInThePeriod)
{
    const db::Statement st = sql.getTlacPrijateFaktZaObdobie(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
    EXPECT_EQ(columnNames(st), QStringList({"Cislo", "VarSymb", "DatumZaknihovania", "SumBezDph", "DatumSplat",
                                            "DatumZauct", "Uhradene", "Datum", "Ico", "Nazov", "Popis", "groupSpol",
                                            "DennikCislo"}));
    // The rows go by book first and then by number, so D001 of book 52 comes after the invoices of
    // book 50. F001 has no payment and shows null for both the amount and the date, not 0.00. The
    // column SumBezDph shows the amount that the fixture stored in SumSDph.
    EXPECT_EQ(lines(st, {"DennikCislo", "Cislo", "DatumZaknihovania", "SumBezDph", "Uhradene", "Datum", "Ico"}),
              QStringList({"50|F001|01.03.2024|80.00|-|-|11111111", "50|F002|31.03.2024|120.00|70.00|2024-03-20|11111111",
                           "50|F003|10.03.2024|200.00|130.00|2024-03-26|11111111",
                           "52|D001|05.03.2024|-30.00|-30.00|2024-03-26|11111111"}));
    // value(1) is the second row, F002, the one invoice that is set up with a due date, a posting
    // date and a text.
    EXPECT_EQ(lines(st, {"Cislo", "VarSymb", "DatumSplat", "DatumZauct", "Nazov", "Popis", "groupSpol"}).value(1),
              QStringLiteral("F002|2024002|15.04.2024|31.03.2024|Dodávateľ s.r.o.|Materiál|1"));
}

TEST_F(InvoiceBookReportsTest, IssuedInvoicesOneLineEachInNumberOrder)
{
    const db::Statement st = sql.getTlacvystaveneFaktZaObdobie(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
    // Unlike the list of received invoices this one has no DennikCislo column, so the book of VD01
    // cannot be told from the result.
    EXPECT_EQ(columnNames(st), QStringList({"Cislo", "VarSymb", "DatumZaknihovania", "SumBezDph", "DatumSplat",
                                            "DatumZauct", "Uhradene", "Datum", "Ico", "Nazov", "Popis", "groupSpol"}));
    EXPECT_EQ(lines(st, {"Cislo", "DatumZaknihovania", "SumBezDph", "Uhradene", "Datum", "Nazov"}),
              QStringList({"V001|01.03.2024|50.00|20.00|2024-03-21|Odberateľ a.s.",
                           "V002|31.03.2024|300.00|300.00|2024-03-28|Odberateľ a.s.",
                           "VD01|20.03.2024|-20.00|-20.00|2024-03-21|Odberateľ a.s."}));
}

TEST_F(InvoiceBookReportsTest, PeriodBoundsAreInclusive)
{
    struct Case {
        const char *od, *doo;
        QStringList received;
    };
    // The one-day period finds F002, booked on that very day, and the leap-day period takes in
    // both of its ends. In the whole year F004 is still missing because it is cancelled, and D001
    // comes last as it belongs to book 52.
    const Case cases[] = {
        {"31.03.2024", "31.03.2024", {"F002"}},
        {"29.02.2024", "01.03.2024", {"F000", "F001"}},
        {"01.04.2024", "30.04.2024", {"F005"}},
        {"01.01.2024", "31.12.2024", {"F000", "F001", "F002", "F003", "F005", "D001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.od);
        EXPECT_EQ(lines(sql.getTlacPrijateFaktZaObdobie(QString::fromUtf8(c.od), QString::fromUtf8(c.doo)), {"Cislo"}),
                  c.received);
    }
    // Only the payments within the period count: the one of 2 April too
    // for the whole year.
    EXPECT_EQ(lines(sql.getTlacPrijateFaktZaObdobie(QStringLiteral("01.01.2024"), QStringLiteral("31.12.2024")),
                    {"Cislo", "Uhradene"})
                  .value(2),
              QStringLiteral("F002|75.00"));
}

TEST_F(InvoiceBookReportsTest, AdvanceInvoicesOfBook51Only)
{
    // The advance invoices have no booking date here; the report filters by the issue date and
    // shows it under DatumZaknihovania. Z002 goes in before Z001, so a missing sort by number
    // would show.
    invoice(21, 51, "Z002", QVariant(), 60.0, {{"Zalohova", 1}, {"DatumVystav", "2024-03-31"}, {"DatumSplat", "2024-04-10"},
                                            {"SpecSymb", "S1"}, {"KonsSymb", "0308"},
                                            {"VystavilPriezviskoMeno", "Novák Ján"}, {"ObchPartn_FK", 2}});
    invoice(22, 51, "Z001", QVariant(), 40.0, {{"Zalohova", 1}, {"DatumVystav", "2024-03-01"}});
    // This and the next four rows each miss one condition: old year, book 50, cancelled, issued a
    // day after the period, and not an advance invoice. If one of them turns up in the result, its
    // condition has been lost from the query.
    invoice(23, 51, "Z003", QVariant(), 1.0, {{"Zalohova", 1}, {"DatumVystav", "2024-03-10"}, {"OldYear", 1}});
    invoice(24, 50, "Z004", QVariant(), 1.0, {{"Zalohova", 1}, {"DatumVystav", "2024-03-10"}});
    invoice(25, 51, "Z005", QVariant(), 1.0, {{"Zalohova", 1}, {"DatumVystav", "2024-03-10"}, {"Storno", 1}});
    invoice(26, 51, "Z006", QVariant(), 1.0, {{"Zalohova", 1}, {"DatumVystav", "2024-04-01"}});
    invoice(27, 51, "V009", QVariant(), 1.0, {{"DatumVystav", "2024-03-10"}});

    const db::Statement st = sql.getTlacZalohoveFaktZaObdobie(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
    const QStringList columns{"Cislo", "VarSymb", "DatumZaknihovania", "SumBezDph", "DatumSplat", "SpecSymb",
                              "KonsSymb", "VystavilPriezviskoMeno", "Ico", "Nazov", "groupSpol"};
    EXPECT_EQ(columnNames(st), columns);
    EXPECT_EQ(lines(st, columns), QStringList({"Z001|-|01.03.2024|40.00|-|-|-|-|11111111|Dodávateľ s.r.o.|1",
                                               "Z002|-|31.03.2024|60.00|10.04.2024|S1|0308|Novák Ján|22222222|Odberateľ a.s.|1"}));
}

TEST_F(InvoiceBookReportsTest, LiquidationSheetWithTheOrganisationAndTheSupplierAccount)
{
    // The organisation's data come from the caller, so the sheet shows the name held in this map.
    // The ID 1 passed below is invoice F002.
    const QVariantMap zakladParam{{"Nazov", "Obec Horná Ves"}, {"Ico", "00123456"}};
    const db::Statement st = sql.getTlacLikvidacnyListByID(QStringLiteral("1"), zakladParam, QStringLiteral("50"));
    const QStringList columns{"Cislo", "DatumVystav", "DatumDodania", "DatumSplat", "VarSymb", "CisloObjednavky",
                              "Popis", "Dodavetel", "ucet", "Odberatel", "ID", "DatVyhot", "Zalohova", "DatVysStr",
                              "DatDodStr", "DatVyhStr", "DatSplStr", "DennikCislo"};
    EXPECT_EQ(columnNames(st), columns);
    EXPECT_EQ(lines(st, {"Cislo", "DatumVystav", "DatumSplat", "VarSymb", "CisloObjednavky", "Dodavetel", "ucet",
                         "Odberatel", "ID", "Zalohova", "DennikCislo"}),
              QStringList({"F002|2024-03-28|2024-04-15|2024002|OBJ-7|Dodávateľ s.r.o.|123456/0900|Obec Horná Ves|1|0|50"}));
    // The book must be the invoice's own; without a name the organisation stays empty.
    EXPECT_TRUE(year.rows(sql.getTlacLikvidacnyListByID(QStringLiteral("1"), zakladParam, QStringLiteral("51"))).isEmpty());
    EXPECT_EQ(lines(sql.getTlacLikvidacnyListByID(QStringLiteral("1"), {}, QStringLiteral("50")), {"Odberatel"}),
              QStringList({"-"}));
}

// ---- print by documents ------------------------------------------------------------

// F001 posted once and paid twice, F002 without any entry, an advance and
// a cancelled invoice; V001 posted and set off against the credit note
// DV01; a receipt posted through the cash desk and an expense not posted.
class PrintByDocumentsTest : public DocumentReportsTest {
protected:
    void SetUp() override
    {
        const qint64 dodavatel = account("321", "001");
        const qint64 odberatel = account("311", "001");
        const qint64 material = account("518", "001");
        const qint64 trzby = account("602", "001");
        const qint64 banka = account("221", "001");
        const qint64 pokladna = account("211", "001");
        // Works like invoice() of the invoice books: defaults first, then the caller's columns
        // over them. The variable symbol is made from the ID, so F001 gets VS1.
        auto faktura = [&](int id, int kniha, const char* cislo, double suma, const Row& more = {}) {
            Row r{{"ID", id}, {"DennikCislo", kniha}, {"Cislo", cislo}, {"DatumZaknihovania", "2024-03-01"},
                  {"SumSDph", suma}, {"VarSymb", QStringLiteral("VS%1").arg(id)}};
            r.insert(more);
            insert(QStringLiteral("tbKnihFaktur"), r);
        };
        faktura(1, 50, "F001", 120.0);
        faktura(2, 50, "F002", 80.0);
        faktura(3, 50, "F003", 10.0, {{"Zalohova", 1}});
        faktura(4, 50, "F004", 10.0, {{"Storno", 1}});
        faktura(11, 51, "V001", 100.0);
        faktura(12, 53, "DV01", 10.0);
        // The receipt has the same ID as invoice F001. An entry is tied to its document by book
        // and ID together; a match by ID alone would give the receipt the payments of F001.
        insert(QStringLiteral("tbPokladna"), {{"ID", 1}, {"DennikCislo", 31}, {"Prijem", 1}, {"Cislo", "PP1"},
                                              {"DatumVystav", "2024-03-05"}, {"SumSDph", 15.0}});
        insert(QStringLiteral("tbPokladna"), {{"ID", 2}, {"DennikCislo", 31}, {"Prijem", 0}, {"Cislo", "PV1"},
                                              {"DatumVystav", "2024-03-06"}, {"SumSDph", 8.0}});

        // The entry number is given by hand because the expected lines name the entries by it.
        auto link = [&](int cislo, const char* datum, int cez, qint64 maDat, qint64 dal, double ciastka, int faktKnih,
                        int fakt, int prFaktKnih, int prFakt) {
            entry({{"Dennik_FK", cez}, {"CezKniha", cez}, {"Cislo", cislo}, {"Datum", datum}, {"Uct_UctOsn_FK", maDat},
                   {"Pr_UctOsn_FK", dal}, {"Ciastka", ciastka}, {"FaktKnih", faktKnih}, {"Fakt_FK", fakt},
                   {"Pr_FaktKnih", prFaktKnih}, {"Pr_Fakt_FK", prFakt}});
        };
        link(1, "2024-03-01", 50, material, dodavatel, 120.0, 0, 0, 50, 1);
        // F001 of 120 is paid in two parts, 50 + 70, which must give two payment lines and not one
        // sum.
        link(2, "2024-03-10", 2, dodavatel, banka, 50.0, 50, 1, 0, 0);
        link(3, "2024-03-20", 2, dodavatel, banka, 70.0, 50, 1, 0, 0);
        link(4, "2024-03-02", 51, odberatel, trzby, 100.0, 51, 11, 0, 0);
        // The offset names DV01 on the debit side and V001 on the credit side, so it has to appear
        // as a payment of both.
        link(5, "2024-03-15", 3, odberatel, odberatel, 10.0, 53, 12, 51, 11);
        link(6, "2024-03-05", 31, pokladna, trzby, 15.0, 31, 1, 0, 0);
        // The advance invoice's posting does not bring it in.
        link(7, "2024-03-01", 50, material, dodavatel, 10.0, 0, 0, 50, 3);
    }

    // These columns tell the lines apart: kind and number of the document, Z for a posting or U
    // for a payment, then the entry with its two accounts and the amount.
    const QStringList kShown{"CUD", "Cislo", "zaucUhr", "uctCislo", "md", "d", "Ciastka"};
};

// The complete print and its eight parts must give exactly these columns in this order.
const QStringList kDocumentColumns{
    "CUD", "Cislo", "DatumZaknihovania", "VarSymb", "Suma", "uctCislo", "Datum", "md", "FaktKnih", "mdVarSymb",
    "Fakt_FK", "d", "Pr_FaktKnih", "dVarSymb", "Pr_Fakt_FK", "Ciastka", "zaucUhr"};

TEST_F(PrintByDocumentsTest, EveryDocumentWithItsPostingsAndPayments)
{
    // An invoice or credit note without a posting or a payment keeps a line with nulls, so the gap
    // can be seen on the print. For V001 the plain payments give the empty U line and the offset
    // adds its own below it. Z comes before U, and cash documents have no U line.
    const db::Statement st = sql.getTlacPodlaDokladovZauctoUhradFaktury(QStringLiteral("50"));
    EXPECT_EQ(columnNames(st), kDocumentColumns);
    EXPECT_EQ(lines(st, kShown), QStringList({
                                     // The offset naming the credit note on
                                     // its posting side pays it: no posting.
                                     "DoV|DV01|Z|-|-|-|-",
                                     "DoV|DV01|U|-|-|-|-",
                                     "DoV|DV01|U|5|311/001|311/001|10",
                                     "FaP|F001|Z|1|518/001|321/001|120",
                                     "FaP|F001|U|2|321/001|221/001|50",
                                     "FaP|F001|U|3|321/001|221/001|70",
                                     "FaP|F002|Z|-|-|-|-",
                                     "FaP|F002|U|-|-|-|-",
                                     "FaV|V001|Z|4|311/001|602/001|100",
                                     "FaV|V001|U|-|-|-|-",
                                     "FaV|V001|U|5|311/001|311/001|10",
                                     "P01|PP1|Z|6|211/001|602/001|15",
                                     "P01|PV1|Z|-|-|-|-",
                                 }));
    // The rows are picked by position: mid(3, 2) takes the posting of F001 and its first payment,
    // and mid(11) below takes the two cash documents. A row added to the list above them moves
    // these positions.
    EXPECT_EQ(lines(st, {"Cislo", "DatumZaknihovania", "VarSymb", "Suma", "Datum", "FaktKnih", "Fakt_FK",
                         "Pr_FaktKnih", "Pr_Fakt_FK"})
                  .mid(3, 2),
              QStringList({"F001|2024-03-01|VS1|120.00|2024-03-01|0|0|50|1", "F001|2024-03-01|VS1|120.00|2024-03-10|50|1|0|0"}));
    // The fixture gives the cash documents no variable symbol; the column carries the word for
    // receipt or expense instead.
    EXPECT_EQ(lines(st, {"Cislo", "DatumZaknihovania", "VarSymb", "Suma"}).mid(11),
              QStringList({"PP1|2024-03-05|Príjem|15.00", "PV1|2024-03-06|Výdaj|8.00"}));
}

TEST_F(PrintByDocumentsTest, EachPartAlone)
{
    struct Case {
        const char* name;
        db::Statement st;
        QStringList expected;
    };
    // Left empty, as the parts return their documents without a book being given.
    const QString p;
    // The parts add up to the complete print: 2 + 2 + 3 + 2 + 1 + 1 + 1 + 1 = 13 lines. Entry 5
    // appears in the two offset parts, once from each side, and must stay out of the plain issued
    // payments or it would be printed again.
    const Case cases[] = {
        {"received postings", sql.getTlacPodlaDokladovFaPDoPZauctoFaktury(p),
         {"FaP|F001|Z|1|518/001|321/001|120", "FaP|F002|Z|-|-|-|-"}},
        {"issued postings", sql.getTlacPodlaDokladovFaVDoVZauctoFaktury(p),
         {"DoV|DV01|Z|-|-|-|-", "FaV|V001|Z|4|311/001|602/001|100"}},
        {"received payments", sql.getTlacPodlaDokladovFaPDoPUhradFaktury(p),
         {"FaP|F001|U|2|321/001|221/001|50", "FaP|F001|U|3|321/001|221/001|70", "FaP|F002|U|-|-|-|-"}},
        {"issued payments leave the offset out", sql.getTlacPodlaDokladovFaVDoVUhradFaktury(p),
         {"DoV|DV01|U|-|-|-|-", "FaV|V001|U|-|-|-|-"}},
        // Documents without an offset have no line here.
        {"offset on the credit side", sql.getTlacPodlaDokladovFaVKompenSDoVUhradFaktury1(p),
         {"FaV|V001|U|5|311/001|311/001|10"}},
        {"offset on the debit side", sql.getTlacPodlaDokladovFaVKompenSDoVUhradFaktury2(p),
         {"DoV|DV01|U|5|311/001|311/001|10"}},
        {"cash receipts", sql.getTlacPodlaDokladovZauctPoklPrijem(p), {"P01|PP1|Z|6|211/001|602/001|15"}},
        {"cash expenses", sql.getTlacPodlaDokladovZauctPoklVydaj(p), {"P01|PV1|Z|-|-|-|-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnNames(c.st), kDocumentColumns);
        // Sorting means that the order of lines within a part is not checked, just their content.
        QStringList got = lines(c.st, kShown);
        got.sort();
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(PrintByDocumentsTest, TheBookArgumentChangesNothing)
{
    using Getter = db::Statement (CSQLCommand::*)(const QString&) const;
    // Covers the complete print and three of its parts through pointers to member functions, which
    // works because these getters share one signature.
    for (const Getter g : {&CSQLCommand::getTlacPodlaDokladovZauctoUhradFaktury,
                           &CSQLCommand::getTlacPodlaDokladovFaPDoPZauctoFaktury,
                           &CSQLCommand::getTlacPodlaDokladovFaVKompenSDoVUhradFaktury1,
                           &CSQLCommand::getTlacPodlaDokladovZauctPoklVydaj}) {
        // One argument is a real book, the other is no number and holds a quote. Equal text and
        // equal bound values mean that the argument does not reach the statement.
        const db::Statement a = (sql.*g)(QStringLiteral("50"));
        const db::Statement b = (sql.*g)(QStringLiteral("x'"));
        EXPECT_EQ(a.sql, b.sql);
        EXPECT_EQ(a.positional, b.positional);
    }
}

// ---- cash -----------------------------------------------------------------------------

// Desk 31 in March: receipts on the first day and two alike on the 15th, an
// expense on the last day; one receipt in February, one expense in April,
// and a receipt of desk 32.
class CashReportsTest : public DocumentReportsTest {
protected:
    void SetUp() override
    {
        // Two alike documents (3 and 4), as a year file from before may hold
        // them: it keeps working without the unique index of a desk's numbers.
        year.exec(QStringLiteral("DROP INDEX ux_tbPokladna_Cislo"));
        // In March desk 31 takes in 100 + 10 + 10 = 120 and pays out 30.40. The last three
        // documents lie just outside: the day before, the day after and another desk, whose 1000
        // would stand out in a total.
        doklad(1, 31, 1, "PP2", "2024-03-01", 3, 100.0,
               {{"Ico", "33333333"}, {"IcDph", "SK3333"}, {"Firma", "Kupec s.r.o."}, {"Osoba", "Peter Malý"},
                {"Ucel", "Predaj"}, {"DatumZauct", "2024-03-02"}, {"SumaDph", 20.0}, {"SumaBezDph", 80.0},
                {"DatVysStr", "01.03.2024"}, {"DatZaUctStr", "02.03.2024"}});
        doklad(2, 31, 0, "PV1", "2024-03-31", 3, 30.4, {{"Ucel", "Nákup"}});
        doklad(3, 31, 1, "PP1", "2024-03-15", 3, 10.0, {{"Ucel", "Poplatok"}});
        doklad(4, 31, 1, "PP1", "2024-03-15", 3, 10.0, {{"Ucel", "Poplatok"}});
        doklad(5, 31, 1, "PP0", "2024-02-29", 2, 5.0);
        doklad(6, 31, 0, "PV2", "2024-04-01", 4, 7.0);
        doklad(7, 32, 1, "XP1", "2024-03-10", 3, 1000.0);
    }

    // prijem is 1 for a receipt and 0 for an expense. The issue date and the month are separate
    // arguments, as the cash book is asked for by dates and the totals by months, so a new
    // document needs both to agree.
    void doklad(int id, int pokladna, int prijem, const char* cislo, const char* vystavene, int mesiac, double suma,
                const Row& more = {})
    {
        Row r{{"ID", id}, {"DennikCislo", pokladna}, {"Prijem", prijem}, {"Cislo", cislo}, {"DatumVystav", vystavene},
              {"UctNaMesiac_FK", mesiac}, {"SumSDph", suma}};
        r.insert(more);
        insert(QStringLiteral("tbPokladna"), r);
    }
};

// The partner's Ico and IcDph first, the organisation's as Ico_1, IcDph_1.
const QStringList kVoucherColumns{
    "ID", "DennikCislo", "Prijem", "Cislo", "Ico", "IcDph", "Firma", "Osoba", "Ucel", "DatumVystav", "DatumZauct",
    "SumSDph", "UctNaMesiac_FK", "Dodavetel", "Ico_1", "Dic", "IcDph_1", "ObchRegist", "Ulica", "Psc", "Obec",
    "TypOrganKod", "TypOrganNazov", "SumaDph", "SumaBezDph", "DatVysStr", "DatZaUctStr"};

TEST_F(CashReportsTest, VoucherOfItsOwnKindWithTheOrganisation)
{
    // Dic is missing from the map, so its column is expected as null while the other columns of
    // the organisation are filled.
    const QVariantMap org{{"Nazov", "Obec Horná Ves"}, {"Ico", "00123456"}, {"IcDph", "SK2020"},
                          {"ObchRegist", "OR Žilina"}, {"Ulica", "Hlavná 1"}, {"Psc", "01001"},
                          {"Obec", "Horná Ves"}, {"TypOrganKod", "801"}, {"TypOrganNazov", "Obec"}};
    const db::Statement receipt = sql.getTlacPokladnaPrijmovy(QStringLiteral("1"), org);
    EXPECT_EQ(columnNames(receipt), kVoucherColumns);
    // The partner has Ico 33333333 and the organisation 00123456, so Ico and Ico_1 cannot be
    // swapped unnoticed. SumSDph comes as a plain number, 100, but SumaDph and SumaBezDph as text
    // with two decimals.
    EXPECT_EQ(lines(receipt, kVoucherColumns),
              QStringList({"1|31|1|PP2|33333333|SK3333|Kupec s.r.o.|Peter Malý|Predaj|2024-03-01|2024-03-02|100|3|"
                           "Obec Horná Ves|00123456|-|SK2020|OR Žilina|Hlavná 1|01001|Horná Ves|801|Obec|20.00|80.00|"
                           "01.03.2024|02.03.2024"}));

    struct Case {
        const char* name;
        db::Statement st;
        QStringList ids;
    };
    // A document of the other kind or an unknown ID gives a valid statement without rows. That
    // differs from an ID that is no number, for which the statement itself is empty.
    const Case cases[] = {
        {"expense voucher of an expense", sql.getTlacPokladnaVydavkovy(QStringLiteral("2"), org), {"2"}},
        {"expense voucher of a receipt", sql.getTlacPokladnaVydavkovy(QStringLiteral("1"), org), {}},
        {"receipt voucher of an expense", sql.getTlacPokladnaPrijmovy(QStringLiteral("2"), org), {}},
        {"no such document", sql.getTlacPokladnaPrijmovy(QStringLiteral("99"), org), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnNames(c.st), kVoucherColumns);
        EXPECT_EQ(lines(c.st, {"ID"}), c.ids);
    }
}

TEST_F(CashReportsTest, CashBookOfThePeriodInIssueOrder)
{
    const db::Statement st =
        sql.getTlacPokladKnihaZaObdobie(QStringLiteral("31"), QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
    // Rozdiel is receipt minus expense of the single line and not a running balance: the second
    // line shows 10, not 110, and the expense shows 0 - 30.40 = -30.4.
    const QStringList columns{"Cislo", "DatumVystav", "Ucel", "DatumZauct", "Prijem", "Vydavok", "Rozdiel",
                              "DennikCislo", "groupSpol"};
    EXPECT_EQ(columnNames(st), columns);
    // Two alike documents stay two lines.
    EXPECT_EQ(lines(st, columns), QStringList({"PP2|2024-03-01|Predaj|2024-03-02|100.00|0.00|100|31|1",
                                               "PP1|2024-03-15|Poplatok|-|10.00|0.00|10|31|1",
                                               "PP1|2024-03-15|Poplatok|-|10.00|0.00|10|31|1",
                                               "PV1|2024-03-31|Nákup|-|0.00|30.40|-30.4|31|1"}));
    const QList<Row> rows = year.rows(st);
    ASSERT_EQ(rows.size(), 4);
    // The receipt and expense columns are formatted text, but the difference has to stay a number
    // that can be added up.
    EXPECT_EQ(rows[3].value(QStringLiteral("Rozdiel")).typeId(), QMetaType::Double);
}

TEST_F(CashReportsTest, ReceiptAndExpenseTotalsOverMonths)
{
    using ES = CSQLCommand::EqualsSignal;
    struct Case {
        const char* name;
        const char *od, *doo;
        ES signal;
        const char* expected; // "Prijem|Vydavok"
    };
    // Exclusive leaves out the end month, so 0 to 3 counts the 5.00 of February and nothing of
    // March. January to March is 5 + 100 + 10 + 10 = 125.00, and over the year the 7.00 of April
    // brings the expenses to 37.40. A side without documents is null, not 0.00.
    const Case cases[] = {
        {"January to March", "1", "3", ES::Inclusive, "125.00|30.40"},
        {"before March", "0", "3", ES::Exclusive, "5.00|-"},
        {"before January", "0", "1", ES::Exclusive, "-|-"},
        {"the whole year", "1", "12", ES::Inclusive, "125.00|37.40"},
        {"April alone", "4", "4", ES::Inclusive, "-|7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::Statement st = sql.getPokladKnihaAllPrijemVydavok(QStringLiteral("31"), QString::fromUtf8(c.od),
                                                                    QString::fromUtf8(c.doo), c.signal);
        EXPECT_EQ(columnNames(st), QStringList({"Prijem", "Vydavok"}));
        // One row is expected even when nothing matches, as for the period before January.
        EXPECT_EQ(lines(st, {"Prijem", "Vydavok"}), QStringList({QString::fromUtf8(c.expected)}));
    }
}

// ---- all statements ---------------------------------------------------------------------

TEST_F(DocumentReportsTest, InvalidArgumentsGiveAnEmptyStatement)
{
    using ES = CSQLCommand::EqualsSignal;
    // A valid date that stands beside a bad argument, so the bad one alone can be the reason for
    // the empty statement.
    const QString ok = QStringLiteral("01.03.2024");
    const QVariantMap org;
    struct Case {
        const char* name;
        db::Statement st;
    };
    // Months 0 and 13 lie just outside the year, though the cash totals accept 0 as a start month.
    // 31.02.2024 has the right form but is no calendar date. Text that merely begins with a
    // number, such as 1; or 1 OR 1=1, is turned down too.
    const Case cases[] = {
        {"journal", sql.getTlacPrehladUctovDennikaByDennikFK2(QStringLiteral("x"))},
        {"journal, empty", sql.getTlacPrehladUctovDennikaByDennikFKWithOutRozp({})},
        {"journal, one line", sql.getTlacPrehladUctovDennikaByDennikFK(QStringLiteral("1 OR 1=1"))},
        {"month 0", sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(QStringLiteral("211"), QStringLiteral("0"))},
        {"month 13", sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(QStringLiteral("211"), QStringLiteral("13"))},
        {"desk", sql.getNazovPokladneByCislo(QStringLiteral("P1"))},
        {"received, bad date", sql.getTlacPrijateFaktZaObdobie(QStringLiteral("31.02.2024"), ok)},
        {"issued, empty date", sql.getTlacvystaveneFaktZaObdobie(ok, {})},
        {"advance, bad date", sql.getTlacZalohoveFaktZaObdobie(QStringLiteral("x"), ok)},
        {"sheet, id", sql.getTlacLikvidacnyListByID(QStringLiteral("1;"), org, QStringLiteral("50"))},
        {"sheet, book", sql.getTlacLikvidacnyListByID(QStringLiteral("1"), org, {})},
        {"voucher", sql.getTlacPokladnaVydavkovy(QStringLiteral("a"), org)},
        {"cash book, desk", sql.getTlacPokladKnihaZaObdobie(QStringLiteral("x"), ok, ok)},
        {"cash book, date", sql.getTlacPokladKnihaZaObdobie(QStringLiteral("31"), ok, QStringLiteral("2024"))},
        {"totals, month", sql.getPokladKnihaAllPrijemVydavok(QStringLiteral("31"), QStringLiteral("x"),
                                                             QStringLiteral("1"), ES::Inclusive)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty SQL is the sign of a refused argument, so a caller can test for it before running
        // the statement.
        EXPECT_TRUE(c.st.sql.isEmpty());
    }
}

TEST_F(DocumentReportsTest, EveryStatementIsOneSqliteSelectWithItsValuesBound)
{
    // The closing entries statement cannot be prepared if its table does not exist, so one with
    // the columns it reads is created first; it can stay empty.
    year.exec(QStringLiteral("CREATE TEMP TABLE \"#Uzav97\" (ID INTEGER, Cislo TEXT, PredkTyp_FK TEXT, Datum DATE,"
                             " Popis TEXT, Ciastka REAL, VarSymb TEXT, Pr_VarSymb TEXT, Uct_UctOsn_FK INTEGER,"
                             " Pr_UctOsn_FK INTEGER)"));
    using ES = CSQLCommand::EqualsSignal;
    const QString od = QStringLiteral("01.03.2024");
    const QString doo = QStringLiteral("31.03.2024");
    const QVariantMap org{{"Nazov", "Mestská časť"}};
    struct Case {
        const char* name;
        db::Statement st;
    };
    const Case cases[] = {
        {"journal with budget", sql.getTlacPrehladUctovDennikaByDennikFK2(QStringLiteral("1"))},
        {"journal", sql.getTlacPrehladUctovDennikaByDennikFKWithOutRozp(QStringLiteral("1"))},
        {"closing entries", sql.getTlacPrehladUctovDennikaByDennikFKUzav(QStringLiteral("1"), QStringLiteral("#Uzav97"))},
        {"monthly sums", sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(QStringLiteral("221"), QStringLiteral("12"))},
        {"journal in one line", sql.getTlacPrehladUctovDennikaByDennikFK(QStringLiteral("1"))},
        {"account balance", sql.getZostatokSyntUctu(QStringLiteral("211"))},
        {"desk name", sql.getNazovPokladneByCislo(QStringLiteral("31"))},
        {"journal name", sql.getNazovDennikaByCislo(QStringLiteral("05"))},
        {"received", sql.getTlacPrijateFaktZaObdobie(od, doo)},
        {"issued", sql.getTlacvystaveneFaktZaObdobie(od, doo)},
        {"advance", sql.getTlacZalohoveFaktZaObdobie(od, doo)},
        {"liquidation sheet", sql.getTlacLikvidacnyListByID(QStringLiteral("1"), org, QStringLiteral("50"))},
        {"by documents", sql.getTlacPodlaDokladovZauctoUhradFaktury(QStringLiteral("50"))},
        {"cash receipts part", sql.getTlacPodlaDokladovZauctPoklPrijem(QStringLiteral("50"))},
        {"expense voucher", sql.getTlacPokladnaVydavkovy(QStringLiteral("1"), org)},
        {"receipt voucher", sql.getTlacPokladnaPrijmovy(QStringLiteral("1"), org)},
        {"cash book", sql.getTlacPokladKnihaZaObdobie(QStringLiteral("31"), od, doo)},
        {"totals", sql.getPokladKnihaAllPrijemVydavok(QStringLiteral("31"), QStringLiteral("1"), QStringLiteral("3"),
                                                      ES::Exclusive)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.st.sql;
        ASSERT_FALSE(text.isEmpty());
        // Some of these belong to other SQL dialects. Others are pieces of the arguments above,
        // 2024 of the dates, Mestsk of the organisation's name and '05' of the journal number,
        // which have to be bound and not written into the text. The search ignores case, so a word
        // ending in top before a space would fail as well.
        for (const char* fault : {"Convert(", "SQL_DOUBLE", "SQL_DATE", "SQL_INTEGER", "SQL_VARCHAR", "+'/'+",
                                  "+ '/' +", "TOP ", "Declare", "2024", "=True", "=False", "//", "Mestsk", "'05'"})
            EXPECT_FALSE(text.contains(QLatin1String(fault), Qt::CaseInsensitive)) << fault;
        EXPECT_TRUE(text.startsWith(QLatin1String("SELECT")) || text.startsWith(QLatin1String("WITH")));
        db::Query q(year.conn(), text);
        // A difference means a placeholder without a value or a value without a placeholder.
        // SQLite reads an unbound parameter as NULL, so such a query could run and quietly return
        // wrong rows.
        EXPECT_EQ(q.parameterCount(), c.st.positional.size());
        q.bindAll(c.st.positional);
        // The rows are read to the end because SQLite reports some errors only while stepping and
        // not when the statement is prepared.
        EXPECT_NO_THROW(while (q.next()) {});
    }
    // The parts of the print by documents keep their names as comments.
    const QString byDocuments = sql.getTlacPodlaDokladovZauctoUhradFaktury({}).sql;
    // A comment begun with -- runs to the end of its line, so the newline is part of the check:
    // without it the SQL that follows would be swallowed by the comment. The two cash parts are
    // not in this list.
    for (const char* part : {"FaPDoPZauctoFaktury", "FaVDoVZauctoFaktury", "FaPDoPUhradFaktury", "FaVDoVUhradFaktury",
                             "FaVKompenSDoVUhradFaktury1", "FaVKompenSDoVUhradFaktury2"})
        EXPECT_TRUE(byDocuments.contains(QStringLiteral("-- getTlacPodlaDokladov%1\n").arg(QLatin1String(part)))) << part;
}

} // namespace
