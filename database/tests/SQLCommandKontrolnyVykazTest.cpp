/*
 * Fills a small year database with invoices, cash documents and VAT lines, runs the period queries
 * of CSQLCommand on it and compares the rows they give. One table pairs a short name with a method
 * and its columns, so the tests either pick methods by name or walk through the whole table. A
 * case inserts documents through the fixture's helpers, then rows() binds and runs the statement
 * and turns each record into one line of text. The cases of a test share one database and reuse
 * the same IDs, so the documents must be cleared before each case. The other tests check the order
 * of rows, the shape of the statements and how wrong bounds are answered.
 */
#include "SQLCommandU.h"

#include "DbCollation.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Method = db::Statement (CSQLCommand::*)(const QString&, const QString&) const;

// Ties a query method to the short name used in the expected results and in failure messages, and
// to the column names its result must have.
struct Member {
    const char* name;
    Method method;
    const char* columns;
};

// The name is used twice, as text and as the end of the method's name: KV_MEMBER(A12025, kDoc)
// becomes {"A12025", &CSQLCommand::getSelectbTableA12025, kDoc}.
#define KV_MEMBER(name, columns) {#name, &CSQLCommand::getSelectbTable##name, columns}

// Column names in result order, joined by '|' like the cells in rows(). The order matters, as the
// expected lines are compared cell by cell and the sorting test reads the number from the third
// cell.
const char* const kDoc = "ID|DennikCislo|Cislo|DatumVystav|ZakladDane|SumaDPH|Sadzba|Ico";
// Differs from kDoc only in the name of the rate column, so the same expected line fits both.
const char* const kB2 = "ID|DennikCislo|Cislo|DatumVystav|ZakladDane|SumaDPH|SadzbaDane|Ico";
const char* const kB22025 = "ID|DennikCislo|Cislo|DatumVystav|ZakladDane|SumaDPH|SadzbaDane|Ico|OdpDan";
const char* const kB3 = "ZakladDane|SumaDPH";
const char* const kB32025 = "ZakladDane|SumaDPH|OdpDan";
// One row stands for a VAT number here, not for a document, so the ID and the book give way to the
// list of document numbers in the last column.
const char* const kB32 = "IcDph|ZakladDane|SumaDPH|Doklady";
const char* const kB322025 = "IcDph|ZakladDane|SumaDPH|OdpDan|Doklady";
const char* const kC1 = "ID|DennikCislo|Cislo|DatumVystav|ZakladDane|SumaDPH|Sadzba|Ico|CisloDokladu";
const char* const kC2 = "ID|DennikCislo|Cislo|CisloDokladu|ZakladDane|SumaDPH|Sadzba|Ico";
// The first column is the turnover with VAT, then come base and VAT at the basic rate and at the
// reduced one.
const char* const kD1 = "Obrat|ZakladDaneZaklad|SumaDaneZaklad|ZakladDaneZnizena|SumaDaneZnizena";

// A method added here is at once covered by the statement and bound tests, which loop over the
// table; its rows are checked only where a case names it.
const Member kMembers[] = {
    KV_MEMBER(A1, kDoc),      KV_MEMBER(A12021, kDoc),   KV_MEMBER(A12025, kDoc),     KV_MEMBER(A2, kDoc),
    KV_MEMBER(A22021, kDoc),  KV_MEMBER(B1, kDoc),       KV_MEMBER(B12021, kDoc),     KV_MEMBER(B12025, kDoc),
    KV_MEMBER(B2, kB2),       KV_MEMBER(B22021, kB2),    KV_MEMBER(B22025, kB22025),  KV_MEMBER(B3, kB3),
    KV_MEMBER(B32021, kB3),   KV_MEMBER(B31, kB3),       KV_MEMBER(B312021, kB3),     KV_MEMBER(B312025, kB32025),
    KV_MEMBER(B32, kB32),     KV_MEMBER(B322021, kB32),  KV_MEMBER(B322025, kB322025), KV_MEMBER(C1, kC1),
    KV_MEMBER(C12021, kC1),   KV_MEMBER(C2, kC2),        KV_MEMBER(C22021, kC2),      KV_MEMBER(D1, kD1),
    KV_MEMBER(D12021, kD1),   KV_MEMBER(D12025, kD1),
};

#undef KV_MEMBER

// Throws on an unknown name, so that a mistyped one in a case fails the test instead of checking
// nothing. The reference stays valid, as it points into the static table.
const Member& member(const std::string& name)
{
    for (const Member& m : kMembers)
        if (name == m.name)
            return m;
    throw std::invalid_argument(name);
}

// The period is half open: the first day belongs to it, the second bound is the day after its end.
// 31 March counts, 1 April does not.
const QString kMarch = QStringLiteral("01.03.2025");
const QString kApril = QStringLiteral("01.04.2025");

constexpr int kCash = 31;     // the seeded cash book
constexpr int kUnlisted = 39; // a cash book missing from tbZoznamPokladna
const char* const kDic1 = "SK2020123456";

// Rates: 1 = 20 %, 2 = 10 %. Partners 1 and 2 with their VAT numbers.
class KontrolnyVykazQueryTest : public testsupport::YearDbTest {
protected:
    // The one shared instance. The tests only call its const query methods, so no state passes
    // from one to the next.
    CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        // Rates already present are removed first, so that the IDs 1 and 2 are free and stand for
        // 20 and 10 percent as riadok() assumes.
        year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        year.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                                 " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10, 1)"));
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', ?), (2, 'Beta', ?)"),
                  {QString::fromLatin1(kDic1), QStringLiteral("SK1020304050")});
    }

    // Empties the document tables but keeps rates, partners and cash books, which all cases share.
    // Without it, the next case would insert an ID that is already taken or find rows of the case
    // before.
    void clear()
    {
        for (const char* t : {"tbKnihFaktur", "tbPokladna", "tbRozpisDPH", "tbJednotkyPreRozpis"})
            year.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // An invoice of partner 1 made out on 5 March, its variable symbol "VS" and
    // its document number "D" + its number.
    void faktura(int id, int book, const char* cislo, const char* posted = "2025-03-10")
    {
        const QString c = QString::fromLatin1(cislo);
        // The date of issue is fixed while the posting date varies, so the two can be told apart:
        // an invoice posted on 1 April is out of the March period although it was made out on 5
        // March.
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                                 " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                                 " VALUES (?, ?, ?, ?, ?, '2025-03-05', ?, 1, 0, 0, 0)"),
                  {id, book, c, QStringLiteral("VS") + c, QStringLiteral("D") + c, QString::fromLatin1(posted)});
    }

    // Changes one column of a row already inserted, for the cases that need an exception from the
    // helpers' defaults. Table and column are put into the text because a placeholder can stand
    // only for a value; an invalid QVariant stores null.
    void set(const char* table, qint64 id, const char* column, const QVariant& value)
    {
        year.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(QLatin1String(table), QLatin1String(column)),
                  {value, id});
    }

    // A cash document of the seeded book; a null icDph leaves it without one.
    void pokladna(int id, bool prijem, const char* icDph, const char* posted = "2025-03-12", int book = kCash)
    {
        // Both dates get the same day, unlike with invoices. The number is "P" and the ID, which
        // is what the expected lists of documents show, such as P3.
        year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {id, book, prijem ? 1 : 0, QStringLiteral("P%1").arg(id),
                   icDph ? QVariant(QString::fromLatin1(icDph)) : QVariant(), QString::fromLatin1(posted),
                   QString::fromLatin1(posted)});
    }

    // Bits, to be joined with | when a line needs both.
    enum Flag { None = 0, Reverse = 1, HalfDeductible = 2 };

    // Adds one VAT line to a document. The line finds its document by book and ID together, so
    // invoice 1 of book 51 and cash document 1 of book 31 can stand side by side. The rate is an
    // ID, not a percentage: 1 stores 20, anything else 10.
    void riadok(int book, qint64 doc, const char* typ, double zaklad, double dph, int rate = 1, int flags = None)
    {
        // The next ID is taken from the table itself; COALESCE makes it 1 when the table is empty,
        // where MAX gives null.
        year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                                 " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                                 " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {book, doc, QString::fromLatin1(typ), rate, rate == 1 ? 20 : 10, zaklad, dph,
                   (flags & Reverse) ? 1 : 0, (flags & HalfDeductible) ? 1 : 0});
    }

    // Adds an item line, which carries no amounts and serves to show that the number of items does
    // not change an invoice's row.
    void polozka(int invoiceId)
    {
        year.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo)"
                                 " VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbJednotkyPreRozpis), ?, 'Tovar', 1)"),
                  {invoiceId});
    }

    // Every row as its values joined by '|': amounts with two decimals,
    // null as "-".
    QStringList rows(const Member& m, const QString& from = kMarch, const QString& to = kApril)
    {
        const db::Statement st = (sql.*m.method)(from, to);
        // Does not stop the run, but names the method when its statement came back empty, as it
        // does for bounds that are no dates.
        EXPECT_FALSE(st.sql.isEmpty()) << m.name;
        db::Query q(year.conn(), st.sql);
        q.bindAll(st.positional);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c) {
                const QVariant v = q.value(c);
                // Null is tested before the type, since a null number would convert to 0 and print
                // as "0.00". The cases need the two apart: "-" for an empty period, "0.00" for a
                // rate that does not occur in it.
                if (v.isNull())
                    cells << QStringLiteral("-");
                else if (v.typeId() == QMetaType::Double)
                    cells << QString::number(v.toDouble(), 'f', 2);
                else
                    cells << v.toString();
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// One row per line, so that a failed comparison shows which row differs.
std::string text(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(KontrolnyVykazQueryTest, SectionsPerMember)
{
    const QString dic = QString::fromLatin1(kDic1);
    // A row of an invoice made out on 5 March to partner 1.
    const auto doc = [&](const char* head, const char* sums) {
        // The head gives ID, book and number, the sums give base, VAT and rate: doc("1|51|F1",
        // "100.00|20.00|20.00") is 1|51|F1|2025-03-05|100.00|20.00|20.00|SK2020123456.
        return QStringLiteral("%1|2025-03-05|%2|%3").arg(QLatin1String(head), QLatin1String(sums), dic);
    };
    // For results with one more column after the VAT number: the deductible VAT in B22025, the
    // document number in C.1.
    const auto withTail = [](QString row, const char* tail) { return row + QLatin1String(tail); };
    using Expected = std::vector<std::pair<std::string, QStringList>>;

    // The documents are a function because they must be inserted when the case's turn comes, after
    // clear(), not while the table is built. Only the members named in expected are run.
    struct Case {
        const char* name;
        std::function<void()> documents;
        Expected expected;
    };
    const Case cases[] = {
        {"the period runs from its first day to the day before the bound",
         [this] {
             // The three invoices lie on the first day, on the excluded bound and on the day
             // before the period, so only F1 may appear. The two receipts repeat the first two
             // dates for D.1.
             faktura(1, 51, "F1", "2025-03-01");
             riadok(51, 1, "03", 100, 20);
             faktura(2, 51, "F2", "2025-04-01");
             riadok(51, 2, "03", 50, 10);
             faktura(3, 51, "F3", "2025-02-28");
             riadok(51, 3, "03", 60, 12);
             pokladna(1, true, nullptr, "2025-03-01");
             riadok(kCash, 1, "03", 10, 2);
             pokladna(2, true, nullptr, "2025-04-01");
             riadok(kCash, 2, "03", 99, 9);
         },
         {{"A12025", {doc("1|51|F1", "100.00|20.00|20.00")}}, {"D12025", {"12.00|10.00|2.00|0.00|0.00"}}}},
        {"one row per rate, rows by number (Slovak order), then by rate",
         [this] {
             // The two lines at 20 percent join into 110 and 22, though another line stands
             // between them; the line at 10 percent keeps its own row and comes first. F10 is
             // expected before F2, as text is compared and not the number in it.
             faktura(1, 51, "F2");
             riadok(51, 1, "03", 100, 20);
             riadok(51, 1, "01", 50, 5, 2);
             riadok(51, 1, "03", 10, 2);
             faktura(2, 51, "F10");
             riadok(51, 2, "03", 7, 1.4);
             faktura(3, 51, "F1");
             riadok(51, 3, "01", 8, 0.8, 2);
         },
         {{"A12021",
           {doc("3|51|F1", "8.00|0.80|10.00"), doc("2|51|F10", "7.00|1.40|20.00"), doc("1|51|F2", "50.00|5.00|10.00"),
            doc("1|51|F2", "110.00|22.00|20.00")}}}},
        // The earlier members take 01a with 01, whose row of the return takes it.
        {"01a counts in A.1 in every member",
         [this] {
             faktura(1, 51, "F1");
             // Inserted before the 20 percent line, and with the lower rate, so it is also the
             // first row expected.
             riadok(51, 1, "01a", 40, 4, 2);
             riadok(51, 1, "03", 100, 20);
         },
         {{"A1", {doc("1|51|F1", "40.00|4.00|10.00"), doc("1|51|F1", "100.00|20.00|20.00")}},
          {"A12021", {doc("1|51|F1", "40.00|4.00|10.00"), doc("1|51|F1", "100.00|20.00|20.00")}},
          {"A12025", {doc("1|51|F1", "40.00|4.00|10.00"), doc("1|51|F1", "100.00|20.00|20.00")}}}},
        // Every variant gives the sum's cents, rounded once on the decimal
        // value (0.005 + 0.005 is 0.01, 100.005 is 100.01), as the file does.
        {"lines of half a cent: summed as stored, the sum rounded once to the cent",
         [this] {
             faktura(1, 51, "F1");
             // Rounding each line first would give 0.01 + 0.01 = 0.02; the stored sum of 0.010
             // gives 0.01.
             riadok(51, 1, "03", 0.005, 0.005);
             riadok(51, 1, "03", 0.005, 0.005);
             faktura(2, 50, "F2");
             riadok(50, 2, "22", 0.005, 0.005);
             riadok(50, 2, "22", 0.005, 0.005);
             faktura(3, 51, "F3");
             // As a binary number 100.005 lies slightly below its decimal value, so rounding that
             // would give 100.00 where 100.01 is expected.
             riadok(51, 3, "03", 100.005, 50.105);
             pokladna(1, false, "SK1", "2025-03-12");
             riadok(kCash, 1, "03", 0.005, 0.005);
             riadok(kCash, 1, "03", 0.005, 0.005);
             pokladna(2, true, nullptr, "2025-03-12");
             // With the two lines of the payment the base is 40.025 + 0.005 + 0.005 = 40.035,
             // shown as 40.04, and the VAT 8.02; the turnover 48.055 becomes 48.06. Rounding by
             // line would make the base 40.05.
             riadok(kCash, 2, "03", 40.025, 8.01);
             // Code 22 adds nothing to D.1, even on a receipt.
             riadok(kCash, 2, "22", 2.5, 2999.995);
         },
         {{"A1", {doc("1|51|F1", "0.01|0.01|20.00"), doc("3|51|F3", "100.01|50.11|20.00")}},
          {"A12021", {doc("1|51|F1", "0.01|0.01|20.00"), doc("3|51|F3", "100.01|50.11|20.00")}},
          {"A12025", {doc("1|51|F1", "0.01|0.01|20.00"), doc("3|51|F3", "100.01|50.11|20.00")}},
          {"B2", {doc("2|50|DF2", "0.01|0.01|20.00")}},
          {"B22021", {doc("2|50|DF2", "0.01|0.01|20.00")}},
          {"B22025", {withTail(doc("2|50|DF2", "0.01|0.01|20.00"), "|0.01")}},
          {"D1", {"48.06|40.04|8.02|0.00|0.00"}},
          {"D12021", {"48.06|40.04|8.02|0.00|0.00"}}}},
        {"a line's VAT of 2999.995 is 3000.00",
         [this] {
             pokladna(1, false, "SK1");
             // The split at 3000 goes by the rounded VAT: compared as stored, 2999.995 would fall
             // below the limit and into B.3.1, which has to stay null here.
             riadok(kCash, 1, "23", 14999.98, 2999.995);
         },
         {{"B31", {"-|-"}},
          {"B32", {"SK1|14999.98|3000.00|P1"}},
          {"B312021", {"-|-"}},
          {"B322021", {"SK1|14999.98|3000.00|P1"}},
          {"B322025", {"SK1|14999.98|3000.00|3000.00|P1"}}}},
        {"B.1: two selections give two rows; 09 and 09a need the reverse-charge flag",
         [this] {
             faktura(1, 50, "F1");
             // Code 05 makes a row of its own, while the flagged 09 and 09a share the second one:
             // 200 + 300 = 500 and 40 + 60 = 100. The unflagged 09 of 1000 is in neither.
             riadok(50, 1, "05", 100, 20);
             riadok(50, 1, "09", 200, 40, 1, Reverse);
             riadok(50, 1, "09", 1000, 200);
             riadok(50, 1, "09a", 300, 60, 1, Reverse);
             // The supplier's number left blank: the variable symbol stands in.
             faktura(2, 50, "F2");
             set("tbKnihFaktur", 2, "CisloDokladu", QStringLiteral("  "));
             riadok(50, 2, "07", 10, 2);
         },
         {{"B1", {doc("1|50|DF1", "100.00|20.00|20.00"), doc("1|50|DF1", "500.00|100.00|20.00"),
                  doc("2|50|VSF2", "10.00|2.00|20.00")}},
          {"B12021", {doc("1|50|DF1", "100.00|20.00|20.00"), doc("1|50|DF1", "500.00|100.00|20.00"),
                      doc("2|50|VSF2", "10.00|2.00|20.00")}},
          {"B12025", {doc("1|50|DF1", "100.00|20.00|20.00"), doc("1|50|DF1", "500.00|100.00|20.00"),
                      doc("2|50|VSF2", "10.00|2.00|20.00")}}}},
        {"B.2: two lines at one rate give one row; a row per line rate; half the VAT deductible in 2025",
         [this] {
             faktura(1, 50, "F1");
             // Only half of this line's VAT is deductible, so the 20 percent row shows 100 / 2 +
             // 10 = 60 next to the full VAT of 110.
             riadok(50, 1, "22", 500, 100, 1, HalfDeductible);
             riadok(50, 1, "23", 50, 10);
             // Code 20 is expected from the 2021 and 2025 members but not from B2, which gives the
             // 20 percent row alone.
             riadok(50, 1, "20", 30, 3, 2);
             // A code of B.1, which must not raise the B.2 sums.
             riadok(50, 1, "05", 1000, 200);
         },
         {{"B2", {doc("1|50|DF1", "550.00|110.00|20.00")}},
          {"B22021", {doc("1|50|DF1", "30.00|3.00|10.00"), doc("1|50|DF1", "550.00|110.00|20.00")}},
          {"B22025", {withTail(doc("1|50|DF1", "30.00|3.00|10.00"), "|3.00"),
                      withTail(doc("1|50|DF1", "550.00|110.00|20.00"), "|60.00")}}}},
        {"cash payments split at 3000 of a line's VAT; one row per VAT number, an empty one kept",
         [this] {
             pokladna(1, false, "SK111");
             // Just under the limit. Together with document 4 the partner reaches 3019.99 and
             // still stays in B.3.1, because each line is measured by itself and not the partner's
             // sum.
             riadok(kCash, 1, "22", 14999.95, 2999.99);
             pokladna(2, false, "SK222");
             // Exactly 3000 already belongs to B.3.2. The members without a year leave this line
             // out, as they take code 23 but not 22 in these sections; that is why B32 lists P3
             // alone.
             riadok(kCash, 2, "22", 15000, 3000, 1, HalfDeductible);
             pokladna(3, false, nullptr);
             // A payment without a VAT number is not dropped: it forms a row with an empty first
             // cell, which sorts before SK222.
             riadok(kCash, 3, "23", 20000, 4000);
             pokladna(4, false, "SK111");
             riadok(kCash, 4, "22", 100, 20);
             // A receipt and a payment of an unlisted book stay out.
             pokladna(5, true, "SK333");
             riadok(kCash, 5, "22", 50000, 10000);
             pokladna(6, false, "SK444", "2025-03-12", kUnlisted);
             riadok(kUnlisted, 6, "22", 30000, 6000);
         },
         {{"B31", {"-|-"}},
          {"B312021", {"15099.95|3019.99"}},
          {"B312025", {"15099.95|3019.99|3019.99"}},
          {"B32", {"|20000.00|4000.00|P3"}},
          {"B322021", {"|20000.00|4000.00|P3", "SK222|15000.00|3000.00|P2"}},
          {"B322025", {"|20000.00|4000.00|4000.00|P3", "SK222|15000.00|3000.00|1500.00|P2"}},
          {"B3", {"20000.00|4000.00"}},
          {"B32021", {"50099.95|10019.99"}}}},
        {"advance, cancelled, carried-over invoices and those without a partner stay out",
         [this] {
             // The IDs run on through all three books, six invoices each, so the one good invoice
             // of each book has the ID 1, 7 and 13 in the expected rows.
             int id = 0;
             // The others of a book each with a number of its own.
             const auto ina = [&id](int book) {
                 // The number is made in its own statement, before the ID is raised, so both carry
                 // the same value whatever order the pair's arguments are evaluated in.
                 const QByteArray cislo = "X" + QByteArray::number(id + 1);
                 return std::make_pair(++id, cislo);
             };
             for (int book : {51, 50, 53}) {
                 // The code has to be one that the book's section takes; otherwise the invoices
                 // would be missing for the wrong reason.
                 const char* typ = book == 50 ? "22" : "03";
                 faktura(++id, book, "OK");
                 riadok(book, id, typ, 10, 2);
                 // One flag at a time, so that each filter is tested alone: a condition that is
                 // lost shows up as an extra row of 500.
                 for (const char* flag : {"Zalohova", "Storno", "OldYear"}) {
                     const auto [i, cislo] = ina(book);
                     faktura(i, book, cislo.constData());
                     set("tbKnihFaktur", i, flag, 1);
                     riadok(book, i, typ, 500, 100);
                 }
                 // Both a null partner and the ID 99, which is not in tbObchPart, count as having
                 // no partner.
                 for (const QVariant& partner : {QVariant(), QVariant(99)}) {
                     const auto [i, cislo] = ina(book);
                     faktura(i, book, cislo.constData());
                     set("tbKnihFaktur", i, "ObchPartn_FK", partner);
                     riadok(book, i, typ, 500, 100);
                 }
             }
         },
         {{"A12025", {doc("1|51|OK", "10.00|2.00|20.00")}},
          {"B22021", {doc("7|50|DOK", "10.00|2.00|20.00")}},
          {"C12021", {withTail(doc("13|53|OK", "10.00|2.00|20.00"), "|DOK")}}}},
        {"A.2: every outgoing reverse-charge invoice, with or without item lines",
         [this] {
             faktura(1, 51, "F1");
             riadok(51, 1, "00", 1000, 0, 1, Reverse);
             // Two items on the first invoice and none on the second: joining the items would
             // double the 1000 or lose the 300.
             polozka(1);
             polozka(1);
             faktura(2, 51, "F2");
             riadok(51, 2, "00", 300, 0, 1, Reverse);
             // Same code but no reverse-charge flag, so it stays out.
             faktura(3, 51, "F3");
             riadok(51, 3, "00", 700, 0);
         },
         {{"A2", {doc("1|51|F1", "1000.00|0.00|20.00"), doc("2|51|F2", "300.00|0.00|20.00")}},
          {"A22021", {doc("1|51|F1", "1000.00|0.00|20.00"), doc("2|51|F2", "300.00|0.00|20.00")}}}},
        {"C.1 and C.2: every line of the credit notes, with the corrected document's number",
         [this] {
             faktura(1, 53, "O1");
             // Credit notes keep their minus sign. The lines differ in rate and so give two rows,
             // ordered by rate and not by amount.
             riadok(53, 1, "03", -100, -20);
             riadok(53, 1, "01", -10, -1, 2);
             faktura(2, 52, "O2");
             // Unlike in B.1, codes 22 and 09 at one rate fall into a single row here: -50 - 5 =
             // -55 and -10 - 1 = -11.
             riadok(52, 2, "22", -50, -10);
             riadok(52, 2, "09", -5, -1, 1, Reverse);
         },
         {{"C12021", {withTail(doc("1|53|O1", "-10.00|-1.00|10.00"), "|DO1"),
                      withTail(doc("1|53|O1", "-100.00|-20.00|20.00"), "|DO1")}},
          {"C22021", {QStringLiteral("2|52|VSO2|DO2|-55.00|-11.00|20.00|") + dic}},
          {"C2", {QStringLiteral("2|52|VSO2|DO2|-55.00|-11.00|20.00|") + dic}}}},
        {"D.1: receipts and payments of every cash book; the rate missing in a period counts 0",
         [this] {
             // At 20 percent 100 + 10 = 110 with VAT 22, at 10 percent 50 + 30 = 80 with VAT 8,
             // together 220. Payments are added just like receipts, not subtracted.
             pokladna(1, true, nullptr);
             riadok(kCash, 1, "03", 100, 20);
             riadok(kCash, 1, "01", 50, 5, 2);
             pokladna(2, false, "SK1");
             riadok(kCash, 2, "01a", 30, 3, 2);
             // Here the unlisted book counts, while the B.3 sections leave it out.
             pokladna(3, false, nullptr, "2025-03-12", kUnlisted);
             riadok(kUnlisted, 3, "03", 10, 2);
             riadok(kUnlisted, 3, "22", 1000, 200);
         },
         {{"D12021", {"220.00|110.00|22.00|80.00|8.00"}}, {"D12025", {"220.00|110.00|22.00|80.00|8.00"}}}},
        {"nothing in the period: one row of nulls for B.3.1 and D.1, no rows elsewhere",
         [this] {
             // All documents are posted in February. A sum over no rows still gives one row of
             // nulls, whereas a result with a row per document or VAT number has none.
             faktura(1, 51, "F1", "2025-02-10");
             riadok(51, 1, "03", 100, 20);
             pokladna(1, false, "SK1", "2025-02-10");
             riadok(kCash, 1, "03", 10, 2);
             riadok(kCash, 1, "22", 10, 2);
         },
         {{"D1", {"-|-|-|-|-"}},
          {"D12021", {"-|-|-|-|-"}},
          {"D12025", {"-|-|-|-|-"}},
          {"B312021", {"-|-"}},
          {"B312025", {"-|-|-"}},
          {"B322025", {}},
          {"A12025", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.documents();
        for (const auto& [name, expected] : c.expected)
            EXPECT_EQ(text(rows(member(name))), text(expected)) << name;
    }
}

// Numbers that share their first letters, differ in accents, case, "ch" or
// punctuation only: every invoice section lists them as the collation orders
// them, by the own number, the supplier's number and the variable symbol.
TEST_F(KontrolnyVykazQueryTest, RowsComeInTheSlovakOrderOfTheNumber)
{
    // The pairs are chosen to part the Slovak order from a plain comparison of characters: "ch"
    // sorts after "h", and case, accents and punctuation matter only in part.
    const QStringList cisla = {QStringLiteral("chata-7"), QStringLiteral("Hora 2"), QStringLiteral("hora 2"),
                               QStringLiteral("čaj/10"), QStringLiteral("caj/9"),  QStringLiteral("Čaj/1"),
                               QStringLiteral("dom"),    QStringLiteral("ďaleko"), QStringLiteral("20250001"),
                               QStringLiteral("2025001"), QStringLiteral("FA-10"),  QStringLiteral("FA-9"),
                               QStringLiteral("FA 9"),   QStringLiteral("žaba"),   QStringLiteral("zz"),
                               QStringLiteral("Šťava"),  QStringLiteral("stava"),  QStringLiteral("ô")};
    QStringList zoradene = cisla;
    // The expected order comes from the program's own comparison, so this test proves that the
    // database and the C++ side agree, not that the order itself is right. Numbers that compare as
    // equal would make the result of std::sort uncertain, so none may be added.
    std::sort(zoradene.begin(), zoradene.end(),
              [](const QString& a, const QString& b) { return db::compareSlovak(a, b) < 0; });
    // Each section with the column its number comes from and a code that brings the line into it.
    const struct {
        int book;
        const char* column;
        const char* member;
        const char* typ;
    } cases[] = {{51, "Cislo", "A12025", "03"},
                 {50, "CisloDokladu", "B22025", "22"},
                 {50, "CisloDokladu", "B12025", "05"},
                 {53, "Cislo", "C12021", "03"},
                 {52, "VarSymb", "C22021", "22"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        clear();
        for (int i = 0; i < cisla.size(); ++i) {
            // First every column gets a value made from i, then only the tested one is replaced.
            // Sorting by another column would thus give a different order and fail.
            faktura(i + 1, c.book, QByteArray("X" + QByteArray::number(i)).constData());
            set("tbKnihFaktur", i + 1, c.column, cisla.at(i));
            riadok(c.book, i + 1, c.typ, 10, 2);
        }
        QStringList poradie;
        // The third cell is the shown number in all five results, and none of the test numbers
        // contains the '|' it is cut at.
        for (const QString& row : rows(member(c.member)))
            poradie << row.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(text(poradie), text(zoradene));
    }
}

TEST_F(KontrolnyVykazQueryTest, EveryMemberIsOneStatementWithItsColumnsAndItsValuesBound)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        const db::Statement st = (sql.*m.method)(kMarch, kApril);
        ASSERT_FALSE(st.sql.isEmpty());
        // prepare takes exactly one statement.
        db::Query q(year.conn(), st.sql);
        EXPECT_EQ(q.columnNames().join(QLatin1Char('|')).toStdString(), std::string(m.columns));
        // Ties the placeholders to the values: one too few or too many would otherwise show only
        // when the statement runs.
        EXPECT_EQ(q.parameterCount(), st.positional.size());
        // The bounds and the limit of 3000 below must travel as bound values, so neither may
        // appear in the text.
        EXPECT_FALSE(st.sql.contains(QLatin1String("2025")));
        QString literals = st.sql;
        literals.remove(QLatin1String("''")); // the empty text of a missing number
        // With the empty texts removed, a single quote left over means that some value was written
        // into the statement.
        EXPECT_FALSE(literals.contains(QLatin1Char('\'')));
        EXPECT_FALSE(st.sql.contains(QLatin1String("3000")));
        for (const char* code : {"'01'", "'03'", "'22'", "'00'", "'05'"})
            EXPECT_FALSE(st.sql.contains(QLatin1String(code))) << code;
        // ISO bounds are the same period.
        const db::Statement iso = (sql.*m.method)(QStringLiteral("2025-03-01"), QStringLiteral("2025-04-01"));
        // The form in which a date is given may change neither text nor values; the next two
        // checks show that the bounds are bound in the ISO form, as the dates are stored.
        EXPECT_EQ(iso.sql.toStdString(), st.sql.toStdString());
        EXPECT_EQ(iso.positional, st.positional);
        EXPECT_TRUE(st.positional.contains(QVariant(QStringLiteral("2025-03-01"))));
        EXPECT_TRUE(st.positional.contains(QVariant(QStringLiteral("2025-04-01"))));
    }
}

TEST_F(KontrolnyVykazQueryTest, EmptyOrInvalidBoundsGiveAnEmptyStatement)
{
    // One bound is wrong at a time, so each is checked by itself. 31.02.2025 has the right form
    // but is no day of the calendar.
    const QString bad[][2] = {{QString(), kApril},
                              {kMarch, QString()},
                              {QStringLiteral("  "), kApril},
                              {QStringLiteral("31.02.2025"), kApril},
                              {kMarch, QStringLiteral("x")},
                              {QStringLiteral("' OR 1=1 --"), kApril}};
    for (const auto& b : bad)
        for (const Member& m : kMembers) {
            // Wrong bounds are answered without an exception, by a statement with neither text nor
            // values, so a caller has to look for the empty text before running it.
            const db::Statement st = (sql.*m.method)(b[0], b[1]);
            EXPECT_TRUE(st.sql.isEmpty()) << m.name << " " << b[0].toStdString() << " / " << b[1].toStdString();
            EXPECT_TRUE(st.positional.isEmpty()) << m.name;
        }
}
