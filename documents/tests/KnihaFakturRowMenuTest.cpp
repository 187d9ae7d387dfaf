// The right click on a row of the invoice book: its letter commands with their keys.
#include "KnihaFakturTestSupport.h"

#include "GlobalVarU.h"
#include "SettingsU.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <tuple>

using namespace knihafakturtest;

namespace {

// Opens the invoice book, right clicks a row and checks which commands the row menu offers, with
// posting as the main subject. The fixture fixes the day, sets two settings and adds the partners.
// Each test then inserts its documents, opens a form on one book and goes through rightClick and
// item to reach a menu action. When the posting action is triggered, the callback given to
// answerDialog records the title of the dialog that opens, which tells the journal reached.
class KnihaFakturRowMenuTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        CGlobalVar::instance().setIsPlatcaDPH(false);
        CSettings::write(settings::StareUdajeKnihaFaktur, QStringLiteral("False"));
        partneri(db);
        db.takeShown();
    }

    // Makes the document current first, because the click position is taken from the rectangle of
    // the current cell. The event is sent straight to the viewport, so its position is in viewport
    // coordinates, with the global position beside it. The returned menu belongs to the form;
    // callers hide it before the next right click.
    static QMenu* rightClick(TFKnihaFaktur& form, int id)
    {
        EXPECT_TRUE(form.locate(QStringLiteral("ID"), id));
        ui::ListGrid* grid = form.grid();
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        return form.rowMenu();
    }

    // Looks the action up by object name, so a changed caption or key does not hide it. Null means
    // the menu has no such action.
    static QAction* item(const QMenu* menu, const char* name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
};

TEST_F(KnihaFakturRowMenuTest, AnUnpostedInvoiceIsPostedFromTheRightClick)
{
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0});
    faktura(db, {2, 50, "0000000002", "2024-01-06", "2024-01-04", "2024-01-21", 60.0, 1, 0, 0, 0, "2024-01-10"});
    // Posted 60.00, and one posted, then reversed: its date stays, it is unposted.
    faktura(db, {3, 50, "0000000003", "2024-01-06", "2024-01-04", "2024-01-21", 60.0, 1, 0, 0, 0, "2024-01-10"});
    const QString zapis = QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Pr_FaktKnih,"
                                         " Pr_Fakt_FK, Ciastka, CezKniha, OldYear, UctNaMesiac_FK)"
                                         " VALUES (?, 50, ?, '2024-01-10', 50, ?, ?, 50, 0, 1)");
    // The values are ID, Cislo, Pr_Fakt_FK and Ciastka. Document 2 keeps a posted balance of 60,
    // while document 3 gets 60 and -60, which leaves 0 although DatumZauct is filled on both.
    db.exec(zapis, {1, 2, 2, 60});
    db.exec(zapis, {2, 3, 3, 60});
    db.exec(zapis, {3, 3, 3, -60});
    auto form = otvorit(50);
    // The form needs a size and has to be shown before the click, since the click point comes from
    // the laid out row.
    form->resize(1000, 500);
    form->show();

    QMenu* menu = rightClick(*form, 1);
    ASSERT_TRUE(menu->isVisible());
    QAction* z = item(menu, "MenuItem_Zauctovat");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->text(), QStringLiteral("Zaúčtovať"));
    EXPECT_EQ(z->shortcut(), QKeySequence(Qt::Key_Z));
    EXPECT_TRUE(z->isEnabled());
    // The buttons and the other letter commands are there with their keys.
    QStringList keys;
    for (const char* name : {"Menu_BitBtn_Pridat", "Menu_BitBtn_Edit", "Menu_BitBtn_Vymazat", "MenuItem_Duplovat",
                             "MenuItem_Zauctovat", "MenuItem_Buducorocne", "MenuItem_Vlastnost"}) {
        QAction* a = item(menu, name);
        // A missing action adds a dash, so the comparison below shows which command is absent
        // instead of stopping at a null pointer.
        keys << (a ? a->shortcut().toString() : QStringLiteral("-"));
    }
    EXPECT_EQ(keys, (QStringList{"P", "E", "Del", "D", "Z", "B", "V"}));

    QStringList journal;
    // The callback is set before the trigger, because the recorded titles are compared as soon as
    // trigger returns.
    testsupport::answerDialog([&journal](QDialog& d) { journal << d.windowTitle(); });
    z->trigger();
    EXPECT_EQ(journal, QStringList{QStringLiteral("Účtovný dennik - Prijaté faktúry")});
    menu->hide();

    // A posted invoice is not posted again; one whose postings were
    // reversed is, whatever its posting date says.
    menu = rightClick(*form, 2);
    EXPECT_FALSE(item(menu, "MenuItem_Zauctovat")->isEnabled());
    menu->hide();
    menu = rightClick(*form, 3);
    EXPECT_TRUE(item(menu, "MenuItem_Zauctovat")->isEnabled());
    menu->hide();
}

// An unposted advance invoice is posted as any other: received ones in
// the book of received invoices, issued ones in the view of advance
// invoices.
TEST_F(KnihaFakturRowMenuTest, AnUnpostedAdvanceInvoiceIsPostedFromTheRightClick)
{
    // The trailing values are partner 1, not of an old year, not cancelled, and advance. No
    // posting date or journal entry exists for either document.
    faktura(db, {1, 50, "0000000001", "2024-01-05", "2024-01-03", "2024-01-20", 120.0, 1, 0, 0, 1});
    faktura(db, {2, 51, "0000000002", "2024-01-06", "2024-01-04", "2024-01-21", 60.0, 1, 0, 0, 1});
    // An advance invoice leads to the same journal title as an ordinary one of its book. The IDs
    // differ, so each pass clicks the only document its view should hold.
    for (const auto& [kniha, zalohova, id, titulok] :
         {std::tuple{50, false, 1, "Účtovný dennik - Prijaté faktúry"},
          std::tuple{51, true, 2, "Účtovný dennik - Vystavené faktúry"}}) {
        SCOPED_TRACE(kniha);
        auto form = otvorit(kniha, zalohova);
        form->resize(1000, 500);
        form->show();
        QMenu* menu = rightClick(*form, id);
        QAction* z = item(menu, "MenuItem_Zauctovat");
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->isEnabled());
        QStringList journal;
        testsupport::answerDialog([&journal](QDialog& d) { journal << d.windowTitle(); });
        z->trigger();
        EXPECT_EQ(journal, QStringList{QString::fromUtf8(titulok)});
        menu->hide();
    }
}

} // namespace
