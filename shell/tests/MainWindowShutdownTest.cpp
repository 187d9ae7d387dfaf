/*
 * Runs the main window against databases made for the test and checks what closing it, its about
 * box and the basic settings do. The fixture signs a user in and connects an organisation. Answers
 * and dialog handlers are queued before the action that needs them, because the action runs its
 * boxes to the end before it returns. Embedded list forms write their events to a shared log,
 * which shows what happened to the page and in which order.
 */
#include "MainWindowSupport.h"
#include "StartUpSupport.h"

#include "AboutU.h"
#include "GlobalVarU.h"
#include "ProgramInfo.h"
#include "ZakladneNastaveniaU.h"
#include "ShownTexts.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace mainwindow;
using namespace startup;

namespace {

class MainWindowShutdownTest : public StartUpTest {
protected:
    // A signed-in user with organisation 12345678 connected in 2024.
    void pripojit(TForm1& form)
    {
        // The user, the organisation and the stored path have to exist before
        // priSpusteniProgramu(), which signs in and connects from them.
        addUser(QStringLiteral("admin"), kHeslo);
        addOrganisation(QStringLiteral("12345678"), QStringLiteral("Firma"), 2024);
        storeConnectPath(masterPath(QStringLiteral("12345678")));
        script(Answers{}, 1);
        form.priSpusteniProgramu();
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the test may have their cause here.
        ASSERT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
        // The timer's handler is called directly, so the test need not wait for an event loop.
        form.Timer_ZakladNastavenTimer();
        // Boxes shown while connecting are dropped, so that questions() later returns only what
        // the test itself caused.
        messages.service().clearShown();
    }

    // Another year database of the organisation, not yet active.
    void addYear(const QString& ico, int year)
    {
        ASSERT_TRUE(yearschema::createYearDatabase(yearPath(ico, year)));
        db::Connection y(yearPath(ico, year));
        // The UPDATE changes only rows that are already there, so it counts on
        // createYearDatabase() having put one into tbUctObdRok. The row in tbOrg is added here.
        y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {year}});
        y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {ico}});
    }

    QStringList questions() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("question"));
    }

    // Filled by the list forms through a raw pointer, even from their destructors ("freed"). As a
    // fixture member it outlives the form, which is local to the test body.
    QStringList log;
};

// "Ukončiť program?" answered No: the program runs on, with no page.
TEST_F(MainWindowShutdownTest, AnsweringNoKeepsTheProgramRunningWithNoPage)
{
    TForm1 form;
    pripojit(form);
    zaregistrovatZoznamy(form, &log);
    form.otvoritStranu(0);
    // Drops the entries written while the page was opened, so that the log holds only what close()
    // causes.
    log.clear();

    messages.service().pushAnswer(ui::Answer::No);
    EXPECT_FALSE(form.close());

    // Both lists are compared whole: one question and one log entry. A "0:freed" would fail the
    // test too, so the embedded form is closed but not yet destroyed at this point.
    EXPECT_EQ(questions(), QStringList{"Ukončiť program?"});
    // The embedded form was closed before the question.
    EXPECT_EQ(log, QStringList{"0:close"});
    EXPECT_EQ(form.aktivnaStrana(), -1);
    EXPECT_EQ(form.vlozenyFormular(), nullptr);
    EXPECT_TRUE(DM_AdsConn().getAdsConnection().isOpen());
    // Nothing else was undone: the user opens a page again from the menu.
    form.CategoryButtons1->findItem(QStringLiteral("Položky účtovej osnove"))->click();
    EXPECT_EQ(form.aktivnaStrana(), 0);
}

TEST_F(MainWindowShutdownTest, AnsweringYesDisconnectsAndRemembersTheWindow)
{
    {
        // The inner block destroys the first window before its INI file is read and a second
        // window is built from it.
        TForm1 form;
        pripojit(form);
        form.move(30, 40);
        form.resize(720, 510);

        messages.service().pushAnswer(ui::Answer::Yes);
        // Leaves through the menu item instead of close(), and must meet the same single question.
        form.Koniec1->trigger();

        EXPECT_EQ(questions(), QStringList{"Ukončiť program?"});
        EXPECT_FALSE(DM_AdsConn().getAdsConnection().isOpen());
        EXPECT_EQ(form.aktivnaStrana(), -1);
    }
    const ini::IniFile poloha(folder.filePath(QStringLiteral("INI/Form1.ini")));
    EXPECT_EQ(poloha.readInteger("Form1", "Width"), 720);
    EXPECT_EQ(poloha.readInteger("Form1", "Height"), 510);

    // Not connected and not shown: the constructor alone must bring back the position and size.
    TForm1 next;
    EXPECT_EQ(next.pos(), QPoint(30, 40));
    EXPECT_EQ(next.size(), QSize(720, 510));
}

// A form that must not close yet keeps the program open without a question.
TEST_F(MainWindowShutdownTest, AnEmbeddedFormThatRefusesKeepsTheProgramOpen)
{
    // No sign-in is needed here, because the embedded form's refusal is met before any question or
    // disconnecting. No answer is queued either.
    TForm1 form;
    zaregistrovatZoznamy(form, &log);
    form.otvoritStranu(1);
    qobject_cast<TTestZoznam*>(form.vlozenyFormular())->refuseClose = true;

    EXPECT_FALSE(form.close());
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(form.aktivnaStrana(), 1);
}

TEST(MainWindowAbout, ProductAndVersionFromTheVersionLines)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString program;
        QString verzia;
    };
    const Case cases[] = {
        {"version block",
         {"Obchodné meno  = Marlit", "Origináln; meno = Marlit2014", "Súbor verzia   = 1.1.2.3"},
         " Marlit",
         " 1.1.2.3"},
        {"long version cut", {"Obchodné meno  = Marlit", "Súbor verzia   = 1.10.20.300"}, " Marlit", " 1.10.20"},
        {"no version block", {"No FileVersionInfo found"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString program;
        QString verzia;
        TFFAbout::textyVerzie(c.lines, program, verzia);
        EXPECT_EQ(program, c.program);
        EXPECT_EQ(verzia, c.verzia);
    }
}

TEST(MainWindowAbout, VerziaOpensTheAboutBox)
{
    // Declared before the form, so it is in place when the window is built and is destroyed after
    // it.
    ui::ScriptedMessages messages;
    QString shownVersion;
    // The label is copied while the box is open, since the test has no access to that box after
    // trigger() returns.
    messages.service().pushDialogHandler([&shownVersion](QDialog& d) {
        auto* box = qobject_cast<TFFAbout*>(&d);
        if (box)
            shownVersion = box->Label_VerziaCislo->text();
        return int(QDialog::Accepted);
    });
    TForm1 form;
    // "Verzia" works once a user has signed in.
    form.setMenuState(TForm1::MenuState::NoOrganisation);
    form.Verzia1->trigger();
    // Stops the test here if nothing was shown, because front() on an empty list is undefined.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().kind, QStringLiteral("FFAbout"));
    EXPECT_EQ(messages.shown().front().title, QStringLiteral("O programe"));
    EXPECT_EQ(shownVersion, (QStringLiteral(" ") + platform::programVersion()).left(8));

    TFFAbout box;
    EXPECT_EQ(box.PageControl1->tabText(0), QStringLiteral("O programe"));
    EXPECT_EQ(box.Label_Program->text(), QStringLiteral("Program:"));
    EXPECT_EQ(box.Label_Verzia->text(), QStringLiteral("Verzia :"));
    EXPECT_FALSE(box.Label_ProgramNazov->text().trimmed().isEmpty());
}

// ---- Basic settings -------------------------------------------------------------

// A click on the year box opens the basic settings only while "Parametre" is
// usable.
TEST_F(MainWindowShutdownTest, YearBoxOpensTheSettingsWhileParametreIsEnabled)
{
    TForm1 form;
    // Sends a press and a release straight to the box. sendEvent() returns only after the event is
    // handled, so a dialog opened by the click has already finished when click() returns.
    auto click = [&form] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.Edit_Rok, &press);
        QApplication::sendEvent(form.Edit_Rok, &release);
    };
    form.setMenuState(TForm1::MenuState::NotSignedIn);
    click();
    EXPECT_TRUE(messages.shown().isEmpty());

    pripojit(form);
    ASSERT_TRUE(form.Parametre1->menuAction()->isEnabled());
    bool opened = false;
    // Registered only after the first click, which must open nothing. Rejected closes the settings
    // without saving.
    messages.service().pushDialogHandler([&opened](QDialog& d) {
        opened = qobject_cast<TFZakladneNastavenia*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    click();
    EXPECT_TRUE(opened);
}

// What the main window does after the settings: the embedded form closed
// first, the payer flag and the active year read again, the page reopened.
TEST_F(MainWindowShutdownTest, AfterTheSettingsTheYearsValuesAreReadAgain)
{
    TForm1 form;
    pripojit(form);
    // The database of 2025 must exist before the dialog makes that year active, or there would be
    // nothing to switch to.
    addYear(QStringLiteral("12345678"), 2025);
    zaregistrovatZoznamy(form, &log);
    form.otvoritStranu(8);
    log.clear();
    // The print category has 10 items while the organisation is not a VAT payer. The 13 expected
    // at the end show that the menus were built again with the new flag.
    const int tlac = form.CategoryButtons1->indexOfCategory(QStringLiteral("Tlač"));
    ASSERT_EQ(form.CategoryButtons1->items(tlac).size(), 10);

    // What a user changes: the organisation becomes a VAT payer, and 2025,
    // chosen in the dialog and saved with its "Uložiť", the active year.
    const QString master = masterPath(QStringLiteral("12345678"));
    {
        db::Connection m(master);
        m.exec(QStringLiteral("UPDATE tbZakladParam SET PlatcaDph = 1, Dic = '2020123456', IcDph = 'SK2020123456'"));
        // The year is added with Active = 0, so only the dialog can make it the active one.
        m.execute({QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (2, ?, 0)"), {2025}});
    }
    // Runs in place of the user while the dialog is open. The log is checked first: "8:close"
    // already there proves that the page was closed before the settings opened.
    messages.service().pushDialogHandler([this](QDialog& dialog) {
        EXPECT_EQ(log, QStringList{"8:close"});
        auto& d = dynamic_cast<TFZakladneNastavenia&>(dialog);
        d.ComboBox_Rok->setCurrentIndex(d.ComboBox_Rok->findText(QStringLiteral("2025")));
        startup::doplnitZaznamOrganizacie(d);
        d.Timer_ZmenaTimer();
        d.BitBtn_Ulozit->click();
        EXPECT_TRUE(d.isSaved());
        // Hands back the result that saving has set, so the main window sees an accepted or
        // rejected dialog as it really ended.
        return d.result();
    });
    form.ZakladneNastavenia1->trigger();

    EXPECT_EQ(CGlobalVar::instance().getUctovanyRok(), QStringLiteral("2025"));
    EXPECT_EQ(CGlobalVar::instance().getDBPath(), yearPath(QStringLiteral("12345678"), 2025));
    EXPECT_EQ(form.Edit_Rok->text(), QStringLiteral("2025"));
    EXPECT_TRUE(CGlobalVar::instance().getIsPlatcaDPH());
    EXPECT_EQ(form.CategoryButtons1->items(tlac).size(), 13);
    EXPECT_TRUE(form.jePovolena(form.DanovePriznanie1));
    EXPECT_TRUE(form.zakladneParametreFilled);
    EXPECT_EQ(form.aktivnaStrana(), 8);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
}

} // namespace
