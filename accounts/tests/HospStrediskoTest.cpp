/*
 * Drives the cost centre list against a test database, both as a page of the main window and as a
 * modal picker. A test seeds tbHospStred, opens the form, works it through its buttons and keys,
 * and then compares the grid, the stored rows and the messages shown. Answers to an editor or a
 * question must be queued before the click that opens it, because the click returns only when the
 * dialog is done. The picker leaves its result in static members, which are read after the form is
 * destroyed and are reset by the next form.
 */
#include "TFHospStredisko.h"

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

// Stands outside the anonymous namespace because gtest looks PrintTo up in the namespace of
// QString, the global one. Being static, it does not clash with the same function in another test
// file.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

// One cost centre to seed. The texts are UTF-8 and must be converted with fromUtf8, as seed()
// does.
struct Row {
    int id;
    const char* kod;
    const char* nazov;
};

// Kod orders the grid, so that the grid's order is not the order of the IDs.
const Row kTri[] = {{1, "003", "Dielňa"}, {2, "001", "Správa"}, {3, "002", "Sklad"}};

// Seeds and reads tbHospStred directly by SQL, so the form's own reading and saving are checked
// against an independent view of the table.
class HospStrediskoTest : public testsupport::FormTest {
protected:
    void seed(std::initializer_list<Row> rows)
    {
        // The IDs are given explicitly, so a test can name a row by its ID whatever place its code
        // gives it in the grid.
        for (const Row& r : rows)
            db.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (?, ?, ?)"),
                    {r.id, QString::fromUtf8(r.kod), QString::fromUtf8(r.nazov)});
    }
    // In grid order the IDs are 2, 3, 1, since the codes 001, 002, 003 belong to them in that
    // order.
    void seedTri() { seed({kTri[0], kTri[1], kTri[2]}); }

    // The list as page 14 prepares it.
    std::unique_ptr<TFHospStredisko> page()
    {
        auto form = std::make_unique<TFHospStredisko>();
        form->setFromWidthHeight(500, 700);
        // Key preview goes off because in the page the keys belong to the main window; the picker
        // tests construct the form themselves and keep it on.
        form->disableKeyPreview();
        form->open();
        return form;
    }

    // "ID Kod Nazov" of the stored rows, by ID.
    QStringList stored()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbHospStred ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3").arg(r["ID"].toString(), r["Kod"].toString(), r["Nazov"].toString());
        return out;
    }

    // The form keeps its rows in a temporary table while it is open, so this tells an open form
    // from a closed one.
    bool workTableExists()
    {
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempHospStredisko"));
    }

    // Built from the same text tables the form uses, so only the way the parts are joined and the
    // code 027 are fixed here.
    static QString usedCodeMessage()
    {
        const ui::FormTexts& t = ui::formTexts();
        return QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ') + t.errorText(27)
            + QStringLiteral(" Kód riešenia:027");
    }
};

TEST_F(HospStrediskoTest, AnEmptyListOffersOnlyAddAndTheFirstCostCentreGetsId1)
{
    auto form = page();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Hospodárske stredisko"));
    EXPECT_EQ(form->Label_Header->text(), QStringLiteral("Hospodárske stredisko"));
    EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form->Button_Vybrat->isEnabled());

    QStringList dialogs;
    // The field values and the button to press are queued before the click; dialogs collects the
    // names of the dialogs that were answered.
    answerDialog({{"Edit_Kod", "001"}, {"Edit_Nazov", "Správa"}}, "BitBtn_Ulozit", &dialogs);
    form->BitBtn_Pridat->click();

    EXPECT_EQ(dialogs, QStringList{"FAddEditHospStredisko"});
    EXPECT_EQ(stored(), QStringList{"1 001 Správa"});
    EXPECT_EQ(columnTexts(form->grid(), "Kod"), QStringList{"001"});
    // The new row must become the current one, which also turns on the edit and delete buttons
    // that an empty list keeps off.
    EXPECT_EQ(form->currentValue("ID").toInt(), 1);
    EXPECT_TRUE(form->BitBtn_Edit->isEnabled());
    EXPECT_TRUE(form->BitBtn_Vymazat->isEnabled());
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// The three seeded rows have IDs 1 to 3, so the new one gets 4. Its code 004 sorts last, and the
// others must appear once each, with no duplicate after the refresh.
TEST_F(HospStrediskoTest, AnAddIsMergedAsOneNewRowAmongTheOthers)
{
    seedTri();
    auto form = page();
    answerDialog({{"Edit_Kod", "004"}, {"Edit_Nazov", "Predajňa"}}, "BitBtn_Ulozit");
    form->BitBtn_Pridat->click();

    EXPECT_EQ(columnTexts(form->grid(), "Kod"), (QStringList{"001", "002", "003", "004"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 4);
}

TEST_F(HospStrediskoTest, AnEditChangesItsRowInPlace)
{
    seedTri();
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 3));

    QString kodShown;
    answerDialog([&](QDialog& dialog) {
        // Read before anything is changed, to prove that the editor opened on the located row: ID
        // 3 has the code 002.
        kodShown = dialog.findChild<QLineEdit*>("Edit_Kod")->text();
        dialog.findChild<QLineEdit*>("Edit_Nazov")->setText(QStringLiteral("Sklad – nový"));
        auto* ulozit = dialog.findChild<QPushButton*>("BitBtn_Ulozit");
        // click() does not move the focus by itself, so the button takes it first, as it would
        // when a user leaves the field for it.
        ulozit->setFocus();
        ulozit->click();
    });
    form->BitBtn_Edit->click();

    EXPECT_EQ(kodShown, QStringLiteral("002"));
    // In the order of the codes, so the edited row stays second although its ID is 3.
    EXPECT_EQ(columnTexts(form->grid(), "Nazov"), (QStringList{"Správa", "Sklad – nový", "Dielňa"}));
    EXPECT_EQ(form->currentValue("ID").toInt(), 3);
    EXPECT_EQ(stored(), (QStringList{"1 003 Dielňa", "2 001 Správa", "3 002 Sklad – nový"}));
}

// Values are bound, never written into the SQL: an apostrophe in the code
// and the name goes through the save, the grid, the usage check and the delete.
TEST_F(HospStrediskoTest, AnApostropheGoesThroughAddAndDelete)
{
    auto form = page();
    answerDialog({{"Edit_Kod", "A'B"}, {"Edit_Nazov", "L'Oréal a syn"}}, "BitBtn_Ulozit");
    form->BitBtn_Pridat->click();
    EXPECT_EQ(stored(), QStringList{"1 A'B L'Oréal a syn"});
    EXPECT_EQ(columnTexts(form->grid(), "Nazov"), QStringList{"L'Oréal a syn"});

    // Queued ahead of the click, because the delete asks its question inside it.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(form->model()->rowCount(), 0);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// The journal refers to a cost centre by its code and not by its ID: HS '002' blocks the row with
// ID 3.
TEST_F(HospStrediskoTest, ACodeOnAJournalEntryIsNotDeleted)
{
    seedTri();
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, HS, Popis) VALUES (1, '002', 'Nákup')"));
    auto form = page();
    ASSERT_TRUE(form->locate("ID", 3));
    // Drops the messages collected so far, so that the count below covers the delete alone.
    db.takeShown();

    // Even a confirmed delete is refused: the question comes first, then the error, and both the
    // table and the grid keep three rows.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form->BitBtn_Vymazat->click();

    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("question: ") + ui::formTexts().confirmationText(5));
    EXPECT_EQ(shown[1], usedCodeMessage());
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(form->model()->rowCount(), 3);
}

// Which row is current after a delete: the one after the deleted row in the
// grid's order, the one before it for the last row, none after the only row.
struct DeleteCase {
    const char* name;
    QList<Row> rows;
    int deleteId;
    // The answer to the delete question; No must leave the rows and the current row as they were.
    ui::Answer answer;
    QStringList codesAfter; // grid order
    int currentIdAfter;     // -1 none
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class HospStrediskoDeleteTest : public HospStrediskoTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(HospStrediskoDeleteTest, LeavesTheRowThatFollows)
{
    const DeleteCase& c = GetParam();
    // seed() takes an initializer_list, which a QList does not convert to, so the rows go in one
    // at a time.
    for (const Row& r : c.rows)
        seed({r});
    auto form = page();
    ASSERT_TRUE(form->locate("ID", c.deleteId));

    db.messages().service().pushAnswer(c.answer);
    form->BitBtn_Vymazat->click();

    EXPECT_EQ(columnTexts(form->grid(), "Kod"), c.codesAfter);
    // The table must lose the row as well, not just the grid.
    EXPECT_EQ(stored().size(), c.codesAfter.size());
    if (c.currentIdAfter < 0) {
        EXPECT_FALSE(form->hasRows());
        EXPECT_TRUE(form->BitBtn_Pridat->isEnabled());
        EXPECT_FALSE(form->BitBtn_Edit->isEnabled());
        EXPECT_FALSE(form->BitBtn_Vymazat->isEnabled());
    } else {
        EXPECT_EQ(form->currentValue("ID").toInt(), c.currentIdAfter);
    }
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// The grid order of the IDs is 2, 3, 1. Deleting 3 in the middle moves on to 1; deleting 1 at the
// end falls back to 3; deleting 2 at the top moves on to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, HospStrediskoDeleteTest,
    ::testing::Values(
        DeleteCase{"MiddleRow", {kTri[0], kTri[1], kTri[2]}, 3, ui::Answer::Yes, {"001", "003"}, 1},
        DeleteCase{"LastRow", {kTri[0], kTri[1], kTri[2]}, 1, ui::Answer::Yes, {"001", "002"}, 3},
        DeleteCase{"FirstRow", {kTri[0], kTri[1], kTri[2]}, 2, ui::Answer::Yes, {"002", "003"}, 3},
        DeleteCase{"OnlyRow", {kTri[1]}, 2, ui::Answer::Yes, {}, -1},
        DeleteCase{"AnsweredNo", {kTri[0], kTri[1], kTri[2]}, 3, ui::Answer::No, {"001", "002", "003"}, 3}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The picker: Esc closes it with nothing picked; Enter, a double click and
// "Vybrať" pick the current row's code, which the caller reads after freeing
// the form.
struct PickCase {
    const char* name;
    // Ends the dialog in one particular way; it runs while execModal() is waiting, with the row of
    // ID 3 current.
    std::function<void(TFHospStredisko&)> act;
    bool vybral;
    // Empty when nothing is picked; otherwise 002, the code of ID 3.
    const char* kod;
    int result;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class HospStrediskoPickerTest : public HospStrediskoTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(HospStrediskoPickerTest, GivesThePickAfterTheFormIsFreed)
{
    const PickCase& c = GetParam();
    seedTri();
    // Neither Accepted (1) nor Rejected (0), so a result that was not set cannot pass for either.
    int result = -1;
    {
        // The inner block destroys the form before the pick is read, as the real callers do.
        TFHospStredisko form;
        form.vybratHospStredisko();
        EXPECT_TRUE(form.keyPreview());
        EXPECT_TRUE(form.selectionMode());
        EXPECT_FALSE(form.Button_Vybrat->isHidden());
        answerDialog([&](QDialog&) {
            ASSERT_TRUE(form.locate("ID", 3));
            c.act(form);
        });
        result = form.execModal(nullptr);
    }
    EXPECT_EQ(TFHospStredisko::getVybral(), c.vybral);
    EXPECT_EQ(TFHospStredisko::getKod(), QString::fromUtf8(c.kod));
    EXPECT_EQ(result, c.result);

    // A new form forgets the last pick.
    TFHospStredisko next;
    // Construction alone resets both values; a caller must therefore read the pick before it
    // creates another form.
    EXPECT_FALSE(TFHospStredisko::getVybral());
    EXPECT_TRUE(TFHospStredisko::getKod().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HospStrediskoPickerTest,
    ::testing::Values(
        PickCase{"Esc", [](TFHospStredisko& f) { testsupport::pressKey(f.grid(), Qt::Key_Escape); }, false, "",
                 QDialog::Rejected},
        PickCase{"Enter", [](TFHospStredisko& f) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, true, "002",
                 QDialog::Accepted},
        PickCase{"DoubleClick",
                 [](TFHospStredisko& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, true, "002",
                 QDialog::Accepted},
        PickCase{"Vybrat", [](TFHospStredisko& f) { f.Button_Vybrat->click(); }, true, "002", QDialog::Accepted}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// In the page the main window has the keys: Enter, a double click and Esc
// neither pick, nor edit, nor close.
TEST_F(HospStrediskoTest, InThePageEnterDoubleClickAndEscDoNothing)
{
    seedTri();
    auto form = page();
    EXPECT_FALSE(form->keyPreview());
    EXPECT_TRUE(form->Button_Vybrat->isHidden());
    ASSERT_TRUE(form->locate("ID", 3));
    // Clears the messages of the opening, so that any question or error below comes from the keys
    // or the double click.
    db.takeShown();

    testsupport::pressKey(form->grid(), Qt::Key_Return);
    testsupport::doubleClickRow(form->grid(), form->currentRow());
    testsupport::pressKey(form->grid(), Qt::Key_Escape);

    EXPECT_TRUE(db.takeShown().isEmpty());
    EXPECT_FALSE(TFHospStredisko::getVybral());
    // The work table goes away when the form closes, so its presence shows that Esc did not close
    // the page.
    EXPECT_TRUE(workTableExists());
    EXPECT_EQ(form->model()->rowCount(), 3);
    EXPECT_EQ(form->currentValue("ID").toInt(), 3);
}

TEST_F(HospStrediskoTest, ColumnWidthsWrittenAtCloseAreReadAtTheNextOpen)
{
    seedTri();
    {
        auto form = page();
        QTableView* grid = form->findChild<QTableView*>("DBGrid_HospStredisko");
        ASSERT_TRUE(grid);
        // Column 0 is the hidden ID, so the widths under test are those of Kod (1) and Nazov (2).
        // The two values differ, which would reveal swapped columns.
        grid->setColumnWidth(1, 77);
        grid->setColumnWidth(2, 321);
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(workTableExists());
    }
    // The file name and the keys col1 and col2 are what users' stored widths are found by; a
    // change to either would lose them.
    const ini::IniFile file(db.folder().filePath("INI/TbHospStrediskoColmunwidth.ini"));
    EXPECT_EQ(file.readString("col1", "Value", ""), QStringLiteral("77"));
    EXPECT_EQ(file.readString("col2", "Value", ""), QStringLiteral("321"));

    auto again = page();
    EXPECT_EQ(again->grid()->columnWidth(1), 77);
    EXPECT_EQ(again->grid()->columnWidth(2), 321);
    EXPECT_TRUE(again->grid()->isColumnHidden(0));
}

TEST_F(HospStrediskoTest, AFailedRefreshIsShownAndTheListKeepsItsRows)
{
    seedTri();
    auto form = page();
    db.takeShown();
    // With the table renamed, the refresh query has nothing to read and fails, while the rows
    // already loaded stay in the form.
    db.exec(QStringLiteral("ALTER TABLE tbHospStred RENAME TO tbHospStredInak"));

    form->setAdsTableHospStredisko();

    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: "))) << shown[0].toStdString();
    // The message names the method that failed, so renaming the method means changing its text
    // too.
    EXPECT_TRUE(shown[0].contains(QStringLiteral(" - TFHospStredisko.setAdsTableHospStredisko>> ")))
        << shown[0].toStdString();
    // A database error has no numbered solution here, unlike the refusal of a used code, which
    // ends in 027.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Kód riešenia:???"))) << shown[0].toStdString();
    EXPECT_EQ(columnTexts(form->grid(), "Kod"), (QStringList{"001", "002", "003"}));
}

// One order, by the code, whose search and filter take three characters.
TEST_F(HospStrediskoTest, TheGridIsOrderedAndSearchedByTheCode)
{
    seedTri();
    auto form = page();
    const QAbstractItemModel* model = form->grid()->model();
    EXPECT_TRUE(form->grid()->isColumnHidden(0));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kod"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nazov"));
    ASSERT_EQ(form->orders().size(), 1);
    EXPECT_EQ(form->orders()[0].tag, QStringLiteral("Kod"));

    form->showSearch();
    EXPECT_EQ(form->Edit_Hladanie->maxLength(), 3);
    // All three codes begin with 00, so the search must stop at the first in grid order: 001,
    // which is ID 2.
    EXPECT_TRUE(form->search(QStringLiteral("00")));
    EXPECT_EQ(form->currentValue("ID").toInt(), 2);
    form->showFilter();
    EXPECT_EQ(form->Edit_Filter->maxLength(), 3);
}

} // namespace
