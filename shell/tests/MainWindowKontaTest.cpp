/*
 * Exercises the two account pages, 7 and 8, over three accounts with known sums. The tests type
 * into the search field and read the current row and the monthly detail, which has to follow it.
 * Leaving page 7 for page 8 must store the column widths and remove the work tables of the page
 * that closes.
 */
#include "MainWindowSupport.h"

#include "DbConnection.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "QueryModel.h"
#include "TFKonta.h"
#include "TFUctOsnovaStavyNaUctoch.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Pages 7 and 8 over a real year database with accounts of our own.
class MainWindowKontaTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        // tbUctOsnova is emptied first because its rows refer to tbRozpocUcty through RozpUct_FK.
        db.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        db.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                               " (1, '211', '001'), (2, '343', '001'), (3, '343', '020')"));
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, DalJan)"
                               " VALUES (1, 1, 'Pokladnica', 'A', 500, 0, 100), (2, 2, 'DPH', 'A', 0, 0, 40),"
                               " (3, 3, 'DPH iná', 'A', 0, 0, NULL)"));
    }

    bool workTable(const char* name) { return db.conn().tables(QStringLiteral("temp")).contains(QLatin1String(name)); }

    TForm1 form;
};

TEST_F(MainWindowKontaTest, PageSevenFollowsTheAccountAndStoresTheMonthlyWidthsAtClosing)
{
    ASSERT_TRUE(form.StavyNaUctoch1->isEnabled());
    form.StavyNaUctoch1->trigger();
    ASSERT_EQ(form.aktivnaStrana(), 7);
    QPointer<TFUctOsnovaStavyNaUctoch> page = qobject_cast<TFUctOsnovaStavyNaUctoch*>(form.vlozenyFormular());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentWidget(), form.strana(7));
    EXPECT_TRUE(page->Panel_Filter->isHidden());
    auto* detail = page->findChild<QTableView*>(QStringLiteral("DBGrid_Detail"));
    ASSERT_TRUE(detail);
    // The first account has 500 in MaDat and 100 in DalJan, so January's balance is 500 - 100 =
    // 400.00.
    EXPECT_EQ(testsupport::columnTexts(detail, QStringLiteral("ZMaDat")).first(), QStringLiteral("400.00"));

    page->showSearch();
    // The search runs over the joined account number: "34302" fits 343 020 and not 343 001, which
    // leads to ID 3.
    page->Edit_Hladanie->setText(QStringLiteral("34302"));
    EXPECT_EQ(page->currentValue(QStringLiteral("ID")).toInt(), 3);
    // DalJan of this account is NULL: the amount itself stays empty, while the balance counts it
    // as zero.
    EXPECT_EQ(testsupport::columnTexts(detail, QStringLiteral("ZDal")).first(), QStringLiteral("0.00"));
    EXPECT_EQ(testsupport::columnTexts(detail, QStringLiteral("Dal")).first(), QString());
    page->chooseOrder(UctyNaUctochZoznam::Nazov); // "DPH", "DPH iná", "Pokladnica": the row stays
    EXPECT_EQ(page->currentValue(QStringLiteral("ID")).toInt(), 3);
    EXPECT_EQ(testsupport::columnTexts(detail, QStringLiteral("ZDal")).first(), QStringLiteral("0.00"));
    // With the order by name the search goes by name too and ignores case: "dph" stops at "DPH",
    // ID 2, whose 40 in DalJan gives 40.00.
    page->Edit_Hladanie->setText(QStringLiteral("dph"));
    EXPECT_EQ(testsupport::columnTexts(detail, QStringLiteral("ZDal")).first(), QStringLiteral("40.00"));

    detail->setColumnWidth(1, 123);
    form.KontaPohybyNaUctoch1->trigger();
    ASSERT_EQ(form.aktivnaStrana(), 8);
    const ini::IniFile file(db.folder().filePath("INI/TbUctOsnovaStavyNaUctochColmunwidth.ini"));
    EXPECT_EQ(file.readString("col1", "Value", ""), QStringLiteral("123"));
    // Both tables of page 7 are gone and that of page 8 exists, so the two pages do not share work
    // tables.
    EXPECT_FALSE(workTable("#TempViewDataUctOsnovaStavyNaUctoch"));
    EXPECT_FALSE(workTable("#TempViewDataUctOsnovaStavyNaUctochLenUcty"));
    EXPECT_TRUE(workTable("#TempViewDataKonta"));
}

TEST_F(MainWindowKontaTest, PageEightSearchesAndEscEmptiesTheSearch)
{
    form.KontaPohybyNaUctoch1->trigger();
    auto* page = qobject_cast<TFKonta*>(form.vlozenyFormular());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Label_Header->text(), QStringLiteral("Kontá"));
    page->showSearch();
    // "3430" fits both 343 001 and 343 020; the search stops at the first, ID 2.
    page->Edit_Hladanie->setText(QStringLiteral("3430"));
    EXPECT_EQ(page->currentValue(QStringLiteral("ID")).toInt(), 2);
    EXPECT_TRUE(form.FormKeyDown(Qt::Key_Escape, page->Edit_Hladanie));
    EXPECT_TRUE(page->Edit_Hladanie->text().isEmpty());
}

} // namespace
