// The journal entry editor: the checks before a save in their order, the
// save of new, edited, duplicated and account-less entries, the exit checks
// that depend on where the focus goes, the pickers, the type-ahead list, the
// keys, the overpayment warning and the close protocol.
#include "TFAddEditUctKniha.h"

#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "JournalTestSupport.h"
#include "SecondUser.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "VyberFaktury.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

// Runs the journal entry editor against a database and judges it by the rows it stores, the boxes
// it shows and where the focus ends. The fixture seeds accounts, invoices and a cash document; a
// test fills an editor, types or moves the focus, saves with ulozit and reads the rows back.
// Answers to questions are queued before the step that asks them, and reading the box log empties
// it, so call order matters. The clock and running sum in CGlobalVar and the registry of form
// openers outlive a test, so the fixture sets or clears them.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using State = ui::FieldEdit::State;
using journaltest::ucty;
using journaltest::ulozit;

// Chart rows (ID = tbRozpocUcty ID).
enum Ucet { U211 = 1, U221, U311, U321, U518, U602 };

// Invoices and the cash document of the fixture.
enum Doklad {
    // The values are row IDs, of tbKnihFaktur for the invoices and of tbPokladna for P31. Tests
    // that add invoices of their own take 14, 30 and 40 to 43, so a new fixture row must keep
    // clear of those.
    F50 = 10,        // received, number 5, symbol 123, dated 20.05.2024
    F50December = 11, // received, number 6, dated 10.12.2024
    F51 = 12,        // outgoing, symbol 0000000123
    // The two postings are not part of the fixture: ChecksBeforeSaving inserts them as entries 100
    // and 101. In the other tests this invoice stands there unposted.
    F51Posted = 13,  // outgoing, symbol 0000000777, posted through book 51 under 12 and 123
    // The number is stored padded to ten digits, so a typed 5 has to become 0000000005 before it
    // can be matched with this row.
    P31 = 20,        // cash desk 31, document 0000000005 of 50.00
};

// Helpers that seed rows write straight to the tables and bypass the editor's checks; helpers that
// move the focus need the editor shown first with ukazat.
class AddEditUctKnihaTest : public testsupport::FormTest {
protected:
    // Leaves January 2024 open, seeds the chart and documents that the enums name, and ends with
    // an empty box log. The tests count on the exact sums given here.
    void SetUp() override
    {
        // 2023 is the first year, so January 2024 takes no other month's dates.
        master_ = std::make_unique<testsupport::MasterYears>(db.folder(), 2023, 2024);
        // The editor proposes dates from this clock, so it is pinned; otherwise the results would
        // change with the day the tests run. 15.01.2024 is also the date most entries here are
        // given, inside the open month.
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        // A successful save adds its amount to this sum and CGlobalVar is a singleton, so without
        // the reset a value such as the 30 set by two tests below would carry over into the next
        // test.
        CGlobalVar::instance().setGlobalZauctovZakladDane(0);

        // Each account is reachable as its synthetic number with the analytic 000; 518/007, for
        // one, is not in the chart, and the tests for a missing account rely on that.
        journaltest::vlozitUcty(db, {{U211, "211"}, {U221, "221"}, {U311, "311"}, {U321, "321"}, {U518, "518"}, {U602, "602"}});

        // 120 with VAT and 100 without. The date matters for entries made through book 50 under
        // number 5: with the invoice dated 20.05.2024, 20.04.2024 is accepted and 19.04.2024 is
        // refused.
        faktura(F50, 50, QStringLiteral("5"), QStringLiteral("123"), QStringLiteral("2024-05-20"), 120, 100);
        // Exists for the December refusal: an entry under number 6 dated 05.12.2024 has an invoice
        // to belong to, so the box that comes is about December and not about a missing invoice.
        faktura(F50December, 50, QStringLiteral("6"), QStringLiteral("456"), QStringLiteral("2024-12-10"), 60, 50);
        // The symbol of an issued invoice is stored with ten digits, while the received invoice
        // above keeps 123 as typed. A typed 123 therefore has to be padded for book 51 and left
        // alone for book 50.
        faktura(F51, 51, QStringLiteral("2024001"), QStringLiteral("0000000123"), QStringLiteral("2024-01-10"), 240,
                200);
        faktura(F51Posted, 51, QStringLiteral("2024002"), QStringLiteral("0000000777"), QStringLiteral("2024-01-10"),
                120, 100);
        // Written by hand because faktura fills only tbKnihFaktur. The 50.00 is what the editor
        // must put into the amount when this document is picked.
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, SumaBezDph,"
                               " SumaDph, SumSDph) VALUES (?, 31, 1, '0000000005', 'Tržba', '2024-01-10', 50, 0, 50)"),
                {int(P31)});
        // Empties the box log, so that the first reading in a test holds only what the test itself
        // caused.
        db.takeShown();
    }
    void TearDown() override
    {
        // An opener registered by a test may hold references to that test's local variables, so it
        // must not stay in the process-wide registry for the next test. The call also runs after
        // tests that registered none.
        ui::FormOpeners::instance().remove(vyberfaktury::kFormular);
        // Let go while db, whose folder it was built on, still exists.
        master_.reset();
    }

    // Takes the total with VAT before the base; swapping them would turn the sign of the VAT. The
    // VAT is the difference, 240 and 200 giving 40, and a credit note of -120 and -100 giving -20.
    // Uhrada is not written here, because it follows the journal entries that name the invoice.
    void faktura(int id, int kniha, const QString& cislo, const QString& varSymb, const QString& vystavena,
                 double sDph, double bezDph)
    {
        // Both dates get the same day, and the row is neither cancelled, nor an advance invoice,
        // nor carried over from the old year, so the tests need not think about those flags.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav,"
                               " DatumZaknihovania, SumSDph, SumBezDph, SumaDph, Storno, Zalohova, OldYear)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                {id, kniha, cislo, varSymb, vystavena, vystavena, sDph, bezDph, sDph - bezDph});
    }
    // One stored journal entry. uct, faktKnih and faktId belong to the debit side, the members
    // with pr to the credit side; 0 stands for no account or no document. The tests fill it by
    // position, so a member added or moved here shifts the values in each of those lists.
    struct Zaznam {
        int id;
        int dennik;
        int cislo;
        int uct, prUct;
        int faktKnih, faktId;
        int prFaktKnih, prFaktId;
        double ciastka;
        // The book the entry was made through: 51 for the postings made from the issued invoices,
        // 0 for entries made directly in a journal.
        int cezKniha;
    };
    // Stores an entry as if it had been saved earlier, always dated 10.01.2024. The month the
    // entry counts to and the symbols are not written; a test that needs the month sets it with an
    // UPDATE afterwards.
    void zaznam(const Zaznam& z)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha, OldYear)"
                               " VALUES (?, ?, ?, '2024-01-10', '10.01.2024', 'Uložený', ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {z.id, z.dennik, z.cislo, z.uct, z.prUct, z.faktKnih, z.faktId, z.prFaktKnih, z.prFaktId,
                 z.ciastka, z.cezKniha});
    }

    // The codes of the error boxes shown since the last call.
    QStringList kody()
    {
        // Reading the log empties it, so questions and warnings shown since the last call are
        // dropped here as well. A test that needs their text calls db.takeShown itself instead.
        QStringList out;
        // section with -1 keeps what follows the last label, so a box ending in "Kód riešenia:063"
        // yields "063". A box without the label would come back whole and so show up in the
        // comparison.
        for (const QString& s : db.takeShown())
            if (s.startsWith(QLatin1String("ErrorBox: ")))
                out << s.section(QStringLiteral("Kód riešenia:"), -1);
        return out;
    }
    // The default leaves out the postings 100 and 101 that ChecksBeforeSaving seeds, so its count
    // shows just what the editor wrote. The condition is pasted into the SQL as it stands, and the
    // order by ID puts older entries first.
    QList<QVariantMap> zaznamy(const QString& where = QStringLiteral("ID NOT IN (100, 101)"))
    {
        return db.rows(QStringLiteral("SELECT * FROM tbUctovDennik WHERE ") + where + QStringLiteral(" ORDER BY ID"));
    }

    // A new entry of a journal with number 1 of 15.01.2024.
    static void novy(TFAddEditUctKniha& d, int dennik = 21)
    {
        // The -1 asks for a new entry; an existing one is opened by its ID. Journal 21, the
        // default of this helper, is neither an invoice book nor a cash desk, so no document rule
        // comes from the journal itself.
        d.setID(-1, dennik, QStringLiteral("TFUctKniha"), QStringLiteral("1"), QStringLiteral("15.01.2024"));
    }
    static void ukazat(TFAddEditUctKniha& d)
    {
        // QApplication knows a focus widget only for an active window, so the tests that move the
        // focus or ask fokus() call this first.
        testsupport::showActive(&d);
    }
    // Left by a click on the target.
    static void opustit(QLineEdit* from, const QString& text, QWidget* to)
    {
        testsupport::leaveEdit(from, text, to);
    }
    // Left by the keyboard (Tab, Enter) towards the target.
    static void opustitKlavesnicou(QLineEdit* from, const QString& text, QWidget* to)
    {
        // The reason given to setFocus is what tells the editor keyboard from mouse. Left by
        // keyboard, the analytic account sends the focus on to the book; left by a click, it lets
        // the clicked field keep it.
        from->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // The text is set after the focus has arrived, in the order a user would do it, so the
        // edit goes through its entry handling with the old text.
        from->setText(text);
        to->setFocus(Qt::TabFocusReason);
        // Lets whatever the exit check has queued, such as a move of the focus, take effect before
        // the test reads the boxes and fokus().
        QCoreApplication::processEvents();
    }
    static QString fokus()
    {
        // The object name is compared rather than the pointer, so a failed check prints a readable
        // name. An empty string means that nothing has the focus.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // Held by pointer because it can be built only in SetUp, from the folder of db, and is
    // released in TearDown.
    std::unique_ptr<testsupport::MasterYears> master_;
};

// ---- the checks before a save, in their order -------------------------------------------

struct Pripad {
    // Becomes the suffix of the test's name through the generator at the end of the table, so it
    // has to be unique and made of letters, digits or underscores.
    const char* name;
    int dennik; // the journal the entry is made in
    const char* cislo;
    const char* datum;
    // From here to doklad the debit side: account, mark of the book, number of the book, symbol
    // and the ID of the linked document. The symbol and the ID may disagree on purpose, as a
    // duplicate or a half-changed entry can carry a link that no longer fits.
    const char* su;
    const char* au;
    const char* znak;
    int kniha;
    const char* vs;
    int doklad;
    // The credit side, in the same order but without an analytic account, because the test always
    // passes 000 there.
    const char* suPrt;
    const char* prZnak;
    int prKniha;
    const char* prVs;
    int prDoklad;
    const char* kod;   // "" saved, else the codes shown, "," between
    const char* pole;  // an edit to look at afterwards ("" none) ...
    const char* text;  // ... and its text
    const char* sprava; // a part of the message ("" any)
};

// GoogleTest finds this by the argument's type and prints the case by its name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const Pripad& c, std::ostream* os) { *os << c.name; }

// The same fixture with a table of cases. GoogleTest builds a new fixture for each case, so an
// entry saved by one case cannot be seen by the next.
class AddEditUctKnihaPostTest : public AddEditUctKnihaTest, public ::testing::WithParamInterface<Pripad> {};

// Opens an entry complete with its links, saves it once and compares four things: the codes shown,
// the result of the save, the number of new rows and, where the case asks for it, a part of the
// message or the text of a field.
TEST_P(AddEditUctKnihaPostTest, ChecksBeforeSaving)
{
    const Pripad& c = GetParam();
    // Enough for codes, numbers and field names, which are plain ASCII. The messages hold Slovak
    // letters and are read with fromUtf8 below.
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    // An outgoing invoice posted through its book under 12, and again under 123.
    zaznam({100, 51, 12, U311, U602, 51, F51Posted, 0, 0, 100, 51});
    // With two numbers stored, the refusal has to list both, 12 and 123. The IDs 100 and 101 are
    // the ones zaznamy leaves out by default, so these rows do not count as saved by the editor.
    zaznam({101, 51, 123, U311, U602, 51, F51Posted, 0, 0, 20, 51});
    TFAddEditUctKniha d(nullptr);
    // The entry as the user leaves it, links included (a duplicate carries them).
    d.editUctovnaKniha(t(c.cislo), t(c.datum), QStringLiteral("Účtovanie"), QString(), t(c.znak), t(c.vs),
                       t(c.prZnak), t(c.prVs), t(c.su), t(c.au), t(c.suPrt),
                       QStringLiteral("000"), QString(), QStringLiteral("10.00"), QString(), QString(), -1, c.dennik,
                       c.kniha, c.doklad, c.prKniha, c.prDoklad, QStringLiteral("TFUctKniha"));
    const bool saved = ulozit(d);

    // kody() is not used here, because it would empty the log and leave nothing for the check of
    // the message text and for the failure output.
    const QStringList shown = db.takeShown();
    QStringList codes;
    for (const QString& s : shown)
        if (s.startsWith(QLatin1String("ErrorBox: ")))
            codes << s.section(QStringLiteral("Kód riešenia:"), -1);
    const QString kod = t(c.kod);
    // An empty kod splits into an empty list, so "" means no error box at all. "001,044" asks for
    // both boxes in this order.
    EXPECT_EQ(codes, kod.split(QLatin1Char(','), Qt::SkipEmptyParts)) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved, kod.isEmpty());
    // A refusal must leave the journal untouched, and a save must add exactly one entry, not zero
    // and not two.
    EXPECT_EQ(zaznamy().size(), kod.isEmpty() ? 1 : 0);
    if (*c.sprava)
        EXPECT_TRUE(shown.join(QString()).contains(QString::fromUtf8(c.sprava)))
            << shown.join(QLatin1Char('|')).toStdString();
    // Read after the save, so it shows what the checks made of the typed text, for example 123
    // padded to 0000000123. The name has to be that of an existing line edit, as the result of
    // findChild is used directly.
    if (*c.pole)
        EXPECT_EQ(d.findChild<QLineEdit*>(t(c.pole))->text(), t(c.text));
}

// The columns follow Pripad: the debit side up to the first document ID, then the credit side,
// then the expected outcome. "DayCompletedInTheOpenMonth" types only 9 and gets 09.01.2024.
// "InvoicePostedUnderAnotherNumber" uses 13 where the invoice stands under 12 and 123, so 044
// lists both; the same entry under 12 is saved. "CashSymbolAbove32Bits" has ten digits but exceeds
// a signed 32-bit number, and must end as an unknown document, not as a wrapped-around one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditUctKnihaPostTest,
    ::testing::Values(
        Pripad{"NoNumber", 7, "", "15.01.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "001", "", "", ""},
        Pripad{"NumberZero", 7, "0", "15.01.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "001", "", "", ""},
        Pripad{"DateOutsideJanuary", 7, "1", "15.02.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "028", "", "",
               ""},
        Pripad{"ImpossibleDate", 7, "1", "31.02.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "004", "", "", ""},
        Pripad{"DayCompletedInTheOpenMonth", 7, "1", "9", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "", "Edit_Datum",
               "09.01.2024", ""},
        Pripad{"Book50FirstDayOfTheWindow", 50, "5", "20.04.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "", "",
               "", ""},
        Pripad{"Book50DayBeforeTheWindow", 50, "5", "19.04.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "004", "",
               "", "05.05.2024"},
        Pripad{"Book50InDecember", 50, "6", "05.12.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "004", "", "",
               "Nemozete zauctovat v decembri!! "},
        Pripad{"Book50WithoutSuchInvoice", 50, "9", "20.04.2024", "518", "000", "", 0, "", 0, "221", "", 0, "", 0, "028",
               "", "", ""},
        Pripad{"Debit311WithReceivedBook", 7, "1", "15.01.2024", "311", "000", "FaP", 50, "123", F50, "602", "", 0, "", 0,
               "039", "", "", ""},
        Pripad{"Debit321ThroughBook50", 50, "5", "15.01.2024", "321", "000", "FaP", 50, "123", F50, "518", "", 0, "", 0,
               "058", "", "", ""},
        Pripad{"SameAccountBothSides", 7, "1", "15.01.2024", "518", "000", "", 0, "", 0, "518", "", 0, "", 0, "032", "", "",
               ""},
        // The link follows the book and symbol shown.
        Pripad{"InvoiceSideLinkedByWhatItShows", 7, "1", "15.01.2024", "311", "000", "FaV", 51, "123", 0, "602", "", 0, "",
               0, "", "Edit_VarSymb", "0000000123", ""},
        Pripad{"InvoiceSideWithoutSymbol", 7, "1", "15.01.2024", "311", "000", "FaV", 51, "", F51, "602", "", 0, "", 0,
               "062", "", "", "Účet faktúr vyžaduje vybraný doklad!!"},
        Pripad{"Debit311WithoutBook", 7, "1", "15.01.2024", "311", "000", "", 0, "123", 0, "602", "", 0, "", 0, "039", "",
               "", "Účet 311 patrí ku knihe vydaných faktúr"},
        Pripad{"OutgoingSymbolPadded", 7, "1", "15.01.2024", "311", "000", "FaV", 51, "123", F51, "602", "", 0, "", 0, "",
               "Edit_VarSymb", "0000000123", ""},
        Pripad{"ReceivedSymbolAsTyped", 7, "1", "15.01.2024", "321", "000", "FaP", 50, "123", F50, "221", "", 0, "", 0, "",
               "Edit_VarSymb", "123", ""},
        // The box says which numbers the book's journal takes.
        Pripad{"InvoicePostedUnderAnotherNumber", 51, "13", "15.01.2024", "311", "000", "FaV", 51, "777", F51Posted, "602",
               "", 0, "", 0, "044", "", "",
               "FaV č. 2024002, Var. symbol 0000000777: Faktúra je v tomto denníku už zaúčtovaná pod číslami 12, 123."
               " Každý ďalší zápis k nej, aj jej storno, uložte s jedným z nich ako „Číslo“."},
        Pripad{"InvoiceSavedAgainUnderItsNumber", 51, "12", "15.01.2024", "311", "000", "FaV", 51, "777", F51Posted, "602",
               "", 0, "", 0, "", "", "", ""},
        Pripad{"CashDocumentPadded", 31, "1", "15.01.2024", "211", "000", "", 0, "5", 0, "602", "", 0, "", 0, "",
               "Edit_VarSymb", "0000000005", ""},
        Pripad{"CashSymbolAbove32Bits", 31, "1", "15.01.2024", "211", "000", "", 0, "3000000000", 0, "602", "", 0, "", 0,
               "044", "Edit_VarSymb", "3000000000", ""},
        Pripad{"CashSymbolNotANumber", 31, "1", "15.01.2024", "211", "000", "", 0, "5A", 0, "602", "", 0, "", 0, "001,044",
               "", "", ""},
        Pripad{"CashSideWithoutDocument", 31, "1", "15.01.2024", "211", "000", "", 0, "", 0, "602", "", 0, "", 0, "063", "",
               "", "Účet 211 vyžaduje vybraný pokladničný doklad!!"},
        Pripad{"CashSideInABankJournal", 7, "1", "15.01.2024", "211", "000", "", 0, "5", 0, "602", "", 0, "", 0, "063", "",
               "", "Účet 211 vyžaduje vybraný pokladničný doklad!!"},
        Pripad{"MissingAccountIsNamed", 7, "1", "15.01.2024", "518", "007", "", 0, "", 0, "221", "", 0, "", 0, "025", "", "",
               "Účet neexistuje v účtovom rozvrhu: 518/007!!"},
        Pripad{"SyntheticPaddedIsNoAccount", 7, "1", "15.01.2024", "7", "000", "", 0, "", 0, "221", "", 0, "", 0, "025",
               "Edit_SU", "007", ""},
        Pripad{"EmptyAnalyticIsZeroes", 7, "1", "15.01.2024", "518", "", "", 0, "", 0, "221", "", 0, "", 0, "",
               "Edit_AU", "000", ""}),
    [](const ::testing::TestParamInfo<Pripad>& info) { return std::string(info.param.name); });

// "Var. symbol" with letters on an invoice side: the format box, then 044.
TEST_F(AddEditUctKnihaTest, ASymbolWithLettersShowsTwoBoxes)
{
    TFAddEditUctKniha d(nullptr);
    // The order of the arguments is easy to mistake: both marks and symbols, debit then credit,
    // come before both accounts. After the amount and the two account IDs follow the entry's ID
    // (-1 for a new one), the journal, the debit book and document, the credit book and document
    // and the name of the calling form.
    d.editUctovnaKniha(QStringLiteral("1"), QStringLiteral("15.01.2024"), QString(), QString(), QStringLiteral("FaV"),
                       QStringLiteral("12A"), QString(), QString(), QStringLiteral("311"), QStringLiteral("000"),
                       QStringLiteral("602"), QStringLiteral("000"), QString(), QStringLiteral("1.00"), QString(),
                       QString(), -1, 7, 51, F51, 0, 0, QStringLiteral("TFUctKniha"));
    EXPECT_FALSE(ulozit(d));
    // One save shows both boxes: the format check does not end the checks, and the symbol then
    // finds no document either. The outer parentheses keep the comma in the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(kody(), (QStringList{"001", "044"}));
}

// A failure nobody expects ends the check in the "???" box.
TEST_F(AddEditUctKnihaTest, AnUnexpectedFailureOfTheChecksIsShownWithItsLocation)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ucty(d, "518", "221");
    // The checks read this table, so dropping it makes them fail inside a query. The entry already
    // has its number, date and accounts, so the one box that follows comes from the missing table.
    db.exec(QStringLiteral("DROP TABLE tbUctySuvisiacKnihFakt"));
    // Called directly and not through the save button, because the location expected in the box is
    // the name of this very method.
    EXPECT_FALSE(d.controllBeforePost());
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: TFAddEditUctKniha.controllBeforePost>> ")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???")));
}

// ---- the save ------------------------------------------------------------------------------

TEST_F(AddEditUctKnihaTest, ANewEntryIsWrittenWithItsValuesAndTheOpenMonth)
{
    // A starting value other than 0 shows that the save adds to the sum instead of replacing it:
    // 30 and 12.50 must give 42.50 at the end.
    CGlobalVar::instance().setGlobalZauctovZakladDane(30);
    TFAddEditUctKniha d(nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Účtovný denník-Editácia"));
    // The whole form has to fit on a screen of 1280 by 800, so a widget added to it can break this
    // check.
    EXPECT_LE(d.sizeHint().width(), 1280);
    EXPECT_LE(d.sizeHint().height(), 800);
    // setID already remembers the number for the journal, before anything is saved; the next line
    // checks that.
    d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("7"), QStringLiteral("15.01.2024"));
    EXPECT_EQ(TFAddEditUctKniha::getGlobCislo(), QStringLiteral("7"));
    // The apostrophe would end a string literal if the text were pasted into the SQL, so it has to
    // come back unchanged from the database.
    d.Edit_Popis->setText(QStringLiteral("O'Neil"));
    ucty(d, "518", "221");
    d.Edit_Ciastka->setText(QStringLiteral("12.5"));
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(kody().isEmpty());

    const QList<QVariantMap> rows = zaznamy();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows[0];
    EXPECT_EQ(r["Dennik_FK"].toInt(), 21);
    EXPECT_EQ(r["Cislo"].toInt(), 7);
    EXPECT_EQ(r["Datum"].toString(), QStringLiteral("2024-01-15"));
    EXPECT_EQ(r["DatStr"].toString(), QStringLiteral("15.01.2024"));
    EXPECT_EQ(r["Popis"].toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(r["Uct_UctOsn_FK"].toInt(), int(U518));
    EXPECT_EQ(r["Pr_UctOsn_FK"].toInt(), int(U221));
    EXPECT_DOUBLE_EQ(r["Ciastka"].toDouble(), 12.5);
    // An entry with accounts but without a document stores 0 as its book and NULL as its symbol.
    // An entry with no accounts at all stores NULL for the book too, which a later test checks.
    EXPECT_EQ(r["FaktKnih"].toInt(), 0);
    EXPECT_TRUE(r["VarSymb"].isNull());
    EXPECT_TRUE(r["PredkTyp_FK"].isNull());
    EXPECT_TRUE(r["HS"].isNull());
    EXPECT_TRUE(r["RozpPlan_FK"].isNull());
    EXPECT_EQ(r["CezKniha"].toInt(), 0);
    EXPECT_EQ(r["OldYear"].toInt(), 0);
    // The open month is January. It is stored with the entry on its own and is not derived later
    // from the date.
    EXPECT_EQ(r["UctNaMesiac_FK"].toInt(), 1);
    EXPECT_EQ(TFAddEditUctKniha::getGlobCislo(), QStringLiteral("7"));
    EXPECT_EQ(TFAddEditUctKniha::getGlobDatum(), QStringLiteral("15.01.2024"));
    // The flag is static and tells the caller that an entry was left unsaved; after a successful
    // save it must be false.
    EXPECT_FALSE(TFAddEditUctKniha::getNeulozit());
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 42.5);
}

// The journal's first new entry proposes today's day in the open month;
// later ones the date the journal remembers, while it lies in the open
// month: one outside it (December remembered, April open since) gives way
// to today's day in the open month.
TEST_F(AddEditUctKnihaTest, ANewEntryProposesTodaysDayInTheOpenMonth)
{
    // dnes is today, mesiac the open month, pamatany the date the journal remembers ("" for none)
    // and navrhnuty the date proposed. The year always comes from the accounting year 2024, not
    // from the clock: 16.12.2026 with March open gives 16.03.2024, and 31.05.2026 with April open
    // gives 30.04.2024.
    struct Case {
        QDate dnes;
        int mesiac;
        const char* pamatany;
        const char* navrhnuty;
    };
    const Case cases[] = {
        {QDate(2026, 12, 16), 3, "", "16.03.2024"},
        // The 31st in a month of 30 days: the month's last day.
        {QDate(2026, 5, 31), 4, "", "30.04.2024"},
        {QDate(2026, 12, 16), 3, "02.03.2024", "02.03.2024"},
        {QDate(2026, 12, 16), 4, "05.12.2024", "16.04.2024"},
        {QDate(2026, 12, 16), 4, "31.03.2024", "16.04.2024"},
        {QDate(2026, 5, 31), 4, "05.12.2024", "30.04.2024"},
    };
    CGlobalVar& gv = CGlobalVar::instance();
    for (const Case& c : cases) {
        // The date is copied into the clock, because the clock stays set after this pass of the
        // loop and would otherwise refer to a case that is gone.
        gv.setClock([d = c.dnes] { return d; });
        gv.setUctovanyMesiacID(c.mesiac);
        TFAddEditUctKniha d(nullptr);
        d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("1"), QLatin1String(c.pamatany));
        EXPECT_EQ(d.Edit_Datum->text(), QLatin1String(c.navrhnuty)) << c.pamatany;
        // The proposed date also replaces the remembered one. With April open, a remembered
        // 05.12.2024 is gone after this call and 16.04.2024 stands in its place.
        EXPECT_EQ(TFAddEditUctKniha::getGlobDatum(), QLatin1String(c.navrhnuty));
    }
}

TEST_F(AddEditUctKnihaTest, AnEditedEntryKeepsItsRowAndItsMonth)
{
    zaznam({5, 21, 3, U518, U221, 0, 0, 0, 0, 40, 0});
    // zaznam does not write the month, so it is set here to January, the month the entry must
    // keep.
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET UctNaMesiac_FK = 1 WHERE ID = 5"));
    // February is open now.
    db.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 2)"));
    // The open month is kept in the table and in CGlobalVar, as an ID and as a text; the three are
    // changed together so that they agree.
    CGlobalVar::instance().setUctovanyMesiacID(2);
    CGlobalVar::instance().setUctovanyMesiac(QStringLiteral("2"));

    TFAddEditUctKniha d(nullptr);
    // The date lies in February, the open month, and so passes the date check, while the stored
    // entry belongs to January. That difference is what makes the month check below meaningful.
    d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("10.02.2024"), QStringLiteral("Uložený"), QString(),
                       QString(), QString(), QString(), QString(), QStringLiteral("518"), QStringLiteral("000"),
                       QStringLiteral("221"), QStringLiteral("000"), QString(), QStringLiteral("40"),
                       QString::number(U518), QString::number(U221), 5, 21, 0, 0, 0, 0, QStringLiteral("TFUctKniha"));
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("40.00"));
    // An existing entry opened without a change has nothing to save. The new amount below enables
    // the button.
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    d.Edit_Ciastka->setText(QStringLiteral("45"));
    EXPECT_TRUE(ulozit(d));

    const QList<QVariantMap> rows = zaznamy();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["ID"].toInt(), 5);
    EXPECT_DOUBLE_EQ(rows[0]["Ciastka"].toDouble(), 45);
    EXPECT_EQ(rows[0]["Datum"].toString(), QStringLiteral("2024-02-10"));
    // The date is now in February, yet the month stays 1: an edit updates the row without moving
    // it to the month that is open.
    EXPECT_EQ(rows[0]["UctNaMesiac_FK"].toInt(), 1);

    // A new entry now lands in February.
    TFAddEditUctKniha n(nullptr);
    n.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("4"), QStringLiteral("11.02.2024"));
    ucty(n, "518", "221");
    n.Edit_Ciastka->setText(QStringLiteral("5"));
    EXPECT_TRUE(ulozit(n));
    EXPECT_EQ(db.value(QStringLiteral("SELECT UctNaMesiac_FK FROM tbUctovDennik WHERE Cislo = 4")).toInt(), 2);
}

// An amount that is no number opens as 0.00; a number with two decimals.
TEST_F(AddEditUctKnihaTest, TheAmountOpensWithTwoDecimals)
{
    // What is passed in, and what the field shows. A number gets two decimals and keeps its sign,
    // text that is no number becomes 0.00, and an empty amount stays empty, so that a missing
    // amount can still be told from a zero.
    for (const auto& [given, shown] : {std::pair{"12.5", "12.50"}, {"abc", "0.00"}, {"", ""}, {"-3", "-3.00"}}) {
        TFAddEditUctKniha d(nullptr);
        d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("10.01.2024"), QString(), QString(), QString(),
                           QString(), QString(), QString(), QStringLiteral("518"), QStringLiteral("000"),
                           QStringLiteral("221"), QStringLiteral("000"), QString(), QString::fromLatin1(given),
                           QString(), QString(), 5, 21, 0, 0, 0, 0, QStringLiteral("TFUctKniha"));
        EXPECT_EQ(d.Edit_Ciastka->text(), QString::fromLatin1(shown)) << given;
    }
}

TEST_F(AddEditUctKnihaTest, ADuplicateIsANewRowWithTheSameLinks)
{
    // This entry already pays the whole 120 of F50. Its copy brings the paid amount to 240, which
    // is why the save below has to ask.
    zaznam({5, 21, 3, U321, U221, 50, F50, 0, 0, 120, 0});
    TFAddEditUctKniha d(nullptr);
    // The values and links of entry 5 with -1 as the ID: that alone makes it a duplicate, since
    // the editor then inserts instead of updating.
    d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("10.01.2024"), QStringLiteral("Úhrada"), QString(),
                       QStringLiteral("FaP"), QStringLiteral("123"), QString(), QString(), QStringLiteral("321"),
                       QStringLiteral("000"), QStringLiteral("221"), QStringLiteral("000"), QString(),
                       QStringLiteral("120"), QString::number(U321), QString::number(U221), -1, 21, 50, F50, 0, 0,
                       QStringLiteral("TFUctKniha"));
    // Unlike an existing entry, a copy can be saved at once, without a change to its fields.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    // The copy pays the invoice a second time: asked, and agreed to.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    EXPECT_TRUE(ulozit(d));
    // An empty queue proves that the question was really asked; with an unused answer the save
    // would have gone through silently.
    EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
    EXPECT_TRUE(kody().isEmpty());

    const QList<QVariantMap> rows = zaznamy();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["ID"].toInt(), 5);
    // The copy gets the next free ID, and the original is still there under 5.
    EXPECT_EQ(rows[1]["ID"].toInt(), 6);
    for (const QVariantMap& r : rows) {
        EXPECT_EQ(r["FaktKnih"].toInt(), 50);
        EXPECT_EQ(r["Fakt_FK"].toInt(), int(F50));
        EXPECT_EQ(r["Uct_UctOsn_FK"].toInt(), int(U321));
    }
    // The seeded row has no symbol, so this one can only come from the editor's own field.
    EXPECT_EQ(rows[1]["VarSymb"].toString(), QStringLiteral("123"));
}

// An entry with no account, link or cost centre opens without its sides and
// writes none of them.
TEST_F(AddEditUctKnihaTest, AnEntryWithoutAccountsSavesNullsButItsAmount)
{
    // Stores an entry that has nothing but its number and text, as both accounts, both links and
    // the amount are 0.
    zaznam({5, 21, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    TFAddEditUctKniha d(nullptr);
    d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("10.01.2024"), QStringLiteral("Poznámka"), QString(),
                       QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                       QString(), QStringLiteral("15"), QString(), QString(), 5, 21, 0, 0, 0, 0,
                       QStringLiteral("TFUctKniha"));
    // The box is checked but hidden: the missing accounts are recognised from the values passed
    // in, and the user is not offered the switch. The three groups below are hidden with it.
    EXPECT_TRUE(d.CheckBox_BezUcty->isChecked());
    EXPECT_TRUE(d.CheckBox_BezUcty->isHidden());
    EXPECT_TRUE(d.GroupBox9->isHidden());
    EXPECT_TRUE(d.GroupBox10->isHidden());
    EXPECT_TRUE(d.GroupBox11->isHidden());
    // Counts as changed at once.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(kody().isEmpty());

    // value(0) gives an empty map when nothing was found, so a missing row fails at the text check
    // instead of reading past the end of the list.
    const QVariantMap r = zaznamy().value(0);
    EXPECT_EQ(r["Popis"].toString(), QStringLiteral("Poznámka"));
    for (const char* column : {"Uct_UctOsn_FK", "Pr_UctOsn_FK", "FaktKnih", "Pr_FaktKnih", "VarSymb", "Pr_VarSymb", "HS"})
        EXPECT_TRUE(r[QString::fromLatin1(column)].isNull()) << column;
    // No entry is kept without its amount.
    EXPECT_DOUBLE_EQ(r["Ciastka"].toDouble(), 15);
    EXPECT_EQ(r["Fakt_FK"].toInt(), 0);
}

// A side that cannot carry a document loses what was typed there.
TEST_F(AddEditUctKnihaTest, ALinkOnAnOrdinaryAccountIsDropped)
{
    // 518 carries no document, so the book 50, the symbol 55 and the link to F50 all have to
    // vanish. The symbol does not even belong to F50; that raises no box, because on such an
    // account it is dropped and not looked up.
    TFAddEditUctKniha d(nullptr);
    d.editUctovnaKniha(QStringLiteral("1"), QStringLiteral("15.01.2024"), QString(), QString(), QStringLiteral("FaP"),
                       QStringLiteral("55"), QString(), QString(), QStringLiteral("518"), QStringLiteral("000"),
                       QStringLiteral("221"), QStringLiteral("000"), QString(), QStringLiteral("10"), QString(),
                       QString(), -1, 21, 50, F50, 0, 0, QStringLiteral("TFUctKniha"));
    EXPECT_TRUE(ulozit(d));
    const QVariantMap r = zaznamy().value(0);
    EXPECT_EQ(r["FaktKnih"].toInt(), 0);
    EXPECT_TRUE(r["VarSymb"].isNull());
    EXPECT_EQ(r["Fakt_FK"].toInt(), 0);
    EXPECT_EQ(r["Uct_UctOsn_FK"].toInt(), int(U518));
}

// The book the entry is made through: invoice books and cash desks 31-41.
TEST_F(AddEditUctKnihaTest, CezKnihaIsTheJournalOnlyForInvoiceBooksAndCashDesks)
{
    // Pairs of a journal and the CezKniha expected for it. 35 lies within the cash desks 31 to 41
    // and is stored, 42 is just outside and gives 0 like the bank journal 7, and 50 is an invoice
    // book.
    for (const auto& [dennik, cez] : {std::pair{7, 0}, {35, 35}, {42, 0}, {50, 50}}) {
        TFAddEditUctKniha d(nullptr);
        // The date lies in the open month, so journal 50 accepts the number 50 even though the
        // fixture has no received invoice with that number.
        d.setID(-1, dennik, QStringLiteral("TFUctKniha"), QString::number(dennik), QStringLiteral("15.01.2024"));
        ucty(d, "518", "221");
        d.Edit_Ciastka->setText(QStringLiteral("1"));
        EXPECT_TRUE(ulozit(d)) << dennik;
        EXPECT_EQ(db.value(QStringLiteral("SELECT CezKniha FROM tbUctovDennik WHERE Dennik_FK = ?"), {dennik}).toInt(),
                  cez)
            << dennik;
    }
    // Read after the loop, so it covers all four saves together.
    EXPECT_TRUE(kody().isEmpty());
}

// A save that fails writes nothing and counts nothing; the next one writes once.
TEST_F(AddEditUctKnihaTest, AFailedSaveLeavesNoTraceAndTheNextSaveInsertsOnce)
{
    CGlobalVar::instance().setGlobalZauctovZakladDane(30);
    // The trigger lets the editor's checks pass and refuses the INSERT itself, so the failure
    // comes in the middle of the write.
    db.exec(QStringLiteral("CREATE TRIGGER zlyhanie BEFORE INSERT ON tbUctovDennik"
                           " BEGIN SELECT RAISE(ABORT, 'zapis odmietnuty'); END"));
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ucty(d, "518", "221");
    d.Edit_Ciastka->setText(QStringLiteral("12.00"));
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(kody(), QStringList{"???"});
    EXPECT_TRUE(zaznamy().isEmpty());
    // The ID must still be -1. Had the failed attempt left a new ID behind, the next save would
    // try to update a row that does not exist.
    EXPECT_EQ(d.getGlobalId(), -1);
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 30);
    EXPECT_FALSE(d.isSaved());

    db.exec(QStringLiteral("DROP TRIGGER zlyhanie"));
    EXPECT_TRUE(ulozit(d));
    EXPECT_EQ(zaznamy().size(), 1);
    // 30 and 12 give 42, so the amount is counted once although the save was tried twice.
    EXPECT_DOUBLE_EQ(CGlobalVar::instance().getGlobalZauctovZakladDane(), 42);
}

// ---- the overpayment warning -----------------------------------------------------------------

TEST_F(AddEditUctKnihaTest, PaymentsAboveTheInvoiceTotalShowTheWarningAndStillSave)
{
    // A total of 100 without VAT, which the two payments of 50 below settle completely. Any
    // further amount is therefore an overpayment.
    faktura(30, 50, QStringLiteral("30"), QStringLiteral("900"), QStringLiteral("2024-01-05"), 100, 100);
    zaznam({1, 21, 1, U321, U221, 50, 30, 0, 0, 50, 0});
    zaznam({2, 21, 2, U321, U221, 50, 30, 0, 0, 50, 0});
    TFAddEditUctKniha d(nullptr);
    d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("15.01.2024"), QStringLiteral("Úhrada"), QString(),
                       QStringLiteral("FaP"), QStringLiteral("900"), QString(), QString(), QStringLiteral("321"),
                       QStringLiteral("000"), QStringLiteral("221"), QStringLiteral("000"), QString(),
                       QStringLiteral("0"), QString(), QString(), -1, 21, 50, 30, 0, 0, QStringLiteral("TFUctKniha"));
    // With an amount of 0 the invoice stands at 100 of 100, which is paid in full but not
    // overpaid.
    EXPECT_TRUE(d.Label_NadmernaUhrada->isHidden());
    ukazat(d);
    // The position and the size are taken before the warning appears, to compare them once it is
    // visible.
    const QPoint miesto = d.BitBtn_Ulozit->mapTo(&d, QPoint());
    const QSize velkost = d.size();
    // The warning is worked out when the amount is left: 50, 50 and the typed 10 give 110.00
    // against the total of 100.00.
    opustit(d.Edit_Ciastka, QStringLiteral("10"), d.Edit_Popis);
    EXPECT_FALSE(d.Label_NadmernaUhrada->isHidden());
    // The warning has its room: "Uložiť" stays where the pointer is.
    QCoreApplication::processEvents();
    EXPECT_EQ(d.BitBtn_Ulozit->mapTo(&d, QPoint()), miesto);
    EXPECT_EQ(d.size(), velkost);
    EXPECT_EQ(d.Label_NadmernaUhrada->text(), QStringLiteral("Nadmerná úhrada Suma dokladu: 100.00 Uhradené: 110.00!!"));
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("10.00"));
    // The method returns false while the entry overpays its document, even though the user may
    // still choose to save.
    EXPECT_FALSE(d.controlaZauctovanieCiastky());
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    EXPECT_TRUE(ulozit(d));
    // The whole log is compared, so the question must be the only box; no error box may come with
    // it.
    EXPECT_EQ(db.takeShown(), QStringList{QStringLiteral("question: FaP č. 30, Var. symbol 900: Nadmerná úhrada Suma"
                                                         " dokladu: 100.00 Uhradené: 110.00!!\nUložiť záznam aj s"
                                                         " nadmernou úhradou?")});
    EXPECT_EQ(zaznamy().size(), 3);
}

// The invoice picker of the bank journal, as the invoice module hands back
// the picked invoice.
class UhradaFakturyTest : public AddEditUctKnihaTest {
protected:
    // Kept apart from the documents of the base fixture, because these tests need an invoice whose
    // paid amount they control alone.
    static constexpr int kFaktura = 30;

    void SetUp() override
    {
        // The base has to run first: the payment stored below uses its accounts, and its table of
        // invoices receives the new one.
        AddEditUctKnihaTest::SetUp();
        // An issued invoice of 1 799,53 with 1 000 already paid from the bank.
        faktura(kFaktura, 51, QStringLiteral("2024030"), QStringLiteral("0002024030"), QStringLiteral("2024-01-05"),
                1799.53, 1487.21);
        // The bank 221 is debited and the customers' account 311 credited, so the invoice hangs on
        // the credit side. After this entry 1799.53 - 1000 = 799.53 is still open.
        zaznam({1, 21, 1, U221, U311, 0, 0, 51, kFaktura, 1000, 0});
        // Stands in for the invoice module's form. It hands back the full total and not the open
        // part, so the editor itself has to work out what is left.
        ui::FormOpeners::instance().set(vyberfaktury::kFormular, [](QWidget*, const QStringList&) {
            return ui::FormResult{{QString::fromLatin1(vyberfaktury::kVarSymb), QStringLiteral("0002024030")},
                                  {QString::fromLatin1(vyberfaktury::kID), kFaktura},
                                  {QString::fromLatin1(vyberfaktury::kSumSDph), 1799.53},
                                  {QString::fromLatin1(vyberfaktury::kSumBezDph), 1487.21}};
        });
        db.takeShown();
    }

    // A new bank entry 221 / 311 FaV, the invoice picked on the credit side.
    void zaplatit(TFAddEditUctKniha& d, int cislo = 2)
    {
        // A new entry in the bank journal; the number is a parameter so that a test can open a
        // second editor after the first one has saved.
        d.setID(-1, 21, QStringLiteral("TFUctKniha"), QString::number(cislo), QStringLiteral("15.01.2024"));
        ukazat(d);
        ucty(d, "221", "311");
        // The mark tells the picker which book to offer, so it has to be there before the click.
        d.Edit_PrFaktKniha->setText(QStringLiteral("FaV"));
        d.BitBtn_VarSymbPrUct->click();
    }
    // Uhrada follows the journal entries without the editor's help: it changes as soon as an entry
    // is inserted or deleted with plain SQL, also over another connection.
    double uhrada() { return db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {kFaktura}).toDouble(); }
    QStringList otazky()
    {
        // Keeps only the questions and cuts off the ten characters of "question: ". Other boxes
        // read by this call are gone from the log afterwards.
        QStringList out;
        for (const QString& s : db.takeShown())
            if (s.startsWith(QLatin1String("question: ")))
                out << s.mid(10);
        return out;
    }
};

TEST_F(UhradaFakturyTest, ThePickerFillsWhatIsOpenAndAnOverpaymentAsksBeforeItIsSaved)
{
    ASSERT_DOUBLE_EQ(uhrada(), 1000);
    TFAddEditUctKniha d(nullptr);
    zaplatit(d);
    EXPECT_EQ(d.getPr_FaktKnih_FKForm(), kFaktura);
    // 1799.53 less the 1000 already paid. The total handed back by the picker must not end up in
    // the field.
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("799.53"));
    EXPECT_TRUE(d.Label_NadmernaUhrada->isHidden());

    // The whole total typed over it overpays: the warning, then the question.
    opustit(d.Edit_Ciastka, QStringLiteral("1799.53"), d.Edit_Popis);
    EXPECT_FALSE(d.Label_NadmernaUhrada->isHidden());
    // The amount named as paid is what would be true after the save: 1000 stored and 1799.53 typed
    // give 2799.53.
    const QString otazka = QStringLiteral("FaV č. 2024030, Var. symbol 0002024030: Nadmerná úhrada Suma dokladu:"
                                          " 1799.53 Uhradené: 2799.53!!\n"
                                          "Uložiť záznam aj s nadmernou úhradou?");
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::No);
    // The answer No makes the save fail without a trace: no new entry, and the paid amount stays
    // at 1000.
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(otazky(), QStringList{otazka});
    EXPECT_EQ(zaznamy(QStringLiteral("ID <> 1")).size(), 0);
    EXPECT_DOUBLE_EQ(uhrada(), 1000);
    EXPECT_TRUE(kody().isEmpty());

    // A real overpayment stays possible.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    EXPECT_TRUE(ulozit(d));
    // A refusal is not remembered as consent, so the second save asks the same question again.
    EXPECT_EQ(otazky(), QStringList{otazka});
    EXPECT_DOUBLE_EQ(uhrada(), 2799.53);
    const QList<QVariantMap> nove = zaznamy(QStringLiteral("ID <> 1"));
    ASSERT_EQ(nove.size(), 1);
    EXPECT_DOUBLE_EQ(nove[0]["Ciastka"].toDouble(), 1799.53);
    EXPECT_EQ(nove[0]["Pr_Fakt_FK"].toInt(), kFaktura);
}

// The customer paid 1 900.00 of 1 799.53 and gets 100.47 back from the
// bank: 311 debited with the invoice against 221. The picker proposes what
// was paid beyond the total; the save pays it back without a question or a
// warning of a posting beyond the total, and the invoice is settled.
TEST_F(UhradaFakturyTest, ARefundOfTheOverpaymentIsProposedAndSavedAsAPayment)
{
    zaznam({2, 21, 2, U221, U311, 0, 0, 51, kFaktura, 900, 0});
    // 1000 and 900 are 1900, which is 100.47 more than the total; this surplus is the sum to be
    // returned.
    ASSERT_DOUBLE_EQ(uhrada(), 1900);
    TFAddEditUctKniha d(nullptr);
    d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("3"), QStringLiteral("15.01.2024"));
    ukazat(d);
    // The sides are swapped compared with a payment: 311 is debited and the bank credited, so the
    // invoice is picked on the debit side.
    ucty(d, "311", "221");
    d.Edit_FaktKniha->setText(QStringLiteral("FaV"));
    d.BitBtn_VarSymbUct->click();
    EXPECT_EQ(d.getFaktKnih_FKForm(), kFaktura);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("100.47"));
    db.takeShown();
    EXPECT_TRUE(ulozit(d));
    // The whole log is compared with an empty list, so neither a question nor a warning nor an
    // error may appear.
    EXPECT_EQ(db.takeShown(), QStringList());
    // 1900 - 100.47 = 1799.53: the refund lowers the paid amount and does not post the invoice a
    // second time.
    EXPECT_DOUBLE_EQ(uhrada(), 1799.53);
    // A debit of 311 with an invoice is also the shape of an ordinary posting. The refund must not
    // count as one, so the invoice is either missing from the result or has nothing posted.
    const auto zauctovanie = uctkniha::zauctovanieDokladov(db.conn(), 51, kFaktura, 0, 0);
    EXPECT_TRUE(zauctovanie.isEmpty() || zauctovanie.first().zauctovane == 0);
}

TEST_F(UhradaFakturyTest, TheRestPaysWithoutAQuestionAndTheFirstPaymentIsTheTotal)
{
    TFAddEditUctKniha d(nullptr);
    zaplatit(d);
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(otazky().isEmpty());
    // The proposed 799.53 saved unchanged settles the invoice exactly, and reaching the total is
    // not an overpayment.
    EXPECT_DOUBLE_EQ(uhrada(), 1799.53);

    // A paid invoice has nothing open; an invoice without payments its total.
    TFAddEditUctKniha e(nullptr);
    zaplatit(e, 3);
    EXPECT_EQ(e.Edit_Ciastka->text(), QStringLiteral("0.00"));
    // Deleting the entries brings the paid amount back to 0. The same open editor then picks the
    // invoice again and must work from the present state, not from the 0.00 it found before.
    db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
    ASSERT_DOUBLE_EQ(uhrada(), 0);
    e.BitBtn_VarSymbPrUct->click();
    EXPECT_EQ(e.Edit_Ciastka->text(), QStringLiteral("1799.53"));
}

TEST_F(UhradaFakturyTest, AnEditedPaymentIsOpenByItsOwnAmount)
{
    // The stored payment of 1 000 picked again: its own amount is open.
    TFAddEditUctKniha d(nullptr);
    // Opens the stored entry 1 itself, with the invoice on the credit side.
    d.editUctovnaKniha(QStringLiteral("1"), QStringLiteral("15.01.2024"), QStringLiteral("Úhrada"), QString(),
                       QString(), QString(), QStringLiteral("FaV"), QStringLiteral("0002024030"), QStringLiteral("221"),
                       QStringLiteral("000"), QStringLiteral("311"), QStringLiteral("000"), QString(),
                       QStringLiteral("1000"), QString(), QString(), 1, 21, 0, 0, 51, kFaktura,
                       QStringLiteral("TFUctKniha"));
    ukazat(d);
    d.BitBtn_VarSymbPrUct->click();
    // The entry's own 1000 is taken out before the open amount is worked out: 1799.53 - (1000 -
    // 1000) = 1799.53. Counting it would propose 799.53 and make the corrected payment too small.
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("1799.53"));
    EXPECT_TRUE(d.Label_NadmernaUhrada->isHidden());
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(otazky().isEmpty());
    // The edit replaces the 1000 instead of adding to it, so the invoice ends exactly paid and no
    // question was due.
    EXPECT_DOUBLE_EQ(uhrada(), 1799.53);
}

// The 1 000 paid from the bank was paid in the closed year and carried over
// with the invoice: it counts as the invoice's paid amount counts it. The
// picker fills what is left, and the whole total typed over it is asked
// with all that is then paid.
TEST_F(UhradaFakturyTest, ThePaymentCarriedFromTheClosedYearCounts)
{
    // Only the flag of the old year changes. The next line confirms that the paid amount still
    // includes the entry, so the editor has to include it too.
    db.exec(QStringLiteral("UPDATE tbUctovDennik SET OldYear = 1 WHERE ID = 1"));
    ASSERT_DOUBLE_EQ(uhrada(), 1000);
    TFAddEditUctKniha d(nullptr);
    zaplatit(d);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("799.53"));

    opustit(d.Edit_Ciastka, QStringLiteral("1799.53"), d.Edit_Popis);
    // 1000 from the closed year and 1799.53 typed now make 2799.53.
    EXPECT_EQ(d.Label_NadmernaUhrada->text(),
              QStringLiteral("Nadmerná úhrada Suma dokladu: 1799.53 Uhradené: 2799.53!!"));
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::No);
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(otazky(), QStringList{QStringLiteral("FaV č. 2024030, Var. symbol 0002024030: Nadmerná úhrada Suma"
                                                   " dokladu: 1799.53 Uhradené: 2799.53!!\n"
                                                   "Uložiť záznam aj s nadmernou úhradou?")});
    EXPECT_DOUBLE_EQ(uhrada(), 1000);
}

// A second payment of 1 000 saved with the overpayment agreed to (2 000 of
// 1 799.53): opened again, a save that leaves what the invoice is paid as
// it is, or lowers it, asks nothing; one that raises it asks again.
TEST_F(UhradaFakturyTest, OnlyASaveThatRaisesWhatIsPaidAsks)
{
    // Each case starts from 2000 paid and opens the second payment of 1000. Changing the text
    // leaves 2000, 900 lowers it to 1900, and 1100 raises it to 2100, which is the one case that
    // asks.
    const struct {
        const char* name;
        const char* popis;
        const char* ciastka;
        const char* uhradene; // asked with this paid amount; empty: nothing asked
        double uhrada;
    } pripady[] = {
        {"the text", "Oprava", "1000", "", 2000},
        {"a lower amount, still overpaid", "Úhrada", "900", "", 1900},
        {"a higher amount", "Úhrada", "1100", "2100.00", 2100},
    };
    for (const auto& k : pripady) {
        SCOPED_TRACE(k.name);
        // Brings the journal back to the one seeded payment, so that the cases do not build on
        // each other.
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID <> 1"));
        zaznam({2, 21, 2, U221, U311, 0, 0, 51, kFaktura, 1000, 0});
        ASSERT_DOUBLE_EQ(uhrada(), 2000);
        TFAddEditUctKniha d(nullptr);
        d.editUctovnaKniha(QStringLiteral("2"), QStringLiteral("15.01.2024"), QStringLiteral("Úhrada"), QString(),
                           QString(), QString(), QStringLiteral("FaV"), QStringLiteral("0002024030"),
                           QStringLiteral("221"), QStringLiteral("000"), QStringLiteral("311"), QStringLiteral("000"),
                           QString(), QStringLiteral("1000"), QString(), QString(), 2, 21, 0, 0, 51, kFaktura,
                           QStringLiteral("TFUctKniha"));
        ukazat(d);
        // The text is left first and the amount last, so the final check of the amount sees the
        // values that will be saved.
        opustit(d.Edit_Popis, QString::fromUtf8(k.popis), d.Edit_Ciastka);
        opustit(d.Edit_Ciastka, QString::fromLatin1(k.ciastka), d.Edit_Popis);
        // The warning still says what the books will hold.
        EXPECT_FALSE(d.Label_NadmernaUhrada->isHidden());
        db.takeShown();
        // True when the string is not empty, as it tests the first character.
        const bool opytane = *k.uhradene;
        if (opytane)
            db.messages().service().pushAnswer(ui::Answer::Yes);
        EXPECT_TRUE(ulozit(d));
        EXPECT_EQ(otazky(), opytane ? QStringList{QStringLiteral("FaV č. 2024030, Var. symbol 0002024030: Nadmerná"
                                                                 " úhrada Suma dokladu: 1799.53 Uhradené: %1!!\n"
                                                                 "Uložiť záznam aj s nadmernou úhradou?")
                                                      .arg(QLatin1String(k.uhradene))}
                                    : QStringList());
        // Holds for both kinds of case: where a question is expected its answer has been used, and
        // where none is expected none was queued.
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        EXPECT_DOUBLE_EQ(uhrada(), k.uhrada);
        // A case that failed could leave its answer behind, and the next case would take it for
        // its own.
        db.messages().service().clearQueues();
    }
}

// Two users pay the same invoice: the second save sees the first one's payment.
TEST_F(UhradaFakturyTest, TwoUsersPayingOneInvoiceTheSecondIsAsked)
{
    TFAddEditUctKniha d(nullptr);
    zaplatit(d);
    // Fixes what this user saw before the other one paid, so the later question can only come from
    // a fresh look at the database.
    ASSERT_EQ(d.Edit_Ciastka->text(), QStringLiteral("799.53"));

    // Meanwhile another user pays the rest from his own copy of the program.
    {
        // A connection of its own to the same file, as a second running program would have. The
        // block closes it before the save below starts.
        db::Connection druhy;
        druhy.openExisting(db.conn().path());
        druhy.execute({QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis,"
                                      " Uct_UctOsn_FK, Pr_UctOsn_FK, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK,"
                                      " Ciastka, CezKniha, OldYear) VALUES (50, 22, 7, '2024-01-14', '14.01.2024',"
                                      " 'Úhrada', ?, ?, 0, 0, 51, ?, 799.53, 0, 0)"),
                       {int(U221), int(U311), kFaktura},
                       {}});
    }
    // The other payment settles the invoice, so the 799.53 still shown in the open editor is now
    // entirely too much.
    ASSERT_DOUBLE_EQ(uhrada(), 1799.53);

    db.messages().service().pushAnswer(ui::Answer::No);
    EXPECT_FALSE(ulozit(d));
    // 1799.53 already paid and 799.53 more make 2599.06.
    EXPECT_EQ(otazky(), QStringList{QStringLiteral("FaV č. 2024030, Var. symbol 0002024030: Nadmerná úhrada Suma"
                                                   " dokladu: 1799.53 Uhradené: 2599.06!!\n"
                                                   "Uložiť záznam aj s nadmernou úhradou?")});
    // The warning appears without any field having been changed, because the save brings the
    // figures up to date.
    EXPECT_FALSE(d.Label_NadmernaUhrada->isHidden());
    // Leaves out the seeded payment 1 and the other user's payment 50, so the count shows what
    // this editor wrote.
    EXPECT_EQ(zaznamy(QStringLiteral("ID NOT IN (1, 50)")).size(), 0);
    EXPECT_DOUBLE_EQ(uhrada(), 1799.53);
}

// The other user's payment is saved while this save waits for the write
// lock: the overpayment is judged inside the write, so it is asked.
TEST_F(UhradaFakturyTest, APaymentSavedWhileTheSaveWaitsForTheLockIsCounted)
{
    TFAddEditUctKniha d(nullptr);
    zaplatit(d);
    ASSERT_EQ(d.Edit_Ciastka->text(), QStringLiteral("799.53"));
    // Queued beforehand, because the question comes while ulozit is still running and the test has
    // no chance to step in.
    db.messages().service().pushAnswer(ui::Answer::No);
    {
        // The second user's insert is handed over as a function to run on its own connection. Its
        // payment of 799.53 settles the invoice while this editor's save is already under way.
        testsupport::SecondUser iny(db.conn(), [](db::Connection& c) {
            c.execute({QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis,"
                                      " Uct_UctOsn_FK, Pr_UctOsn_FK, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK,"
                                      " Ciastka, CezKniha, OldYear) VALUES (50, 22, 7, '2024-01-14', '14.01.2024',"
                                      " 'Úhrada', ?, ?, 0, 0, 51, ?, 799.53, 0, 0)"),
                       {int(U221), int(U311), kFaktura},
                       {}});
        });
        // Inside the block, so that the second user still exists when the save begins and has to
        // wait.
        EXPECT_FALSE(ulozit(d));
        // Confirms that the other payment was really stored; otherwise the overlap the test is
        // about would not have taken place.
        EXPECT_TRUE(iny.saved());
    }
    EXPECT_EQ(otazky(), QStringList{QStringLiteral("FaV č. 2024030, Var. symbol 0002024030: Nadmerná úhrada Suma"
                                                   " dokladu: 1799.53 Uhradené: 2599.06!!\n"
                                                   "Uložiť záznam aj s nadmernou úhradou?")});
    EXPECT_EQ(zaznamy(QStringLiteral("ID NOT IN (1, 50)")).size(), 0);
    EXPECT_DOUBLE_EQ(uhrada(), 1799.53);
}

// An issued credit note of -120.00 with -100.00 refunded: picked for a
// refund it fills the -20.00 still open; a refund beyond it is asked as an
// overpayment, and one within it is not.
TEST_F(UhradaFakturyTest, ACreditNoteIsOpenBelowZeroAndARefundBeyondItIsAsked)
{
    static constexpr int kDobropis = 40;
    // Book 53 with negative sums, as a credit note is stored. The picker must offer what is
    // missing to -120, not to +120.
    faktura(kDobropis, 53, QStringLiteral("2024040"), QStringLiteral("0002024040"), QStringLiteral("2024-01-05"),
            -120, -100);
    zaznam({2, 21, 2, U221, U311, 0, 0, 53, kDobropis, -100, 0});
    // Replaces the opener set in SetUp, so the same button now hands back the credit note.
    ui::FormOpeners::instance().set(vyberfaktury::kFormular, [](QWidget*, const QStringList&) {
        return ui::FormResult{{QString::fromLatin1(vyberfaktury::kVarSymb), QStringLiteral("0002024040")},
                              {QString::fromLatin1(vyberfaktury::kID), kDobropis},
                              {QString::fromLatin1(vyberfaktury::kSumSDph), -120.0},
                              {QString::fromLatin1(vyberfaktury::kSumBezDph), -100.0}};
    });
    const auto vratene = [this] {
        return db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {kDobropis}).toDouble();
    };
    // A refund booked with a minus on the credit side of 311 shows up as a negative paid amount.
    ASSERT_DOUBLE_EQ(vratene(), -100);

    TFAddEditUctKniha d(nullptr);
    d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("3"), QStringLiteral("15.01.2024"));
    ukazat(d);
    ucty(d, "221", "311");
    // The mark DoV belongs to book 53, as FaV belongs to 51.
    d.Edit_PrFaktKniha->setText(QStringLiteral("DoV"));
    d.BitBtn_VarSymbPrUct->click();
    EXPECT_EQ(d.getPr_FaktKnih_FKForm(), kDobropis);
    // -120 less the -100 refunded leaves -20, and the minus has to stay.
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("-20.00"));
    EXPECT_TRUE(d.Label_NadmernaUhrada->isHidden());

    // -100 and -50 make -150, which lies beyond the total although it is the smaller number. For a
    // credit note the comparison therefore has to run the other way round.
    opustit(d.Edit_Ciastka, QStringLiteral("-50"), d.Edit_Popis);
    const QString text = QStringLiteral("Nadmerná úhrada Suma dokladu: -120.00 Uhradené: -150.00!!");
    EXPECT_FALSE(d.Label_NadmernaUhrada->isHidden());
    EXPECT_EQ(d.Label_NadmernaUhrada->text(), text);
    db.takeShown();
    db.messages().service().pushAnswer(ui::Answer::No);
    EXPECT_FALSE(ulozit(d));
    EXPECT_EQ(otazky(), QStringList{QStringLiteral("DoV č. 2024040, Var. symbol 0002024040: ") + text
                                    + QStringLiteral("\nUložiť záznam aj s nadmernou úhradou?")});
    EXPECT_DOUBLE_EQ(vratene(), -100);

    // What is open is refunded without a question.
    opustit(d.Edit_Ciastka, QStringLiteral("-20"), d.Edit_Popis);
    EXPECT_TRUE(d.Label_NadmernaUhrada->isHidden());
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(otazky().isEmpty());
    // -100 and -20 reach the total of -120 exactly, and that is no overpayment.
    EXPECT_DOUBLE_EQ(vratene(), -120);
}

// An overpayment agreed to is not asked again for the same figure when the
// save fails afterwards; a credit note refunded further below its total
// than agreed is asked again.
TEST_F(UhradaFakturyTest, ACreditNoteRefundedFurtherThanTheAgreedOverpaymentIsAskedAgain)
{
    static constexpr int kDobropis = 40;
    faktura(kDobropis, 53, QStringLiteral("2024040"), QStringLiteral("0002024040"), QStringLiteral("2024-01-05"),
            -120, -100);
    ui::FormOpeners::instance().set(vyberfaktury::kFormular, [](QWidget*, const QStringList&) {
        return ui::FormResult{{QString::fromLatin1(vyberfaktury::kVarSymb), QStringLiteral("0002024040")},
                              {QString::fromLatin1(vyberfaktury::kID), kDobropis},
                              {QString::fromLatin1(vyberfaktury::kSumSDph), -120.0},
                              {QString::fromLatin1(vyberfaktury::kSumBezDph), -100.0}};
    });
    // Builds the expected question around the one figure that differs between the cases, the
    // amount refunded after the save.
    const auto otazka = [](const char* uhradene) {
        return QStringLiteral("DoV č. 2024040, Var. symbol 0002024040: Nadmerná úhrada Suma dokladu: -120.00"
                              " Uhradené: %1!!\n"
                              "Uložiť záznam aj s nadmernou úhradou?")
            .arg(QLatin1String(uhradene));
    };
    // -100 is stored and -50 is agreed to first, so consent covers -150.00. A second attempt of
    // -50 or -40 stays within it; -60 comes to -160.00, goes further and has to be asked again.
    const struct {
        const char* name;
        const char* druha;      // the amount of the second save
        const char* uhradene;   // what it comes to with the stored refund
        bool opytane;
    } pripady[] = {
        {"the figure agreed", "-50", "-150.00", false},
        {"less far", "-40", "-140.00", false},
        {"further", "-60", "-160.00", true},
    };
    for (const auto& k : pripady) {
        SCOPED_TRACE(k.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID <> 1"));
        zaznam({2, 21, 2, U221, U311, 0, 0, 53, kDobropis, -100, 0});
        // A new editor for each case, which has to ask about -150.00 afresh in its first save; the
        // consent given in the case before does not reach it.
        TFAddEditUctKniha d(nullptr);
        d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("3"), QStringLiteral("15.01.2024"));
        ukazat(d);
        ucty(d, "221", "311");
        d.Edit_PrFaktKniha->setText(QStringLiteral("DoV"));
        d.BitBtn_VarSymbPrUct->click();
        ASSERT_EQ(d.getPr_FaktKnih_FKForm(), kDobropis);

        // Agreed, but the write fails: the editor stays open.
        opustit(d.Edit_Ciastka, QStringLiteral("-50"), d.Edit_Popis);
        // A temporary trigger belongs to this connection and lies in SQLite's temp schema,
        // although it watches the table in main. That is why it is dropped as temp.zlyhanie.
        db.exec(QStringLiteral("CREATE TEMP TRIGGER zlyhanie BEFORE INSERT ON main.tbUctovDennik"
                               " BEGIN SELECT RAISE(ABORT, 'zapis odmietnuty'); END"));
        db.takeShown();
        db.messages().service().pushAnswer(ui::Answer::Yes);
        EXPECT_FALSE(ulozit(d));
        // The question has been answered with Yes, and the save fails only afterwards, so this
        // consent is what the second attempt can rely on.
        EXPECT_EQ(otazky(), QStringList{otazka("-150.00")});
        db.exec(QStringLiteral("DROP TRIGGER temp.zlyhanie"));

        opustit(d.Edit_Ciastka, QString::fromLatin1(k.druha), d.Edit_Popis);
        db.takeShown();
        if (k.opytane)
            db.messages().service().pushAnswer(ui::Answer::Yes);
        EXPECT_TRUE(ulozit(d));
        EXPECT_EQ(otazky(), k.opytane ? QStringList{otazka(k.uhradene)} : QStringList());
        EXPECT_EQ(db.messages().service().pendingAnswers(), 0);
        // The figure of the question serves as the expected result as well: an amount of -40 has
        // to end at -140.
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {kDobropis}).toDouble(),
                         QString::fromLatin1(k.uhradene).toDouble());
        db.messages().service().clearQueues();
    }
}

// A credit note refunded on the side where its own posting names it (an
// issued one debited 311 against the bank, a received one credited 321)
// is a refund, as the same money booked with a minus on its paying side:
// both are saved and pay it alike. Against another account (602) the
// entry posts it, in the bank's journal as in its book's; an offset
// against a document of its kind pays it.
TEST_F(UhradaFakturyTest, ACreditNoteRefundedOnEitherSideIsPaidAndAgainstRevenueIsPosted)
{
    // One credit note of each direction: an issued one belongs with 311 and book 53, a received
    // one with 321 and book 52.
    static constexpr int kVydany = 40;
    static constexpr int kPrijaty = 41;
    faktura(kVydany, 53, QStringLiteral("2024040"), QStringLiteral("0002024040"), QStringLiteral("2024-01-05"), -120,
            -100);
    faktura(kPrijaty, 52, QStringLiteral("41"), QStringLiteral("41"), QStringLiteral("2024-01-05"), -120, -100);
    // One side of an entry, so that a case can be written as debit and credit without repeating
    // five values by position.
    struct Strana {
        const char* su;
        const char* znak;
        const char* varSymb;
        int kniha, doklad;
    };
    const Strana banka{"221", "", "", 0, 0};
    const Strana trzby{"602", "", "", 0, 0};
    // A refund of 120 on the side where the note itself is posted, and -120 on the side where it
    // is paid, must both end with -120 paid and nothing posted. Against 602 the entry of -100 is a
    // posting instead: nothing is paid and the postings hold -100. The column doklad says which of
    // the two documents of an offset is looked at.
    const struct {
        const char* name;
        Strana md, d;
        const char* ciastka;
        int doklad;        // the credit note whose paid amount is read
        double uhradene;   // its paid amount afterwards
        double zauctovane; // what its postings hold afterwards
    } pripady[] = {
        {"issued, refunded on its posting side", {"311", "DoV", "0002024040", 53, kVydany}, banka, "120", kVydany,
         -120, 0},
        {"received, refunded on its posting side", banka, {"321", "DoP", "41", 52, kPrijaty}, "120", kPrijaty, -120,
         0},
        {"issued, refunded on its paying side", banka, {"311", "DoV", "0002024040", 53, kVydany}, "-120", kVydany,
         -120, 0},
        {"received, refunded on its paying side", {"321", "DoP", "41", 52, kPrijaty}, banka, "-120", kPrijaty, -120,
         0},
        {"issued, an offset against an invoice", {"311", "DoV", "0002024040", 53, kVydany},
         {"311", "FaV", "0002024030", 51, kFaktura}, "120", kVydany, -120, 0},
        {"issued, posted against revenue in the bank's journal", {"311", "DoV", "0002024040", 53, kVydany}, trzby,
         "-100", kVydany, 0, -100},
    };
    for (const auto& k : pripady) {
        SCOPED_TRACE(k.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID <> 1"));
        TFAddEditUctKniha d(nullptr);
        // Opened with both sides and their links at once, so the outcome depends on the save and
        // not on the way the fields were filled.
        d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("15.01.2024"), QStringLiteral("Vrátenie"), QString(),
                           QString::fromLatin1(k.md.znak), QString::fromLatin1(k.md.varSymb),
                           QString::fromLatin1(k.d.znak), QString::fromLatin1(k.d.varSymb),
                           QString::fromLatin1(k.md.su), QStringLiteral("000"), QString::fromLatin1(k.d.su),
                           QStringLiteral("000"), QString(), QString::fromLatin1(k.ciastka), QString(), QString(), -1,
                           21, k.md.kniha, k.md.doklad, k.d.kniha, k.d.doklad, QStringLiteral("TFUctKniha"));
        ukazat(d);
        db.takeShown();
        db.messages().service().pushAnswer(ui::Answer::Yes); // an overpayment of the offset
        const bool ulozene = ulozit(d);
        const QStringList shown = db.takeShown();
        // The answer queued above is needed only if a question comes. Cleared here, it cannot be
        // taken for an answer in the next case.
        db.messages().service().clearQueues();
        EXPECT_TRUE(ulozene) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.filter(QStringLiteral("ErrorBox: ")).isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zaznamy(QStringLiteral("ID <> 1")).size(), 1);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {k.doklad}).toDouble(),
                         k.uhradene);
        const auto zauctovanie =
            uctkniha::zauctovanieDokladov(db.conn(), k.md.kniha, k.md.doklad, k.d.kniha, k.d.doklad);
        // Stays 0 when the credit note is not in the result, which is how a document without
        // postings may be reported.
        double zauctovane = 0;
        // Both sides of the entry are asked about, so the result may also hold the other document;
        // the ID picks the right one.
        for (const uctkniha::Zauctovanie& z : zauctovanie)
            if (z.dokladId == k.doklad)
                zauctovane = z.zauctovane;
        EXPECT_DOUBLE_EQ(zauctovane, k.zauctovane);
    }
}

// A credit note refunded in cash: 211 names a cash document, so the entry is
// made in the cash desk's journal; a bank journal has no cash document and
// refuses 211 (063).
TEST_F(UhradaFakturyTest, ACreditNoteRefundedInCashIsBookedInTheCashDesksJournal)
{
    static constexpr int kVydany = 40;
    faktura(kVydany, 53, QStringLiteral("2024040"), QStringLiteral("0002024040"), QStringLiteral("2024-01-05"), -120,
            -100);
    // The same entry in two journals: desk 31 finds its cash document 5 and refunds -50, while the
    // bank journal 21 refuses 211 with 063 and leaves the paid amount at 0.
    const struct {
        int dennik;
        const char* kod; // "" saved
        double uhradene;
    } pripady[] = {{31, "", -50}, {21, "063", 0}};
    for (const auto& k : pripady) {
        SCOPED_TRACE(k.dennik);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik WHERE ID <> 1"));
        TFAddEditUctKniha d(nullptr);
        // The cash side carries just the symbol 5, with neither a book nor a document ID. The
        // journal has to supply the desk, and the save then looks the document up.
        d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("15.01.2024"), QStringLiteral("Vrátenie"), QString(),
                           QString(), QStringLiteral("5"), QStringLiteral("DoV"), QStringLiteral("0002024040"),
                           QStringLiteral("211"), QStringLiteral("000"), QStringLiteral("311"), QStringLiteral("000"),
                           QString(), QStringLiteral("-50"), QString(), QString(), -1, k.dennik, 0, 0, 53, kVydany,
                           QStringLiteral("TFUctKniha"));
        ukazat(d);
        db.takeShown();
        const bool ulozene = ulozit(d);
        const QString kod = QString::fromLatin1(k.kod);
        EXPECT_EQ(kody(), kod.isEmpty() ? QStringList() : QStringList{kod});
        EXPECT_EQ(ulozene, kod.isEmpty());
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {kVydany}).toDouble(),
                         k.uhradene);
    }
}

// ---- the close protocol ----------------------------------------------------------------------

TEST_F(AddEditUctKnihaTest, ANewEntryAsksBeforeClosingAndNoLeavesItUnsaved)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    // A new entry counts as unsaved from the start, so closing it asks even before a field has
    // been filled.
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    d.Edit_Popis->setText(QStringLiteral("Rozpísané"));

    // Abort: the editor stays with its values.
    db.messages().service().pushAnswer(ui::Answer::Abort);
    bool closed = false;
    // The finished signal comes when the dialog really ends, so the variable shows whether the
    // click closed it or was called off by the answer.
    QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
    d.BitBtn_Cancel->click();
    EXPECT_FALSE(closed);
    EXPECT_EQ(d.Edit_Popis->text(), QStringLiteral("Rozpísané"));
    // The decision is still open after an abort, so the flag must not yet say that the entry was
    // given up.
    EXPECT_FALSE(TFAddEditUctKniha::getNeulozit());
    const QStringList asked = db.takeShown();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("question: ") + ui::formTexts().confirmationText(10) + QStringLiteral("?"));

    db.messages().service().pushAnswer(ui::Answer::No);
    d.BitBtn_Cancel->click();
    EXPECT_TRUE(closed);
    // No closes the editor and tells the caller, through the static flag, that nothing was stored.
    EXPECT_TRUE(TFAddEditUctKniha::getNeulozit());
    EXPECT_TRUE(zaznamy().isEmpty());

    // The next editor starts without it.
    TFAddEditUctKniha next(nullptr);
    // The flag is static and survives the first editor, so the constructor has to clear it; the
    // caller would otherwise read the old answer.
    EXPECT_FALSE(TFAddEditUctKniha::getNeulozit());
}

TEST_F(AddEditUctKnihaTest, AnUnchangedEntryClosesWithoutAQuestion)
{
    zaznam({5, 21, 3, U518, U221, 0, 0, 0, 0, 40, 0});
    TFAddEditUctKniha d(nullptr);
    // The values are those of the stored entry and nothing is changed, so closing has nothing to
    // ask about.
    d.editUctovnaKniha(QStringLiteral("3"), QStringLiteral("10.01.2024"), QStringLiteral("Uložený"), QString(),
                       QString(), QString(), QString(), QString(), QStringLiteral("518"), QStringLiteral("000"),
                       QStringLiteral("221"), QStringLiteral("000"), QString(), QStringLiteral("40"),
                       QString::number(U518), QString::number(U221), 5, 21, 0, 0, 0, 0, QStringLiteral("TFUctKniha"));
    bool closed = false;
    QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
    d.BitBtn_Cancel->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(db.takeShown().isEmpty());
    // Closing without a change is not the same as giving an entry up, so the flag stays false
    // although no save took place.
    EXPECT_FALSE(TFAddEditUctKniha::getNeulozit());
}

// ---- typing filters ------------------------------------------------------------------------------

TEST_F(AddEditUctKnihaTest, TheEditsTakeOnlyWhatTheirFieldsCanHold)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    // The rows build on each other: each one types at the end of what the same edit already holds.
    // "fa" stays "fa" after a refused X, and "12.5" stays after a refused x. A comma becomes a
    // point, so 5,1 typed after the 1 in the date gives 15.1, and the fourth digit of an account
    // is not taken.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* result;
    } cases[] = {
        {d.Edit_FaktKniha, "fa", "fa"},   {d.Edit_FaktKniha, "X", "fa"},    {d.Edit_PrFaktKniha, "X", ""},
        {d.Edit_PrFaktKniha, "DoV", "DoV"}, {d.Edit_PrFaktKniha, "V", "DoV"}, {d.Edit_Cislo, "12a", "12"},
        {d.Edit_Datum, "5,1", "15.1"},    {d.Edit_SU, "3111", "311"},         {d.Edit_Ciastka, "12,5", "12.5"},
        {d.Edit_Ciastka, "x", "12.5"},
    };
    // novy has filled in a number and a date. The number is emptied and the date cut to one digit,
    // so the results in the table start from known text.
    d.Edit_Cislo->clear();
    d.Edit_Datum->setText(QStringLiteral("1"));
    for (const auto& c : cases) {
        c.edit->end(false);
        // Inserted one character at a time, as from the keyboard, so that a character which does
        // not fit is refused alone and the ones before it stay.
        for (QChar ch : QString::fromLatin1(c.typed))
            c.edit->insert(QString(ch));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.result)) << c.edit->objectName().toStdString() << " " << c.typed;
    }
    // A paste obeys the same rules.
    d.Edit_FaktKniha->clear();
    QApplication::clipboard()->setText(QStringLiteral("X1"));
    d.Edit_FaktKniha->paste();
    EXPECT_EQ(d.Edit_FaktKniha->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("fAp"));
    d.Edit_FaktKniha->paste();
    // Lower and upper case are both accepted and kept while typing; the mark gets its proper
    // spelling only when the field is left.
    EXPECT_EQ(d.Edit_FaktKniha->text(), QStringLiteral("fAp"));
}

// ---- focus, exit checks and keys -------------------------------------------------------------------

TEST_F(AddEditUctKnihaTest, TheFirstEscSkipsOneExitCheck)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ukazat(d);
    d.Edit_Cislo->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // An empty number would be refused by the check on leaving, so the Esc below has something to
    // skip.
    d.Edit_Cislo->clear();
    testsupport::pressKey(d.Edit_Cislo, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Esc does not leave the focus in the field but parks it on the panel. The state stays Normal
    // and the form stays open, so this first Esc neither judges nor closes.
    EXPECT_TRUE(d.Panel_Main->hasFocus());
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(d.Edit_Cislo->state(), State::Normal);
    EXPECT_TRUE(d.isVisible());

    // The next time the number is left, it is checked.
    opustit(d.Edit_Cislo, QStringLiteral("0"), d.Edit_Popis);
    // The skip held for one exit only. Leaving with 0 is now refused, the focus comes back to the
    // number and the field is marked as failed.
    EXPECT_EQ(kody(), QStringList{"001"});
    EXPECT_EQ(fokus(), QStringLiteral("Edit_Cislo"));
    EXPECT_EQ(d.Edit_Cislo->state(), State::Failed);
}

// One move of the focus out of an edit, with the box, the focus and the debit account expected
// afterwards. The account is checked in every case, since an exit can pad it or fill it in.
struct Odchod {
    const char* name;
    const char* from;
    const char* text;
    const char* to;
    const char* kod;   // "" no box
    const char* fokus; // the focus afterwards
    const char* su;    // Edit_SU afterwards
    const char* au;    // Edit_AU afterwards
    bool klavesnica = false; // left by Tab instead of a click
};

void PrintTo(const Odchod& c, std::ostream* os) { *os << c.name; }

class AddEditUctKnihaExitTest : public AddEditUctKnihaTest, public ::testing::WithParamInterface<Odchod> {};

TEST_P(AddEditUctKnihaExitTest, DependsOnWhereTheFocusGoes)
{
    const Odchod& c = GetParam();
    TFAddEditUctKniha d(nullptr);
    novy(d);
    // Gives the exits from the analytic account a synthetic one to belong to. The cases that leave
    // Edit_SU itself overwrite it with their own text.
    d.Edit_SU->setText(QStringLiteral("518"));
    ukazat(d);
    // The source has to be an edit, as text is typed into it, while the target may be any widget,
    // because several cases go to a button.
    auto* from = d.findChild<QLineEdit*>(QLatin1String(c.from));
    auto* to = d.findChild<QWidget*>(QLatin1String(c.to));
    if (c.klavesnica)
        opustitKlavesnicou(from, QString::fromLatin1(c.text), to);
    else
        opustit(from, QString::fromLatin1(c.text), to);
    const QString kod = QString::fromLatin1(c.kod);
    EXPECT_EQ(kody(), kod.isEmpty() ? QStringList() : QStringList{kod});
    // The target and the final focus often differ: a refused value pulls the focus back, a missing
    // account sends it to its picker, and the keyboard moves on to the book.
    EXPECT_EQ(fokus(), QLatin1String(c.fokus));
    EXPECT_EQ(d.Edit_SU->text(), QLatin1String(c.su));
    EXPECT_EQ(d.Edit_AU->text(), QLatin1String(c.au));
}

// An analytic 7 shows whether a check ran: it is padded to 007 when the account is looked up and
// stays 7 on the way to the document picker. The same empty analytic account ends in two places,
// Edit_FaktKniha when left by keyboard and the clicked field when left by mouse.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddEditUctKnihaExitTest,
    ::testing::Values(
        Odchod{"SyntheticPadded", "Edit_SU", "7", "Edit_AU", "", "Edit_AU", "007", ""},
        Odchod{"EmptySyntheticTowardsAnalytic", "Edit_SU", "", "Edit_AU", "", "Edit_AU", "", ""},
        // An empty field is judged when the entry is saved.
        Odchod{"EmptySyntheticElsewhere", "Edit_SU", "", "Edit_Popis", "", "Edit_Popis", "", ""},
        Odchod{"MalformedSyntheticElsewhere", "Edit_SU", "0", "Edit_Popis", "001", "Edit_SU", "0", ""},
        Odchod{"EmptyAnalyticIsZeroesAndTabMovesToTheBook", "Edit_AU", "", "Edit_Popis", "", "Edit_FaktKniha", "518",
               "000", true},
        // A click goes where it was made.
        Odchod{"TypedSyntheticClickedToTheOtherSide", "Edit_SU", "518", "Edit_SUPrt", "", "Edit_SUPrt", "518", ""},
        Odchod{"TypedSyntheticClickedToItsAnalytic", "Edit_SU", "52", "Edit_AU", "", "Edit_AU", "052", ""},
        Odchod{"EmptyAnalyticIsZeroesAndTheClickedFieldKeepsTheFocus", "Edit_AU", "", "Edit_SUPrt", "", "Edit_SUPrt",
               "518", "000"},
        Odchod{"MissingAccountSendsToThePicker", "Edit_AU", "7", "Edit_Popis", "025", "BitBtn1", "518", "007"},
        // One box for one click, however many checks look at the account.
        Odchod{"MissingAccountClickedToTheOtherSideSaysItOnce", "Edit_AU", "7", "Edit_SUPrt", "025", "BitBtn1", "518",
               "007"},
        Odchod{"TowardsTheDocumentPickerNothingIsChecked", "Edit_AU", "7", "BitBtn_VarSymbUct", "",
               "BitBtn_VarSymbUct", "518", "7"},
        Odchod{"TowardsKoniecNothingIsChecked", "Edit_Cislo", "", "BitBtn_Cancel", "", "BitBtn_Cancel", "518", ""},
        Odchod{"DateCompleted", "Edit_Datum", "3", "Edit_Popis", "", "Edit_Popis", "518", ""},
        Odchod{"DateOutsideTheMonth", "Edit_Datum", "3.2", "Edit_Popis", "028", "Edit_Datum", "518", ""}),
    [](const ::testing::TestParamInfo<Odchod>& info) { return std::string(info.param.name); });

// Leaving the account picker for another field checks the side's account.
// "Uložiť" clicked right after typing an analytic account ("An."), with the
// mouse held as a hand holds it: the account's check runs between the press
// and the release and moves on to the book; the click still saves, or its
// one error box says why not. Either side, the click quick or held.
TEST_F(AddEditUctKnihaTest, OneClickOnUlozitRightAfterTheAnalyticAccountSavesOrSaysWhyNot)
{
    const struct {
        const char* pole;
        const char* au;
        bool held;
        const char* kod; // "" saved
    } cases[] = {
        {"Edit_AU", "000", true, ""},    {"Edit_AUPrt", "000", true, ""}, {"Edit_AUPrt", "000", false, ""},
        {"Edit_AUPrt", "7", true, "025"}, {"Edit_AU", "7", false, "025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pole << " " << c.au << (c.held ? " held" : " quick"));
        // Each case counts the entries, so the one saved by the case before has to go.
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        TFAddEditUctKniha d(nullptr);
        novy(d);
        ukazat(d);
        d.Edit_Popis->setText(QStringLiteral("Nákup"));
        ucty(d, "518", "221");
        d.Edit_Ciastka->setText(QStringLiteral("12.50"));
        auto* an = d.findChild<QLineEdit*>(QLatin1String(c.pole));
        // A line edit selects its text when it gets the focus by Tab, so the keys below replace
        // whatever ucty has left in it.
        an->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(an, QString::fromLatin1(c.au));
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        // The two branches differ in what happens between press and release. clickHeld leaves time
        // for the exit check and its queued move of the focus, while QTest::mouseClick sends both
        // events one right after the other.
        if (c.held) {
            testsupport::clickHeld(d.BitBtn_Ulozit);
        } else {
            QTest::mouseClick(d.BitBtn_Ulozit, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        const QString kod = QString::fromLatin1(c.kod);
        // Exactly one box or none. A second box would mean that the exit check and the save each
        // reported the same missing account.
        EXPECT_EQ(kody(), kod.isEmpty() ? QStringList() : QStringList{kod});
        EXPECT_EQ(closed, kod.isEmpty());
        EXPECT_EQ(zaznamy().size(), kod.isEmpty() ? 1 : 0);
    }
}

TEST_F(AddEditUctKnihaTest, LeavingTheAccountPickerChecksTheAccount)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ukazat(d);
    d.Edit_SU->setText(QStringLiteral("518"));
    d.Edit_AU->setText(QStringLiteral("000"));
    // BitBtn1 is the picker of the debit account. Leaving it counts as leaving the account, so the
    // account is looked up as it would be from the edit.
    d.BitBtn1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    d.Edit_Ciastka->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    // The focus was sent to the amount but ends at the book: by keyboard the editor leads on to
    // the next field of the same side.
    EXPECT_EQ(fokus(), QStringLiteral("Edit_FaktKniha"));
    EXPECT_EQ(d.getUct_UctOsnFK(), int(U518));

    // A click into the other side is checked the same way and keeps its place.
    d.BitBtn1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The same exit with the reason of a click, which must not be redirected.
    d.Edit_SUPrt->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(fokus(), QStringLiteral("Edit_SUPrt"));

    // Not in the chart: back to the picker, both edits red.
    d.Edit_AU->setText(QStringLiteral("999"));
    d.BitBtn1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    d.Edit_Popis->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // 518/999 is not in the chart. Although the field was clicked, the focus returns to the
    // picker, since an account has to be found first.
    EXPECT_EQ(kody(), QStringList{"025"});
    EXPECT_EQ(fokus(), QStringLiteral("BitBtn1"));
    EXPECT_EQ(d.Edit_SU->state(), State::Failed);
    EXPECT_EQ(d.Edit_AU->state(), State::Failed);

    // Esc takes the red off that side and parks the focus.
    testsupport::pressKey(d.BitBtn1, Qt::Key_Escape);
    EXPECT_TRUE(d.Panel_Main->hasFocus());
    // Esc clears the marking of both edits, because the refusal was about the pair and not about
    // one of them.
    EXPECT_EQ(d.Edit_SU->state(), State::Normal);
    EXPECT_EQ(d.Edit_AU->state(), State::Normal);

}

// Enter in an empty symbol of a cash side opens the cash documents of the desk.
TEST_F(AddEditUctKnihaTest, EnterInAnEmptyCashSymbolPicksACashDocument)
{
    TFAddEditUctKniha d(nullptr);
    novy(d, 31);
    ukazat(d);
    // Leaving the synthetic account 211 in the journal of desk 31 fills in the mark P01 and sets
    // the book to 31, so the user need not name the desk.
    opustit(d.Edit_SU, QStringLiteral("211"), d.Edit_AU);
    EXPECT_EQ(d.Edit_FaktKniha->text(), QStringLiteral("P01"));
    EXPECT_EQ(d.getFaktKnih(), 31);
    opustitKlavesnicou(d.Edit_AU, QString(), d.Edit_Popis);
    EXPECT_EQ(fokus(), QStringLiteral("Edit_FaktKniha"));
    d.Edit_VarSymb->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QStringList log;
    // Set up before the key is pressed, because the press returns only after the dialog has been
    // answered and closed.
    testsupport::answerDialog({}, QStringLiteral("Button_Vybrat"), &log);
    testsupport::pressKey(d.Edit_VarSymb, Qt::Key_Return);
    EXPECT_EQ(log, QStringList{"FVybratZPokladne"});
    // The pick brings the number, the link and the amount of the document together, and the focus
    // returns to the field where Enter was pressed.
    EXPECT_EQ(d.Edit_VarSymb->text(), QStringLiteral("0000000005"));
    EXPECT_EQ(d.getFaktKnih_FKForm(), int(P31));
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("50.00"));
    EXPECT_EQ(fokus(), QStringLiteral("Edit_VarSymb"));
    EXPECT_TRUE(kody().isEmpty());
}

// The invoice picker of the invoice module is opened by name; a credit note
// keeps its sign.
TEST_F(AddEditUctKnihaTest, APickedCreditNoteKeepsItsNegativeAmount)
{
    // A received credit note with nothing refunded yet: all of it is open.
    faktura(14, 52, QStringLiteral("7"), QStringLiteral("999"), QStringLiteral("2024-01-10"), -120, -100);
    QStringList args;
    // Stores the arguments it is opened with, so the test can check what the editor asks of the
    // invoice module. It refers to the local list above and so must not be called once the test is
    // over.
    ui::FormOpeners::instance().set(vyberfaktury::kFormular, [&args](QWidget*, const QStringList& a) {
        args = a;
        return ui::FormResult{{QString::fromLatin1(vyberfaktury::kVarSymb), QStringLiteral("999")},
                              {QString::fromLatin1(vyberfaktury::kID), 14},
                              {QString::fromLatin1(vyberfaktury::kSumSDph), -120.0},
                              {QString::fromLatin1(vyberfaktury::kSumBezDph), -100.0}};
    });
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ukazat(d);
    d.Edit_SU->setText(QStringLiteral("321"));
    d.Edit_AU->setText(QStringLiteral("000"));
    d.Edit_FaktKniha->setText(QStringLiteral("DoP"));
    d.BitBtn_VarSymbUct->click();
    // The picker is asked for book 52, which the mark DoP stands for, with a filter that leaves
    // out advance invoices.
    EXPECT_EQ(args, (QStringList{"52", "0", "( Zalohova = False)"}));
    EXPECT_EQ(d.Edit_VarSymb->text(), QStringLiteral("999"));
    EXPECT_EQ(d.getFaktKnih_FKForm(), 14);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("-120.00"));
    // Leaving the amount formats it again, and the minus must survive that too.
    opustit(d.Edit_Ciastka, d.Edit_Ciastka->text(), d.Edit_Popis);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("-120.00"));

    // Without the invoice module nothing opens.
    ui::FormOpeners::instance().remove(vyberfaktury::kFormular);
    // The symbol is emptied first, so that a click that does nothing can be told from one that
    // fills in the old value.
    d.Edit_VarSymb->clear();
    d.BitBtn_VarSymbUct->click();
    EXPECT_EQ(d.Edit_VarSymb->text(), QString());
    EXPECT_TRUE(d.BitBtn_VarSymbUct->isEnabled());
}

// ---- pre-set postings and the type-ahead list -------------------------------------------------------

class AddEditUctKnihaTypTest : public AddEditUctKnihaTest {
protected:
    // Adds the preset types and opens a new entry with the focus already in the type, which is
    // where these tests begin.
    void SetUp() override
    {
        AddEditUctKnihaTest::SetUp();
        // Types in mixed case and out of order, so that the list's search and sorting can be seen:
        // "a" has to find A1, ab and AC, whose IDs are 5, 2 and 4. md and dal are the debit and
        // the credit account.
        const struct {
            int id;
            const char* typ;
            int md, dal;
        } typy[] = {{1, "NS", U518, U321}, {2, "ab", U518, U221}, {3, "B2", U311, U602}, {4, "AC", U211, U602},
                    {5, "A1", U518, U602}};
        for (const auto& t : typy)
            db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                                   " VALUES (?, ?, ?, ?, ?)"),
                    {t.id, QString::fromLatin1(t.typ), QStringLiteral("Popis ") + QString::fromLatin1(t.typ), t.md,
                     t.dal});
        novy(d);
        ukazat(d);
        d.Edit_PredkTyp->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        db.takeShown();
    }
    QStringList zoznam() const
    {
        QStringList out;
        const QAbstractItemModel* m = d.DBLookupListBox_Typ->model();
        // No model yet means an empty list and not a crash, as the list gets its data only once
        // something has been typed.
        for (int r = 0; m && r < m->rowCount(); ++r)
            out << m->index(r, d.DBLookupListBox_Typ->modelColumn()).data().toString();
        return out;
    }
    // A member is built before SetUp runs, so the editor is created before the chart and the
    // presets exist, and it is destroyed after TearDown. Whatever it needs from them it has to
    // read later.
    TFAddEditUctKniha d{nullptr};
};

TEST_F(AddEditUctKnihaTypTest, TypingShowsTheTypesThatBeginWithTheTextAndEscHidesThem)
{
    // insert counts as editing by the user, while setText does not send textEdited; the list opens
    // upon typing, so insert is needed here.
    d.Edit_PredkTyp->insert(QStringLiteral("a"));
    ASSERT_TRUE(d.DBLookupListBox_Typ->isVisible());
    EXPECT_EQ(zoznam(), (QStringList{"A1", "ab", "AC"}));
    // Directly under its edit.
    const QPoint pod = d.Edit_PredkTyp->mapTo(&d, QPoint(0, d.Edit_PredkTyp->height()));
    // Both positions are in the coordinates of the form, so the list must start at the lower left
    // corner of the edit.
    EXPECT_EQ(d.DBLookupListBox_Typ->geometry().topLeft(), pod);
    EXPECT_TRUE(CGlobalVar::instance().getPredkontacieListSourceCreated());

    d.Edit_PredkTyp->insert(QStringLiteral("b"));
    EXPECT_EQ(zoznam(), QStringList{"ab"});
    // No type begins with "abx", and a list with nothing to offer is hidden instead of being shown
    // empty.
    d.Edit_PredkTyp->insert(QStringLiteral("x"));
    EXPECT_FALSE(d.DBLookupListBox_Typ->isVisible());

    d.Edit_PredkTyp->clear();
    d.Edit_PredkTyp->insert(QStringLiteral("A"));
    ASSERT_TRUE(d.DBLookupListBox_Typ->isVisible());
    testsupport::pressKey(d.Edit_PredkTyp, Qt::Key_Escape);
    EXPECT_FALSE(d.DBLookupListBox_Typ->isVisible());
    // Esc with the list open empties the type as well, and keeps the focus in the field instead of
    // parking it on the panel.
    EXPECT_EQ(d.Edit_PredkTyp->text(), QString());
    EXPECT_TRUE(d.Edit_PredkTyp->hasFocus());
    EXPECT_TRUE(kody().isEmpty());

    // Closing drops the list's table.
    db.messages().service().pushAnswer(ui::Answer::No);
    // Opens the list once more, so that there is a temporary table for the closing to remove.
    d.Edit_PredkTyp->insert(QStringLiteral("N"));
    d.BitBtn_Cancel->click();
    // Both are checked, the flag and the table itself: a flag left set would make the next editor
    // count on a table that is gone.
    EXPECT_FALSE(CGlobalVar::instance().getPredkontacieListSourceCreated());
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(
        CGlobalVar::instance().getTempPredkontacieListSourceAdsTableName()));
}

TEST_F(AddEditUctKnihaTypTest, AnItemChosenFromTheListFillsTheTypeAndItsAccounts)
{
    d.Edit_PredkTyp->insert(QStringLiteral("a"));
    testsupport::pressKey(d.Edit_PredkTyp, Qt::Key_Down);
    EXPECT_TRUE(d.DBLookupListBox_Typ->hasFocus());
    // The rows are A1, ab and AC, so row 1 is "ab".
    d.DBLookupListBox_Typ->setCurrentIndex(
        d.DBLookupListBox_Typ->model()->index(1, d.DBLookupListBox_Typ->modelColumn()));
    testsupport::pressKey(d.DBLookupListBox_Typ, Qt::Key_Return);
    EXPECT_EQ(d.Edit_PredkTyp->text(), QStringLiteral("ab"));
    EXPECT_TRUE(d.Edit_PredkTyp->hasFocus());
    EXPECT_FALSE(d.DBLookupListBox_Typ->isVisible());

    // Choosing from the list only fills in the type. The accounts arrive when the field is left:
    // "ab" stands for 518 against 221.
    opustit(d.Edit_PredkTyp, QStringLiteral("ab"), d.Edit_Popis);
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("518"));
    EXPECT_EQ(d.Edit_SUPrt->text(), QStringLiteral("221"));
    EXPECT_EQ(d.Edit_PredkPopis->text(), QStringLiteral("Popis ab"));
    // The accounts come from the type now, so both of their groups are closed to typing.
    EXPECT_FALSE(d.GroupBox2->isEnabled());
    EXPECT_FALSE(d.GroupBox4->isEnabled());

    // An unknown type is refused.
    opustit(d.Edit_PredkTyp, QStringLiteral("ZZ"), d.Edit_Popis);
    EXPECT_EQ(kody(), QStringList{"040"});
    EXPECT_EQ(fokus(), QStringLiteral("Edit_PredkTyp"));
}

TEST_F(AddEditUctKnihaTypTest, APickedPresetDisablesTheAccountsAndEmptyingTheTypeEnablesThem)
{
    QStringList log;
    // Has to be in place before the click, which comes back only once the picker has been
    // answered.
    testsupport::answerListPicker(QStringLiteral("Typ"), QStringLiteral("NS"), &log);
    d.BitBtn_Predkont->click();
    EXPECT_EQ(log, QStringList{"FPredkontacia"});
    EXPECT_EQ(d.Edit_PredkTyp->text(), QStringLiteral("NS"));
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("518"));
    EXPECT_EQ(d.Edit_AUPrt->text(), QStringLiteral("000"));
    EXPECT_EQ(d.Edit_SUPrt->text(), QStringLiteral("321"));
    // The pick sets the IDs as well as the texts. Unlike a typed type, it does not wait for the
    // field to be left.
    EXPECT_EQ(d.getUct_UctOsnFK(), int(U518));
    EXPECT_EQ(d.getPrt_UctOsnFK(), int(U321));
    EXPECT_FALSE(d.GroupBox2->isEnabled());
    EXPECT_FALSE(d.GroupBox4->isEnabled());
    EXPECT_EQ(fokus(), QStringLiteral("Edit_PredkPopis"));

    // Leaving the emptied type gives the accounts back to the user and takes away the ones the
    // type had brought.
    opustit(d.Edit_PredkTyp, QString(), d.Edit_Popis);
    EXPECT_TRUE(d.GroupBox2->isEnabled());
    EXPECT_TRUE(d.GroupBox4->isEnabled());
    // A new entry loses the former type's accounts with it.
    EXPECT_EQ(d.Edit_SU->text(), QString());
    EXPECT_EQ(d.Edit_PredkPopis->text(), QString());
    EXPECT_TRUE(kody().isEmpty());
}

// The cost centre: its box is shown, its codes come from the same list or the
// picker, and a code that is not kept is emptied.
TEST_F(AddEditUctKnihaTypTest, TheCostCentreIsTypedPickedOrRefused)
{
    // Three codes chosen so that "0" matches them all and "01" leaves just 010.
    for (const auto& [id, kod] : {std::pair{1, "001"}, {2, "002"}, {3, "010"}})
        db.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (?, ?, 'Stredisko')"),
                {id, QString::fromLatin1(kod)});
    EXPECT_FALSE(d.GroupBox3->isHidden());

    d.Edit_HospStred->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    d.Edit_HospStred->insert(QStringLiteral("0"));
    EXPECT_EQ(zoznam(), (QStringList{"001", "002", "010"}));
    // The same list box serves the types and the cost centres, so it has to be moved under the
    // field that is in use.
    const QPoint pod = d.Edit_HospStred->mapTo(&d, QPoint(0, d.Edit_HospStred->height()));
    EXPECT_EQ(d.DBLookupListBox_Typ->geometry().topLeft(), pod);
    d.Edit_HospStred->insert(QStringLiteral("1"));
    EXPECT_EQ(zoznam(), QStringList{"010"});
    // Down enters the list with its first row current, so Return takes 010 without a row being
    // chosen.
    testsupport::pressKey(d.Edit_HospStred, Qt::Key_Down);
    testsupport::pressKey(d.DBLookupListBox_Typ, Qt::Key_Return);
    EXPECT_EQ(d.Edit_HospStred->text(), QStringLiteral("010"));
    EXPECT_TRUE(d.Edit_HospStred->hasFocus());
    EXPECT_FALSE(d.DBLookupListBox_Typ->isVisible());

    opustit(d.Edit_HospStred, QStringLiteral("999"), d.Edit_Popis);
    EXPECT_EQ(kody(), QStringList{"043"});
    // An unknown cost centre is emptied after the box, while an unknown type or account stays in
    // its field to be corrected.
    EXPECT_EQ(d.Edit_HospStred->text(), QString());

    testsupport::answerListPicker(QStringLiteral("Kod"), QStringLiteral("002"));
    d.BitBtn_HospStred->click();
    EXPECT_EQ(d.Edit_HospStred->text(), QStringLiteral("002"));
    // A picked code opens no list.
    EXPECT_FALSE(d.DBLookupListBox_Typ->isVisible());
}

// ---- the bookkeeper's day: a received invoice paid from the bank ------------------------------------

TEST_F(AddEditUctKnihaTest, PayingAReceivedInvoiceFromTheBank)
{
    // Invoice 40 has a symbol of its own; 41 and 42 share 2024002, so that symbol alone cannot
    // decide between them.
    faktura(40, 50, QStringLiteral("40"), QStringLiteral("2024001"), QStringLiteral("2024-01-05"), 240, 200);
    faktura(41, 50, QStringLiteral("41"), QStringLiteral("2024002"), QStringLiteral("2024-01-06"), 60, 50);
    faktura(42, 50, QStringLiteral("42"), QStringLiteral("2024002"), QStringLiteral("2024-01-07"), 120, 100);

    TFAddEditUctKniha d(nullptr);
    d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("1"), QStringLiteral("15.01.2024"));
    ukazat(d);
    opustit(d.Edit_Popis, QStringLiteral("Úhrada dodávateľovi"), d.Edit_SU);
    opustit(d.Edit_SU, QStringLiteral("321"), d.Edit_AU);
    // Left by keyboard, so the focus must go on to the book mark and not to the text field named
    // as the target.
    opustitKlavesnicou(d.Edit_AU, QStringLiteral("000"), d.Edit_Popis);
    ASSERT_EQ(fokus(), QStringLiteral("Edit_FaktKniha"));

    // Enter in the empty book mark offers the invoice books.
    QStringList log;
    testsupport::answerDialog({}, QStringLiteral("Button_VybratFaP"), &log);
    testsupport::pressKey(d.Edit_FaktKniha, Qt::Key_Return);
    EXPECT_EQ(log, QStringList{"FVybratKnihFaktur"});
    EXPECT_EQ(d.Edit_FaktKniha->text(), QStringLiteral("FaP"));
    EXPECT_EQ(d.getFaktKnih(), 50);

    // One invoice with the symbol: linked with its total with VAT.
    opustit(d.Edit_VarSymb, QStringLiteral("2024001"), d.Edit_Ciastka);
    EXPECT_EQ(d.getFaktKnih_FKForm(), 40);
    // A debit of 321 pays a received invoice, so the amount is the total with VAT, 240.00, and not
    // the base of 200.00.
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("240.00"));

    // Two invoices share the symbol: the user picks one.
    testsupport::answerDialog([&log](QDialog& dlg) {
        log << dlg.objectName();
        auto* grid = dlg.findChild<QTableView*>(QStringLiteral("DBGrid_NezauctovaneUdaje"));
        // Row 1 is the second of the two invoices, the one with ID 42; the first row would be the
        // default and would prove nothing.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        dlg.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    // The new symbol replaces the link to invoice 40 as well as its amount.
    opustit(d.Edit_VarSymb, QStringLiteral("2024002"), d.Edit_Ciastka);
    EXPECT_EQ(log.last(), QStringLiteral("FNezauctovaneUdaje"));
    EXPECT_EQ(d.getFaktKnih_FKForm(), 42);
    EXPECT_EQ(d.Edit_VarSymb->text(), QStringLiteral("2024002"));
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("120.00"));

    opustit(d.Edit_SUPrt, QStringLiteral("221"), d.Edit_AUPrt);
    opustitKlavesnicou(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Ciastka);
    EXPECT_EQ(fokus(), QStringLiteral("Edit_PrFaktKniha"));
    EXPECT_TRUE(kody().isEmpty());

    // Gives the button the focus as a click would, so the exit check of the last field runs before
    // the save.
    d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(kody().isEmpty());
    const QList<QVariantMap> rows = zaznamy();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows[0];
    EXPECT_EQ(r["Dennik_FK"].toInt(), 21);
    EXPECT_EQ(r["Cislo"].toInt(), 1);
    EXPECT_EQ(r["Popis"].toString(), QStringLiteral("Úhrada dodávateľovi"));
    EXPECT_EQ(r["Uct_UctOsn_FK"].toInt(), int(U321));
    EXPECT_EQ(r["Pr_UctOsn_FK"].toInt(), int(U221));
    EXPECT_EQ(r["FaktKnih"].toInt(), 50);
    EXPECT_EQ(r["VarSymb"].toString(), QStringLiteral("2024002"));
    EXPECT_EQ(r["Fakt_FK"].toInt(), 42);
    EXPECT_EQ(r["Pr_FaktKnih"].toInt(), 0);
    EXPECT_TRUE(r["Pr_VarSymb"].isNull());
    EXPECT_EQ(r["Pr_Fakt_FK"].toInt(), 0);
    EXPECT_DOUBLE_EQ(r["Ciastka"].toDouble(), 120);
    EXPECT_EQ(r["CezKniha"].toInt(), 0);
    // The remembered number is the one just saved, ready for the journal's next entry.
    EXPECT_EQ(TFAddEditUctKniha::getGlobCislo(), QStringLiteral("1"));
}

// A symbol typed on the side an invoice is posted on (debit 311 of an
// issued invoice) proposes what its base still lacks by its postings,
// wherever they stand; a save that takes it beyond its total is saved and
// says so, naming the invoice.
TEST_F(AddEditUctKnihaTest, ATypedSymbolProposesWhatTheBaseLacksAndAnExcessIsNamed)
{
    // The excess is reported after the save and as a warning: 60.00 posted before and 200.00 now
    // are 260.00 against a total of 240.00.
    const QString prekrocene =
        QStringLiteral("warning: FaV č. 2024001, Var. symbol 0000000123: ") + ui::formTexts().errorText(65)
        + QStringLiteral("Suma dokladu: 240.00 Zaúčtované: 260.00!! Záznam je uložený, doklad je však zaúčtovaný nad"
                         " svoju sumu: opravte jeho zápisy v účtovnom denníku.");
    // F51 has a base of 200 and a total of 240. The proposal fills up the base, 200 - 60 = 140,
    // while the warning is measured by the total. The last case has the whole 200 posted in
    // journal 22, which has to count although the entry was not made through the invoice's book.
    const struct {
        const char* name;
        QList<Zaznam> pred;
        const char* navrh;   // proposed on leaving the symbol
        const char* ciastka; // saved
        bool varovanie;
    } cases[] = {
        {"nothing posted", {}, "200.00", "200", false},
        {"60.00 posted through its book", {{100, 51, 2024001, U311, U602, 51, F51, 0, 0, 60, 51}}, "140.00", "140",
         false},
        {"60.00 posted, the whole base saved", {{100, 51, 2024001, U311, U602, 51, F51, 0, 0, 60, 51}}, "140.00",
         "200", true},
        {"posted whole by the bank journal", {{100, 22, 5, U311, U602, 51, F51, 0, 0, 200, 0}}, "0.00", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        for (const Zaznam& z : c.pred)
            zaznam(z);
        TFAddEditUctKniha d(nullptr);
        novy(d);
        ukazat(d);
        opustit(d.Edit_SU, QStringLiteral("311"), d.Edit_AU);
        opustit(d.Edit_AU, QStringLiteral("000"), d.Edit_Popis);
        opustit(d.Edit_FaktKniha, QStringLiteral("FaV"), d.Edit_VarSymb);
        opustit(d.Edit_VarSymb, QStringLiteral("123"), d.Edit_Ciastka);
        EXPECT_EQ(d.getFaktKnih_FKForm(), int(F51));
        // On this side the invoice is posted and not paid, so the base is proposed; a payment
        // would propose the total of 240.00.
        EXPECT_EQ(d.Edit_Ciastka->text(), QString::fromLatin1(c.navrh));
        opustit(d.Edit_SUPrt, QStringLiteral("602"), d.Edit_AUPrt);
        opustitKlavesnicou(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Ciastka);
        // Set without leaving the field, so the amount reaches the save just as the case gives it.
        d.Edit_Ciastka->setText(QString::fromLatin1(c.ciastka));
        db.takeShown();
        d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(ulozit(d));
        const QStringList shown = db.takeShown();
        EXPECT_EQ(shown, c.varovanie ? QStringList{prekrocene} : QStringList())
            << shown.join(QLatin1Char('|')).toStdString();
        // Counts by journal, because the seeded entry 100 stands in journal 51 or 22 and this
        // editor writes to 21. The warned entry has to be there as well.
        EXPECT_EQ(zaznamy(QStringLiteral("Dennik_FK = 21")).size(), 1);
    }
}

// A mark typed by hand names the book as the picker does, in its own case.
TEST_F(AddEditUctKnihaTest, ATypedMarkNamesTheBookOfTheSymbol)
{
    // The same symbol in two books: only the book named by the mark decides between invoice 40
    // with 240 and invoice 43 with 360.
    faktura(40, 50, QStringLiteral("40"), QStringLiteral("2024001"), QStringLiteral("2024-01-05"), 240, 200);
    faktura(43, 51, QStringLiteral("43"), QStringLiteral("2024001"), QStringLiteral("2024-01-05"), 360, 300);

    TFAddEditUctKniha d(nullptr);
    d.setID(-1, 21, QStringLiteral("TFUctKniha"), QStringLiteral("1"), QStringLiteral("15.01.2024"));
    ukazat(d);
    opustit(d.Edit_SU, QStringLiteral("321"), d.Edit_AU);
    opustit(d.Edit_AU, QStringLiteral("000"), d.Edit_Popis);
    opustit(d.Edit_FaktKniha, QStringLiteral("fap"), d.Edit_VarSymb);
    // The typed "fap" becomes "FaP" on leaving the field, and the book number 50 is set with it.
    EXPECT_EQ(d.Edit_FaktKniha->text(), QStringLiteral("FaP"));
    EXPECT_EQ(d.getFaktKnih(), 50);
    opustit(d.Edit_VarSymb, QStringLiteral("2024001"), d.Edit_Ciastka);
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(d.getFaktKnih_FKForm(), 40);
    EXPECT_EQ(d.Edit_Ciastka->text(), QStringLiteral("240.00"));
}

// A symbol typed and left by Tab goes onto its "..." button, where its
// check waits: the save links the invoice and stores the amount the field
// shows, typed after the symbol, never the invoice's own.
TEST_F(AddEditUctKnihaTest, ATypedSymbolLeftByTabKeepsTheAmountTypedAfterIt)
{
    static constexpr int kPrijata = 40;
    static constexpr int kDobropis = 41;
    faktura(kPrijata, 50, QStringLiteral("40"), QStringLiteral("2024001"), QStringLiteral("2024-01-05"), 240, 200);
    faktura(kDobropis, 53, QStringLiteral("2024041"), QStringLiteral("0002024041"), QStringLiteral("2024-01-05"), -120,
            -100);
    // One side of an entry as the user types it. A side with an empty mark has no document and is
    // passed over below.
    struct Strana {
        const char* su;
        const char* znak; // "" no document
        const char* vs;
    };
    const Strana banka{"221", "", ""};
    // Each case gives both sides, the typed amount and the documents that have to be linked. In
    // the set-off the 40 counts for both invoices at once, as the amount paid on each of them.
    const struct {
        const char* name;
        Strana md, d;
        const char* ciastka;
        const char* odmietnutie; // the beginning of the refusal; nullptr saved
        int fakt, prFakt;        // the documents the entry links
    } pripady[] = {
        {"a payment of a received invoice", {"321", "FaP", "2024001"}, banka, "40", nullptr, kPrijata, 0},
        {"a set-off of a received and an issued invoice", {"321", "FaP", "2024001"}, {"311", "FaV", "123"}, "40",
         nullptr, kPrijata, F51},
        {"a credit note refunded on its posting side", {"311", "DoV", "2024041"}, banka, "20", nullptr, kDobropis, 0},
    };
    for (const auto& k : pripady) {
        SCOPED_TRACE(k.name);
        db.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        // 100.00 of the credit note refunded already: what it would propose differs from what is typed.
        zaznam({1, 21, 1, U221, U311, 0, 0, 53, kDobropis, -100, 0});
        TFAddEditUctKniha d(nullptr);
        novy(d);
        ukazat(d);
        ucty(d, k.md.su, k.d.su);
        // Goes through both sides with the same steps, each with its symbol field and the button
        // beside it.
        for (const auto& [strana, vs, tlacidlo] : {std::tuple{&k.md, d.Edit_VarSymb, d.BitBtn_VarSymbUct},
                                                   std::tuple{&k.d, d.Edit_PrVarSymb, d.BitBtn_VarSymbPrUct}}) {
            if (!*strana->znak)
                continue;
            (vs == d.Edit_VarSymb ? d.Edit_FaktKniha : d.Edit_PrFaktKniha)->setText(QString::fromLatin1(strana->znak));
            opustitKlavesnicou(vs, QString::fromLatin1(strana->vs), tlacidlo);
            // The focus must really rest on the button. If it had moved on, the symbol would have
            // been checked already and the save would have nothing left to settle.
            ASSERT_EQ(fokus(), tlacidlo->objectName());
        }
        opustit(d.Edit_Ciastka, QString::fromLatin1(k.ciastka), d.Edit_Popis);
        // The amount as the field shows it after it was left, 40 as 40.00, and the measure for
        // everything compared below.
        const QString ciastka = QString::number(QString::fromLatin1(k.ciastka).toDouble(), 'f', 2);
        ASSERT_EQ(d.Edit_Ciastka->text(), ciastka);
        db.takeShown();

        d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
        const bool ulozene = ulozit(d);
        const QStringList shown = db.takeShown();
        // Linking the invoice during the save must not put its own proposal, such as 240.00, over
        // the 40.00 that was typed.
        EXPECT_EQ(d.Edit_Ciastka->text(), ciastka);
        const QList<QVariantMap> nove = zaznamy(QStringLiteral("ID <> 1"));
        if (k.odmietnutie) {
            EXPECT_FALSE(ulozene);
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: ") + QString::fromUtf8(k.odmietnutie)))
                << shown[0].toStdString();
            EXPECT_TRUE(nove.isEmpty());
            continue;
        }
        EXPECT_TRUE(ulozene) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(nove.size(), 1);
        EXPECT_DOUBLE_EQ(nove[0]["Ciastka"].toDouble(), ciastka.toDouble());
        EXPECT_EQ(nove[0]["Fakt_FK"].toInt(), k.fakt);
        EXPECT_EQ(nove[0]["Pr_Fakt_FK"].toInt(), k.prFakt);
        // The invoices are paid, and set off, by what was typed; the credit
        // note, refunded 100.00 before, by the typed amount too.
        for (const int id : {k.fakt, k.prFakt})
            if (id)
                EXPECT_DOUBLE_EQ(
                    db.value(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {id}).toDouble(),
                    id == kDobropis ? -100 - ciastka.toDouble() : ciastka.toDouble())
                    << id;
    }
}

// ---- what a new bookkeeper met --------------------------------------------------------------------------

// A received invoice posted from its book: the credit side shows "FaP" and
// the symbol; passing over it while the account is still empty, then picking
// the account, keeps the invoice linked.
TEST_F(AddEditUctKnihaTest, AnAccountPickedLaterKeepsTheInvoiceTheSideShows)
{
    // The test never types an amount; the 100 found in the stored entry at the end is this base,
    // handed over from the invoice.
    CGlobalVar::instance().setGlobalZakladDane(100);
    TFAddEditUctKniha d(nullptr);
    // The way an entry starts from the invoice book: the editor gets the invoice's ID, its mark
    // and its symbol. The date is the first one that book 50 accepts for this invoice.
    d.setDennikFromKnihaFaktur(-1, F50, 50, QStringLiteral("5"), QStringLiteral("20.04.2024"), QStringLiteral("Tovar"),
                               QStringLiteral("FaP"), QStringLiteral("123"), QStringLiteral("TFAddEditKnihaFaktur"),
                               false);
    ukazat(d);
    opustit(d.Edit_SU, QStringLiteral("518"), d.Edit_AU);
    opustitKlavesnicou(d.Edit_AU, QStringLiteral("000"), d.Edit_Popis);
    // Over the credit book and symbol while its account is empty: no invoice account yet.
    opustitKlavesnicou(d.Edit_PrFaktKniha, QStringLiteral("FaP"), d.Edit_PrVarSymb);
    opustitKlavesnicou(d.Edit_PrVarSymb, QStringLiteral("123"), d.Edit_Ciastka);
    // As long as the credit account is empty, nothing says that this side may carry an invoice, so
    // no link is made. The mark and the symbol have to stay for later.
    EXPECT_EQ(d.getPr_FaktKnih_FKForm(), 0);

    QStringList log;
    testsupport::answerListPicker(QStringLiteral("ID"), int(U321), &log);
    // BitBtn2 picks the credit account. Bringing in 321 must not empty the mark beside it.
    d.BitBtn2->click();
    EXPECT_EQ(log, QStringList{"FUctOsnova"});
    EXPECT_EQ(d.Edit_SUPrt->text(), QStringLiteral("321"));
    EXPECT_EQ(d.Edit_PrFaktKniha->text(), QStringLiteral("FaP"));

    d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(kody().isEmpty());
    const QVariantMap r = zaznamy().value(0);
    EXPECT_EQ(r["Pr_UctOsn_FK"].toInt(), int(U321));
    EXPECT_EQ(r["Pr_FaktKnih"].toInt(), 50);
    EXPECT_EQ(r["Pr_VarSymb"].toString(), QStringLiteral("123"));
    // The link that was missing while the account was empty is there in the end, found again from
    // the mark and the symbol the side shows.
    EXPECT_EQ(r["Pr_Fakt_FK"].toInt(), int(F50));
    EXPECT_DOUBLE_EQ(r["Ciastka"].toDouble(), 100);
}

// An amount lost on the way is refused by name; left empty it stays empty.
TEST_F(AddEditUctKnihaTest, AnEntryWithoutAnAmountIsRefusedByName)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ukazat(d);
    ucty(d, "518", "221");
    opustit(d.Edit_Ciastka, QString(), d.Edit_Popis);
    // The empty amount is not turned into 0.00 on leaving the field; otherwise the save could not
    // tell that it is missing.
    EXPECT_EQ(d.Edit_Ciastka->text(), QString());
    EXPECT_TRUE(kody().isEmpty());

    d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(ulozit(d));
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\"Čiastka\""))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:001")));
    // The refusal also leads the user to the field it names.
    EXPECT_EQ(fokus(), QStringLiteral("Edit_Ciastka"));
    EXPECT_TRUE(zaznamy().isEmpty());

    d.Edit_Ciastka->setText(QStringLiteral("0"));
    EXPECT_TRUE(ulozit(d));
    const QVariantMap r = zaznamy().value(0);
    // A NULL read as a number is 0 as well, so this check is what shows that the typed 0 was
    // really stored.
    EXPECT_FALSE(r["Ciastka"].isNull());
    EXPECT_DOUBLE_EQ(r["Ciastka"].toDouble(), 0);
}

// Accounts typed by hand stay when the focus passes the empty type on its way.
TEST_F(AddEditUctKnihaTest, PassingTheEmptyTypeKeepsTypedAccounts)
{
    TFAddEditUctKniha d(nullptr);
    novy(d);
    ukazat(d);
    opustit(d.Edit_SU, QStringLiteral("518"), d.Edit_AU);
    opustit(d.Edit_AU, QStringLiteral("000"), d.Edit_SUPrt);
    opustit(d.Edit_SUPrt, QStringLiteral("221"), d.Edit_Popis);
    opustitKlavesnicou(d.Edit_Popis, QStringLiteral("Úhrada"), d.Edit_PredkTyp);
    // The type is empty on entry and on exit. Only a type that was set and then emptied takes its
    // accounts with it, so accounts typed by hand have to stay.
    opustitKlavesnicou(d.Edit_PredkTyp, QString(), d.BitBtn_Predkont);
    EXPECT_EQ(d.Edit_SU->text(), QStringLiteral("518"));
    EXPECT_EQ(d.Edit_AU->text(), QStringLiteral("000"));
    EXPECT_EQ(d.Edit_SUPrt->text(), QStringLiteral("221"));
    EXPECT_EQ(d.getUct_UctOsnFK(), int(U518));
    EXPECT_TRUE(kody().isEmpty());
}

// A cash account in a bank journal: the refusal names its rule once, and the
// user gets back to the account and changes it.
TEST_F(AddEditUctKnihaTest, ACashSideInABankJournalIsRefusedOnceAndTheAccountCanChange)
{
    TFAddEditUctKniha d(nullptr);
    novy(d, 7);
    ukazat(d);
    opustit(d.Edit_SU, QStringLiteral("221"), d.Edit_AU);
    opustitKlavesnicou(d.Edit_AU, QStringLiteral("000"), d.Edit_Popis);
    opustit(d.Edit_SUPrt, QStringLiteral("211"), d.Edit_AUPrt);
    opustitKlavesnicou(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Ciastka);
    // 211 is accepted as an account even in the bank journal; the rule about the cash document
    // comes only with the symbol or with the save.
    EXPECT_EQ(fokus(), QStringLiteral("Edit_PrFaktKniha"));
    EXPECT_TRUE(kody().isEmpty());

    // Nothing typed: nothing said until the save.
    opustit(d.Edit_PrFaktKniha, QString(), d.Edit_PrVarSymb);
    // An empty mark and an empty symbol are left without a box, so the user can pass through the
    // fields freely.
    opustit(d.Edit_PrVarSymb, QString(), d.Edit_Ciastka);
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(fokus(), QStringLiteral("Edit_Ciastka"));

    // A number typed: the rule, once; a second click away says nothing more.
    opustit(d.Edit_PrVarSymb, QStringLiteral("5"), d.Edit_Ciastka);
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("ErrorBox: Účet 211 vyžaduje vybraný pokladničný doklad!! Kód riešenia:063"));
    // The first refusal brings the focus back to the symbol.
    EXPECT_EQ(fokus(), QStringLiteral("Edit_PrVarSymb"));
    // The same unchanged text has been refused once already, so the second click may leave the
    // field. Holding the focus again would keep the user from reaching the account that needs
    // changing.
    d.Edit_Ciastka->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(fokus(), QStringLiteral("Edit_Ciastka"));

    // Back to the account, by keyboard or mouse: the symbol waits.
    d.Edit_PrVarSymb->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // A new text would be due for a check again. The click goes to the account of the same side,
    // though, and that may change the rule, so the check is put off.
    d.Edit_PrVarSymb->setText(QStringLiteral("6"));
    d.Edit_SUPrt->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    EXPECT_EQ(fokus(), QStringLiteral("Edit_SUPrt"));
    opustit(d.Edit_SUPrt, QStringLiteral("602"), d.Edit_AUPrt);
    opustit(d.Edit_AUPrt, QStringLiteral("000"), d.Edit_Ciastka);
    d.Edit_Ciastka->setText(QStringLiteral("10"));
    d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(kody().isEmpty());
    const QVariantMap r = zaznamy().value(0);
    EXPECT_EQ(r["Pr_UctOsn_FK"].toInt(), int(U602));
    // The 6 still typed as the symbol is not stored, because 602 carries no document.
    EXPECT_TRUE(r["Pr_VarSymb"].isNull());
}

// 311 against the bank without an invoice book: the save names the rule once.
TEST_F(AddEditUctKnihaTest, A311SideWithoutItsBookIsRefusedWithTheBookRule)
{
    TFAddEditUctKniha d(nullptr);
    novy(d, 7);
    ukazat(d);
    // 311 needs the book of issued invoices beside it, and none is filled in here.
    ucty(d, "221", "311");
    d.Edit_Ciastka->setText(QStringLiteral("10"));
    opustit(d.Edit_PrFaktKniha, QString(), d.Edit_PrVarSymb);
    opustit(d.Edit_PrVarSymb, QString(), d.Edit_Ciastka);
    EXPECT_TRUE(kody().isEmpty());

    d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(ulozit(d));
    const QStringList shown = db.takeShown();
    // One box for a side that lacks both its book and its symbol: the rule about the book comes
    // first and the symbol is not reported on top of it.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Účet 311 patrí ku knihe vydaných faktúr")));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:039")));
    // The focus goes to the mark of the book, the first thing to fill in.
    EXPECT_EQ(fokus(), QStringLiteral("Edit_PrFaktKniha"));

    // The account changed by a click: the book waits, the save goes through.
    d.Edit_SUPrt->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kody().isEmpty());
    d.Edit_SUPrt->setText(QStringLiteral("602"));
    // With 602 on the credit side the missing book no longer matters, and the same editor saves
    // the entry.
    EXPECT_TRUE(ulozit(d));
    EXPECT_TRUE(kody().isEmpty());
}

} // namespace
