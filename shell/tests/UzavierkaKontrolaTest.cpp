// The month's closing through the main window with the real check of the
// books: the user starts the check, reads the protocol and decides.
#include "MainWindowSupport.h"
#include "UzavierkaSupport.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "GlobalVarU.h"
#include "ProtocolView.h"
#include "ShownTexts.h"
#include "UsersConsolWindowTextU.h"
#include "Uzavierka.h"
#include "UzavierkaKroky.h"

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using mainwindow::TestKrokyUzavierky;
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
    // The steps after the check, scripted where a test registers them.
    TestKrokyUzavierky kroky;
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
        // The check's protocol never says the closing ran: "Prerušiť" closes nothing.
        EXPECT_TRUE(protokol.contains(QStringLiteral(" Kontrola účtovných kníh nenašla problémy.")))
            << protokol.join('\n').toStdString();
        EXPECT_FALSE(protokol.contains(QStringLiteral(" Závierka prebehla úspešne!!!")))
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

// "Pokračovať" over a check whose protocol listed an unposted receipt
// closes the month or the year all the same, and the closing says that the
// protocol listed problems; a clean check keeps the success text. A year
// whose transfer warned of payments to mend ends saying so, never
// "úspešne". The year's steps after the check are scripted.
TEST_F(UzavierkaKontrolaTest, TheClosingSaysWhenTheProtocolListedProblems)
{
    const QString mesiac = QStringLiteral("Mesiac November 2024 je uzatvorený, účtuje sa v mesiaci December.");
    const QString rok = QStringLiteral("Rok 2024 je uzatvorený, účtuje sa v roku 2025. Účty 702 a 710 sa do roku 2025 "
                                       "neprenášajú, ročná uzávierka roku 2025 ich založí znova.");
    const QString opravit = QStringLiteral("Opravte úhrady faktúr, na ktoré upozornil prenos do roku 2025. ");
    const struct {
        const char* name;
        int mesiac;
        bool nezauctovany;
        const char* druh; // of the last box
        QString text;
        // The transfer's verdict: it warned of payments to mend.
        uzavierka::VysledokPrenosu prenos = uzavierka::VysledokPrenosu::Uspesny;
    } cases[] = {
        {"month, clean", 11, false, "information", QStringLiteral("Mesačná uzávierka prebehla úspešne. ") + mesiac},
        {"month, unposted receipt", 11, true, "warning",
         QStringLiteral("Mesačná uzávierka prebehla, hoci protokol kontroly uviedol problémy. ") + mesiac},
        {"year, clean", 12, false, "information", QStringLiteral("Ročná uzávierka prebehla úspešne. ") + rok},
        {"year, unposted receipt", 12, true, "warning",
         QStringLiteral("Ročná uzávierka prebehla, hoci protokol kontroly uviedol problémy. ") + rok},
        {"year, clean, the transfer warned", 12, false, "warning",
         QStringLiteral("Ročná uzávierka prebehla s upozorneniami. ") + opravit + rok,
         uzavierka::VysledokPrenosu::SUpozornenim},
        {"year, unposted receipt, the transfer warned", 12, true, "warning",
         QStringLiteral("Ročná uzávierka prebehla, hoci protokol kontroly uviedol problémy. ") + opravit + rok,
         uzavierka::VysledokPrenosu::SUpozornenim},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        znova();
        otvoritOkno(c.mesiac, [&c](db::Connection& y) {
            if (c.nezauctovany)
                y.execute({QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, Ucel, DatumVystav, "
                                          "DatumZauct, SumaBezDph, SumSDph, SumaDph) "
                                          "VALUES (1, 31, 1, 'P2024001', 'Tržba', ?, ?, 12.5, 12.5, 0)"),
                           {QStringLiteral("2024-01-15"), QStringLiteral("2024-01-15")}});
        });
        kroky.okno = form.get();
        kroky.log.clear();
        kroky.prenos = c.prenos;
        if (c.mesiac == 12)
            kroky.registrovat({uzavierka::kUzatvorenieOtvorenie, uzavierka::kStareRoky, uzavierka::kPrenos});
        messages.service().clearQueues();
        messages.service().clearShown();
        protokol.clear();
        odpovedatKontrole(QStringLiteral("BitBtn_Ulozit"));
        if (c.mesiac == 11)
            messages.service().pushAnswer(ui::Answer::Yes);

        form->Uzvierka1->trigger();

        // The check ran before the closing: it warns, it never says the closing failed.
        EXPECT_EQ(protokol.contains(QStringLiteral(" Upozornenie! Kontrola účtovných kníh našla problémy!!!")),
                  c.nezauctovany)
            << protokol.join('\n').toStdString();
        EXPECT_FALSE(protokol.contains(QStringLiteral(" Chyba! Závierka prebehla neúspešne!!!")))
            << protokol.join('\n').toStdString();
        ASSERT_FALSE(shownKinds().isEmpty());
        EXPECT_EQ(shownKinds().last(), QLatin1String(c.druh)) << shownKinds().join(' ').toStdString();
        EXPECT_EQ(testsupport::shownTexts(messages, QLatin1String(c.druh)), QStringList{c.text});
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        if (c.mesiac == 11) {
            EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), 12);
        } else {
            EXPECT_EQ(kroky.log, (QStringList{"TFUzatOtvorUct", "TFRokZakVkniFak", "TThreadFillDB false"}));
            EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2025"));
        }
    }
}

} // namespace
