// The SK NACE picker: a read-only list ordered by the code as text, whose
// column widths survive closing and reopening.
#include "TFSKNace.h"

#include "FormTestFixture.h"
#include "IniFile.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// QString is in the global namespace, so GoogleTest's argument-dependent lookup finds this
// overload only if it is global too. A failed comparison then prints the text in quotes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::answerDialog;
using testsupport::columnTexts;

class SKNaceTest : public testsupport::FormTest {
protected:
    // Stored out of order; the template's own codes go.
    void SetUp() override
    {
        // Emptying the table first frees the IDs 1 to 3 and leaves exactly the three rows below to
        // be listed.
        db.exec(QStringLiteral("DELETE FROM tbSKNace"));
        // By ID the codes run 10.11.0, 01.13.0, 01.11.0, the reverse of their order as text, so
        // rows listed as they were stored cannot pass the ordering test.
        db.exec(QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES"
                               " (1, '10.11.0', 'Spracovanie a konzervovanie mäsa'),"
                               " (2, '01.13.0', 'Pestovanie zeleniny'),"
                               " (3, '01.11.0', 'Pestovanie obilnín')"));
    }

    // Shows the picker and closes it with its close box, as the user would.
    static void showAndClose(TFSKNace& form, const std::function<void(TFSKNace&)>& meanwhile = {})
    {
        // The answer is set up before execModal(), which does not return until the dialog ends.
        // The lambda holds references to locals, and these stay alive because execModal() runs
        // inside this same call.
        answerDialog([&](QDialog& dialog) {
            if (meanwhile)
                meanwhile(form);
            dialog.close();
        });
        form.execModal(nullptr);
    }
};

// The form is never shown here, so isVisible() would be false for every button. isHidden() tells
// apart the buttons that were hidden on purpose.
TEST_F(SKNaceTest, TheCodesAreOrderedAsTextAndOnlyPicked)
{
    TFSKNace form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("SKNace"));
    ASSERT_TRUE(form.findChild<QTableView*>("DBGrid_SKNace"));
    EXPECT_EQ(columnTexts(form.grid(), "Code"), (QStringList{"01.11.0", "01.13.0", "10.11.0"}));
    const QAbstractItemModel* model = form.grid()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kód"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Popis"));
    EXPECT_TRUE(form.BitBtn_Pridat->isHidden());
    EXPECT_TRUE(form.BitBtn_Edit->isHidden());
    EXPECT_TRUE(form.BitBtn_Vymazat->isHidden());
    EXPECT_FALSE(form.Button_Vybrat->isHidden());
    EXPECT_TRUE(form.Button_Prisposobit->isHidden());
}

// "Vybrať", Enter and a double click give the current code; the close box
// gives nothing, and a new picker forgets the last pick.
TEST_F(SKNaceTest, GivesTheCodePickedAfterTheFormIsFreed)
{
    struct Case {
        const char* name;
        std::function<void(TFSKNace&, QDialog&)> act;
        const char* code;
    };
    const Case cases[] = {
        {"Vybrat", [](TFSKNace& f, QDialog&) { f.Button_Vybrat->click(); }, "01.13.0"},
        {"Enter", [](TFSKNace& f, QDialog&) { testsupport::pressKey(f.grid(), Qt::Key_Return); }, "01.13.0"},
        {"DoubleClick", [](TFSKNace& f, QDialog&) { testsupport::doubleClickRow(f.grid(), f.currentRow()); },
         "01.13.0"},
        {"CloseBox", [](TFSKNace&, QDialog& d) { d.close(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block destroys the form before the result is read, so the code has to live
            // outside the object. From the second case on, the emptiness check also proves that
            // constructing a picker clears the code left by the case before.
            TFSKNace form;
            EXPECT_TRUE(TFSKNace::getSelectedCode().isEmpty());
            answerDialog([&](QDialog& dialog) {
                // 01.13.0 is the middle row, so a pick that fell back to the first or the last row
                // would give another code.
                ASSERT_TRUE(form.locate("Code", QStringLiteral("01.13.0")));
                c.act(form, dialog);
            });
            form.execModal(nullptr);
        }
        EXPECT_EQ(TFSKNace::getSelectedCode(), QString::fromUtf8(c.code));
    }
}

TEST_F(SKNaceTest, ColumnWidthsStartAtFiftyAndThreeQuartersAndSurviveReopening)
{
    {
        TFSKNace form;
        // This bound keeps the formula below from being met by a tiny grid. In whole numbers a
        // width of 703 gives (703 - 50) * 3 / 4 = 1959 / 4 = 489.
        EXPECT_GT(form.grid()->width(), 600);
        EXPECT_EQ(form.grid()->columnWidth(0), 50);
        EXPECT_EQ(form.grid()->columnWidth(1), (form.grid()->width() - 50) * 3 / 4);
        // Neither width can be a starting one: a grid wider than 600 gives the second column at
        // least (601 - 50) * 3 / 4 = 413, which is more than 410.
        showAndClose(form, [](TFSKNace& f) {
            f.grid()->setColumnWidth(0, 72);
            f.grid()->setColumnWidth(1, 410);
        });
    }
    const ini::IniFile file(db.folder().filePath("INI/TbZoznamSKNaceColmunwidth.ini"));
    EXPECT_EQ(file.readString("col0", "Value", ""), QStringLiteral("72"));
    EXPECT_EQ(file.readString("col1", "Value", ""), QStringLiteral("410"));
    EXPECT_FALSE(db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempZaznamSKNaceAdsTableName")));

    TFSKNace again;
    EXPECT_EQ(again.grid()->columnWidth(0), 72);
    EXPECT_EQ(again.grid()->columnWidth(1), 410);
}

} // namespace

namespace {

// Keys typed as the keyboard gives them, to whatever has the focus in the window.
void napisat(QWidget* window, const QString& text)
{
    for (const QChar ch : text) {
        // The focus is looked up again for each character, because handling one key may move it to
        // another widget.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        // The key code is 0, so the character travels only in the event's text; a handler that
        // looks at key() would not see it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

// Typing the beginning of a code goes to it, as in the framework chart's picker;
// Enter then picks it.
TEST_F(SKNaceTest, TypingTheBeginningOfACodeGoesToIt)
{
    struct Case {
        const char* typed;
        const char* code;
    };
    // "01.13" and "01.11" share "01.1", so only their last digit decides between the two rows. No
    // code begins with "9", and the picker stays on its opening row, 01.11.0.
    const Case cases[] = {{"10", "10.11.0"}, {"01.13", "01.13.0"}, {"01.11", "01.11.0"}, {"9", "01.11.0"}};
    for (const Case& c : cases) {
        TFSKNace form;
        QString current;
        answerDialog([&](QDialog& dialog) {
            testsupport::showActive(&dialog);
            napisat(&dialog, QLatin1String(c.typed));
            // The row is read before Enter is sent, so the search and the pick are checked
            // separately.
            current = form.currentValue(QStringLiteral("Code")).toString();
            testsupport::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : form.grid(),
                                  Qt::Key_Return);
        });
        form.execModal(nullptr);
        EXPECT_EQ(current, QLatin1String(c.code)) << c.typed;
        EXPECT_EQ(TFSKNace::getSelectedCode(), QLatin1String(c.code)) << c.typed;
    }
}
