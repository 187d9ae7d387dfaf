// The list of books: its three modes, the add, edit and delete of journals
// and cash desks through their editors, and the opening of books, also in a
// chain of books chosen in the opened forms.
#include "TFZoznamFaktPoklUctDen.h"

#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "TFUctKniha.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Drives the list of books through its buttons, pop-up actions and grid, and compares the rows,
// messages and opened forms that result. Tests seed their books first, then build the list with
// page(), which loads it. Answers to dialogs and questions are queued before the click that uses
// them, because that click returns only after the dialog is done. Forms opened are logged in one
// shared list, and the code of the next book passes through CGlobalVar, which the list reads when
// a form returns. The printer here makes failed QString comparisons readable.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// Form names cleared after each test. A test that registers a name outside this list must remove
// it itself, or the registration outlives the test.
const char* const kOpeners[] = {"TFKnihaFaktur", "TFPokladna", "TFVzajomZapoc", "TFTlacoveZostavy"};
// Name of the cash book's print, turned into a registry key by printNeed(); the print's arguments
// start with the same text.
const QString kPokladKniha = QStringLiteral("PokladKnihaZaObdobie");

class ZoznamFaktPoklUctDenTest : public testsupport::FormTest {
protected:
    // Clears the state that lives outside the fixture. The fake openers capture the fixture's this
    // pointer, so they must be gone before it is destroyed, and a leftover book code could be
    // taken for the next book of a later test.
    void TearDown() override
    {
        for (const char* name : kOpeners)
            ui::FormOpeners::instance().remove(QLatin1String(name));
        ui::FormOpeners::instance().remove(ui::printNeed(kPokladKniha));
        CGlobalVar::instance().setZoznamFaktPoklUctDen(QString());
    }

    // The number is text with its leading zero: "05" is listed under the code D05. The ID is
    // independent of it.
    void journal(int id, const QString& cislo, const QString& nazov)
    {
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (?, ?, ?, 0)"),
                {id, cislo, nazov});
    }
    // The code comes from the ID, not from the number: ID 2 with number 32 gets P02. ID 1, code
    // P01 and number 31 belong to the desk the test database already has, so tests add desks from
    // ID 2 on.
    void cashDesk(int id, int cislo, const QString& nazov, double pocStav = 0)
    {
        db.exec(QStringLiteral("INSERT INTO tbZoznamPokladna (ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, "
                               "PocStav) VALUES (?, ?, ?, ?, 1, '0000000001', ?)"),
                {id, QStringLiteral("P%1").arg(id, 2, 10, QLatin1Char('0')), cislo, nazov, pocStav});
    }
    // dennik is the journal's number, not its ID: 5 stands for the journal numbered "05", whatever
    // ID that row has.
    void entry(int dennik, int mesiac)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Popis, UctNaMesiac_FK) VALUES "
                               "((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctovDennik), ?, 'Úhrada', ?)"),
                {dennik, mesiac});
    }

    // The list as the main window's page prepares it.
    std::unique_ptr<TFZoznamFaktPoklUctDen> page(const QString& mode)
    {
        // Setting the mode loads the list, so rows a test wants to see from the start must be
        // inserted before this call. The caller owns the form.
        auto form = std::make_unique<TFZoznamFaktPoklUctDen>();
        form->setFromWidthHeight(500, 700);
        form->setcreateAdsTableKnihaFaktur(mode);
        return form;
    }

    // A stand-in for a form of a module not built yet: each call is logged
    // as "<name> <args joined by |>".
    void fakeOpener(const QString& name, std::function<void()> alsoDo = {})
    {
        // The name and the extra action are captured by value, since the opener runs long after
        // this call has returned. The log goes to the fixture, so forms opened one after another
        // keep their order.
        ui::FormOpeners::instance().set(name, [this, name, alsoDo](QWidget*, const QStringList& args) {
            // Logged before the extra action runs. An empty argument still leaves its separator,
            // so a gap shows as "||".
            opened << name + QLatin1Char(' ') + args.join(QLatin1Char('|'));
            if (alsoDo)
                alsoDo();
            return ui::FormResult();
        });
    }

    // Answers the next journal form: logs its caption and leaves the code
    // of the next book as its other-book chooser would.
    void answerJournal(const QString& nextCode)
    {
        // Each call queues the answer to one dialog, and answers are used in the order they were
        // queued. A chain of two journal forms therefore needs two calls, made before the first
        // book is opened.
        answerDialog([this, nextCode](QDialog& dialog) {
            auto* kniha = dialog.findChild<TFUctKniha*>();
            // A wrong dialog is logged as text instead of being dereferenced, so the comparison of
            // the log fails with a readable reason.
            opened << (kniha ? kniha->windowTitle() : QStringLiteral("not a journal form"));
            // An empty code leaves the variable alone, which ends the chain at this form.
            if (!nextCode.isEmpty())
                CGlobalVar::instance().setZoznamFaktPoklUctDen(nextCode);
        });
    }

    QStringList dialogsShown()
    {
        QStringList out;
        for (const ui::ShownMessage& m : db.messages().shown())
            if (m.kind != QLatin1String("question") && m.kind != QLatin1String("ErrorBox"))
                out << m.kind;
        return out;
    }

    static QStringList visibleOf(const TFZoznamFaktPoklUctDen& form)
    {
        QStringList out;
        // isHidden() tells whether a button was hidden on its own account. isVisible() would also
        // be false for each button as long as the window itself is not on screen. The result
        // follows the order of this list, not the layout.
        for (QPushButton* b : {form.BitBtn_Open, form.BitBtn_Pridat, form.BitBtn_Edit, form.BitBtn_Vymazat,
                               form.SpeedButton_Tlac, form.Button_VzajomZapoc, form.Button_Prisposobit})
            if (!b->isHidden())
                out << b->text();
        return out;
    }
    static QStringList popupItems(TFZoznamFaktPoklUctDen& form)
    {
        QStringList out;
        // An action's visibility does not depend on the menu being open, so the items can be read
        // without popping it up.
        for (QAction* a : form.popupMenu()->actions())
            if (a->isVisible())
                out << a->text();
        return out;
    }

    // What was opened, in order: registered forms by name and arguments, journal forms by window
    // title.
    QStringList opened;
};

// ---- modes -----------------------------------------------------------------------------

struct ModeCase {
    // The mode's code, passed to page(); it also serves as the name of the test instance.
    const char* mode;
    const char* caption;
    QStringList buttons;
    QStringList popup;
    QStringList codes; // in number order
};

// Has to sit in the namespace of ModeCase for GoogleTest to find it; without it a failure would
// dump the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode; }

class ZoznamModeTest : public ZoznamFaktPoklUctDenTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ZoznamModeTest, ShowsTheControlsAndBooksOfItsMode)
{
    const ModeCase& c = GetParam();
    // Seeded against the order of their numbers: ID 1 is 07 and ID 2 is 05, so D05 before D07
    // proves the sort is by number. In the other two modes the same journals must not be listed at
    // all.
    journal(1, QStringLiteral("07"), QStringLiteral("Banka - SLSP"));
    journal(2, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    auto form = page(QString::fromLatin1(c.mode));

    EXPECT_EQ(form->getZnakDennik(), QString::fromLatin1(c.mode));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(form->Label_Header->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(visibleOf(*form), c.buttons);
    EXPECT_EQ(popupItems(*form), c.popup);
    EXPECT_EQ(columnTexts(form->grid(), "Znak"), c.codes);
    // Only the number and the name are shown.
    const QAbstractItemModel* model = form->grid()->model();
    QStringList shown;
    // Hidden columns are still part of the model, which is why the codes can be compared above
    // although only two headers remain here.
    for (int col = 0; col < model->columnCount(); ++col)
        if (!form->grid()->isColumnHidden(col))
            shown << model->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"Číslo", "Názov"}));
}

// The popup lists are shorter than the button lists where a mode has a command of its own: the
// print and the mutual offset exist only as buttons. GoogleTest needs unique names of letters,
// digits and underscores, which the mode codes satisfy.
INSTANTIATE_TEST_SUITE_P(
    Modes, ZoznamModeTest,
    ::testing::Values(
        ModeCase{"UctD", "Zoznam denníkov", {"Otvoriť", "Pridať", "Edit", "Vymazať"},
                 {"Otvoriť", "Pridať", "Edit", "Vymazať"}, {"D05", "D07"}},
        ModeCase{"KnihFakt", "Zoznam kniha faktúr", {"Otvoriť", "Vzájomný zápočet"}, {"Otvoriť"},
                 {"FaP", "FaV", "DoP", "DoV", "FaZ"}},
        ModeCase{"PKL", "Zoznam pokladne", {"Otvoriť", "Pridať", "Edit", "Vymazať", "Tlač"},
                 {"Otvoriť", "Pridať", "Edit", "Vymazať"}, {"P01"}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.mode); });

TEST_F(ZoznamFaktPoklUctDenTest, AnEmptyListOnlyAdds)
{
    auto form = page("UctD");
    // The rest relies on there being no row; the test database starts without journals.
    ASSERT_FALSE(form->hasRows());
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form->BitBtn_Open->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form->Otvorit1->isEnabled());
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_TRUE(form->Pridat1->isEnabled());
    // Drops whatever was shown while the page was built, so the check below sees only messages
    // caused by the two attempts to open.
    db.takeShown();

    // Aims at a row that does not exist. Neither this nor the disabled action may open a form or
    // show a message.
    testsupport::doubleClickRow(form->grid(), 0);
    form->Otvorit1->trigger();

    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_EQ(db.messages().service().pendingDialogResults(), 0);
}

TEST_F(ZoznamFaktPoklUctDenTest, ColumnWidthsGoToTheirFile)
{
    auto form = page("PKL");
    // The column's index becomes the section name, so width 333 of column 3 is read back from
    // "col3".
    form->grid()->setColumnWidth(3, 333);
    // The close writes the widths and drops the temporary table. The form object still exists at
    // the checks below, so neither may be left to its destructor.
    EXPECT_TRUE(form->close());
    const ini::IniFile file(db.folder().filePath("INI/TbZoznamFaktPoklUctDenColmunwidth.ini"));
    EXPECT_EQ(file.readString("col3", "Value", ""), QStringLiteral("333"));
    EXPECT_FALSE(file.readString("col0", "Value", "").isEmpty());
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewZoznamFaktPoklUctDen")));
}

// ---- add, edit, delete ---------------------------------------------------------------------------

TEST_F(ZoznamFaktPoklUctDenTest, AJournalIsAddedAndRenamedThroughItsEditor)
{
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    auto form = page("UctD");

    QStringList dialogs;
    // The number is typed as "7" and comes back as code D07, so the missing zero is added on the
    // way from the editor to the list.
    answerDialog({{"Edit_Cislo", "7"}, {"Edit_Nazov", "Banka - O'Brien"}}, "BitBtn_Ulozit", &dialogs);
    form->BitBtn_Pridat->click();
    EXPECT_EQ(dialogs, QStringList{"FAddEditZoznDennik"});
    EXPECT_EQ(columnTexts(form->grid(), "Znak"), (QStringList{"D05", "D07"}));
    EXPECT_EQ(form->currentValue("Znak").toString(), QStringLiteral("D07"));

    // Uses a function rather than a list of fields because it must also read the number the editor
    // was opened with, before it saves.
    answerDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit_Cislo")->text(), QStringLiteral("07"));
        dialog.findChild<QLineEdit*>("Edit_Nazov")->setText(QStringLiteral("Banka - Tatra"));
        dialog.findChild<QPushButton*>("BitBtn_Ulozit")->click();
    });
    form->Edit1->trigger();
    EXPECT_EQ(columnTexts(form->grid(), "Nazov"), (QStringList{"Banka - VÚB", "Banka - Tatra"}));
    // The new journal got ID 2, one above the existing 1; the rename must keep that row and leave
    // it current.
    EXPECT_EQ(form->currentValue("ID").toInt(), 2);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

TEST_F(ZoznamFaktPoklUctDenTest, AJournalWithAnEntryInAnotherMonthIsNotDeleted)
{
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    // Journal 05 has ID 1, yet the entry carries 5: the delete is held back by the journal's
    // number, not by its ID.
    entry(5, 7);
    auto form = page("UctD");
    db.takeShown();

    // The user agrees, so the refusal can come only from the check of the entries. The expected
    // messages keep that order: first the question, then the error.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();

    const ui::FormTexts& t = ui::formTexts();
    EXPECT_EQ(db.takeShown(), (QStringList{QStringLiteral("question: ") + t.confirmationText(5),
                                           QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ')
                                               + t.errorText(27) + QStringLiteral(" Kód riešenia:027")}));
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbZoznDennik")).toInt(), 1);
    EXPECT_EQ(columnTexts(form->grid(), "Znak"), QStringList{"D05"});
}

// Which row is current after a delete: the one after it, or before it for
// the last; the last-ID stamp follows the delete.
TEST_F(ZoznamFaktPoklUctDenTest, ADeletedJournalLeavesItsNeighbourCurrent)
{
    journal(1, QStringLiteral("01"), QStringLiteral("Banka - A"));
    journal(2, QStringLiteral("05"), QStringLiteral("Banka - B"));
    journal(3, QStringLiteral("07"), QStringLiteral("Banka - C"));
    entry(1, 1); // another journal's entry does not hold this one
    auto form = page("UctD");
    // The cases build on each other in one form. From IDs 1, 2, 3, deleting 2 makes 3 current and
    // leaves 3 as the greatest ID. Deleting 3, now the last row, falls back to 1, and the stamp
    // drops to 1.
    const struct {
        int id;
        QStringList codesAfter;
        int currentAfter;
        int stampAfter; // the greatest ID left
    } cases[] = {{2, {"D01", "D07"}, 3, 3}, {3, {"D01"}, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The delete acts on the current row, so a failed locate must stop the test before another
        // journal is deleted.
        ASSERT_TRUE(form->locate("ID", c.id));
        // One answer per delete, since each delete asks its own question.
        db.messages().service().pushAnswer(ui::Answer::Yes);
        form->BitBtn_Vymazat->click();
        EXPECT_EQ(columnTexts(form->grid(), "Znak"), c.codesAfter);
        EXPECT_EQ(form->currentValue("ID").toInt(), c.currentAfter);
        EXPECT_EQ(CGlobalVar::instance().getLastIDTbZoznamDennikov(), c.stampAfter);
    }
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// The new desk takes the deleted one's ID and must still come above the stamp.
TEST_F(ZoznamFaktPoklUctDenTest, DeleteTheTopCashDeskOfTwoAddOneItAppears)
{
    cashDesk(2, 32, QStringLiteral("Pokladňa - Druhá"));
    auto form = page("PKL");
    ASSERT_TRUE(form->locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    // Stops here if the delete failed, as the add below could then not reuse ID 2.
    ASSERT_EQ(columnTexts(form->grid(), "Znak"), QStringList{"P01"});

    answerDialog({{"Edit_Cislo", "33"}, {"Edit_Nazov", "Pokladňa - Tretia"}}, "BitBtn_Ulozit");
    form->BitBtn_Pridat->click();

    // The freed ID 2 gives the code P02 again, while the number is the newly typed 33. A list that
    // loads only IDs above an outdated stamp of 2 would miss this row.
    EXPECT_EQ(columnTexts(form->grid(), "Znak"), (QStringList{"P01", "P02"}));
    EXPECT_EQ(columnTexts(form->grid(), "Cislo"), (QStringList{"31", "33"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 2);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

TEST_F(ZoznamFaktPoklUctDenTest, ACashDeskIsRenamedInPlace)
{
    cashDesk(2, 32, QStringLiteral("Pokladňa - Druhá"));
    auto form = page("PKL");
    ASSERT_TRUE(form->locate("ID", 2));
    answerDialog([](QDialog& dialog) {
        // The number is fixed once the desk exists; only the name can be edited.
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("Edit_Cislo")->isEnabled());
        dialog.findChild<QLineEdit*>("Edit_Nazov")->setText(QStringLiteral("Pokladňa - Sklad"));
        dialog.findChild<QPushButton*>("BitBtn_Ulozit")->click();
    });
    form->BitBtn_Edit->click();
    EXPECT_EQ(columnTexts(form->grid(), "Nazov"), (QStringList{"Pokladňa - Hlavná pokladňa", "Pokladňa - Sklad"}));
    EXPECT_EQ(columnTexts(form->grid(), "Znak"), (QStringList{"P01", "P02"}));
}

// ---- opening books -----------------------------------------------------------------------------

TEST_F(ZoznamFaktPoklUctDenTest, AJournalOpensItsFormAndTheBookChosenThereOpensNext)
{
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    journal(2, QStringLiteral("07"), QStringLiteral("Banka - SLSP"));
    // Starts among the cash desks on purpose: opening D05 has to switch the list to the journals
    // before the row can be found.
    auto form = page("PKL");
    // The first journal form leaves D07 as the next book; the second leaves nothing, so the chain
    // stops after two forms.
    answerJournal(QStringLiteral("D07"));
    answerJournal(QString());

    form->openBook(QStringLiteral("D05"));

    EXPECT_EQ(opened, (QStringList{"Účtovný dennik - Banka - VÚB", "Účtovný dennik - Banka - SLSP"}));
    EXPECT_EQ(form->getZnakDennik(), QStringLiteral("UctD"));
    EXPECT_EQ(form->currentValue("Znak").toString(), QStringLiteral("D07"));
    // The code must be used up, or the next book opened from the list would start the chain again.
    EXPECT_TRUE(CGlobalVar::instance().getZoznamFaktPoklUctDen().isEmpty());
}

// The chain goes on across kinds: the list takes the mode of each book.
TEST_F(ZoznamFaktPoklUctDenTest, ChainOfBooksAcrossKinds)
{
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    // The chain runs D05, FaZ, P01, d05. Each form leaves the code of the next one, and the last
    // code is in lower case, so codes must be matched without regard to case.
    fakeOpener("TFKnihaFaktur", [] { CGlobalVar::instance().setZoznamFaktPoklUctDen(QStringLiteral("P01")); });
    fakeOpener("TFPokladna", [] { CGlobalVar::instance().setZoznamFaktPoklUctDen(QStringLiteral("d05")); });
    auto form = page("UctD");
    // Only the journal forms use these answers, because the other two kinds go to the fake
    // openers. The first answer serves the opening of D05, the second its return at the end.
    answerJournal(QStringLiteral("FaZ"));
    answerJournal(QString());

    form->BitBtn_Open->click();

    EXPECT_EQ(opened, (QStringList{"Účtovný dennik - Banka - VÚB", "TFKnihaFaktur 51|True",
                                   "TFPokladna 31|Pokladňa - Hlavná pokladňa|P01", "Účtovný dennik - Banka - VÚB"}));
    EXPECT_EQ(form->getZnakDennik(), QStringLiteral("UctD"));
}

TEST_F(ZoznamFaktPoklUctDenTest, ACodeTheListLacksEndsTheChain)
{
    journal(1, QStringLiteral("05"), QStringLiteral("Banka - VÚB"));
    auto form = page("UctD");
    answerJournal(QStringLiteral("D09"));
    answerJournal(QString()); // not reached

    form->openBook(QStringLiteral("D05"));

    EXPECT_EQ(opened, QStringList{"Účtovný dennik - Banka - VÚB"});
    // The second answer is still queued, which proves that no second journal form was opened.
    EXPECT_EQ(db.messages().service().pendingDialogResults(), 1);
    EXPECT_TRUE(CGlobalVar::instance().getZoznamFaktPoklUctDen().isEmpty());
    // Removes the unused answer so that it does not stay behind in the queue.
    db.messages().service().clearQueues();
}

struct OpenCase {
    const char* name;
    const char* mode;
    // Looked up in the Znak column; the row is then made current by its ID.
    const char* code; // the row opened
    QStringList opened;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ZoznamOpenTest : public ZoznamFaktPoklUctDenTest, public ::testing::WithParamInterface<OpenCase> {};

// "Otvoriť", the pop-up item and a double click open the book of the row.
TEST_P(ZoznamOpenTest, OpensTheRegisteredFormOfTheRow)
{
    const OpenCase& c = GetParam();
    fakeOpener("TFKnihaFaktur");
    fakeOpener("TFPokladna");
    auto form = page(QString::fromLatin1(c.mode));
    // Makes the row with the case's code current and returns false when the list lacks it. It is
    // repeated before each way of opening, so no step depends on the row the previous one left
    // current.
    auto openRow = [&] {
        for (int r = 0; r < form->model()->rowCount(); ++r)
            if (form->model()->value(r, "Znak").toString() == QLatin1String(c.code))
                return form->locate("ID", form->model()->value(r, "ID"));
        return false;
    };

    ASSERT_TRUE(openRow());
    EXPECT_TRUE(form->BitBtn_Open->isEnabled());
    form->BitBtn_Open->click();
    ASSERT_TRUE(openRow());
    form->Otvorit1->trigger();
    ASSERT_TRUE(openRow());
    testsupport::doubleClickRow(form->grid(), form->currentRow());

    // The three ways must give identical calls, so the expected list is the case's single entry
    // three times over.
    EXPECT_EQ(opened, c.opened + c.opened + c.opened);
}

// FaP and FaZ share one form and differ only in its arguments, 50|False against 51|True, so a
// mix-up of the rows shows in the log.
INSTANTIATE_TEST_SUITE_P(
    Books, ZoznamOpenTest,
    ::testing::Values(OpenCase{"ReceivedInvoices", "KnihFakt", "FaP", {"TFKnihaFaktur 50|False"}},
                      OpenCase{"AdvanceInvoices", "KnihFakt", "FaZ", {"TFKnihaFaktur 51|True"}},
                      OpenCase{"CashDesk", "PKL", "P01", {"TFPokladna 31|Pokladňa - Hlavná pokladňa|P01"}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A command whose form is not there is disabled and does nothing; it is
// enabled once the form's name is registered.
TEST_F(ZoznamFaktPoklUctDenTest, CommandsWaitForTheirForms)
{
    cashDesk(2, 32, QStringLiteral("Pokladňa - Druhá"));
    struct Case {
        const char* mode;
        const char* form;
        // A function instead of a pointer, because the button belongs to a form that is created
        // only inside the loop.
        std::function<QPushButton*(TFZoznamFaktPoklUctDen&)> button;
    };
    const Case cases[] = {
        {"KnihFakt", "TFKnihaFaktur", [](TFZoznamFaktPoklUctDen& f) { return f.BitBtn_Open; }},
        {"PKL", "TFPokladna", [](TFZoznamFaktPoklUctDen& f) { return f.BitBtn_Open; }},
        {"PKL", "TFTlacoveZostavy", [](TFZoznamFaktPoklUctDen& f) { return f.SpeedButton_Tlac; }},
        {"KnihFakt", "TFVzajomZapoc", [](TFZoznamFaktPoklUctDen& f) { return f.Button_VzajomZapoc; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        opened.clear();
        auto form = page(QString::fromLatin1(c.mode));
        QPushButton* button = c.button(*form);
        EXPECT_FALSE(button->isEnabled());
        // Clicking a disabled button does nothing in Qt. The log stays empty and, as checked
        // below, the list keeps its mode.
        button->click();
        // Only the open command has a menu item and a double click as further ways in, and both
        // must be blocked as well.
        if (button == form->BitBtn_Open) {
            EXPECT_FALSE(form->Otvorit1->isEnabled());
            testsupport::doubleClickRow(form->grid(), 0);
        }
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(form->getZnakDennik(), QString::fromLatin1(c.mode));

        // The cash book's print also waits for its key.
        if (button == form->SpeedButton_Tlac)
            fakeOpener(ui::printNeed(kPokladKniha));
        // Registered while the form already exists: the button must become enabled without the
        // page being built again.
        fakeOpener(QString::fromLatin1(c.form));
        EXPECT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(opened.size(), 1);
        // value(0) gives an empty string when nothing was logged, so a missing call fails the
        // check instead of reading past the end.
        EXPECT_TRUE(opened.value(0).startsWith(QString::fromLatin1(c.form)));
        // Must happen inside the loop. It shows the button going back to disabled, and it keeps
        // the name from being registered already if a later case uses the same form.
        ui::FormOpeners::instance().remove(QString::fromLatin1(c.form));
        EXPECT_FALSE(button->isEnabled());
    }
}

TEST_F(ZoznamFaktPoklUctDenTest, TheCashBookIsPrintedWithTheDesksNumberAndOpeningBalance)
{
    // The number 35 differs from the ID 2, so passing the wrong one of the two would show in the
    // arguments.
    cashDesk(2, 35, QStringLiteral("Pokladňa - Predajňa"), 1250.5);
    fakeOpener("TFTlacoveZostavy");
    fakeOpener(ui::printNeed(kPokladKniha));
    auto form = page("PKL");
    ASSERT_TRUE(form->locate("ID", 2));

    // The arguments are print name, caption, an empty string, the desk's number and its opening
    // balance. The balance is written without padding: 1250.5, not 1250.50.
    EXPECT_EQ(form->tlacPokladKnihaParametre(),
              (QStringList{"PokladKnihaZaObdobie", "Pokladničná kniha", "", "35", "1250.5"}));
    form->SpeedButton_Tlac->click();
    EXPECT_EQ(opened, QStringList{"TFTlacoveZostavy PokladKnihaZaObdobie|Pokladničná kniha||35|1250.5"});

    // Going to the other desk must change the last two arguments, so they are taken from the
    // current row at each call. mid(3) skips the three that do not depend on the desk, and a zero
    // balance is written as "0".
    ASSERT_TRUE(form->locate("ID", 1));
    EXPECT_EQ(form->tlacPokladKnihaParametre().mid(3), (QStringList{"31", "0"}));
}

} // namespace
