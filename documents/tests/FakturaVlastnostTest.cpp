// The properties of an invoice: the invoice, its postings and its payments
// by the condition table of its book; the partner optional; the budget
// columns by the setting.
#include "KnihaFakturTestSupport.h"

#include "FormOpeners.h"
#include "ListForm.h"
#include "QueryModel.h"
#include "SettingsU.h"
#include "TFBuducorocneFaktury.h"
#include "TFFakturaVlastnost.h"
#include "WorkTableModel.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

using namespace knihafakturtest;

// Gives each test its own journal list, partners and a fixed day, and builds invoices and journal
// entries whose IDs the grids are then checked against. An entry belongs to an invoice through a
// pair, book and invoice ID, on its debit or credit side; the side and the journal decide whether
// it counts as a posting or a payment. The tests hand the form a book and an ID through
// setDennikCisloID, or open it as a dialog, and read its three grids.
class FakturaVlastnostTest : public testsupport::FormTest {
protected:
    // Grows through the whole test, even when the journal is emptied between cases, so an ID left
    // over from an earlier case can't match a later expectation.
    int nextEntry = 1;

    void SetUp() override
    {
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        db.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
        // Entries refer to a journal by its number, not by the row's ID: 3 means '03' and 5 means
        // '05', while 50 to 53 exist here only as numbers.
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES"
                               " (1, '03', 'Zápočty', 0), (2, '05', 'Banka', 0), (3, '50', 'FaP', 0),"
                               " (4, '51', 'FaV', 0), (5, '52', 'DoP', 0), (6, '53', 'DoV', 0)"));
        partneri(db);
    }

    // An entry of a journal naming documents on its debit (FaktKnih,
    // Fakt_FK) and credit (Pr_FaktKnih, Pr_Fakt_FK) sides.
    int entry(int dennik, int faktKnih, int faktFk, int prFaktKnih, int prFaktFk)
    {
        // The journal number goes into both Dennik_FK and CezKniha, and the entry's ID doubles as
        // its Cislo. A side that names no document is passed as 0, 0.
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih,"
                               " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                               " VALUES (?, ?, ?, '2024-01-10', 'Zápis', 10, ?, ?, ?, ?, ?, 0, 1)"),
                {nextEntry, dennik, nextEntry, faktKnih, faktFk, prFaktKnih, prFaktFk, dennik});
        return nextEntry++;
    }

    static QList<int> ids(const QTableView* grid)
    {
        QList<int> out;
        for (const QString& s : testsupport::columnTexts(grid, QStringLiteral("ID")))
            out << s.toInt();
        // Sorted so that the order of rows in the grid doesn't matter; expected lists must
        // therefore be written in ascending order.
        std::sort(out.begin(), out.end());
        return out;
    }

    static bool shown(const QTableView* grid, const QString& field)
    {
        // The cast is unchecked, so the grid must already have a WorkTableModel. A field the model
        // lacks counts as not shown, the same as a hidden column.
        const auto* m = static_cast<const ui::WorkTableModel*>(grid->model());
        const int c = m->fieldIndex(field);
        return c >= 0 && !grid->isColumnHidden(c);
    }
};

TEST_F(FakturaVlastnostTest, EachBookFindsItsPostingsPaymentsAndOffsets)
{
    // Invoice 7 of the book, a document 8 of the opposite kind of the same
    // direction; the same entries for invoice 9 must not come.
    const struct {
        int kniha;
        int dobropis; // the book of the credit note or invoice offset against it
        bool prijata;
    } cases[] = {{50, 52, true}, {51, 53, false}, {52, 50, true}, {53, 51, false}};
    // Each round inserts invoices 7 and 8 again under the same IDs, so both tables are emptied
    // first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kniha);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        faktura(db, {7, c.kniha, "0000000007", "2024-01-04", "2024-01-04", "2024-01-18", 100.0});
        faktura(db, {8, c.dobropis, "0000000008", "2024-01-04", "2024-01-04", "2024-01-18", 30.0});
        QList<int> zauct, uhrady;
        // Each ID gets four entries: posting, payment, offset and one that must appear nowhere. In
        // the first round (book 50) invoice 7 gets entries 1 to 4, so the postings must be {1} and
        // the payments {2, 3}; entries 5 to 8 belong to 9 and must stay out. The next round starts
        // at 9.
        for (int id : {7, 9}) {
            // Posted through the book on the posting side, paid on the other.
            const int posting = c.prijata ? entry(c.kniha, 0, 0, c.kniha, id) : entry(c.kniha, c.kniha, id, 0, 0);
            // A received document is posted on the credit side and paid on the debit side; an
            // issued one the other way round. For book 50 the posting has 50, 7 in the Pr_
            // columns, for book 51 in FaktKnih and Fakt_FK.
            const int platba = c.prijata ? entry(5, c.kniha, id, 0, 0) : entry(5, 0, 0, c.kniha, id);
            // The offset names the other document on the paying side.
            const int zapocet = c.prijata ? entry(3, c.dobropis, 8, c.kniha, id) : entry(3, c.kniha, id, c.dobropis, 8);
            // A payment entry of the book's own journal is no payment.
            c.prijata ? entry(c.kniha, c.kniha, id, 0, 0) : entry(c.kniha, 0, 0, c.kniha, id);
            if (id == 7) {
                zauct = {posting};
                // Already ascending, since the payment is created before the offset; ids() returns
                // them in that order.
                uhrady = {platba, zapocet};
            }
        }
        TFFakturaVlastnost form;
        form.setDennikCisloID(c.kniha, QStringLiteral("7"));
        EXPECT_EQ(testsupport::columnTexts(form.DBGrid_Faktura, QStringLiteral("Cislo")), QStringList{"0000000007"});
        EXPECT_EQ(ids(form.DBGrid_Zauctovanie), zauct);
        EXPECT_EQ(ids(form.DBGrid_Uhrada), uhrady);
    }
}

TEST_F(FakturaVlastnostTest, UnpostedUnpaidOrUnknownShowEmptyGrids)
{
    faktura(db, {7, 50, "0000000007", "2024-01-04", "2024-01-04", "2024-01-18", 100.0});
    entry(5, 50, 8, 0, 0); // another invoice's payment
    // Only the first case finds the invoice. The others are the wrong book, an ID that is no
    // number, an ID with a condition appended, and a book outside the journal list. Were "7 OR
    // 1=1" taken as part of the condition, it would hold for every row and bring in invoice 7 and
    // the payment of invoice 8.
    const struct {
        int kniha;
        const char* id;
        int faktury;
    } cases[] = {{50, "7", 1}, {51, "7", 0}, {50, "x", 0}, {50, "7 OR 1=1", 0}, {49, "7", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kniha << " " << c.id);
        TFFakturaVlastnost form;
        form.setDennikCisloID(c.kniha, QString::fromLatin1(c.id));
        EXPECT_EQ(form.DBGrid_Faktura->model()->rowCount(), c.faktury);
        EXPECT_EQ(form.DBGrid_Zauctovanie->model()->rowCount(), 0);
        EXPECT_EQ(form.DBGrid_Uhrada->model()->rowCount(), 0);
    }
}

TEST_F(FakturaVlastnostTest, AnInvoiceWithoutAPartnerShowsWithItsEntries)
{
    faktura(db, {7, 51, "0000000007", "2024-01-04", "2024-01-04", "2024-01-18", 100.0, 0});
    // NULL matches no partner row, so a query that required a partner would lose the invoice
    // altogether.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET ObchPartn_FK = NULL WHERE ID = 7"));
    const int posting = entry(51, 51, 7, 0, 0);
    const int platba = entry(5, 0, 0, 51, 7);
    TFFakturaVlastnost form;
    form.setDennikCisloID(51, QStringLiteral("7"));
    EXPECT_EQ(testsupport::columnTexts(form.DBGrid_Faktura, QStringLiteral("SumSDph")), QStringList{"100.00"});
    EXPECT_EQ(ids(form.DBGrid_Zauctovanie), QList<int>{posting});
    EXPECT_EQ(ids(form.DBGrid_Uhrada), QList<int>{platba});
}

TEST_F(FakturaVlastnostTest, BudgetColumnsFollowTheSettingAndThePayingJournalShows)
{
    faktura(db, {7, 51, "0000000007", "2024-01-04", "2024-01-04", "2024-01-18", 100.0});
    for (const char* rozpoctom : {"False", "True"}) {
        SCOPED_TRACE(rozpoctom);
        // Written before the form is built, and each pass builds a new form, so the columns are
        // checked against the setting just stored. No entries are booked: the columns must be
        // right on empty grids too.
        CSettings::write(settings::rozpoctom, QString::fromLatin1(rozpoctom));
        TFFakturaVlastnost form;
        form.setDennikCisloID(51, QStringLiteral("7"));
        const bool rozpocet = QLatin1String(rozpoctom) == QLatin1String("True");
        for (const QTableView* g : {static_cast<QTableView*>(form.DBGrid_Zauctovanie),
                                    static_cast<QTableView*>(form.DBGrid_Uhrada)}) {
            for (const char* f : {"Prg", "Pol", "DoplRozl", "Plnenie"})
                EXPECT_EQ(shown(g, QString::fromLatin1(f)), rozpocet) << f;
            EXPECT_TRUE(shown(g, QStringLiteral("Ciastka")));
            EXPECT_FALSE(shown(g, QStringLiteral("CiastkaFloat")));
        }
        // The two entry grids differ here: the journal's name is shown for payments, which can
        // come from various journals, and not for postings.
        EXPECT_FALSE(shown(form.DBGrid_Zauctovanie, QStringLiteral("zdNazov")));
        EXPECT_TRUE(shown(form.DBGrid_Uhrada, QStringLiteral("zdNazov")));
        EXPECT_TRUE(shown(form.DBGrid_Faktura, QStringLiteral("Nazov")));
        EXPECT_FALSE(shown(form.DBGrid_Faktura, QStringLiteral("Uhrada")));
    }
}

TEST_F(FakturaVlastnostTest, EscapeClosesAndTheTablesGo)
{
    faktura(db, {7, 51, "0000000007", "2024-01-04", "2024-01-04", "2024-01-18", 100.0});
    // The answer is prepared before otvorit, which returns only once the dialog has closed. A
    // failed ASSERT inside the lambda leaves only the lambda, and the test body goes on.
    testsupport::answerDialog([](QDialog& d) {
        auto* form = qobject_cast<TFFakturaVlastnost*>(&d);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->DBGrid_Faktura->model()->rowCount(), 1);
        testsupport::pressKey(form->DBGrid_Faktura, Qt::Key_Escape);
        EXPECT_EQ(form->result(), QDialog::Rejected);
    });
    TFFakturaVlastnost::otvorit(nullptr, {"51", "7"});
    // SQLite keeps temporary tables per connection and lists them in temp.sqlite_master, so this
    // count has to run on the connection the form used. Zero means closing the form dropped its
    // tables.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name LIKE '#TempFaktVlastnost%'"))
                  .toInt(),
              0);
}

} // namespace

namespace {

// The invoice book opens the properties (V) and the next-year list (B) by
// name once both are registered.
TEST_F(FakturaVlastnostTest, TheInvoiceBookOpensThePropertiesAndTheNextYearList)
{
    faktura(db, {7, 51, "0000000007", "2024-01-04", "2024-01-04", "2024-01-18", 100.0});
    faktura(db, {8, 51, "0000000008", "2024-01-05", "2024-01-05", "2024-01-19", 50.0});
    const int posting = entry(51, 51, 7, 0, 0);
    auto& openers = ui::FormOpeners::instance();
    // Both openers are registered before the book is opened, so its menu item is expected to be
    // enabled.
    openers.set(TFKnihaFaktur::kFakturaVlastnost, &TFFakturaVlastnost::otvorit);
    openers.set(TFKnihaFaktur::kBuducorocneFaktury, &TFBuducorocneFaktury::otvorit);
    auto kniha = knihafakturtest::otvorit(51);
    // The properties open for the current row, so the book is moved to invoice 7; with 8 also
    // listed, a wrong row would show in the number.
    ASSERT_TRUE(kniha->locate(QStringLiteral("ID"), 7));
    QStringList cisla;
    QList<int> zauct;
    testsupport::answerDialog([&](QDialog& d) {
        auto* f = qobject_cast<TFFakturaVlastnost*>(&d);
        ASSERT_NE(f, nullptr);
        cisla = testsupport::columnTexts(f->DBGrid_Faktura, QStringLiteral("Cislo"));
        zauct = ids(f->DBGrid_Zauctovanie);
    });
    ASSERT_TRUE(kniha->MenuItem_Vlastnost->isEnabled());
    kniha->MenuItem_Vlastnost->trigger();
    EXPECT_EQ(cisla, QStringList{"0000000007"});
    EXPECT_EQ(zauct, QList<int>{posting});

    // Stays -1 if no dialog opens, which an empty list, 0, couldn't be mistaken for.
    int otvorene = -1;
    testsupport::answerDialog([&](QDialog& d) {
        auto* f = qobject_cast<TFBuducorocneFaktury*>(&d);
        ASSERT_NE(f, nullptr);
        otvorene = f->adsq->rowCount();
    });
    testsupport::pressKey(kniha->grid(), Qt::Key_B);
    // Both invoices are unpaid; the posting of invoice 7 is no payment and doesn't take it off the
    // list.
    EXPECT_EQ(otvorene, 2);
    // The registry is shared by the whole process, so the names are taken out for the tests that
    // follow.
    openers.remove(TFKnihaFaktur::kFakturaVlastnost);
    openers.remove(TFKnihaFaktur::kBuducorocneFaktury);
}

} // namespace
