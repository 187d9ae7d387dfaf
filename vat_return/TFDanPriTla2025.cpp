#include "TFDanPriTla2025.h"

#include "DPDPHCreateXML.h"
#include "FormularPriznania.h"
#include "KontrolyDanTyp.h"
#include "NacitajuUdaje.h"
#include "StranyDph2025.h"
#include "TlacPriznaniaDph.h"
#include "VypocetDph2025.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "TlacFormulara.h"
#include "WorkTableU.h"
#include "WorkTablesVatReturn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kForm = QStringLiteral("TFDanPriTla2025");

QString location(const char* method)
{
    return kForm + QLatin1Char('.') + QLatin1String(method);
}

enum class Druh { Edit, Combo, Check, Button };

// One control of the form: its page, kind and input limit.
struct Ovladac {
    QString nazov;
    int strana;
    Druh druh;
    int dlzka = 0;
    bool readOnly = false;
};

QList<Ovladac> vsetkyOvladace()
{
    QList<Ovladac> out;
    const auto edit = [&out](int strana, const char* nazov, int dlzka, bool readOnly = false) {
        out.append({QString::fromLatin1(nazov), strana, Druh::Edit, dlzka, readOnly});
    };
    const auto check = [&out](int strana, const char* nazov) {
        out.append({QString::fromLatin1(nazov), strana, Druh::Check});
    };
    edit(1, "Edit_DPID", 10);
    edit(1, "Edit_DIC", 10);
    edit(1, "Edit_DanUradMeno", 50, true);
    out.append({QStringLiteral("BitBtn_DanUrad"), 1, Druh::Button});
    for (const char* n : {"CheckBox_DrPrRiad", "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc"})
        check(1, n);
    edit(1, "Edit_DodaDtDen", 2, true);
    edit(1, "Edit_DodaDtMes", 2, true);
    edit(1, "Edit_DodaDtRok", 4, true);
    out.append({QStringLiteral("ComboBox_ZdaObdMes"), 1, Druh::Combo});
    out.append({QStringLiteral("ComboBox_ZdaObdStvRok"), 1, Druh::Combo});
    edit(1, "Edit_ZdanDtRok", 4, true);
    for (const char* n : {"CheckBox_PlatPridHod", "CheckBox_InaOsob", "CheckBox_PovPod", "CheckBox_zdanosobOdpDane",
                          "CheckBox_DanZastDovozTovar", "CheckBox_DanZastaaDovozTovar",
                          "CheckBox_BezPovinnNarokOdpDan"})
        check(1, n);
    edit(1, "Edit_ObchMeno01", 37);
    edit(1, "Edit_ObchMeno02", 37);
    edit(1, "Edit_ObchMeno03", 37);
    edit(1, "Edit_Ulica", 28);
    edit(1, "Edit_Cislo", 8);
    edit(1, "Edit_Psc", 5);
    edit(1, "Edit_Obec", 31);
    edit(1, "Edit_TelCislo", 13);
    edit(1, "Edit_Email", 40);
    edit(1, "Edit_OpravnenaOsoba", 37);
    edit(1, "Edit_OprOsobTelCislo", 13);
    edit(1, "Edit_OprOsobEmail", 40);
    edit(1, "Edit_DtDen", 2);
    edit(1, "Edit_DtMes", 2);
    edit(1, "Edit_DtRok", 4);

    // The amount rows: 13 characters for the wide boxes, 14 for r23a.
    static const QStringList siroke = {"r01", "r02", "r01a", "r02a", "r03", "r05", "r05a", "r07",
                                       "r09", "r09b", "r10", "r11c", "r18", "r18a", "r22", "r36"};
    const auto riadok = [&edit](int strana, const QString& r) {
        const int dlzka = r == QLatin1String("r23a") ? 14 : siroke.contains(r) ? 13 : 12;
        edit(strana, ("Edit_" + r).toLatin1().constData(), dlzka);
    };
    edit(2, "Edit_DPIDStr2", 10, true);
    edit(2, "Edit_DICStr2", 10, true);
    for (const char* r : {"r01", "r02", "r01a", "r02a", "r03", "r04", "r05", "r06", "r05a", "r06a", "r07", "r08",
                          "r09", "r10", "r09a", "r10a", "r09b", "r10b", "r11", "r12", "r11a", "r12a", "r11b", "r12b",
                          "r11c", "r12c", "r11d", "r12d", "r11e", "r12e", "r13", "r14", "r15", "r16", "r17"})
        riadok(2, QString::fromLatin1(r));
    edit(3, "Edit_DPIDStr3", 10, true);
    edit(3, "Edit_DicStr3", 10, true);
    for (const char* r : {"r18", "r18a", "r19", "r20", "r20a", "r21", "r22", "r22a", "r23", "r23a", "r23b", "r23c"})
        riadok(3, QString::fromLatin1(r));
    for (int r = 24; r <= 37; ++r)
        riadok(3, QStringLiteral("r%1").arg(r));
    for (const char* n : {"CheckBox_R24", "CheckBox_R25", "CheckBox_R26", "CheckBox_R27", "CheckBox_R28",
                          "CheckBox_R29", "CheckBox_R33", "CheckBox_R36", "CheckBox_R37"})
        check(3, n);
    return out;
}

// The edits of the form read and written by the computation of pages 2 and 3.
class RiadkyFormulara : public dpdph::Riadky {
public:
    explicit RiadkyFormulara(const TFDanPriTla2025& form) : form_(form) {}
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
    const TFDanPriTla2025& form_;
};

bool isAmount(const QString& name, int to)
{
    const int r = TFDanPriTla2025::rowNumber(name);
    return r >= 1 && r <= to;
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFDanPriTla2025::TFDanPriTla2025(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    FormCreate();
}

TFDanPriTla2025::~TFDanPriTla2025()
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

void TFDanPriTla2025::FormCreate()
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Daňové priznanie"));
    resize(1126, 787);

    vytvoritMenu();
    vytvoritStrany();
    vytvoritOvladace();
    riadky_ = std::make_unique<RiadkyFormulara>(*this);
    kontroly_ = std::make_unique<dpdph::KontrolyDanTyp>(this, kForm,
                                                        std::array<QAction*, 3>{laZozahraniia1, laTuzemsk1, laBezDPH1});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this,
            [this] { ui::guardHandler(this, [this] { Timer1Timer(); }, location("Timer1Timer")); });

    formActivated_ = false;
    periodChanged_ = false;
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

void TFDanPriTla2025::vytvoritMenu()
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

void TFDanPriTla2025::vytvoritStrany()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    auto* telo = new QWidget(this);
    telo->setObjectName(QStringLiteral("Panel_Telo"));
    layout->addWidget(telo);

    // Before the pages in the focus order, so that Esc walks from the first
    // control of a page to the page tabs.
    CheckBox5 = new QCheckBox(telo);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setGeometry(190, 2, 20, 17);
    // Ticked, the prints open the designer; offered only in design mode.
    CheckBox5->setVisible(tlac::rezimNavrhu());

    PageControl1 = new QTabWidget(telo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 20, 1100, height() - 60);
    // A click on a tab takes the focus, as the page control does.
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
        plocha->resize(dpdph::kSirkaStrany, dpdph::kVyskaStrany);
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
    strana(3, TabSheet3, ScrollBox_Str3, Image3);
}

void TFDanPriTla2025::vytvoritOvladace()
{
    checks_ = new ui::FieldChecks(this);

    const QList<Ovladac> ovladace = vsetkyOvladace();
    QHash<QString, const Ovladac*> podlaMena;
    for (const Ovladac& o : ovladace)
        podlaMena.insert(o.nazov.toLower(), &o);

    // Each page's controls in the tab order of the page layout; any the
    // layout lacks come after.
    QList<const Ovladac*> poradie;
    QSet<QString> zaradene;
    QHash<QString, QRect> polohy;
    for (const dpdph::Pole& p : dpdph::polia2025()) {
        const QString key = p.nazov.toLower();
        polohy.insert(key, p.rect);
        if (const Ovladac* o = podlaMena.value(key); o && !zaradene.contains(key)) {
            poradie.append(o);
            zaradene.insert(key);
        }
    }
    for (int strana = 1; strana <= 3; ++strana)
        for (const Ovladac& o : ovladace)
            if (o.strana == strana && !zaradene.contains(o.nazov.toLower()))
                poradie.append(&o);
    std::stable_sort(poradie.begin(), poradie.end(),
                     [](const Ovladac* a, const Ovladac* b) { return a->strana < b->strana; });

    QScrollArea* boxes[] = {ScrollBox_Str1, ScrollBox_Str2, ScrollBox_Str3};
    QHash<QString, QWidget*> widgets;
    for (const Ovladac* o : std::as_const(poradie)) {
        QWidget* plocha = boxes[o->strana - 1]->widget();
        const QRect rect = polohy.value(o->nazov.toLower());
        QWidget* w = nullptr;
        switch (o->druh) {
        case Druh::Edit: {
            auto* e = new ui::FieldEdit(plocha);
            // A limit of typing only: a longer text from the basic
            // parameters stays whole.
            e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, o->dlzka));
            e->setReadOnly(o->readOnly);
            if (isAmount(o->nazov, 61))
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edits_.insert(o->nazov.toLower(), e);
            editOrder_.append(e);
            w = e;
            break;
        }
        case Druh::Combo: {
            // The combo boxes sit on white panels.
            auto* panel = new QFrame(plocha);
            panel->setObjectName(o->nazov == QLatin1String("ComboBox_ZdaObdMes") ? QStringLiteral("Panel1")
                                                                                 : QStringLiteral("Panel2"));
            panel->setAutoFillBackground(true);
            QPalette pal = panel->palette();
            pal.setColor(QPalette::Window, Qt::white);
            panel->setPalette(pal);
            if (rect.isValid())
                panel->setGeometry(rect);
            auto* combo = new QComboBox(panel);
            combo->setEditable(false);
            combo->setGeometry(0, 0, rect.isValid() ? rect.width() : 60, rect.isValid() ? rect.height() : 22);
            combo->setObjectName(o->nazov);
            (o->nazov == QLatin1String("ComboBox_ZdaObdMes") ? Panel1 : Panel2) = panel;
            widgets.insert(o->nazov.toLower(), combo);
            combo->installEventFilter(this);
            continue;
        }
        case Druh::Check: {
            auto* c = new QCheckBox(plocha);
            // The row marks are no tab stops.
            if (o->nazov.startsWith(QLatin1String("CheckBox_R")))
                c->setFocusPolicy(Qt::ClickFocus);
            w = c;
            break;
        }
        case Druh::Button: {
            auto* b = new QPushButton(QStringLiteral("…"), plocha);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        }
        w->setObjectName(o->nazov);
        if (rect.isValid())
            w->setGeometry(rect);
        w->installEventFilter(this);
        widgets.insert(o->nazov.toLower(), w);
    }

    const auto find = [&widgets](const char* name) { return widgets.value(QString::fromLatin1(name).toLower()); };
    const auto fe = [this](const char* name) { return edit(QString::fromLatin1(name)); };
    const auto cb = [&find](const char* name) { return qobject_cast<QCheckBox*>(find(name)); };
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
    Edit_TelCislo = fe("Edit_TelCislo");
    Edit_Email = fe("Edit_Email");
    Edit_OpravnenaOsoba = fe("Edit_OpravnenaOsoba");
    Edit_OprOsobTelCislo = fe("Edit_OprOsobTelCislo");
    Edit_OprOsobEmail = fe("Edit_OprOsobEmail");
    Edit_DtDen = fe("Edit_DtDen");
    Edit_DtMes = fe("Edit_DtMes");
    Edit_DtRok = fe("Edit_DtRok");
    Edit_DodaDtDen = fe("Edit_DodaDtDen");
    Edit_DodaDtMes = fe("Edit_DodaDtMes");
    Edit_DodaDtRok = fe("Edit_DodaDtRok");
    Edit_ZdanDtRok = fe("Edit_ZdanDtRok");
    Edit_DPIDStr2 = fe("Edit_DPIDStr2");
    Edit_DICStr2 = fe("Edit_DICStr2");
    Edit_DPIDStr3 = fe("Edit_DPIDStr3");
    Edit_DicStr3 = fe("Edit_DicStr3");
    ComboBox_ZdaObdMes = qobject_cast<QComboBox*>(find("ComboBox_ZdaObdMes"));
    ComboBox_ZdaObdStvRok = qobject_cast<QComboBox*>(find("ComboBox_ZdaObdStvRok"));
    BitBtn_DanUrad = qobject_cast<QPushButton*>(find("BitBtn_DanUrad"));
    CheckBox_DrPrRiad = cb("CheckBox_DrPrRiad");
    CheckBox_DrPrOprav = cb("CheckBox_DrPrOprav");
    CheckBox_DrPrDodatoc = cb("CheckBox_DrPrDodatoc");
    CheckBox_PlatPridHod = cb("CheckBox_PlatPridHod");
    CheckBox_InaOsob = cb("CheckBox_InaOsob");
    CheckBox_PovPod = cb("CheckBox_PovPod");
    CheckBox_zdanosobOdpDane = cb("CheckBox_zdanosobOdpDane");
    CheckBox_DanZastDovozTovar = cb("CheckBox_DanZastDovozTovar");
    CheckBox_DanZastaaDovozTovar = cb("CheckBox_DanZastaaDovozTovar");
    CheckBox_BezPovinnNarokOdpDan = cb("CheckBox_BezPovinnNarokOdpDan");

    CheckBox_DrPrRiad->setChecked(true);
    CheckBox_PlatPridHod->setChecked(true);

    for (ui::FieldEdit* e : std::as_const(editOrder_)) {
        checks_->add(e, [this, e](QWidget* next) { return opustenieEditu(e, next); });
        if (isAmount(e->objectName(), 39))
            connect(e, &QLineEdit::textChanged, this, [this, e] { textZmeneny(e); });
    }

    // Only the user's choices and clicks run the period and group rules.
    connect(ComboBox_ZdaObdMes, &QComboBox::activated, this, [this] {
        ui::guardHandler(this, [this] { ComboBox_ZdaObdMesChange(); }, location("ComboBox_ZdaObdMesChange"));
    });
    connect(ComboBox_ZdaObdStvRok, &QComboBox::activated, this, [this] {
        ui::guardHandler(this, [this] { ComboBox_ZdaObdStvRokChange(); }, location("ComboBox_ZdaObdStvRokChange"));
    });
    for (QCheckBox* c : druhPriznania())
        connect(c, &QCheckBox::clicked, this, [this, c] { skupinaDruhPriznania(c); });
    for (QCheckBox* c : druhPlatitela())
        connect(c, &QCheckBox::clicked, this, [this, c] { skupinaDruhPlatitela(c); });
    connect(BitBtn_DanUrad, &QPushButton::clicked, this, [this] { BitBtn_DanUradClick(); });

    // The form sees keys and the wheel first.
    CheckBox5->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    for (QScrollArea* box : boxes)
        box->viewport()->installEventFilter(this);
    installEventFilter(this);
}

QString TFDanPriTla2025::rokObrazkov(int uctovanyRok, int mesiacID)
{
    const int posledny = uctovanyRok == 2025 ? (mesiacID > 6 ? 2025 : 2024) : uctovanyRok;
    QString rok = QStringLiteral("2025");
    for (int a = 2013; a <= posledny; ++a) {
        const QString r = QString::number(a);
        if (QFileInfo::exists(platform::programPath(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg").arg(r))))
            rok = r;
    }
    return rok;
}

void TFDanPriTla2025::nacitatObrazky()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    imageYear_ = rokObrazkov(gv.getUctovanyRokByInteger(), gv.getUctovanyMesiacID());
    QLabel* images[] = {Image1, Image2, Image3};
    for (int i = 0; i < 3; ++i) {
        const QString path = platform::programPath(
            QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(imageYear_).arg(i + 1));
        QPixmap pixmap;
        if (!QFileInfo::exists(path) || !pixmap.load(path)) {
            chybajuciObrazok_ = path;
            return;
        }
        images[i]->setPixmap(pixmap);
        images[i]->resize(pixmap.size());
        QWidget* plocha = images[i]->parentWidget();
        plocha->resize(pixmap.size().expandedTo(QSize(dpdph::kSirkaStrany, dpdph::kVyskaStrany)));
    }
}

void TFDanPriTla2025::enablePrints()
{
    laprotokol1->setEnabled(ui::printAvailable(QStringLiteral("DanPrikazProtokol")));
    lacPorovnanieDPHnavstupe1->setEnabled(ui::printAvailable(QStringLiteral("DanPriznanieVedlaDanNaVstupe")));
}

int TFDanPriTla2025::execModal()
{
    if (!imagesLoaded()) {
        const QString text = QFileInfo::exists(chybajuciObrazok_)
            ? QStringLiteral("Obrázok strany daňového priznania sa nedá načítať: ") + chybajuciObrazok_
            : QStringLiteral("Chýba obrázok strany daňového priznania: ") + chybajuciObrazok_;
        showErrorBox(text, QStringLiteral("xxx"), parentWidget());
        return QDialog::Rejected;
    }
    const int result = ui::MessageService::instance().execDialog(*this, kForm, QString());
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    return result;
}

ui::FieldEdit* TFDanPriTla2025::edit(const QString& name) const
{
    return edits_.value(name.toLower());
}

int TFDanPriTla2025::rowNumber(const QString& name)
{
    bool ok = false;
    const int n = name.mid(6, 2).toInt(&ok);
    return ok ? n : 0;
}

QString TFDanPriTla2025::iniFileName()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return platform::programPath(QStringLiteral("INI/") + gv.getDPDPHIniPrepozicionName()
                                 + QString::number(gv.getUctovanyRokByInteger()) + QStringLiteral(".ini"));
}

int TFDanPriTla2025::rokCislo()
{
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    return rok > 0 ? rok : 2013;
}

// ---- activation and the fill of pages 2 and 3 --------------------------------------

void TFDanPriTla2025::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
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

void TFDanPriTla2025::FormActivate()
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
    if (!ui::guardHandler(this, [&] { filled = naplnitStrany23(); }, location("FormActivate"))) {
        done(QDialog::Rejected);
        return;
    }
    if (!filled || closed_)
        return;
    iniLoaded_ = ui::guardHandler(this, [this] { loadFromIni(); }, location("loadFromIni"));
    ulozitTextyObdobia();
    Timer1->start();
    formActivated_ = true;
}

dpdph::Obdobie TFDanPriTla2025::obdobieFormulara() const
{
    return dpdph::obdobie(rokCislo(), ComboBox_ZdaObdMes->currentText(), ComboBox_ZdaObdStvRok->currentText());
}

bool TFDanPriTla2025::naplnitStrany23()
{
    const dpdph::Obdobie obdobie = obdobieFormulara();
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    dpdph::VypocetDph2025 vypocet(*riadky_);
    return dpdph::runFillThread(
        this,
        [&](const std::function<void()>& krok) {
            vypocet.fillTabSheet2(conn, obdobie, Edit_DPID->text(), Edit_DIC->text(), krok);
        },
        [&](const std::function<void()>& krok) {
            vypocet.fillTabSheet3(conn, obdobie, Edit_DPID->text(), Edit_DIC->text(), krok);
        },
        [this] { closeDanPriznanie(); });
}

bool TFDanPriTla2025::refill()
{
    periodChanged_ = false;
    Timer1->stop();
    if (!naplnitStrany23() || closed_)
        return false;
    ulozitTextyObdobia();
    Timer1->start();
    return true;
}

void TFDanPriTla2025::ulozitTextyObdobia()
{
    EditZdanDtMesText = ComboBox_ZdaObdMes->currentText();
    EditZdanStvrtRokText = ComboBox_ZdaObdStvRok->currentText();
    EditZdanDtRokText = Edit_ZdanDtRok->text();
}

void TFDanPriTla2025::closeDanPriznanie()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!closed_)
                done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

void TFDanPriTla2025::Timer1Timer()
{
    Timer1->stop();
    if (closed_)
        return;
    if (ComboBox_ZdaObdMes->currentText() != EditZdanDtMesText
        || ComboBox_ZdaObdStvRok->currentText() != EditZdanStvrtRokText
        || Edit_ZdanDtRok->text() != EditZdanDtRokText) {
        periodChanged_ = true;
        return;
    }
    Timer1->start();
}

void TFDanPriTla2025::PageControl1Change(int index)
{
    if ((index == 1 || index == 2) && periodChanged_ && formActivated_)
        refill();
}

void TFDanPriTla2025::done(int result)
{
    if (!closed_) {
        closed_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    QDialog::done(result);
}

void TFDanPriTla2025::FormClose()
{
    Timer1->stop();
    checks_->stop();
    // Only entries that were read from the file go back into it: a form that
    // never got that far leaves the file as it is.
    if (iniLoaded_)
        saveToIni();
}

// ---- size, wheel and keys -------------------------------------------------------

void TFDanPriTla2025::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFDanPriTla2025::FormResize()
{
    const int left = width() > 1100 ? (width() - 1100) / 2 : 0;
    PageControl1->setGeometry(left, PageControl1->y(), 1100, qMax(0, height() - 60));
    CheckBox5->move(left + 190, CheckBox5->y());
}

void TFDanPriTla2025::FormMouseWheel(int delta)
{
    if (delta != 120 && delta != -120)
        return;
    auto* box = qobject_cast<QScrollArea*>(
        PageControl1->currentWidget() ? PageControl1->currentWidget()->findChild<QScrollArea*>() : nullptr);
    if (!box)
        return;
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -100 : 100));
}

QScrollArea* TFDanPriTla2025::scrollBoxOf(QWidget* w) const
{
    for (QScrollArea* box : {ScrollBox_Str1, ScrollBox_Str2, ScrollBox_Str3})
        if (box->widget() && box->widget()->isAncestorOf(w))
            return box;
    return nullptr;
}

bool TFDanPriTla2025::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        if (w == this)
            break;
        const QPoint d = static_cast<QWheelEvent*>(event)->angleDelta();
        FormMouseWheel(d.y());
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

bool TFDanPriTla2025::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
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

bool TFDanPriTla2025::keyPressFilter(QLineEdit* edit, int key, const QString& text) const
{
    if (text.isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    const QString name = edit->objectName();
    // The whole text with the character appended; selection and caret do
    // not count.
    if (isAmount(name, 39))
        return CService::IsFloat(edit->text() + text);
    if (edit == Edit_DPID || edit == Edit_DIC || edit == Edit_ZdanDtRok)
        return CService::IsDigit(edit->text() + text);
    return true;
}

void TFDanPriTla2025::textZmeneny(QLineEdit* edit)
{
    if (!formActivated_)
        dpdph::formatovatSumu(edit, false);
}

void TFDanPriTla2025::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    escPressed_ = false;
    if (next == PageControl1 || next == PageControl1->tabBar()) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Cislo), static_cast<QLineEdit*>(Edit_ObchMeno01),
                             static_cast<QLineEdit*>(Edit_ObchMeno02), static_cast<QLineEdit*>(Edit_ObchMeno03),
                             static_cast<QLineEdit*>(Edit_DtDen), static_cast<QLineEdit*>(Edit_DtMes),
                             static_cast<QLineEdit*>(Edit_DtRok)})
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    }
    ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
    if (isAmount(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
}

bool TFDanPriTla2025::opustenieEditu(QLineEdit* edit, QWidget* next)
{
    bool ok = true;
    if (!next || (next != TabSheet1 && next != TabSheet2))
        ok = controllEditByPage(edit, next);
    if (isAmount(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
    return ok;
}

bool TFDanPriTla2025::controllEditByPage(QLineEdit* edit, QWidget* next)
{
    // The page that holds the edit: the page shown when it was left, also
    // when a click on another tab took the focus.
    const QString name = edit->objectName();
    if (TabSheet2->isAncestorOf(edit)) {
        dpdph::VypocetDph2025(*riadky_).recalcTabSheet2Edit(name);
        return true;
    }
    if (TabSheet3->isAncestorOf(edit)) {
        dpdph::VypocetDph2025(*riadky_).recalcTabSheet3Edit(name);
        return true;
    }
    const bool ok = controllTabSheet1Edit(edit, next);
    const QList<QLineEdit*> mena = menoRiadky();
    if (!ok && next && mena.contains(qobject_cast<QLineEdit*>(next)))
        for (QLineEdit* e : mena)
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
    return ok;
}

// ---- menu -----------------------------------------------------------------------

bool TFDanPriTla2025::controllBeforeTlac()
{
    try {
        // Without a period no check can run: it is asked for once.
        if (!kontroly_->obdobieZvolene(obdobieFormulara()))
            return false;
        // Every check runs, so that all the wrongly typed documents are named.
        bool kontroly = controllDanTyp0705();
        kontroly = controllDanTyp2023() && kontroly;
        kontroly = controllDanTyp00() && kontroly;
        using Rule = bool (TFDanPriTla2025::*)();
        static const Rule rules[] = {&TFDanPriTla2025::controllDPID,      &TFDanPriTla2025::controllDIC,
                                     &TFDanPriTla2025::controllDanUrad,   &TFDanPriTla2025::controllObchMeno,
                                     &TFDanPriTla2025::controllZdanDtRok, &TFDanPriTla2025::controllCislo,
                                     &TFDanPriTla2025::controllPsc,       &TFDanPriTla2025::controllObec,
                                     &TFDanPriTla2025::controllDatum};
        for (Rule rule : rules)
            if (!(this->*rule)())
                return false;
        return kontroly;
    } catch (const std::exception& e) {
        showErrorBox(location("controllBeforeTlac") + QStringLiteral(">> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), this);
        return false;
    }
}

bool TFDanPriTla2025::controllDanTyp0705()
{
    return kontroly_->skontrolovat(dpdph::Kontrola::ZoZahranicia,
                                   dpdph::variantaKontrol(rokCislo(), CGlobalVar::instance().getUctovanyMesiacID()),
                                   obdobieFormulara());
}

bool TFDanPriTla2025::controllDanTyp2023()
{
    return kontroly_->skontrolovat(dpdph::Kontrola::Tuzemske,
                                   dpdph::variantaKontrol(rokCislo(), CGlobalVar::instance().getUctovanyMesiacID()),
                                   obdobieFormulara());
}

bool TFDanPriTla2025::controllDanTyp00()
{
    return kontroly_->skontrolovat(dpdph::Kontrola::BezDph,
                                   dpdph::variantaKontrol(rokCislo(), CGlobalVar::instance().getUctovanyMesiacID()),
                                   obdobieFormulara());
}

bool TFDanPriTla2025::obdobieZmenene() const
{
    return periodChanged_ || ComboBox_ZdaObdMes->currentText() != EditZdanDtMesText
        || ComboBox_ZdaObdStvRok->currentText() != EditZdanStvrtRokText
        || Edit_ZdanDtRok->text() != EditZdanDtRokText;
}

bool TFDanPriTla2025::navrh() const
{
    return !CheckBox5->isHidden() && CheckBox5->isChecked();
}

void TFDanPriTla2025::la1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (!controllBeforeTlac())
                return;
            // A period chosen since the last fill prints its own rows.
            if (obdobieZmenene() && !refill())
                return;
            tlacDanovePriznanie();
        },
        location("la1Click"));
}

void TFDanPriTla2025::laprotokol1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (controllBeforeTlac())
                tlacProtokol();
        },
        location("laprotokol1Click"));
}

void TFDanPriTla2025::laZozahraniia1Click()
{
    ui::guardHandler(this, [this] { tlacControllDanTyp0705(); }, location("laZozahraniia1Click"));
}

void TFDanPriTla2025::laTuzemsk1Click()
{
    ui::guardHandler(this, [this] { tlacControllDanTyp2225(); }, location("laTuzemsk1Click"));
}

void TFDanPriTla2025::laBezDPH1Click()
{
    ui::guardHandler(this, [this] { tlacControllDanTyp00(); }, location("laBezDPH1Click"));
}

void TFDanPriTla2025::tlacControllDanTyp0705()
{
    kontroly_->tlacit(dpdph::Kontrola::ZoZahranicia, navrh());
}

void TFDanPriTla2025::tlacControllDanTyp2225()
{
    kontroly_->tlacit(dpdph::Kontrola::Tuzemske, navrh());
}

void TFDanPriTla2025::tlacControllDanTyp00()
{
    kontroly_->tlacit(dpdph::Kontrola::BezDph, navrh());
}

void TFDanPriTla2025::tlacDanovePriznanie()
{
    WorkTable* table = naplnitTabulkuPriznania(Edit_DPIDStr2, Edit_DICStr2);
    dpdph::tlacitPriznanie(this, table, QStringLiteral("2025_"), navrh());
}

void TFDanPriTla2025::tlacProtokol()
{
    dpdph::tlacitProtokol(this, obdobieFormulara());
}

void TFDanPriTla2025::ExportdoXML1Click()
{
    ui::guardHandler(
        this,
        [this] {
            if (!controllBeforeTlac())
                return;
            // A period chosen since the last fill is filed with its own rows.
            if (obdobieZmenene() && !refill())
                return;
            exportDoXML();
        },
        location("ExportdoXML1Click"));
}

void TFDanPriTla2025::exportDoXML()
{
    WorkTable* table = naplnitTabulkuPriznania(Edit_DPIDStr3, Edit_DicStr3);
    TFDPDPHCreateXML dialog(this);
    dialog.setParams(table, rokCislo(), CGlobalVar::instance().getUctovanyMesiacID());
    dialog.execModal();
}

WorkTable* TFDanPriTla2025::naplnitTabulkuPriznania(QLineEdit* dpid3, QLineEdit* dic3)
{
    const QStringList nazvy2 = WorkTablesVatReturn::nazvyStrana2_2025();
    const QStringList nazvy3 = WorkTablesVatReturn::nazvyStrana3_2025();

    dpdph::Zaznam row;
    const auto text = [&row](const QString& field, const QString& value) { row.append({field, value}); };
    const auto box = [&row](const QString& field, const QCheckBox* c) {
        row.append({field, c->isChecked() ? QStringLiteral("True") : QStringLiteral("False")});
    };
    text(QStringLiteral("DPID"), Edit_DPID->text());
    text(QStringLiteral("DIC"), Edit_DIC->text());
    text(QStringLiteral("DanUradMeno"), Edit_DanUradMeno->text());
    box(QStringLiteral("CheckBoxDrPrRiad"), CheckBox_DrPrRiad);
    box(QStringLiteral("CheckBoxDrPrOprav"), CheckBox_DrPrOprav);
    box(QStringLiteral("CheckBoxDrPrDodatoc"), CheckBox_DrPrDodatoc);
    text(QStringLiteral("DodaDtDen"), Edit_DodaDtDen->text());
    text(QStringLiteral("DodaDtMes"), Edit_DodaDtMes->text());
    text(QStringLiteral("DodaDtRok"), Edit_DodaDtRok->text());
    text(QStringLiteral("ZdanDtMes"), ComboBox_ZdaObdMes->currentText());
    text(QStringLiteral("ZdanStvrtRok"), ComboBox_ZdaObdStvRok->currentText());
    text(QStringLiteral("ZdanDtRok"), Edit_ZdanDtRok->text());
    text(QStringLiteral("ZdanObd"), ComboBox_ZdaObdMes->currentText() + ComboBox_ZdaObdStvRok->currentText()
                                        + QStringLiteral(" / ") + Edit_ZdanDtRok->text());
    box(QStringLiteral("CheckBoxPlatPridHod"), CheckBox_PlatPridHod);
    box(QStringLiteral("CheckBoxInaOsob"), CheckBox_InaOsob);
    box(QStringLiteral("CheckBoxPovPod"), CheckBox_PovPod);
    box(QStringLiteral("CheckBoxzdanosobOdpDane"), CheckBox_zdanosobOdpDane);
    box(QStringLiteral("CheckBoxDanZastDovozTovar"), CheckBox_DanZastDovozTovar);
    box(QStringLiteral("CheckBoxDanZastaaDovozTovar"), CheckBox_DanZastaaDovozTovar);
    box(QStringLiteral("CheckBoxBezPovinnNarokOdpDan"), CheckBox_BezPovinnNarokOdpDan);
    text(QStringLiteral("ObchMeno01"), Edit_ObchMeno01->text());
    text(QStringLiteral("ObchMeno02"), Edit_ObchMeno02->text());
    text(QStringLiteral("ObchMeno03"), Edit_ObchMeno03->text());
    text(QStringLiteral("Ulica"), Edit_Ulica->text());
    text(QStringLiteral("Cislo"), Edit_Cislo->text());
    text(QStringLiteral("UlicaCislo"), Edit_Ulica->text() + QLatin1Char(' ') + Edit_Cislo->text());
    text(QStringLiteral("Psc"), Edit_Psc->text());
    text(QStringLiteral("Obec"), Edit_Obec->text());
    text(QStringLiteral("TelCislo"), Edit_TelCislo->text());
    text(QStringLiteral("Email"), Edit_Email->text());
    text(QStringLiteral("OpravnenaOsoba"), Edit_OpravnenaOsoba->text());
    text(QStringLiteral("OprOsobTelCislo"), Edit_OprOsobTelCislo->text());
    text(QStringLiteral("OprOsobEmail"), Edit_OprOsobEmail->text());
    text(QStringLiteral("DtDen"), Edit_DtDen->text());
    text(QStringLiteral("DtMes"), Edit_DtMes->text());
    text(QStringLiteral("DtRok"), Edit_DtRok->text());

    // The rows with a decimal comma; the tax numbers as the last fill copied
    // them onto each page.
    const auto riadky = [&](const QStringList& nazvy, QLineEdit* dpid, QLineEdit* dic) {
        for (const QString& n : nazvy) {
            if (n.compare(QLatin1String("DPID2"), Qt::CaseInsensitive) == 0
                || n.compare(QLatin1String("DPID3"), Qt::CaseInsensitive) == 0)
                text(n, dpid->text());
            else if (n.compare(QLatin1String("Dic2"), Qt::CaseInsensitive) == 0
                     || n.compare(QLatin1String("Dic3"), Qt::CaseInsensitive) == 0)
                text(n, dic->text());
            else if (const QLineEdit* e = edit(QStringLiteral("Edit_") + n))
                text(n, QString(e->text()).replace(QLatin1Char('.'), QLatin1Char(',')));
        }
    };
    riadky(nazvy2, Edit_DPIDStr2, Edit_DICStr2);
    riadky(nazvy3, dpid3, dic3);
    for (const char* r : {"R24", "R25", "R26", "R27", "R28", "R29", "R33", "R36", "R37"}) {
        const QString n = QString::fromLatin1(r);
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckBox_") + n))
            box(QStringLiteral("CheckBox") + n, c);
    }

    return dpdph::tabulkaPriznania(
        tableStrana1, this,
        [&nazvy2, &nazvy3](db::Connection& conn, QObject* owner, const QString& name) {
            return CControlTempTable::instance().CreateAdsTableTlacDanovepriznanie2025(conn, owner, name, nazvy2,
                                                                                       nazvy3);
        },
        row);
}

void TFDanPriTla2025::lacPorovnanieDPHnavstupe1Click()
{
    ui::guardHandler(this, [this] { tlacPorovnanieDPHnaVstupe(); }, location("lacPorovnanieDPHnavstupe1Click"));
}

void TFDanPriTla2025::tlacPorovnanieDPHnaVstupe()
{
    dpdph::tlacitPorovnanieDPHnaVstupe(this, obdobieFormulara());
}

void TFDanPriTla2025::Koniec1Click()
{
    done(QDialog::Rejected);
}
