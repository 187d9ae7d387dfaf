// The list of pre-set postings: page and picker, the merge after an add,
// the reload after an edit, the delete refused while this year's journal
// entries carry the code, and the picker's values after the form is freed.
#include "TFPredkontacia.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "IniFile.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Drives TFPredkontacia the way a user would and compares the grid, the stored rows, the messages
// and the temporary work table with what is expected. PredkontaciaTest fills the chart of accounts
// before each test; a test then seeds postings, opens a form and acts on it. Two derived fixtures
// run the delete and the picker over tables of cases. Answers to dialogs and questions are queued
// before the click or execModal that needs them. The picked values are static in the form class,
// so they outlive the form. The printer on this line makes a failed comparison show a QString as
// quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// One posting to insert. The two accounts are IDs of tbUctOsnova rows, not account numbers, and
// the texts are UTF-8, so seed has to convert them with fromUtf8.
struct Row {
    int id;
    const char* typ;
    const char* popis;
    int md;  // chart row of the debit account
    int dal; // chart row of the credit account
};

// Typ orders the grid, so that the grid's order is not the order of the IDs.
const Row kTri[] = {{1, "NS", "Nákup služieb", 11, 12}, {2, "BU", "Úhrada faktúry", 12, 13},
                    {3, "PD", "Pokladňa do banky", 13, 14}};

class PredkontaciaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // Chart rows 11 to 14 over the number pairs 1 to 4.
        const char* const ucty[][2] = {{"518", "000"}, {"321", "001"}, {"221", "000"}, {"211", "001"}};
        // Pair i gets ID i + 1 and chart row i + 11. So chart row 11 stands for 518/000, 12 for
        // 321/001, 13 for 221/000 and 14 for 211/001; the expected texts in the tests below rest
        // on this mapping.
        for (int i = 0; i < 4; ++i) {
            db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                    {i + 1, QString::fromLatin1(ucty[i][0]), QString::fromLatin1(ucty[i][1])});
            // The chart row holds no number of its own. It points through RozpUct_FK to the pair
            // inserted just before.
            db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh)"
                                   " VALUES (?, ?, ?, 'N')"),
                    {i + 11, i + 1, QStringLiteral("Účet")});
        }
    }

    // Adds to what is already in the table, so a test may call it more than once as long as the
    // IDs differ.
    void seed(std::initializer_list<Row> rows)
    {
        for (const Row& r : rows)
            db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {r.id, QString::fromUtf8(r.typ), QString::fromUtf8(r.popis), r.md, r.dal});
    }
    void seedTri() { seed({kTri[0], kTri[1], kTri[2]}); }
    // Adds one journal entry that carries the code. On an empty table COALESCE turns the missing
    // maximum into 0, so the first entry gets ID 1. The code is bound as a value, which lets a
    // code such as B'U through unchanged.
    void journalEntryWith(const QString& typ, bool oldYear)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, PredkTyp_FK, OldYear) VALUES ((SELECT COALESCE(MAX(ID), "
                               "0) + 1 FROM tbUctovDennik), ?, ?)"),
                {typ, oldYear ? 1 : 0});
    }

    // The list as page 13 prepares it.
    std::unique_ptr<TFPredkontacia> page()
    {
        auto form = std::make_unique<TFPredkontacia>();
        form->setFromWidthHeight(500, 800);
        // This is what sets the page apart from the picker, which keeps its key preview; the test
        // of keys in the page relies on it.
        form->disableKeyPreview();
        form->open();
        return form;
    }

    // Gives each stored posting as one line in the order of the IDs, not in the grid's order, for
    // example "1 NS Nákup služieb 11 12".
    QStringList stored()
    {
        QStringList out;
        // The five texts go into a single arg call, which replaces the markers in one pass. With
        // chained calls a percent sign and digit inside a description could be taken for a marker.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbPredkontacie ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r["ID"].toString(), r["Typ"].toString(), r["Popis"].toString(),
                            r["Uct_UctOsn_FK"].toString(), r["Pr_UctOsn_FK"].toString());
        return out;
    }

    // Tells whether a form still holds its data: the table is there while a page is open and gone
    // once the form is closed or freed. Only the temporary tables of this connection are searched.
    bool workTableExists()
    {
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempPredkontacie"));
    }

    // Builds the refusal from the same text tables the form uses, so a reworded text does not
    // break the delete cases. The prefix is the kind of message as takeShown reports it.
    static QString usedCodeMessage()
    {
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ') + t.errorText(27)
            + QStringLiteral(" Kód riešenia:027");
    }
};

// Posting 4 points to chart row 99, which SetUp does not create. It still has to appear, with its
// debit side filled and its credit side empty, so a lost account must not drop the posting from
// the list.
TEST_F(PredkontaciaTest, ThePageShowsElevenColumnsInOneOrderWithoutMenu)
{
    seedTri();
    // A posting whose credit account is gone shows empty numbers.
    seed({{4, "X", "Bez účtu", 11, 99}});
    auto form = page();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Predkontácia"));
    EXPECT_EQ(form->Label_Header->text(), QStringLiteral("Predkontácia"));
    EXPECT_FALSE(form->Panel_Header->isHidden());
    EXPECT_TRUE(form->Button_Prisposobit->isHidden());
    EXPECT_TRUE(form->Button_Vybrat->isHidden());

    const QAbstractItemModel* model = form->grid()->model();
    ASSERT_EQ(model->columnCount(), 11);
    const QStringList titles{"ID", "Typ", "Popis", "Uct_UctOsn_FK", "Pr_UctOsn_FK", "MáDaťSUAU", "DalSUAU",
                             "MáDaťSyntUcet", "MáDaťAnalyUcet", "DalSyntUcet", "DalAnalyUcet"};
    // Collects the titles of the visible columns while the loop checks the titles of all eleven,
    // hidden ones included.
    QStringList shown;
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        if (!form->grid()->isColumnHidden(c))
            shown << titles[c];
    }
    EXPECT_EQ(shown, (QStringList{"Typ", "Popis", "MáDaťSUAU", "DalSUAU"}));
    // The blanks of its title widen the description.
    EXPECT_GT(form->grid()->columnWidth(2), 3 * form->grid()->columnWidth(1));

    ASSERT_EQ(form->orders().size(), 1);
    EXPECT_EQ(form->orders()[0].tag, QStringLiteral("Typ"));
    // Sorted by Typ the IDs run 2, 1, 3, 4. The first row, BU, has debit row 12 and credit row 13,
    // hence 321/001 and 221/000 in the next two checks.
    EXPECT_EQ(columnTexts(form->grid(), "Typ"), (QStringList{"BU", "NS", "PD", "X"}));
    // columnTexts takes the field name without accents, while the header of the same column reads
    // "MáDaťSUAU".
    EXPECT_EQ(columnTexts(form->grid(), "MaDatSUAU"), (QStringList{"321/001", "518/000", "221/000", "518/000"}));
    EXPECT_EQ(columnTexts(form->grid(), "DalSUAU"), (QStringList{"221/000", "321/001", "211/001", ""}));
    // A hidden column still carries its value; here it is the first half of the number shown in
    // DalSUAU.
    EXPECT_EQ(columnTexts(form->grid(), "DalSyntUcet"), (QStringList{"221", "321", "211", ""}));
}

TEST_F(PredkontaciaTest, AnEmptyListOffersOnlyAddAndTheAddIsMergedIn)
{
    auto form = page();
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form->Button_Vybrat->isEnabled());

    QStringList dialogs;
    // The answers are set up before the click, because the dialog opens and closes inside it.
    // Edit_AU is left blank and Edit_AUPrt is a bare 1, to see them matched to 000 and 001.
    answerDialog({{"Edit_Typ", "NS"},
                  {"Edit_Popis", "Nákup služieb"},
                  {"Edit_SU", "518"},
                  {"Edit_AU", ""},
                  {"Edit_SUPrt", "321"},
                  {"Edit_AUPrt", "1"}},
                 "BitBtn_Ulozit", &dialogs);
    form->BitBtn_Pridat->click();

    EXPECT_EQ(dialogs, QStringList{"FAddEditPredkontacie"});
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
    // 518 with a blank second part found chart row 11, and 321 with 1 found chart row 12. The
    // first posting in an empty table gets ID 1.
    EXPECT_EQ(stored(), QStringList{"1 NS Nákup služieb 11 12"});
    EXPECT_EQ(columnTexts(form->grid(), "MaDatSUAU"), QStringList{"518/000"});
    EXPECT_EQ(form->currentValue("ID").toInt(), 1);
    EXPECT_TRUE(form->BitBtn_Edit->isEnabled());

    // The next add brings only the new row.
    answerDialog({{"Edit_Typ", "AA"},
                  {"Edit_SU", "221"},
                  {"Edit_AU", "0"},
                  {"Edit_SUPrt", "211"},
                  {"Edit_AUPrt", "1"}},
                 "BitBtn_Ulozit");
    form->BitBtn_Pridat->click();
    // Two rows, not three: the merge must not bring NS in a second time. AA has the higher ID but
    // sorts first, and the cursor has to stand on it.
    EXPECT_EQ(columnTexts(form->grid(), "Typ"), (QStringList{"AA", "NS"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 2);
}

TEST_F(PredkontaciaTest, AnEditGetsTheRowAndChangesItInPlace)
{
    seedTri();
    auto form = page();
    // Posting 1 is second in the grid, behind BU, so an edit that took the first row instead would
    // be noticed.
    ASSERT_TRUE(form->locate("ID", 1));

    QStringList given;
    answerDialog([&](QDialog& dialog) {
        // Reads the fields before anything is changed, which proves that the dialog was filled
        // from the current row.
        for (const char* name : {"Edit_Typ", "Edit_Popis", "Edit_SU", "Edit_AU", "Edit_SUPrt", "Edit_AUPrt"})
            given << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        dialog.findChild<QLineEdit*>("Edit_Popis")->setText(QStringLiteral("Nákup materiálu"));
        dialog.findChild<QLineEdit*>("Edit_SUPrt")->setText(QStringLiteral("211"));
        auto* ulozit = dialog.findChild<QPushButton*>("BitBtn_Ulozit");
        // click() alone does not move the focus. Setting it first makes the edit fields lose it,
        // as they would under a real mouse click.
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Edit->click();

    EXPECT_EQ(given, (QStringList{"NS", "Nákup služieb", "518", "000", "321", "001"}));
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
    // Only the first part of the credit account was changed, from 321 to 211. With the 001 left in
    // place it gives 211/001, which is chart row 14.
    EXPECT_EQ(stored().at(0), QStringLiteral("1 NS Nákup materiálu 11 14"));
    // The code was not changed, so the posting keeps its second place and the cursor stays on it.
    EXPECT_EQ(columnTexts(form->grid(), "Popis"),
              (QStringList{"Úhrada faktúry", "Nákup materiálu", "Pokladňa do banky"}));
    EXPECT_EQ(columnTexts(form->grid(), "DalSUAU"), (QStringList{"221/000", "211/001", "211/001"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 1);
}

// Journal entries brought over from the old year (OldYear set) do not keep
// a posting; any other entry does. The code is bound, apostrophe or not.
struct DeleteCase {
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores, and must be unique within the suite.
    const char* name;
    const char* typ;          // of the posting deleted (ID 2)
    QList<bool> entries;      // journal entries carrying the code: their OldYear
    // What the user replies to the question asked before the delete.
    ui::Answer answer;
    bool deleted;
    // ID of the grid's current row afterwards: still 2 if the posting stays, 1 if it goes, as NS
    // follows it in the grid.
    int currentIdAfter;
};

// Found by googletest through the namespace of DeleteCase; without it a failed case would be
// printed as raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class PredkontaciaDeleteTest : public PredkontaciaTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(PredkontaciaDeleteTest, IsRefusedWhileThisYearsEntriesCarryTheCode)
{
    const DeleteCase& c = GetParam();
    // The posting with the case's code takes ID 2 between two fixed neighbours, so the expected
    // IDs and counts hold for each case.
    seed({kTri[0], {2, c.typ, "Úhrada", 12, 13}, kTri[2]});
    for (bool oldYear : c.entries)
        journalEntryWith(QString::fromUtf8(c.typ), oldYear);
    // An entry of another code never counts.
    journalEntryWith(QStringLiteral("NS"), false);
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 2));
    // Drops whatever was reported while opening, so that the question is the first message read
    // after the click.
    db.takeShown();

    db.messages().service().pushAnswer(c.answer);
    form->BitBtn_Vymazat->click();

    const QStringList shown = db.takeShown();
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("question: ") + ui::formTexts().confirmationText(5));
    // There are three outcomes. Yes with a free code deletes and says nothing more, Yes with a
    // code in use adds the refusal, and No ends after the question. In the AnsweredNo case deleted
    // is false too, yet no refusal may appear.
    const bool refused = c.answer == ui::Answer::Yes && !c.deleted;
    EXPECT_EQ(shown.mid(1), refused ? QStringList{usedCodeMessage()} : QStringList());
    // The table and the grid are checked apart, since the grid could lose a row that is still
    // stored, or the other way round.
    EXPECT_EQ(stored().size(), c.deleted ? 2 : 3);
    EXPECT_EQ(form->model()->rowCount(), c.deleted ? 2 : 3);
    EXPECT_EQ(form->currentValue("ID").toInt(), c.currentIdAfter);
}

// The case with one old and one current entry shows that a single current entry is enough to
// refuse. The two apostrophe cases go through both outcomes, so the code has to match its entries
// and not merely avoid a failing query.
INSTANTIATE_TEST_SUITE_P(
    Cases, PredkontaciaDeleteTest,
    ::testing::Values(DeleteCase{"Unused", "BU", {}, ui::Answer::Yes, true, 1},
                      DeleteCase{"OnlyOldYearEntries", "BU", {true, true}, ui::Answer::Yes, true, 1},
                      DeleteCase{"ACurrentYearEntry", "BU", {true, false}, ui::Answer::Yes, false, 2},
                      DeleteCase{"ApostropheCodeInUse", "B'U", {false}, ui::Answer::Yes, false, 2},
                      DeleteCase{"ApostropheCodeOldYearOnly", "B'U", {true}, ui::Answer::Yes, true, 1},
                      DeleteCase{"AnsweredNo", "BU", {}, ui::Answer::No, false, 2}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// With no neighbour left to move to, the buttons have to return to the state of a list opened
// empty.
TEST_F(PredkontaciaTest, DeletingTheOnlyRowLeavesAnEmptyList)
{
    seed({kTri[1]});
    auto form = page();
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(form->hasRows());
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
}

// The picker: Esc closes it with nothing picked; Enter, a double click and
// "Vybrať" pick the current row, which the caller reads after freeing the form.
struct PickCase {
    const char* name;
    // Runs while the picker is open and has to close it, as execModal returns only then.
    std::function<void(TFPredkontacia&)> act;
    bool vybral;
    // The dialog code execModal is expected to return.
    int result;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PredkontaciaPickerTest : public PredkontaciaTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PredkontaciaPickerTest, GivesThePickAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    seedTri();
    // Neither Rejected (0) nor Accepted (1), so a value that was never set cannot pass for a
    // result.
    int result = -1;
    {
        // The inner block frees the form before the checks that follow it, just as a caller would.
        TFPredkontacia form;
        form.vybratPredkontaciu();
        EXPECT_TRUE(form.keyPreview());
        EXPECT_TRUE(form.selectionMode());
        EXPECT_FALSE(form.Button_Vybrat->isHidden());
        EXPECT_FALSE(form.Panel_Header->isHidden());
        // Set up before execModal, which blocks until the form closes. The lambda finds the row
        // first, so that the action picks posting 2.
        answerDialog([&](QDialog&) {
            ASSERT_TRUE(form.locate("ID", 2));
            c.act(form);
        });
        result = form.execModal(nullptr);
    }
    // Freeing the picker must also remove its work table, or the next form on this connection
    // would find it there.
    EXPECT_FALSE(workTableExists());
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(TFPredkontacia::getVybral(), c.vybral);
    // Read through static getters, as no form exists here. Posting 2 has accounts 12 and 13, which
    // give 321/001 on the debit side and 221/000 on the credit side.
    const QStringList values{TFPredkontacia::getTyp(),          TFPredkontacia::getPopis(),
                             TFPredkontacia::getUct_UctOsn_FK(), TFPredkontacia::getPr_UctOsn_FK(),
                             TFPredkontacia::getMaDatSyntUcet(), TFPredkontacia::getMaDatAnalyUcet(),
                             TFPredkontacia::getDalSyntUcet(),   TFPredkontacia::getDalAnalyUcet()};
    // After Esc the eight values must be empty; a null and an empty QString compare equal, so
    // either would do.
    if (c.vybral)
        EXPECT_EQ(values, (QStringList{"BU", "Úhrada faktúry", "12", "13", "321", "001", "221", "000"}));
    else
        EXPECT_EQ(values, QStringList(8));

    // A new form forgets the last pick.
    TFPredkontacia next;
    // The constructor alone clears the pick, as this form is never opened. A caller therefore has
    // to read the values before it creates another one.
    EXPECT_FALSE(TFPredkontacia::getVybral());
    EXPECT_TRUE(TFPredkontacia::getTyp().isEmpty());
    EXPECT_TRUE(TFPredkontacia::getDalAnalyUcet().isEmpty());
}

// The double click asks for the current row when the action runs, after the test has moved to
// posting 2. Esc is the one case that leaves without a pick and with Rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, PredkontaciaPickerTest,
    ::testing::Values(
        PickCase{"Esc", [](TFPredkontacia& f) { testsupport::pressKey(f.grid(), Qt::Key_Escape); }, false,
                 QDialog::Rejected},
        PickCase{"Enter", [](TFPredkontacia& f) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, true,
                 QDialog::Accepted},
        PickCase{"DoubleClick", [](TFPredkontacia& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); },
                 true, QDialog::Accepted},
        PickCase{"Vybrat", [](TFPredkontacia& f) { f.Button_Vybrat->click(); }, true, QDialog::Accepted}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// In the page the main window has the keys: Enter, a double click, Esc and
// letters neither pick, nor edit, nor close.
TEST_F(PredkontaciaTest, InThePageKeysAndDoubleClickDoNothing)
{
    seedTri();
    auto form = page();
    EXPECT_FALSE(form->keyPreview());
    ASSERT_TRUE(form->locate("ID", 3));
    // Clears the messages of the opening, so the empty list below speaks for the keys and the
    // double click alone.
    db.takeShown();

    testsupport::pressKey(form->grid(), Qt::Key_Return);
    testsupport::doubleClickRow(form->grid(), form->currentRow());
    testsupport::pressKey(form->grid(), Qt::Key_Escape);
    testsupport::pressKey(form->grid(), Qt::Key_E);

    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_FALSE(TFPredkontacia::getVybral());
    // The work table goes away when the form closes, so finding it here shows that Esc did not
    // close the page.
    EXPECT_TRUE(workTableExists());
    EXPECT_EQ(form->currentValue("ID").toInt(), 3);
}

TEST_F(PredkontaciaTest, ColumnWidthsWrittenAtCloseAreReadAtTheNextOpen)
{
    seedTri();
    {
        auto form = page();
        QTableView* grid = form->findChild<QTableView*>("DBGrid_Predkontacia");
        ASSERT_TRUE(grid);
        // Column 1 is Typ and column 6 is DalSUAU, both visible. The widths are odd values that a
        // default is unlikely to match by chance.
        grid->setColumnWidth(1, 77);
        grid->setColumnWidth(6, 123);
        // Closing is what writes the widths and removes the work table; both are checked before a
        // second page is opened.
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(workTableExists());
    }
    const ini::IniFile file(db.folder().filePath("INI/TbPredkontaciaColmunwidth.ini"));
    // The sections are numbered like the grid's columns, from 0, so col10 is the last of the
    // eleven.
    EXPECT_EQ(file.readString("col1", "Value", ""), QStringLiteral("77"));
    EXPECT_EQ(file.readString("col6", "Value", ""), QStringLiteral("123"));
    // Hidden columns are written too.
    EXPECT_FALSE(file.readString("col10", "Value", "").isEmpty());

    auto again = page();
    EXPECT_EQ(again->grid()->columnWidth(1), 77);
    EXPECT_EQ(again->grid()->columnWidth(6), 123);
    // A width is stored for hidden columns as well, and applying it must not bring the ID column
    // into view.
    EXPECT_TRUE(again->grid()->isColumnHidden(0));
}

// "Tlač" waits for the print dialog; given one, it opens the list's report.
TEST_F(PredkontaciaTest, PrintIsDisabledUntilThePrintDialogIsGiven)
{
    seedTri();
    auto form = page();
    ASSERT_TRUE(form->SpeedButton_Tlac);
    EXPECT_EQ(form->SpeedButton_Tlac->text(), QStringLiteral("Tlač"));
    EXPECT_FALSE(form->SpeedButton_Tlac->isEnabled());
    // A click on a disabled button does nothing in Qt, so this must pass quietly while no print
    // function is set.
    form->SpeedButton_Tlac->click();

    QWidget* owner = nullptr;
    QStringList args;
    // Giving the function is enough to enable the button; the page need not be opened again. The
    // lambda keeps what it receives for the checks after the click.
    form->setTlacoveZostavy([&](QWidget* o, const QStringList& a) {
        owner = o;
        args = a;
    });
    EXPECT_TRUE(form->SpeedButton_Tlac->isEnabled());
    form->SpeedButton_Tlac->click();
    // The page hands itself over as the owner, followed by the report's name, its title and an
    // empty third argument.
    EXPECT_EQ(owner, form.get());
    EXPECT_EQ(args, (QStringList{"ZozPredKont", "Predkontácie", ""}));
}

TEST_F(PredkontaciaTest, AFailedMergeIsShownAndTheListKeepsItsRows)
{
    seedTri();
    auto form = page();
    db.takeShown();
    // Renaming the table under an open page makes the next read from it fail, while the rows
    // already loaded are untouched.
    db.exec(QStringLiteral("ALTER TABLE tbPredkontacie RENAME TO tbPredkontacieInak"));

    // Calls the merge directly, without an add, so the one message expected can come only from
    // this step.
    form->setAdsTablePredkontacie();

    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // The message has to name the class and method where the failure was caught; the text before
    // it is left open.
    EXPECT_TRUE(shown[0].contains(QStringLiteral(" - TFPredkontacia.setAdsTablePredkontacie>> ")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
    // A failed merge must not empty the grid: the three rows stay, in their old order.
    EXPECT_EQ(columnTexts(form->grid(), "Typ"), (QStringList{"BU", "NS", "PD"}));
}

} // namespace
