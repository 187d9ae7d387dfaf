// The boxes of the balance sheet: their "0.00" form while the first fill
// writes them, what leaving a box does (the header checks of page 1, the
// sums of an amount's row, the refill for a changed period; Esc and a page
// switch), and the pre-printed print of what they hold.
#include "TFSuvaha2015.h"

#include "SvhTlac.h"
#include "TlacFormulara.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormTexts.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <utility>

namespace {

bool jeRiadok(const QLineEdit* edit)
{
    return svh::riadokMena(edit->objectName()) != 0;
}

// The months of both periods, in the order obdobieVypoctu gives them.
const QStringList& mesiaceObdobia()
{
    static const QStringList mena = {QStringLiteral("Edit_MesiacOd"), QStringLiteral("Edit_MesiacDo"),
                                     QStringLiteral("Edit_PedObdMesiacOd"), QStringLiteral("Edit_PedObdMesiacDo")};
    return mena;
}

int mesiacObdobia(const QString& nazov)
{
    for (int i = 0; i < mesiaceObdobia().size(); ++i)
        if (nazov.compare(mesiaceObdobia()[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One check guards both lines of the business name.
bool jeMeno(const QString& nazov)
{
    return nazov.compare(QLatin1String("Edit_ObchMeno01"), Qt::CaseInsensitive) == 0
        || nazov.compare(QLatin1String("Edit_ObchMeno02"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- the boxes --------------------------------------------------------------------------

void TFSuvaha2015::naFormat00(QLineEdit* edit)
{
    QString text = edit->text();
    // "7." is 7.
    if (!text.isEmpty() && text.indexOf(QLatin1Char('.')) == text.size() - 1)
        text.chop(1);
    const QString format = svh::format00(svh::hodnota(text));
    if (format != edit->text())
        edit->setText(format);
}

void TFSuvaha2015::Change(QLineEdit* edit)
{
    // Until the first fill has ended every row shows as the sums read it; a
    // stored amount refused stays empty, so that it is not taken for 0.00.
    if (!formFilled && jeRiadok(edit) && !edit->text().isEmpty())
        naFormat00(edit);
}

// ---- leaving a box ------------------------------------------------------------------------

bool TFSuvaha2015::CMExit(QLineEdit* edit, QWidget* next)
{
    const QString name = edit->objectName();
    if (mesiacObdobia(name) >= 0)
        return prepocitatObdobie();
    if (prepnutieStrany(edit, next)) {
        // No header check, but an amount still carries its sums.
        if (jeRiadok(edit))
            prepocitatRiadok(name);
        return true;
    }
    const bool ok = checkEdit(name);
    // An amount shows as every amount does, whatever page is shown.
    if (jeRiadok(edit))
        naFormat00(edit);
    return ok;
}

void TFSuvaha2015::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    if (next == PageControl1 || next == PageControl1->tabBar()) {
        for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_RokOd",
                              "Edit_MesiacDo", "Edit_RokDo", "Edit_Cislo", "Edit_ObchMeno01", "Edit_ObchMeno02",
                              "Edit_ZostavenyDen", "Edit_ZostavenyMesiac", "Edit_ZostavenyRok"})
            ui::FieldChecks::setEditState(box(n), ui::FieldEdit::State::Normal);
    } else {
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
    }
    // Unchecked: a month goes back to the period the rows were computed for
    // (none after a refill that failed), an amount still carries its sums.
    if (const int m = mesiacObdobia(edit->objectName()); m >= 0) {
        const QString spat = obdobieVypoctu().value(m);
        if (!spat.isEmpty() && spat != edit->text())
            edit->setText(spat);
    }
    if (jeRiadok(edit))
        prepocitatRiadok(edit->objectName());
}

bool TFSuvaha2015::checkEdit(const QString& name)
{
    switch (PageControl1->currentIndex()) {
    case 0:
        return checkEditStrana1(name);
    case 1:
        return recalcEditStrana2(name);
    case 2:
        return recalcEditStrana3(name);
    case 3:
        return recalcEditStrana4(name);
    case 4:
        return recalcEditStrana5(name);
    case 5:
        return recalcEditStrana6(name);
    case 6:
        return recalcEditStrana7(name);
    case 7:
        return recalcEditStrana8(name);
    case 8:
        return recalcEditStrana9(name);
    default:
        return true;
    }
}

void TFSuvaha2015::hlasitChybu(const svh::Verdikt& verdikt)
{
    showErrorBox(verdikt.sprava, verdikt.kod, this);
    QLineEdit* fokus = edit(verdikt.fokus);
    if (!fokus)
        return;
    if (PageControl1->currentIndex() == 0 && QApplication::focusWidget() != fokus) {
        // The box the focus passes over on its way back is not left.
        checks_->skipNext();
        fokus->setFocus(Qt::OtherFocusReason);
    }
    ui::FieldChecks::setEditState(fokus, ui::FieldEdit::State::Failed);
}

bool TFSuvaha2015::checkEditStrana1(const QString& name)
{
    QLineEdit* e = edit(name);
    if (!e || !svh::jeKontrolovany(name))
        return true;
    const svh::Verdikt verdikt = svh::checkEditStrana1(name, textyHlavicky());
    const QList<QLineEdit*> boxy =
        jeMeno(name) ? QList<QLineEdit*>{box("Edit_ObchMeno01"), box("Edit_ObchMeno02")} : QList<QLineEdit*>{e};
    if (!verdikt.ok) {
        hlasitChybu(verdikt);
        for (QLineEdit* b : boxy)
            ui::FieldChecks::setEditState(b, ui::FieldEdit::State::Failed);
        return false;
    }
    if (verdikt.text != e->text())
        e->setText(verdikt.text);
    for (QLineEdit* b : boxy)
        if (!b->hasFocus())
            ui::FieldChecks::setEditState(b, ui::FieldEdit::State::Normal);
    return true;
}

bool TFSuvaha2015::recalcEditStrana(int strana, const QString& name)
{
    // Each page knows its own rows only.
    if (svh::stranaRiadku(svh::riadokMena(name)) == strana)
        prepocitatRiadok(name);
    return true;
}

bool TFSuvaha2015::recalcEditStrana2(const QString& name) { return recalcEditStrana(2, name); }
bool TFSuvaha2015::recalcEditStrana3(const QString& name) { return recalcEditStrana(3, name); }
bool TFSuvaha2015::recalcEditStrana4(const QString& name) { return recalcEditStrana(4, name); }
bool TFSuvaha2015::recalcEditStrana5(const QString& name) { return recalcEditStrana(5, name); }
bool TFSuvaha2015::recalcEditStrana6(const QString& name) { return recalcEditStrana(6, name); }
bool TFSuvaha2015::recalcEditStrana7(const QString& name) { return recalcEditStrana(7, name); }
bool TFSuvaha2015::recalcEditStrana8(const QString& name) { return recalcEditStrana(8, name); }
bool TFSuvaha2015::recalcEditStrana9(const QString& name) { return recalcEditStrana(9, name); }

void TFSuvaha2015::prepocitatRiadok(const QString& name)
{
    QLineEdit* e = edit(name);
    if (!e || svh::stlpecMena(name).isEmpty())
        return;
    // Only an amount the user changed counts as typed: a box the focus
    // passed through (after a fill that failed, an empty one) only shows
    // "0.00" from now on.
    const bool napisana = zmenenyOdVstupu(e);
    // The sums add what the box shows.
    naFormat00(e);
    svh::Texty texty = textyRiadkov();
    const svh::Texty pred = texty;
    svh::prepocitatPoOpusteni(e->objectName(), texty);
    zapisatZmeny(pred, texty);
    if (napisana)
        zaznamenatPredch(e->objectName());
}

// ---- the period --------------------------------------------------------------------------

bool TFSuvaha2015::prepocitatObdobie()
{
    QStringList teraz;
    for (const QString& n : mesiaceObdobia())
        teraz << edit(n)->text();
    if (teraz == obdobieVypoctu())
        return true;

    svh::Texty texty = textyHlavicky();
    const svh::Verdikt verdikt = svh::skontrolovatObdobie(texty);
    if (!verdikt.ok) {
        hlasitChybu(verdikt);
        return false;
    }
    for (const QString& n : mesiaceObdobia()) {
        QLineEdit* e = edit(n);
        const QString text = texty.value(n, e->text());
        if (text != e->text())
            e->setText(text);
        if (!e->hasFocus())
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    }
    EditMesiacOdText = box("Edit_MesiacOd")->text();
    EditMesiacDoText = box("Edit_MesiacDo")->text();
    EditPedObdMesiacOdText = box("Edit_PedObdMesiacOd")->text();
    EditPedObdMesiacDoText = box("Edit_PedObdMesiacDo")->text();

    // Disabling the pages takes the focus from its box; it goes back after.
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    const bool ok = naplnit([this] {
        naplnitRiadky();
        // What the user typed over the books' previous period stays; after
        // an opening that failed the stored amounts come first (with last
        // year's database: named, before the closing puts them aside).
        if (predchRokExistuje_) {
            if (!nahradeneNacitane_)
                nacitatNahradene();
            return;
        }
        if (predchNacitane_)
            polozitPredchZadane();
        else
            obnovitPredchOtvoreny();
    });
    // Dated by the end of the period the rows now hold; a refill that
    // failed holds none, and the date stays.
    if (ok)
        datovatKoncomObdobia();
    ukazatNeplatneSumy();
    if (!ok) {
        // No period stands now: leaving a month again refills.
        EditMesiacOdText.clear();
        EditMesiacDoText.clear();
        EditPedObdMesiacOdText.clear();
        EditPedObdMesiacDoText.clear();
    }
    if (fokus && fokus->isVisible() && QApplication::focusWidget() != fokus)
        fokus->setFocus(Qt::OtherFocusReason);
    if (ok)
        ukazatPokrytie(false);
    return ok;
}

// ---- the pre-printed print ----------------------------------------------------------------

void TFSuvaha2015::NTlac1Click()
{
    ui::guardHandler(this, [this] { openTlacSuvaha(); }, location("NTlac1Click"));
}

svh::Texty TFSuvaha2015::textyPreTlac()
{
    // The sums as the boxes they are made of now say.
    prepocitatSucty();
    return textyBoxov();
}

void TFSuvaha2015::fillTlacSuvaha()
{
    const svh::Texty texty = textyPreTlac();
    // The last print's table goes first, also when the new one fails.
    svh::zahoditTabulku(tableStrana1);
    tableStrana1 = svh::naplnitTlac(TDM_AdsConn::instance().getAdsConnection(), this, texty, zaskrtnutia());
}

void TFSuvaha2015::openTlacSuvaha()
{
    // What is being typed counts: a failed check or period stops the print.
    if (!potvrditAktivnyBox())
        return;
    // What no row counts is told once more; the user may print all the same.
    prepocitatSucty();
    if (!ukazatPokrytie(true))
        return;
    fillTlacSuvaha();
    hlasitChybajuciObrazok();
    tlac::otvoritFormular(this, QStringLiteral("suvaha"), QStringLiteral("2014_"), {tableStrana1}, navrh(),
                          QStringLiteral("Súvaha"));
}

// ---- the abbreviated print ----------------------------------------------------------------

void TFSuvaha2015::dddd1Click()
{
    ui::guardHandler(this, [this] { openTlacSuvahaSelf(); }, location("dddd1Click"));
}

void TFSuvaha2015::fillTlacSuvahaSelf()
{
    const svh::Texty texty = textyPreTlac();
    // The last prints' tables go first, also when the new ones fail.
    svh::zahoditTabulku(tableStrana1);
    svh::zahoditTabulku(tbTable2);
    svh::zahoditTabulku(tbTable3);
    const svh::TlacSkratena t =
        svh::naplnitTlacSkratenu(TDM_AdsConn::instance().getAdsConnection(), this, texty, zaskrtnutia());
    tableStrana1 = t.hlavicka;
    tbTable2 = t.aktiva;
    tbTable3 = t.pasiva;
}

void TFSuvaha2015::openTlacSuvahaSelf()
{
    if (!potvrditAktivnyBox())
        return;
    prepocitatSucty();
    if (!ukazatPokrytie(true))
        return;
    fillTlacSuvahaSelf();
    hlasitChybajuciObrazok();
    tlac::otvoritFormular(this, QStringLiteral("suvahaself"), QStringLiteral("2014_"),
                          {tableStrana1, tbTable2, tbTable3}, navrh(), QStringLiteral("Súvaha"));
}
