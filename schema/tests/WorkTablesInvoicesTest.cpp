/*
 * Checks the temporary work tables behind the invoice grids, editors and prints: their column
 * layouts, how database rows and text values are converted on the way in, and how failures are
 * reported. The usual path is to insert partners, invoices or items into a year database, create a
 * work table on the same connection, pass an open query to a CControlTempTable filler or updater,
 * and read the rows back as variant maps. Some of those methods show an error box and return while
 * others raise, so many tests hold a ui::ScriptedMessages and check its list as well as the rows.
 * The work table has to be created before it is filled.
 */
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"
#include "YearSchemaU.h"

#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

// GoogleTest finds these printers by argument-dependent lookup, so they stand in the global
// namespace beside the Qt types and not in the unnamed namespace below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// The type name is printed before the value, so a failed comparison shows a text "1" apart from an
// integer 1. Null is printed without a type.
static void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("null") : std::string(v.typeName()) + " " + v.toString().toStdString());
}

namespace {

// ---- helpers --------------------------------------------------------------------------

// "Name:S11", "Name:I", "Name:F", "Name:F2" ("#0.00"), "Name:F4" ("#0.0000"),
// "Name:L", "Name:S" (text without width).
QString describe(const WorkColumn& c)
{
    // The type letter comes first and a width or format follows only where there is one, so a
    // change of either shows up as a different word in the layout comparison.
    switch (c.type) {
    case ftString:
        return c.name + QStringLiteral(":S") + (c.width > 0 ? QString::number(c.width) : QString());
    case ftInteger:
        return c.name + QStringLiteral(":I");
    case ftFloat:
        // The two known formats shorten to 2 and 4. Any other format is appended as it stands, so
        // an unexpected one breaks the comparison visibly, and a column without a format gives the
        // bare "Name:F".
        return c.name + QStringLiteral(":F")
            + (c.displayFormat == QLatin1String("#0.00")     ? QStringLiteral("2")
                   : c.displayFormat == QLatin1String("#0.0000") ? QStringLiteral("4")
                                                                 : c.displayFormat);
    case ftBoolean:
        return c.name + QStringLiteral(":L");
    case ftDate:
        return c.name + QStringLiteral(":D");
    }
    // A type without a case above gives the name with no colon, which matches no entry of the
    // expected layouts.
    return c.name;
}

// The order of the columns is kept, so comparing the result with a split layout checks the order
// as well as the types.
QStringList describe(const QList<WorkColumn>& columns)
{
    QStringList out;
    for (const WorkColumn& c : columns)
        out << describe(c);
    return out;
}

QStringList split(const char* layout)
{
    // Empty parts are skipped, so the layouts can be joined from several literals with a space at
    // the end of each piece, or with doubled spaces, without producing empty names.
    return QString::fromUtf8(layout).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Binds named values if the statement has them and positional ones otherwise, never both. A
// statement without values goes through unbound.
db::Query openQuery(db::Connection& conn, const db::Statement& st)
{
    db::Query q(conn, st.sql);
    if (!st.named.isEmpty())
        q.bindAll(st.named);
    else if (!st.positional.isEmpty())
        q.bindAll(st.positional);
    return q;
}

// The creators, fillers and updaters are reached through this one shared instance; the tables they
// work on are passed in on each call.
CControlTempTable& ctt() { return CControlTempTable::instance(); }

// GoogleTest builds a new fixture object for each test, so the year database and the form start
// afresh and the fixed IDs and table names can be used again from test to test.
class InvoiceWorkTables : public ::testing::Test {
protected:
    db::Connection& conn() { return year.conn(); }

    // By default the rows come in rowid order, which for a freshly filled table is the order of
    // appending. Tests that update rows or compare by record pass "ID" instead.
    QList<QVariantMap> rows(const WorkTable* t, const QString& orderBy = QStringLiteral("rowid"))
    {
        return year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t->sqlName(), orderBy));
    }

    // orderBy goes into the statement as it is, so a caller can pass several columns or a
    // direction, such as "DatumVystav, ID" or "DatumVystavInt DESC".
    QVariantList column(const WorkTable* t, const QString& name, const QString& orderBy)
    {
        return year.column(db::Statement{QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t->sqlName(), orderBy)},
                           name);
    }

    void addPartner(int id, const QString& nazov)
    {
        // Partner 1 gets a null SupisneCislo and the others 12, which lets the invoice book test
        // see how a null integer comes through. Ico is derived from the ID: partner 1 gets
        // "30000001".
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, DicDph, Ulica, SupisneCislo, Psc, Obec,"
                                 " Iban, IsPlatDph) VALUES (?, ?, ?, '2020123456', 'SK2020123456', 'Hlavná', ?, "
                                 "'81101', 'Bratislava', 'SK3112000000198742637541', 1)"),
                  {id, nazov, QStringLiteral("%1").arg(30000000 + id), id == 1 ? QVariant() : QVariant(12)});
    }

    // An issued invoice of book 51; empty dates stay null.
    void addInvoice(int id, const QString& cislo, const QString& vystav, const QString& splat, double sum,
                    int partner, bool zalohova = false)
    {
        // An empty text becomes a null in the database, since the fillers are expected to handle a
        // missing date and not an empty one.
        auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        // sum is the total with 20 % VAT included: 120 is stored as 100 without VAT, 20 VAT and
        // 120 in all. One date, vystav, goes into all the date columns set here except DatumSplat.
        // DatumPrian is not listed and stays null, which the fill test relies on.
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                 " DatumDodania, DatVyhot, DatumSplat, DatumZauct, SumBezDph, SumaDph, SumSDph,"
                                 " VarSymb, KonsSymb, Popis, ObchPartn_FK, OldYear, Storno, Zalohova, Zahranicne,"
                                 " Nezdanitelna, SpecSymb, HoreText)"
                                 " VALUES (?, 51, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0308', ?, ?, 0, 0, ?, 0, 1, '', ?)"),
                  {id, cislo, orNull(vystav), orNull(vystav), orNull(vystav), orNull(vystav), orNull(splat),
                   orNull(vystav), sum / 1.2, sum - sum / 1.2, sum, cislo, QStringLiteral("Faktúra ") + cislo,
                   partner, zalohova ? 1 : 0, QStringLiteral("Fakturujeme Vám")});
    }

    // A bank entry paying issued invoice id (credit side).
    void addPayment(int entryId, int invoiceId, double amount, const QString& date, int cislo)
    {
        // Pr_FaktKnih and Pr_Fakt_FK tie the entry to the invoice, so 51 here has to stay equal to
        // the DennikCislo that addInvoice writes. The 3 in Dennik_FK comes back as the text "3" in
        // the work table.
        year.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, FaktKnih, Fakt_FK,"
                                 " Pr_FaktKnih, Pr_Fakt_FK, CezKniha) VALUES (?, 3, ?, ?, ?, 0, 0, 51, ?, 3)"),
                  {entryId, cislo, date, amount, invoiceId});
    }

    // Without arguments the query covers the whole book. The update test passes one invoice ID and
    // false to get the record for the in-place update. The filter keeps only rows with Zalohova =
    // False, so an invoice added with zalohova set would not appear.
    db::Query issuedBook(const QString& lastId = {}, bool insertEdit = true)
    {
        return openQuery(conn(), CSQLCommand::instance().getTbKnihaFakturByFakturDobropVystav(
                                     QStringLiteral("51"), lastId, QStringLiteral("(OldYear=True or OldYear=False)"),
                                     QStringLiteral("( Zalohova = False)"), insertEdit));
    }

    // The order of these two members matters: members are destroyed in reverse, so the form goes
    // first and deletes the work tables parented to it while the connection in year is still
    // there.
    testsupport::YearDb year;
    QObject form;
};

// ---- column lists ---------------------------------------------------------------------------

struct ColumnCase {
    // The same name serves as the key for reading the table's columns from the connection, so it
    // must equal the name used inside create.
    const char* table;
    // A std::function hides the differing argument lists of the creators, such as the extra flag
    // of the item tables, so that one loop can run them all.
    std::function<WorkTable*(db::Connection&, QObject*)> create;
    // The expected columns in the notation of describe(), in table order and separated by spaces.
    const char* layout;
};

// Dates are ten-character texts for display, and each has an integer twin near the end for
// sorting; the twin of Datum is UhradaDatum. The total is doubled the other way round: SumSDph is
// text and SumSDphFloat the number, while Uhrada is the number and UhradaStr the text.
const char* const kKnihaFaktur =
    "SelectZoznam:L ID:I DennikCislo:I Cislo:S11 DatumZaknihovania:S10 DatumPrian:S10 DatumVystav:S10 "
    "DatumDodania:S10 DatVyhot:S10 DatumSplat:S10 DatumZauct:S10 SumBezDph:F2 SumaDph:F2 SumSDph:S15 Uhrada:F2 "
    "Datum:S10 UctCislo:S10 Dennik_FK:S2 VarSymb:S10 CisloDokladu:S50 KonsSymb:S4 CisloObjednavky:S10 Popis:S200 "
    "Storno:L Zalohova:L Zahranicne:L Nezdanitelna:L DodaciListCislo:S10 FormaUhrady:S50 HoreText:S300 "
    "DoleText:S300 VystavilPriezviskoMeno:S50 VystavilTelefon:S22 OldYear:L ObchPartn_FK:I Nazov:S200 Ico:S15 "
    "Dic:S15 Account:S26 Code:S4 Bic:S11 Iban:S34 DicDph:S17 Zastupca:S200 Ulica:S200 OrientacneCislo:S12 "
    "SupisneCislo:I Psc:S6 Obec:S200 SpecSymb:S10 SumSDphFloat:F2 UhradaStr:S15 UhradaDatum:I "
    "DatumZaknihovaniaInt:I DatumPrianInt:I DatumVystavInt:I DatumDodaniaInt:I DatVyhotInt:I DatumSplatInt:I "
    "DatumZauctInt:I";

// Items and the breakdown are saved back to memo and number columns: their
// texts carry no width.
const char* const kJednotky = "ID:I FakturaID_FK:I NazovPolozky:S Mnozstvo:F2 JednotkovaCena:F4 SadzbaDPH:F "
                              "SumaDPH:F CenaBezDPH:F4 SpoluDPH:F4 DanTyp:S PrenesDanPov:L Insert:L";
// ZakladDane and SumaDPH are texts here although they hold amounts, while the rate SadzdbaDane is
// a number. The fill tests below expect "12.5" and 20.0 accordingly.
const char* const kRozpisDph = "ID:I TableID:I TableInID:I Popis:S ZakladDane:S SadzdbaDane:F SumaDPH:S "
                               "SadzbaDPHID:I DanTyp:S PrenesDanPov:L OdpDan:L";

TEST_F(InvoiceWorkTables, ColumnListsOfEachTable)
{
    // Creators report a failure in a box and still return an object, so a pointer that is not null
    // proves little. The check for an empty message list at the end of the test closes that gap.
    ui::ScriptedMessages scripted;
    const ColumnCase cases[] = {
        {"#TempViewDataKnihaFaktur",
         [](db::Connection& c, QObject* o) { return ctt().CreateAdsTableKnihaFaktur(c, o, "#TempViewDataKnihaFaktur"); },
         kKnihaFaktur},
        {"#TempJednotkyPreRozpisPovod",
         [](db::Connection& c, QObject* o) {
             // With false the table lacks Druh and PovrchUpr, which gives the shorter layout
             // shared with kJednotky.
             return ctt().CreateAdsTableJednotkyPreRozpis(c, o, "#TempJednotkyPreRozpisPovod", false);
         },
         kJednotky},
        {"#TempViewDataJednotkyPreRozpis",
         [](db::Connection& c, QObject* o) {
             // With true the two extra text columns Druh and PovrchUpr are added at the end, after
             // Insert.
             return ctt().CreateAdsTableJednotkyPreRozpis(c, o, "#TempViewDataJednotkyPreRozpis", true);
         },
         "ID:I FakturaID_FK:I NazovPolozky:S Mnozstvo:F2 JednotkovaCena:F4 SadzbaDPH:F SumaDPH:F CenaBezDPH:F4 "
         "SpoluDPH:F4 DanTyp:S PrenesDanPov:L Insert:L Druh:S PovrchUpr:S"},
        {"#TempZoznamRozpisDPHPovodAdsTableName",
         [](db::Connection& c, QObject* o) {
             return ctt().CreateAdsZoznamRozpisDPH(c, o, "#TempZoznamRozpisDPHPovodAdsTableName");
         },
         kRozpisDph},
        {"#TemQrCodAdoTabNam",
         [](db::Connection& c, QObject* o) { return ctt().CreAdsTabQrCod(c, o, "#TemQrCodAdoTabNam"); },
         "DenCisId:S15 QrCod:S600 Name1:S50 Name2:S50"},
    };
    for (const ColumnCase& k : cases) {
        SCOPED_TRACE(k.table);
        WorkTable* t = k.create(conn(), &form);
        // A null table ends the test here, since the lines below go through the pointer.
        ASSERT_NE(t, nullptr);
        // The form is the owner, so the table object lives no longer than the form it was made
        // for.
        EXPECT_EQ(t->parent(), &form);
        EXPECT_EQ(describe(t->columns()), split(k.layout));
        // The table on the connection has the same columns in the same order.
        QStringList onDisk;
        // Work tables live in the temporary schema of the connection, so their columns are asked
        // for there.
        for (const db::ColumnInfo& c : conn().columns(k.table, QStringLiteral("temp")))
            onDisk << c.name;
        EXPECT_EQ(onDisk, t->columnNames());
    }
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// Every text column that is saved back to the database is at least as wide
// as its column there: a memo or a number has no width, so neither has the
// work-table column.
TEST_F(InvoiceWorkTables, WrittenBackTablesAreNeverNarrowerThanTheDatabase)
{
    // The column lists come straight from the static functions, so no table has to be created for
    // this part.
    const struct {
        const char* dbTable;
        QList<WorkColumn> columns;
    } cases[] = {
        {"tbJednotkyPreRozpis", WorkTablesInvoices::jednotkyPreRozpisColumns(true)},
        {"tbRozpisDPH", WorkTablesInvoices::zoznamRozpisDPHColumns()},
    };
    for (const auto& k : cases) {
        // The definition comes from the schema description of the year database, so a column
        // widened there is compared at its new width without a change here.
        const TableDef* def = yearschema::tableDef(QString::fromLatin1(k.dbTable));
        ASSERT_NE(def, nullptr) << k.dbTable;
        int compared = 0;
        for (const WorkColumn& c : k.columns) {
            const ColumnDef* dbc = def->column(c.name);
            // Only text columns are compared. The computed number SpoluDPH and the Boolean Insert
            // are passed over before the null check below, so they need no counterpart in the
            // database table.
            if (c.type != ftString || c.name == QLatin1String("Insert"))
                continue;
            ASSERT_NE(dbc, nullptr) << k.dbTable << "." << c.name.toStdString();
            // Counts the columns really compared, so that the test cannot pass by skipping
            // everything. Each of the two lists has four text columns at present, which clears the
            // minimum of three.
            ++compared;
            SCOPED_TRACE(QStringLiteral("%1.%2").arg(QString::fromLatin1(k.dbTable), c.name).toStdString());
            // Width 0 means text without a limit, so it is accepted for any database column. Where
            // the database column is not plain text, a limit of any size is refused, because
            // nothing there says how long the value may get.
            if (dbc->kind == ColumnKind::Text)
                EXPECT_TRUE(c.width == 0 || c.width >= dbc->width);
            else
                EXPECT_EQ(c.width, 0);
        }
        EXPECT_GE(compared, 3);
    }

    // A long item name and description come through the work table whole.
    const QString name = QStringLiteral("Oprava strechy – výmena krytiny, žľabov a zvodov; ").repeated(4);
    // The name is a 50-character phrase repeated four times, 200 characters that end in a space,
    // so both cutting and trimming would be noticed. The lengths 45 and 33 do the same for Druh
    // and PovrchUpr.
    year.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, DanTyp, Druh,"
                             " PovrchUpr) VALUES (1, 7, ?, 1, 'A1Z', ?, ?)"),
              {name, QStringLiteral("d").repeated(45), QStringLiteral("p").repeated(33)});
    WorkTable* t = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, "#TempViewDataJednotkyPreRozpis", true);
    db::Query ds(conn(), QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE FakturaID_FK = 7"));
    // The flag passed to the filler has to agree with the one the table was created with, or the
    // filler asks for columns that are not there.
    ctt().setAdsTableJednotkyPreRozpis2(ds, true, t);
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["NazovPolozky"].toString(), name);
    EXPECT_EQ(r[0]["Druh"].toString().size(), 45);
    EXPECT_EQ(r[0]["PovrchUpr"].toString().size(), 33);

    WorkTable* v = ctt().CreateAdsZoznamRozpisDPH(conn(), &form, "#TempZoznamRozpisDPH");
    const QString popis = QStringLiteral("Základ dane – znížená sadzba pre stavebné práce");
    // The argument order is not the column order: Popis comes second, before TableID and
    // TableInID. The amounts are long negative numbers that agree with each other, as 20 % of
    // -123456789.25 is -24691357.85, and both must return digit for digit.
    ctt().setAdsTableZoznamRozpisDPH3("1", popis, "51", "7", "-123456789.25", "20", "-24691357.85", "2", "A1Z",
                                      "False", "True", v);
    const QList<QVariantMap> rv = rows(v);
    ASSERT_EQ(rv.size(), 1);
    EXPECT_EQ(rv[0]["Popis"].toString(), popis);
    EXPECT_EQ(rv[0]["ZakladDane"].toString(), "-123456789.25");
    EXPECT_EQ(rv[0]["SumaDPH"].toString(), "-24691357.85");
}

// ---- invoice book ---------------------------------------------------------------------------

TEST_F(InvoiceWorkTables, InvoiceBookFillConvertsDatesAmountsAndNulls)
{
    ui::ScriptedMessages scripted;
    addPartner(1, QStringLiteral("Stavby Žilina s.r.o."));
    // Invoice 10 has all it needs, while invoice 11 has no dates and gets no payment, so each
    // conversion is seen with a value and with a null.
    addInvoice(10, "2024001", "2024-03-05", "2024-04-04", 1234.5, 1);
    addInvoice(11, "2024002", "", "", 120, 1);
    // Two payments for one invoice: the amounts add up to 1000 + 34.5 = 1034.5, and the later one
    // of 2 April supplies Datum and UctCislo, hence "21" and not "17".
    addPayment(500, 10, 1000, "2024-03-20", 17);
    addPayment(501, 10, 34.5, "2024-04-02", 21);

    WorkTable* t = ctt().CreateAdsTableKnihaFaktur(conn(), &form, CGlobalVar::instance().getTempKnihaFakturAdsTableName());
    db::Query ds = issuedBook();
    ctt().setAdsTableKnihaFaktur(ds, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();

    // Ordering by ID puts invoice 10 in r[0] and invoice 11 in r[1], which the paid and unpaid
    // values below depend on.
    const QList<QVariantMap> r = rows(t, QStringLiteral("ID"));
    ASSERT_EQ(r.size(), 2);
    struct Expect {
        const char* column;
        QVariant paid, unpaid;
    };
    // A null turns into an empty text in a text column but stays null in a number column, so a
    // missing date gives "" in DatumVystav and null in DatumVystavInt. The two total texts differ
    // in form: SumSDph has two fixed decimals, "1234.50", while UhradaStr is the plain "1034.5".
    const Expect cases[] = {
        {"SelectZoznam", QVariant(), QVariant()}, // not filled
        {"ID", 10LL, 11LL},
        {"DennikCislo", 51LL, 51LL},
        {"Cislo", "2024001", "2024002"},
        {"DatumVystav", "05.03.2024", ""},
        {"DatumPrian", "", ""},
        {"DatumSplat", "04.04.2024", ""},
        {"DatumVystavInt", 20240305LL, QVariant()},
        {"DatumSplatInt", 20240404LL, QVariant()},
        {"DatumPrianInt", QVariant(), QVariant()},
        {"SumSDph", "1234.50", "120.00"}, // shown "#0.00"
        {"SumSDphFloat", 1234.5, 120.0},
        {"Uhrada", 1034.5, QVariant()}, // no payment: null, not 0
        {"UhradaStr", "1034.5", ""},
        {"Datum", "02.04.2024", ""}, // the latest payment
        {"UhradaDatum", 20240402LL, QVariant()},
        {"UctCislo", "21", ""},
        {"Dennik_FK", "3", ""},
        {"KonsSymb", "0308", "0308"},
        {"Storno", 0LL, 0LL},
        {"Nezdanitelna", 1LL, 1LL},
        {"Zalohova", 0LL, 0LL},
        {"ObchPartn_FK", 1LL, 1LL},
        {"Nazov", "Stavby Žilina s.r.o.", "Stavby Žilina s.r.o."},
        {"SupisneCislo", QVariant(), QVariant()}, // no land-register number
        {"Psc", "81101", "81101"},
        {"Bic", "", ""},
        {"HoreText", "Fakturujeme Vám", "Fakturujeme Vám"},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(r[0][e.column], e.paid);
        EXPECT_EQ(r[1][e.column], e.unpaid);
    }
}

// The invoice properties form passes a query of its own that returns the
// empty text for the payment columns.
TEST_F(InvoiceWorkTables, InvoicePropertiesQueryWithEmptyPaymentTexts)
{
    ui::ScriptedMessages scripted;
    addPartner(1, QStringLiteral("Odberateľ a.s."));
    addInvoice(10, "2024001", "2024-03-05", "2024-04-04", 100, 1);
    // This table has a name of its own but comes from the same creator as the invoice book, so the
    // same filler can serve both.
    WorkTable* t = ctt().CreateAdsTableKnihaFaktur(
        conn(), &form, CGlobalVar::instance().getTempFaktVlastnostFakturaAdsTableName());
    // The first of equal column names counts, so the empty texts come first.
    db::Query ds(conn(), QStringLiteral("SELECT '' AS Uhrada, '' AS UctCislo, '' AS Dennik_FK, '' AS Datum, kf.*, op.*"
                                        " FROM tbKnihFaktur kf JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
                                        " WHERE kf.ID = 10"));
    ctt().setAdsTableKnihaFaktur(ds, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 1);
    // An empty text meant for a number column has to end as null; it must neither become 0 nor
    // raise a conversion error as a text like "x" does.
    EXPECT_EQ(r[0]["Uhrada"], QVariant());
    EXPECT_EQ(r[0]["UhradaStr"], "");
    EXPECT_EQ(r[0]["Datum"], "");
    EXPECT_EQ(r[0]["UhradaDatum"], QVariant());
    EXPECT_EQ(r[0]["DatumVystavInt"], 20240305LL);
}

// The dates are texts "dd.MM.yyyy", which sort by day first; the grids sort
// by the yyyymmdd twins, which keep the order of time across months and years.
TEST_F(InvoiceWorkTables, InvoiceBookSortsByDateInTimeOrder)
{
    addPartner(1, QStringLiteral("P"));
    // The dates cross a month and a year boundary, one invoice has none, and the due dates run in
    // a different order from the issue dates, so sorting by the wrong column gives a different
    // list of IDs.
    addInvoice(1, "1", "2024-02-15", "2024-01-10", 10, 1);
    addInvoice(2, "2", "2023-12-31", "2025-01-01", 10, 1);
    addInvoice(3, "3", "", "", 10, 1);
    addInvoice(4, "4", "2024-01-05", "2024-12-31", 10, 1);
    addInvoice(5, "5", "2024-01-31", "2024-02-01", 10, 1);
    WorkTable* t = ctt().CreateAdsTableKnihaFaktur(conn(), &form, "#TempViewDataKnihaFaktur");
    db::Query ds = issuedBook();
    ctt().setAdsTableKnihaFaktur(ds, t);

    const QString indexFile = QStringLiteral("user_adsqKnihaFaktur.adi");
    const struct {
        const char* sortColumn;
        QVariantList ids;
    } cases[] = {
        {"DatumVystavInt", {3LL, 2LL, 4LL, 5LL, 1LL}}, // no date first, as the null sorts
        {"DatumSplatInt", {3LL, 1LL, 5LL, 4LL, 2LL}},
        {"DatumVystavInt DESC", {1LL, 5LL, 4LL, 2LL, 3LL}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sortColumn);
        // Takes the bare column from an entry such as "DatumVystavInt DESC". The index is made on
        // the column alone and the direction is left to the query.
        const QString col = QString::fromLatin1(k.sortColumn).section(QLatin1Char(' '), 0, 0);
        // The third case asks for the DatumVystavInt tag that the first case has already made in
        // the same index file, so the call must bear being repeated.
        t->addIndex(indexFile, col, {col});
        EXPECT_EQ(column(t, QStringLiteral("ID"), QString::fromLatin1(k.sortColumn)), k.ids);
    }
    // The text column alone sorts by day and puts 31.12.2023 last.
    EXPECT_EQ(column(t, QStringLiteral("ID"), QStringLiteral("DatumVystav, ID")),
              (QVariantList{3LL, 4LL, 1LL, 5LL, 2LL}));
}

// Partner names compare in the Slovak order (ch after h, č after c), letter
// case left aside.
TEST_F(InvoiceWorkTables, InvoiceBookSortsPartnerNamesInSlovakOrder)
{
    const QStringList names{QStringLiteral("Zeta"), QStringLiteral("chata"), QStringLiteral("Čerešňa"),
                            QStringLiteral("ABD"),  QStringLiteral("hora"),  QStringLiteral("cukor"),
                            QStringLiteral("abc")};
    // The names go in unsorted and each gets its own partner and invoice, so the order of
    // insertion cannot pass for the sorted one.
    for (int i = 0; i < names.size(); ++i) {
        addPartner(i + 1, names[i]);
        addInvoice(i + 1, QString::number(i + 1), "2024-01-01", "", 1, i + 1);
    }
    WorkTable* t = ctt().CreateAdsTableKnihaFaktur(conn(), &form, "#TempViewDataKnihaFaktur");
    db::Query ds = issuedBook();
    ctt().setAdsTableKnihaFaktur(ds, t);
    QStringList sorted;
    // The query names no collation, so the Slovak order has to come with the work table column or
    // its connection.
    for (const QVariant& v : column(t, QStringLiteral("Nazov"), QStringLiteral("Nazov")))
        sorted << v.toString();
    // A comparison by character code would fail in three places: "ABD" would come before "abc",
    // "chata" before "cukor", and "Čerešňa" after "Zeta".
    EXPECT_EQ(sorted, (QStringList{"abc", "ABD", "cukor", "Čerešňa", "hora", "chata", "Zeta"}));
}

TEST_F(InvoiceWorkTables, InvoiceBookUpdateInPlaceKeepsTheTick)
{
    ui::ScriptedMessages scripted;
    addPartner(1, QStringLiteral("Prvý"));
    addPartner(2, QStringLiteral("Druhý"));
    addInvoice(10, "2024001", "2024-03-05", "2024-04-04", 100, 1);
    addInvoice(11, "2024002", "2024-03-06", "2024-04-05", 200, 1);
    WorkTable* t = ctt().CreateAdsTableKnihaFaktur(conn(), &form, "#TempViewDataKnihaFaktur");
    db::Query all = issuedBook();
    ctt().setAdsTableKnihaFaktur(all, t);
    // The fill leaves SelectZoznam null, so the ticks are set here by hand in both rows, to be
    // looked for after the update.
    year.exec(QStringLiteral("UPDATE %1 SET SelectZoznam = 1").arg(t->sqlName()));

    // The user edits invoice 11: new number, partner, due date and total.
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET Cislo = '2024099', ObchPartn_FK = 2, DatumSplat = '2024-05-31',"
                             " SumSDph = 250.75 WHERE ID = 11"));
    // Invoice 11 had no payment at the first fill, so the update has to turn Uhrada from null into
    // 50 and fill UhradaDatum along with it.
    addPayment(600, 11, 50, "2024-04-01", 5);
    // The query is opened after the changes above, so it returns the new state of the invoice,
    // joined with its new partner.
    db::Query one = issuedBook(QStringLiteral("11"), false);
    ctt().updateAdsTableKnihaFaktur(one, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();

    const QList<QVariantMap> r = rows(t, QStringLiteral("ID"));
    // The count stays at two: the updater must write into the row that has the ID of the record
    // and not append another.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1]["Cislo"], "2024099");
    EXPECT_EQ(r[1]["Nazov"], "Druhý");
    EXPECT_EQ(r[1]["DatumSplat"], "31.05.2024");
    // The integer twin has to change together with the text, otherwise the row would show the new
    // date and still sort by the old one.
    EXPECT_EQ(r[1]["DatumSplatInt"], 20240531LL);
    EXPECT_EQ(r[1]["SumSDphFloat"], 250.75);
    EXPECT_EQ(r[1]["Uhrada"], 50.0);
    EXPECT_EQ(r[1]["UhradaDatum"], 20240401LL);
    EXPECT_EQ(r[1]["SelectZoznam"], 1LL); // the tick stays
    // The other row is untouched.
    EXPECT_EQ(r[0]["Cislo"], "2024001");
    EXPECT_EQ(r[0]["Nazov"], "Prvý");
    EXPECT_EQ(r[0]["SelectZoznam"], 1LL);
}

// ---- invoice items ----------------------------------------------------------------------------

TEST_F(InvoiceWorkTables, ItemsFillComputeTotalAndMarkLoadedLines)
{
    ui::ScriptedMessages scripted;
    year.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                             " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov, Druh, PovrchUpr)"
                             " VALUES (1, 7, 'Skrutka M8', 2.5, 40, 20, 20, 100, 'A1Z', 0, 'spojovací', 'zinok'),"
                             " (2, 7, 'Práca', 1, 100, NULL, NULL, 100, NULL, 1, NULL, NULL),"
                             " (3, 8, 'Iná faktúra', 1, 1, 20, 0.2, 1, 'A1Z', 0, NULL, NULL)"));
    // The same checks run with and without the extra columns, since the flag changes both the
    // table and what the filler writes.
    const struct {
        bool canAddDatas;
        const char* name;
    } cases[] = {{false, "#TempJednotkyPreRozpisPovod"}, {true, "#TempJednotkyPreRozpisPovod2"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WorkTable* t = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, k.name, k.canAddDatas);
        db::Query ds(conn(), QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE FakturaID_FK = 7 ORDER BY ID"));
        ctt().setAdsTableJednotkyPreRozpis(ds, k.canAddDatas, t);
        ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
        const QList<QVariantMap> r = rows(t);
        ASSERT_EQ(r.size(), 2);
        // SpoluDPH is not read from the database but computed as CenaBezDPH plus SumaDPH: 100 + 20
        // = 120.
        EXPECT_EQ(r[0]["SpoluDPH"], 120.0);
        EXPECT_EQ(r[1]["SpoluDPH"], 100.0); // an empty VAT counts as 0
        // The null VAT counts as 0 only in the sum. The column itself stays null, so an unset VAT
        // can still be told from a VAT of zero.
        EXPECT_EQ(r[1]["SumaDPH"], QVariant());
        EXPECT_EQ(r[1]["DanTyp"], "");
        EXPECT_EQ(r[0]["Mnozstvo"], 2.5);
        // Insert is 0 for lines that came from the database. Lines added as empty rows carry 1, as
        // the tests below show.
        EXPECT_EQ(r[0]["Insert"], 0LL);
        EXPECT_EQ(r[1]["Insert"], 0LL);
        EXPECT_EQ(r[0]["PrenesDanPov"], 0LL);
        EXPECT_EQ(r[1]["PrenesDanPov"], 1LL);
        // The row map holds just the columns the table has, so a missing key shows that the column
        // was never created.
        EXPECT_EQ(r[0].contains("Druh"), k.canAddDatas);
        if (k.canAddDatas) {
            EXPECT_EQ(r[0]["Druh"], "spojovací");
            EXPECT_EQ(r[1]["PovrchUpr"], "");
        }
    }
}

TEST_F(InvoiceWorkTables, ItemsRowsFromValuesAndEmptyRows)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, "#TempViewDataJednotkyPreRozpis", true);
    // The arguments follow the columns up to DanTyp, then Druh and PovrchUpr, and only after them
    // PrenesDanPov as the text "True" or "False". All values are texts; the total is worked out
    // inside as 4.5 + 0.9 = 5.4.
    EXPECT_EQ(ctt().setAdsTableJednotkyPreRozpis3("1", "7", "Skrutka", "3", "1.5", "20", "0.9", "4.5", "A1Z", "kov",
                                                  "zinok", "False", true, t),
              t);
    // Empty texts for the rate and the VAT are stored as null, and the total is then the price
    // alone, 10.
    EXPECT_EQ(ctt().setAdsTableJednotkyPreRozpis3("2", "7", "Bez DPH", "1", "10", "", "", "10", "", "", "", "True",
                                                  true, t),
              t);
    // The two ways of adding an empty row differ in their result: this one hands the table back,
    // the other returns nothing. Their rows must come out alike, which the loop below checks.
    EXPECT_EQ(ctt().setAdsTableJednotkyPreRozpisEmthyRow2("3", "7", true, t), t);
    ctt().setAdsTableJednotkyPreRozpisEmthyRow("4", "7", true, t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();

    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0]["SpoluDPH"], 5.4);
    EXPECT_EQ(r[0]["Insert"], 0LL);
    EXPECT_EQ(r[0]["Druh"], "kov");
    EXPECT_EQ(r[1]["SpoluDPH"], 10.0);
    EXPECT_EQ(r[1]["SadzbaDPH"], QVariant());
    EXPECT_EQ(r[1]["PrenesDanPov"], 1LL);
    // These are positions in the list, not IDs: the rows at 2 and 3 have the IDs 3 and 4, hence i
    // + 1.
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i]["ID"], qlonglong(i + 1));
        EXPECT_EQ(r[i]["FakturaID_FK"], 7LL);
        EXPECT_EQ(r[i]["Insert"], 1LL);
        // An empty row keeps its numbers and PrenesDanPov null, so that nothing looks as if the
        // user had entered a zero.
        for (const char* c : {"Mnozstvo", "JednotkovaCena", "SadzbaDPH", "SumaDPH", "CenaBezDPH", "SpoluDPH",
                              "PrenesDanPov"})
            EXPECT_EQ(r[i][c], QVariant()) << c;
        EXPECT_EQ(r[i]["NazovPolozky"], "");
        EXPECT_EQ(r[i]["Druh"], "");
    }

    // An amount that is no number: the error box, and no row.
    ctt().setAdsTableJednotkyPreRozpis3("5", "7", "Zlá", "1", "x", "", "", "1,5", "", "", "", "", true, t);
    // This method catches the conversion error itself and shows it, unlike
    // setAdsTableZoznamRozpisDPH3, which raises in the same situation.
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_TRUE(scripted.shown()[0].text.startsWith("CControlTempTable.setAdsTableJednotkyPreRozpis3>> EConvertError - "))
        << scripted.shown()[0].text.toStdString();
    // The failed row must be gone entirely; a half-filled fifth row would show in the editor.
    EXPECT_EQ(t->rowCount(), 4);
}

TEST_F(InvoiceWorkTables, ItemsUpdateInPlaceKeepsTheInsertMark)
{
    ui::ScriptedMessages scripted;
    WorkTable* t = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, "#TempViewDataJednotkyPreRozpis", false);
    // An empty row carries Insert = 1, which is the mark that has to survive the two updates
    // below.
    ctt().setAdsTableJednotkyPreRozpisEmthyRow2("1", "7", false, t);
    ctt().setAdsTableJednotkyPreRozpis3("2", "7", "Druhá", "1", "5", "20", "1", "5", "A1Z", "", "", "False", false, t);
    // The saved record has the same ID 1 as the empty row, and this is how the updater matches the
    // two.
    year.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                             " JednotkovaCena, SadzbaDPH, SumaDPH, CenaBezDPH, DanTyp, PrenesDanPov)"
                             " VALUES (1, 7, 'Uložená', 2, 50, 20, 20, 100, 'A1Z', 1)"));
    db::Query ds(conn(), QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE ID = 1"));
    ctt().updateAdsTableJednotkyPreRozpis(ds, false, t);
    db::Query ds2(conn(), QStringLiteral("SELECT * FROM tbJednotkyPreRozpis WHERE ID = 1"));
    // Runs the second updater over the row just updated: it differs in returning the table, and
    // repeating the update must change nothing more.
    EXPECT_EQ(ctt().updateAdsTableJednotkyPreRozpis2(ds2, false, t), t);
    ASSERT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();

    const QList<QVariantMap> r = rows(t);
    // Neither updater may append, so the two rows from the start are all there is.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["NazovPolozky"], "Uložená");
    EXPECT_EQ(r[0]["SpoluDPH"], 120.0);
    EXPECT_EQ(r[0]["PrenesDanPov"], 1LL);
    EXPECT_EQ(r[0]["Insert"], 1LL); // still a line added in the editor
    EXPECT_EQ(r[1]["NazovPolozky"], "Druhá");
}

// A table made without the special customer's columns refuses a filler that
// asks for them (error box), and a filler without them leaves them alone.
TEST_F(InvoiceWorkTables, ItemsExtraColumnsFollowTheSwitch)
{
    ui::ScriptedMessages scripted;
    year.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Druh)"
                             " VALUES (1, 7, 'A', 'kov')"));
    WorkTable* narrow = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, "#TempJednotkyPreRozpisPovod", false);
    db::Query ds(conn(), QStringLiteral("SELECT * FROM tbJednotkyPreRozpis"));
    // The filler is told to write Druh into a table created without it. The failure comes as a box
    // from the filler and no row may remain.
    ctt().setAdsTableJednotkyPreRozpis(ds, true, narrow);
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_TRUE(scripted.shown()[0].text.startsWith("CControlTempTable.setAdsTableJednotkyPreRozpis>> EDatabaseError - "));
    EXPECT_EQ(narrow->rowCount(), 0);

    WorkTable* wide = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, "#TempJednotkyPreRozpisPovod2", true);
    // The query that served the failed fill is used again, so the filler has to read it from its
    // first record whatever happened before.
    ctt().setAdsTableJednotkyPreRozpis(ds, false, wide);
    const QList<QVariantMap> r = rows(wide);
    ASSERT_EQ(r.size(), 1);
    // The record holds 'kov', yet the column stays null because the filler was called without the
    // extra columns. Null also tells this apart from a written empty text.
    EXPECT_EQ(r[0]["Druh"], QVariant());
}

// ---- VAT breakdown ------------------------------------------------------------------------------

TEST_F(InvoiceWorkTables, VatBreakdownFillKeepsPlainNumberTexts)
{
    // Row 1 has every value, row 2 little more than its amount, and row 3 differs only in
    // belonging to TableID 50, so a query that ignored TableID would return three rows.
    year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,"
                             " SadzbaDPHID, DanTyp, PrenesDanPov, OdpDan) VALUES"
                             " (1, 51, 10, 'Základná sadzba', 12.5, 20, 2.5, 2, 'A1Z', 0, 1),"
                             " (2, 51, 10, NULL, 100, NULL, NULL, NULL, NULL, NULL, NULL),"
                             " (3, 50, 10, 'iný doklad', 1, 20, 0.2, 2, 'A1Z', 0, 1)"));
    // The stamped name keeps this table apart from others made from the same base name.
    WorkTable* t = ctt().CreateAdsZoznamRozpisDPH(conn(), &form, worktable::stampedName("#TempZoznamRozpisDPHAdsTableName"));
    db::Query ds = openQuery(conn(), CSQLCommand::instance().getRozpisDPH("51", "10", ""));
    EXPECT_EQ(ctt().setAdsTableZoznamRozpisDPH2(ds, t), t);
    const QList<QVariantMap> r = rows(t, QStringLiteral("ID"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["ZakladDane"], "12.5"); // plain text, not "12.50"
    // The amount columns are texts, so a number is written in its shortest form: 2.5 gives "2.5"
    // and 100 gives "100". A null gives an empty text.
    EXPECT_EQ(r[0]["SumaDPH"], "2.5");
    EXPECT_EQ(r[0]["SadzdbaDane"], 20.0);
    EXPECT_EQ(r[0]["OdpDan"], 1LL);
    EXPECT_EQ(r[0]["Popis"], "Základná sadzba");
    EXPECT_EQ(r[1]["ZakladDane"], "100");
    EXPECT_EQ(r[1]["SumaDPH"], "");
    EXPECT_EQ(r[1]["SadzdbaDane"], QVariant());
    // A null Boolean stays null here and is not turned into 0.
    EXPECT_EQ(r[1]["PrenesDanPov"], QVariant());

    // The update replaces the row of the same ID.
    year.exec(QStringLiteral("UPDATE tbRozpisDPH SET ZakladDane = 200, SumaDPH = 40, SadzdbaDane = 20 WHERE ID = 2"));
    db::Query one(conn(), QStringLiteral("SELECT * FROM tbRozpisDPH WHERE ID = 2"));
    // Only the record with ID 2 is in the query, so row 1 must keep its "12.5", as the last check
    // confirms.
    ctt().updateAdsTableZoznamRozpisDPH(one, t);
    const QList<QVariantMap> u = rows(t, QStringLiteral("ID"));
    EXPECT_EQ(u[1]["ZakladDane"], "200");
    EXPECT_EQ(u[1]["SumaDPH"], "40");
    EXPECT_EQ(u[0]["ZakladDane"], "12.5");
}

TEST_F(InvoiceWorkTables, VatBreakdownRowsFromValuesAndEmptyRow)
{
    WorkTable* t = ctt().CreateAdsZoznamRozpisDPH(conn(), &form, "#TempZoznamRozpisDPHAdsTableName");
    ctt().setAdsTableZoznamRozpisDPH3("1", "Znížená", "52", "9", "50", "10", "5", "3", "A2", "True", "False", t);
    // The arguments are the ID, TableID and TableInID; the other columns get either an empty text
    // or nothing.
    ctt().setAdsTableZoznamRozpisDPHEmthyRow("2", "52", "9", t);
    const QList<QVariantMap> r = rows(t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["TableID"], 52LL);
    EXPECT_EQ(r[0]["SadzdbaDane"], 10.0);
    EXPECT_EQ(r[0]["ZakladDane"], "50");
    EXPECT_EQ(r[0]["PrenesDanPov"], 1LL);
    EXPECT_EQ(r[0]["OdpDan"], 0LL);
    EXPECT_EQ(r[1]["ID"], 2LL);
    EXPECT_EQ(r[1]["TableInID"], 9LL);
    EXPECT_EQ(r[1]["DanTyp"], QVariant()); // not touched
    EXPECT_EQ(r[1]["SadzdbaDane"], QVariant());
    EXPECT_EQ(r[1]["SadzbaDPHID"], QVariant());
    // These three texts are written as empty, while DanTyp above is left null, so the two kinds of
    // emptiness must not be mixed up when reading such a row.
    EXPECT_EQ(r[1]["ZakladDane"], "");
    EXPECT_EQ(r[1]["SumaDPH"], "");
    EXPECT_EQ(r[1]["Popis"], "");
}

// ---- failures ----------------------------------------------------------------------------------

// Each method reports in its own way: the error box (and returns), the fixed
// location text, or the trail after the caught message.
TEST_F(InvoiceWorkTables, EachMethodReportsItsWay)
{
    ui::ScriptedMessages scripted;
    WorkTable* rozpis = ctt().CreateAdsZoznamRozpisDPH(conn(), &form, "#TempZoznamRozpisDPHAdsTableName");
    WorkTable* items = ctt().CreateAdsTableJednotkyPreRozpis(conn(), &form, "#TempViewDataJednotkyPreRozpis", false);
    ASSERT_TRUE(scripted.shown().isEmpty());

    // A creator whose table already exists shows the box and still returns its object.
    WorkTable* again = ctt().CreateAdsZoznamRozpisDPH(conn(), &form, "#TempZoznamRozpisDPHAdsTableName");
    // The second object stands for a table it did not create. Callers therefore get a usable
    // pointer even after a failure and have to notice the box.
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown()[0].kind, "ErrorBox");
    EXPECT_TRUE(scripted.shown()[0].text.startsWith("CControlTempTable.CreateAdsZoznamRozpisDPH>> EDatabaseError - "));
    EXPECT_TRUE(scripted.shown()[0].text.endsWith("???"));
    // Empties the list so that the check after the loop counts only what the raising methods show.
    scripted.service().clearShown();

    // The query returns nothing but ID, so the fillers fail on TableID, the first column they
    // miss.
    const QString noColumn = QStringLiteral("SELECT ID FROM tbRozpisDPH");
    // A null trail marks the methods that replace the caught message with a fixed text; a trail
    // that is set marks those that keep the message and append their own location.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* message; // exact; for a trail, the caught message's part and then the trail
        const char* trail;
    } raising[] = {
        {"filler, trail",
         [&] {
             db::Query q(conn(), noColumn);
             ctt().setAdsTableZoznamRozpisDPH(q, rozpis);
         },
         "Field 'TableID' not found", " - EDatabaseError >>CControlTempTable.setAdsTableZoznamRozpisDPH"},
        {"filler returning the table, trail",
         [&] {
             db::Query q(conn(), noColumn);
             ctt().setAdsTableZoznamRozpisDPH2(q, rozpis);
         },
         "Field 'TableID' not found", " - EDatabaseError >>CControlTempTable.setAdsTableZoznamRozpisDPH2"},
        {"one row from values, trail",
         [&] { ctt().setAdsTableZoznamRozpisDPH3("x", "", "", "", "", "", "", "", "", "", "", rozpis); },
         "'x' is not a valid integer value", " - EConvertError >>CControlTempTable.setAdsTableZoznamRozpisDPH3"},
        {"empty breakdown row, fixed text",
         [&] { ctt().setAdsTableZoznamRozpisDPHEmthyRow("1", "51", "1", nullptr); },
         "CControlTempTable.setAdsTableZoznamRozpisDPHEmthyRow ", nullptr},
        {"empty item row, fixed text",
         [&] { ctt().setAdsTableJednotkyPreRozpisEmthyRow("z", "7", false, items); },
         "CControlTempTable.setAdsTableJednotkyPreRozpisEmthyRow ", nullptr},
        {"empty item row returning the table, fixed text",
         [&] { ctt().setAdsTableJednotkyPreRozpisEmthyRow2("1", "7", true, items); }, // no Druh column
         "CControlTempTable.setAdsTableJednotkyPreRozpisEmthyRow2 ", nullptr},
    };
    for (const auto& k : raising) {
        SCOPED_TRACE(k.name);
        try {
            k.call();
            // A method that returns normally is a failure here, because it would have swallowed
            // its error.
            ADD_FAILURE() << "no exception";
        } catch (const platform::PlainException& e) {
            // Whatever was caught inside is raised again as a plain Exception. The original class,
            // such as EDatabaseError, survives only as a word in the trail.
            EXPECT_EQ(e.className(), "Exception");
            // With a trail the caught message is looked for anywhere in the text and only the
            // ending is fixed. Without one the whole text must match, including the space at its
            // end.
            if (k.trail) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.message))) << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(k.trail))) << e.message().toStdString();
            } else
                EXPECT_EQ(e.message(), QString::fromUtf8(k.message));
        }
    }
    // Raising and showing a box exclude each other: a method that did both would report one error
    // twice.
    EXPECT_TRUE(scripted.shown().isEmpty());
    // No failed call may leave a row behind, not even one that had its ID filled before the error.
    EXPECT_EQ(rozpis->rowCount(), 0);
    EXPECT_EQ(items->rowCount(), 0);

    // The updaters show the box and return.
    db::Query bad(conn(), QStringLiteral("SELECT 1 AS ID"));
    ctt().updateAdsTableZoznamRozpisDPH(bad, rozpis);
    // A null table must also end in the error box and not in a crash.
    ctt().updateAdsTableKnihaFaktur(bad, nullptr);
    // The boxes are listed in the order of the calls, so the first belongs to the breakdown
    // updater and the second to the invoice book one.
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith("CControlTempTable.updateAdsTableZoznamRozpisDPH>> EDatabaseError - "));
    EXPECT_TRUE(shown[1].text.startsWith("CControlTempTable.updateAdsTableKnihaFaktur>> EDatabaseError - "));
}

// The payment-code table of a print: made without an owner by the batch
// print, stamped with the time, indexed on DenCisId, and reported in the
// error box when its name is taken.
TEST_F(InvoiceWorkTables, PaymentCodeTableWithoutOwner)
{
    ui::ScriptedMessages scripted;
    const QString name = worktable::stampedName(QStringLiteral("#TemQrCodAdoTabNam"));
    // The stamp is fourteen digits, optionally followed by an underscore and a number, and nothing
    // else may come before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#TemQrCodAdoTabNam\\d{14}(_\\d+)?$")).match(name).hasMatch())
        << name.toStdString();
    // With no parent there is nobody to delete the table object, so the caller owns it and holds
    // it in a unique_ptr.
    std::unique_ptr<WorkTable> t(ctt().CreAdsTabQrCod(conn(), nullptr, name));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), nullptr);
    ASSERT_TRUE(t->exists());

    // Book 51, invoice 7: the two numbers one after the other.
    const QString qr = QStringLiteral("0").repeated(20) + QStringLiteral("V").repeated(580);
    // The key is joined as text and not added up: 51 and 7 give "517". The code has 20 + 580 = 600
    // characters, exactly the width of QrCod, so it must come back uncut.
    t->appendRow({{"DenCisId", QString::number(51) + QString::number(7)}, {"QrCod", qr}, {"Name1", "DIČ DPH"},
                  {"Name2", ""}});
    t->appendRow({{"DenCisId", "5117"}, {"QrCod", ""}, {"Name1", "VAT"}, {"Name2", "Steuer"}});
    t->addIndex(QStringLiteral("qrcod.adi"), QStringLiteral("DenCisId"), {QStringLiteral("DenCisId")});
    EXPECT_EQ(t->indexTags(QStringLiteral("qrcod.adi")), QStringList{"DenCisId"});
    const QList<QVariantMap> r = rows(t.get(), QStringLiteral("DenCisId"));
    ASSERT_EQ(r.size(), 2);
    // The key sorts as text: "5117" comes before "517" because the third characters are 1 and 7.
    // As numbers they would stand the other way round.
    EXPECT_EQ(r[0]["DenCisId"], QVariant(QStringLiteral("5117")));
    EXPECT_EQ(r[1]["DenCisId"], QVariant(QStringLiteral("517")));
    EXPECT_EQ(r[1]["QrCod"].toString(), qr);
    EXPECT_TRUE(scripted.shown().isEmpty());

    // The first table still holds the name, so this creation fails in the database and an object
    // without a table of its own comes back.
    std::unique_ptr<WorkTable> again(ctt().CreAdsTabQrCod(conn(), nullptr, name));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(scripted.shown().size(), 1);
    EXPECT_EQ(scripted.shown()[0].kind, "ErrorBox");
    EXPECT_TRUE(scripted.shown()[0].text.startsWith("CControlTempTable.CreAdsTabQrCod>> EDatabaseError - "))
        << scripted.shown()[0].text.toStdString();
    again.reset();
    EXPECT_TRUE(t->exists()); // the failed object leaves the table it did not make
    // Destroying the object that did create the table drops it from the connection, which the next
    // line looks for without regard to letter case.
    t.reset();
    EXPECT_FALSE(conn().tables(QStringLiteral("temp")).contains(name, Qt::CaseInsensitive));
}

// The closing form's grid and the invoice book's grid are both open at times:
// their work tables have names of their own.
TEST_F(InvoiceWorkTables, ClosingFormAndInvoiceBookTablesDoNotShareAName)
{
    ui::ScriptedMessages scripted;
    const CGlobalVar& g = CGlobalVar::instance();
    // Letter case is ignored, so two names that differ in case alone count as the same name.
    EXPECT_NE(g.getTempUzatOtvorUctAdsTableName().compare(g.getTempKnihaFakturAdsTableName(), Qt::CaseInsensitive), 0);
    EXPECT_NE(g.getTempUzatOtvorUctAdsTableName().compare(g.getTempUctOsnPriZavierkeAdsTableName(), Qt::CaseInsensitive),
              0);

    WorkTable* book = ctt().CreateAdsTableKnihaFaktur(conn(), &form, g.getTempKnihaFakturAdsTableName());
    // The constructor only describes the table; create() makes it in the database. One integer
    // column is enough, since only the name matters here.
    WorkTable* closing = new WorkTable(conn(), g.getTempUzatOtvorUctAdsTableName(), {wcInteger("ID")}, &form);
    closing->create();
    // Both are checked after the second creation, with both objects alive on one connection, as
    // when the two grids are open together.
    EXPECT_TRUE(book->exists());
    EXPECT_TRUE(closing->exists());
    EXPECT_TRUE(scripted.shown().isEmpty());
}

} // namespace
