/*
 * Runs up to six checks of the accounting period from a dialog and shows their results as a
 * protocol that can be printed list by list. The check boxes give a snapshot of the choices, and a
 * worker thread reads each chosen list through its query. The worker posts the protocol lines and
 * the list itself back to the main thread, which alone touches the widgets and the form's copies
 * of the lists. One index from 0 to 5 ties together the table of checks, the check boxes, the
 * print menu and the stored lists, so their orders must change together. A stop is only a request,
 * looked at between lists, and both closing and destroying the dialog wait for the run to end.
 */
#include "KontrolaPriebehuRoka.h"

#include "DataModule_Ads.h"
#include "ErrorMsg.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProtocolView.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "SQLCommandU.h"
#include "TlacFormulara.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

namespace {

using KontrolaPriebehuRoka::kPocetZoznamov;

// How a list writes its amounts in the protocol.
enum class Sumy {
    Ako,        // Suma as returned
    Zarovnana,  // Suma right-aligned to 13
    DveZarovnane // Suma and Ciastka, each right-aligned to 13
};

// One check, described as data: its texts, its query and the setting that remembers its choice.
// Its position in kZoznamy is the index used for the check box, the menu item and the form's
// stored list, and position / 3 is its group.
struct ZoznamKontroly {
    // Serves twice, as the heading in the protocol and as the title of the printed list.
    const char* nadpis;
    const char* hlavicka;
    Sumy sumy;
    // Ends with a blank, because the number of rows is appended directly to it.
    const char* pocet;
    // A pointer to a member function, called on the catalogue instance when the list is read, so
    // the table itself needs no catalogue to exist.
    db::Statement (SQLUzavierkaCommands::*query)() const;
    const char* kluc;      // report key
    const TSetting* volba; // INI key of the choice
};

// The texts hold accented letters and are read with fromUtf8; the report keys are read with
// fromLatin1 and so have to stay plain ASCII.
const ZoznamKontroly kZoznamy[kPocetZoznamov] = {
    {"Nezaúčtované doklady", "   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma", Sumy::Ako,
     "Počet nezaúčtovaných dokladov: ", &SQLUzavierkaCommands::getNezauctovaneUdajeAllPokladnaKnihaFaktur,
     "NezauctovanyDennik", &settings::KontrolaNezauct},
    {"Čiastočne (nadmerne) zaúčtované doklady",
     "   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma     Zaúčtovaný", Sumy::DveZarovnane,
     "Počet čiastočne (nadmerne) zaúčtovaných dokladov: ",
     &SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka,
     "CiastocnezauctovanyDennik", &settings::KontrolaCiastZauct},
    {"Zle zaúčtované doklady(na zlú stranu)",
     "   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma ", Sumy::Zarovnana,
     "Počet zle zaúčtovaných dokladov: ", &SQLUzavierkaCommands::getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj,
     "ZlezauctovanyDennik", &settings::KontrolaZleZauct},
    {"Neuhradené doklady", "   ČUK   DokladČísl      DátumZakni   VarSymbol     Suma", Sumy::Ako,
     "Počet neuhradených dokladov: ", &SQLUzavierkaCommands::getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka,
     "NeuhradeneDennik", &settings::KontrolaNeuhrad},
    {"Čiastočne (nadmerne) uhradené doklady",
     "   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma         Úhrada", Sumy::DveZarovnane,
     "Počet čiastočne (nadmerne) uhradených dokladov: ",
     &SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka,
     "CiastocneUhradeneDennik", &settings::KontrolaCiastUhrad},
    {"Zle uhradené doklady(na zlú stranu)", "   ČUK   DokladČísl      DátumZakni   VarSymbol           Suma ",
     Sumy::Zarovnana, "Počet zle uhradených dokladov: ", &SQLUzavierkaCommands::getZleUhradeneUdajeFaPFaVDoPDoV,
     "ZleUhradeneDennik", &settings::KontrolaZleUhrad},
};

// Lines handed to the protocol in one synchronised call.
constexpr int kDavka = 256;

const QString kSpustit = QStringLiteral("Spustiť");
const QString kPozastavit = QStringLiteral("Pozastaviť");

// Guards predZoznamom, which is set by one thread and read by the run's thread.
std::mutex hookMutex;
std::function<void(int)> predZoznamom;

QString location(const char* method)
{
    return QStringLiteral("TFKontrolaPriebehuRoka.") + QLatin1String(method);
}

QString zarovnat(const QString& text)
{
    return CService::fillOustartText(QStringLiteral(" "), text, 13);
}

// The columns of a list's protocol line, each looked up once per list.
struct StlpceProtokolu {
    // Ciastka is looked up for each list but read only for those written as DveZarovnane.
    explicit StlpceProtokolu(const Uzavierka::Zoznam& z)
        : cud(z.stlpec(QStringLiteral("CUD")))
        , cislo(z.stlpec(QStringLiteral("Cislo")))
        , datum(z.stlpec(QStringLiteral("DatumZaknihovania")))
        , varSymb(z.stlpec(QStringLiteral("VarSymb")))
        , suma(z.stlpec(QStringLiteral("Suma")))
        , ciastka(z.stlpec(QStringLiteral("Ciastka")))
    {
    }
    int cud, cislo, datum, varSymb, suma, ciastka;
};

// A document's protocol line, its blanks as the column line places them.
QString riadokProtokolu(const Uzavierka::Zoznam& z, int i, const StlpceProtokolu& s, Sumy sumy)
{
    QString line = QStringLiteral("    ") + z.pole(i, s.cud) + QStringLiteral("   ") + z.pole(i, s.cislo)
        + QStringLiteral(" ") + z.pole(i, s.datum) + QStringLiteral("   ") + z.pole(i, s.varSymb)
        + QStringLiteral("  ");
    const QString suma = z.pole(i, s.suma);
    switch (sumy) {
    case Sumy::Ako:
        return line + suma;
    case Sumy::Zarovnana:
        return line + zarovnat(suma);
    case Sumy::DveZarovnane:
        return line + zarovnat(suma) + QStringLiteral("  ") + zarovnat(z.pole(i, s.ciastka));
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a line.
    return line;
}

} // namespace

// ---- the choices ------------------------------------------------------------------------

namespace KontrolaPriebehuRoka {

// Keeps a group's "all" box and its three choices in step, working on plain values without
// widgets. After a click on a choice, the "all" box becomes the AND of the three. After a click on
// the "all" box, its new state is compared with the remembered vsetky, and a difference sets or
// clears all three. For example, choices {1,1,0} with the third just switched on give vsetky and
// ostatne true; switching the "all" box off then finds ostatne false against vsetky true and
// clears all three.
Skupina pravidloSkupiny(Skupina stav, Zmena zmena)
{
    // Taken before the rule overwrites ostatne, so that the caption test below can see whether the
    // box really changed.
    const bool predtym = stav.ostatne;
    if (zmena == Zmena::Volba) {
        const bool vsetkyTri = stav.volby[0] && stav.volby[1] && stav.volby[2];
        stav.vsetky = vsetkyTri;
        stav.ostatne = vsetkyTri;
    } else if (stav.ostatne && !stav.vsetky) {
        stav.volby = {true, true, true};
        stav.vsetky = true;
    } else if (!stav.ostatne && stav.vsetky) {
        stav.volby = {false, false, false};
        stav.vsetky = false;
    }
    // A choice that leaves the "all" box as it was also leaves its caption. With only the first of
    // three choices on, the dialog's initial caption therefore stays.
    if (zmena == Zmena::Ostatne || stav.ostatne != predtym)
        stav.popis = stav.ostatne ? QStringLiteral("Ostatné uvolniť") : QStringLiteral("Ostatné zapnúť");
    return stav;
}

// The hook is called on the run's thread just before a chosen list is read, with the list's number
// counted from 1. An empty function switches it off.
void setPredZoznamom(std::function<void(int zoznam)> hook)
{
    const std::lock_guard lock(hookMutex);
    predZoznamom = std::move(hook);
}

// ---- the run ------------------------------------------------------------------------------

TMyThread::TMyThread(TFKontrolaPriebehuRoka* parForm, const Volby& parVolby)
    : ui::Worker(parForm), form(parForm), volby(parVolby)
{
}

// Hands the text over in a member, which works because Synchronize returns only after the main
// thread has added the line. Earlier posted lines are in the protocol by then too.
void TMyThread::line(const QString& text)
{
    memoLine = text;
    Synchronize([this] { addMemoLine(); });
}

// Colour and style are captured by value with the text: Execute changes both members right after
// posting, while the main thread may not have written the line yet.
void TMyThread::post(const QString& text)
{
    // The run goes on to its next list while the protocol is written; the
    // next Synchronize (a stop, a failure, the end) waits for these lines.
    Queue([this, text, color = memoLineColor, style = textStyle] {
        form->RE_LegendaZavierke->addLine(text, color, style);
    });
}

// Posts the rows in blocks of kDavka, so 600 rows become three calls of 256, 256 and 88 rows. An
// empty list posts nothing.
void TMyThread::lines(const QStringList& texts)
{
    // A line break in the text is a new line of the same look.
    for (qsizetype i = 0; i < texts.size(); i += kDavka)
        post(texts.mid(i, kDavka).join(QLatin1Char('\n')));
}

// The body of the run, on the worker's thread. It may reach the form only inside Synchronize or
// Queue, which run in the order they were given; that order keeps headings, rows and counts in
// sequence although most of them are posted without waiting.
void TMyThread::Execute()
{
    const CSQLCommand& sql = CSQLCommand::instance();
    db::Connection& connection = DM_AdsConn().getAdsConnection();
    const QDateTime start = CGlobalVar::instance().now();
    // The form keeps the same moment that the protocol shows, so that the printed lists carry the
    // start of the run and not the time of printing.
    Synchronize([this, start] { form->startTime_ = start; });

    memoLineColor = 0;
    textStyle = 1;
    line(QStringLiteral("Kontrola počas účtovného obdobia"));
    textStyle = 0;
    line(QStringLiteral("Protokol č.1 o kontrole účtovných kníh"));
    line(QStringLiteral("Bola spustená:") + start.toString(QStringLiteral("hh:mm:ss dd.MM.yyyy")));

    for (int i = 0; i < kPocetZoznamov; ++i) {
        const ZoznamKontroly& k = kZoznamy[i];
        // A list that was not chosen is not handed to the form, so its slot stays as the start of
        // the run emptied it.
        if (volby[i]) {
            textStyle = 1;
            post(QString::fromUtf8(k.nadpis));
            memoLineColor = 2;
            textStyle = 0;
            post(QString::fromUtf8(k.hlavicka));
            {
                // Copied under the lock and called outside it: a hook that blocks, or that calls
                // setPredZoznamom itself, would otherwise hold up or deadlock on hookMutex.
                std::function<void(int)> hook;
                {
                    const std::lock_guard lock(hookMutex);
                    hook = predZoznamom;
                }
                if (hook)
                    hook(i + 1);
            }
            // Read whole here; the form keeps its own copy for the prints.
            const Uzavierka::Zoznam zoznam = Uzavierka::nacitatZoznam(connection, (sql.*k.query)());
            // The list is captured by value, as this pass of the loop may be over before the main
            // thread stores it.
            Queue([this, i, zoznam] { form->zoznamy[i] = zoznam; });
            textStyle = 2;
            QStringList riadky;
            riadky.reserve(zoznam.riadky.size());
            const StlpceProtokolu stlpce(zoznam);
            for (int r = 0; r < zoznam.riadky.size(); ++r)
                riadky << riadokProtokolu(zoznam, r, stlpce, k.sumy);
            lines(riadky);
            memoLineColor = 0;
            textStyle = 4;
            // Written for an empty list as well, with the count 0.
            post(QString::fromUtf8(k.pocet) + QString::number(zoznam.riadky.size()));
        }
        // A stop takes effect between lists; the last one goes on to "Koniec".
        if (i < kPocetZoznamov - 1 && isInterruptionRequested()) {
            // The lines written so far are in the protocol before the run ends.
            Synchronize([] {});
            // Leaves without the closing kEnd line. When the user pressed the stop button,
            // runEnded writes its own notice instead; when the dialog is closing, there is none.
            return;
        }
    }
    memoLineColor = 0;
    textStyle = 1;
    line(QStringLiteral(" "));
    line(ui::ProtocolView::kEnd);
}

// Passes the failure to the main thread. FException is set only for the length of the synchronised
// call, so it can be cleared as soon as Synchronize returns.
void TMyThread::HandleException(std::exception_ptr failure)
{
    requestInterruption();
    FException = failure;
    Synchronize([this] { DoHandleException(); });
    FException = nullptr;
}

// ---- synchronised operations, on the main thread ----------------------------------------

void TMyThread::addMemoLine()
{
    // A batch of lines is one entry, which the view inserts in one edit.
    form->RE_LegendaZavierke->addLine(memoLine, memoLineColor, textStyle);
}

// Reports a failed run on the main thread: first as a refusal, and only if showRefusal does not
// take it, in the general error box.
void TMyThread::DoHandleException()
{
    // A widget that still holds the mouse would keep receiving the clicks meant for the message
    // box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (showRefusal(form, FException))
        return;
    QString text;
    try {
        // Rethrowing is the way to reach the type held in an exception_ptr. A standard exception
        // gives "message - class name"; anything else is left to failureText.
        std::rethrow_exception(FException);
    } catch (const std::exception& e) {
        text = platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e);
    } catch (...) {
        text = ui::failureText(FException);
    }
    // Shown once; the error box writes the line of ErrorLogFile.log for "???".
    ui::formTexts().showErrorBox(form, text, QStringLiteral("???"));
}

} // namespace KontrolaPriebehuRoka

// ---- the dialog -------------------------------------------------------------------------

using KontrolaPriebehuRoka::Skupina;
using KontrolaPriebehuRoka::Zmena;

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The menu owns the action it creates, so the returned pointer must not be deleted.
QAction* polozka(QMenu* menu, const char* name, const QString& text)
{
    auto* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A red band of the stop panel with its white bold text.
QLabel* pas(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its own background and the red of the palette would
    // not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::red);
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setMinimumHeight(24);
    return label;
}

} // namespace

// Builds the widgets, connects them and then loads the saved choices. The boxes are connected
// through clicked, which a setChecked from code does not emit, so code that changes a box has to
// call pouzitPravidlo itself, as FormCreate does.
TFKontrolaPriebehuRoka::TFKontrolaPriebehuRoka(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FKontrolaPriebehuRoka"));
    setWindowTitle(QStringLiteral("Kontrola priebehu roka"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    SpeedButton_Tlac = new QToolButton(this);
    SpeedButton_Tlac->setObjectName(QStringLiteral("SpeedButton_Tlac"));
    SpeedButton_Tlac->setText(QStringLiteral("Tlač"));
    SpeedButton_Tlac->setToolButtonStyle(Qt::ToolButtonTextOnly);

    GroupBox_Zauctovanie = new QGroupBox(QStringLiteral("Zaúčtovanie"), this);
    GroupBox_Zauctovanie->setObjectName(QStringLiteral("GroupBox_Zauctovanie"));
    CheckBox_AllZauct = checkBox(GroupBox_Zauctovanie, "CheckBox_AllZauct", QStringLiteral("Ostatne "));
    CheckBox_Nezauct = checkBox(GroupBox_Zauctovanie, "CheckBox_Nezauct", QStringLiteral("Nezaúčtované"));
    CheckBox_CiastZauct =
        checkBox(GroupBox_Zauctovanie, "CheckBox_CiastZauct", QStringLiteral("Čiastočne (nadmerne) zaúčtované"));
    CheckBox_ZleZauct = checkBox(GroupBox_Zauctovanie, "CheckBox_ZleZauct", QStringLiteral("Zle zaúčtované"));
    auto* z = new QVBoxLayout(GroupBox_Zauctovanie);
    for (QCheckBox* b : {CheckBox_AllZauct, CheckBox_Nezauct, CheckBox_CiastZauct, CheckBox_ZleZauct})
        z->addWidget(b);

    GroupBox_Uhrada = new QGroupBox(QStringLiteral("Úhrada"), this);
    GroupBox_Uhrada->setObjectName(QStringLiteral("GroupBox_Uhrada"));
    CheckBox_AllUhrad = checkBox(GroupBox_Uhrada, "CheckBox_AllUhrad", QStringLiteral("Ostatne "));
    CheckBox_Neuhrad = checkBox(GroupBox_Uhrada, "CheckBox_Neuhrad", QStringLiteral("Neuhradené"));
    CheckBox_CiastUhrad =
        checkBox(GroupBox_Uhrada, "CheckBox_CiastUhrad", QStringLiteral("Čiastočne (nadmerne) uhradené"));
    CheckBox_ZleUhr = checkBox(GroupBox_Uhrada, "CheckBox_ZleUhr", QStringLiteral("Zle uhradené"));
    auto* u = new QVBoxLayout(GroupBox_Uhrada);
    for (QCheckBox* b : {CheckBox_AllUhrad, CheckBox_Neuhrad, CheckBox_CiastUhrad, CheckBox_ZleUhr})
        u->addWidget(b);

    BitBtn_Spustit = new QPushButton(kSpustit, this);
    BitBtn_Spustit->setObjectName(QStringLiteral("BitBtn_Spustit"));
    // In a dialog a push button is an auto-default one, which Enter can press; switched off here,
    // and for the second button, so that Enter neither starts a run nor closes the dialog.
    BitBtn_Spustit->setAutoDefault(false);
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), this);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    BitBtn_Cancel->setAutoDefault(false);
    CheckBox_reportEdit = checkBox(this, "CheckBox_reportEdit", QStringLiteral("Návrh zostavy"));

    RE_LegendaZavierke = new ui::ProtocolView(this);
    RE_LegendaZavierke->setObjectName(QStringLiteral("RE_LegendaZavierke"));

    auto* top = new QHBoxLayout;
    top->addWidget(SpeedButton_Tlac, 0, Qt::AlignTop);
    top->addWidget(GroupBox_Zauctovanie);
    top->addWidget(GroupBox_Uhrada);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn_Spustit);
    buttons->addWidget(BitBtn_Cancel);
    buttons->addWidget(CheckBox_reportEdit);
    buttons->addStretch(1);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(top);
    main->addWidget(RE_LegendaZavierke, 1);

    // Over the protocol while a stop is awaited.
    Panel_UserExcept = new QFrame(this);
    Panel_UserExcept->setObjectName(QStringLiteral("Panel_UserExcept"));
    Panel_UserExcept->setFrameShape(QFrame::Panel);
    Panel_UserExcept->setFrameShadow(QFrame::Raised);
    Panel_UserExcept->setAutoFillBackground(true);
    QPalette silver = Panel_UserExcept->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Panel_UserExcept->setPalette(silver);
    auto* obrazok = new QLabel(Panel_UserExcept);
    obrazok->setObjectName(QStringLiteral("Image_UserExcept"));
    obrazok->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    obrazok->setAlignment(Qt::AlignCenter);
    auto* p = new QVBoxLayout(Panel_UserExcept);
    p->addWidget(obrazok);
    p->addWidget(pas(Panel_UserExcept, QStringLiteral("Akcia pozastavená užívateľom")));
    p->addWidget(pas(Panel_UserExcept, QStringLiteral("Čakajte prosím kým akcia sa dokončí.")));
    // The panel is in no layout, so its size is fixed here and its place is computed each time it
    // is shown.
    Panel_UserExcept->resize(360, 110);
    Panel_UserExcept->hide();

    PopupMenu_Tlac = new QMenu(this);
    PopupMenu_Tlac->setObjectName(QStringLiteral("PopupMenu_Tlac"));
    Nezatovan1 = polozka(PopupMenu_Tlac, "Nezatovan1", QStringLiteral("Nezaúčtované"));
    iastoneza1 = polozka(PopupMenu_Tlac, "iastoneza1", QStringLiteral("Čiastočne zaúčtované"));
    Zlezatovan1 = polozka(PopupMenu_Tlac, "Zlezatovan1", QStringLiteral("Zle zaúčtované"));
    Neuhraden1 = polozka(PopupMenu_Tlac, "Neuhraden1", QStringLiteral("Neuhradené"));
    iastoneuhraden1 = polozka(PopupMenu_Tlac, "iastoneuhraden1", QStringLiteral("Čiastočne uhradené"));
    Zleuhraden1 = polozka(PopupMenu_Tlac, "Zleuhraden1", QStringLiteral("Zle uhradené"));

    connect(BitBtn_Spustit, &QPushButton::clicked, this,
            [this] { ui::guardHandler(this, [this] { BitBtn_SpustitClick(); }, location("BitBtn_SpustitClick")); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(SpeedButton_Tlac, &QToolButton::clicked, this, [this] { SpeedButton_TlacClick(); });
    const QAction* polozky[] = {Nezatovan1, iastoneza1, Zlezatovan1, Neuhraden1, iastoneuhraden1, Zleuhraden1};
    for (int i = 0; i < kPocetZoznamov; ++i)
        connect(polozky[i], &QAction::triggered, this, [this, i] { tlacitZoznam(i); });
    const std::array<QCheckBox*, kPocetZoznamov> boxy = volbyBoxy();
    // i / 3 gives the group: boxes 0 to 2 belong to group 0, boxes 3 to 5 to group 1.
    for (int i = 0; i < kPocetZoznamov; ++i)
        connect(boxy[i], &QCheckBox::clicked, this, [this, i] { pouzitPravidlo(i / 3, Zmena::Volba); });
    connect(CheckBox_AllZauct, &QCheckBox::clicked, this, [this] { pouzitPravidlo(0, Zmena::Ostatne); });
    connect(CheckBox_AllUhrad, &QCheckBox::clicked, this, [this] { pouzitPravidlo(1, Zmena::Ostatne); });

    resize(602, 587);
    ui::centerOnOwner(this);
    // Comes last because it reads and sets the boxes created above.
    FormCreate();
}

TFKontrolaPriebehuRoka::~TFKontrolaPriebehuRoka()
{
    // The run's synchronised calls reach into this dialog.
    if (myThread)
        myThread->requestInterruption();
    // Has to happen in the destructor's body, while the child widgets that runEnded and the run's
    // calls use still exist.
    waitForRun();
}

// Loads the saved choices one at a time through the same rule as a click. With all three of a
// group saved as "True", the first two calls leave the "all" box off and the third switches it on
// and changes its caption.
void TFKontrolaPriebehuRoka::FormCreate()
{
    // Printing becomes available when the first run ends, through nastavitBeh(false).
    SpeedButton_Tlac->setEnabled(false);
    CheckBox_reportEdit->setVisible(tlac::rezimNavrhu());
    const std::array<QCheckBox*, kPocetZoznamov> boxy = volbyBoxy();
    for (int i = 0; i < kPocetZoznamov; ++i) {
        // Exactly "True"; a missing file or key counts as "True".
        const bool zapnuta = CSettings::read(*kZoznamy[i].volba) == QLatin1String("True");
        // As a click: the all-three box follows, when the choice changes.
        if (boxy[i]->isChecked() != zapnuta) {
            boxy[i]->setChecked(zapnuta);
            pouzitPravidlo(i / 3, Zmena::Volba);
        }
    }
}

void TFKontrolaPriebehuRoka::otvorit(QWidget* owner)
{
    TFKontrolaPriebehuRoka form(owner);
    form.execModal();
}

// Shows the dialog modally and returns only when no run is left, whichever way the dialog ended.
int TFKontrolaPriebehuRoka::execModal()
{
    const int result =
        ui::MessageService::instance().execDialog(*this, QStringLiteral("TFKontrolaPriebehuRoka"), windowTitle());
    waitForRun();
    return result;
}

// The order must match kZoznamy, with the three boxes of a group next to each other, because
// callers compute positions as group * 3 + j.
std::array<QCheckBox*, KontrolaPriebehuRoka::kPocetZoznamov> TFKontrolaPriebehuRoka::volbyBoxy() const
{
    return {CheckBox_Nezauct, CheckBox_CiastZauct, CheckBox_ZleZauct,
            CheckBox_Neuhrad, CheckBox_CiastUhrad, CheckBox_ZleUhr};
}

KontrolaPriebehuRoka::Volby TFKontrolaPriebehuRoka::volby() const
{
    KontrolaPriebehuRoka::Volby out{};
    const std::array<QCheckBox*, kPocetZoznamov> boxy = volbyBoxy();
    for (int i = 0; i < kPocetZoznamov; ++i)
        out[i] = boxy[i]->isChecked();
    return out;
}

// Gathers a group's widgets into a Skupina, lets pravidloSkupiny decide, and writes the result
// back. skupina is 0 for the first group; any other value selects the second "all" box, but the
// positions used below allow only 0 or 1.
void TFKontrolaPriebehuRoka::pouzitPravidlo(int skupina, Zmena zmena)
{
    const std::array<QCheckBox*, kPocetZoznamov> boxy = volbyBoxy();
    QCheckBox* ostatne = skupina == 0 ? CheckBox_AllZauct : CheckBox_AllUhrad;
    // A reference, so that storing novy.vsetky below updates the form's remembered state for the
    // next click.
    bool& vsetky = skupina == 0 ? allZauctChecked : allUhradChecked;
    Skupina stav;
    stav.vsetky = vsetky;
    stav.ostatne = ostatne->isChecked();
    for (int j = 0; j < 3; ++j)
        stav.volby[j] = boxy[skupina * 3 + j]->isChecked();
    stav.popis = ostatne->text();

    const Skupina novy = KontrolaPriebehuRoka::pravidloSkupiny(stav, zmena);
    vsetky = novy.vsetky;
    // setChecked would emit toggled; blocked, so that the states written back are not announced as
    // further changes.
    const QSignalBlocker blocker(ostatne);
    ostatne->setChecked(novy.ostatne);
    ostatne->setText(novy.popis);
    for (int j = 0; j < 3; ++j) {
        const QSignalBlocker b(boxy[skupina * 3 + j]);
        boxy[skupina * 3 + j]->setChecked(novy.volby[j]);
    }
}

// Both parts are needed: a finished run's object stays in myThread until the next start.
bool TFKontrolaPriebehuRoka::runRunning() const
{
    return myThread && myThread->isRunning();
}

// The start button is left enabled during a run, since it then serves as the stop button.
void TFKontrolaPriebehuRoka::nastavitBeh(bool bezi)
{
    BitBtn_Spustit->setText(bezi ? kPozastavit : kSpustit);
    GroupBox_Zauctovanie->setEnabled(!bezi);
    GroupBox_Uhrada->setEnabled(!bezi);
    SpeedButton_Tlac->setEnabled(!bezi);
}

// One button with two roles: during a run it asks for a stop, otherwise it starts a new run.
void TFKontrolaPriebehuRoka::BitBtn_SpustitClick()
{
    if (runRunning()) {
        // A stop is asked; the list being read is finished first.
        if (pozastavenie_)
            return;
        // Makes further clicks do nothing while the stop is awaited, and tells runEnded that the
        // user asked for it.
        pozastavenie_ = true;
        myThread->requestInterruption();
        umiestnitPanel();
        Panel_UserExcept->show();
        Panel_UserExcept->raise();
        // Paints the panel at once instead of waiting for the event loop to get to it.
        Panel_UserExcept->repaint();
        return;
    }
    // While done waits for a run it still serves events, so a click can arrive here after that run
    // has ended; it must not start another.
    if (closing_)
        return;
    // The previous run's object is deleted only here, after its thread has surely finished.
    if (myThread) {
        myThread->wait();
        delete myThread.data();
    }
    // Results of the previous run are dropped, so that lists not chosen this time cannot be
    // printed as if they were current.
    for (Uzavierka::Zoznam& z : zoznamy)
        z = Uzavierka::Zoznam();
    // The catalogue is made here, not on the run's thread.
    CSQLCommand::instance();
    // The choices as they stand now; the groups stay disabled during the run.
    const KontrolaPriebehuRoka::Volby zvolene = volby();
    nastavitBeh(true);
    myThread = new KontrolaPriebehuRoka::TMyThread(this, zvolene);
    // Connected before the start, so that even a very short run cannot end unnoticed. The form as
    // context brings the call to the main thread.
    connect(myThread, &QThread::finished, this, [this] { runEnded(); });
    myThread->start();
}

void TFKontrolaPriebehuRoka::umiestnitPanel()
{
    // Centred across, with its top edge at half the height: in a dialog of 602 by 587 the 360 wide
    // panel goes to x = 121, y = 293.
    Panel_UserExcept->move((width() - Panel_UserExcept->width()) / 2, height() / 2);
}

// Events have to be served while waiting, because the run blocks in Synchronize until the main
// thread executes its call; a bare wait here would leave both waiting for each other. runEnded is
// called directly, without relying on the finished signal having arrived.
void TFKontrolaPriebehuRoka::waitForRun()
{
    if (myThread && myThread->isRunning())
        ui::waitServingEvents(myThread);
    if (myThread) {
        myThread->wait();
        runEnded();
    }
}

// Can be called twice for one run, by the finished signal and by waitForRun. The second call
// repeats only harmless resets, as the stop notice depends on pozastavenie_, cleared the first
// time.
void TFKontrolaPriebehuRoka::runEnded()
{
    if (!myThread || myThread->isRunning())
        return;
    // A run that failed or stopped leaves its lines, without the dots.
    RE_LegendaZavierke->stopAnimation();
    nastavitBeh(false);
    if (pozastavenie_) {
        pozastavenie_ = false;
        Panel_UserExcept->hide();
        RE_LegendaZavierke->addLine(QStringLiteral(" "), 0, 1);
        RE_LegendaZavierke->addLine(QStringLiteral("Akcia bola pozastavená užívateľom!!!"), 0, 1);
        RE_LegendaZavierke->stopAnimation();
    }
}

// With exactly one list present it is printed straight away. Otherwise the menu opens with only
// the present lists enabled, which after a run without any choice means none.
void TFKontrolaPriebehuRoka::SpeedButton_TlacClick()
{
    int pritomne = 0;
    int posledny = -1;
    for (int i = 0; i < kPocetZoznamov; ++i)
        if (zoznamy[i].otvoreny) {
            ++pritomne;
            posledny = i;
        }
    if (pritomne == 1) {
        tlacitZoznam(posledny);
        return;
    }
    nastavitPolozkyTlace();
    PopupMenu_Tlac->popup(QCursor::pos());
}

void TFKontrolaPriebehuRoka::nastavitPolozkyTlace()
{
    QAction* polozky[] = {Nezatovan1, iastoneza1, Zlezatovan1, Neuhraden1, iastoneuhraden1, Zleuhraden1};
    for (int i = 0; i < kPocetZoznamov; ++i)
        polozky[i]->setEnabled(zoznamy[i].otvoreny);
}

void TFKontrolaPriebehuRoka::tlacitZoznam(int i)
{
    if (i < 0 || i >= kPocetZoznamov || runRunning())
        return;
    // The print works on its own copies, so emptying or refilling the form's lists meanwhile does
    // not reach it.
    const Uzavierka::Zoznam zoznam = zoznamy[i];
    const QDateTime start = startTime_;
    // isHidden tells whether the box itself was hidden by FormCreate, regardless of whether the
    // dialog is on screen. A hidden box counts as no design mode.
    const bool navrh = !CheckBox_reportEdit->isHidden() && CheckBox_reportEdit->isChecked();
    // Names for the error report, in the order of the lists: i = 3 is reported as
    // "TFKontrolaPriebehuRoka.Neuhraden1Click".
    const char* metody[] = {"Nezatovan1Click",  "iastoneza1Click",      "Zlezatovan1Click",
                            "Neuhraden1Click",  "iastoneuhraden1Click", "Zleuhraden1Click"};
    ui::guardHandler(
        this,
        [&] {
            Uzavierka::tlacZoznamu(this, zoznam, QString::fromLatin1(kZoznamy[i].kluc),
                                   QString::fromUtf8(kZoznamy[i].nadpis), start, navrh);
        },
        location(metody[i]));
}

void TFKontrolaPriebehuRoka::zapisatVolby()
{
    const KontrolaPriebehuRoka::Volby zvolene = volby();
    for (int i = 0; i < kPocetZoznamov; ++i)
        CSettings::writeBool(*kZoznamy[i].volba, zvolene[i]);
}

// Accepting, rejecting and the window's close button all end here, so the choices are saved and
// the run is stopped whichever way the dialog closes.
void TFKontrolaPriebehuRoka::done(int result)
{
    // A second close while the first waits is the same close.
    if (closing_)
        return;
    // Set before anything below can serve events; it also keeps the start button from beginning a
    // new run.
    closing_ = true;
    // A settings file that refuses the choices is reported; the dialog closes all the same.
    ui::guardHandler(this, [this] { zapisatVolby(); }, location("FormClose"));
    if (runRunning()) {
        myThread->requestInterruption();
        waitForRun();
    }
    // Only after the run has ended, since its queued calls could otherwise fill the lists again.
    for (Uzavierka::Zoznam& z : zoznamy)
        z = Uzavierka::Zoznam();
    // Cleared before the base call, so that the same dialog object could be shown and closed
    // again.
    closing_ = false;
    QDialog::done(result);
}
