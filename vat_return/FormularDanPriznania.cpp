/*
 * Builds and runs the common dialog of the VAT return: the menu, the scrollable pages over their
 * form images, the edits looked up by name, and the checks that stand before a print or an export.
 * The constructor makes the frame, the edits and boxes are then added, and dokoncitVytvorenie
 * binds them. After the first show, FormActivate fills the header and the rows, loads the saved
 * entries and starts the timer that watches the period. Closing runs FormClose once, guarded by
 * closed_, which stops the timer and the checks and saves the entries. Printing and export first
 * run the checks and refill the rows if the period has changed.
 */
#include "FormularDanPriznania.h"

#include "FormularPriznania.h"
#include "KontrolyDanTyp.h"
#include "NacitajuUdaje.h"
#include "TFDanUrad.h"
#include "TlacPriznaniaDph.h"
#include "VypocetDph2025.h"

#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "RozlozenieDph.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ServiceU.h"
#include "TlacFormulara.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The edits of the form read and written by name.
class TextyFormulara : public dpdph::Riadky {
public:
    explicit TextyFormulara(const FormularDanPriznania& form) : form_(form) {}
    QString text(const QString& nazov) const override
    {
        // A name without an edit reads as an empty text, so a caller cannot tell a missing row
        // from an empty one.
        const QLineEdit* e = form_.edit(nazov);
        return e ? e->text() : QString();
    }
    // A text for a name this form does not have is dropped silently, which lets the same fill run
    // over layouts with different rows.
    void setText(const QString& nazov, const QString& text) override
    {
        if (QLineEdit* e = form_.edit(nazov))
            e->setText(text);
    }

private:
    // The form owns this adapter through riadky_, so the reference stays valid for as long as the
    // adapter lives.
    const FormularDanPriznania& form_;
};

// Both bounds are inclusive and only the length counts: with 1 and 10, a text of 1 to 10
// characters passes, while an empty one or one of 11 fails.
bool dlzka(const QLineEdit* e, int od, int po)
{
    const qsizetype n = e->text().size();
    return n >= od && n <= po;
}

} // namespace

// ---- creation ---------------------------------------------------------------------

FormularDanPriznania::FormularDanPriznania(const Vzhlad& vzhlad, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
    , vzhlad_(vzhlad)
{
    setObjectName(vzhlad_.trieda);
    setWindowTitle(QStringLiteral("Daňové priznanie"));
    resize(vzhlad_.velkost);

    // The menu comes first: vytvoritStrany puts MainMenu1 into the layout, and kontroly_ below
    // takes three of its actions. No edit exists yet at this point, so the named edit pointers
    // must not be used before dokoncitVytvorenie has run.
    vytvoritMenu();
    vytvoritStrany();
    checks_ = new ui::FieldChecks(this);
    riadky_ = std::make_unique<TextyFormulara>(*this);
    kontroly_ = std::make_unique<dpdph::KontrolyDanTyp>(this, vzhlad_.trieda,
                                                        std::array<QAction*, 3>{laZozahraniia1, laTuzemsk1, laBezDPH1});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is only prepared here. It starts at the end of FormActivate, when there are period
    // texts to compare with, and then looks at them about ten times a second.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this,
            [this] { ui::guardHandler(this, [this] { Timer1Timer(); }, location("Timer1Timer")); });
}

FormularDanPriznania::~FormularDanPriznania() = default;

// Does nothing once done or execModal has closed the form. The flag is set before FormClose so
// that a second call cannot save twice. Unlike in done, an error while saving is swallowed here,
// because it must not escape while the form is being freed.
void FormularDanPriznania::zatvorit()
{
    // A form freed while open is closed first, so its entries are kept.
    if (!closed_) {
        closed_ = true;
        try {
            FormClose();
        } catch (...) {
        }
    }
}

void FormularDanPriznania::vytvoritMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Adds one action and makes the menu its parent, so Qt deletes it together with the menu. An
    // action added straight to the menu bar, as the export and the exit are, fires on a single
    // click without a submenu.
    const auto polozka = [](QWidget* menu, const QString& name, const QString& caption) {
        auto* a = new QAction(caption, menu);
        a->setObjectName(name);
        menu->addAction(a);
        return a;
    };
    lac1 = new QMenu(QStringLiteral("Tlač"), MainMenu1);
    lac1->setObjectName(QStringLiteral("lac1"));
    MainMenu1->addMenu(lac1);
    la1 = polozka(lac1, QStringLiteral("la1"), QStringLiteral("Tlač-priznanie"));
    laprotokol1 = polozka(lac1, QStringLiteral("laprotokol1"), QStringLiteral("Tlač - protokol"));
    laZozahraniia1 = polozka(lac1, QStringLiteral("laZozahraniia1"), QStringLiteral("Tlač-Zo zahraničia"));
    laTuzemsk1 = polozka(lac1, QStringLiteral("laTuzemsk1"), QStringLiteral("Tlač-Tuzemské"));
    laBezDPH1 = polozka(lac1, QStringLiteral("laBezDPH1"), QStringLiteral("Tlač-Bez DPH"));
    lacPorovnanieDPHnavstupe1 = polozka(lac1, QStringLiteral("lacPorovnanieDPHnavstupe1"),
                                        QStringLiteral("TlacPorovnanie DPH na vstupe"));
    ExportdoXML1 = polozka(MainMenu1, QStringLiteral("ExportdoXML1"), QStringLiteral("Export do XML (eDane)"));
    Koniec1 = polozka(MainMenu1, QStringLiteral("Koniec1"), QStringLiteral("Koniec"));

    // The check prints show up only when a check finds documents.
    laZozahraniia1->setVisible(false);
    laTuzemsk1->setVisible(false);
    laBezDPH1->setVisible(false);

    connect(la1, &QAction::triggered, this, [this] { la1Click(); });
    connect(laprotokol1, &QAction::triggered, this, [this] { laprotokol1Click(); });
    connect(laZozahraniia1, &QAction::triggered, this, [this] { laZozahraniia1Click(); });
    connect(laTuzemsk1, &QAction::triggered, this, [this] { laTuzemsk1Click(); });
    connect(laBezDPH1, &QAction::triggered, this, [this] { laBezDPH1Click(); });
    connect(lacPorovnanieDPHnavstupe1, &QAction::triggered, this, [this] { lacPorovnanieDPHnavstupe1Click(); });
    connect(ExportdoXML1, &QAction::triggered, this, [this] { ExportdoXML1Click(); });
    connect(Koniec1, &QAction::triggered, this, [this] { Koniec1Click(); });
}

void FormularDanPriznania::vytvoritStrany()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    // This panel has no layout of its own: its tabs and CheckBox5 are placed by coordinates, and
    // FormResize has to move them whenever the window changes.
    auto* telo = new QWidget(this);
    telo->setObjectName(QStringLiteral("Panel_Telo"));
    layout->addWidget(telo);

    // Before the pages in the focus order, so that Esc walks from the first
    // control of a page to the page tabs.
    CheckBox5 = new QCheckBox(telo);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setGeometry(vzhlad_.checkBox5X, 2, 20, 17);
    // Ticked, the prints open the designer; offered only in design mode.
    CheckBox5->setVisible(tlac::rezimNavrhu());

    PageControl1 = new QTabWidget(telo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tabs start at 20 because CheckBox5 takes the strip above them: it begins at 2 and is 17
    // high, so it ends at 19. FormResize uses the same 1100 and 60, and the numbers must be
    // changed together.
    PageControl1->setGeometry(0, 20, 1100, height() - 60);
    // A click on a tab takes the focus, as the page control does.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    // Each page is a sheet holding a scroll area, which holds a surface with the image. The image
    // label is made first, so edits later added to the same surface lie above it. The surface is
    // not resizable by the scroll area, which keeps the coordinates of the edits on the image and
    // gives scroll bars in a small window. The area and its bars refuse the focus so that moving
    // by keys goes from field to field.
    for (int i = 0; i < vzhlad_.strany.size(); ++i) {
        const int n = i + 1;
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n));
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
        auto* box = new QScrollArea(sheet);
        box->setObjectName(QStringLiteral("ScrollBox_Str%1").arg(n));
        box->setFocusPolicy(Qt::NoFocus);
        box->setWidgetResizable(false);
        auto* plocha = new QWidget;
        plocha->setObjectName(QStringLiteral("Plocha_Str%1").arg(n));
        plocha->resize(vzhlad_.strany[i]);
        auto* image = new QLabel(plocha);
        image->setObjectName(QStringLiteral("Image%1").arg(n));
        image->move(0, 0);
        box->setWidget(plocha);
        box->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
        box->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        l->addWidget(box);
        PageControl1->addTab(sheet, QStringLiteral("Strana %1").arg(n));
        // The three lists grow together, so one index means the same page in each of them and in
        // vzhlad_.strany.
        listy_.append(sheet);
        boxy_.append(box);
        obrazky_.append(image);
    }
    TabSheet1 = strana(0);
    TabSheet2 = strana(1);
    ScrollBox_Str1 = scrollBox(0);
    ScrollBox_Str2 = scrollBox(1);
    Image1 = obrazok(0);
    Image2 = obrazok(1);
}

// Registers the edit twice: in edits_ under its lower-case name, so that lookups ignore case, and
// in editOrder_, which dokoncitVytvorenie walks to attach the checks. An edit created any other
// way would get neither a lookup by name nor a check on leaving.
ui::FieldEdit* FormularDanPriznania::pridatEdit(QWidget* plocha, const QString& nazov, int dlzka, bool readOnly)
{
    auto* e = new ui::FieldEdit(plocha);
    e->setObjectName(nazov);
    // A limit of typing only: a longer text from the basic parameters stays whole.
    e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, dlzka));
    e->setReadOnly(readOnly);
    e->installEventFilter(this);
    edits_.insert(nazov.toLower(), e);
    editOrder_.append(e);
    return e;
}

QCheckBox* FormularDanPriznania::pridatZnacku(QWidget* plocha, const QString& nazov)
{
    auto* c = new QCheckBox(plocha);
    c->setObjectName(nazov);
    c->installEventFilter(this);
    boxes_.insert(nazov.toLower(), c);
    return c;
}

QPushButton* FormularDanPriznania::pridatTlacidloDanUradu(QWidget* plocha)
{
    BitBtn_DanUrad = new QPushButton(QStringLiteral("…"), plocha);
    BitBtn_DanUrad->setObjectName(QStringLiteral("BitBtn_DanUrad"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter pressed elsewhere
    // in the dialog could then open the list of tax offices.
    BitBtn_DanUrad->setAutoDefault(false);
    BitBtn_DanUrad->installEventFilter(this);
    return BitBtn_DanUrad;
}

// Call this once, after the edits, the boxes and the tax office button have been added. The
// pointers taken here are later used without a null test, so a layout has to supply those names.
void FormularDanPriznania::dokoncitVytvorenie()
{
    const auto fe = [this](const char* name) { return edit(QString::fromLatin1(name)); };
    Edit_DPID = fe("Edit_DPID");
    Edit_DIC = fe("Edit_DIC");
    Edit_DanUradMeno = fe("Edit_DanUradMeno");
    Edit_ObchMeno01 = fe("Edit_ObchMeno01");
    Edit_ObchMeno02 = fe("Edit_ObchMeno02");
    Edit_ObchMeno03 = fe("Edit_ObchMeno03");
    Edit_Ulica = fe("Edit_Ulica");
    Edit_Cislo = fe("Edit_Cislo");
    Edit_Psc = fe("Edit_Psc");
    Edit_Obec = fe("Edit_Obec");
    Edit_OpravnenaOsoba = fe("Edit_OpravnenaOsoba");
    Edit_DtDen = fe("Edit_DtDen");
    Edit_DtMes = fe("Edit_DtMes");
    Edit_DtRok = fe("Edit_DtRok");
    Edit_DodaDtDen = fe("Edit_DodaDtDen");
    Edit_DodaDtMes = fe("Edit_DodaDtMes");
    Edit_DodaDtRok = fe("Edit_DodaDtRok");
    Edit_ZdanDtRok = fe("Edit_ZdanDtRok");
    Edit_DPIDStr2 = fe("Edit_DPIDStr2");
    Edit_DICStr2 = fe("Edit_DICStr2");
    CheckBox_DrPrRiad = checkBox(QStringLiteral("CheckBox_DrPrRiad"));
    CheckBox_DrPrOprav = checkBox(QStringLiteral("CheckBox_DrPrOprav"));
    CheckBox_DrPrDodatoc = checkBox(QStringLiteral("CheckBox_DrPrDodatoc"));

    CheckBox_DrPrRiad->setChecked(true);
    // Unlike the kind of return ticked above, this box is optional: a layout without it is left
    // alone.
    if (QCheckBox* c = checkBox(QStringLiteral("CheckBox_PlatPridHod")))
        c->setChecked(true);

    // An edit made after this loop would be neither checked on leaving nor formatted while the
    // form is being filled.
    for (ui::FieldEdit* e : std::as_const(editOrder_)) {
        checks_->add(e, [this, e](QWidget* next) { return opustenieEditu(e, next); });
        if (jeRiadok(e->objectName(), 39))
            connect(e, &QLineEdit::textChanged, this, [this, e] { textZmeneny(e); });
    }
    connect(BitBtn_DanUrad, &QPushButton::clicked, this, [this] { BitBtn_DanUradClick(); });

    // The form sees keys and the wheel first.
    CheckBox5->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    // The wheel over a page arrives at the viewport of the scroll area, not at the area itself, so
    // the filter has to sit on the viewport.
    for (QScrollArea* box : std::as_const(boxy_))
        box->viewport()->installEventFilter(this);
    installEventFilter(this);

    // The first page is chosen before currentChanged is connected, so this initial choice does not
    // run PageControl1Change on a form that is not filled yet.
    setFirstPage();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        ui::guardHandler(this, [this, index] { PageControl1Change(index); }, location("PageControl1Change"));
    });
    setWindowState(windowState() | Qt::WindowMaximized);
    nacitatObrazky();
    enablePrints();
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { enablePrints(); });
    FormResize();
}

void FormularDanPriznania::setFirstPage()
{
    PageControl1->setCurrentIndex(0);
}

void FormularDanPriznania::nacitatObrazky()
{
    // The year serves as both the folder and the start of the file name: for 2025 the second page
    // is Images/dpdph/2025/2025_DanPrizn-Str2.jpg.
    imageYear_ = urcitRokObrazkov();
    for (int i = 0; i < obrazky_.size(); ++i) {
        const QString path = platform::shippedPath(
            QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(imageYear_).arg(i + 1));
        // Shipped with the programs: only as no other user could have
        // changed it (a refusal goes on to the form's opener).
        const QImage obraz = QFileInfo::exists(path) ? report::shippedImage(path) : QImage();
        // The first image that is missing or unreadable ends the loading. Its path is kept for the
        // message in execModal, and the form does not open for work without it.
        if (obraz.isNull()) {
            chybajuciObrazok_ = path;
            return;
        }
        const QPixmap pixmap = QPixmap::fromImage(obraz);
        obrazky_[i]->setPixmap(pixmap);
        obrazky_[i]->resize(pixmap.size());
        // The surface takes the larger of the image and the page size of the layout in each
        // direction. An image of 1000 x 1400 on a page of 1050 x 1300 gives 1050 x 1400, so
        // neither the image nor an edit near the edge is cut off.
        obrazky_[i]->parentWidget()->resize(pixmap.size().expandedTo(vzhlad_.strany[i]));
    }
}

void FormularDanPriznania::enablePrints()
{
    laprotokol1->setEnabled(ui::printAvailable(QStringLiteral("DanPrikazProtokol")));
    lacPorovnanieDPHnavstupe1->setEnabled(ui::printAvailable(QStringLiteral("DanPriznanieVedlaDanNaVstupe")));
}

int FormularDanPriznania::execModal()
{
    // The images are tested before the dialog is shown, so the user gets one message and no
    // half-built form. A file that exists but cannot be read is told apart from one that is not
    // there.
    if (!imagesLoaded()) {
        const QString text = QFileInfo::exists(chybajuciObrazok_)
            ? QStringLiteral("Obrázok strany daňového priznania sa nedá načítať: ") + chybajuciObrazok_
            : QStringLiteral("Chýba obrázok strany daňového priznania: ") + chybajuciObrazok_;
        showErrorBox(text, QStringLiteral("xxx"), parentWidget());
        return QDialog::Rejected;
    }
    const int result = ui::MessageService::instance().execDialog(*this, vzhlad_.trieda, QString());
    // Normally done has already closed the form by now; this covers a modal run that ended without
    // it, so that the entries are still saved.
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    return result;
}

ui::FieldEdit* FormularDanPriznania::edit(const QString& name) const
{
    return edits_.value(name.toLower());
}

QCheckBox* FormularDanPriznania::checkBox(const QString& name) const
{
    return boxes_.value(name.toLower());
}

// Takes the two characters after the first six of the name: Edit_R05 gives "05" and so 5, while
// Edit_ObchMeno01 gives "bc" and so 0. Zero therefore means that the edit is not a numbered row.
int FormularDanPriznania::rowNumber(const QString& name)
{
    bool ok = false;
    const int n = name.mid(6, 2).toInt(&ok);
    return ok ? n : 0;
}

// Each accounting year has its own file, so entries of one year do not overwrite those of another.
// The year goes in as it is, without the fallback used by rokCislo.
QString FormularDanPriznania::iniFileName()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return platform::programPath(QStringLiteral("INI/") + gv.getDPDPHIniPrepozicionName()
                                 + QString::number(gv.getUctovanyRokByInteger()) + QStringLiteral(".ini"));
}

QString FormularDanPriznania::location(const char* method) const
{
    return vzhlad_.trieda + QLatin1Char('.') + QLatin1String(method);
}

// A year of zero or less, as when none is set, is replaced by 2013, so callers get a positive
// number.
int FormularDanPriznania::rokCislo()
{
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    return rok > 0 ? rok : 2013;
}

// ---- activation and the fill of the computed pages -------------------------------------

void FormularDanPriznania::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation runs for the first show only; hiding and showing the form again neither refills
    // it nor reloads the saved entries.
    if (activationStarted_)
        return;
    activationStarted_ = true;
    // Once the form is up, as its activation comes after the show.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!imagesLoaded()) {
                done(QDialog::Rejected);
                return;
            }
            FormActivate();
        },
        Qt::QueuedConnection);
}

// The order matters: the header and its period first, then the rows computed for that period, then
// the saved entries over them. An error in either of the first two closes the form as rejected.
void FormularDanPriznania::FormActivate()
{
    if (closed_)
        return;
    try {
        fillTabSheet1();
    } catch (const std::exception& e) {
        showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
        done(QDialog::Rejected);
        return;
    }
    bool filled = false;
    if (!ui::guardHandler(this, [&] { filled = naplnitStrany(); }, location("FormActivate"))) {
        done(QDialog::Rejected);
        return;
    }
    // The form may have been closed during the fill, for example after an offer to open another
    // form. Leaving here skips loadFromIni, so FormClose will not write over the saved entries.
    if (!filled || closed_)
        return;
    // A failed load does not close the form, but iniLoaded_ stays false and nothing is saved on
    // closing, so the file is not replaced by incomplete entries.
    iniLoaded_ = ui::guardHandler(this, [this] { loadFromIni(); }, location("loadFromIni"));
    // The period texts are remembered after the load, so a period restored from the file does not
    // count as a change made by the user.
    ulozitTextyObdobia();
    Timer1->start();
    // Set last, because until then textZmeneny formats the sums that the fill and the load put
    // into the rows.
    formActivated_ = true;
}

void FormularDanPriznania::fillTabSheet1()
{
    try {
        dpdph::naplnitHlavicku(*riadky_);
        naplnitObdobie();
    } catch (const std::exception& e) {
        // The place and the class of the error are added to its text, and FormActivate shows the
        // result as it is. It reads as: message - class >>form.fillTabSheet1.
        throw platform::PlainException(platform::exceptionMessage(e) + QStringLiteral(" - ")
                                       + platform::exceptionClassName(e) + QStringLiteral(" >>")
                                       + location("fillTabSheet1"));
    }
}

// Computes the rows again for the period now in the form. When the fill gives up, the watch stays
// off and the remembered texts stay old, so a period whose texts still differ goes on counting as
// changed and the next print tries again.
bool FormularDanPriznania::refill()
{
    // Every refill files the period it read and watches it again.
    periodChanged_ = false;
    Timer1->stop();
    if (!naplnitStrany() || closed_)
        return false;
    ulozitTextyObdobia();
    Timer1->start();
    return true;
}

void FormularDanPriznania::ulozitTextyObdobia()
{
    EditZdanDtMesText = textMesiaca();
    EditZdanStvrtRokText = textStvrtroka();
    EditZdanDtRokText = Edit_ZdanDtRok->text();
}

// The flag keeps a change that the timer has seen even if it was typed back. With 06 remembered, a
// tick that finds 07 sets it, and a return to 06 still asks for a refill. The comparison of texts
// catches a change made since the last tick.
bool FormularDanPriznania::obdobieZmenene() const
{
    return periodChanged_ || textMesiaca() != EditZdanDtMesText || textStvrtroka() != EditZdanStvrtRokText
        || Edit_ZdanDtRok->text() != EditZdanDtRokText;
}

// The closing is queued, so the handler that asks for it can finish and return through its callers
// before the dialog ends. By then the form may have been closed another way, hence the test of
// closed_.
void FormularDanPriznania::closeDanPriznanie()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!closed_)
                done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

void FormularDanPriznania::Timer1Timer()
{
    Timer1->stop();
    if (closed_)
        return;
    // A change stops the watch until the refill that reads it.
    if (obdobieZmenene()) {
        periodChanged_ = true;
        return;
    }
    Timer1->start();
}

// Esc on the tabs, the exit item and the window's close button all end here. The entries are saved
// before QDialog::done, and closed_ is set first so that neither zatvorit nor execModal saves them
// again.
void FormularDanPriznania::done(int result)
{
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    QDialog::done(result);
}

void FormularDanPriznania::FormClose()
{
    // The timer and the checks stop before the saving, so neither can react to the form while it
    // is going away.
    Timer1->stop();
    checks_->stop();
    // Only entries that were read from the file go back into it: a form that
    // never got that far leaves the file as it is.
    if (iniLoaded_)
        saveToIni();
}

// ---- size, wheel and keys -------------------------------------------------------

void FormularDanPriznania::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void FormularDanPriznania::FormResize()
{
    // Centres the fixed width of 1100: a window 1300 wide gives a left margin of 100, and one of
    // 1100 or less gives 0. The height is kept from going negative in a very low window.
    const int left = width() > 1100 ? (width() - 1100) / 2 : 0;
    PageControl1->setGeometry(left, PageControl1->y(), 1100, qMax(0, height() - 60));
    CheckBox5->move(left + vzhlad_.checkBox5X, CheckBox5->y());
}

void FormularDanPriznania::FormMouseWheel(int delta)
{
    // One notch of a usual wheel is 120 and moves the page by 100 pixels, up for a positive delta.
    // Other deltas move nothing, though eventFilter takes those events too.
    if (delta != 120 && delta != -120)
        return;
    QScrollArea* box = scrollBox(PageControl1->currentIndex());
    if (!box)
        return;
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -100 : 100));
}

// Finds the page a control lies on. A control outside the pages, such as a tab or CheckBox5, gives
// null and causes no scrolling.
QScrollArea* FormularDanPriznania::scrollBoxOf(QWidget* w) const
{
    for (QScrollArea* box : boxy_)
        if (box->widget() && box->widget()->isAncestorOf(w))
            return box;
    return nullptr;
}

bool FormularDanPriznania::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        if (w == this)
            break;
        // The event is handled here and goes no further, otherwise the scroll area would scroll a
        // second time by its own step.
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    case QEvent::FocusIn:
        // Moving by keys can reach a field outside the visible part of the page, so the page is
        // scrolled to it.
        if (QScrollArea* box = scrollBoxOf(w))
            box->ensureWidgetVisible(w);
        break;
    case QEvent::FocusOut: {
        auto* e = qobject_cast<QLineEdit*>(w);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a leave caused by Esc is of interest, and switching windows or opening a context
        // menu is not a leave. Qt moves the focus before it sends this event, so focusWidget
        // already names the control entered.
        if (e && escPressed_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            opustenieEscape(e, QApplication::focusWidget());
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        // A key that reaches the form itself is judged by the control in focus. Keys for moving
        // and closing are tried first, and only what they leave goes to the character filter
        // below. If the handler fails, handled stays false and the key goes on.
        ui::guardHandler(
            this, [&] { handled = FormKeyDown(w == this ? focusWidget() : w, key->key(), key->modifiers()); },
            location("FormKeyDown"));
        if (handled)
            return true;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !keyPressFilter(e, key->key(), key->text()))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool FormularDanPriznania::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        // Esc elsewhere steps back one control, so repeated presses walk to the page tabs, and one
        // more press there closes the form.
        if (focus == PageControl1 || focus == PageControl1->tabBar()) {
            done(QDialog::Rejected);
            return true;
        }
        // The edit left keeps its text unchecked.
        auto* e = qobject_cast<QLineEdit*>(focus);
        if (e && edits_.contains(e->objectName().toLower())) {
            // The flag has to be up while setFocus runs, since the focus-out event arrives inside
            // that call and eventFilter reads it there. It is lowered afterwards for the case that
            // no control was left.
            escPressed_ = true;
            checks_->skipNext();
        }
        if (QWidget* prev = focus ? dpdph::predchadzajuciOvladac(this, focus) : nullptr)
            prev->setFocus(Qt::BacktabFocusReason);
        escPressed_ = false;
        return true;
    }
    // Combinations with Shift, Ctrl or Alt stay with the edit. The keypad modifier is not in the
    // list, so Enter on the number pad works like the main one. On a button or a check box these
    // keys keep their usual meaning.
    const bool bezModifikatora = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!bezModifikatora || !qobject_cast<QLineEdit*>(focus))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    return false;
}

// Returns false to drop the key. In Edit_DIC holding 12, typing 7 tests "127", even when the 12 is
// selected and would be replaced.
bool FormularDanPriznania::keyPressFilter(QLineEdit* edit, int key, const QString& text) const
{
    // These keys carry a control character or none at all; tested as part of a number they would
    // be refused, and the user could not delete or move on.
    if (text.isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    // The whole text with the character appended; selection and caret do
    // not count.
    if (jeRiadok(edit->objectName(), 39))
        return CService::IsFloat(edit->text() + text);
    // The tax numbers and the period's boxes take digits only.
    for (const char* n : {"Edit_DPID", "Edit_DIC", "Edit_ZdanDtRok", "Edit_ZdanDtMes", "Edit_ZdanStvrtRok"})
        if (edit == this->edit(QString::fromLatin1(n)))
            return CService::IsDigit(edit->text() + text);
    return true;
}

// Formats sums only while they are being filled in or loaded. Once the form is active, a
// half-typed number must not be rewritten under the caret.
void FormularDanPriznania::textZmeneny(QLineEdit* edit)
{
    if (!formActivated_)
        dpdph::formatovatSumu(edit, false);
}

void FormularDanPriznania::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    escPressed_ = false;
    // Going back to the tabs gives up the page, so the failure marks of these fields are cleared
    // too, not just that of the edit left.
    if (next == PageControl1 || next == PageControl1->tabBar()) {
        for (const char* n : {"Edit_ZdanDtMes", "Edit_ZdanStvrtRok", "Edit_Cislo", "Edit_ObchMeno01", "Edit_ObchMeno02",
                              "Edit_ObchMeno03", "Edit_DtDen", "Edit_DtMes", "Edit_DtRok"})
            ui::FieldChecks::setEditState(this->edit(QString::fromLatin1(n)), ui::FieldEdit::State::Normal);
    }
    ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
    if (jeRiadok(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
}

// ---- page 1 rules ------------------------------------------------------------------

QList<QLineEdit*> FormularDanPriznania::menoRiadky() const
{
    return {Edit_ObchMeno01, Edit_ObchMeno02, Edit_ObchMeno03};
}

bool FormularDanPriznania::kontrolaStrany1(QLineEdit* edit, QWidget* next)
{
    const bool ok = controllTabSheet1Edit(edit, next);
    // Leaving for another line of the name marks all three.
    const QList<QLineEdit*> mena = menoRiadky();
    if (!ok && next && mena.contains(qobject_cast<QLineEdit*>(next)))
        for (QLineEdit* e : mena)
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    return ok;
}

// The common end of the page 1 rules. A pass clears the marks, except on an edit that has the
// focus. A failure shows the message, moves the focus if page 1 is in front and marks the fields.
// With sprava false a failure only returns false, which lets controllDatum test the parts and
// report once.
bool FormularDanPriznania::pravidlo(bool passes, const QString& label, const QList<QLineEdit*>& fields,
                                    QWidget* focus, bool sprava)
{
    if (passes) {
        for (QLineEdit* e : fields)
            if (!e->hasFocus())
                ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
        return true;
    }
    if (sprava) {
        showErrorBox(label + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!"), QStringLiteral("001"),
                     this);
        if (PageControl1->currentIndex() == 0 && focus)
            focus->setFocus(Qt::OtherFocusReason);
        for (QLineEdit* e : fields)
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    }
    return false;
}

// Chooses the rule for the edit being left by its lower-case name. An edit without a rule passes.
bool FormularDanPriznania::controllTabSheet1Edit(QLineEdit* edit, QWidget* /*next*/)
{
    const QString n = edit->objectName().toLower();
    if (n == QLatin1String("edit_dpid"))
        return controllDPID();
    if (n == QLatin1String("edit_dic"))
        return controllDIC();
    if (n == QLatin1String("edit_danuradmeno"))
        return controllDanUrad();
    if (n == QLatin1String("edit_obchmeno01") || n == QLatin1String("edit_obchmeno02")
        || n == QLatin1String("edit_obchmeno03"))
        return controllObchMeno();
    if (n == QLatin1String("edit_cislo"))
        return controllCislo();
    if (n == QLatin1String("edit_psc"))
        return controllPsc();
    if (n == QLatin1String("edit_obec"))
        return controllObec();
    if (n == QLatin1String("edit_zdandtrok"))
        return controllZdanDtRok();
    if (n == QLatin1String("edit_dtden"))
        return controllDtDen();
    if (n == QLatin1String("edit_dtmes"))
        return controllDtMes();
    if (n == QLatin1String("edit_dtrok"))
        return controllDtRok();
    return true;
}

bool FormularDanPriznania::controllDPID()
{
    return pravidlo(dlzka(Edit_DPID, 1, 10), QStringLiteral("Idennt. čislo: "), {Edit_DPID}, Edit_DPID, true);
}

bool FormularDanPriznania::controllDIC()
{
    // The number is required only when this box exists and is ticked; otherwise even an empty or
    // longer text passes.
    const QCheckBox* zdanOsob = checkBox(QStringLiteral("CheckBox_zdanosobOdpDane"));
    return pravidlo(!(zdanOsob && zdanOsob->isChecked()) || dlzka(Edit_DIC, 1, 10),
                    QStringLiteral("DIČ/Rod. číslo: "), {Edit_DIC}, Edit_DIC, true);
}

// On failure the focus goes to the button that opens the list of offices, not to the name itself.
bool FormularDanPriznania::controllDanUrad()
{
    return pravidlo(dlzka(Edit_DanUradMeno, 1, 50), QStringLiteral("Daňový úrad: "), {Edit_DanUradMeno},
                    BitBtn_DanUrad, true);
}

bool FormularDanPriznania::controllObchMeno()
{
    // The three lines count as one name, so one line of 1 to 37 characters is enough and the other
    // two may be empty.
    const bool ok = dlzka(Edit_ObchMeno01, 1, 37) || dlzka(Edit_ObchMeno02, 1, 37) || dlzka(Edit_ObchMeno03, 1, 37);
    return pravidlo(ok,
                    QStringLiteral("'Názov alebo obch. meno právnickej osoby alebo \n\r"
                                   "meno a priezvisko fyzickej osoby' "),
                    menoRiadky(), Edit_ObchMeno01, true);
}

bool FormularDanPriznania::controllCislo()
{
    return pravidlo(!Edit_Cislo->text().isEmpty(), QStringLiteral("Číslo: "), {Edit_Cislo}, Edit_Cislo, true);
}

bool FormularDanPriznania::controllPsc()
{
    // Six characters leave room for the usual space, as in 811 01.
    return pravidlo(dlzka(Edit_Psc, 1, 6), QStringLiteral("PSČ: "), {Edit_Psc}, Edit_Psc, true);
}

bool FormularDanPriznania::controllObec()
{
    return pravidlo(dlzka(Edit_Obec, 1, 31), QStringLiteral("Obec: "), {Edit_Obec}, Edit_Obec, true);
}

bool FormularDanPriznania::controllZdanDtRok()
{
    return pravidlo(dlzka(Edit_ZdanDtRok, 4, 4), QStringLiteral("Rok: "), {Edit_ZdanDtRok}, Edit_ZdanDtRok, true);
}

// A single character gets a leading zero, so 7 becomes 07. An empty text or one longer than two
// characters fails and stays as typed.
bool FormularDanPriznania::doplnitDatum(QLineEdit* edit, const QString& label, bool sprava)
{
    const bool ok = dlzka(edit, 1, 2);
    if (ok && edit->text().size() == 1)
        edit->setText(QLatin1Char('0') + edit->text());
    return pravidlo(ok, label, {edit}, edit, sprava);
}

bool FormularDanPriznania::controllDtDen(bool sprava)
{
    return doplnitDatum(Edit_DtDen, QStringLiteral("Dátum: "), sprava);
}

bool FormularDanPriznania::controllDtMes(bool sprava)
{
    return doplnitDatum(Edit_DtMes, QStringLiteral("Dátum: "), sprava);
}

bool FormularDanPriznania::controllDtRok(bool sprava)
{
    return pravidlo(dlzka(Edit_DtRok, 4, 4), QStringLiteral("Rok: "), {Edit_DtRok}, Edit_DtRok, sprava);
}

bool FormularDanPriznania::controllDatum()
{
    // All three, so that both short parts get their leading zero.
    const bool den = controllDtDen(false);
    const bool mes = controllDtMes(false);
    const bool rok = controllDtRok(false);
    // The parts were tested silently, so the user sees one message. All three boxes are marked,
    // whichever of them failed.
    return pravidlo(den && mes && rok, QStringLiteral("Dátum : "), {Edit_DtDen, Edit_DtMes, Edit_DtRok}, Edit_DtDen,
                    true);
}

bool FormularDanPriznania::kontrolaHlavicky()
{
    // The chain stops at the first failing rule, so one press of a print or export item brings one
    // header message, with the focus on that field.
    return controllDPID() && controllDIC() && controllDanUrad() && controllObchMeno() && controllObdobia()
        && controllZdanDtRok() && controllCislo() && controllPsc() && controllObec() && controllDatum();
}

void FormularDanPriznania::BitBtn_DanUradClick()
{
    ui::guardHandler(
        this,
        [this] {
            {
                TFDanUrad picker(this);
                picker.execModal(this);
            }
            // The choice is kept outside the picker and can be read after it is gone. An empty one
            // leaves the office already in the form.
            const QString miesto = TFDanUrad::getSelectedMiesto();
            if (!miesto.isEmpty())
                Edit_DanUradMeno->setText(miesto);
        },
        location("BitBtn_DanUradClick"));
}

// ---- menu -----------------------------------------------------------------------

bool FormularDanPriznania::controllBeforeTlac()
{
    try {
        const dpdph::Obdobie obdobie = obdobieFormulara();
        // Without a period no check can run: it is asked for once.
        if (!kontroly_->obdobieZvolene(obdobie))
            return false;
        // Every check runs, so that all the wrongly typed documents are named.
        const dpdph::VariantaKontrol varianta = variantaKontrol();
        bool kontroly = kontroly_->skontrolovat(dpdph::Kontrola::ZoZahranicia, varianta, obdobie);
        // The call stands before && on purpose: the other way round, a failed first check would
        // skip this one and its documents would not be named.
        kontroly = kontroly_->skontrolovat(dpdph::Kontrola::Tuzemske, varianta, obdobie) && kontroly;
        kontroly = kontroly_->skontrolovat(dpdph::Kontrola::BezDph, varianta, obdobie) && kontroly;
        // The header is checked even when a document check has failed, so its message comes in the
        // same pass. Any exception below also ends as false, and nothing is printed or exported.
        return kontrolaHlavicky() && kontroly;
    } catch (const std::exception& e) {
        showErrorBox(location("controllBeforeTlac") + QStringLiteral(">> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), this);
        return false;
    }
}

bool FormularDanPriznania::navrh() const
{
    // isHidden tells whether the box itself was hidden, whatever the state of the window around
    // it. Outside design mode the designer is therefore not opened.
    return !CheckBox5->isHidden() && CheckBox5->isChecked();
}

void FormularDanPriznania::nastavitObdobie(const QString& mesiac, const QString& stvrtrok)
{
    nastavenyMesiac_ = mesiac;
    nastavenyStvrtrok_ = stvrtrok;
}

// Returns false when neither a month nor a quarter was set, and then leaves both arguments
// untouched.
bool FormularDanPriznania::nastaveneObdobie(QString& mesiac, QString& stvrtrok) const
{
    if (nastavenyMesiac_.isEmpty() && nastavenyStvrtrok_.isEmpty())
        return false;
    mesiac = nastavenyMesiac_;
    stvrtrok = nastavenyStvrtrok_;
    return true;
}

// Asks whether to go on in the form valid for the other half of 2025. A month takes precedence
// over a quarter; without a month, quarter 3 of 2025 is shown as "3. štvrťrok 2025". True means
// the user agreed and this form is about to close, so the caller should not go on filling it.
bool FormularDanPriznania::ponuknutInyFormular(const QString& mesiac, const QString& stvrtrok, bool od07)
{
    const QString rok = QString::number(rokCislo());
    const QString obdobie = mesiac.isEmpty() ? stvrtrok + QStringLiteral(". štvrťrok ") + rok
                                             : dpdph::doplnenyMesiac(mesiac) + QLatin1Char('/') + rok;
    const QString tlacivo = od07 ? QStringLiteral("platnom od 1. júla 2025") : QStringLiteral("platnom do 30. júna 2025");
    const QString text = QStringLiteral("Zdaňovacie obdobie %1 sa podáva na tlačive daňového priznania %2."
                                        " Otvoriť toto tlačivo pre obdobie %1?")
                             .arg(obdobie, tlacivo);
    if (ui::MessageService::instance().question(this, QStringLiteral("Daňové priznanie"), text) != ui::Answer::Yes)
        return false;
    // Exactly one of the month and the quarter is passed on and the other is left empty, so the
    // period cannot be read two ways.
    inyFormular_ = {true, mesiac.isEmpty() ? QString() : dpdph::doplnenyMesiac(mesiac), mesiac.isEmpty() ? stvrtrok : QString()};
    closeDanPriznanie();
    return true;
}

// The shared gate for printing and export: the checks, then a refill if needed, then the step. The
// step does not run if the checks fail or the refill gives up. The method name only serves to
// place an error.
void FormularDanPriznania::poKontrolach(void (FormularDanPriznania::*krok)(), const char* method)
{
    ui::guardHandler(
        this,
        [this, krok] {
            if (!controllBeforeTlac())
                return;
            // A period changed since the last fill is printed or filed with
            // its own rows, not with those of the period shown before.
            if (obdobieZmenene() && !refill())
                return;
            (this->*krok)();
        },
        location(method));
}

void FormularDanPriznania::la1Click()
{
    poKontrolach(&FormularDanPriznania::tlacDanovePriznanie, "la1Click");
}

void FormularDanPriznania::laprotokol1Click()
{
    // The protocol passes the same checks but reads the period from the form at this moment, so it
    // does not go through the refill of poKontrolach.
    ui::guardHandler(
        this,
        [this] {
            if (controllBeforeTlac())
                dpdph::tlacitProtokol(this, obdobieFormulara());
        },
        location("laprotokol1Click"));
}

void FormularDanPriznania::laZozahraniia1Click()
{
    // The three check prints do not ask for a complete header, so the documents found can be
    // listed while page 1 is still unfinished.
    ui::guardHandler(this, [this] { kontroly_->tlacit(dpdph::Kontrola::ZoZahranicia, navrh()); },
                     location("laZozahraniia1Click"));
}

void FormularDanPriznania::laTuzemsk1Click()
{
    ui::guardHandler(this, [this] { kontroly_->tlacit(dpdph::Kontrola::Tuzemske, navrh()); },
                     location("laTuzemsk1Click"));
}

void FormularDanPriznania::laBezDPH1Click()
{
    ui::guardHandler(this, [this] { kontroly_->tlacit(dpdph::Kontrola::BezDph, navrh()); },
                     location("laBezDPH1Click"));
}

void FormularDanPriznania::ExportdoXML1Click()
{
    // Export goes through the same gate as the printed return, so both take their rows from the
    // same refilled period.
    poKontrolach(&FormularDanPriznania::exportDoXML, "ExportdoXML1Click");
}

void FormularDanPriznania::lacPorovnanieDPHnavstupe1Click()
{
    ui::guardHandler(
        this, [this] { dpdph::tlacitPorovnanieDPHnaVstupe(this, obdobieFormulara()); },
        location("lacPorovnanieDPHnavstupe1Click"));
}

void FormularDanPriznania::Koniec1Click()
{
    // The result is Rejected, yet the entries are still saved, because done runs FormClose
    // whatever the result is.
    done(QDialog::Rejected);
}
