/*
 * Runs the two-page VAT return form for the layout it is given: the dpdph::Rozlozenie decides
 * which controls exist, which rows page 2 has and which rules apply. The constructor builds the
 * controls and the accessor for the check marks, then lets the base class finish. Opening page 2
 * checks the period typed on page 1 and refills if it has changed; leaving an edit recalculates
 * page 2 or checks page 1. Printing and XML export first gather the form into one record of a work
 * table. The fill, the INI file and the output share the rows behind riadky() and the marks behind
 * znacky_.
 */
#include "TFDanPriznRozlozenie.h"

#include "DPDPHCreateXML.h"
#include "FormularPriznania.h"
#include "KontrolyDanTyp.h"
#include "NacitajuUdaje.h"
#include "PolohyRozlozenia.h"
#include "RozlozenieDph.h"
#include "Strana1Dph.h"
#include "TlacPriznaniaDph.h"
#include "VypocetDphRozlozenia.h"
#include "ZaznamPriznania.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "GlobalVarU.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "WorkTableU.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Must equal the object names given in vytvoritOvladace, because controllTabSheet1Edit recognises
// the two period boxes by them.
const QString kMes = QStringLiteral("Edit_ZdanDtMes");
const QString kStv = QStringLiteral("Edit_ZdanStvrtRok");

// The check boxes of the form read and written by name.
class ZnackyFormulara : public dpdph::Znacky {
public:
    explicit ZnackyFormulara(const TFDanPriznRozlozenie& form) : form_(form) {}
    bool isChecked(const QString& nazov) const override
    {
        // A mark the form does not have reads as unchecked, and setting it does nothing, so shared
        // rules may name marks that exist only in some layouts.
        const QCheckBox* c = form_.checkBox(nazov);
        return c && c->isChecked();
    }
    void setChecked(const QString& nazov, bool checked) override
    {
        if (QCheckBox* c = form_.checkBox(nazov))
            c->setChecked(checked);
    }

private:
    // The form owns this object through znacky_, so the reference cannot outlive it.
    const TFDanPriznRozlozenie& form_;
};

// A free function taking the layout as a parameter, because the base class is constructed before
// the member rozlozenie_ is bound.
FormularDanPriznania::Vzhlad vzhlad(const dpdph::Rozlozenie& rozlozenie)
{
    return {rozlozenie.trieda, QSize(1125, 725), 117, {dpdph::velkostStrany(1), dpdph::velkostStrany(2)}};
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFDanPriznRozlozenie::TFDanPriznRozlozenie(const dpdph::Rozlozenie& rozlozenie, QWidget* parent)
    : FormularDanPriznania(vzhlad(rozlozenie), parent)
    , rozlozenie_(rozlozenie)
{
    vytvoritOvladace();
    // Made before the base class takes over in dokoncitVytvorenie, because loadFromIni and
    // saveToIni dereference it. The click handlers connected in vytvoritOvladace look it up only
    // when a click comes, so they may be connected earlier.
    znacky_ = std::make_unique<ZnackyFormulara>(*this);
    dokoncitVytvorenie();
}

TFDanPriznRozlozenie::~TFDanPriznRozlozenie()
{
    // Has to run here: once this destructor is over, znacky_ is gone and virtual calls no longer
    // reach the overrides of this class, such as saveToIni.
    zatvorit();
}

// Creates the controls of both pages under the names by which the INI file, the calculation and
// the rules find them later. Moving a line here moves the control in the tab order.
void TFDanPriznRozlozenie::vytvoritOvladace()
{
    QWidget* plocha1 = ScrollBox_Str1->widget();
    QWidget* plocha2 = ScrollBox_Str2->widget();

    // Every control over its box of the page image; the tab order is the
    // order of creation.
    const QList<strany::Pole> polia = dpdph::poliaRozlozenia(rozlozenie_);
    // Finds the place by object name, so the name must be set before this runs. The lambda refers
    // to the local list and must not be kept beyond this method.
    const auto miesto = [&polia](QWidget* w) { w->setGeometry(strany::poloha(polia, w->objectName())); };
    const auto e1 = [&](const char* nazov, int dlzka, bool readOnly = false) {
        ui::FieldEdit* e = pridatEdit(plocha1, QString::fromLatin1(nazov), dlzka, readOnly);
        miesto(e);
        return e;
    };
    const auto c1 = [&](const QString& nazov) { miesto(pridatZnacku(plocha1, nazov)); };

    e1("Edit_DPID", 10);
    e1("Edit_DIC", 10);
    e1("Edit_DanUradMeno", 50, true);
    c1(QStringLiteral("CheckBox_DrPrRiad"));
    c1(QStringLiteral("CheckBox_DrPrOprav"));
    c1(QStringLiteral("CheckBox_DrPrDodatoc"));
    e1("Edit_DodaDtDen", 2, true);
    e1("Edit_DodaDtMes", 2, true);
    e1("Edit_DodaDtRok", 4, true);
    Edit_ZdanDtMes = e1("Edit_ZdanDtMes", 2);
    Edit_ZdanStvrtRok = e1("Edit_ZdanStvrtRok", 1);
    // Set by the program from the accounting year.
    e1("Edit_ZdanDtRok", 4)->setEnabled(false);
    for (const QString& n : rozlozenie_.druhPlatitela)
        c1(n);
    c1(QStringLiteral("CheckBox_BezPovinnNarokOdpDan"));
    for (const char* n : {"Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_ObchMeno03"})
        e1(n, 37);
    e1("Edit_Ulica", 28);
    e1("Edit_Cislo", 8);
    e1("Edit_Psc", 5);
    e1("Edit_Obec", 31);
    // Tells whether the authorised person's name box has been created inside the loop. A layout
    // without any Edit_OprOsob contact gets the box after the loop instead, so it exists exactly
    // once either way.
    bool osoba = false;
    for (const dpdph::KontaktnePole& k : rozlozenie_.kontakty) {
        // The authorised person's name comes before the person's numbers.
        if (!osoba && k.nazov.startsWith(QLatin1String("Edit_OprOsob"))) {
            e1("Edit_OpravnenaOsoba", 37);
            osoba = true;
        }
        miesto(pridatEdit(plocha1, k.nazov, k.dlzka));
    }
    if (!osoba)
        e1("Edit_OpravnenaOsoba", 37);
    e1("Edit_DtDen", 2);
    e1("Edit_DtMes", 2);
    e1("Edit_DtRok", 4);
    miesto(pridatTlacidloDanUradu(plocha1));

    // Page 2: the tax numbers, then the rows in number order, each mark
    // beside its row; the marks are no tab stops.
    miesto(pridatEdit(plocha2, QStringLiteral("Edit_DPIDStr2"), 10, true));
    miesto(pridatEdit(plocha2, QStringLiteral("Edit_DICStr2"), 10, true));
    for (const dpdph::RiadokRozlozenia& r : rozlozenie_.riadky) {
        // Cuts off the six characters of "Edit_r": the row Edit_r01a looks for the mark
        // CheckBox_R01a. The mark is created only if the layout lists it.
        const QString znacka = QStringLiteral("CheckBox_R") + r.nazov.mid(6);
        if (rozlozenie_.znacky.contains(znacka, Qt::CaseInsensitive)) {
            QCheckBox* c = pridatZnacku(plocha2, znacka);
            // ClickFocus keeps the mark out of the tab chain, so Tab goes from one amount to the
            // next.
            c->setFocusPolicy(Qt::ClickFocus);
            miesto(c);
        }
        ui::FieldEdit* e = pridatEdit(plocha2, r.nazov, r.dlzka);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        miesto(e);
    }

    // Only the user's clicks run the group rules.
    for (const char* n : {"CheckBox_DrPrRiad", "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc"}) {
        const QString nazov = QString::fromLatin1(n);
        // Qt does not emit clicked for setChecked, so marks set from the INI file or by the rules
        // themselves do not start the rules again. The name is captured by value because the
        // handler outlives the loop.
        connect(checkBox(nazov), &QCheckBox::clicked, this,
                [this, nazov] { dpdph::klikDruhPriznania(rozlozenie_, nazov, *znacky_); });
    }
    for (const QString& nazov : rozlozenie_.druhPlatitela)
        connect(checkBox(nazov), &QCheckBox::clicked, this,
                [this, nazov] { dpdph::klikDruhPlatitela(rozlozenie_, nazov, *znacky_); });
}

QString TFDanPriznRozlozenie::urcitRokObrazkov() const
{
    return dpdph::rokObrazkov(rozlozenie_, rokCislo());
}

// The name must be a row of this layout and its number must lie between 1 and to, both included;
// other edits, such as the tax numbers on page 2, give false.
bool TFDanPriznRozlozenie::jeRiadok(const QString& name, int to) const
{
    if (!rozlozenie_.riadok(name))
        return false;
    const int r = rowNumber(name);
    return r >= 1 && r <= to;
}

// ---- the period and the fill of page 2 -----------------------------------------------

void TFDanPriznRozlozenie::naplnitObdobie()
{
    // The period handed over by the other layout; else the open month, the
    // quarter keeping its text, unless the month is filed in the later
    // layout (2025 from July).
    QString mesiac;
    // Both texts are filled by nastaveneObdobie and count only when it returns true.
    QString stvrtrok;
    if (nastaveneObdobie(mesiac, stvrtrok)) {
        Edit_ZdanDtMes->setText(mesiac);
        Edit_ZdanStvrtRok->setText(stvrtrok);
        return;
    }
    const int id = CGlobalVar::instance().getUctovanyMesiacID();
    // An open month outside 1 to 12 leaves the box empty instead of showing an invalid number.
    mesiac = id >= 1 && id <= 12 ? CService::fillOustartText(QStringLiteral("0"), QString::number(id), 2) : QString();
    Edit_ZdanDtMes->setText(obdobieNeskorsieho(mesiac, QString()) ? QString() : mesiac);
}

// Decides by the month in which the period starts. In 2025 a start in June gives 6 and stays in
// this layout, a start in July gives 7 and belongs to the later one. An unreadable period gives 0,
// so in 2025 it counts as not later, while after 2025 the answer is true whatever the boxes hold.
// Layouts other than 2021 answer false at once.
bool TFDanPriznRozlozenie::obdobieNeskorsieho(const QString& mesiac, const QString& stvrtrok) const
{
    if (rozlozenie_.rok != 2021 || rokCislo() < 2025)
        return false;
    const int prvy = dpdph::mesiacObdobia(dpdph::obdobiePary(rokCislo(), mesiac, stvrtrok));
    return rokCislo() > 2025 || prvy >= 7;
}

dpdph::Obdobie TFDanPriznRozlozenie::obdobieFormulara() const
{
    return dpdph::obdobiePary(rokCislo(), Edit_ZdanDtMes->text(), Edit_ZdanStvrtRok->text());
}

QString TFDanPriznRozlozenie::textMesiaca() const
{
    return Edit_ZdanDtMes->text();
}

QString TFDanPriznRozlozenie::textStvrtroka() const
{
    return Edit_ZdanStvrtRok->text();
}

bool TFDanPriznRozlozenie::naplnitStrany()
{
    // The period is read once, before the fill starts, so all rows come from the same one.
    const dpdph::Obdobie obdobie = obdobieFormulara();
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    dpdph::VypocetDphRozlozenia vypocet(rozlozenie_, riadky());
    // The callbacks refer to locals of this method, so the fill must be over before runFillThread
    // returns. The second step is empty because these layouts have no third page.
    return dpdph::runFillThread(
        this,
        [&](const std::function<void()>& krok) {
            vypocet.fillTabSheet2(conn, obdobie, Edit_DPID->text(), Edit_DIC->text(), krok);
        },
        [](const std::function<void()>&) {}, [this] { closeDanPriznanie(); });
}

void TFDanPriznRozlozenie::loadFromIni()
{
    dpdph::nacitatIni(rozlozenie_, iniFileName(), riadky(), *znacky_);
}

void TFDanPriznRozlozenie::saveToIni()
{
    dpdph::ulozitIni(rozlozenie_, iniFileName(), riadky(), *znacky_);
}

void TFDanPriznRozlozenie::PageControl1Change(int index)
{
    // Index 1 is page 2. Changes before the form is activated are ignored, so building the form
    // starts neither a check nor a fill.
    if (index != 1 || !isFormActivated())
        return;
    // Page 2 only for a valid period.
    if (!controllZdanObdobie(false)) {
        // Returning to page 1 may call this method again, which then stops at the index test
        // above.
        PageControl1->setCurrentIndex(0);
        return;
    }
    // With the period unchanged there is no refill, so merely switching pages does not start the
    // calculation over the rows.
    if (isPeriodChanged())
        refill();
}

// ---- leaving an edit and the page 1 rules ----------------------------------------------

bool TFDanPriznRozlozenie::opustenieEditu(QLineEdit* edit, QWidget* next)
{
    // Stays true for page 2, where leaving an edit only recalculates; just the page 1 check can
    // refuse.
    bool ok = true;
    if (TabSheet2->isAncestorOf(edit))
        dpdph::VypocetDphRozlozenia(rozlozenie_, riadky()).recalcTabSheet2Edit(edit->objectName());
    else if (!next || next != TabSheet1)
        ok = kontrolaStrany1(edit, next);
    // Comes after the recalculation, which therefore works with the text as typed. Only layout
    // rows numbered up to 61 are formatted as amounts.
    if (jeRiadok(edit->objectName(), 61))
        dpdph::formatovatSumu(edit, true);
    return ok;
}

bool TFDanPriznRozlozenie::controllTabSheet1Edit(QLineEdit* edit, QWidget* next)
{
    const QString n = edit->objectName();
    if (n.compare(kMes, Qt::CaseInsensitive) == 0) {
        // Completes the month before the check, so that the check and the comparison with the last
        // checked period see the final text.
        Edit_ZdanDtMes->setText(dpdph::doplnenyMesiac(Edit_ZdanDtMes->text()));
        return controllZdanObdobie(true, edit, next);
    }
    if (n.compare(kStv, Qt::CaseInsensitive) == 0)
        return controllZdanObdobie(true, edit, next);
    return FormularDanPriznania::controllTabSheet1Edit(edit, next);
}

// With priOdchode false the period is checked in full. With true, kontrolovatPriOdchode decides
// from the edit being left and the one entered whether to check now; when it says no, the result
// is true and the boxes without focus lose their failed mark.
bool TFDanPriznRozlozenie::controllZdanObdobie(bool priOdchode, QLineEdit* opusteny, QWidget* next)
{
    bool ok = true;
    const bool kontrolovat = !priOdchode
        || dpdph::kontrolovatPriOdchode(opusteny ? opusteny->objectName() : QString(),
                                        next ? next->objectName() : QString());
    if (kontrolovat) {
        // The month and quarter are judged as a pair, so both boxes are handed over for marking,
        // with the focus going to the month.
        ok = pravidlo(dpdph::platneObdobie(Edit_ZdanDtMes->text(), Edit_ZdanStvrtRok->text()),
                      QStringLiteral("Mesiac alebo Štvrťrok: "), {Edit_ZdanDtMes, Edit_ZdanStvrtRok}, Edit_ZdanDtMes,
                      true);
        // A period of the later layout is never filled in this one.
        if (ok && obdobieNeskorsieho(Edit_ZdanDtMes->text(), Edit_ZdanStvrtRok->text())) {
            // The result is false even when the other form is accepted, since this form must not
            // go on with that period.
            ok = false;
            if (!ponuknutInyFormular(Edit_ZdanDtMes->text(), Edit_ZdanStvrtRok->text(), true)) {
                // The month box is on page 1, so it gets the focus only while that page is
                // showing.
                if (PageControl1->currentIndex() == 0)
                    Edit_ZdanDtMes->setFocus(Qt::OtherFocusReason);
                for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_ZdanDtMes), static_cast<QLineEdit*>(Edit_ZdanStvrtRok)})
                    ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Failed);
            }
        }
    } else {
        for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_ZdanDtMes), static_cast<QLineEdit*>(Edit_ZdanStvrtRok)})
            if (!e->hasFocus())
                ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    }
    // The check lists belong to the period of the last full check.
    if (priOdchode
        && (Edit_ZdanDtMes->text() != lastEditZdanDtMesText || Edit_ZdanStvrtRok->text() != lastEditZdanStvrtRokText)) {
        // Compared with the texts kontrolaHlavicky stored. This method only hides the labels;
        // typing the old period back does not show them again here.
        laZozahraniia1->setVisible(false);
        laTuzemsk1->setVisible(false);
        laBezDPH1->setVisible(false);
    }
    return ok;
}

bool TFDanPriznRozlozenie::controllObdobia()
{
    return controllZdanObdobie(false);
}

bool TFDanPriznRozlozenie::controllR31R33()
{
    // Compares through the rows as they stand on the form, so typed amounts count as well as
    // filled ones.
    if (dpdph::kontrolaR31R33(riadky()))
        return true;
    // The focus stays where it is.
    showErrorBox(CErrorText::instance().getErrorMsg(46) + QStringLiteral("!!!"), QStringLiteral("046"), this);
    return false;
}

// ---- menu -----------------------------------------------------------------------

dpdph::VariantaKontrol TFDanPriznRozlozenie::variantaKontrol() const
{
    // The layouts before 2021 keep the VAT types of their own time; the 2021
    // one takes those of the period being filed.
    if (rozlozenie_.rok < 2021)
        return dpdph::VariantaKontrol::Do2020;
    return dpdph::variantaKontrol(obdobieFormulara(), dpdph::VariantaKontrol::Do06_2025);
}

// The base checks go first, and rows 31 and 33 are compared only when those passed and the layout
// asks for it.
bool TFDanPriznRozlozenie::kontrolaHlavicky()
{
    bool ok = FormularDanPriznania::kontrolaHlavicky();
    if (ok && rozlozenie_.kontrolaR31R33)
        ok = controllR31R33();
    // Stored whether or not the checks passed, so the labels are later measured against the last
    // period tried.
    lastEditZdanDtMesText = Edit_ZdanDtMes->text();
    lastEditZdanStvrtRokText = Edit_ZdanStvrtRok->text();
    return ok;
}

// Builds the table afresh from the current texts and marks on each call. It is held in
// tableStrana1, and the next call drops it, so a pointer from an earlier call must not be used
// afterwards.
WorkTable* TFDanPriznRozlozenie::naplnitTabulkuPriznania()
{
    const dpdph::Rozlozenie& r = rozlozenie_;
    return dpdph::tabulkaPriznania(
        tableStrana1, this,
        [&r](db::Connection& conn, QObject* owner, const QString&) {
            return dpdph::vytvoritTabulkuPriznania(r, conn, owner);
        },
        dpdph::zaznamPriznania(r, riadky(), [this](const QString& n) { return znacky_->isChecked(n); }));
}

void TFDanPriznRozlozenie::tlacDanovePriznanie()
{
    WorkTable* table = naplnitTabulkuPriznania();
    // The test accepts a year whose first page image is shipped: for 2021 it looks for
    // Images/dpdph/2021/2021_DanPrizn-Str1.jpg. The chosen year becomes the template prefix, such
    // as "2021_".
    const QString rok = dpdph::rokSablony(rozlozenie_, rokCislo(), [](const QString& y) {
                                              return QFileInfo::exists(platform::shippedPath(
                                                  QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg").arg(y)));
                                          });
    // The file is named by the year of the period printed, not of the layout.
    dpdph::tlacitPriznanie(this, table, rok + QLatin1Char('_'), navrh(), Edit_ZdanDtRok->text().trimmed());
}

void TFDanPriznRozlozenie::exportDoXML()
{
    WorkTable* table = naplnitTabulkuPriznania();
    // The period goes along as its starting month, 0 when the boxes hold no valid period.
    TFDPDPHCreateXML dialog(this);
    // The layout's year chooses the writer, whatever the accounting year.
    dialog.setParams(table, rozlozenie_.xmlRok, dpdph::mesiacObdobia(obdobieFormulara()));
    dialog.execModal();
}
