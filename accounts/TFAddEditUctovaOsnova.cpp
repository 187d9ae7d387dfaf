/*
 * Runs the dialog that creates, edits or copies one chart account, whose synthetic and analytic
 * numbers live as a pair in a table of their own. setID, edit or duplovat store the id and the
 * starting texts in members, and fillControls copies these into the boxes. Leaving a box runs its
 * own check, and controllBeforePost runs the same checks again in a fixed order with the duplicate
 * test among them. ulozitUdaje then reads the texts as the checks left them and writes pair and
 * row in one transaction. Throughout, an id of -1 means a record that has no row yet.
 */
#include "TFAddEditUctovaOsnova.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFCiselnikUctOsnPod.h"
#include "YearSchemaU.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The kinds in the combo's order; the letter written is the first one of the text.
const QStringList& druhy()
{
    // Keep this order equal to the letters in druhIndex: the position found there selects the item
    // here. Only the first letter is saved, so the blank at the end of the last text never reaches
    // the database.
    static const QStringList items{QStringLiteral("Aktíva"), QStringLiteral("Pasíva"), QStringLiteral("Nákladový"),
                                   QStringLiteral("Výnosový"), QStringLiteral("Uzávierkový ")};
    return items;
}

// The combo index of a kind letter; -1 for another letter.
int druhIndex(const QString& letter)
{
    // The position in this string is the combo index: " n " is trimmed and raised to "N" and gives
    // 2. The size test matters because indexOf would find an empty text, and also "AP", at
    // position 0.
    static const QString letters = QStringLiteral("APNVU");
    const QString l = letter.trimmed().toUpper();
    return l.size() == 1 ? int(letters.indexOf(l)) : -1;
}

// True for plain digits with a value above zero: "007" passes, while "000" and an empty text do
// not. A number too long for 64 bits is refused as well, because toLongLong then returns 0.
bool kladneCeleCislo(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Each character is tested because toLongLong alone would also accept a sign or surrounding
    // blanks, as in "+5" or " 5".
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return text.toLongLong() > 0;
}

// An amount as the edits show it ("0.00"); ok is false for a text that is no number.
QString amountText(QString text, bool* ok = nullptr)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool isNumber = true;
    // An empty text counts as zero and leaves isNumber true, so an empty amount box passes and is
    // rewritten as "0.00".
    const double value = text.isEmpty() ? 0.0 : text.toDouble(&isNumber);
    if (ok)
        *ok = isNumber;
    // + 0.0 turns a rounded -0 into 0.
    const double rounded = isNumber ? double(CService::RoundD(value, 2)) + 0.0 : 0.0;
    // A text that is no number also ends up as "0.00" here; a caller that must tell it from a real
    // zero passes ok, as controllAmount does.
    return QString::number(rounded, 'f', 2);
}

} // namespace

// Builds the boxes from top to bottom, then decides once, from the table's columns and the firm,
// whether the second name is offered. That decision holds as long as the dialog lives.
TFAddEditUctovaOsnova::TFAddEditUctovaOsnova(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditUctovaOsnova"));
    setWindowTitle(QStringLiteral("Účtová osnova-Editácia"));

    // A labelled edit of a group, registered as addEdit registers those of the form.
    const auto fieldIn = [this](QGroupBox* group, QBoxLayout* layout, const char* name, const QString& label,
                                int maxLength, ui::FieldChecks::Check check) {
        auto* edit = new ui::FieldEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        // A maxLength of 0 means no limit of our own, as for the two amounts.
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        auto* caption = new QLabel(label, group);
        caption->setBuddy(edit);
        layout->addWidget(caption);
        layout->addWidget(edit);
        checks().add(edit, std::move(check));
        watch(edit);
        edit->installEventFilter(this);
        return edit;
    };

    GroupBox_Ucet = new QGroupBox(QStringLiteral("Účet"), Panel_Main);
    GroupBox_Ucet->setObjectName(QStringLiteral("GroupBox_Ucet"));
    auto* ucet = new QHBoxLayout(GroupBox_Ucet);
    // nesudit comes first in the exit checks: when the focus went to another window, the check
    // passes at once, with no message and no rewriting of the text. A null next does not count as
    // another window, so the field is then judged unless the picker is open.
    Edit_SU = fieldIn(GroupBox_Ucet, ucet, "Edit_SU", QStringLiteral("Syn.ú."), 3,
                      [this](QWidget* next) { return nesudit(next) || controllSU(next); });
    Edit_AU = fieldIn(GroupBox_Ucet, ucet, "Edit_AU", QStringLiteral("Ana.ú."), 3,
                      [this](QWidget* next) { return nesudit(next) || controllAU(next); });
    // A validator restrains only what the user enters; setText goes past it. Texts set by
    // fillControls or the picker are therefore judged by the checks alone.
    Edit_SU->setValidator(new ui::AccountPartValidator(Edit_SU));
    Edit_AU->setValidator(new ui::AccountPartValidator(Edit_AU));
    SpeedButton_UctOsnPod = new QPushButton(QStringLiteral("..."), GroupBox_Ucet);
    SpeedButton_UctOsnPod->setObjectName(QStringLiteral("SpeedButton_UctOsnPod"));
    // Taking no focus, it runs no exit check of the field being typed.
    SpeedButton_UctOsnPod->setFocusPolicy(Qt::NoFocus);
    // As an auto-default button it could be pressed by Enter while the user is typing in a field
    // of the dialog.
    SpeedButton_UctOsnPod->setAutoDefault(false);
    SpeedButton_UctOsnPod->setFixedWidth(
        SpeedButton_UctOsnPod->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    ucet->addWidget(SpeedButton_UctOsnPod);
    ucet->addStretch();
    connect(SpeedButton_UctOsnPod, &QPushButton::clicked, this,
            [this] { guarded([this] { SpeedButton_UctOsnPodClick(); }, location("SpeedButton_UctOsnPodClick")); });
    fieldsLayout()->addRow(GroupBox_Ucet);

    Edit_Nazov = addEdit(QStringLiteral("Edit_Nazov"), QStringLiteral("Názov položky:"), 100,
                         [this](QWidget* next) { return nesudit(next) || controllNazov(next); });
    Edit_Nazov->setMinimumWidth(Edit_Nazov->fontMetrics().averageCharWidth() * 50);

    ComboBox_Druh = new QComboBox(Panel_Main);
    ComboBox_Druh->setObjectName(QStringLiteral("ComboBox_Druh"));
    ComboBox_Druh->addItems(druhy());
    auto* druhLabel = new QLabel(QStringLiteral("Druh"), Panel_Main);
    druhLabel->setBuddy(ComboBox_Druh);
    fieldsLayout()->addRow(druhLabel, ComboBox_Druh);
    watch(ComboBox_Druh);

    GroupBox_PocStav = new QGroupBox(QStringLiteral("Počiatočný stav"), Panel_Main);
    GroupBox_PocStav->setObjectName(QStringLiteral("GroupBox_PocStav"));
    auto* pocStav = new QHBoxLayout(GroupBox_PocStav);
    Edit_MaDat = fieldIn(GroupBox_PocStav, pocStav, "Edit_MaDat", QStringLiteral("Má dať"), 0,
                         [this](QWidget* next) { return nesudit(next) || controllMaDat(next); });
    Edit_Dal = fieldIn(GroupBox_PocStav, pocStav, "Edit_Dal", QStringLiteral("Dal"), 0,
                       [this](QWidget* next) { return nesudit(next) || controllDal(next); });
    for (ui::FieldEdit* e : {Edit_MaDat, Edit_Dal}) {
        e->setValidator(new ui::AmountValidator(e));
        e->setAlignment(Qt::AlignRight);
    }
    fieldsLayout()->addRow(GroupBox_PocStav);

    GroupBox_NazovFr = new QGroupBox(Panel_Main);
    GroupBox_NazovFr->setObjectName(QStringLiteral("GroupBox_NazovFr"));
    auto* nazovFr = new QHBoxLayout(GroupBox_NazovFr);
    // Always passes: the second name is optional.
    Edit_NazovFr = fieldIn(GroupBox_NazovFr, nazovFr, "Edit_NazovFr", QStringLiteral("Názov položky(Fr):"), 100, {});
    fieldsLayout()->addRow(GroupBox_NazovFr);

    try {
        // The column is looked up because a database may lack it. The name is compared without
        // regard to case, and once found the flag stays true for the remaining columns.
        for (const db::ColumnInfo& c : connection().columns(QStringLiteral("tbUctOsnova")))
            NazovPolozkyFrExsist =
                NazovPolozkyFrExsist || c.name.compare(QLatin1String("NazovPolozkyFr"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
    const CGlobalVar& gv = CGlobalVar::instance();
    // Both conditions are needed: one of the two firms and a table that has the column.
    // ulozitUdaje reads this flag too, so a hidden box never supplies a name.
    nazovFrShown = (gv.getIsIcoEqualsWithPirsonelIco() || gv.getIsIcoEqualsWithQuintaraIco()) && NazovPolozkyFrExsist;
    GroupBox_NazovFr->setVisible(nazovFrShown);
}

// ---- preparation ------------------------------------------------------------------------

void TFAddEditUctovaOsnova::setID(int parId)
{
    id = parId;
    EditSUText.clear();
    EditAUText.clear();
    EditNazovText.clear();
    // A new account starts with empty amounts, not "0.00"; the amount checks fill in the zeros
    // when a box is left or before the save.
    EditMaDatTextForm.clear();
    EditDalTextForm.clear();
    EditNazovFrText.clear();
    ComboBoxDruhItemIndex = 0;
    fillControls();
}

void TFAddEditUctovaOsnova::edit(int parId, const QString& parEditSUText, const QString& parEditAUText,
                                 const QString& parEditNazovText, const QString& parDruh, const QString& EditMaDatText,
                                 const QString& EditDalText, const QString& parEditNazovFrText)
{
    prepare(parId, parEditSUText, parEditAUText, parEditNazovText, parDruh, EditMaDatText, EditDalText,
            parEditNazovFrText);
}

void TFAddEditUctovaOsnova::duplovat(const QString& parId, const QString& parEditSUText, const QString& parEditAUText,
                                     const QString& parEditNazovText, const QString& parDruh,
                                     const QString& EditMaDatText, const QString& EditDalText,
                                     const QString& parEditNazovFrText)
{
    bool ok = false;
    // "-1" is read as the number -1, which makes the copy a new record; another number would stay
    // the id of the row to be saved.
    const int copyId = parId.trimmed().toInt(&ok);
    prepare(ok ? copyId : 0, parEditSUText, parEditAUText, parEditNazovText, parDruh, EditMaDatText, EditDalText,
            parEditNazovFrText);
}

void TFAddEditUctovaOsnova::prepare(int parId, const QString& su, const QString& au, const QString& nazov,
                                    const QString& druh, const QString& maDat, const QString& dal,
                                    const QString& nazovFr)
{
    id = parId;
    EditSUText = su;
    EditAUText = au;
    EditNazovText = nazov;
    EditNazovFrText = nazovFr;
    // druhIndex gives -1 for an unknown letter, which would leave the combo without a selection
    // and the save without a kind. qMax turns it into 0, the first kind; "V" gives 3 and is kept.
    ComboBoxDruhItemIndex = qMax(0, druhIndex(druh));
    // Stored amounts take the same form as checked ones, so "1234,5" is shown as "1234.50".
    EditMaDatTextForm = amountText(maDat);
    EditDalTextForm = amountText(dal);
    fillControls();
}

// Overwrites every box from the members, so they must be set first. The change timer is started
// only when all boxes hold their starting values.
void TFAddEditUctovaOsnova::fillControls()
{
    Edit_SU->setText(EditSUText);
    Edit_AU->setText(EditAUText);
    Edit_Nazov->setText(EditNazovText);
    ComboBox_Druh->setCurrentIndex(ComboBoxDruhItemIndex);
    Edit_MaDat->setText(EditMaDatTextForm);
    Edit_Dal->setText(EditDalTextForm);
    Edit_NazovFr->setText(EditNazovFrText);
    setNewRecord(id == -1);
    startChangeTimer(1000);
}

// ---- the framework chart ----------------------------------------------------------------

void TFAddEditUctovaOsnova::SpeedButton_UctOsnPodClick()
{
    {
        // The field being typed is judged when it is left for another field
        // of this form or saved, not because the picker took the focus.
        const QScopedValueRollback<bool> otvoreny(vyberOtvoreny, true);
        // execModal returns when the picker is closed. The flag set above is reset at the end of
        // this block, even if the picker throws, so exit checks cannot stay switched off.
        TFCiselnikUctOsnPod picker(this);
        picker.execModal();
    }
    // The choice is read through static methods, which is why it is still available after the
    // picker object is gone. An empty number means nothing was chosen and the form stays
    // untouched.
    const QString su = TFCiselnikUctOsnPod::getSelectedSU();
    if (su.isEmpty())
        return;
    // The analytic number stays as typed.
    Edit_SU->setText(su);
    Edit_Nazov->setText(TFCiselnikUctOsnPod::getSelectedNazov());
    // Unlike prepare, an unknown letter here keeps the kind already selected instead of falling
    // back to the first one.
    const int index = druhIndex(TFCiselnikUctOsnPod::getSelectedDruh());
    if (index >= 0)
        ComboBox_Druh->setCurrentIndex(index);
}

// ---- checks -----------------------------------------------------------------------------

bool TFAddEditUctovaOsnova::nesudit(QWidget* next) const
{
    // The focus went to another window (the picker, whatever way the window
    // system reports it): the field has not been left.
    return vyberOtvoreny || (next && next->window() != this);
}

// Besides judging the number it pads it to three digits: "21" becomes "021". The duplicate test
// and the save read the box afterwards, so this check has to run before them.
bool TFAddEditUctovaOsnova::controllSU(QWidget* /*next*/)
{
    const QString su = Edit_SU->text();
    if (kladneCeleCislo(su)) {
        Edit_SU->setText(su.rightJustified(3, QLatin1Char('0')));
        return true;
    }
    const ui::FormTexts& t = ui::formTexts();
    // "001", as every other check of a refused value: "???" is kept for
    // unexpected failures, which the error box writes to the log.
    t.showErrorBox(this, t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"),
                   QStringLiteral("001"));
    Edit_SU->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditUctovaOsnova::controllAU(QWidget* /*next*/)
{
    return ui::fieldcheck::analyticAccount(Edit_AU);
}

bool TFAddEditUctovaOsnova::controllNazov(QWidget* /*next*/)
{
    // The text is not trimmed, so only a truly empty name is refused.
    if (!Edit_Nazov->text().isEmpty())
        return true;
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, t.errorText(1) + QStringLiteral("!!"), QStringLiteral("001"));
    Edit_Nazov->setFocus(Qt::OtherFocusReason);
    return false;
}

namespace {

// An amount edit: empty or a number, rewritten as "0.00".
bool controllAmount(ui::FieldEdit* edit, const QString& caption)
{
    bool ok = false;
    // The check also normalizes: "12,5" is put back as "12.50" and an empty box as "0.00", which
    // is the text ulozitUdaje later passes on. A refused text stays as typed for the user to
    // correct.
    const QString text = amountText(edit->text(), &ok);
    if (ok) {
        edit->setText(text);
        return true;
    }
    const ui::FormTexts& t = ui::formTexts();
    // This is a free function without a dialog of its own, so the message takes the window of the
    // edit as its parent.
    t.showErrorBox(edit->window(),
                   caption + t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"),
                   QStringLiteral("001"));
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace

bool TFAddEditUctovaOsnova::controllMaDat(QWidget* /*next*/)
{
    return controllAmount(Edit_MaDat, QStringLiteral("MáDať: "));
}

bool TFAddEditUctovaOsnova::controllDal(QWidget* /*next*/)
{
    return controllAmount(Edit_Dal, QStringLiteral("Dal: "));
}

// Works in two steps: it finds the pair with these numbers, then counts the chart rows that use
// it. Call it only after both number checks, since it searches for the texts exactly as the boxes
// hold them.
bool TFAddEditUctovaOsnova::controllDuplicitaSUAU()
{
    // Without a valid synthetic number there is nothing to look up; refusing that number is the
    // task of controllSU.
    if (!kladneCeleCislo(Edit_SU->text()))
        return true;
    qint64 used = 0;
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        const qint64 pair =
            sqlcmd::scalar(connection(), sql.getTbRozpocUctyBy(Edit_SU->text(), Edit_AU->text())).toLongLong();
        // Without a pair of these numbers no chart row can use them.
        if (pair > 0)
            used = sqlcmd::scalar(connection(), sql.getCountUctOsnovaByRozpUctFK(QString::number(pair),
                                                                                 QString::number(id)))
                       .toLongLong();
    } catch (const std::exception& e) {
        // A failed query leaves as an exception, so it is never mistaken for a free number.
        rethrowWrapped(e, location("controllDuplicitaSUAU"));
    }
    if (used <= 0)
        return true;
    const ui::FormTexts& t = ui::formTexts();
    // The message ends in a word: a blank keeps it apart from the code.
    t.showErrorBox(this, t.errorText(15) + QStringLiteral(" Účet ") + t.errorText(7) + QLatin1Char(' '),
                   QStringLiteral("015"));
    Edit_AU->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditUctovaOsnova::controllBeforePost()
{
    struct Step {
        ui::FieldEdit* edit;
        std::function<bool()> check;
    };
    // The order matters: the duplicate test needs the padded synthetic number, so it follows the
    // two number checks. It has no edit of its own, because a clash concerns the pair and not one
    // field. The checks are called directly with a null next, bypassing nesudit, so a save always
    // judges every value.
    const Step steps[] = {
        {Edit_SU, [this] { return controllSU(nullptr); }},
        {Edit_AU, [this] { return controllAU(nullptr); }},
        {Edit_Nazov, [this] { return controllNazov(nullptr); }},
        {nullptr, [this] { return controllDuplicitaSUAU(); }},
        {Edit_MaDat, [this] { return controllMaDat(nullptr); }},
        {Edit_Dal, [this] { return controllDal(nullptr); }},
    };
    for (const Step& s : steps) {
        if (s.check())
            continue;
        if (s.edit)
            ui::FieldChecks::setEditState(s.edit, ui::FieldEdit::State::Failed);
        // Stopping at the first failure shows the user one message at a time and leaves the focus
        // in the box that caused it.
        return false;
    }
    return true;
}

// ---- save -------------------------------------------------------------------------------

qint64 TFAddEditUctovaOsnova::cisloParu(const QString& su, const QString& au)
{
    // A pair that no chart row uses is taken over (the pair check refused a used one).
    const qint64 found = sqlcmd::scalar(connection(), CSQLCommand::instance().getTbRozpocUctyBy(su, au)).toLongLong();
    // No pair found reads as 0, since IDs in use are above zero.
    if (found > 0)
        return found;
    // Must run inside the caller's transaction, otherwise a failing chart row would leave a pair
    // that nothing uses. No other insert may come between this one and the reading of its ID.
    TDM_AdsConn::instance().adsConnExecute2(
        CSQLCommand::instance().getInsertIntoRozpUctyFromUctovOsnov(QString(), su, au));
    // The ID the insert gave, read in the same transaction.
    return connection().lastInsertRowId();
}

// Takes one of three paths: a new row with a found or new pair, an existing row whose pair is
// renumbered, or an existing row that first needs a pair. Failures leave as exceptions, so the
// only value returned is true.
bool TFAddEditUctovaOsnova::ulozitUdaje()
{
    const QString su = Edit_SU->text();
    const QString au = Edit_AU->text();
    const QString nazov = Edit_Nazov->text();
    // The combo text is cut to its letter, for example "Nákladový" to "N", the form druhIndex
    // reads back.
    const QString druh = ComboBox_Druh->currentText().left(1).toUpper();
    const QString maDat = Edit_MaDat->text();
    const QString dal = Edit_Dal->text();
    const QString nazovFr = nazovFrShown ? Edit_NazovFr->text() : QString();
    const CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    // The pair and the row are written together or not at all. A failure
    // reaches the base, which shows it with this method as its location.
    db::Transaction transaction(connection());
    // The synthetic number before the save: a bank or cash account
    // renumbered into another kind, or back, changes what its entries pay.
    const QVariant predtym = id == -1
        ? QVariant()
        : sqlcmd::scalar(connection(), {QStringLiteral("SELECT rp.SyntUcet FROM tbUctOsnova uo"
                                                       " LEFT JOIN tbRozpocUcty rp ON rp.ID = uo.RozpUct_FK"
                                                       " WHERE uo.ID = ?"),
                                        {id},
                                        {}});
    if (id == -1) {
        // The pair comes first because the chart row stores its number.
        const qint64 pair = cisloParu(su, au);
        dm.adsConnExecute2(
            sql.getInsertIntotbUctOsnova(QString(), QString::number(pair), nazov, druh, maDat, dal, nazovFr));
    } else {
        const QString rowId = QString::number(id);
        // The pair is found through the row, not through the typed numbers, because those may just
        // have been changed.
        const qint64 pair = sqlcmd::scalar(connection(), sql.getRozpUctFKFromUctOsnovaByID(rowId)).toLongLong();
        if (pair > 0) {
            dm.adsConnExecute2(
                sql.getInsertIntotbUctOsnova(rowId, QString::number(pair), nazov, druh, maDat, dal, nazovFr));
            // Renumbered in place: whatever refers to the row shows the new number.
            dm.adsConnExecute2(sql.getInsertIntoRozpUctyFromUctovOsnov(QString::number(pair), su, au));
        } else {
            // A row that lost its pair gets one again.
            const qint64 newPair = cisloParu(su, au);
            dm.adsConnExecute2(
                sql.getInsertIntotbUctOsnova(rowId, QString::number(newPair), nazov, druh, maDat, dal, nazovFr));
        }
        // Only the synthetic number counts: going from 221 to 211 recalculates, a new analytic
        // number alone does not. A row without a pair gives an empty text here, which differs from
        // any checked number, so it recalculates too. This runs before the commit, so the
        // renumbering and its effects are kept or dropped together.
        if (predtym.toString() != su)
            yearschema::prepocitatUhrady(connection());
    }
    // Has to stay the last step: an exception anywhere above skips it, and then none of the writes
    // is kept.
    transaction.commit();
    return true;
}
