// The carry-over of open invoices from a closed year into the next one: what
// is carried, how the rows are written and linked, and how a repeated run
// brings the next year up to date.
#include "PrenosFaktur.h"

#include "DbError.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "YearDbFixture.h"
#include "ZapoctyDennikaU.h"

#include <QMap>
#include <QScopeGuard>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class PrenosFakturTest : public ::testing::Test {
protected:
    testsupport::YearDb stary;
    testsupport::YearDb novy;
    QList<int> roky{2024, 2023};
    bool zakaznik = false;
    int nextEntry = 1;

    void SetUp() override
    {
        // The same chart in both years (a first transfer copies it with its IDs).
        for (testsupport::YearDb* y : {&stary, &novy}) {
            int id = 0;
            for (const char* ucet : {"321", "311", "221", "501"}) {
                ++id;
                y->exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                        {id, QString::fromLatin1(ucet)});
                y->exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'Účet', 'A')"),
                        {id, id});
            }
        }
    }

    bool carry(QStringList* ponechane = nullptr, QStringList* preplatene = nullptr)
    {
        return carryInto(novy, zakaznik, ponechane, preplatene);
    }

    // Attaches the closed year, carries in one transaction, detaches.
    bool carryInto(testsupport::YearDb& dalsi, bool zakaznik50417293, QStringList* ponechane = nullptr,
                   QStringList* preplatene = nullptr)
    {
        db::Connection& c = dalsi.conn();
        c.attach(stary.databasePath(), QStringLiteral("stary"));
        try {
            db::Transaction tx(c);
            const bool zmenene = prenos::prenestNezaplateneFaktury(c, QStringLiteral("stary"), roky, zakaznik50417293,
                                                                   ponechane, preplatene);
            tx.commit();
            c.detach(QStringLiteral("stary"));
            return zmenene;
        } catch (...) {
            c.detach(QStringLiteral("stary"));
            throw;
        }
    }

    void invoice(int id, int book, double sum, const char* vystav = "2024-03-04", int zalohova = 0,
                 QVariant partner = {})
    {
        stary.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                  " DatumSplat, SumSDph, SumBezDph, Popis, Zalohova, ObchPartn_FK)"
                                  " VALUES (?, ?, ?, ?, ?, '2024-04-04', ?, ?, ?, ?, ?)"),
                   {id, book, QStringLiteral("2024%1").arg(id, 6, 10, QLatin1Char('0')), QString::fromLatin1(vystav),
                    QString::fromLatin1(vystav), sum, sum / 1.2, QStringLiteral("Faktúra '%1'").arg(id), zalohova,
                    partner});
    }

    void item(int id, int invoiceId, const char* druh = nullptr)
    {
        stary.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo,"
                                  " JednotkovaCena, Druh, PovrchUpr) VALUES (?, ?, ?, 2, 50, ?, ?)"),
                   {id, invoiceId, QStringLiteral("Položka %1").arg(id), druh ? QVariant(QString::fromLatin1(druh)) : QVariant(),
                    druh ? QVariant(QStringLiteral("lak")) : QVariant()});
    }

    void vat(int id, int book, int invoiceId)
    {
        stary.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, Popis, ZakladDane, SadzdbaDane,"
                                  " SumaDPH, PrenesDanPov, OdpDan) VALUES (?, ?, ?, 'DPH', 100, 20, 20, 1, 1)"),
                   {id, book, invoiceId});
    }

    // Book and ID 0 on a side that names no document, as the journal writes
    // them; debit account 1 (321), credit account 2 (311).
    int entry(int journal, int through, double ciastka, int faktKnih, int faktFk, int prFaktKnih, int prFaktFk,
              int uct = 1, int prUct = 2)
    {
        stary.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                                  " Pr_UctOsn_FK, CezKniha, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK)"
                                  " VALUES (?, ?, ?, '2024-03-06', 'Zápis', ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {nextEntry, journal, nextEntry, uct, prUct, through, ciastka, faktKnih, faktFk, prFaktKnih,
                    prFaktFk});
        return nextEntry++;
    }

    // oldID -> newID of a match table.
    QMap<qint64, qint64> match(const char* table)
    {
        QMap<qint64, qint64> m;
        for (const QVariantMap& r : novy.rows(QStringLiteral("SELECT oldID, newID FROM %1").arg(QLatin1String(table))))
            m.insert(r.value("oldID").toLongLong(), r.value("newID").toLongLong());
        return m;
    }

    qint64 noveId(int invoiceId) { return match("tbFaMatch").value(invoiceId, 0); }

    qint64 count(const QString& sql, const QVariantList& values = {}) { return novy.value(sql, values).toLongLong(); }

    // Every row of the tables the carry-over writes, as text.
    QString snapshot()
    {
        QStringList out;
        for (const char* sql :
             {"SELECT ID, DennikCislo, Cislo, SumSDph, ObchPartn_FK, OldYear, Uhrada FROM tbKnihFaktur ORDER BY ID",
              "SELECT ID, FakturaID_FK, NazovPolozky FROM tbJednotkyPreRozpis ORDER BY ID",
              "SELECT ID, TableID, TableInID FROM tbRozpisDPH ORDER BY ID",
              "SELECT ID, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, OldYear FROM tbUctovDennik ORDER BY ID",
              "SELECT ID, oldID, newID FROM tbFaMatch ORDER BY ID", "SELECT ID, oldID, newID FROM tbJRMatch ORDER BY ID",
              "SELECT ID, oldID, newID FROM tbRDPHMatch ORDER BY ID", "SELECT ID, oldID, newID FROM tbUCTMatch ORDER BY ID",
              "SELECT ID, Ico, Nazov FROM tbObchPart ORDER BY ID"}) {
            for (const QVariantMap& r : novy.rows(QString::fromLatin1(sql))) {
                QStringList cells;
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    cells << it.key() + QLatin1Char('=') + it.value().toString();
                out << cells.join(QLatin1Char(' '));
            }
        }
        return out.join(QLatin1Char('\n'));
    }

    // Received 1,000 paid 400 by bank; issued 500 unpaid; an issued credit
    // note -300 paid -100. Each with an item and a VAT row.
    void scenario()
    {
        invoice(101, 50, 1000);
        item(1, 101);
        vat(1, 50, 101);
        entry(50, 50, 1000, 0, 0, 50, 101);
        entry(2, 0, 400, 50, 101, 2, 0);
        invoice(111, 51, 500);
        item(2, 111);
        item(3, 111);
        vat(2, 51, 111);
        entry(51, 51, 500, 51, 111, 0, 0);
        invoice(104, 53, -300);
        item(4, 104);
        vat(3, 53, 104);
        entry(53, 53, -300, 53, 104, 0, 0);
        entry(2, 0, -100, 2, 0, 53, 104);
    }
};

TEST_F(PrenosFakturTest, TheOpenRuleDecidesWhichInvoicesAreCarried)
{
    struct Case {
        int id;
        bool carried;
        const char* why;
    };
    invoice(101, 50, 1000);
    entry(50, 50, 1000, 0, 0, 50, 101);
    entry(2, 0, 400, 50, 101, 2, 0);
    invoice(102, 51, 1000);
    entry(51, 51, 1000, 51, 102, 0, 0);
    entry(2, 0, 300, 2, 0, 51, 102);
    entry(3, 0, 700, 53, 103, 51, 102);
    invoice(103, 53, -700);
    entry(53, 53, -700, 53, 103, 0, 0);
    invoice(104, 53, -300);
    entry(53, 53, -300, 53, 104, 0, 0);
    entry(2, 0, -100, 2, 0, 53, 104);
    invoice(105, 50, 500);
    entry(50, 50, 500, 0, 0, 50, 105);
    // The sides swapped, the amount negated: by the balances of 321 both settled.
    entry(3, 0, -500, 52, 106, 50, 105);
    invoice(106, 52, -500);
    invoice(107, 51, 100, "2024-05-05", 1);
    invoice(108, 51, 100, "2022-12-31");
    invoice(109, 51, 100, "2023-12-31");
    invoice(110, 51, 100);
    entry(2, 0, 100, 2, 0, 51, 110);
    invoice(111, 50, 100);
    invoice(112, 51, 1000);
    entry(2, 0, 100, 2, 0, 51, 112);
    entry(2, 0, 100, 2, 0, 51, 112);
    entry(3, 0, 50, 53, 199, 51, 112);
    // Paid with the opposite sign: owed 200.00, carried with its payment;
    // paid beyond its total: settled.
    invoice(113, 51, 100);
    entry(51, 51, 100, 51, 113, 0, 0);
    const int zaporna = entry(2, 0, -100, 2, 0, 51, 113);
    invoice(114, 51, 100);
    entry(51, 51, 100, 51, 114, 0, 0);
    entry(2, 0, 150, 2, 0, 51, 114);
    // A received credit note refunded with the opposite sign.
    invoice(115, 52, -123);
    entry(52, 52, -123, 0, 0, 52, 115);
    entry(2, 0, 123, 52, 115, 2, 0);
    for (int id = 101; id <= 115; ++id) {
        const int book = stary.cell(QStringLiteral("tbKnihFaktur"), id, QStringLiteral("DennikCislo")).toInt();
        item(id, id);
        vat(id, book, id);
    }

    const Case cases[] = {
        {101, true, "1,000 paid 400 by bank"},
        {102, false, "1,000 paid 300 by bank and 700 by an offset"},
        {103, false, "the credit note taken up by the offset"},
        {104, true, "credit note -300 paid -100"},
        {105, false, "received, paid in full by an offset on its own side (R3)"},
        {106, false, "the received credit note of that offset"},
        {107, false, "an advance invoice"},
        {108, false, "a year not chosen"},
        {109, true, "the earlier year chosen, nothing paid"},
        {110, false, "paid in full"},
        {111, true, "received, nothing paid"},
        {112, true, "paid twice 100 and offset 50 of 1,000: counted once"},
        {113, true, "100.00 paid -100.00: 200.00 owed"},
        {114, false, "paid beyond its total"},
        {115, true, "credit note -123.00 refunded +123.00"},
    };
    EXPECT_TRUE(carry());
    const QMap<qint64, qint64> fa = match("tbFaMatch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(fa.contains(c.id), c.carried) << c.id;
        if (!c.carried)
            continue;
        const qint64 id = fa.value(c.id);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE ID = ? AND OldYear = 1"), {id}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"), {id}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE TableInID = ?"), {id}), 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbFaMatch")), 7);
    // Lines and VAT rows only of carried invoices, never without their document.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE TableInID IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbRozpisDPH")), 7);
    // The payment of the opposite sign goes with its invoice, which the next
    // year keeps open for 200.00.
    EXPECT_TRUE(match("tbUCTMatch").contains(zaporna));
    EXPECT_DOUBLE_EQ(novy.value(QStringLiteral("SELECT SumSDph - Uhrada FROM tbKnihFaktur WHERE ID = ?"),
                                {noveId(113)})
                         .toDouble(),
                     200);
}

// An offset of an invoice and its credit note and its reversal leave both
// open: both are carried, owing what they owed before the offset. An
// invoice paid 120.00 and refunded 20.00 (311 debited against the bank)
// is settled and stays behind.
TEST_F(PrenosFakturTest, AnOffsetsReversalCarriesBothAndARefundSettles)
{
    invoice(130, 51, 700);
    entry(51, 51, 700, 51, 130, 0, 0);
    invoice(131, 53, -700);
    entry(53, 53, -700, 53, 131, 0, 0);
    entry(61, 0, 700, 53, 131, 51, 130, 2, 2);
    entry(61, 0, -700, 53, 131, 51, 130, 2, 2);
    invoice(132, 51, 100);
    entry(51, 51, 100, 51, 132, 0, 0);
    entry(2, 0, 120, 2, 0, 51, 132, 3, 2);
    entry(2, 0, 20, 51, 132, 0, 0, 2, 3);

    EXPECT_TRUE(carry());
    const QMap<qint64, qint64> fa = match("tbFaMatch");
    EXPECT_FALSE(fa.contains(132));
    ASSERT_TRUE(fa.contains(130));
    ASSERT_TRUE(fa.contains(131));
    for (const auto& [id, owed] : {std::pair{130, 700.0}, std::pair{131, -700.0}})
        EXPECT_DOUBLE_EQ(novy.value(QStringLiteral("SELECT SumSDph - coalesce(Uhrada, 0) FROM tbKnihFaktur WHERE ID = ?"),
                                    {noveId(id)})
                             .toDouble(),
                         owed)
            << id;
}

TEST_F(PrenosFakturTest, CarriedInvoiceTakesItsRowsAndItsPaidPartButNoTurnover)
{
    scenario();
    // A received invoice whose posting names a cash document on its other side.
    invoice(120, 50, 80);
    entry(50, 50, 80, 31, 5, 50, 120);

    EXPECT_TRUE(carry());
    const qint64 fa = noveId(101);
    ASSERT_GT(fa, 0);
    const QVariantMap f = novy.rows(QStringLiteral("SELECT * FROM tbKnihFaktur WHERE ID = ?"), {fa}).value(0);
    EXPECT_EQ(f.value("Cislo").toString(), QStringLiteral("2024000101"));
    EXPECT_DOUBLE_EQ(f.value("SumSDph").toDouble(), 1000);
    EXPECT_EQ(f.value("Popis").toString(), QStringLiteral("Faktúra '101'"));
    EXPECT_EQ(f.value("DatumVystav").toString(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(f.value("DatVysStr").toString(), QStringLiteral("04.03.2024"));
    EXPECT_EQ(f.value("DatSplStr").toString(), QStringLiteral("04.04.2024"));
    EXPECT_TRUE(f.value("DatDodStr").isNull());
    EXPECT_EQ(f.value("OldYear").toInt(), 1);
    EXPECT_TRUE(f.value("ObchPartn_FK").isNull());

    // Its posting row and the bank row that paid 400, the bank document left behind.
    const QList<QVariantMap> rows = novy.rows(
        QStringLiteral("SELECT * FROM tbUctovDennik WHERE Fakt_FK = ?1 OR Pr_Fakt_FK = ?1 ORDER BY Ciastka DESC"), {fa});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].value("Ciastka").toDouble(), 1000);
    EXPECT_EQ(rows[0].value("Pr_FaktKnih").toInt(), 50);
    EXPECT_EQ(rows[0].value("Pr_Fakt_FK").toLongLong(), fa);
    EXPECT_DOUBLE_EQ(rows[1].value("Ciastka").toDouble(), 400);
    EXPECT_EQ(rows[1].value("FaktKnih").toInt(), 50);
    EXPECT_EQ(rows[1].value("Fakt_FK").toLongLong(), fa);
    EXPECT_EQ(rows[1].value("Pr_FaktKnih").toInt(), 2);
    EXPECT_TRUE(rows[1].value("Pr_Fakt_FK").isNull());
    for (const QVariantMap& r : rows) {
        EXPECT_EQ(r.value("OldYear").toInt(), 1);
        EXPECT_EQ(r.value("DatStr").toString(), QStringLiteral("06.03.2024"));
        EXPECT_EQ(r.value("Uct_UctOsn_FK").toInt(), 1);
        EXPECT_EQ(r.value("Pr_UctOsn_FK").toInt(), 2);
    }

    // The posting's cash side keeps its book and loses the document.
    const QVariantMap hotovost =
        novy.rows(QStringLiteral("SELECT FaktKnih, Fakt_FK, Pr_Fakt_FK FROM tbUctovDennik WHERE Pr_Fakt_FK = ?"),
                  {noveId(120)})
            .value(0);
    EXPECT_EQ(hotovost.value("FaktKnih").toInt(), 31);
    EXPECT_TRUE(hotovost.value("Fakt_FK").isNull());

    // The credit note keeps its paid part; the invoices show what was paid.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Fakt_FK = ?1 OR Pr_Fakt_FK = ?1"),
                    {noveId(104)}),
              2);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fa, QStringLiteral("Uhrada")).toDouble(), 400);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), noveId(104), QStringLiteral("Uhrada")).toDouble(), -100);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), noveId(111), QStringLiteral("Uhrada")).toDouble(), 0);

    // Last year's postings are in the opening balances already: no month
    // turnover moves, though January is open and the rows are stamped with it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE UctNaMesiac_FK = 1")), 6);
    QStringList obraty;
    for (const char* m : {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"})
        obraty << QStringLiteral("abs(MaDat%1) + abs(Dal%1)").arg(QLatin1String(m));
    EXPECT_DOUBLE_EQ(novy.value(QStringLiteral("SELECT total(%1) FROM tbUctOsnova").arg(obraty.join(" + "))).toDouble(), 0);
}

TEST_F(PrenosFakturTest, RepeatedRunWithoutChangesKeepsEveryIdAndAddsNothing)
{
    scenario();
    EXPECT_TRUE(carry());
    const QString prvy = snapshot();
    EXPECT_FALSE(carry());
    EXPECT_EQ(snapshot().toStdString(), prvy.toStdString());
}

TEST_F(PrenosFakturTest, InvoicePaidSinceGoesWithItsRowsAndTheOthersStay)
{
    scenario();
    ASSERT_TRUE(carry());
    const qint64 fa = noveId(101);
    const QMap<qint64, qint64> jr = match("tbJRMatch");

    entry(2, 0, 600, 50, 101, 2, 0);
    EXPECT_TRUE(carry());

    EXPECT_EQ(noveId(101), 0);
    EXPECT_TRUE(novy.cell(QStringLiteral("tbKnihFaktur"), fa, QStringLiteral("ID")).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"), {fa}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE TableInID = ?"), {fa}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Fakt_FK = ?1 OR Pr_Fakt_FK = ?1"), {fa}), 0);
    EXPECT_FALSE(match("tbJRMatch").contains(1));
    EXPECT_FALSE(match("tbRDPHMatch").contains(1));
    EXPECT_EQ(match("tbUCTMatch").size(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUCTMatch m WHERE NOT EXISTS "
                                   "(SELECT 1 FROM tbUctovDennik u WHERE u.ID = m.newID)")),
              0);
    // The other two keep their IDs and rows.
    EXPECT_EQ(match("tbJRMatch").value(2), jr.value(2));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik")), 3);
}

// A carried invoice paid in the next year and then in the closed year too:
// a repeated carry-over keeps it with its rows, since the next year's
// payment names it, carries the closed year's payment beside it (so its
// paid amount, and the next year's progress check, show the double
// payment) and names it; an invoice paid since
// that nothing of the next year names still goes.
TEST_F(PrenosFakturTest, InvoiceTheNextYearPaysIsKeptAndNamed)
{
    scenario();
    stary.exec(QStringLiteral("UPDATE tbKnihFaktur SET VarSymb = 'VS101' WHERE ID = 101"));
    ASSERT_TRUE(carry());
    const qint64 fa = noveId(101);
    ASSERT_GT(fa, 0);
    // The rest, 600, paid in the next year's bank journal.
    novy.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                             " Pr_UctOsn_FK, CezKniha, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, OldYear)"
                             " VALUES (100, 2, 7, '2025-01-10', 'Úhrada', 1, 3, 2, 600, 50, ?, 2, 0, 0)"),
              {fa});
    // Then paid again in the closed year; the issued 500 paid there too.
    entry(2, 0, 600, 50, 101, 2, 0);
    entry(2, 0, 500, 2, 0, 51, 111);
    const qint64 fv = noveId(111);

    const QString naming = QStringLiteral("FaP 2024000101 (VS VS101, 1000.00): v roku 2024 uhradené 1000.00 a v roku"
                                          " 2025 uhradené 600.00, spolu 1600.00 z 1000.00, v roku 2025 ju uvádza denník 2"
                                          " zápis 7 (600.00)");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QStringList ponechane;
        EXPECT_EQ(carry(&ponechane), run == 1);
        EXPECT_EQ(ponechane, QStringList{naming});

        EXPECT_EQ(noveId(101), fa);
        EXPECT_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fa, QStringLiteral("OldYear")).toInt(), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"), {fa}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbRozpisDPH WHERE TableInID = ?"), {fa}), 1);
        // Its posting, the two payments of the closed year and the next year's.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Fakt_FK = ?1 OR Pr_Fakt_FK = ?1"),
                        {fa}),
                  4);
        EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fa, QStringLiteral("Uhrada")).toDouble(), 1600);
        // The next year's progress check lists it as paid beyond its total.
        QStringList preplatene;
        db::Query q = sqlcmd::openQuery(
            novy.conn(), CSQLCommand::instance().getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka());
        while (q.next())
            preplatene << q.asString(QStringLiteral("Cislo")) + QLatin1Char(' ') + q.asString(QStringLiteral("Ciastka"));
        EXPECT_EQ(preplatene, QStringList{"2024000101 1600.00"});
        // No entry names a document that is gone.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik u WHERE u.FaktKnih BETWEEN 50 AND 53"
                                       " AND u.Fakt_FK IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tbKnihFaktur k"
                                       " WHERE k.ID = u.Fakt_FK AND k.DennikCislo = u.FaktKnih)")),
                  0);
        EXPECT_EQ(noveId(111), 0);
        EXPECT_TRUE(novy.cell(QStringLiteral("tbKnihFaktur"), fv, QStringLiteral("ID")).isNull());
    }
}

// An offset of the next year that sets off a carried invoice keeps it there
// too, posted or not, and is named beside it.
TEST_F(PrenosFakturTest, InvoiceAnOffsetOfTheNextYearHoldsIsKeptAndNamed)
{
    scenario();
    ASSERT_TRUE(carry());
    const qint64 fv = noveId(111);
    ASSERT_GT(fv, 0);
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, Datum, SumPoh, SumZav)"
                             " VALUES (1, 'Z7', '2025-01-10', 200, 200)"));
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                             " VALUES (1, 1, ?, 51, 200)"),
              {fv});
    // Paid in full in the closed year afterwards.
    entry(2, 0, 500, 2, 0, 51, 111);

    QStringList ponechane;
    carry(&ponechane);
    EXPECT_EQ(noveId(111), fv);
    EXPECT_EQ(ponechane, QStringList{QStringLiteral("FaV 2024000111 (500.00): v roku 2024 uhradené 500.00 a v roku 2025"
                                                    " uhradené 200.00 (z toho nezaúčtované vzájomné zápočty 200.00),"
                                                    " spolu 700.00 z 500.00, v roku 2025 ju uvádza vzájomný zápočet"
                                                    " č. Z7 (200.00)")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbVzajomZapocRozpis zr WHERE NOT EXISTS"
                                   " (SELECT 1 FROM tbKnihFaktur k WHERE k.ID = zr.Fakt_FK)")),
              0);
}

// A reminder of the next year names a carried invoice by its ID. Paid since
// in the closed year, the invoice stays in the next year, paid, and is
// named, so that its ID never goes to another invoice: the reminder still
// prints its own customer's street, the next reminder takes nothing over
// from it, and another customer's overdue invoice that a later re-closing
// carries gets an ID of its own and is offered for a reminder.
TEST_F(PrenosFakturTest, InvoiceAReminderOfTheNextYearNamesIsKeptAndNamed)
{
    CGlobalVar::instance().setClock([] { return QDate(2025, 2, 3); });
    const auto hodiny = qScopeGuard([] { CGlobalVar::instance().setClock({}); });
    stary.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Ulica, OrientacneCislo, Obec) VALUES"
                              " (1, 'Alfa s.r.o.', '11111111', 'Hlavná', '1', 'Nitra'),"
                              " (2, 'Beta s.r.o.', '22222222', 'Krátka', '7', 'Senec')"));
    invoice(111, 51, 500, "2024-03-04", 0, 1);
    entry(51, 51, 500, 51, 111, 0, 0);
    ASSERT_TRUE(carry());
    const qint64 fa = noveId(111);
    ASSERT_GT(fa, 0);
    novy.exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo, NazovOdber, IcoOdber)"
                             " VALUES (1, 'Upomienka 1/2025', 1, 'Alfa s.r.o.', '11111111')"));
    novy.exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, FaktUhrada, FaktDatumSplat,"
                             " Fakt_FK) VALUES (1, '2024000111', 500, 0, '2024-04-04', ?)"),
              {fa});

    // Paid in full in the closed year; then another customer's invoice.
    entry(2, 0, 500, 2, 0, 51, 111);
    QStringList ponechane;
    carry(&ponechane);
    EXPECT_EQ(ponechane, QStringList{QStringLiteral("FaV 2024000111 (500.00): v roku 2024 uhradené 500.00 z 500.00,"
                                                    " v roku 2025 ju uvádza upomienka „Upomienka 1/2025“")});
    invoice(112, 51, 1230, "2024-03-04", 0, 2);
    entry(51, 51, 1230, 51, 112, 0, 0);
    ponechane.clear();
    EXPECT_TRUE(carry(&ponechane));
    EXPECT_EQ(ponechane.size(), 1);

    EXPECT_EQ(noveId(111), fa);
    const qint64 fb = noveId(112);
    ASSERT_GT(fb, 0);
    EXPECT_NE(fb, fa);
    const QVariantMap kept = novy.rows(QStringLiteral("SELECT k.Cislo, k.SumSDph, k.Uhrada, op.Ico FROM tbKnihFaktur k"
                                                      " JOIN tbObchPart op ON op.ID = k.ObchPartn_FK WHERE k.ID = ?"),
                                       {fa})
                                 .value(0);
    EXPECT_EQ(kept.value("Cislo").toString(), QStringLiteral("2024000111"));
    EXPECT_EQ(kept.value("Ico").toString(), QStringLiteral("11111111"));
    EXPECT_DOUBLE_EQ(kept.value("Uhrada").toDouble(), 500);
    // Every reminder row names an invoice of the reminder's customer.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUpomFakt u JOIN tbUpomienka up ON up.ID = u.UpomID_FK"
                                   " LEFT JOIN tbKnihFaktur k ON k.ID = u.Fakt_FK LEFT JOIN tbObchPart op"
                                   " ON op.ID = k.ObchPartn_FK WHERE op.Ico IS NOT up.IcoOdber")),
              0);

    const CSQLCommand& sql = CSQLCommand::instance();
    // The print: the reminder's own customer's street.
    {
        db::Query q = sqlcmd::openQuery(novy.conn(), sql.getTlacUponienka(QStringLiteral("1")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString(QStringLiteral("UlicaOdber")), QStringLiteral("Hlavná 1"));
        EXPECT_EQ(q.asString(QStringLiteral("FaktCislo")), QStringLiteral("2024000111"));
        EXPECT_FALSE(q.next());
    }
    // The next reminder of the first customer: nothing of the paid invoice.
    {
        db::Query q = sqlcmd::openQuery(novy.conn(),
                                        sql.getUlozeneUpomByObchPartAUpomCisl(QStringLiteral("11111111"),
                                                                              QStringLiteral("1")));
        EXPECT_FALSE(q.next());
    }
    // The second customer's overdue invoice is offered with its amounts.
    {
        const QString beta = novy.value(QStringLiteral("SELECT ID FROM tbObchPart WHERE Ico = '22222222'")).toString();
        db::Query q = sqlcmd::openQuery(
            novy.conn(), sql.getUlozeneUpomAVolnePoSplatnostiNeuhradeneFakturyByObchPart(
                             QStringLiteral("22222222"), QStringLiteral("1"), beta, QStringLiteral("0")));
        QStringList ponuka;
        while (q.next())
            ponuka << QStringLiteral("%1 %2 %3 %4")
                          .arg(q.asString(QStringLiteral("Fakt_FK")), q.asString(QStringLiteral("Cislo")),
                               CService::sumaText(q.asDouble(QStringLiteral("SumSDph"))),
                               CService::sumaText(q.asDouble(QStringLiteral("Uhrada"))));
        EXPECT_EQ(ponuka, QStringList{QStringLiteral("%1 2024000112 1230.00 0.00").arg(fb)});
    }
}

// A carried invoice stays carried while the closed year leaves part of it
// open, though the next year may have paid it already: every one the two
// years together pay beyond its total is named with what each year pays
// (an offset of the next year not yet posted counts) and the sum, as its
// paid amount in the next year shows. What only one year pays, or both
// within the total, is not named.
TEST_F(PrenosFakturTest, InvoiceBothYearsPayBeyondItsTotalIsNamed)
{
    scenario();
    invoice(112, 51, 2460);
    entry(51, 51, 2460, 51, 112, 0, 0);
    ASSERT_TRUE(carry());
    const qint64 fp = noveId(101), fv = noveId(111), fz = noveId(112);
    // The next year pays the received invoice its rest of 600 and the issued
    // 2,460 in full; its offset, not posted yet, sets off the issued 500.
    novy.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                             " Pr_UctOsn_FK, CezKniha, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, OldYear)"
                             " VALUES (100, 2, 7, '2025-01-10', 'Úhrada', 1, 3, 2, 600, 50, ?1, 2, 0, 0),"
                             " (101, 2, 8, '2025-01-12', 'Úhrada', 3, 2, 2, 2460, 2, 0, 51, ?2, 0)"),
              {fp, fz});
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, Datum, SumPoh, SumZav)"
                             " VALUES (1, 'Z7', '2025-01-10', 500, 500)"));
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                             " VALUES (1, 1, ?, 51, 500)"),
              {fv});
    QStringList preplatene;
    carry(nullptr, &preplatene);
    EXPECT_TRUE(preplatene.isEmpty()) << preplatene.join('\n').toStdString();

    // The closed year then pays part of each again, leaving each open.
    entry(2, 0, 100, 50, 101, 2, 0);
    entry(2, 0, 100, 2, 0, 51, 111);
    entry(2, 0, 460, 2, 0, 51, 112);
    const QStringList naming{
        QStringLiteral("FaP 2024000101 (1000.00): v roku 2024 uhradené 500.00 a v roku 2025 uhradené 600.00,"
                       " spolu 1100.00 z 1000.00"),
        QStringLiteral("FaV 2024000111 (500.00): v roku 2024 uhradené 100.00 a v roku 2025 uhradené 500.00 (z toho"
                       " nezaúčtované vzájomné zápočty 500.00), spolu 600.00 z 500.00"),
        QStringLiteral("FaV 2024000112 (2460.00): v roku 2024 uhradené 460.00 a v roku 2025 uhradené 2460.00,"
                       " spolu 2920.00 z 2460.00")};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QStringList ponechane;
        preplatene.clear();
        carry(&ponechane, &preplatene);
        EXPECT_TRUE(ponechane.isEmpty());
        EXPECT_EQ(preplatene, naming);
        EXPECT_EQ(noveId(101), fp);
        EXPECT_EQ(noveId(112), fz);
        EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fp, QStringLiteral("Uhrada")).toDouble(), 1100);
        EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fz, QStringLiteral("Uhrada")).toDouble(), 2920);
    }
}

// An invoice of 700.00 and its credit note, each paid 500.00 of it in the
// closed year and carried; the next year reverses an offset of them that it
// never made (-300.00 alone): the invoice is paid -300.00 more, the credit
// note 300.00 the other way. Neither is paid beyond its total by both
// years together, each counted with its sign.
TEST_F(PrenosFakturTest, ANegativeEntryOfTheNextYearIsNoSecondPayment)
{
    invoice(140, 51, 700);
    entry(51, 51, 700, 51, 140, 0, 0);
    entry(2, 0, 500, 2, 0, 51, 140, 3, 2);
    invoice(141, 53, -700);
    entry(53, 53, -700, 53, 141, 0, 0);
    entry(2, 0, -500, 2, 0, 53, 141, 3, 2);
    ASSERT_TRUE(carry());
    const qint64 fv = noveId(140), dv = noveId(141);
    ASSERT_GT(fv, 0);
    ASSERT_GT(dv, 0);
    novy.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                             " Pr_UctOsn_FK, CezKniha, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, OldYear)"
                             " VALUES (100, 61, 7, '2025-01-10', 'Storno zápočtu', 2, 2, 0, -300, 53, ?1, 51, ?2, 0)"),
              {dv, fv});
    QStringList ponechane, preplatene;
    carry(&ponechane, &preplatene);
    EXPECT_TRUE(preplatene.isEmpty()) << preplatene.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fv, QStringLiteral("Uhrada")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), dv, QStringLiteral("Uhrada")).toDouble(), -200);
}

// An account the two charts keep under one ID as different accounts: ID 5
// is 379 in the closed year and revenue 604 in the next one, ID 6 the other
// way round. What the closed year's entries post and pay is judged by the
// closed year's chart: an invoice settled against 379 and one posted in part
// against 604 and paid in full are both settled, and neither is carried;
// one settled in part against 379 is carried with that payment, and the
// next year counts it under its own ID of 379.
TEST_F(PrenosFakturTest, TheClosedYearsEntriesAreJudgedByItsOwnChart)
{
    const auto ucet = [](testsupport::YearDb& y, int id, const char* su) {
        y.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
               {id, QString::fromLatin1(su)});
        y.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, 'Účet', 'A')"),
               {id, id});
    };
    ucet(stary, 5, "379");
    ucet(stary, 6, "604");
    ucet(novy, 5, "604");
    ucet(novy, 6, "379");
    // Posted 100.00, then settled against 379 on its posting side.
    invoice(150, 51, 100);
    entry(51, 51, 100, 51, 150, 0, 0, 2, 4);
    entry(2, 0, -100, 51, 150, 0, 0, 2, 5);
    // Posted 80.00 through its book and 20.00 against revenue, paid 100.00.
    invoice(151, 51, 100);
    entry(51, 51, 80, 51, 151, 0, 0, 2, 4);
    entry(2, 0, 20, 51, 151, 0, 0, 2, 6);
    entry(2, 0, 100, 2, 0, 51, 151, 3, 2);
    // Posted 200.00, 50.00 of it settled against 379: carried with its
    // payment, which names 379 under the next year's ID of 379.
    invoice(152, 51, 200);
    entry(51, 51, 200, 51, 152, 0, 0, 2, 4);
    entry(2, 0, -50, 51, 152, 0, 0, 2, 5);
    for (const int id : {150, 151})
        EXPECT_DOUBLE_EQ(stary.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {id}).toDouble(),
                         100)
            << id;

    carry();
    EXPECT_FALSE(match("tbFaMatch").contains(150));
    EXPECT_FALSE(match("tbFaMatch").contains(151));
    const qint64 nova = noveId(152);
    ASSERT_GT(nova, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE coalesce(OldYear, 0) = 1")), 1);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), nova, QStringLiteral("Uhrada")).toDouble(), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Fakt_FK = ? AND Pr_UctOsn_FK = 6"
                                   " AND coalesce(OldYear, 0) = 1"),
                    {nova}),
              1);
}

TEST_F(PrenosFakturTest, InvoiceTheUserDeletedIsNotCarriedAgainNorItsIdTaken)
{
    scenario();
    ASSERT_TRUE(carry());
    const qint64 fa = noveId(111);
    ASSERT_EQ(fa, count(QStringLiteral("SELECT max(ID) FROM tbKnihFaktur")));
    novy.exec(QStringLiteral("DELETE FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"), {fa});
    novy.exec(QStringLiteral("DELETE FROM tbRozpisDPH WHERE TableInID = ?"), {fa});
    novy.exec(QStringLiteral("DELETE FROM tbKnihFaktur WHERE ID = ?"), {fa});
    // The user's next invoice gets the same ID (the largest plus 1).
    novy.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, OldYear) VALUES (?, 51, 'N1', 77, 0)"),
              {fa});
    novy.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky) VALUES (100, ?, 'Moja')"), {fa});

    EXPECT_FALSE(carry());
    EXPECT_EQ(noveId(111), fa);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fa, QStringLiteral("SumSDph")).toDouble(), 77);
    EXPECT_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), fa, QStringLiteral("OldYear")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbJednotkyPreRozpis WHERE FakturaID_FK = ?"), {fa}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE Fakt_FK = ?1 OR Pr_Fakt_FK = ?1"), {fa}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")), 3);
}

TEST_F(PrenosFakturTest, CarriedInvoiceWithoutMatchRowIsRemoved)
{
    scenario();
    ASSERT_TRUE(carry());
    novy.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, OldYear) VALUES (500, 50, 'X', 10, 1)"));
    novy.exec(QStringLiteral("INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky) VALUES (500, 500, 'X')"));
    novy.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID) VALUES (500, 50, 500)"));

    EXPECT_TRUE(carry());
    EXPECT_TRUE(novy.cell(QStringLiteral("tbKnihFaktur"), 500, QStringLiteral("ID")).isNull());
    EXPECT_TRUE(novy.cell(QStringLiteral("tbJednotkyPreRozpis"), 500, QStringLiteral("ID")).isNull());
    EXPECT_TRUE(novy.cell(QStringLiteral("tbRozpisDPH"), 500, QStringLiteral("ID")).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")), 3);
}

TEST_F(PrenosFakturTest, PartnersAreFoundByCompanyNumberElseByNameAndTown)
{
    const auto partner = [](testsupport::YearDb& y, int id, QVariant ico, const char* nazov, const char* obec) {
        y.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Ico, Nazov, Obec, Dic, Ulica) VALUES (?, ?, ?, ?, 'D', 'U')"),
               {id, ico, QString::fromUtf8(nazov), QString::fromUtf8(obec)});
    };
    partner(novy, 7, QStringLiteral("11111111"), "Alfa", "Nitra");
    partner(novy, 8, QStringLiteral("33333333"), "Jozef", "Nitra");
    partner(novy, 9, QVariant(), "Jozef", "Nitra");

    partner(stary, 1, QStringLiteral(" 11111111 "), "Alfa s.r.o.", "Nitra");
    partner(stary, 2, QStringLiteral("22222222"), "Beta", "Žilina");
    partner(stary, 3, QStringLiteral(""), "Jozef", "Nitra");
    partner(stary, 4, QVariant(), "Jozef", "Trnava");
    partner(stary, 5, QStringLiteral("  "), "Mária", "Nitra");

    struct Case {
        int invoice;
        QVariant partner;
        const char* expected; // the next year's partner: an ID, "new:<Nazov>" or "" for none
    };
    const Case cases[] = {
        {201, 1, "7"},          {202, 2, "new:Beta"},   {203, 2, "new:Beta"},     {204, 3, "9"},
        {205, 4, "new:Jozef"},  {206, 5, "new:Mária"},  {207, QVariant(), ""},    {208, 0, ""},
        {209, 999, ""},
    };
    for (const Case& c : cases)
        invoice(c.invoice, 51, 100, "2024-03-04", 0, c.partner);

    ASSERT_TRUE(carry());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invoice);
        const QVariant p = novy.cell(QStringLiteral("tbKnihFaktur"), noveId(c.invoice), QStringLiteral("ObchPartn_FK"));
        const QString expected = QString::fromUtf8(c.expected);
        if (expected.isEmpty()) {
            EXPECT_TRUE(p.isNull());
        } else if (expected.startsWith(QLatin1String("new:"))) {
            EXPECT_GT(p.toLongLong(), 9);
            EXPECT_EQ(novy.cell(QStringLiteral("tbObchPart"), p.toLongLong(), QStringLiteral("Nazov")).toString(),
                      expected.mid(4));
        } else {
            EXPECT_EQ(p.toLongLong(), expected.toLongLong());
        }
    }
    EXPECT_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), noveId(202), QStringLiteral("ObchPartn_FK")),
              novy.cell(QStringLiteral("tbKnihFaktur"), noveId(203), QStringLiteral("ObchPartn_FK")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbObchPart")), 6);
    const QVariantMap beta = novy.rows(QStringLiteral("SELECT * FROM tbObchPart WHERE Nazov = 'Beta'")).value(0);
    EXPECT_EQ(beta.value("ID").toInt(), 10);
    EXPECT_EQ(beta.value("Ico").toString(), QStringLiteral("22222222"));
    EXPECT_EQ(beta.value("Obec").toString(), QStringLiteral("Žilina"));
    EXPECT_EQ(beta.value("Dic").toString(), QStringLiteral("D"));
    EXPECT_EQ(beta.value("Ulica").toString(), QStringLiteral("U"));

    // A second run finds them all.
    EXPECT_FALSE(carry());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbObchPart")), 6);
}

TEST_F(PrenosFakturTest, ItemKindAndFinishAreCarriedForTheOneCustomerOnly)
{
    invoice(301, 51, 100);
    item(301, 301, "D7");
    for (const bool z : {false, true}) {
        SCOPED_TRACE(z);
        testsupport::YearDb dalsi; // each case into a fresh next year
        EXPECT_TRUE(carryInto(dalsi, z));
        const QVariantMap p = dalsi.rows(QStringLiteral("SELECT Druh, PovrchUpr FROM tbJednotkyPreRozpis")).value(0);
        ASSERT_FALSE(p.isEmpty());
        EXPECT_EQ(p.value("Druh"), z ? QVariant(QStringLiteral("D7")) : QVariant());
        EXPECT_EQ(p.value("PovrchUpr"), z ? QVariant(QStringLiteral("lak")) : QVariant());
    }
}

TEST_F(PrenosFakturTest, DuplicateMatchRowsAreMergedIntoTheFirst)
{
    scenario();
    novy.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, OldYear) VALUES (50, 50, 'A', 1, 1)"));
    novy.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumSDph, OldYear) VALUES (51, 50, 'B', 1, 1)"));
    novy.exec(QStringLiteral("INSERT INTO tbFaMatch (ID, oldID, newID) VALUES (1, 101, 50), (2, 101, 51)"));

    EXPECT_TRUE(carry());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbFaMatch WHERE oldID = 101")), 1);
    EXPECT_EQ(noveId(101), 50);
    EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), 50, QStringLiteral("SumSDph")).toDouble(), 1000);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE Cislo IN ('A', 'B')")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbKnihFaktur")), 3);
    EXPECT_THROW(novy.exec(QStringLiteral("INSERT INTO tbFaMatch (oldID, newID) VALUES (101, 52)")), db::Error);
}

TEST_F(PrenosFakturTest, AFailureLeavesTheNextYearAsItWas)
{
    scenario();
    ASSERT_TRUE(carry());
    const QString pred = snapshot();
    entry(2, 0, 600, 50, 101, 2, 0);
    stary.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));

    EXPECT_THROW(carry(), db::Error);
    EXPECT_EQ(snapshot().toStdString(), pred.toStdString());
}

// A pair set off in part in the closed year, carried, then set off further
// in an offset of the next year: carried again after one more set-off in the
// closed year, no carried entry becomes a posting of the next year's offset,
// which still counts whole beside what the closed year paid.
TEST_F(PrenosFakturTest, CarriedSetOffsAreNoPostingOfTheNextYearsOffset)
{
    invoice(101, 50, 100);
    entry(50, 50, 100, 0, 0, 50, 101);
    invoice(111, 51, 100);
    entry(51, 51, 100, 51, 111, 0, 0);
    entry(3, 0, 30, 50, 101, 51, 111); // a set-off of the two
    ASSERT_TRUE(carry());
    const qint64 prijata = noveId(101), vydana = noveId(111);
    ASSERT_GT(prijata, 0);
    ASSERT_GT(vydana, 0);
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, SumPoh, SumZav)"
                             " VALUES (1, '1', 1, '2025-01-10', 20, 20)"));
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                             " VALUES (1, 1, ?, 51, 20), (2, 1, ?, 50, 20)"),
              {vydana, prijata});

    entry(3, 0, 10, 50, 101, 51, 111);
    carry();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE OldYear = 1 AND FaktKnih = 50"
                                   " AND Pr_FaktKnih = 51")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE VzajomZapoc_FK IS NOT NULL")), 0);
    // Each invoice: 40 paid in the closed year, 20 set off and not posted, 40 open.
    for (const qint64 id : {prijata, vydana}) {
        EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), id, QStringLiteral("Uhrada")).toDouble(), 40);
        EXPECT_EQ(count(QStringLiteral("SELECT %1 FROM tbKnihFaktur kf WHERE kf.ID = ?")
                            .arg(zapoctydennika::nezauctovaneSql(QStringLiteral("kf"), QStringLiteral("NULL"))),
                        {id}),
                  2000);
    }
}

// A next year made by an earlier version keeps the earlier texts of the
// triggers that mark which offset an entry posts, which marked a carried
// set-off too: the carry-over gives the file this program's triggers before
// it writes the closed year's entries, so that none of them becomes a
// posting of the next year's offset.
TEST_F(PrenosFakturTest, CarryOverIntoAnOlderNextYearBringsItsTriggersUpToDate)
{
    invoice(101, 50, 100);
    entry(50, 50, 100, 0, 0, 50, 101);
    invoice(111, 51, 100);
    entry(51, 51, 100, 51, 111, 0, 0);
    ASSERT_TRUE(carry());
    const qint64 prijata = noveId(101), vydana = noveId(111);
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, Datum, SumPoh, SumZav)"
                             " VALUES (1, '1', 1, '2025-01-10', 20, 20)"));
    novy.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Zapocitane)"
                             " VALUES (1, 1, ?, 51, 20), (2, 1, ?, 50, 20)"),
              {vydana, prijata});
    const QString triggery = QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger'"
                                            " AND name LIKE '%zapocet%' ORDER BY name");
    QStringList aktualne;
    for (const QVariantMap& r : novy.rows(triggery))
        aktualne << r.first().toString();
    ASSERT_EQ(aktualne.size(), 3);
    // The earlier text of the insert trigger: any set-off, carried or not,
    // posts the first offset that holds its two invoices.
    novy.exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_zapocet_ins"));
    novy.exec(QStringLiteral(
        "CREATE TRIGGER trg_tbUctovDennik_zapocet_ins AFTER INSERT ON tbUctovDennik FOR EACH ROW"
        " WHEN NEW.VzajomZapoc_FK IS NULL AND NEW.FaktKnih = 50 AND NEW.Pr_FaktKnih = 51 AND NEW.Fakt_FK IS NOT NULL"
        " AND NEW.Pr_Fakt_FK IS NOT NULL AND NOT (NEW.CezKniha BETWEEN 50 AND 53)"
        " BEGIN UPDATE tbUctovDennik SET VzajomZapoc_FK = (SELECT zz.ID FROM tbVzajomZapoc zz"
        " WHERE zz.ID IN (SELECT zr.VzajomZapoc_FK_PK FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = NEW.Fakt_FK)"
        " AND zz.ID IN (SELECT zr.VzajomZapoc_FK_PK FROM tbVzajomZapocRozpis zr WHERE zr.Fakt_FK = NEW.Pr_Fakt_FK)"
        " ORDER BY zz.ID LIMIT 1) WHERE ID = NEW.ID; END"));

    entry(3, 0, 30, 50, 101, 51, 111); // a set-off of the two in the closed year
    carry();
    QStringList po;
    for (const QVariantMap& r : novy.rows(triggery))
        po << r.first().toString();
    EXPECT_EQ(po.join(QLatin1Char('\n')).toStdString(), aktualne.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE OldYear = 1 AND FaktKnih = 50"
                                   " AND Pr_FaktKnih = 51")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbUctovDennik WHERE VzajomZapoc_FK IS NOT NULL")), 0);
    // The offset still has all of its 20 to post beside the 30 paid.
    for (const qint64 id : {prijata, vydana}) {
        EXPECT_DOUBLE_EQ(novy.cell(QStringLiteral("tbKnihFaktur"), id, QStringLiteral("Uhrada")).toDouble(), 30);
        EXPECT_EQ(count(QStringLiteral("SELECT %1 FROM tbKnihFaktur kf WHERE kf.ID = ?")
                            .arg(zapoctydennika::nezauctovaneSql(QStringLiteral("kf"), QStringLiteral("NULL"))),
                        {id}),
                  2000);
    }
}

} // namespace
