// The listing prints of the forms, through the registry the main window
// fills: each print command is enabled and opens the print dialog with its
// report key.
#include "MainWindowSupport.h"

#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TFUctKniha.h"
#include "TFZostatokPokladnaBanka.h"
#include "TlacoveZostavy.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Every print is checked from two sides: tlace is written by the scripted handler from the dialog
// it receives, while dialogyTlace() reads the dialogs recorded in db. Both have to give the
// expected key.
class ListingPrintsTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // CGlobalVar is one shared instance, so the page number is put back to -1 here; otherwise
        // the page opened by an earlier test could carry over.
        CGlobalVar::instance().settabSheetOpened(-1);
        // A fixed day in January 2024 keeps whatever reads this clock independent of the day of
        // the run, and it lies in the month of the journal entry inserted below.
        CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); });
        TForm1TestAccess::pripojit(form);
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                               " (1, '221', '000'), (2, '311', '000')"));
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES"
                               " (1, 1, 'Banka', 'A'), (2, 2, 'Odberatelia', 'A')"));
        // The book has ID 1 and Cislo '05'. The journal entry below carries 5 in Dennik_FK, which
        // is the book's number and not its ID, and the overview print is expected to pass the same
        // 5.
        db.exec(QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom) VALUES (1, '05', 'Banka - VÚB', 0)"));
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK,"
                               " Pr_UctOsn_FK, Ciastka, OldYear, UctNaMesiac_FK)"
                               " VALUES (1, 5, 1, '2024-01-10', '10.01.2024', 'Úhrada', 1, 2, 120, 0, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbPredkontacie (ID, Typ, Popis, Uct_UctOsn_FK, Pr_UctOsn_FK)"
                               " VALUES (1, 'BU', 'Úhrada odberateľa', 1, 2)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico) VALUES (1, 'Agro a.s.', '11111111')"));
        // Empties the record of shown dialogs, so that dialogyTlace() counts from the first action
        // of the test.
        db.takeShown();
    }
    void TearDown() override { form.hide(); }

    // Answers the next dialog as the print dialog: its key and the caller's
    // parameters go to the log, nothing is previewed.
    void odpovedatTlaci()
    {
        // The dialog runs inside the click that opens it, so the handler has to be queued before
        // the click, once for each expected print.
        ui::MessageService::instance().pushDialogHandler([this](QDialog& dialog) {
            // Key and parameters are joined by bars: no parameters give "ZozPredKont", one empty
            // parameter gives "uctovaOsova|", two give "PokladKnihaZaObdobie|31|0". A different
            // dialog is logged by its object name, so the failed comparison tells which one came.
            auto* tlac = dynamic_cast<TFTlacoveZostavy*>(&dialog);
            tlace << (tlac ? (QStringList{tlac->iniFileIndicator} + tlac->notEditParams).join(QLatin1Char('|'))
                           : QStringLiteral("not the print dialog: ") + dialog.objectName());
            return int(QDialog::Rejected);
        });
    }

    // The print dialogs the message service ran since the last call, by key.
    QStringList dialogyTlace()
    {
        QStringList out;
        // The prefix "TFTlacoveZostavy: " has 18 characters, so mid(18) leaves the bare report
        // key; lines of other dialogs are dropped.
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("TFTlacoveZostavy: ")))
                out << line.mid(18);
        return out;
    }

    QStringList tlace;
    TForm1 form;
};

// The lists of the main window's pages: the chart of accounts, pre-set
// postings, partners and the cash desks (the cash book).
TEST_F(ListingPrintsTest, ListPagesPrintTheirListings)
{
    const struct {
        QAction* TForm1::*polozka;
        const char* kluc;
        const char* tlac;
    } cases[] = {
        {&TForm1::PolozkyUctovejOsnove1, "uctovaOsova", "uctovaOsova|"},
        {&TForm1::Predkontacia1, "ZozPredKont", "ZozPredKont"},
        {&TForm1::ObchodniPartneri1, "ZozObchPart", "ZozObchPart"},
        {&TForm1::Pokladna1, "PokladKnihaZaObdobie", "PokladKnihaZaObdobie|31|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kluc);
        (form.*c.polozka)->trigger();
        QWidget* list = form.vlozenyFormular();
        ASSERT_TRUE(list);
        auto* tlacidlo = list->findChild<QPushButton*>(QStringLiteral("SpeedButton_Tlac"));
        ASSERT_TRUE(tlacidlo);
        ASSERT_TRUE(tlacidlo->isEnabled());
        // tlace is a member and would keep the lines of the pages before, while dialogyTlace()
        // empties its source by itself.
        tlace.clear();
        odpovedatTlaci();
        tlacidlo->click();
        EXPECT_EQ(tlace, QStringList{QString::fromUtf8(c.tlac)});
        EXPECT_EQ(dialogyTlace(), QStringList{QString::fromLatin1(c.kluc)});
    }
}

// The journal opened from its list: its overview, and the two prints of its
// balances window.
TEST_F(ListingPrintsTest, JournalPrintsItsOverviewAndTheBalancesSums)
{
    form.UctovnyDennik1->trigger();
    QWidget* list = form.vlozenyFormular();
    ASSERT_TRUE(list);
    auto* otvorit = list->findChild<QPushButton*>(QStringLiteral("BitBtn_Open"));
    ASSERT_TRUE(otvorit);

    // Filled inside the nested dialogs and compared after they have closed; a wrong dialog leaves
    // its name here in place of the expected line.
    QStringList stav;
    testsupport::answerDialog([&](QDialog& dialog) {
        // The journal form inside its modal host.
        auto* dennik = dialog.findChild<TFUctKniha*>();
        if (!dennik) {
            stav << QStringLiteral("not the journal: ") + dialog.objectName();
            return;
        }
        stav << QStringLiteral("overview %1").arg(dennik->SpeedButton_Tlac->isEnabled());
        odpovedatTlaci();
        dennik->SpeedButton_Tlac->click();

        // Queued only after the overview's print dialog has been answered, so the next dialog to
        // open is the balances window and not a print.
        testsupport::answerDialog([&](QDialog& zostatok) {
            auto* menu = zostatok.findChild<QMenu*>(QStringLiteral("PM_DBgrid"));
            if (!menu) {
                stav << QStringLiteral("not the balances: ") + zostatok.objectName();
                return;
            }
            for (const char* name : {"ZostatokBanka1", "ZostatokPokladna1"}) {
                QAction* polozka = menu->findChild<QAction*>(QLatin1String(name));
                stav << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(polozka && polozka->isEnabled());
                odpovedatTlaci();
                if (polozka)
                    polozka->trigger();
            }
        });
        dennik->BitBtn_Zostatok->click();
    });
    otvorit->click();

    EXPECT_EQ(stav, (QStringList{"overview 1", "ZostatokBanka1 1", "ZostatokPokladna1 1"}));
    // The entries follow the order of the clicks: the overview with its book number first, then
    // the two balance prints, each with its account.
    EXPECT_EQ(tlace, (QStringList{"PrehladUctovDennikByDennikFKWithOutRozp|5", "PrehladSucetBankaMaDatDalPodlaCisla|221",
                                  "PrehladSucetPokladnaMaDatDalPodlaCisla|211"}));
    EXPECT_EQ(dialogyTlace(), (QStringList{"PrehladUctovDennikByDennikFKWithOutRozp", "PrehladSucetBankaMaDatDalPodlaCisla",
                                           "PrehladSucetPokladnaMaDatDalPodlaCisla"}));
}

} // namespace
