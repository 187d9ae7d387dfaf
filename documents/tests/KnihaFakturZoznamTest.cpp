// The invoice book's list: the five views, the book box, totals, colours,
// orders, search and filter, marks, keys and the widths file.
#include "KnihaFakturTestSupport.h"

#include "DbConnection.h"
#include "FormOpeners.h"
#include "IniFile.h"
#include "SettingsU.h"
#include "WorkTableModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

// Checks the list side of the invoice book by driving a real form over a test database: what each
// view holds, how it is totalled, coloured, ordered, searched, filtered and marked, and what it
// leaves behind when closed. Tests insert documents and payments, write the settings they need,
// and then open the form with otvorit. They read results back through grid texts, document IDs,
// public widgets, the database and the shared CGlobalVar state. The fixture fixes the day at 15
// January 2024, on which the due date colours depend. PrintTo lets failed comparisons print a
// QString as readable quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace knihafakturtest;
using testsupport::columnTexts;

// Holds the known journals, cash desk and partners that the tests count on, plus small helpers for
// the sort menu, keyboard input and focus. Documents are not added here, so a test can also start
// from an empty book.
class KnihaFakturZoznamTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("False"));
        // Existing journals and cash desks are removed so the book box can be compared as a
        // complete list. The new journals go in with numbers 05, 07, 01, out of order, which lets
        // that comparison prove the sorting.
        db.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
        db.exec(QStringLiteral("DELETE FROM tbZoznamPokladna"));
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES"
                               " (1, '05', 'Banka SLSP a.s', 0), (2, '07', 'Pokladňa centra', 0),"
                               " (3, '01', 'Banka - VÚB', 0)"));
        db.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie)"
                               " VALUES (1, 'P01', 31, 'Pokladňa hlavná', 1, '0000000001')"));
        partneri(db);
    }
    void TearDown() override
    {
        // The openers sit in a shared instance and would outlive the test that set them. The
        // opener used by the letter key test captures a local counter by reference, so it must not
        // stay registered after that test.
        for (const QString& name : {TFKnihaFaktur::kBuducorocneFaktury, TFKnihaFaktur::kTlacoveZostavy})
            ui::FormOpeners::instance().remove(name);
    }

    // A dozen documents over the five views: in book 50 one cancelled and
    // one of the year before; payments through the bank journal.
    void tucet()
    {
        faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0, 1});
        faktura(db, {2, 50, "0000000002", "2024-01-08", "2023-12-30", "2024-01-15", 250.5, 2});
        faktura(db, {3, 50, "0000000003", "2024-01-10", "2024-01-09", "2024-01-25", 9.9, 3});
        faktura(db, {4, 50, "0000000004", "2024-01-11", "2024-01-11", "2024-01-25", 999.0, 1, 0, 1});
        faktura(db, {5, 50, "0000000099", "2023-12-10", "2023-12-08", "2023-12-24", 80.0, 2, 1});
        // Here ID and number order part: ID 5 has number 99 and ID 6 has number 5. With old rows
        // shown, number order therefore gives 1, 2, 3, 6, 5. ID 6 also has no due date.
        faktura(db, {6, 50, "0000000005", "2024-01-12", "2024-01-02", nullptr, 10.0, 1});
        faktura(db, {7, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-18", 300.0, 2});
        // The last value marks documents 8 and 9 as advance invoices. They share book 51 with
        // document 7 and are told apart by that flag alone.
        faktura(db, {8, 51, "0000000002", "2024-01-05", "2024-01-05", "2024-01-19", 50.0, 3, 0, 0, 1});
        faktura(db, {9, 51, "0000000003", "2024-01-06", "2024-01-06", "2024-01-20", 60.0, 1, 0, 0, 1});
        faktura(db, {10, 52, "0000000001", "2024-01-07", "2024-01-07", "2024-01-21", 40.0, 3});
        faktura(db, {11, 53, "0000000001", "2024-01-08", "2024-01-08", "2024-01-22", 70.0, 1});
        faktura(db, {12, 51, "0000000050", "2023-11-08", "2023-11-08", "2023-11-22", 500.0, 1, 1});
        platba(db, 1, 2, 50, 250.5, "2024-01-12");
        platba(db, 2, 3, 50, 5.0, "2024-01-13");
        platba(db, 3, 4, 50, 999.0, "2024-01-13"); // the cancelled one
        platba(db, 4, 5, 50, 80.0, "2024-01-02");  // the old one
        platba(db, 5, 7, 51, 100.0, "2024-01-14");
        platba(db, 6, 8, 51, 50.0, "2024-01-14");
        db.takeShown();
    }

    // Key tests depend on focus, so the window is shown and activated before the grid takes the
    // focus. Pending events are then processed so the form is settled before the first key.
    static void ukazat(TFKnihaFaktur& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        form.grid()->setFocus();
        QCoreApplication::processEvents();
    }
    static QStringList polozky(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Finds a sort command by its visible Slovak text, which must match exactly, dots included.
    // Returns null when no item has that text.
    static QAction* triedit(TFKnihaFaktur& form, const char* text)
    {
        for (QAction* a : form.popupMenu()->findChild<QMenu*>(QStringLiteral("MenuItem_Triedit"))->actions())
            if (a->text() == QString::fromUtf8(text))
                return a;
        return nullptr;
    }
    // Sends one key press for each character, with the character as the event text and no key
    // code. Unlike setText, this passes through the widget's key handling, which the decimal comma
    // check needs.
    static void typeText(QWidget* target, const QString& t)
    {
        for (const QChar c : t) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
};

// ---- views ---------------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, EachViewShowsItsCaptionColumnsRowsAndBookBoxItem)
{
    tucet();
    const QStringList prijate{"Cislo", "DatumZaknihovania", "DatumVystav", "DatumSplat", "DatumZauct", "SumSDph",
                              "Uhrada", "Datum", "UctCislo", "Dennik_FK", "VarSymb", "CisloDokladu", "Popis",
                              "Nazov", "Ico", "Obec"};
    const QStringList vystavene{"Cislo", "DatumVystav", "DatVyhot", "DatumSplat", "DatumZauct", "SumSDph", "Uhrada",
                                "Datum", "UctCislo", "Dennik_FK", "VarSymb", "Popis", "Nazov", "Ico", "Obec"};
    // Issued credit notes show the same columns as issued invoices, with CisloDokladu added just
    // before Popis.
    QStringList dobropisyVystavene = vystavene;
    dobropisyVystavene.insert(vystavene.indexOf("Popis"), "CisloDokladu");
    const struct {
        int kniha;
        bool zalohova;
        const char* caption;
        QStringList columns;
        QList<int> rows;
        const char* item;
    } cases[] = {
        {50, false, "Kniha faktúr - Prijaté faktúry", prijate, {1, 2, 3, 6}, "FaP-Prijaté faktúry"},
        {51, false, "Kniha faktúr - Vystavené faktúry", vystavene, {7}, "FaV-Vystav. faktúry"},
        {51, true, "Kniha faktúr - Zálohové faktúry", vystavene, {8, 9}, "FaZ-Záloh. faktúry"},
        {52, false, "Kniha faktúr - Prijaté dobropisy", prijate, {10}, "DoP-Dobropis došlá -"},
        {53, false, "Kniha faktúr - Vystavené dobropisy", dobropisyVystavene, {11}, "DoV-Vystav. Dobrop."},
    };
    // The expected rows leave out cancelled document 4 and the old year's 5 and 12. Book 51 is
    // opened twice, and Zalohova splits it into 7 on one side and 8 and 9 on the other.
    for (const auto& c : cases) {
        auto form = otvorit(c.kniha, c.zalohova);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(viditelneStlpce(*form), c.columns) << c.caption;
        EXPECT_EQ(ids(*form), c.rows) << c.caption;
        EXPECT_EQ(form->ComboBox_ZnakFakt->currentText(), QString::fromUtf8(c.item));
        // A full load ends in the number order on the last row.
        EXPECT_EQ(form->currentValue("ID").toInt(), c.rows.last()) << c.caption;
        EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"Číslo\":"));
        // The box for old invoices is hidden in the advance view and available in the other four.
        EXPECT_EQ(form->CheckBox_StareFaktury->isHidden(), c.zalohova);
    }
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// Column numbers here are positions in the model, hidden columns included, so 13 stays the total
// whatever the view shows. Inserting a model column before it would shift these checks.
TEST_F(KnihaFakturZoznamTest, TheGridShowsTitlesTotalsAndPaymentColumnsAsTexts)
{
    tucet();
    auto form = otvorit(50);
    EXPECT_EQ(form->model()->headerData(13, Qt::Horizontal).toString(), QStringLiteral("        Celkom"));
    EXPECT_EQ(form->model()->headerData(49, Qt::Horizontal).toString(), QStringLiteral("Špec.symbol"));
    EXPECT_EQ(form->model()->headerData(51, Qt::Horizontal).toString(), QStringLiteral("UhradaStr"));
    EXPECT_EQ(columnTexts(form->grid(), "SumSDph"), (QStringList{"120.00", "250.50", "9.90", "10.00"}));
    // Documents 1 and 6 have no payment and show an empty text, not 0.00. Document 3 is paid in
    // part, 5.00 of 9.90, and shows the amount paid.
    EXPECT_EQ(columnTexts(form->grid(), "Uhrada"), (QStringList{"", "250.50", "5.00", ""}));
    EXPECT_EQ(columnTexts(form->grid(), "Datum"), (QStringList{"", "12.01.2024", "13.01.2024", ""}));
    EXPECT_EQ(columnTexts(form->grid(), "Dennik_FK"), (QStringList{"", "5", "5", ""}));
    EXPECT_EQ(columnTexts(form->grid(), "Nazov").at(1), QStringLiteral("Šťastný O'Brien a.s."));
    // The alignment role returns combined flags, so the value is masked to test the right
    // alignment alone.
    EXPECT_EQ(form->model()->headerData(13, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
}

// No documents are inserted, so book 52 is empty. Adding must stay possible there, while commands
// that need a current row are off and both totals read 0.00 and not an empty text.
TEST_F(KnihaFakturZoznamTest, AnEmptyBookHasNoRowCommandsAndZeroTotals)
{
    auto form = otvorit(52);
    EXPECT_FALSE(form->hasRows());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_TRUE(form->SpeedButton_Tlac->isHidden());
    EXPECT_FALSE(form->Button_Prisposobit->isEnabled());
    EXPECT_EQ(form->getSumSDphText(), QStringLiteral("0.00"));
    EXPECT_EQ(form->getUhradaText(), QStringLiteral("0.00"));
}

// The old row appears only with the setting on, so it is written before the form opens. The
// buttons follow the current row: on document 5 deleting is off, and moving to document 1 of this
// year turns it on again.
TEST_F(KnihaFakturZoznamTest, AnOldRowCanBeEditedButNotDeleted)
{
    tucet();
    CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("True"));
    auto form = otvorit(50);
    EXPECT_EQ(ids(*form), (QList<int>{1, 2, 3, 6, 5}));
    ASSERT_TRUE(form->locate("ID", 5));
    form->grid()->setFocus();
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_TRUE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_TRUE(form->Button_Prisposobit->isEnabled());
    EXPECT_FALSE(form->SpeedButton_Tlac->isHidden());
    ASSERT_TRUE(form->locate("ID", 1));
    EXPECT_TRUE(form->BitBtn_Vymazat->isEnabled());
}

// Each click does two things that are checked together: it reloads the list and stores the new
// state as the text True or False.
TEST_F(KnihaFakturZoznamTest, TheOldInvoicesBoxIsKeptAndReloads)
{
    tucet();
    auto form = otvorit(50);
    EXPECT_FALSE(form->CheckBox_StareFaktury->isChecked());
    form->CheckBox_StareFaktury->click();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2, 3, 6, 5}));
    EXPECT_EQ(CSettings::read(settings::StareUdajeKnihaFaktur), QStringLiteral("True"));
    form->CheckBox_StareFaktury->click();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2, 3, 6}));
    EXPECT_EQ(CSettings::read(settings::StareUdajeKnihaFaktur), QStringLiteral("False"));
    // A document whose OldYear is empty is never listed.
    db.exec(QStringLiteral("UPDATE tbKnihFaktur SET OldYear = NULL WHERE ID = 3"));
    // This click reloads the list, so the changed row is read again. Document 3 is missing even
    // though old rows are now shown; 5 is back at the end because of its number 99.
    form->CheckBox_StareFaktury->click();
    EXPECT_EQ(ids(*form), (QList<int>{1, 2, 6, 5}));
}

// ---- the book box -----------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, TheBookBoxListsJournalsCashDesksAndTheFiveViews)
{
    auto form = otvorit(53);
    // Journals come first in the order of their numbers, then the cash desk by its Znak, not its
    // Cislo 31, then the five fixed views. Names are shortened: the 15 letters and signs of
    // "Pokladňa centra" become the first 14 and a dot, while "Banka SLSP a.s" has exactly 14 and
    // stays whole.
    EXPECT_EQ(polozky(form->ComboBox_ZnakFakt),
              (QStringList{"D01-Banka - VÚB", "D05-Banka SLSP a.s", "D07-Pokladňa centr.", "P01-Pokladňa hlavn.",
                           "FaP-Prijaté faktúry", "FaV-Vystav. faktúry", "DoP-Dobropis došlá -",
                           "DoV-Vystav. Dobrop.", "FaZ-Záloh. faktúry"}));
    EXPECT_EQ(form->ComboBox_ZnakFakt->currentText(), QStringLiteral("DoV-Vystav. Dobrop."));
}

TEST_F(KnihaFakturZoznamTest, ChoosingAnotherBookLeavesItsCodeAndCloses)
{
    // A journal named like an invoice book still leads to its journal.
    db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (4, '09', 'FaV záznamy', 0)"));
    // The code is the part of the item before the dash. FaP is the book already open, and choosing
    // it closes the form just the same. FaV and FaZ both stand for book 51 and stay apart only
    // through their codes.
    const struct {
        const char* item;
        const char* code;
    } cases[] = {{"D05-Banka SLSP a.s", "D05"},   {"D09-FaV záznamy", "D09"},      {"P01-Pokladňa hlavn.", "P01"},
                 {"FaP-Prijaté faktúry", "FaP"}, {"DoP-Dobropis došlá -", "DoP"}, {"DoV-Vystav. Dobrop.", "DoV"},
                 {"FaZ-Záloh. faktúry", "FaZ"},  {"FaV-Vystav. faktúry", "FaV"}};
    for (const auto& c : cases) {
        auto form = otvorit(50);
        EXPECT_TRUE(CGlobalVar::instance().getZoznamFaktPoklUctDen().isEmpty()); // emptied by a new form
        const int index = form->ComboBox_ZnakFakt->findText(QString::fromUtf8(c.item));
        ASSERT_GE(index, 0) << c.item;
        // The signal is emitted by hand, because changing a combo box index from code does not
        // emit activated. The callback must be set before execModal, which returns only once the
        // choice has closed the form.
        testsupport::answerDialog([&](QDialog&) { emit form->ComboBox_ZnakFakt->activated(index); });
        form->execModal(nullptr);
        EXPECT_EQ(CGlobalVar::instance().getZoznamFaktPoklUctDen(), QString::fromLatin1(c.code)) << c.item;
        // Closing also has to drop the form's temporary table, otherwise it would still be listed
        // for this connection.
        EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataKnihaFaktur")));
    }
}

// ---- totals --------------------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, TotalsCountTheRowsTheListHolds)
{
    tucet();
    // For book 50 the total is 120.00 + 250.50 + 9.90 + 10.00 = 390.40 and the paid part 250.50 +
    // 5.00 = 255.50. Old document 5 adds 80.00 to both, giving 470.40 and 335.50. Old document 12
    // in book 51 adds 500.00 to the total only, as it has no payment.
    const struct {
        int kniha;
        bool zalohova;
        bool stare;
        const char* celkom;
        const char* uhrada;
        const char* listed; // the IDs whose tbKnihFaktur.Uhrada the paid total is
    } cases[] = {
        // The cancelled invoice (999.00, paid) never counts; the old one only with the box.
        {50, false, false, "390.40", "255.50", "1,2,3,6"},
        {50, false, true, "470.40", "335.50", "1,2,3,5,6"},
        {51, false, false, "300.00", "100.00", "7"},
        {51, false, true, "800.00", "100.00", "7,12"},
        {51, true, false, "110.00", "50.00", "8,9"},
        {52, false, false, "40.00", "0.00", "10"},
    };
    for (const auto& c : cases) {
        // The setting is written on every pass before the form opens, so no case inherits the
        // value of the one before.
        CSettings::writeBool(settings::StareUdajeKnihaFaktur, c.stare);
        auto form = otvorit(c.kniha, c.zalohova);
        EXPECT_EQ(form->getSumSDphText(), QString::fromLatin1(c.celkom)) << c.kniha << c.zalohova << c.stare;
        EXPECT_EQ(form->getUhradaText(), QString::fromLatin1(c.uhrada)) << c.kniha << c.zalohova << c.stare;
        // The trigger keeps the same paid amounts on the documents.
        const QVariant uhrada = db.value(
            QStringLiteral("SELECT printf('%.2f', total(Uhrada)) FROM tbKnihFaktur WHERE ',' || ? || ',' LIKE '%,' || ID || ',%'"),
            {QString::fromLatin1(c.listed)});
        // Both the ID list and the ID are wrapped in commas for the LIKE, so ID 1 does not match
        // inside 12. SQLite's total gives 0.0 where sum would give null, so the unpaid document 10
        // yields 0.00.
        EXPECT_EQ(uhrada.toString(), QString::fromLatin1(c.uhrada)) << c.listed;
    }
}

// ---- colours ---------------------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, RowColoursFollowMarksOldYearAndPaymentAgainstTheFixedDay)
{
    CSettings::write(settings::NeuhradFakturyOznacit, QStringLiteral("True"));
    CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("True"));
    faktura(db, {1, 50, "0000000001", "2024-01-02", "2024-01-02", "2024-01-16", 100.0}); // due tomorrow
    faktura(db, {2, 50, "0000000002", "2024-01-02", "2024-01-02", "2024-01-15", 100.0}); // due today
    faktura(db, {3, 50, "0000000003", "2024-01-02", "2024-01-02", "2024-01-14", 100.0}); // due yesterday
    faktura(db, {4, 50, "0000000004", "2024-01-02", "2024-01-02", "2024-01-14", 100.0}); // paid
    faktura(db, {5, 50, "0000000005", "2024-01-02", "2024-01-02", nullptr, 100.0});      // no due date
    faktura(db, {6, 50, "0000000006", "2023-12-02", "2023-12-02", "2024-01-16", 100.0, 1, 1}); // old year
    faktura(db, {7, 50, "0000000007", "2024-01-02", "2024-01-02", "2024-01-16", 100.0}); // to be marked
    faktura(db, {8, 50, "0000000008", "2024-01-02", "2024-01-02", "2024-01-14", 100.1}); // paid in three parts
    // The parts 33.37 + 33.37 + 33.36 make 100.10, a sum that binary fractions may not hit
    // exactly. The row must still count as paid, while document 9, one cent short, must not; the
    // payment check has to tell these two apart.
    faktura(db, {9, 50, "0000000009", "2024-01-02", "2024-01-02", "2024-01-14", 100.0}); // short by a cent
    faktura(db, {10, 50, "0000000010", "2024-01-02", "2024-01-02", "2024-01-16", 100.0}); // the current row
    platba(db, 1, 4, 50, 100.0, "2024-01-10");
    platba(db, 2, 8, 50, 33.37, "2024-01-10");
    platba(db, 3, 8, 50, 33.37, "2024-01-10");
    platba(db, 4, 8, 50, 33.36, "2024-01-10");
    platba(db, 5, 9, 50, 99.99, "2024-01-10");
    auto form = otvorit(50);
    EXPECT_FALSE(form->Panel_Legenda->isHidden());
    ukazat(*form);
    ASSERT_TRUE(form->locate("ID", 7));
    // The mark belongs to the current row, so document 7 is located first. The current row then
    // moves to 10, because the current row has its own green that would cover the colour of the
    // mark.
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    ASSERT_TRUE(form->locate("ID", 10));

    const QColor none;
    const QColor yellow(255, 255, 0), money(192, 220, 192), red(255, 0, 0), green(0, 128, 0);
    // Documents 1, 6, 7 and 10 share the due date of 16 January and are all unpaid, yet only 1 is
    // yellow. Old year, mark and current row therefore each win over the payment colour. A due
    // date of today already counts as overdue: 2 has the same colour as 3.
    const struct {
        int id;
        QColor colour;
    } cases[] = {{1, yellow}, {2, money}, {3, money}, {4, none}, {5, none}, {6, red},
                 {7, money},  {8, none},  {9, money}, {10, green}};
    for (const auto& c : cases) {
        // IDs are turned into row numbers through the model, because farbaRiadku takes a row and
        // the order of the list is not part of this check.
        const int row = form->model()->locateValue("ID", c.id);
        EXPECT_EQ(form->farbaRiadku(row), c.colour) << c.id;
    }
    form->grid()->viewport()->grab(); // the grid paints with them

    // Without the setting payment paints nothing.
    form.reset();
    CSettings::write(settings::NeuhradFakturyOznacit, QStringLiteral("False"));
    auto plain = otvorit(50);
    EXPECT_TRUE(plain->Panel_Legenda->isHidden());
    // A full load ends on the last row, here document 10, so neither 3 nor 6 is current and green
    // cannot hide their colour. The overdue 3 loses its colour with the setting off, but the old
    // year's red on 6 does not depend on it.
    EXPECT_EQ(plain->farbaRiadku(plain->model()->locateValue("ID", 3)), none);
    EXPECT_EQ(plain->farbaRiadku(plain->model()->locateValue("ID", 6)), red);
}

// All four documents are unpaid and overdue, so they would be coloured if the rule applied to
// them. The advance view is left out as well, although its documents belong to book 51.
TEST_F(KnihaFakturZoznamTest, TheLegendAndPaymentColoursBelongToBooks50And51Only)
{
    CSettings::write(settings::NeuhradFakturyOznacit, QStringLiteral("True"));
    faktura(db, {1, 52, "0000000001", "2024-01-02", "2024-01-02", "2024-01-14", 100.0});
    faktura(db, {4, 52, "0000000002", "2024-01-02", "2024-01-02", "2024-01-14", 100.0});
    faktura(db, {2, 51, "0000000001", "2024-01-02", "2024-01-02", "2024-01-14", 100.0, 1, 0, 0, 1});
    faktura(db, {3, 51, "0000000002", "2024-01-02", "2024-01-02", "2024-01-14", 100.0, 1, 0, 0, 1});
    for (const auto& [kniha, zalohova] : {std::pair{52, false}, std::pair{51, true}}) {
        auto form = otvorit(kniha, zalohova);
        EXPECT_TRUE(form->Panel_Legenda->isHidden()) << kniha;
        // Each view needs two documents, because the current row is coloured anyway. With the
        // second row current, row 0 shows whether payment alone paints anything.
        ASSERT_EQ(form->currentRow(), 1);
        EXPECT_EQ(form->farbaRiadku(0), QColor()) << kniha;
    }
}

// ---- orders, search, filter -----------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, DatesSortAcrossYearsAndTheTotalByItsValue)
{
    tucet();
    auto form = otvorit(50);
    ASSERT_TRUE(form->locate("ID", 3));
    triedit(*form, "Dátum vys.")->trigger();
    // The issue dates are 30.12.2023, 02.01., 03.01. and 09.01.2024 for 2, 6, 1 and 3. Sorted as
    // the shown text, 30.12.2023 would come last.
    EXPECT_EQ(ids(*form), (QList<int>{2, 6, 1, 3}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 3); // the current row stays
    EXPECT_EQ(form->Label_Filter->text(), QStringLiteral("Filter podľa \"Dát.Vystav.\":"));

    testsupport::pressTitle(form->grid(), 13);
    // Sorted by value, 9.90 comes before 10.00, 120.00 and 250.50. Sorted as text, 9.90 would be
    // last.
    EXPECT_EQ(ids(*form), (QList<int>{3, 6, 1, 2}));
    EXPECT_EQ(form->Label_Hladanie->text(), QStringLiteral("Hľadanie podľa \"        Celkom\":"));
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"SumSDph"});

    testsupport::pressTitle(form->grid(), 15); // "Dát. úhrady"
    // Documents 1 and 6 have no payment date and come first, but their order between themselves is
    // not fixed, so only the two paid rows after them are compared.
    EXPECT_EQ(ids(*form).mid(2), (QList<int>{2, 3}));
    // Outside every title nothing changes.
    testsupport::pressTitle(form->grid(), -1);
    EXPECT_EQ(form->grid()->sortedFields(), QStringList{"Datum"});
    // An issued book sorts by its completion date.
    form.reset();
    faktura(db, {20, 51, "0000000020", "2024-01-05", "2024-01-05", "2024-01-30", 1.0});
    faktura(db, {21, 51, "0000000021", "2023-12-05", "2023-12-31", "2024-01-30", 1.0});
    auto vystavene = otvorit(51);
    testsupport::pressTitle(vystavene->grid(), 8);
    // The faktura helper writes the issue date into DatVyhot too, so 21 stands at 31.12.2023, 7 at
    // 04.01.2024 and 20 at 05.01.2024.
    EXPECT_EQ(ids(*vystavene), (QList<int>{21, 7, 20}));
}

// The search moves the current row and leaves the list whole, while the filter reduces the rows.
// Both work on the column the grid is sorted by, so every part of the test picks an order first.
TEST_F(KnihaFakturZoznamTest, SearchIgnoresCaseInTheSortedColumn)
{
    tucet();
    auto form = otvorit(50);
    triedit(*form, "Názov")->trigger();
    EXPECT_EQ(columnTexts(form->grid(), "Nazov"),
              (QStringList{"Čierny a syn s.r.o.", "Čierny a syn s.r.o.", "Ďatelina spol.", "Šťastný O'Brien a.s."}));
    form->showSearch();
    form->Edit_Hladanie->setText(QStringLiteral("ďat"));
    EXPECT_EQ(form->currentValue("ID").toInt(), 3);
    form->Edit_Hladanie->setText(QStringLiteral("č"));
    // Documents 1 and 6 share this partner, so the name is compared and not the ID. Either row is
    // a correct hit.
    EXPECT_EQ(form->currentValue("Nazov").toString(), QStringLiteral("Čierny a syn s.r.o."));
    form->Edit_Hladanie->setText(QStringLiteral("xyz"));
    EXPECT_EQ(form->currentValue("Nazov").toString(), QStringLiteral("Čierny a syn s.r.o.")); // stays

    // Under the completion date order the search looks at DatVyhot.
    form.reset();
    faktura(db, {20, 51, "0000000020", "2024-01-05", "2024-01-05", "2024-01-30", 1.0});
    faktura(db, {21, 51, "0000000021", "2023-12-05", "2023-12-31", "2024-01-30", 1.0});
    auto vystavene = otvorit(51);
    testsupport::pressTitle(vystavene->grid(), 8);
    vystavene->showSearch();
    vystavene->Edit_Hladanie->setText(QStringLiteral("31.12"));
    // Dates are searched as they are shown, day first, so "31.12" reaches 31.12.2023.
    EXPECT_EQ(vystavene->currentValue("ID").toInt(), 21);
    vystavene->showFilter();
    vystavene->Edit_Filter->setText(QStringLiteral("05.01"));
    EXPECT_EQ(ids(*vystavene), QList<int>{20});
}

TEST_F(KnihaFakturZoznamTest, FilterTakesApostrophesAndADecimalComma)
{
    tucet();
    faktura(db, {13, 50, "0000000013", "2024-01-11", "2024-01-11", "2024-01-25", 1.5, 2});
    faktura(db, {14, 50, "0000000014", "2024-01-11", "2024-01-11", "2024-01-25", 15.0, 3});
    auto form = otvorit(50);
    ukazat(*form);
    triedit(*form, "Názov")->trigger();
    form->showFilter();
    // The apostrophe also delimits text in SQL, so it must reach the comparison as an ordinary
    // character. The hit lies inside "O'Brien", which shows that names match anywhere and not only
    // from the start.
    form->Edit_Filter->setText(QStringLiteral("o'b"));
    EXPECT_EQ(ids(*form), (QList<int>{2, 13}));
    form->Edit_Filter->setText(QStringLiteral("ČIERNY"));
    EXPECT_EQ(ids(*form), (QList<int>{1, 6}));
    form->Edit_Filter->setText(QStringLiteral("a"));
    EXPECT_EQ(ids(*form).size(), 6); // every row
    form->Edit_Filter->clear();

    triedit(*form, "Sídlo")->trigger();
    form->showFilter();
    form->Edit_Filter->setText(QStringLiteral("ŠIC"));
    // "ŠIC" is found in the middle of "Košice", so letters with a háčik are compared without
    // regard to case too.
    EXPECT_EQ(ids(*form), (QList<int>{2, 13}));

    triedit(*form, "Celkom")->trigger();
    form->showFilter();
    form->Edit_Filter->setFocus();
    // Typed through key events, the comma turns into a point at once, which the next check reads
    // from the box. The setText that follows takes the other way in, and its comma must give the
    // same row.
    typeText(form->Edit_Filter, QStringLiteral("1,5"));
    EXPECT_EQ(form->Edit_Filter->text(), QStringLiteral("1.5"));
    EXPECT_EQ(ids(*form), QList<int>{13});
    form->Edit_Filter->setText(QStringLiteral("1,5")); // pasted
    EXPECT_EQ(ids(*form), QList<int>{13});

    triedit(*form, "Čislo")->trigger();
    EXPECT_EQ(ids(*form).size(), 6); // a new order drops the filter
    form->showFilter();
    form->Edit_Filter->setText(QStringLiteral("000000001"));
    // Numbers match from their start, unlike names. The text is eight zeros and a 1, which begins
    // 0000000013 and 0000000014. It also occurs inside 0000000001, but that number begins with
    // nine zeros and is not listed.
    EXPECT_EQ(ids(*form), (QList<int>{13, 14}));
    form->hideFilter();
    EXPECT_EQ(ids(*form).size(), 6);
    EXPECT_TRUE(db.takeShown().isEmpty());
}

// The limit of both boxes changes with the sorted column, so the search and the filter are checked
// together after each choice.
TEST_F(KnihaFakturZoznamTest, InputLimitsFollowTheOrderAndDatesKeepThePreviousOne)
{
    tucet();
    auto form = otvorit(50);
    EXPECT_EQ(form->Edit_Hladanie->maxLength(), 10);
    // The order of these entries matters. Each date keeps the limit of the entry before it: 8 from
    // IČO, 32767 from Názov and 4 from Konšt. symb. The value 32767 is the usual maximum of a
    // QLineEdit, so it means no limit of its own.
    const struct {
        const char* item;
        int limit;
    } cases[] = {{"IČO", 8}, {"Dátum vys.", 8}, {"Názov", 32767}, {"Dátum splat.", 32767},
                 {"Konšt. symb.", 4}, {"Dátum zauct.", 4}, {"Čislo", 10}, {"Celkom", 32767}};
    for (const auto& c : cases) {
        triedit(*form, c.item)->trigger();
        EXPECT_EQ(form->Edit_Hladanie->maxLength(), c.limit) << c.item;
        EXPECT_EQ(form->Edit_Filter->maxLength(), c.limit) << c.item;
    }
    // The sort items of the other kind of book are off.
    EXPECT_FALSE(triedit(*form, "Číslo objed.")->isEnabled());
    EXPECT_FALSE(triedit(*form, "Dátum dodan.")->isEnabled());
    EXPECT_TRUE(triedit(*form, "Dátum priania")->isEnabled());
    EXPECT_EQ(triedit(*form, "Špec. symb.") != nullptr, true);
}

// ---- marks ---------------------------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, TheSpaceKeyMarksRowsForTheBatchPrint)
{
    tucet();
    auto form = otvorit(50);
    ukazat(*form);
    ASSERT_TRUE(form->locate("ID", 1));
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    ASSERT_TRUE(form->locate("ID", 3));
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    // The shared list holds document IDs and not row numbers, so the marks still name the same
    // documents when the order changes.
    EXPECT_EQ(CGlobalVar::instance().getSelectedDbGridRowList(), (QList<qint32>{1, 3}));
    EXPECT_EQ(TFKnihaFaktur::getPocetOznacenych(), 2);
    ASSERT_TRUE(form->locate("ID", 1));
    testsupport::pressKey(form->grid(), Qt::Key_Space);
    // A second Space on the same row takes the mark off again, and the list, the count and the
    // SelectZoznam column must agree.
    EXPECT_EQ(CGlobalVar::instance().getSelectedDbGridRowList(), QList<qint32>{3});
    EXPECT_EQ(TFKnihaFaktur::getPocetOznacenych(), 1);
    EXPECT_EQ(form->model()->value(form->model()->locateValue("ID", 3), "SelectZoznam").toInt(), 1);
    // A full load drops the marks with the rows.
    form->CheckBox_StareFaktury->click();
    EXPECT_TRUE(CGlobalVar::instance().getSelectedDbGridRowList().isEmpty());
    EXPECT_EQ(TFKnihaFaktur::getPocetOznacenych(), 0);
}

// ---- keys ----------------------------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, LetterKeysIdleInTheBoxes)
{
    tucet();
    int buducorocne = 0;
    // The opener stands in for the real window and only counts its calls, so the test can tell
    // whether the B command ran without a dialog appearing.
    ui::FormOpeners::instance().set(TFKnihaFaktur::kBuducorocneFaktury, [&](QWidget*, const QStringList&) {
        ++buducorocne;
        return ui::FormResult();
    });
    auto form = otvorit(50);
    ukazat(*form);
    form->showSearch();
    // While a box has the focus these keys are text for it and must not add, edit, delete or post
    // anything. The same B pressed later on the grid does reach the command, which proves the
    // opener was in place all along.
    for (int key : {Qt::Key_B, Qt::Key_P, Qt::Key_E, Qt::Key_D, Qt::Key_Z, Qt::Key_T, Qt::Key_Delete})
        testsupport::pressKey(form->Edit_Hladanie, key);
    form->showFilter();
    testsupport::pressKey(form->Edit_Filter, Qt::Key_B);
    EXPECT_EQ(buducorocne, 0);
    EXPECT_TRUE(db.takeShown().isEmpty());
    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_B);
    EXPECT_EQ(buducorocne, 1);
}

// Escape takes one step at a time: it empties the search box, then leaves it, and the form stays
// open meanwhile. The form closes only when neither a box nor an open filter is left to deal with.
TEST_F(KnihaFakturZoznamTest, EscapeClearsThenLeavesTheBoxesAndElsewhereCloses)
{
    tucet();
    auto form = otvorit(50);
    ukazat(*form);
    form->showSearch();
    form->Edit_Hladanie->setText(QStringLiteral("0"));
    testsupport::pressKey(form->Edit_Hladanie, Qt::Key_Escape);
    EXPECT_TRUE(form->Edit_Hladanie->text().isEmpty());
    testsupport::pressKey(form->Edit_Hladanie, Qt::Key_Escape);
    EXPECT_NE(QApplication::focusWidget(), form->Edit_Hladanie);
    EXPECT_TRUE(form->isVisible());

    form->showFilter();
    form->Edit_Filter->setText(QStringLiteral("0000000002"));
    EXPECT_EQ(ids(*form), QList<int>{2});
    // The focus is moved to a button on purpose. With the filter still open, Escape there must
    // hide the filter panel and bring back all four rows, not close the form.
    form->BitBtn1->setFocus();
    testsupport::pressKey(form->BitBtn1, Qt::Key_Escape);
    EXPECT_TRUE(form->Panel_Filter->isHidden());
    EXPECT_EQ(ids(*form).size(), 4);
    EXPECT_TRUE(form->isVisible());

    form->grid()->setFocus();
    testsupport::pressKey(form->grid(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// ---- widths ---------------------------------------------------------------------------------------------

TEST_F(KnihaFakturZoznamTest, ColumnWidthsAreWrittenEvenForAnEmptyList)
{
    {
        // The inner block destroys the form before the file is read, so the check sees what
        // closing wrote. The list is empty, and the widths must be saved regardless.
        auto form = otvorit(52);
        EXPECT_FALSE(form->hasRows());
        form->grid()->setColumnWidth(3, 123);
        form->close();
    }
    ini::IniFile file(QDir(db.folder().path()).filePath(QStringLiteral("INI/TbKnihaFakturColmunwidth.ini")));
    EXPECT_EQ(file.readInteger(QStringLiteral("col3"), QStringLiteral("Value")), 123);
    // Column 59 is far beyond the columns a view shows, so this also covers the widths of columns
    // late in the model.
    EXPECT_GT(file.readInteger(QStringLiteral("col59"), QStringLiteral("Value")), 0);
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataKnihaFaktur")));
    // The next form reads them back.
    auto form = otvorit(50);
    // The width was set in book 52 and is read back in book 50, so all views share one widths
    // file.
    EXPECT_EQ(form->grid()->columnWidth(3), 123);
}

} // namespace
