/*
 * Checks the VAT overviews of the input and output side, in three layouts each, and the protocol
 * of the VAT return on one small set of documents. SetUp writes the documents with invoice() and
 * cash() and their tax rows with vat(), which finds its document by book and ID. overview() and
 * protocol() then turn the rows of a statement into pipe-separated text that the tests compare
 * with written lists. Two further tests compare the overviews with the statements that sum the
 * return, so both have to place a document in the same month.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// GoogleTest finds this overload through the namespace of QString, which is the global one, so it
// has to stay outside the unnamed namespace below. It lets a failed comparison of string lists
// show readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Method = db::Statement (CSQLCommand::*)(const QString&, const QString&) const;

// Pairs a layout's statement with the name shown in a failure, so one loop can run the same checks
// over the layouts.
struct Overview {
    const char* name;
    Method method;
};

// The position is meaningful: tests pair entry i with expected[i] and treat index 2 as the layout
// with the longer sort order.
const Overview kInput[] = {
    {"input base", &CSQLCommand::getTlacRozpisDPHNaVstupe},
    {"input 2021", &CSQLCommand::getTlacRozpisDPHNaVstupe2021},
    {"input 2025", &CSQLCommand::getTlacRozpisDPHNaVstupe2025},
};
// Same layout order and length as kInput. Loops over both tables see bare pointers and write the
// length 3 themselves, so a new layout means changing those loops too.
const Overview kOutput[] = {
    {"output base", &CSQLCommand::getTlacRozpisDPHNaVystupe},
    {"output 2021", &CSQLCommand::getTlacRozpisDPHNaVystupe2021},
    {"output 2025", &CSQLCommand::getTlacRozpisDPHNaVystupe2025},
};

// Day first, as the statements take their dates. The end of a period is excluded, so kMarch to
// kApril covers the whole of March.
const QString kMarch = QStringLiteral("01.03.2024");
const QString kApril = QStringLiteral("01.04.2024");
const QString kMay = QStringLiteral("01.05.2024");

constexpr int kCash = 31; // the seeded cash desk, mark P01

// One month of documents with their VAT rows (rate types: 1 = 20 %,
// 2 = 10 %, 4 = 0 %). Dates are posting / booking (cash: posting / issue).
//
//   F1  FaP  03-10 / 03-10  01 20 % split 60+40 / 12.004+7.999, 05 20 % 200/40,
//                           21 20 % 50/10, 16 10 % 20/2, 00 0 % 30/0
//   V1  FaV  03-15 / 03-15  01 20 % 1000/200, 05a 10 % 60/6, 14 0 % 300, 16 0 % 400
//   F2  FaP  03-20 / 03-20  09 20 % 500/100 reverse charge
//   P1  receipt 04-02 / 03-30   01 20 % 50/10
//   V2  expense 03-08 / 03-07   05 20 % 80/16, 05a 20 % 40/8, 21 10 % 10/1
//   K3  receipt 03-09 / 03-09   00 only;  K4 expense 03-09 / 03-09 no VAT rows
//   Z4 advance, S5 cancelled, O6 old-year: March, with 01 and 05 rows
//   V7 FaV, F8 FaP, K5 receipt: all dates 04-01 (the end of March)
class VatReportsTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        // Replaces the rates so that the IDs 1, 2 and 4 passed to vat() have known percentages and
        // texts; one test reads the text back through Popis.
        year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        year.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                                 " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10, 1),"
                                 " (4, 4, 'Nulová sadzba', 0, 1)"));
        invoice(1, 50, "F1", "2024-03-10", "2024-03-10");
        // Two rows of one type and rate, which the reports must join: 60 + 40 gives a base of 100,
        // and 12.004 + 7.999 gives 20.003, shown as 20.00.
        vat(50, 1, "01", 1, 20, 60, 12.004);
        vat(50, 1, "01", 1, 20, 40, 7.999);
        vat(50, 1, "05", 1, 20, 200, 40);
        vat(50, 1, "21", 1, 20, 50, 10);
        vat(50, 1, "16", 2, 10, 20, 2);
        vat(50, 1, "00", 4, 0, 30, 0);
        invoice(2, 51, "V1", "2024-03-15", "2024-03-15");
        vat(51, 2, "01", 1, 20, 1000, 200);
        vat(51, 2, "05a", 2, 10, 60, 6);
        vat(51, 2, "14", 4, 0, 300, 0);
        vat(51, 2, "16", 4, 0, 400, 0);
        invoice(3, 50, "F2", "2024-03-20", "2024-03-20");
        // The one invoice with the reverse-charge mark. Its type 09 appears on both sides of the
        // overviews.
        vat(50, 3, "09", 1, 20, 500, 100, true);

        // Issued in March and posted in April, so it shows which of the two dates a statement goes
        // by.
        cash(1, true, "P1", "2024-04-02", "2024-03-30");
        vat(kCash, 1, "01", 1, 20, 50, 10);
        cash(2, false, "V2", "2024-03-08", "2024-03-07");
        vat(kCash, 2, "05", 1, 20, 80, 16);
        // Same rate as the 05 row above. The input overview has to merge the two into one row of
        // 120 base and 24 VAT.
        vat(kCash, 2, "05a", 1, 20, 40, 8);
        vat(kCash, 2, "21", 2, 10, 10, 1);
        cash(3, true, "K3", "2024-03-09", "2024-03-09");
        vat(kCash, 3, "00", 4, 0, 70, 0);
        cash(4, false, "K4", "2024-03-09", "2024-03-09");

        invoice(4, 51, "Z4", "2024-03-11", "2024-03-11", "Zalohova");
        invoice(5, 50, "S5", "2024-03-11", "2024-03-11", "Storno");
        invoice(6, 50, "O6", "2024-03-11", "2024-03-11", "OldYear");
        // Each of the three carries one excluding flag. They get a 01 row for the output side and
        // a 05 row for the input side, so a statement that ignored a flag would show them.
        for (int id : {4, 5, 6}) {
            const int book = id == 4 ? 51 : 50;
            vat(book, id, "01", 1, 20, 10, 2);
            vat(book, id, "05", 1, 20, 10, 2);
        }

        // The first day of April is the excluded end of March and the included start of April, so
        // these three test both edges of a period.
        invoice(7, 51, "V7", "2024-04-01", "2024-04-01");
        vat(51, 7, "01", 1, 20, 100, 20);
        invoice(8, 50, "F8", "2024-04-01", "2024-04-01");
        vat(50, 8, "05", 1, 20, 100, 20);
        cash(5, true, "K5", "2024-04-01", "2024-04-01");
        vat(kCash, 5, "01", 1, 20, 100, 20);
    }

    // Mind the order of the dates: posted goes to DatumZauct and booked to DatumZaknihovania. Most
    // calls pass the same day twice, so a swap would show up in few tests.
    void invoice(int id, int book, const char* cislo, const char* posted, const char* booked,
                 const char* flag = nullptr)
    {
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZauct, DatumZaknihovania,"
                                 " OldYear, Zalohova, Storno) VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
                  {id, book, QString::fromLatin1(cislo), QString::fromLatin1(posted), QString::fromLatin1(booked)});
        // A column name cannot be bound as a value, so it is put into the text; the callers pass
        // fixed names. Without a flag the three columns stay 0 from the insert.
        if (flag)
            year.exec(QStringLiteral("UPDATE tbKnihFaktur SET %1 = 1 WHERE ID = ?").arg(QLatin1String(flag)), {id});
    }

    // posted fills DatumZauct and issued fills DatumVystav, with prijem telling a receipt from an
    // expense. A document that is never posted cannot be made here and needs its own insert.
    void cash(int id, bool prijem, const char* cislo, const char* posted, const char* issued)
    {
        year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumZauct, DatumVystav)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, kCash, prijem ? 1 : 0, QString::fromLatin1(cislo), QString::fromLatin1(posted),
                   QString::fromLatin1(issued)});
    }

    // book and doc together point to the document, since an invoice and a cash document may share
    // an ID. rate is the ID in tbSadzDph while sadzba is the percentage itself; the caller has to
    // keep the two in step.
    void vat(int book, int doc, const char* typ, int rate, double sadzba, double zaklad, double dph,
             bool reverse = false)
    {
        // Takes the next free ID inside the insert. COALESCE covers the table once a test has
        // emptied it, where MAX gives NULL and numbering must start at 1.
        year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                                 " ZakladDane, SumaDPH, PrenesDanPov) VALUES"
                                 " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {book, doc, QString::fromLatin1(typ), rate, sadzba, zaklad, dph, reverse ? 1 : 0});
    }

    // "Kniha|Cislo|Typ|DanT|ZakladDane|SumaDPH|Spolu" of every row, sorted.
    QStringList overview(const Overview& o, const QString& from, const QString& to)
    {
        const db::Statement st = (sql.*o.method)(from, to);
        // An ASSERT would not compile here, because it returns without a value and this method
        // returns a list.
        EXPECT_FALSE(st.sql.isEmpty());
        QStringList out;
        for (const QVariantMap& r : year.rows(st)) {
            QStringList cells;
            for (const char* c : {"Kniha", "Cislo", "Typ", "DanT", "ZakladDane", "SumaDPH", "Spolu"})
                cells << r.value(QLatin1String(c)).toString();
            out << cells.join(QLatin1Char('|'));
            // These two columns are the same in each row, so they are checked here instead of
            // being repeated in the expected texts.
            EXPECT_EQ(r.value(QStringLiteral("Uhradene")).toString(), QString());
            EXPECT_EQ(r.value(QStringLiteral("groupSpol")).toString(), QStringLiteral("1"));
        }
        // Sorting leaves the order out of these comparisons; it has a test of its own.
        out.sort();
        return out;
    }

    // "DennikCislo|Cislo|DanTyp|SumaDPH|PrenesDanPov" of every row, in order.
    QStringList protocol(const QString& from, const QString& to)
    {
        QStringList out;
        // The order of the statement is kept, as it is part of what the tests check. Three
        // decimals make rounding visible: the 20.003 of F1 must arrive as 20.000.
        for (const QVariantMap& r : year.rows(sql.danpriznanieProtokoll(from, to)))
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.value(QStringLiteral("DennikCislo")).toString(), r.value(QStringLiteral("Cislo")).toString(),
                            r.value(QStringLiteral("DanTyp")).toString(),
                            QString::number(r.value(QStringLiteral("SumaDPH")).toDouble(), 'f', 3),
                            r.value(QStringLiteral("PrenesDanPov")).toString());
        return out;
    }
};

// Takes its list by value, so a list written in place can be passed and a named one stays
// unchanged.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST_F(VatReportsTest, EveryStatementPreparesWithItsValuesBound)
{
    const QStringList overviewColumns{"Kniha",   "Cislo",   "Zauctovane", "Uhradene", "Typ",  "Popis",
                                      "SadzdbaDane", "ZakladDane", "SumaDPH", "Spolu",    "DanT", "groupSpol"};
    // The ASSERT leaves just this lambda, so the remaining statements are still checked after one
    // comes back empty.
    auto check = [&](const db::Statement& st, const QStringList& columns) {
        ASSERT_FALSE(st.sql.isEmpty());
        db::Query q(year.conn(), st.sql);
        EXPECT_EQ(q.columnNames(), columns);
        // Placeholders and values must match in number, as they are bound by position.
        EXPECT_EQ(q.parameterCount(), st.positional.size());
        // The dates must be bound and not written into the SQL.
        EXPECT_FALSE(st.sql.contains(QLatin1String("2024")));
        // The same for type codes: a quoted literal starting with 0, such as '01', would be caught
        // here.
        EXPECT_FALSE(st.sql.contains(QLatin1String("'0")));
    };
    for (const auto* side : {kInput, kOutput})
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(side[i].name);
            check((sql.*side[i].method)(kMarch, kApril), overviewColumns);
        }
    check(sql.danpriznanieProtokoll(kMarch, kApril), {"DennikCislo", "Cislo", "DanTyp", "SumaDPH", "PrenesDanPov"});
}

TEST_F(VatReportsTest, EmptyOrInvalidDateGivesAnEmptyStatement)
{
    // An absent or unreadable date is tried on either side of the period. 31.02. and 01.13. have
    // the right form but name no day, so checking the pattern alone would not be enough.
    const QString bad[][2] = {{QString(), kApril}, {kMarch, QString()}, {QStringLiteral("31.02.2024"), kApril},
                              {kMarch, QStringLiteral("x")}, {QStringLiteral("01.13.2024"), kApril}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b[0].toStdString() + " / " + b[1].toStdString());
        for (const auto* side : {kInput, kOutput})
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE((sql.*side[i].method)(b[0], b[1]).sql.isEmpty()) << side[i].name;
        EXPECT_TRUE(sql.danpriznanieProtokoll(b[0], b[1]).sql.isEmpty());
    }
}

TEST_F(VatReportsTest, InputOverviewPerLayout)
{
    // Input types only (01 is output only), no zero-rate row; cash
    // documents always show base plus VAT; the reverse-charge invoice twice.
    const QStringList common{
        "FaP|F1|1|T|50.00|10.00|60.00",     "FaP|F1|1|Z|200.00|40.00|200.00",
        "FaP|F2|1|P|500.00|100.00|500.00",  "FaP|F2|1|T|500.00|100.00|600.00",
        "P01|V2|2|T|10.00|1.00|11.00",
    };
    // 05a joins 05 as base-only in the cash block in every layout, as every
    // return takes it as an acquisition: one row per rate and class.
    const QStringList base = common + QStringList{"FaP|F1|2|Z|20.00|2.00|20.00", "P01|V2|1|Z|120.00|24.00|144.00"};
    // Type 16 of F1 moves from Z to T against the base layout, so Spolu now includes its VAT: 20 +
    // 2 = 22. The cash row stays as it was, 80 + 40 base and 16 + 8 VAT, together 144.
    const QStringList y2021 = common + QStringList{"FaP|F1|2|T|20.00|2.00|22.00", "P01|V2|1|Z|120.00|24.00|144.00"};
    const QStringList y2025 = common + QStringList{"FaP|F1|2|T|20.00|2.00|22.00", "P01|V2|1|Z|120.00|24.00|144.00"};
    const QStringList expected[] = {base, y2021, y2025};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kInput[i].name);
        EXPECT_EQ(overview(kInput[i], kMarch, kApril), sorted(expected[i]));
    }
}

TEST_F(VatReportsTest, OutputOverviewPerLayout)
{
    // Invoices and cash receipts by posting date (P1, issued in March, is
    // posted in April); a zero-rate row stays only with the layout's
    // zero-rate type.
    const QStringList common{
        "FaP|F1|1|T|100.00|20.00|120.00",    "FaP|F1|1|Z|200.00|40.00|200.00",
        "FaP|F2|1|P|500.00|100.00|500.00",   "FaV|V1|1|T|1000.00|200.00|1200.00",
    };
    // 05a is an acquisition (base only) in every layout.
    const QStringList base = common + QStringList{"FaP|F1|2|Z|20.00|2.00|20.00", "FaV|V1|2|Z|60.00|6.00|60.00",
                                                  "FaV|V1|4|Z|400.00|0.00|400.00"};
    // V1 has two zero-rate rows. The base layout keeps type 16 with 400, this one type 14 with
    // 300. F1's type 16 turns from Z to T here as well.
    const QStringList y2021 = common + QStringList{"FaP|F1|2|T|20.00|2.00|22.00", "FaV|V1|2|Z|60.00|6.00|60.00",
                                                   "FaV|V1|4|Z|300.00|0.00|300.00"};
    const QStringList y2025 = common + QStringList{"FaP|F1|2|T|20.00|2.00|22.00", "FaV|V1|2|Z|60.00|6.00|60.00",
                                                   "FaV|V1|4|Z|300.00|0.00|300.00"};
    const QStringList expected[] = {base, y2021, y2025};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kOutput[i].name);
        EXPECT_EQ(overview(kOutput[i], kMarch, kApril), sorted(expected[i]));
    }
}

// Reads the rows straight from the statement, because overview() would sort them.
TEST_F(VatReportsTest, RowsComeInTheLayoutsOrder)
{
    for (const auto* side : {kInput, kOutput})
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(side[i].name);
            // The 2025 layout also orders by book and number within a rate and class, giving keys
            // such as 1T|FaP|F1. For the other two nothing is required beyond rate and class.
            const bool full = i == 2;
            QStringList keys;
            for (const QVariantMap& r : year.rows((sql.*side[i].method)(kMarch, kApril))) {
                QString key = r.value(QStringLiteral("Typ")).toString() + r.value(QStringLiteral("DanT")).toString();
                if (full)
                    key += QLatin1Char('|') + r.value(QStringLiteral("Kniha")).toString() + QLatin1Char('|')
                           + r.value(QStringLiteral("Cislo")).toString();
                keys << key;
            }
            // A list of no rows or one row counts as sorted, so the check below would prove
            // nothing without enough rows.
            ASSERT_GT(keys.size(), 4);
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << keys.join(QLatin1Char(' ')).toStdString();
        }
}

TEST_F(VatReportsTest, PostingDateShownAndPeriodStartIncludedEndExcluded)
{
    // April starts with the documents dated on March's end; the receipt
    // issued in March but posted in April is in April's output overview and
    // protocol, as the return takes it.
    EXPECT_EQ(overview(kInput[0], kApril, kMay), QStringList({"FaP|F8|1|Z|100.00|20.00|100.00"}));
    EXPECT_EQ(overview(kOutput[1], kApril, kMay),
              QStringList({"FaP|F8|1|Z|100.00|20.00|100.00", "FaV|V7|1|T|100.00|20.00|120.00",
                           "P01|K5|1|T|100.00|20.00|120.00", "P01|P1|1|T|50.00|10.00|60.00"}));
    // Compared unsorted: type 01 comes before 05 across the books. The text ends with a bar
    // because PrenesDanPov is empty for these rows.
    EXPECT_EQ(protocol(kApril, kMay),
              QStringList({"31|K5|01|20.000|", "31|P1|01|10.000|", "51|V7|01|20.000|", "50|F8|05|20.000|"}));

    const QList<QVariantMap> april = year.rows(sql.getTlacRozpisDPHNaVystupe(kApril, kMay));
    const auto receipt = std::find_if(april.begin(), april.end(), [](const QVariantMap& r) {
        return r.value(QStringLiteral("Cislo")).toString() == QLatin1String("P1");
    });
    // Has to stop the test, since the lines below read through the iterator.
    ASSERT_NE(receipt, april.end());
    // The posting date, not the 30 March on which the receipt was issued.
    EXPECT_EQ(receipt->value(QStringLiteral("Zauctovane")).toString(), QStringLiteral("02.04.2024"));
    EXPECT_EQ(receipt->value(QStringLiteral("Popis")).toString(), QString::fromUtf8("Základná sadzba"));
    EXPECT_DOUBLE_EQ(receipt->value(QStringLiteral("SadzdbaDane")).toDouble(), 20.0);
}

// A cash receipt issued in one month and posted in the next, an issued
// invoice booked in one month and posted in the next, and a receipt and an
// invoice never posted: the output overview of every layout shows in each
// month what the return sums for it, to the cent.
TEST_F(VatReportsTest, OutputOverviewOfReceiptsAndInvoicesEqualsTheReturn)
{
    // The VAT rows have to go along with the documents. They are tied by book and ID only, so the
    // new cash document 1 would otherwise take over the rows of P1. It also clears the input
    // documents, which the return's sums would include but which have no equal on the output side.
    // The rates stay.
    year.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
    year.exec(QStringLiteral("DELETE FROM tbPokladna"));
    year.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
    cash(1, true, "R1", "2024-04-03", "2024-03-28");
    vat(kCash, 1, "01", 1, 20, 100.004, 20.001);
    vat(kCash, 1, "03", 2, 10, 30, 3);
    cash(2, true, "R2", "2024-04-10", "2024-04-10");
    vat(kCash, 2, "01", 1, 20, 40, 8);
    // Inserted directly because cash() always writes DatumZauct, and this receipt must be left
    // without a posting date.
    year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav)"
                             " VALUES (3, ?, 1, 'R3', '2024-04-12')"),
              {kCash});
    vat(kCash, 3, "01", 1, 20, 70, 14);
    invoice(1, 51, "I1", "2024-04-05", "2024-03-25");
    vat(51, 1, "01", 1, 20, 200.005, 40.001);
    vat(51, 1, "03", 2, 10, 50, 5);
    // Likewise without DatumZauct. It has a booking date in April, which alone must not bring it
    // into the overview.
    year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, OldYear, Zalohova,"
                             " Storno) VALUES (2, 51, 'I2', '2024-04-15', 0, 0, 0)"));
    vat(51, 2, "01", 1, 20, 90, 18);

    struct Month {
        QString from, to;
        QStringList cisla;
    };
    // March expects no documents although R1 was issued and I1 booked in it: both were posted in
    // April. R3 and I2 belong to neither month.
    const Month months[] = {{kMarch, kApril, {}}, {kApril, kMay, {"I1", "R1", "R2"}}};
    for (const Month& m : months) {
        SCOPED_TRACE(m.from.toStdString());
        double zaklad = 0, dan = 0;
        // Adds up the return over its tax types. With just receipts and issued invoices left in
        // the data, this is the figure the output overview has to reach.
        for (const QVariantMap& r : year.rows(sql.getSumyRozpisDPHPodlaDanTyp(m.from, m.to))) {
            zaklad += r.value(QStringLiteral("ZakladDane")).toDouble();
            dan += r.value(QStringLiteral("SumaDPH")).toDouble();
        }
        for (const Overview& o : kOutput) {
            SCOPED_TRACE(o.name);
            double zakladVypis = 0, danVypis = 0;
            QStringList cisla;
            for (const QVariantMap& r : year.rows((sql.*o.method)(m.from, m.to))) {
                zakladVypis += r.value(QStringLiteral("ZakladDane")).toDouble();
                danVypis += r.value(QStringLiteral("SumaDPH")).toDouble();
                cisla << r.value(QStringLiteral("Cislo")).toString();
            }
            // The amounts hold fractions of a cent, such as 200.005, so the totals may differ by
            // less than half a cent but not by a whole one.
            EXPECT_NEAR(zakladVypis, zaklad, 0.005);
            EXPECT_NEAR(danVypis, dan, 0.005);
            // A document has a row for each rate, so R1 with 20 % and 10 % comes up twice.
            cisla.removeDuplicates();
            EXPECT_EQ(sorted(cisla), m.cisla);
        }
    }
    EXPECT_TRUE(year.rows(sql.getTlacRozpisDPHNaVystupe2021(kMarch, kApril)).isEmpty());
}

// The reverse-charge invoice F2 booked in February and posted in March:
// every layout of both sides lists it in March, where the return takes its
// tax, and nowhere in February.
TEST_F(VatReportsTest, ReverseChargeBlockReadsThePostingDate)
{
    // Moves the booking date alone; ID 3 is F2, and its posting date stays 20 March.
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZaknihovania = '2024-02-28' WHERE ID = 3"));
    auto f2 = [&](const Overview& o, const QString& from, const QString& to) {
        // The bars on both sides make the filter match the whole number and not a part of another
        // cell.
        return overview(o, from, to).filter(QStringLiteral("|F2|"));
    };
    const QString february = QStringLiteral("01.02.2024");
    // Both sides show this row with the base as its total. The input side adds a T row that
    // includes the tax, 500 + 100 = 600.
    const QStringList reverse{"FaP|F2|1|P|500.00|100.00|500.00"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f2(kInput[i], kMarch, kApril), reverse + QStringList{"FaP|F2|1|T|500.00|100.00|600.00"});
        EXPECT_EQ(f2(kOutput[i], kMarch, kApril), reverse);
        EXPECT_EQ(f2(kInput[i], february, kMarch), QStringList());
        EXPECT_EQ(f2(kOutput[i], february, kMarch), QStringList());
    }
    auto returnTax = [&](const QString& from, const QString& to) {
        const QList<QVariantMap> rows =
            year.rows(sql.getSumFromRospisDPHByDanTyp(QStringLiteral("SumaDPH"), QStringLiteral("09"), from, to));
        // No row and a row with a NULL sum both end as a null value, so the February check holds
        // for either answer.
        return rows.isEmpty() ? QVariant() : rows.front().value(QStringLiteral("ii"));
    };
    EXPECT_DOUBLE_EQ(returnTax(kMarch, kApril).toDouble(), 100.0);
    EXPECT_TRUE(returnTax(february, kMarch).isNull());
}

TEST_F(VatReportsTest, ProtocolSumsPerDocumentAndType)
{
    // Every cash document posted in March (P1, issued in March, is posted
    // in April); type 00 and a document without VAT rows give nothing;
    // advance, cancelled and old-year invoices never.
    EXPECT_EQ(sorted(protocol(kMarch, kApril)),
              sorted({"50|F1|01|20.000|", "50|F1|05|40.000|", "50|F1|16|2.000|", "50|F1|21|10.000|",
                      "51|V1|01|200.000|", "51|V1|05a|6.000|", "51|V1|14|0.000|", "51|V1|16|0.000|",
                      "50|F2|09|100.000|P", "31|V2|05|16.000|", "31|V2|05a|8.000|", "31|V2|21|1.000|"}));
    // The comparison above ignores order, so the types are checked separately. Documents within
    // one type may come in any order here.
    const QStringList order = protocol(kMarch, kApril);
    QStringList types;
    for (const QString& row : order)
        types << row.section(QLatin1Char('|'), 2, 2);
    // Compared as text, which places 05a right after 05.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end())) << order.join(QLatin1Char(' ')).toStdString();
}

TEST_F(VatReportsTest, ProtocolSplitsReverseChargeFromTheRestOfAType)
{
    // Adds a row without the mark and one with it to the 100 that F2 already has. The marked rows
    // sum to 120.003 and the plain one stays at 20.004, each rounded to the cent on its own. The
    // expected list is not sorted, so the plain row has to come first.
    vat(50, 3, "09", 1, 20, 100, 20.004);
    vat(50, 3, "09", 1, 20, 100, 20.003, true);
    EXPECT_EQ(protocol(kMarch, kApril).filter(QStringLiteral("|F2|")),
              QStringList({"50|F2|09|20.000|", "50|F2|09|120.000|P"}));
}
