/*
 * Runs the constant-symbol form against a seeded database and checks the list, the picker,
 * deletion and the temporary table behind it. Rows are inserted before a form is built, because
 * the constructor already loads the list. The same form is a plain list until open() turns it into
 * a picker. Dialog work is scripted: answerDialog is given its actions first, and then execModal
 * or a button click opens the dialog they act on. The pick is read through a static getter, so it
 * can be checked after the form is destroyed.
 */
#include "TFCiselnikKonSymb.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "FormTexts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString and not in the anonymous one. Being static, it cannot clash with the same helper in
// another test source.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

class KonSymbTest : public testsupport::FormTest {
protected:
    // The IDs and the symbols run in different orders: sorted by symbol the rows are 2, 1, 3. A
    // list sorted by ID would therefore show up as an error.
    void seed()
    {
        db.exec(QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES"
                               " (1, '0308', 'Služby'), (2, '0008', 'Platby tovaru'), (3, '1148', 'Zálohy')"));
    }

    // Reads the table itself rather than the grid, so a test can tell a stored change from one
    // that is merely displayed. Rows come in ID order, each as "ID symbol description".
    QStringList stored()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM tbKonSymb ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3").arg(r["ID"].toString(), r["KonSymb"].toString(), r["Popis"].toString());
        return out;
    }
};

TEST_F(KonSymbTest, TheListIsBuiltAtCreationOrderedBySymbol)
{
    seed();
    TFCiselnikKonSymb form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Konštantný symbol"));
    EXPECT_EQ(form.Label_Header->text(), QStringLiteral("Konštantný symbol"));
    EXPECT_TRUE(form.findChild<QTableView*>("DBGrid_CiselnikKonSymb"));
    EXPECT_EQ(columnTexts(form.grid(), "KonSymb"), (QStringList{"0008", "0308", "1148"}));
    const QAbstractItemModel* model = form.grid()->model();
    EXPECT_TRUE(form.grid()->isColumnHidden(0));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kon.Symb"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Popis"));
    form.showSearch();
    EXPECT_EQ(form.Edit_Hladanie->maxLength(), 4);
    EXPECT_FALSE(form.selectionMode());

    // From here the form is a picker; the same object was a plain list two lines above.
    form.open();
    EXPECT_TRUE(form.selectionMode());
    EXPECT_FALSE(form.Button_Vybrat->isHidden());
}

TEST_F(KonSymbTest, AnEmptyListOffersOnlyAddAndTheFirstSymbolGetsId1)
{
    TFCiselnikKonSymb form;
    form.open();
    EXPECT_TRUE(form.BitBtn_Pridat->isEnabled());
    EXPECT_FALSE(form.BitBtn_Edit->isEnabled());
    EXPECT_FALSE(form.BitBtn_Vymazat->isEnabled());
    EXPECT_FALSE(form.Button_Vybrat->isEnabled());

    // The answers must be waiting before the click, since the click opens the editor and does not
    // return until it is closed.
    answerDialog({{"Edit_KonSymb", "0308"}, {"Edit_Popis", "Služby"}}, "BitBtn_Ulozit");
    form.BitBtn_Pridat->click();

    EXPECT_EQ(stored(), QStringList{"1 0308 Služby"});
    EXPECT_EQ(columnTexts(form.grid(), "KonSymb"), QStringList{"0308"});
    EXPECT_EQ(form.currentValue("ID").toInt(), 1);
    EXPECT_TRUE(form.Button_Vybrat->isEnabled());
}

// The picker keeps the list too: an edit there changes the row in place.
TEST_F(KonSymbTest, AnEditInThePickerChangesItsRowInPlace)
{
    seed();
    TFCiselnikKonSymb form;
    form.open();
    // Two levels of dialog: this handler runs inside the picker's modal loop, and the answers
    // given within it go to the editor that the Edit button opens on top.
    answerDialog([&](QDialog& dialog) {
        ASSERT_TRUE(form.locate("ID", 1));
        answerDialog({{"Edit_Popis", "Služby a práce"}}, "BitBtn_Ulozit");
        form.BitBtn_Edit->click();

        // Still in symbol order 0008, 0308, 1148, so the edited description appears in the middle,
        // where its row was.
        EXPECT_EQ(columnTexts(form.grid(), "Popis"), (QStringList{"Platby tovaru", "Služby a práce", "Zálohy"}));
        EXPECT_EQ(form.currentValue("ID").toInt(), 1);
        dialog.reject();
    });
    EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);

    // stored() sorts by ID, so index 0 is the edited row, although the grid shows it second.
    EXPECT_EQ(stored()[0], QStringLiteral("1 0308 Služby a práce"));
    EXPECT_TRUE(TFCiselnikKonSymb::getSelectedKonSymb().isEmpty());
}

// Enter leaves the picker open and picks nothing, Esc closes it without a
// pick; only a double click picks, and only in the picker.
struct KeyCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    bool picker;
    // Runs while the dialog is open, with the row of ID 2 (symbol 0008) current.
    std::function<void(TFCiselnikKonSymb&)> act;
    const char* picked;
    bool closed;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// KonSymbTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KonSymbKeysTest : public KonSymbTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KonSymbKeysTest, OnlyADoubleClickInThePickerPicks)
{
    const KeyCase& c = GetParam();
    seed();
    // Declared outside the form's block because the finished handler writes to it by reference and
    // it is compared once the form is gone.
    bool closed = false;
    {
        TFCiselnikKonSymb form;
        if (c.picker)
            form.open();
        answerDialog([&](QDialog& dialog) {
            QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
            ASSERT_TRUE(form.locate("ID", 2));
            c.act(form);
        });
        form.execModal(nullptr);
    }
    EXPECT_EQ(TFCiselnikKonSymb::getSelectedKonSymb(), QString::fromUtf8(c.picked));
    EXPECT_EQ(closed, c.closed);
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KonSymbKeysTest,
    ::testing::Values(
        KeyCase{"PickerEsc", true, [](TFCiselnikKonSymb& f) { testsupport::pressKey(f.grid(), Qt::Key_Escape); },
                "", true},
        KeyCase{"PickerEnter", true,
                [](TFCiselnikKonSymb& f) {
                    // Return and the keypad's Enter are different key codes in Qt, so both are
                    // pressed.
                    testsupport::pressKey(f.grid(), Qt::Key_Return);
                    testsupport::pressKey(f.grid(), Qt::Key_Enter);
                },
                "", false},
        KeyCase{"PickerDoubleClick", true,
                [](TFCiselnikKonSymb& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, "0008", true},
        KeyCase{"ListDoubleClick", false,
                [](TFCiselnikKonSymb& f) { testsupport::doubleClickRow(f.grid(), f.currentRow()); }, "", false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The pick is static and outlives its form. If the second picker did not reset it, the "1148" of
// the first would be returned again after a cancelled choice.
TEST_F(KonSymbTest, APickFollowedByAPickerClosedWithoutAPickReturnsEmpty)
{
    seed();
    {
        TFCiselnikKonSymb form;
        form.open();
        answerDialog([&](QDialog&) {
            ASSERT_TRUE(form.locate("ID", 3));
            form.Button_Vybrat->click();
        });
        EXPECT_EQ(form.execModal(nullptr), QDialog::Accepted);
    }
    EXPECT_EQ(TFCiselnikKonSymb::getSelectedKonSymb(), QStringLiteral("1148"));
    {
        TFCiselnikKonSymb form;
        form.open();
        // The window's close box.
        answerDialog([](QDialog& dialog) { dialog.reject(); });
        EXPECT_EQ(form.execModal(nullptr), QDialog::Rejected);
    }
    EXPECT_TRUE(TFCiselnikKonSymb::getSelectedKonSymb().isEmpty());
}

TEST_F(KonSymbTest, ASymbolOnAnInvoiceIsNotDeletedAFreeOneIs)
{
    seed();
    // The invoice refers to the symbol by its text, '0308', not by the row ID, so the delete check
    // has to compare texts. ID 1 carries that symbol.
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, Cislo, KonsSymb) VALUES (1, '2024001', '0308')"));
    TFCiselnikKonSymb form;
    form.open();
    // Empties the list of collected messages, so that the comparison below sees just those of the
    // deletion.
    db.takeShown();

    ASSERT_TRUE(form.locate("ID", 1));
    // Queued before the click, because the confirmation question is asked during the click.
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();
    const ui::FormTexts& t = ui::formTexts();
    EXPECT_EQ(db.takeShown(), (QStringList{QStringLiteral("question: ") + t.confirmationText(5),
                                           QStringLiteral("ErrorBox: ") + t.confirmationText(11) + QLatin1Char(' ')
                                               + t.errorText(27) + QStringLiteral(" Kód riešenia:027")}));
    EXPECT_EQ(stored().size(), 3);

    ASSERT_TRUE(form.locate("ID", 2));
    db.messages().service().pushAnswer(ui::Answer::Yes);
    form.BitBtn_Vymazat->click();
    // 0008 was first in the list, so after its deletion the next row, 0308 with ID 1, becomes
    // current.
    EXPECT_EQ(stored(), (QStringList{"1 0308 Služby", "3 1148 Zálohy"}));
    EXPECT_EQ(columnTexts(form.grid(), "KonSymb"), (QStringList{"0308", "1148"}));
    // The row that followed the deleted one.
    EXPECT_EQ(form.currentValue("ID").toInt(), 1);
    EXPECT_TRUE(form.selectionMode());
}

TEST_F(KonSymbTest, TheWorkTableGoesWithTheForm)
{
    seed();
    // Asks the connection anew at each call, so the same lambda shows the state before and after
    // the close.
    auto tables = [this] { return db.conn().tables(QStringLiteral("temp")); };
    {
        TFCiselnikKonSymb form;
        EXPECT_TRUE(tables().contains(QStringLiteral("#TempKonSymb")));
        form.grid()->setColumnWidth(2, 240);
        // The table must go at close(), while the form object still exists; waiting for the
        // destructor would fail the next check. The close also stores the width of 240 that the
        // second form reads back.
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(tables().contains(QStringLiteral("#TempKonSymb")));
    }
    TFCiselnikKonSymb again;
    EXPECT_EQ(again.grid()->columnWidth(2), 240);
}

} // namespace
