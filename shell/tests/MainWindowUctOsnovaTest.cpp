/*
 * Checks the chart of accounts as page 0 of the main window, over a database with three accounts.
 * The window is marked as connected without a real sign-in, the menu item embeds the chart, and
 * keys are sent to the focused control so that the main window's key preview decides whether they
 * are commands or text. Editors and questions are answered by handlers queued before the key is
 * sent. Results are read back from the table, the grid and the work table that exists while the
 * chart is open.
 */
#include "MainWindowSupport.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "TFUctOsnova.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <ostream>

using namespace mainwindow;

namespace {

// Page 0 over a real year database: the chart of accounts as the main window
// embeds it, its keys sent to the main window.
class MainWindowUctOsnovaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // CGlobalVar is one object for the whole program, so the page number left by an earlier
        // test is reset here.
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        // The accounts come first because the chart rows point to them by RozpUct_FK: row 2 uses
        // 102 and so shows as 343/001. The only MaDat amount is the 10 of row 1, which gives the
        // total "10.00".
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                               " (101, '211', '001'), (102, '343', '001'), (103, '518', '001')"));
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal) VALUES"
                               " (1, 101, 'Pokladnica', 'A', 10, 0), (2, 102, 'DPH', 'P', 0, 5),"
                               " (3, 103, 'Služby', 'N', 0, 0)"));
    }
    void TearDown() override { form.hide(); }

    // Gives null when the embedded form is not the chart, so callers assert the result before
    // using it.
    TFUctOsnova* otvorit()
    {
        form.PolozkyUctovejOsnove1->trigger();
        return qobject_cast<TFUctOsnova*>(form.vlozenyFormular());
    }

    // The window shown and active, keys previewed as after a sign-in.
    TFUctOsnova* otvoritSKlavesmi()
    {
        // QApplication::focusWidget() reports only a widget of the active window, so the window is
        // shown and activated before a test sets the focus. KeyPreview is set by hand because no
        // sign-in took place.
        form.show();
        QApplication::setActiveWindow(&form);
        form.KeyPreview = true;
        return otvorit();
    }

    // The text matters as much as the key: a line edit inserts the event's text, while a shortcut
    // looks at the key. Both events are handled before the call returns, including a dialog the
    // press opens.
    static void stlacit(QWidget* target, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    QStringList ids()
    {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ID FROM tbUctOsnova ORDER BY ID")))
            out << r["ID"].toString();
        return out;
    }

    // Serves as the sign of an open chart: the table is in the connection's temp schema after
    // opening and gone once the page is left.
    bool workTableExists()
    {
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempViewDataUctOsnova"));
    }

    TForm1 form;
};

TEST_F(MainWindowUctOsnovaTest, PageZeroEmbedsTheChartAndClosesItForTheNextPage)
{
    form.setListForm(14, [] { return new TTestZoznam(nullptr, QStringLiteral("14")); });
    EXPECT_TRUE(form.PolozkyUctovejOsnove1->isEnabled());
    // A QPointer turns null when its object is destroyed, which the last check of this test relies
    // on.
    QPointer<TFUctOsnova> list = otvorit();

    ASSERT_TRUE(list);
    EXPECT_EQ(form.aktivnaStrana(), 0);
    EXPECT_EQ(list->parentWidget(), form.strana(0));
    EXPECT_EQ(CGlobalVar::instance().gettabSheetOpened(), 0);
    // The embedded chart leaves key preview to the main window, so that a key is not handled
    // twice.
    EXPECT_FALSE(list->keyPreview());
    EXPECT_FALSE(list->selectionMode());
    EXPECT_TRUE(list->Button_Vybrat->isHidden());
    EXPECT_EQ(list->Label_Header->text(), QStringLiteral("Účtová osnova"));
    EXPECT_EQ(testsupport::columnTexts(list->grid(), QStringLiteral("SyntUcet")), (QStringList{"211", "343", "518"}));
    EXPECT_EQ(list->Edit_MaDatSpolu->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(workTableExists());

    // A width set by hand must be saved when the chart closes, here as 280 under the section
    // "col3".
    list->grid()->setColumnWidth(3, 280);
    form.otvoritStranu(14);

    EXPECT_EQ(form.aktivnaStrana(), 14);
    EXPECT_FALSE(workTableExists());
    const ini::IniFile widths(db.folder().filePath(QStringLiteral("INI/TbUctOsnovaColmunwidth.ini")));
    EXPECT_EQ(widths.readString(QStringLiteral("col3"), QStringLiteral("Value")), QStringLiteral("280"));
    // Deferred deletion normally waits for an event loop, which the test does not run, so it is
    // carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

// P, E, Delete and D reach the chart through the main window; typed into the
// search or filter box they are text.
struct KeyCase {
    const char* name;
    int key;
    const char* text;
    const char* focus;      // objectName of the control with the focus
    const char* editorShows; // SU/AU in the editor; empty: no editor
    bool asks;               // the delete question
};

// Found by GoogleTest through the namespace of KeyCase; without it a failing case would be printed
// as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MainWindowUctOsnovaKeyTest : public MainWindowUctOsnovaTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MainWindowUctOsnovaKeyTest, ActsOnTheChart)
{
    const KeyCase& c = GetParam();
    TFUctOsnova* list = otvoritSKlavesmi();
    ASSERT_TRUE(list);
    // Row 2 is 343/001, the account that E and D must show in the editor.
    ASSERT_TRUE(list->locate(QStringLiteral("ID"), 2));
    // A hidden control cannot hold the focus, so the box is shown before it is given the focus.
    if (QString::fromLatin1(c.focus) == QLatin1String("Edit_Hladanie"))
        list->showSearch();
    else if (QString::fromLatin1(c.focus) == QLatin1String("Edit_Filter"))
        list->showFilter();
    auto* focus = list->findChild<QWidget*>(QString::fromLatin1(c.focus));
    ASSERT_TRUE(focus);
    focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focus);
    db.takeShown();

    QString editorShows;
    // Runs only if an editor opens; otherwise editorShows stays empty, which is what the cases
    // without an editor expect.
    testsupport::answerDialog([&](QDialog& d) {
        editorShows = d.objectName() + QLatin1Char(' ') + d.findChild<QLineEdit*>(QStringLiteral("Edit_SU"))->text()
            + QLatin1Char('/') + d.findChild<QLineEdit*>(QStringLiteral("Edit_AU"))->text();
    });
    // Queued for every case, though only Delete asks. With No the row stays, so the three IDs are
    // the same in all cases.
    db.messages().service().pushAnswer(ui::Answer::No);
    stlacit(focus, c.key, QString::fromLatin1(c.text));

    // An empty editorShows means no editor, while "/" means an editor with both account boxes
    // empty, as P opens for a new account.
    EXPECT_EQ(editorShows, *c.editorShows ? QStringLiteral("FAddEditUctovaOsnova ") + QString::fromLatin1(c.editorShows)
                                          : QString());
    EXPECT_EQ(!db.takeShown().filter(QStringLiteral("question: ")).isEmpty(), c.asks);
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3"}));
    // Drops the handler or answer that this case did not use.
    db.messages().service().clearQueues();
}

// E and D expect the same text here; that D makes a copy shows only on saving, in the next test.
// The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowUctOsnovaKeyTest,
    ::testing::Values(KeyCase{"P", Qt::Key_P, "p", "DBGrid_UctOsnova", "/", false},
                      KeyCase{"E", Qt::Key_E, "e", "DBGrid_UctOsnova", "343/001", false},
                      KeyCase{"D", Qt::Key_D, "d", "DBGrid_UctOsnova", "343/001", false},
                      KeyCase{"Delete", Qt::Key_Delete, "", "DBGrid_UctOsnova", "", true},
                      KeyCase{"PInTheSearchBox", Qt::Key_P, "p", "Edit_Hladanie", "", false},
                      KeyCase{"DInTheSearchBox", Qt::Key_D, "d", "Edit_Hladanie", "", false},
                      KeyCase{"EInTheFilterBox", Qt::Key_E, "e", "Edit_Filter", "", false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// D through the main window saves a copy as a new account.
TEST_F(MainWindowUctOsnovaTest, DSavesACopyOfTheCurrentAccount)
{
    TFUctOsnova* list = otvoritSKlavesmi();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->locate(QStringLiteral("ID"), 1));
    list->grid()->setFocus();
    testsupport::answerDialog([](QDialog& d) {
        // Only the analytic part changes: 211/001 becomes 211/002, a number not yet in the chart.
        d.findChild<QLineEdit*>(QStringLiteral("Edit_AU"))->setText(QStringLiteral("002"));
        auto* ulozit = d.findChild<QPushButton*>(QStringLiteral("BitBtn_Ulozit"));
        // click() does not move the focus, so it is moved first and the edit box loses it as it
        // would for a user.
        ulozit->setFocus();
        ulozit->click();
    });
    stlacit(list->grid(), Qt::Key_D, QStringLiteral("d"));

    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));
    // The copy stands second because the grid is ordered by account: 211/001, 211/002, 343/001,
    // 518/001. It also takes over the amount 10, which makes the total 20.00.
    EXPECT_EQ(testsupport::columnTexts(list->grid(), QStringLiteral("AnalyUcet")),
              (QStringList{"001", "002", "001", "001"}));
    EXPECT_EQ(list->currentValue(QStringLiteral("ID")).toInt(), 4);
    EXPECT_EQ(list->Edit_MaDatSpolu->text(), QStringLiteral("20.00"));
}

// "Tlač" opens the print dialog with the chart's key; without the dialog it waits.
TEST_F(MainWindowUctOsnovaTest, PrintOpensThePrintDialogWithTheChartsKey)
{
    QStringList log;
    form.setFormOpener(QStringLiteral("TFTlacoveZostavy"), [&](QWidget* owner, const QStringList& args) {
        log << owner->objectName() + QLatin1Char(' ') + args.join(QLatin1Char('|'));
    });
    TFUctOsnova* list = otvorit();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->SpeedButton_Tlac->isEnabled());
    list->SpeedButton_Tlac->click();
    // Four arguments, the last two empty. The owner is the chart itself, not the main window.
    EXPECT_EQ(log, QStringList{"FUctOsnova uctovaOsova|Účtová osnova||"});

    // An empty opener takes the dialog away. The page is then opened again, and the button is read
    // from the form embedded after that.
    form.setFormOpener(QStringLiteral("TFTlacoveZostavy"), {});
    list = otvorit();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->SpeedButton_Tlac->isEnabled());
}

// Esc in the search box clears it, then moves on; the chart stays open.
TEST_F(MainWindowUctOsnovaTest, EscClearsTheSearchBoxAndKeepsThePage)
{
    TFUctOsnova* list = otvoritSKlavesmi();
    ASSERT_TRUE(list);
    list->showSearch();
    list->Edit_Hladanie->setFocus();
    list->Edit_Hladanie->setText(QStringLiteral("343"));
    // Setting the text already searches: the current row moves to 343, which is ID 2.
    EXPECT_EQ(list->currentValue(QStringLiteral("ID")).toInt(), 2);

    stlacit(list->Edit_Hladanie, Qt::Key_Escape, QString());
    EXPECT_TRUE(list->Edit_Hladanie->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), list->Edit_Hladanie);
    // The box is empty by now, so the same key moves the focus instead of clearing. Neither press
    // may close the page.
    stlacit(list->Edit_Hladanie, Qt::Key_Escape, QString());
    EXPECT_NE(QApplication::focusWidget(), list->Edit_Hladanie);
    EXPECT_EQ(form.vlozenyFormular(), list);
    EXPECT_TRUE(workTableExists());
}

} // namespace
