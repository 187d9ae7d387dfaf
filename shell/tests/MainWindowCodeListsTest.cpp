/*
 * Opens partners, VAT rates, item kinds, delivery notes, reminders, invoice books and the cash
 * desk the way the program does, and checks what each form shows for a few known rows. Some forms
 * are embedded as pages of the main window and are read through vlozenyFormular(). The others are
 * modal: a handler queued in MessageService looks into the dialog while it runs, copies what it
 * needs into locals of the test and returns Rejected. The handler therefore has to be queued
 * before the item is triggered or the opener is called. Several of the later tests add the rows
 * they need to those of SetUp.
 */
#include "MainWindowSupport.h"

#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "DodacieList.h"
#include "AddEditUpomienka.h"
#include "Upomienky.h"
#include "TFCiselnikDruh.h"
#include "TFCiselnikSadzbaDPH.h"
#include "TFKnihaFaktur.h"
#include "TFObchodnePartnery.h"
#include "TFPokladna.h"
#include "TFZoznamFaktPoklUctDen.h"
#include "FormOpeners.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// The partners, the VAT rates and the item kinds as the main window opens
// them over a real year database.
class MainWindowCodeListsTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().settabSheetOpened(-1);
        TForm1TestAccess::pripojit(form);
        // The partner with ID 1 comes last by name and the one with ID 2 first, so a list ordered
        // by name can be told from one ordered by ID. Delivery notes and invoices below refer to
        // partner 2.
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Zeler s.r.o.', '00000123'), "
                               "(2, 'Agro a.s.', '00000456')"));
        // Cleared first, so that the expected count of two rates covers just the rows inserted
        // here and their IDs cannot clash with existing ones.
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES "
                               "(1, 1, 'Základná', 23, 1), (2, 2, 'Znížená', 19, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbDruh (ID, Druh) VALUES (1, 'Kvet')"));
    }

    TForm1 form;
};

TEST_F(MainWindowCodeListsTest, PageFourIsThePartnerListWithItsPrint)
{
    form.ObchodniPartneri1->trigger();

    ASSERT_EQ(form.aktivnaStrana(), 4);
    QPointer<TFObchodnePartnery> list = qobject_cast<TFObchodnePartnery*>(form.vlozenyFormular());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentWidget(), form.strana(4));
    EXPECT_FALSE(list->keyPreview());
    EXPECT_FALSE(list->selectionMode());
    EXPECT_EQ(list->model()->rowCount(), 2);
    // The current row is "Agro a.s." although its ID is 2, because the list stands on its first
    // row by name.
    EXPECT_EQ(list->currentValue(QStringLiteral("Nazov")).toString(), QStringLiteral("Agro a.s."));
    // Its print is built.
    auto* tlac = list->findChild<QPushButton*>(QStringLiteral("SpeedButton_Tlac"));
    ASSERT_TRUE(tlac);
    EXPECT_TRUE(tlac->isEnabled());
}

TEST_F(MainWindowCodeListsTest, PageTwelveIsTheVatRateListForAPayer)
{
    // The setting is switched off and then on, so the item is seen to follow it in both
    // directions, whatever its state was at the start.
    form.nastavitPlatcuDPH(false);
    EXPECT_FALSE(form.SadzbaDPH1->isEnabled());
    form.nastavitPlatcuDPH(true);
    ASSERT_TRUE(form.SadzbaDPH1->isEnabled());

    form.SadzbaDPH1->trigger();

    ASSERT_EQ(form.aktivnaStrana(), 12);
    auto* list = qobject_cast<TFCiselnikSadzbaDPH*>(form.vlozenyFormular());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentWidget(), form.strana(12));
    EXPECT_EQ(list->model()->rowCount(), 2);
}

TEST_F(MainWindowCodeListsTest, TheKindItemShowsTheKindListModally)
{
    // Qt treats an invisible action as disabled, so the item has to be made visible before its
    // enabled state is asked and before it is triggered.
    form.Druh1->setVisible(true);
    ASSERT_TRUE(form.Druh1->isEnabled());
    QString shown;
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* list = dialog.findChild<TFCiselnikDruh*>();
        // An ASSERT would return without a value, which a handler returning int cannot do; hence
        // EXPECT followed by a test of the pointer.
        EXPECT_TRUE(list);
        if (list)
            shown = list->currentValue(QStringLiteral("Druh")).toString();
        return int(QDialog::Rejected);
    });

    form.Druh1->trigger();

    EXPECT_EQ(shown, QStringLiteral("Kvet"));
    // No handler may be left over: one still waiting would mean that the dialog never opened, and
    // it could answer a dialog of a later test.
    EXPECT_EQ(ui::MessageService::instance().pendingDialogResults(), 0);
    // The dialog was rejected, so no kind may remain as the selected one.
    EXPECT_TRUE(TFCiselnikDruh::getSelectedDruh().isEmpty());
}

// "Dodacie listy" opens the delivery notes modally; "Tlač" follows the
// print of a note.
TEST_F(MainWindowCodeListsTest, TheDeliveryNotesItemShowsTheListModally)
{
    // The note refers to partner 2, which is why the handler expects "Agro a.s." beside the number
    // "DL-1".
    db.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo, ObchPartn_FK, Datum, DatStr, ZakazCislo)"
                           " VALUES (1, 'DL-1', 2, '2024-01-05', '05.01.2024', '0001')"));
    form.DodacieListy1->setVisible(true);
    ASSERT_TRUE(form.DodacieListy1->isEnabled());
    QStringList shown;
    bool tlac = false;
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* list = dialog.findChild<TFDodacieList*>();
        EXPECT_TRUE(list);
        if (list) {
            shown << list->currentValue(QStringLiteral("Cislo")).toString()
                  << list->currentValue(QStringLiteral("Nazov")).toString();
            tlac = list->SpeedButton_Tlac->isEnabled();
        }
        return int(QDialog::Rejected);
    });

    form.DodacieListy1->trigger();

    EXPECT_EQ(shown, (QStringList{"DL-1", "Agro a.s."}));
    // Compared with the registry and not with a fixed value, so the button has to agree with the
    // print's availability either way.
    EXPECT_EQ(tlac, ui::printAvailable(QStringLiteral("DodaciList")));
    EXPECT_EQ(ui::MessageService::instance().pendingDialogResults(), 0);
}

// "Upomienky" opens the reminders modally; from the issued invoices' book
// the editor of a reminder of the invoice opens first, once.
TEST_F(MainWindowCodeListsTest, TheRemindersItemShowsTheListAndTheBooksRequest)
{
    form.Upomienky1->setVisible(true);
    ASSERT_TRUE(form.Upomienky1->isEnabled());
    QStringList shown;
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* list = dialog.findChild<TFUpomienky*>();
        EXPECT_TRUE(list);
        if (list)
            shown << list->windowTitle();
        return int(QDialog::Rejected);
    });
    form.Upomienky1->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Zoznam upomienok")});

    // The list runs the book's request when it is up; the scripted dialog
    // is never up, so the request is run here as the list would.
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, SumSDph, DatumSplat)"
                           " VALUES (7, 51, '2024007', 2, 100, '2024-01-10')"));
    // The title from the first opening is still in the list and would spoil the comparison with
    // the editor's single entry.
    shown.clear();
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        if (auto* list = dialog.findChild<TFUpomienky*>()) {
            // Queued from inside the outer handler, when the list's own dialog has already taken
            // its answer, so this one goes to the editor that the request opens.
            ui::MessageService::instance().pushDialogHandler([&](QDialog& editor) {
                if (auto* d = qobject_cast<TFAddEditUpomienka*>(&editor))
                    shown << d->Edit_Ico->text() + QLatin1Char('/') + d->Edit_Nazov->text();
                return int(QDialog::Rejected);
            });
            list->spracovatZKnihyFaktur();
            list->spracovatZKnihyFaktur();
        }
        return int(QDialog::Rejected);
    });
    // The arguments are the invoice's ID and the partner's Ico. Invoice 7 has ObchPartn_FK 2, that
    // is "Agro a.s." with 00000456, which gives the expected "00000456/Agro a.s.".
    ui::FormOpeners::instance().open(QStringLiteral("TFUpomienky"), &form,
                                     {QStringLiteral("7"), QStringLiteral("00000456")});
    EXPECT_EQ(shown, QStringList{QStringLiteral("00000456/Agro a.s.")});
    EXPECT_EQ(ui::MessageService::instance().pendingDialogResults(), 0);
}

// The list of books opens an invoice book by name with the book and the
// advance flag.
TEST_F(MainWindowCodeListsTest, TheInvoiceBookOpensByNameWithItsView)
{
    struct Case {
        QStringList args;
        QString caption;
    };
    // Both arguments travel as text: the book's number and the advance flag. Book 51 is opened
    // with "True", and its caption then speaks of advance invoices.
    const Case cases[] = {
        {{"50", "False"}, QStringLiteral("Kniha faktúr - Prijaté faktúry")},
        {{"52", "False"}, QStringLiteral("Kniha faktúr - Prijaté dobropisy")},
        {{"51", "True"}, QStringLiteral("Kniha faktúr - Zálohové faktúry")},
    };
    for (const Case& c : cases) {
        QString shown;
        // One handler answers one dialog, so each case queues its own. The caption is local to the
        // round and stays empty if no book opens, which fails the comparison.
        ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
            auto* book = dialog.findChild<TFKnihaFaktur*>();
            EXPECT_TRUE(book);
            if (book)
                shown = book->windowTitle();
            return int(QDialog::Rejected);
        });
        ui::FormOpeners::instance().open(QStringLiteral("TFKnihaFaktur"), &form, c.args);
        EXPECT_EQ(shown, c.caption);
    }
}

// The list of books in its cash-desk mode opens the desk of its row.
TEST_F(MainWindowCodeListsTest, TheBookListOpensTheCashDeskOfItsRow)
{
    db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, SumSDph,"
                           " UctNaMesiac_FK) VALUES (1, 31, 1, '0000000001', '2024-01-05', 10, 1)"));
    // Checked first, so that an opener that is not registered fails here under its name and not
    // later as a dialog that never came.
    ASSERT_TRUE(ui::FormOpeners::instance().has(QStringLiteral("TFPokladna")));
    TFZoznamFaktPoklUctDen list;
    list.setFromWidthHeight(500, 700);
    // The mode has to be set before the rows are asked for; "PKL" turns the general list of books
    // into the list of cash desks.
    list.setcreateAdsTableKnihaFaktur(QStringLiteral("PKL"));
    ASSERT_TRUE(list.hasRows());
    ASSERT_TRUE(list.BitBtn_Open->isEnabled());
    QString shown;
    // Starts at -1, so a handler that never ran cannot be mistaken for a desk without rows. The
    // single receipt inserted above, with DennikCislo 31, gives the expected 1.
    int rows = -1;
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        auto* desk = dialog.findChild<TFPokladna*>();
        EXPECT_TRUE(desk);
        if (desk) {
            shown = desk->windowTitle();
            rows = desk->model()->rowCount();
        }
        return int(QDialog::Rejected);
    });
    list.BitBtn_Open->click();
    EXPECT_EQ(shown, QStringLiteral("Pokladňa - Hlavná pokladňa"));
    EXPECT_EQ(rows, 1);
}

} // namespace
