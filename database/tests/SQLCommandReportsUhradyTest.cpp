// Paid totals, payment and posting lists and the open invoices on small
// years whose entries keep Uhrada through the database's triggers.
#include "SQLCommandU.h"
#include "UzavierkaTbUctovDennikU.h"

#include "YearDbFixture.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Built by position in the test tables, so the member order matters: {7, 51, 100, "2024-03-04", 0,
// 1} reaches past storno to set zalohova. Whatever a row leaves out keeps the default below.
struct Invoice {
    int id;
    int book;
    double sumSDph;
    const char* booked = "2024-03-04";
    int storno = 0;
    int zalohova = 0;
    int oldYear = 0;
};

// A journal entry; book and ID 0 on a side that names no document, as the
// journal writes them. "through" is CezKniha: the book itself for a posting,
// 0 for the bank (journal 2) and the offsets (journal 3).
struct Entry {
    int journal;
    int through;
    double ciastka;
    // This pair names the document on a payment of a received invoice, as in {2, 0, 70, 50, 1},
    // and on the posting of an issued one.
    int faktKnih = 0, faktFk = 0;
    // The mirrored pair: it names the document on a payment of an issued invoice and on the
    // posting of a received one. An offset fills both pairs.
    int prFaktKnih = 0, prFaktFk = 0;
    const char* datum = "2024-03-06";
};

class UhradyFixture : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();
    // Serves as both ID and Cislo of the next entry. It starts at 1 for each test, since
    // GoogleTest builds a new fixture object every time, and the expected ID lists count on that.
    int nextEntry = 1;

    // Writes the document alone, without a journal entry. Uhrada is left out of the columns on
    // purpose: the triggers have to fill it from the entries that follow.
    void invoice(const Invoice& i)
    {
        // Cislo is the ID padded to ten digits, so 7 becomes 0000000007. That keeps text order
        // equal to number order, and the tests build the same text to find an invoice again.
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                                 " Popis, VarSymb, SumSDph, Storno, Zalohova, OldYear, UctNaMesiac_FK)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3)"),
                  {i.id, i.book, QStringLiteral("%1").arg(i.id, 10, 10, QLatin1Char('0')), QString::fromLatin1(i.booked),
                   QString::fromLatin1(i.booked), QStringLiteral("Faktúra %1").arg(i.id), QStringLiteral("VS%1").arg(i.id),
                   i.sumSDph, i.storno, i.zalohova, i.oldYear});
    }

    int entry(const Entry& e)
    {
        year.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, CezKniha, Ciastka, FaktKnih,"
                                 " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, OldYear, UctNaMesiac_FK)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 3)"),
                  {nextEntry, e.journal, nextEntry, QString::fromLatin1(e.datum), e.through, e.ciastka, e.faktKnih,
                   e.faktFk, e.prFaktKnih, e.prFaktFk});
        // The post-increment hands back the ID just written, so a test can name this entry in its
        // expected list.
        return nextEntry++;
    }

    // The posting of an invoice through its own book.
    int posting(const Invoice& i, const char* datum = "2024-03-05")
    {
        const bool received = i.book == 50 || i.book == 52;
        // The side follows the book: 50 and 52 put the document in the Pr_ pair, 51 and 53 in the
        // first one. A payment of the same document uses the opposite pair, which is how the two
        // kinds of entry are told apart.
        Entry e = received ? Entry{i.book, i.book, i.sumSDph, 0, 0, i.book, i.id}
                           : Entry{i.book, i.book, i.sumSDph, i.book, i.id};
        e.datum = datum;
        return entry(e);
    }

    // Keeps the statement's order and any repeated ID, so a caller can still see an entry that was
    // selected twice.
    QList<int> ids(const db::Statement& st)
    {
        QList<int> out;
        for (const QVariantMap& r : year.rows(st))
            out << r.value(QStringLiteral("ID")).toInt();
        return out;
    }
};

// Books 50 to 53: bank payments, an offset of a received credit note
// against a received invoice, an issued credit note refunded, an invoice
// booked before March paid in March.
class BooksFixture : public UhradyFixture {
protected:
    void SetUp() override
    {
        const Invoice docs[] = {
            {1, 50, 100}, {2, 50, 80, "2024-02-10"}, {3, 52, -30}, {4, 51, 200}, {5, 51, 50}, {6, 53, -40},
        };
        // Each invoice is posted at once, before any payment, so entries 1 to 6 carry the same IDs
        // as their invoices. The expected lists below use these plain numbers; an entry added
        // ahead of this loop would shift them.
        for (const Invoice& d : docs) {
            invoice(d);
            posting(d);
        }
        bank50 = entry({2, 0, 70, 50, 1});              // received invoice 1 paid in part
        bank50old = entry({2, 0, 80, 50, 2});           // the February invoice paid in full
        // Together with the 70 from the bank this brings invoice 1 to its full 100, and it settles
        // the whole of credit note 3.
        offset = entry({3, 0, 30, 50, 1, 52, 3});       // credit note 3 against invoice 1
        bank51 = entry({2, 0, 150, 0, 0, 51, 4, "2024-03-31"});
        posting53 = entry({2, 0, -40, 53, 6, 0, 0});    // its own side against no document: a posting, no payment
        refund53 = entry({2, 0, -40, 0, 0, 53, 6, "2024-04-01"});
    }
    // IDs of the entries made in SetUp, kept so that expected lists need not depend on how many
    // entries came before.
    int bank50 = 0, bank50old = 0, offset = 0, bank51 = 0, refund53 = 0, posting53 = 0;
};

class PaidTotalTest : public BooksFixture {};

// Checks the statement, which reads the journal, against the sum of Uhrada that the triggers kept
// on the invoices. The two are reached in different ways, so a slip in either shows up as a
// difference.
TEST_F(PaidTotalTest, EachBookPaysTheSumOfItsUhrada)
{
    for (const char* from : {"", "01.03.2024"}) {
        for (int book : {50, 51, 52, 53}) {
            SCOPED_TRACE(testing::Message() << "book " << book << " from '" << from << "'");
            const bool vystavene = book == 51 || book == 53;
            const QString kniha = QString::number(book);
            const db::Statement st = vystavene ? sql.getUhradaPreKnihFaktur311By(QString::fromLatin1(from), kniha)
                                               : sql.getUhradaPreKnihFaktur321By(QString::fromLatin1(from), kniha);
            const QList<QVariantMap> r = year.rows(st);
            QString where = QStringLiteral("DennikCislo = ?");
            QVariantList values{book};
            // The start date applies to the invoice's booking, not to the payment. Invoice 2 was
            // booked on 10 February and paid on 6 March, and its 80 must drop out here.
            if (*from) {
                where += QStringLiteral(" AND DatumZaknihovania >= '2024-03-01'");
            }
            // SQLite's total() gives 0.0 over no rows where sum() would give NULL, so the
            // comparison needs no special case.
            const double uhrada =
                year.value(QStringLiteral("SELECT total(Uhrada) FROM tbKnihFaktur WHERE ") + where, values).toDouble();
            ASSERT_LE(r.size(), 1);
            // No row is accepted as an answer only when the invoices hold no paid amount either.
            if (r.isEmpty()) {
                EXPECT_DOUBLE_EQ(uhrada, 0.0);
                continue;
            }
            EXPECT_NEAR(r.first().value(QStringLiteral("Ciastka")).toDouble(), uhrada, 0.001);
            // The book comes back in the column of the payment side, which differs between issued
            // and received books.
            EXPECT_EQ(r.first().value(vystavene ? QStringLiteral("Pr_FaktKnih") : QStringLiteral("FaktKnih")).toInt(),
                      book);
        }
    }
    // The offset counts once for the invoice and once for the credit note.
    const auto paid = [this](const db::Statement& st) {
        const QList<QVariantMap> r = year.rows(st);
        // -1 stands for "no row" and equals none of the totals expected below, so an empty result
        // cannot pass.
        return r.isEmpty() ? -1.0 : r.first().value(QStringLiteral("Ciastka")).toDouble();
    };
    // 70 and 80 from the bank plus the offset of 30.
    EXPECT_NEAR(paid(sql.getUhradaPreKnihFaktur321By(QString(), QStringLiteral("50"))), 180.0, 0.001);
    // The credit note's total lies below zero: its offset pays it that way.
    EXPECT_NEAR(paid(sql.getUhradaPreKnihFaktur321By(QString(), QStringLiteral("52"))), -30.0, 0.001);
    // 70 + 30 for invoice 1; the 80 belongs to the invoice booked in February.
    EXPECT_NEAR(paid(sql.getUhradaPreKnihFaktur321By(QStringLiteral("01.03.2024"), QStringLiteral("50"))), 100.0,
                0.001);
}

// A refusal shows as a statement with empty SQL. Besides a book of the other account, the book
// text must be a plain number and the date must exist in the calendar.
TEST_F(PaidTotalTest, ABookOfTheOtherAccountOrNoDateGivesNoStatement)
{
    EXPECT_TRUE(sql.getUhradaPreKnihFaktur311By(QString(), QStringLiteral("50")).sql.isEmpty());
    EXPECT_TRUE(sql.getUhradaPreKnihFaktur321By(QString(), QStringLiteral("51")).sql.isEmpty());
    EXPECT_TRUE(sql.getUhradaPreKnihFaktur321By(QString(), QStringLiteral("50 OR 1=1")).sql.isEmpty());
    EXPECT_TRUE(sql.getUhradaPreKnihFaktur321By(QStringLiteral("31.02.2024"), QStringLiteral("50")).sql.isEmpty());
}

class EntryListTest : public BooksFixture {};

TEST_F(EntryListTest, ListsTakeTheirEntriesOfThePeriodOnce)
{
    const QString od = QStringLiteral("01.03.2024");
    const QString po = QStringLiteral("31.03.2024"); // bank51 is dated on it: out
    struct Case {
        const char* name;
        db::Statement st;
        QList<int> expected;
    };
    const Case cases[] = {
        {"Uhrada311", sql.getTlacUhrada311By(od, po), {}},
        {"Uhrada311 to April", sql.getTlacUhrada311By(od, QStringLiteral("01.04.2024")), {bank51}},
        {"Uhrada321", sql.getTlacUhrada321By(od, po), {bank50, bank50old, offset}},
        {"Zauctovanie311", sql.getTlacZauctovanie311By(od, po), {4, 5, 6, posting53}},
        {"Zauctovanie321", sql.getTlacZauctovanie321By(od, po), {1, 2, 3, offset}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> got = ids(c.st);
        // Compared before sorting and against the raw list, because a set drops repeats: a shorter
        // set means some entry came back more than once.
        const QSet<int> unique(got.cbegin(), got.cend());
        EXPECT_EQ(unique.size(), got.size()) << "an entry in both selections";
        std::sort(got.begin(), got.end());
        QList<int> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    // The offset is in the 321 payment list and the 321 posting list alike; in the posting list
    // zauctUhr sets it apart with "uh" from the real postings with "za".
    const QList<QVariantMap> r = year.rows(sql.getTlacZauctovanie321By(od, po));
    for (const QVariantMap& row : r) {
        EXPECT_EQ(row.value(QStringLiteral("ff")).toString(), QStringLiteral("321"));
        EXPECT_EQ(row.value(QStringLiteral("zauctUhr")).toString(),
                  row.value(QStringLiteral("ID")).toInt() == offset ? QStringLiteral("uh") : QStringLiteral("za"));
    }
}

// Two different outcomes: a reversed period is valid and simply matches nothing, whereas a date
// that cannot be read yields no SQL to run.
TEST_F(EntryListTest, APeriodEndingBeforeItStartsListsNothingAndNoDateNoStatement)
{
    EXPECT_TRUE(year.rows(sql.getTlacUhrada321By(QStringLiteral("01.04.2024"), QStringLiteral("01.03.2024"))).isEmpty());
    EXPECT_TRUE(year.rows(sql.getTlacZauctovanie311By(QStringLiteral("01.04.2024"), QStringLiteral("01.03.2024")))
                    .isEmpty());
    EXPECT_TRUE(sql.getTlacUhrada311By(QString(), QStringLiteral("01.03.2024")).sql.isEmpty());
    EXPECT_TRUE(sql.getTlacZauctovanie321By(QStringLiteral("01.03.2024"), QStringLiteral("x")).sql.isEmpty());
}

class OpenInvoicesTest : public UhradyFixture {};

TEST_F(OpenInvoicesTest, EachOpenInvoiceOnceWithAllItIsPaid)
{
    struct Case {
        Invoice doc;
        QList<Entry> entries;
        bool listed;
        const char* ciastka; // nullptr: empty
        const char* why;
    };
    // All cases share one database, so each has its own invoice ID. Case 9 needs a comparison that
    // works below zero: -100 paid of -300 is still open although -100 is the larger number. Case
    // 12 separates a paid sum of 0.00 from no payment at all. The offsets name credit notes 90 to
    // 92, which are never inserted.
    const Case cases[] = {
        {{1, 51, 100}, {{2, 0, 100, 0, 0, 51, 1}}, false, nullptr, "paid in full"},
        {{2, 51, 100.004}, {{2, 0, 100, 0, 0, 51, 2}}, false, nullptr, "paid to the cent of its rounded total"},
        {{3, 51, 100}, {}, true, nullptr, "unpaid"},
        {{4, 51, 100}, {{2, 0, 40, 0, 0, 51, 4}}, true, "40.00", "paid in part"},
        {{5, 50, 100}, {{2, 0, 60, 50, 5}, {3, 0, 40, 50, 5, 52, 90}}, false, nullptr, "bank 60 and offset 40"},
        {{6, 50, 1000}, {{2, 0, 300, 50, 6}, {3, 0, 400, 50, 6, 52, 91}}, true, "700.00", "two kinds, once"},
        {{7, 51, 100, "2024-03-04", 0, 1}, {}, false, nullptr, "advance invoice"},
        {{8, 51, 100, "2024-03-04", 1}, {}, false, nullptr, "cancelled"},
        {{9, 53, -300}, {{2, 0, -100, 0, 0, 53, 9}}, true, "-100.00", "credit note paid in part"},
        {{10, 50, 1000}, {{2, 0, 300, 50, 10}, {3, 0, 700, 50, 10, 52, 92}}, false, nullptr, "bank and offset cover it"},
        {{11, 52, 50, "2023-11-20", 0, 0, 1}, {}, true, nullptr, "old year and open"},
        {{12, 51, 100}, {{2, 0, 50, 0, 0, 51, 12}, {2, 0, -50, 0, 0, 51, 12}}, true, "0.00", "paid and taken back"},
    };
    for (const Case& c : cases) {
        invoice(c.doc);
        // The posting must not count as a payment: case 3 has this entry over its full 100 and
        // still has to come out with an empty Ciastka.
        posting(c.doc);
        for (const Entry& e : c.entries)
            entry(e);
    }
    QHash<QString, QVariantMap> listed;
    for (const QVariantMap& r : year.rows(sql.getBuducorocneFaktury())) {
        const QString cislo = r.value(QStringLiteral("Cislo")).toString();
        // Checked ahead of insert(), which would silently replace the first row of a repeated
        // number.
        EXPECT_FALSE(listed.contains(cislo)) << cislo.toStdString() << " twice";
        listed.insert(cislo, r);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString cislo = QStringLiteral("%1").arg(c.doc.id, 10, 10, QLatin1Char('0'));
        ASSERT_EQ(listed.contains(cislo), c.listed);
        if (!c.listed)
            continue;
        const QVariant ciastka = listed.value(cislo).value(QStringLiteral("Ciastka"));
        // Compared as text, so the two decimals are part of the check.
        if (c.ciastka)
            EXPECT_EQ(ciastka.toString(), QString::fromLatin1(c.ciastka));
        else
            EXPECT_TRUE(ciastka.isNull()) << ciastka.toString().toStdString();
    }

    // The carry-over's owing invoices of the same years: the same ones (a
    // cancelled invoice is in neither).
    QVariantList values;
    // The call fills values with what its SQL binds, so it stands on its own line: inside the
    // rows() call below, the order in which the arguments are evaluated would not be fixed.
    const QString owing = CUzavierkaTbUctovDennik::dlhujuceFaktury(QString(), {2023, 2024}, values);
    QSet<QString> carried;
    for (const QVariantMap& r : year.rows(QStringLiteral("SELECT k.Cislo FROM tbKnihFaktur k JOIN (") + owing
                                              + QStringLiteral(") o ON o.ID = k.ID"),
                                          values))
        carried << r.value(QStringLiteral("Cislo")).toString();
    // Held in a variable because both iterators must come from the same list; two calls of keys()
    // would give two separate ones.
    const QList<QString> keys = listed.keys();
    EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()), carried);
}

// Inserted out of order and without journal entries. Number 2 lies between 1 and 3 but belongs to
// book 53, so it comes last only if the book is compared before the number.
TEST_F(OpenInvoicesTest, ListsItsColumnsInBookAndNumberOrder)
{
    invoice({2, 53, -10});
    invoice({1, 50, 10});
    invoice({3, 50, 10});
    const QList<QVariantMap> r = year.rows(sql.getBuducorocneFaktury());
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0).value(QStringLiteral("Cislo")).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(r.at(1).value(QStringLiteral("Cislo")).toString(), QStringLiteral("0000000003"));
    EXPECT_EQ(r.at(2).value(QStringLiteral("DennikCislo")).toInt(), 53);
    EXPECT_EQ(r.at(0).value(QStringLiteral("DatumVystav")).toString(), QStringLiteral("04.03.2024"));
    EXPECT_EQ(r.at(0).value(QStringLiteral("SumSDph")).toString(), QStringLiteral("10.00"));
    // The map holds a column name once, so two columns sharing a name would lower this count too.
    EXPECT_EQ(QStringList(r.at(0).keys()).size(), 21);
}

} // namespace
