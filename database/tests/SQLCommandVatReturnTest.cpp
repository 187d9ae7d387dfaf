/*
 * Checks the rows that three CSQLCommand methods select for a VAT period, by running their
 * statements on the fixture's year database. A case writes invoices, cash documents and VAT lines
 * through the helpers; rows() then runs a method's statement and flattens each result row into one
 * text line, which is compared with the expected lines. The period is half-open: its first day
 * counts, its end date does not. The last test compares the cash documents taken by the sum,
 * protocol and control statement queries.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace {

using Method = db::Statement (CSQLCommand::*)(const QString&, const QString&) const;

struct Member {
    const char* name;
    Method method;
};

// The position in this array is also the position in the expected arrays: 0 is base, 1 is 2021, 2
// is 2025. A new entry needs a fourth list in all() and per(), and the loop bound of 3 in
// EdgeCasesPerMember raised with it.
const Member kMembers[] = {
    {"base", &CSQLCommand::getDanPriznanieVedlaDanNaVstupe},
    {"2021", &CSQLCommand::getDanPriznanieVedlaDanNaVstupe2021},
    {"2025", &CSQLCommand::getDanPriznanieVedlaDanNaVstupe2025},
};

const QString kMarch = QStringLiteral("01.03.2024");
// End of the period, excluded: a document posted on 1 April is not in the March rows.
const QString kApril = QStringLiteral("01.04.2024");

constexpr int kCash = 31; // the seeded cash desk, mark P01

// The order in which the statements must return their columns. rows() reads by name and puts
// DVSKniha before DVSCislo, so its text lines do not follow this order.
const QStringList kColumns{"DVSCislo", "DVSKniha", "DVSZakladDane", "DVSSumaDPH", "DPCislo",
                           "DPDanTyp", "DPZakladDane", "DPSumaDPH",     "DanT"};

// Rate types 1 = 20 %, 2 = 10 %; the VAT types the cases use, with the
// directions the seed gives them (01 output only, 20 input only).
class VatReturnInputTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // GoogleTest runs this before each test. It replaces the rates and VAT types with a small
    // fixed set, because the expected rows depend on DanSmer: a line of type 01, marked VY, must
    // not show up as an input row, while the VS/VY types must.
    void SetUp() override
    {
        year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        year.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                                 " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10, 1)"));
        year.exec(QStringLiteral("DELETE FROM tbDanPolozky"));
        year.exec(QStringLiteral("INSERT INTO tbDanPolozky (Typ, Popis, DanSmer) VALUES ('00', 'Bez dane', NULL),"
                                 " ('01', 'r. 01', 'VY'), ('05', 'r. 05', 'VS/VY'), ('05a', 'r. 05a', 'VS/VY'),"
                                 " ('09', 'r. 09', 'VS/VY'), ('09a', 'r. 09a', 'VS/VY'), ('14', 'r. 14', 'VS/VY'),"
                                 " ('16', 'r. 16', 'VS/VY'), ('20', 'r. 20', 'VS')"));
    }

    // Writes a book entry with one ISO date for both posting columns. The caller picks the id and
    // passes the same book and id to vat(). The three exclusion flags start at 0; flag names the
    // column to switch to 1, and null leaves the invoice valid.
    void invoice(int id, int book, const char* cislo, const char* posted, const char* flag = nullptr)
    {
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZauct, DatumZaknihovania,"
                                 " OldYear, Zalohova, Storno) VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
                  {id, book, QString::fromLatin1(cislo), QString::fromLatin1(posted), QString::fromLatin1(posted)});
        if (flag)
            year.exec(QStringLiteral("UPDATE tbKnihFaktur SET %1 = 1 WHERE ID = ?").arg(QLatin1String(flag)), {id});
    }

    // A cash document saved as the cash desk saves it; its ID.
    qint64 cash(bool prijem, const char* cislo, const char* vystavene, const char* posted)
    {
        // The insert comes from CSQLCommand too, so the direction goes in as the text True or
        // False and the dates as day.month.year. An empty posting date ends up as NULL, which the
        // cash document test asserts before it relies on it.
        year.run(sql.getInsertIntoPokladna(QString(), QString::number(kCash),
                                           prijem ? QStringLiteral("True") : QStringLiteral("False"),
                                           QString::fromLatin1(cislo), {}, {}, {}, {}, {}, QString::fromLatin1(vystavene),
                                           QString::fromLatin1(posted), {}, {}, {}, {}));
        // Read straight after the insert: vat() inserts a row of its own, after which the
        // connection would report that row's id. In vat(kCash, cash(...)) the argument is
        // evaluated first, so the order holds.
        return year.conn().lastInsertRowId();
    }

    // Book and document id together link the line to its document, since invoices and cash
    // documents live in separate tables and can share an id. Base and tax are stored as given, not
    // computed from each other. Rate id 1 stores 20 per cent and any other id 10, matching SetUp.
    void vat(int book, qint64 doc, const char* typ, int rate, double zaklad, double dph, bool reverse = false)
    {
        year.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                                 " ZakladDane, SumaDPH, PrenesDanPov) VALUES"
                                 " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {book, doc, QString::fromLatin1(typ), rate, rate == 1 ? 20 : 10, zaklad, dph, reverse ? 1 : 0});
    }

    // SetUp runs once per test, not per case, so the table-driven test calls this before each case
    // to let invoice ids start at 1 again. The rates and VAT types stay.
    void clear()
    {
        for (const char* t : {"tbKnihFaktur", "tbPokladna", "tbRozpisDPH"})
            year.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // "Kniha|Cislo|Zaklad|DPH|DPCislo|DPDanTyp|DPZaklad|DPDPH|DanT" of every row, in order.
    QStringList rows(const Member& m, const QString& from = kMarch, const QString& to = kApril)
    {
        const db::Statement st = (sql.*m.method)(from, to);
        EXPECT_FALSE(st.sql.isEmpty());
        QStringList out;
        for (const QVariantMap& r : year.rows(st)) {
            QStringList cells;
            // Values are compared as text, so 100.00 must come from the statement with its two
            // decimals, and a NULL becomes an empty cell: a document without an input line reads
            // FaP|F2 followed by seven bars.
            for (const char* c : {"DVSKniha", "DVSCislo", "DVSZakladDane", "DVSSumaDPH", "DPCislo", "DPDanTyp",
                                  "DPZakladDane", "DPSumaDPH", "DanT"})
                cells << r.value(QLatin1String(c)).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Takes a copy, so the caller's list keeps its order. Sorting makes a comparison independent of
// row order but keeps duplicates, so a row returned twice still fails.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// One row a line, so that a failure shows the rows as text.
std::string text(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(VatReturnInputTest, EdgeCasesPerMember)
{
    // The first amounts belong to one rate, the later ones to the whole type: 100 + 50 = 150 base
    // and 20 + 5 = 25 tax, repeated on both rows.
    const QStringList twoRates{"FaP|F1|100.00|20.00|F1|20|150.00|25.00|T", "FaP|F1|50.00|5.00|F1|20|150.00|25.00|T"};
    const QStringList payments{"P01|K2|40.00|8.00|K2|20|40.00|8.00|T", "P01|K3|10.00|2.00|K3|20|10.00|2.00|T"};
    const QStringList noInputLine{"DoP|D1|||||||", "FaP|F2|||||||"};
    // The flagged invoices carry 500 and 100, the valid ones 10 and 2. If a flagged one slipped
    // in, a total would read 510.00 or a further row would appear.
    const QStringList excluded{"FaP|O1|10.00|2.00|O1|20|10.00|2.00|T", "FaP|S1|10.00|2.00|S1|20|10.00|2.00|T",
                               "FaP|Z1|10.00|2.00|Z1|20|10.00|2.00|T"};
    const QStringList r09{"FaP|F4|300.00|60.00|F4|09|300.00|60.00|P", "FaP|F4|300.00|60.00|F4|09|300.00|60.00|T"};
    const QStringList r09a{"FaP|F3|200.00|40.00|F3|09a|200.00|40.00|T"};
    const QStringList outputOnly{"FaP|F5|100.00|20.00|F5|20|100.00|20.00|T"};
    // Three documents share the number 100; matching on the number without the book would add 100,
    // -10 and 30 up to 120 in the totals.
    const QStringList sameNumber{"DoP|100|-10.00|-2.00|100|20|-10.00|-2.00|T", "FaP|100|100.00|20.00|100|20|100.00|20.00|T",
                                 "P01|100|30.00|6.00|100|20|30.00|6.00|T"};
    const QStringList period{"FaP|F7|1.00|0.20|F7|20|1.00|0.20|T", "P01|K7|5.00|1.00|K7|20|5.00|1.00|T"};
    const auto all = [](const QStringList& rows) {
        return std::array<QStringList, 3>{sorted(rows), sorted(rows), sorted(rows)};
    };
    const auto per = [](const QStringList& base, const QStringList& y2021, const QStringList& y2025) {
        return std::array<QStringList, 3>{sorted(base), sorted(y2021), sorted(y2025)};
    };

    // documents is a stored function, so building the table writes nothing; the loop calls it
    // after clear(), and a case does not see the rows of the one before.
    struct Row {
        const char* name;
        std::function<void()> documents;
        std::array<QStringList, 3> expected;
    };
    const Row cases[] = {
        {"two rates of one domestic type: a row per rate beside the type's total",
         [this] {
             invoice(1, 50, "F1", "2024-03-10");
             vat(50, 1, "20", 1, 100, 20);
             vat(50, 1, "20", 2, 50, 5);
         },
         all(twoRates)},
        {"cash payments only, a missing flag read as a payment",
         [this] {
             vat(kCash, cash(true, "K1", "05.03.2024", "05.03.2024"), "20", 1, 100, 20);
             vat(kCash, cash(false, "K2", "06.03.2024", "06.03.2024"), "20", 1, 40, 8);
             // Saved as a payment first and then set to NULL, since cash() itself can write only
             // True or False.
             const qint64 k3 = cash(false, "K3", "07.03.2024", "07.03.2024");
             year.exec(QStringLiteral("UPDATE tbPokladna SET Prijem = NULL WHERE ID = ?"), {k3});
             vat(kCash, k3, "20", 1, 10, 2);
         },
         all(payments)},
        {"received documents without an input-side line",
         [this] {
             // F2 has a VAT line, but of the output-only type 01; D1 has none at all. Both must
             // still be listed, with their amount and type cells empty.
             invoice(1, 50, "F2", "2024-03-11");
             vat(50, 1, "01", 1, 100, 20);
             invoice(2, 52, "D1", "2024-03-12");
         },
         all(noInputLine)},
        {"advance, cancelled and old-year invoices on neither side",
         [this] {
             // Each beside a valid invoice of the same book and number.
             int id = 0;
             for (const char* flag : {"Zalohova", "Storno", "OldYear"}) {
                 const char* cislo = flag[0] == 'Z' ? "Z1" : flag[0] == 'S' ? "S1" : "O1";
                 invoice(++id, 50, cislo, "2024-03-13", flag);
                 vat(50, id, "20", 1, 500, 100);
                 invoice(++id, 50, cislo, "2024-03-13");
                 vat(50, id, "20", 1, 10, 2);
             }
         },
         all(excluded)},
        {"reverse charge 09 in every member",
         [this] {
             invoice(1, 50, "F4", "2024-03-14");
             vat(50, 1, "09", 1, 300, 60, true);
         },
         all(r09)},
        // A stored type of July 2025 goes where the return puts it: with 09
        // (and 05a with 05) in the members before.
        {"reverse charge 09a in every member",
         [this] {
             invoice(1, 50, "F3", "2024-03-14");
             vat(50, 1, "09a", 1, 200, 40, true);
         },
         all(r09a + QStringList{"FaP|F3|200.00|40.00|F3|09a|200.00|40.00|P"})},
        {"an output-only type: no row, and not in the input type's total",
         [this] {
             invoice(1, 50, "F5", "2024-03-15");
             vat(50, 1, "01", 1, 900, 180);
             vat(50, 1, "20", 1, 100, 20);
         },
         all(outputOnly)},
        {"foreign types follow the law",
         [this] {
             // Each type gets its own amount, 10 to 40, so a swapped row is visible. Types 14 and
             // 16 trade DanT between the methods: base gives T and Z, the other two Z and T.
             invoice(1, 50, "F6", "2024-03-16");
             vat(50, 1, "05", 1, 10, 2);
             vat(50, 1, "05a", 1, 20, 4);
             vat(50, 1, "14", 1, 30, 6);
             vat(50, 1, "16", 1, 40, 8);
         },
         per({"FaP|F6|10.00|2.00|F6|05|10.00|2.00|Z", "FaP|F6|20.00|4.00|F6|05a|20.00|4.00|Z",
              "FaP|F6|30.00|6.00|F6|14|30.00|6.00|T", "FaP|F6|40.00|8.00|F6|16|40.00|8.00|Z"},
             {"FaP|F6|10.00|2.00|F6|05|10.00|2.00|Z", "FaP|F6|20.00|4.00|F6|05a|20.00|4.00|Z",
              "FaP|F6|30.00|6.00|F6|14|30.00|6.00|Z", "FaP|F6|40.00|8.00|F6|16|40.00|8.00|T"},
             {"FaP|F6|10.00|2.00|F6|05|10.00|2.00|Z", "FaP|F6|20.00|4.00|F6|05a|20.00|4.00|Z",
              "FaP|F6|30.00|6.00|F6|14|30.00|6.00|Z", "FaP|F6|40.00|8.00|F6|16|40.00|8.00|T"})},
        {"one number in an invoice book, a credit-note book and a cash book: each with its own",
         [this] {
             invoice(1, 50, "100", "2024-03-17");
             vat(50, 1, "20", 1, 100, 20);
             invoice(2, 52, "100", "2024-03-17");
             vat(52, 2, "20", 1, -10, -2);
             vat(kCash, cash(false, "100", "17.03.2024", "17.03.2024"), "20", 1, 30, 6);
         },
         all(sameNumber)},
        {"books and the return by posting date from the first day, cash included; the end excluded",
         [this] {
             invoice(1, 50, "F7", "2024-03-01");
             vat(50, 1, "20", 1, 1, 0.2);
             invoice(2, 50, "F8", "2024-04-01");
             vat(50, 2, "20", 1, 2, 0.4);
             // Made out in February, posted in March.
             vat(kCash, cash(false, "K7", "29.02.2024", "01.03.2024"), "20", 1, 5, 1);
             vat(kCash, cash(false, "K8", "31.03.2024", "01.04.2024"), "20", 1, 6, 1.2);
         },
         all(period)},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.documents();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(text(sorted(rows(kMembers[i]))), text(c.expected[i])) << kMembers[i].name;
    }
}

TEST_F(VatReturnInputTest, EveryMemberPreparesWithItsColumnsAndItsValuesBound)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        const db::Statement st = (sql.*m.method)(kMarch, kApril);
        ASSERT_FALSE(st.sql.isEmpty());
        db::Query q(year.conn(), st.sql);
        EXPECT_EQ(text(q.columnNames()), text(kColumns));
        EXPECT_EQ(q.parameterCount(), st.positional.size());
        // Neither the year nor a quoted text starting with 0, such as a date or a type like '09',
        // may stand in the SQL; such values belong in positional.
        EXPECT_FALSE(st.sql.contains(QLatin1String("2024")));
        EXPECT_FALSE(st.sql.contains(QLatin1String("'0")));
        // ISO bounds are the same period.
        const db::Statement iso = (sql.*m.method)(QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01"));
        // Equal text and equal bound values show that both date forms are brought to one form
        // before they are bound.
        EXPECT_EQ(iso.sql.toStdString(), st.sql.toStdString());
        EXPECT_EQ(iso.positional, st.positional);
    }
}

// The documents are written out of type order and spread over three books, and the rows are not
// sorted here, so insertion or book order would not match the expected list.
TEST_F(VatReturnInputTest, RowsComeInTheReturnsTypeOrder)
{
    invoice(1, 50, "F1", "2024-03-10");
    vat(50, 1, "20", 1, 100, 20);
    vat(50, 1, "05", 1, 10, 2);
    invoice(2, 52, "D1", "2024-03-11");
    vat(52, 2, "16", 1, 5, 1);
    // Reverse charge yields two rows for one line, hence 09 stands twice in the expected order.
    vat(52, 2, "09", 1, 50, 10, true);
    vat(kCash, cash(false, "K1", "12.03.2024", "12.03.2024"), "14", 2, 7, 0.7);
    invoice(3, 50, "F2", "2024-03-13");
    for (const Member& m : kMembers) {
        QStringList types;
        for (const QString& row : rows(m))
            types << row.section(QLatin1Char('|'), 5, 5);
        EXPECT_EQ(text(types), text({"", "05", "09", "09", "14", "16", "20"})) << m.name;
    }
}

TEST_F(VatReturnInputTest, EmptyOrInvalidBoundsGiveAnEmptyStatement)
{
    // Each pair spoils one bound and leaves the other valid, so checking just one of the two would
    // not be enough. 31.02. and month 13 have the right shape but name no day in the calendar.
    const QString bad[][2] = {{QString(), kApril},
                              {kMarch, QString()},
                              {QStringLiteral("31.02.2024"), kApril},
                              {kMarch, QStringLiteral("x")},
                              {QStringLiteral("01.13.2024"), kApril},
                              {QStringLiteral("' OR 1=1 --"), kApril}};
    for (const auto& b : bad)
        for (const Member& m : kMembers) {
            const db::Statement st = (sql.*m.method)(b[0], b[1]);
            EXPECT_TRUE(st.sql.isEmpty()) << m.name << " " << b[0].toStdString() << " / " << b[1].toStdString();
            EXPECT_TRUE(st.positional.isEmpty());
        }
}

// A cash payment issued in March and posted in April, one issued and posted
// in April, one never posted, and a receipt issued in March and posted in
// April: for each month the return's rows (both sum queries) and its
// protocol take the cash documents the control statement's sections take,
// those posted in that month.
TEST_F(VatReturnInputTest, TheReturnAndTheControlStatementTakeTheSameCashDocuments)
{
    vat(kCash, cash(false, "K1", "28.03.2024", "02.04.2024"), "20", 1, 100, 20);
    vat(kCash, cash(false, "K2", "10.04.2024", "10.04.2024"), "20", 1, 50, 10);
    vat(kCash, cash(false, "K3", "15.03.2024", ""), "20", 1, 7, 1.4);
    vat(kCash, cash(true, "K4", "30.03.2024", "01.04.2024"), "03", 1, 200, 40);
    // K3 stands for a document never posted only if its empty date was stored as NULL; a stored
    // empty text would test something else.
    ASSERT_TRUE(year.value(QStringLiteral("SELECT DatumZauct FROM tbPokladna WHERE Cislo = 'K3'")).isNull());

    // A missing sum prints as a dash and a real zero as 0, so a month without documents is told
    // from one whose sums are zero.
    const auto suma = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()); };
    const struct {
        const char* od;
        const char* po;
        const char* priznanie; // per type: base/tax
        const char* protokol;  // numbers of the documents
        const char* vykaz;     // B.3 base/tax, D.1 base/tax of rate 03
    } mesiace[] = {
        {"01.03.2024", "01.04.2024", "", "", "-/- -/-"},
        {"01.04.2024", "01.05.2024", "03 200/40 20 150/30", "K1 K2 K4", "150/30 200/40"},
        {"01.05.2024", "01.06.2024", "", "", "-/- -/-"},
    };
    for (const auto& m : mesiace) {
        SCOPED_TRACE(m.od);
        const QString od = QString::fromLatin1(m.od), po = QString::fromLatin1(m.po);
        for (const db::Statement& st : {sql.getSumyRozpisDPHPodlaDanTyp(od, po), sql.getSumyRozpisDPHPodlaDanTypPlne(od, po)}) {
            QStringList priznanie;
            // One piece per type, base before tax: in April type 20 adds K1 and K2, 100 + 50 and
            // 20 + 10, to 20 150/30.
            for (const QVariantMap& r : year.rows(st))
                priznanie << r.value(QStringLiteral("DanTyp")).toString() + QLatin1Char(' ')
                                 + suma(r.value(QStringLiteral("ZakladDane"))) + QLatin1Char('/')
                                 + suma(r.value(QStringLiteral("SumaDPH")));
            priznanie.sort();
            EXPECT_EQ(priznanie.join(QLatin1Char(' ')), QString::fromLatin1(m.priznanie));
        }
        QStringList protokol;
        for (const QVariantMap& r : year.rows(sql.danpriznanieProtokoll(od, po)))
            protokol << r.value(QStringLiteral("Cislo")).toString();
        protokol.sort();
        EXPECT_EQ(protokol.join(QLatin1Char(' ')), QString::fromLatin1(m.protokol));

        // value(0) on an empty list gives an empty map, whose missing keys read as null, so no row
        // and a row of NULL sums both print as dashes.
        const QVariantMap b3 = year.rows(sql.getSelectbTableB32021(od, po)).value(0);
        const QVariantMap d1 = year.rows(sql.getSelectbTableD12025(od, po)).value(0);
        EXPECT_EQ(suma(b3.value(QStringLiteral("ZakladDane"))) + QLatin1Char('/') + suma(b3.value(QStringLiteral("SumaDPH")))
                      + QLatin1Char(' ') + suma(d1.value(QStringLiteral("ZakladDaneZaklad"))) + QLatin1Char('/')
                      + suma(d1.value(QStringLiteral("SumaDaneZaklad"))),
                  QString::fromLatin1(m.vykaz));
    }
}
