#include "MainWindowSupport.h"
#include "UzavierkaSupport.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbHolder.h"
#include "ErrorTextU.h"
#include "GlobalVarU.h"
#include "TemplateDatabaseU.h"
#include "UsersConsolWindowTextU.h"
#include "PrenosNovyRok.h"
#include "UzavierkaKroky.h"
#include "ShownTexts.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using mainwindow::TestKrokyUzavierky;
using namespace startup;
using namespace uzavierkatest;

namespace {

const QStringList kVsetkyKroky{uzavierka::kKontrola, uzavierka::kUzatvorenieOtvorenie, uzavierka::kStareRoky,
                               uzavierka::kPrenos};

// ---- The menu item ------------------------------------------------------------

class UzavierkaMenuTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        CGlobalVar::instance().setprogUserName(QString());
        TForm1TestAccess::pripojit(form);
    }

    ui::ScriptedMessages messages;
    TestKrokyUzavierky kroky;
    TForm1 form;
};

// "Uzávierka" is there when the open month's steps are: the check for a
// month's closing, all four for the year's. It follows the registry at
// once and the month when "Operácie" drops down.
TEST_F(UzavierkaMenuTest, TheItemFollowsTheStepsOfTheOpenMonth)
{
    struct Step {
        int mesiac;
        QStringList registered;
        bool enabled;
    };
    const Step steps[] = {
        {11, {}, false},
        {11, {uzavierka::kKontrola}, true},
        {12, {uzavierka::kKontrola}, false},
        {12, {uzavierka::kKontrola, uzavierka::kUzatvorenieOtvorenie, uzavierka::kStareRoky}, false},
        {12, kVsetkyKroky, true},
        {12, {uzavierka::kKontrola, uzavierka::kUzatvorenieOtvorenie, uzavierka::kPrenos}, false},
        {12, kVsetkyKroky, true},
        {0, kVsetkyKroky, false},
        {13, kVsetkyKroky, false},
        {1, kVsetkyKroky, true},
        {1, {}, false},
    };
    uzavierka::KrokyUzavierky& registry = uzavierka::KrokyUzavierky::instance();
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(s.mesiac).arg(s.registered.join(' ')).toStdString());
        CGlobalVar::instance().setUctovanyMesiacID(s.mesiac);
        emit form.Operacie1->aboutToShow();
        // The registry changes after the drop-down: the item follows it by itself.
        if (!s.registered.contains(uzavierka::kKontrola))
            registry.setKontrola({});
        if (!s.registered.contains(uzavierka::kUzatvorenieOtvorenie))
            registry.setUzatvorenieOtvorenie({});
        if (!s.registered.contains(uzavierka::kStareRoky))
            registry.setVyberStarychRokov({});
        if (!s.registered.contains(uzavierka::kPrenos))
            registry.setPrenos({});
        kroky.registrovat(s.registered);
        EXPECT_EQ(form.Uzvierka1->isEnabled(), s.enabled);
        EXPECT_EQ(form.potrebujePolozka(form.Uzvierka1), QStringList{"uzavierka"});
    }
}

// ---- Closings over a connected main window ---------------------------------------

struct RokRow {
    int id;
    int rok;
    int active;
    bool operator==(const RokRow& o) const { return id == o.id && rok == o.rok && active == o.active; }
};

std::ostream& operator<<(std::ostream& os, const RokRow& r)
{
    return os << '(' << r.id << ',' << r.rok << ',' << r.active << ')';
}

class UzavierkaTest : public ClosingWindowTest {
protected:
    // The window in the month given, its closing steps scripted.
    void spustit(int mesiac)
    {
        otvoritOkno(mesiac);
        kroky.okno = form.get();
        messages.service().clearShown();
    }

    // A year database of the next year beside it, as the organisation's or
    // changed by the SQL given.
    void pridatRok(int rok, const QString& change = QString())
    {
        ASSERT_TRUE(yearschema::createYearDatabase(yearPath(kIco, rok)));
        db::Connection y(yearPath(kIco, rok));
        y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {rok}});
        y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {kIco}});
        if (!change.isEmpty())
            y.exec(change);
    }

    QList<RokRow> roky()
    {
        db::Connection c(masterPath(kIco));
        db::Query q(c, QStringLiteral("SELECT ID, Rok, Active FROM UctRok ORDER BY ID"));
        QList<RokRow> rows;
        while (q.next())
            rows.append({q.asInt(0), q.asInt(1), q.asInt(2)});
        return rows;
    }

    QString pripojenyRok() const { return DM_AdsConn().getAdsConnection().path(); }

    // What the menu's runner showed of failures.
    QStringList chyby() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("error"));
    }

    // The closing words of a closing that went through.
    QStringList informacie() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("information"));
    }

    static QString rocnaUzavierka(int rok)
    {
        return QStringLiteral("Ročná uzávierka prebehla úspešne. Rok %1 je uzatvorený, účtuje sa v roku %2. Účty 702"
                              " a 710 sa do roku %2 neprenášajú, ročná uzávierka roku %2 ich založí znova.")
            .arg(rok)
            .arg(rok + 1);
    }

    TestKrokyUzavierky kroky;
};

// Month 11 closed: the question asked after the check, month 12 open and
// month 11 closed, the window in month 12, whose closing is the year's, with
// the steps the window registers.
TEST_F(UzavierkaTest, MonthClosingOpensTheNextMonth)
{
    spustit(11);
    kroky.registrovat({uzavierka::kKontrola});
    ASSERT_TRUE(form->Uzvierka1->isEnabled());
    messages.service().pushAnswer(ui::Answer::Yes);

    form->Uzvierka1->trigger();

    EXPECT_EQ(kroky.log, QStringList{"TFUzavierka Mesačná uzávierka"});
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().front().kind, QStringLiteral("question"));
    EXPECT_EQ(messages.shown().front().text, CUsersConsolWindowText::getText(17));
    // Told once it is done, with the month closed and the one now open.
    EXPECT_EQ(informacie(), QStringList{"Mesačná uzávierka prebehla úspešne. Mesiac November 2024 je uzatvorený,"
                                        " účtuje sa v mesiaci December."});
    QList<MesiacRow> expected;
    for (int id = 1; id <= 12; ++id)
        expected.append({id, id == 12 ? 1 : 0, id <= 11 ? 1 : 0});
    EXPECT_EQ(mesiace(2024), expected);
    EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), 12);
    EXPECT_EQ(form->Edit_Mesiac->text(), QStringLiteral("December"));
    EXPECT_TRUE(form->Uzvierka1->isEnabled());
}

// New documents propose today's day of the month now open, also where a
// date of the closed month was remembered.
TEST_F(UzavierkaTest, AfterAMonthClosingNewDocumentsProposeTheNextMonth)
{
    CGlobalVar::instance().setClock([] { return QDate(2024, 11, 15); });
    spustit(11);
    CGlobalVar& gv = CGlobalVar::instance();
    ASSERT_EQ(gv.getLastPklDt(QStringLiteral("2024"), QDate()), QDate(2024, 11, 15));
    gv.setLastPklDt(QDate(2024, 11, 20));
    gv.setLastVysFaktDt(QDate(2024, 11, 21));
    kroky.registrovat({uzavierka::kKontrola});
    messages.service().pushAnswer(ui::Answer::Yes);

    form->Uzvierka1->trigger();

    ASSERT_EQ(gv.getUctovanyMesiacID(), 12);
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); };
    EXPECT_EQ(text(gv.getLastPklDt(QStringLiteral("2024"), QDate())), "15.12.2024");
    EXPECT_EQ(text(gv.getLastVysFaktDt(QStringLiteral("2024"), QDate())), "15.12.2024");
    EXPECT_EQ(text(gv.getLastPrFaktDt(QStringLiteral("2024"))), "15.12.2024");
}

// A cancelled question, a declined check and a failing write leave the
// months as they were.
TEST_F(UzavierkaTest, MonthClosingThatStopsChangesNoMonth)
{
    struct Case {
        const char* name;
        bool kontrola;
        ui::Answer answer;
        bool trigger; // the next month cannot be opened
        QStringList log;
        int questions;
        bool error;
    };
    const Case cases[] = {
        {"cancelled", true, ui::Answer::Cancel, false, {"TFUzavierka Mesačná uzávierka"}, 1, false},
        {"check declined", false, ui::Answer::Yes, false, {"TFUzavierka Mesačná uzávierka"}, 0, false},
        {"second update fails", true, ui::Answer::Yes, true, {"TFUzavierka Mesačná uzávierka"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        znova();
        spustit(11);
        kroky.log.clear();
        kroky.verdikty = {{uzavierka::kKontrola, c.kontrola}};
        kroky.registrovat({uzavierka::kKontrola});
        if (c.trigger)
            db::Connection(yearPath(kIco, 2024))
                .exec(QStringLiteral("CREATE TRIGGER tstBlokMesiac BEFORE UPDATE OF Uctuje ON tbUctObdMes "
                                     "WHEN NEW.Uctuje = 1 BEGIN SELECT RAISE(ABORT, 'zablokované'); END"));
        const QList<MesiacRow> before = mesiace(2024);
        messages.service().pushAnswer(c.answer);

        form->Uzvierka1->trigger();

        EXPECT_EQ(kroky.log, c.log);
        int questions = 0;
        for (const ui::ShownMessage& m : messages.shown())
            questions += m.kind == QLatin1String("question");
        EXPECT_EQ(questions, c.questions);
        EXPECT_TRUE(informacie().isEmpty());
        EXPECT_EQ(mesiace(2024), before);
        EXPECT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), 11);
        EXPECT_FALSE(DM_AdsConn().getAdsConnection().inTransaction());
        const QStringList errors = chyby();
        if (c.error) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().contains(QStringLiteral("zablokované")));
            EXPECT_TRUE(errors.front().contains(QStringLiteral("TForm1.mesacnaUzavierka")));
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        }
    }
}

// The month's closing is for months 1 to 11 only.
TEST_F(UzavierkaTest, MonthClosingRefusesOtherMonths)
{
    spustit(12);
    kroky.registrovat({uzavierka::kKontrola});
    const QList<MesiacRow> before = mesiace(2024);
    const QString box = CErrorText::instance().getErrorMsg(41) + QStringLiteral(" Kód riešenia:041");
    for (int mesiac : {0, 12}) {
        SCOPED_TRACE(mesiac);
        messages.service().clearShown();
        CGlobalVar::instance().setUctovanyMesiacID(mesiac);
        form->mesacnaUzavierka();
        EXPECT_EQ(errorBoxes(), QStringList{box});
        EXPECT_TRUE(kroky.log.isEmpty());
        EXPECT_EQ(mesiace(2024), before);
    }
}

// No next year's database: it is made, the transfer gets it as new; a true
// verdict makes 2025 the active, connected year and closes 2024; a false one
// leaves everything as it was and removes the new database, so that the next
// try is a first transfer again.
TEST_F(UzavierkaTest, YearClosingIntoANewDatabase)
{
    spustit(12);
    kroky.registrovat();
    ASSERT_TRUE(form->Uzvierka1->isEnabled());
    const QList<MesiacRow> before = mesiace(2024);
    const QList<RokRow> rokyBefore = roky();
    const QString novy = yearPath(kIco, 2025);
    const QStringList log{"TFUzavierka Ročná uzávierka", "TFUzatOtvorUct", "TFRokZakVkniFak", "TThreadFillDB false"};

    kroky.verdikty = {{uzavierka::kPrenos, false}};
    form->Uzvierka1->trigger();

    EXPECT_EQ(kroky.log, log);
    EXPECT_EQ(kroky.prenosCesta, novy);
    EXPECT_TRUE(kroky.prenosOtvorene);
    EXPECT_TRUE(chyby().isEmpty()) << chyby().join('\n').toStdString();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(informacie().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(novy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(novy).absolutePath()));
    EXPECT_EQ(roky(), rokyBefore);
    EXPECT_EQ(mesiace(2024), before);
    EXPECT_EQ(pripojenyRok(), yearPath(kIco, 2024));
    EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2024"));
    EXPECT_TRUE(form->suDatabazyPripojene());

    kroky.log.clear();
    kroky.verdikty.clear();
    messages.service().clearShown();
    form->Uzvierka1->trigger();

    EXPECT_EQ(kroky.log, log);
    EXPECT_TRUE(chyby().isEmpty()) << chyby().join('\n').toStdString();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(roky(), (QList<RokRow>{{1, 2024, 0}, {2, 2025, 1}}));
    EXPECT_EQ(informacie(), QStringList{rocnaUzavierka(2024)});
    QList<MesiacRow> closed;
    for (int id = 1; id <= 12; ++id)
        closed.append({id, id == 12 ? 1 : 0, 1});
    EXPECT_EQ(mesiace(2024), closed);
    EXPECT_EQ(pripojenyRok(), novy);
    EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2025"));
    EXPECT_EQ(form->Edit_Rok->text(), QStringLiteral("2025"));
    EXPECT_TRUE(form->suDatabazyPripojene());
}

// An existing next year's database is transferred into as existing once it
// passes the version and organisation checks, and kept whatever the verdict.
TEST_F(UzavierkaTest, YearClosingIntoAnExistingDatabase)
{
    struct Case {
        const char* name;
        QString change; // of the 2025 database
        bool listed;    // 2025 in the master's years
        bool verdict;
        QStringList log;
        QString box;
        bool switched;
    };
    const QStringList beforeTransfer{"TFUzavierka Ročná uzávierka", "TFUzatOtvorUct", "TFRokZakVkniFak"};
    const QString text48 = CErrorText::instance().getErrorMsg(48);
    const QString text69 = CErrorText::instance().getErrorMsg(69);
    const Case cases[] = {
        {"transferred", QString(), true, true, beforeTransfer + QStringList{"TThreadFillDB true"}, QString(), true},
        {"transfer declined", QString(), true, false, beforeTransfer + QStringList{"TThreadFillDB true"}, QString(),
         false},
        // A database there but missing from the list of years gets its row.
        {"not listed", QString(), false, true, beforeTransfer + QStringList{"TThreadFillDB true"}, QString(), true},
        {"another organisation", QStringLiteral("UPDATE tbOrg SET Ico = '87654321'"), true, true, beforeTransfer,
         text48 + QStringLiteral("!! Kód riešenia:048"), false},
        {"older version", QStringLiteral("UPDATE tbVerzia SET version = '1.1.2.2'"), true, true, beforeTransfer,
         text69 + QStringLiteral(" 1.1.2.2 Dovolene:1.1.2.3!! Kód riešenia:069"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        znova();
        pridatRok(2025, c.change);
        spustit(12);
        if (c.listed)
            db::Connection(masterPath(kIco))
                .exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (2, 2025, 0)"));
        kroky.log.clear();
        kroky.verdikty = {{uzavierka::kPrenos, c.verdict}};
        kroky.registrovat();
        const QList<MesiacRow> before = mesiace(2024);

        form->Uzvierka1->trigger();

        EXPECT_EQ(kroky.log, c.log);
        EXPECT_EQ(errorBoxes(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_TRUE(chyby().isEmpty()) << chyby().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(yearPath(kIco, 2025)));
        EXPECT_EQ(roky(), (QList<RokRow>{{1, 2024, c.switched ? 0 : 1}, {2, 2025, c.switched ? 1 : 0}}));
        EXPECT_EQ(informacie(), c.switched ? QStringList{rocnaUzavierka(2024)} : QStringList());
        EXPECT_EQ(pripojenyRok(), yearPath(kIco, c.switched ? 2025 : 2024));
        if (!c.switched)
            EXPECT_EQ(mesiace(2024), before);
        else
            for (const MesiacRow& r : mesiace(2024))
                EXPECT_EQ(r.uzatv, 1) << r.id;
        EXPECT_TRUE(form->suDatabazyPripojene());
    }
}

// A closing that stops after it made the next year's database removes it,
// unless another user has it open by then (another closing took it up, a
// process of its own): it stays, what they save there lands, and the closing
// tried again transfers into it as into an existing one.
TEST_F(UzavierkaTest, YearClosingLeavesTheNextYearToAnotherUserWhoOpenedIt)
{
    spustit(12);
    kroky.registrovat();
    const QString novy = yearPath(kIco, 2025);
    const QList<RokRow> rokyBefore = roky();
    const QString ulozit =
        QStringLiteral("INSERT INTO tbKonSymb (ID, KonSymb, Popis) VALUES (%1, '0100', 'iný používateľ %1')");
    const auto jeho = [&](int id) {
        db::Connection c(novy);
        db::Query q(c, QStringLiteral("SELECT count(*) FROM tbKonSymb WHERE ID = ?"));
        q.bindAll({id});
        return q.next() ? q.asInt(0) : -1;
    };
    testsupport::DbHolder iny(QStringLiteral(DB_HOLDER_PATH));
    uzavierka::KrokyUzavierky::instance().setPrenos([&](QWidget*, db::Connection& novyRok, bool) {
        EXPECT_EQ(iny.start(novyRok.path()), QStringLiteral("open"));
        EXPECT_EQ(iny.run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
        EXPECT_EQ(iny.run(ulozit.arg(100)), QStringLiteral("ok"));
        return uzavierka::VysledokPrenosu::Zastaveny;
    });

    form->Uzvierka1->trigger();

    EXPECT_TRUE(chyby().isEmpty()) << chyby().join('\n').toStdString();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(novy));
    EXPECT_EQ(roky(), rokyBefore);
    EXPECT_EQ(pripojenyRok(), yearPath(kIco, 2024));
    QFile log(folder.filePath(QStringLiteral("ErrorLogFile.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains(novy + QStringLiteral(" zostáva: V organizácii práve pracuje iný používateľ. Ročnú "
                                                    "uzávierku spustite, až keď ostatní používatelia organizáciu "
                                                    "opustia.")));
    EXPECT_EQ(iny.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
    EXPECT_EQ(iny.run(ulozit.arg(101)), QStringLiteral("ok"));
    EXPECT_TRUE(iny.finish());
    EXPECT_EQ(jeho(100), 1);
    EXPECT_EQ(jeho(101), 1);

    kroky.log.clear();
    kroky.registrovat();
    messages.service().clearShown();
    form->Uzvierka1->trigger();

    EXPECT_EQ(kroky.log.value(3), QStringLiteral("TThreadFillDB true"));
    EXPECT_EQ(informacie(), QStringList{rocnaUzavierka(2024)});
    EXPECT_EQ(pripojenyRok(), novy);
    EXPECT_EQ(jeho(100), 1);
    EXPECT_EQ(jeho(101), 1);
}

// A declined step stops the year's closing there: no later step, nothing
// written, no next year's database.
TEST_F(UzavierkaTest, YearClosingStopsAtADeclinedStep)
{
    const QStringList all{"TFUzavierka Ročná uzávierka", "TFUzatOtvorUct", "TFRokZakVkniFak"};
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all.at(i).toStdString());
        znova();
        spustit(12);
        kroky.log.clear();
        kroky.verdikty = {{kVsetkyKroky.at(i), false}};
        kroky.registrovat();
        const QList<MesiacRow> before = mesiace(2024);
        const QList<RokRow> rokyBefore = roky();

        form->Uzvierka1->trigger();

        EXPECT_EQ(kroky.log, all.mid(0, i + 1));
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(yearPath(kIco, 2025)).absolutePath()));
        EXPECT_EQ(roky(), rokyBefore);
        EXPECT_EQ(mesiace(2024), before);
        EXPECT_EQ(pripojenyRok(), yearPath(kIco, 2024));
    }
}

// The year's closing with the window's own choice of old invoice years and
// its transfer: the open invoice goes into the new year with its entry, the
// next year's numbering starts, and the next year is the active one. A
// transfer that fails leaves the closed year active and no next year.
TEST_F(UzavierkaTest, YearClosingCarriesTheOpenInvoicesIntoTheNextYear)
{
    const auto pripravit = [](db::Connection& y) {
        y.exec(QStringLiteral(
            "INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (1, '311', '000'), (2, '604', '000');"
            "INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (1, 1, 'Odberatelia', 'A'), "
            "(2, 2, 'Tržby za tovar', 'V');"
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZaknihovania, SumBezDph, SumSDph, "
            "SumaDph, Zalohova, Storno) VALUES (1, 51, '2024000001', '2024-12-10', '2024-12-10', 1000, 1200, 200, 0, 0);"
            "INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Uct_UctOsn_FK, Pr_UctOsn_FK, Ciastka, FaktKnih, "
            "Fakt_FK, CezKniha) VALUES (1, 51, 1, '2024-12-10', 1, 2, 1200, 51, 1, 51);"));
    };
    const auto potvrditRoky = [this] {
        messages.service().pushDialogHandler([](QDialog& d) {
            auto* ano = d.findChild<QPushButton*>(QStringLiteral("BitBtn_Ulozit"));
            if (!ano)
                return int(QDialog::Rejected);
            ano->click();
            return d.result();
        });
    };

    // A failing transfer: one error, nothing switched, no next year.
    otvoritOkno(12, pripravit);
    kroky.okno = form.get();
    kroky.registrovat({uzavierka::kKontrola, uzavierka::kUzatvorenieOtvorenie});
    ASSERT_TRUE(form->Uzvierka1->isEnabled());
    const QList<RokRow> rokyBefore = roky();
    // Whatever the start-up left unanswered is not for this closing.
    messages.service().clearQueues();
    messages.service().clearShown();
    prenos::setPoKroku([](int krok) {
        if (krok == 21)
            throw std::runtime_error("porucha disku");
    });
    potvrditRoky();
    form->Uzvierka1->trigger();
    prenos::setPoKroku({});

    EXPECT_EQ(chyby().size(), 1) << chyby().join('\n').toStdString();
    EXPECT_EQ(roky(), rokyBefore);
    EXPECT_EQ(pripojenyRok(), yearPath(kIco, 2024));
    EXPECT_FALSE(QFileInfo::exists(yearPath(kIco, 2025)));

    // The same closing again, now without a failure.
    kroky.log.clear();
    messages.service().clearShown();
    potvrditRoky();
    form->Uzvierka1->trigger();

    EXPECT_EQ(kroky.log, (QStringList{"TFUzavierka Ročná uzávierka", "TFUzatOtvorUct"}));
    EXPECT_TRUE(chyby().isEmpty()) << chyby().join('\n').toStdString();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
    EXPECT_EQ(CGlobalVar::instance().getGloSelOldYeaInUza(), QStringLiteral("2024"));
    EXPECT_EQ(roky(), (QList<RokRow>{{1, 2024, 0}, {2, 2025, 1}}));
    EXPECT_EQ(pripojenyRok(), yearPath(kIco, 2025));
    db::Connection& novy = DM_AdsConn().getAdsConnection();
    const auto prvy = [&novy](const QString& sql) {
        db::Query q(novy, sql);
        return q.next() ? q.asString(0) : QString();
    };
    EXPECT_EQ(prvy(QStringLiteral("SELECT Cislo || ' ' || SumSDph || ' ' || OldYear FROM tbKnihFaktur")),
              QStringLiteral("2024000001 1200.0 1"));
    EXPECT_EQ(prvy(QStringLiteral("SELECT Ciastka || ' ' || OldYear FROM tbUctovDennik")), QStringLiteral("1200.0 1"));
    EXPECT_EQ(prvy(QStringLiteral("SELECT min(Cislovanie) || ' ' || max(Cislovanie) FROM tbZoznamKnihaFaktur")),
              QStringLiteral("2025000001 2025000001"));
}

// A year template of a version not accepted, or without its version row,
// stops the year's closing before any step.
TEST_F(UzavierkaTest, YearClosingRefusesTheTemplateVersion)
{
    const QString text69 = CErrorText::instance().getErrorMsg(69);
    ASSERT_FALSE(text69.isEmpty());
    const struct {
        const char* change;
        QString box;
    } cases[] = {
        {"UPDATE tbVerzia SET version = '1.1.2.2'", text69 + " 1.1.2.2 DefaultDB Dovolene:1.1.2.3!! Kód riešenia:069"},
        {"DELETE FROM tbVerzia", text69 + "  DefaultDB Dovolene:1.1.2.3!! Kód riešenia:069"},
    };
    spustit(12);
    kroky.registrovat();
    const QString sablona = templatedb::yearTemplateFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        templatedb::ensureTemplate(sablona, templatedb::TemplateKind::Year);
        db::Connection(sablona).exec(QString::fromLatin1(c.change));
        messages.service().clearShown();
        kroky.log.clear();

        form->Uzvierka1->trigger();

        EXPECT_EQ(errorBoxes(), QStringList{c.box});
        EXPECT_TRUE(kroky.log.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(yearPath(kIco, 2025)));
        EXPECT_EQ(pripojenyRok(), yearPath(kIco, 2024));
        QFile::remove(sablona);
    }
}

} // namespace
