#include "UctovVer1.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbFileUse.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "TableDef.h"
#include "TemplateDatabaseU.h"
#include "UsersConsolWindowTextU.h"
#include "UzavierkaKroky.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

// The month's and the year's closing.

namespace {

// The master database as the year connection sees it during the closing.
const QString kMasterSchema = QStringLiteral("uz_master");

QString appTitle()
{
    return QGuiApplication::applicationDisplayName();
}

// The check as the closing goes on with it; an unregistered one stops it.
uzavierka::VysledokKontroly skontrolovat(QWidget* owner, const QString& title)
{
    const uzavierka::Kontrola kontrola = uzavierka::KrokyUzavierky::instance().kontrola();
    return kontrola ? kontrola(owner, title) : uzavierka::VysledokKontroly::Zastavena;
}

// The closing's last word: a closing the user continued over a check that
// listed problems, or whose transfer warned (upozornit), does not call
// itself successful and is told as a warning.
void oznamitUzavierku(QWidget* owner, uzavierka::VysledokKontroly kontrola, const QString& uspesna,
                      const QString& sProblemami, const QString& podrobnosti, bool upozornit = false)
{
    if (kontrola == uzavierka::VysledokKontroly::SProblemami)
        ui::MessageService::instance().warning(owner, appTitle(), sProblemami + QLatin1Char(' ') + podrobnosti);
    else if (upozornit)
        ui::MessageService::instance().warning(owner, appTitle(), uspesna + QLatin1Char(' ') + podrobnosti);
    else
        ui::MessageService::instance().information(owner, appTitle(), uspesna + QLatin1Char(' ') + podrobnosti);
}

// The version of a year database or template; empty, with hasRow false,
// when tbVerzia has no row.
QString verziaDatabazy(db::Connection& connection, bool& hasRow)
{
    db::Query q(connection, QStringLiteral("SELECT version FROM tbVerzia LIMIT 1"));
    hasRow = q.next();
    return hasRow ? q.asString(0) : QString();
}

// The master attached to a connection for one transaction; detached on every
// path.
class PripojenyMaster {
public:
    PripojenyMaster(db::Connection& connection, const QString& path)
        : connection_(connection)
    {
        connection_.attach(path, kMasterSchema);
    }
    ~PripojenyMaster()
    {
        try {
            connection_.detach(kMasterSchema);
        } catch (...) {
            // Closing the connection drops it anyway.
        }
    }
    PripojenyMaster(const PripojenyMaster&) = delete;
    PripojenyMaster& operator=(const PripojenyMaster&) = delete;

private:
    db::Connection& connection_;
};

// A next year's database made by this closing: unless kept, it goes with its
// -wal, -shm and journal and with its folder when nothing else is left in
// it, so that a closing tried again is a first transfer. One that another
// user has open by then (their own closing took it up) stays for them: a
// closing tried again transfers into it as into an existing one.
class NovaDatabaza {
public:
    explicit NovaDatabaza(QString path)
        : path_(std::move(path))
    {
    }
    ~NovaDatabaza()
    {
        if (path_.isEmpty())
            return;
        bool vPouzivani = false;
        try {
            vPouzivani = db::isFileInUse(path_);
        } catch (const std::exception& e) {
            // A link another member put in its place: left for the refusal
            // the next open names (a destructor throws nothing).
            appendProgramErrorLog(QStringLiteral("TForm1.ShowRocnaUzavierka: súbor ") + path_
                                  + QStringLiteral(" zostáva: ") + platform::exceptionMessage(e));
            return;
        }
        if (vPouzivani) {
            appendProgramErrorLog(QStringLiteral("TForm1.ShowRocnaUzavierka: súbor ") + path_
                                  + QStringLiteral(" zostáva: ")
                                  + datamodule::inyPouzivatelText(QStringLiteral("Ročnú uzávierku")));
            return;
        }
        removeDatabaseFiles(path_);
        QDir().rmdir(QFileInfo(path_).absolutePath());
        if (QFileInfo::exists(path_))
            appendProgramErrorLog(QStringLiteral("TForm1.ShowRocnaUzavierka: súbor ") + path_
                                  + QStringLiteral(" sa nepodarilo odstrániť"));
    }
    NovaDatabaza(const NovaDatabaza&) = delete;
    NovaDatabaza& operator=(const NovaDatabaza&) = delete;

    void ponechat() { path_.clear(); }

private:
    QString path_;
};

} // namespace

void TForm1::Uzvierka1Click()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        const int mesiac = gv.getUctovanyMesiacID();
        if (mesiac >= 1 && mesiac <= 11) {
            mesacnaUzavierka();
            return;
        }
        if (mesiac != 12)
            return;

        // The next year is made from the year template: a template of a
        // version this program does not accept stops the closing before any
        // step runs. The template is made (or remade when another schema
        // made it) as the creation of the next year would make it.
        const QString sablona = templatedb::yearTemplateFilePath();
        templatedb::ensureTemplate(sablona, templatedb::TemplateKind::Year);
        bool hasRow = false;
        QString verzia;
        {
            db::Connection connection(sablona, db::OpenMode::ReadOnly);
            verzia = verziaDatabazy(connection, hasRow);
        }
        if (hasRow && gv.IsEqualsVersia2(verzia)) {
            ShowRocnaUzavierka();
            return;
        }
        // A template without its version row is refused as well.
        showErrorBox(CErrorText::instance().getErrorMsg(69) + QLatin1Char(' ') + verzia
                         + QStringLiteral(" DefaultDB Dovolene:") + gv.getDovolenaVerziaNaArchiv()
                         + QStringLiteral("!!"),
                     QStringLiteral("069"), this);
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.Uzvierka1Click"));
    }
}

void TForm1::mesacnaUzavierka()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        const int mesiac = gv.getUctovanyMesiacID();
        if (mesiac < 1 || mesiac > 11) {
            showErrorBox(CErrorText::instance().getErrorMsg(41), QStringLiteral("041"), this);
            return;
        }
        const uzavierka::VysledokKontroly kontrola = skontrolovat(this, QStringLiteral("Mesačná uzávierka"));
        if (kontrola == uzavierka::VysledokKontroly::Zastavena)
            return;
        if (ui::MessageService::instance().question(this, appTitle(), CUsersConsolWindowText::getText(17),
                                                    {ui::Answer::Yes, ui::Answer::Cancel}, ui::Answer::Yes)
            != ui::Answer::Yes)
            return;

        const QString uzatvoreny = gv.getUctovanyMesiac();
        db::Connection& connection = DM_AdsConn().getAdsConnection();
        const db::Script script{
            db::Statement{QStringLiteral("UPDATE tbUctObdMes SET Uctuje = 0")},
            db::Statement{QStringLiteral("UPDATE tbUctObdMes SET Uctuje = 1 WHERE ID = ?"), {mesiac + 1}},
            db::Statement{QStringLiteral("UPDATE tbUctObdMes SET Uzatv = 1 WHERE ID = ?"), {mesiac}},
        };
        {
            db::Transaction transaction(connection);
            datamodule::logScriptInTransaction(connection, script);
            connection.execute(script.at(0));
            // Exactly one month stays open: without the next month's row the
            // year would have none.
            if (connection.execute(script.at(1)) != 1)
                throw Exception(QStringLiteral("Účtovný mesiac %1 v roku %2 neexistuje")
                                    .arg(mesiac + 1)
                                    .arg(gv.getUctovanyRok()));
            connection.execute(script.at(2));
            transaction.commit();
        }

        nacitatUdaje();
        obnovitPoslednuZalozku();
        oznamitUzavierku(this, kontrola, QStringLiteral("Mesačná uzávierka prebehla úspešne."),
                         QStringLiteral("Mesačná uzávierka prebehla, hoci protokol kontroly uviedol problémy."),
                         QStringLiteral("Mesiac %1 %2 je uzatvorený, účtuje sa v mesiaci %3.")
                             .arg(uzatvoreny, gv.getUctovanyRok(), gv.getUctovanyMesiac()));
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.mesacnaUzavierka"));
    }
}

void TForm1::ShowRocnaUzavierka()
{
    try {
        const uzavierka::KrokyUzavierky& kroky = uzavierka::KrokyUzavierky::instance();
        const uzavierka::VysledokKontroly kontrola = skontrolovat(this, QStringLiteral("Ročná uzávierka"));
        if (kontrola == uzavierka::VysledokKontroly::Zastavena)
            return;
        const uzavierka::Krok uzatvorenieOtvorenie = kroky.uzatvorenieOtvorenie();
        if (!uzatvorenieOtvorenie || !uzatvorenieOtvorenie(this))
            return;
        const uzavierka::Krok stareRoky = kroky.vyberStarychRokov();
        if (!stareRoky || !stareRoky(this))
            return;

        CGlobalVar& gv = CGlobalVar::instance();
        const int rok = gv.getUctovanyRokByInteger();
        if (rok <= 0)
            throw Exception(QStringLiteral("Účtovný rok '%1' nie je platný").arg(gv.getUctovanyRok()));
        const QString novyRok = QString::number(rok + 1);
        const QString path = gv.getYearDBFilePath(novyRok);

        bool vytvorenaTeraz = false;
        if (!datamodule::databaseFileExists(path)) {
            // A creation that failed has shown why.
            vytvoritNovuDatabazu(novyRok, QStringLiteral("UctDB"));
            if (!datamodule::databaseFileExists(path))
                return;
            vytvorenaTeraz = true;
        }
        // Declared before the connection, so that the connection is closed
        // before a database made now is removed.
        NovaDatabaza nova(vytvorenaTeraz ? path : QString());

        // The next year's database is checked as a connect checks the year
        // database: a healthy file with the year tables, an accepted
        // version, the organisation's IČO.
        db::Connection novyRokConn;
        datamodule::openCheckedDatabase(novyRokConn, path, datamodule::yearDatabaseTables());
        bool hasRow = false;
        const QString verzia = verziaDatabazy(novyRokConn, hasRow);
        if (!hasRow || !gv.IsEqualsVersia2(verzia)) {
            showErrorBox(CErrorText::instance().getErrorMsg(69) + QLatin1Char(' ') + verzia
                             + QStringLiteral(" Dovolene:") + gv.getDovolenaVerziaNaArchiv() + QStringLiteral("!!"),
                         QStringLiteral("069"), this);
            return;
        }
        if (!datamodule::jeDatabazaOrganizacie(novyRokConn)) {
            showErrorBox(CErrorText::instance().getErrorMsg(48) + QStringLiteral("!!"), QStringLiteral("048"), this);
            return;
        }

        DM_AdsConn().setReindexNewDB(novyRokConn);
        const uzavierka::VysledokPrenosu prenos = adatokAtviteleKovEv(novyRokConn, !vytvorenaTeraz);
        if (prenos == uzavierka::VysledokPrenosu::Zastaveny)
            return;
        // The old year's list form goes before its connection is replaced;
        // one that refuses to close stops the closing with nothing written.
        if (!closeDMComponents())
            return;

        // The switch to the next year and the old year's closed months are
        // one transaction: either both are written or neither.
        {
            db::Connection& stary = DM_AdsConn().getAdsConnection();
            PripojenyMaster master(stary, DM_AdsMaster().getAdsConnection().path());
            db::Transaction transaction(stary);
            // A next year whose database was there but not in the list of
            // years gets its row too: refusing now would strand the transfer.
            TDM_AdsMaster::zapisatAktivnyRok(stary, kMasterSchema, novyRok, true);
            const db::Script uzatvorit{db::Statement{QStringLiteral("UPDATE main.tbUctObdMes SET Uzatv = 1")}};
            datamodule::logScriptInTransaction(stary, uzatvorit);
            stary.execute(uzatvorit.at(0));
            transaction.commit();
        }
        nova.ponechat();
        novyRokConn.close();

        // A failed connect has told why; the books are in the next year all the same.
        pripojenieMasterDatabazeUctDatabaze();
        // The closing accounts are not carried; the next year's closing check
        // makes them again. A transfer that warned is not called successful:
        // the payments it named still wait to be mended.
        const bool upozornil = prenos == uzavierka::VysledokPrenosu::SUpozornenim;
        const QString opravit =
            upozornil ? QStringLiteral("Opravte úhrady faktúr, na ktoré upozornil prenos do roku %1. ").arg(novyRok)
                      : QString();
        oznamitUzavierku(this, kontrola,
                         upozornil ? QStringLiteral("Ročná uzávierka prebehla s upozorneniami.")
                                   : QStringLiteral("Ročná uzávierka prebehla úspešne."),
                         QStringLiteral("Ročná uzávierka prebehla, hoci protokol kontroly uviedol problémy."),
                         opravit
                             + QStringLiteral("Rok %1 je uzatvorený, účtuje sa v roku %2. Účty 702 a 710 sa do roku %2 "
                                              "neprenášajú, ročná uzávierka roku %2 ich založí znova.")
                                   .arg(QString::number(rok), novyRok),
                         upozornil);
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.ShowRocnaUzavierka"));
    }
}

uzavierka::VysledokPrenosu TForm1::adatokAtviteleKovEv(db::Connection& parNovyRokAdsConn, bool dbExsist)
{
    try {
        const uzavierka::Prenos prenos = uzavierka::KrokyUzavierky::instance().prenos();
        return prenos ? prenos(this, parNovyRokAdsConn, dbExsist) : uzavierka::VysledokPrenosu::Zastaveny;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.adatokAtviteleKovEv"));
    }
}
