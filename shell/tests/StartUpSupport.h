#pragma once
// Shared set-up of the start-up tests: a program folder with the program's
// single objects, scripted dialogs that a person would fill, and
// organisations made directly by the schema code.
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DataModule_AdsUsers.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "IniFile.h"
#include "Marlit2014U.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "PasswordHashU.h"
#include "ProgressCreateNewDBU.h"
#include "SignInU.h"
#include "TempProgramFolder.h"
#include "UctovVer1.h"
#include "VyberOrganizacieU.h"
#include "VyberRokaU.h"
#include "YearSchemaU.h"
#include "ZakladneNastaveniaU.h"
#include "ShownTexts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace startup {

inline const QString kHeslo = QStringLiteral("Heslo-ľščťž 1");

// What a person answers in the start-up's dialogs. One handler serves every
// dialog, so that dialogs opened from inside another keep their turn.
struct Answers {
    QString adminPassword = kHeslo;
    QString signInName = QStringLiteral("admin");
    QString signInPassword = kHeslo;
    bool cancelSignIn = false;
    QString newIco;              // added in the organisation dialog when set
    QString newName;
    QString chooseName;          // picked in the organisation dialog when set
    bool cancelOrganisation = false;
    int year = 2024;

    int handle(QDialog& d) const
    {
        if (auto* h = qobject_cast<TFHesloSpravcu*>(&d)) {
            h->Edit_UserPassw->setText(adminPassword);
            h->Edit_UserPasswZnova->setText(adminPassword);
            h->BitBtn_UlozitClick();
            return h->result();
        }
        if (auto* s = qobject_cast<TFSignIn*>(&d)) {
            if (cancelSignIn)
                return QDialog::Rejected;
            s->Edit_UserName->setText(signInName);
            s->Edit_UserPassw->setText(signInPassword);
            s->Button1Click();
            return s->result();
        }
        if (auto* o = qobject_cast<TFVyberOrganizacie*>(&d)) {
            if (cancelOrganisation)
                return QDialog::Rejected;
            if (!newIco.isEmpty()) {
                o->Edit_NoveIco->setText(newIco);
                o->Edit_NovyNazov->setText(newName);
                o->Button_PridatClick();
            }
            if (!chooseName.isEmpty())
                o->ComboBox_Organizacia->setCurrentText(chooseName);
            o->Button_VybratClick();
            return o->result();
        }
        if (auto* r = qobject_cast<TFVyberRoka*>(&d)) {
            for (int guard = 0; guard < 100 && r->Edit_Rok->text().toInt() < year; ++guard)
                r->UpDown1Click(true);
            r->BitBtn_Ulozit->click();
            return r->result();
        }
        // Progress windows close themselves; error boxes are acknowledged.
        return QDialog::Accepted;
    }
};

class StartUpTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        cwd = std::make_unique<testsupport::CurrentFolder>(folder.path());
        freeProgramSingletons();
        createProgramSingletons();
        TProgressCreateNewDB::setMasterStepPause(0);
    }

    void TearDown() override
    {
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        DM_AdsUsers().adsDisconnect();
        QLocale::setDefault(QLocale::system());
        freeProgramSingletons();
        cwd.reset();
    }

    void script(const Answers& answers, int dialogs = 30)
    {
        for (int i = 0; i < dialogs; ++i)
            messages.service().pushDialogHandler([answers](QDialog& d) { return answers.handle(d); });
    }

    QString root() const { return folder.filePath(QStringLiteral("Database/Ver10")); }
    QString masterPath(const QString& ico) const { return root() + "/" + ico + "/Master/Master.add"; }
    QString yearPath(const QString& ico, int year) const
    {
        return root() + QStringLiteral("/%1/WivoDB%2/WivoDB%2.add").arg(ico).arg(year);
    }

    // An account signs in quickly with a low work factor.
    void addUser(const QString& name, const QString& password)
    {
        const QString path = root() + QStringLiteral("/DBUsers/DBUsers.add");
        createUsersDatabase(path);
        db::Connection c(path);
        c.execute({QStringLiteral("INSERT INTO tbUserAccount (ID, Name, Passw, Authority) "
                                  "SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, '111' FROM tbUserAccount"),
                   {name, passwordhash::hashPassword(password, 1000)}});
    }

    // An organisation with its master and one year database.
    void addOrganisation(const QString& ico, const QString& nazov, int year, bool complete = true)
    {
        ASSERT_TRUE(createMasterDatabase(masterPath(ico)));
        {
            db::Connection m(masterPath(ico));
            m.execute({QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov, BankUst_FK, PlatcaDph) "
                                      "VALUES (1, ?, ?, ?, 0)"),
                       {ico, nazov, complete ? QVariant(1) : QVariant()}});
            m.execute({QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, ?, 1)"), {year}});
        }
        ASSERT_TRUE(yearschema::createYearDatabase(yearPath(ico, year)));
        db::Connection y(yearPath(ico, year));
        y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {year}});
        y.execute({QStringLiteral("INSERT INTO tbOrg (ID, Ico) VALUES (1, ?)"), {ico}});
    }

    void storeConnectPath(const QString& path)
    {
        ini::IniFile(folder.filePath(QStringLiteral("INI/DBConn.ini")))
            .writeString(QStringLiteral("ConnectPath"), QStringLiteral("Value"), path);
    }

    QVariant yearValue(const QString& ico, int year, const QString& sql)
    {
        db::Connection c(yearPath(ico, year));
        db::Query q(c, sql);
        return q.next() ? q.value(0) : QVariant();
    }

    QStringList shownKinds() const
    {
        QStringList kinds;
        for (const ui::ShownMessage& m : messages.shown())
            kinds << m.kind;
        return kinds;
    }

    QStringList errorBoxes() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("ErrorBox"));
    }

    // What the state tables allow the items the start-up switches, '1' or
    // '0', in the order: category buttons, Služby, Verzia, Zálohovanie
    // údajov, Obnova údajov, Stav pracovania, Výber organizácie, Správa
    // používateľov, Prihlásiť sa, Operácie, Parametre, Číselniky, Tlač. An
    // item whose form is not there yet is allowed and still disabled.
    static QString menuMask(TForm1& form)
    {
        const bool states[] = {
            form.CategoryButtons1->isEnabled(),
            form.jePovolena(form.Sluzby1->menuAction()),
            form.jePovolena(form.Verzia1),
            form.jePovolena(form.Zalohovanieudajov1),
            form.jePovolena(form.Obnovaudajov1),
            form.jePovolena(form.Stavpracovania1),
            form.jePovolena(form.Vyberorganizacie1),
            form.jePovolena(form.Spravapuzivatelov1),
            form.jePovolena(form.Prihlasitsa1),
            form.jePovolena(form.Operacie1->menuAction()),
            form.jePovolena(form.Parametre1->menuAction()),
            form.jePovolena(form.Ciselniky1->menuAction()),
            form.jePovolena(form.Tlac1->menuAction()),
        };
        QString mask;
        for (bool b : states)
            mask += b ? QLatin1Char('1') : QLatin1Char('0');
        return mask;
    }

    std::unique_ptr<testsupport::CurrentFolder> cwd;
    ui::ScriptedMessages messages;
};

// Masks of the states reached in the tests (see menuMask).
inline const QString kConnected = QStringLiteral("1111111111111");
inline const QString kParametersComplete = QStringLiteral("1111111111111");
inline const QString kParametersIncomplete = QStringLiteral("0110011000100");
inline const QString kRefused = QStringLiteral("0110111010000");
inline const QString kNotSignedIn = QStringLiteral("0100000010000");
inline const QString kNoOrganisation = QStringLiteral("0110001010000");

// The organisation's record in "Základné nastavenia" made whole where the
// first start left it short, as its save asks.
inline void doplnitZaznamOrganizacie(TFZakladneNastavenia& d)
{
    if (d.Edit_ObchRegist->text().trimmed().isEmpty())
        d.Edit_ObchRegist->setText(QStringLiteral("OR Bratislava I, Vložka 1/B"));
    if (d.Edit_Pobocka->text().trimmed().isEmpty())
        d.Edit_Pobocka->setText(QStringLiteral("Bratislava"));
    if (d.ComboBox_BankUst->currentIndex() < 0)
        d.ComboBox_BankUst->setCurrentIndex(0);
}

} // namespace startup
