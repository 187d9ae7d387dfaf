#include "MainWindowSupport.h"
#include "UzavierkaSupport.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "UzatOtvorUct.h"
#include "UzavierkaKroky.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using mainwindow::TestKrokyUzavierky;
using namespace startup;
using namespace uzavierkatest;

namespace {

// The year's closing through the main window's driver: the check, the
// choice of old years and the transfer scripted, the closing and opening of
// accounts the window's own step.
class UzatOtvorUctDriverTest : public ClosingWindowTest {
protected:
    // Organisation 12345678 with the year 2024 open in December, signed in
    // and connected, its books closed by the check: 211 with 200 on the
    // debit side, expenses 300, revenues 500.
    void spustit()
    {
        otvoritOkno(12, [](db::Connection& y) {
            // ID, balance, kind; the period columns as the check leaves them.
            const struct {
                int id;
                double zostatok;
                const char* druh;
            } ucty[] = {{211, 200, "A"}, {431, 0, "P"}, {501, 300, "N"}, {601, -500, "V"},
                        {701, 0, "U"},   {702, 0, "U"}, {710, 0, "U"}};
            for (const auto& u : ucty) {
                const double md12 = u.zostatok > 0 ? u.zostatok : 0.0;
                const double d12 = u.zostatok < 0 ? -u.zostatok : 0.0;
                const double md13 = u.id < 700 ? d12 : 0.0;
                const double d13 = u.id < 700 ? md12 : 0.0;
                y.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                           {u.id, QString::number(u.id), QStringLiteral("000")}});
                y.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, Druh, MaDat12, Dal12, MaDat13, "
                                          "Dal13, MaDat14, Dal14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {u.id, u.id, QLatin1String(u.druh), md12, d12, md13, d13, u.id < 500 ? d13 : 0.0,
                            u.id < 500 ? md13 : 0.0}});
            }
        });
        kroky.okno = form.get();
        // The window's own closing and opening of accounts stays; the
        // other steps are scripted, the choice of old years declined so
        // that the closing ends there.
        kroky.registrovat({uzavierka::kKontrola, uzavierka::kStareRoky, uzavierka::kPrenos});
        kroky.verdikty = {{uzavierka::kStareRoky, false}};
        messages.service().clearQueues();
        messages.service().clearShown();
    }

    // The period-13 and period-14 columns stored for an account.
    QString ulozene(int id)
    {
        db::Connection y(yearPath(kIco, 2024));
        db::Query q(y, QStringLiteral("SELECT MaDat13, Dal13, MaDat14, Dal14 FROM tbUctOsnova WHERE ID = ?"));
        q.bind(0, id);
        if (!q.next())
            return QStringLiteral("missing");
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << QString::number(q.asDouble(c));
        return cells.join(QLatin1Char(' '));
    }

    TestKrokyUzavierky kroky;
};

// The form's verdict decides whether the driver goes on to the choice of
// old years; either way the chart holds the new period columns, 431 the
// profit and 702 and 710 their closing turnovers.
TEST_F(UzatOtvorUctDriverTest, TheVerdictOfTheClosingAndOpeningOfAccounts)
{
    const struct {
        const char* button;
        QStringList log;
    } cases[] = {
        {"BitBtn_Ulozit", {"TFUzavierka Ročná uzávierka", "TFRokZakVkniFak"}},
        {"BitBtn_Cancel", {"TFUzavierka Ročná uzávierka"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        znova();
        kroky.log.clear();
        spustit();
        ASSERT_TRUE(form->Uzvierka1->isEnabled());
        QString rozdiel;
        bool owner = false;
        messages.service().pushDialogHandler([&](QDialog& d) {
            auto* step = qobject_cast<TFUzatOtvorUct*>(&d);
            if (!step)
                return int(QDialog::Rejected);
            owner = step->parentWidget() == form.get();
            step->show();
            QCoreApplication::processEvents();
            rozdiel = step->Edit_Rozdiel->text();
            step->findChild<QPushButton*>(QLatin1String(c.button))->click();
            return step->result();
        });

        form->Uzvierka1->trigger();

        EXPECT_EQ(kroky.log, c.log);
        QStringList kinds;
        for (const ui::ShownMessage& m : messages.shown())
            kinds << m.kind;
        EXPECT_EQ(kinds, QStringList{"TFUzatOtvorUct"});
        EXPECT_TRUE(owner);
        EXPECT_EQ(rozdiel, QStringLiteral("0.00"));
        EXPECT_EQ(ulozene(431), QStringLiteral("0 0 0 200"));
        EXPECT_EQ(ulozene(701), QStringLiteral("0 0 200 200"));
        EXPECT_EQ(ulozene(702), QStringLiteral("200 200 0 0"));
        EXPECT_EQ(ulozene(710), QStringLiteral("500 500 0 0"));
        EXPECT_EQ(ulozene(211), QStringLiteral("0 200 200 0"));
        EXPECT_FALSE(QFileInfo::exists(yearPath(kIco, 2025)));
        EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2024"));
    }
}

} // namespace
