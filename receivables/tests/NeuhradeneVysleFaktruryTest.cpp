/*
 * Drives the picker of unpaid issued invoices through its buttons and reads back what it hands
 * over. SetUp stores five invoices for partner 1, setObchPartIDCisloUpom loads the offer, and
 * ukazat ticks rows and clicks a button inside the modal loop. The result comes back through the
 * shared list in CGlobalVar, which cisla turns into plain strings for comparison.
 */
#include "NeuhradeneVysleFaktrury.h"

#include "UpomienkyTestSupport.h"

#include "WorkTableModel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

using upomienky::Faktura;

namespace {

class NeuhradeneVysleFaktruryTest : public upomienky::UpomienkyTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because faktura stores into what it prepares.
        UpomienkyTest::SetUp();
        // Stored out of number order.
        for (const Faktura& f : {Faktura{105, "2405", 1, 50, "2024-03-01"}, Faktura{101, "2401", 1, 100, "2024-02-01"},
                                 Faktura{104, "2404", 1, 40, "2024-03-05"}, Faktura{102, "2402", 1, 80, "2024-02-10"},
                                 Faktura{103, "2403", 1, 60, "2024-02-20"}})
            faktura(f);
    }

    static QStringList cisla()
    {
        // One string per record, as Cislo/ID/DatumSplat, so a single comparison covers content and
        // order, for example 2402/0/10.02.2024.
        QStringList out;
        for (const RUpomFakt& r : CGlobalVar::instance().getRUpomFaktList())
            out << r.Cislo + QLatin1Char('/') + r.ID + QLatin1Char('/') + r.DatumSplat;
        return out;
    }

    // The picker shown: rows ticked by number, then the button clicked.
    static void ukazat(TFNeuhradeneVysleFaktrury& p, const QStringList& zaskrtnut, QPushButton* TFNeuhradeneVysleFaktrury::*tlacidlo)
    {
        // The answer is registered before execModal, which does not return until the click inside
        // the answer closes the picker.
        testsupport::answerDialog([&](QDialog&) {
            ui::WorkTableModel* m = p.model();
            for (int row = 0; row < m->rowCount(); ++row)
                if (zaskrtnut.contains(m->value(row, QStringLiteral("Cislo")).toString()))
                    m->setData(m->index(row, m->checkColumn()), Qt::Checked, Qt::CheckStateRole);
            (p.*tlacidlo)->click();
        });
        p.execModal(nullptr);
    }
};

TEST_F(NeuhradeneVysleFaktruryTest, TheTickedRowsAreHandedOverInNumberOrder)
{
    TFNeuhradeneVysleFaktrury p;
    p.setObchPartIDCisloUpom(1, 1, true, QStringLiteral("00001234"), QStringLiteral("0"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Upomienka - neuhradené vystavené faktúry"));
    auto* grid = p.findChild<QTableView*>(QStringLiteral("DBGrid_VysleFaktNeuhrad"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(testsupport::columnTexts(grid, QStringLiteral("Cislo")),
              (QStringList{"2401", "2402", "2403", "2404", "2405"}));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Číslo          "));
    EXPECT_TRUE(p.BitBtn_Pridat->isEnabled());
    EXPECT_EQ(p.BitBtn_Pridat->text(), QStringLiteral("Vybrať"));
    // ukazat walks the grid's rows, so 2402 is ticked before 2404 whatever the order given here.
    // The records carry 0 as ID, not the stored 102 and 104.
    ukazat(p, {QStringLiteral("2404"), QStringLiteral("2402")}, &TFNeuhradeneVysleFaktrury::BitBtn_Pridat);
    EXPECT_EQ(cisla(), (QStringList{"2402/0/10.02.2024", "2404/0/05.03.2024"}));
}

TEST_F(NeuhradeneVysleFaktruryTest, KoniecHandsOverNothing)
{
    // A leftover record from an earlier use; loading the picker must already have emptied the list
    // before anything is shown.
    CGlobalVar::instance().addRUpomFaktList({QStringLiteral("9"), QStringLiteral("x")});
    TFNeuhradeneVysleFaktrury p;
    p.setObchPartIDCisloUpom(1, 1, true, QStringLiteral("00001234"), QStringLiteral("0"));
    EXPECT_TRUE(cisla().isEmpty());
    ukazat(p, {QStringLiteral("2401")}, &TFNeuhradeneVysleFaktrury::BitBtn_Cancel);
    EXPECT_TRUE(cisla().isEmpty());
}

TEST_F(NeuhradeneVysleFaktruryTest, AnEmptyOfferLeavesOnlyKoniec)
{
    // Partner 2 has no invoices at all; the other two cases ask for reminder number 2 when no
    // first reminder is stored.
    const struct {
        const char* name;
        int partner;
        int cislo;
        bool nova;
    } cases[] = {
        {"a partner with nothing overdue", 2, 1, true},
        {"a second reminder with no first one", 1, 2, true},
        {"a saved reminder of number 2", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFNeuhradeneVysleFaktrury p;
        p.setObchPartIDCisloUpom(c.partner, c.cislo, c.nova, c.partner == 1 ? QStringLiteral("00001234")
                                                                           : QStringLiteral("11111111"),
                                 QStringLiteral("0"));
        EXPECT_FALSE(p.BitBtn_Pridat->isEnabled());
        EXPECT_TRUE(p.BitBtn_Cancel->isEnabled());
    }
}

} // namespace
