#include "UctovVer1.h"
#include "AboutU.h"
#include "AutoFaktPreSorvik.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DataModule_AdsUsers.h"
#include "DataModuleSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DodacieList.h"
#include "EmailVlastny.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "FileOps.h"
#include "SafePath.h"
#include "FormOpeners.h"
#include "GlobalVarU.h"
#include "HromadnaTlac.h"
#include "HromadnaTlacOznacenych.h"
#include "IniFile.h"
#include "KontrolaPriebehuRoka.h"
#include "MessageService.h"
#include "NeuhradPrijateFakt.h"
#include "OrganizacieU.h"
#include "OtvoreniePriznania.h"
#include "ProgramInfo.h"
#include "ProgressCreateNewDBU.h"
#include "RokZakVkniFak.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "SignInU.h"
#include "SQLCommandU.h"
#include "TFAddEditVysleFakturyRozpis.h"
#include "TFBuducorocneFaktury.h"
#include "TFCiselnikDruh.h"
#include "TFCiselnikSadzbaDPH.h"
#include "TFCiselnikUctOsnPod.h"
#include "TFDanPrizn.h"
#include "TFDanPrizn2018.h"
#include "TFDanPrizn2020.h"
#include "TFFakturaVlastnost.h"
#include "TFHospStredisko.h"
#include "TFKnihaFaktur.h"
#include "TFKonta.h"
#include "TFKontrolVykazDanPridHodn.h"
#include "TFKontrolVykazDanPridHodn2021.h"
#include "TFKontrolVykazDanPridHodn2023.h"
#include "TFKonVykDph2025.h"
#include "TFMultiEditUctKniha.h"
#include "TFObchodnePartnery.h"
#include "TFPokladna.h"
#include "TFPoznamky2.h"
#include "TFPredkontacia.h"
#include "TFSuvaha.h"
#include "TFSuvaha2015.h"
#include "TFUctOsnova.h"
#include "TFUctOsnovaStavyNaUctoch.h"
#include "TFVybratZKnihaFaktur.h"
#include "TFVykazZiskovAStrat.h"
#include "TFVykazZiskovAStrat2015.h"
#include "TFZoznamFaktPoklUctDen.h"
#include "TFZoznamUsers.h"
#include "TextFile.h"
#include "ThreadFillDB.h"
#include "TlacoveZostavy.h"
#include "Upomienky.h"
#include "UsersConsolWindowTextU.h"
#include "UzatOtvorUct.h"
#include "Uzavierka.h"
#include "UzavierkaKroky.h"
#include "VyberOrganizacieU.h"
#include "VyberRokaU.h"
#include "VzajomZapoc.h"
#include "WaitCursor.h"
#include "YearSchemaU.h"
#include "ZakladneNastaveniaU.h"
#include "ZalohaU.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kStatusBarHeight = 22;

const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");

// What the main window registers in ui::FormOpeners for one of its
// openers: the shell's opener, which returns nothing, and the window that
// registered it, so the window removes only its own registrations.
struct OtvaracOkna {
    const QObject* okno;
    ui::FormOpener open;

    ui::FormResult operator()(QWidget* owner, const QStringList& args) const { return open(owner, args); }
};

// Whether the registered opener is the one the window put there.
bool jeOtvaracOkna(const ui::FormOpener& open, const QObject* okno)
{
    const OtvaracOkna* otvarac = open ? open.target<OtvaracOkna>() : nullptr;
    return otvarac && otvarac->okno == okno;
}

// A file of the program folder's INI/, which a fresh program folder may lack.
QString iniPath(const QString& name)
{
    const QString folder = platform::programPath(QStringLiteral("INI"));
    platform::makeFolders(folder);
    return folder + QLatin1Char('/') + name;
}

QString settingsFile()
{
    return iniPath(QStringLiteral("Settings.ini"));
}

const QString kDBConn = QStringLiteral("DBConn.ini");

// The OS user a test starts as; empty: the one running the program.
QString& osPouzivatelTestu()
{
    static QString name;
    return name;
}

// For reading only: a missing file reads as empty and nothing is created.
QString iniFileToRead(const QString& name)
{
    return platform::programPath(QStringLiteral("INI/") + name);
}

// Rows of the version list: even rows on silver, odd on the window colour,
// black text; a selected row in the highlight colours. The list is disabled,
// so the text is drawn here instead of greyed by the style.
class VersionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& pal = option.palette;
        QColor back;
        QColor text = Qt::black;
        if (option.state & QStyle::State_Selected) {
            back = pal.color(QPalette::Active, QPalette::Highlight);
            text = pal.color(QPalette::Active, QPalette::HighlightedText);
        } else {
            back = index.row() % 2 == 0 ? QColor(192, 192, 192) : pal.color(QPalette::Active, QPalette::Window);
        }
        painter->save();
        painter->fillRect(option.rect, back);
        painter->setPen(text);
        painter->setFont(option.font);
        // A panel narrowed below its line shows where the line goes on.
        const QString riadok = QFontMetrics(option.font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                                     Qt::ElideRight, option.rect.width());
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, riadok);
        painter->restore();
    }
};

// The version lines whole in the list's width: its font steps down from the
// default size, to 7 points at the least.
void prisposobitPismoVerzie(QListWidget* list)
{
    QFont font(QStringLiteral("Arial"));
    const int sirka = list->width() - 2 * list->frameWidth();
    for (qreal velkost = font.pointSizeF(); velkost >= 7; velkost -= 0.5) {
        font.setPointSizeF(velkost);
        const QFontMetrics metrics(font);
        int najsirsi = 0;
        for (int i = 0; i < list->count(); ++i)
            najsirsi = qMax(najsirsi, metrics.horizontalAdvance(list->item(i)->text()));
        if (najsirsi <= sirka)
            break;
    }
    list->setFont(font);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    otvoritUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    createMenus();
    createPanels();
    createPages();
    createCategoryButtons();

    Timer_ZakladNastaven = new QTimer(this);
    Timer_ZakladNastaven->setObjectName(QStringLiteral("Timer_ZakladNastaven"));
    Timer_ZakladNastaven->setInterval(100);
    connect(Timer_ZakladNastaven, &QTimer::timeout, this, &TForm1::Timer_ZakladNastavenTimer);

    Timer_TimeUpdate = new QTimer(this);
    Timer_TimeUpdate->setObjectName(QStringLiteral("Timer_TimeUpdate"));
    Timer_TimeUpdate->setInterval(1000);
    connect(Timer_TimeUpdate, &QTimer::timeout, this, &TForm1::Timer_TimeUpdateTimer);
    Timer_TimeUpdate->start();

    // A statement or tax item is usable when the form of the open period is
    // there, not every layout's.
    const std::pair<QAction*, QString> obdobne[] = {
        {Suvaha1, QStringLiteral("Súvaha")},
        {VykazZiskovAStrat1, QStringLiteral("Výkaz ziskov a strát")},
        {DanovePriznanie1, QStringLiteral("Daňové priznanie")},
        {KontrolnyVykazDPH1, QStringLiteral("Kontrolný výkaz DPH")},
    };
    const std::function<QString()> formulare[] = {
        [this] { return formularSuvahy(); },
        [this] { return formularVykazuZiskovAStrat(); },
        [this] { return formularDanovehoPriznania(); },
        [this] { return formularKontrolnehoVykazuDPH(); },
    };
    for (int i = 0; i < 4; ++i) {
        nastavitFormularObdobia(obdobne[i].first, QString(), formulare[i]);
        nastavitFormularObdobia(nullptr, obdobne[i].second, formulare[i]);
    }

    // Until an organisation's values are read: no VAT items, no budget items,
    // and the rules of the drop-down menus for nobody signed in.
    nastavitPlatcuDPH(false);
    nastavitRozpocet(false);
    Operacie1Click();
    Ciselniky1Click();
    Tlac1Click();
    // Items follow the one registry of forms: a form registered by this
    // window or by another module later enables them, a removed one
    // disables them.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { obnovitPolozky(); });
    // "Uzávierka" follows the closing steps the closing modules register.
    connect(&uzavierka::KrokyUzavierky::instance(), &uzavierka::KrokyUzavierky::changed, this,
            [this] { obnovitPolozku(Uzvierka1); });
    registrovatFormulare();
    obnovitPolozky();
    // Nothing of the books is reachable before a sign-in.
    setMenuState(MenuState::NotSignedIn);

    // Keys go to the main window first once a user has signed in.
    qApp->installEventFilter(this);
    Edit_Rok->installEventFilter(this);

    obnovitPolohuOkna();
    FormCreate();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // The forms this window registered go with it (tests make many windows
    // in one process); a name another window or module has registered since
    // stays. No refresh of this window's items meanwhile.
    ui::FormOpeners& formulare = ui::FormOpeners::instance();
    disconnect(&formulare, nullptr, this, nullptr);
    for (const QString& name : std::as_const(registrovaneFormulare_))
        if (jeOtvaracOkna(formulare.opener(name), this))
            formulare.remove(name);
    // List forms closed but not yet freed go with their pages; none of them
    // may call back into a window that is being taken apart.
    for (QWidget* page : stranky_)
        for (QObject* child : page->children())
            disconnect(child, nullptr, this, nullptr);
    delete vlozeny_;
    vlozeny_ = nullptr;
}

void TForm1::FormCreate()
{
    // No help file is bound to the window ("Nápoveda" opens it from the
    // menu); the window starts without a caption until a user has signed in.
}

void TForm1::registrovatFormulare()
{
    // The forms of the other subsystems are added here as they are built:
    // setListForm(<page>, ...) for a list form, setFormOpener(<class>, ...)
    // for a modal one. Until then their items stay disabled.
    // The host parents the form into its page and frees it when it closes.
    // "Tlač" of a list works once the print dialog is there.
    // Backup and restore are the window's own; the result tells whether an
    // archive was written (the invoice import waits for one).
    registrovatOperaciu(QStringLiteral("archivacia"), [this](QWidget*, const QStringList&) {
        QString archiv;
        const bool uspech = archivacia(&archiv);
        return ui::FormResult{{QStringLiteral("uspech"), uspech}, {QStringLiteral("archiv"), archiv}};
    });
    registrovatOperaciu(QStringLiteral("obnovaUdajov"), [this](QWidget*, const QStringList&) {
        return ui::FormResult{{QStringLiteral("uspech"), obnovaUdajov()}};
    });
    // The steps of a closing the driver runs, each with its form.
    uzavierka::KrokyUzavierky& kroky = uzavierka::KrokyUzavierky::instance();
    kroky.setKontrola([](QWidget* owner, const QString& title) {
        TFUzavierka form(owner);
        form.setFormTitle(title);
        form.execModal();
        return TFUzavierka::getVysledokKontroly();
    });
    kroky.setUzatvorenieOtvorenie([](QWidget* owner) {
        TFUzatOtvorUct form(owner);
        form.execModal();
        return TFUzatOtvorUct::getZavierkaUspesna();
    });
    kroky.setVyberStarychRokov([](QWidget* owner) { return TFRokZakVkniFak::vybrat(owner); });
    kroky.setPrenos([](QWidget* owner, db::Connection& novyRok, bool dbExsist) {
        return TThreadFillDB::prenos(owner, novyRok, dbExsist);
    });
    setFormOpener(kTlacoveZostavy, [](QWidget* owner, const QStringList& args) {
        TFTlacoveZostavy::otvorit(owner, args);
    });
    // The keys whose print is built; the items and buttons of the others stay disabled.
    for (const QString& kind : TFTlacoveZostavy::smerovaneKluce())
        setFormOpener(ui::printNeed(kind), [kind](QWidget* owner, const QStringList& args) {
            TFTlacoveZostavy::otvorit(owner, QStringList{kind} + args);
        });
    const auto tlac = [](const QString& kind) -> FormOpener {
        if (!ui::printAvailable(kind))
            return {};
        return [](QWidget* owner, const QStringList& args) {
            ui::FormOpeners::instance().open(kTlacoveZostavy, owner, args);
        };
    };
    setListForm(0, [tlac] {
        auto* form = new TFUctOsnova;
        form->setTlacoveZostavy(tlac(QStringLiteral("uctovaOsova")));
        return form;
    });
    setListForm(13, [tlac] {
        auto* form = new TFPredkontacia;
        form->setTlacoveZostavy(tlac(QStringLiteral("ZozPredKont")));
        return form;
    });
    setListForm(4, [tlac] {
        auto* form = new TFObchodnePartnery;
        form->setTlacoveZostavy(tlac(QStringLiteral("ZozObchPart")));
        return form;
    });
    setListForm(12, [] { return new TFCiselnikSadzbaDPH; });
    setListForm(14, [] { return new TFHospStredisko; });
    setListForm(7, [] { return new TFUctOsnovaStavyNaUctoch; });
    setListForm(8, [] { return new TFKonta; });
    // Journals, invoice books and cash desks: one list, its mode set by the page.
    for (int cislo : {1, 3, 5})
        setListForm(cislo, [] { return new TFZoznamFaktPoklUctDen; });
    // Browsed only: the pick matters to the chart editor alone.
    setFormOpener(QStringLiteral("TFCiselnikUctOsnPod"), [](QWidget* owner, const QStringList&) {
        TFCiselnikUctOsnPod form(owner);
        form.execModal();
    });
    setFormOpener(QStringLiteral("TFCiselnikDruh"), [](QWidget* owner, const QStringList&) {
        TFCiselnikDruh form(owner);
        form.execModal(owner);
    });
    // The VAT return of the 2025 layout and of 2021 to June 2025: the open
    // month decides which one the item opens; a period of the other one
    // chosen in the form opens that one.
    setFormOpener(QStringLiteral("TFDanPriTla2025"),
                  [](QWidget* owner, const QStringList&) { dpdph::otvoritPriznanie(owner, true); });
    // The VAT return of the layouts before July 2025.
    setFormOpener(QStringLiteral("TFDanPrizn2021"),
                  [](QWidget* owner, const QStringList&) { dpdph::otvoritPriznanie(owner, false); });
    setFormOpener(QStringLiteral("TFDanPrizn2020"), [](QWidget* o, const QStringList&) { TFDanPrizn2020(o).execModal(); });
    setFormOpener(QStringLiteral("TFDanPrizn2018"), [](QWidget* o, const QStringList&) { TFDanPrizn2018(o).execModal(); });
    setFormOpener(QStringLiteral("TFDanPrizn"), [](QWidget* o, const QStringList&) { TFDanPrizn(o).execModal(); });
    // The VAT control statement of the 2025 layout, for periods from 2025.
    setFormOpener(QStringLiteral("TFKonVykDph2025"), [](QWidget* owner, const QStringList&) {
        TFKonVykDph2025 form(owner);
        form.execModal();
    });
    // The control statement of the earlier periods: 2023 from July and 2024,
    // 2021 to June 2023, up to 2020.
    setFormOpener(QStringLiteral("TFKontrolVykazDanPridHodn2023"), [](QWidget* owner, const QStringList&) {
        TFKontrolVykazDanPridHodn2023 form(owner);
        form.execModal();
    });
    setFormOpener(QStringLiteral("TFKontrolVykazDanPridHodn2021"), [](QWidget* owner, const QStringList&) {
        TFKontrolVykazDanPridHodn2021 form(owner);
        form.execModal();
    });
    setFormOpener(QStringLiteral("TFKontrolVykazDanPridHodn"), [](QWidget* owner, const QStringList&) {
        TFKontrolVykazDanPridHodn form(owner);
        form.execModal();
    });
    // The profit and loss statement of the layout from December 2014.
    setFormOpener(QStringLiteral("TFVykazZiskovAStrat2015"), [](QWidget* owner, const QStringList&) {
        TFVykazZiskovAStrat2015 form(owner);
        form.execModal();
    });
    // The profit and loss statement of the 2013 layout, for an old year database.
    setFormOpener(QStringLiteral("TFVykazZiskovAStrat"), [](QWidget* owner, const QStringList&) {
        TFVykazZiskovAStrat form(owner);
        form.execModal();
    });
    // The balance sheet of the same layout.
    setFormOpener(QStringLiteral("TFSuvaha2015"), [](QWidget* owner, const QStringList&) {
        TFSuvaha2015 form(owner);
        form.execModal();
    });
    // The balance sheet of the 2013 layout, for an old year database.
    setFormOpener(QStringLiteral("TFSuvaha"), [](QWidget* owner, const QStringList&) {
        TFSuvaha form(owner);
        form.execModal();
    });
    // The notes to the annual accounts.
    setFormOpener(QStringLiteral("TFPoznamky2"), [](QWidget* owner, const QStringList&) {
        TFPoznamky2 form(owner);
        form.execModal();
    });
    // The unpaid received invoices, from the received invoices' book.
    setFormOpener(QStringLiteral("TFNeuhradPrijateFakt"), [](QWidget* owner, const QStringList&) {
        TFNeuhradPrijateFakt form(owner);
        form.execModal(owner);
    });
    // The delivery notes; "Tlač" once the print of a note is built.
    setFormOpener(QStringLiteral("TFDodacieList"), [tlac](QWidget* owner, const QStringList&) {
        TFDodacieList form(owner);
        form.setTlacDodacieho(tlac(QStringLiteral("DodaciList")));
        form.execModal(owner);
    });
    // The mutual offsets, from the list of invoice books; "Tlač" once the agreement's print is built.
    setFormOpener(QStringLiteral("TFVzajomZapoc"), [tlac](QWidget* owner, const QStringList&) {
        TFVzajomZapoc form(owner);
        form.setTlacDohody(tlac(QStringLiteral("DohodaVzajZapoc")));
        form.execModal(owner);
    });
    // The payment reminders; from the issued invoices' book {invoice ID, IČO}
    // a reminder of that invoice is opened first.
    setFormOpener(QStringLiteral("TFUpomienky"), [tlac](QWidget* owner, const QStringList& args) {
        if (!TFUpomienky::pripravitSubor(owner))
            return;
        TFUpomienky form(owner);
        form.setTlacUpomienky(tlac(QStringLiteral("Upomienka")));
        if (args.size() >= 2)
            form.upomienkaFromKnihFaktur(args.value(0).toInt(), args.value(1));
        form.execModal(owner);
    });
    // The free e-mail with one attachment.
    setFormOpener(QStringLiteral("TFEmailVlastny"), [](QWidget* owner, const QStringList&) {
        TFEmailVlastny form(owner);
        ui::MessageService::instance().execDialog(form, QStringLiteral("TFEmailVlastny"), form.windowTitle());
    });
    // An invoice book, opened from the list of books: {book, "True" for the advance invoices}.
    setFormOpener(QStringLiteral("TFKnihaFaktur"), [](QWidget* owner, const QStringList& args) {
        TFKnihaFaktur form(owner);
        form.setFakturDobropPrijVystav(args.value(0).toInt(), args.value(1) == QLatin1String("True"));
        form.execModal(owner);
    });
    // The invoice picker (journal/VyberFaktury.h), the properties of an
    // invoice and the invoices open into the next year.
    registrovatOperaciu(TFVybratZKnihaFaktur::kFormular, &TFVybratZKnihaFaktur::otvorit);
    registrovatOperaciu(TFKnihaFaktur::kFakturaVlastnost, &TFFakturaVlastnost::otvorit);
    registrovatOperaciu(TFKnihaFaktur::kBuducorocneFaktury, &TFBuducorocneFaktury::otvorit);
    // The issued-invoice editor with its line items (books 51, 53 and the advance invoices).
    registrovatOperaciu(TFKnihaFaktur::kVysleFaktury, [](QWidget* owner, const QStringList& args) {
        return TFAddEditVysleFakturyRozpis::otvorit(owner, args);
    });
    registrovatOperaciu(QStringLiteral("TFAutoFaktPreSorvik"), &TFAutoFaktPreSorvik::otvorit);
    registrovatOperaciu(TFKnihaFaktur::kHromadnaTlacRozsah, &TFTlacoveZostavyHromadnaTlac::otvorit);
    registrovatOperaciu(TFKnihaFaktur::kHromadnaTlac, &TFHromadnaTlac::otvorit);
    // A cash desk, opened from the list of books: {number, name, mark}.
    setFormOpener(QStringLiteral("TFPokladna"), [](QWidget* owner, const QStringList& args) {
        TFPokladna form(owner);
        form.setDennikCislo(args.value(0), args.value(1), args.value(2));
        form.execModal(owner);
    });
    // User administration: {ID, name, password hash, rights} of the signed-in user.
    setFormOpener(QStringLiteral("TFZoznamUsers"), &TFZoznamUsers::otvorit);
    // Several ticked journal entries edited at once: {ID list}.
    registrovatOperaciu(QStringLiteral("TFMultiEditUctKniha"), &TFMultiEditUctKniha::otvorit);
    // The year-progress check, from the basic settings.
    setFormOpener(QStringLiteral("TFKontrolaPriebehuRoka"), [](QWidget* owner, const QStringList&) {
        TFKontrolaPriebehuRoka::otvorit(owner);
    });
}

// ---- Window parts -----------------------------------------------------------

QAction* TForm1::pridatPolozku(QMenu* menu, const char* name, const QString& caption, std::function<void()> akcia,
                               const QStringList& potrebuje, Pristup pristup)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    polozky_.insert(a, Polozka{std::move(akcia), potrebuje, pristup});
    connect(a, &QAction::triggered, this, [this, a] {
        const Polozka p = polozky_.value(a);
        // The menu states disable the item; a trigger that comes anyway
        // (a shortcut, a caller) is refused here as well.
        if (p.akcia && jeDostupne(potreba(p)) && mozeSpustit(p.pristup))
            spustit(p.akcia);
    });
    return a;
}

bool TForm1::jePrihlaseny() const
{
    return !CGlobalVar::instance().getprogUserName().isEmpty();
}

bool TForm1::mozeSpustit(Pristup pristup) const
{
    switch (pristup) {
    case Pristup::Volny:
        return true;
    case Pristup::Prihlaseny:
        return jePrihlaseny();
    case Pristup::Udaje:
        return jePrihlaseny() && databazyPripojene_;
    }
    return false;
}

void TForm1::spustit(const std::function<void()>& akcia)
{
    try {
        akcia();
    } catch (const std::exception& e) {
        // What the application shows of a failure nobody caught.
        showUncaught(this, e);
    }
}

void TForm1::createMenus()
{
    auto menu = [this](QMenu* parent, const char* name, const QString& caption) {
        auto* m = new QMenu(caption, this);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        if (parent)
            parent->addMenu(m);
        else
            menuBar()->addMenu(m);
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const QString& caption, std::function<void()> akcia,
                       const QStringList& potrebuje = {}, Pristup pristup = Pristup::Udaje) {
        return pridatPolozku(m, name, caption, std::move(akcia), potrebuje, pristup);
    };
    // Items that stand in the menu without an action: choosing one does
    // nothing.
    auto bezAkcie = [this](QMenu* m, const char* name, const QString& caption) {
        return pridatPolozku(m, name, caption, {});
    };
    auto strana = [this](QMenu* m, const char* name, const QString& caption, int cislo) {
        return pridatPolozku(m, name, caption, [this, cislo] { otvoritStranu(cislo); },
                             {QStringLiteral("strana:%1").arg(cislo)});
    };
    auto tlac = [this](QMenu* m, const char* name, const QString& caption, const char* kind) {
        const QString k = QString::fromLatin1(kind);
        return pridatPolozku(m, name, caption, [this, k] { tlacitZostavu(k); }, potrebujeTlac(k));
    };
    auto formular = [this](QMenu* m, const char* name, const QString& caption, const char* trieda) {
        const QString t = QString::fromLatin1(trieda);
        return pridatPolozku(m, name, caption, [this, t] { otvoritFormular(t); }, {t});
    };

    Sluzby1 = menu(nullptr, "Sluzby1", QStringLiteral("Služby"));
    Verzia1 = item(Sluzby1, "Verzia1", QStringLiteral("Verzia"), [this] { Verzia1Click(); }, {}, Pristup::Volny);
    Napoveda1 =
        item(Sluzby1, "Napoveda1", QStringLiteral("Nápoveda"), [this] { Napoveda1Click(); }, {}, Pristup::Volny);
    Kontrolaaktualizacii1 = item(Sluzby1, "Kontrolaaktualizacii1", QStringLiteral("Kontrola aktualizácií"),
                                 [this] { Kontrolaaktualizacii1Click(); }, {}, Pristup::Volny);
    Sluzby1->addSeparator();
    Zalohovanieudajov1 = item(Sluzby1, "Zalohovanieudajov1", QStringLiteral("Zálohovanie údajov"),
                              [this] { Zalohovanieudajov1Click(); }, {QStringLiteral("archivacia")});
    // A restore is the way out of a refused database, so it needs a user only.
    Obnovaudajov1 = item(Sluzby1, "Obnovaudajov1", QStringLiteral("Obnova údajov"), [this] { Obnovaudajov1Click(); },
                         {QStringLiteral("obnovaUdajov")}, Pristup::Prihlaseny);
    Sluzby1->addSeparator();
    Stavpracovania1 = item(Sluzby1, "Stavpracovania1", QStringLiteral("Stav pracovania"),
                           [this] { Stavpracovania1Click(); }, {}, Pristup::Volny);
    Stavpracovania1->setCheckable(true);
    Stavpracovania1->setChecked(true);
    Vyberorganizacie1 = item(Sluzby1, "Vyberorganizacie1", QStringLiteral("Výber organizácie"),
                             [this] { zmenitOrganizaciu(); }, {}, Pristup::Prihlaseny);
    Sluzby1->addSeparator();
    Spravapuzivatelov1 = item(Sluzby1, "Spravapuzivatelov1", QStringLiteral("Správa používateľov"),
                              [this] { Spravapuzivatelov1Click(); }, {QStringLiteral("TFZoznamUsers")},
                              Pristup::Prihlaseny);
    Prihlasitsa1 = item(Sluzby1, "Prihlasitsa1", QStringLiteral("Prihlásiť sa"), [this] { prihlasitSa(); }, {},
                        Pristup::Volny);

    Operacie1 = menu(nullptr, "Operacie1", QStringLiteral("Operácie"));
    Uctovnictvo1 = menu(Operacie1, "Uctovnictvo1", QStringLiteral("Účtovníctvo"));
    UctovnaOsnova1 = menu(Uctovnictvo1, "UctovnaOsnova1", QStringLiteral("Účtovná osnova"));
    PolozkyUctovejOsnove1 = strana(UctovnaOsnova1, "PolozkyUctovejOsnove1", QStringLiteral("Položky účtovej osnove"), 0);
    StavyNaUctoch1 = strana(UctovnaOsnova1, "StavyNaUctoch1", QStringLiteral("Stavy na účtoch"), 7);
    KontaPohybyNaUctoch1 = strana(UctovnaOsnova1, "KontaPohybyNaUctoch1", QStringLiteral("Kontá - pohyby na účtoch"), 8);
    UctovneDenniky1 = menu(Uctovnictvo1, "UctovneDenniky1", QStringLiteral("Účtovné denníky"));
    UctovnyDennik1 = strana(UctovneDenniky1, "UctovnyDennik1", QStringLiteral("Účtovný denník"), 1);
    KnihaFaktur1 = strana(UctovneDenniky1, "KnihaFaktur1", QStringLiteral("Kniha faktúr"), 3);
    Pokladna1 = strana(UctovneDenniky1, "Pokladna1", QStringLiteral("Pokladňa"), 5);
    AutoVytFaV1 = item(UctovneDenniky1, "AutoVytFaV1", QStringLiteral("AutoVytFaV"), [this] { AutoVytFaV1Click(); },
                       {QStringLiteral("archivacia"), QStringLiteral("TFAutoFaktPreSorvik")});
    Upomienky1 = formular(Uctovnictvo1, "Upomienky1", QStringLiteral("Upomienky"), "TFUpomienky");
    DodacieListy1 = formular(Uctovnictvo1, "DodacieListy1", QStringLiteral("Dodacie listy"), "TFDodacieList");
    Uzvierka1 = item(Operacie1, "Uzvierka1", QStringLiteral("Uzávierka"), [this] { Uzvierka1Click(); },
                     {QStringLiteral("uzavierka")});
    UdrzbaDb1 = bezAkcie(Operacie1, "UdrzbaDb1", QStringLiteral("Údržba db"));
    SendEmail1 = formular(Operacie1, "SendEmail1", QStringLiteral("SendEmail"), "TFEmailVlastny");

    Parametre1 = menu(nullptr, "Parametre1", QStringLiteral("Parametre"));
    ZakladneNastavenia1 = item(Parametre1, "ZakladneNastavenia1", QStringLiteral("Základné nastavenia"),
                               [this] { otvoritZakladneNastavenia(); });
    Ciselniky1 = menu(Parametre1, "Ciselniky1", QStringLiteral("Číselniky"));
    ObchodniPartneri1 = strana(Ciselniky1, "ObchodniPartneri1", QStringLiteral("Obchodní partneri"), 4);
    ProgramovaStruktura1 = bezAkcie(Ciselniky1, "ProgramovaStruktura1", QStringLiteral("Programová štruktúra"));
    DruhoveClenenieRozpoctu1 =
        bezAkcie(Ciselniky1, "DruhoveClenenieRozpoctu1", QStringLiteral("Druhové členenie rozpočtu"));
    ZdrojFinancovaniaRozpoctu1 =
        bezAkcie(Ciselniky1, "ZdrojFinancovaniaRozpoctu1", QStringLiteral("Zdroj financovania rozpočtu"));
    OrganizacneClenenieRozpoctu1 =
        bezAkcie(Ciselniky1, "OrganizacneClenenieRozpoctu1", QStringLiteral("Organizačné členenie rozpočtu"));
    FunkcneClenenieRozpoctu1 =
        bezAkcie(Ciselniky1, "FunkcneClenenieRozpoctu1", QStringLiteral("Funkčné členenie rozpočtu"));
    EkonomickeClenenieRozpoctu1 =
        bezAkcie(Ciselniky1, "EkonomickeClenenieRozpoctu1", QStringLiteral("Ekonomické členenie rozpočtu"));
    SadzbaDPH1 = strana(Ciselniky1, "SadzbaDPH1", QStringLiteral("SadzbaDPH"), 12);
    Predkontacia1 = strana(Ciselniky1, "Predkontacia1", QStringLiteral("Predkontácia"), 13);
    HospodarskeStredisko1 = strana(Ciselniky1, "HospodarskeStredisko1", QStringLiteral("Hospodárske stredisko"), 14);
    UctovaOsnovaPrePodnik1 = formular(Ciselniky1, "UctovaOsnovaPrePodnik1", QStringLiteral("Účtová osnova pre podnik."),
                                      "TFCiselnikUctOsnPod");
    Druh1 = formular(Ciselniky1, "Druh1", QStringLiteral("Druh"), "TFCiselnikDruh");

    Tlac1 = menu(nullptr, "Tlac1", QStringLiteral("Tlač"));
    PrijateFaktury1 = tlac(Tlac1, "PrijateFaktury1", QStringLiteral("Prijaté faktúry za obdobie"), "PrijateFaktZaObdobie");
    VystaveneFaktury1 =
        tlac(Tlac1, "VystaveneFaktury1", QStringLiteral("Vystavené faktúry za obdobie"), "VystaveneFaktZaObdobie");
    ZalohoveFaktury1 =
        tlac(Tlac1, "ZalohoveFaktury1", QStringLiteral("Zálohové faktúry za obdobie"), "ZalohoveFaktZaObdobie");
    HlavnaKnihaPolozkova1 =
        tlac(Tlac1, "HlavnaKnihaPolozkova1", QStringLiteral("Hlavná kniha - položková"), "ObratovaProtiuctovaPredvaha");
    ObratovaPredvaha1 = tlac(Tlac1, "ObratovaPredvaha1", QStringLiteral("Obratová predvaha"), "ObratovaPredvaha");
    TlacKnihaFaktur1 = menu(Tlac1, "TlacKnihaFaktur1", QStringLiteral("Kniha faktúr"));
    Pohladavky1 = tlac(TlacKnihaFaktur1, "Pohladavky1", QStringLiteral("Pohľadávky"), "SaldoKontoOdberatelia");
    Zavazky1 = tlac(TlacKnihaFaktur1, "Zavazky1", QStringLiteral("Záväzky"), "SaldoKontoDodavatelia");
    VykazZiskovAStrat1 = item(Tlac1, "VykazZiskovAStrat1", QStringLiteral("Výkaz ziskov a strát"),
                              [this] { openVykazZiskovAStrat(); }, formyVykazuZiskovAStrat());
    Suvaha1 = item(Tlac1, "Suvaha1", QStringLiteral("Súvaha"), [this] { openSuvaha(); }, formySuvahy());
    DPHNaVstupeVystupe1 =
        tlac(Tlac1, "DPHNaVstupeVystupe1", QStringLiteral("DPH na vstupe/výstupe"), "PrehladDPHDPHnaVstupeVystupe");
    DanovePriznanie1 = item(Tlac1, "DanovePriznanie1", QStringLiteral("Daňové priznanie"),
                            [this] { openDanovePriznanie(); }, formyDanovehoPriznania());
    KontrolaVyrovnanostiRozpoctu1 = tlac(Tlac1, "KontrolaVyrovnanostiRozpoctu1",
                                         QStringLiteral("Kontrola vyrovnanosti strán rozpočtu"), "KontVyrovRozpoctu");
    KontrolnyVykazDPH1 = item(Tlac1, "KontrolnyVykazDPH1", QStringLiteral("Kontrolný výkaz DPH"),
                              [this] { openKontrolnyVykazDPH(); }, formyKontrolnehoVykazuDPH());
    PodlaDokladov1 = tlac(Tlac1, "PodlaDokladov1", QStringLiteral("Podľa dokladov"), "TlacPodlaDokladov");
    ZoznamUhrad3111 = tlac(Tlac1, "ZoznamUhrad3111", QStringLiteral("ZoznamÚhrad311"), "TlacZoznamUhrad311");
    ZoznamZauct3111 = tlac(Tlac1, "ZoznamZauct3111", QStringLiteral("ZoznamZaúčt311"), "TlacZoznamZauct311");
    ZoznamUhrad3211 = tlac(Tlac1, "ZoznamUhrad3211", QStringLiteral("ZoznamÚhrad321"), "TlacZoznamUhrad321");
    ZoznamZauct3211 = tlac(Tlac1, "ZoznamZauct3211", QStringLiteral("ZoznamZaúčt321"), "TlacZoznamZauct321");
    Poznamky1 = item(Tlac1, "Poznamky1", QStringLiteral("Poznámky"), [this] { openPoznamky(); },
                     {QStringLiteral("TFPoznamky2")});

    Koniec1 = new QAction(QStringLiteral("Koniec"), this);
    Koniec1->setObjectName(QStringLiteral("Koniec1"));
    menuBar()->addAction(Koniec1);
    connect(Koniec1, &QAction::triggered, this, [this] { close(); });

    // The drop-down rules run each time their menu opens.
    connect(Operacie1, &QMenu::aboutToShow, this, &TForm1::Operacie1Click);
    connect(Ciselniky1, &QMenu::aboutToShow, this, &TForm1::Ciselniky1Click);
    connect(Tlac1, &QMenu::aboutToShow, this, &TForm1::Tlac1Click);
}

void TForm1::createPanels()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Panel_Main"));
    // Takes the focus when no page is open, so that Esc there ends the program.
    client->setFocusPolicy(Qt::ClickFocus);
    Panel_Main = client;
    setCentralWidget(client);

    auto frame = [client](const char* name) {
        auto* f = new QFrame(client);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };

    Panel_TV = frame("Panel_TV");
    CategoryButtons1 = new TCategoryButtons(Panel_TV);
    CategoryButtons1->setObjectName(QStringLiteral("CategoryButtons1"));

    Panel_ApplicationInform = frame("Panel_ApplicationInform");
    ListBox_ApplicationInform = new QListWidget(Panel_ApplicationInform);
    ListBox_ApplicationInform->setObjectName(QStringLiteral("ListBox_ApplicationInform"));
    ListBox_ApplicationInform->setItemDelegate(new VersionRowDelegate(ListBox_ApplicationInform));
    ListBox_ApplicationInform->setFont(QFont(QStringLiteral("Arial")));
    ListBox_ApplicationInform->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox_ApplicationInform->setEnabled(false);

    Panel_PageControl = frame("Panel_PageControl");
    PageControl_Data = new QStackedWidget(Panel_PageControl);
    PageControl_Data->setObjectName(QStringLiteral("PageControl_Data"));

    Panel_StavPracovania = frame("Panel_StavPracovania");
    Panel_StavPracovania->setFrameShape(QFrame::StyledPanel);
    Panel_InStavPracovania = new QFrame(Panel_StavPracovania);
    Panel_InStavPracovania->setObjectName(QStringLiteral("Panel_InStavPracovania"));
    Label_StavSpracovania = new QLabel(QStringLiteral("   Stav spracovania"), Panel_InStavPracovania);
    Label_StavSpracovania->setObjectName(QStringLiteral("Label_StavSpracovania"));
    QFont bold = Label_StavSpracovania->font();
    bold.setBold(true);
    Label_StavSpracovania->setFont(bold);
    Image1 = new QLabel(Panel_InStavPracovania);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16));
    Image1->setFixedSize(16, 16);

    GroupBox_UctObdobie = new QGroupBox(QStringLiteral("Účtovné obdobie:"), Panel_InStavPracovania);
    GroupBox_UctObdobie->setObjectName(QStringLiteral("GroupBox_UctObdobie"));
    auto* period = new QGridLayout(GroupBox_UctObdobie);
    Edit_Rok = new QLineEdit(GroupBox_UctObdobie);
    Edit_Rok->setObjectName(QStringLiteral("Edit_Rok"));
    Edit_Rok->setReadOnly(true);
    Edit_Mesiac = new QLineEdit(GroupBox_UctObdobie);
    Edit_Mesiac->setObjectName(QStringLiteral("Edit_Mesiac"));
    Edit_Mesiac->setReadOnly(true);
    period->addWidget(new QLabel(QStringLiteral("Rok:"), GroupBox_UctObdobie), 0, 0);
    period->addWidget(Edit_Rok, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("Mesiac:"), GroupBox_UctObdobie), 1, 0);
    period->addWidget(Edit_Mesiac, 1, 1);
    Label_UctovMena = new QLabel(QStringLiteral("Účtovná mena: EUR"), Panel_InStavPracovania);
    Label_UctovMena->setObjectName(QStringLiteral("Label_UctovMena"));

    Panel_Statusbar = frame("Panel_Statusbar");
    Panel_Statusbar->setAutoFillBackground(true);
    Panel_Statusbar->setBackgroundRole(QPalette::Window);
    auto* bar = new QHBoxLayout(Panel_Statusbar);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(16);
    auto label = [this, bar](QLabel*& field, const char* name, const QString& text) {
        field = new QLabel(text, Panel_Statusbar);
        field->setObjectName(QString::fromLatin1(name));
        bar->addWidget(field);
    };
    label(Label_Panel_Time, "Label_Panel_Time", QStringLiteral("Čas: "));
    label(Label_Panel_ApplicationPath, "Label_Panel_ApplicationPath", QStringLiteral("Spustený: "));
    label(Label_CurrAppMemorySize, "Label_CurrAppMemorySize", QString());
    label(Label_Panel_DatabasePath, "Label_Panel_DatabasePath", QStringLiteral("Databáza:"));
    label(Label_PripojenTyp, "Label_PripojenTyp", QStringLiteral("Pripojen typ: "));
    bar->addStretch(1);
}

void TForm1::setFormComponents()
{
    try {
        const QWidget* client = centralWidget();
        const int w = client->width();
        const int h = client->height();
        const int tv = tvWidth_;
        const int pageHeight = qMax(0, h - kStatusBarHeight);
        const int infoTop = qMax(0, pageHeight - 60);

        Panel_ApplicationInform->setGeometry(0, infoTop, tv, 60);
        ListBox_ApplicationInform->setGeometry(0, 0, tv, 60);
        prisposobitPismoVerzie(ListBox_ApplicationInform);
        Panel_TV->setGeometry(0, 0, tv, infoTop);
        CategoryButtons1->setGeometry(0, 0, qMax(0, tv - 5), infoTop);

        const bool status = Stavpracovania1->isChecked();
        const int pageWidth = status ? w * 4 / 5 - tv : w - tv - 20;
        Panel_PageControl->setGeometry(tv + 1, 0, qMax(0, pageWidth), pageHeight);
        PageControl_Data->setGeometry(0, 0, qMax(0, pageWidth), pageHeight);

        if (status) {
            const int sw = qMax(0, w / 5 - 20);
            Panel_StavPracovania->setGeometry(tv + pageWidth + 1, 0, sw, pageHeight);
            Panel_InStavPracovania->setGeometry(5, 0, qMax(0, sw - 5), pageHeight);
            const int inner = qMax(0, sw - 15);
            Label_StavSpracovania->setGeometry(1, 5, inner, 20);
            Image1->move(qMax(1, 1 + inner - Image1->width()), 6);
            const int groupHeight = GroupBox_UctObdobie->sizeHint().height();
            GroupBox_UctObdobie->setGeometry(1, 30, inner, groupHeight);
            Label_UctovMena->setGeometry(1, 30 + groupHeight + 5, inner, 20);
        }
        Panel_Statusbar->setGeometry(0, pageHeight, w, kStatusBarHeight);
        nastavitVelkostZoznamu(vlozeny_, PageControl_Data->height(), PageControl_Data->width());
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.setFormComponents"));
    }
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    setFormComponents();
}

// ---- Activation and start-up ------------------------------------------------

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    setFormComponents();
    // The start-up runs once, after the first show: Qt activates the window
    // again after every dialog, so its activation cannot be the trigger.
    if (prveZobrazenie_) {
        prveZobrazenie_ = false;
        QTimer::singleShot(0, this, &TForm1::FormActivate);
    }
}

void TForm1::FormActivate()
{
    try {
        priSpusteniProgramu();
    } catch (const std::exception& e) {
        // What the application shows of a failure nobody caught.
        showUncaught(this, e);
    }
}

void TForm1::priSpusteniProgramu()
{
    CGlobalVar& gv = CGlobalVar::instance();
    databazyPripojene_ = false;

    nastavitAktivnuStranu(-1);

    bool prihlaseny = false;
    try {
        prihlaseny = TFSignIn::runSignIn(this);
    } catch (const std::exception&) {
        // A users database that cannot be read signs nobody in.
        zostatOdhlaseny();
        throw;
    }
    if (!prihlaseny || gv.getprogUserName().isEmpty()) {
        zostatOdhlaseny();
        return;
    }
    setMenuState(MenuState::SignedIn);
    KeyPreview = true;

    nastavitTitulok();

    bool pripojene = false;
    try {
        // The login of the two databases; SQLite has none, the values are passed on.
        gv.setDBUserName(QStringLiteral("AdsSys"));
        gv.setDBPasw(QString());
        gv.setMasterDBUserName(QStringLiteral("AdsSys"));
        gv.setMasterDBPasw(QString());

        // The organisation this OS user opened last; one who has opened none
        // yet starts with the one the installation opened last. The IČO is
        // the name of the folder above Master/Master.add.
        QString connectPath = precitatConnectPath(dbConnPouzivatela(), false);
        if (connectPath.trimmed().isEmpty())
            connectPath = precitatConnectPath(iniFileToRead(kDBConn), true);
        gv.setTxtIco(CService::getAfterPathDelimeter(3, connectPath).left(8));

        TOrganizacia organizacia;
        const bool found = TFVyberOrganizacie::najstOrganizaciu(gv.getTxtIco(), &organizacia);
        if (found)
            gv.setTxtOrganizacia(organizacia.nazov);

        // The category column and the pages are resized with the mouse on
        // their right edge.
        Panel_TV->installEventFilter(this);
        Panel_PageControl->installEventFilter(this);
        Panel_TV->setCursor(Qt::SizeHorCursor);
        CategoryButtons1->setCursor(Qt::ArrowCursor);
        Panel_PageControl->setCursor(Qt::SizeHorCursor);
        PageControl_Data->setCursor(Qt::ArrowCursor);

        setDateFormats(CService::getDateFormat(), QStringLiteral("."));

        const QDate today = gv.today();
        gv.setsystemdatum(today);
        ini::IniFile(settingsFile())
            .writeString(QStringLiteral("DTPSystemDatum"), QStringLiteral("Value"),
                         today.toString(QStringLiteral("dd.MM.yyyy")));

        gv.settabSheetOpened(-1);
        // An organisation that is no longer there is not made again
        // unasked: without a choice the program has no organisation.
        if (!found && !vybratOrganizacie())
            gv.setTxtIco(QString());
        if (!gv.getTxtIco().isEmpty()) {
            if (!pripojenieMasterDatabazeUctDatabaze())
                return;
            setMenuState(MenuState::Connected);
            pripojene = true;
        } else {
            setMenuState(MenuState::NoOrganisation);
        }
    } catch (const std::exception& e) {
        // "Signed in" enables the books' menus; a failure before the
        // connect was accepted must not leave them so.
        odmietnutPripojenie();
        rethrowWrapped(e, QStringLiteral("TForm1.priSpusteniProgramu"));
    }

    EnabledDiasabledStavPraacovania(0);
    nacitatVerziu();
    if (pripojene)
        nastavitDatumyDokladov();
}

void TForm1::nastavitDatumyDokladov()
{
    nastavitPredvoleneDatumy();
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setLastPklDoklad(0);
    gv.setUcelPokl(QString());
}

void TForm1::nastavitPredvoleneDatumy()
{
    CGlobalVar& gv = CGlobalVar::instance();
    const QDate date = CService::dnesVOtvorenomMesiaci();
    gv.setLastPrFaktDt(date);
    gv.setLastVysFaktDt(date);
    gv.setLastPklDt(date);
    datumyPreObdobie_ = gv.getUctovanyRok() + QLatin1Char('/') + QString::number(gv.getUctovanyMesiacID());
}

void TForm1::setDateFormats(const QString& dateFormat, const QString& separator)
{
    Q_UNUSED(dateFormat);
    Q_UNUSED(separator);
    CGlobalVar::instance().setGloSysForDatTim(QLocale::system().dateFormat(QLocale::ShortFormat));
    // Dates are written with "dd.MM.yyyy" (CService::getDateFormat) by the
    // code that writes them; what the locale decides is the decimal
    // separator, and the C locale's is '.'. It changes only here, never
    // with the system's settings.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(c);
}

// ---- Organisation -----------------------------------------------------------

QString TForm1::osPouzivatel()
{
    return osPouzivatelTestu().isEmpty() ? platform::osUserName() : osPouzivatelTestu();
}

void TForm1::setOsPouzivatel(const QString& name)
{
    osPouzivatelTestu() = name;
}

namespace {

// The name in INI/ of the file that remembers the user's organisation.
QString dbConnNazov()
{
    const QString user = TForm1::osPouzivatel();
    const QString name = QStringLiteral("DBConn.") + user + QStringLiteral(".ini");
    // A name that would reach another folder, or none, keeps the shared file.
    if (!platform::isBareFileName(user) || !platform::isBareFileName(name))
        return kDBConn;
    return name;
}

} // namespace

QString TForm1::dbConnPouzivatela()
{
    return iniFileToRead(dbConnNazov());
}

QString TForm1::precitatConnectPath(const QString& subor, bool povedat)
{
    // A link or a second name of another file where the rule follows none
    // (a folder others may write) is not read: what it leads to is no
    // remembered choice of the program's. The start goes on without it, and
    // the next choice replaces it with the program's own file.
    // A folder, a FIFO or any other kind of file there is no remembered
    // choice either (a FIFO would keep the read waiting).
    const int chyba = platform::unsafeToWrite(subor);
    if (chyba == ELOOP || chyba == EMLINK || chyba == EISDIR || chyba == EINVAL) {
        const QString meno = QDir::toNativeSeparators(chyba == ELOOP || chyba == EMLINK ? platform::refusedPath(subor)
                                                                                          : subor);
        QString co;
        switch (chyba) {
        case ELOOP:
            co = QStringLiteral("Súbor %1, ktorý pamätá naposledy otvorenú organizáciu, je odkaz na iné miesto. V "
                                "priečinku, do ktorého môžu zapisovať aj iní používatelia, program cez odkaz nečíta,");
            break;
        case EMLINK:
            co = QStringLiteral("Súbor %1, ktorý pamätá naposledy otvorenú organizáciu, má viac mien (pevné "
                                "odkazy). V priečinku, do ktorého môžu zapisovať aj iní používatelia, program taký "
                                "súbor nečíta,");
            break;
        case EISDIR:
            co = QStringLiteral("Na mieste súboru %1, ktorý pamätá naposledy otvorenú organizáciu, je priečinok,");
            break;
        default:
            co = QStringLiteral("Na mieste súboru %1, ktorý pamätá naposledy otvorenú organizáciu, nie je obyčajný "
                                "súbor,");
            break;
        }
        if (povedat)
            showErrorBox(co.arg(meno)
                             + QStringLiteral(" a preto program neotvoril organizáciu, ktorú ste otvorili naposledy: "
                                              "vyberte ju, program potom na mieste súboru zapíše vlastný."),
                         platform::cannotWriteCode(chyba), this);
        return QString();
    }
    return ini::IniFile(subor).readString(QStringLiteral("ConnectPath"), QStringLiteral("Value"));
}

void TForm1::nastavitTitulok()
{
    CGlobalVar& gv = CGlobalVar::instance();
    QString titulok = QStringLiteral("Pavena - Verzia: ") + CService::GetAppVersion();
    const QString ico = gv.getTxtIco();
    titulokSOrganizaciou_ = databazyPripojene_ && !ico.isEmpty();
    if (titulokSOrganizaciou_) {
        const QString nazov = nazovOrganizacie_.isEmpty() ? gv.getTxtOrganizacia().trimmed() : nazovOrganizacie_;
        titulok += QStringLiteral(" - ");
        if (!nazov.isEmpty() && nazov != ico)
            titulok += nazov + QStringLiteral(" (IČO: ") + ico + QLatin1Char(')');
        else
            titulok += QStringLiteral("IČO: ") + ico;
    }
    gv.setFormCaption(titulok);
    setWindowTitle(gv.getFrmCaption());
}

bool TForm1::vybratOrganizacie()
{
    try {
        QString ico;
        QString nazov;
        TFVyberOrganizacie::chooseOrganisation(this, ico, nazov);
        if (ico.isEmpty() || nazov.isEmpty())
            return false;
        CGlobalVar::instance().setTxtIco(ico);
        CGlobalVar::instance().setTxtOrganizacia(nazov);
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.vybratOrganizacie"));
    }
}

void TForm1::zmenitOrganizaciu()
{
    // The organisation's books are opened for a signed-in user only.
    if (!jePrihlaseny())
        return;
    try {
        if (!closeDMComponents())
            return;
        if (vybratOrganizacie()) {
            if (pripojenieMasterDatabazeUctDatabaze()) {
                setMenuState(MenuState::Connected);
                // A refused organisation has no data for a list.
                obnovitPoslednuZalozku();
            }
        } else {
            // The previous organisation's databases stay open, out of reach.
            databazyPripojene_ = false;
            setMenuState(MenuState::NoOrganisation);
        }
    } catch (const std::exception& e) {
        showUncaught(this, e);
    }
}

void TForm1::prihlasitSa()
{
    if (!closeDMComponents())
        return;
    // Nothing of the databases stays reachable while the sign-in runs again.
    odmietnutPripojenie();
    FormActivate();
}

// ---- Menu states ------------------------------------------------------------

void TForm1::setMenuState(MenuState state)
{
    // One column of the state table per situation: '1' enables, '0'
    // disables, '-' leaves the item as it is.
    struct Row {
        QObject* item;
        const char* cells; // not signed in, signed in, no organisation, connected,
                           // connection refused, parameters incomplete, complete
    };
    const Row rows[] = {
        {CategoryButtons1, "0101001"},
        {Sluzby1->menuAction(), "1111111"},
        {Verzia1, "0-111--"},
        {Napoveda1, "0-111--"},
        {Kontrolaaktualizacii1, "0-111--"},
        {Zalohovanieudajov1, "0101001"},
        {Obnovaudajov1, "0101101"},
        {Stavpracovania1, "0101111"},
        {Vyberorganizacie1, "0111111"},
        {Spravapuzivatelov1, "0101001"},
        {Prihlasitsa1, "-----01"},
        {Operacie1->menuAction(), "0101001"},
        {Parametre1->menuAction(), "01010--"},
        {Ciselniky1->menuAction(), "0101001"},
        {Tlac1->menuAction(), "0101001"},
    };
    const int column = static_cast<int>(state);
    for (const Row& r : rows) {
        const char c = r.cells[column];
        if (c == '-')
            continue;
        if (auto* w = qobject_cast<QWidget*>(r.item))
            w->setEnabled(c == '1');
        else if (auto* a = qobject_cast<QAction*>(r.item))
            nastavitPovolenie(a, c == '1');
    }
    if (state == MenuState::NotSignedIn || state == MenuState::NoOrganisation
        || state == MenuState::ConnectionRefused) {
        databazyPripojene_ = false;
        // An organisation out of reach is no longer named.
        if (titulokSOrganizaciou_)
            nastavitTitulok();
    }
}

void TForm1::Timer_ZakladNastavenTimer()
{
    Timer_ZakladNastaven->stop();
    // A refused year database, a cancelled organisation change or a missing
    // sign-in keep the menus they set: only connected databases are opened
    // up by complete parameters.
    if (!databazyPripojene_)
        return;
    if (zakladneParametreFilled) {
        setMenuState(MenuState::ParametersComplete);
        return;
    }
    setMenuState(MenuState::ParametersIncomplete);
    Timer_ZakladNastaven->start();
}

// ---- Status panel, status bar, version list ---------------------------------

void TForm1::EnabledDiasabledStavPraacovania(int mode)
{
    try {
        ini::IniFile settings(settingsFile());
        if (mode == 0)
            Stavpracovania1->setChecked(settings.readString(QStringLiteral("PanelStavPrac"), QStringLiteral("Value"),
                                                            QStringLiteral("-1"))
                                        == QStringLiteral("-1"));
        else if (mode == 1)
            settings.writeString(QStringLiteral("PanelStavPrac"), QStringLiteral("Value"),
                                 Stavpracovania1->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
        Panel_StavPracovania->setVisible(Stavpracovania1->isChecked());
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.EnabledDiasabledStavPraacovania"));
    }
}

void TForm1::Stavpracovania1Click()
{
    // The action has already turned its own check mark over.
    try {
        EnabledDiasabledStavPraacovania(1);
        setFormComponents();
    } catch (const std::exception& e) {
        showUncaught(this, e);
    }
}

void TForm1::Timer_TimeUpdateTimer()
{
    Timer_TimeUpdate->stop();
    try {
        aktualizovatCas();
        quint32 size = 0;
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (CService::GetProcessMemorySize(name, size))
            Label_CurrAppMemorySize->setText(QStringLiteral("Memory used: %1 Byte")
                                                 .arg(QLocale::system().toString(qulonglong(size))));
    } catch (const std::exception& e) {
        Timer_TimeUpdate->start();
        showUncaught(this, e);
        return;
    }
    Timer_TimeUpdate->start();
}

void TForm1::aktualizovatCas()
{
    try {
        const QDateTime now = QDateTime::currentDateTime();
        CGlobalVar::instance().setServerTime(now);
        Label_Panel_Time->setText(QStringLiteral("Čas: ") + now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.aktualizovatCas"));
    }
}

void TForm1::nacitatVerziu()
{
    QStringList lines;
    CService::VersionInformation(lines, {2, 3, 5, 7, 8});
    ListBox_ApplicationInform->clear();
    ListBox_ApplicationInform->addItems(lines);
    prisposobitPismoVerzie(ListBox_ApplicationInform);
}

// ---- Connecting the organisation's databases --------------------------------

namespace {

QString catalogueText(int kod)
{
    return CErrorText::instance().getErrorMsg(kod);
}

// Whether a "DELETE FROM … WHERE …" statement would remove a row; another
// statement counts as work to do.
bool maPrazdneRiadky(db::Connection& connection, const db::Statement& st)
{
    static const QString kDelete = QStringLiteral("DELETE FROM ");
    if (!st.sql.startsWith(kDelete, Qt::CaseInsensitive))
        return true;
    db::Query q(connection, QStringLiteral("SELECT 1 FROM ") + st.sql.mid(kDelete.size()) + QStringLiteral(" LIMIT 1"));
    if (st.named.isEmpty())
        q.bindAll(st.positional);
    else
        q.bindAll(st.named);
    return q.next();
}

// The years whose database lies in the current organisation's folder.
QStringList najstDatabazyRokov()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString prefix = gv.getDbPrepozicionFoldername();
    QStringList roky;
    const QDir organizacia = QFileInfo(gv.getDBFolderPath()).absoluteDir();
    for (const QString& folder :
         organizacia.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString rok = folder.mid(prefix.size());
        if (CService::allDigits(rok, 4) && datamodule::databaseFileExists(gv.getYearDBFilePath(rok)))
            roky.append(rok);
    }
    return roky;
}

// Items named by book, one line per book ("book: item, item"), the items of
// a book in the order given; a long list is cut, its length told by spolu.
QStringList riadkyPoKnihach(const QList<QPair<QString, QString>>& polozky, const QString& spolu)
{
    constexpr int kNaKnihu = 20;
    QStringList riadky;
    QString kniha;
    QStringList vypisane;
    int vKnihe = 0;
    const auto uzavriet = [&] {
        if (kniha.isEmpty())
            return;
        if (vKnihe > vypisane.size())
            vypisane << spolu.arg(vKnihe);
        riadky << kniha + QStringLiteral(": ") + vypisane.join(QStringLiteral(", "));
    };
    for (const auto& [k, polozka] : polozky) {
        if (k != kniha) {
            uzavriet();
            kniha = k;
            vypisane.clear();
            vKnihe = 0;
        }
        if (++vKnihe <= kNaKnihu)
            vypisane << polozka;
    }
    uzavriet();
    return riadky;
}

// The numbers held twice in a year's documents, by book; a long list is cut.
QString textZdvojenychCisel(const QString& rok, const QList<yearschema::ZdvojeneCislo>& zdvojene)
{
    QList<QPair<QString, QString>> polozky;
    for (const yearschema::ZdvojeneCislo& z : zdvojene)
        polozky.append({z.kniha, QStringLiteral("%1 (%2×)").arg(z.cislo).arg(z.pocet)});
    return QStringLiteral("V údajoch roka %1 má viac dokladov rovnaké číslo. Program ich neprečísluje; kým sa čísla"
                          " neopravia, súbor roka je pre tieto knihy bez ochrany proti zdvojeniu čísla (pri uložení"
                          " dokladu sa číslo aj tak kontroluje).\n")
               .arg(rok)
        + riadkyPoKnihach(polozky, QStringLiteral("… (spolu %1 čísel)")).join(QLatin1Char('\n'));
}

// The documents of a year given their posting date at its opening, by
// book; a long list is cut.
QString textDanychDatumovZauct(const QString& rok, const QList<yearschema::DanyDatumZauct>& dane)
{
    QList<QPair<QString, QString>> polozky;
    for (const yearschema::DanyDatumZauct& d : dane)
        polozky.append(
            {d.kniha, QStringLiteral("%1 (%2)").arg(d.cislo, d.datum.toString(QStringLiteral("dd.MM.yyyy")))});
    return QStringLiteral("V údajoch roka %1 boli doklady zaúčtované bez dátumu zaúčtovania (v staršej verzii"
                          " programu, napríklad len cez bankový denník), a preto ich priznanie k DPH ani kontrolný výkaz"
                          " nezahŕňali. Program im dal dátum ich prvého zaúčtovania (v zátvorke). Ak ste za obdobie"
                          " tohto dátumu už podali priznanie k DPH alebo kontrolný výkaz, môže byť potrebné podať"
                          " dodatočné priznanie a dodatočný kontrolný výkaz.\n")
               .arg(rok)
        + riadkyPoKnihach(polozky, QStringLiteral("… (spolu %1 dokladov)")).join(QLatin1Char('\n'));
}

// The first row's first column as text; the empty text without a row.
QString firstValue(db::Connection& connection, const QString& sql, bool* hasRow = nullptr)
{
    db::Query q(connection, sql);
    const bool row = q.next();
    if (hasRow)
        *hasRow = row;
    return row ? q.asString(0) : QString();
}

} // namespace

bool TForm1::pripojenieMasterDatabazeUctDatabaze()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        databazyPripojene_ = false;
        // The year database of the organisation before must not stay
        // reachable under the new IČO, whatever happens below.
        DM_AdsConn().adsDisconnect();
        if (!zabratOrganizaciu()) {
            odmietnutPripojenie();
            return false;
        }
        if (!pripojenieMasterDatabazy()) {
            if (!odmietnutaNovaDatabaza_)
                showErrorBox(catalogueText(71) + QStringLiteral("!!"), QStringLiteral("071"), this);
            odmietnutPripojenie();
            return false;
        }
        if (!pripojenieUctovnejDatabazy()) {
            odmietnutPripojenie();
            return false;
        }
        if (!DM_AdsConn().setConnectToDefDBWithReindex(gv.getDBPath(), stADS_LOCAL, gv.getDBUserName(),
                                                       gv.getDBPasw())) {
            odmietnutPripojenie();
            return false;
        }
        if (!equalsIcoInDB()) {
            showErrorBox(catalogueText(48) + QStringLiteral("!!"), QStringLiteral("048"), this);
            odmietnutPripojenie();
            return false;
        }
        // A year file that lacks the indexes this program searches by gets
        // them; while another process writes, a later connect makes them. A
        // number held twice keeps its book without the unique index; it is
        // told once per opening and never renumbered.
        QList<yearschema::ZdvojeneCislo> zdvojene;
        try {
            yearschema::doplnitIndexy(DM_AdsConn().getAdsConnection(), &zdvojene);
        } catch (const db::Error& e) {
            if (!e.isBusy())
                throw;
        }
        // And its reminders' invoice rows name the invoice itself.
        try {
            yearschema::doplnitFaktUpomienok(DM_AdsConn().getAdsConnection());
        } catch (const db::Error& e) {
            if (!e.isBusy())
                throw;
        }
        // And its journal tells which offset a set-off posts.
        try {
            yearschema::doplnitZapoctyDennika(DM_AdsConn().getAdsConnection());
        } catch (const db::Error& e) {
            if (!e.isBusy())
                throw;
        }
        // And its balance views count what posts a document as the books
        // do, its paid amounts what pays it.
        try {
            yearschema::obnovitPohlady(DM_AdsConn().getAdsConnection());
            yearschema::obnovitUhrady(DM_AdsConn().getAdsConnection());
        } catch (const db::Error& e) {
            if (!e.isBusy())
                throw;
        }
        // And a document its postings post has its posting date, which the
        // VAT return reads; the documents given one are told once.
        QList<yearschema::DanyDatumZauct> daneDatumy;
        try {
            yearschema::doplnitDatumyZauct(DM_AdsConn().getAdsConnection(), &daneDatumy);
        } catch (const db::Error& e) {
            if (!e.isBusy())
                throw;
        }

        Label_Panel_DatabasePath->setText(gv.getDBPath());
        Label_Panel_ApplicationPath->setText(QStringLiteral("Spustený: ") + QCoreApplication::applicationFilePath());
        Label_PripojenTyp->setText(QStringLiteral("Pripojen typ: Local"));

        nacitatUdaje();
        nastavitIndexoveSubory();
        gv.setDialogIniFilesPath(iniPath(QStringLiteral("DialogInitialDir.ini")));
        setLastModifiedTimes();
        setLastDeteleModifiedTimes();
        deleteEmthyRows();

        databazyPripojene_ = true;
        nastavitTitulok();
        if (!zdvojene.isEmpty())
            ui::MessageService::instance().warning(this, QGuiApplication::applicationDisplayName(),
                                                   textZdvojenychCisel(gv.getUctovanyRok(), zdvojene));
        if (!daneDatumy.isEmpty())
            ui::MessageService::instance().warning(this, QGuiApplication::applicationDisplayName(),
                                                   textDanychDatumovZauct(gv.getUctovanyRok(), daneDatumy));
        // A tick during one of the connection's dialogs found nothing
        // connected and stopped; the parameters are judged again now.
        Timer_ZakladNastaven->start();
        return true;
    } catch (const std::exception& e) {
        // Nothing of a file that could not be read stays open; the caller
        // shows the error.
        odmietnutPripojenie();
        rethrowWrapped(e, QStringLiteral("TForm1.pripojenieMasterDatabazeUctDatabaze"));
    }
}

void TForm1::odmietnutPripojenie()
{
    databazyPripojene_ = false;
    Timer_ZakladNastaven->stop();
    // A disconnect that fails has nothing left to close.
    try {
        DM_AdsConn().adsDisconnect();
    } catch (const std::exception&) {
    }
    try {
        DM_AdsMaster().adsDisconnect();
    } catch (const std::exception&) {
    }
    zamokOrganizacie_.unlock();
    setMenuState(MenuState::ConnectionRefused);
}

namespace {

const QString kObnovaInehoPouzivatela =
    QStringLiteral("V organizácii práve prebieha obnova údajov alebo aktualizácia databáz iným používateľom. "
                   "Organizáciu otvorte znova (Služby / Výber organizácie), až keď skončí.");

int& cakanie()
{
    static int ms = 5000;
    return ms;
}

// The organisation's databases (the master and every year's) with a second
// name get a single one again while this program holds the organisation's
// lock file alone and no other program has them open; otherwise their open
// refuses them by the sentence that says how.
void jedineMenaDatabaz(const QString& zamok)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const QString organizacia = zaloha::priecinokOrganizacie();
    QStringList databazy{gv.getMasterDBFilePath()};
    const QString predpona = gv.getDbPrepozicionFoldername();
    for (const QString& rok : QDir(organizacia).entryList({predpona + QStringLiteral("????")},
                                                          QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        databazy << QStringLiteral("%1/%2/%3%4.add").arg(organizacia, rok, gv.getDBName(), rok.mid(predpona.size()));
    databazy.removeIf([](const QString& d) {
        return DM_AdsMaster().getAdsConnection().path() == d || DM_AdsConn().getAdsConnection().path() == d
            || !datamodule::maDruheMeno(d);
    });
    if (databazy.isEmpty())
        return;
    platform::SharedFileLock sama;
    try {
        if (!sama.lockExclusive(zamok, gv.getMasterDBFilePath()))
            return;
    } catch (const platform::LockFileError&) {
        return;
    }
    for (const QString& d : std::as_const(databazy))
        datamodule::datJedineMeno(d);
}

} // namespace

int TForm1::cakanieNaOrganizaciu()
{
    return cakanie();
}

void TForm1::setCakanieNaOrganizaciu(int ms)
{
    cakanie() = ms;
}

bool TForm1::zabratOrganizaciu()
{
    const QString zamok = organizacie::zamokOrganizacie(zaloha::priecinokOrganizacie());
    if (zamokOrganizacie_.isLocked() && zamokOrganizacie_.path() == zamok)
        return true;
    // A new organisation's folder is made by its first connect; the
    // database root may be new too. A root the rule refuses (a link, a
    // folder of another without the group's right) stops the start before
    // the lock file is made: made there, it would land where the link leads.
    const QString koren = QFileInfo(zamok).absolutePath();
    if (const int chyba = platform::makeFolders(koren)) {
        const QString odmietnutie = platform::cannotWriteText(koren, chyba);
        if (!odmietnutie.isEmpty()) {
            showErrorBox(odmietnutie, platform::cannotWriteCode(chyba), this);
            return false;
        }
    }
    platform::SharedFileLock novy;
    bool zabrata = false;
    try {
        const ui::WaitCursor cakanie;
        zabrata = novy.lockShared(zamok, cakanieNaOrganizaciu(), CGlobalVar::instance().getMasterDBFilePath());
    } catch (const platform::LockFileError& e) {
        showErrorBox(organizacie::textZamku(e, QStringLiteral("organizácia sa preto neotvorila"))
                         + QStringLiteral(" Potom organizáciu otvorte znova (Služby / Výber organizácie)."),
                     organizacie::kodZamku(e), this);
        return false;
    }
    if (!zabrata) {
        showErrorBox(kObnovaInehoPouzivatela, QStringLiteral("074"), this);
        return false;
    }
    // A restore cut off between its renames left the books aside: they come
    // back before anything could make an empty organisation in their place.
    const zaloha::Vratenie vratenie = zaloha::vratitOdlozene(zaloha::priecinokOrganizacie());
    if (!vratenie.chyba.isEmpty()) {
        showErrorBox(vratenie.chyba, QStringLiteral("074"), this);
        return false;
    }
    if (vratenie.vratene) {
        zaloha::Upratanie u;
        u.vratene << zaloha::priecinokOrganizacie();
        ui::MessageService::instance().warning(this, QGuiApplication::applicationDisplayName(),
                                               zaloha::textUpratania(u));
    }
    zamokOrganizacie_ = std::move(novy);
    jedineMenaDatabaz(zamok);
    return true;
}

void TForm1::zostatOdhlaseny()
{
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setprogUserID(QString());
    gv.setprogUserName(QString());
    gv.setprogUserPassw(QString());
    gv.setprogUserAuthority(QString());
    KeyPreview = false;
    odmietnutPripojenie();
    try {
        DM_AdsUsers().adsDisconnect();
    } catch (const std::exception&) {
    }
    setMenuState(MenuState::NotSignedIn);
}

bool TForm1::potvrditNovuDatabazu(const QString& text)
{
    return ui::MessageService::instance().question(this, QGuiApplication::applicationDisplayName(), text,
                                                   {ui::Answer::Yes, ui::Answer::No}, ui::Answer::No)
        == ui::Answer::Yes;
}

bool TForm1::pripojenieMasterDatabazy()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        TDM_AdsMaster& master = DM_AdsMaster();
        const QString path = gv.getMasterDBFilePath();
        const QString user = gv.getMasterDBUserName();
        const QString passw = gv.getMasterDBPasw();

        odmietnutaNovaDatabaza_ = false;
        rokyPredPripojenim_ = false;
        if (!master.setConnectToDefDB(path, stADS_LOCAL, user, passw)) {
            // Year databases without their master: the master was lost, and
            // an empty one would hide that the organisation had data.
            const QStringList roky = najstDatabazyRokov();
            if (!roky.isEmpty()
                && !potvrditNovuDatabazu(
                    QStringLiteral("Súbor databázy %1 chýba, hoci organizácia už má účtovné roky (%2). Ak máte "
                                   "zálohu, najprv ju obnovte (Služby / Obnova údajov). Vytvoriť novú prázdnu "
                                   "databázu?")
                        .arg(QDir::toNativeSeparators(path), roky.join(QStringLiteral(", "))))) {
                odmietnutaNovaDatabaza_ = true;
                return false;
            }
            vytvoritNovuDatabazu(QString::number(gv.getZakladneUctovnyRok()), QStringLiteral("Master"));
        }
        // A master that could not be made has been reported by its creation.
        if (!master.setConnectToDefDBWithReindex(path, stADS_LOCAL, user, passw))
            return false;
        zapisatDBConn(path);

        db::Connection& conn = master.getAdsConnection();
        rokyPredPripojenim_ =
            firstValue(conn, QStringLiteral("SELECT count(Rok) AS countrok FROM UctRok")).toInt() > 0;
        if (!rokyPredPripojenim_) {
            // The year shown when the dialog closes, however it is closed.
            int rok = gv.getZakladneUctovnyRok();
            TFVyberRoka::chooseYear(this, rok);
            master.adsConnExecute(
                db::Statement{QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, ?, 1)"), {rok}});
        }

        citatZakladneParametre();

        QString rok = firstValue(conn, QStringLiteral("SELECT Rok FROM UctRok WHERE Active = 1"));
        bool isNumber = false;
        rok.toInt(&isNumber);
        gv.setUctovanyRok(isNumber ? rok : QStringLiteral("2013"));

        gv.setMsterDBPath(path);
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.pripojenieMasterDatabazy"));
    }
}

void TForm1::citatZakladneParametre()
{
    const QVariantMap row = DM_AdsMaster().loadZakladParam();
    Timer_ZakladNastaven->start();
    zakladneParametreFilled = zakladneParametreComplete(row);
    nazovOrganizacie_.clear();
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(QLatin1String("Nazov"), Qt::CaseInsensitive) == 0)
            nazovOrganizacie_ = it.value().toString().trimmed();
}

bool TForm1::zakladneParametreComplete(const QVariantMap& row)
{
    if (row.isEmpty())
        return false;
    auto value = [&row](const char* column) {
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    auto blank = [&value](const char* column) { return value(column).toString().trimmed().isEmpty(); };
    if (blank("Nazov") || blank("Ico") || blank("BankUst_FK"))
        return false;
    const QVariant platca = value("PlatcaDph");
    const bool isPlatca = !platca.isNull() && platca.toBool();
    return !isPlatca || !blank("Dic");
}

namespace {

// What another member put at the name of a file the program writes whole,
// other than a file or a link (which the write replaces itself): an empty
// folder is removed, one with anything in it moved aside under a name of its
// own beside it, and any other kind of file (a FIFO) removed. Nothing inside
// is followed, read or removed.
void uvolnitMiesto(const QString& path)
{
    platform::OpenFolder folder;
    QByteArray name;
    struct stat st {};
    if (platform::openParent(path, folder, name) != 0
        || ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode)
        || S_ISLNK(st.st_mode))
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(folder.fd(), name.constData(), 0);
        return;
    }
    if (::unlinkat(folder.fd(), name.constData(), AT_REMOVEDIR) == 0 || (errno != ENOTEMPTY && errno != EEXIST))
        return;
    for (int pokus = 0; pokus < 100; ++pokus) {
        const QString bokom = path + QStringLiteral(".priecinok-") + platform::unusedName();
        if (platform::renamePath(path, bokom, false) != EEXIST)
            return;
    }
}

} // namespace

void TForm1::zapisatDBConn(const QString& masterPath)
{
    // The user's own file first: his choice is kept even when the shared
    // one, which every member rewrites, takes another member's.
    QStringList subory{dbConnNazov()};
    if (subory.constFirst() != kDBConn)
        subory.append(kDBConn);
    for (const QString& subor : std::as_const(subory)) {
        uvolnitMiesto(iniPath(subor));
        ini::IniFile file(iniPath(subor));
        // Written once, whole, from the program's own data: a link or a
        // second name another member put at its name is replaced, never
        // followed, and locks nobody out of his organisation.
        file.beginBatch();
        file.writeString(QStringLiteral("ConnectPath"), QStringLiteral("Value"), masterPath);
        file.writeString(QStringLiteral("userName"), QStringLiteral("Value"),
                         CGlobalVar::instance().getMasterDBUserName());
        // No password is ever kept in a file; a password key found there goes.
        if (file.sectionExists(QStringLiteral("passw")))
            file.eraseSection(QStringLiteral("passw"));
        file.writeString(QStringLiteral("connectioType"), QStringLiteral("value"), QStringLiteral("Local"));
        file.commitWhole();
    }
}

bool TForm1::pripojenieUctovnejDatabazy()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        TDM_AdsConn& year = DM_AdsConn();
        const QString path = gv.getYearDBFilePath(gv.getUctovanyRok());
        if (!year.setConnectToDefDB(path, stADS_LOCAL, gv.getDBUserName(), gv.getDBPasw())) {
            // A year the master listed before had its database: a lost file
            // is not replaced by an empty one unasked.
            if (rokyPredPripojenim_
                && !potvrditNovuDatabazu(
                    QStringLiteral("Súbor databázy %1 účtovného roka %2 chýba. Ak máte zálohu, najprv ju obnovte "
                                   "(Služby / Obnova údajov). Vytvoriť novú prázdnu databázu?")
                        .arg(QDir::toNativeSeparators(path), gv.getUctovanyRok())))
                return false;
            vytvoritNovuDatabazu(gv.getUctovanyRok(), QStringLiteral("UctDB"));
            // A year database that could not be made has been reported by
            // its creation; it counts as refused.
            if (!year.setConnectToDefDBWithReindex(path, stADS_LOCAL, gv.getDBUserName(), gv.getDBPasw()))
                return false;
        }
        gv.setDBPath(path);

        bool hasRow = false;
        const QString version =
            firstValue(year.getAdsConnection(), QStringLiteral("SELECT version FROM tbVerzia LIMIT 1"), &hasRow);
        if (!hasRow)
            return false;
        if (gv.IsEqualsVersia2(version)) {
            if (gv.getIsIcoEqualsWithPirsonelIco())
                upravitJednotkyPreRozpis();
            return true;
        }
        showErrorBox(catalogueText(69) + QLatin1Char(' ') + version + QStringLiteral(" Dovolene:")
                         + gv.getDovolenaVerziaNaArchiv() + QStringLiteral("!!"),
                     QStringLiteral("069"), this);
        return false;
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.pripojenieUctovnejDatabazy"));
    }
}

// The item lines of that organisation carry a kind and a surface finish;
// a year database from before they existed gets the two columns.
void TForm1::upravitJednotkyPreRozpis()
{
    db::Connection& conn = DM_AdsConn().getAdsConnection();
    bool own = false;
    {
        db::Query q(conn, QStringLiteral("SELECT 1 FROM tbOrg WHERE Ico = ? LIMIT 1"));
        q.bind(0, QStringLiteral("50417293"));
        own = q.next();
    }
    if (!own)
        return;
    QStringList present;
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("tbJednotkyPreRozpis")))
        present.append(c.name.toLower());
    db::Script script;
    if (!present.contains(QStringLiteral("druh")))
        script.append(db::Statement{QStringLiteral("ALTER TABLE tbJednotkyPreRozpis ADD COLUMN Druh VARCHAR(30)")});
    if (!present.contains(QStringLiteral("povrchupr")))
        script.append(
            db::Statement{QStringLiteral("ALTER TABLE tbJednotkyPreRozpis ADD COLUMN PovrchUpr VARCHAR(50)")});
    if (!script.isEmpty())
        DM_AdsConn().adsConnExecute2(script);
}

bool TForm1::vytvoritNovuDatabazu(const QString& rok, const QString& dbTyp)
{
    return TProgressCreateNewDB::createDatabase(this, dbTyp, rok);
}

bool TForm1::equalsIcoInDB()
{
    try {
        return datamodule::jeDatabazaOrganizacie(DM_AdsConn().getAdsConnection());
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.equalsIcoInDB"));
    }
}

void TForm1::nacitatUdaje()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        db::Connection& conn = DM_AdsConn().getAdsConnection();
        bool hasRow = false;
        const QString rok = firstValue(conn, QStringLiteral("SELECT UctRok FROM tbUctObdRok WHERE ID = 1"), &hasRow);
        if (hasRow)
            gv.setUctovanyRok(rok);
        Edit_Rok->setText(gv.getUctovanyRok());

        {
            db::Query q(conn, QStringLiteral("SELECT ID, UctMesiacNazov FROM tbUctObdMes WHERE Uctuje = 1"));
            if (q.next()) {
                gv.setUctovanyMesiac(q.asString(QStringLiteral("UctMesiacNazov")));
                bool isNumber = false;
                const int id = q.asString(QStringLiteral("ID")).toInt(&isNumber);
                gv.setUctovanyMesiacID(isNumber ? id : 0);
            }
        }
        Edit_Mesiac->setText(gv.getUctovanyMesiac());

        gv.setVerziaDB(firstValue(conn, QStringLiteral("SELECT version FROM tbVerzia")));

        const QVariantMap param = DM_AdsMaster().loadZakladParam();
        const QVariant platca = param.value(QStringLiteral("PlatcaDph"));
        gv.setIsPlatcaDPH(!platca.isNull() && platca.toBool());
        nastavitPlatcuDPH(gv.getIsPlatcaDPH());

        const ini::IniFile settings(settingsFile());
        nastavitRozpocet(settings.readString(QStringLiteral("rozpoctom"), QStringLiteral("value"),
                                             QStringLiteral("False"))
                         == QStringLiteral("True"));
        gv.setZapamatatSiPosledneUdaje(settings.readString(QStringLiteral("zapamatatSiPosledneUdaje"),
                                                           QStringLiteral("value"), QStringLiteral("False"))
                                       == QStringLiteral("True"));
        // Another open month (a closing, the settings, another organisation
        // or year): the dates proposed for new documents follow it; a date
        // of the month before would only be refused.
        if (datumyPreObdobie_ != gv.getUctovanyRok() + QLatin1Char('/') + QString::number(gv.getUctovanyMesiacID()))
            nastavitPredvoleneDatumy();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.nacitatUdaje"));
    }
}

void TForm1::nastavitIndexoveSubory()
{
    // Index names carry the OS user, so that two users of one year
    // database keep their grids apart.
    CGlobalVar::instance().setIndexFileNames(CService::getPcUserName());
}

void TForm1::setLastModifiedTimes()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setLastIDTbUctOsnova();
        gv.setLastIDTbZoznamDennikov();
        gv.setLastIDTbUctovDennikov();
        gv.setLastIDTbKnihFaktur();
        gv.setLastIDTbObchPart();
        gv.setLastIDTbZoznamPokladna();
        gv.setLastIDTbPokladna();
        gv.setLastIDTbPredkontacie();
        gv.setLastIDTbZoznamDanUrad();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.setLastModifiedTimes"));
    }
}

void TForm1::setLastDeteleModifiedTimes()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        struct Stamp {
            const char* table;
            void (CGlobalVar::*setter)(const QDateTime&);
        };
        const Stamp stamps[] = {
            {"tbUctOsnova", &CGlobalVar::setLastDeleteModifyDateTbUctOsnova},
            {"tbZoznDennik", &CGlobalVar::setLastDeleteModifyDateTbZoznamDennikov},
            {"tbUctovDennik", &CGlobalVar::setLastDeleteModifyDateTbUctovDennikov},
            {"tbRozpocUcty", &CGlobalVar::setLastDeleteModifyDateTbRozpocUcty},
            {"tbKnihFaktur", &CGlobalVar::setLastDeleteModifyDateTbKnihFaktur},
            {"tbObchPart", &CGlobalVar::setLastDeleteModifyDateTbObchPart},
        };
        db::Query q(DM_AdsConn().getAdsConnection(),
                    QStringLiteral("SELECT GetDateTimeInCHAR(lstModNum) AS lstModNum FROM DeleteSynchTables "
                                   "WHERE tbName = ?"));
        for (const Stamp& s : stamps) {
            q.bind(0, QString::fromLatin1(s.table));
            const QString text = q.next() ? q.asString(0) : QString();
            q.reset();
            // A table without a delete yet has no time: "never".
            QDateTime stamp;
            if (!text.isEmpty()) {
                stamp = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                if (!stamp.isValid())
                    throw platform::ConvertError(
                        QStringLiteral("'%1' nie je platný dátum a čas").arg(text));
            }
            (gv.*s.setter)(stamp);
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.setLastDeteleModifiedTimes"));
    }
}

void TForm1::deleteEmthyRows()
{
    try {
        // The item lines' script cleans the VAT rates too. Opening a healthy
        // year writes nothing: a delete runs only when its own condition
        // finds a row.
        db::Connection& conn = DM_AdsConn().getAdsConnection();
        db::Script praca;
        for (const db::Statement& st : CSQLCommand::instance().getDeleteEmthyRowsTbJednotkyPreRozpis())
            if (maPrazdneRiadky(conn, st))
                praca.append(st);
        if (!praca.isEmpty())
            DM_AdsConn().adsConnExecute2(praca);
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.deleteEmthyRows"));
    }
}

// ---- Pages ------------------------------------------------------------------

void TForm1::createPages()
{
    for (int i = 0; i < kPocetStran; ++i) {
        auto* page = new QWidget(PageControl_Data);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i));
        page->setWindowTitle(nazovStrany(i));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        PageControl_Data->addWidget(page);
        stranky_[i] = page;
    }
    // Shown while no page is active.
    ziadnaStrana_ = new QWidget(PageControl_Data);
    ziadnaStrana_->setObjectName(QStringLiteral("TabSheet_None"));
    PageControl_Data->addWidget(ziadnaStrana_);
    PageControl_Data->setCurrentWidget(ziadnaStrana_);
}

QWidget* TForm1::strana(int cislo) const
{
    return cislo >= 0 && cislo < kPocetStran ? stranky_[cislo] : nullptr;
}

int TForm1::aktivnaStrana() const
{
    for (int i = 0; i < kPocetStran; ++i)
        if (PageControl_Data->currentWidget() == stranky_[i])
            return i;
    return -1;
}

void TForm1::nastavitAktivnuStranu(int cislo)
{
    QWidget* page = strana(cislo);
    PageControl_Data->setCurrentWidget(page ? page : ziadnaStrana_);
    if (!page && Panel_Main->isVisible())
        Panel_Main->setFocus(Qt::OtherFocusReason);
}

void TForm1::setListForm(int cislo, ListFormFactory create)
{
    if (!najstStranu(cislo))
        return;
    zoznamy_[cislo] = std::move(create);
    obnovitPolozky();
}

bool TForm1::closeDMComponents()
{
    if (QWidget* form = vlozeny_) {
        // The form saves its column widths and drops its work table, or
        // refuses; it is freed when control returns to the event loop.
        if (!form->close())
            return false;
        vlozeny_ = nullptr;
    }
    nastavitAktivnuStranu(-1);
    return true;
}

void TForm1::otvoritStranu(int cislo)
{
    const TStrana* s = najstStranu(cislo);
    if (!s || !zoznamy_[cislo])
        return;
    if (!closeDMComponents())
        return;
    nastavitAktivnuStranu(cislo);
    QWidget* form = nullptr;
    try {
        form = zoznamy_[cislo]();
        if (!form) {
            nastavitAktivnuStranu(-1);
            return;
        }
        form->setAttribute(Qt::WA_DeleteOnClose);
        vlozeny_ = form;
        // A form that closes itself leaves no page behind.
        connect(form, &QObject::destroyed, this, [this, form] {
            if (vlozeny_ == form) {
                vlozeny_ = nullptr;
                nastavitAktivnuStranu(-1);
            }
        });
        QWidget* page = stranky_[cislo];
        form->setParent(page);
        page->layout()->addWidget(form);
        pripravitZoznam(form, *s, PageControl_Data->height(), PageControl_Data->width());
    } catch (const std::exception& e) {
        vlozeny_ = nullptr;
        delete form;
        nastavitAktivnuStranu(-1);
        rethrowWrapped(e, QStringLiteral("TForm1.otvoritStranu"));
    }
    form->show();
    form->setFocus(Qt::OtherFocusReason);
    CGlobalVar::instance().settabSheetOpened(cislo);
}

void TForm1::obnovitPoslednuZalozku()
{
    const int cislo = CGlobalVar::instance().gettabSheetOpened();
    if (jeObnovitelnaStrana(cislo))
        otvoritStranu(cislo);
}

bool TForm1::FormKeyDown(int key, QWidget* focus)
{
    const int cislo = aktivnaStrana();
    if (key == Qt::Key_Escape && (cislo < 0 || cislo == 13 || cislo == 14)) {
        if (!focus || focus != Panel_Main)
            return false;
        close();
        return true;
    }
    if (cislo < 0 || !vlozeny_)
        return false;
    return stlacitKlavesZoznamu(cislo, vlozeny_, key, focus);
}

// ---- Main menu and category buttons -------------------------------------------

void TForm1::createCategoryButtons()
{
    TCategoryButtons* cb = CategoryButtons1;
    auto strana = [this](int kategoria, const char* name, const QString& caption, int cislo) {
        pridatKategoriaPolozku(kategoria, name, caption, [this, cislo] { otvoritStranu(cislo); },
                               {QStringLiteral("strana:%1").arg(cislo)});
    };
    auto tlac = [this](int kategoria, const char* name, const QString& caption, const char* kind) {
        const QString k = QString::fromLatin1(kind);
        pridatKategoriaPolozku(kategoria, name, caption, [this, k] { tlacitZostavu(k); }, potrebujeTlac(k));
    };

    kategoriaUctovnaOsnova_ =
        cb->addCategory(QStringLiteral("Category_UctovnaOsnova"), QStringLiteral("Účtovná osnova"), QColor(255, 255, 234));
    strana(kategoriaUctovnaOsnova_, "CategoryButton_PolozkyUctovejOsnove", QStringLiteral("Položky účtovej osnove"), 0);
    strana(kategoriaUctovnaOsnova_, "CategoryButton_StavyNaUctoch", QStringLiteral("Stavy na účtoch"), 7);
    strana(kategoriaUctovnaOsnova_, "CategoryButton_KontaPohybyNaUctoch", QStringLiteral("Kontá - pohyby na účtoch"), 8);

    kategoriaUctovneDenniky_ = cb->addCategory(QStringLiteral("Category_UctovneDenniky"),
                                               QStringLiteral("Účtovné denníky"), QColor(234, 255, 255));
    strana(kategoriaUctovneDenniky_, "CategoryButton_UctovnyDennik", QStringLiteral("Účtovný denník"), 1);
    strana(kategoriaUctovneDenniky_, "CategoryButton_KnihaFaktur", QStringLiteral("Kniha faktúr"), 3);
    strana(kategoriaUctovneDenniky_, "CategoryButton_Pokladna", QStringLiteral("Pokladňa"), 5);

    kategoriaTlac_ = cb->addCategory(QStringLiteral("Category_Tlac"), QStringLiteral("Tlač"), QColor(234, 234, 255));
    tlac(kategoriaTlac_, "CategoryButton_PrijateFaktury", QStringLiteral("Prijaté faktúry za obdobie"),
         "PrijateFaktZaObdobie");
    tlac(kategoriaTlac_, "CategoryButton_VystaveneFaktury", QStringLiteral("Vyst. faktúry za obdobie"),
         "VystaveneFaktZaObdobie");
    tlac(kategoriaTlac_, "CategoryButton_ZalohoveFaktury", QStringLiteral("Zálohové faktúry za obdobie"),
         "ZalohoveFaktZaObdobie");
    tlac(kategoriaTlac_, "CategoryButton_HlavnaKnihaPolozkova", QStringLiteral("Hlavná kniha - položková"),
         "ObratovaProtiuctovaPredvaha");
    tlac(kategoriaTlac_, "CategoryButton_ObratovaPredvaha", QStringLiteral("Obratová predvaha"), "ObratovaPredvaha");
    tlac(kategoriaTlac_, "CategoryButton_Pohladavky", QStringLiteral("Pohľadávky"), "SaldoKontoOdberatelia");
    tlac(kategoriaTlac_, "CategoryButton_Zavazky", QStringLiteral("Záväzky"), "SaldoKontoDodavatelia");
    pridatKategoriaPolozku(kategoriaTlac_, "CategoryButton_VykazZiskovAStrat", QStringLiteral("Výkaz ziskov a strát"),
                           [this] { openVykazZiskovAStrat(); }, formyVykazuZiskovAStrat());
    pridatKategoriaPolozku(kategoriaTlac_, "CategoryButton_Suvaha", QStringLiteral("Súvaha"), [this] { openSuvaha(); },
                           formySuvahy());
    pridatKategoriaPolozku(kategoriaTlac_, "CategoryButton_Poznamky", QStringLiteral("Poznámky"),
                           [this] { openPoznamky(); }, {QStringLiteral("TFPoznamky2")});

    // The items inserted for a VAT payer and appended for the budget option
    // have no button of their own yet; a click finds them by caption.
    polozkyKategorii_.insert(QStringLiteral("DPH na vstupe/výstupe"),
                             Polozka{[this] { tlacitZostavu(QStringLiteral("PrehladDPHDPHnaVstupeVystupe")); },
                                     potrebujeTlac(QStringLiteral("PrehladDPHDPHnaVstupeVystupe"))});
    polozkyKategorii_.insert(QStringLiteral("Daňové priznanie"),
                             Polozka{[this] { openDanovePriznanie(); }, formyDanovehoPriznania()});
    polozkyKategorii_.insert(QStringLiteral("Kontrolný výkaz DPH"),
                             Polozka{[this] { openKontrolnyVykazDPH(); }, formyKontrolnehoVykazuDPH()});
    polozkyKategorii_.insert(QStringLiteral("Kontrola vyrovnanosti strán rozpočtu"),
                             Polozka{[this] { tlacitZostavu(QStringLiteral("KontVyrovRozpoctu")); },
                                     potrebujeTlac(QStringLiteral("KontVyrovRozpoctu"))});

    connect(cb, &TCategoryButtons::itemClicked, this, &TForm1::CategoryButtons1Click);
}

void TForm1::pridatKategoriaPolozku(int kategoria, const char* name, const QString& caption,
                                    std::function<void()> akcia, const QStringList& potrebuje)
{
    CategoryButtons1->addItem(kategoria, QString::fromLatin1(name), caption);
    polozkyKategorii_.insert(caption, Polozka{std::move(akcia), potrebuje});
}

void TForm1::CategoryButtons1Click(const QString& caption)
{
    const auto it = polozkyKategorii_.constFind(caption);
    if (it == polozkyKategorii_.constEnd() || !it->akcia || !jeDostupne(potreba(*it)) || !mozeSpustit(it->pristup))
        return;
    spustit(it->akcia);
}

void TForm1::setFormOpener(const QString& name, FormOpener open)
{
    ui::FormOpeners& formulare = ui::FormOpeners::instance();
    if (!open) {
        // Only what this window registered is taken back.
        if (jeOtvaracOkna(formulare.opener(name), this))
            formulare.remove(name);
        registrovaneFormulare_.remove(name);
        return;
    }
    registrovatOperaciu(name, [open = std::move(open)](QWidget* owner, const QStringList& args) {
        open(owner, args);
        return ui::FormResult();
    });
}

void TForm1::registrovatOperaciu(const QString& name, ui::FormOpener open)
{
    registrovaneFormulare_.insert(name);
    // The registry's changed refreshes the items.
    ui::FormOpeners::instance().set(name, OtvaracOkna{this, std::move(open)});
}

bool TForm1::jeDostupne(const QString& need) const
{
    static const QString strana = QStringLiteral("strana:");
    if (need == QLatin1String("uzavierka"))
        return uzavierkaPovolena(CGlobalVar::instance().getUctovanyMesiacID());
    if (need.startsWith(strana)) {
        const int cislo = need.mid(strana.size()).toInt();
        return cislo >= 0 && cislo < kPocetStran && zoznamy_[cislo];
    }
    return ui::FormOpeners::instance().has(need);
}

bool TForm1::jeDostupne(const QStringList& needs) const
{
    for (const QString& need : needs)
        if (!jeDostupne(need))
            return false;
    return true;
}

bool TForm1::jePovolena(const QAction* item) const
{
    const QVariant v = item->property("povolena");
    return !v.isValid() || v.toBool();
}

QStringList TForm1::potrebujePolozka(const QAction* item) const
{
    return potreba(polozky_.value(item));
}

QStringList TForm1::potrebujeKategoria(const QString& caption) const
{
    return potreba(polozkyKategorii_.value(caption));
}

void TForm1::nastavitPovolenie(QAction* item, bool povolena)
{
    item->setProperty("povolena", povolena);
    obnovitPolozku(item);
}

void TForm1::obnovitPolozku(QAction* item)
{
    item->setEnabled(jePovolena(item) && jeDostupne(potreba(polozky_.value(item))));
}

void TForm1::obnovitPolozky()
{
    for (auto it = polozky_.constBegin(); it != polozky_.constEnd(); ++it)
        obnovitPolozku(const_cast<QAction*>(it.key()));
    for (int k = 0; k < CategoryButtons1->categoryCount(); ++k)
        for (const QString& caption : CategoryButtons1->items(k))
            if (QPushButton* b = CategoryButtons1->findItem(caption))
                b->setEnabled(jeDostupne(potreba(polozkyKategorii_.value(caption))));
}

void TForm1::otvoritFormular(const QString& name, const QStringList& args)
{
    ui::FormOpeners::instance().open(name, this, args);
}

void TForm1::Operacie1Click()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // The open month is part of what "Uzávierka" needs.
    obnovitPolozku(Uzvierka1);
    UdrzbaDb1->setVisible(ini::IniFile(iniFileToRead(QStringLiteral("Settings.ini")))
                              .readString(QStringLiteral("UdrzbaDB"), QStringLiteral("Value"), QStringLiteral("False"))
                          == QStringLiteral("True"));
    AutoVytFaV1->setVisible(gv.getTxtIco() == QStringLiteral("72815306"));
}

void TForm1::Ciselniky1Click()
{
    Druh1->setVisible(CGlobalVar::instance().getTxtIco() == QStringLiteral("50417293"));
}

void TForm1::Tlac1Click()
{
    const bool su = CGlobalVar::instance().getprogUserName() == QStringLiteral("su");
    for (QAction* a : {ZoznamUhrad3111, ZoznamZauct3111, ZoznamUhrad3211, ZoznamZauct3211})
        a->setVisible(su);
}

void TForm1::nastavitPlatcuDPH(bool platca)
{
    for (QAction* a : {DPHNaVstupeVystupe1, SadzbaDPH1, DanovePriznanie1})
        nastavitPovolenie(a, platca);

    static const char* const dphPolozky[][2] = {
        {"CategoryButton_DPHNaVstupeVystupe", "DPH na vstupe/výstupe"},
        {"CategoryButton_DanovePriznanie", "Daňové priznanie"},
        {"CategoryButton_KontrolnyVykazDPH", "Kontrolný výkaz DPH"},
    };
    const bool maDph = CategoryButtons1->items(kategoriaTlac_).contains(QStringLiteral("Daňové priznanie"));
    if (platca && !maDph) {
        int pozicia = 8;
        for (const auto& p : dphPolozky)
            CategoryButtons1->insertItem(kategoriaTlac_, pozicia++, QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
    } else if (!platca && maDph) {
        for (const auto& p : dphPolozky)
            CategoryButtons1->removeItem(kategoriaTlac_, QString::fromUtf8(p[1]));
    }
    obnovitPolozky();
}

void TForm1::nastavitRozpocet(bool rozpocet)
{
    for (QAction* a : {KontrolaVyrovnanostiRozpoctu1, ProgramovaStruktura1, DruhoveClenenieRozpoctu1,
                       ZdrojFinancovaniaRozpoctu1, OrganizacneClenenieRozpoctu1, FunkcneClenenieRozpoctu1,
                       EkonomickeClenenieRozpoctu1, HospodarskeStredisko1})
        a->setVisible(rozpocet);

    static const char* const rozpoctovePolozky[][2] = {
        {"CategoryButton_KontrolaVyrovnanostiRozpoctu", "Kontrola vyrovnanosti strán rozpočtu"},
        {"CategoryButton_PlneniePrijmovKumulativne", "Plnenie príjmov kumulatívne"},
        {"CategoryButton_PlnenieVydavkovKumulativne", "Plnenie výdavkov kumulatívne"},
    };
    const bool maRozpocet = CategoryButtons1->items(kategoriaTlac_)
                                .contains(QStringLiteral("Kontrola vyrovnanosti strán rozpočtu"));
    if (rozpocet && !maRozpocet) {
        for (const auto& p : rozpoctovePolozky)
            CategoryButtons1->addItem(kategoriaTlac_, QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
    } else if (!rozpocet && maRozpocet) {
        for (const auto& p : rozpoctovePolozky)
            CategoryButtons1->removeItem(kategoriaTlac_, QString::fromUtf8(p[1]));
    }
    obnovitPolozky();
}

void TForm1::tlacitZostavu(const QString& kind)
{
    // The main window's prints pass one empty parameter.
    otvoritFormular(kTlacoveZostavy, {kind, nazovTlacovejZostavy(kind), QString(), QString()});
}

QStringList TForm1::potrebujeTlac(const QString& kind)
{
    return {kTlacoveZostavy, ui::printNeed(kind)};
}

QString TForm1::formularSuvahy() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return vybratSuvahu(rokVykazov(gv.getUctovanyRok()), gv.getUctovanyMesiacID(), gv.getDatumSplatnostSuvaha2015());
}

QString TForm1::formularVykazuZiskovAStrat() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return vybratVykazZiskovAStrat(rokVykazov(gv.getUctovanyRok()), gv.getUctovanyMesiacID(),
                                   gv.getDatumSplatnostSuvaha2015());
}

QString TForm1::formularDanovehoPriznania() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return vybratDanovePriznanie(rokVykazov(gv.getUctovanyRok()), gv.getUctovanyMesiacID());
}

QString TForm1::formularKontrolnehoVykazuDPH() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return vybratKontrolnyVykazDPH(rokVykazov(gv.getUctovanyRok()), gv.getUctovanyMesiacID());
}

QStringList TForm1::potreba(const Polozka& p) const
{
    return p.formularObdobia ? QStringList{p.formularObdobia()} : p.potrebuje;
}

void TForm1::nastavitFormularObdobia(QAction* item, const QString& caption, std::function<QString()> formular)
{
    if (item) {
        auto it = polozky_.find(item);
        if (it != polozky_.end())
            it->formularObdobia = std::move(formular);
        return;
    }
    auto it = polozkyKategorii_.find(caption);
    if (it != polozkyKategorii_.end())
        it->formularObdobia = std::move(formular);
}

void TForm1::openSuvaha()
{
    otvoritFormular(formularSuvahy());
}

void TForm1::openVykazZiskovAStrat()
{
    otvoritFormular(formularVykazuZiskovAStrat());
}

void TForm1::openDanovePriznanie()
{
    otvoritFormular(formularDanovehoPriznania());
}

void TForm1::openKontrolnyVykazDPH()
{
    otvoritFormular(formularKontrolnehoVykazuDPH());
}

void TForm1::openPoznamky()
{
    otvoritFormular(QStringLiteral("TFPoznamky2"));
}

void TForm1::Verzia1Click()
{
    TFFAbout::showAbout(this);
}

void TForm1::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    otvoritUrl_ = std::move(opener);
}

namespace {

// The product's update page; without a browser nothing opens.

} // namespace

void TForm1::Kontrolaaktualizacii1Click()
{
    const QString address = CSettings::read(settings::StrankaAktualizacii).trimmed();
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        ui::MessageService::instance().information(
            this, QStringLiteral("Kontrola aktualizácií"),
            QStringLiteral("Adresa stránky s aktualizáciami nie je nastavená (INI/Settings.ini, sekcia [StrankaAktualizacii])."));
        return;
    }
    if (otvoritUrl_)
        otvoritUrl_(url);
}

namespace {

// The help file as the desktop's opener gets it: read where no other user
// could have changed it, and handed over as a copy in a folder of this
// user's own for as long as the program runs, so that nothing another user
// puts at the help's name later is what the opener reads. A refusal throws.
QString kopiaNapovedy(const QString& help)
{
    const QByteArray obsah = platform::readShippedFile(help);
    static QTemporaryDir priecinok(QDir(QDir::tempPath()).filePath(QStringLiteral("Marlit2014-napoveda-XXXXXX")));
    if (!priecinok.isValid())
        return QString();
    const QString kopia = priecinok.filePath(QFileInfo(help).fileName());
    platform::saveFile(kopia, obsah);
    return kopia;
}

} // namespace

void TForm1::Napoveda1Click()
{
    const QString help = platform::shippedPath(QStringLiteral("Help/Wivo.chm"));
    const QString kopia = QFileInfo::exists(help) ? kopiaNapovedy(help) : QString();
    if (kopia.isEmpty() || !otvoritUrl_ || !otvoritUrl_(QUrl::fromLocalFile(kopia)))
        ui::MessageService::instance().warning(this, QStringLiteral("Nápoveda"),
                                               QStringLiteral("Súbor nápovedy sa nedá otvoriť: ") + help);
}

void TForm1::Zalohovanieudajov1Click()
{
    if (!closeDMComponents())
        return;
    otvoritFormular(QStringLiteral("archivacia"));
    obnovitPoslednuZalozku();
}

void TForm1::Obnovaudajov1Click()
{
    if (!closeDMComponents())
        return;
    otvoritFormular(QStringLiteral("obnovaUdajov"));
    // A restore that could not connect again has left the window refused.
    if (!suDatabazyPripojene())
        return;
    nacitatUdaje();
    obnovitPoslednuZalozku();
}

void TForm1::Spravapuzivatelov1Click()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    otvoritFormular(QStringLiteral("TFZoznamUsers"),
                    {gv.getprogUserID(), gv.getprogUserName(), gv.getprogUserPassw(), gv.getprogUserAuthority()});
}

void TForm1::AutoVytFaV1Click()
{
    if (!closeDMComponents())
        return;
    // The import changes many documents at once: only over a good backup.
    const ui::FormResult zaloha = ui::FormOpeners::instance().open(QStringLiteral("archivacia"), this);
    // The import names the archive when a run stops before its end.
    if (zaloha.value(QStringLiteral("uspech")).toBool())
        otvoritFormular(QStringLiteral("TFAutoFaktPreSorvik"), {zaloha.value(QStringLiteral("archiv")).toString()});
    obnovitPoslednuZalozku();
}

// ---- Basic settings -----------------------------------------------------------

void TForm1::otvoritZakladneNastavenia()
{
    if (!mozeSpustit(Pristup::Udaje))
        return;
    try {
        if (!closeDMComponents())
            return;
        QString ulozenyRok;
        TFZakladneNastavenia::openModal(this, &ulozenyRok);

        CGlobalVar& gv = CGlobalVar::instance();
        const QDate datum = QDate::fromString(
            ini::IniFile(settingsFile()).readString(QStringLiteral("DTPSystemDatum"), QStringLiteral("Value")),
            QStringLiteral("dd.MM.yyyy"));
        gv.setsystemdatum(datum.isValid() ? datum : gv.today());

        citatZakladneParametre();
        // Only a year the user saved in the dialog is the one worked in from
        // now on. One that another user's closing made active, before the
        // dialog or while it was open, moves nobody unasked: the dialog
        // offers it, and its "Uložiť" takes it.
        const bool presunut = !ulozenyRok.isEmpty() && ulozenyRok.trimmed() != gv.getUctovanyRok().trimmed();
        if (presunut && !pripojenieMasterDatabazeUctDatabaze())
            return;
        nacitatUdaje();
        // The organisation's name may have been changed.
        nastavitTitulok();
        obnovitPoslednuZalozku();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.otvoritZakladneNastavenia"));
    }
}

void TForm1::Edit_RokClick()
{
    if (!Parametre1->menuAction()->isEnabled())
        return;
    spustit([this] { otvoritZakladneNastavenia(); });
}

// ---- Keys, mouse and closing ----------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!KeyPreview || !w || w->window() != this)
            break;
        // Seen once, where the key arrives first: at the control with the
        // focus, or at the window when nothing has it.
        QWidget* focus = QApplication::focusWidget();
        if (focus ? w != focus : w != this)
            break;
        if (FormKeyDown(static_cast<QKeyEvent*>(event)->key(), focus))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == Edit_Rok && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Edit_RokClick();
        else if (watched == Panel_TV || watched == Panel_PageControl)
            return presunutPanel(static_cast<QFrame*>(watched), event);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (watched == Panel_TV || watched == Panel_PageControl)
            return presunutPanel(static_cast<QFrame*>(watched), event);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Dragging a panel's right edge with Shift held sets its width.
bool TForm1::presunutPanel(QFrame* panel, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint pos = me->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only the edge: the panel's own content is not covered by it.
        if (me->button() != Qt::LeftButton || panel->childAt(pos))
            return false;
        inReposition_ = true;
        oldPos_ = me->globalPosition().toPoint();
        return true;
    case QEvent::MouseMove:
        if (!inReposition_)
            return false;
        if (me->modifiers() & Qt::ShiftModifier) {
            panel->setCursor(Qt::SizeFDiagCursor);
            if (pos.x() > 20) {
                if (panel == Panel_TV)
                    tvWidth_ = pos.x();
                else
                    panel->resize(pos.x(), panel->height());
            }
        }
        setFormComponents();
        return true;
    case QEvent::MouseButtonRelease:
        if (!inReposition_)
            return false;
        inReposition_ = false;
        panel->setCursor(Qt::SizeHorCursor);
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TForm1::FormClose()
{
    try {
        if (!closeDMComponents())
            return false;
        const ui::Answer answer = ui::MessageService::instance().question(
            this, QGuiApplication::applicationDisplayName(), CUsersConsolWindowText::getText(1),
            {ui::Answer::Yes, ui::Answer::No}, ui::Answer::Yes);
        if (answer != ui::Answer::Yes)
            return false;
        priUkonceniProgramu();
        // The program leaves the system beep as it is: nothing to restore.
        ulozitPolohuOkna();
        return true;
    } catch (const std::exception& e) {
        showUncaught(this, e);
        return false;
    }
}

void TForm1::priUkonceniProgramu()
{
    try {
        nastavitAktivnuStranu(-1);
        DM_AdsConn().adsDisconnect();
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TForm1.priUkonceniProgramu"));
    }
}

// ---- Window size and position ------------------------------------------------------

namespace {

const QString kPolohaOkna = QStringLiteral("Form1.ini");

} // namespace

void TForm1::ulozitPolohuOkna()
{
    const bool maximized = isMaximized();
    const QRect r = maximized ? normalGeometry() : QRect(pos(), size());
    try {
        ini::IniFile file(iniPath(kPolohaOkna));
        const QString section = QStringLiteral("Form1");
        file.writeInteger(section, QStringLiteral("Left"), r.x());
        file.writeInteger(section, QStringLiteral("Top"), r.y());
        file.writeInteger(section, QStringLiteral("Width"), r.width());
        file.writeInteger(section, QStringLiteral("Height"), r.height());
        file.writeString(section, QStringLiteral("Maximized"),
                         maximized ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const std::exception&) {
        // A window that cannot remember its place still closes.
    }
}

void TForm1::obnovitPolohuOkna()
{
    const ini::IniFile file(iniFileToRead(kPolohaOkna));
    const QString section = QStringLiteral("Form1");
    const QRect r(file.readInteger(section, QStringLiteral("Left")), file.readInteger(section, QStringLiteral("Top")),
                  file.readInteger(section, QStringLiteral("Width")), file.readInteger(section, QStringLiteral("Height")));
    // A place on a screen that is no longer there is not used.
    bool naObrazovke = false;
    for (const QScreen* screen : QGuiApplication::screens())
        naObrazovke = naObrazovke || screen->availableGeometry().intersects(r);
    if (r.width() >= 200 && r.height() >= 150 && naObrazovke) {
        move(r.topLeft());
        resize(r.size());
    } else {
        resize(1024, 700);
    }
    if (file.readString(section, QStringLiteral("Maximized")) == QStringLiteral("True"))
        setWindowState(windowState() | Qt::WindowMaximized);
}
