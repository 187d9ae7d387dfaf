/*
 * Edits one row of a document's VAT breakdown in the breakdown table that the global state holds
 * open. The constructor builds the fields and fills the type list, and setID2 must run next,
 * because it loads the row and remembers the table name and keys that the save passes on. Base and
 * rate give the VAT, and VAT, base and rate give the tolerance, so a change passes through
 * vypocitatDph and then vypocitatToleranciu. The chosen type decides which check boxes can be
 * ticked and whether the rate is fixed at zero. Saving runs the checks in a set order before the
 * values are written as text.
 */
#include "TFAddEditRozpisDPH.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFSadzbaDPH.h"
#include "WorkTableU.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <cmath>
#include <functional>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The types whose VAT may be deducted in part, and those under reverse charge.
bool jeOdpocitatelna(const QString& typ)
{
    // The codes are compared whole, so 22 does not cover 22a and each variant needs its own entry.
    // A type missing here gets its deductible box unticked and disabled by nezdanPolozka.
    static const QStringList typy{QStringLiteral("21"),  QStringLiteral("22"),  QStringLiteral("22a"),
                                  QStringLiteral("23"),  QStringLiteral("23a"), QStringLiteral("23b"),
                                  QStringLiteral("23c")};
    return typy.contains(typ);
}

bool jePrenesena(const QString& typ)
{
    return typ == QLatin1String("09") || typ == QLatin1String("09a") || typ == QLatin1String("09b");
}

// A field's text read as a number ('.' as the separator); false when it is none.
bool cislo(const QString& text, double& value)
{
    bool ok = false;
    const QString t = text.trimmed();
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Empty or not a number counts as 0.
double cisloAleboNula(const QString& text)
{
    double v = 0;
    return cislo(text, v) ? v : 0.0;
}

// The format "0.00": two decimals, halves away from zero.
QString dveDesatinne(double v)
{
    return CService::sumaText(v);
}

QString logicky(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The drop-down list shows each VAT type with its description ("01 – …");
// the box itself and the value saved stay the code.
class TypSPopisom : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the option used for drawing is changed, not the item's data. danTyp and the findText in
    // setID2 therefore still work with the bare code. A type without a description keeps the code
    // alone, with no dash after it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString popis = index.data(Qt::UserRole).toString().trimmed();
        if (!popis.isEmpty())
            option->text = index.data(Qt::DisplayRole).toString() + QStringLiteral(" – ") + popis;
    }
};

// The type list, which tells when its list closes up (an arrow key that
// changes the type is not a close-up).
class ZoznamTypov : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> closeUp;

    void hidePopup() override
    {
        // Read before the base call, which hides the view. hidePopup can also be called when no
        // list is open, and then closeUp must not fire.
        const bool bolOtvoreny = view() && view()->isVisible();
        QComboBox::hidePopup();
        if (bolOtvoreny && closeUp)
            closeUp();
    }
};

} // namespace

TFAddEditRozpisDPH::TFAddEditRozpisDPH(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditRozpisDPH"));
    setWindowTitle(QStringLiteral("Rozpis DPH-Editácia"));

    auto* typy = new ZoznamTypov(Panel_Main);
    typy->closeUp = [this] {
        // Queued, so that nezdanPolozka reads the type after the closing of the list has run its
        // course and not from inside hidePopup.
        QMetaObject::invokeMethod(
            this, [this] { guarded([this] { nezdanPolozka(); }, location("DBLookupComboBox1CloseUp")); },
            Qt::QueuedConnection);
    };
    DBLookupComboBox1 = typy;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setEditable(false);
    Label_DanTypPopis = new QLabel(Panel_Main);
    Label_DanTypPopis->setObjectName(QStringLiteral("Label_DanTypPopis"));
    Label_DanTypPopis->setWordWrap(true);
    auto* typRiadok = new QHBoxLayout;
    typRiadok->addWidget(DBLookupComboBox1);
    typRiadok->addWidget(Label_DanTypPopis, 1);
    auto* typPopis = new QLabel(QStringLiteral("Typ dane:"), Panel_Main);
    typPopis->setBuddy(DBLookupComboBox1);
    fieldsLayout()->addRow(typPopis, typRiadok);
    watch(DBLookupComboBox1);

    // Empty fields wait for the save, a refusal is said once, a click keeps its field.
    checks().setSparingExits(true);
    DBEdit_ZakladDane = addEdit(QStringLiteral("DBEdit_ZakladDane"), QStringLiteral("Základ dane:"), 0,
                                [this](QWidget*) { return controllZakladDane(1); });
    DBEdit_ZakladDane->setValidator(new ui::AmountValidator(DBEdit_ZakladDane));

    DBEdit_Sadzba = new ui::FieldEdit(Panel_Main);
    DBEdit_Sadzba->setObjectName(QStringLiteral("DBEdit_Sadzba"));
    // The rate cannot be typed. It comes from the loaded row, the picker or nulovaSadzba, and the
    // last two set the rate's ID along with it, so the number and the ID saved belong together.
    DBEdit_Sadzba->setEnabled(false);
    BitBtn_Sadzba = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn_Sadzba->setObjectName(QStringLiteral("BitBtn_Sadzba"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then open
    // the rate picker.
    BitBtn_Sadzba->setAutoDefault(false);
    auto* sadzbaRiadok = new QHBoxLayout;
    sadzbaRiadok->addWidget(DBEdit_Sadzba, 1);
    sadzbaRiadok->addWidget(BitBtn_Sadzba);
    auto* sadzbaPopis = new QLabel(QStringLiteral("Sadzba:"), Panel_Main);
    sadzbaPopis->setBuddy(DBEdit_Sadzba);
    fieldsLayout()->addRow(sadzbaPopis, sadzbaRiadok);
    checks().add(DBEdit_Sadzba, [this](QWidget*) { return controllSadzba(); });
    watch(DBEdit_Sadzba);

    DBEdit_DPH = addEdit(QStringLiteral("DBEdit_DPH"), QStringLiteral("DPH:"), 0,
                         [this](QWidget*) { return controllDPH(); });
    DBEdit_DPH->setValidator(new ui::AmountValidator(DBEdit_DPH));
    // Typed over only on purpose: the tab order passes it by.
    DBEdit_DPH->setFocusPolicy(Qt::ClickFocus);

    Edit_Tolerancia = new ui::FieldEdit(Panel_Main);
    Edit_Tolerancia->setObjectName(QStringLiteral("Edit_Tolerancia"));
    Edit_Tolerancia->setEnabled(false);
    Edit_Tolerancia->setAlignment(Qt::AlignRight);
    fieldsLayout()->addRow(new QLabel(QStringLiteral("Tolerancia:"), Panel_Main), Edit_Tolerancia);

    DBCheckBox_PrenesDanPov = new QCheckBox(QStringLiteral("Prenesená daňová povinnosť (PDP)"), Panel_Main);
    DBCheckBox_PrenesDanPov->setObjectName(QStringLiteral("DBCheckBox_PrenesDanPov"));
    fieldsLayout()->addRow(DBCheckBox_PrenesDanPov);
    watch(DBCheckBox_PrenesDanPov);
    DBCheckBox_OdpDan = new QCheckBox(QStringLiteral("Odpočítateľná daň"), Panel_Main);
    DBCheckBox_OdpDan->setObjectName(QStringLiteral("DBCheckBox_OdpDan"));
    fieldsLayout()->addRow(DBCheckBox_OdpDan);
    watch(DBCheckBox_OdpDan);

    DBEdit_Popis = addEdit(QStringLiteral("DBEdit_Popis"), QStringLiteral("Popis:"), 30);
    fieldsLayout()->setRowVisible(DBEdit_Popis, false);

    // Holds the ID of the rate and is never shown or placed in the layout. As a line edit it can
    // be watched like the visible fields.
    sadzbaDPHID_ = new QLineEdit(this);
    sadzbaDPHID_->setObjectName(QStringLiteral("DBEdit_SadzbaDPHID"));
    sadzbaDPHID_->setVisible(false);
    watch(sadzbaDPHID_);

    // The VAT types, for the life of the editor.
    try {
        // The code becomes the item's text and the description its user data, which the delegate,
        // the width calculation and Label_DanTypPopis read back. The list must be filled before
        // setID2 looks up the row's type in it.
        db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().getTbDanPolozky());
        while (q.next())
            DBLookupComboBox1->addItem(q.asString(0), q.asString(1));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
    DBLookupComboBox1->setItemDelegate(new TypSPopisom(DBLookupComboBox1));
    {
        // The list is as wide as its longest line, within the screen.
        int sirka = 0;
        const QFontMetrics fm = DBLookupComboBox1->view()->fontMetrics();
        for (int i = 0; i < DBLookupComboBox1->count(); ++i)
            sirka = qMax(sirka, fm.horizontalAdvance(DBLookupComboBox1->itemText(i) + QStringLiteral(" – ")
                                                     + DBLookupComboBox1->itemData(i).toString()));
        DBLookupComboBox1->view()->setMinimumWidth(qMin(sirka + 40, 1200));
    }
    // Adding the first item to an empty combo box selects it. Without this reset a new editor
    // would start with a type nobody chose, and controllDanTyp could not notice that it is
    // missing.
    DBLookupComboBox1->setCurrentIndex(-1);
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        Label_DanTypPopis->setText(index < 0 ? QString() : DBLookupComboBox1->itemData(index).toString());
    });
    connect(BitBtn_Sadzba, &QPushButton::clicked, this,
            [this] { guarded([this] { vybratSadzbu(); }, location("BitBtn_SadzbaClick")); });
    resize(460, sizeHint().height());
}

TFAddEditRozpisDPH::~TFAddEditRozpisDPH() = default;

// Loads the row with the given ID from the open breakdown table and throws when that table is not
// open or the row is not found. The loaded values must be in the fields before the tolerance is
// taken, and nezdanPolozka comes last because it adjusts the boxes and, for type 00, the rate to
// the type just selected.
void TFAddEditRozpisDPH::setID2(int id)
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        auto* tb = qobject_cast<WorkTable*>(gv.getAdsTableZoznamRozpisDPH());
        if (!gv.getIsAdsTableZoznamRozpisDPH() || !tb)
            throw Exception(QStringLiteral("Rozpis DPH dokladu nie je otvorený"));
        tbName_ = tb->tableName();
        db::Query q = sqlcmd::openQuery(connection(), sqlcmd::loadById(tbName_, QString::number(id)));
        if (!q.next())
            throw Exception(QStringLiteral("Riadok rozpisu DPH %1 sa nenašiel").arg(id));
        const SourceRow row(q);
        auto text = [&row](const char* column) { return row.text(QLatin1String(column)); };
        id_ = text("ID");
        tableID_ = text("TableID");
        tableInID_ = text("TableInID");
        DBEdit_Popis->setText(text("Popis"));
        DBEdit_ZakladDane->setText(text("ZakladDane"));
        DBEdit_Sadzba->setText(text("SadzdbaDane"));
        DBEdit_DPH->setText(text("SumaDPH"));
        sadzbaDPHID_->setText(text("SadzbaDPHID"));
        // A code that is not in the list gives -1, so no type is selected and the save is refused
        // until one is chosen.
        DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findText(text("DanTyp")));
        DBCheckBox_PrenesDanPov->setChecked(q.asBool(QStringLiteral("PrenesDanPov")));
        DBCheckBox_OdpDan->setChecked(q.asBool(QStringLiteral("OdpDan")));
        DBEditZakladDaneText = DBEdit_ZakladDane->text();
        vypocitatToleranciu();
        // Reverse charge is a matter of received and issued invoices only.
        fieldsLayout()->setRowVisible(DBCheckBox_PrenesDanPov,
                                      tableID_ == QLatin1String("50") || tableID_ == QLatin1String("51"));
        setNewRecord(false);
        startChangeTimer();
        nezdanPolozka();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setID2"));
    }
}

QString TFAddEditRozpisDPH::danTyp() const
{
    return DBLookupComboBox1->currentIndex() < 0 ? QString() : DBLookupComboBox1->currentText();
}

void TFAddEditRozpisDPH::vybratSadzbu()
{
    double sadzba = -1;
    int sadzbaId = 0;
    {
        TFSadzbaDPH picker(this, DBEdit_Sadzba->text());
        picker.execModal(this);
        sadzba = TFSadzbaDPH::getGlobSadzba();
        sadzbaId = TFSadzbaDPH::getglobID();
    }
    // -1 stands for no rate picked. The ID, the rate and the VAT then stay untouched.
    if (sadzba == -1)
        return;
    sadzbaDPHID_->setText(QString::number(sadzbaId));
    DBEdit_Sadzba->setText(worktable::numberText(sadzba));
    // A newly picked rate replaces the VAT, including one typed by hand.
    vypocitatDph();
    Timer_ChangedRecordTimer();
    if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
}

void TFAddEditRozpisDPH::vypocitatDph()
{
    const double sadzba = cisloAleboNula(DBEdit_Sadzba->text());
    const double zaklad = cisloAleboNula(DBEdit_ZakladDane->text());
    // The product is not rounded to cents here; controllDPH does that later. A base of 16.68 at 20
    // gives 3.336, which becomes 3.34 when the field is checked.
    DBEdit_DPH->setText(worktable::numberText(sadzba * zaklad / 100));
    vypocitatToleranciu();
}

void TFAddEditRozpisDPH::vypocitatToleranciu()
{
    // With no base or no rate there is nothing to compare, and the last tolerance stays on
    // display. At the save this cannot happen, because both fields have passed their checks by
    // then.
    if (DBEdit_ZakladDane->text().trimmed().isEmpty() || DBEdit_Sadzba->text().trimmed().isEmpty())
        return;
    const double sadzba = cisloAleboNula(DBEdit_Sadzba->text());
    const double zaklad = cisloAleboNula(DBEdit_ZakladDane->text());
    const double dph = cisloAleboNula(DBEdit_DPH->text());
    // The VAT shown and the VAT of base and rate, each on cents as a decimal
    // (3.335 is 3.34), as the document's lines and sums take them.
    const qint64 rozdiel = CService::centyDesatinne(dph) - CService::centyDesatinne(sadzba * zaklad / 100);
    // The difference is kept in whole cents until this division. A base of 100 at 20 expects 2000
    // cents; a VAT of 20.05 is 2005, so the field gets 0.05, and a VAT of 19.95 gives -0.05.
    Edit_Tolerancia->setText(worktable::numberText(double(rozdiel) / 100.0));
}

// Disabling a box also unticks it, so a tick that does not suit the type is not saved. Enabling
// one leaves its tick as it is. A hidden box is left alone altogether.
void TFAddEditRozpisDPH::nastavitBox(QCheckBox* box, bool enabled)
{
    if (box->isHidden())
        return;
    box->setEnabled(enabled);
    if (!enabled)
        box->setChecked(false);
}

// Sets the rate to zero together with the ID of the zero rate, recalculates the VAT to 0 and locks
// the picker. When no such rate exists it returns false and changes nothing, so the picker stays
// as the caller left it.
bool TFAddEditRozpisDPH::nulovaSadzba()
{
    const QVariant id = sqlcmd::scalar(connection(), CSQLCommand::instance().getNulovaSadzbaDPHID());
    if (!id.isValid() || id.isNull()) {
        // An older year without a 0 % rate: said once, the rate stays as it is.
        if (!chybaNulovejSadzbyHlasena_) {
            chybaNulovejSadzbyHlasena_ = true;
            ui::MessageService::instance().warning(
                this, windowTitle(),
                QStringLiteral("V číselníku sadzieb DPH chýba aktívna sadzba 0 %, ktorú potrebuje typ dane 00. "
                               "Doplňte ju v číselníku sadzieb DPH."));
        }
        return false;
    }
    if (sadzbaDPHID_->text() != id.toString())
        sadzbaDPHID_->setText(id.toString());
    DBEdit_Sadzba->setText(QStringLiteral("0"));
    vypocitatDph();
    BitBtn_Sadzba->setEnabled(false);
    return true;
}

// Brings the rate picker and both boxes in line with the selected type. It runs after loading,
// when the list closes up and when the focus leaves the list, so it must give the same result when
// repeated.
void TFAddEditRozpisDPH::nezdanPolozka()
{
    // Lifts the lock a former type 00 left behind. The rate is not restored: after a change from
    // 00 to 01 it remains 0 until another one is picked.
    BitBtn_Sadzba->setEnabled(true);
    const QString typ = danTyp();
    if (typ == QLatin1String("00")) {
        nulovaSadzba();
        nastavitBox(DBCheckBox_PrenesDanPov, true);
        nastavitBox(DBCheckBox_OdpDan, false);
        Timer_ChangedRecordTimer();
        // The focus moves on to saving only when a base is present; otherwise the user still has
        // to fill it in.
        if (BitBtn_Ulozit->isEnabled() && !DBEdit_ZakladDane->text().isEmpty())
            BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
    } else if (jePrenesena(typ)) {
        nastavitBox(DBCheckBox_PrenesDanPov, true);
        nastavitBox(DBCheckBox_OdpDan, false);
    } else if (jeOdpocitatelna(typ)) {
        nastavitBox(DBCheckBox_PrenesDanPov, false);
        nastavitBox(DBCheckBox_OdpDan, true);
    } else {
        nastavitBox(DBCheckBox_PrenesDanPov, false);
        nastavitBox(DBCheckBox_OdpDan, false);
    }
}

// Runs before the arrow key moves the list, so it judges by the type being left and the direction.
// Up on 01, for example, already sets the zero rate while 01 is still shown. When the focus leaves
// the list, nezdanPolozka settles the boxes again by the type then selected.
void TFAddEditRozpisDPH::nezdanPolozkaFromKeyboard(int key)
{
    const QString typ = danTyp(); // the type shown before the list moves
    nastavitBox(DBCheckBox_OdpDan, false);
    const bool hore = key == Qt::Key_Up;
    const bool nulova = typ.isEmpty() || (hore && (typ == QLatin1String("01") || typ == QLatin1String("00")));
    // The type being left that enables the reverse charge box is 11 on the way up and 07 on the
    // way down.
    const QLatin1String prenesena = hore ? QLatin1String("11") : QLatin1String("07");
    if (nulova) {
        nulovaSadzba();
        nastavitBox(DBCheckBox_PrenesDanPov, false);
    } else if (typ == prenesena) {
        nastavitBox(DBCheckBox_PrenesDanPov, true);
    } else if (jeOdpocitatelna(typ)) {
        nastavitBox(DBCheckBox_OdpDan, true);
    } else {
        if (!DBCheckBox_PrenesDanPov->isHidden())
            DBCheckBox_PrenesDanPov->setEnabled(false);
        DBCheckBox_PrenesDanPov->setChecked(false);
        BitBtn_Sadzba->setEnabled(true);
    }
}

// ---- checks -----------------------------------------------------------------------------------

namespace {

// Reports a field that failed its check and returns false, so that a check can end with this call.
// A disabled field, such as the rate, gets no focus, and the failed state applies to line edits
// only, not to the type list.
bool chyba(QWidget* dialog, QWidget* field, const QString& suffix)
{
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(dialog, t.errorText(1) + suffix, QStringLiteral("001"));
    if (field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
    return false;
}

} // namespace

bool TFAddEditRozpisDPH::controllDanTyp()
{
    if (!danTyp().isEmpty())
        return true;
    return chyba(this, DBLookupComboBox1, QStringLiteral(" Typ dane!!"));
}

// Mode 1 is leaving the field, mode 2 is the save. Only mode 1 recalculates the VAT, and only when
// the formatted base differs from the remembered one, so a save does not overwrite a VAT typed by
// hand. If the base goes from 100 to 200 at rate 20 without that recalculation, the VAT stays 20
// and controllDPH shows a tolerance of -20.
bool TFAddEditRozpisDPH::controllZakladDane(int mode)
{
    double v = 0;
    if (!cislo(DBEdit_ZakladDane->text(), v))
        return chyba(this, DBEdit_ZakladDane, QStringLiteral(" Základ dane!!"));
    DBEdit_ZakladDane->setText(dveDesatinne(v));
    if (mode == 1 && DBEdit_ZakladDane->text() != DBEditZakladDaneText)
        vypocitatDph();
    DBEditZakladDaneText = DBEdit_ZakladDane->text();
    return true;
}

bool TFAddEditRozpisDPH::controllSadzba()
{
    double v = 0;
    if (!cislo(DBEdit_Sadzba->text(), v))
        return chyba(this, DBEdit_Sadzba, QStringLiteral(" Sadzba!!"));
    DBEdit_Sadzba->setText(dveDesatinne(v));
    return true;
}

// Keeps the VAT the user typed, only formatting it, and takes the tolerance anew from it.
// controllTolerancie relies on this fresh value.
bool TFAddEditRozpisDPH::controllDPH()
{
    double v = 0;
    if (!cislo(DBEdit_DPH->text(), v))
        return chyba(this, DBEdit_DPH, QStringLiteral(" DPH!!"));
    DBEdit_DPH->setText(dveDesatinne(v));
    vypocitatToleranciu();
    return true;
}

bool TFAddEditRozpisDPH::controllTolerancie()
{
    QString nastavenie = CSettings::read(settings::PovolenaTolerancia);
    CSettings::normalizeTolerancia(nastavenie);
    const double povolena = nastavenie.toDouble();
    const double rozdiel = cisloAleboNula(Edit_Tolerancia->text());
    // Both amounts are compared as whole cents, since decimals such as 0.05 are not exact in
    // binary. The sign of the difference does not matter: with 0.05 allowed, -0.05 passes as 5 >=
    // 5, while 0.06 leads to the question, where the user may still save.
    if (qRound64(CService::naCenty(povolena) * 100) >= qRound64(std::fabs(CService::naCenty(rozdiel)) * 100))
        return true;
    const ui::Answer a = ui::MessageService::instance().question(
        this, windowTitle(),
        ui::formTexts().confirmationText(18) + worktable::numberText(povolena) + QStringLiteral("!! Uložiť??"),
        {ui::Answer::Ok, ui::Answer::Cancel}, ui::Answer::Ok);
    return a == ui::Answer::Ok;
}

bool TFAddEditRozpisDPH::controllBeforePost()
{
    // The order matters: the first refusal stops the chain, so only one message appears. The
    // tolerance comes last because controllDPH has just recalculated it from the checked base and
    // rate.
    return controllDanTyp() && controllZakladDane(2) && controllSadzba() && controllDPH() && controllTolerancie();
}

bool TFAddEditRozpisDPH::ulozitUdaje()
{
    const CSQLCommand& sql = CSQLCommand::instance();
    // The keys and the table name are those setID2 remembered, so the row goes to the table it was
    // read from. The amounts are the texts controllBeforePost has already formatted to two
    // decimals.
    TDM_AdsConn::instance().adsConnExecute2(sql.getInsertIntoTemptbRozpisDPH(
        id_, tableID_, tableInID_, DBEdit_Popis->text(), DBEdit_ZakladDane->text(), DBEdit_Sadzba->text(),
        DBEdit_DPH->text(), sadzbaDPHID_->text(), danTyp(), logicky(DBCheckBox_PrenesDanPov->isChecked()),
        logicky(DBCheckBox_OdpDan->isChecked()), tbName_));
    return true;
}

bool TFAddEditRozpisDPH::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBLookupComboBox1) {
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            const bool bezModifikatora =
                !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
            if (bezModifikatora && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                const int key = k->key();
                // Ahead of the list's own move, which follows.
                guarded([this, key] { nezdanPolozkaFromKeyboard(key); }, location("DBLookupComboBox1KeyDown"));
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Opening the drop-down list or switching to another window also takes the focus away,
            // but the user has not finished with the field then. A dialog that is no longer
            // visible needs no adjustment either.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible()) {
                // Once the focus has arrived, as the other exit checks.
                QMetaObject::invokeMethod(
                    this, [this] { guarded([this] { nezdanPolozka(); }, location("DBLookupComboBox1Exit")); },
                    Qt::QueuedConnection);
            }
        }
    }
    // The event is passed on in every case, so the list still makes its own move after the key was
    // handled above.
    return ui::EditorDialog::eventFilter(watched, event);
}
