#include "TFVykazZiskovAStrat2015.h"

#include "VzsRozlozenie.h"
#include "VzsVypocet.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "TFSKNace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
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
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString kForm = QStringLiteral("TFVykazZiskovAStrat2015");

QString location(const char* method)
{
    return kForm + QLatin1Char('.') + QLatin1String(method);
}

// The typing limits of the head boxes; the row boxes take 11.
int dlzka(const QString& nazov)
{
    static const QHash<QString, int> limity = [] {
        QHash<QString, int> h;
        for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_SKNace01", "Edit_SKNace02",
                              "Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo", "Edit_RokDo", "Edit_PedObdMesiacOd",
                              "Edit_PedObdRokOd", "Edit_PedObdMesiacDo", "Edit_PedObdRokDo", "Edit_ZostavenyDen",
                              "Edit_ZostavenyMesiac", "Edit_ZostavenyRok", "Edit_SchvalenyDen",
                              "Edit_SchvalenyMesiac", "Edit_SchvalenyRok"})
            h.insert(QString::fromLatin1(n), 2);
        h.insert(QStringLiteral("Edit_SKNace03"), 1);
        for (const char* n : {"Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Ulica", "Edit_Mail", "Edit_OznObchReg1",
                              "Edit_OznObchReg2"})
            h.insert(QString::fromLatin1(n), 37);
        h.insert(QStringLiteral("Edit_Obec"), 31);
        for (const char* n : {"Edit_Cislo", "Edit_TelCislo", "Edit_FaxCislo"})
            h.insert(QString::fromLatin1(n), 8);
        h.insert(QStringLiteral("Edit_Psc"), 5);
        h.insert(QStringLiteral("Edit_DanIC"), 10);
        h.insert(QStringLiteral("Edit_ICO"), 8);
        for (int s = 2; s <= 4; ++s) {
            h.insert(QStringLiteral("Edit_DicStr%1").arg(s), 10);
            h.insert(QStringLiteral("Edit_IcoStr%1").arg(s), 10);
        }
        return h;
    }();
    return limity.value(nazov, 11);
}

// Boxes that show copies and never take entries.
bool jeKopia(const QString& nazov)
{
    return nazov == QLatin1String("Edit_DanIC") || nazov == QLatin1String("Edit_ICO")
        || nazov.startsWith(QLatin1String("Edit_DicStr")) || nazov.startsWith(QLatin1String("Edit_IcoStr"));
}

QString hodnota(const QVariantMap& zaznam, const char* stlpec)
{
    const QString name = QString::fromLatin1(stlpec);
    for (auto it = zaznam.cbegin(); it != zaznam.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().isNull() ? QString() : it.value().toString();
    return QString();
}

QString obrazokCesta(int strana)
{
    return platform::programPath(QStringLiteral("Images/vzs/2014/2014_vzs-str%1.bmp").arg(strana));
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFVykazZiskovAStrat2015::TFVykazZiskovAStrat2015(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    FormCreate();
}

TFVykazZiskovAStrat2015::~TFVykazZiskovAStrat2015() = default;

void TFVykazZiskovAStrat2015::FormCreate()
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Výkaz ziskov a strát"));
    resize(1350, 900);

    // Decided once: with last year's database its column is read from there.
    try {
        const CGlobalVar& gv = CGlobalVar::instance();
        predchRokCesta_ = gv.getYearDBFilePath(QString::number(gv.getUctovanyRokByInteger() - 1));
        predchRokExistuje_ = QFileInfo(predchRokCesta_).isFile();
    } catch (const std::exception&) {
        // No accounting year or organisation: there is no last year to read.
        predchRokCesta_.clear();
        predchRokExistuje_ = false;
    }
    fillFinished = false;

    vytvoritMenu();
    vytvoritStrany();
    vytvoritOvladace();
    rozlozitRiadky();
    setFirstTabSheet();
    setWindowState(windowState() | Qt::WindowMaximized);
    nacitatObrazky();
    FormResize();
}

void TFVykazZiskovAStrat2015::vytvoritMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    la1 = new QMenu(QStringLiteral("Tlač"), MainMenu1);
    la1->setObjectName(QStringLiteral("la1"));
    MainMenu1->addMenu(la1);
    const auto polozka = [](QWidget* menu, const QString& name, const QString& caption) {
        auto* a = new QAction(caption, menu);
        a->setObjectName(name);
        menu->addAction(a);
        return a;
    };
    Vzor1 = polozka(la1, QStringLiteral("Vzor1"), QStringLiteral("Predtlačená zost."));
    NTlac1 = polozka(la1, QStringLiteral("NTlac1"), QStringLiteral("Skrátena forma"));
    Koniec1 = polozka(MainMenu1, QStringLiteral("Koniec1"), QStringLiteral("Koniec"));
    // The two prints come with their templates.
    Vzor1->setEnabled(false);
    NTlac1->setEnabled(false);
    connect(Koniec1, &QAction::triggered, this, [this] { Koniec1Click(); });
}

void TFVykazZiskovAStrat2015::vytvoritStrany()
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
    CheckBox5->setGeometry(236, 1, 20, 17);
    CheckBox5->hide();

    PageControl1 = new QTabWidget(telo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 1330, qMax(0, height() - 60));
    // A click on a tab takes the focus, as the page control does.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    for (int n = 1; n <= 4; ++n) {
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
        plocha->resize(vzsstrany::kSirkaStrany, vzsstrany::kVyskaStrany);
        // The boxes are drawn for entries of this size.
        QFont pismo = plocha->font();
        pismo.setPixelSize(16);
        plocha->setFont(pismo);
        auto* image = new QLabel(plocha);
        image->setObjectName(QStringLiteral("Image%1").arg(n));
        image->setGeometry(0, 0, vzsstrany::kSirkaStrany, vzsstrany::kVyskaStrany);
        box->setWidget(plocha);
        box->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
        box->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        l->addWidget(box);
        PageControl1->addTab(sheet, QStringLiteral("Strana %1").arg(n));
        TabSheets_.append(sheet);
        ScrollBoxes_.append(box);
        Images_.append(image);
    }

    // Over the pages, in the highlight colour; shown while the form fills.
    auto* panel = new QLabel(QStringLiteral("Pracujem...."), telo);
    panel->setObjectName(QStringLiteral("Panel_IamWork"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    panel->setPalette(pal);
    panel->resize(240, 60);
    panel->hide();
    Panel_IamWork = panel;
}

void TFVykazZiskovAStrat2015::vytvoritOvladace()
{
    checks_ = new ui::FieldChecks(this);
    QList<QLineEdit*> poradie;

    const auto novyEdit = [this, &poradie](int strana, const QString& nazov, const QRect& rect) {
        auto* e = new ui::FieldEdit(ScrollBoxes_[strana - 1]->widget());
        e->setObjectName(nazov);
        if (rect.isValid())
            e->setGeometry(rect);
        // A limit of typing only: a longer text written by the fill stays whole.
        e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, dlzka(nazov)));
        e->setEnabled(!jeKopia(nazov));
        e->installEventFilter(this);
        edits_.insert(nazov.toLower(), e);
        poradie.append(e);
        return e;
    };

    // The heads of the pages, page 1 in its tab order.
    for (const vzsstrany::Pole& p : vzsstrany::polia()) {
        QWidget* plocha = ScrollBoxes_[p.strana - 1]->widget();
        switch (p.druh) {
        case vzsstrany::Druh::Edit:
            novyEdit(p.strana, p.nazov, p.rect);
            break;
        case vzsstrany::Druh::Check: {
            auto* c = new QCheckBox(plocha);
            c->setObjectName(p.nazov);
            c->setGeometry(p.rect);
            c->installEventFilter(this);
            break;
        }
        case vzsstrany::Druh::Tlacidlo: {
            auto* b = new QPushButton(QStringLiteral("…"), plocha);
            b->setObjectName(p.nazov);
            b->setGeometry(p.rect);
            b->setAutoDefault(false);
            b->installEventFilter(this);
            BitBtn_DanUrad = b;
            break;
        }
        }
    }

    // The rows, row by row, this period before the previous one; placed by
    // rozlozitRiadky.
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok)
        for (int stlpec = 1; stlpec <= 2; ++stlpec) {
            ui::FieldEdit* e =
                novyEdit(vzsstrany::stranaRiadku(riadok), vzsstrany::nazovRiadku(riadok, stlpec), QRect());
            // Totals of this period are computed; 21 and 31 may be corrected.
            if (stlpec == 1 && vzs::jeSucet(riadok) && riadok != 21 && riadok != 31)
                e->setEnabled(false);
            connect(e, &QLineEdit::textChanged, this, [this, e] { Change(e); });
        }

    for (QLineEdit* e : std::as_const(poradie))
        checks_->add(e, [this, e](QWidget* next) { return CMExit(e, next); });
    connect(BitBtn_DanUrad, &QPushButton::clicked, this, [this] { BitBtn_DanUradClick(); });

    // The form sees keys and the wheel first.
    PageControl1->tabBar()->installEventFilter(this);
    for (QScrollArea* box : std::as_const(ScrollBoxes_))
        box->viewport()->installEventFilter(this);
    installEventFilter(this);
}

void TFVykazZiskovAStrat2015::rozlozitRiadky()
{
    for (int strana = 2; strana <= 4; ++strana) {
        for (ui::FieldEdit* e : ScrollBoxes_[strana - 1]->widget()->findChildren<ui::FieldEdit*>()) {
            const QString nazov = e->objectName();
            const int stlpec = vzsstrany::stlpecMena(nazov);
            if (stlpec == 0)
                continue;
            e->setGeometry(vzsstrany::polohaRiadku(vzsstrany::riadokMena(nazov), stlpec));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Typed only while last year's database is missing, totals too.
            if (stlpec == 2)
                e->setEnabled(!predchRokExistuje_);
        }
    }
}

void TFVykazZiskovAStrat2015::setFirstTabSheet()
{
    PageControl1->setCurrentIndex(0);
}

void TFVykazZiskovAStrat2015::nacitatObrazky()
{
    const QString prvy = obrazokCesta(1);
    const bool prvyChyba = !QFileInfo::exists(prvy);
    if (prvyChyba)
        showErrorBox(CErrorText::instance().getErrorMsg(58) + QStringLiteral("!!!"), QStringLiteral("058"), this);
    // The other pages still show when one cannot be read; the first file
    // that fails is told (the missing first page has had its message).
    QString nenacitany;
    for (int strana = 1; strana <= 4; ++strana) {
        const QString path = obrazokCesta(strana);
        QPixmap pixmap;
        if (!QFileInfo::exists(path) || !pixmap.load(path)) {
            if (nenacitany.isEmpty() && !(strana == 1 && prvyChyba))
                nenacitany = path;
            continue;
        }
        QLabel* image = Images_[strana - 1];
        image->setPixmap(pixmap);
        image->resize(pixmap.size());
        image->parentWidget()->resize(
            pixmap.size().expandedTo(QSize(vzsstrany::kSirkaStrany, vzsstrany::kVyskaStrany)));
    }
    if (!nenacitany.isEmpty())
        showErrorBox(QStringLiteral("Obrázok strany výkazu sa nedá načítať: ") + nenacitany, QStringLiteral("???"),
                     this);
}

int TFVykazZiskovAStrat2015::execModal()
{
    return ui::MessageService::instance().execDialog(*this, kForm, QString());
}

ui::FieldEdit* TFVykazZiskovAStrat2015::edit(const QString& name) const
{
    return edits_.value(name.toLower());
}

QLineEdit* TFVykazZiskovAStrat2015::box(const char* name) const
{
    return edit(QString::fromLatin1(name));
}

// ---- activation and the fill --------------------------------------------------------

void TFVykazZiskovAStrat2015::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filled on the first showing only: returning from a message box or the
    // picker keeps what was typed.
    if (formActivated_)
        return;
    formActivated_ = true;
    QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TFVykazZiskovAStrat2015::FormActivate()
{
    // Closed before it came to the fill.
    if (!isVisible())
        return;
    PageControl1->setEnabled(false);
    showIamWork();
    try {
        fillTabSheet1();
        fillTabSheet2();
        fillTabSheet3();
        fillTabSheet4();
        nacitatpredchUdaje();
    } catch (const std::exception& e) {
        try {
            showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
        } catch (...) {
            // The fill has failed either way; the form stays usable.
        }
    }
    hideIamWork();
    PageControl1->setEnabled(true);
    // Also after a failure: from now on the boxes take entries as typed.
    fillFinished = true;
}

void TFVykazZiskovAStrat2015::showIamWork()
{
    Panel_IamWork->move(width() / 2 - Panel_IamWork->width() / 2, height() / 2);
    Panel_IamWork->raise();
    Panel_IamWork->show();
    // The fill does not return to the event loop until it ends.
    Panel_IamWork->repaint();
}

void TFVykazZiskovAStrat2015::hideIamWork()
{
    Panel_IamWork->hide();
}

void TFVykazZiskovAStrat2015::fillTabSheet1()
{
    try {
        const QVariantMap zp = DM_AdsMaster().loadZakladParam();
        if (!zp.isEmpty()) {
            box("Edit_DanIC")->setText(hodnota(zp, "Dic"));
            box("Edit_ICO")->setText(hodnota(zp, "Ico"));
            // Two lines of 37; what goes beyond 74 is dropped.
            const auto dvaRiadky = [](const QString& text, QLineEdit* prvy, QLineEdit* druhy) {
                if (text.size() <= 37) {
                    prvy->setText(text);
                    return;
                }
                prvy->setText(text.left(37));
                druhy->setText(text.mid(37, 37));
            };
            dvaRiadky(hodnota(zp, "Nazov"), box("Edit_ObchMeno01"), box("Edit_ObchMeno02"));
            box("Edit_Ulica")->setText(hodnota(zp, "Ulica"));
            const QString supisne = hodnota(zp, "SupisneCislo");
            const QString orientacne = hodnota(zp, "OrientacneCislo");
            if (!orientacne.isEmpty())
                box("Edit_Cislo")->setText(supisne + QLatin1Char('/') + orientacne);
            else if (!supisne.isEmpty())
                box("Edit_Cislo")->setText(supisne);
            box("Edit_Psc")->setText(hodnota(zp, "Psc"));
            box("Edit_Obec")->setText(hodnota(zp, "Obec"));
            dvaRiadky(hodnota(zp, "ObchRegist"), box("Edit_OznObchReg1"), box("Edit_OznObchReg2"));
        }

        const CGlobalVar& gv = CGlobalVar::instance();
        const QDate dnes = gv.today();
        const QString den = dnes.toString(QStringLiteral("dd"));
        const QString mesiac = dnes.toString(QStringLiteral("MM"));
        const QString rok = dnes.toString(QStringLiteral("yy"));
        box("Edit_Den01")->setText(den);
        box("Edit_Mesiac01")->setText(mesiac);
        box("Edit_Rok01")->setText(rok);
        const QString rokObdobia = gv.getUctovanyRok().mid(2, 2);
        const QString rokPredch = QString::number(gv.getUctovanyRokByInteger() - 1).mid(2, 2);
        box("Edit_MesiacOd")->setText(QStringLiteral("01"));
        box("Edit_RokOd")->setText(rokObdobia);
        box("Edit_MesiacDo")->setText(QStringLiteral("12"));
        box("Edit_RokDo")->setText(rokObdobia);
        box("Edit_PedObdMesiacOd")->setText(QStringLiteral("01"));
        box("Edit_PedObdRokOd")->setText(rokPredch);
        box("Edit_PedObdMesiacDo")->setText(QStringLiteral("12"));
        box("Edit_PedObdRokDo")->setText(rokPredch);
        box("Edit_ZostavenyDen")->setText(den);
        box("Edit_ZostavenyMesiac")->setText(mesiac);
        box("Edit_ZostavenyRok")->setText(rok);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet1"));
    }
}

void TFVykazZiskovAStrat2015::skopirovatDicIco(int strana)
{
    edit(QStringLiteral("Edit_DicStr%1").arg(strana))->setText(box("Edit_DanIC")->text());
    edit(QStringLiteral("Edit_IcoStr%1").arg(strana))->setText(box("Edit_ICO")->text());
}

void TFVykazZiskovAStrat2015::zapisatRiadky(int strana, int stlpec, const QMap<int, double>& hodnoty)
{
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok) {
        if (vzsstrany::stranaRiadku(riadok) != strana || vzs::jeSucet(riadok))
            continue;
        const QString text = vzs::textCisla(hodnoty.value(riadok, 0.0));
        edit(vzsstrany::nazovRiadku(riadok, stlpec))->setText(text);
        // Last year's column waits for its database, or for the user.
        if (stlpec == 1)
            edit(vzsstrany::nazovRiadku(riadok, 2))->setText(QStringLiteral("0"));
    }
}

void TFVykazZiskovAStrat2015::fillTabSheet2()
{
    try {
        skopirovatDicIco(2);
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        bezne_ = vzs::hodnotyRiadkov(conn, conn);
        zapisatRiadky(2, 1, bezne_);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet2"));
    }
}

void TFVykazZiskovAStrat2015::fillTabSheet3()
{
    try {
        skopirovatDicIco(3);
        zapisatRiadky(3, 1, bezne_);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet3"));
    }
}

void TFVykazZiskovAStrat2015::fillTabSheet4()
{
    try {
        skopirovatDicIco(4);
        zapisatRiadky(4, 1, bezne_);
        prepocitatSucty(1);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet4"));
    }
}

void TFVykazZiskovAStrat2015::nacitatpredchUdaje()
{
    if (!predchRokExistuje_)
        return;
    try {
        QMap<int, double> predch;
        {
            // Read only, so last year's file stays as it is.
            db::Connection minulyRok(predchRokCesta_, db::OpenMode::ReadOnly);
            predch = vzs::hodnotyRiadkov(minulyRok, TDM_AdsConn::instance().getAdsConnection());
        }
        for (int strana = 2; strana <= 4; ++strana)
            zapisatRiadky(strana, 2, predch);
        prepocitatSucty(2);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("nacitatpredchUdaje"));
    }
}

void TFVykazZiskovAStrat2015::prepocitatSucty(int stlpec)
{
    QMap<int, QString> texty;
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok)
        texty.insert(riadok, edit(vzsstrany::nazovRiadku(riadok, stlpec))->text());
    vzs::prepocitatSucty(texty);
    for (int riadok : vzs::poradieSuctov())
        edit(vzsstrany::nazovRiadku(riadok, stlpec))->setText(texty.value(riadok));
}

// ---- menu, picker -------------------------------------------------------------------

void TFVykazZiskovAStrat2015::Koniec1Click()
{
    done(QDialog::Rejected);
}

void TFVykazZiskovAStrat2015::BitBtn_DanUradClick()
{
    ui::guardHandler(
        this,
        [this] {
            {
                TFSKNace picker(this);
                picker.execModal(this);
            }
            const QString code = TFSKNace::getSelectedCode();
            if (code.isEmpty())
                return;
            QLineEdit* casti[] = {box("Edit_SKNace01"), box("Edit_SKNace02"), box("Edit_SKNace03")};
            for (QLineEdit* e : casti)
                e->clear();
            QStringList kusy;
            CService::SplitDelimeter1(QLatin1Char('.'), code, kusy);
            for (int i = 0; i < 3 && i < kusy.size(); ++i)
                casti[i]->setText(kusy[i]);
        },
        location("BitBtn_DanUradClick"));
}

// ---- size, wheel and keys -------------------------------------------------------------

void TFVykazZiskovAStrat2015::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFVykazZiskovAStrat2015::FormResize()
{
    if (!PageControl1)
        return;
    int sirka = 1330;
    int left = 0;
    if (width() < sirka)
        sirka = width() - 20;
    if (sirka < width())
        left = (width() - sirka) / 2;
    // The design-mode box rides with the tabs, also back to the left edge.
    CheckBox5->move(left + 236, CheckBox5->y());
    PageControl1->setGeometry(left, PageControl1->y(), qMax(0, sirka), qMax(0, height() - 60));
}

QScrollArea* TFVykazZiskovAStrat2015::zobrazenyScrollBox() const
{
    const int i = PageControl1->currentIndex();
    return i >= 0 && i < ScrollBoxes_.size() ? ScrollBoxes_[i] : nullptr;
}

void TFVykazZiskovAStrat2015::FormMouseWheel(int delta)
{
    int kroky = 0;
    if (delta == 120 || delta == -120) {
        zvysokKolieska_ = 0;
        kroky = delta / 120;
    } else if (delta != 0 && delta > -120 && delta < 120) {
        // A touchpad reports a notch in pieces; a turn back starts anew.
        if ((zvysokKolieska_ > 0 && delta < 0) || (zvysokKolieska_ < 0 && delta > 0))
            zvysokKolieska_ = 0;
        zvysokKolieska_ += delta;
        if (zvysokKolieska_ >= 120 || zvysokKolieska_ <= -120) {
            kroky = zvysokKolieska_ > 0 ? 1 : -1;
            zvysokKolieska_ -= kroky * 120;
        }
    }
    QScrollArea* box = zobrazenyScrollBox();
    if (kroky == 0 || !box)
        return;
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(bar->value() - kroky * 100);
}

QScrollArea* TFVykazZiskovAStrat2015::scrollBoxOf(const QWidget* w) const
{
    for (QScrollArea* box : ScrollBoxes_)
        if (box->widget() && box->widget()->isAncestorOf(w))
            return box;
    return nullptr;
}

bool TFVykazZiskovAStrat2015::eventFilter(QObject* watched, QEvent* event)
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
        if (e && escPressed && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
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
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !KeyPress(e, key->key(), key->text()))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFVykazZiskovAStrat2015::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    QTabBar* taby = PageControl1->tabBar();
    if (key == Qt::Key_Escape) {
        if (focus == PageControl1 || focus == taby) {
            done(QDialog::Rejected);
            return true;
        }
        // The box left keeps its text unchecked.
        auto* e = qobject_cast<QLineEdit*>(focus);
        if (e && edits_.value(e->objectName().toLower()) == e) {
            escPressed = true;
            checks_->skipNext();
        }
        taby->setFocus(Qt::BacktabFocusReason);
        escPressed = false;
        return true;
    }
    const bool bezModifikatora = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!qobject_cast<QLineEdit*>(focus))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        // With a modifier the key does nothing here, and no default button
        // takes Enter either.
        if (bezModifikatora)
            focusNextChild();
        return key != Qt::Key_Down || bezModifikatora;
    }
    if (key == Qt::Key_Up && bezModifikatora) {
        focusPreviousChild();
        return true;
    }
    return false;
}
