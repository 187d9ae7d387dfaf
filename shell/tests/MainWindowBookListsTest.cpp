/*
 * Drives the list of books through the main window's menu items and checks that one form class,
 * TFZoznamFaktPoklUctDen, takes on the mode of the page it is embedded in. Each test triggers an
 * item, fetches the embedded form and casts it, then looks at its buttons and rows or opens a
 * dialog from it. Dialogs are modal, so their answers are queued before the key or click that
 * opens them, and the results are compared afterwards.
 */
#include "MainWindowSupport.h"

#include "FormTestFixture.h"
#include "FormOpeners.h"
#include "GlobalVarU.h"
#include "TFZoznamFaktPoklUctDen.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Pages 1, 3 and 5 over a real year database: one list of books in the mode
// of its page.
class MainWindowBookListsTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov) VALUES (1, '05', 'Banka - VÚB')"));
    }

    TForm1 form;
};

TEST_F(MainWindowBookListsTest, EachPageOpensTheListInItsMode)
{
    struct Case {
        QAction* item;
        int page;
        const char* mode;
        const char* caption;
        bool pridat;
        bool tlac;
        bool vzajomZapoc;
        QStringList codes;
    };
    const Case cases[] = {
        {form.UctovnyDennik1, 1, "UctD", "Zoznam denníkov", true, false, false, {"D05"}},
        {form.KnihaFaktur1, 3, "KnihFakt", "Zoznam kniha faktúr", false, false, true,
         {"FaP", "FaV", "DoP", "DoV", "FaZ"}},
        {form.Pokladna1, 5, "PKL", "Zoznam pokladne", true, true, false, {"P01"}},
    };
    // Declared outside the loop to hold the list of the previous round. A QPointer turns null when
    // its object is deleted; in the first round it is null from the start.
    QPointer<QWidget> predtym;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_TRUE(c.item->isEnabled());
        c.item->trigger();

        ASSERT_EQ(form.aktivnaStrana(), c.page);
        auto* list = qobject_cast<TFZoznamFaktPoklUctDen*>(form.vlozenyFormular());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->parentWidget(), form.strana(c.page));
        EXPECT_EQ(list->getZnakDennik(), QString::fromLatin1(c.mode));
        EXPECT_EQ(list->Label_Header->text(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(list->Panel_Header->isHidden());
        EXPECT_FALSE(list->BitBtn_Open->isHidden());
        // isHidden() asks for the widget's own state, so the result does not depend on the main
        // window being on screen. Adding and deleting go together, hence one flag for both
        // buttons.
        EXPECT_EQ(!list->BitBtn_Pridat->isHidden(), c.pridat);
        EXPECT_EQ(!list->BitBtn_Vymazat->isHidden(), c.pridat);
        EXPECT_EQ(!list->SpeedButton_Tlac->isHidden(), c.tlac);
        EXPECT_EQ(!list->Button_VzajomZapoc->isHidden(), c.vzajomZapoc);
        // The journal inserted with Cislo '05' has to appear as "D05".
        EXPECT_EQ(testsupport::columnTexts(list->grid(), QStringLiteral("Znak")), c.codes);
        EXPECT_EQ(CGlobalVar::instance().gettabSheetOpened(), c.page);

        // The list of the page before was closed and is freed by the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A deferred delete takes effect only when its event is delivered, and the test never
        // returns to the event loop; without the forced delivery above, the old list would still
        // exist here.
        EXPECT_TRUE(predtym.isNull());
        predtym = list;
    }
}

// The page keys press the list's buttons: O on the journals opens the
// journal form of the current row.
TEST_F(MainWindowBookListsTest, KeyOOpensTheCurrentJournal)
{
    form.UctovnyDennik1->trigger();
    auto* list = qobject_cast<TFZoznamFaktPoklUctDen*>(form.vlozenyFormular());
    ASSERT_NE(list, nullptr);
    QStringList shown;
    testsupport::answerDialog([&shown](QDialog& dialog) { shown << dialog.windowTitle(); });

    EXPECT_TRUE(form.FormKeyDown(Qt::Key_O, list->grid()));

    EXPECT_EQ(shown, QStringList{"Účtovný dennik - Banka - VÚB"});
}

// The invoice books' "Vzájomný zápočet" opens the list of mutual offsets
// modally; with no offset its "Tlač" has nothing to print.
TEST_F(MainWindowBookListsTest, VzajomnyZapocetOpensTheOffsets)
{
    form.KnihaFaktur1->trigger();
    auto* list = qobject_cast<TFZoznamFaktPoklUctDen*>(form.vlozenyFormular());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Button_VzajomZapoc->isEnabled());
    QStringList shown;
    // Starts as true, so the final check also fails when the dialog has no such button or never
    // opens.
    bool tlac = true;
    testsupport::answerDialog([&](QDialog& dialog) {
        if (dialog.findChild<QWidget*>(QStringLiteral("FVzajomZapoc")))
            shown << QStringLiteral("FVzajomZapoc");
        if (auto* b = dialog.findChild<QPushButton*>(QStringLiteral("SpeedButton_Tlac")))
            tlac = b->isEnabled();
        dialog.reject();
    });
    list->Button_VzajomZapoc->click();
    EXPECT_EQ(shown, QStringList{"FVzajomZapoc"});
    // Shows that the print itself exists, so the disabled button comes from the empty list and not
    // from a print that cannot be made.
    EXPECT_TRUE(ui::printAvailable(QStringLiteral("DohodaVzajZapoc")));
    EXPECT_FALSE(tlac);
}

} // namespace
