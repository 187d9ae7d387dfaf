// The boxes of the profit and loss statement: the typing filter of the
// amounts, their "0.00" form, what leaving a box does (the header checks on
// page 1, the totals of the column on pages 2 to 4) and the whole header
// check before a print.
#include "TFVykazZiskovAStrat2015.h"

#include "TlacFormulara.h"
#include "VzsRozlozenie.h"
#include "VzsTlac.h"
#include "VzsVypocet.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormTexts.h"
#include "ServiceU.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Boxes whose keys are not filtered: the head of page 1 and the DIČ copies.
bool volneZnaky(const QString& nazov)
{
    // Built once, on the first call, in lower case, so the look-up ignores the case of an object
    // name: "EDIT_PSC" is found as "edit_psc". A name missing here is filtered as an amount, so a
    // new free-text box has to be added to the list.
    static const QSet<QString> mena = [] {
        QSet<QString> s;
        for (const char* n :
             {"Edit_Den01",          "Edit_Mesiac01",      "Edit_Rok01",          "Edit_DanIC",
              "Edit_ICO",            "Edit_SKNace01",      "Edit_SKNace02",       "Edit_SKNace03",
              "Edit_MesiacOd",       "Edit_RokOd",         "Edit_MesiacDo",       "Edit_RokDo",
              "Edit_PedObdMesiacOd", "Edit_PedObdRokOd",   "Edit_PedObdMesiacDo", "Edit_PedObdRokDo",
              "Edit_ObchMeno01",     "Edit_ObchMeno02",    "Edit_Ulica",          "Edit_Cislo",
              "Edit_Psc",            "Edit_Obec",          "Edit_TelCislo",       "Edit_FaxCislo",
              "Edit_Mail",           "Edit_ZostavenyDen",  "Edit_ZostavenyMesiac", "Edit_ZostavenyRok",
              "Edit_SchvalenyDen",   "Edit_SchvalenyMesiac", "Edit_SchvalenyRok", "Edit_DicStr2",
              "Edit_DicStr3",        "Edit_DicStr4",       "Edit_OznObchReg1",    "Edit_OznObchReg2"})
            s.insert(QString::fromLatin1(n).toLower());
        return s;
    }();
    return mena.contains(nazov.toLower());
}

// The column number decides: 0 stands for a name outside the rows. controllOnExit hands the same
// number to prepocitatSucty.
bool jeRiadok(const QString& nazov)
{
    return vzsstrany::stlpecMena(nazov) != 0;
}

// Both ends count as inside. The text is not trimmed, so a blank is a character like any other.
bool dlzkaMedzi(const QLineEdit* e, int od, int po)
{
    const qsizetype n = e->text().size();
    return n >= od && n <= po;
}

// The text as a whole number; the fallback when it is none.
int cislo(const QLineEdit* e, int inak)
{
    // toInt fails on an empty text, on letters and on overflow. The callers pass a fallback
    // outside their own range (0 for a month, -1 for a year), so "no number" fails the same
    // comparison as a wrong number.
    bool ok = false;
    const int n = e->text().toInt(&ok);
    return ok ? n : inak;
}

} // namespace

// ---- typing and changes ---------------------------------------------------------------

std::function<bool(const QString&)> TFVykazZiskovAStrat2015::druhBoxu(const QString& nazov)
{
    // An empty function is what novyEdit takes as "no rule": such a box gets the length limit
    // alone. A rule given back is wrapped in a DruhValidator instead.
    if (volneZnaky(nazov))
        return {};
    return vzs::jeZapisSumy;
}

// False makes the base form's eventFilter swallow the key, true lets it reach the box. It is asked
// after FormKeyDown has left the key unhandled, so moves between boxes are settled before this.
bool TFVykazZiskovAStrat2015::KeyPress(const QLineEdit* edit, int key, const QString& text) const
{
    // Arrows, Home and bare modifiers carry no text. Keys that edit or leave the box are let
    // through without judging the amount.
    if (text.isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    // Control characters (copy, paste, select all) are no typing.
    if (text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f)
        return true;
    if (volneZnaky(edit->objectName()))
        return true;
    // Judged by the text the key leaves: a typed amount replaces the
    // selected "0.00" of a box just entered, so "-" must be allowed there.
    // The same rule judges a paste (the boxes' validator).
    QString vysledok = edit->text();
    // In a box showing "0.00" wholly selected, "-" replaces four characters from position 0 and
    // "-" is judged. With no selection and the caret at the end, "5" gives "0.005".
    if (edit->hasSelectedText())
        vysledok.replace(edit->selectionStart(), edit->selectedText().size(), text);
    else
        vysledok.insert(edit->cursorPosition(), text);
    return vzs::jeZapisSumy(vysledok);
}

void TFVykazZiskovAStrat2015::naFormat00(QLineEdit* edit)
{
    const QString text = vzs::naFormat00(edit->text());
    // setText clears the undo history and, for a new text, emits textChanged. Leaving an equal
    // text alone spares both, and a nested call coming from such a change stops here once the text
    // has its form.
    if (text != edit->text())
        edit->setText(text);
}

// After the fill this does nothing: reformatting during typing would put the caret at the end
// after each character. The amount gets its form when the box is left.
void TFVykazZiskovAStrat2015::Change(QLineEdit* edit)
{
    // Until the first fill has ended every row shows as the totals read it.
    if (!fillFinished && jeRiadok(edit->objectName()))
        naFormat00(edit);
}

// ---- leaving a box --------------------------------------------------------------------

bool TFVykazZiskovAStrat2015::CMExit(QLineEdit* edit, QWidget* next)
{
    // The user goes to the tabs or another page, so no check may hold the focus back or show a
    // message. A header box passed over this way is still judged by controllAll before a print.
    if (prepnutieStrany(edit, next)) {
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
        if (jeRiadok(edit->objectName()))
            naFormat00(edit);
        return true;
    }
    const bool ok = controllOnExit(edit->objectName());
    if (!ok) {
        // The company name is checked as one thing in two boxes. When the failed check leaves the
        // focus in either of them, both are marked, so the pair never shows one good and one
        // failed half.
        QLineEdit* meno1 = box("Edit_ObchMeno01");
        QLineEdit* meno2 = box("Edit_ObchMeno02");
        QWidget* focus = QApplication::focusWidget();
        if (focus == meno1 || focus == meno2) {
            ui::FieldChecks::setEditState(meno1, ui::FieldEdit::State::Failed);
            ui::FieldChecks::setEditState(meno2, ui::FieldEdit::State::Failed);
        }
    }
    return ok;
}

void TFVykazZiskovAStrat2015::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    // Esc to the tabs abandons the header's checks, so marks left by earlier failures are taken
    // off as well, not just that of the box left. Esc to another box skips this and clears its own
    // mark below.
    if (next == PageControl1 || next == PageControl1->tabBar()) {
        QList<QLineEdit*> hlavicka;
        for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_RokOd",
                              "Edit_MesiacDo", "Edit_RokDo", "Edit_Cislo", "Edit_ObchMeno01", "Edit_ObchMeno02",
                              "Edit_OznObchReg1", "Edit_ZostavenyDen", "Edit_ZostavenyMesiac", "Edit_ZostavenyRok"})
            hlavicka.append(box(n));
        normalnaFarba(hlavicka);
    }
    ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
    // Unchecked, but shown as every amount is.
    if (jeRiadok(edit->objectName()))
        naFormat00(edit);
}

bool TFVykazZiskovAStrat2015::controllOnExit(const QString& name)
{
    // True means "nothing to object to", so an unknown name does not stop the user.
    QLineEdit* e = edit(name);
    if (!e)
        return true;
    // The page decides before the name does: a box on page 1 goes to the header checks and is
    // never treated as an amount.
    if (TabSheets_[0]->isAncestorOf(e))
        return controllHeaderEdit(name);
    // Boxes of the later pages without a column, such as the DIČ copies, have no rule. An amount
    // cannot fail here either; it is put in form and the totals follow.
    const int stlpec = vzsstrany::stlpecMena(name);
    if (stlpec == 0)
        return true;
    // Rounded first, so that the totals add what the box shows; then every
    // total of the column, so that none that depends on it stays behind.
    naFormat00(e);
    prepocitatSucty(stlpec);
    return true;
}

// ---- header checks ----------------------------------------------------------------------

bool TFVykazZiskovAStrat2015::controllHeaderEdit(const QString& name)
{
    using Check = bool (TFVykazZiskovAStrat2015::*)(bool);
    // The keys are lower case because the name is lowered before it is compared. Only checks that
    // take the report flag fit this table; those without a parameter are called by name below.
    static const QList<QPair<QString, Check>> checks = {
        {QStringLiteral("edit_den01"), &TFVykazZiskovAStrat2015::controllDen01},
        {QStringLiteral("edit_mesiac01"), &TFVykazZiskovAStrat2015::controllMesiac01},
        {QStringLiteral("edit_rok01"), &TFVykazZiskovAStrat2015::controllRok01},
        {QStringLiteral("edit_mesiacod"), &TFVykazZiskovAStrat2015::controllMesiacOd},
        {QStringLiteral("edit_rokod"), &TFVykazZiskovAStrat2015::controllRokOd},
        {QStringLiteral("edit_mesiacdo"), &TFVykazZiskovAStrat2015::controllMesiacDo},
        {QStringLiteral("edit_rokdo"), &TFVykazZiskovAStrat2015::controllRokDo},
        {QStringLiteral("edit_zostavenyden"), &TFVykazZiskovAStrat2015::controllZostavenyDen},
        {QStringLiteral("edit_zostavenymesiac"), &TFVykazZiskovAStrat2015::controllZostavenyMesiac},
        {QStringLiteral("edit_zostavenyrok"), &TFVykazZiskovAStrat2015::controllZostavenyRok},
    };
    const QString n = name.toLower();
    for (const auto& [nazov, check] : checks) {
        if (n != nazov)
            continue;
        // The flag true makes the check show its own message, as the user is leaving this one box.
        // The group checks call the same methods with false.
        const bool ok = (this->*check)(true);
        // A month of the period taken: the statement is dated by its end.
        if (ok && (n == QLatin1String("edit_mesiacod") || n == QLatin1String("edit_mesiacdo")))
            datovatKoncomObdobia();
        return ok;
    }
    if (n == QLatin1String("edit_obchmeno01") || n == QLatin1String("edit_obchmeno02"))
        return controllObchMeno();
    if (n == QLatin1String("edit_cislo"))
        return controllCislo();
    if (n == QLatin1String("edit_psc"))
        return controllPsc();
    if (n == QLatin1String("edit_obec"))
        return controllObec();
    // Boxes without a rule, such as the street or the telephone, can be left with any text.
    return true;
}

// A focused box keeps its state, so confirming the active box before a print does not repaint it
// under the caret. Null entries are skipped, which lets callers pass the result of box()
// unchecked.
void TFVykazZiskovAStrat2015::normalnaFarba(const QList<QLineEdit*>& boxes)
{
    for (QLineEdit* e : boxes)
        if (e && !e->hasFocus())
            ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
}

void TFVykazZiskovAStrat2015::hlasenie(const QString& prefix, QLineEdit* focus)
{
    showErrorBox(prefix + CErrorText::instance().getErrorMsg(1) + QStringLiteral("!!!"), QStringLiteral("001"),
                 this);
    // On another page the focus stays where it is, because a box of page 1 cannot be seen there.
    // It is still marked, so the user finds it on returning.
    if (PageControl1->currentIndex() == 0 && focus)
        focus->setFocus(Qt::OtherFocusReason);
    ui::FieldChecks::setEditState(focus, ui::FieldEdit::State::Failed);
}

// The common end of the single-box checks: the caller has already judged the text and passes the
// verdict. A failure leaves the text as it is, and with report false it shows nothing, so a group
// can collect results and give one message.
bool TFVykazZiskovAStrat2015::kontrola(QLineEdit* box, bool passes, const QString& prefix, bool pad, bool report)
{
    if (!passes) {
        if (report)
            hlasenie(prefix, box);
        return false;
    }
    // "5" becomes "05". This comes after the verdict, so a text that failed is not altered.
    if (pad && box->text().size() == 1)
        box->setText(CService::fillOustartText(QStringLiteral("0"), box->text(), 2));
    normalnaFarba({box});
    return true;
}

// Judged by length alone. The typing limit is 2, so what fails is an empty box or a longer text
// written by the program.
bool TFVykazZiskovAStrat2015::controllDen01(bool report)
{
    QLineEdit* e = box("Edit_Den01");
    return kontrola(e, dlzkaMedzi(e, 1, 2), QStringLiteral("Dňa: "), true, report);
}

bool TFVykazZiskovAStrat2015::controllMesiac01(bool report)
{
    QLineEdit* e = box("Edit_Mesiac01");
    return kontrola(e, dlzkaMedzi(e, 1, 2), QStringLiteral("Dňa: "), true, report);
}

// A year of two digits: "7" passes and is padded to "07".
bool TFVykazZiskovAStrat2015::controllRok01(bool report)
{
    QLineEdit* e = box("Edit_Rok01");
    return kontrola(e, dlzkaMedzi(e, 1, 2), QStringLiteral("Dňa: "), true, report);
}

// An empty box reads as 0 and fails like "0" or "13"; "3" passes and becomes "03".
bool TFVykazZiskovAStrat2015::controllMesiacOd(bool report)
{
    QLineEdit* e = box("Edit_MesiacOd");
    const int m = cislo(e, 0);
    return kontrola(e, m >= 1 && m <= 12, QStringLiteral("Za obdobie - Mesiac: "), true, report);
}

// The fallback -1 keeps an empty box apart from a typed zero: "" fails, while "0" passes and
// becomes "00".
bool TFVykazZiskovAStrat2015::controllRokOd(bool report)
{
    QLineEdit* e = box("Edit_RokOd");
    return kontrola(e, cislo(e, -1) >= 0, QStringLiteral("Za obdobie - Rok: "), true, report);
}

bool TFVykazZiskovAStrat2015::controllMesiacDo(bool report)
{
    QLineEdit* e = box("Edit_MesiacDo");
    const int m = cislo(e, 0);
    return kontrola(e, m >= 1 && m <= 12, QStringLiteral("Za obdobie - Mesiac: "), true, report);
}

bool TFVykazZiskovAStrat2015::controllRokDo(bool report)
{
    QLineEdit* e = box("Edit_RokDo");
    return kontrola(e, cislo(e, -1) >= 0, QStringLiteral("Za obdobie - Rok: "), true, report);
}

bool TFVykazZiskovAStrat2015::controllZostavenyDen(bool report)
{
    QLineEdit* e = box("Edit_ZostavenyDen");
    return kontrola(e, dlzkaMedzi(e, 1, 2), QStringLiteral("Zostavená dňa: "), true, report);
}

bool TFVykazZiskovAStrat2015::controllZostavenyMesiac(bool report)
{
    QLineEdit* e = box("Edit_ZostavenyMesiac");
    return kontrola(e, dlzkaMedzi(e, 1, 2), QStringLiteral("Zostavená dňa: "), true, report);
}

// Two characters exactly, hence no padding: "5" fails here, whereas controllRok01 would turn it
// into "05".
bool TFVykazZiskovAStrat2015::controllZostavenyRok(bool report)
{
    QLineEdit* e = box("Edit_ZostavenyRok");
    return kontrola(e, dlzkaMedzi(e, 2, 2), QStringLiteral("Zostavená dňa: "), false, report);
}

bool TFVykazZiskovAStrat2015::controllObchMeno()
{
    QLineEdit* meno1 = box("Edit_ObchMeno01");
    QLineEdit* meno2 = box("Edit_ObchMeno02");
    // One line of 1 to 37 characters is enough: an empty first line with a name in the second
    // passes, two empty lines fail.
    if (dlzkaMedzi(meno1, 1, 37) || dlzkaMedzi(meno2, 1, 37)) {
        normalnaFarba({meno1, meno2});
        return true;
    }
    // hlasenie focuses and marks one box, so the second line is marked separately.
    hlasenie(QStringLiteral("'Obchodné meno: ' "), meno1);
    ui::FieldChecks::setEditState(meno2, ui::FieldEdit::State::Failed);
    return false;
}

// Used both on leaving the box and in controllAll, and it reports in either case. There is no
// silent form, because no group gathers its result.
bool TFVykazZiskovAStrat2015::controllCislo()
{
    QLineEdit* e = box("Edit_Cislo");
    return kontrola(e, !e->text().isEmpty(), QStringLiteral("Číslo: "), false, true);
}

bool TFVykazZiskovAStrat2015::controllPsc()
{
    QLineEdit* e = box("Edit_Psc");
    // Up to 6 characters pass, one more than limitBoxu lets the user type, so "811 01" written by
    // the program is accepted.
    return kontrola(e, dlzkaMedzi(e, 1, 6), QStringLiteral("PSČ: "), false, true);
}

bool TFVykazZiskovAStrat2015::controllObec()
{
    QLineEdit* e = box("Edit_Obec");
    // The upper end equals the typing limit of the box, so a failure means an empty box or a
    // longer text set by the program.
    return kontrola(e, dlzkaMedzi(e, 1, 31), QStringLiteral("Obec: "), false, true);
}

bool TFVykazZiskovAStrat2015::controllDatum01()
{
    // The parts are asked silently and count as one date: whichever fails, there is one message
    // and the focus goes to the day. The chain stops at the first failure, so the parts after it
    // are neither judged nor padded.
    const bool ok = controllDen01(false) && controllMesiac01(false) && controllRok01(false);
    if (ok)
        normalnaFarba({box("Edit_Den01"), box("Edit_Mesiac01"), box("Edit_Rok01")});
    else
        hlasenie(QStringLiteral("Dňa: "), box("Edit_Den01"));
    return ok;
}

bool TFVykazZiskovAStrat2015::controllObdobie()
{
    // All four, so that each one-digit box gets its leading zero.
    const bool mesiacOd = controllMesiacOd(false);
    const bool rokOd = controllRokOd(false);
    const bool mesiacDo = controllMesiacDo(false);
    const bool rokDo = controllRokDo(false);
    if (mesiacOd && rokOd && mesiacDo && rokDo) {
        normalnaFarba({box("Edit_MesiacOd"), box("Edit_RokOd"), box("Edit_MesiacDo"), box("Edit_RokDo")});
        return true;
    }
    // The first failing box in reading order gets the focus. With a good first month, an empty
    // first year and a bad last month it is Edit_RokOd.
    QLineEdit* prva = !mesiacOd ? box("Edit_MesiacOd")
        : !rokOd                ? box("Edit_RokOd")
        : !mesiacDo             ? box("Edit_MesiacDo")
                                : box("Edit_RokDo");
    hlasenie(QStringLiteral("Za obdobie: "), prva);
    return false;
}

// Works as controllDatum01 does, but with the stricter year: "5" in the year box fails the whole
// date.
bool TFVykazZiskovAStrat2015::controllZostavene()
{
    const bool ok = controllZostavenyDen(false) && controllZostavenyMesiac(false) && controllZostavenyRok(false);
    if (ok)
        normalnaFarba({box("Edit_ZostavenyDen"), box("Edit_ZostavenyMesiac"), box("Edit_ZostavenyRok")});
    else
        hlasenie(QStringLiteral("Zostavená dňa: "), box("Edit_ZostavenyDen"));
    return ok;
}

bool TFVykazZiskovAStrat2015::controllAll()
{
    // Stops at the first failure: one message at most.
    return controllDatum01() && controllObdobie() && controllObchMeno() && controllCislo() && controllPsc()
        && controllObec() && controllZostavene();
}

// ---- the prints ---------------------------------------------------------------------------

void TFVykazZiskovAStrat2015::Vzor1Click()
{
    // The handler runs inside guardHandler, which is also given the form's name and the method's
    // name as the place.
    ui::guardHandler(this, [this] { openTlacPredtlacena(); }, location("Vzor1Click"));
}

void TFVykazZiskovAStrat2015::NTlac1Click()
{
    ui::guardHandler(this, [this] { openTlacSkratena(); }, location("NTlac1Click"));
}

// The active box must be confirmed first: it has not been left yet, so its amount may be neither
// rounded nor in the totals. The header check follows and makes sure that the period has a usable
// month before the date is derived from it.
bool TFVykazZiskovAStrat2015::mozeTlacit()
{
    // What is being typed counts; a header that fails its check prints nothing.
    if (!potvrditAktivnyBox() || !controllAll())
        return false;
    // A month left unchecked (Esc, another page) dates it now.
    datovatKoncomObdobia();
    return true;
}

void TFVykazZiskovAStrat2015::openTlacPredtlacena()
{
    if (!mozeTlacit())
        return;
    // Taken after mozeTlacit, because that may round an amount, renew totals, pad header boxes and
    // write the date. An earlier copy would print the old texts.
    const svh::Texty texty = textyBoxov();
    // The last print's header table goes first, also when the new one fails;
    // an abbreviated print's rows stay.
    svh::zahoditTabulku(tableStrana1);
    tableStrana1 = vzs::naplnitTlac(TDM_AdsConn::instance().getAdsConnection(), this, texty, stavyZaskrtnuti());
    // Only a message about the missing picture; the print is opened all the same.
    hlasitChybajuciObrazok();
    tlac::otvoritFormular(this, QStringLiteral("vykazziskovstrat"), QStringLiteral("2014_"), {tableStrana1}, navrh(),
                          QStringLiteral("Výkaz ziskov a strát"));
}

// This print fills both tables, so both old ones are dropped before the new are made. The header
// table shares its member with the preprinted form, so whichever print ran last owns it.
void TFVykazZiskovAStrat2015::fillTlacSkratena()
{
    const svh::Texty texty = textyBoxov();
    svh::zahoditTabulku(tableStrana1);
    svh::zahoditTabulku(tbTable3);
    const vzs::TlacSkratena t =
        vzs::naplnitTlacSkratenu(TDM_AdsConn::instance().getAdsConnection(), this, texty, stavyZaskrtnuti());
    // Kept in the members so that the next print or done() can drop them.
    tableStrana1 = t.hlavicka;
    tbTable3 = t.riadky;
}

void TFVykazZiskovAStrat2015::openTlacSkratena()
{
    if (!mozeTlacit())
        return;
    fillTlacSkratena();
    hlasitChybajuciObrazok();
    tlac::otvoritFormular(this, QStringLiteral("vykazziskovstratself"), QStringLiteral("2014_"),
                          {tableStrana1, tbTable3}, navrh(), QStringLiteral("Výkaz ziskov a strát"));
}

void TFVykazZiskovAStrat2015::done(int result)
{
    // A form that is not showing saves nothing. The flag covers a second done() arriving while the
    // save still runs: that call skips the save and goes on to close.
    if (isVisible() && !zatvara_) {
        zatvara_ = true;
        ulozitPredchZadane();
        zatvara_ = false;
    }
    // The prints' tables are of no use once the form is closed.
    svh::zahoditTabulku(tableStrana1);
    svh::zahoditTabulku(tbTable3);
    // The base comes last because it hides the dialog, and the test above needs it still visible
    // to save.
    VykazFormular::done(result);
}
