/*
 * Follows the list of cost centres through its life as page 14 of the main window: the budget
 * setting shows its menu item, the item embeds the list, and moving to another page closes it.
 * While it is open the list keeps a temporary work table in the database. On closing, the table
 * has to go and the column widths have to be in their INI file, whereas the object itself is freed
 * later by the event loop.
 */
#include "MainWindowSupport.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "TFHospStredisko.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Page 14 over a real year database: the cost centres as the main window
// embeds them.
class MainWindowHospStrediskoTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        // The codes run against the IDs, so the expected order 001, 002 shows that the list is
        // sorted by Kod.
        db.exec(QStringLiteral("INSERT INTO tbHospStred (ID, Kod, Nazov) VALUES (1, '002', 'Sklad'), (2, '001', 'Správa')"));
    }

    bool workTableExists()
    {
        return db.conn().tables(QStringLiteral("temp")).contains(QStringLiteral("#TempHospStredisko"));
    }

    // Declared before form and so destroyed after it: the list made for page 0 holds a pointer to
    // this log.
    QStringList log;
    TForm1 form;
};

// The item belongs to the budget settings ([rozpoctom] of the settings).
TEST_F(MainWindowHospStrediskoTest, TheItemIsShownWithTheBudgetAndWorks)
{
    form.nastavitRozpocet(false);
    EXPECT_FALSE(form.HospodarskeStredisko1->isVisible());
    form.nastavitRozpocet(true);
    EXPECT_TRUE(form.HospodarskeStredisko1->isVisible());
    EXPECT_TRUE(form.HospodarskeStredisko1->isEnabled());
    EXPECT_TRUE(form.jeDostupne(QStringLiteral("strana:14")));
}

TEST_F(MainWindowHospStrediskoTest, PageFourteenShowsTheListAndClosesItForTheNextPage)
{
    // Page 0 gets a simple test list that reports to the log, so the switch at the end can be seen
    // without opening the real form.
    form.setListForm(0, [this] { return new TTestZoznam(&log, QStringLiteral("0")); });
    form.nastavitRozpocet(true);

    form.HospodarskeStredisko1->trigger();

    ASSERT_EQ(form.aktivnaStrana(), 14);
    QPointer<TFHospStredisko> list = qobject_cast<TFHospStredisko*>(form.vlozenyFormular());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentWidget(), form.strana(14));
    EXPECT_EQ(CGlobalVar::instance().gettabSheetOpened(), 14);
    auto* grid = list->findChild<QTableView*>(QStringLiteral("DBGrid_HospStredisko"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("Kod")), (QStringList{"001", "002"}));
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("Nazov")), (QStringList{"Správa", "Sklad"}));
    EXPECT_FALSE(list->keyPreview());
    EXPECT_FALSE(list->selectionMode());
    EXPECT_TRUE(list->Button_Vybrat->isHidden());
    EXPECT_EQ(list->Label_Header->text(), QStringLiteral("Hospodárske stredisko"));
    EXPECT_TRUE(workTableExists());

    grid->setColumnWidth(2, 260);
    form.PolozkyUctovejOsnove1->trigger();

    EXPECT_EQ(form.aktivnaStrana(), 0);
    EXPECT_EQ(log.value(0), QStringLiteral("0:created"));
    // Checked before the deferred delete is delivered, so the table has to be dropped by the
    // closing itself and not by the destructor. The width 260 set on column 2 is likewise expected
    // under "col2" already.
    EXPECT_FALSE(workTableExists());
    const ini::IniFile widths(db.folder().filePath(QStringLiteral("INI/TbHospStrediskoColmunwidth.ini")));
    EXPECT_EQ(widths.readString(QStringLiteral("col2"), QStringLiteral("Value")), QStringLiteral("260"));
    // Freed once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

} // namespace
