/*
 * Checks the four table-driven layouts of the VAT return used before July 2025: which one a year
 * and month select, which rows are summed from stored VAT types, which are derived, and what each
 * layout sets for printing, XML, images and checks. The fill tests go from database rows through
 * VypocetDphRozlozenia into a MapaRiadkov, whose texts are then compared. The balance and
 * recompute tests fill the map by hand and need no database. Layouts are compared by address, so
 * each accessor has to return the same object on every call.
 */
#include "RozlozenieDph.h"
#include "VypocetDphRozlozenia.h"

#include "DPDPHCreateXML.h"
#include "DataModuleSupport.h"
#include "FormTestFixture.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

using namespace dpdph;

namespace {

// For the tests that hold for each layout. These addresses are also compared with the accessors
// further down, where 2021 differs from the rest.
const Rozlozenie* const kRozlozenia[] = {&rozlozenie2021(), &rozlozenie2020(), &rozlozenie2018(),
                                         &rozlozenieDo2018()};

// Labels failure messages; the class name differs in each of the four layouts.
QString meno(const Rozlozenie& r)
{
    return r.trieda;
}

// Stores documents and their VAT rows. A row finds its document by the pair of book number and
// document ID, so both must match for it to be summed.
class RozlozenieDphTest : public testsupport::FormTest {
protected:
    // The one date serves as both issue and posting date, so a case cannot depend on which of the
    // two the period test reads.
    void faktura(int id, int kniha, const QString& zauct, bool zalohova = false)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct,"
                               " Zalohova) VALUES (?, ?, ?, ?, ?, ?)"),
                {id, kniha, QString::number(id), zauct, zauct, int(zalohova)});
    }
    // Goes through the program's own insert command, which takes the date as dd.MM.yyyy, unlike
    // the ISO dates of the invoices. The new ID is read back as the highest one, which holds
    // because documents are added one at a time.
    qint64 pokladna(int kniha, const QString& datum)
    {
        db.conn().runScript(CSQLCommand::instance().getInsertIntoPokladna(
            QString(), QString::number(kniha), QStringLiteral("True"), QString(), QString(), QString(),
            QStringLiteral("Firma"), QString(), QStringLiteral("Nákup"), datum, datum, QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QString()));
        return db.value(QStringLiteral("SELECT MAX(ID) FROM tbPokladna")).toLongLong();
    }
    void rozpis(int kniha, qint64 doklad, const QString& typ, double zaklad, double dan, bool odpDan = false)
    {
        // The next ID is the highest plus one; coalesce makes it 1 in an empty table, where MAX
        // gives null.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH,"
                               " OdpDan) VALUES ((SELECT coalesce(MAX(ID), 0) + 1 FROM tbRozpisDPH),"
                               " ?, ?, ?, ?, ?, ?)"),
                {kniha, doklad, typ, zaklad, dan, int(odpDan)});
    }

    // One period (June 2024) with a row of every code the layouts read:
    // code k has the base 10 k and the tax k (33 and 34 negative), spread
    // over received invoices, credit notes, issued invoices and cash
    // documents; the 05 row is marked OdpDan. Rows outside the period or of
    // an advance invoice must not count.
    void obdobieDokladov()
    {
        faktura(1, 50, "2024-06-03");  // received invoices
        faktura(2, 52, "2024-06-14");  // received credit notes
        // The last day of June has to count; the invoice of 1 July further down is the first day
        // that must not.
        faktura(3, 51, "2024-06-30");  // issued invoices
        const qint64 kasa = pokladna(31, "15.06.2024");
        // Parallel arrays: the same index gives a book and the document in it.
        const int knihy[] = {50, 52, 51, 31};
        const qint64 doklady[] = {1, 2, 3, kasa};
        // Counts rows, not codes, because the codes have gaps. The first five codes 01, 03, 05, 07
        // and 09 go to books 50, 52, 51, 31 and 50 again, so a sum that skipped one kind of
        // document would show up as a zero row.
        int i = 0;
        for (int k : {1, 3, 5, 7, 9, 11, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                      33, 34, 35, 36, 37, 38}) {
            // Code 33 is stored with tax -33 and 34 with -34, yet the expected rows read 33.00 and
            // 34.00: the fill has to turn the sign before the difference row subtracts them.
            const double dan = (k == 33 || k == 34) ? -k : k;
            // Code 5 becomes "05" with base 50 and tax 5. Its OdpDan mark must not keep it out of
            // the sums: r06 is expected as 5.00 in both tables.
            rozpis(knihy[i % 4], doklady[i % 4], QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), 10.0 * k, dan,
                   k == 5);
            ++i;
        }
        faktura(4, 50, "2024-07-01");
        // Large enough to be seen if it leaked in: r01 would read 5010.00 instead of 10.00.
        rozpis(50, 4, QStringLiteral("01"), 5000, 1000);
        faktura(5, 50, "2024-06-10", /*zalohova*/ true);
        // If the advance invoice were counted, the tax of code 22 would come out as 1022.00.
        rozpis(50, 5, QStringLiteral("22"), 5000, 1000);
    }
};

} // namespace

// The choice of layout by accounting year and open month.
TEST(RozlozenieDph, LayoutOfTheYear)
{
    // The month matters within 2025 only: June still gives the 2021 layout, while from July there
    // is no layout of this family and the answer is null, which callers have to handle.
    struct Case {
        int rok;
        int mesiac;
        const Rozlozenie* rozlozenie;
    } cases[] = {
        {2013, 1, &rozlozenieDo2018()}, {2017, 12, &rozlozenieDo2018()}, {2018, 1, &rozlozenie2018()},
        {2019, 5, &rozlozenie2018()},   {2020, 5, &rozlozenie2020()},    {2021, 1, &rozlozenie2021()},
        {2023, 5, &rozlozenie2021()},   {2024, 12, &rozlozenie2021()},   {2025, 5, &rozlozenie2021()},
        {2025, 6, &rozlozenie2021()},   {2025, 7, nullptr},              {2026, 1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rozlozeniePreRok(c.rok, c.mesiac), c.rozlozenie) << c.rok << "/" << c.mesiac;
}

// Rows, marks and print fields of each layout.
TEST(RozlozenieDph, RowsMarksAndPrintFields)
{
    struct Case {
        const Rozlozenie* r;
        int riadkov;
        QStringList znacky;
        QString trieda;
    } cases[] = {
        {&rozlozenie2021(), 37,
         {"CheckBox_R24", "CheckBox_R25", "CheckBox_R26", "CheckBox_R27", "CheckBox_R28", "CheckBox_R29",
          "CheckBox_R33", "CheckBox_R36", "CheckBox_R37"},
         "TFDanPrizn2021"},
        {&rozlozenie2020(), 38,
         {"CheckBox_R26", "CheckBox_R27", "CheckBox_R28", "CheckBox_R32", "CheckBox_R37", "CheckBox_R38"},
         "TFDanPrizn2020"},
        {&rozlozenie2018(), 38,
         {"CheckBox_R26", "CheckBox_R27", "CheckBox_R28", "CheckBox_R32", "CheckBox_R37", "CheckBox_R38"},
         "TFDanPrizn2018"},
        {&rozlozenieDo2018(), 38,
         {"CheckBox_R26", "CheckBox_R27", "CheckBox_R28", "CheckBox_R32", "CheckBox_R37", "CheckBox_R38"},
         "TFDanPrizn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r->trieda, c.trieda);
        // Names must run from Edit_r01 without a gap. The size is asserted first, so a missing row
        // is reported as such and not as a series of shifted names.
        const QStringList nazvy = c.r->nazvyRiadkov();
        ASSERT_EQ(nazvy.size(), c.riadkov) << qPrintable(c.trieda);
        for (int i = 0; i < nazvy.size(); ++i)
            EXPECT_EQ(nazvy[i], QStringLiteral("Edit_r%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The two identification fields of page 2 come before the rows, so 37 rows make 39 print
        // fields and 38 make 40.
        const QStringList polia = c.r->poliaTlace();
        ASSERT_EQ(polia.size(), c.riadkov + 2);
        EXPECT_EQ(polia.mid(0, 3), QStringList({"DPID2", "Dic2", "r01"}));
        EXPECT_EQ(polia.last(), QStringLiteral("r%1").arg(c.riadkov));
        EXPECT_EQ(c.r->znacky, c.znacky);
        // Every derived row is a row of the layout without a code, and back.
        for (const RiadokRozlozenia& r : c.r->riadky)
            EXPECT_EQ(r.danTyp.isEmpty(), c.r->odvodeny(r.nazov) != nullptr) << qPrintable(r.nazov);
        // The recompute order has to name as many different rows as there are derived ones. A
        // derived row left out would keep its old value after an edit, and here it would make the
        // set too small.
        EXPECT_EQ(QSet<QString>(c.r->poradiePrepoctu.cbegin(), c.r->poradiePrepoctu.cend()).size(),
                  c.r->odvodene.size());
    }
    // Rows are found whatever the case of the name, and a name the layout lacks gives null: 2021
    // ends at r37.
    EXPECT_EQ(rozlozenie2021().riadok("edit_R26")->dlzka, 13);
    EXPECT_EQ(rozlozenie2021().riadok("Edit_r27")->dlzka, 12);
    EXPECT_EQ(rozlozenie2020().riadok("Edit_r14")->dlzka, 12);
    EXPECT_EQ(rozlozenie2020().riadok("Edit_r17")->dlzka, 13);
    EXPECT_EQ(rozlozenie2021().riadok("Edit_r38"), nullptr);
}

// The fill over the layouts from one period of documents.
TEST_F(RozlozenieDphTest, FillSumsThePlainColumnsAndDerivesTheRest)
{
    obdobieDokladov();
    // Since base is ten times tax, an expected value shows which column of which code a row reads.
    // In 2021 code 24 feeds two rows: its base 240.00 is r24 and its tax 24.00 is r25. The keys
    // leave out the Edit_ prefix.
    struct Case {
        const Rozlozenie* r;
        QMap<QString, QString> riadky; // every row of the layout
    } cases[] = {
        {&rozlozenie2021(),
         {{"r01", "10.00"},  {"r02", "1.00"},   {"r03", "30.00"},  {"r04", "3.00"},   {"r05", "50.00"},
          {"r06", "5.00"},   {"r07", "70.00"},  {"r08", "7.00"},   {"r09", "90.00"},  {"r10", "9.00"},
          {"r11", "110.00"}, {"r12", "11.00"},  {"r14", "140.00"}, {"r15", "150.00"}, {"r16", "16.00"},
          {"r20", "20.00"},  {"r21", "21.00"},  {"r22", "22.00"},  {"r23", "23.00"},  {"r24", "240.00"},
          {"r25", "24.00"},  {"r26", "260.00"}, {"r27", "26.00"},  {"r28", "28.00"},  {"r29", "29.00"},
          {"r30", "30.00"},  {"r31", "31.00"},  {"r34", "34.00"},  {"r36", "36.00"},  {"r37", "37.00"},
          // r13 = r14 + r15; r18 = r06; r19 = 7 + 9 + 11 + 20 + 21 + 22 + 23; r17 = 1 + 3 + 5 + 7 + 9 + 16
          {"r13", "290.00"}, {"r18", "5.00"},   {"r19", "113.00"}, {"r17", "41.00"},
          // B = 41 - 5 - 113 + 24 + 26 + 28 + 29 - 30 - 31 = -31; r35 = 0 - 34
          {"r32", "0.00"},   {"r33", "31.00"},  {"r35", "-34.00"}}},
        {&rozlozenie2020(),
         {{"r01", "10.00"},  {"r02", "1.00"},   {"r03", "30.00"},  {"r04", "3.00"},   {"r05", "50.00"},
          {"r06", "5.00"},   {"r07", "70.00"},  {"r08", "7.00"},   {"r09", "90.00"},  {"r10", "9.00"},
          {"r11", "110.00"}, {"r12", "11.00"},  {"r13", "130.00"}, {"r14", "13.00"},  {"r16", "160.00"},
          {"r17", "170.00"}, {"r18", "18.00"},  {"r22", "22.00"},  {"r23", "23.00"},  {"r24", "24.00"},
          {"r25", "25.00"},  {"r26", "26.00"},  {"r27", "27.00"},  {"r28", "28.00"},  {"r29", "29.00"},
          {"r30", "30.00"},  {"r33", "33.00"},  {"r35", "35.00"},  {"r36", "36.00"},  {"r37", "37.00"},
          {"r38", "38.00"},
          // r15 = r16 + r17; r20 = 5 + 22 + 24; r21 = 7 + 9 + 23 + 25; r19 = 1 + 3 + 5 + 7 + 9 + 11 + 13
          {"r15", "330.00"}, {"r20", "51.00"},  {"r21", "64.00"},  {"r19", "49.00"},
          // B = 49 - 51 - 64 + 27 + 28 - 29 - 30 = -70; r34 = 0 - 33
          {"r31", "0.00"},   {"r32", "70.00"},  {"r34", "-33.00"}}},
    };
    for (const Case& c : cases) {
        // 2018 and before 2018 read what 2020 reads.
        QList<const Rozlozenie*> rozlozenia = {c.r};
        // One expected table serves three layouts, so a change to what 2020 reads fails here
        // unless the two older ones change with it.
        if (c.r == &rozlozenie2020())
            rozlozenia << &rozlozenie2018() << &rozlozenieDo2018();
        for (const Rozlozenie* r : rozlozenia) {
            MapaRiadkov m;
            int kroky = 0;
            VypocetDphRozlozenia v(*r, m);
            v.fillTabSheet2(db.conn(), obdobiePary(2024, "06", ""), "2020123456", "1020304050",
                            [&kroky] { ++kroky; });
            EXPECT_EQ(m.text("Edit_DPIDStr2"), "2020123456");
            EXPECT_EQ(m.text("Edit_DICStr2"), "1020304050");
            // Equal sizes together with the loop below make the match complete: a row unknown to
            // the table would be compared with an empty string and fail.
            ASSERT_EQ(c.riadky.size(), r->riadky.size()) << qPrintable(meno(*r));
            for (const RiadokRozlozenia& riadok : r->riadky)
                EXPECT_EQ(m.text(riadok.nazov), c.riadky.value(riadok.nazov.mid(5)))
                    << qPrintable(meno(*r)) << " " << qPrintable(riadok.nazov);
            // Two identification texts plus the rows: 39 steps for 2021 and 40 for the others.
            EXPECT_EQ(kroky, 2 + r->riadky.size()) << qPrintable(meno(*r)); // a step per text written
        }
    }
}

// With neither month nor quarter the period has empty bounds. Stored documents must then match
// nothing, and summed and derived rows alike are written as 0.00 instead of being left blank.
TEST_F(RozlozenieDphTest, EmptyPeriodWritesZeroes)
{
    obdobieDokladov();
    for (const Rozlozenie* r : kRozlozenia) {
        MapaRiadkov m;
        VypocetDphRozlozenia(*r, m).fillTabSheet2(db.conn(), obdobiePary(2024, "", ""), "1", "2");
        for (const QString& n : r->nazvyRiadkov())
            EXPECT_EQ(m.text(n), "0.00") << qPrintable(meno(*r)) << " " << qPrintable(n);
    }
}

// A failing sum must leave as an exception whose text ends with the chain of calls, naming the
// class of the layout in use, so that the message tells which form it came from.
TEST_F(RozlozenieDphTest, FailingSumNamesTheForm)
{
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    for (const Rozlozenie* r : kRozlozenia) {
        MapaRiadkov m;
        // An old value, to show that the failed sum neither cleared nor overwrote its row.
        m.setText("Edit_r01", "7.00");
        try {
            VypocetDphRozlozenia(*r, m).fillTabSheet2(db.conn(), obdobiePary(2024, "06", ""), "2020123456", "1");
            // FAIL returns from the test at once, so the remaining layouts are not tried after a
            // fill that wrongly succeeds.
            FAIL() << "no failure";
        } catch (const platform::PlainException& e) {
            EXPECT_TRUE(e.message().contains("no such table: tbRozpisDPH")) << qPrintable(e.message());
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" - EDatabaseError >>%1.getSumFromRospisDPHByDanTyp"
                                                            " - Exception >>TMyThread.fillTabSheet2")
                                                 .arg(r->trieda)))
                << qPrintable(e.message());
        }
        // Identification is written before the first sum, so it is in place although the fill
        // broke off.
        EXPECT_EQ(m.text("Edit_DPIDStr2"), "2020123456");
        EXPECT_EQ(m.text("Edit_r01"), "7.00");
    }
}

// The two balance rows and the difference row of each layout.
TEST(RozlozenieDphBilancia, BalanceRows)
{
    // The balance B goes into one of two rows without a sign and the other gets 0.00; with B = 0
    // both do. Rows not set count as zero, and so does the unreadable "text". Third case: B = 100
    // + 0.004 is rounded to 100.00, and 100.00 - 20.50 leaves 79.50. Fourth case: B = -10 puts
    // 10.00 in r33, so r35 is 0 - 20.
    struct Case {
        const Rozlozenie* r;
        QMap<QString, QString> riadky;
        const char* kladna;
        const char* zaporna;
        const char* rozdiel;
    } cases[] = {
        // 2021: B = r17 - r18 - r19 + r25 + r27 + r28 + r29 - r30 - r31 into r32 / r33, r35 = r32 - r34
        {&rozlozenie2021(), {{"Edit_r30", "150.45"}}, "0.00", "150.45", "0.00"},
        {&rozlozenie2021(), {{"Edit_r17", "50.10"}, {"Edit_r31", "50.1"}}, "0.00", "0.00", "0.00"},
        {&rozlozenie2021(), {{"Edit_r17", "100"}, {"Edit_r29", "0.004"}, {"Edit_r34", "20.5"}}, "100.00", "0.00",
         "79.50"},
        {&rozlozenie2021(), {{"Edit_r19", "10"}, {"Edit_r34", "20"}}, "0.00", "10.00", "-20.00"},
        // the others: B = r19 - r20 - r21 + r27 + r28 - r29 - r30 into r31 / r32, r34 = r31 - r33
        {&rozlozenie2020(), {{"Edit_r29", "150.45"}}, "0.00", "150.45", "0.00"},
        {&rozlozenie2020(), {{"Edit_r19", "7"}, {"Edit_r21", "7.00"}}, "0.00", "0.00", "0.00"},
        {&rozlozenie2018(), {{"Edit_r19", "100"}, {"Edit_r33", "100"}}, "100.00", "0.00", "0.00"},
        {&rozlozenieDo2018(), {{"Edit_r28", "100"}, {"Edit_r33", "100.01"}}, "100.00", "0.00", "-0.01"},
        {&rozlozenieDo2018(), {{"Edit_r20", "text"}, {"Edit_r27", "5"}}, "5.00", "0.00", "5.00"},
    };
    for (const Case& c : cases) {
        MapaRiadkov m;
        for (auto it = c.riadky.cbegin(); it != c.riadky.cend(); ++it)
            m.setText(it.key(), it.value());
        VypocetDphRozlozenia v(*c.r, m);
        // The order ends with the positive balance, the negative balance and the difference. The
        // difference reads the positive row, so it has to be computed last.
        const QStringList poradie = c.r->poradiePrepoctu;
        const QString kladna = poradie.at(poradie.size() - 3);
        const QString zaporna = poradie.at(poradie.size() - 2);
        const QString rozdiel = poradie.last();
        // Only these three are computed. The totals they read, such as r17 or r19, stay as the
        // case set them and are not summed again from empty rows.
        for (const QString& n : {kladna, zaporna, rozdiel})
            v.vypocitat(*c.r->odvodeny(n));
        const QString opis = meno(*c.r) + QLatin1Char(' ') + c.riadky.keys().join(',');
        EXPECT_EQ(m.text(kladna), c.kladna) << qPrintable(opis);
        EXPECT_EQ(m.text(zaporna), c.zaporna) << qPrintable(opis);
        EXPECT_EQ(m.text(rozdiel), c.rozdiel) << qPrintable(opis);
    }
    EXPECT_EQ(rozlozenie2021().poradiePrepoctu.mid(4), QStringList({"Edit_r32", "Edit_r33", "Edit_r35"}));
    EXPECT_EQ(rozlozenie2020().poradiePrepoctu.mid(4), QStringList({"Edit_r31", "Edit_r32", "Edit_r34"}));
}

// What leaving a row recomputes, and in which order.
TEST(RozlozenieDphPrepocet, RowLeftRecomputes)
{
    // The expected lists follow the formulas through. In 2021 r22 is part of r19, which is part of
    // the balance, so r19, r32, r33 and r35 change. A change in r14 stops at r13, which no other
    // formula reads, and r24 is a base that enters nothing. Leaving r32 itself redoes only r35, so
    // a balance typed by hand is not overwritten.
    struct Case {
        const Rozlozenie* r;
        const char* riadok;
        QStringList zmenene;
    } cases[] = {
        {&rozlozenie2021(), "Edit_r22", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "edit_R14", {"Edit_r13"}},
        {&rozlozenie2021(), "Edit_r15", {"Edit_r13"}},
        {&rozlozenie2021(), "Edit_r24", {}},
        {&rozlozenie2021(), "Edit_r26", {}},
        {&rozlozenie2021(), "Edit_r06", {"Edit_r17", "Edit_r18", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "Edit_r08", {"Edit_r17", "Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "Edit_r16", {"Edit_r17", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "Edit_r12", {"Edit_r19", "Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "Edit_r18", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "Edit_r31", {"Edit_r32", "Edit_r33", "Edit_r35"}},
        {&rozlozenie2021(), "Edit_r32", {"Edit_r35"}},
        {&rozlozenie2021(), "Edit_r34", {"Edit_r35"}},
        {&rozlozenie2021(), "Edit_r33", {}},
        {&rozlozenie2021(), "Edit_r13", {}},
        {&rozlozenie2021(), "Edit_r38", {}}, // no row of this layout
        {&rozlozenie2020(), "Edit_r06", {"Edit_r20", "Edit_r19", "Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r16", {"Edit_r15"}},
        {&rozlozenie2020(), "Edit_r22", {"Edit_r20", "Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r25", {"Edit_r21", "Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r10", {"Edit_r21", "Edit_r19", "Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r14", {"Edit_r19", "Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r20", {"Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r30", {"Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenie2020(), "Edit_r33", {"Edit_r34"}},
        {&rozlozenie2020(), "Edit_r31", {"Edit_r34"}},
        {&rozlozenie2020(), "Edit_r26", {}},
        {&rozlozenie2020(), "Edit_r32", {}},
        {&rozlozenie2018(), "Edit_r23", {"Edit_r21", "Edit_r31", "Edit_r32", "Edit_r34"}},
        {&rozlozenieDo2018(), "Edit_r17", {"Edit_r15"}},
        {&rozlozenieDo2018(), "Edit_r38", {}},
    };
    // Marks derived rows as untouched; one that no longer holds it has been recomputed.
    const QString stare = QStringLiteral("999.99");
    for (const Case& c : cases) {
        // Compared unsorted, so the order is checked too: a row has to come after those it reads.
        EXPECT_EQ(c.r->prepocet(c.riadok), c.zmenene) << qPrintable(meno(*c.r)) << " " << c.riadok;
        MapaRiadkov m;
        int n = 1;
        // Rows with a code get the numbers 1, 2, 3 and so on, and derived ones the marker. Leaving
        // r32 in 2021, for instance, makes r35 999.99 minus the number in r34, and the other
        // markers stay.
        for (const RiadokRozlozenia& r : c.r->riadky)
            m.setText(r.nazov, r.danTyp.isEmpty() ? stare : QString::number(n++));
        VypocetDphRozlozenia v(*c.r, m);
        // True is expected also where nothing depends on the row, and even for a name the layout
        // lacks.
        EXPECT_TRUE(v.recalcTabSheet2Edit(c.riadok));
        QStringList zmenene;
        for (const QString& r : c.r->poradiePrepoctu)
            if (m.text(r) != stare)
                zmenene << r;
        // The map shows which rows changed but not when, so both lists are sorted before they are
        // compared.
        QStringList ocakavane = c.zmenene;
        std::sort(ocakavane.begin(), ocakavane.end());
        std::sort(zmenene.begin(), zmenene.end());
        EXPECT_EQ(zmenene, ocakavane) << qPrintable(meno(*c.r)) << " " << c.riadok;
    }
}

// The period pair of page 1.
TEST(RozlozenieDphObdobie, PairCheck)
{
    EXPECT_EQ(doplnenyMesiac("3"), "03");
    EXPECT_EQ(doplnenyMesiac("11"), "11");
    EXPECT_EQ(doplnenyMesiac(""), "");
    // Valid means exactly one of the two: a month from 1 to 12, with or without its leading zero,
    // or a quarter from 1 to 4. Both filled, both empty, letters and a third digit are refused.
    struct Case {
        const char* mesiac;
        const char* stvrtrok;
        bool platne;
    } cases[] = {
        {"03", "", true},  {"1", "", true},   {"12", "", true},  {"", "1", true},  {"", "4", true},
        {"03", "1", false}, {"13", "", false}, {"", "0", false}, {"", "5", false}, {"", "", false},
        {"0", "", false},  {"00", "", false}, {"1a", "", false}, {"", "12", false}, {"003", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platneObdobie(c.mesiac, c.stvrtrok), c.platne) << c.mesiac << "/" << c.stvrtrok;

    // Moving from one period box to the other puts the check off, because the pair passes through
    // an invalid state while one is emptied and the other filled. Leaving the pair for anywhere
    // else, even an unnamed target, checks it. Names match in either case.
    struct Odchod {
        const char* opusteny;
        const char* dalsi;
        bool kontrola;
    } odchody[] = {
        {"Edit_ZdanDtMes", "Edit_ZdanStvrtRok", false}, {"Edit_ZdanStvrtRok", "edit_zdandtmes", false},
        {"Edit_ZdanDtMes", "Edit_Obec", true},          {"Edit_ZdanStvrtRok", "PageControl1", true},
        {"Edit_ZdanDtMes", "", true},                   {"Edit_DPID", "Edit_ZdanDtMes", false},
    };
    for (const Odchod& o : odchody)
        EXPECT_EQ(kontrolovatPriOdchode(o.opusteny, o.dalsi), o.kontrola) << o.opusteny << " -> " << o.dalsi;

    // The second bound is the first day after the period, so the fourth quarter and December both
    // end on 1 January of the next year. A quarter outside 1 to 4 is passed over in favour of the
    // month, and with no usable value both bounds are empty.
    struct Hranice {
        int rok;
        const char* mesiac;
        const char* stvrtrok;
        const char* od;
        const char* po;
    } hranice[] = {
        {2024, "", "4", "01.10.2024", "01.01.2025"},  {2024, "12", "", "01.12.2024", "01.01.2025"},
        {2024, "03", "1", "01.01.2024", "01.04.2024"}, // a quarter wins
        {2024, "03", "7", "01.03.2024", "01.04.2024"}, {2024, "", "", "", ""},
        {2024, "00", "", "", ""},
    };
    for (const Hranice& h : hranice) {
        const Obdobie o = obdobiePary(h.rok, h.mesiac, h.stvrtrok);
        EXPECT_EQ(o.od, h.od) << h.mesiac << "/" << h.stvrtrok;
        EXPECT_EQ(o.po, h.po) << h.mesiac << "/" << h.stvrtrok;
    }
}

// The XML writer's version follows the layout, not the open month.
TEST(RozlozenieDph, XmlYearChoosesTheVersion)
{
    // xmlRok is fixed for each layout: the oldest one passes 2015 whichever of its years is being
    // filed.
    struct Case {
        const Rozlozenie* r;
        int rok;
        int verzia;
    } cases[] = {
        {&rozlozenie2021(), 2021, 3}, {&rozlozenie2020(), 2020, 2}, {&rozlozenie2018(), 2018, 2},
        {&rozlozenieDo2018(), 2015, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r->xmlRok, c.rok);
        for (int mes = 1; mes <= 12; ++mes)
            EXPECT_EQ(TFDPDPHCreateXML::verzia(c.r->xmlRok, mes), c.verzia) << c.rok << "/" << mes;
    }
}

// The image year and the template year: the accounting year's, never an
// image of the layout from July 2025 for the 2021 layout, whatever month is open.
TEST(RozlozenieDph, ImageAndTemplateYear)
{
    // The images are of the latest year present that is not after the accounting year: for 2019
    // with 2018 and 2020 at hand that is 2018. With none suitable, a year fixed for the layout is
    // used. The template can differ: the 2020 layout with only 2018 images prints over those but
    // keeps its 2020 template, and the 2021 layout keeps 2021 in each case here.
    struct Case {
        const Rozlozenie* r;
        int rok;
        QStringList obrazky;
        const char* rokObrazkov;
        const char* rokSablony;
    } cases[] = {
        {&rozlozenie2018(), 2019, {"2018"}, "2018", "2018"},
        {&rozlozenie2018(), 2019, {"2018", "2019"}, "2019", "2019"},
        {&rozlozenie2018(), 2019, {"2018", "2020"}, "2018", "2018"},
        {&rozlozenie2018(), 2019, {}, "2013", "2013"},
        {&rozlozenieDo2018(), 2017, {}, "2013", "2013"},
        {&rozlozenieDo2018(), 2012, {"2013"}, "2013", "2013"},
        {&rozlozenieDo2018(), 2016, {"2014", "2017"}, "2014", "2014"},
        {&rozlozenie2020(), 2020, {}, "2020", "2020"},
        {&rozlozenie2020(), 2020, {"2018"}, "2018", "2020"},
        {&rozlozenie2021(), 2025, {"2021", "2024", "2025"}, "2024", "2021"},
        {&rozlozenie2021(), 2025, {"2021", "2025"}, "2021", "2021"},
        {&rozlozenie2021(), 2023, {}, "2021", "2021"},
        {&rozlozenie2021(), 2022, {"2018", "2023"}, "2018", "2021"},
    };
    for (const Case& c : cases) {
        // Answers whether a year has images from the case's own list, so no image files are
        // needed.
        const auto je = [&c](const QString& rok) { return c.obrazky.contains(rok); };
        EXPECT_EQ(rokObrazkov(*c.r, c.rok, je), c.rokObrazkov)
            << qPrintable(meno(*c.r)) << " " << c.rok << " " << qPrintable(c.obrazky.join(','));
        EXPECT_EQ(rokSablony(*c.r, c.rok, je), c.rokSablony)
            << qPrintable(meno(*c.r)) << " " << c.rok << " " << qPrintable(c.obrazky.join(','));
    }
}

// Page 1 of each layout: filer boxes, contact boxes and the regular-return rule.
TEST(RozlozenieDph, PageOneOfEachLayout)
{
    // These three share page 1: six filer boxes and four contact boxes, with each phone number in
    // a single field.
    for (const Rozlozenie* r : {&rozlozenie2021(), &rozlozenie2020(), &rozlozenie2018()}) {
        EXPECT_EQ(r->druhPlatitela.size(), 6) << qPrintable(meno(*r));
        QStringList sekcie;
        for (const KontaktnePole& k : r->kontakty)
            sekcie << k.sekcia + QLatin1Char('/') + k.kluc;
        EXPECT_EQ(sekcie, QStringList({"Telefon/TelCislo", "Email/Email", "OprOsobTelCislo/OprOsobTelCislo",
                                       "OprOsobEmail/OprOsobEmail"}));
    }
    // The oldest layout has five filer boxes, a fax instead of the e-mails, and each number split
    // into prefix and number.
    const Rozlozenie& stare = rozlozenieDo2018();
    EXPECT_EQ(stare.druhPlatitela,
              QStringList({"CheckBox_PlatPridHod", "CheckBox_InaOsob", "CheckBox_PovPod", "CheckBox_zdanosobOdpDane",
                           "CheckBox_DanZastDovozTovar"}));
    QStringList sekcie;
    QStringList predcisla;
    for (const KontaktnePole& k : stare.kontakty) {
        sekcie << k.sekcia + QLatin1Char('/') + k.kluc;
        // The prefix flag must sit on exactly the three prefix boxes; these are gathered under
        // their print names.
        if (k.predcislo)
            predcisla << k.tlacovePole;
    }
    EXPECT_EQ(sekcie, QStringList({"Telefon/TelPredCislo", "Telefon/TelCislo", "Fax/FaxPredcislo", "Fax/FaxCislo",
                                   "OprOsobTelPredCislo/OprOsobTelPredCislo", "OprOsobTelCislo/OprOsobTelCislo"}));
    EXPECT_EQ(predcisla, QStringList({"TelPredCislo", "FaxPredcislo", "OprOsobTelPredCislo"}));

    EXPECT_EQ(rozlozenie2021().riadne, PravidloRiadneho::ZrusiOstatne);
    EXPECT_EQ(rozlozenie2020().riadne, PravidloRiadneho::ZrusiOstatne);
    EXPECT_EQ(rozlozenie2018().riadne, PravidloRiadneho::ZrusiOstatneTrvale);
    EXPECT_EQ(stare.riadne, PravidloRiadneho::ZrusiOstatneTrvale);
}

// The VAT-type checks: the domestic one reads 20-23 in 2021, 22-25 before;
// only the layouts before 2021 add the line check.
TEST(RozlozenieDph, ChecksOfEachLayout)
{
    for (const Rozlozenie* r : kRozlozenia) {
        // Asserted, because the lines below index all three checks.
        ASSERT_EQ(r->kontroly.size(), 3);
        EXPECT_EQ(r->kontroly[0].sql, &SQLCodeListCommands::getControllDanTyp0705);
        // The queries are member pointers, so equality means the very same command. The check's
        // name stays controllDanTyp2225 in 2021 as well, although its query there is the 2023 one.
        EXPECT_EQ(r->kontroly[1].sql, r == &rozlozenie2021() ? &SQLCodeListCommands::getControllDanTyp2023
                                                             : &SQLCodeListCommands::getControllDanTyp2225);
        EXPECT_EQ(r->kontroly[2].sql, &SQLCodeListCommands::getControllDanTyp00);
        QStringList kody;
        for (const KontrolaDanTypu& k : r->kontroly)
            kody << k.nazov + QLatin1Char(' ') + k.polozka + QLatin1Char(' ') + QString::number(k.chyba);
        EXPECT_EQ(kody, QStringList({"controllDanTyp0705 laZozahraniia1 55", "controllDanTyp2225 laTuzemsk1 56",
                                     "controllDanTyp00 laBezDPH1 57"}));
        EXPECT_EQ(r->kontrolaR31R33, r != &rozlozenie2021());
    }
}

// Every code a layout sums is a VAT type the year databases carry.
TEST(RozlozenieDph, CodesAreSeededVatTypes)
{
    // A code missing from the seeded types would find no rows and quietly sum to 0.00, so each one
    // is looked up here.
    QSet<QString> typy;
    for (const datamodule::DanovaPolozka& p : datamodule::danovePolozky())
        typy.insert(QString::fromLatin1(p.Typ));
    for (const Rozlozenie* r : kRozlozenia) {
        int suctovych = 0;
        for (const RiadokRozlozenia& riadok : r->riadky)
            if (!riadok.danTyp.isEmpty()) {
                ++suctovych;
                EXPECT_TRUE(typy.contains(riadok.danTyp)) << qPrintable(meno(*r)) << " " << qPrintable(riadok.danTyp);
            }
        // Each layout has seven derived rows without a code: 37 - 7 = 30 in 2021 and 38 - 7 = 31
        // in the others.
        EXPECT_EQ(suctovych, r == &rozlozenie2021() ? 30 : 31) << qPrintable(meno(*r));
    }
}
