/*
 * Tests the VAT return calculation at three levels: the text, number and period helpers, the sums
 * read from the database, and the rows computed from other rows. The database tests insert
 * documents and their tax rows through the fixture, let a VypocetDph2025 object fill a
 * MapaRiadkov, and compare the resulting row texts. The balance and recalculation tests need no
 * database: they put texts straight into the map and call the count or recalc methods. Both kinds
 * share the row table and the list of computed rows below, so a row added to the calculation has
 * to be added there as well.
 */
#include "VypocetDph2025.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "FormTestFixture.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace dpdph;

namespace {

// The rows filled from the sums: code, base row, tax row (empty: none).
struct RiadokTypu {
    const char* danTyp;
    const char* zaklad;
    const char* dan;
};
// Order matters to the generated data further down, which picks types by index. The 36 types name
// 53 rows in all: 19 for bases and 34 for taxes.
const RiadokTypu kRiadkyTypov[] = {
    {"01", "Edit_r01", "Edit_r02"},   {"01a", "Edit_r01a", "Edit_r02a"}, {"03", "Edit_r03", "Edit_r04"},
    {"05", "Edit_r05", "Edit_r06"},   {"05a", "Edit_r05a", "Edit_r06a"}, {"07", "Edit_r07", "Edit_r08"},
    {"09", "Edit_r09", "Edit_r10"},   {"09a", "Edit_r09a", "Edit_r10a"}, {"09b", "Edit_r09b", "Edit_r10b"},
    {"11", "Edit_r11", "Edit_r12"},   {"11a", "Edit_r11a", "Edit_r12a"}, {"11b", "Edit_r11b", "Edit_r12b"},
    {"11c", "Edit_r11c", "Edit_r12c"}, {"11d", "Edit_r11d", "Edit_r12d"}, {"11e", "Edit_r11e", "Edit_r12e"},
    {"14", "Edit_r14", ""},           {"15", "Edit_r15", ""},            {"16", "", "Edit_r16"},
    {"20", "", "Edit_r20"},           {"20a", "", "Edit_r20a"},          {"21", "", "Edit_r21"},
    {"22", "", "Edit_r22"},           {"22a", "", "Edit_r22a"},          {"23", "", "Edit_r23"},
    {"23a", "", "Edit_r23a"},         {"23b", "", "Edit_r23b"},          {"23c", "", "Edit_r23c"},
    {"24", "Edit_r24", "Edit_r25"},   {"26", "Edit_r26", "Edit_r27"},    {"28", "", "Edit_r28"},
    {"29", "", "Edit_r29"},           {"30", "", "Edit_r30"},            {"31", "", "Edit_r31"},
    {"34", "", "Edit_r34"},           {"36", "", "Edit_r36"},            {"37", "", "Edit_r37"},
};

// Rows derived from other rows, none of which appears in the table above. The recalculation test
// collects changed rows in this order and compares whole lists, so its expected lists must keep
// the same order.
const QStringList kVypocitane = {"Edit_r13", "Edit_r17", "Edit_r18", "Edit_r18a",
                                 "Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"};

// Flattens the table into row names, base before tax for each type, leaving out the empty names.
// Two tests number the rows in this order.
QStringList suctoveRiadky()
{
    QStringList out;
    for (const RiadokTypu& r : kRiadkyTypov)
        for (const char* n : {r.zaklad, r.dan})
            if (*n)
                out << QString::fromLatin1(n);
    return out;
}

// Fixture that writes documents and their tax rows. A tax row finds its document by the pair of
// book number and document ID, so rozpis must be given the same book and ID as the faktura or
// pokladna it belongs to.
class VypocetDph2025Test : public testsupport::FormTest {
protected:
    // Issue date and posting date are both set to zauct, so this overload cannot show which of
    // them decides the period; the one below can.
    void faktura(int id, int kniha, const QString& zauct, bool zalohova = false, bool storno = false,
                 bool oldYear = false)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct,"
                               " Zalohova, Storno, OldYear) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, kniha, QString::number(id), zauct, zauct, int(zalohova), int(storno), int(oldYear)});
    }
    // For invoices whose two dates differ. The book is fixed at 50 and the three flags are left
    // out of the insert, so the columns take whatever the table gives them.
    void faktura(int id, const QString& vystav, const QString& zauct)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct)"
                               " VALUES (?, 50, ?, ?, ?)"),
                {id, QString::number(id), vystav, zauct});
    }
    // A cash document saved as the cash book saves it; its new ID.
    qint64 pokladna(int kniha, const QString& vystav, const QString& zauct)
    {
        // Unlike the invoices, which get ISO dates, cash documents are given dates as dd.MM.yyyy.
        // An empty zauct stands for a document that was not posted.
        db.conn().runScript(CSQLCommand::instance().getInsertIntoPokladna(
            QString(), QString::number(kniha), QStringLiteral("True"), QString(), QString(), QString(),
            QStringLiteral("Firma"), QString(), QStringLiteral("Nákup"), vystav, zauct, QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QString()));
        // Reads back the highest ID, which belongs to the row just inserted as long as IDs ascend.
        return db.value(QStringLiteral("SELECT MAX(ID) FROM tbPokladna")).toLongLong();
    }
    void rozpis(int kniha, qint64 doklad, const QString& typ, double zaklad, double dan, bool odpDan = false)
    {
        // The next ID is worked out inside the insert; coalesce makes it 1 while the table is
        // still empty.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH,"
                               " OdpDan) VALUES ((SELECT coalesce(MAX(ID), 0) + 1 FROM tbRozpisDPH),"
                               " ?, ?, ?, ?, ?, ?)"),
                {kniha, doklad, typ, zaklad, dan, int(odpDan)});
    }

    // Fills page 2 before page 3, because computed rows rest on rows of both: r19, for example,
    // adds r08, r10 and r12 to r20 through r23c.
    MapaRiadkov naplnene(const Obdobie& o)
    {
        MapaRiadkov m;
        VypocetDph2025 v(m);
        v.fillTabSheet2(db.conn(), o, QStringLiteral("2020123456"), QStringLiteral("1020304050"));
        v.fillTabSheet3(db.conn(), o, QStringLiteral("2020123456"), QStringLiteral("1020304050"));
        return m;
    }
};

} // namespace

TEST(VypocetDph2025Obdobie, MonthQuarterOrNothing)
{
    // The end is the first day after the period, so December 2025 ends on 01.01.2026 and February
    // needs no leap year rule. An invalid month falls back to the quarter: "13" with quarter "2"
    // gives April to June, while "00" without a quarter gives two empty texts.
    struct Case {
        int rok;
        const char* mesiac;
        const char* stvrtrok;
        const char* od;
        const char* po;
    } cases[] = {
        {2025, "07", "", "01.07.2025", "01.08.2025"},
        {2025, "12", "", "01.12.2025", "01.01.2026"},
        {2024, "02", "3", "01.02.2024", "01.03.2024"}, // the month wins
        {2025, "", "1", "01.01.2025", "01.04.2025"},
        {2025, "", "2", "01.04.2025", "01.07.2025"},
        {2025, "", "3", "01.07.2025", "01.10.2025"},
        {2026, "", "4", "01.10.2026", "01.01.2027"},
        {2025, "", "", "", ""},
        {2025, "", "5", "", ""},
        {2025, "00", "", "", ""},
        {2025, "13", "2", "01.04.2025", "01.07.2025"},
    };
    for (const Case& c : cases) {
        const Obdobie o = obdobie(c.rok, QString::fromLatin1(c.mesiac), QString::fromLatin1(c.stvrtrok));
        EXPECT_EQ(o.od, QString::fromLatin1(c.od)) << c.mesiac << "/" << c.stvrtrok;
        EXPECT_EQ(o.po, QString::fromLatin1(c.po)) << c.mesiac << "/" << c.stvrtrok;
    }
}

TEST(VypocetDph2025Texty, RowTextsAndNumbers)
{
    // Halves round away from zero, also where the double lies just below the half: 2.675 is stored
    // as 2.67499… and must still give 2.68. A value that rounds to zero carries no minus sign, so
    // -0.004 gives "0.00".
    const std::pair<double, const char*> texty[] = {
        {0.0, "0.00"},       {-0.0, "0.00"},   {-0.004, "0.00"},        {12.5, "12.50"},
        {-12.5, "-12.50"},   {1.175, "1.18"},  {2.675, "2.68"},         {0.1 + 0.2, "0.30"},
        {1234567.891, "1234567.89"}, {-150.005, "-150.01"},
    };
    for (const auto& [v, t] : texty)
        EXPECT_EQ(riadokText(v), QString::fromLatin1(t)) << v;

    EXPECT_EQ(cislo(QStringLiteral("12.50")), 12.5);
    EXPECT_EQ(cislo(QStringLiteral(" -3 ")), -3.0);
    // Parsing is all or nothing: "12.5x" gives 0, not 12.5, and a decimal comma makes the text no
    // number. Even "inf", which number parsers often accept, has to come out as 0.
    for (const char* t : {"", "abc", "1,5", "-", "inf", "12.5x"})
        EXPECT_EQ(cislo(QString::fromLatin1(t)), 0.0) << t;
}

// One set of documents, each row of a period as it must come out.
TEST_F(VypocetDph2025Test, SumsOfThePeriodsDocuments)
{
    faktura(1, 50, "2024-06-10");
    rozpis(50, 1, "01", 100, 20);
    // This invoice and the next two each set one flag and use a type of their own (03, 07, 09). If
    // a flag stopped excluding its document, the row of that type would show 1000.00 instead of
    // "0.00".
    faktura(2, 50, "2024-06-11", /*zalohova*/ true);
    rozpis(50, 2, "03", 1000, 200);
    faktura(3, 51, "2024-06-12", false, /*storno*/ true);
    rozpis(51, 3, "07", 1000, 200);
    faktura(4, 50, "2024-06-13", false, false, /*oldYear*/ true);
    rozpis(50, 4, "09", 1000, 200);
    faktura(5, "2024-06-28", "2024-07-02"); // dated in June, posted in July
    rozpis(50, 5, "11", 300, 60);
    faktura(6, 52, "2024-06-14");
    // The flag halves the tax but leaves the base whole: r05 gets 200.00 and r06 gets 50.00.
    rozpis(52, 6, "05", 200, 100, /*odpDan*/ true);
    // A negative tax for type 34 is expected without its sign, as 20.00 in r34.
    rozpis(52, 6, "34", 0, -20);
    const qint64 kasa = pokladna(31, "30.06.2024", "02.07.2024"); // dated in June, posted in July
    rozpis(31, kasa, "24", 50, 10);
    // Never posted: in no period.
    const qint64 nezauctovana = pokladna(31, "20.06.2024", QString());
    rozpis(31, nezauctovana, "01", 700, 140);
    // The same document number in another book is another document.
    rozpis(53, 1, "01", 5000, 1000);
    // No document 99 was added to book 31, so this tax row has no document and must not reach r01,
    // which stays at 100.00.
    rozpis(31, 99, "01", 5000, 1000);
    // Posted on the first day of July, the very day on which the June period ends. Its 7.50 is
    // expected in July and not in June, so the end day itself lies outside the period.
    faktura(7, 51, "2024-07-01");
    // NULL flags must count as not set. A plain comparison with 0 yields NULL in SQL and would
    // drop the invoice, leaving r21 at "0.00".
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET Zalohova = NULL, Storno = NULL, OldYear = NULL WHERE ID = 7"));
    rozpis(51, 7, "21", 0, 7.5);

    // The quarter expects the same rows as June, since no document is posted in April or May. A
    // period lacking one or both dates must give zeros, not an open-ended sum.
    struct Case {
        Obdobie obdobie;
        QMap<QString, QString> riadky; // the others "0.00"
    } cases[] = {
        {obdobie(2024, "06", ""),
         {{"Edit_r01", "100.00"}, {"Edit_r02", "20.00"}, {"Edit_r05", "200.00"}, {"Edit_r06", "50.00"},
          {"Edit_r34", "20.00"},
          // r17 = 20 + 50, r18 = r06; B = 70 - 50 = 20; r35 = 20 - 20
          {"Edit_r17", "70.00"}, {"Edit_r18", "50.00"}, {"Edit_r32", "20.00"}, {"Edit_r35", "0.00"}}},
        {obdobie(2024, "07", ""),
         {{"Edit_r11", "300.00"}, {"Edit_r12", "60.00"}, {"Edit_r21", "7.50"}, {"Edit_r24", "50.00"},
          {"Edit_r25", "10.00"},
          // r19 = 60 + 7.50; B = -67.50 + 10
          {"Edit_r19", "67.50"}, {"Edit_r33", "57.50"}}},
        {obdobie(2024, "", "2"),
         {{"Edit_r01", "100.00"}, {"Edit_r02", "20.00"}, {"Edit_r05", "200.00"}, {"Edit_r06", "50.00"},
          {"Edit_r34", "20.00"},
          {"Edit_r17", "70.00"}, {"Edit_r18", "50.00"}, {"Edit_r32", "20.00"}, {"Edit_r35", "0.00"}}},
        {obdobie(2024, "05", ""), {}},
        {obdobie(2024, "", ""), {}},
        {Obdobie{QStringLiteral("01.06.2024"), QString()}, {}},
    };
    QStringList vsetky = suctoveRiadky() + kVypocitane;
    for (const Case& c : cases) {
        const MapaRiadkov m = naplnene(c.obdobie);
        // Checks every row, not just the named ones, so an amount that strays into another row
        // fails too.
        for (const QString& riadok : vsetky)
            EXPECT_EQ(m.text(riadok), c.riadky.value(riadok, QStringLiteral("0.00")))
                << qPrintable(c.obdobie.od) << " " << qPrintable(riadok);
        // The identifiers are expected for each period, even an empty one. Their names differ in
        // letter case between the pages: DIC on page 2, Dic on page 3.
        EXPECT_EQ(m.text("Edit_DPIDStr2"), "2020123456");
        EXPECT_EQ(m.text("Edit_DICStr2"), "1020304050");
        EXPECT_EQ(m.text("Edit_DPIDStr3"), "2020123456");
        EXPECT_EQ(m.text("Edit_DicStr3"), "1020304050");
    }
}

// The one grouped read the fill uses against the single-type sum, on many
// documents of both kinds with halved taxes and half cents.
TEST_F(VypocetDph2025Test, FillAgreesWithTheSingleTypeSumToTheCent)
{
    QStringList typy;
    for (const RiadokTypu& r : kRiadkyTypov)
        typy << QString::fromLatin1(r.danTyp);
    // One transaction around the 240 invoices and their 720 tax rows saves a commit for each
    // insert.
    db.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= 240; ++i) {
        // Months run from May to July, and days stay within 1 to 28, so each date is valid.
        // Invoice 30 gets 2024-05-03.
        const QString den = QStringLiteral("2024-%1-%2").arg(5 + i % 3, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        faktura(i, 50 + i % 4, den, i % 17 == 0, i % 19 == 0, i % 23 == 0);
        // Three tax rows per invoice, exactly one of them halved. Since 7 and 36 share no factor,
        // any 36 consecutive invoices reach each type. Invoice 1 takes indexes 7, 18 and 29, that
        // is 09a, 20 and 28; its last tax is 2.99 - 40.05 + 0.01 = -37.05, halved to -18.525,
        // which ends in half a cent.
        for (int k = 0; k < 3; ++k)
            rozpis(50 + i % 4, i, typy.at((i * 7 + k * 11) % typy.size()), (i * 37 % 1000) * 1.01 + k * 0.37,
                   (i * 13 % 500) * 0.23 - (k == 2 ? 40.05 : 0) + 0.01, (i + k) % 3 == 0);
    }
    db.exec(QStringLiteral("COMMIT"));
    for (int j = 1; j <= 60; ++j) {
        const QString den = QStringLiteral("%1.%2.2024").arg(1 + j % 28, 2, 10, QLatin1Char('0'))
                                .arg(5 + j % 3, 2, 10, QLatin1Char('0'));
        const qint64 id = pokladna(31 + j % 3, den, den);
        // Every second tax is halved: document 2 has 1.39, which becomes 0.695, again half a cent.
        rozpis(31 + j % 3, id, typy.at(j % typy.size()), j * 3.33, j * 0.695, j % 2 == 0);
    }

    // June lies inside the second quarter, which also takes in the May documents; the third
    // quarter holds the July ones.
    for (const Obdobie& o : {obdobie(2024, "06", ""), obdobie(2024, "", "2"), obdobie(2024, "", "3")}) {
        const MapaRiadkov m = naplnene(o);
        int nenulove = 0;
        for (const RiadokTypu& r : kRiadkyTypov) {
            const QString typ = QString::fromLatin1(r.danTyp);
            if (*r.zaklad) {
                const double z = VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "ZakladDane", typ, o);
                // Both sides are compared as row texts, so differences in floating-point summation
                // order matter only if they change the rounded cent.
                EXPECT_EQ(m.text(r.zaklad), riadokText(z)) << qPrintable(o.od) << " " << r.zaklad;
                nenulove += z != 0;
            }
            if (*r.dan) {
                double d = VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "SumaDPH", typ, o);
                // The fill writes r34 without a sign, so the single-type sum has to lose its sign
                // before the two can be compared.
                if (typ == QLatin1String("34"))
                    d = std::fabs(d);
                EXPECT_EQ(m.text(r.dan), riadokText(d)) << qPrintable(o.od) << " " << r.dan;
                nenulove += d != 0;
            }
        }
        // Two empty results would agree as "0.00" everywhere. Requiring more than 40 of the 53
        // rows to be nonzero keeps the comparison meaningful.
        EXPECT_GT(nenulove, 40) << qPrintable(o.od); // the fixture reaches most rows
    }
}

TEST_F(VypocetDph2025Test, SingleTypeSumWeighsOnlyTheTax)
{
    faktura(1, 50, "2024-03-05");
    // Bases add up whole, 200 + 10 = 210, while the flagged tax counts half: 100 / 2 + 3.33 =
    // 53.33.
    rozpis(50, 1, "05", 200, 100, true);
    rozpis(50, 1, "05", 10, 3.33, false);
    const Obdobie o = obdobie(2024, "03", "");
    EXPECT_DOUBLE_EQ(VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "ZakladDane", "05", o), 210.0);
    // The column name in lower case must still be recognised as the tax column; without the
    // halving the sum would be 103.33.
    EXPECT_DOUBLE_EQ(VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "sumadph", "05", o), 53.33);
    // A type without tax rows and a period without dates both give 0 rather than an error.
    EXPECT_EQ(VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "SumaDPH", "06", o), 0.0);
    EXPECT_EQ(VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "SumaDPH", "05", Obdobie{}), 0.0);
}

TEST_F(VypocetDph2025Test, FailingQueryIsRaisedWithItsLocations)
{
    // Without this table the sum query must fail, in the direct call as well as in both page
    // fills.
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    const Obdobie o = obdobie(2024, "06", "");
    try {
        VypocetDph2025::getSumFromRospisDPHByDanTyp(db.conn(), "SumaDPH", "01", o);
        FAIL() << "no failure";
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.className(), "Exception");
        EXPECT_TRUE(e.message().contains("no such table: tbRozpisDPH")) << qPrintable(e.message());
        // The message keeps the database error's text and gains the original exception class and
        // the method's name at its end.
        EXPECT_TRUE(e.message().endsWith(" - EDatabaseError >>TFDanPriTla2025.getSumFromRospisDPHByDanTyp"))
            << qPrintable(e.message());
    }

    // Through a page fill the error passes two levels, so the message ends with two locations, the
    // inner one first and the page's method last.
    for (int strana : {2, 3}) {
        MapaRiadkov m;
        // One row from each page, filled beforehand, to show that a failing fill does not clear
        // rows before it has read the sums.
        m.setText("Edit_r01", "7.00");
        m.setText("Edit_r20", "8.00");
        VypocetDph2025 v(m);
        try {
            if (strana == 2)
                v.fillTabSheet2(db.conn(), o, "2020123456", "1020304050");
            else
                v.fillTabSheet3(db.conn(), o, "2020123456", "1020304050");
            FAIL() << "no failure on page " << strana;
        } catch (const platform::PlainException& e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" - EDatabaseError >>TFDanPriTla2025."
                                                            "getSumFromRospisDPHByDanTyp - Exception >>TMyThread."
                                                            "fillTabSheet%1")
                                                 .arg(strana)))
                << qPrintable(e.message());
        }
        // What was written before the failure stays; the rest keeps its text.
        EXPECT_EQ(m.text(strana == 2 ? "Edit_DPIDStr2" : "Edit_DPIDStr3"), "2020123456");
        EXPECT_EQ(m.text("Edit_r01"), "7.00");
        EXPECT_EQ(m.text("Edit_r20"), "8.00");
        // Looks into the map itself: r35 must not have been created, so the fill stopped before
        // computing it.
        EXPECT_FALSE(m.texty.contains("Edit_r35"));
    }
}

// The balance rows: B = r17 - r18 - r18a - r19 + r25 + r27 + r28 + r29 - r30 - r31.
TEST(VypocetDph2025Bilancia, Rows32To35)
{
    // Exactly one of r32 and r33 can be nonzero: a positive balance goes to r32, a negative one to
    // r33 without its sign. With r17 = 10 and r30 = 20.006 the balance is -10.006, so r33 is
    // 10.01. The full case gives 100 - 10 - 1 - 2 + 3 + 4 + 5 + 6 - 7 - 8 = 90, and r35 = 90 -
    // 20.5 = 69.50.
    struct Case {
        QMap<QString, QString> riadky;
        const char* r32;
        const char* r33;
        const char* r35;
    } cases[] = {
        {{{"Edit_r19", "150.004"}}, "0.00", "150.00", "0.00"},
        {{{"Edit_r17", "0.004"}}, "0.00", "0.00", "0.00"},
        {{{"Edit_r17", "0.004"}, {"Edit_r34", "20.00"}}, "0.00", "0.00", "-20.00"},
        {{{"Edit_r17", "100"}, {"Edit_r18", "10"}, {"Edit_r18a", "1"}, {"Edit_r19", "2"}, {"Edit_r25", "3"},
          {"Edit_r27", "4"}, {"Edit_r28", "5"}, {"Edit_r29", "6"}, {"Edit_r30", "7"}, {"Edit_r31", "8"},
          {"Edit_r34", "20.5"}},
         "90.00", "0.00", "69.50"},
        {{{"Edit_r17", "10"}, {"Edit_r30", "20.006"}}, "0.00", "10.01", "0.00"},
        {{{"Edit_r17", "text"}, {"Edit_r25", "5"}}, "5.00", "0.00", "5.00"},
    };
    for (const Case& c : cases) {
        MapaRiadkov m;
        // Sets just the rows the case names; the others stay absent and count as 0 in the balance.
        for (auto it = c.riadky.cbegin(); it != c.riadky.cend(); ++it)
            m.setText(it.key(), it.value());
        VypocetDph2025 v(m);
        v.countR32();
        v.countR33();
        v.countR35();
        EXPECT_EQ(m.text("Edit_r32"), c.r32) << qPrintable(c.riadky.keys().join(','));
        EXPECT_EQ(m.text("Edit_r33"), c.r33) << qPrintable(c.riadky.keys().join(','));
        EXPECT_EQ(m.text("Edit_r35"), c.r35) << qPrintable(c.riadky.keys().join(','));
    }
}

// Which computed rows leaving a row recomputes.
TEST(VypocetDph2025Prepocet, RowLeftRecomputes)
{
    // A text that no recomputed row is expected to produce, so a computed row still holding it
    // counts as untouched.
    const QString stare = QStringLiteral("999.99");
    // A row triggers the sums it feeds and then the balance rows: r12 feeds r19, while r08 feeds
    // both r17 and r19. Row names match regardless of letter case, as "edit_R06" and "EDIT_R14"
    // show.
    struct Case {
        int strana;
        const char* riadok;
        QStringList zmenene;
    } cases[] = {
        {2, "Edit_r02", {"Edit_r17", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r02a", {"Edit_r17", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r04", {"Edit_r17", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r16", {"Edit_r17", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "edit_R06", {"Edit_r17", "Edit_r18", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r06a", {"Edit_r18a"}},
        {2, "Edit_r08", {"Edit_r17", "Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r10", {"Edit_r17", "Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r10a", {"Edit_r17", "Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r10b", {"Edit_r17", "Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r12", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r12c", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r12e", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "EDIT_R14", {"Edit_r13"}},
        {2, "Edit_r15", {"Edit_r13"}},
        {2, "Edit_r17", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {2, "Edit_r01", {}},
        {2, "Edit_r11a", {}},
        {2, "Edit_r20", {}}, // a page-3 row left on page 2
        {3, "Edit_r18", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r18a", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r19", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r25", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r31", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r20", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r20a", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r22a", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r23", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r23c", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {3, "Edit_r32", {"Edit_r35"}},
        {3, "Edit_r34", {"Edit_r35"}},
        {3, "Edit_r24", {}},
        {3, "Edit_r26", {}},
        {3, "Edit_r36", {}},
        {3, "Edit_r02", {}}, // a page-2 row left on page 3
    };
    for (const Case& c : cases) {
        MapaRiadkov m;
        int n = 1;
        for (const QString& r : suctoveRiadky())
            m.setText(r, QString::number(n++));
        // Has to come after the loop, which gives r25 a small number as well.
        m.setText("Edit_r25", "5000"); // a positive balance: r33 becomes "0.00"
        for (const QString& r : kVypocitane)
            m.setText(r, stare);
        VypocetDph2025 v(m);
        // The result is true even when nothing is recomputed, as for Edit_r01 or for a row that
        // belongs to the other page.
        EXPECT_TRUE(c.strana == 2 ? v.recalcTabSheet2Edit(c.riadok) : v.recalcTabSheet3Edit(c.riadok));
        QStringList zmenene;
        for (const QString& r : kVypocitane)
            if (m.text(r) != stare)
                zmenene << r;
        EXPECT_EQ(zmenene, c.zmenene) << c.riadok;
        // Each recomputed row from the rows as they stand after the rows before it.
        if (zmenene.contains("Edit_r32")) {
            // bilancia() reads the map as it stands now. Had r32 been computed before a changed
            // r17 or r19, it would still rest on 999.99 and differ from this value.
            const double b = double(CService::RoundD(v.bilancia(), 2));
            EXPECT_EQ(m.text("Edit_r32"), riadokText(b)) << c.riadok;
            EXPECT_EQ(m.text("Edit_r35"), riadokText(b - cislo(m.text("Edit_r34")))) << c.riadok;
        }
    }
}

// The sums of the computed rows, each summand once, texts that are no number as 0.
TEST(VypocetDph2025Prepocet, ComputedRowSums)
{
    MapaRiadkov m;
    // Powers of two make a missing or doubled summand visible in the total; the fourth row, for
    // instance, holds 8.25. They start again after 20 rows to keep the numbers small. Quarters are
    // exact in binary, so rounding cannot hide a difference.
    int n = 0;
    for (const QString& r : suctoveRiadky())
        m.setText(r, QString::number(1 << (n++ % 20)) + QStringLiteral(".25"));
    // With this text r10b counts as 0, so the expected sums below come out right without naming
    // it.
    m.setText("Edit_r10b", "neplatné");
    VypocetDph2025 v(m);
    v.countR13();
    v.countR17();
    v.countR18();
    v.countR18a();
    v.countR19();
    // Builds the expected text from the same map with the same parsing and formatting as the rows
    // themselves, so a mismatch points to the choice of summands.
    const auto sucet = [&m](std::initializer_list<const char*> riadky) {
        double s = 0;
        for (const char* r : riadky)
            s += cislo(m.text(r));
        return riadokText(s);
    };
    EXPECT_EQ(m.text("Edit_r13"), sucet({"Edit_r14", "Edit_r15"}));
    EXPECT_EQ(m.text("Edit_r17"), sucet({"Edit_r02", "Edit_r02a", "Edit_r04", "Edit_r06", "Edit_r06a", "Edit_r08",
                                         "Edit_r10", "Edit_r10a", "Edit_r16"}));
    // r18 and r18a each take over a single row. The source texts already have two decimals, so
    // they can be compared directly.
    EXPECT_EQ(m.text("Edit_r18"), m.text("Edit_r06"));
    EXPECT_EQ(m.text("Edit_r18a"), m.text("Edit_r06a"));
    // r08, r10 and r10a are summands here and in r17. As the balance adds r17 and subtracts r19, a
    // tax of 200 in r08 raises both and leaves the balance unchanged.
    EXPECT_EQ(m.text("Edit_r19"),
              sucet({"Edit_r08", "Edit_r10", "Edit_r10a", "Edit_r12", "Edit_r12a", "Edit_r12b", "Edit_r12c",
                     "Edit_r12d", "Edit_r12e", "Edit_r20", "Edit_r20a", "Edit_r21", "Edit_r22", "Edit_r22a",
                     "Edit_r23", "Edit_r23a", "Edit_r23b", "Edit_r23c"}));
}
