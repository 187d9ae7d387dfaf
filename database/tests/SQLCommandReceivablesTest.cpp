/*
 * Runs the two queries for received invoices waiting to be paid against a database filled from one
 * table of cases. A case carries both the row to insert and the open amount expected for it, so
 * input and expectation stay together. SetUp posts the payments as journal entries, the triggers
 * turn them into Uhrada, and the query results are then compared with the table. The first test
 * takes the full list, the second a choice of IDs.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// GoogleTest finds this overload through the type of its argument, so it has to stand in the
// global namespace like QString itself, outside the unnamed namespace below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kBanka = 5; // the bank journal the payments go through

// One received invoice (or one of another book) with its payments.
struct Invoice {
    const char* name;
    int id;
    int book;
    const char* cislo;
    double sumSDph;
    // Variants rather than ints, so that a case can store NULL in the flags; case 9 does so and
    // must still be listed.
    QVariant storno = 0, zalohova = 0, oldYear = 0;
    // Partners 1 and 2 exist. Case 11 points to 99, which has no row, and is expected to be left
    // out although its 40.00 is unpaid.
    int partner = 1;
    QList<double> payments = {};
    std::optional<double> open = {}; // listed with this amount still to pay; none: not listed
};

const QList<Invoice>& invoices()
{
    static const QList<Invoice> cases{
        {"paid in full by two payments", 1, 50, "2024003", 100.0, 0, 0, 0, 1, {60.05, 39.95}, {}},
        {"still owing after a payment", 2, 50, "2024001", 120.5, 0, 0, 0, 2, {20.25}, 100.25},
        {"overpaid", 3, 50, "2024008", 10.0, 0, 0, 0, 1, {12.0}, {}},
        {"cancelled", 4, 50, "2024005", 50.0, 1, 0, 0, 1, {}, {}},
        {"advance", 5, 50, "2024006", 50.0, 0, 1, 0, 1, {}, {}},
        {"carried over from the old year", 6, 50, "2024007", 50.0, 0, 0, 1, 1, {}, {}},
        {"book 51", 7, 51, "2024000", 80.0, 0, 0, 0, 1, {}, {}},
        {"received credit note", 8, 52, "2024000", 80.0, 0, 0, 0, 1, {}, {}},
        {"null flags count as false", 9, 50, "2024004", 30.0, QVariant(), QVariant(), QVariant(), 1, {}, 30.0},
        {"unpaid", 10, 50, "2024002", 10.1, 0, 0, 0, 2, {}, 10.1},
        {"partner gone", 11, 50, "2024009", 40.0, 0, 0, 0, 99, {}, {}},
    };
    return cases;
}

class ReceivablesQueryTest : public testsupport::YearDbTest {
protected:
    const CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Account, Code, Iban, Bic) VALUES"
                                 " (1, 'Čierny a syn s.r.o.', '1234567890', '0900', 'SK3109000000001234567890', 'GIBASKBX'),"
                                 " (2, 'Šťastný O''Brien a.s.', '99', '1100', 'SK1111000000000000000099', 'TATRSKBX')"));
        // Runs on across the invoices, since it serves as both ID and number of the entry: invoice
        // 1 takes 1 and 2, invoice 2 takes 3, invoice 3 takes 4.
        int entry = 0;
        for (const Invoice& f : invoices()) {
            // The invoice goes in before its payments, so that the triggers find the row to
            // update.
            year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, SumBezDph, SumaDph, SumSDph,"
                                     " VarSymb, SpecSymb, KonsSymb, ObchPartn_FK, Storno, Zalohova, OldYear)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, '', '0308', ?, ?, ?, ?)"),
                      {f.id, f.book, QString::fromLatin1(f.cislo), f.sumSDph - 1.0, 1.0, f.sumSDph,
                       QString::fromLatin1(f.cislo), f.partner, f.storno, f.zalohova, f.oldYear});
            // Paid through the bank journal on the debit side: the triggers keep Uhrada.
            for (double amount : f.payments) {
                ++entry;
                year.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka,"
                                         " FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear,"
                                         " UctNaMesiac_FK) VALUES (?, ?, ?, '2024-01-20', 'Úhrada', ?, ?, ?, 0, 0,"
                                         " ?, 0, 1)"),
                          {entry, kBanka, entry, amount, f.book, f.id, kBanka});
            }
        }
    }
};

TEST_F(ReceivablesQueryTest, UnpaidReceivedInvoicesWithTheirOpenAmountByNumber)
{
    // The payments arrived through the journal.
    ASSERT_DOUBLE_EQ(year.cell(QStringLiteral("tbKnihFaktur"), 1, QStringLiteral("Uhrada")).toDouble(), 100.0);
    ASSERT_DOUBLE_EQ(year.cell(QStringLiteral("tbKnihFaktur"), 2, QStringLiteral("Uhrada")).toDouble(), 20.25);

    const db::Statement st = sql.getNeuhradenePrijateFaktury();
    EXPECT_FALSE(st.hasValues());
    const QList<QVariantMap> rows = year.rows(st);
    // The map is sorted by ID and loses the order of the rows, so that order is kept in a list
    // beside it.
    QMap<int, double> listed;
    QList<int> order;
    for (const QVariantMap& r : rows) {
        listed.insert(r.value("ID").toInt(), r.value("SumSDph").toDouble());
        order << r.value("ID").toInt();
    }
    for (const Invoice& f : invoices()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(listed.contains(f.id), f.open.has_value());
        if (f.open && listed.contains(f.id))
            EXPECT_DOUBLE_EQ(listed.value(f.id), *f.open);
    }
    // Sorted by Cislo and not by ID: 2024001, 2024002 and 2024004 belong to the IDs 2, 10 and 9.
    EXPECT_EQ(order, (QList<int>{2, 10, 9}));

    ASSERT_FALSE(rows.isEmpty());
    db::Query q(year.conn(), st.sql);
    EXPECT_EQ(q.columnNames(), (QStringList{"ID", "Cislo", "SumBezDph", "SumaDph", "SumSDph", "VarSymb", "SpecSymb",
                                            "KonsSymb", "ObchPartn_FK", "Nazov", "Account", "Code", "Iban", "Bic"}));
    const QVariantMap& first = rows.first();
    EXPECT_EQ(first.value("Cislo").toString(), QStringLiteral("2024001"));
    EXPECT_EQ(first.value("SumBezDph").toDouble(), 119.5);
    EXPECT_EQ(first.value("KonsSymb").toString(), QStringLiteral("0308"));
    EXPECT_EQ(first.value("ObchPartn_FK").toInt(), 2);
    EXPECT_EQ(first.value("Nazov").toString(), QStringLiteral("Šťastný O'Brien a.s."));
    EXPECT_EQ(first.value("Code").toString(), QStringLiteral("1100"));
    EXPECT_EQ(first.value("Iban").toString(), QStringLiteral("SK1111000000000000000099"));
    EXPECT_EQ(first.value("Bic").toString(), QStringLiteral("TATRSKBX"));
}

TEST_F(ReceivablesQueryTest, ChosenInvoicesByNumber)
{
    // The IDs are bound in the order given, while the rows come back by invoice number.
    const db::Statement st = sql.getPrevodnyPrikazFaktury({9, 2, 10});
    EXPECT_EQ(st.sql.count(QLatin1Char('?')), 3);
    EXPECT_EQ(st.positional, (QVariantList{9, 2, 10}));
    QList<int> ids;
    for (const QVariantMap& r : year.rows(st))
        ids << r.value("ID").toInt();
    EXPECT_EQ(ids, (QList<int>{2, 10, 9}));
    // The amount is the open rest, 120.50 less the 20.25 paid, and not the invoice's total.
    EXPECT_DOUBLE_EQ(year.rows(st).first().value("SumSDph").toDouble(), 100.25);

    // An empty choice gives no rows instead of the whole list.
    EXPECT_TRUE(year.rows(sql.getPrevodnyPrikazFaktury({})).isEmpty());
}

} // namespace
