/*
 * Drives three modal pickers through their real widgets: a chooser among four invoice books, a
 * list of cash documents and a list of invoices sharing one variable symbol. A test writes its
 * rows with the fixture's database, loads the form through its setter, queues the user's action
 * with answerDialog and only then calls execModal, which blocks until the dialog closes. The
 * result code and the getters then show what was chosen. The book chooser keeps its choice in the
 * form, while the other two hand it over through static getters, so that choice outlives the form.
 * The cash tests also watch a temporary table that exists only while the picker is in use.
 */
#include "TFNezauctovaneUdaje.h"
#include "TFVybratKnihFaktur.h"
#include "TFVybratZPokladne.h"

#include "DbConnection.h"
#include "ExceptionU.h"
#include "FormTestFixture.h"
#include "IniFile.h"

#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload through the argument's namespace, so it has to stay outside the
// anonymous namespace below; static keeps it from clashing with the same helper in another test
// source.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;
using testsupport::doubleClickRow;
using testsupport::pressKey;

// ---- the book chooser -----------------------------------------------------------

using BookChooserTest = testsupport::FormTest;

// Enter then chooses the focused book, and none without one.
TEST_F(BookChooserTest, TheSidesAccountPutsTheFocusOnItsBook)
{
    // A row pairs an account with the button that must hold the focus and the book that Enter must
    // then return; -1 is the chooser's value for no book.
    struct Case {
        const char* name;
        int su;
        const char* focused; // objectName; empty: neither FaP nor FaV
        int enterChooses;
    };
    const Case cases[] = {
        {"received invoices for 321", 321, "Button_VybratFaP", 50},
        {"issued invoices for 311", 311, "Button_VybratFaV", 51},
        {"neither for 518", 518, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so a book chosen by the previous one cannot satisfy the check.
        TFVybratKnihFaktur form;
        form.selectButton(c.su);
        form.show();
        // Asks the form, not the application, for its focus widget, so the answer does not depend
        // on the test window being the active one.
        QWidget* focus = form.focusWidget();
        if (*c.focused) {
            ASSERT_TRUE(focus);
            EXPECT_EQ(focus->objectName(), QString::fromLatin1(c.focused));
        } else {
            // Any other widget, or none, may have the focus here; the -1 expected after Enter is
            // what proves that no book is preselected.
            EXPECT_NE(focus, form.Button_VybratFaP);
            EXPECT_NE(focus, form.Button_VybratFaV);
        }
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vybrať"));
        // Without a focus widget the key goes to the form itself, so the case for 518 still
        // presses Enter and shows that nothing gets chosen.
        pressKey(focus ? focus : &form, Qt::Key_Return);
        EXPECT_EQ(form.getselecetedID(), c.enterChooses);
    }
}

TEST_F(BookChooserTest, ShowsTheFourBooksAsDisabledTexts)
{
    TFVybratKnihFaktur form;
    QStringList texts;
    for (const char* name : {"Edit_FaP", "Edit_FaV", "Edit_DoP", "Edit_DoV"}) {
        // Looked up by object name, which ties the test to the names in the form; the ASSERT stops
        // the test before a missing edit is dereferenced.
        auto* edit = form.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_TRUE(edit) << name;
        EXPECT_FALSE(edit->isEnabled()) << name;
        texts << edit->text();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Prijaté faktúry-FaP (50)"), QStringLiteral("Vystavené faktúry-FaV (51)"),
                                  QStringLiteral("Prijaté dobropisy-DoP (52)"),
                                  QStringLiteral("Vystavené dobropisy-DoV (53)")}));
}

TEST_F(BookChooserTest, AButtonChoosesItsBookAndCloses)
{
    struct Case {
        const char* button;
        int book;
    };
    const Case cases[] = {{"Button_VybratFaP", 50}, {"Button_VybratFaV", 51}, {"Button_VybratDoP", 52},
                          {"Button_VybratDoV", 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TFVybratKnihFaktur form;
        // Account 321 preselects the received invoices, so the other three cases prove that the
        // clicked button decides and not the focused one.
        form.selectButton(321);
        QStringList shown;
        // Must be queued before execModal, which does not return until something closes the
        // dialog. The list receives the names of the dialogs shown, and comparing it with one name
        // below proves that no second dialog appeared.
        answerDialog({}, QString::fromLatin1(c.button), &shown);
        EXPECT_EQ(form.execModal(), int(QDialog::Accepted));
        EXPECT_EQ(shown, QStringList{"FVybratKnihFaktur"});
        EXPECT_EQ(form.getselecetedID(), c.book);
    }
}

TEST_F(BookChooserTest, EscClosesWithoutABook)
{
    TFVybratKnihFaktur form;
    // Puts the focus on book 51 first, so the test would notice if Esc returned the focused book
    // instead of -1.
    form.selectButton(311);
    answerDialog([](QDialog& dialog) { pressKey(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(form.execModal(), int(QDialog::Rejected));
    EXPECT_EQ(form.getselecetedID(), -1);
}

// ---- the cash document picker -------------------------------------------------------

const QString kPokladna = QStringLiteral("#TempViewDataVybratPokladna");

class CashPickerTest : public testsupport::FormTest {
protected:
    // A document of cash desk 31; posted entries by amount (receipts on the
    // debit side, payments on the credit side, as the journal posts them).
    // A cash document of desk 31 with its postings, made in journal dennik
    // (the desk's own by default) naming it by its ID and number.
    void doklad(int id, const QString& cislo, double sumSDph, QList<double> posted = {}, bool prijem = true,
                int dennik = 31)
    {
        // The net sum is derived from the total at 20 % VAT: 120.00 is stored as 100.00 plus
        // 20.00. The document itself is always filed under desk 31; the dennik argument affects
        // only its postings.
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Firma, DatumVystav, DatVysStr,"
                               " SumaBezDph, SumaDph, SumSDph) VALUES (?, 31, ?, ?, ?, '2024-01-10', '10.01.2024', ?, ?, ?)"),
                {id, prijem ? 1 : 0, cislo, QStringLiteral("Firma ") + cislo, sumSDph / 1.2, sumSDph - sumSDph / 1.2,
                 sumSDph});
        // Entries in the desk's own journal carry the desk as their book, entries made in any
        // other journal carry 0. Both kinds still name desk 31 and the document's ID in their link
        // columns.
        const int cez = dennik == 31 ? 31 : 0;
        for (double ciastka : posted) {
            // The next free ID, starting at 1 on an empty table because COALESCE turns the missing
            // maximum into 0. Querying it for each amount lets several postings and several calls
            // follow one another without a clash.
            const qint64 entry = db.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctovDennik")).toLongLong();
            if (prijem)
                db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, CezKniha, FaktKnih,"
                                       " VarSymb, Fakt_FK, OldYear) VALUES (?, ?, ?, '2024-01-10', ?, ?, 31, ?, ?, 0)"),
                        {entry, dennik, entry, ciastka, cez, cislo, id});
            else
                db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Ciastka, CezKniha,"
                                       " Pr_FaktKnih, Pr_VarSymb, Pr_Fakt_FK, OldYear)"
                                       " VALUES (?, ?, ?, '2024-01-10', ?, ?, 31, ?, ?, 0)"),
                        {entry, dennik, entry, ciastka, cez, cislo, id});
        }
    }

    // Five documents whose numbers do not sort as their IDs.
    void pat()
    {
        // Read by number, the IDs come out as 2, 1, 5, 4, 3, so a list sorted by ID would fail the
        // tests. Each document is posted in full.
        doklad(1, QStringLiteral("0000000005"), 50.0, {50.0});
        doklad(2, QStringLiteral("0000000001"), 10.0, {10.0});
        doklad(3, QStringLiteral("ZZ00000009"), 90.0, {90.0});
        doklad(4, QStringLiteral("AB00000002"), 20.0, {20.0}, false);
        doklad(5, QStringLiteral("0000000007"), 70.5, {70.5});
    }

    // The pickers' tests take this temporary table as the sign that a picker has loaded its list
    // and not yet cleaned up after itself.
    bool workTableExists() { return db.conn().tables(QStringLiteral("temp")).contains(kPokladna); }

    static QString cisloAt(const TFVybratZPokladne& form, int row)
    {
        // The list's value() returns an empty string for a row out of range, so a grid without a
        // current row, whose index has row -1, gives an empty number instead of a crash.
        return columnTexts(form.DBGrid_Pokladna, QStringLiteral("Cislo")).value(row);
    }
    static QString currentCislo(const TFVybratZPokladne& form)
    {
        return cisloAt(form, form.DBGrid_Pokladna->currentIndex().row());
    }
    // Needs no form because the getters are static; an empty number, ID 0 and sum 0.0 together
    // mean that no document was chosen.
    static void expectNothingChosen()
    {
        EXPECT_EQ(TFVybratZPokladne::getSelectedCislo(), QString());
        EXPECT_EQ(TFVybratZPokladne::getSelectedID(), 0);
        EXPECT_EQ(TFVybratZPokladne::getSelectedSumasdph(), 0.0);
    }
};

TEST_F(CashPickerTest, ShowsTheDocumentsByNumberWithTheirTitles)
{
    pat();
    TFVybratZPokladne form;
    form.setDennikCisloForm(QStringLiteral("31"), QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vybrať-Pokladňa"));
    EXPECT_EQ(columnTexts(form.DBGrid_Pokladna, QStringLiteral("Cislo")),
              (QStringList{"0000000001", "0000000005", "0000000007", "AB00000002", "ZZ00000009"}));
    // Row 3 is AB00000002, the only payment among the five.
    EXPECT_EQ(columnTexts(form.DBGrid_Pokladna, QStringLiteral("PrijemVydaj")).value(3), QStringLiteral("Výdaj"));

    const QAbstractItemModel* model = form.DBGrid_Pokladna->model();
    // Asserted because the loop below asks for exactly 16 columns; the two lists it fills, 11
    // shown and 5 hidden, must account for all of them in model order.
    ASSERT_EQ(model->columnCount(), 16);
    QStringList shown, hidden;
    for (int c = 0; c < 16; ++c)
        (form.DBGrid_Pokladna->isColumnHidden(c) ? hidden : shown)
            << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"Príjem/Vydaj", "Číslo       ", "IČO         ", "DičDph    ", "Firma                 ",
                                  "Osoba                ", "Účel                  ", "Dát.Vytav.", "Dát.Zaúčtov.",
                                  "Celkom        ", "Zaúctované    "}));
    EXPECT_EQ(hidden, (QStringList{"ID", "DennikCislo", "Prijem", "Suma bez DPH  ", "DPH           "}));
}

// Rows not fully posted are red; a receipt and a payment alike.
TEST_F(CashPickerTest, DocumentsNotFullyPostedAreRed)
{
    struct Case {
        const char* cislo;
        double total;
        QList<double> posted;
        bool prijem;
        bool red;
        int dennik = 31;
    };
    // The last digit of each number is its place in this table, counted from 1, and the check
    // below relies on it. In the fourth row 0.01 + 2.9 falls just short of 2.91 in binary, so a
    // bare "less than" would paint a fully posted payment red.
    const Case cases[] = {
        {"0000000001", 120.0, {100.0}, true, true},        // posted with 100.00
        {"0000000002", 120.0, {100.0, 20.0}, true, false}, // posted in full in two entries
        {"0000000003", 120.0, {}, true, true},             // no posting
        {"0000000004", 2.91, {0.01, 2.9}, false, false},   // a payment whose sum is 2.9099999...
        {"0000000005", 120.0, {150.0}, true, false},       // posted with more
        {"0000000006", 120.0, {120.0}, true, false, 22},   // posted in full in another journal
    };
    int id = 0;
    // The sixth document is posted only in journal 22 and must still count as posted, so the
    // picker has to find postings by the document they name and not by the journal they stand in.
    for (const Case& c : cases)
        doklad(++id, QString::fromLatin1(c.cislo), c.total, c.posted, c.prijem, c.dennik);

    TFVybratZPokladne form;
    form.setDennikCisloForm(QStringLiteral("31"), QString());
    const QAbstractItemModel* model = form.DBGrid_Pokladna->model();
    ASSERT_EQ(model->rowCount(), int(std::size(cases)));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString cislo = cisloAt(form, row);
        SCOPED_TRACE(cislo.toStdString());
        // Finds the case from the number shown and not from the row, so the check does not depend
        // on the sort order: 0000000004 gives cases[3]. This holds for at most nine cases.
        const Case& c = cases[cislo.right(1).toInt() - 1];
        for (int column : {3, 4, 14, 15}) {
            // A row that is not red must supply no background at all; an invalid variant leaves
            // the colour to the view, and an explicit white would fail here.
            const QVariant background = model->index(row, column).data(Qt::BackgroundRole);
            if (c.red)
                EXPECT_EQ(background.value<QColor>(), QColor(Qt::red)) << column;
            else
                EXPECT_FALSE(background.isValid()) << column;
        }
    }
}

// The number is matched as a beginning, ignoring case, and the first match in number order wins:
// 00000000 begins three numbers and lands on 0000000001. An unmatched number goes to the last row,
// ZZ00000009, but an empty one to the first.
TEST_F(CashPickerTest, StandsOnTheGivenNumberElseOnTheLastDocument)
{
    pat();
    struct Case {
        const char* name;
        const char* cislo;
        const char* expected;
    };
    const Case cases[] = {
        {"the number itself", "0000000005", "0000000005"},
        {"a beginning of several numbers", "00000000", "0000000001"},
        {"another case", "ab", "AB00000002"},
        {"a number that does not exist", "0000000099", "ZZ00000009"},
        {"no number", "", "0000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFVybratZPokladne form;
        form.setDennikCisloForm(QStringLiteral("31"), QString::fromLatin1(c.cislo));
        EXPECT_EQ(currentCislo(form), QString::fromLatin1(c.expected));
    }
}

TEST_F(CashPickerTest, EnterADoubleClickOrVybratChooseTheCurrentDocument)
{
    pat();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the actions capture nothing; each gets the
        // form as its argument.
        void (*act)(TFVybratZPokladne&);
    };
    // The double click goes to row 2, counted from 0, which is where 0000000007 stands in number
    // order, so all three actions must choose the same document.
    const Case cases[] = {
        {"Enter", [](TFVybratZPokladne& f) { pressKey(f.DBGrid_Pokladna, Qt::Key_Return); }},
        {"a double click", [](TFVybratZPokladne& f) { doubleClickRow(f.DBGrid_Pokladna, 2); }},
        {"Vybrať", [](TFVybratZPokladne& f) { f.Button_Vybrat->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block destroys the form before the getters are read, which proves that the
            // choice survives its picker.
            TFVybratZPokladne form;
            form.resize(1000, 500);
            form.setDennikCisloForm(QStringLiteral("31"), QStringLiteral("0000000007"));
            ASSERT_EQ(currentCislo(form), QStringLiteral("0000000007"));
            answerDialog([&](QDialog&) { c.act(form); });
            EXPECT_EQ(form.execModal(), int(QDialog::Accepted));
            // Checked while the form object still exists: the table is gone once execModal returns
            // and does not wait for the destructor.
            EXPECT_FALSE(workTableExists());
        }
        EXPECT_EQ(TFVybratZPokladne::getSelectedCislo(), QStringLiteral("0000000007"));
        EXPECT_EQ(TFVybratZPokladne::getSelectedID(), 5);
        EXPECT_DOUBLE_EQ(TFVybratZPokladne::getSelectedSumasdph(), 70.5);
    }
    // The next picker starts without a choice.
    TFVybratZPokladne next;
    // Constructing the picker is enough to clear the 0000000007, 5 and 70.5 left by the loop; no
    // list has been loaded into it yet.
    expectNothingChosen();
}

TEST_F(CashPickerTest, ALetterChoosesNothingAndClosingLeavesNoChoice)
{
    pat();
    TFVybratZPokladne form;
    form.setDennikCisloForm(QStringLiteral("31"), QStringLiteral("0000000005"));
    answerDialog([&](QDialog& dialog) {
        pressKey(form.DBGrid_Pokladna, Qt::Key_A);
        EXPECT_TRUE(workTableExists()); // still open
        dialog.close();
    });
    EXPECT_EQ(form.execModal(), int(QDialog::Rejected));
    expectNothingChosen();
    EXPECT_FALSE(workTableExists());
}

TEST_F(CashPickerTest, ACashDeskWithoutDocumentsClosesWithAnEmptyNumber)
{
    pat();
    TFVybratZPokladne form;
    // The fixture's documents all belong to desk 31, so the list is empty although the number
    // asked for exists there.
    form.setDennikCisloForm(QStringLiteral("32"), QStringLiteral("0000000001"));
    EXPECT_EQ(form.DBGrid_Pokladna->model()->rowCount(), 0);
    pressKey(form.DBGrid_Pokladna, Qt::Key_Return);
    EXPECT_TRUE(workTableExists()); // Enter on no row does nothing
    // With no row to take, the choose button still closes the dialog, but as Rejected; a caller
    // can therefore rely on Accepted meaning that a document was chosen.
    answerDialog({}, QStringLiteral("Button_Vybrat"));
    EXPECT_EQ(form.execModal(), int(QDialog::Rejected));
    expectNothingChosen();
    EXPECT_FALSE(workTableExists());
}

TEST_F(CashPickerTest, ColumnWidthsChangedAreBackAtTheNextOpen)
{
    pat();
    {
        TFVybratZPokladne form;
        form.setDennikCisloForm(QStringLiteral("31"), QString());
        form.DBGrid_Pokladna->setColumnWidth(4, 155);
        form.DBGrid_Pokladna->setColumnWidth(15, 99);
        // Leaves by Esc on purpose: the widths must be stored even when no document is chosen.
        answerDialog([](QDialog& dialog) { pressKey(&dialog, Qt::Key_Escape); });
        form.execModal();
    }
    // Read after the first form is gone. Each column has its own section, named col plus its
    // index, with the width under the key Value.
    const ini::IniFile file(db.folder().filePath("INI/TbVybratZPokladneColmunwidth.ini"));
    EXPECT_EQ(file.readString("col4", "Value", ""), QStringLiteral("155"));
    EXPECT_EQ(file.readString("col15", "Value", ""), QStringLiteral("99"));
    EXPECT_FALSE(file.readString("col0", "Value", "").isEmpty()); // hidden columns too

    TFVybratZPokladne again;
    again.setDennikCisloForm(QStringLiteral("31"), QString());
    EXPECT_EQ(again.DBGrid_Pokladna->columnWidth(4), 155);
    EXPECT_EQ(again.DBGrid_Pokladna->columnWidth(15), 99);
    // Column 0 has a stored entry as well, and restoring it must not bring the hidden ID column
    // into view.
    EXPECT_TRUE(again.DBGrid_Pokladna->isColumnHidden(0));
}

// A failure while the list is built names the builder and leaves no table.
TEST_F(CashPickerTest, AFailedLoadIsRaisedWithItsLocation)
{
    TFVybratZPokladne form;
    try {
        // The desk is passed as text, so a value that is not a number gets as far as the building
        // of the list and fails there.
        form.setDennikCisloForm(QStringLiteral("3x"), QString());
        FAIL() << "no failure";
    } catch (const Exception& e) {
        // Only the end of the message is compared: the location is appended after the error's own
        // text, which the test leaves open.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" >>TFVybratZPokladne.createAdsTablePokladna")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(workTableExists());
}

// ---- the invoices with one variable symbol ---------------------------------------------

class InvoicePickerTest : public testsupport::FormTest {
protected:
    // The total is computed from base and VAT so the three sums always agree. The date is written
    // twice, as an ISO date and as display text, and the picker's getter is expected to return the
    // display form.
    void faktura(int id, int kniha, const QString& cislo, const QString& varSymb, double bezDph, double dph)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatZaKniStr, VarSymb,"
                               " SumBezDph, SumaDph, SumSDph, OldYear, Storno, Zalohova) VALUES (?, ?, ?, '2024-01-15',"
                               " '15.01.2024', ?, ?, ?, ?, 0, 0, 0)"),
                {id, kniha, cislo, varSymb, bezDph, dph, bezDph + dph});
    }
};

TEST_F(InvoicePickerTest, ChoosingAnInvoiceGivesItsValuesAndTheTotalWithVat)
{
    faktura(1, 50, QStringLiteral("2024000001"), QStringLiteral("777"), 40.0, 8.0);
    faktura(2, 50, QStringLiteral("2024000002"), QStringLiteral("777"), 100.0, 20.0);
    // Same book but another variable symbol, so the list must leave it out.
    faktura(3, 50, QStringLiteral("2024000003"), QStringLiteral("888"), 10.0, 2.0);
    {
        TFNezauctovaneUdaje form;
        form.setvybratKnihaFakturVarSymb(QStringLiteral("777"), 50, 1);
        QTableView* grid = form.DBGrid_NezauctovaneUdaje;
        ASSERT_EQ(columnTexts(grid, QStringLiteral("Cislo")), (QStringList{"2024000001", "2024000002"}));
        answerDialog([&](QDialog&) {
            // Moves to the second invoice before Enter, so that returning simply the first row
            // would fail.
            grid->setCurrentIndex(grid->model()->index(1, 1));
            pressKey(grid, Qt::Key_Return);
        });
        EXPECT_EQ(form.execModal(), int(QDialog::Accepted));
    }
    // Read after the form's block has ended, as with the cash picker. The base comes back as text
    // with two decimals, the total as a number: 100.00 + 20.00 gives 120.0.
    EXPECT_TRUE(TFNezauctovaneUdaje::getVybral());
    EXPECT_EQ(TFNezauctovaneUdaje::getID(), 2);
    EXPECT_EQ(TFNezauctovaneUdaje::getCislo(), QStringLiteral("2024000002"));
    EXPECT_EQ(TFNezauctovaneUdaje::getVarSymb(), QStringLiteral("777"));
    EXPECT_EQ(TFNezauctovaneUdaje::getSumaBezDPH(), QStringLiteral("100.00"));
    EXPECT_DOUBLE_EQ(TFNezauctovaneUdaje::getSumaSDph(), 120.0);
    EXPECT_EQ(TFNezauctovaneUdaje::getDatumZaknihovania(), QStringLiteral("15.01.2024"));
    EXPECT_EQ(TFNezauctovaneUdaje::getDennikCislo(), 50);
}

TEST_F(InvoicePickerTest, ShowsTheTwelveTitlesWithoutTheId)
{
    faktura(1, 51, QStringLiteral("2024000001"), QStringLiteral("777"), 40.0, 8.0);
    TFNezauctovaneUdaje form;
    form.setvybratKnihaFakturVarSymb(QStringLiteral("777"), 51, 1);
    const QTableView* grid = form.DBGrid_NezauctovaneUdaje;
    QStringList shown;
    // Only visible columns are collected, so the eleven titles below prove both their order and
    // that the ID stays hidden.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shown << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"Číslo         ", "Dát.Zaknih.", "Suma s DPH   ", "Zaúčtované   ", "Úhrada        ",
                                  "CÚD", "Popis                              ", "VarSymb", "Suma bez DPH",
                                  "DPH          ", "P/V"}));
    EXPECT_EQ(columnTexts(grid, QStringLiteral("Cislo")), QStringList{"2024000001"});
}

TEST_F(InvoicePickerTest, EscOrAnEmptyListChoosesNothing)
{
    faktura(1, 50, QStringLiteral("2024000001"), QStringLiteral("777"), 40.0, 8.0);
    struct Case {
        const char* name;
        const char* varSymb;
        bool esc;
    };
    // The first case has an invoice in the list and leaves it by Esc; the second finds none for
    // 999 and presses the choose button. Both must end as Rejected with no symbol handed over.
    const Case cases[] = {{"Esc", "777", true}, {"Vybrať on an empty list", "999", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFNezauctovaneUdaje form;
        form.setvybratKnihaFakturVarSymb(QString::fromLatin1(c.varSymb), 50, 1);
        if (c.esc)
            answerDialog([](QDialog& dialog) { pressKey(&dialog, Qt::Key_Escape); });
        else
            answerDialog({}, QStringLiteral("Button1"));
        EXPECT_EQ(form.execModal(), int(QDialog::Rejected));
        EXPECT_FALSE(TFNezauctovaneUdaje::getVybral());
        EXPECT_EQ(TFNezauctovaneUdaje::getVarSymb(), QString());
    }
}

} // namespace
