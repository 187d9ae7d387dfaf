#pragma once
#include "FormOpeners.h"
#include "MainMenuU.h"
#include "PagesU.h"
#include "SharedFileLock.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTimer;
class QUrl;
namespace db { class Connection; }
namespace uzavierka { enum class VysledokPrenosu; }

// The main window. On its first activation it runs the start-up: sign-in,
// the organisation, the formats of the run, connecting (or creating) the
// master and year databases, and the menu states that follow from them.
// Its pages hold one list form at a time; every other form is opened
// modally from the main menu or the category buttons.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Which menus and category buttons a situation allows; setMenuState
    // applies the table of each.
    enum class MenuState {
        NotSignedIn,
        SignedIn,
        NoOrganisation,
        Connected,
        ConnectionRefused,
        ParametersIncomplete,
        ParametersComplete,
    };

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Switches the beep off (nothing to switch on Linux) and runs the
    // start-up; a failure is shown the way the application shows any.
    void FormActivate();
    // The start-up routine; also "Služby" / "Prihlásiť sa".
    void priSpusteniProgramu();
    // Fixes the formats of the run: short dates "dd.MM.yyyy" and '.' as the
    // decimal separator whatever the system's regional settings say.
    void setDateFormats(const QString& dateFormat, const QString& separator);

    // ---- Connecting the organisation's databases ---------------------------
    // True when the master and the year database are connected and usable.
    // The organisation's lock file is held shared first, for as long as its
    // databases stay connected: while another copy of the program restores
    // or upgrades them (it holds the file alone) the connect waits
    // cakanieNaOrganizaciu() and is then refused with a message (074).
    bool pripojenieMasterDatabazeUctDatabaze();
    // How long a connect waits for a restore or an upgrade by another copy
    // to end, in milliseconds; tests shorten it.
    static int cakanieNaOrganizaciu();
    static void setCakanieNaOrganizaciu(int ms);
    // The organisation dialog; true when a name and an IČO were chosen, which
    // then replace the current ones.
    bool vybratOrganizacie();
    // The file that remembers the organisation the OS user running the
    // program opened last, of DBConn.ini's shape: INI/DBConn.<user>.ini, so
    // that members of an office neither overwrite nor follow each other's
    // choice; INI/DBConn.ini itself when the user's name cannot name a file.
    // A start reads it, and DBConn.ini (the installation's last) while it
    // names none; every connect writes both.
    static QString dbConnPouzivatela();
    // [ConnectPath] Value of that file, or of DBConn.ini; empty when it is
    // missing, and for a link or a second name of another file that the
    // file-access rule does not follow (told in the error box when povedat).
    QString precitatConnectPath(const QString& subor, bool povedat);
    // The OS user the choice is remembered for: the one running the program;
    // tests start as another (an empty name goes back to the real one).
    static QString osPouzivatel();
    static void setOsPouzivatel(const QString& name);
    // "Služby" / "Výber organizácie"; nothing without a signed-in user.
    void zmenitOrganizaciu();
    // "Služby" / "Prihlásiť sa": disconnects the year database and starts over.
    void prihlasitSa();
    // "Parametre" / "Základné nastavenia" and a click on the year box: the
    // basic settings, then the parameters, the year and the year's values
    // read again and the last page reopened. Nothing without a signed-in
    // user and accepted databases.
    void otvoritZakladneNastavenia();
    void Edit_RokClick();

    // Whether a tbZakladParam row (column name -> value) is complete: Nazov,
    // Ico and BankUst_FK not blank and, for a VAT payer, Dic not blank.
    static bool zakladneParametreComplete(const QVariantMap& row);

    // ---- Backup and restore --------------------------------------------------
    // "Zálohovanie údajov": the folder dialog "Uložiť údaje", then one
    // verified archive of the organisation's master and every year database,
    // taken from consistent snapshots, in that folder. True when the archive
    // was written (archiv, when given, gets its path); false when cancelled
    // or failed (the failure shown).
    bool archivacia(QString* archiv = nullptr);
    // "Obnova údajov": a backup archive of the organisation is chosen, checked,
    // and put in place of its data, after a verified safety backup in
    // ZalohaPriObnove/; true when restored and connected. A refused or failed
    // restore leaves the data as they were, connected again.
    bool obnovaUdajov();

    // ---- Month and year closing -------------------------------------------------
    // "Operácie" / "Uzávierka": the month's closing in months 1 to 11, the
    // year's in month 12 (after the template database's version check).
    void Uzvierka1Click();
    void mesacnaUzavierka();
    void ShowRocnaUzavierka();
    // The transfer into the next year's database over the connection given;
    // dbExsist tells whether that database was there before this closing.
    // Its verdict.
    uzavierka::VysledokPrenosu adatokAtviteleKovEv(db::Connection& parNovyRokAdsConn, bool dbExsist);

    // ---- Pages ---------------------------------------------------------------
    // Closes the embedded list form and makes no page active. False when the
    // form refused to close: it stays, and the caller stops.
    bool closeDMComponents();
    // Opens page N: the form embedded before is closed first, the page's list
    // form is created, embedded and shown, and N is remembered. Nothing
    // happens for a page without a list form.
    void otvoritStranu(int cislo);
    // Reopens the page last opened when it is one that comes back.
    void obnovitPoslednuZalozku();
    // The active page, -1 for none.
    int aktivnaStrana() const;
    QWidget* strana(int cislo) const;
    QWidget* vlozenyFormular() const { return vlozeny_; }
    // The list form of a page; its menu and category items work from then on.
    void setListForm(int cislo, ListFormFactory create);

    // The shortcut keys while KeyPreview is on; focus is the control with the
    // focus (null when none). True when the key did something.
    bool FormKeyDown(int key, QWidget* focus);

    // ---- Main menu and category buttons ----------------------------------
    // The form or operation behind items (a form class, "archivacia",
    // "obnovaUdajov"); an item works once everything it needs
    // is there, until then it is disabled. The opener goes into the one
    // registry of forms opened by name (ui::FormOpeners), where other modules
    // find it too; an empty opener takes back what this window registered
    // under the name. Items follow the registry, so a form another module
    // registers later enables them. The window removes the names it
    // registered when it is destroyed, unless another has replaced them
    // meanwhile.
    void setFormOpener(const QString& name, FormOpener open);
    // The same for an operation whose caller reads its result.
    void registrovatOperaciu(const QString& name, ui::FormOpener open);
    // A need is a form or operation name (registered in ui::FormOpeners),
    // "strana:<N>" for a page's list form, or "uzavierka" for the closing
    // steps of the open month (uzavierka::KrokyUzavierky).
    bool jeDostupne(const QString& need) const;
    bool jeDostupne(const QStringList& needs) const;
    // What the state and rule tables allow the item, whether or not its form
    // is there (isEnabled says both).
    bool jePovolena(const QAction* item) const;
    // What the item needs now; empty for items without a form. The statement
    // and tax items need the one form the open period chooses.
    QStringList potrebujePolozka(const QAction* item) const;
    QStringList potrebujeKategoria(const QString& caption) const;

    // Rules applied when "Operácie", "Číselniky" and "Tlač" drop down.
    void Operacie1Click();
    void Ciselniky1Click();
    void Tlac1Click();
    // The VAT items and the budget items follow the year's values.
    void nastavitPlatcuDPH(bool platca);
    void nastavitRozpocet(bool rozpocet);
    // A click on a category button, dispatched by its caption.
    void CategoryButtons1Click(const QString& caption);

    // The print dialog for a report kind, with its caption.
    void tlacitZostavu(const QString& kind);
    // What a print item waits for: the print dialog and its key's print.
    static QStringList potrebujeTlac(const QString& kind);
    // The statement and tax forms of the accounting period.
    void openSuvaha();
    void openVykazZiskovAStrat();
    void openDanovePriznanie();
    void openKontrolnyVykazDPH();
    void openPoznamky();

    void Verzia1Click();
    void Napoveda1Click();
    void Kontrolaaktualizacii1Click();
    // How web pages and the help file are opened (the desktop's default
    // application); tests replace it.
    void setUrlOpener(std::function<bool(const QUrl&)> opener);

    // ---- Menu states -------------------------------------------------------
    // The window starts "not signed in"; a failed, refused or cancelled
    // sign-in returns to it, a failed or refused connect ends in
    // "connection refused".
    void setMenuState(MenuState state);
    // A user is signed in (the sign-in values of CGlobalVar are set).
    bool jePrihlaseny() const;
    // The organisation's master and year database are connected and were
    // accepted; the settings and every data item need it besides a user.
    bool suDatabazyPripojene() const { return databazyPripojene_; }
    // The 100 ms re-check of the basic parameters.
    void Timer_ZakladNastavenTimer();

    // ---- Status panel, status bar, version list ----------------------------
    // Mode 0 reads [PanelStavPrac] of Settings.ini into the check mark of
    // "Stav pracovania", mode 1 writes the mark; the panel follows the mark.
    void EnabledDiasabledStavPraacovania(int mode);
    void Stavpracovania1Click();
    void Timer_TimeUpdateTimer();
    void aktualizovatCas();
    void nacitatVerziu();
    // Places the panels for the window's size.
    void setFormComponents();

    // ---- Shutdown ------------------------------------------------------------
    // Whether the window may close: the embedded form closes, then
    // "Ukončiť program?"; yes cleans up.
    bool FormClose();
    // No page, the year database disconnected.
    void priUkonceniProgramu();

    // The organisation's basic parameters are complete; read with the master.
    bool zakladneParametreFilled = false;
    // Keys reach the main window before the embedded form once signed in.
    bool KeyPreview = false;

    // Main menu, by component name.
    QMenu* Sluzby1 = nullptr; // "Služby"
    QAction* Verzia1 = nullptr;
    QAction* Napoveda1 = nullptr;
    QAction* Kontrolaaktualizacii1 = nullptr;
    QAction* Zalohovanieudajov1 = nullptr;
    QAction* Obnovaudajov1 = nullptr;
    QAction* Stavpracovania1 = nullptr;
    QAction* Vyberorganizacie1 = nullptr;
    QAction* Spravapuzivatelov1 = nullptr;
    QAction* Prihlasitsa1 = nullptr;

    QMenu* Operacie1 = nullptr; // "Operácie"
    QMenu* Uctovnictvo1 = nullptr;
    QMenu* UctovnaOsnova1 = nullptr;
    QAction* PolozkyUctovejOsnove1 = nullptr;
    QAction* StavyNaUctoch1 = nullptr;
    QAction* KontaPohybyNaUctoch1 = nullptr;
    QMenu* UctovneDenniky1 = nullptr;
    QAction* UctovnyDennik1 = nullptr;
    QAction* KnihaFaktur1 = nullptr;
    QAction* Pokladna1 = nullptr;
    QAction* AutoVytFaV1 = nullptr;
    QAction* Upomienky1 = nullptr;
    QAction* DodacieListy1 = nullptr;
    QAction* Uzvierka1 = nullptr;
    QAction* UdrzbaDb1 = nullptr;
    QAction* SendEmail1 = nullptr;

    QMenu* Parametre1 = nullptr; // "Parametre"
    QAction* ZakladneNastavenia1 = nullptr;
    QMenu* Ciselniky1 = nullptr; // "Číselniky"
    QAction* ObchodniPartneri1 = nullptr;
    QAction* ProgramovaStruktura1 = nullptr;
    QAction* DruhoveClenenieRozpoctu1 = nullptr;
    QAction* ZdrojFinancovaniaRozpoctu1 = nullptr;
    QAction* OrganizacneClenenieRozpoctu1 = nullptr;
    QAction* FunkcneClenenieRozpoctu1 = nullptr;
    QAction* EkonomickeClenenieRozpoctu1 = nullptr;
    QAction* SadzbaDPH1 = nullptr;
    QAction* Predkontacia1 = nullptr;
    QAction* HospodarskeStredisko1 = nullptr;
    QAction* UctovaOsnovaPrePodnik1 = nullptr;
    QAction* Druh1 = nullptr;

    QMenu* Tlac1 = nullptr; // "Tlač"
    QAction* PrijateFaktury1 = nullptr;
    QAction* VystaveneFaktury1 = nullptr;
    QAction* ZalohoveFaktury1 = nullptr;
    QAction* HlavnaKnihaPolozkova1 = nullptr;
    QAction* ObratovaPredvaha1 = nullptr;
    QMenu* TlacKnihaFaktur1 = nullptr;
    QAction* Pohladavky1 = nullptr;
    QAction* Zavazky1 = nullptr;
    QAction* VykazZiskovAStrat1 = nullptr;
    QAction* Suvaha1 = nullptr;
    QAction* DPHNaVstupeVystupe1 = nullptr;
    QAction* DanovePriznanie1 = nullptr;
    QAction* KontrolaVyrovnanostiRozpoctu1 = nullptr;
    QAction* KontrolnyVykazDPH1 = nullptr;
    QAction* PodlaDokladov1 = nullptr;
    QAction* ZoznamUhrad3111 = nullptr;
    QAction* ZoznamZauct3111 = nullptr;
    QAction* ZoznamUhrad3211 = nullptr;
    QAction* ZoznamZauct3211 = nullptr;
    QAction* Poznamky1 = nullptr;

    QAction* Koniec1 = nullptr; // "Koniec"

    QWidget* Panel_Main = nullptr;
    QFrame* Panel_TV = nullptr;
    TCategoryButtons* CategoryButtons1 = nullptr;
    QFrame* Panel_PageControl = nullptr;
    QStackedWidget* PageControl_Data = nullptr;
    QFrame* Panel_ApplicationInform = nullptr;
    QListWidget* ListBox_ApplicationInform = nullptr;

    QFrame* Panel_StavPracovania = nullptr;
    QFrame* Panel_InStavPracovania = nullptr;
    QLabel* Label_StavSpracovania = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox_UctObdobie = nullptr;
    QLineEdit* Edit_Rok = nullptr;
    QLineEdit* Edit_Mesiac = nullptr;
    QLabel* Label_UctovMena = nullptr;

    QFrame* Panel_Statusbar = nullptr;
    QLabel* Label_Panel_Time = nullptr;
    QLabel* Label_Panel_ApplicationPath = nullptr;
    QLabel* Label_CurrAppMemorySize = nullptr;
    QLabel* Label_Panel_DatabasePath = nullptr;
    QLabel* Label_PripojenTyp = nullptr;

    QTimer* Timer_ZakladNastaven = nullptr;
    QTimer* Timer_TimeUpdate = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main window's tests host list forms and items without databases.
    friend struct TForm1TestAccess;

    // Who may run an item: anybody, a signed-in user, or a signed-in user
    // over accepted databases.
    enum class Pristup { Volny, Prihlaseny, Udaje };
    bool mozeSpustit(Pristup pristup) const;

    // An item of the menu or of the category buttons: what it runs and
    // what must be there for it to work.
    struct Polozka {
        std::function<void()> akcia;
        QStringList potrebuje;
        Pristup pristup = Pristup::Udaje;
        // Set for the items whose form the open period chooses: the need is
        // then that one form, asked anew at every refresh.
        std::function<QString()> formularObdobia = nullptr;
    };
    QStringList potreba(const Polozka& p) const;
    // The form the open period chooses for the statement and tax items.
    QString formularSuvahy() const;
    QString formularVykazuZiskovAStrat() const;
    QString formularDanovehoPriznania() const;
    QString formularKontrolnehoVykazuDPH() const;
    // Gives an item (a menu action, else the category button of caption)
    // the form of the open period as its need.
    void nastavitFormularObdobia(QAction* item, const QString& caption, std::function<QString()> formular);

    void FormCreate();
    void createMenus();
    void createPanels();
    void createPages();
    void createCategoryButtons();
    // Forms of the other subsystems, as they are built.
    void registrovatFormulare();

    QAction* pridatPolozku(QMenu* menu, const char* name, const QString& caption, std::function<void()> akcia,
                           const QStringList& potrebuje = {}, Pristup pristup = Pristup::Udaje);
    void pridatKategoriaPolozku(int kategoria, const char* name, const QString& caption,
                                std::function<void()> akcia, const QStringList& potrebuje = {});
    void spustit(const std::function<void()>& akcia);
    // Enables an item as far as its state and its form allow.
    void nastavitPovolenie(QAction* item, bool povolena);
    void obnovitPolozku(QAction* item);
    void obnovitPolozky();
    void otvoritFormular(const QString& name, const QStringList& args = {});
    void nastavitAktivnuStranu(int cislo);
    bool presunutPanel(QFrame* panel, QEvent* event);
    void ulozitPolohuOkna();
    void obnovitPolohuOkna();
    void Zalohovanieudajov1Click();
    void Obnovaudajov1Click();
    void Spravapuzivatelov1Click();
    void AutoVytFaV1Click();

    // The current organisation's lock file held shared (zamokOrganizacie_),
    // and its data put back when a restore cut off left them aside; false,
    // after the message that says why, when another copy holds it alone
    // after the wait, when the file cannot be made or opened, or when data
    // left aside cannot come back.
    bool zabratOrganizaciu();
    bool pripojenieMasterDatabazy();
    bool pripojenieUctovnejDatabazy();
    // The end of every refused or failed connect: neither database stays
    // open and the window shows "connection refused".
    void odmietnutPripojenie();
    // The end of every failed, refused or cancelled sign-in.
    void zostatOdhlaseny();
    // Before a missing database file is made anew where the organisation
    // had one: the user's consent.
    bool potvrditNovuDatabazu(const QString& text);
    bool vytvoritNovuDatabazu(const QString& rok, const QString& dbTyp);
    bool equalsIcoInDB();
    void upravitJednotkyPreRozpis();
    void nacitatUdaje();
    void nastavitIndexoveSubory();
    void setLastModifiedTimes();
    void setLastDeteleModifiedTimes();
    void deleteEmthyRows();
    void zapisatDBConn(const QString& masterPath);
    // The caption: "Pavena - Verzia: …", followed by the organisation's name
    // and IČO while its databases are connected, so that nobody books into
    // an organisation he did not mean.
    void nastavitTitulok();
    void citatZakladneParametre();
    void nastavitDatumyDokladov();
    // The default dates of new documents (received and issued invoices, cash
    // documents): today's day in the open month of the accounting year.
    void nastavitPredvoleneDatumy();

    // Set once the databases of an organisation are connected and accepted;
    // the parameter timer changes the menus only then.
    bool databazyPripojene_ = false;
    // The caption names an organisation; it goes when the databases do.
    bool titulokSOrganizaciou_ = false;
    // The name of the organisation's record, read with its parameters.
    QString nazovOrganizacie_;
    // The accounting year and month the default document dates were built
    // for; another open month builds them again.
    QString datumyPreObdobie_;
    // The master listed years when this connect began: a missing year
    // database is then a lost one, not a new year.
    bool rokyPredPripojenim_ = false;
    // The user declined a new master in place of a missing one.
    bool odmietnutaNovaDatabaza_ = false;
    // Held shared from a connect until the databases are disconnected, so
    // that no other copy restores or upgrades them meanwhile.
    platform::SharedFileLock zamokOrganizacie_;
    bool prveZobrazenie_ = true;
    int tvWidth_ = 161;
    bool inReposition_ = false;
    QPoint oldPos_;

    QWidget* stranky_[kPocetStran] = {};
    QWidget* ziadnaStrana_ = nullptr;
    ListFormFactory zoznamy_[kPocetStran];
    // The list form embedded now; the main window keeps the only reference.
    QWidget* vlozeny_ = nullptr;
    int kategoriaUctovnaOsnova_ = -1;
    int kategoriaUctovneDenniky_ = -1;
    int kategoriaTlac_ = -1;

    QHash<const QAction*, Polozka> polozky_;
    QHash<QString, Polozka> polozkyKategorii_;
    // The names this window registered in ui::FormOpeners.
    QSet<QString> registrovaneFormulare_;
    std::function<bool(const QUrl&)> otvoritUrl_;
};
