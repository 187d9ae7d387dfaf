/*
 * Checks the SQL of the printed reports and year-end queries by running it on a database filled
 * for each test and comparing rows, order and column names with expected figures. A common fixture
 * inserts accounts and journal entries and turns result rows into texts; the fixtures built on it
 * add data for the account card, partner statements, budget and year-end balances. Triggers keep
 * the month turnovers as entries go in, so accounts are created before the entries that use them.
 * Refused arguments show as a statement with empty SQL text, which is checked without running it.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// Has to stay in the global namespace: GoogleTest looks the overload up in the namespace of
// QString, and would not find it in the unnamed one below.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Decodes the literal as UTF-8, so that answers and captions with accents, such as "Áno", reach
// the queries and comparisons intact.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using Table = QList<QStringList>;

// Common base of the report tests. The helpers take plain values and number the rows themselves,
// so a test needs to keep just the account IDs it refers to later.
class BalancesReportTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // A chart row "synt/analy" with its opening balance; returns its ID.
    qint64 account(const char* synt, const char* analy, const QVariant& maDat = {}, const QVariant& dal = {},
                   const QVariant& druh = {})
    {
        // The highest ID plus one, so in an empty table the accounts are numbered 1, 2, 3 in the
        // order they are created. YearEndBalanceOfEveryRow relies on this when it uses an ID as a
        // row index.
        const qint64 rp = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {rp, str(synt), str(analy)});
        const qint64 uo = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        // An opening balance left out is stored as NULL, not 0, so the reports have to cope with
        // both. The name, for example "Účet 211/001", comes back in the year-end overviews.
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {uo, rp, QStringLiteral("Účet %1/%2").arg(str(synt), str(analy)), druh, maDat, dal});
        // The ID from tbUctOsnova and not the one from tbRozpocUcty: journal entries refer to the
        // former.
        return uo;
    }

    // A journal entry; the triggers keep the month turnovers of its accounts.
    struct Entry {
        // The fields are filled by designated initializers, which C++ accepts just in the order of
        // declaration; moving a field here breaks the calls that name it.
        int dennik = 1;
        int cislo = 0;
        const char* datum = "2024-03-15";
        // IDs as returned by account(). Left null, the entry has no account on that side, as the
        // budget entries do.
        QVariant debit, credit;
        double ciastka = 0;
        // The month is stored apart from the date and is not derived from it. The budget tests
        // date their entries 10 January and still spread them over the months 1 to 4 through this
        // field.
        int month = 3;
        int cezKniha = 1;
        // The first pair names the invoice (book and ID) on the debit side, the second pair the
        // one on the credit side; 0 means no invoice.
        int faktKnih = 0, faktFk = 0, prFaktKnih = 0, prFaktFk = 0;
        bool oldYear = false;
        QVariant rozpPlan, plnenie;
    };

    // Numbers the entry inside the INSERT, so callers choose just the number within the journal.
    // That number also goes into the text: entry 2 reads "Doklad 2", which the account card test
    // expects to see again.
    void entry(const Entry& e)
    {
        year.exec(QStringLiteral(
                      "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK,"
                      " Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK,"
                      " RozpPlan_FK, Plnenie) VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctovDennik),"
                      " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {e.dennik, e.cislo, str(e.datum), QStringLiteral("Doklad %1").arg(e.cislo), e.debit, e.credit,
                   e.ciastka, e.faktKnih, e.faktFk, e.prFaktKnih, e.prFaktFk, e.cezKniha, e.oldYear ? 1 : 0,
                   e.month, e.rozpPlan, e.plnenie});
    }

    QStringList columnNames(const db::Statement& st)
    {
        // Prepares the statement without binding or stepping it, so the names can be read even
        // when its parameters have no values.
        db::Query q(year.conn(), st.sql);
        return q.columnNames();
    }

    // The chosen columns of every row as texts (NULL for a null value).
    Table table(const db::Statement& st, const QStringList& columns)
    {
        Table out;
        for (const QVariantMap& r : year.rows(st)) {
            QStringList row;
            for (const QString& c : columns) {
                // A column missing from the result also gives a null variant and reads as "NULL".
                // A misspelt name therefore does not fail here, and the tests check columnNames()
                // as well.
                const QVariant v = r.value(c);
                row << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << row;
        }
        return out;
    }

    QStringList column(const db::Statement& st, const char* name)
    {
        // Goes through table(), so nulls become "NULL" here too, and the row order is kept for the
        // tests that check sorting.
        QStringList out;
        for (const QStringList& row : table(st, {str(name)}))
            out << row.first();
        return out;
    }

    double number(const db::Statement& st)
    {
        // A function that returns a value cannot use the ASSERT macros, so a wrong row count is
        // reported with EXPECT and an empty result gives -1, which differs from the 0 expected of
        // an empty year.
        const QList<QVariantMap> rows = year.rows(st);
        EXPECT_EQ(rows.size(), 1);
        // The map is sorted by column name, so taking its first value is clear just for statements
        // of one column.
        return rows.isEmpty() ? -1 : rows.first().first().toDouble();
    }
};

// --- account card ------------------------------------------------------------------

//   211/001 opening 1000 debit: #1 Jan +100 / 602, #2 Feb 30 on both sides,
//   #3 1 Mar 40 from 311, #4 1 Apr 5 to 311.
class AccountCardTest : public BalancesReportTest {
protected:
    void SetUp() override
    {
        // The order matters: the entries below need the account IDs, and the triggers add each
        // entry to the turnovers of its month as it goes in.
        pokladna = account("211", "001", 1000.0, 0.0);
        trzby = account("602", "001");
        odberatel = account("311", "001");
        entry({.cislo = 1, .datum = "2024-01-15", .debit = pokladna, .credit = trzby, .ciastka = 100, .month = 1});
        // The same account on both sides: it has to show on the card with both amounts, yet leave
        // the balance as it was.
        entry({.cislo = 2, .datum = "2024-02-10", .debit = pokladna, .credit = pokladna, .ciastka = 30, .month = 2});
        entry({.cislo = 3, .datum = "2024-03-01", .debit = odberatel, .credit = pokladna, .ciastka = 40, .month = 3});
        // Dated on the first day after March, so it tells an exclusive end date from an inclusive
        // one.
        entry({.cislo = 4, .datum = "2024-04-01", .debit = pokladna, .credit = odberatel, .ciastka = 5, .month = 4});
    }

    // The report methods take the account as text, so the tests hand over the ID in that form.
    QString id(qint64 account) const { return QString::number(account); }

    qint64 pokladna = 0, trzby = 0, odberatel = 0;
};

TEST_F(AccountCardTest, MovementsOfThePeriodOnEachSide)
{
    // From 1 February up to, but without, 1 April: this leaves out entry 1 of 15 January and entry
    // 4 of 1 April.
    const db::Statement st = sql.getTlacKonta(id(pokladna), QStringLiteral("01.02.2024"), QStringLiteral("01.04.2024"));
    EXPECT_EQ(columnNames(st), QStringList({"Dennik_FK", "Cislo", "Datum", "MaDat", "Dal", "Popis", "groupSpol"}));
    // Entry 2 has the account on both sides and gives one row with 30.00 in both columns, not two
    // rows. A side without an amount reads 0.00 and not NULL.
    EXPECT_EQ(table(st, {"Dennik_FK", "Cislo", "Datum", "MaDat", "Dal", "Popis", "groupSpol"}),
              (Table{{"1", "2", "2024-02-10", "30.00", "30.00", "Doklad 2", "1"},
                     {"1", "3", "2024-03-01", "0.00", "40.00", "Doklad 3", "1"}}));

    // From inclusive, to exclusive.
    struct Case {
        const char *from, *to;
        QStringList cisla;
    };
    // The first two cases move the start from the day of entry 1 to the day after, which drops it;
    // the third moves the end one day past entry 4, which lets it in. The last has the same day at
    // both ends, an empty period and not an error.
    const Case cases[] = {
        {"15.01.2024", "01.04.2024", {"1", "2", "3"}},
        {"16.01.2024", "01.04.2024", {"2", "3"}},
        {"01.02.2024", "02.04.2024", {"2", "3", "4"}},
        {"01.02.2024", "01.02.2024", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " - " << c.to);
        EXPECT_EQ(column(sql.getTlacKonta(id(pokladna), str(c.from), str(c.to)), "Cislo"), c.cisla);
    }
}

TEST_F(AccountCardTest, BalanceBeforeTheMonthOfTheFromDate)
{
    struct Case {
        const char* name;
        qint64 account;
        const char* from;
        const char* pocStav;
    };
    // For 1 April: 1000 opening, plus 100 in January, plus 30 and less 30 in February, less 40 in
    // March, makes 1060.00. Entry 4 belongs to April itself and is left out. Credits are
    // subtracted, so the revenue account with 100 on its credit side shows -100.00.
    const Case cases[] = {
        {"January: the opening balance alone", pokladna, "15.01.2024", "1000.00"},
        {"February: after January", pokladna, "01.02.2024", "1100.00"},
        {"March: an entry on both sides adds nothing", pokladna, "01.03.2024", "1100.00"},
        {"April", pokladna, "01.04.2024", "1060.00"},
        {"an ISO date", pokladna, "2024-04-01", "1060.00"},
        {"no date: January", pokladna, "x", "1000.00"},
        {"a credit balance is negative", trzby, "01.03.2024", "-100.00"},
        {"no opening balance counts 0", odberatel, "01.01.2024", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end date is the same in each case, so the differing balances come from the account
        // and the from date.
        const db::Statement st = sql.getPocStavFromUctOsnova(id(c.account), str(c.from), QStringLiteral("01.05.2024"));
        EXPECT_EQ(columnNames(st), QStringList{"PocStav"});
        EXPECT_EQ(column(st, "PocStav"), QStringList{str(c.pocStav)});
    }
}

// The same bad texts are tried as account ID and as date: "1.5" is no whole number and
// "31.02.2024" no day of the calendar.
TEST_F(AccountCardTest, InvalidArgumentsGiveAnEmptyStatement)
{
    const QString from = QStringLiteral("01.02.2024");
    const QString to = QStringLiteral("01.04.2024");
    for (const char* bad : {"", "x", "31.02.2024", "1.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(sql.getTlacKonta(str(bad), from, to).sql.isEmpty());
        EXPECT_TRUE(sql.getTlacKonta(id(pokladna), str(bad), to).sql.isEmpty());
        EXPECT_TRUE(sql.getTlacKonta(id(pokladna), from, str(bad)).sql.isEmpty());
        // Here just the account is spoiled: an unreadable from date is no error for this query but
        // counts as January, as the balance test shows.
        EXPECT_TRUE(sql.getPocStavFromUctOsnova(str(bad), from, to).sql.isEmpty());
    }
}

// --- statements of partner accounts ------------------------------------------------

// One side of the statements: supplier invoices (books 50, 52) on 321 or
// customer invoices (51, 53) on 311.
struct SaldoSide {
    // Also becomes part of the test's name at the bottom of the suite, where GoogleTest accepts
    // letters, digits and underscores.
    const char* name;
    // Decides on which side the partner account is posted: customers' invoices on the debit side,
    // suppliers' on the credit side, with payments the other way round.
    bool customers;
    int invoiceBook, creditNoteBook;
    // The first two are the accounts the invoices are posted between; the last two are what the
    // statement has to print in its columns salUct and CUK.
    const char *partnerAccount, *otherAccount, *salUct, *invoiceMark;
};

// Lives in the same unnamed namespace as SaldoSide, where GoogleTest finds it; a failing test then
// shows the side's name instead of raw bytes.
void PrintTo(const SaldoSide& s, std::ostream* os)
{
    *os << s.name;
}

const SaldoSide kSuppliers{"suppliers", false, 50, 52, "321", "518", "321", "FaP"};
const SaldoSide kCustomers{"customers", true, 51, 53, "311", "602", "311", "FaV"};

// Posted in March 2024 unless said otherwise; today is 31 March 2024.
//
//   invoice  partner  amount  due         paid
//   001      Alfa      100    10.03.2024  100 on 15.03 (5 days late)      paid
//   002      Alfa      200    20.03.2024   50 on 18.03 (2 days early)     partly paid
//   003      Beta      300    20.02.2024  nothing (40 days overdue)      unpaid
//   004      Beta     -100    25.03.2024  nothing, a credit note (6)     unpaid
//   005      Alfa       70    30.04.2024  nothing, posted in April       outside
//   006      Alfa       80    30.04.2024   80 on 20.04 (10 days early)    paid
class PartnerStatementTest : public BalancesReportTest, public testing::WithParamInterface<SaldoSide> {
protected:
    // Runs for each side with the same invoices, dates and amounts. Only books, accounts and
    // posting sides differ, so both statements can be held to the same expectations.
    void SetUp() override
    {
        year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (7, 'Alfa s.r.o.', '11111111'),"
                                 " (8, 'Beta a.s.', '22222222')"));
        // Created first, since invoice() and pay() post to these IDs.
        partnerAccount = account(side().partnerAccount, "001");
        otherAccount = account(side().otherAccount, "001");
        bank = account("221", "001");

        // Payments follow the invoice they settle and are numbered from 11, apart from the
        // invoices' 1 to 6.
        invoice(1, side().invoiceBook, 7, 100, "2024-03-10");
        pay(1, side().invoiceBook, 11, 100, "2024-03-15");
        invoice(2, side().invoiceBook, 7, 200, "2024-03-20");
        pay(2, side().invoiceBook, 12, 50, "2024-03-18");
        invoice(3, side().invoiceBook, 8, 300, "2024-02-20");
        invoice(4, side().creditNoteBook, 8, -100, "2024-03-25");
        // Posted on 2 April, past the exclusive end of 1 April, so this invoice must not appear in
        // the default period. Invoice 6 has the same due date but is posted in March and does
        // appear.
        invoice(5, side().invoiceBook, 7, 70, "2024-04-30", "2024-04-02");
        invoice(6, side().invoiceBook, 7, 80, "2024-04-30", "2024-03-05");
        pay(6, side().invoiceBook, 13, 80, "2024-04-20");
    }

    static const SaldoSide& side() { return GetParam(); }

    // An invoice and its posting through its own book.
    void invoice(int id, int book, int partner, double amount, const char* due, const char* booked = "2024-03-01")
    {
        // The number is the ID padded to three digits: 1 becomes "001", with the payment symbol
        // "VS1". The amount goes into the invoice book here and into the journal below, as both
        // hold it.
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumSplat,"
                                 " SumSDph, VarSymb, ObchPartn_FK, Popis, Storno, Zalohova, OldYear)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Faktúra', 0, 0, 0)"),
                  {id, book, QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0')), str(booked), str(due), amount,
                   QStringLiteral("VS%1").arg(id), partner});
        // The entry is posted in the invoice's own book, which serves as journal as well; its
        // number is the invoice ID.
        Entry e{.dennik = book, .cislo = id, .datum = booked, .ciastka = amount, .cezKniha = book};
        // The reference to the invoice has to sit on the side of the partner account: the plain
        // pair with the debit, the Pr pair with the credit. The triggers and the queries link
        // entry and invoice through it.
        if (side().customers) {
            e.debit = partnerAccount;
            e.credit = otherAccount;
            e.faktKnih = book;
            e.faktFk = id;
        } else {
            e.debit = otherAccount;
            e.credit = partnerAccount;
            e.prFaktKnih = book;
            e.prFaktFk = id;
        }
        entry(e);
    }

    // A payment of an invoice through the bank journal 2.
    void pay(int id, int book, int cislo, double amount, const char* date)
    {
        // Journal 2 lies below the invoice books 50 to 53, which is how invoices() later tells a
        // payment line from an invoice line.
        Entry e{.dennik = 2, .cislo = cislo, .datum = date, .ciastka = amount, .cezKniha = 2};
        // The mirror image of invoice(): a customer's payment credits the partner account, a
        // payment to a supplier debits it, and the invoice reference moves along with that
        // account.
        if (side().customers) {
            e.debit = bank;
            e.credit = partnerAccount;
            e.prFaktKnih = book;
            e.prFaktFk = id;
        } else {
            e.debit = partnerAccount;
            e.credit = bank;
            e.faktKnih = book;
            e.faktFk = id;
        }
        entry(e);
    }

    struct Args {
        // The defaults select all payment states, all partners and March 2024, so a test names
        // just the arguments it is about. As with Entry, designated initializers tie the callers
        // to this order of fields.
        const char* uhrad = "Áno";
        const char* ciastuhrad = "Áno";
        const char* neuhrad = "Áno";
        const char* dniOd = "0";
        // High enough for the overdue days in the shared data, the longest being 40. The tests of
        // the dialog's defaults pass "0" instead, which means no upper bound.
        const char* dniDo = "1000";
        const char* ico = "00000000";
        const char* od = "01.03.2024";
        // Exclusive, so the period covers 1 to 31 March.
        const char* doo = "01.04.2024";
        // The day up to which open invoices count their delay. It is passed in, so the expected
        // days do not depend on when the tests run.
        QDate dnes = QDate(2024, 3, 31);
    };

    db::Statement statement(const Args& a)
    {
        // Both report methods take the same arguments, so one pointer to member stands for either,
        // and the test bodies need no branch for the side.
        const auto query = side().customers ? &SQLCommandReports::getTlacSaldoKontoOdberatelia
                                            : &SQLCommandReports::getTlacSaldoKontoDodavatelia;
        return (sql.*query)(str(a.od), str(a.doo), str(a.uhrad), str(a.ciastuhrad), str(a.neuhrad), str(a.dniOd),
                            str(a.dniDo), str(a.ico), a.dnes);
    }

    // The invoices listed, in order (their own rows, not the payment lines).
    QStringList invoices(const Args& a)
    {
        // Each invoice is followed by its payments, all under the same Cislo. Invoice 001 of a
        // supplier gives rows with CUD 50 and 2; keeping those from 50 up lists it once.
        QStringList out;
        for (const QStringList& row : table(statement(a), {"Cislo", "CUD"}))
            if (row[1].toInt() >= 50)
                out << row[0];
        return out;
    }

    qint64 partnerAccount = 0, otherAccount = 0, bank = 0;
};

TEST_P(PartnerStatementTest, InvoicesOfThePeriodEachFollowedByItsPayments)
{
    // Limited to the first partner, whose invoices are paid on time, late or in part, so the rows
    // show each way of counting days.
    const db::Statement st = statement({.ico = "11111111"});
    EXPECT_EQ(columnNames(st), QStringList({"CUK", "Cislo", "VarSymb", "DatumSplat", "DniPoSpl", "CUD", "DokladCislo",
                                            "Datum", "MaDat", "Dal", "Popis", "ICO", "DatumZaknihovania", "Nazov",
                                            "salUct"}));
    // The invoice's amount on its posting side, the payment on the other;
    // a payment after the period still follows its invoice. The partly paid
    // 002 counts its days to the statement's day, its payment line to the
    // payment.
    const QString book = QString::number(side().invoiceBook);
    // Puts the two amounts in the column order MaDat, Dal. A customer's invoice stands in MaDat, a
    // supplier's in Dal, so for suppliers the pair is swapped.
    auto sides = [&](const char* posted, const char* paid) {
        return side().customers ? QStringList{str(posted), str(paid)} : QStringList{str(paid), str(posted)};
    };
    auto row = [&](QStringList head, QStringList amounts, QStringList tail) { return head + amounts + tail; };
    // The days are DatumSplat subtracted from the day counted to. Invoice 001, due on 10 March and
    // paid on the 15th, shows 5 on both rows. Invoice 002, due on the 20th, shows 11 up to 31
    // March, but -2 on the line of its payment of the 18th. In an invoice row Datum is the day of
    // the payment, not of the posting.
    EXPECT_EQ(table(st, {"CUK", "Cislo", "VarSymb", "DatumSplat", "DniPoSpl", "CUD", "DokladCislo", "Datum", "MaDat",
                         "Dal", "ICO", "DatumZaknihovania", "Nazov", "salUct"}),
              (Table{
                  row({str(side().invoiceMark), "001", "VS1", "2024-03-10", "5", book, "1", "2024-03-15"},
                      sides("100.00", "0.00"), {"11111111", "2024-03-01", "Alfa s.r.o.", str(side().salUct)}),
                  row({str(side().invoiceMark), "001", "VS1", "2024-03-10", "5", "2", "11", "2024-03-15"},
                      sides("0.00", "100.00"), {"11111111", "2024-03-01", "Alfa s.r.o.", str(side().salUct)}),
                  row({str(side().invoiceMark), "002", "VS2", "2024-03-20", "11", book, "2", "2024-03-18"},
                      sides("200.00", "0.00"), {"11111111", "2024-03-01", "Alfa s.r.o.", str(side().salUct)}),
                  row({str(side().invoiceMark), "002", "VS2", "2024-03-20", "-2", "2", "12", "2024-03-18"},
                      sides("0.00", "50.00"), {"11111111", "2024-03-01", "Alfa s.r.o.", str(side().salUct)}),
                  row({str(side().invoiceMark), "006", "VS6", "2024-04-30", "-10", book, "6", "2024-04-20"},
                      sides("80.00", "0.00"), {"11111111", "2024-03-05", "Alfa s.r.o.", str(side().salUct)}),
                  row({str(side().invoiceMark), "006", "VS6", "2024-04-30", "-10", "2", "13", "2024-04-20"},
                      sides("0.00", "80.00"), {"11111111", "2024-03-05", "Alfa s.r.o.", str(side().salUct)}),
              }));
}

// The document's line names its book with the number of its posting in the
// book's own journal, however other journals post it too (a bank's
// re-posting, numbered lower); posted only elsewhere, with the document's
// own number.
TEST_P(PartnerStatementTest, TheDocumentsLineShowsTheNumberOfItsBooksJournal)
{
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (9, 'Gama s.r.o.', '33333333')"));
    const int book = side().invoiceBook;
    // Like invoice(), but posts the journal entry alone and lets the journal differ from the book,
    // so that one invoice can have several postings.
    const auto posting = [&](int id, int dennik, int cislo, double amount) {
        Entry e{.dennik = dennik, .cislo = cislo, .datum = "2024-03-02", .ciastka = amount, .cezKniha = dennik};
        if (side().customers) {
            e.debit = partnerAccount;
            e.credit = otherAccount;
            e.faktKnih = book;
            e.faktFk = id;
        } else {
            e.debit = otherAccount;
            e.credit = partnerAccount;
            e.prFaktKnih = book;
            e.prFaktFk = id;
        }
        entry(e);
    };
    // The numbers are 2024007 and 2024008, unlike any entry number here, so the result shows
    // whether a number came from the invoice or from the journal.
    for (int id : {7, 8})
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumSplat,"
                                 " SumSDph, VarSymb, ObchPartn_FK, Popis, Storno, Zalohova, OldYear)"
                                 " VALUES (?, ?, ?, '2024-03-02', '2024-03-30', 100, ?, 9, 'Faktúra', 0, 0, 0)"),
                  {id, book, QStringLiteral("2024%1").arg(id, 3, 10, QLatin1Char('0')), QStringLiteral("VS%1").arg(id)});
    // 007: 90.00 through its book as entry 305, 10.00 re-posted by the bank
    // as entry 201; 008: only by the bank, entry 202.
    posting(7, book, 305, 90);
    // Numbered below 305, so that a query taking the lowest entry number of the invoice would show
    // 201 and fail.
    posting(7, 2, 201, 10);
    posting(8, 2, 202, 100);
    const QString amount = QStringLiteral("100.00");
    // Invoice 7 gives one row over the full 100.00 and not two over 90 and 10. Invoice 8 keeps its
    // book in CUD although just journal 2 posts it, and falls back on its own number.
    EXPECT_EQ(table(statement({.ico = "33333333"}), {"Cislo", "CUD", "DokladCislo", side().customers ? "MaDat" : "Dal"}),
              (Table{{"2024007", QString::number(book), "305", amount}, {"2024008", QString::number(book), "2024008", amount}}));
}

TEST_P(PartnerStatementTest, PartnerFilter)
{
    struct Case {
        const char* ico;
        QStringList invoices;
    };
    // Rows are grouped by partner before the invoice number, which puts 006 of Alfa ahead of 003
    // of Beta. A well-formed number that no partner has gives an empty list and not a refused
    // statement.
    const Case cases[] = {
        {"00000000", {"001", "002", "006", "003", "004"}},
        {"11111111", {"001", "002", "006"}},
        {"22222222", {"003", "004"}},
        {"33333333", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ico);
        EXPECT_EQ(invoices({.ico = c.ico}), c.invoices);
    }
}

TEST_P(PartnerStatementTest, PaymentStates)
{
    // Paid: 001, 006; partly paid: 002; unpaid: 003 and the credit note 004.
    // A state answered "Nie" is left out whatever the others say; "Áno",
    // no answer (as the dialog opens) or another text keeps it.
    struct Case {
        const char *uhrad, *ciastuhrad, *neuhrad;
        QStringList invoices;
    };
    const QStringList all{"001", "002", "006", "003", "004"};
    // The states combine by exclusion: with "Nie" for the first alone, 002, 003 and 004 remain.
    // Blanks around the word do not matter, as " Nie " shows, and "Ano" without its accent keeps
    // the state like any text other than "Nie".
    const Case cases[] = {
        {"Áno", "Nie", "Nie", {"001", "006"}},
        {"Nie", "Áno", "Nie", {"002"}},
        {"Nie", "Nie", "Áno", {"003", "004"}},
        {"Áno", "Áno", "Nie", {"001", "002", "006"}},
        {"Nie", "Áno", "Áno", {"002", "003", "004"}},
        {"Áno", "Nie", "Áno", {"001", "006", "003", "004"}},
        {"Áno", "Áno", "Áno", all},
        {"Nie", "Nie", "Nie", {}},
        {"", "", "", all},
        {"Áno", "", "", all},
        {"Nie", "", "", {"002", "003", "004"}},
        {"", "Nie", "", {"001", "006", "003", "004"}},
        {"", "", "Nie", {"001", "002", "006"}},
        {"Áno", "", "Nie", {"001", "002", "006"}},
        {" Nie ", "Áno", "", {"002", "003", "004"}},
        {"Ano", "Nie", "Nie", {"001", "006"}},
        {"Nie", "", "Nie", {"002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uhrad << " " << c.ciastuhrad << " " << c.neuhrad);
        EXPECT_EQ(invoices({.uhrad = c.uhrad, .ciastuhrad = c.ciastuhrad, .neuhrad = c.neuhrad}), c.invoices);
    }
}

TEST_P(PartnerStatementTest, InvoiceOfNothingCountsAsPaid)
{
    // It owes nothing, whether or not anything was paid on it.
    invoice(7, side().invoiceBook, 8, 0, "2024-03-31");
    // Limited to Beta, whose 003 and 004 are unpaid too. An invoice over 0 without payments could
    // be taken for one of them, and must show up under paid instead.
    struct Case {
        const char *uhrad, *ciastuhrad, *neuhrad;
        QStringList invoices;
    };
    const Case cases[] = {
        {"Áno", "Nie", "Nie", {"007"}},
        {"Nie", "Áno", "Nie", {}},
        {"Nie", "Nie", "Áno", {"003", "004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uhrad << " " << c.ciastuhrad << " " << c.neuhrad);
        EXPECT_EQ(invoices({.uhrad = c.uhrad, .ciastuhrad = c.ciastuhrad, .neuhrad = c.neuhrad, .ico = "22222222"}),
                  c.invoices);
    }
}

TEST_P(PartnerStatementTest, DaysAfterTheDueDate)
{
    // The days overdue: of the settled 001 5 and 006 none (paid 10 days
    // early); of the open 002 11, 003 40 and the credit note 004 6, each to
    // the statement's day. "Do" 0 sets no upper bound.
    struct Case {
        const char *od, *doo;
        QStringList invoices;
    };
    // Both bounds are inclusive, as 5 to 5 finding 001 shows. An early payment counts as 0 days,
    // so 006 passes the ranges from 0 and from -3 but not those from 1. An upper bound of -1 does
    // not mean unlimited as 0 does, and finds nothing.
    const Case cases[] = {
        {"0", "0", {"001", "002", "006", "003", "004"}},
        {"1", "30", {"001", "002", "004"}},
        {"5", "5", {"001"}},
        {"10", "30", {"002"}},
        {"30", "100", {"003"}},
        {"31", "0", {"003"}},
        {"0", "5", {"001", "006"}},
        {"-3", "5", {"001", "006"}},
        {"1", "-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.od << ".." << c.doo);
        EXPECT_EQ(invoices({.dniOd = c.od, .dniDo = c.doo}), c.invoices);
    }
    // An open invoice counts to the day given as the statement's: on 31
    // March 003 is 40 days overdue and the credit note 6, on 1 March 003 is
    // 10 days overdue and the credit note not yet due.
    EXPECT_EQ(table(statement({.dniDo = "0", .ico = "22222222"}), {"Cislo", "DniPoSpl", "Datum"}),
              (Table{{"003", "40", "NULL"}, {"004", "6", "NULL"}}));
    // February 2024 has 29 days, so from 20 February to 1 March there are 10. Up to 25 March 24
    // days are left, which the statement prints as -24.
    EXPECT_EQ(table(statement({.dniDo = "0", .ico = "22222222", .dnes = QDate(2024, 3, 1)}), {"Cislo", "DniPoSpl"}),
              (Table{{"003", "10"}, {"004", "-24"}}));
    // The credit note's -24 counts as 0 in the filter, so a lower bound of 1 leaves it out.
    EXPECT_EQ(invoices({.dniOd = "1", .dniDo = "30", .ico = "22222222", .dnes = QDate(2024, 3, 1)}),
              QStringList{"003"});
}

// One rule for the filter and the printed days, read from "Po splatnosti
// (dní)": an invoice with an open rest counts from its due date to the
// statement's day, one paid in full (or beyond) to its last payment; not
// yet due and paid early are 0 days overdue. Each payment line prints the
// days of its own payment.
TEST_P(PartnerStatementTest, OverdueDaysOfOpenAndSettledInvoices)
{
    // A partner of its own keeps the invoices of SetUp out of the expected rows.
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (9, 'Gama s.r.o.', '33333333')"));
    invoice(21, side().invoiceBook, 9, 100, "2024-03-11");      // open, overdue 20 days
    invoice(22, side().invoiceBook, 9, 200, "2024-03-05");      // paid in part 7 days late, overdue 26
    pay(22, side().invoiceBook, 31, 50, "2024-03-12");
    invoice(23, side().invoiceBook, 9, 80, "2024-03-01");       // settled 15 days late
    pay(23, side().invoiceBook, 32, 80, "2024-03-16");
    invoice(24, side().invoiceBook, 9, 60, "2024-03-20");       // settled 16 days early
    pay(24, side().invoiceBook, 33, 60, "2024-03-04");
    invoice(25, side().invoiceBook, 9, 90, "2024-04-15");       // open, not yet due
    invoice(26, side().invoiceBook, 9, 20, "2024-03-05");       // overpaid 10 days late
    pay(26, side().invoiceBook, 34, 25, "2024-03-15");
    invoice(27, side().invoiceBook, 9, 45.56, "2024-02-10");    // open, overdue 50 days
    invoice(28, side().invoiceBook, 9, 30, "2024-03-01");
    // invoice() stores a due date with the row, so it is cleared afterwards.
    year.exec(QStringLiteral("UPDATE tbKnihFaktur SET DatumSplat = NULL WHERE ID = 28")); // no due date

    // Every row at the defaults: the invoice's days, then each payment's.
    const QString book = QString::number(side().invoiceBook);
    // The upper bound 0 lifts the limit, so nothing is filtered out by days and the printed values
    // can be checked for all eight invoices.
    const Table rows = table(statement({.dniDo = "0", .ico = "33333333"}), {"Cislo", "CUD", "DniPoSpl"});
    // Invoice 022, due on 5 March, shows 26 on its own row because a rest is open up to 31 March,
    // and 7 on the line of the payment of 12 March. Invoice 026 is overpaid and stops at its
    // payment, 10 days. Without a due date there is nothing to count from, so 028 prints NULL.
    EXPECT_EQ(rows, (Table{{"021", book, "20"},
                           {"022", book, "26"}, {"022", "2", "7"},
                           {"023", book, "15"}, {"023", "2", "15"},
                           {"024", book, "-16"}, {"024", "2", "-16"},
                           {"025", book, "-15"},
                           {"026", book, "10"}, {"026", "2", "10"},
                           {"027", book, "50"},
                           {"028", book, "NULL"}}));

    struct Case {
        const char *od, *doo, *uhrad;
        QStringList invoices;
    };
    // For the filter, days below 0 and a missing due date count as 0: 0 to 9 finds 024 (-16), 025
    // (-15) and 028 (NULL). With "Nie" for paid invoices, 1 to 30 loses 023 and the overpaid 026
    // but keeps 021 and 022.
    const Case cases[] = {
        {"0", "0", "Áno", {"021", "022", "023", "024", "025", "026", "027", "028"}},
        {"1", "30", "Áno", {"021", "022", "023", "026"}},
        {"1", "30", "Nie", {"021", "022"}},
        {"0", "0", "Nie", {"021", "022", "025", "027", "028"}},
        {"21", "30", "Áno", {"022"}},
        {"31", "0", "Áno", {"027"}},
        {"0", "9", "Áno", {"024", "025", "028"}},
    };
    // The other two states answered "Áno" or, as the dialog opens, not at all.
    for (const char* ostatne : {"Áno", ""})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.od << ".." << c.doo << " " << c.uhrad << " '" << ostatne << "'");
            EXPECT_EQ(invoices({.uhrad = c.uhrad, .ciastuhrad = ostatne, .neuhrad = ostatne, .dniOd = c.od,
                                .dniDo = c.doo, .ico = "33333333"}),
                      c.invoices);
        }
}

// At the dialog's defaults (every state, 0 to 0 days) a partner's statement
// lists every invoice of the period, each with an open rest among them,
// overdue or not, so that it adds up to what the books hold for the partner.
TEST_P(PartnerStatementTest, TheDefaultsListWhatIsOwed)
{
    // Again a separate partner, so that the sum over the statement and the sum over the journal
    // cover the same seven invoices.
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (9, 'Gama s.r.o.', '33333333')"));
    // not yet due; unpaid and overdue; paid on time; paid late; paid in part
    // late (the rest open); paid in part twice, the last late; overpaid late.
    invoice(7, side().invoiceBook, 9, 123, "2024-04-15");
    invoice(8, side().invoiceBook, 9, 45.56, "2024-02-10");
    invoice(9, side().invoiceBook, 9, 10, "2024-03-01");
    pay(9, side().invoiceBook, 14, 10, "2024-03-01");
    invoice(10, side().invoiceBook, 9, 50, "2024-03-01");
    pay(10, side().invoiceBook, 15, 50, "2024-03-20");
    invoice(11, side().invoiceBook, 9, 191.40, "2024-03-05");
    pay(11, side().invoiceBook, 16, 29.20, "2024-03-12");
    // Two payments of 30, one early and one late, leave 40 open; the invoice must still be listed
    // once, with both payments below it.
    invoice(12, side().invoiceBook, 9, 100, "2024-03-10");
    pay(12, side().invoiceBook, 17, 30, "2024-03-01");
    pay(12, side().invoiceBook, 18, 30, "2024-03-25");
    invoice(13, side().invoiceBook, 9, 20, "2024-03-05");
    pay(13, side().invoiceBook, 19, 25, "2024-03-15");

    // Both kinds of row are needed here: the invoices make up the debt and the payment lines
    // reduce it.
    const Table rows = table(statement({.dniDo = "0", .ico = "33333333"}), {"Cislo", "CUD", "MaDat", "Dal"});
    QStringList listed;
    double owed = 0;
    for (const QStringList& r : rows) {
        if (r[1].toInt() >= 50)
            listed << r[0];
        // Takes each row with the sign of the partner's debt: MaDat less Dal for customers, Dal
        // less MaDat for suppliers. An invoice over 50 adds 50 and its payment line subtracts 50
        // again.
        owed += side().customers ? r[2].toDouble() - r[3].toDouble() : r[3].toDouble() - r[2].toDouble();
    }
    EXPECT_EQ(listed, (QStringList{"007", "008", "009", "010", "011", "012", "013"}));
    // The partner's balance in the books: its invoices on the partner
    // account less their payments.
    const double books = year.value(QStringLiteral(
        "SELECT round(total(iif(u.Uct_UctOsn_FK = ?, u.Ciastka, -u.Ciastka)) * ?, 2) FROM tbUctovDennik u"
        " JOIN tbKnihFaktur kf ON kf.ID = coalesce(nullif(u.Fakt_FK, 0), u.Pr_Fakt_FK)"
        " WHERE kf.ObchPartn_FK = 9 AND ? IN (u.Uct_UctOsn_FK, u.Pr_UctOsn_FK)"),
        {partnerAccount, side().customers ? 1 : -1, partnerAccount}).toDouble();
    // The journal sum takes the invoice reference from whichever side holds one, as 0 stands for
    // none, and turns the sign for suppliers. The open rests are 123, 45.56, 191.40 - 29.20 =
    // 162.20, 100 - 60 = 40 and 20 - 25 = -5, together 365.76; invoices 9 and 10 add nothing.
    EXPECT_NEAR(books, 123 + 45.56 + 162.20 + 40 - 5, 1e-9);
    EXPECT_NEAR(owed, books, 1e-9);
}

TEST_P(PartnerStatementTest, InvalidArgumentsGiveAnEmptyStatement)
{
    // Each case spoils one argument and leaves the others at their valid defaults, so no refusal
    // can hide behind another. The partner number has to be exactly eight digits: seven, nine,
    // letters and an empty text are all refused.
    const Args cases[] = {
        {.dniOd = "1.5"}, {.dniOd = ""},          {.dniOd = "x"},          {.dniDo = "10x"},
        {.ico = "1111111"}, {.ico = "111111111"}, {.ico = "abcdefgh"},     {.ico = ""},
        {.od = "x"},      {.doo = ""},            {.dnes = QDate()},
    };
    for (const Args& a : cases) {
        SCOPED_TRACE(testing::Message() << a.dniOd << "|" << a.dniDo << "|" << a.ico << "|" << a.od << "|" << a.doo);
        EXPECT_TRUE(statement(a).sql.isEmpty());
    }
}

TEST_P(PartnerStatementTest, TotalsOfReceivablesAndPayables)
{
    // Every posted invoice, credit notes and later ones included.
    const QStringList totals = column(sql.getStavPohlZavaz(), "Suma");
    // 100 + 200 + 300 - 100 + 70 + 80 = 650: payments are not deducted. The first row holds the
    // receivables and the second the payables, and the side without invoices gives 0 and not a
    // missing row.
    const QStringList expected = side().customers ? QStringList{"650", "0"} : QStringList{"0", "650"};
    EXPECT_EQ(totals, expected);
}

// Runs each TEST_P above once per side. The lambda puts the side's name in place of the running
// number in the test names.
INSTANTIATE_TEST_SUITE_P(BothSides, PartnerStatementTest, testing::Values(kSuppliers, kCustomers),
                         [](const testing::TestParamInfo<SaldoSide>& info) { return std::string(info.param.name); });

// --- budget --------------------------------------------------------------------------

//   row  plan  Pol  kind  planned               fulfilment (month)
//   1    2024  111  1     revenue 1000 / 1100   300 (1), 200 (2), 999 (4)
//   2    2024  312  1     revenue 400 / 400     none
//   3    2024  633  1     expend. 500 / 550     120 (3)
//   4    2024  911  1     10 / 10 both          none
//   5    2024  A12  1     20 / 20 both          none
//   6    2023  111  1     revenue 900 / 900     50 (1)
//   7    2024  711  2     expend. 300 / 300     none
// The accounting year is 2024, the open month March.
class BudgetTest : public BalancesReportTest {
protected:
    void SetUp() override
    {
        year.exec(QStringLiteral("UPDATE tbUctObdRok SET UctRok = 2024"));
        // One statement opens March and closes the other months, since the condition is written
        // into each row. The fulfilment reports count entries up to the open month.
        year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        // Plan 1 belongs to 2024 and plan 2 to 2023; the second argument of row() chooses between
        // them.
        year.exec(QStringLiteral("INSERT INTO tbZoznamRozpocPlan (ID, Rok) VALUES (1, 2024), (2, 2023)"));
        year.exec(QStringLiteral("INSERT INTO tbZdrojFinanc (ID, Zdr, Nazov) VALUES (1, '41', 'Vlastné príjmy')"));
        // Kind 2 gets no name here, nor does source 99. Row 7 uses both, to show that a row with
        // no match in these tables is still reported.
        year.exec(QStringLiteral("INSERT INTO tbDruhClene (ID, Druh, Nazov) VALUES (1, 1, 'Obec')"));
        year.exec(QStringLiteral("INSERT INTO tbProgClen (ID, ProgNaz, PPrgNaz, ProjNaz)"
                                 " VALUES (1, 'Program', 'Podprogram', 'Projekt')"));
        // The last four values are planned revenue, original and amended, then planned expenditure
        // in the same order. An empty pair is stored as NULL.
        row(1, 1, {}, "1", "1", "41", {}, "111", "Daň", 1000, 1100, {}, {});
        row(2, 1, {}, "1", "1", "41", {}, "312", "Dotácia", 400, 400, {}, {});
        row(3, 1, 1, "2", "1", "41", "01", "633", "Materiál", {}, {}, 500, 550);
        row(4, 1, {}, "3", "1", "41", {}, "911", "Finančné operácie", 10, 10, 10, 10);
        row(5, 1, {}, "3", "1", "41", {}, "A12", "Iné", 20, 20, 20, 20);
        row(6, 2, {}, "1", "1", "41", {}, "111", "Daň 2023", 900, 900, {}, {});
        row(7, 1, {}, "2", "2", "99", {}, "711", "Investícia", {}, {}, 300, 300);
        fulfil(1, 300, 1);
        fulfil(1, 200, 2);
        // Posted in April, after the open month, so it must stay out until the month is moved on.
        fulfil(1, 999, 4);
        fulfil(3, 120, 3);
        fulfil(6, 50, 1);
    }

    void row(int id, int plan, const QVariant& prog, const char* prg, const char* druh, const char* zdr,
             const QVariant& odd, const char* pol, const char* nazov, const QVariant& prijemPovod,
             const QVariant& prijemUpraveny, const QVariant& vydavPovod, const QVariant& vydavUpraveny)
    {
        // The kind, source and program of a row are looked up in the tables filled above; NULL for
        // the program means the row has none.
        year.exec(QStringLiteral("INSERT INTO tbRozpPlan (ID, ZoznRozp_FK, ProgClen_FK, Prg, DruhClen, Zdr, Odd, Pol,"
                                 " Nazov, PrijemPovod, PrijemUpraveny, VydavPovod, VydavUpraveny)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, plan, prog, str(prg), str(druh), str(zdr), odd, str(pol), str(nazov), prijemPovod,
                   prijemUpraveny, vydavPovod, vydavUpraveny});
    }

    void fulfil(int planRow, double plnenie, int month)
    {
        // No accounts are given, just the plan row and the amount fulfilled. The date is the same
        // for all, so what decides whether an entry counts is its month.
        entry({.cislo = planRow, .datum = "2024-01-10", .ciastka = plnenie, .month = month, .rozpPlan = planRow,
               .plnenie = plnenie});
    }
};

TEST_F(BudgetTest, RevenueFulfilmentUpToTheOpenMonth)
{
    // Row 1 reaches 300 + 200 = 500.00. The rows 911 and A12 have planned revenue too, but do not
    // appear in this report.
    const db::Statement st = sql.getRozpPlneniePrijmov();
    EXPECT_EQ(columnNames(st), QStringList({"Prg", "PodPrg", "Prj", "DruhClen", "Zdr", "Kap", "Pol", "PodP", "DoplRozl",
                                            "Nazov", "PrijemPovod", "PrijemUpraveny", "Plnenie", "zdrfinNazov",
                                            "drhNazov"}));
    // The April entry is not counted; a row without entries is there once with 0.00.
    EXPECT_EQ(table(st, {"Pol", "Nazov", "PrijemPovod", "PrijemUpraveny", "Plnenie", "zdrfinNazov", "drhNazov"}),
              (Table{{"111", str("Daň"), "1000.00", "1100.00", "500.00", str("Vlastné príjmy"), "Obec"},
                     {"312", str("Dotácia"), "400.00", "400.00", "0.00", str("Vlastné príjmy"), "Obec"}}));

    // With April open the 999 joins in: 500 + 999 = 1499.00. The row without entries stays at
    // 0.00.
    year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 4)"));
    EXPECT_EQ(column(sql.getRozpPlneniePrijmov(), "Plnenie"), QStringList({"1499.00", "0.00"}));

    // Only the plan of the accounting year.
    year.exec(QStringLiteral("UPDATE tbUctObdRok SET UctRok = 2023"));
    // Both rows named 111 exist side by side in the two plans; switching the year exchanges 1000 /
    // 1100 for the row of 2023, whose single entry is 50.
    EXPECT_EQ(table(sql.getRozpPlneniePrijmov(), {"Nazov", "Plnenie"}), (Table{{"Daň 2023", "50.00"}}));
}

TEST_F(BudgetTest, ExpenditureFulfilmentShowsThePlannedExpenditure)
{
    // The columns are still called PrijemPovod and PrijemUpraveny, but carry the planned
    // expenditure: for row 3 the 500 / 550 from VydavPovod and VydavUpraveny. Code reading the
    // result has to go by the report and not by these names.
    const db::Statement st = sql.getRozpPlnenieVydavkovZaObdobie();
    EXPECT_EQ(columnNames(st), QStringList({"Prg", "PodPrg", "Prj", "DruhClen", "Zdr", "Kap", "Pol", "PodP", "DoplRozl",
                                            "Nazov", "PrijemPovod", "PrijemUpraveny", "Plnenie", "ProgNaz", "PPrgNaz",
                                            "ProjNaz", "Odd", "Skup", "Tried", "PodTr", "zdrfinNazov", "drhNazov"}));
    // A row without a program, a source name or a kind name is listed all the same.
    EXPECT_EQ(table(st, {"Pol", "PrijemPovod", "PrijemUpraveny", "Plnenie", "ProgNaz", "Odd", "zdrfinNazov",
                         "drhNazov"}),
              (Table{{"633", "500.00", "550.00", "120.00", "Program", "01", str("Vlastné príjmy"), "Obec"},
                     {"711", "300.00", "300.00", "0.00", "NULL", "NULL", "NULL", "NULL"}}));
}

TEST_F(BudgetTest, PlanRowsByTheFirstDigitOfPol)
{
    struct Case {
        const char *from, *to, *plan;
        QStringList pol;
    };
    // Both bounds are inclusive and compared with the first character of Pol. A12 begins with a
    // letter and so falls outside even 0 to 9. The rows come sorted by Pol, which puts row 7 (711)
    // before row 4 (911).
    const Case cases[] = {
        {"1", "5", "1", {"111", "312"}},
        {"6", "8", "1", {"633", "711"}},
        {"1", "9", "1", {"111", "312", "633", "711", "911"}},
        {"0", "9", "1", {"111", "312", "633", "711", "911"}},
        {"1", "5", "2", {"111"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " plan " << c.plan);
        EXPECT_EQ(column(sql.getTlacTbRozpPlanAll(str(c.from), str(c.to), str(c.plan)), "Pol"), c.pol);
    }
    const db::Statement st = sql.getTlacTbRozpPlanAll(QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("1"));
    EXPECT_EQ(columnNames(st), QStringList({"Prg", "PodPrg", "Prj", "DruhClen", "Zdr", "Kap", "Pol", "PodP", "DoplRozl",
                                            "Nazov", "PrijemPovod", "PrijemUpraveny", "VydavPovod", "VydavUpraveny"}));
    // This listing shows the plan as stored: revenue that was not planned stays NULL, where the
    // fulfilment reports would show an amount.
    EXPECT_EQ(table(st, {"Pol", "PrijemPovod", "VydavPovod", "VydavUpraveny"}),
              (Table{{"633", "NULL", "500.00", "550.00"}, {"711", "NULL", "300.00", "300.00"}}));
    // Spoils each of the three arguments in turn, with a letter or an empty text.
    for (const auto& [from, to, plan] : {std::tuple{"x", "5", "1"}, std::tuple{"1", "", "1"}, std::tuple{"1", "5", "a"}})
        EXPECT_TRUE(sql.getTlacTbRozpPlanAll(str(from), str(to), str(plan)).sql.isEmpty()) << from << to << plan;
}

TEST_F(BudgetTest, BalanceOfTheSidesPerKindOfMember)
{
    // Kind 1 covers rows 1 to 5: original revenue 1000 + 400 + 10 + 20 = 1430, original
    // expenditure 500 + 10 + 20 = 530. The fulfilment is 300 + 200 = 500 on the revenue side and
    // 120 on the other. Kind 2 has just row 7, and its empty sums read 0.00.
    const db::Statement st = sql.getTlacKontVyrovRozpoctu();
    const QStringList columns{"DruhClen", "PlneniePrijem", "PlnenieVydav", "PrijemPovod", "PrijemUpraveny",
                              "VydavPovod", "VydavUpraveny", "Nazov"};
    EXPECT_EQ(columnNames(st), columns);
    // Planned sums over every row of the year's plan (9xx and letters
    // included); fulfilment split by revenue and expenditure rows.
    EXPECT_EQ(table(st, columns), (Table{{"1", "500.00", "120.00", "1430.00", "1530.00", "530.00", "580.00", "Obec"},
                                         {"2", "0.00", "0.00", "0.00", "0.00", "300.00", "300.00", "NULL"}}));
}

// --- year-end balances -----------------------------------------------------------------

//   account  opening    entries (month)                        year-end
//   211/001  1000 D     #1 +100, #2 -30, #5 +5, #7 -20          1055 D
//   221/001  50 D 50 C  none                                    0
//   311/001             #4 +200 (through book 51)               200 D
//   321/001  1000 C                                             1000 C
//   395/900  7 D        kind U                                  7 D
//   518/001             #2 +30                                  30 D
//   602/001             #1 -100, #3 +10, #4 -200, #7 +20        270 C
//   604/001             #3 -10                                  10 C
//   702/000             #5 -5                                   5 C
//   710/000                                                     0
//   891/001  3 D                                                3 D
//   901/001  3 C                                                3 C
// #6 (999 from 211 to 602) is an entry of the previous year.
class YearEndTest : public BalancesReportTest {
protected:
    void SetUp() override
    {
        // Created in ascending order of account number, so the IDs run from 1 to 12 in the order
        // of the table above.
        k211 = account("211", "001", 1000.0, {});
        k221 = account("221", "001", 50.0, 50.0);
        k311 = account("311", "001");
        k321 = account("321", "001", {}, 1000.0);
        // The kind U matters for the balance check, which skips this account, while the overviews
        // still list it.
        k395 = account("395", "900", 7.0, {}, QStringLiteral("U"));
        k518 = account("518", "001");
        k602 = account("602", "001");
        k604 = account("604", "001");
        k702 = account("702", "000");
        k710 = account("710", "000");
        // No entry touches this account or the next, so their IDs are not kept; their opening
        // balances of 3 D and 3 C cancel out in the balance check.
        account("891", "001", 3.0, {});
        account("901", "001", {}, 3.0);
        entry({.cislo = 1, .debit = k211, .credit = k602, .ciastka = 100, .month = 1});
        entry({.cislo = 2, .debit = k518, .credit = k211, .ciastka = 30, .month = 2});
        entry({.cislo = 3, .debit = k602, .credit = k604, .ciastka = 10, .month = 3});
        // Goes through book 51 though it is posted in journal 1; the revenue total has to include
        // it all the same.
        entry({.cislo = 4, .debit = k311, .credit = k602, .ciastka = 200, .month = 3, .cezKniha = 51});
        entry({.cislo = 5, .debit = k211, .credit = k702, .ciastka = 5, .month = 4});
        // Marked as an entry of the previous year: if it were counted, 211 and 602 would each be
        // off by 999.
        entry({.cislo = 6, .debit = k211, .credit = k602, .ciastka = 999, .month = 1, .oldYear = true});
        entry({.cislo = 7, .debit = k602, .credit = k211, .ciastka = 20, .month = 5});
    }

    qint64 k211 = 0, k221 = 0, k311 = 0, k321 = 0, k395 = 0, k518 = 0, k602 = 0, k604 = 0, k702 = 0, k710 = 0;
};

TEST_F(YearEndTest, BalancedBooksGiveEqualSides)
{
    // Debit side: 1055 + 200 + 30 + 3 = 1288. Credit side: 1000 + 270 + 10 + 5 + 3 = 1288. With
    // the 7 D of the kind U account the sides would differ.
    const db::Statement st = sql.getUcetZiskovAstratKonecnyUcetSuvahovyRozdiel();
    EXPECT_EQ(columnNames(st), QStringList({"md", "d"}));
    // The kind U account (7 D) is left out.
    EXPECT_EQ(table(st, {"md", "d"}), (Table{{"1288", "1288"}}));
    // A row with a zero balance adds nothing to either side.
    year.exec(QStringLiteral("UPDATE tbUctOsnova SET MaDat = 0, Dal = 0 WHERE ID = ?"), {k221});
    // Account 221 had 50 on both sides before and nothing now. Its balance is 0 either way, so the
    // sums must not move; the same statement is run again and reads the changed table.
    EXPECT_EQ(table(st, {"md", "d"}), (Table{{"1288", "1288"}}));
}

TEST_F(YearEndTest, ClosingAndOpeningOverviews)
{
    const QStringList columns{"SU", "AU", "NazovPolozky", "NazovPolozky_1", "SyntUcet", "AnalyUcet", "SUMZMaDat",
                              "SUMZDal"};
    // The closing overview puts each account under the row it is closed into: balance sheet
    // accounts under 702, costs and revenues under 710, classes 8 and 9 under 800 and 900.
    const db::Statement closing = sql.getUcetZiskovAstratKonecnyUcetSuvahovy();
    EXPECT_EQ(columnNames(closing), columns);
    const QString suvaha = str("Konečný účet súvahový");
    const QString vysledok = str("Účet ziskov a strát");
    // Builds one expected row. The fourth column is the name that account() gave the row, so it is
    // put together here by the same pattern.
    auto rowOf = [](const QString& su, const QString& caption, const char* synt, const char* analy, const char* md,
                    const char* d) {
        return QStringList{su, "000", caption, QStringLiteral("Účet %1/%2").arg(str(synt), str(analy)), str(synt),
                           str(analy), str(md), str(d)};
    };
    // 700-799 in no part; the zero balance of 221/001 shows on both sides as 0.00.
    const Table balanceSheet{
        rowOf({}, {}, "211", "001", "1055.00", "0.00"), rowOf({}, {}, "221", "001", "0.00", "0.00"),
        rowOf({}, {}, "311", "001", "200.00", "0.00"),  rowOf({}, {}, "321", "001", "0.00", "1000.00"),
        rowOf({}, {}, "395", "900", "7.00", "0.00"),
    };
    const Table result{
        rowOf("710", vysledok, "518", "001", "30.00", "0.00"),
        rowOf("710", vysledok, "602", "001", "0.00", "270.00"),
        rowOf("710", vysledok, "604", "001", "0.00", "10.00"),
    };
    // Takes the rows by value and changes the copy, so the same balance sheet rows serve for 702
    // in the closing overview and for 701 in the opening one.
    auto under = [](Table rows, const char* su, const QString& caption) {
        for (QStringList& r : rows) {
            r[0] = str(su);
            r[2] = caption;
        }
        return rows;
    };
    // Stands in the closing overview alone, with an empty caption; the opening overview ends with
    // the costs and revenues.
    const Table otherClasses{rowOf("800", "", "891", "001", "3.00", "0.00"), rowOf("900", "", "901", "001", "0.00", "3.00")};
    // The parts come in a fixed order, 0 to 499, then 500 to 699, then 800 and above, and by
    // account number within each part.
    EXPECT_EQ(table(closing, columns), under(balanceSheet, "702", suvaha) + result + otherClasses);

    const db::Statement opening = sql.getUcetZiskovAstratZaciatocnyUcetSuvahovy();
    EXPECT_EQ(columnNames(opening), columns);
    EXPECT_EQ(table(opening, columns), under(balanceSheet, "701", str("Začiatočný účet súvahový")) + result);
}

TEST_F(YearEndTest, ResultCheckFigures)
{
    // Keeps the statement and not its result, so the same one can be run before and after account
    // 701 is added.
    struct Case {
        const char* name;
        db::Statement st;
        const char* column;
        double withoutOpening, withOpening;
    };
    // 701/000 added later with 40 D and 60 C.
    const Case cases[] = {
        {"costs", sql.getUctyOd500Do600(), "SUMZMaDat", 30, 30},
        {"revenues", sql.getUctyOd600Do700(), "SUMZDal", 280, 280},
        {"credit balances 0-499", sql.getUctyOd0Do500MaDat(), "SUMZDal", 1000, 1060},
        {"debit balances 0-499", sql.getUctyOd0Do500Dal(), "SUMZMaDat", 1262, 1302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnNames(c.st), QStringList{str(c.column)});
        EXPECT_DOUBLE_EQ(number(c.st), c.withoutOpening);
    }
    // The two sides of 701 are added as they stand and not netted to 20 C: debit becomes 1262 + 40
    // = 1302 and credit 1000 + 60 = 1060. Costs and revenues do not change.
    account("701", "000", 40.0, 60.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(number(c.st), c.withOpening);
    }
}

TEST_F(YearEndTest, RevenuesAndCostsOfTheYearsEntries)
{
    // Revenue 100 + 200 (through a book) - 20 (a debit on revenue); 10 from
    // 602 to 604 nets out; the previous year's 999 does not count.
    const db::Statement st = sql.getVynosNaklad();
    EXPECT_EQ(columnNames(st), QStringList{"Suma"});
    // The first row is the revenue, 100 + 200 - 20 = 280, the second the costs, 30. The order of
    // the rows is all that tells them apart, as the statement has a single column.
    EXPECT_EQ(column(st, "Suma"), QStringList({"280", "30"}));
}

TEST_F(YearEndTest, YearEndBalanceOfEveryRow)
{
    const db::Statement st = sql.getKoncorocnyZostatok();
    EXPECT_EQ(columnNames(st), QStringList({"ID", "ZMaDat", "ZDal"}));
    const Table rows = table(st, {"ID", "ZMaDat", "ZDal"});
    // Stops the test on a wrong count, since the indexes below would otherwise run past the end of
    // the list.
    ASSERT_EQ(rows.size(), 12);
    auto of = [](qint64 id, const char* md, const char* d) { return QStringList{QString::number(id), str(md), str(d)}; };
    // An ID less one is the position of its row, because account() numbered the twelve accounts
    // from 1 and the result is sorted by ID.
    EXPECT_EQ(rows[k211 - 1], of(k211, "1055", "0"));
    // The opening 50 D and 50 C are netted, so both columns read 0 and not 50.
    EXPECT_EQ(rows[k221 - 1], of(k221, "0", "0"));
    EXPECT_EQ(rows[k321 - 1], of(k321, "0", "1000"));
    EXPECT_EQ(rows[k395 - 1], of(k395, "7", "0"));
    EXPECT_EQ(rows[k602 - 1], of(k602, "0", "270"));
}

TEST_F(YearEndTest, UpdatesPostTheClassSumsIntoOneRow)
{
    // Added after the accounts of SetUp, so it has the highest ID and comes last in the result
    // below.
    const qint64 k701 = account("701", "000");
    year.exec(sql.getUpdateUcetZiskovAstrat(QString::number(k710)));
    year.exec(sql.getUpdateKonecnyUcetSuvahovy(QString::number(k702)));
    year.exec(sql.getUpdateZaciatocnyUcetSuvahovy(QString::number(k701)));
    // Selects any row in which one of the four columns is filled, so an update that also touched
    // another account would show up as an extra row.
    const Table periods = table({QStringLiteral("SELECT ID, MaDat13, Dal13, MaDat14, Dal14 FROM tbUctOsnova"
                                                " WHERE MaDat13 IS NOT NULL OR Dal13 IS NOT NULL"
                                                " OR MaDat14 IS NOT NULL OR Dal14 IS NOT NULL ORDER BY ID"),
                                 {},
                                 {}},
                                {"ID", "MaDat13", "Dal13", "MaDat14", "Dal14"});
    // The closing rows receive the sums on the opposite side: 710 takes the revenues of 280 as
    // debit and the costs of 30 as credit, 702 the credit balances of 1000 as debit and the debit
    // balances of 1262 as credit. The opening row 701 keeps the sides as they are, and in the
    // columns numbered 14 instead of 13.
    EXPECT_EQ(periods, (Table{{QString::number(k702), "1000", "1262", "NULL", "NULL"},
                              {QString::number(k710), "280", "30", "NULL", "NULL"},
                              {QString::number(k701), "NULL", "NULL", "1262", "1000"}}));
    // The ID has to be a whole number by itself. Text that merely begins with one, like the last,
    // is refused, so an update cannot spread beyond its one row.
    for (const char* bad : {"", "x", "1.5", "1 OR 1=1"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(sql.getUpdateUcetZiskovAstrat(str(bad)).sql.isEmpty());
        EXPECT_TRUE(sql.getUpdateKonecnyUcetSuvahovy(str(bad)).sql.isEmpty());
        EXPECT_TRUE(sql.getUpdateZaciatocnyUcetSuvahovy(str(bad)).sql.isEmpty());
    }
}

TEST_F(BalancesReportTest, FiguresOfAnEmptyYearAreOneRowOfZero)
{
    // A plain SQL SUM over no rows gives NULL, which table() would show as "NULL"; the callers can
    // count on a row with zeros.
    EXPECT_EQ(table(sql.getUcetZiskovAstratKonecnyUcetSuvahovyRozdiel(), {"md", "d"}), (Table{{"0", "0"}}));
    for (const db::Statement& st : {sql.getUctyOd500Do600(), sql.getUctyOd600Do700(), sql.getUctyOd0Do500MaDat(),
                                    sql.getUctyOd0Do500Dal()})
        EXPECT_DOUBLE_EQ(number(st), 0.0) << st.sql.toStdString();
    EXPECT_EQ(column(sql.getVynosNaklad(), "Suma"), QStringList({"0", "0"}));
    EXPECT_EQ(column(sql.getStavPohlZavaz(), "Suma"), QStringList({"0", "0"}));
    // The overview is a list and not a total, so without accounts it has no rows at all.
    EXPECT_TRUE(year.rows(sql.getUcetZiskovAstratKonecnyUcetSuvahovy()).isEmpty());
}

// --- lists ------------------------------------------------------------------------------

TEST_F(BalancesReportTest, PresetPostingsInTheChosenOrder)
{
    const qint64 k211 = account("211", "001");
    const qint64 k311 = account("311", "001");
    const qint64 k518 = account("518", "001");
    const qint64 k602 = account("602", "001");
    // The types, texts and accounts sort differently from one another, so each order yields its
    // own sequence of IDs. Row 3 has no account and row 4 just a debit one.
    year.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES"
                             " (1, 'B', 'zeta', ?, ?), (2, 'A', 'beta', ?, ?), (3, 'B', 'alfa', NULL, NULL),"
                             " (4, 'A', 'gama', ?, NULL)"),
              {k211, k602, k518, k211, k311});
    struct Case {
        int order;
        QStringList ids;
    };
    // 0 sorts by Typ and then ID, 1 by Popis, 2 by the debit account and 3 by the credit account.
    // Rows without the account come first, as SQLite puts NULL before other values. Numbers
    // outside 0 to 3 fall back on 0.
    const Case cases[] = {
        {0, {"2", "4", "1", "3"}}, {1, {"3", "2", "4", "1"}}, {2, {"3", "1", "4", "2"}},
        {3, {"3", "4", "2", "1"}}, {-1, {"2", "4", "1", "3"}}, {4, {"2", "4", "1", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(column(sql.getTlacZozPredKont(c.order), "ID"), c.ids);
    }
    const QStringList columns{"ID", "Typ", "Popis", "Uct_UctOsn_FK", "Pr_UctOsn_FK", "MaDatSUAU", "DalSUAU",
                              "MaDatSyntUcet", "MaDatAnalyUcet", "DalSyntUcet", "DalAnalyUcet"};
    const db::Statement st = sql.getTlacZozPredKont(0);
    EXPECT_EQ(columnNames(st), columns);
    // Skips the ID, type, text and the two account IDs, which leaves the six columns with account
    // numbers.
    const QStringList columnsShown = columns.mid(5);
    // Rows 2, 4, 1, 3 in the order of 0. Where an account is missing, the joined text is NULL as
    // well, and not a lone slash.
    EXPECT_EQ(table(st, columnsShown),
              (Table{{"518/001", "211/001", "518", "001", "211", "001"},
                     {"311/001", "NULL", "311", "001", "NULL", "NULL"},
                     {"211/001", "602/001", "211", "001", "602", "001"},
                     {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}}));
}

TEST_F(BalancesReportTest, BusinessPartnersInTheChosenOrder)
{
    // The two partners named Alfa share a telephone number, and two partners share the town Nitra,
    // so ties occur; in each of them the lower ID comes first.
    year.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Iban, Obec, MobCislo) VALUES"
                             " (1, 'Delta', '40000000', 'SK01', 'Nitra', '0904'),"
                             " (2, 'Alfa', '30000000', 'SK04', 'Košice', '0901'),"
                             " (3, 'Gama', '10000000', 'SK03', 'Banská Bystrica', '0903'),"
                             " (4, 'Beta', '20000000', 'SK02', 'Žilina', '0902'),"
                             " (5, 'Alfa', '50000000', 'SK05', 'Nitra', '0901')"));
    struct Case {
        int order;
        QStringList ids;
    };
    // 0 sorts by name, 1 by Ico, 2 by Iban, 3 by town and 4 by mobile number. An unknown number
    // falls back on the mobile number, the last choice, and not on 0 as in the list of preset
    // postings.
    const Case cases[] = {
        {0, {"2", "5", "4", "1", "3"}}, {1, {"3", "4", "2", "1", "5"}}, {2, {"1", "4", "3", "2", "5"}},
        {3, {"3", "2", "1", "5", "4"}}, {4, {"2", "5", "4", "3", "1"}}, {-1, {"2", "5", "4", "3", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(column(sql.getTlacZozObchPart(c.order), "ID"), c.ids);
    }
    // Compared with the table itself and not with a list of names, so a column added to the table
    // is expected here without a change to the test.
    EXPECT_EQ(columnNames(sql.getTlacZozObchPart(0)), columnNames({QStringLiteral("SELECT * FROM tbObchPart"), {}, {}}));
}

// --- every statement ----------------------------------------------------------------------

TEST_F(BalancesReportTest, EveryStatementIsOneSqliteStatementWithItsValuesBound)
{
    // The arguments are easy to recognize, so that the search further down can tell whether one of
    // them was written into the SQL text instead of being bound.
    const QString od = QStringLiteral("01.03.2024");
    const QString doo = QStringLiteral("01.04.2024");
    const QString ano = QStringLiteral("Áno");
    const QString nie = QStringLiteral("Nie");
    const QDate dnes(2024, 3, 31);
    using L = QStringList;
    const L statement{"CUK",   "Cislo", "VarSymb", "DatumSplat", "DniPoSpl",          "CUD",   "DokladCislo", "Datum",
                      "MaDat", "Dal",   "Popis",   "ICO",        "DatumZaknihovania", "Nazov", "salUct"};
    const L classification{"Prg", "PodPrg", "Prj", "DruhClen", "Zdr", "Kap", "Pol", "PodP", "DoplRozl", "Nazov"};
    const L overview{"SU", "AU", "NazovPolozky", "NazovPolozky_1", "SyntUcet", "AnalyUcet", "SUMZMaDat", "SUMZDal"};
    // A statement added to the reports needs a case here with its columns in order. The updates
    // return no columns, so theirs are empty.
    struct Case {
        const char* name;
        db::Statement st;
        QStringList columns;
    };
    // The ID 12 and the plan 3 need not exist: the tables have no accounts or plans of this test,
    // and the checks concern the text, parameters and columns, not the rows.
    const Case cases[] = {
        {"account card", sql.getTlacKonta(QStringLiteral("12"), od, doo),
         {"Dennik_FK", "Cislo", "Datum", "MaDat", "Dal", "Popis", "groupSpol"}},
        {"balance before", sql.getPocStavFromUctOsnova(QStringLiteral("12"), od, doo), {"PocStav"}},
        {"suppliers", sql.getTlacSaldoKontoDodavatelia(od, doo, ano, nie, ano, QStringLiteral("-7"),
                                                       QStringLiteral("31"), QStringLiteral("12345678"), dnes),
         statement},
        {"customers", sql.getTlacSaldoKontoOdberatelia(od, doo, nie, nie, nie, QStringLiteral("0"),
                                                       QStringLiteral("31"), QStringLiteral("00000000"), dnes),
         statement},
        {"totals", sql.getStavPohlZavaz(), {"Suma"}},
        {"plan", sql.getTlacTbRozpPlanAll(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("3")),
         classification + L{"PrijemPovod", "PrijemUpraveny", "VydavPovod", "VydavUpraveny"}},
        {"balance of the budget", sql.getTlacKontVyrovRozpoctu(),
         {"DruhClen", "PlneniePrijem", "PlnenieVydav", "PrijemPovod", "PrijemUpraveny", "VydavPovod", "VydavUpraveny",
          "Nazov"}},
        {"revenue fulfilment", sql.getRozpPlneniePrijmov(),
         classification + L{"PrijemPovod", "PrijemUpraveny", "Plnenie", "zdrfinNazov", "drhNazov"}},
        {"expenditure fulfilment", sql.getRozpPlnenieVydavkovZaObdobie(),
         classification + L{"PrijemPovod", "PrijemUpraveny", "Plnenie", "ProgNaz", "PPrgNaz", "ProjNaz", "Odd", "Skup",
                            "Tried", "PodTr", "zdrfinNazov", "drhNazov"}},
        {"balance check", sql.getUcetZiskovAstratKonecnyUcetSuvahovyRozdiel(), {"md", "d"}},
        {"closing overview", sql.getUcetZiskovAstratKonecnyUcetSuvahovy(), overview},
        {"opening overview", sql.getUcetZiskovAstratZaciatocnyUcetSuvahovy(), overview},
        {"500-599", sql.getUctyOd500Do600(), {"SUMZMaDat"}},
        {"600-699", sql.getUctyOd600Do700(), {"SUMZDal"}},
        {"0-499 credit", sql.getUctyOd0Do500MaDat(), {"SUMZDal"}},
        {"0-499 debit", sql.getUctyOd0Do500Dal(), {"SUMZMaDat"}},
        {"revenues and costs", sql.getVynosNaklad(), {"Suma"}},
        {"year-end balances", sql.getKoncorocnyZostatok(), {"ID", "ZMaDat", "ZDal"}},
        {"update 710", sql.getUpdateUcetZiskovAstrat(QStringLiteral("12")), {}},
        {"update 702", sql.getUpdateKonecnyUcetSuvahovy(QStringLiteral("12")), {}},
        {"update 701", sql.getUpdateZaciatocnyUcetSuvahovy(QStringLiteral("12")), {}},
        {"pre-set postings", sql.getTlacZozPredKont(2),
         {"ID", "Typ", "Popis", "Uct_UctOsn_FK", "Pr_UctOsn_FK", "MaDatSUAU", "DalSUAU", "MaDatSyntUcet",
          "MaDatAnalyUcet", "DalSyntUcet", "DalAnalyUcet"}},
        {"partners", sql.getTlacZozObchPart(3), columnNames({QStringLiteral("SELECT * FROM tbObchPart"), {}, {}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.st.sql;
        // Ends the test at an empty text, since there would be nothing to prepare below.
        ASSERT_FALSE(text.isEmpty());
        // The first entries belong to SQL that SQLite does not accept. The others are argument
        // values and captions, which have to arrive as bound values; upper and lower case are not
        // told apart.
        for (const char* fault : {"Convert(", "SQL_", "+'/'+", "TOP ", "Declare", "2024", "12345678", "00000000",
                                  "Áno", "Konečný", "Začiatočný", "'31'", "'-7'"})
            EXPECT_FALSE(text.contains(str(fault), Qt::CaseInsensitive)) << fault;
        db::Query q(year.conn(), text);
        // Each placeholder needs exactly one value: with fewer, SQLite would read the rest as NULL
        // and give wrong rows without an error.
        EXPECT_EQ(q.parameterCount(), c.st.positional.size());
        EXPECT_EQ(q.columnNames(), c.columns);
        q.bindAll(c.st.positional);
        // Steps through to the end, because some errors appear when a statement runs and not when
        // it is prepared. For the updates this carries them out on tables without matching rows.
        EXPECT_NO_THROW(while (q.next()) {});
    }
}

} // namespace
