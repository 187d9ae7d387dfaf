// The invoices open into the next year: the query's columns under their
// names, and the list read again once the print dialog opened over it closes.
#include "KnihaFakturTestSupport.h"

#include "FormOpeners.h"
#include "QueryModel.h"
#include "TFBuducorocneFaktury.h"

#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace knihafakturtest;

class BuducorocneFakturyTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        partneri(db);
        faktura(db, {1, 51, "0000000001", "2024-01-04", "2024-01-04", "2024-01-18", 100.0});
        faktura(db, {2, 50, "0000000002", "2024-01-05", "2024-01-05", "2024-01-19", 20.0});
        platba(db, 1, 2, 50, 20.0, "2024-01-10"); // paid: not listed
    }
    void TearDown() override
    {
        ui::FormOpeners::instance().remove(QStringLiteral("TFTlacoveZostavy"));
        ui::FormOpeners::instance().remove(ui::printNeed(TFBuducorocneFaktury::kTlacKluc));
    }
};

TEST_F(BuducorocneFakturyTest, ShowsTheQueryColumnsUnderTheirNames)
{
    TFBuducorocneFaktury form;
    form.FormActivate();
    const QStringList stlpce{"DennikCislo", "Cislo", "DatumVystav", "DatumSplat", "DatumZauct", "SumBezDph",
                             "SumaDph", "SumSDph", "Ciastka", "VarSymb", "SpecSymb", "CisloDokladu", "KonsSymb",
                             "CisloObjednavky", "Popis", "HoreText", "DoleText", "VystavilPriezviskoMeno",
                             "VystavilTelefon", "FormaUhrady", "DodaciListCislo"};
    QStringList tituly;
    for (int c = 0; c < form.adsq->columnCount(); ++c)
        tituly << form.adsq->headerData(c, Qt::Horizontal).toString();
    // Comparing whole lists pins the count and order of the columns as well as their names.
    EXPECT_EQ(tituly, stlpce);
    EXPECT_EQ(form.adsq->rowCount(), 1);
    EXPECT_EQ(form.adsq->value(0, QStringLiteral("Cislo")).toString(), QStringLiteral("0000000001"));
}

TEST_F(BuducorocneFakturyTest, PrintsTheListAndReadsItAgainAfterwards)
{
    QList<QStringList> calls;
    ui::FormOpeners::instance().set(ui::printNeed(TFBuducorocneFaktury::kTlacKluc),
                                    [](QWidget*, const QStringList&) { return ui::FormResult(); });
    TFBuducorocneFaktury form;
    EXPECT_FALSE(form.MenuItem_Tlac->isEnabled()); // no print dialog yet
    // Registered after the form was built, so the enabled state has to follow the registry on a
    // live form. The opener runs inside trigger(), which puts the new invoice between the first
    // reading of the list and the second.
    ui::FormOpeners::instance().set(QStringLiteral("TFTlacoveZostavy"), [&](QWidget*, const QStringList& args) {
        calls << args;
        // Meanwhile another invoice is booked.
        faktura(db, {3, 53, "0000000003", "2024-01-06", "2024-01-06", "2024-01-20", -30.0});
        return ui::FormResult();
    });
    ASSERT_TRUE(form.MenuItem_Tlac->isEnabled());
    form.FormActivate();
    EXPECT_EQ(form.adsq->rowCount(), 1);
    form.MenuItem_Tlac->trigger();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first(), (QStringList{"BuducorocneFaktury", "Budúcoročné faktúry", ""}));
    // Invoice 3 has no payment, so its -30.0 is open and joins invoice 1; a list left as first
    // read would still count 1.
    EXPECT_EQ(form.adsq->rowCount(), 2);
}

} // namespace
