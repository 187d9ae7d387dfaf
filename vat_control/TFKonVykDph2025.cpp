/*
 * Runs the window of the VAT control statement: a header of checked fields above ten section grids
 * filled from temporary tables. Construction builds the widgets and loads the form's pictures; the
 * first showing queues the activation, which fills the header from the organisation's record and
 * then the settings file, derives the period and builds the sections. A new period replaces the
 * ten tables together or leaves the old ones, with tmFrom and tmTo kept in step. Closing stores
 * the header and drops the tables once, guarded by closed_, whether done, execModal or the
 * destructor gets there first.
 */
#include "TFKonVykDph2025.h"

#include "FileAccess.h"
#include "SekcieKvDph.h"
#include "TFKontVykDPHCreateXML.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ServiceU.h"
#include "TlacFormulara.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// The resting background of the header edits. KvEdit compares with it to see whether a palette
// change has replaced the colour.
const QColor kMint(192, 220, 192);
constexpr int kSirkaObsahu = 1240;
// The scroll box is 16 px wider than its content, so a vertical bar up to that width does not
// force a horizontal one.
constexpr int kSirkaScrollBox = 1256;

// A header edit: yellow while it has the focus, red after a failed check,
// mint green otherwise.
class KvEdit : public ui::FieldEdit {
public:
    explicit KvEdit(QWidget* parent) : ui::FieldEdit(parent) { setState(State::Normal); }

protected:
    void changeEvent(QEvent* event) override
    {
        ui::FieldEdit::changeEvent(event);
        // The edit's normal colour is the form's, not the window's.
        if (event->type() == QEvent::PaletteChange && state() == State::Normal
            && palette().color(QPalette::Base) != kMint) {
            // Setting the palette raises a further PaletteChange. The comparison with kMint above
            // ends the recursion, since the second pass finds the base already mint.
            QPalette p = palette();
            p.setColor(QPalette::Base, kMint);
            setPalette(p);
        }
    }
};

// Finds a column without regard to case, which a plain lookup in a QVariantMap would not do. An
// absent column and a null value both read as an empty string, so callers cannot tell them apart.
QString hodnota(const QVariantMap& zaznam, const char* stlpec)
{
    const QString name = QString::fromLatin1(stlpec);
    for (auto it = zaznam.cbegin(); it != zaznam.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return QString();
}

// The open accounting year as a number, or def when the global gives zero or less. The callers
// choose def for their purpose: 2016 where pictures are sought, 2013 where the 2025 variant and
// the XML root are decided.
int uctovanyRok(int def)
{
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    return rok > 0 ? rok : def;
}

QString cisloDomu(const QVariantMap& zp)
{
    return CService::cisloDomu(hodnota(zp, "SupisneCislo"), hodnota(zp, "OrientacneCislo"));
}

// The settings name a country only as that of the organisation's IBAN
// ("Kód krajiny", Slovakia while there is none).
QString statOrganizacie(const QVariantMap& zp)
{
    // A foreign IBAN, say one that starts with CZ, gives an empty string, and the state edit is
    // then left for the user to fill.
    const QString iban = hodnota(zp, "Iban").trimmed();
    return iban.isEmpty() || iban.startsWith(QLatin1String("SK"), Qt::CaseInsensitive) ? QStringLiteral("SK")
                                                                                        : QString();
}

// The year is both folder and file prefix: the first arg replaces both places of %1, so 2016 and
// A1 give Images/kvdph/2016/2016_kv_dph-A1.jpg.
QString cestaObrazka(int rok, const QString& cast)
{
    return platform::shippedPath(QStringLiteral("Images/kvdph/%1/%1_kv_dph-%2.jpg").arg(rok).arg(cast));
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFKonVykDph2025::TFKonVykDph2025(QWidget* parent)
    : TFKonVykDph2025(kvdph::profil2025(false), parent)
{
}

TFKonVykDph2025::TFKonVykDph2025(const kvdph::Profil& profil, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      profil_(profil)
{
    // profil_ is set by now. FormCreate needs it for the object name, the pop-up menus of D.1 and
    // D.2 and the shift of the header.
    FormCreate();
}

// Names the place of a failure by the profile's class, not by this C++ class: the member of 2021
// reports TFKontrolVykazDanPridHodn2021.FormClose, that of 2025 TFKonVykDph2025.FormClose.
QString TFKonVykDph2025::location(const char* method) const
{
    return profil_.trieda + QLatin1Char('.') + QLatin1String(method);
}

TFKonVykDph2025::~TFKonVykDph2025()
{
    // A form freed while open is closed first: its header is stored and its
    // tables dropped.
    if (!closed_) {
        closed_ = true;
        // An exception that left a destructor would end the program, so a failed save or drop is
        // swallowed. The edits and sekcie_ can still be used here, as QObject deletes its children
        // after this body has run.
        try {
            FormClose();
        } catch (...) {
        }
    }
}

void TFKonVykDph2025::FormCreate()
{
    setObjectName(profil_.trieda);
    setWindowTitle(QStringLiteral("Kontrolný výkaz daň z pridanej hodnoty"));
    // Qt holds back the resize event of a hidden window until it is shown, so resizeEvent does not
    // reach FormResize before the widgets it moves exist.
    resize(1280, 860);

    // The order is needed: the header's layout takes MainMenu1, and the pages are put into the
    // scroll box's content, below the header panel.
    vytvoritMenu();
    vytvoritHlavicku();
    vytvoritStrany();

    setFirstPage();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The designer is offered only while the report kit is in design mode.
    CheckBox_Tlac->setVisible(tlac::rezimNavrhu());
    nacitatObrazky();
    posunutHlavicku();
    // Comes after the pictures, which replace the provisional sizes of the header and so decide
    // where the sections begin.
    FormResize();
}

// The test goes by the year of the pictures, not the open year: with 2018 open and no pictures of
// 2018, those of 2017 are shown and nothing is moved.
void TFKonVykDph2025::posunutHlavicku()
{
    // The pictures of the layouts up to 2020 have their boxes lower, save
    // those of 2017.
    if (!profil_.posunHlavicky || rokObrazkov(uctovanyRok(2016)) == 2017)
        return;
    // The move is relative, so a second call would lower the controls by another 5 px. Button2 and
    // CheckBox_Tlac keep their place.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Edit_ICDPH, CheckBox_DrRiad, CheckBox_DrOpr, CheckBox_DrDod, Edit_Mesiac, Edit_Stvrtrok, Edit_Rok,
             Edit_Meno, Edit_Ulica, Edit_Cislo, Edit_PSC, Edit_Obec, Edit_Stat, Edit_CisloTelef, Edit_EMail, Button1})
        w->move(w->x(), w->y() + 5);
}

void TFKonVykDph2025::vytvoritMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The action's parent is the menu it is added to, which also frees it.
    const auto polozka = [](QWidget* menu, const QString& name, const QString& caption) {
        auto* a = new QAction(caption, menu);
        a->setObjectName(name);
        menu->addAction(a);
        return a;
    };
    lac1 = polozka(MainMenu1, QStringLiteral("lac1"), QStringLiteral("Tlač"));
    ExportdoXMLeDane1 = polozka(MainMenu1, QStringLiteral("ExportdoXMLeDane1"), QStringLiteral("Export do XML (eDane)"));
    Koniec1 = polozka(MainMenu1, QStringLiteral("Koniec1"), QStringLiteral("Koniec"));

    // The menu carries no section code; Vymaza1Click finds the grid by the focus.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Vymaza1 = polozka(PopupMenu1, QStringLiteral("Vymaza1"), QStringLiteral("Vymazať - riadok"));

    // Nothing to print or export until the sections are built.
    lac1->setEnabled(false);
    ExportdoXMLeDane1->setEnabled(false);
    connect(lac1, &QAction::triggered, this, [this] { lac1Click(); });
    connect(ExportdoXMLeDane1, &QAction::triggered, this, [this] { ExportdoXMLeDane1Click(); });
    connect(Koniec1, &QAction::triggered, this, [this] { Koniec1Click(); });
    connect(Vymaza1, &QAction::triggered, this, [this] { Vymaza1Click(); });
}

// The object names given here work as keys: polohaHlavicky places a control by its name and
// controllOnExit picks the check by it. An edit renamed in one place alone would lose its check.
void TFKonVykDph2025::vytvoritHlavicku()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    auto* telo = new QWidget(this);
    telo->setObjectName(QStringLiteral("Panel_Telo"));
    layout->addWidget(telo);

    ScrollBox1 = new QScrollArea(telo);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Off, so that the content keeps the size FormResize gives it and scrolls when the window is
    // smaller.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // It takes the focus, though no tab stop, so that Esc walks back to it
    // and a second Esc closes.
    ScrollBox1->setFocusPolicy(Qt::ClickFocus);
    // Without focus the bars are passed over by predchadzajuciOvladac, so Esc does not stop on
    // them on its way back to the scroll box.
    ScrollBox1->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    auto* obsah = new QWidget;
    obsah->setObjectName(QStringLiteral("Panel_Obsah"));
    ScrollBox1->setWidget(obsah);

    Panel_Str1_Main = new QFrame(obsah);
    Panel_Str1_Main->setObjectName(QStringLiteral("Panel_Str1_Main"));
    Panel_Str1_Main->setGeometry(QRect(QPoint(0, 0), velkostHlavicky()));
    // Made before the edits and boxes: a later sibling is stacked above an earlier one, so the
    // controls lie on the picture instead of behind it.
    Image_Header = new QLabel(Panel_Str1_Main);
    Image_Header->setObjectName(QStringLiteral("Image_Header"));
    Image_Header->setGeometry(QRect(QPoint(0, 0), velkostHlavicky()));

    checks_ = new ui::FieldChecks(this);
    const auto umiestnit = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        w->setGeometry(polohaHlavicky(name));
    };
    // digits is the limit handed to the validator; zero makes a free text edit with no validator.
    const auto edit = [&](const char* name, int digits) {
        auto* e = new KvEdit(Panel_Str1_Main);
        umiestnit(e, QString::fromLatin1(name));
        // Digits only, judged by the text the key would leave.
        if (digits > 0)
            e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Digits, digits));
        // The list serves twice: below for the exit checks and event filters, and in FormKeyDown
        // to tell a header edit from other controls.
        edits_.append(e);
        return e;
    };
    const auto box = [&](const char* name) {
        auto* c = new QCheckBox(Panel_Str1_Main);
        umiestnit(c, QString::fromLatin1(name));
        return c;
    };
    // Created in tab order.
    Edit_ICDPH = edit("Edit_ICDPH", 10);
    CheckBox_DrRiad = box("CheckBox_DrRiad");
    CheckBox_DrOpr = box("CheckBox_DrOpr");
    CheckBox_DrDod = box("CheckBox_DrDod");
    Edit_Mesiac = edit("Edit_Mesiac", 2);
    Edit_Stvrtrok = edit("Edit_Stvrtrok", 1);
    Edit_Rok = edit("Edit_Rok", 4);
    Button1 = new QPushButton(QStringLiteral("Načítať"), Panel_Str1_Main);
    umiestnit(Button1, QStringLiteral("Button1"));
    Edit_Meno = edit("Edit_Meno", 0);
    Edit_Ulica = edit("Edit_Ulica", 0);
    Edit_Cislo = edit("Edit_Cislo", 0);
    Edit_PSC = edit("Edit_PSC", 0);
    Edit_Obec = edit("Edit_Obec", 0);
    Edit_Stat = edit("Edit_Stat", 0);
    Edit_CisloTelef = edit("Edit_CisloTelef", 0);
    Edit_EMail = edit("Edit_EMail", 0);
    Button2 = new QPushButton(Panel_Str1_Main);
    umiestnit(Button2, QStringLiteral("Button2"));
    Button2->setVisible(false);
    CheckBox_Tlac = box("CheckBox_Tlac");
    for (QPushButton* b : {Button1, Button2}) {
        // In a QDialog, Enter in an edit would press an auto-default button and so start a load.
        // FormKeyDown uses Enter to go to the next control instead.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    CheckBox_DrRiad->setChecked(true);
    // The signal is clicked and not toggled, because setChecked raises only the latter: a kind
    // restored by setFromIniFile, or a box cleared by druhKliknuty itself, does not run the
    // handler again.
    for (QCheckBox* c : {CheckBox_DrRiad, CheckBox_DrOpr, CheckBox_DrDod})
        connect(c, &QCheckBox::clicked, this, [this, c] { druhKliknuty(c); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    for (ui::FieldEdit* e : std::as_const(edits_)) {
        // The check is told which widget takes the focus next; controllOnExit needs it to let a
        // half-filled period or address wait.
        checks_->add(e, [this, e](QWidget* next) { return controllOnExit(e->objectName(), next); });
        e->installEventFilter(this);
    }
    // These are no header edits, but Esc pressed on them has to reach FormKeyDown through the same
    // filter.
    for (QWidget* w : {static_cast<QWidget*>(ScrollBox1), static_cast<QWidget*>(CheckBox_DrRiad),
                       static_cast<QWidget*>(CheckBox_DrOpr), static_cast<QWidget*>(CheckBox_DrDod),
                       static_cast<QWidget*>(Button1)})
        w->installEventFilter(this);
}

void TFKonVykDph2025::vytvoritStrany()
{
    QWidget* obsah = ScrollBox1->widget();
    Panel_PageControl = new QFrame(obsah);
    Panel_PageControl->setObjectName(QStringLiteral("Panel_PageControl"));
    // The height of 400 is provisional; FormResize sets the real one from the header picture and
    // the window.
    Panel_PageControl->setGeometry(0, Panel_Str1_Main->height(), kSirkaObsahu, 400);
    auto* l = new QVBoxLayout(Panel_PageControl);
    l->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(Panel_PageControl);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    l->addWidget(PageControl1);
    // The tab bar takes the focus by click and by Tab. opustenieEscape recognises it as the place
    // where Esc has left the header edits.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    PageControl1->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);

    for (const QString& kod : kvdph::kodySekcii()) {
        auto* strana = new QWidget;
        strana->setObjectName(QStringLiteral("TabSheet") + kod);
        auto* sl = new QVBoxLayout(strana);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->setSpacing(0);

        // The section's piece of the printed form, its column headings above
        // the grid's columns.
        auto* panelObrazka = new QFrame(strana);
        panelObrazka->setObjectName(QStringLiteral("Panel_Image") + kod);
        // A provisional height, replaced by that of the picture in nacitatObrazky.
        panelObrazka->setFixedHeight(96);
        auto* obrazok = new QLabel(panelObrazka);
        obrazok->setObjectName(QStringLiteral("Image") + kod);
        obrazok->move(0, 0);
        sl->addWidget(panelObrazka);

        auto* panel = new QFrame(strana);
        panel->setObjectName(QStringLiteral("Panel_") + kod);
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 10);
        auto* grid = new QTableView(panel);
        grid->setObjectName(QStringLiteral("DBGrid_") + kod);
        pl->addWidget(grid);
        // The stretch of 1 gives the grid's panel the height that the fixed picture panel leaves.
        sl->addWidget(panel, 1);

        nastavitGrid(grid);
        // Before 2025 a row of D.1 or D.2 goes by the Delete key alone.
        if (!profil_.menuD && (kod == QLatin1String("D1") || kod == QLatin1String("D2")))
            grid->setContextMenuPolicy(Qt::PreventContextMenu);
        // The three maps are keyed by the code as kodySekcii spells it. grid upper-cases its
        // argument, so a code with small letters here could not be found through it.
        gridy_.insert(kod, grid);
        obrazky_.insert(kod, obrazok);
        panelyObrazkov_.insert(kod, panelObrazka);
        PageControl1->addTab(strana, kod + QLatin1Char(' '));
    }
}

// Finds the newest picture year not after the given one by looking for the A1 picture of each
// year, passing over gaps. With pictures of 2016, 2017 and 2021, the year 2019 gives 2017 and 2025
// gives 2021. A year before 2016 skips the loop and gives 2016, whose presence is not tested here.
int TFKonVykDph2025::rokObrazkov(int uctovanyRok)
{
    int rok = 2016;
    for (int r = 2016; r <= uctovanyRok; ++r)
        if (QFileInfo::exists(cestaObrazka(r, QStringLiteral("A1"))))
            rok = r;
    return rok;
}

void TFKonVykDph2025::nacitatObrazky()
{
    // One year is chosen for the whole set, by its A1 picture, so pictures of different years are
    // not mixed. A set that has A1 but lacks another part counts as failed.
    const int rok = rokObrazkov(uctovanyRok(2016));
    QStringList casti{QStringLiteral("header")};
    casti << kvdph::kodySekcii();
    for (const QString& cast : std::as_const(casti)) {
        const QString path = cestaObrazka(rok, cast);
        // Shipped with the programs: only as no other user could have
        // changed it (a refusal goes on to the form's opener).
        const QImage obraz = QFileInfo::exists(path) ? report::shippedImage(path) : QImage();
        // A missing file and an unreadable one both arrive as a null image. Only the path is kept;
        // execModal asks again whether the file exists to choose its message.
        if (obraz.isNull()) {
            // The pictures after it stay empty; the form does not open.
            chybajuciObrazok_ = path;
            return;
        }
        const QPixmap pixmap = QPixmap::fromImage(obraz);
        if (cast == QLatin1String("header")) {
            Image_Header->setPixmap(pixmap);
            Image_Header->resize(pixmap.size());
            // FormResize takes the top of the sections from this panel's height and their height
            // from the label's, so both follow the picture.
            Panel_Str1_Main->resize(pixmap.size());
            continue;
        }
        QLabel* obrazok = obrazky_.value(cast);
        obrazok->setPixmap(pixmap);
        obrazok->resize(pixmap.size());
        panelyObrazkov_.value(cast)->setFixedHeight(pixmap.height());
    }
}

// Opens the form and returns its result. With a picture missing it shows the reason and returns
// Rejected without opening, so no header is read and no table is built.
int TFKonVykDph2025::execModal()
{
    if (!chybajuciObrazok_.isEmpty()) {
        const QString text = QFileInfo::exists(chybajuciObrazok_)
            ? QStringLiteral("Obrázok strany kontrolného výkazu sa nedá načítať: ") + chybajuciObrazok_
            : QStringLiteral("Chýba obrázok strany kontrolného výkazu: ") + chybajuciObrazok_;
        // The box belongs to the parent window, as the form itself is not on screen.
        showErrorBox(text, QStringLiteral("058"), parentWidget());
        return QDialog::Rejected;
    }
    const int result = ui::MessageService::instance().execDialog(*this, profil_.trieda, QString());
    // done has closed the form on the usual ways out. This covers a dialog that ended without it,
    // so that its tables do not stay until the object is freed.
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    return result;
}

// The path is put together anew at each call from the global's name, and both reading and saving
// go through it, so they meet in one file while that name stands.
QString TFKonVykDph2025::iniFileName()
{
    return platform::programPath(QStringLiteral("INI/") + CGlobalVar::instance().getKontVykDPDPHIniPrepozicionName()
                                 + QStringLiteral(".ini"));
}

// Null until nacitatSekcie has made sekcie_ and a load has succeeded.
WorkTable* TFKonVykDph2025::tabulka(const QString& kod) const
{
    return sekcie_ ? sekcie_->tabulka(kod) : nullptr;
}

// Upper-cases the code, so b31 finds the grid of B31. An unknown code gives null.
QTableView* TFKonVykDph2025::grid(const QString& kod) const
{
    return gridy_.value(kod.toUpper());
}

// Takes codes in either case as grid does, and gives null for a section with no model attached.
ui::WorkTableModel* TFKonVykDph2025::model(const QString& kod) const
{
    return modely_.value(kod.toUpper());
}

// A snapshot of the header as it stands, unchecked and as text. The checks work on this copy, so
// it has to be taken after any change to the edits, as controllOnExit does once it has padded the
// month.
kvdph::Hlavicka TFKonVykDph2025::hlavicka() const
{
    kvdph::Hlavicka h;
    h.icDph = Edit_ICDPH->text();
    h.riadny = CheckBox_DrRiad->isChecked();
    h.opravny = CheckBox_DrOpr->isChecked();
    h.dodatocny = CheckBox_DrDod->isChecked();
    h.mesiac = Edit_Mesiac->text();
    h.stvrtrok = Edit_Stvrtrok->text();
    h.rok = Edit_Rok->text();
    h.meno = Edit_Meno->text();
    h.ulica = Edit_Ulica->text();
    h.cislo = Edit_Cislo->text();
    h.psc = Edit_PSC->text();
    h.obec = Edit_Obec->text();
    h.stat = Edit_Stat->text();
    h.telefon = Edit_CisloTelef->text();
    h.email = Edit_EMail->text();
    return h;
}

void TFKonVykDph2025::setFirstPage()
{
    // Index 0 is also what pravidlo tests before it moves the focus and controllOnExit before it
    // checks a field.
    PageControl1->setCurrentIndex(0);
}

// ---- activation -------------------------------------------------------------------

void TFKonVykDph2025::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // activationQueued_ stops a second showing from queueing another activation while the first
    // still waits; formActivated_ stops it once the form has been filled.
    if (formActivated_ || activationQueued_)
        return;
    activationQueued_ = true;
    // Once the form is up, as its activation comes after the show.
    QMetaObject::invokeMethod(
        this,
        [this] {
            activationQueued_ = false;
            if (!chybajuciObrazok_.isEmpty()) {
                // Reached when the form was shown by another way than execModal, which refuses to
                // open it without its pictures.
                done(QDialog::Rejected);
                return;
            }
            FormActivate();
        },
        Qt::QueuedConnection);
}

void TFKonVykDph2025::FormActivate()
{
    // Only the first showing fills the form: a later activation (after an
    // error box or the export dialog) keeps the bookkeeper's changes.
    if (closed_ || formActivated_)
        return;
    // Set before the work starts: an error box inside it runs an event loop, and an activation
    // arriving there, or after a failure, must not fill the header again.
    formActivated_ = true;
    const bool hlavickaOk = ui::guardHandler(
        this,
        [this] {
            try {
                // The record goes first, since setFromIniFile fills just the edits still empty. In
                // the other order stored values would be overwritten by the record even where it
                // has none.
                fillHlavicka();
                setFromIniFile();
                // From here on FormClose may write the header back.
                iniLoaded_ = true;
                // A state neither typed nor stored: the organisation's own.
                if (Edit_Stat->text().isEmpty())
                    Edit_Stat->setText(statOrganizacie_);
                const CGlobalVar& gv = CGlobalVar::instance();
                // A stored month or quarter goes before the open month. If the open month is
                // outside 1 to 12 as well, both edits stay empty and the dates below are worked
                // out from empty texts.
                if (Edit_Mesiac->text().isEmpty() && Edit_Stvrtrok->text().isEmpty()) {
                    const int mesiac = gv.getUctovanyMesiacID();
                    if (mesiac >= 1 && mesiac <= 12)
                        Edit_Mesiac->setText(
                            CService::fillOustartText(QStringLiteral("0"), QString::number(mesiac), 2));
                }
                // The statement is of the open year, whatever year was stored.
                Edit_Rok->setText(gv.getUctovanyRok());
                // Taken after the month and quarter have their final values. nacitatSekcie reads
                // tmFrom and tmTo, not the edits.
                tmFrom = kvdph::getDatumOd(gv.getUctovanyRok(), Edit_Mesiac->text(), Edit_Stvrtrok->text());
                tmTo = kvdph::getDatumDo(gv.getUctovanyRok(), Edit_Mesiac->text(), Edit_Stvrtrok->text());
            } catch (const Exception& e) {
                // Adds this method to the trail before guardHandler receives the failure.
                // Exceptions of another type go to the guard as they are.
                rethrowWrapped(e, location("FormActivate"));
            }
        },
        location("FormActivate"));
    // After a failed header the period may not have been set, so no section is built and the print
    // and export items stay disabled.
    if (hlavickaOk)
        nacitatSekcie();
}

// Without a record the edits stay empty, and setFromIniFile then fills them from the stored
// header.
void TFKonVykDph2025::fillHlavicka()
{
    const QVariantMap zp = DM_AdsMaster().loadZakladParam();
    if (zp.isEmpty())
        return;
    Edit_ICDPH->setText(hodnota(zp, "Dic"));
    // The cut to 37 characters touches the record's name; one typed or read from the settings file
    // is taken whole.
    Edit_Meno->setText(hodnota(zp, "Nazov").left(37));
    Edit_Ulica->setText(hodnota(zp, "Ulica"));
    Edit_Cislo->setText(cisloDomu(zp));
    Edit_PSC->setText(hodnota(zp, "Psc"));
    Edit_Obec->setText(hodnota(zp, "Obec"));
    // Kept aside and not written to the edit, because a stored state goes before it. Put into the
    // edit here, it would keep setFromIniFile from reading the stored one.
    statOrganizacie_ = statOrganizacie(zp);
}

// Sections and keys have to match those of saveToIniFile, or a value saved at closing would not
// come back at the next opening.
void TFKonVykDph2025::setFromIniFile()
{
    const ini::IniFile ini(iniFileName());
    // An edit the organisation's record has filled keeps its value.
    const auto doplnit = [&ini](QLineEdit* e, const char* section, const char* key) {
        if (e->text().isEmpty())
            e->setText(ini.readString(QString::fromLatin1(section), QString::fromLatin1(key)));
    };
    doplnit(Edit_ICDPH, "DIC", "DIC");
    bool ok = false;
    // A missing entry, a text that is no number and a number outside 1 to 3 leave the tick that
    // vytvoritHlavicku set. A stored 2 ticks CheckBox_DrOpr and clears the other two, since i ==
    // druh - 1 holds for i = 1 alone.
    const int druh = ini.readString(QStringLiteral("DrPr"), QStringLiteral("DrPr")).trimmed().toInt(&ok);
    if (ok && druh >= 1 && druh <= 3) {
        QCheckBox* const boxes[] = {CheckBox_DrRiad, CheckBox_DrOpr, CheckBox_DrDod};
        for (int i = 0; i < 3; ++i)
            boxes[i]->setChecked(i == druh - 1);
    }
    doplnit(Edit_Mesiac, "Obdobie", "Mesiac");
    doplnit(Edit_Stvrtrok, "Obdobie", "Stvrtrok");
    // FormActivate later puts the open year over this value.
    doplnit(Edit_Rok, "Obdobie", "Rok");
    doplnit(Edit_Meno, "Nazov", "Nazov");
    doplnit(Edit_Ulica, "Ulica", "Ulica");
    doplnit(Edit_Cislo, "Cislo", "Cislo");
    doplnit(Edit_PSC, "Psc", "Psc");
    doplnit(Edit_Obec, "Obec", "Obec");
    doplnit(Edit_Stat, "Stat", "Stat");
    doplnit(Edit_CisloTelef, "CisloTelef", "CisloTelef");
    doplnit(Edit_EMail, "EMail", "EMail");
}

// Writes the edits as they stand, without checks, so closing stores a half-filled header too. An
// emptied edit is written as an empty value, which replaces the stored one.
void TFKonVykDph2025::saveToIniFile()
{
    const QString fileName = iniFileName();
    // The folder is made first, so that the first save has somewhere to go.
    platform::makeFolders(QFileInfo(fileName).absolutePath());
    ini::IniFile ini(fileName);
    const auto zapisat = [&ini](const char* section, const char* key, const QString& value) {
        ini.writeString(QString::fromLatin1(section), QString::fromLatin1(key), value);
    };
    zapisat("DIC", "DIC", Edit_ICDPH->text());
    // No kind ticked: the stored one stays.
    if (CheckBox_DrRiad->isChecked())
        zapisat("DrPr", "DrPr", QStringLiteral("1"));
    else if (CheckBox_DrOpr->isChecked())
        zapisat("DrPr", "DrPr", QStringLiteral("2"));
    else if (CheckBox_DrDod->isChecked())
        zapisat("DrPr", "DrPr", QStringLiteral("3"));
    zapisat("Obdobie", "Mesiac", Edit_Mesiac->text());
    zapisat("Obdobie", "Stvrtrok", Edit_Stvrtrok->text());
    zapisat("Obdobie", "Rok", Edit_Rok->text());
    zapisat("Nazov", "Nazov", Edit_Meno->text());
    zapisat("Ulica", "Ulica", Edit_Ulica->text());
    zapisat("Cislo", "Cislo", Edit_Cislo->text());
    zapisat("Psc", "Psc", Edit_PSC->text());
    zapisat("Obec", "Obec", Edit_Obec->text());
    zapisat("Stat", "Stat", Edit_Stat->text());
    zapisat("CisloTelef", "CisloTelef", Edit_CisloTelef->text());
    zapisat("EMail", "EMail", Edit_EMail->text());
}

// Builds the sections for tmFrom and tmTo, which the caller has to set beforehand. It reports a
// failure with its own box and returns false; the former tables are then still in place, so a
// caller that changed the dates has to put them back.
bool TFKonVykDph2025::nacitatSekcie()
{
    const kvdph::Hlavicka h = hlavicka();
    // The 2025 member takes B.1 to B.3.2 of 2025 by year and period; the
    // other members have a fixed set.
    kvdph::Profil profil = profil_;
    // Works on a copy, so profil_ stays as the form was opened. In the members before 2025 the
    // flag changes nothing, as the section queries look at it under Od2025 alone.
    profil.b2025 = kvdph::variant2025(uctovanyRok(2013), kvdph::obdobieMesiac(h.mesiac, h.stvrtrok));
    // The grids let go of the tables while they are replaced; after a
    // failure they show the old ones again.
    odpojitGridy();
    try {
        // Made at the first load and kept for later ones: it holds the tables in use, which
        // nacitat needs in order to leave them standing when a new build fails.
        if (!sekcie_)
            sekcie_ = new kvdph::Sekcie(TDM_AdsConn::instance().getAdsConnection(), this);
        sekcie_->nacitat(tmFrom, tmTo, profil);
    } catch (const std::exception& e) {
        // Guarded on its own, so that a failure while the grids are attached again does not keep
        // the box for the failed load from being shown.
        ui::guardHandler(this, [this] { pripojitGridy(); }, location("pripojitGridy"));
        showErrorBox(wrappedMessage(e, location("nacitatSekcie")), QStringLiteral("???"), this);
        return false;
    }
    pripojitGridy();
    // A later load that fails leaves both items enabled, since the earlier sections still stand.
    lac1->setEnabled(true);
    ExportdoXMLeDane1->setEnabled(true);
    return true;
}

// ---- closing ----------------------------------------------------------------------

void TFKonVykDph2025::done(int result)
{
    // accept, reject and the window's close button lead here, so the closing work hangs on this
    // one place. The flag is set before FormClose, so a second close that arrives during it skips
    // the work.
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    // Outside the guarded call, so the window goes away even when the header could not be stored
    // or a table not dropped.
    QDialog::done(result);
}

void TFKonVykDph2025::FormClose()
{
    // The checks end first: focus that leaves an edit while the form closes should bring up no
    // error box.
    checks_->stop();
    try {
        // Only a header read from the file goes back into it: a form that
        // never got that far leaves the stored entries as they are.
        if (iniLoaded_)
            saveToIniFile();
        // The grids let go before zrusit drops the tables and frees their objects; a grid still
        // attached would be left with a table that is gone.
        odpojitGridy();
        if (sekcie_)
            sekcie_->zrusit();
    } catch (const Exception& e) {
        rethrowWrapped(e, location("FormClose"));
    }
}

// ---- commands ---------------------------------------------------------------------

void TFKonVykDph2025::Button1Click()
{
    ui::guardHandler(
        this,
        [this] {
            // A row in edit is saved before anything else, because the load replaces the table it
            // belongs to. A row or header that is refused leaves the period and the sections as
            // they are.
            if (!ulozitRozpracovane() || !controllBeforePost())
                return;
            // The dates are built from the open year of the global, as in FormActivate, not from
            // the text of the year edit.
            const QString rok = CGlobalVar::instance().getUctovanyRok();
            const QString od = kvdph::getDatumOd(rok, Edit_Mesiac->text(), Edit_Stvrtrok->text());
            const QString po = kvdph::getDatumDo(rok, Edit_Mesiac->text(), Edit_Stvrtrok->text());
            const QString stareOd = tmFrom;
            const QString starePo = tmTo;
            // nacitatSekcie reads the members, so they take the new period before the call. If a
            // change from May to June fails, they go back to May; otherwise the dates would say
            // June over tables of May.
            tmFrom = od;
            tmTo = po;
            // All ten sections or none: after a failure the old period stands.
            if (!nacitatSekcie()) {
                tmFrom = stareOd;
                tmTo = starePo;
            }
        },
        location("Button1Click"));
}

void TFKonVykDph2025::ExportdoXMLeDane1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (!sekcie_ || !sekcie_->maTabulky())
                return;
            // A row in edit goes first; a refused one has shown its box.
            if (!ulozitRozpracovane() || !controllBeforePost())
                return;
            // The boxes are asked in this order and the first one ticked decides.
            const QString druh = CheckBox_DrRiad->isChecked() ? QStringLiteral("R")
                : CheckBox_DrOpr->isChecked()                 ? QStringLiteral("O")
                : CheckBox_DrDod->isChecked()                 ? QStringLiteral("D")
                                                              : QString();
            // The texts are told apart by their position alone, so an entry added or moved here
            // needs the same change where setParams reads them.
            const QStringList texty = {Edit_ICDPH->text(), druh,           Edit_Mesiac->text(),  Edit_Stvrtrok->text(),
                                       Edit_Rok->text(),   Edit_Meno->text(), Edit_Ulica->text(), Edit_Cislo->text(),
                                       Edit_PSC->text(),   Edit_Obec->text(), Edit_Stat->text(),
                                       Edit_CisloTelef->text(), Edit_EMail->text()};
            // The tables follow the order of kodySekcii, the same that built them. maTabulky above
            // has made sure a load succeeded, so the list holds no null from before the first one.
            QList<WorkTable*> tabulky;
            for (const QString& kod : kvdph::kodySekcii())
                tabulky << tabulka(kod);
            TFKontVykDPHCreateXML dialog(this);
            // The root goes by the period, not by the open member: in the members of 2021 and 2023
            // the third quarter of 2023 begins in July and gives KVDPH_2023, while the second
            // begins in April and gives KVDPH_2016.
            const QString koren = kvdph::xmlRootObdobia(
                profil_, uctovanyRok(2013), kvdph::obdobieMesiac(Edit_Mesiac->text(), Edit_Stvrtrok->text()));
            dialog.setParams(texty, tabulky, kvdph::verziaXml(koren), sekcie_->dokladyB32());
            // The dialog runs modally on this stack frame, so the tables passed to it stay in
            // place while it works.
            dialog.execModal();
        },
        location("ExportdoXMLeDane1Click"));
}

void TFKonVykDph2025::Koniec1Click()
{
    done(QDialog::Rejected);
}

void TFKonVykDph2025::Vymaza1Click()
{
    ui::guardHandler(
        this,
        [this] {
            // With no grid in focus there is no row to delete and the command does nothing.
            if (QTableView* g = gridSFokusom())
                vymazatRiadok(kodGridu(g));
        },
        location("Vymaza1Click"));
}

void TFKonVykDph2025::druhKliknuty(QCheckBox* box)
{
    // The user's tick clears the other two; a box cleared leaves none.
    if (!box->isChecked())
        return;
    for (QCheckBox* c : {CheckBox_DrRiad, CheckBox_DrOpr, CheckBox_DrDod})
        if (c != box)
            c->setChecked(false);
}

// ---- header checks ----------------------------------------------------------------

bool TFKonVykDph2025::pravidlo(const kvdph::Verdikt& verdikt, const QList<QLineEdit*>& edits, QWidget* focus)
{
    if (verdikt.ok) {
        // An edit with the focus is left out, so that it keeps the colour it has while the user is
        // in it.
        for (QLineEdit* e : edits)
            if (!e->hasFocus())
                ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
        return true;
    }
    // The box comes first and the red last: an edit that gains the focus changes its colour, so
    // red set before setFocus would be lost on the very field to correct.
    showErrorBox(verdikt.sprava, verdikt.kod, this);
    if (PageControl1->currentIndex() == 0 && focus)
        focus->setFocus(Qt::OtherFocusReason);
    for (QLineEdit* e : edits)
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    return false;
}

bool TFKonVykDph2025::controllBeforePost()
{
    // An unexpected failure counts as a refusal, so the callers neither load nor export after it.
    try {
        const kvdph::Hlavicka h = hlavicka();
        // One step of the check: the rule, the edits it colours and the control that takes the
        // focus. The loop stops at the first refusal, so one run shows one box. The kind of
        // statement has no edits to colour, just a box to focus.
        struct Krok {
            kvdph::Verdikt (*check)(const kvdph::Hlavicka&);
            QList<QLineEdit*> edits;
            QWidget* focus;
        };
        // The order of kvdph::controllHlavicka.
        const Krok kroky[] = {
            {kvdph::controllIcDph, {Edit_ICDPH}, Edit_ICDPH},
            {kvdph::controllDruh, {}, CheckBox_DrRiad},
            {kvdph::controllObdobie, {Edit_Mesiac, Edit_Stvrtrok}, Edit_Mesiac},
            {kvdph::controllRok, {Edit_Rok}, Edit_Rok},
            {kvdph::controllNazov, {Edit_Meno}, Edit_Meno},
        };
        // The rows of the sections block nothing here: a B.3.2 row without
        // the supplier's number loads and prints, and the export refuses it
        // naming its documents (kvdph::zapisatXml).
        for (const Krok& k : kroky)
            if (!pravidlo(k.check(h), k.edits, k.focus))
                return false;
        // Comes last and judges the address as a whole, so that one message can name several
        // missing parts.
        return pravidloAdresy();
    } catch (const std::exception& e) {
        showErrorBox(location("controllBeforePost") + QStringLiteral(">> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), this);
        return false;
    }
}

// The edits among which the user may move with the address unfinished. The street belongs here
// although it has no check of its own: going from an empty house number to the street still counts
// as staying within the address.
QList<QLineEdit*> TFKonVykDph2025::adresa() const
{
    return {Edit_Ulica, Edit_Cislo, Edit_PSC, Edit_Obec, Edit_Stat};
}

// Colours just the parts that controllAdresa names. If polia holds Psc and Obec, edits becomes
// Edit_PSC and Edit_Obec, both turn red and Edit_PSC takes the focus. When the address passes, the
// four edits go back to normal.
bool TFKonVykDph2025::pravidloAdresy()
{
    const kvdph::VerdiktAdresy v = kvdph::controllAdresa(hlavicka());
    const std::pair<QString, QLineEdit*> polia[] = {{QStringLiteral("Cislo"), Edit_Cislo},
                                                    {QStringLiteral("Psc"), Edit_PSC},
                                                    {QStringLiteral("Obec"), Edit_Obec},
                                                    {QStringLiteral("Stat"), Edit_Stat}};
    QList<QLineEdit*> edits;
    for (const auto& [nazov, edit] : polia)
        if (v.ok || v.polia.contains(nazov))
            edits << edit;
    // value(0) gives null for an empty list, where first would not be allowed; pravidlo then moves
    // no focus.
    return pravidlo(v, edits, v.ok ? nullptr : edits.value(0));
}

// The check on leaving a field, chosen by its object name; next is the widget that takes the focus
// and may be null. True lets the field go, either because it passed or because its check has to
// wait.
bool TFKonVykDph2025::controllOnExit(const QString& name, QWidget* next)
{
    const QString n = name.toLower();
    // Pads a month of one digit, 5 to 05, before the header is copied below, so that the check and
    // the stored text see the same value. It stands before the page test and so also works while
    // another section is shown.
    if (n == QLatin1String("edit_mesiac") && Edit_Mesiac->text().size() == 1)
        Edit_Mesiac->setText(QLatin1Char('0') + Edit_Mesiac->text());
    // Only the header page checks: a field left while a section is shown
    // waits for the checks of the commands.
    if (PageControl1->currentIndex() != 0)
        return true;
    const kvdph::Hlavicka h = hlavicka();
    if (n == QLatin1String("edit_icdph"))
        return pravidlo(kvdph::controllIcDph(h), {Edit_ICDPH}, Edit_ICDPH);
    if (n == QLatin1String("edit_mesiac") || n == QLatin1String("edit_stvrtrok")) {
        // Between the month and the quarter the period is not complete yet.
        if (next == Edit_Mesiac || next == Edit_Stvrtrok)
            return true;
        return pravidlo(kvdph::controllObdobie(h), {Edit_Mesiac, Edit_Stvrtrok}, Edit_Mesiac);
    }
    if (n == QLatin1String("edit_rok"))
        return pravidlo(kvdph::controllRok(h), {Edit_Rok}, Edit_Rok);
    if (n == QLatin1String("edit_meno"))
        return pravidlo(kvdph::controllNazov(h), {Edit_Meno}, Edit_Meno);
    // A part of the address left empty for another part waits: the user
    // fills the address in any order, and "Načítať" names every part still
    // missing. It stays red meanwhile.
    for (QLineEdit* pole : {Edit_Cislo, Edit_PSC, Edit_Obec, Edit_Stat}) {
        // The wait applies to an empty part left for another part. An empty Edit_PSC left for
        // Edit_Obec is let go and turns red; left for Button1, or for no widget at all, it falls
        // through to controllPsc below. A filled part goes to its own check as well.
        if (pole->objectName().toLower() != n || !pole->text().isEmpty()
            || !adresa().contains(qobject_cast<QLineEdit*>(next)))
            continue;
        // The form can be gone by the time the queued call runs; the guarded pointer is then null
        // and nothing is touched.
        QPointer<QLineEdit> left(pole);
        // Queued so that the red comes after the focus change has set its own colours. By then the
        // user may have returned or filled the field, so both are asked again.
        QMetaObject::invokeMethod(
            this,
            [left] {
                if (left && !left->hasFocus() && left->text().isEmpty())
                    ui::FieldChecks::setEditState(left.data(), ui::FieldEdit::State::Failed);
            },
            Qt::QueuedConnection);
        return true;
    }
    if (n == QLatin1String("edit_cislo"))
        return pravidlo(kvdph::controllCislo(h), {Edit_Cislo}, Edit_Cislo);
    if (n == QLatin1String("edit_psc"))
        return pravidlo(kvdph::controllPsc(h), {Edit_PSC}, Edit_PSC);
    if (n == QLatin1String("edit_obec"))
        return pravidlo(kvdph::controllObec(h), {Edit_Obec}, Edit_Obec);
    if (n == QLatin1String("edit_stat"))
        return pravidlo(kvdph::controllStat(h), {Edit_Stat}, Edit_Stat);
    // Street, telephone and e-mail have no check and are accepted as they are.
    return true;
}

// ---- size and keys ----------------------------------------------------------------

void TFKonVykDph2025::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// With a header of 500 px in a window 860 high, the sections get 300 px, and content and scroll
// box are both 800 high. In a window 650 high the lower limit of 150 applies: the content is 650
// in a box of 590, so it scrolls.
void TFKonVykDph2025::FormResize()
{
    // The sections take the height the header leaves; their pages lay out
    // the picture and the grid themselves.
    Panel_PageControl->setGeometry(0, Panel_Str1_Main->height(), kSirkaObsahu,
                                   qMax(150, height() - Image_Header->height() - 60));
    ScrollBox1->widget()->resize(kSirkaObsahu, Panel_PageControl->y() + Panel_PageControl->height());
    int sirka = kSirkaScrollBox;
    // A window 1280 wide keeps the box at 1256 with 12 px on the left; one 1000 wide narrows it to
    // 980 with 10 px. In a very narrow window the width goes below zero, which qMax stops at the
    // call.
    if (width() < kSirkaScrollBox)
        sirka = width() - 20;
    const int left = sirka < width() ? (width() - sirka) / 2 : 0;
    ScrollBox1->setGeometry(left, 0, qMax(0, sirka), qMax(0, height() - 60));
}

// Watches the header controls and the tabs. FocusOut is only observed and goes on to the widget; a
// key is held back when FormKeyDown has used it.
bool TFKonVykDph2025::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut: {
        auto* e = qobject_cast<QLineEdit*>(w);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // FocusOut also comes when another window or a menu takes over, which does not leave the
        // edit. globEscape is set just while FormKeyDown moves the focus for Esc, so other moves
        // do not pass here.
        if (e && globEscape && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            opustenieEscape(e, QApplication::focusWidget());
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Stays false if FormKeyDown throws, so the key then goes on to the widget as usual.
        bool handled = false;
        QWidget* focus = QApplication::focusWidget();
        ui::guardHandler(
            this, [&] { handled = FormKeyDown(focus ? focus : w, key->key(), key->modifiers()); },
            location("FormKeyDown"));
        if (handled)
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns whether the key was used. Esc is treated first, so it works alike in grids and header;
// other keys in a grid go to gridKeyDown, and the rest serve movement between the header edits.
bool TFKonVykDph2025::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        if (focus == ScrollBox1) {
            done(QDialog::Rejected);
            return true;
        }
        // The edit left keeps its text unchecked.
        globEscape = true;
        // Has to come before setFocus, as the check belongs to the moment the edit is left.
        if (edits_.contains(qobject_cast<ui::FieldEdit*>(focus)))
            checks_->skipNext();
        // setFocus sends FocusOut at once, inside this call, so eventFilter sees globEscape still
        // set and puts the edit back to its normal colour.
        if (QWidget* prev = predchadzajuciOvladac(focus))
            prev->setFocus(Qt::BacktabFocusReason);
        // opustenieEscape clears the flag when an edit was left. From a button, or with nowhere to
        // go, it would otherwise stay set and mark the next ordinary move as an escape.
        globEscape = false;
        // Used even when no earlier control was found: passed on, Esc would make QDialog close the
        // form.
        return true;
    }
    // The focus can be on a child of the grid, such as a cell's editor, hence the test for an
    // ancestor.
    for (QTableView* g : std::as_const(gridy_))
        if (g == focus || g->isAncestorOf(focus))
            return gridKeyDown(g, key, modifiers);

    // Just Shift, Ctrl and Alt are asked about. Enter on the numeric pad carries a modifier of its
    // own and still has to move on.
    const bool bezModifikatora = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    auto* e = qobject_cast<ui::FieldEdit*>(focus);
    if (!bezModifikatora || !e || !edits_.contains(e))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        // Follows the tab order, which is the order in which vytvoritHlavicku created the
        // controls.
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    return false;
}

// Walks the focus chain backwards. The chain is a ring, so coming back to from means that nothing
// suits and gives null.
QWidget* TFKonVykDph2025::predchadzajuciOvladac(QWidget* from) const
{
    // Tab stops disregarded: any control that can take the focus.
    for (QWidget* w = from->previousInFocusChain(); w && w != from; w = w->previousInFocusChain()) {
        // A widget with a focus proxy would hand the focus on to another one, and NoFocus ones
        // cannot take it. The test for visibility leaves out the grids on the pages not shown.
        // ScrollBox1 passes with its click focus, which lets Esc end there.
        if (w == this || !isAncestorOf(w) || w->focusProxy() || w->focusPolicy() == Qt::NoFocus || !w->isVisible()
            || !w->isEnabled())
            continue;
        return w;
    }
    return nullptr;
}

// Runs when Esc has taken the focus out of a header edit. It clears globEscape at once, so that
// one press covers one edit left.
void TFKonVykDph2025::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    globEscape = false;
    // When the focus goes on to the section tabs, the red marks of the whole header go as well.
    // The nine edits listed are those with a check; street, telephone and e-mail have none.
    if (next == PageControl1 || next == PageControl1->tabBar())
        for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Mesiac), static_cast<QLineEdit*>(Edit_Stvrtrok),
                             static_cast<QLineEdit*>(Edit_Cislo), static_cast<QLineEdit*>(Edit_Meno),
                             static_cast<QLineEdit*>(Edit_ICDPH), static_cast<QLineEdit*>(Edit_Rok),
                             static_cast<QLineEdit*>(Edit_PSC), static_cast<QLineEdit*>(Edit_Obec),
                             static_cast<QLineEdit*>(Edit_Stat)})
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    // The edit just left had its check skipped, so red from an earlier check is taken away
    // wherever the focus went.
    ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
}
