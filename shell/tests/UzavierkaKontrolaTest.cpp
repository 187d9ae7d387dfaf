// The month's closing through the main window with the real check of the
// books: the user starts the check, reads the protocol and decides.
#include "UzavierkaSupport.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "GlobalVarU.h"
#include "ProtocolView.h"
#include "UsersConsolWindowTextU.h"
#include "Uzavierka.h"

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace startup;
using namespace uzavierkatest;

namespace {

class UzavierkaKontrolaTest : public ClosingWindowTest {
protected:
    // The window in the month given; the start-up's answers used up.
    void spustit(int mesiac)
    {
        znova();
        otvoritOkno(mesiac);
        messages.service().clearQueues();
        messages.service().clearShown();
    }

    // Answers the check: "Spustiť", the wait for its pass, then the button
    // named; what it showed is kept.
    void odpovedatKontrole(const QString& tlacidlo)
    {
        messages.service().pushDialogHandler([this, tlacidlo](QDialog& dialog) {
            auto* kontrola = qobject_cast<TFUzavierka*>(&dialog);
            if (!kontrola) {
                ADD_FAILURE() << "not the check: " << dialog.metaObject()->className();
                return int(QDialog::Rejected);
            }
            titulok = kontrola->windowTitle();
            kontrola->Spusti1->trigger();
            kontrola->waitForPass();
            protokol = kontrola->RE_LegendaZavierke->lines();
            kontrola->findChild<QPushButton*>(tlacidlo)->click();
            return kontrola->result();
        });
    }

    QString titulok;
    QStringList protokol;
};

// "Pokračovať" and Yes at question 17 close month 11 and open month 12;
// Cancel at the question or "Prerušiť" leave the months as they were.
TEST_F(UzavierkaKontrolaTest, MonthElevenIsClosedAfterTheCheck)
{
    QList<MesiacRow> zatvoreny;
    for (int id = 1; id <= 12; ++id)
        zatvoreny.append({id, id == 12 ? 1 : 0, id <= 11 ? 1 : 0});
    const struct {
        const char* name;
        const char* tlacidlo;
        QList<ui::Answer> odpovede;
        QStringList zobrazene;
        bool uzatvoreny;
    } cases[] = {
        // The closing that went through says so.
        {"continued, Yes", "BitBtn_Ulozit", {ui::Answer::Yes}, {"TFUzavierka", "question", "information"}, true},
        {"continued, Cancel", "BitBtn_Ulozit", {ui::Answer::Cancel}, {"TFUzavierka", "question"}, false},
        {"interrupted", "BitBtn_Cancel", {}, {"TFUzavierka"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spustit(11);
        const QList<MesiacRow> pred = mesiace();
        protokol.clear();
        odpovedatKontrole(QString::fromLatin1(c.tlacidlo));
        for (ui::Answer a : c.odpovede)
            messages.service().pushAnswer(a);

        form->Uzvierka1->trigger();

        EXPECT_EQ(shownKinds(), c.zobrazene);
        EXPECT_EQ(titulok, QStringLiteral("Mesačná uzávierka"));
        ASSERT_FALSE(protokol.isEmpty());
        EXPECT_TRUE(protokol.contains(QStringLiteral(" Závierka prebehla úspešne!!!")))
            << protokol.join('\n').toStdString();
        EXPECT_EQ(protokol.last(), QStringLiteral("Koniec"));
        if (c.odpovede.size() == 1)
            EXPECT_EQ(messages.shown().at(1).text, CUsersConsolWindowText::getText(17));
        EXPECT_EQ(messages.service().pendingAnswers(), 0);
        EXPECT_EQ(mesiace(), c.uzatvoreny ? zatvoreny : pred);
        EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), c.uzatvoreny ? 12 : 11);
        EXPECT_FALSE(DM_AdsConn().getAdsConnection().inTransaction());
    }
}

} // namespace
