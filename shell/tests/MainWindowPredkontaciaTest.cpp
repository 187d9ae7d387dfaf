/*
 * Runs page 13 with the real TFPredkontacia form over a test database, where the other page tests
 * use stubs. It follows the list from the menu item through loading to the change of page, which
 * must drop its work table, save its column widths and free it. A second test follows the print
 * button to the opener registered for the print dialog.
 */
#include "MainWindowSupport.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "TFPredkontacia.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Page 13 over a real year database: the pre-set postings as the main window
// embeds them.
class MainWindowPredkontaciaTest : public testsupport::FormTest {
protected:
    // The rows build on each other: account numbers, then chart items pointing to them, then the
    // postings. Posting 'BU' has Uct_UctOsn_FK 12, which is chart item 12 over account row 2, and
    // so should read 321/001 in the list.
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '518', '000'), "
                               "(2, '321', '001')"));
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES "
                               "(11, 1, 'Ostatné služby', 'N'), (12, 2, 'Dodávatelia', 'P')"));
        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK) VALUES "
                               "(1, 'NS', 'Nákup služieb', 11, 12), (2, 'BU', 'Úhrada', 12, 11)"));
    }

    // Tells whether the list's temporary table exists, asked over the fixture's own connection.
    bool workTableExists()
    {
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempPredkontacie"));
    }
    QPointer<TFPredkontacia> embedded() { return qobject_cast<TFPredkontacia*>(form.vlozenyFormular()); }

    QStringList log;
    TForm1 form;
};

TEST_F(MainWindowPredkontaciaTest, PageThirteenShowsTheLoadedListAndClosesItForTheNextPage)
{
    // Only page 0 gets a stub, as the page to move on to; page 13 must be available without a
    // registration in this test.
    form.setListForm(0, [this] { return new TTestZoznam(&log, QStringLiteral("0")); });
    EXPECT_TRUE(form.Predkontacia1->isEnabled());
    EXPECT_TRUE(form.jeDostupne(QStringLiteral("strana:13")));

    form.Predkontacia1->trigger();

    ASSERT_EQ(form.aktivnaStrana(), 13);
    QPointer<TFPredkontacia> list = embedded();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentWidget(), form.strana(13));
    EXPECT_EQ(CGlobalVar::instance().gettabSheetOpened(), 13);
    // open() has built the list.
    auto* grid = list->findChild<QTableView*>(QStringLiteral("DBGrid_Predkontacia"));
    ASSERT_TRUE(grid);
    // 'NS' was inserted first but 'BU' is expected first, so the list has its own order. The
    // account column must follow the same order.
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("Typ")), (QStringList{"BU", "NS"}));
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("MaDatSUAU")), (QStringList{"321/001", "518/000"}));
    EXPECT_FALSE(list->keyPreview());
    EXPECT_FALSE(list->selectionMode());
    EXPECT_EQ(list->Label_Header->text(), QStringLiteral("Predkontácia"));
    EXPECT_TRUE(workTableExists());
    // The list's print is there.
    EXPECT_TRUE(list->SpeedButton_Tlac->isEnabled());

    // A width set by hand makes the saved value recognisable: column index 2 should come back as
    // 260 under "col2".
    grid->setColumnWidth(2, 260);
    form.PolozkyUctovejOsnove1->trigger();

    EXPECT_EQ(form.aktivnaStrana(), 0);
    EXPECT_EQ(log.value(0), QStringLiteral("0:created"));
    // Checked before the deferred deletes are delivered below, so the table has to go with the
    // close and not wait for the form to be freed.
    EXPECT_FALSE(workTableExists());
    const ini::IniFile widths(db.folder().filePath(QStringLiteral("INI/TbPredkontaciaColmunwidth.ini")));
    EXPECT_EQ(widths.readString(QStringLiteral("col2"), QStringLiteral("Value")), QStringLiteral("260"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

// Once the print dialog is registered, the list's "Tlač" opens it with the
// list's report.
TEST_F(MainWindowPredkontaciaTest, PrintOpensTheRegisteredPrintDialog)
{
    // The opener captures these locals by reference while the form outlives them, so it may only
    // run within this test body.
    QStringList opened;
    QWidget* owner = nullptr;
    form.setFormOpener(QStringLiteral("TFTlacoveZostavy"), [&](QWidget* o, const QStringList& args) {
        owner = o;
        opened << args.join(QLatin1Char('|'));
    });
    // The report's own need is registered too, under the key that printNeed builds from its name.
    form.setFormOpener(ui::printNeed(QStringLiteral("ZozPredKont")), [](QWidget*, const QStringList&) {});
    form.Predkontacia1->trigger();
    QPointer<TFPredkontacia> list = embedded();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->SpeedButton_Tlac->isEnabled());

    list->SpeedButton_Tlac->click();

    // Joining with a bar shows the number and order of the arguments in one string: two bars mean
    // three arguments.
    EXPECT_EQ(opened, QStringList{QStringLiteral("ZozPredKont|Predkontácie|")});
    // The dialog's owner must be the list itself, not the main window around it.
    EXPECT_EQ(owner, list.data());
}

} // namespace
