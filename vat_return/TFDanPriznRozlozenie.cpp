#include "TFDanPriznRozlozenie.h"

#include "DPDPHCreateXML.h"
#include "FormularPriznania.h"
#include "KontrolyDanTyp.h"
#include "NacitajuUdaje.h"
#include "PolohyRozlozenia.h"
#include "RozlozenieDph.h"
#include "Strana1Dph.h"
#include "TFDanPriTla2025.h"
#include "TFDanUrad.h"
#include "TlacPriznaniaDph.h"
#include "VypocetDphRozlozenia.h"
#include "ZaznamPriznania.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "TlacFormulara.h"
#include "WorkTableU.h"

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

const QString kMes = QStringLiteral("Edit_ZdanDtMes");
const QString kStv = QStringLiteral("Edit_ZdanStvrtRok");

// The edits and check boxes of the form read and written by name.
class TextyFormulara : public dpdph::Riadky {
public:
    explicit TextyFormulara(const TFDanPriznRozlozenie& form) : form_(form) {}
    QString text(const QString& nazov) const override
    {
        const QLineEdit* e = form_.edit(nazov);
        return e ? e->text() : QString();
    }
    void setText(const QString& nazov, const QString& text) override
    {
        if (QLineEdit* e = form_.edit(nazov))
            e->setText(text);
    }

private:
    const TFDanPriznRozlozenie& form_;
};

class ZnackyFormulara : public dpdph::Znacky {
public:
    explicit ZnackyFormulara(const TFDanPriznRozlozenie& form) : form_(form) {}
    bool isChecked(const QString& nazov) const override
    {
        const QCheckBox* c = form_.checkBox(nazov);
        return c && c->isChecked();
    }
    void setChecked(const QString& nazov, bool checked) override
    {
        if (QCheckBox* c = form_.checkBox(nazov))
            c->setChecked(checked);
    }

private:
    const TFDanPriznRozlozenie& form_;
};

bool dlzka(const QLineEdit* e, int od, int po)
{
    const qsizetype n = e->text().size();
    return n >= od && n <= po;
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFDanPriznRozlozenie::TFDanPriznRozlozenie(const dpdph::Rozlozenie& rozlozenie, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
    , rozlozenie_(rozlozenie)
{
    FormCreate();
}

TFDanPriznRozlozenie::~TFDanPriznRozlozenie()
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

QString TFDanPriznRozlozenie::location(const char* method) const
{
    return rozlozenie_.trieda + QLatin1Char('.') + QLatin1String(method);
}

void TFDanPriznRozlozenie::FormCreate()
{
    setObjectName(rozlozenie_.trieda);
    setWindowTitle(QStringLiteral("Daňové priznanie"));
    resize(1125, 725);

    vytvoritMenu();
    vytvoritStrany();
    vytvoritOvladace();
    riadky_ = std::make_unique<TextyFormulara>(*this);
    znacky_ = std::make_unique<ZnackyFormulara>(*this);
    kontroly_ = std::make_unique<dpdph::KontrolyDanTyp>(this, rozlozenie_.trieda,
                                                        std::array<QAction*, 3>{laZozahraniia1, laTuzemsk1, laBezDPH1});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this,
            [this] { ui::guardHandler(this, [this] { Timer1Timer(); }, location("Timer1Timer")); });

    PageControl1->setCurrentIndex(0);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        ui::guardHandler(this, [this, index] { PageControl1Change(index); }, location("PageControl1Change"));
    });
    setWindowState(windowState() | Qt::WindowMaximized);
    nacitatObrazky();
    enablePrints();
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this] { enablePrints(); });
    FormResize();
}

void TFDanPriznRozlozenie::vytvoritMenu()
{
    const dpdph::MenuPriznania m = dpdph::vytvoritMenuPriznania(this);
    MainMenu1 = m.MainMenu1;
    lac1 = m.lac1;
    la1 = m.la1;
    laprotokol1 = m.laprotokol1;
    laZozahraniia1 = m.laZozahraniia1;
    laTuzemsk1 = m.laTuzemsk1;
    laBezDPH1 = m.laBezDPH1;
    lacPorovnanieDPHnavstupe1 = m.lacPorovnanieDPHnavstupe1;
    ExportdoXML1 = m.ExportdoXML1;
    Koniec1 = m.Koniec1;

    connect(la1, &QAction::triggered, this, [this] { la1Click(); });
    connect(laprotokol1, &QAction::triggered, this, [this] { laprotokol1Click(); });
    connect(laZozahraniia1, &QAction::triggered, this, [this] { laZozahraniia1Click(); });
    connect(laTuzemsk1, &QAction::triggered, this, [this] { laTuzemsk1Click(); });
    connect(laBezDPH1, &QAction::triggered, this, [this] { laBezDPH1Click(); });
    connect(lacPorovnanieDPHnavstupe1, &QAction::triggered, this, [this] { lacPorovnanieDPHnavstupe1Click(); });
    connect(ExportdoXML1, &QAction::triggered, this, [this] { ExportdoXML1Click(); });
    connect(Koniec1, &QAction::triggered, this, [this] { Koniec1Click(); });
}

void TFDanPriznRozlozenie::vytvoritStrany()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    auto* telo = new QWidget(this);
    telo->setObjectName(QStringLiteral("Panel_Telo"));
    layout->addWidget(telo);

    CheckBox5 = new QCheckBox(telo);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setGeometry(117, 2, 20, 17);
    // Ticked, the prints open the designer; offered only in design mode.
    CheckBox5->setVisible(tlac::rezimNavrhu());

    PageControl1 = new QTabWidget(telo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 20, 1100, height() - 60);
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    const auto strana = [this](int n, QWidget*& sheet, QScrollArea*& box, QLabel*& image) {
        sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n));
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
        box = new QScrollArea(sheet);
        box->setObjectName(QStringLiteral("ScrollBox_Str%1").arg(n));
        box->setFocusPolicy(Qt::NoFocus);
        box->setWidgetResizable(false);
        auto* plocha = new QWidget;
        plocha->setObjectName(QStringLiteral("Plocha_Str%1").arg(n));
        plocha->resize(dpdph::velkostStrany(n));
        image = new QLabel(plocha);
        image->setObjectName(QStringLiteral("Image%1").arg(n));
        image->move(0, 0);
        box->setWidget(plocha);
        box->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
        box->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        l->addWidget(box);
        PageControl1->addTab(sheet, QStringLiteral("Strana %1").arg(n));
    };
    strana(1, TabSheet1, ScrollBox_Str1, Image1);
    strana(2, TabSheet2, ScrollBox_Str2, Image2);
}

void TFDanPriznRozlozenie::vytvoritOvladace()
{
    checks_ = new ui::FieldChecks(this);
    QWidget* plocha1 = ScrollBox_Str1->widget();
    QWidget* plocha2 = ScrollBox_Str2->widget();

    // Every control over its box of the page image; the tab order is the
    // order of creation.
    const QList<strany::Pole> polia = dpdph::poliaRozlozenia(rozlozenie_);
    const auto miesto = [&polia](QWidget* w) { w->setGeometry(strany::poloha(polia, w->objectName())); };
    const auto edit = [&](QWidget* plocha, const QString& nazov, int dlzka, bool readOnly = false) {
        auto* e = new ui::FieldEdit(plocha);
        e->setObjectName(nazov);
        // A limit of typing only: a longer text from the basic parameters stays whole.
        e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, dlzka));
        e->setReadOnly(readOnly);
        e->installEventFilter(this);
        edits_.insert(nazov.toLower(), e);
        editOrder_.append(e);
        return e;
    };
    const auto check = [&](QWidget* plocha, const QString& nazov) {
        auto* c = new QCheckBox(plocha);
        c->setObjectName(nazov);
        c->installEventFilter(this);
        boxes_.insert(nazov.toLower(), c);
        return c;
    };
    const auto e1 = [&](const char* nazov, int dlzka, bool readOnly = false) {
        ui::FieldEdit* e = edit(plocha1, QString::fromLatin1(nazov), dlzka, readOnly);
        miesto(e);
        return e;
    };
    const auto c1 = [&](const QString& nazov) {
        QCheckBox* c = check(plocha1, nazov);
        miesto(c);
        return c;
    };

    Edit_DPID = e1("Edit_DPID", 10);
    Edit_DIC = e1("Edit_DIC", 10);
    Edit_DanUradMeno = e1("Edit_DanUradMeno", 50, true);
    CheckBox_DrPrRiad = c1(QStringLiteral("CheckBox_DrPrRiad"));
    CheckBox_DrPrOprav = c1(QStringLiteral("CheckBox_DrPrOprav"));
    CheckBox_DrPrDodatoc = c1(QStringLiteral("CheckBox_DrPrDodatoc"));
    e1("Edit_DodaDtDen", 2, true);
    e1("Edit_DodaDtMes", 2, true);
    e1("Edit_DodaDtRok", 4, true);
    Edit_ZdanDtMes = e1("Edit_ZdanDtMes", 2);
    Edit_ZdanStvrtRok = e1("Edit_ZdanStvrtRok", 1);
    Edit_ZdanDtRok = e1("Edit_ZdanDtRok", 4);
    // Set by the program from the accounting year.
    Edit_ZdanDtRok->setEnabled(false);
    for (const QString& n : rozlozenie_.druhPlatitela)
        c1(n);
    c1(QStringLiteral("CheckBox_BezPovinnNarokOdpDan"));
    for (const char* n : {"Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_ObchMeno03"})
        e1(n, 37);
    e1("Edit_Ulica", 28);
    e1("Edit_Cislo", 8);
    e1("Edit_Psc", 5);
    e1("Edit_Obec", 31);
    bool osoba = false;
    for (const dpdph::KontaktnePole& k : rozlozenie_.kontakty) {
        // The authorised person's name comes before the person's numbers.
        if (!osoba && k.nazov.startsWith(QLatin1String("Edit_OprOsob"))) {
            e1("Edit_OpravnenaOsoba", 37);
            osoba = true;
        }
        miesto(edit(plocha1, k.nazov, k.dlzka));
    }
    if (!osoba)
        e1("Edit_OpravnenaOsoba", 37);
    e1("Edit_DtDen", 2);
    e1("Edit_DtMes", 2);
    e1("Edit_DtRok", 4);
    BitBtn_DanUrad = new QPushButton(QStringLiteral("…"), plocha1);
    BitBtn_DanUrad->setObjectName(QStringLiteral("BitBtn_DanUrad"));
    BitBtn_DanUrad->setAutoDefault(false);
    BitBtn_DanUrad->installEventFilter(this);
    miesto(BitBtn_DanUrad);

    // Page 2: the tax numbers, then the rows in number order, each mark
    // beside its row; the marks are no tab stops.
    Edit_DPIDStr2 = edit(plocha2, QStringLiteral("Edit_DPIDStr2"), 10, true);
    miesto(Edit_DPIDStr2);
    Edit_DICStr2 = edit(plocha2, QStringLiteral("Edit_DICStr2"), 10, true);
    miesto(Edit_DICStr2);
    for (const dpdph::RiadokRozlozenia& r : rozlozenie_.riadky) {
        const QString znacka = QStringLiteral("CheckBox_R") + r.nazov.mid(6);
        if (rozlozenie_.znacky.contains(znacka, Qt::CaseInsensitive)) {
            QCheckBox* c = check(plocha2, znacka);
            c->setFocusPolicy(Qt::ClickFocus);
            miesto(c);
        }
        ui::FieldEdit* e = edit(plocha2, r.nazov, r.dlzka);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        miesto(e);
    }

    CheckBox_DrPrRiad->setChecked(true);
    if (QCheckBox* c = checkBox(QStringLiteral("CheckBox_PlatPridHod")))
        c->setChecked(true);

    for (ui::FieldEdit* e : std::as_const(editOrder_)) {
        checks_->add(e, [this, e](QWidget* next) { return opustenieEditu(e, next); });
        if (jeRiadok(e->objectName(), 39))
            connect(e, &QLineEdit::textChanged, this, [this, e] { textZmeneny(e); });
    }

    // Only the user's clicks run the group rules.
    for (const char* n : {"CheckBox_DrPrRiad", "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc"}) {
        const QString nazov = QString::fromLatin1(n);
        connect(checkBox(nazov), &QCheckBox::clicked, this,
                [this, nazov] { dpdph::klikDruhPriznania(rozlozenie_, nazov, *znacky_); });
    }
    for (const QString& nazov : rozlozenie_.druhPlatitela)
        connect(checkBox(nazov), &QCheckBox::clicked, this,
                [this, nazov] { dpdph::klikDruhPlatitela(rozlozenie_, nazov, *znacky_); });
    connect(BitBtn_DanUrad, &QPushButton::clicked, this, [this] { BitBtn_DanUradClick(); });

    // The form sees keys and the wheel first.
    CheckBox5->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    for (QScrollArea* box : {ScrollBox_Str1, ScrollBox_Str2})
        box->viewport()->installEventFilter(this);
    installEventFilter(this);
}

void TFDanPriznRozlozenie::nacitatObrazky()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    imageYear_ = dpdph::rokObrazkov(rozlozenie_, rokCislo(), gv.getUctovanyMesiacID());
    QLabel* images[] = {Image1, Image2};
    for (int i = 0; i < 2; ++i) {
        const QString path = platform::programPath(
            QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(imageYear_).arg(i + 1));
        QPixmap pixmap;
        if (!QFileInfo::exists(path) || !pixmap.load(path)) {
            chybajuciObrazok_ = path;
            return;
        }
        images[i]->setPixmap(pixmap);
        images[i]->resize(pixmap.size());
        images[i]->parentWidget()->resize(pixmap.size().expandedTo(dpdph::velkostStrany(i + 1)));
    }
}

void TFDanPriznRozlozenie::enablePrints()
{
    laprotokol1->setEnabled(ui::printAvailable(QStringLiteral("DanPrikazProtokol")));
    lacPorovnanieDPHnavstupe1->setEnabled(ui::printAvailable(QStringLiteral("DanPriznanieVedlaDanNaVstupe")));
}

int TFDanPriznRozlozenie::execModal()
{
    if (!imagesLoaded()) {
        const QString text = QFileInfo::exists(chybajuciObrazok_)
            ? QStringLiteral("Obrázok strany daňového priznania sa nedá načítať: ") + chybajuciObrazok_
            : QStringLiteral("Chýba obrázok strany daňového priznania: ") + chybajuciObrazok_;
        showErrorBox(text, QStringLiteral("xxx"), parentWidget());
        return QDialog::Rejected;
    }
    const int result = ui::MessageService::instance().execDialog(*this, rozlozenie_.trieda, QString());
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    return result;
}

ui::FieldEdit* TFDanPriznRozlozenie::edit(const QString& name) const
{
    return edits_.value(name.toLower());
}

QCheckBox* TFDanPriznRozlozenie::checkBox(const QString& name) const
{
    return boxes_.value(name.toLower());
}

bool TFDanPriznRozlozenie::jeRiadok(const QString& name, int to) const
{
    if (!rozlozenie_.riadok(name))
        return false;
    const int r = TFDanPriTla2025::rowNumber(name);
    return r >= 1 && r <= to;
}

int TFDanPriznRozlozenie::rokCislo()
{
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    return rok > 0 ? rok : 2013;
}

// ---- activation and the fill of page 2 --------------------------------------------

void TFDanPriznRozlozenie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activationStarted_)
        return;
    activationStarted_ = true;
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

void TFDanPriznRozlozenie::FormActivate()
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
    if (!ui::guardHandler(this, [&] { filled = naplnitStranu2(); }, location("FormActivate"))) {
        done(QDialog::Rejected);
        return;
    }
    if (!filled || closed_)
        return;
    iniLoaded_ = ui::guardHandler(
        this, [this] { dpdph::nacitatIni(rozlozenie_, TFDanPriTla2025::iniFileName(), *riadky_, *znacky_); },
        location("loadFromIni"));
    ulozitTextyObdobia();
    Timer1->start();
    formActivated_ = true;
}

void TFDanPriznRozlozenie::fillTabSheet1()
{
    try {
        dpdph::naplnitHlavicku(*riadky_);
        // The open month; the quarter keeps its text.
        const int id = CGlobalVar::instance().getUctovanyMesiacID();
        Edit_ZdanDtMes->setText(id >= 1 && id <= 12
                                    ? CService::fillOustartText(QStringLiteral("0"), QString::number(id), 2)
                                    : QString());
    } catch (const std::exception& e) {
        throw platform::PlainException(platform::exceptionMessage(e) + QStringLiteral(" - ")
                                       + platform::exceptionClassName(e) + QStringLiteral(" >>")
                                       + location("fillTabSheet1"));
    }
}

dpdph::Obdobie TFDanPriznRozlozenie::obdobieFormulara() const
{
    return dpdph::obdobiePary(rokCislo(), Edit_ZdanDtMes->text(), Edit_ZdanStvrtRok->text());
}

bool TFDanPriznRozlozenie::naplnitStranu2()
{
    const dpdph::Obdobie obdobie = obdobieFormulara();
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    dpdph::VypocetDphRozlozenia vypocet(rozlozenie_, *riadky_);
    return dpdph::runFillThread(
        this,
        [&](const std::function<void()>& krok) {
            vypocet.fillTabSheet2(conn, obdobie, Edit_DPID->text(), Edit_DIC->text(), krok);
        },
        [](const std::function<void()>&) {}, [this] { closeDanPriznanie(); });
}

bool TFDanPriznRozlozenie::refill()
{
    // Every refill files the period it read and watches it again.
    periodChanged_ = false;
    Timer1->stop();
    if (!naplnitStranu2() || closed_)
        return false;
    ulozitTextyObdobia();
    Timer1->start();
    return true;
}

void TFDanPriznRozlozenie::ulozitTextyObdobia()
{
    EditZdanDtMesText = Edit_ZdanDtMes->text();
    EditZdanStvrtRokText = Edit_ZdanStvrtRok->text();
    EditZdanDtRokText = Edit_ZdanDtRok->text();
}

void TFDanPriznRozlozenie::closeDanPriznanie()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!closed_)
                done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

void TFDanPriznRozlozenie::Timer1Timer()
{
    Timer1->stop();
    if (closed_)
        return;
    if (obdobieZmenene()) {
        periodChanged_ = true;
        return;
    }
    Timer1->start();
}

void TFDanPriznRozlozenie::PageControl1Change(int index)
{
    if (index != 1 || !formActivated_)
        return;
    // Page 2 only for a valid period.
    if (!controllZdanObdobie(false)) {
        PageControl1->setCurrentIndex(0);
        return;
    }
    if (periodChanged_)
        refill();
}

void TFDanPriznRozlozenie::done(int result)
{
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    QDialog::done(result);
}

void TFDanPriznRozlozenie::FormClose()
{
    Timer1->stop();
    checks_->stop();
    // Only entries that were read from the file go back into it.
    if (iniLoaded_)
        dpdph::ulozitIni(rozlozenie_, TFDanPriTla2025::iniFileName(), *riadky_, *znacky_);
}

// ---- size, wheel and keys -------------------------------------------------------

void TFDanPriznRozlozenie::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFDanPriznRozlozenie::FormResize()
{
    const int left = width() > 1100 ? (width() - 1100) / 2 : 0;
    PageControl1->setGeometry(left, PageControl1->y(), 1100, qMax(0, height() - 60));
    CheckBox5->move(left + 117, CheckBox5->y());
}

void TFDanPriznRozlozenie::FormMouseWheel(int delta)
{
    if (delta != 120 && delta != -120)
        return;
    QScrollArea* box = PageControl1->currentIndex() == 1 ? ScrollBox_Str2 : ScrollBox_Str1;
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -100 : 100));
}

QScrollArea* TFDanPriznRozlozenie::scrollBoxOf(QWidget* w) const
{
    for (QScrollArea* box : {ScrollBox_Str1, ScrollBox_Str2})
        if (box->widget() && box->widget()->isAncestorOf(w))
            return box;
    return nullptr;
}

bool TFDanPriznRozlozenie::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        if (w == this)
            break;
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    case QEvent::FocusIn:
        if (QScrollArea* box = scrollBoxOf(w))
            box->ensureWidgetVisible(w);
        break;
    case QEvent::FocusOut: {
        auto* e = qobject_cast<QLineEdit*>(w);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (e && escPressed_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            opustenieEscape(e, QApplication::focusWidget());
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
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

bool TFDanPriznRozlozenie::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        if (focus == PageControl1 || focus == PageControl1->tabBar()) {
            done(QDialog::Rejected);
            return true;
        }
        // The edit left keeps its text unchecked.
        auto* e = qobject_cast<QLineEdit*>(focus);
        if (e && edits_.contains(e->objectName().toLower())) {
            escPressed_ = true;
            checks_->skipNext();
        }
        if (QWidget* prev = focus ? dpdph::predchadzajuciOvladac(this, focus) : nullptr)
            prev->setFocus(Qt::BacktabFocusReason);
        escPressed_ = false;
        return true;
    }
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

bool TFDanPriznRozlozenie::keyPressFilter(QLineEdit* edit, int key, const QString& text) const
{
    if (text.isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    const QString name = edit->objectName();
    if (jeRiadok(name, 39))
        return CService::IsFloat(edit->text() + text);
    if (edit == Edit_DPID || edit == Edit_DIC || edit == Edit_ZdanDtRok || edit == Edit_ZdanDtMes
        || edit == Edit_ZdanStvrtRok)
        return CService::IsDigit(edit->text() + text);
    return true;
}

void TFDanPriznRozlozenie::textZmeneny(QLineEdit* edit)
{
    if (!formActivated_)
        dpdph::formatovatSumu(edit, false);
}

void TFDanPriznRozlozenie::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    escPressed_ = false;
    if (next == PageControl1 || next == PageControl1->tabBar()) {
        for (const char* n : {"Edit_ZdanDtMes", "Edit_ZdanStvrtRok", "Edit_Cislo", "Edit_ObchMeno01", "Edit_ObchMeno02",
                              "Edit_ObchMeno03", "Edit_DtDen", "Edit_DtMes", "Edit_DtRok"})
            ui::FieldChecks::setEditState(this->edit(QString::fromLatin1(n)), ui::FieldEdit::State::Normal);
    }
    ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
    if (jeRiadok(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
}

bool TFDanPriznRozlozenie::opustenieEditu(QLineEdit* edit, QWidget* next)
{
    bool ok = true;
    if (TabSheet2->isAncestorOf(edit)) {
        dpdph::VypocetDphRozlozenia(rozlozenie_, *riadky_).recalcTabSheet2Edit(edit->objectName());
    } else if (!next || next != TabSheet1) {
        ok = controllTabSheet1Edit(edit, next);
        const QList<QLineEdit*> mena = menoRiadky();
        if (!ok && next && mena.contains(qobject_cast<QLineEdit*>(next)))
            for (QLineEdit* e : mena)
                ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    }
    if (jeRiadok(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
    return ok;
}

// ---- page 1 rules ------------------------------------------------------------------

QList<QLineEdit*> TFDanPriznRozlozenie::menoRiadky() const
{
    return {edit(QStringLiteral("Edit_ObchMeno01")), edit(QStringLiteral("Edit_ObchMeno02")),
            edit(QStringLiteral("Edit_ObchMeno03"))};
}

bool TFDanPriznRozlozenie::pravidlo(bool passes, const QString& label, const QList<QLineEdit*>& fields,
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

bool TFDanPriznRozlozenie::controllTabSheet1Edit(QLineEdit* edit, QWidget* next)
{
    const QString n = edit->objectName().toLower();
    if (n == QLatin1String("edit_dpid"))
        return controllDPID();
    if (n == QLatin1String("edit_dic"))
        return controllDIC();
    if (n == QLatin1String("edit_danuradmeno"))
        return controllDanUrad();
    if (n == kMes.toLower()) {
        Edit_ZdanDtMes->setText(dpdph::doplnenyMesiac(Edit_ZdanDtMes->text()));
        return controllZdanObdobie(true, edit, next);
    }
    if (n == kStv.toLower())
        return controllZdanObdobie(true, edit, next);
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
    if (n == QLatin1String("edit_dtden") || n == QLatin1String("edit_dtmes"))
        return doplnitDatum(edit, QStringLiteral("Dátum: "), true);
    if (n == QLatin1String("edit_dtrok"))
        return pravidlo(dlzka(edit, 4, 4), QStringLiteral("Rok: "), {edit}, edit, true);
    return true;
}

bool TFDanPriznRozlozenie::controllZdanObdobie(bool priOdchode, QLineEdit* opusteny, QWidget* next)
{
    bool ok = true;
    const bool kontrolovat = !priOdchode
        || dpdph::kontrolovatPriOdchode(opusteny ? opusteny->objectName() : QString(),
                                        next ? next->objectName() : QString());
    if (kontrolovat) {
        ok = pravidlo(dpdph::platneObdobie(Edit_ZdanDtMes->text(), Edit_ZdanStvrtRok->text()),
                      QStringLiteral("Mesiac alebo Štvrťrok: "), {Edit_ZdanDtMes, Edit_ZdanStvrtRok}, Edit_ZdanDtMes,
                      true);
    } else {
        for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_ZdanDtMes), static_cast<QLineEdit*>(Edit_ZdanStvrtRok)})
            if (!e->hasFocus())
                ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    }
    // The check lists belong to the period of the last full check.
    if (priOdchode
        && (Edit_ZdanDtMes->text() != lastEditZdanDtMesText || Edit_ZdanStvrtRok->text() != lastEditZdanStvrtRokText)) {
        laZozahraniia1->setVisible(false);
        laTuzemsk1->setVisible(false);
        laBezDPH1->setVisible(false);
    }
    return ok;
}

bool TFDanPriznRozlozenie::doplnitDatum(QLineEdit* edit, const QString& label, bool sprava)
{
    const bool ok = dlzka(edit, 1, 2);
    if (ok && edit->text().size() == 1)
        edit->setText(QLatin1Char('0') + edit->text());
    return pravidlo(ok, label, {edit}, edit, sprava);
}

bool TFDanPriznRozlozenie::controllDPID()
{
    return pravidlo(dlzka(Edit_DPID, 1, 10), QStringLiteral("Idennt. čislo: "), {Edit_DPID}, Edit_DPID, true);
}

bool TFDanPriznRozlozenie::controllDIC()
{
    const QCheckBox* zdanOsob = checkBox(QStringLiteral("CheckBox_zdanosobOdpDane"));
    return pravidlo(!(zdanOsob && zdanOsob->isChecked()) || dlzka(Edit_DIC, 1, 10),
                    QStringLiteral("DIČ/Rod. číslo: "), {Edit_DIC}, Edit_DIC, true);
}

bool TFDanPriznRozlozenie::controllDanUrad()
{
    return pravidlo(dlzka(Edit_DanUradMeno, 1, 50), QStringLiteral("Daňový úrad: "), {Edit_DanUradMeno},
                    BitBtn_DanUrad, true);
}

bool TFDanPriznRozlozenie::controllObchMeno()
{
    const QList<QLineEdit*> mena = menoRiadky();
    const bool ok = dlzka(mena[0], 1, 37) || dlzka(mena[1], 1, 37) || dlzka(mena[2], 1, 37);
    return pravidlo(ok,
                    QStringLiteral("'Názov alebo obch. meno právnickej osoby alebo \n\r"
                                   "meno a priezvisko fyzickej osoby' "),
                    mena, mena[0], true);
}

bool TFDanPriznRozlozenie::controllCislo()
{
    QLineEdit* e = edit(QStringLiteral("Edit_Cislo"));
    return pravidlo(!e->text().isEmpty(), QStringLiteral("Číslo: "), {e}, e, true);
}

bool TFDanPriznRozlozenie::controllPsc()
{
    QLineEdit* e = edit(QStringLiteral("Edit_Psc"));
    return pravidlo(dlzka(e, 1, 6), QStringLiteral("PSČ: "), {e}, e, true);
}

bool TFDanPriznRozlozenie::controllObec()
{
    QLineEdit* e = edit(QStringLiteral("Edit_Obec"));
    return pravidlo(dlzka(e, 1, 31), QStringLiteral("Obec: "), {e}, e, true);
}

bool TFDanPriznRozlozenie::controllZdanDtRok()
{
    return pravidlo(dlzka(Edit_ZdanDtRok, 4, 4), QStringLiteral("Rok: "), {Edit_ZdanDtRok}, Edit_ZdanDtRok, true);
}

bool TFDanPriznRozlozenie::controllDatum()
{
    QLineEdit* den = edit(QStringLiteral("Edit_DtDen"));
    QLineEdit* mes = edit(QStringLiteral("Edit_DtMes"));
    QLineEdit* rok = edit(QStringLiteral("Edit_DtRok"));
    // All three, so that both short parts get their leading zero.
    const bool d = doplnitDatum(den, QStringLiteral("Dátum: "), false);
    const bool m = doplnitDatum(mes, QStringLiteral("Dátum: "), false);
    const bool r = pravidlo(dlzka(rok, 4, 4), QStringLiteral("Rok: "), {rok}, rok, false);
    return pravidlo(d && m && r, QStringLiteral("Dátum : "), {den, mes, rok}, den, true);
}

bool TFDanPriznRozlozenie::controllR31R33()
{
    if (dpdph::kontrolaR31R33(*riadky_))
        return true;
    // The focus stays where it is.
    showErrorBox(CErrorText::instance().getErrorMsg(46) + QStringLiteral("!!!"), QStringLiteral("046"), this);
    return false;
}

void TFDanPriznRozlozenie::BitBtn_DanUradClick()
{
    ui::guardHandler(
        this,
        [this] {
            {
                TFDanUrad picker(this);
                picker.execModal(this);
            }
            const QString miesto = TFDanUrad::getSelectedMiesto();
            if (!miesto.isEmpty())
                Edit_DanUradMeno->setText(miesto);
        },
        location("BitBtn_DanUradClick"));
}

// ---- menu -----------------------------------------------------------------------

bool TFDanPriznRozlozenie::controllBeforeTlac()
{
    try {
        // The layouts keep the VAT types of their own time.
        const dpdph::VariantaKontrol varianta = rozlozenie_.rok >= 2021 ? dpdph::VariantaKontrol::Do06_2025
                                                                        : dpdph::VariantaKontrol::Do2020;
        const dpdph::Obdobie obdobie = obdobieFormulara();
        // Without a period no check can run: it is asked for once.
        if (!kontroly_->obdobieZvolene(obdobie))
            return false;
        // Every check runs, so that all the wrongly typed documents are named.
        bool kontroly = kontroly_->skontrolovat(dpdph::Kontrola::ZoZahranicia, varianta, obdobie);
        kontroly = kontroly_->skontrolovat(dpdph::Kontrola::Tuzemske, varianta, obdobie) && kontroly;
        kontroly = kontroly_->skontrolovat(dpdph::Kontrola::BezDph, varianta, obdobie) && kontroly;
        bool ok = controllDPID() && controllDIC() && controllDanUrad() && controllObchMeno()
            && controllZdanObdobie(false) && controllZdanDtRok() && controllCislo() && controllPsc() && controllObec()
            && controllDatum();
        if (ok && rozlozenie_.kontrolaR31R33)
            ok = controllR31R33();
        lastEditZdanDtMesText = Edit_ZdanDtMes->text();
        lastEditZdanStvrtRokText = Edit_ZdanStvrtRok->text();
        return ok && kontroly;
    } catch (const std::exception& e) {
        showErrorBox(location("controllBeforeTlac") + QStringLiteral(">> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), this);
        return false;
    }
}

bool TFDanPriznRozlozenie::obdobieZmenene() const
{
    return periodChanged_ || Edit_ZdanDtMes->text() != EditZdanDtMesText
        || Edit_ZdanStvrtRok->text() != EditZdanStvrtRokText || Edit_ZdanDtRok->text() != EditZdanDtRokText;
}

bool TFDanPriznRozlozenie::navrh() const
{
    return !CheckBox5->isHidden() && CheckBox5->isChecked();
}

void TFDanPriznRozlozenie::la1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (!controllBeforeTlac())
                return;
            // A period typed since the last fill prints its own rows.
            if (obdobieZmenene() && !refill())
                return;
            tlacDanovePriznanie();
        },
        location("la1Click"));
}

void TFDanPriznRozlozenie::laprotokol1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (controllBeforeTlac())
                tlacProtokol();
        },
        location("laprotokol1Click"));
}

void TFDanPriznRozlozenie::laZozahraniia1Click()
{
    ui::guardHandler(this, [this] { kontroly_->tlacit(dpdph::Kontrola::ZoZahranicia, navrh()); },
                     location("laZozahraniia1Click"));
}

void TFDanPriznRozlozenie::laTuzemsk1Click()
{
    ui::guardHandler(this, [this] { kontroly_->tlacit(dpdph::Kontrola::Tuzemske, navrh()); },
                     location("laTuzemsk1Click"));
}

void TFDanPriznRozlozenie::laBezDPH1Click()
{
    ui::guardHandler(this, [this] { kontroly_->tlacit(dpdph::Kontrola::BezDph, navrh()); },
                     location("laBezDPH1Click"));
}

WorkTable* TFDanPriznRozlozenie::naplnitTabulkuPriznania()
{
    const dpdph::Rozlozenie& r = rozlozenie_;
    return dpdph::tabulkaPriznania(
        tableStrana1, this,
        [&r](db::Connection& conn, QObject* owner, const QString&) {
            return dpdph::vytvoritTabulkuPriznania(r, conn, owner);
        },
        dpdph::zaznamPriznania(r, *riadky_, [this](const QString& n) { return znacky_->isChecked(n); }));
}

void TFDanPriznRozlozenie::tlacDanovePriznanie()
{
    WorkTable* table = naplnitTabulkuPriznania();
    const QString rok = dpdph::rokSablony(rozlozenie_, rokCislo(), CGlobalVar::instance().getUctovanyMesiacID(),
                                          [](const QString& y) {
                                              return QFileInfo::exists(platform::programPath(
                                                  QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg").arg(y)));
                                          });
    dpdph::tlacitPriznanie(this, table, rok + QLatin1Char('_'), navrh());
}

void TFDanPriznRozlozenie::tlacProtokol()
{
    dpdph::tlacitProtokol(this, obdobieFormulara());
}

void TFDanPriznRozlozenie::ExportdoXML1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (!controllBeforeTlac())
                return;
            // A period typed since the last fill is filed with its own rows,
            // not with those of the period shown before.
            if (obdobieZmenene() && !refill())
                return;
            exportDoXML();
        },
        location("ExportdoXML1Click"));
}

void TFDanPriznRozlozenie::exportDoXML()
{
    WorkTable* table = naplnitTabulkuPriznania();
    TFDPDPHCreateXML dialog(this);
    // The layout's year chooses the writer, whatever the accounting year.
    dialog.setParams(table, rozlozenie_.xmlRok, CGlobalVar::instance().getUctovanyMesiacID());
    dialog.execModal();
}

void TFDanPriznRozlozenie::lacPorovnanieDPHnavstupe1Click()
{
    ui::guardHandler(this, [this] { tlacPorovnanieDPHnaVstupe(); }, location("lacPorovnanieDPHnavstupe1Click"));
}

void TFDanPriznRozlozenie::tlacPorovnanieDPHnaVstupe()
{
    dpdph::tlacitPorovnanieDPHnaVstupe(this, obdobieFormulara());
}

void TFDanPriznRozlozenie::Koniec1Click()
{
    done(QDialog::Rejected);
}
