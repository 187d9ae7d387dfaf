// The journal rows of owing invoices, read from a closed year attached to
// another year's connection: which invoices owe, which rows post them and
// which rows paid part of them.
#include "UzavierkaTbUctovDennikU.h"

#include "DbQuery.h"
#include "PlatformErrors.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class UzavierkaTbUctovDennikTest : public ::testing::Test {
protected:
    testsupport::YearDb stary;
    testsupport::YearDb novy;
    const CUzavierkaTbUctovDennik& sql = CUzavierkaTbUctovDennik::instance();
    int nextEntry = 1;

    void SetUp() override { novy.conn().attach(stary.databasePath(), QStringLiteral("stary")); }
    void TearDown() override { novy.conn().detach(QStringLiteral("stary")); }

    void invoice(int id, int book, double sum, const char* vystav = "2024-03-04", int zalohova = 0)
    {
        stary.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, SumSDph, Zalohova)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, book, QString::number(id), QString::fromLatin1(vystav), sum, zalohova});
    }

    // Book and ID 0 on a side that names no document, as the journal writes them.
    int entry(int journal, int through, double ciastka, int faktKnih, int faktFk, int prFaktKnih, int prFaktFk)
    {
        stary.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, CezKniha, Ciastka, FaktKnih,"
                                  " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK) VALUES (?, ?, ?, '2024-03-06', ?, ?, ?, ?, ?, ?)"),
                   {nextEntry, journal, nextEntry, through, ciastka, faktKnih, faktFk, prFaktKnih, prFaktFk});
        return nextEntry++;
    }

    // "invoice:row" of every posting row, in order.
    QStringList posting(const db::Statement& st)
    {
        QStringList out;
        for (const QVariantMap& r : novy.rows(st))
            out << QStringLiteral("%1:%2").arg(r.value("dlhjuceFakturyID").toInt()).arg(r.value("ID").toInt());
        return out;
    }

    QStringList payments(const db::Statement& st)
    {
        QStringList out;
        for (const QVariantMap& r : novy.rows(st))
            out << r.value("ID").toString();
        return out;
    }
};

TEST_F(UzavierkaTbUctovDennikTest, PostingRowsComeForOwingInvoicesOnly)
{
    // Received: 500 paid 500 / paid 200; a credit note -120 paid -50.
    invoice(1, 50, 500);
    const int p1 = entry(50, 50, 500, 0, 0, 50, 1);
    entry(2, 0, 500, 50, 1, 2, 0);
    invoice(2, 50, 500);
    const int p2 = entry(50, 50, 500, 0, 0, 50, 2);
    entry(2, 0, 200, 50, 2, 2, 0);
    invoice(3, 52, -120);
    const int p3 = entry(52, 52, -120, 0, 0, 52, 3);
    entry(2, 0, -50, 52, 3, 2, 0);
    // Issued: none paid (a row of journal 51 not made through the book posts
    // it too, and goes with it); 1,000 paid 300 by bank and 700 offset
    // against a credit note (together it is paid, and so is the credit
    // note); an advance invoice; one of a year not chosen; one of 2023.
    invoice(4, 51, 100);
    const int p4 = entry(51, 51, 100, 51, 4, 0, 0);
    const int p4b = entry(51, 0, 100, 51, 4, 0, 0);
    invoice(5, 51, 1000);
    const int p5 = entry(51, 51, 1000, 51, 5, 0, 0);
    entry(2, 0, 300, 2, 0, 51, 5);
    invoice(6, 53, -700);
    entry(53, 53, -700, 53, 6, 0, 0);
    entry(3, 0, 700, 53, 6, 51, 5);
    invoice(7, 51, 100, "2024-02-01", 1);
    entry(51, 51, 100, 51, 7, 0, 0);
    invoice(8, 51, 100, "2022-12-31");
    entry(51, 51, 100, 51, 8, 0, 0);
    invoice(9, 51, 100, "2023-12-31");
    const int p9 = entry(51, 51, 100, 51, 9, 0, 0);
    // A row of book 51 naming two owing invoices, one on each side.
    invoice(10, 51, 80);
    const int p10 = entry(51, 51, 80, 51, 10, 51, 4);

    const QList<int> roky{2024, 2023};
    EXPECT_EQ(posting(sql.getSQLNezaplateneZauctovanieDennika5052(QStringLiteral("stary"), roky)),
              (QStringList{QStringLiteral("2:%1").arg(p2), QStringLiteral("3:%1").arg(p3)}));
    EXPECT_EQ(posting(sql.getSQLNezaplateneZauctovanieDennika5153(QStringLiteral("stary"), roky)),
              (QStringList{QStringLiteral("4:%1").arg(p4), QStringLiteral("4:%1").arg(p4b), QStringLiteral("9:%1").arg(p9),
                           QStringLiteral("4:%1").arg(p10), QStringLiteral("10:%1").arg(p10)}));
    (void)p1;
    (void)p5;

    // Only the years asked for, bound as values.
    const db::Statement jedenRok = sql.getSQLNezaplateneZauctovanieDennika5153(QStringLiteral("stary"), {2023});
    EXPECT_FALSE(jedenRok.sql.contains(QLatin1String("2023")));
    EXPECT_EQ(jedenRok.positional, (QVariantList{2023}));
    EXPECT_EQ(posting(jedenRok), (QStringList{QStringLiteral("9:%1").arg(p9)}));
    EXPECT_TRUE(posting(sql.getSQLNezaplateneZauctovanieDennika5052(QStringLiteral("stary"), {})).isEmpty());
}

TEST_F(UzavierkaTbUctovDennikTest, PaymentRowsAreWhatPaysTheInvoice)
{
    struct Case {
        bool vystavene;
        int invoice;
        const char* rows;
        const char* why;
    };
    invoice(1, 50, 1000);
    entry(50, 50, 1000, 0, 0, 50, 1);         // 1 its posting
    entry(2, 0, 200, 50, 1, 2, 0);            // 2 bank
    entry(3, 0, 100, 52, 2, 50, 1);           // 3 offset on its own side against a credit note
    entry(3, 0, 50, 51, 3, 50, 1);            // 4 its own side against an issued invoice: no payment
    invoice(2, 52, -100);
    invoice(3, 51, 600);
    entry(51, 51, 600, 51, 3, 0, 0);          // 5 its posting
    entry(2, 0, 250, 2, 0, 51, 3);            // 6 bank
    entry(3, 0, 80, 51, 3, 53, 4);            // 7 offset on its own side against a credit note
    entry(51, 0, 20, 0, 0, 51, 3);            // 8 journal 51 outside its book: pays too (not through an invoice book)
    invoice(4, 53, -80);
    const Case cases[] = {
        {false, 1, "2,3", "bank and the offset against a credit note, not the posting"},
        {false, 2, "3", "the same offset pays the credit note on its paying side"},
        {true, 3, "6,7,8", "bank, offset, and a row not made through a book"},
        {true, 4, "7", "the offset pays the credit note on its paying side"},
        {false, 3, "", "an issued invoice is not of the received pair"},
    };
    for (const Case& c : cases) {
        const db::Statement st = c.vystavene ? sql.getSQLNezaplateneUhradaDennika5153(QStringLiteral("stary"), c.invoice)
                                             : sql.getSQLNezaplateneUhradaDennika5052(QStringLiteral("stary"), c.invoice);
        EXPECT_EQ(payments(st).join(QLatin1Char(',')).toStdString(), c.rows) << c.why;
    }
}

TEST_F(UzavierkaTbUctovDennikTest, SchemaMustBeAPlainName)
{
    EXPECT_THROW(sql.getSQLNezaplateneZauctovanieDennika5052(QStringLiteral("stary; DROP TABLE x"), {2024}),
                 platform::ConvertError);
    // Without a schema the connection's own database is read.
    invoice(1, 51, 100);
    stary.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, CezKniha, Ciastka, FaktKnih, Fakt_FK) "
                              "VALUES (1, 51, 51, 100, 51, 1)"));
    EXPECT_EQ(stary.rows(sql.getSQLNezaplateneZauctovanieDennika5153(QString(), {2024})).size(), 1);
}

} // namespace
