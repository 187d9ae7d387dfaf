#include "YearSchemaTestSupport.h"

namespace {

// Customers and suppliers with posted invoices and their payments.
class YearSchemaSaldoTest : public YearDbTest {
public:
    void SetUp() override
    {
        YearDbTest::SetUp();
        exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (7, 'Odberateľ s.r.o.', '12345678')"));
        exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (8, 'Dodávateľ a.s.', '87654321')"));
        account(1, QStringLiteral("311"));
        account(2, QStringLiteral("602"));
        account(3, QStringLiteral("221"));
        account(4, QStringLiteral("343"), QStringLiteral("001"));
        account(5, QStringLiteral("321"));
        account(6, QStringLiteral("518"));
        account(7, QStringLiteral("343"));
        openMonth(3);
    }

    // Posting of an issued invoice through book 51: base and VAT line,
    // both with the invoice on the debit side.
    void postIssued(int firstId, int invoiceId, double base, double vat)
    {
        for (const auto& [id, credit, amount] : {std::tuple{firstId, 2, base}, std::tuple{firstId + 1, 4, vat}}) {
            Entry e;
            e.id = id;
            e.dennik = 51;
            e.cezKniha = 51;
            e.debit = 1;
            e.credit = credit;
            e.ciastka = amount;
            e.faktKnih = 51;
            e.faktFk = invoiceId;
            entry(e);
        }
    }

    QList<QVariantList> saldo(const char* view)
    {
        return rows(QStringLiteral("SELECT faktID, CUK, CUD, VarSymb, DatumSplat, DniPoSpl, DokladCislo, Datum, "
                                   "MaDat, Dal, ICO, Nazov FROM %1 ORDER BY faktID, CUD IS NULL, CUD")
                        .arg(QLatin1String(view)));
    }
};

TEST_F(YearSchemaSaldoTest, IssuedInvoicePostedThroughBook51AndPaidByBank)
{
    invoice(10, 51, 120, 7, QDate(2024, 3, 31));
    postIssued(1, 10, 100, 20);
    Entry pay;
    pay.id = 3;
    pay.dennik = 1;
    pay.cezKniha = 1;
    pay.debit = 3;
    pay.credit = 1;
    pay.ciastka = 100;
    pay.prFaktKnih = 51;
    pay.prFaktFk = 10;
    pay.datum = QStringLiteral("2024-04-05");
    entry(pay);

    EXPECT_DOUBLE_EQ(uhrada(10), 100.0);
    // The posting: 120.00 posted, last paid on 5 April, five days late.
    EXPECT_EQ(saldo("SaldoOdberateliaZauct"),
              (QList<QVariantList>{{10, "FaV", 51, "VS10", "2024-03-31", 5, "1", "2024-04-05", "120.00", "0.00",
                                    "12345678", "Odberateľ s.r.o."}}));
    // The payment through journal 1, and the row that keeps the invoice
    // listed whatever its payments.
    EXPECT_EQ(saldo("SaldoOdberateliaUhrada"),
              (QList<QVariantList>{
                  {10, "FaV", 1, "VS10", "2024-03-31", 5, "3", "2024-04-05", "0.00", "100.00", "12345678",
                   "Odberateľ s.r.o."},
                  {10, "FaV", QVariant(), "VS10", "2024-03-31", QVariant(), QVariant(), QVariant(), "0.00", "0.00",
                   "12345678", "Odberateľ s.r.o."}}));
    EXPECT_TRUE(saldo("SaldoDodavateliaZauct").isEmpty());
}

TEST_F(YearSchemaSaldoTest, ReadersSumThePostedAndPaidAmounts)
{
    invoice(10, 51, 120, 7);
    postIssued(1, 10, 100, 20);
    invoice(11, 51, 60, 7);
    postIssued(3, 11, 50, 10);
    invoice(12, 51, 999, 7); // never posted
    invoice(13, 51, 10, 7);
    postIssued(5, 13, 10, 0);
    exec(QStringLiteral("UPDATE tbKnihFaktur SET Storno = 1 WHERE ID = 13")); // cancelled
    Entry pay;
    pay.id = 9;
    pay.debit = 3;
    pay.credit = 1;
    pay.ciastka = 100;
    pay.prFaktKnih = 51;
    pay.prFaktFk = 10;
    entry(pay);

    // The main window's total of receivables as posted.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(CAST(MaDat AS REAL)) FROM SaldoOdberateliaZauct")), 180.0);
    // The statement's payment sums per invoice: an unpaid invoice is there
    // with 0, so the inner join keeps it and it counts as unpaid.
    EXPECT_EQ(rows(QStringLiteral("SELECT z.faktID, CAST(z.MaDat AS REAL) <= d.Dal AS zaplatena, "
                                  "(d.Dal <> 0 AND NOT CAST(z.MaDat AS REAL) = d.Dal) AS ciastocne, "
                                  "d.Dal = 0 AS nezaplatena "
                                  "FROM SaldoOdberateliaZauct z JOIN (SELECT faktID, SUM(CAST(Dal AS REAL)) AS Dal "
                                  "FROM SaldoOdberateliaUhrada GROUP BY faktID) d ON d.faktID = z.faktID "
                                  "ORDER BY z.faktID")),
              (QList<QVariantList>{{10, 0, 1, 0}, {11, 0, 0, 1}}));
    // Unpaid: no payment date, so the readers fall back on the due date.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Datum FROM SaldoOdberateliaZauct WHERE faktID = 11")).isNull());
}

TEST_F(YearSchemaSaldoTest, ReceivedInvoicePostedThroughBook50AndPaidByBank)
{
    invoice(20, 50, 60, 8, QDate(2024, 4, 10));
    for (const auto& [id, debit, amount] : {std::tuple{1, 6, 50.0}, std::tuple{2, 7, 10.0}}) {
        Entry e;
        e.id = id;
        e.dennik = 50;
        e.cezKniha = 50;
        e.debit = debit;
        e.credit = 5;
        e.ciastka = amount;
        e.prFaktKnih = 50;
        e.prFaktFk = 20;
        entry(e);
    }
    Entry pay;
    pay.id = 3;
    pay.dennik = 2;
    pay.cezKniha = 2;
    pay.debit = 5;
    pay.credit = 3;
    pay.ciastka = 60;
    pay.faktKnih = 50;
    pay.faktFk = 20;
    pay.datum = QStringLiteral("2024-04-08");
    entry(pay);

    EXPECT_DOUBLE_EQ(uhrada(20), 60.0);
    EXPECT_EQ(saldo("SaldoDodavateliaZauct"),
              (QList<QVariantList>{{20, "FaP", 50, "VS20", "2024-04-10", -2, "1", "2024-04-08", "0.00", "60.00",
                                    "87654321", "Dodávateľ a.s."}}));
    const QList<QVariantList> uhrady = saldo("SaldoDodavateliaUhrada");
    ASSERT_EQ(uhrady.size(), 2);
    EXPECT_EQ(uhrady[0].mid(2, 1), (QVariantList{2}));
    EXPECT_EQ(uhrady[0].mid(8, 2), (QVariantList{"60.00", "0.00"}));
    EXPECT_TRUE(uhrady[1][2].isNull());
    EXPECT_TRUE(saldo("SaldoOdberateliaZauct").isEmpty());
}

} // namespace

namespace {

// A file an earlier build made: its balance views counted only what was
// made through a book, its paid amounts summed an offset naming a credit
// note on its posting side as a payment above zero. Opening it gives it the
// views and the triggers of this program once, the paid amounts counted
// anew; a current file is only read.
TEST_F(YearSchemaSaldoTest, AnOlderFileGetsTheViewsAndPaidAmountsOfTheRule)
{
    invoice(10, 51, 100, 7);
    Entry e;
    e.id = 1;
    e.dennik = 2;
    e.cezKniha = 0;
    e.debit = 1;
    e.credit = 2;
    e.ciastka = 100;
    e.faktKnih = 51;
    e.faktFk = 10;
    entry(e); // posted by the bank journal alone
    invoice(11, 53, -100, 7);
    e.id = 2;
    e.dennik = 53;
    e.cezKniha = 53;
    e.faktKnih = 53;
    e.faktFk = 11;
    e.ciastka = -100;
    entry(e); // the credit note posted through its book
    e.id = 4;
    e.cezKniha = 0;
    e.ciastka = 100;
    e.dennik = 3;
    e.faktKnih = 53;
    e.faktFk = 11;
    e.prFaktKnih = 51;
    e.prFaktFk = 10;
    e.credit = 1;
    entry(e); // the credit note set off against the invoice
    EXPECT_DOUBLE_EQ(uhrada(10), 100);
    EXPECT_DOUBLE_EQ(uhrada(11), -100);
    EXPECT_FALSE(yearschema::obnovitPohlady(conn));
    EXPECT_FALSE(yearschema::obnovitUhrady(conn));

    // As an earlier build left it.
    exec(QStringLiteral("DROP VIEW SaldoOdberateliaZauct"));
    exec(QStringLiteral("CREATE VIEW SaldoOdberateliaZauct AS SELECT 0 AS faktID"));
    exec(QStringLiteral("DROP TRIGGER trg_tbUctovDennik_uhrada_upd"));
    exec(QStringLiteral("CREATE TRIGGER trg_tbUctovDennik_uhrada_upd AFTER UPDATE OF Ciastka ON tbUctovDennik"
                        " BEGIN SELECT 1; END"));
    exec(QStringLiteral("UPDATE tbKnihFaktur SET Uhrada = 100 WHERE ID = 11"));

    EXPECT_TRUE(yearschema::obnovitPohlady(conn));
    EXPECT_TRUE(yearschema::obnovitUhrady(conn));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QStringList views;
    for (const QVariantList& r : rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view'")))
        views << r.value(0).toString();
    for (const QString& sql : yearschema::viewSql())
        EXPECT_TRUE(views.contains(sql)) << sql.left(60).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT faktID, MaDat FROM SaldoOdberateliaZauct ORDER BY faktID")),
              (QList<QVariantList>{{10, QStringLiteral("100.00")}, {11, QStringLiteral("-100.00")}}));
    EXPECT_DOUBLE_EQ(uhrada(11), -100);
    EXPECT_FALSE(yearschema::obnovitPohlady(conn));
    EXPECT_FALSE(yearschema::obnovitUhrady(conn));

    // The triggers made anew keep the amount entry by entry.
    exec(QStringLiteral("UPDATE tbUctovDennik SET Ciastka = 60 WHERE ID = 4"));
    EXPECT_DOUBLE_EQ(uhrada(10), 60);
    EXPECT_DOUBLE_EQ(uhrada(11), -60);
}

// An earlier version gave a posting date only through the document's own
// book. Opening such a file gives every document its postings post (they
// add up to something) its first posting's date; the warning names only
// those a VAT return reads: no cancelled, advance or carried invoice. A
// document whose postings were reversed gets none and is named by none.
TEST_F(YearSchemaSaldoTest, AnOlderFilesDocumentsPostedElsewhereGetADateTheWarningNamesOnlyThoseOfAReturn)
{
    const struct {
        int id;
        const char* priznak; // the flag the invoice carries, or nothing
        QList<double> zapisy;
        const char* datum;   // its posting date afterwards ("" none)
        bool menovana;
    } cases[] = {
        {20, nullptr, {100}, "2024-02-12", true},
        {21, "Storno", {100}, "2024-02-12", false},
        {22, "Zalohova", {100}, "2024-02-12", false},
        {23, "OldYear", {100}, "2024-02-12", false},
        {24, nullptr, {100, -100}, "", false},
        {25, nullptr, {100, -100, 100}, "2024-02-12", true},
    };
    int id = 1;
    for (const auto& c : cases) {
        invoice(c.id, 51, 100, 7);
        if (c.priznak)
            exec(QStringLiteral("UPDATE tbKnihFaktur SET %1 = 1 WHERE ID = ?").arg(QLatin1String(c.priznak)), {c.id});
        // Posted in the bank journal only, on the invoice's own side.
        for (const double ciastka : c.zapisy) {
            Entry e;
            e.id = id++;
            e.dennik = 21;
            e.cezKniha = 0;
            e.debit = 1;
            e.credit = 2;
            e.ciastka = ciastka;
            e.faktKnih = 51;
            e.faktFk = c.id;
            e.datum = QStringLiteral("2024-02-12");
            entry(e);
        }
    }
    exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumZauct = NULL"));
    QList<yearschema::DanyDatumZauct> dane;
    ASSERT_TRUE(yearschema::doplnitDatumyZauct(conn, &dane));
    QStringList menovane;
    for (const yearschema::DanyDatumZauct& d : dane)
        menovane << d.kniha + QLatin1Char(' ') + d.cislo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(DatumZauct, '') FROM tbKnihFaktur WHERE ID = ?"), {c.id})
                      .toString(),
                  QString::fromLatin1(c.datum));
        EXPECT_EQ(menovane.contains(QStringLiteral("FaV 2024%1").arg(c.id, 6, 10, QLatin1Char('0'))), c.menovana);
    }
    EXPECT_EQ(menovane.size(), 2);
    // Given once: the next opening has nothing to give.
    EXPECT_FALSE(yearschema::doplnitDatumyZauct(conn, &dane));
}

} // namespace
