/*
 * Runs the invoice import against a prepared accounting year and compares what it leaves in the
 * database with fixed expectations. A test builds invoices as Fakt values, subor() turns them into
 * an XML file, and spustit() imports that file with the form values of hodnoty(). The returned Beh
 * tells how the run ended: koniec for a finished run, odmietnutie for input refused beforehand,
 * chyba for a failure while writing. The tests then read the tables directly, or compare stav(),
 * whose list holds row counts of four tables and, last, the number the series of book 51 goes on
 * from. Tests with several cases share one database, so they clear or restore what an earlier case
 * changed.
 */
#include "AutoFaktTestSupport.h"
#include "GlobalVarU.h"
#include "SQLCommandBase.h"
#include "SecondUser.h"

#include <gtest/gtest.h>

#include <utility>

using namespace autofakttest;

namespace {

class AutoFaktImportTest : public testsupport::FormTest {
protected:
    // Prepares the year before each test; the account, partner and book numbers expected below
    // come from this data.
    void SetUp() override { pripravitRok(db); }

    QString subor(const QList<Fakt>& faktury) { return zapisat(db, xml(faktury).toUtf8()); }

    // Gives the first row of a query, or an empty map when there is none. Fields of an empty map
    // read as null, 0 or empty text, so a test that expects such values should first check that
    // the row exists.
    QVariantMap riadok(const QString& sql, const QVariantList& values = {})
    {
        const QList<QVariantMap> r = db.rows(sql, values);
        return r.isEmpty() ? QVariantMap() : r.first();
    }
};

// The price is text, as it stands in the XML, so that tests can also pass values that are not
// numbers or have more than two decimals.
Fakt jedna(const QString& cena = QStringLiteral("100"))
{
    return {QStringLiteral("123456"), {{QStringLiteral("Práca"), cena}}};
}

} // namespace

// One invoice at 20 % with an item of 100: the invoice, its line, its VAT
// row, the two entries debiting MáDať and the turnovers they make.
TEST_F(AutoFaktImportTest, WritesTheInvoiceItsLineVatRowAndPostings)
{
    // The number does not end in a sequence of zeros, so the first invoice takes 2024000007 itself
    // and not the one after.
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2024000007' WHERE Cislo = 51"));
    // A script left by an earlier run goes first.
    const QString skript = db.folder().filePath(QStringLiteral("1SQLScript.sql"));
    zapisat(db, "stary", QStringLiteral("1SQLScript.sql"));
    const Beh b = spustit(subor({jedna()}), hodnoty());
    // Stops the test here, because the checks below read rows that only a finished run writes.
    // Both texts are printed, since a refusal fills odmietnutie and a failed write fills chyba.
    ASSERT_TRUE(b.koniec) << b.chyba.toStdString() << b.odmietnutie.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(skript));

    const QVariantMap f = riadok(QStringLiteral("SELECT * FROM tbKnihFaktur"));
    ASSERT_FALSE(f.isEmpty());
    // The item, the VAT row and both journal entries must carry this ID; it is compared as text
    // throughout.
    const QString id = f.value("ID").toString();
    EXPECT_EQ(f.value("DennikCislo").toInt(), 51);
    EXPECT_EQ(f.value("Cislo").toString(), "2024000007");
    EXPECT_EQ(f.value("VarSymb").toString(), "2024000007");
    EXPECT_EQ(f.value("DatumVystav").toString(), "2024-01-15");
    // Each of these dates is stored twice, as an ISO date and as text in day.month.year order, and
    // the two must agree.
    EXPECT_EQ(f.value("DatVysStr").toString(), "15.01.2024");
    EXPECT_EQ(f.value("DatumZaknihovania").toString(), "2024-01-15");
    EXPECT_EQ(f.value("DatumDodania").toString(), "2024-01-14");
    EXPECT_EQ(f.value("DatDodStr").toString(), "14.01.2024");
    EXPECT_EQ(f.value("DatumSplat").toString(), "2024-01-30");
    EXPECT_EQ(f.value("DatSplStr").toString(), "30.01.2024");
    EXPECT_EQ(f.value("DatumZauct").toString(), "2024-01-15");
    EXPECT_EQ(f.value("DatZauStr").toString(), "15.01.2024");
    EXPECT_TRUE(f.value("DatumPrian").isNull());
    EXPECT_DOUBLE_EQ(f.value("SumBezDph").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(f.value("SumaDph").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(f.value("SumSDph").toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(f.value("Uhrada").toDouble(), 0.0);
    EXPECT_EQ(f.value("ObchPartn_FK").toInt(), 1);
    EXPECT_EQ(f.value("KonsSymb").toString(), "0308");
    EXPECT_EQ(f.value("HoreText").toString(), "Hore");
    EXPECT_EQ(f.value("DoleText").toString(), "Dole");
    EXPECT_EQ(f.value("VystavilPriezviskoMeno").toString(), "Ján Novák");
    EXPECT_EQ(f.value("VystavilTelefon").toString(), "0900 123 456");
    // toInt() gives 0 for a null as well, so this loop accepts an unset flag like one stored as 0.
    for (const char* l : {"OldYear", "Storno", "Zalohova", "Zahranicne", "Nezdanitelna"})
        EXPECT_EQ(f.value(l).toInt(), 0) << l;

    const QVariantMap j = riadok(QStringLiteral("SELECT * FROM tbJednotkyPreRozpis"));
    EXPECT_EQ(j.value("FakturaID_FK").toString(), id);
    EXPECT_EQ(j.value("NazovPolozky").toString(), "Práca");
    EXPECT_DOUBLE_EQ(j.value("Mnozstvo").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(j.value("JednotkovaCena").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(j.value("CenaBezDPH").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(j.value("SadzbaDPH").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(j.value("SumaDPH").toDouble(), 20.0);
    EXPECT_EQ(j.value("DanTyp").toString(), "01");
    EXPECT_EQ(j.value("PrenesDanPov").toInt(), 0);

    const QVariantMap r = riadok(QStringLiteral("SELECT * FROM tbRozpisDPH"));
    // A VAT row finds its document by two values: the number of the book here and the ID of the
    // invoice in TableInID.
    EXPECT_EQ(r.value("TableID").toInt(), 51);
    EXPECT_EQ(r.value("TableInID").toString(), id);
    EXPECT_DOUBLE_EQ(r.value("ZakladDane").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(r.value("SadzdbaDane").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(r.value("SumaDPH").toDouble(), 20.0);
    EXPECT_EQ(r.value("SadzbaDPHID").toInt(), 1);
    EXPECT_EQ(r.value("DanTyp").toString(), "01");

    // Ordering by ID gives the order of writing: the entry for the base comes first, the one for
    // the VAT second.
    const QList<QVariantMap> d = db.rows(QStringLiteral("SELECT * FROM tbUctovDennik ORDER BY ID"));
    // The loop below indexes d[0] and d[1], so any other count has to end the test.
    ASSERT_EQ(d.size(), 2);
    struct Zaznam {
        int dal;
        double ciastka;
        QVariant predk;
    };
    // Both entries debit account 9101; 9102 is credited with the base of 100 and 9103 with the VAT
    // of 20. Only the first carries a PredkTyp_FK.
    const Zaznam ocakavane[] = {{9102, 100.0, QStringLiteral("P1")}, {9103, 20.0, QVariant()}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d[k].value("Dennik_FK").toInt(), 51);
        // Read as 64 bits because a ten-digit number can exceed the range of int, which ends at
        // 2147483647.
        EXPECT_EQ(d[k].value("Cislo").toLongLong(), 2024000007LL);
        EXPECT_EQ(d[k].value("Datum").toString(), "2024-01-15");
        EXPECT_EQ(d[k].value("Uct_UctOsn_FK").toInt(), 9101);
        EXPECT_EQ(d[k].value("Pr_UctOsn_FK").toInt(), ocakavane[k].dal);
        EXPECT_DOUBLE_EQ(d[k].value("Ciastka").toDouble(), ocakavane[k].ciastka);
        // Compares only whether the value is null; the text P1 itself is checked after the loop.
        EXPECT_EQ(d[k].value("PredkTyp_FK").isNull(), ocakavane[k].predk.isNull());
        EXPECT_EQ(d[k].value("FaktKnih").toInt(), 51);
        EXPECT_EQ(d[k].value("VarSymb").toString(), "2024000007");
        EXPECT_EQ(d[k].value("Fakt_FK").toString(), id);
        // The invoice is referred to on one side of the entry only, so the two Pr_ columns stay
        // null.
        EXPECT_TRUE(d[k].value("Pr_FaktKnih").isNull());
        EXPECT_TRUE(d[k].value("Pr_Fakt_FK").isNull());
        EXPECT_EQ(d[k].value("CezKniha").toInt(), 51);
        EXPECT_EQ(d[k].value("OldYear").toInt(), 0);
    }
    EXPECT_EQ(d[0].value("PredkTyp_FK").toString(), "P1");

    // The turnovers of January.
    const QString madat = sqlcmd::maDatColumn(1);
    const QString dal = sqlcmd::dalColumn(1);
    // The column name is put into the statement's text because SQL cannot bind a name as a
    // parameter; the account ID is bound.
    const auto obrat = [&](int ucet, const QString& stlpec) {
        return db.value(QStringLiteral("SELECT %1 FROM tbUctOsnova WHERE ID = ?").arg(stlpec), {ucet}).toDouble();
    };
    // Account 9101 is debited by both entries, so its turnover is 100 + 20 = 120.
    EXPECT_DOUBLE_EQ(obrat(9101, madat), 120.0);
    EXPECT_DOUBLE_EQ(obrat(9102, dal), 100.0);
    EXPECT_DOUBLE_EQ(obrat(9103, dal), 20.0);

    EXPECT_EQ(stav(db).last(), "2024000008");
}

// The series as the book keeps it: a sequence of zeros starts after it; the
// run leaves it after the last invoice written, also when nothing is.
TEST_F(AutoFaktImportTest, NumbersTheInvoicesInTheBooksSeries)
{
    struct Case {
        const char* cislovanie;
        int faktur;
        bool prerusit;
        QStringList cisla;
        const char* potom;
    };
    // With 2024000000 and one invoice, the zeros are skipped, 2024000001 is used and 2024000002 is
    // left. With no invoice the series still moves off the zeros, to 2024000001. The interrupted
    // run has two invoices but writes neither, so 2024000007 stays.
    const Case cases[] = {
        {"2024000007", 3, false, {"2024000007", "2024000008", "2024000009"}, "2024000010"},
        {"2024000000", 1, false, {"2024000001"}, "2024000002"},
        {"2024000007", 0, false, {}, "2024000007"},
        {"2024000000", 0, false, {}, "2024000001"},
        {"2024000007", 2, true, {}, "2024000007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cislovanie + std::to_string(c.faktur) + (c.prerusit ? " interrupted" : ""));
        // Rows of the previous case would show up in the list of numbers read below, and the
        // import would pass over the numbers they hold. The dependent rows are deleted before the
        // invoices. Account turnovers are not reset, as nothing here reads them.
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ? WHERE Cislo = 51"),
                {QString::fromLatin1(c.cislovanie)});
        QList<Fakt> f;
        for (int k = 0; k < c.faktur; ++k)
            f << jedna();
        const Beh b = spustit(subor(f), hodnoty(), c.prerusit);
        // An interruption is not a failure: koniec is expected to be true for the interrupted case
        // too.
        EXPECT_TRUE(b.koniec) << b.chyba.toStdString();
        QStringList cisla;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT Cislo FROM tbKnihFaktur ORDER BY ID")))
            cisla << r.value("Cislo").toString();
        EXPECT_EQ(cisla, c.cisla);
        EXPECT_EQ(stav(db).last(), c.potom);
    }
}

// Each invoice takes its number inside its own transaction: the series'
// next one that no regular invoice of the book holds and whose variable
// symbol no issued document of any book has (received documents carry their
// supplier's symbols); the series ends past the last one taken.
TEST_F(AutoFaktImportTest, EachInvoiceTakesTheNextFreeNumberOfTheSeries)
{
    // Row 500 blocks 2024000003 by its number. Row 501, in another book, and row 502, an advance
    // invoice, have numbers outside the series and block 2024000004 and 2024000006 by their
    // variable symbols alone. Row 503 belongs to book 50 of received documents and must not block
    // 2024000002.
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, Zalohova) VALUES"
                           " (500, 51, '2024000003', '2024000003', '2024-01-02', 0),"
                           " (501, 53, '0000000001', '2024000004', '2024-01-02', 0),"
                           " (502, 51, '0000000009', '2024000006', '2024-01-02', 1),"
                           " (503, 50, '2024000002', '2024000002', '2024-01-02', 0)"));
    const Beh b = spustit(subor({jedna(), jedna(), jedna(), jedna()}), hodnoty());
    ASSERT_TRUE(b.koniec) << b.chyba.toStdString() << b.odmietnutie.join(QLatin1Char('\n')).toStdString();
    QStringList cisla;
    // The condition leaves out the four rows inserted above; it relies on the import giving IDs
    // higher than 503.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT Cislo, VarSymb FROM tbKnihFaktur WHERE ID > 503"
                                                       " ORDER BY ID"))) {
        cisla << r.value("Cislo").toString();
        EXPECT_EQ(r.value("VarSymb"), r.value("Cislo"));
    }
    // Going up the series: 1 and 2 are free, 3 and 4 are held, 5 is free, 6 is held and 7 is free.
    // The four invoices therefore end at 2024000007 and the series at 2024000008.
    EXPECT_EQ(cisla, (QStringList{"2024000001", "2024000002", "2024000005", "2024000007"}));
    EXPECT_EQ(stav(db).last(), "2024000008");
}

// Another user issues an invoice under the series' next number while the
// import's first invoice waits for the write lock: the import takes its
// number inside its transaction, so it takes the one after.
TEST_F(AutoFaktImportTest, ANumberSavedWhileTheImportWaitsIsNotTakenAgain)
{
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2024000007' WHERE Cislo = 51"));
    const QString path = subor({jedna(), jedna()});
    // Declared outside the block so that the result outlives the second user, who is gone before
    // the tables are read.
    Beh b;
    {
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, Popis,"
                                  " Zalohova, Storno, OldYear) VALUES (500, 51, '2024000007', '2024000007',"
                                  " '2024-01-02', 'iný', 0, 0, 0)"));
        });
        b = spustit(path, hodnoty());
        // Shows that the other invoice really got in; otherwise the import would rightly take
        // 2024000007 and the list below would differ for another reason.
        EXPECT_TRUE(iny.saved());
    }
    ASSERT_TRUE(b.koniec) << b.chyba.toStdString() << b.odmietnutie.join(QLatin1Char('\n')).toStdString();
    QStringList cisla;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT Cislo FROM tbKnihFaktur ORDER BY ID")))
        cisla << r.value("Cislo").toString();
    // The first number is the other user's invoice with ID 500; the import's two follow it.
    EXPECT_EQ(cisla, (QStringList{"2024000007", "2024000008", "2024000009"}));
    EXPECT_EQ(stav(db).last(), "2024000010");
}

// Amounts are decimals rounded to the cent per item; the totals add the
// rounded items; entries are written also at 0.00.
TEST_F(AutoFaktImportTest, AmountsInWholeCents)
{
    struct Case {
        const char* nazov;
        QStringList ceny;
        const char* sadzba;
        double zaklad;
        double dph;
        int sadzbaID;
    };
    // Two prices of 0.004 each round to 0.00, while their plain sum of 0.008 would give 0.01. The
    // price 1.005 must become 1.01, though the nearest binary double lies just below it and would
    // round down; its VAT is 0.202, so 0.20. The price 0.025 becomes 0.03, whose 10 % is 0.003, so
    // 0.00.
    const Case cases[] = {
        {"two fractions of a cent", {"0.004", "0.004"}, "20", 0.0, 0.0, 1},
        {"half a cent up", {"1.005"}, "20", 1.01, 0.2, 1},
        {"rounded price at 10 %", {"0.025"}, "10", 0.03, 0.0, 2},
        {"rate 0", {"100", "0.5"}, "0", 100.5, 0.0, 3},
        {"no items", {}, "20", 0.0, 0.0, 0},
        {"negative", {"-10.50"}, "20", -10.5, -2.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazov);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        db.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis"));
        // riadok() returns the first invoice it finds, so one left by the previous case would be
        // compared instead of the new one.
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        Fakt f{QStringLiteral("87654321"), {}};
        for (const QString& cena : c.ceny)
            f.polozky << Polozka{QStringLiteral("x"), cena};
        autofakt::Hodnoty h = hodnoty();
        h.SadzbaDPH = QString::fromLatin1(c.sadzba);
        const Beh b = spustit(subor({f}), h);
        ASSERT_TRUE(b.koniec) << b.chyba.toStdString() << b.odmietnutie.join(QLatin1Char('\n')).toStdString();
        const QVariantMap r = riadok(QStringLiteral("SELECT SumBezDph, SumaDph, SumSDph FROM tbKnihFaktur"));
        EXPECT_DOUBLE_EQ(r.value("SumBezDph").toDouble(), c.zaklad);
        EXPECT_DOUBLE_EQ(r.value("SumaDph").toDouble(), c.dph);
        EXPECT_DOUBLE_EQ(r.value("SumSDph").toDouble(), c.zaklad + c.dph);
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM tbJednotkyPreRozpis")).toInt(), c.ceny.size());
        const QList<QVariantMap> rozpis = db.rows(QStringLiteral("SELECT SadzbaDPHID FROM tbRozpisDPH"));
        // There is one VAT row per item, not one per rate: two items at the same rate give two
        // rows. Without items there is none, and the expected sadzbaID of 0 is never compared.
        EXPECT_EQ(rozpis.size(), c.ceny.size());
        for (const QVariantMap& x : rozpis)
            EXPECT_EQ(x.value("SadzbaDPHID").toInt(), c.sadzbaID);
        const QList<QVariantMap> d =
            db.rows(QStringLiteral("SELECT Ciastka FROM tbUctovDennik ORDER BY ID"));
        // Both entries are expected even for an invoice without items, where each amount is 0.00.
        ASSERT_EQ(d.size(), 2);
        EXPECT_DOUBLE_EQ(d[0].value("Ciastka").toDouble(), c.zaklad);
        EXPECT_DOUBLE_EQ(d[1].value("Ciastka").toDouble(), c.dph);
    }
}

// The text an amount is written with (the values of the statements and of
// the script log): "#0.00", a minus before a negative one.
TEST(AutoFaktCentyText, WholeUnitsAPointAndTwoDigits)
{
    // The value -5 matters most: its whole part is 0, and dividing -5 by 100 in integers loses the
    // sign, so the minus has to be written separately.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0.00"},        {5, "0.05"},          {-5, "-0.05"},     {100, "1.00"},
        {-1050, "-10.50"}, {123456, "1234.56"}, {-99999999, "-999999.99"},
    };
    for (const auto& [centy, text] : cases)
        EXPECT_EQ(autofakt::centyText(centy).toStdString(), text) << centy;
}

// A faulty file or a value the year cannot take is refused whole: nothing
// written, the series as it was, every problem named.
TEST_F(AutoFaktImportTest, RefusesBadInputWritingNothing)
{
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, Zalohova) VALUES"
                           " (500, 51, '2024000003', 0), (501, 51, '2024000010', 1), (502, 50, '2024000004', 0)"));
    const QString pred = stav(db).join(QLatin1Char(' '));
    const Fakt dobra = jedna();
    struct Case {
        const char* nazov;
        QByteArray obsah;
        std::function<void(autofakt::Hodnoty&)> zmena;
        QString chyba;
    };
    const auto s = [](const QList<Fakt>& f) { return xml(f).toUtf8(); };
    // Invoices and items are counted from 1 in the messages. A sound invoice placed first shows
    // that the message names the faulty one, as in "Faktúra 2". An empty {} in the third place
    // means that the form values stay as they are.
    const Case cases[] = {
        {"decimal comma", s({dobra, {QStringLiteral("123456"), {{QStringLiteral("x"), QStringLiteral("12,50")}}}}),
         {}, "Faktúra 2, položka 1: cena „12,50“ nie je číslo s desatinnou bodkou."},
        {"empty price", s({{QStringLiteral("123456"), {{QStringLiteral("x"), QString()}}}}), {},
         "Faktúra 1, položka 1: cena „“ nie je číslo s desatinnou bodkou."},
        {"unknown IČO", s({dobra, {QStringLiteral("99999999"), {}}}), {},
         "Faktúra 2: IČO 99999999 nemá obchodného partnera."},
        {"apostrophe in IČO", s({{QStringLiteral("1'2"), {}}}), {},
         "Faktúra 1: IČO „1'2“ nie je číslo s najviac 8 číslicami."},
        {"nine digits", s({{QStringLiteral("123456789"), {}}}), {},
         "Faktúra 1: IČO „123456789“ nie je číslo s najviac 8 číslicami."},
        {"no output VAT account", s({dobra}),
         [](autofakt::Hodnoty&) {}, "Účet DPH na výstupe 343/001 nie je v účtovej osnove."},
        {"no Dal account", s({dobra}), [](autofakt::Hodnoty& h) { h.SUPrt = QStringLiteral("602"); },
         "Účet Dal 602/000 nie je v účtovej osnove."},
        {"rate 19.5", s({dobra}), [](autofakt::Hodnoty& h) { h.SadzbaDPH = QStringLiteral("19.5"); },
         "Sadzba DPH „19.5“ nie je celé číslo."},
        {"inactive rate", s({dobra}), [](autofakt::Hodnoty& h) { h.SadzbaDPH = QStringLiteral("19"); },
         "Sadzba DPH 19 % nie je medzi platnými sadzbami."},
        {"five children", QByteArray("<Faktury><F><a>123456</a><b/><c/><d/><e/></F></Faktury>"), {},
         "Faktúra 1: má 5 prvkov namiesto 6."},
        {"DTD", QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Faktury SYSTEM \"faktury.dtd\"><Faktury/>"), {},
         "DTD"},
    };
    // Runs after the snapshot in pred was taken, and pred includes the series. The comparison at
    // the end of each case thus holds only while the prepared year also starts at 2024000001.
    db.exec(QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = '2024000001' WHERE Cislo = 51"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazov);
        autofakt::Hodnoty h = hodnoty();
        // The fault of this case lies in the database and not in the form values, so it is
        // recognised by its name; a change of the name must be made in both places.
        const bool bezDph = QByteArray(c.nazov) == "no output VAT account";
        if (bezDph)
            db.exec(QStringLiteral("UPDATE tbRozpocUcty SET AnalyUcet = '009' WHERE ID = 9003"));
        // Calling an empty std::function throws, so cases without a change are passed over.
        if (c.zmena)
            c.zmena(h);
        const Beh b = spustit(zapisat(db, c.obsah), h);
        // Put back straight after the run, because the later cases need account 343/001 to fail
        // for their own reason only.
        if (bezDph)
            db.exec(QStringLiteral("UPDATE tbRozpocUcty SET AnalyUcet = '001' WHERE ID = 9003"));
        EXPECT_FALSE(b.koniec);
        // A refusal is kept apart from a failure: the problems stand in odmietnutie and chyba
        // stays empty.
        EXPECT_TRUE(b.chyba.isEmpty()) << b.chyba.toStdString();
        EXPECT_TRUE(b.odmietnutie.join(QLatin1Char('\n')).contains(c.chyba))
            << b.odmietnutie.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stav(db).join(QLatin1Char(' ')), pred);
    }
}

// Texts reach the database as they are, apostrophes included.
TEST_F(AutoFaktImportTest, KeepsTextsWhole)
{
    // The ampersand has to be escaped in XML and the apostrophe would end an SQL literal, so the
    // text tries both ways. The run can finish only if 00123456, with its leading zeros, finds a
    // partner, as an unknown IČO is refused.
    Fakt f{QStringLiteral("00123456"), {{QStringLiteral("O'Brien \"kus\" & spol."), QStringLiteral("1")}}};
    f.hore = QStringLiteral("Hore ' text");
    const Beh b = spustit(subor({f}), hodnoty());
    ASSERT_TRUE(b.koniec) << b.chyba.toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT NazovPolozky FROM tbJednotkyPreRozpis")).toString(),
              "O'Brien \"kus\" & spol.");
    EXPECT_EQ(db.value(QStringLiteral("SELECT HoreText FROM tbKnihFaktur")).toString(), "Hore ' text");
}

// A failing statement in invoice 2 leaves invoice 1 whole, nothing of 2,
// and the series past 1; the failure is reported.
TEST_F(AutoFaktImportTest, AFailureKeepsTheFinishedInvoicesAndTheirSeries)
{
    // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves the transaction open,
    // so the import itself has to roll back what it wrote of the invoice before.
    db.exec(QStringLiteral("CREATE TRIGGER zlyhanie BEFORE INSERT ON tbJednotkyPreRozpis"
                           " WHEN NEW.NazovPolozky = 'ZLE' BEGIN SELECT RAISE(ABORT, 'zámerná chyba'); END"));
    // The first item is accepted and the second fails, so the fault comes when part of the invoice
    // is already written.
    const Fakt zla{QStringLiteral("123456"), {{QStringLiteral("dobre"), QStringLiteral("5")},
                                             {QStringLiteral("ZLE"), QStringLiteral("5")}}};
    const Beh b = spustit(subor({jedna(), zla, jedna()}), hodnoty());
    EXPECT_FALSE(b.koniec);
    EXPECT_TRUE(b.chyba.contains("zámerná chyba")) << b.chyba.toStdString();
    // The third invoice is sound, yet it is not written either: the run stops at the first
    // failure.
    EXPECT_EQ(b.zapisane, 1);
    // One invoice with one item leaves one row in each table but two in the journal, for base and
    // VAT. The number tried for invoice 2 is not used up, so the series stands at 2024000002.
    EXPECT_EQ(stav(db), (QStringList{"tbKnihFaktur=1", "tbJednotkyPreRozpis=1", "tbRozpisDPH=1", "tbUctovDennik=2",
                                     "2024000002"}));
}
