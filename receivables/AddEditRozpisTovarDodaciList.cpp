/*
 * Edits one goods line of a delivery note and writes it into a work table that must already be
 * open. add() or edit() fills the fields through nacitat(); the checks then write rounded texts
 * back and, for count and price, recalculate the VAT amount. controllBeforePost() repeats the
 * mandatory checks, and ulozitUdaje() appends a new row or updates the existing one. Whether the
 * line is new and whether it was saved are kept in two flags of the module, so add() or edit() has
 * to be called before the window can save.
 */
#include "AddEditRozpisTovarDodaciList.h"

#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "ServiceU.h"
#include "TFSadzbaDPH.h"
#include "WorkTableU.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// For the whole module, as the note editor reads it after the window is gone.
bool s_ulozil = false;
// Set by add() and edit(), read by ulozitUdaje(). It belongs to the module and not to a window, so
// the latest of those two calls decides for whichever window saves next.
bool s_pridavanie = false;

// A field's text as a number, 0 when it is none.
double cisloAleboNula(const QString& text)
{
    // The number comes back as an integer scaled by a million: 12.5 arrives as 12500000, and the
    // division below turns it into 12.5 again.
    const std::optional<qint64> v = CService::desatinnyText(text, 6);
    return v ? double(*v) / 1e6 : 0.0;
}

// A loaded number in its field's format; what is not a number counts as 0.
QString formatovat(const QString& text, int desatinne)
{
    // An empty result stands for text that is no number. "0" then goes through the same rounding,
    // so the field shows a zero with the places it expects.
    const QString t = CService::desatinnyTextZaokruhleny(text, desatinne);
    return t.isEmpty() ? CService::desatinnyTextZaokruhleny(QStringLiteral("0"), desatinne) : t;
}

} // namespace

TFAddEditRozpisTovarDodaciList::TFAddEditRozpisTovarDodaciList(QWidget* parent)
    : ui::EditorDialog(parent)
{
    // Cleared for each window; otherwise one closed without saving would still report an earlier
    // window's save through getUlozil().
    s_ulozil = false;
    setObjectName(QStringLiteral("FAddEditRozpisTovarDodaciList"));
    setWindowTitle(QStringLiteral("Tovar - Editácia"));

    Edit_KodTovaru = addEdit(QStringLiteral("Edit_KodTovaru"), QStringLiteral("Kód tovaru:"), 20,
                             [this](QWidget*) { return controllPovinny(Edit_KodTovaru, QStringLiteral("Kód tovaru: ")); });
    Edit_Nazov = addEdit(QStringLiteral("Edit_Nazov"), QStringLiteral("Názov tovaru/text:"), 80,
                         [this](QWidget*) { return controllPovinny(Edit_Nazov, QStringLiteral("Názov: ")); });
    Edit_Pocet = addEdit(QStringLiteral("Edit_Pocet"), QStringLiteral("Počet:"), 0,
                         [this](QWidget*) { return controllPocet(); });
    Edit_Pocet->setValidator(new ui::AmountValidator(Edit_Pocet));
    Edit_MernJedn = addEdit(QStringLiteral("Edit_MernJedn"), QStringLiteral("Merná jednotka:"), 6,
                            [this](QWidget*) { return controllPovinny(Edit_MernJedn, QStringLiteral("Merná jednotka: ")); });
    // The check is asked for on an empty field as well, because controllJednotkovaCena() turns an
    // empty price into zero instead of refusing it.
    Edit_JednotkovaCena = addEdit(QStringLiteral("Edit_JednotkovaCena"), QStringLiteral("Jedn. cena:"), 0,
                                  [this](QWidget*) { return controllJednotkovaCena(); },
                                  ui::FieldChecks::WhenEmpty::Check);
    Edit_JednotkovaCena->setValidator(new ui::AmountValidator(Edit_JednotkovaCena));

    // The rate comes from the picker only.
    Edit_SadzbaDPH = new ui::FieldEdit(Panel_Main);
    Edit_SadzbaDPH->setObjectName(QStringLiteral("Edit_SadzbaDPH"));
    Edit_SadzbaDPH->setEnabled(false);
    Edit_SadzbaDPH->setFocusPolicy(Qt::NoFocus);
    BitBtn_Dph = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn_Dph->setObjectName(QStringLiteral("BitBtn_Dph"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter in a field could
    // then open the picker.
    BitBtn_Dph->setAutoDefault(false);
    auto* sadzbaRiadok = new QHBoxLayout;
    sadzbaRiadok->addWidget(Edit_SadzbaDPH, 1);
    sadzbaRiadok->addWidget(BitBtn_Dph);
    auto* sadzbaPopis = new QLabel(QStringLiteral("DPH(%):"), Panel_Main);
    sadzbaPopis->setBuddy(Edit_SadzbaDPH);
    fieldsLayout()->addRow(sadzbaPopis, sadzbaRiadok);
    // This field is not made by addEdit(), so its row and its watch() call are made by hand.
    watch(Edit_SadzbaDPH);

    Edit_SumaDPH = addEdit(QStringLiteral("Edit_SumaDPH"), QStringLiteral("DPH(Eur):"), 0,
                           [this](QWidget*) { return controllSumaDPH(); }, ui::FieldChecks::WhenEmpty::Check);
    Edit_SumaDPH->setValidator(new ui::AmountValidator(Edit_SumaDPH));

    // These organisations deliver without prices.
    const CGlobalVar& gv = CGlobalVar::instance();
    if (gv.getIsIcoEqualsWithPirsonelIco() || gv.getIsIcoEqualsWithQuintaraIco()) {
        // Hiding a row does not take its field out of the save: ulozitUdaje() still writes
        // whatever text the field holds.
        fieldsLayout()->setRowVisible(Edit_JednotkovaCena, false);
        fieldsLayout()->setRowVisible(sadzbaRiadok, false);
        fieldsLayout()->setRowVisible(Edit_SumaDPH, false);
    }

    connect(BitBtn_Dph, &QPushButton::clicked, this,
            [this] { guarded([this] { vybratSadzbu(); }, location("BitBtn_DphClick")); });
    // Done after the rows are hidden, since hidden rows no longer count in the hinted height.
    resize(420, sizeHint().height());
}

TFAddEditRozpisTovarDodaciList::~TFAddEditRozpisTovarDodaciList() = default;

bool TFAddEditRozpisTovarDodaciList::getUlozil()
{
    return s_ulozil;
}

void TFAddEditRozpisTovarDodaciList::add(int parID, int parDodacList_FK_PK)
{
    s_pridavanie = true;
    globID = parID;
    globDodacList_FK_PK = parDodacList_FK_PK;
    // All seven texts start empty. The two keys have no field of their own and reach the row only
    // in ulozitUdaje().
    nacitat({}, {}, {}, {}, {}, {}, {});
}

void TFAddEditRozpisTovarDodaciList::edit(int parID, int parDodacList_FK_PK, const QString& parEditKodTovaruText,
                                          const QString& parEditNazovText, const QString& parEditPocetText,
                                          const QString& parEditMernJednText,
                                          const QString& parEditJednotkovaCenaText,
                                          const QString& parEditSadzbaDPHText, const QString& parEditSumaDPHText)
{
    s_pridavanie = false;
    globID = parID;
    globDodacList_FK_PK = parDodacList_FK_PK;
    // Count, price and VAT amount are rounded to 2, 4 and 2 places as in their checks, so
    // accepting an untouched field does not alter its text. Code, name, unit and rate go in as
    // they came.
    nacitat(parEditKodTovaruText, parEditNazovText, formatovat(parEditPocetText, 2), parEditMernJednText,
            formatovat(parEditJednotkovaCenaText, 4), parEditSadzbaDPHText, formatovat(parEditSumaDPHText, 2));
}

void TFAddEditRozpisTovarDodaciList::nacitat(const QString& kod, const QString& nazov, const QString& pocet,
                                             const QString& mernJedn, const QString& cena, const QString& sadzba,
                                             const QString& dph)
{
    Edit_KodTovaru->setText(kod);
    Edit_Nazov->setText(nazov);
    Edit_Pocet->setText(pocet);
    Edit_MernJedn->setText(mernJedn);
    Edit_JednotkovaCena->setText(cena);
    Edit_SadzbaDPH->setText(sadzba);
    Edit_SumaDPH->setText(dph);
    // Each pair starts with the loaded text against an empty one. A loaded count of 3.00 therefore
    // counts as changed until it has been accepted once more as 3.00.
    pocetList = {pocet, QString()};
    jednotkovaCenaList = {cena, QString()};
    // Kept as loaded for the window's life: a line loaded with a rate is
    // recomputed whenever count or price is accepted.
    sadzbaDPHList = {sadzba, QString()};
    setNewRecord(false);
    startChangeTimer();
}

// ---- checks ---------------------------------------------------------------------------------------

namespace {

// Common end of a failed check. It hands back false so that the check can return it directly, and
// it sets the failed mark after moving the focus, so that the mark is the last state written.
bool chyba(QWidget* dialog, QLineEdit* edit, const QString& text)
{
    ui::formTexts().showErrorBox(dialog, text, QStringLiteral("001"));
    edit->setFocus(Qt::OtherFocusReason);
    ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
    return false;
}

} // namespace

bool TFAddEditRozpisTovarDodaciList::controllPovinny(QLineEdit* edit, const QString& nazovPola)
{
    // Blanks alone count as empty, but an accepted text is left untrimmed.
    if (!edit->text().trimmed().isEmpty())
        return true;
    return chyba(this, edit, nazovPola + ui::formTexts().errorText(1) + QStringLiteral("!!"));
}

// Unlike price and VAT amount, the count gets no zero put in for an empty field. The rounded text
// goes into the field and the pair before vypocitatDph() runs, because that method reads both.
bool TFAddEditRozpisTovarDodaciList::controllPocet()
{
    const QString t = CService::desatinnyTextZaokruhleny(Edit_Pocet->text(), 2);
    if (t.isEmpty()) {
        const ui::FormTexts& ft = ui::formTexts();
        return chyba(this, Edit_Pocet,
                     QStringLiteral("Počet: ") + ft.errorText(1) + QStringLiteral(" a ") + ft.errorText(8)
                         + QStringLiteral("!!"));
    }
    Edit_Pocet->setText(t);
    pocetList.posunut(t);
    vypocitatDph();
    return true;
}

bool TFAddEditRozpisTovarDodaciList::controllJednotkovaCena()
{
    // An empty price is taken as 0, while text that is no number is refused.
    const QString typed = Edit_JednotkovaCena->text().trimmed();
    const QString t = CService::desatinnyTextZaokruhleny(typed.isEmpty() ? QStringLiteral("0") : typed, 4);
    if (t.isEmpty())
        return chyba(this, Edit_JednotkovaCena,
                     QStringLiteral("Jedn. cena: ") + ui::formTexts().errorText(1) + QStringLiteral("!!"));
    Edit_JednotkovaCena->setText(t);
    jednotkovaCenaList.posunut(t);
    vypocitatDph();
    return true;
}

bool TFAddEditRozpisTovarDodaciList::controllSumaDPH()
{
    // Empty counts as 0 here too. No recalculation follows, so an amount typed by hand stays until
    // a later calculation replaces it.
    const QString typed = Edit_SumaDPH->text().trimmed();
    const QString t = CService::desatinnyTextZaokruhleny(typed.isEmpty() ? QStringLiteral("0") : typed, 2);
    if (t.isEmpty())
        return chyba(this, Edit_SumaDPH,
                     QStringLiteral("DPH(Eur): ") + ui::formTexts().errorText(1) + QStringLiteral("!!"));
    Edit_SumaDPH->setText(t);
    return true;
}

bool TFAddEditRozpisTovarDodaciList::controllBeforePost()
{
    // Stops at the first failing field, so one message appears at a time. controllPocet() also
    // rounds the count and may recalculate the VAT amount, so fields can still change here.
    return controllPovinny(Edit_KodTovaru, QStringLiteral("Kód tovaru: "))
        && controllPovinny(Edit_Nazov, QStringLiteral("Názov: ")) && controllPocet()
        && controllPovinny(Edit_MernJedn, QStringLiteral("Merná jednotka: "));
}

void TFAddEditRozpisTovarDodaciList::vypocitatDph()
{
    // Without all three inputs the VAT amount is left as it stands.
    if (Edit_Pocet->text().isEmpty() || Edit_JednotkovaCena->text().isEmpty() || Edit_SadzbaDPH->text().isEmpty())
        return;
    // Without a change in any pair the amount is kept. A count accepted as 2.00 and then as 3.00
    // makes its pair differ, and the calculation goes on.
    if (pocetList.rovnake() && jednotkovaCenaList.rovnake() && sadzbaDPHList.rovnake())
        return;
    if (!CGlobalVar::instance().getIsPlatcaDPH()) {
        Edit_SumaDPH->setText(QStringLiteral("0.00"));
        return;
    }
    // With a rate of 20, a count of 3 and a price of 2.5 the result is 20 / 100 * 7.5, that is
    // 1.5.
    const double sadzba = cisloAleboNula(Edit_SadzbaDPH->text());
    const double pocet = cisloAleboNula(Edit_Pocet->text());
    const double cena = cisloAleboNula(Edit_JednotkovaCena->text());
    // On cents as a decimal, as the invoice line rounds it: 23 % of 13.50 is 3.11.
    Edit_SumaDPH->setText(CService::sumaText(sadzba / 100 * (pocet * cena)));
}

void TFAddEditRozpisTovarDodaciList::vybratSadzbu()
{
    // The value -1 means that the rate stays as it is.
    double sadzba = -1;
    {
        TFSadzbaDPH picker(this);
        picker.execModal(this);
        sadzba = TFSadzbaDPH::getGlobSadzba();
    }
    if (sadzba != -1) {
        // A rate of 5.5 differs from its truncated 5 and is refused with a warning; 23 equals its
        // truncated value and is taken.
        if (sadzba != std::trunc(sadzba)) {
            // The goods lines keep whole per cent.
            ui::MessageService::instance().warning(
                this, windowTitle(),
                QStringLiteral("Sadzba DPH %1 % má desatinnú časť; riadok dodacieho listu berie len sadzbu v celých "
                               "percentách.")
                    .arg(worktable::numberText(sadzba)));
        } else {
            Edit_SadzbaDPH->setText(worktable::numberText(sadzba));
            vypocitatDph();
        }
    }
    Timer_ChangedRecordTimer();
    // A row hidden for the organisations without prices cannot take the focus, so one of the
    // buttons gets it instead.
    if (Edit_SumaDPH->isEnabled() && Edit_SumaDPH->isVisibleTo(this))
        Edit_SumaDPH->setFocus(Qt::OtherFocusReason);
    else if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
    else
        BitBtn_Cancel->setFocus(Qt::OtherFocusReason);
}

// Looks the table up anew at each call. The cast gives null for a missing object as well as for
// one of another class, and both end in the exception, as does a cleared open flag.
WorkTable* TFAddEditRozpisTovarDodaciList::tabulka() const
{
    const CGlobalVar& gv = CGlobalVar::instance();
    auto* tb = qobject_cast<WorkTable*>(gv.getAdsTableDodacieListRozpis());
    if (!gv.getIsAdsTableDodacieListRozpis() || !tb)
        throw Exception(QStringLiteral("Tovar dodacieho listu nie je otvorený"));
    return tb;
}

bool TFAddEditRozpisTovarDodaciList::ulozitUdaje()
{
    try {
        WorkTable* tb = tabulka();
        const QList<QPair<QString, QString>> hodnoty{
            {QStringLiteral("KodTovaru"), Edit_KodTovaru->text()},
            {QStringLiteral("Nazov"), Edit_Nazov->text()},
            {QStringLiteral("Pocet"), Edit_Pocet->text()},
            {QStringLiteral("MernJedn"), Edit_MernJedn->text()},
            {QStringLiteral("JednotkovaCena"), Edit_JednotkovaCena->text()},
            {QStringLiteral("SadzbaDPH"), Edit_SadzbaDPH->text()},
            {QStringLiteral("SumaDPH"), Edit_SumaDPH->text()}};
        if (s_pridavanie) {
            // Only a new row gets the two keys; an update passes the seven field values alone.
            QList<QPair<QString, QString>> riadok{{QStringLiteral("ID"), QString::number(globID)},
                                                  {QStringLiteral("DodacList_FK_PK"),
                                                   QString::number(globDodacList_FK_PK)}};
            tb->appendRow(riadok + hodnoty);
        } else {
            // The line by its ID: the note editor's grid may have moved meanwhile.
            if (tb->updateRowTexts(globID, hodnoty) != 1)
                throw platform::PlainException(QStringLiteral("Položka %1 sa nenašla").arg(globID));
        }
        // Reached only once the table has taken the row, so a failed write does not set the flag.
        s_ulozil = true;
        return true;
    } catch (const std::exception& e) {
        // No return follows, so the method relies on this call to throw. The error leaves the
        // method instead of being shown here.
        rethrowWrappedPlain(e, location("ulozitUdaje"));
    }
}
