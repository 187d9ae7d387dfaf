/*
 * Runs the dialog that adds or changes one pre-set posting, keeping its two accounts as chart row
 * IDs beside the typed numbers. insert() or edit() must load the state before the dialog is used.
 * Debit and credit share one set of methods, which get a Strana telling them which edits, picker
 * and ID to work on. An ID changes either when a typed pair is found in the chart or when a row is
 * picked there. Saving relies on controllBeforePost() having run the field checks again, because
 * ulozitUdaje() writes the IDs and not the numbers.
 */
#include "TFAddEditPredkontacie.h"

#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "SQLCommandU.h"
#include "TFUctOsnova.h"
#include "WorkTableMerge.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Turns an ID into query text: -1, the mark for "none", becomes an empty string, while 7 becomes
// "7". Both the posting's own ID and the account IDs go through here.
QString idText(int id)
{
    return id == -1 ? QString() : QString::number(id);
}

// The code goes into the journal's PredkTyp_FK; the description into the
// list's column of 25 characters.
constexpr int kTypLength = 10;
constexpr int kPopisLength = 25;
constexpr int kUcetLength = 3;

} // namespace

TFAddEditPredkontacie::TFAddEditPredkontacie(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditPredkontacie"));
    setWindowTitle(QStringLiteral("Predkontácie - Editácia"));
    Edit_Typ = addEdit(QStringLiteral("Edit_Typ"), QStringLiteral("Typ"), kTypLength,
                       [this](QWidget* next) { return controllTyp(next); });
    Edit_Popis = addEdit(QStringLiteral("Edit_Popis"), QStringLiteral("Popis"), kPopisLength);

    // One group per side: synthetic and analytic number and the picker.
    auto side = [this](const char* groupName, const QString& caption, const char* suName, const char* auName,
                       const char* pickerName, ui::FieldEdit*& su, ui::FieldEdit*& au, QPushButton*& picker) {
        auto* group = new QGroupBox(caption, Panel_Main);
        group->setObjectName(QLatin1String(groupName));
        auto* row = new QHBoxLayout(group);
        auto makeEdit = [group](const char* name) {
            auto* edit = new ui::FieldEdit(group);
            edit->setObjectName(QLatin1String(name));
            // Only the length: a synthetic number that is no number fails its check.
            edit->setMaxLength(kUcetLength);
            // Room for four zeros plus 16 pixels, one digit wider than the three characters the
            // field accepts.
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
            return edit;
        };
        row->addWidget(new QLabel(QStringLiteral("Syn."), group));
        su = makeEdit(suName);
        row->addWidget(su);
        row->addWidget(new QLabel(QStringLiteral("An."), group));
        au = makeEdit(auName);
        row->addWidget(au);
        picker = new QPushButton(QStringLiteral("..."), group);
        picker->setObjectName(QLatin1String(pickerName));
        // A push button in a dialog is auto-default unless told otherwise, so Enter in a field
        // could open the picker.
        picker->setAutoDefault(false);
        // No tab stop: the analytic check sends the focus here when both numbers are empty.
        picker->setFocusPolicy(Qt::ClickFocus);
        row->addWidget(picker);
        row->addStretch(1);
        fieldsLayout()->addRow(group);
    };
    // The lambda fills the member pointers through its reference parameters. Both calls must come
    // before the checks, filters and connections below, which use those pointers.
    side("GroupBox_MaDat", QStringLiteral("MáDať"), "Edit_SU", "Edit_AU", "BitBtn1", Edit_SU, Edit_AU, BitBtn1);
    side("GroupBox_Dal", QStringLiteral("Dal"), "Edit_SUPrt", "Edit_AUPrt", "BitBtn2", Edit_SUPrt, Edit_AUPrt,
         BitBtn2);

    // Checks in the order of the full check; the tab order follows it.
    checks().add(Edit_SU, [this](QWidget* next) { return controllSU(madat(), next); });
    // Each lambda builds its Strana when the check runs. The synthetic check comes before the
    // analytic one because the latter looks up both numbers together.
    checks().add(Edit_AU, [this](QWidget* next) { return controllAU(madat(), next); });
    checks().add(Edit_SUPrt, [this](QWidget* next) { return controllSU(dal(), next); });
    checks().add(Edit_AUPrt, [this](QWidget* next) { return controllAU(dal(), next); });
    for (QWidget* w : {static_cast<QWidget*>(Edit_SU), static_cast<QWidget*>(Edit_AU),
                       static_cast<QWidget*>(Edit_SUPrt), static_cast<QWidget*>(Edit_AUPrt)}) {
        watch(w);
        // Lets eventFilter() see an Esc pressed inside an account edit, which may have to take the
        // red off a side.
        w->installEventFilter(this);
    }
    // All four buttons are watched, not just the pickers: focus on save or cancel then replaces a
    // picker's name in lastButton_.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn_Ulozit, BitBtn_Cancel})
        b->installEventFilter(this);

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn1Click(); }, location("BitBtn1Click")); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn2Click(); }, location("BitBtn2Click")); });
    setButtonNavigation(true);
}

TFAddEditPredkontacie::Strana TFAddEditPredkontacie::madat()
{
    // The values follow the member order of Strana. The ID is passed as a pointer, so a lookup or
    // a pick writes straight into the dialog's member.
    return {Edit_SU, Edit_AU, BitBtn1, &Uct_UctOsnFK, true};
}

TFAddEditPredkontacie::Strana TFAddEditPredkontacie::dal()
{
    return {Edit_SUPrt, Edit_AUPrt, BitBtn2, &Prt_UctOsnFK, false};
}

void TFAddEditPredkontacie::insert(int parID)
{
    Uct_UctOsnFK = -1;
    Prt_UctOsnFK = -1;
    EditTypText.clear();
    EditPopisText.clear();
    EditSUText.clear();
    EditAUText.clear();
    EditSUPrtText.clear();
    EditAUPrtText.clear();
    globalID = parID;
    // Only -1 makes the record new; idText() later turns the same -1 into the empty ID handed to
    // the insert.
    setNewRecord(globalID == -1);
    startChangeTimer();
}

void TFAddEditPredkontacie::edit(int ID, int Uct_UctOsn_FK, int Pr_UctOsn_FK, const QString& Typ,
                                 const QString& Popis, const QString& MaDatSU, const QString& MaDatAU,
                                 const QString& DalSU, const QString& DalAU)
{
    try {
        globalID = ID;
        Uct_UctOsnFK = Uct_UctOsn_FK;
        Prt_UctOsnFK = Pr_UctOsn_FK;
        EditTypText = Typ;
        EditPopisText = Popis;
        EditSUText = MaDatSU;
        EditAUText = MaDatAU;
        EditSUPrtText = DalSU;
        EditAUPrtText = DalAU;
        Edit_Typ->setText(Typ);
        Edit_Popis->setText(Popis);
        Edit_SU->setText(MaDatSU);
        Edit_AU->setText(MaDatAU);
        Edit_SUPrt->setText(DalSU);
        Edit_AUPrt->setText(DalAU);
        // Journal entries refer to the posting by its code, in any year.
        Edit_Typ->setEnabled(!controllIsUctovane(Typ));
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        // A failed journal count arrives here already wrapped by controllIsUctovane() and is
        // wrapped again with this method's location.
        rethrowWrapped(e, location("edit"));
    }
}

// ---- checks -----------------------------------------------------------------------

bool TFAddEditPredkontacie::controllTyp(QWidget* /*next*/)
{
    // A code in use cannot be changed here, so there is nothing to check.
    if (!Edit_Typ->isEnabled())
        return true;
    const QString typ = Edit_Typ->text();
    // An empty code fails without a query. The single message below therefore joins two texts, one
    // for each reason.
    if (!typ.isEmpty() && !controllTypExsist(typ))
        return true;
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, t.errorText(1) + QStringLiteral(" alebo ") + t.errorText(7) + QStringLiteral("!!"),
                   QStringLiteral("001"));
    Edit_Typ->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditPredkontacie::controllSU(const Strana& s, QWidget* next)
{
    // On the way to the analytic number or the picker an empty number may wait.
    if (s.SU->text().isEmpty() && next && (next == s.AU || next == s.picker))
        return true;
    // A null next, as in the full check, ends up here even with an empty number, so the allowance
    // above holds only while moving between fields.
    return ui::fieldcheck::syntheticAccount(s.SU);
}

bool TFAddEditPredkontacie::controllAU(const Strana& s, QWidget* next)
{
    // The full check is told no widget: no rule of where the focus goes applies.
    const bool full = next == nullptr;
    // May redirect the focus. If it leads back to the synthetic number or to the picker, the check
    // passes without a lookup and the accepted ID stays unchanged.
    QWidget* toward = ui::fieldcheck::completeAnalyticAccount(s.SU, s.AU, s.picker, next, !full);
    if (!full && (toward == s.SU || toward == s.picker))
        return true;
    if (s.AU->text().isEmpty()) {
        const ui::FormTexts& t = ui::formTexts();
        t.showErrorBox(this, t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"),
                       QStringLiteral("001"));
        s.AU->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // From here both numbers go to the chart. If 311 and 001 are found as row 57 on the debit
    // side, Uct_UctOsnFK becomes 57 and, outside the full check, the focus moves on to the credit
    // side.
    if (!controllUcet(s))
        return false;
    if (!full) {
        if (s.debit)
            Edit_SUPrt->setFocus(Qt::OtherFocusReason);
        else if (BitBtn_Ulozit->isEnabled())
            BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool TFAddEditPredkontacie::controllUcet(const Strana& s)
{
    try {
        db::Query query = sqlcmd::openQuery(
            connection(),
            CSQLCommand::instance().getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(s.SU->text(), s.AU->text()));
        // Only a hit writes the ID. A miss leaves the earlier one in place, so callers must heed
        // the false result and not judge by the ID.
        if (query.next()) {
            *s.id = query.asInt(QStringLiteral("ID"));
            setStranaState(s, ui::FieldEdit::State::Normal);
            return true;
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllUcet"));
    }
    const ui::FormTexts& t = ui::formTexts();
    // The account looked for is named, as the journal editor names it.
    t.showErrorBox(this, t.errorText(25) + QStringLiteral(": ") + s.SU->text() + QLatin1Char('/') + s.AU->text()
                       + QStringLiteral("!!"),
                   QStringLiteral("025"));
    setStranaState(s, ui::FieldEdit::State::Failed);
    // Focusing the picker also records it in lastButton_ through eventFilter(), which is how a
    // following Esc knows which side's red to clear.
    if (s.picker->isEnabled())
        s.picker->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditPredkontacie::controllTypExsist(const QString& typ) const
{
    try {
        // The posting's own ID goes along with the code, as empty text for a new one. A result
        // that is no number converts to 0 and counts as not present.
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getCountTypInPredkontacie(typ, idText(globalID)))
                   .toLongLong()
            != 0;
    } catch (const std::exception& e) {
        // Must not return, since no value follows it; the same holds in controllIsUctovane().
        rethrowWrapped(e, location("controllTypExsist"));
    }
}

bool TFAddEditPredkontacie::controllIsUctovane(const QString& typ) const
{
    try {
        // A count other than 0 makes edit() disable the code box, and controllTyp() then accepts
        // the code unchecked.
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getPocetUctovDennikPredkTyp(typ)).toLongLong()
            != 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllIsUctovane"));
    }
}

bool TFAddEditPredkontacie::controllBeforePost()
{
    // Has to come first: the analytic checks refresh both IDs, and the comparison below needs the
    // refreshed ones. Two different rows pass, while 57 on both sides is refused and only the
    // credit side turns red.
    if (!checks().runAll(location("controllBeforePost")))
        return false;
    // The journal refuses an entry with one account on both sides, so the
    // posting may not offer one.
    if (Uct_UctOsnFK == Prt_UctOsnFK) {
        ui::formTexts().showErrorBox(this, ui::formTexts().errorText(32), QStringLiteral("032"));
        setStranaState(dal(), ui::FieldEdit::State::Failed);
        Edit_SUPrt->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TFAddEditPredkontacie::setStranaState(const Strana& s, ui::FieldEdit::State state)
{
    // Both edits share one state because the lookup accepts or refuses the pair, not a single
    // number.
    s.SU->setState(state);
    s.AU->setState(state);
}

// ---- pickers ------------------------------------------------------------------------

void TFAddEditPredkontacie::BitBtn1Click()
{
    picked(madat());
}

void TFAddEditPredkontacie::BitBtn2Click()
{
    picked(dal());
}

void TFAddEditPredkontacie::picked(const Strana& s)
{
    {
        // The picker is destroyed at the end of this block. The choice is read afterwards through
        // a static method, so it does not depend on the dialog object.
        TFUctOsnova picker(this);
        picker.setSelSUSelAU(s.SU->text(), s.AU->text());
        picker.execModal(this);
    }
    const int id = TFUctOsnova::getSelectedID();
    if (id == -1)
        return;
    // The row is read again by its ID, so the numbers shown and the ID kept come from the same
    // record.
    db::Query query =
        sqlcmd::openQuery(connection(), CSQLCommand::instance().getSelectFromtbUctOsnovaByID(QString::number(id)));
    if (!query.next())
        return; // deleted meanwhile: nothing to take
    const int ucet = query.asInt(QStringLiteral("ID"));
    // Tested before anything is stored. A debit pick that equals the credit account passes here
    // and is caught by controllBeforePost().
    if (!s.debit && ucet == Uct_UctOsnFK) {
        // The same account on both sides: the credit side stays as it was.
        ui::formTexts().showErrorBox(this, ui::formTexts().errorText(32), QStringLiteral("032"));
        return;
    }
    *s.id = ucet;
    s.SU->setText(query.asString(QStringLiteral("SyntUcet")));
    s.AU->setText(query.asString(QStringLiteral("AnalyUcet")));
    // A row lacking either number leaves the focus and the colour of the side as they were.
    if (s.SU->text().isEmpty() || s.AU->text().isEmpty())
        return;
    if (s.debit)
        Edit_SUPrt->setFocus(Qt::OtherFocusReason);
    else if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
    // Removes the red that an earlier failed lookup may have left, as the picked row replaces the
    // refused numbers.
    setStranaState(s, ui::FieldEdit::State::Normal);
}

// ---- keys -----------------------------------------------------------------------------

bool TFAddEditPredkontacie::eventFilter(QObject* watched, QEvent* event)
{
    // Remembers the last focused button by name, because by the time Esc is handled the focus may
    // be elsewhere.
    if (event->type() == QEvent::FocusIn) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button->window() == this)
            lastButton_ = button->objectName();
    }
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // Taken before the base class acts. Comparing it with the focus afterwards shows whether this
    // very key moved the focus to Panel_Main; a further Esc finds it already there and clears
    // nothing.
    const bool parked = Panel_Main->hasFocus();
    const bool handled = ui::EditorDialog::eventFilter(watched, event);
    if (escape && handled && !parked && Panel_Main->hasFocus())
        afterEscape();
    return handled;
}

void TFAddEditPredkontacie::keyPressEvent(QKeyEvent* event)
{
    const bool escape = event->key() == Qt::Key_Escape;
    // The same before-and-after comparison as in eventFilter(), for an Esc that reaches the
    // dialog's own key handler.
    const bool parked = Panel_Main->hasFocus();
    ui::EditorDialog::keyPressEvent(event);
    if (escape && !parked && Panel_Main->hasFocus())
        afterEscape();
}

void TFAddEditPredkontacie::afterEscape()
{
    // If the last button was save or cancel, or none had the focus yet, neither side changes. Only
    // the colour is reset; numbers and accepted IDs stay.
    if (lastButton_ == BitBtn1->objectName())
        setStranaState(madat(), ui::FieldEdit::State::Normal);
    else if (lastButton_ == BitBtn2->objectName())
        setStranaState(dal(), ui::FieldEdit::State::Normal);
}

// ---- save -------------------------------------------------------------------------------

bool TFAddEditPredkontacie::ulozitUdaje()
{
    // A new posting gets its ID inside the insert; the accounts are the
    // chart rows the check accepted, not the typed numbers.
    return TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getInsertIntotbPredkontacie(
        idText(globalID), Edit_Typ->text(), Edit_Popis->text(), idText(Uct_UctOsnFK), idText(Prt_UctOsnFK)));
}
