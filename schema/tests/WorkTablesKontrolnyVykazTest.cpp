/*
 * Checks the work tables for the sections A.1 to D.2 and for the printed form: their columns, the
 * fillers that copy query rows into them, the failures, and renaming. Tables of cases drive most
 * tests, each case holding a creator, often a filler, and the expected result as text. Data goes
 * from the temporary table src through a query, which the test steps to a row first, into a filler
 * and then back out as "Column=value" text. Unlike the journal's creators and fillers, these raise
 * their failures as exceptions. Renaming is tested last, including which object may drop the table
 * afterwards.
 */
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The lambdas made by the macros below capture nothing, so they reach the singleton through this
// function.
CControlTempTable& ctt() { return CControlTempTable::instance(); }

using Creator = std::function<WorkTable*(db::Connection&, QObject*, const QString&)>;
using Filler = std::function<void(db::Query&, WorkTable*)>;

// "Name:S15", "Name:I", "Name:F/#0.00", "Name:L".
QString describe(const QList<WorkColumn>& columns)
{
    // Joins the columns into one text, so a single comparison covers names, order, types, widths
    // and formats.
    QStringList out;
    for (const WorkColumn& c : columns) {
        // A type without a letter here comes out as "?", which matches no expected list and so
        // fails visibly.
        const char* type = c.type == ftString    ? "S"
                           : c.type == ftInteger ? "I"
                           : c.type == ftFloat   ? "F"
                           : c.type == ftBoolean ? "L"
                                                 : "?";
        // A width of zero is left out, whatever the type: a text of 15 gives "ICDPH:S15", a whole
        // number just "SadzbaDane:I".
        out << c.name + QLatin1Char(':') + QLatin1String(type) + (c.width ? QString::number(c.width) : QString())
                   + (c.displayFormat.isEmpty() ? QString() : QLatin1Char('/') + c.displayFormat);
    }
    return out.join(QLatin1Char(' '));
}

// Wraps a creator so that it can sit in a table of cases; the macro argument is the bare method
// name.
#define CREATOR(m) [](db::Connection& c, QObject* com, const QString& n) { return ctt().m(c, com, n); }
// Calls the filler with two arguments, which also suits the B.3.2 fillers that can take a callback
// as a third.
#define FILLER(m) [](db::Query& ds, WorkTable* t) { ctt().m(ds, t); }

const char* const kA1 = "ICDPH:S15 CisloFakt:S10 DtVyst:S10 ZakladDane:F/#0.00 SumaDane:F/#0.00 SadzbaDane:I"
                        " KodOpr:S10";
// Goods columns (code, kind, quantity, unit) stand here in place of the tax amount and the rate.
const char* const kA2 = "ICDPH:S15 CisloFakt:S10 DtVyst:S10 ZakladDane:F/#0.00 TovarCode:S50 DruhTovaru:S50"
                        " Mnozstvo:F/#0.00 MernaJedn:S50 KodOpr:S10";
// The columns of A.1 with OdpDan added before the last one.
const char* const kB1 = "ICDPH:S15 CisloFakt:S10 DtVyst:S10 ZakladDane:F/#0.00 SumaDane:F/#0.00 SadzbaDane:I"
                        " OdpDan:F/#0.00 KodOpr:S10";
// Differs from B.1 only in the invoice number, which may be 50 characters long and not 10.
const char* const kB2 = "ICDPH:S15 CisloFakt:S50 DtVyst:S10 ZakladDane:F/#0.00 SumaDane:F/#0.00 SadzbaDane:I"
                        " OdpDan:F/#0.00 KodOpr:S10";
// Totals without any partner or invoice; used by the B.3 and the B.3.1 creator alike.
const char* const kB3 = "ZakladDane:F/#0.00 SumaDane:F/#0.00 OdpDan:F/#0.00 KodOpr:S10";
// The B.3 totals per partner. The column is spelled IcDph and is 12 wide, where the other sections
// have ICDPH with 15.
const char* const kB32 = "IcDph:S12 ZakladDane:F/#0.00 SumaDane:F/#0.00 OdpDan:F/#0.00 KodOpr:S10";
const char* const kC1 = "ICDPH:S15 CisloFaktOpr:S10 CisloFaktPov:S10 RozdielZakladDane:F/#0.00"
                        " RozdielSumaDane:F/#0.00 SadzbaDane:I TovarCode:S50 DruhTovaru:S50"
                        " RozdielMnozstvo:F/#0.00 MernaJedn:S50 KodOpr:S10";
// The columns of C.1 with OpZaDa inserted just before KodOpr.
const char* const kC12021 = "ICDPH:S15 CisloFaktOpr:S10 CisloFaktPov:S10 RozdielZakladDane:F/#0.00"
                            " RozdielSumaDane:F/#0.00 SadzbaDane:I TovarCode:S50 DruhTovaru:S50"
                            " RozdielMnozstvo:F/#0.00 MernaJedn:S50 OpZaDa:S14 KodOpr:S10";
// CisloFaktPov is 17 wide here, against 10 in C.1.
const char* const kC2 = "ICDPH:S15 CisloFaktOpr:S10 CisloFaktPov:S17 RozdielZakladDane:F/#0.00"
                        " RozdielSumaDane:F/#0.00 SadzbaDane:I RozdielSumaOdpDane:F/#0.00 KodOpr:S10";
// As in C.1, the 2021 form adds OpZaDa just before KodOpr.
const char* const kC22021 = "ICDPH:S15 CisloFaktOpr:S10 CisloFaktPov:S17 RozdielZakladDane:F/#0.00"
                            " RozdielSumaDane:F/#0.00 SadzbaDane:I RozdielSumaOdpDane:F/#0.00 OpZaDa:S14"
                            " KodOpr:S10";
const char* const kD1 = "Obrat:F/#0.00 ZakladDaneZaklad:F/#0.00 SumaDaneZaklad:F/#0.00 ZakladDaneZnizena:F/#0.00"
                        " SumaDaneZnizena:F/#0.00 KodOpr:S10";
// The columns of D.1 without the leading Obrat.
const char* const kD2 = "ZakladDaneZaklad:F/#0.00 SumaDaneZaklad:F/#0.00 ZakladDaneZnizena:F/#0.00"
                        " SumaDaneZnizena:F/#0.00 KodOpr:S10";

// Ties a creator to the columns it must give. The method name is also part of the expected failure
// text, so it must match the creator called beside it.
struct CreatorCase {
    const char* method;
    Creator create;
    const char* columns;
    const char* kod; // the code sekciaColumns gives these columns for, or ""
};

// Codes C1 and C2 stand for the 2021 layouts; the creators of the older layouts carry an empty
// code, as do B.3 and the printed form, because no code leads to their columns.
const CreatorCase kCreators[] = {
    {"CreateAdsTableTbTableA1", CREATOR(CreateAdsTableTbTableA1), kA1, "A1"},
    {"CreateAdsTableTbTableA2", CREATOR(CreateAdsTableTbTableA2), kA2, "A2"},
    {"CreateAdsTableTbTableB1", CREATOR(CreateAdsTableTbTableB1), kB1, "B1"},
    {"CreateAdsTableTbTableB2", CREATOR(CreateAdsTableTbTableB2), kB2, "B2"},
    {"CreateAdsTableTbTableB3", CREATOR(CreateAdsTableTbTableB3), kB3, ""},
    {"CreateAdsTableTbTableB31", CREATOR(CreateAdsTableTbTableB31), kB3, "B31"},
    {"CreateAdsTableTbTableB32", CREATOR(CreateAdsTableTbTableB32), kB32, "B32"},
    {"CreateAdsTableTbTableC1", CREATOR(CreateAdsTableTbTableC1), kC1, ""},
    {"CreateAdsTableTbTableC12021", CREATOR(CreateAdsTableTbTableC12021), kC12021, "C1"},
    {"CreateAdsTableTbTableC2", CREATOR(CreateAdsTableTbTableC2), kC2, ""},
    {"CreateAdsTableTbTableC22021", CREATOR(CreateAdsTableTbTableC22021), kC22021, "C2"},
    {"CreateAdsTableTbTableD1", CREATOR(CreateAdsTableTbTableD1), kD1, "D1"},
    {"CreateAdsTableTbTableD2", CREATOR(CreateAdsTableTbTableD2), kD2, "D2"},
    {"CreateAdsTableTlacKvDanovepriznanie", CREATOR(CreateAdsTableTlacKvDanovepriznanie),
     "DIC:S10 CheckBoxDrPrRiad:L CheckBoxDrPrOprav:L CheckBoxDrPrDodatoc:L ZdanDtMes:S2 ZdanStvrtRok:S1"
     " ZdanDtRok:S4 Nazov:S37 Ulica:S37 Cislo:S8 Psc:S5 Obec:S31 Stat:S37 TelCislo:S15 Email:S50",
     ""},
};

// Three query rows with every column a section query gives; the third row's
// values are the ones the tests look for. Untyped columns keep each value as
// written (a text rate stays a text).
class KontrolnyVykazWorkTables : public ::testing::Test {
protected:
    // Fills src with three rows whose values grow with the row number, so a value in a result
    // tells which row it came from.
    void SetUp() override
    {
        conn().exec(QStringLiteral(
            "CREATE TEMP TABLE src (Ico, Cislo, DatumVystav, ZakladDane, SumaDPH, Sadzba, SadzbaDane, OdpDan, IcDph,"
            " CisloDokladu, Obrat, ZakladDaneZaklad, SumaDaneZaklad, ZakladDaneZnizena, SumaDaneZnizena)"));
        // Row 3 holds base 301.5, tax 60.75 and OdpDan 30.375. Columns that could be mixed up
        // differ on purpose: Sadzba is 20 and SadzbaDane 10. The fractions are exact in binary, so
        // multiplying them and turning them into text gives no stray digits.
        for (int i = 1; i <= 3; ++i)
            source({QStringLiteral("SK202000000%1").arg(i), QStringLiteral("F%1").arg(i),
                    QStringLiteral("2025-03-0%1").arg(i), 100.5 * i, 20.25 * i, 20, 10, 10.125 * i,
                    QStringLiteral("102030405%1").arg(i), QStringLiteral("P%1").arg(i), 1000.0 * i, 500.0 * i,
                    100.0 * i, 300.0 * i, 30.0 * i});
    }

    db::Connection& conn() { return year.conn(); }

    // Needs exactly fifteen values, in the order of the columns of src.
    void source(const QVariantList& row)
    {
        year.exec(QStringLiteral("INSERT INTO src VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), row);
    }

    // The rows of a table, each "Column=value ..." in column order; null as "null".
    QStringList rows(const WorkTable* t)
    {
        QStringList out;
        // Rowid order is the order of appending.
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName()))) {
            QStringList cells;
            // Goes by the table's own column list, because a QVariantMap is sorted by key and
            // would lose the column order. A null prints as "null" and an empty text as nothing
            // after the equals sign.
            for (const QString& c : t->columnNames())
                cells << c + QLatin1Char('=') + (r.value(c).isNull() ? QStringLiteral("null") : r.value(c).toString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    // A query over src stepped to its third row, as a section builder leaves it.
    std::unique_ptr<db::Query> onThirdRow(const QString& sql = QStringLiteral("SELECT * FROM src ORDER BY rowid"))
    {
        // Three steps leave the third of the three source rows current, with nothing behind it.
        auto q = std::make_unique<db::Query>(conn(), sql);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(q->next());
        return q;
    }

    // Must stay ahead of the form: the work tables owned by the form are then destroyed before the
    // database closes.
    testsupport::YearDb year;
    QObject form;
};

} // namespace

// Compares three views of each table: the columns the object holds, those the database reports,
// and those found by section code.
TEST_F(KontrolnyVykazWorkTables, CreatorsGiveTheirColumns)
{
    int n = 0;
    for (const CreatorCase& k : kCreators) {
        SCOPED_TRACE(k.method);
        // The tables stay with the form until the test ends, so each gets a number of its own.
        WorkTable* t = k.create(conn(), &form, QStringLiteral("#TempTbTable%1").arg(++n));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->parent(), &form);
        EXPECT_EQ(describe(t->columns()), QString::fromLatin1(k.columns));
        QStringList onConnection;
        // Read from the database and not from the object, so a table created with other columns
        // than the object claims would fail.
        for (const db::ColumnInfo& c : conn().columns(t->tableName(), QStringLiteral("temp")))
            onConnection << c.name;
        EXPECT_EQ(onConnection, t->columnNames());
        // An empty code begins with the terminating zero, which skips the lookup for creators
        // without one.
        if (*k.kod)
            EXPECT_EQ(describe(WorkTablesKontrolnyVykaz::sekciaColumns(QString::fromLatin1(k.kod))),
                      QString::fromLatin1(k.columns));
    }
    // B3 names a table that has a creator but no code, so the lookup gives an empty list and no
    // failure.
    EXPECT_TRUE(WorkTablesKontrolnyVykaz::sekciaColumns(QStringLiteral("B3")).isEmpty());
    EXPECT_TRUE(WorkTablesKontrolnyVykaz::sekciaColumns(QString()).isEmpty());
}

// A name still taken: the failure comes back with the trail, the class name
// running straight into the location; the object stays with its owner.
TEST_F(KontrolnyVykazWorkTables, CreatorFailureRaisesWithItsTrail)
{
    for (const CreatorCase& k : kCreators) {
        SCOPED_TRACE(k.method);
        const QString name = QStringLiteral("#TempBusy");
        // A new owner for each creator. Its end takes the table away, which frees the name
        // #TempBusy for the next case.
        QObject owner;
        // The first call must succeed; only the second finds the name taken.
        k.create(conn(), &owner, name);
        try {
            k.create(conn(), &owner, name);
            ADD_FAILURE() << "no failure";
        } catch (const platform::PlainException& e) {
            // The expected text ends in a space, and nothing separates the error class from the
            // location that follows it.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" - EDatabaseErrorCControlTempTable.") + QLatin1String(k.method)
                                             + QLatin1Char(' ')))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("already exists"))) << e.message().toStdString();
        }
        // The object of the failed call was already given to its owner, so two are found although
        // only one table exists.
        EXPECT_EQ(owner.findChildren<WorkTable*>().size(), 2);
    }
}

// Each filler maps the query's third row, the one the query stands on, and
// nothing before it. Text columns the bookkeeper enters come empty, number
// columns null; issue dates come as "dd.MM.yyyy".
TEST_F(KontrolnyVykazWorkTables, FillersMapTheRowsFromTheCurrentOneOn)
{
    // The part common to A.1, A.2, B.1 and B.2. ICDPH is read from the source column Ico, not from
    // IcDph, and the date 2025-03-03 is turned into 03.03.2025.
    const QString a = QStringLiteral("ICDPH=SK2020000003 CisloFakt=F3 DtVyst=03.03.2025 ZakladDane=301.5 ");
    // The expected rows also show which source column is read. B.2 takes its rate from SadzbaDane
    // (10), the others with a rate from Sadzba (20). The plain fillers of B.2 and B.3 repeat the
    // tax, 60.75, in OdpDan, while their 2025 forms read the source's own OdpDan, 30.375.
    const struct {
        const char* filler;
        Creator create;
        Filler fill;
        QString row;
    } cases[] = {
        {"A1", CREATOR(CreateAdsTableTbTableA1), FILLER(setAdsTableTbTableA1),
         a + "SumaDane=60.75 SadzbaDane=20 KodOpr="},
        {"A2", CREATOR(CreateAdsTableTbTableA2), FILLER(setAdsTableTbTableA2),
         a + "TovarCode= DruhTovaru= Mnozstvo=null MernaJedn= KodOpr="},
        {"B1", CREATOR(CreateAdsTableTbTableB1), FILLER(setAdsTableTbTableB1),
         a + "SumaDane=60.75 SadzbaDane=20 OdpDan=60.75 KodOpr="},
        {"B2", CREATOR(CreateAdsTableTbTableB2), FILLER(setAdsTableTbTableB2),
         a + "SumaDane=60.75 SadzbaDane=10 OdpDan=60.75 KodOpr="},
        {"B2 2025", CREATOR(CreateAdsTableTbTableB2), FILLER(setAdsTableTbTableB22025),
         a + "SumaDane=60.75 SadzbaDane=10 OdpDan=30.375 KodOpr="},
        {"B3", CREATOR(CreateAdsTableTbTableB3), FILLER(setAdsTableTbTableB3),
         "ZakladDane=301.5 SumaDane=60.75 OdpDan=60.75 KodOpr="},
        {"B31", CREATOR(CreateAdsTableTbTableB31), FILLER(setAdsTableTbTableB31),
         "ZakladDane=301.5 SumaDane=60.75 OdpDan=60.75 KodOpr="},
        {"B31 2025", CREATOR(CreateAdsTableTbTableB31), FILLER(setAdsTableTbTableB312025),
         "ZakladDane=301.5 SumaDane=60.75 OdpDan=30.375 KodOpr="},
        {"B32", CREATOR(CreateAdsTableTbTableB32), FILLER(setAdsTableTbTableB32),
         "IcDph=1020304053 ZakladDane=301.5 SumaDane=60.75 OdpDan=60.75 KodOpr="},
        {"B32 2025", CREATOR(CreateAdsTableTbTableB32), FILLER(setAdsTableTbTableB322025),
         "IcDph=1020304053 ZakladDane=301.5 SumaDane=60.75 OdpDan=30.375 KodOpr="},
        {"C1", CREATOR(CreateAdsTableTbTableC1), FILLER(setAdsTableTbTableC1),
         "ICDPH=SK2020000003 CisloFaktOpr=F3 CisloFaktPov=P3 RozdielZakladDane=301.5 RozdielSumaDane=60.75"
         " SadzbaDane=20 TovarCode= DruhTovaru= RozdielMnozstvo=null MernaJedn= KodOpr="},
        {"C1 2021", CREATOR(CreateAdsTableTbTableC12021), FILLER(setAdsTableTbTableC12021),
         "ICDPH=SK2020000003 CisloFaktOpr=F3 CisloFaktPov=P3 RozdielZakladDane=301.5 RozdielSumaDane=60.75"
         " SadzbaDane=20 TovarCode= DruhTovaru= RozdielMnozstvo=null MernaJedn= OpZaDa= KodOpr="},
        {"C2", CREATOR(CreateAdsTableTbTableC2), FILLER(setAdsTableTbTableC2),
         "ICDPH=SK2020000003 CisloFaktOpr=F3 CisloFaktPov=P3 RozdielZakladDane=301.5 RozdielSumaDane=60.75"
         " SadzbaDane=20 RozdielSumaOdpDane=60.75 KodOpr="},
        {"C2 2021", CREATOR(CreateAdsTableTbTableC22021), FILLER(setAdsTableTbTableC22021),
         "ICDPH=SK2020000003 CisloFaktOpr=F3 CisloFaktPov=P3 RozdielZakladDane=301.5 RozdielSumaDane=60.75"
         " SadzbaDane=20 RozdielSumaOdpDane=60.75 OpZaDa= KodOpr="},
        {"D1", CREATOR(CreateAdsTableTbTableD1), FILLER(setAdsTableTbTableD1),
         "Obrat=3000 ZakladDaneZaklad=1500 SumaDaneZaklad=300 ZakladDaneZnizena=900 SumaDaneZnizena=90 KodOpr="},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.filler);
        WorkTable* t = k.create(conn(), &form, QStringLiteral("#TempTbTable%1").arg(++n));
        // The filler must use the current row before it steps on. If it called next() first, it
        // would find the query at its end and write nothing.
        auto ds = onThirdRow();
        k.fill(*ds, t);
        // Comparing with a list of one row also proves that rows 1 and 2, already passed, were not
        // fetched again.
        EXPECT_EQ(rows(t), QStringList{k.row});
    }
}

// B.3.2's fillers hand each source row on as its row is written, in order,
// and write the same rows as without (KodOpr the same empty text).
TEST_F(KontrolnyVykazWorkTables, B32FillersHandEachRowOnAsItsRowIsWritten)
{
    using PoRiadkoch = std::function<void(db::Query&, WorkTable*, const WorkTablesKontrolnyVykaz::PoRiadku&)>;
    // Pairs the two-argument and the three-argument call of the same filler, so that their results
    // can be compared.
    const struct {
        const char* filler;
        Filler fill;
        PoRiadkoch fillPoRiadkoch;
    } cases[] = {
        {"B32", FILLER(setAdsTableTbTableB32),
         [](db::Query& ds, WorkTable* t, const WorkTablesKontrolnyVykaz::PoRiadku& p) {
             ctt().setAdsTableTbTableB32(ds, t, p);
         }},
        {"B32 2025", FILLER(setAdsTableTbTableB322025),
         [](db::Query& ds, WorkTable* t, const WorkTablesKontrolnyVykaz::PoRiadku& p) {
             ctt().setAdsTableTbTableB322025(ds, t, p);
         }},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.filler);
        // Two tables for each case, one filled without the callback and one with it; the counter
        // advances twice, giving #TempB32_1 and #TempB32_2, then 3 and 4.
        WorkTable* bez = ctt().CreateAdsTableTbTableB32(conn(), &form, QStringLiteral("#TempB32_%1").arg(++n));
        WorkTable* s = ctt().CreateAdsTableTbTableB32(conn(), &form, QStringLiteral("#TempB32_%1").arg(++n));
        db::Query q1(conn(), QStringLiteral("SELECT * FROM src ORDER BY rowid"));
        // Stands on the first row, so here all three source rows are copied.
        ASSERT_TRUE(q1.next());
        k.fill(q1, bez);
        // A second query is needed because the first filler has already run the other one to its
        // end.
        db::Query q2(conn(), QStringLiteral("SELECT * FROM src ORDER BY rowid"));
        ASSERT_TRUE(q2.next());
        QStringList videne;
        // Reads CisloDokladu, which the B.3.2 table does not have. The callback therefore gets the
        // source row and can use columns that are never written.
        k.fillPoRiadkoch(q2, s, [&](const SourceRow& riadok) { videne << riadok.text(QStringLiteral("CisloDokladu")); });
        EXPECT_EQ(videne, (QStringList{"P1", "P2", "P3"}));
        EXPECT_EQ(rows(s), rows(bez));
        // Checks the storage type too: each KodOpr must be a text of length 0. A null would make
        // the joined piece null, and group_concat would leave it out, giving fewer than three
        // entries.
        EXPECT_EQ(year.value(QStringLiteral("SELECT group_concat(typeof(KodOpr) || ':' || length(KodOpr)) FROM %1")
                                 .arg(s->sqlName()))
                      .toString(),
                  "text:0,text:0,text:0");
    }
}

// A query without a current row (an empty one) appends nothing; one row of
// nulls (B.3.1 and D.1 when nothing qualifies) gives one row of nulls.
TEST_F(KontrolnyVykazWorkTables, EmptyQueryGivesAnEmptyTableWithItsColumns)
{
    WorkTable* a1 = ctt().CreateAdsTableTbTableA1(conn(), &form, QStringLiteral("#TempTbTableA1"));
    db::Query empty(conn(), QStringLiteral("SELECT * FROM src WHERE 0"));
    // Leaves the query without a current row, the state in which a filler has to append nothing.
    EXPECT_FALSE(empty.next());
    ctt().setAdsTableTbTableA1(empty, a1);
    EXPECT_EQ(a1->rowCount(), 0);
    // The table itself still exists with the seven columns of A.1.
    EXPECT_EQ(conn().columns(a1->tableName(), QStringLiteral("temp")).size(), 7);

    WorkTable* d1 = ctt().CreateAdsTableTbTableD1(conn(), &form, QStringLiteral("#TempTbTableD1"));
    // An aggregate without matching rows returns one row of nulls; this query imitates it.
    db::Query nic(conn(), QStringLiteral("SELECT NULL AS Obrat, NULL AS ZakladDaneZaklad, NULL AS SumaDaneZaklad,"
                                         " NULL AS ZakladDaneZnizena, NULL AS SumaDaneZnizena"));
    ASSERT_TRUE(nic.next());
    ctt().setAdsTableTbTableD1(nic, d1);
    // The nulls stay null and are not turned into zeros, while KodOpr is still written as empty
    // text.
    EXPECT_EQ(rows(d1), QStringList{"Obrat=null ZakladDaneZaklad=null SumaDaneZaklad=null ZakladDaneZnizena=null"
                                    " SumaDaneZnizena=null KodOpr="});
}

// The rate is a whole number: 20 as a number or a text is 20; a rate with
// decimals fails the filler with its fixed text (B.3.2's with a trail).
TEST_F(KontrolnyVykazWorkTables, RateMustBeWholeAndFailuresCarryTheirLocation)
{
    // One table for both outcomes: the last field is either the stored rate or the whole text of
    // the exception.
    const struct {
        const char* what;
        // Stored with the type given here, because the columns of src have no type; number and
        // text versions of one rate really reach the filler as different values.
        QVariant sadzba;
        const char* result; // the rate stored, or the failure's message
    } cases[] = {
        {"number 20", 20, "20"},
        {"text 20", QStringLiteral("20"), "20"},
        {"stored as 20.0", 20.0, "20"},
        {"number 20.5", 20.5, "CControlTempTable.setAdsTableTbTableA1 "},
        {"text 20.5", QStringLiteral("20.5"), "CControlTempTable.setAdsTableTbTableA1 "},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Changes every row, so the third one, which the filler reads, is covered.
        year.exec(QStringLiteral("UPDATE src SET Sadzba = ?"), {k.sadzba});
        WorkTable* t = ctt().CreateAdsTableTbTableA1(conn(), &form, QStringLiteral("#TempRate%1").arg(++n));
        auto ds = onThirdRow();
        // Both outcomes are checked. If a rate of 20.5 were accepted, the stored rate would be
        // compared with the failure text and the test would fail.
        try {
            ctt().setAdsTableTbTableA1(*ds, t);
            EXPECT_EQ(year.value(QStringLiteral("SELECT SadzbaDane FROM %1").arg(t->sqlName())).toString(),
                      QString::fromLatin1(k.result));
        } catch (const platform::PlainException& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(k.result));
            // A rate that is refused leaves no half-written row behind.
            EXPECT_EQ(t->rowCount(), 0);
        }
    }

    // C.2 fails with its own fixed text; B.3.2 with the cause and its trail.
    year.exec(QStringLiteral("UPDATE src SET ZakladDane = 'veľa'"));
    // The table has the 2021 columns and the filler is the plain C.2 one; the failure text names
    // the filler that was called.
    WorkTable* c2 = ctt().CreateAdsTableTbTableC22021(conn(), &form, QStringLiteral("#TempC2"));
    auto ds = onThirdRow();
    try {
        ctt().setAdsTableTbTableC2(*ds, c2);
        ADD_FAILURE() << "no failure";
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.message(), "CControlTempTable.setAdsTableTbTableC2 ");
    }
    // Unlike C.2, these two keep the cause in the message, so the start and the end of the text
    // are checked separately.
    for (const auto& [method, fill] : {std::pair<const char*, Filler>{"setAdsTableTbTableB32", FILLER(setAdsTableTbTableB32)},
                                       {"setAdsTableTbTableB322025", FILLER(setAdsTableTbTableB322025)}}) {
        SCOPED_TRACE(method);
        // The method name becomes part of the table name, which keeps the two tables apart.
        WorkTable* b32 = ctt().CreateAdsTableTbTableB32(conn(), &form, QStringLiteral("#TempB32") + method);
        auto q = onThirdRow();
        try {
            fill(*q, b32);
            ADD_FAILURE() << "no failure";
        } catch (const platform::PlainException& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("'veľa' is not a valid floating point value")))
                << e.message().toStdString();
            // Here ">>" stands between the error class and the location, a separator that the
            // creators' failure text does not have.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" - EConvertError>>CControlTempTable.") + method
                                             + QLatin1Char(' ')))
                << e.message().toStdString();
        }
    }
    // No table: a database failure, reported the same way.
    EXPECT_THROW(ctt().setAdsTableTbTableD1(*ds, nullptr), platform::PlainException);
}

// ---- Renaming a work table ------------------------------------------------------------

TEST_F(KontrolnyVykazWorkTables, RenameTakesRowsAndIndexesAlong)
{
    // Built under a temporary name and given its final one by rename() below.
    WorkTable* t = ctt().CreateAdsTableTbTableA1(conn(), &form, QStringLiteral("#TempTbTableA1_nova"));
    t->appendRow({{QStringLiteral("CisloFakt"), QStringLiteral("F1")}});
    // The arguments are the index file, the tag and the indexed columns. The file name does not
    // contain the table's name, so it stays valid after the rename.
    t->addIndex(QStringLiteral("tester_adsqTbTableA1.adi"), QStringLiteral("CisloFakt"), {QStringLiteral("CisloFakt")});

    t->rename(QStringLiteral("#TempTbTableA1"));
    EXPECT_EQ(t->tableName(), "#TempTbTableA1");
    EXPECT_TRUE(t->exists());
    // The old name must be gone from the connection; a copy under the new name would leave it
    // behind.
    EXPECT_FALSE(conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempTbTableA1_nova")));
    EXPECT_EQ(t->rowCount(), 1);
    // The tag is found through the renamed object, so the index has moved together with the rows.
    EXPECT_EQ(t->indexTags(QStringLiteral("tester_adsqTbTableA1.adi")), QStringList{"CisloFakt"});

    // A name still taken: refused, the table keeps its name.
    ctt().CreateAdsTableTbTableA1(conn(), &form, QStringLiteral("#TempObsadena"));
    // Raises the database error itself, not the PlainException with a location that creators and
    // fillers give.
    EXPECT_THROW(t->rename(QStringLiteral("#TempObsadena")), db::Error);
    EXPECT_EQ(t->tableName(), "#TempTbTableA1");
    EXPECT_TRUE(t->exists());
    EXPECT_EQ(t->rowCount(), 1);
}

// The renamed table is dropped under its new name when its object goes; the
// object that held the new name before (its table dropped) leaves it alone,
// and a new table of the former name belongs to whoever made it.
TEST_F(KontrolnyVykazWorkTables, RenamedTableBelongsToTheObjectThatRenamedIt)
{
    // One column is enough, since this test is about names and ownership only.
    const QList<WorkColumn> cols{wcInteger(QStringLiteral("ID"))};
    // The old table can disappear in two ways: through its object, which then knows about it, or
    // through SQL behind the object's back. The outcome must be the same for both.
    for (const bool dropByObject : {true, false}) {
        SCOPED_TRACE(dropByObject ? "old dropped by its object" : "old dropped by SQL");
        // Held without a parent, so the test itself decides when each object is destroyed.
        auto stara = std::make_unique<WorkTable>(conn(), QStringLiteral("#TempSekcia"), cols);
        stara->create();
        auto nova = std::make_unique<WorkTable>(conn(), QStringLiteral("#TempSekcia_nova"), cols);
        nova->create();

        if (dropByObject)
            stara->drop();
        else
            conn().exec(QStringLiteral("DROP TABLE temp.\"#TempSekcia\""));
        // Possible only now that the name is free; from here on two objects carry the name
        // #TempSekcia, but only this one has a table.
        nova->rename(QStringLiteral("#TempSekcia"));
        // The old object goes while its former name is in use again; dropping by name alone would
        // take the renamed table with it.
        stara.reset();
        EXPECT_TRUE(nova->exists());

        // Takes the name that the renamed table has given up, to show that its former holder has
        // no more claim to it.
        auto dalsia = std::make_unique<WorkTable>(conn(), QStringLiteral("#TempSekcia_nova"), cols);
        dalsia->create();
        // Must drop #TempSekcia, the present name, and leave #TempSekcia_nova, the name the object
        // was created with, to the newer table.
        nova.reset();
        EXPECT_FALSE(conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempSekcia")));
        EXPECT_TRUE(dalsia->exists());
    }
}
