/*
 * Edits one line of an open invoice in a modal dialog. spustit builds it, fills it through
 * newRecord2 or EditRecord2 and returns whether the line was saved. When an amount is left, its
 * check puts the text in order, texty() collects the fields, pravidla_ recalculates them and
 * zobrazit shows the result. controllBeforePost goes through the checks for the whole line, and
 * ulozitUdaje writes it to the invoice's temporary table, not to the stored invoice. The saved
 * mark and the skip mark are shared by all editors of this class.
 */
#include "TFAddEditJednotliveRozpisy.h"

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
#include "TFCiselnikDruh.h"
#include "TFSadzbaDPH.h"
#include "WorkTableU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// Outlives the dialog, so that getulozil() can still answer once the editor in spustit is gone.
// The constructor sets it back to false, and ulozitUdaje sets it after its UPDATE has hit the row.
bool ulozil = false;   // getulozil
// Good for one check: preskocit() clears it as soon as it finds it set.
bool preskocit_ = false; // setPreskocitKontrolu

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// An amount while it is typed or pasted: a comma is a point, at most one
// point and `places` decimals, a leading minus; anything else is refused.
class DesatinnyValidator : public QValidator {
public:
    DesatinnyValidator(int places, QObject* parent)
        : QValidator(parent),
          vzor_(QRegularExpression::anchoredPattern(QStringLiteral("-?\\d*(\\.\\d{0,%1})?").arg(places)))
    {
    }
    // The comma is replaced in the caller's string, so the field itself shows the point. With four
    // places 12,5 becomes 12.5, and 1.23456 is refused at its fifth decimal. A text that fits the
    // pattern but that desatinnyText cannot read yet is Intermediate, so typing can go on.
    State validate(QString& input, int&) const override
    {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!vzor_.match(input).hasMatch())
            return Invalid;
        return CService::desatinnyText(input, 4) ? Acceptable : Intermediate;
    }

private:
    QRegularExpression vzor_;
};

bool prazdny(const QString& s)
{
    return s.trimmed().isEmpty();
}

// A stored amount with exactly `places` decimals, rounded as a decimal.
QString sMiestami(const QVariant& v, int places)
{
    // NULL stays an empty field, so that a missing amount is not shown as zero.
    if (v.isNull())
        return {};
    return PravidlaJednotky::zaokruhlit(worktable::numberText(v.toDouble()), places).value_or(QString());
}

// Returns false in every case, so that a check can end with it directly. The focus moves only to a
// field that is enabled and visible, and the failed mark is set on line edits, not on the combo
// box.
bool odmietnut(QWidget* dialog, QWidget* field, const QString& text, const QString& code, bool focus)
{
    ui::formTexts().showErrorBox(dialog, text, code);
    if (focus && field && field->isEnabled() && field->isVisible())
        field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
    return false;
}

QString chybaPola()
{
    const ui::FormTexts& t = ui::formTexts();
    return t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!");
}

} // namespace

bool TFAddEditJednotliveRozpisy::getulozil()
{
    return ulozil;
}

void TFAddEditJednotliveRozpisy::setPreskocitKontrolu(bool p)
{
    preskocit_ = p;
}

// The two loaders take their arguments in opposite order: newRecord2 the line first, EditRecord2
// the invoice first. Both are qint64, so the compiler would not notice a swap. A new line, too,
// needs its row in the work table beforehand, because otvorit() refuses an ID it does not find.
bool TFAddEditJednotliveRozpisy::spustit(QWidget* parent, qint64 id, const QString& FakturaID_FK, bool novy)
{
    TFAddEditJednotliveRozpisy editor(parent);
    if (novy)
        editor.newRecord2(id, FakturaID_FK.toLongLong());
    else
        editor.EditRecord2(FakturaID_FK.toLongLong(), id);
    editor.execModal();
    return getulozil();
}

TFAddEditJednotliveRozpisy::TFAddEditJednotliveRozpisy(QWidget* parent)
    : ui::EditorDialog(parent), pravidla_(CGlobalVar::instance().getIsPlatcaDPH())
{
    ulozil = false;
    const CGlobalVar& gv = CGlobalVar::instance();
    platca_ = gv.getIsPlatcaDPH();
    rozsirene_ = gv.getIsIcoEqualsWithPirsonelIco();
    setObjectName(QStringLiteral("FAddEditJednotliveRozpisy"));
    setWindowTitle(QStringLiteral("Položka faktúry"));
    checks().setSparingExits(true);

    DBLookupComboBox1 = new QComboBox(Panel_Main);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setEditable(false);
    DBText1 = new QLabel(Panel_Main);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    auto* typRiadok = new QHBoxLayout;
    typRiadok->addWidget(DBLookupComboBox1);
    typRiadok->addWidget(DBText1, 1);
    auto* typPopis = new QLabel(QStringLiteral("Typ dane:"), Panel_Main);
    typPopis->setBuddy(DBLookupComboBox1);
    fieldsLayout()->addRow(typPopis, typRiadok);
    watch(DBLookupComboBox1);

    // Makes an exit handler from a member check. preskocit() stands first, so a pending skip is
    // used up and the check behind it does not run.
    auto skip = [this](auto check) {
        return [this, check](QWidget*) { return preskocit() || (this->*check)(); };
    };
    Edit_NazovPolozky = addEdit(QStringLiteral("Edit_NazovPolozky"), QStringLiteral("Názov položky:"), 80,
                                skip(&TFAddEditJednotliveRozpisy::controllNazov));
    // The check has to come before texty(): it writes the rounded quantity back into the field,
    // and the rules calculate with that text. A skipped exit does neither the check nor the
    // recalculation, so the other amounts stay as they were.
    Edit_Mnozstvo = addEdit(QStringLiteral("Edit_Mnozstvo"), QStringLiteral("Množstvo:"), 0, [this](QWidget*) {
        if (preskocit())
            return true;
        if (!controllMnozstvo())
            return false;
        TextyJednotky t = texty();
        pravidla_.pravidloV(t);
        pravidla_.pravidloC(t, true, true, true);
        zobrazit(t);
        return true;
    });
    Edit_Mnozstvo->setValidator(new DesatinnyValidator(4, Edit_Mnozstvo));
    Edit_JednotkovaCena =
        addEdit(QStringLiteral("Edit_JednotkovaCena"), QStringLiteral("Jednotková cena:"), 0, [this](QWidget*) {
            if (preskocit())
                return true;
            if (!controllJednotkovaCena())
                return false;
            TextyJednotky t = texty();
            pravidla_.pravidloV(t);
            pravidla_.pravidloC(t, true, true, true);
            zobrazit(t);
            return true;
        });
    Edit_JednotkovaCena->setValidator(new DesatinnyValidator(4, Edit_JednotkovaCena));

    Edit_SadzbaDPH = new ui::FieldEdit(Panel_Main);
    Edit_SadzbaDPH->setObjectName(QStringLiteral("Edit_SadzbaDPH"));
    // The rate is not typed. While the dialog is open it changes through vybratSadzbu or through
    // the type in typDane().
    Edit_SadzbaDPH->setReadOnly(true);
    Edit_SadzbaDPH->setFocusPolicy(Qt::NoFocus);
    BitBtn_Dph = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn_Dph->setObjectName(QStringLiteral("BitBtn_Dph"));
    BitBtn_Dph->setAutoDefault(false);
    auto* sadzbaRiadok = new QHBoxLayout;
    sadzbaRiadok->addWidget(Edit_SadzbaDPH, 1);
    sadzbaRiadok->addWidget(BitBtn_Dph);
    auto* sadzbaPopis = new QLabel(QStringLiteral("Sadzba DPH%:"), Panel_Main);
    fieldsLayout()->addRow(sadzbaPopis, sadzbaRiadok);
    watch(Edit_SadzbaDPH);

    Edit_SumaDPH = addEdit(QStringLiteral("Edit_SumaDPH"), QStringLiteral("Suma DPH:"), 0,
                           [this](QWidget*) { return preskocit() || exitSumaDPH(); });
    Edit_SumaDPH->setValidator(new DesatinnyValidator(4, Edit_SumaDPH));
    // Takes the focus from a click but not from Tab, so moving through the line by keyboard passes
    // it by.
    Edit_SumaDPH->setFocusPolicy(Qt::ClickFocus);
    Edit_CenaBezDPH = addEdit(QStringLiteral("Edit_CenaBezDPH"), QStringLiteral("Cena bez DPH:"), 0,
                              [this](QWidget*) { return preskocit() || exitCenaBezDPH(); });
    Edit_CenaBezDPH->setValidator(new DesatinnyValidator(4, Edit_CenaBezDPH));
    Label_CenaBezDPH = qobject_cast<QLabel*>(fieldsLayout()->labelForField(Edit_CenaBezDPH));
    if (Label_CenaBezDPH)
        Label_CenaBezDPH->setObjectName(QStringLiteral("Label_CenaBezDPH"));
    Edit_Tolerancia = new ui::FieldEdit(Panel_Main);
    Edit_Tolerancia->setObjectName(QStringLiteral("Edit_Tolerancia"));
    Edit_Tolerancia->setReadOnly(true);
    Edit_Tolerancia->setFocusPolicy(Qt::NoFocus);
    Edit_Tolerancia->setAlignment(Qt::AlignRight);
    fieldsLayout()->addRow(new QLabel(QStringLiteral("Tolerancia:"), Panel_Main), Edit_Tolerancia);

    Edit_Druh = addEdit(QStringLiteral("Edit_Druh"), QStringLiteral("Druh:"), 30);
    BitBtn_Druh = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn_Druh->setObjectName(QStringLiteral("BitBtn_Druh"));
    BitBtn_Druh->setAutoDefault(false);
    BitBtn_Druh->setFocusPolicy(Qt::ClickFocus);
    fieldsLayout()->addRow(QString(), BitBtn_Druh);
    Edit_PovrchUpr = addEdit(QStringLiteral("Edit_PovrchUpr"), QStringLiteral("Povrch. úpr.:"), 20);

    CheckBox_PrenesDanPov = new QCheckBox(QStringLiteral("Prenesená daňová povinnosť (PDP)"), Panel_Main);
    CheckBox_PrenesDanPov->setObjectName(QStringLiteral("CheckBox_PrenesDanPov"));
    CheckBox_PrenesDanPov->setFocusPolicy(Qt::ClickFocus);
    fieldsLayout()->addRow(CheckBox_PrenesDanPov);
    watch(CheckBox_PrenesDanPov);

    // Tab order: type, name, quantity, unit price, rate button, kind, finish, the buttons.
    setTabOrder(DBLookupComboBox1, Edit_NazovPolozky);
    setTabOrder(Edit_NazovPolozky, Edit_Mnozstvo);
    setTabOrder(Edit_Mnozstvo, Edit_JednotkovaCena);
    setTabOrder(Edit_JednotkovaCena, BitBtn_Dph);
    setTabOrder(BitBtn_Dph, Edit_Druh);
    setTabOrder(Edit_Druh, Edit_PovrchUpr);
    setTabOrder(Edit_PovrchUpr, BitBtn_Ulozit);
    setTabOrder(BitBtn_Ulozit, BitBtn_Cancel);

    // The layouts of the organisation.
    if (!platca_) {
        for (QWidget* w : {static_cast<QWidget*>(DBLookupComboBox1), static_cast<QWidget*>(Edit_SadzbaDPH),
                           static_cast<QWidget*>(Edit_SumaDPH), static_cast<QWidget*>(Edit_Tolerancia),
                           static_cast<QWidget*>(CheckBox_PrenesDanPov)})
            fieldsLayout()->setRowVisible(w, false);
        DBLookupComboBox1->hide();
        BitBtn_Dph->hide();
        if (Label_CenaBezDPH)
            Label_CenaBezDPH->setText(QStringLiteral("Spolu:"));
    }
    if (!rozsirene_) {
        fieldsLayout()->setRowVisible(Edit_Druh, false);
        fieldsLayout()->setRowVisible(BitBtn_Druh, false);
        fieldsLayout()->setRowVisible(Edit_PovrchUpr, false);
        // Has to agree with cenaEditovatelna(), which tests the same flag: when the price cannot
        // be typed, exitCenaBezDPH neither checks nor recalculates.
        Edit_CenaBezDPH->setReadOnly(true);
        Edit_CenaBezDPH->setFocusPolicy(Qt::NoFocus);
    }

    try {
        // The first column becomes the item's text, which danTyp() returns and the save stores;
        // the second becomes its data, shown beside the box in DBText1.
        db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().getTbDanPolozky());
        while (q.next())
            DBLookupComboBox1->addItem(q.asString(0), q.asString(1));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("FormCreate"));
    }
    // A combo box selects its first item by itself when it is filled. Without this line a new
    // record would start with that type, and controllDanTyp would never ask for one. It stands
    // before the connect, so no handler runs yet.
    DBLookupComboBox1->setCurrentIndex(-1);
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        DBText1->setText(index < 0 ? QString() : DBLookupComboBox1->itemData(index).toString());
        // The running timer marks a loaded record, since the loaders start it. Until then a new
        // selection changes only the description and leaves the amounts alone.
        if (Timer_ChangedRecord->isActive())
            guarded([this] { typDane(); }, location("Timer2Timer"));
    });
    connect(BitBtn_Dph, &QPushButton::clicked, this,
            [this] { guarded([this] { vybratSadzbu(); }, location("BitBtn_DphClick")); });
    connect(BitBtn_Druh, &QPushButton::clicked, this,
            [this] { guarded([this] { vybratDruh(); }, location("BitBtn_DruhClick")); });
    resize(480, sizeHint().height());
    // Centred across the screen, near its top.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + 50);
    }
}

TFAddEditJednotliveRozpisy::~TFAddEditJednotliveRozpisy() = default;

// Asking uses the skip up. After setPreskocitKontrolu(true) the first field left passes unchecked
// and the second is checked again, so it must be called just once for each exit.
bool TFAddEditJednotliveRozpisy::preskocit()
{
    if (!preskocit_)
        return false;
    preskocit_ = false;
    return true;
}

bool TFAddEditJednotliveRozpisy::cenaEditovatelna() const
{
    return rozsirene_;
}

QString TFAddEditJednotliveRozpisy::danTyp() const
{
    return DBLookupComboBox1->currentIndex() < 0 ? QString() : DBLookupComboBox1->currentText();
}

// Filled by position: the order must follow the members of TextyJednotky. All of these are texts,
// so two swapped ones would still compile.
TextyJednotky TFAddEditJednotliveRozpisy::texty() const
{
    return {Edit_NazovPolozky->text(), Edit_Mnozstvo->text(),   Edit_JednotkovaCena->text(), Edit_SadzbaDPH->text(),
            Edit_SumaDPH->text(),      Edit_CenaBezDPH->text(), Edit_Tolerancia->text()};
}

// Only texts that differ are set, because setText moves the cursor to the end and signals a
// change. The name is not written back.
void TFAddEditJednotliveRozpisy::zobrazit(const TextyJednotky& t)
{
    auto set = [](QLineEdit* e, const QString& s) {
        if (e->text() != s)
            e->setText(s);
    };
    set(Edit_Mnozstvo, t.mnozstvo);
    set(Edit_JednotkovaCena, t.jednotkovaCena);
    set(Edit_SadzbaDPH, t.sadzba);
    set(Edit_SumaDPH, t.sumaDPH);
    set(Edit_CenaBezDPH, t.cenaBezDPH);
    set(Edit_Tolerancia, t.tolerancia);
}

// Goes on only if the registered table exists, bears the name CGlobalVar keeps and holds the row.
// The name and the ID are kept, not the pointer, so a later save does not depend on the table
// object still being alive.
void TFAddEditJednotliveRozpisy::otvorit(qint64 id)
{
    // The table the invoice's editor registered under its name.
    CGlobalVar& gv = CGlobalVar::instance();
    auto* tb = qobject_cast<WorkTable*>(gv.getAdsTableJednotkyPreRozpis());
    if (!gv.getIsAdsTableJednotkyPreRozpis() || !tb || !tb->exists()
        || tb->tableName() != gv.getTempJednotkyPreRozpisAdsTableName())
        throw Exception(QStringLiteral("Položky faktúry nie sú otvorené"));
    tbName_ = tb->tableName();
    if (!tb->containsKey(id))
        throw Exception(QStringLiteral("Položka %1 sa nenašla").arg(id));
    id_ = id;
}

// otvorit() comes before any field is read or set, so a missing table or row stops the loading. No
// type is selected yet, so typDane() takes the branch for types other than 00: the rate button is
// enabled, the PDP box disabled and cleared.
void TFAddEditJednotliveRozpisy::newRecord2(qint64 id, qint64 FakturaID_FK)
{
    try {
        fakturaID_ = FakturaID_FK;
        stateInsert = true;
        otvorit(id);
        setNewRecord(true);
        startChangeTimer();
        TextyJednotky t = texty();
        pravidla_.pravidloT(t);
        zobrazit(t);
        typDane();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("newRecord2"));
    }
}

void TFAddEditJednotliveRozpisy::EditRecord2(qint64 FakturaID_FK, qint64 id)
{
    try {
        fakturaID_ = FakturaID_FK;
        stateInsert = false;
        otvorit(id);
        db::Query q = sqlcmd::openQuery(connection(), sqlcmd::loadById(tbName_, QString::number(id)));
        if (!q.next())
            throw Exception(QStringLiteral("Položka %1 sa nenašla").arg(id));
        Edit_NazovPolozky->setText(q.asString(QStringLiteral("NazovPolozky")));
        Edit_Mnozstvo->setText(sMiestami(q.value(QStringLiteral("Mnozstvo")), 2));
        Edit_JednotkovaCena->setText(sMiestami(q.value(QStringLiteral("JednotkovaCena")), 4));
        // A NULL rate leaves the field empty, which is not the same as a rate of 0.
        const QVariant sadzba = q.value(QStringLiteral("SadzbaDPH"));
        Edit_SadzbaDPH->setText(sadzba.isNull() ? QString() : worktable::numberText(sadzba.toDouble()));
        Edit_SumaDPH->setText(sMiestami(q.value(QStringLiteral("SumaDPH")), 2));
        // A line stored with a part of a cent shows the cents it is summed by.
        const QVariant cena = q.value(QStringLiteral("CenaBezDPH"));
        Edit_CenaBezDPH->setText(
            cena.isNull() ? QString()
                          : PravidlaJednotky::cenaNaCenty(worktable::numberText(cena.toDouble())).value_or(QString()));
        if (rozsirene_ && q.columnIndex(QStringLiteral("Druh")) >= 0) {
            Edit_Druh->setText(q.asString(QStringLiteral("Druh")));
            Edit_PovrchUpr->setText(q.asString(QStringLiteral("PovrchUpr")));
        }
        // Has to follow the filling of the rate field, since the original rate is taken from its
        // text.
        pravidla_.setSadzbaPovodna(Edit_SadzbaDPH->text());
        {
            // Keeps the handler of currentIndexChanged silent while the stored type is selected,
            // which is why DBText1 is set here by hand. A type missing from the list gives index
            // -1, and a VAT payer then has to choose one before saving.
            const QSignalBlocker b(DBLookupComboBox1);
            DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findText(q.asString(QStringLiteral("DanTyp"))));
            DBText1->setText(DBLookupComboBox1->currentIndex() < 0 ? QString() : DBLookupComboBox1->currentData().toString());
        }
        TextyJednotky t = texty();
        pravidla_.pravidloT(t);
        zobrazit(t);
        // The stored flag lasts only with type 00; for any other type the call of typDane() at the
        // end clears it again.
        CheckBox_PrenesDanPov->setEnabled(danTyp() == QLatin1String("00"));
        CheckBox_PrenesDanPov->setChecked(q.asBool(QStringLiteral("PrenesDanPov")));
        setNewRecord(false);
        startChangeTimer();
        // The type's rule once, as for a type just chosen.
        typDane();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("EditRecord2"));
    }
}

// Type 00 forces a rate of 0 and locks the rate button; any other type unlocks it. The earlier
// rate is remembered on the way into 00 and returned on the way out: 20, then 00 shows 0, then
// another type shows 20 again. sadzbaTypu00_ keeps a second call under 00 from overwriting the
// remembered 20 with 0.
void TFAddEditJednotliveRozpisy::typDane()
{
    TextyJednotky t = texty();
    const bool nula = danTyp() == QLatin1String("00");
    if (nula && !sadzbaTypu00_) {
        sadzbaPredTypom00_ = t.sadzba;
        sadzbaTypu00_ = true;
    } else if (!nula && sadzbaTypu00_) {
        // Stepping through the types past 00 gives no line a 0 % rate.
        t.sadzba = sadzbaPredTypom00_;
        sadzbaTypu00_ = false;
    }
    if (nula)
        t.sadzba = QStringLiteral("0");
    pravidla_.pravidloV(t);
    pravidla_.pravidloC(t, true, true, true);
    zobrazit(t);
    if (nula) {
        BitBtn_Dph->setEnabled(false);
        CheckBox_PrenesDanPov->setEnabled(true);
        // Run at once instead of at the next tick, because the Save button's state is asked right
        // after it.
        Timer_ChangedRecordTimer();
        // The loaders call this method before the dialog is shown; isVisible() keeps them from
        // moving the focus.
        if (BitBtn_Ulozit->isEnabled() && !prazdny(Edit_JednotkovaCena->text()) && isVisible())
            BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
    } else {
        BitBtn_Dph->setEnabled(true);
        CheckBox_PrenesDanPov->setEnabled(false);
        CheckBox_PrenesDanPov->setChecked(false);
    }
}

void TFAddEditJednotliveRozpisy::vybratSadzbu()
{
    // -1 stands for no choice and leaves the line as it was. 0 could not serve, being a rate of
    // its own. A double holds -1 exactly, so the plain comparison below is enough.
    double sadzba = -1;
    {
        TFSadzbaDPH picker(this, Edit_SadzbaDPH->text());
        picker.execModal(this);
        sadzba = TFSadzbaDPH::getGlobSadzba();
    }
    if (sadzba == -1)
        return;
    TextyJednotky t = texty();
    t.sadzba = worktable::numberText(sadzba);
    pravidla_.pravidloV(t);
    pravidla_.pravidloC(t, true, true, true);
    zobrazit(t);
    Timer_ChangedRecordTimer();
    if (cenaEditovatelna())
        Edit_CenaBezDPH->setFocus(Qt::OtherFocusReason);
    else if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
    else if (rozsirene_ && Edit_Druh->isEnabled())
        Edit_Druh->setFocus(Qt::OtherFocusReason);
    else
        BitBtn_Cancel->setFocus(Qt::OtherFocusReason);
}

void TFAddEditJednotliveRozpisy::vybratDruh()
{
    {
        TFCiselnikDruh picker(this);
        picker.open(Edit_Druh->text());
    }
    // Read from the class, after the picker object is gone. An empty answer leaves the field
    // alone, so the picker cannot empty a kind already entered.
    const QString druh = TFCiselnikDruh::getSelectedDruh();
    if (!druh.isEmpty())
        Edit_Druh->setText(druh);
}

bool TFAddEditJednotliveRozpisy::controllSumaDPH()
{
    const auto s = PravidlaJednotky::zaokruhlit(Edit_SumaDPH->text(), 2);
    if (!s)
        return odmietnut(this, Edit_SumaDPH, ui::formTexts().errorText(1) + QStringLiteral(" DPH!!"),
                         QStringLiteral("001"), true);
    Edit_SumaDPH->setText(*s);
    return true;
}

bool TFAddEditJednotliveRozpisy::controllCenaBezDPH()
{
    // Whole cents: the VAT and the document's sums are taken from them.
    const auto c = PravidlaJednotky::cenaNaCenty(Edit_CenaBezDPH->text());
    // The focus returns to the price only when it can be typed; otherwise the message is shown and
    // the user is not sent to a read-only field.
    if (!c)
        return odmietnut(this, Edit_CenaBezDPH, chybaPola(), QStringLiteral("001"), cenaEditovatelna());
    Edit_CenaBezDPH->setText(*c);
    return true;
}

// An empty VAT passes here, and controllBeforePost later turns it into 0.00. The check runs first
// so that pravidloT gets the rounded text.
bool TFAddEditJednotliveRozpisy::exitSumaDPH()
{
    // A VAT that is no number is refused here rather than read as 0.
    if (!prazdny(Edit_SumaDPH->text()) && !controllSumaDPH())
        return false;
    TextyJednotky t = texty();
    pravidla_.pravidloT(t);
    zobrazit(t);
    return true;
}

bool TFAddEditJednotliveRozpisy::exitCenaBezDPH()
{
    // An empty price is no error at this point and starts no recalculation; controllJednotkovaCena
    // then treats the price as not typed.
    if (!cenaEditovatelna() || prazdny(Edit_CenaBezDPH->text()))
        return true;
    if (!controllCenaBezDPH())
        return false;
    TextyJednotky t = texty();
    pravidla_.pravidloP(t);
    zobrazit(t);
    return true;
}

// ---- checks -----------------------------------------------------------------------------------

bool TFAddEditJednotliveRozpisy::controllDanTyp()
{
    // An organisation that does not pay VAT has no type to choose; ulozitUdaje stores 00 for it.
    if (!platca_ || !danTyp().isEmpty())
        return true;
    return odmietnut(this, DBLookupComboBox1, ui::formTexts().errorText(1) + QStringLiteral(" Typ dane!!"),
                     QStringLiteral("001"), true);
}

bool TFAddEditJednotliveRozpisy::controllNazov()
{
    if (!prazdny(Edit_NazovPolozky->text()))
        return true;
    return odmietnut(this, Edit_NazovPolozky, chybaPola(), QStringLiteral("001"), true);
}

bool TFAddEditJednotliveRozpisy::controllMnozstvo()
{
    const auto m = PravidlaJednotky::zaokruhlit(Edit_Mnozstvo->text(), 2);
    if (!m)
        return odmietnut(this, Edit_Mnozstvo, chybaPola(), QStringLiteral("001"), true);
    Edit_Mnozstvo->setText(*m);
    // pravidla_ is given the same rounded text that the field now shows, so that both work from
    // one quantity.
    pravidla_.prijatMnozstvo(*m);
    return true;
}

// What is asked depends on the price. If it is empty or cannot be typed, the unit price must be a
// number, is rounded to four decimals and reported to pravidla_; only with an editable price may
// it stay empty. If a price stands in an editable field, the unit price is merely checked, its
// text stays as typed and pravidla_ is not told.
bool TFAddEditJednotliveRozpisy::controllJednotkovaCena()
{
    const QString text = Edit_JednotkovaCena->text();
    const auto j = PravidlaJednotky::zaokruhlit(text, 4);
    if (!cenaEditovatelna() || prazdny(Edit_CenaBezDPH->text())) {
        if (!j) {
            // An editable price without one: an empty unit price waits.
            if (cenaEditovatelna() && prazdny(text))
                return true;
            return odmietnut(this, Edit_JednotkovaCena, chybaPola(), QStringLiteral("001"), true);
        }
        Edit_JednotkovaCena->setText(*j);
        pravidla_.prijatJednotkovuCenu(*j);
        return true;
    }
    // The price was typed: the unit price only has to be a number.
    if (!j)
        return odmietnut(this, Edit_JednotkovaCena, chybaPola(), QStringLiteral("001"), true);
    return true;
}

// Without VAT the rate is set to 0.00 instead of being checked, whatever the row held before. A
// refusal moves no focus, because the rate field accepts none.
bool TFAddEditJednotliveRozpisy::controllSadzba()
{
    if (!platca_) {
        Edit_SadzbaDPH->setText(QStringLiteral("0.00"));
        return true;
    }
    const auto s = PravidlaJednotky::zaokruhlit(Edit_SadzbaDPH->text(), 2);
    if (!s)
        return odmietnut(this, Edit_SadzbaDPH, ui::formTexts().errorText(1) + QStringLiteral(" DPH!!"),
                         QStringLiteral("001"), false);
    Edit_SadzbaDPH->setText(*s);
    return true;
}

// Compares whole hundredths, so no binary fraction decides at the limit. With 0.05 allowed (5), a
// tolerance of -0.03 counts as 3 and passes, while 0.07 brings up the question. A text that is no
// number counts as 0. Going over the limit does not forbid the save: Ok accepts the difference.
bool TFAddEditJednotliveRozpisy::controllTolerancie()
{
    if (!platca_)
        return true;
    QString nastavenie = CSettings::read(settings::PovolenaTolerancia);
    CSettings::normalizeTolerancia(nastavenie);
    const qint64 povolena = CService::desatinnyText(nastavenie, 2).value_or(0);
    const qint64 rozdiel = CService::desatinnyText(Edit_Tolerancia->text(), 2).value_or(0);
    if (povolena >= std::llabs(rozdiel))
        return true;
    const ui::Answer a = ui::MessageService::instance().question(
        this, windowTitle(),
        ui::formTexts().confirmationText(18) + worktable::numberText(nastavenie.toDouble())
            + QStringLiteral("!! Uložiť??"),
        {ui::Answer::Ok, ui::Answer::Cancel}, ui::Answer::Ok);
    return a == ui::Answer::Ok;
}

bool TFAddEditJednotliveRozpisy::controllNulovaSadzba()
{
    // value_or(1) makes an unreadable rate count as not zero, so under type 00 it is refused
    // rather than taken for 0.
    if (danTyp() != QLatin1String("00") || CService::desatinnyText(Edit_SadzbaDPH->text(), 4).value_or(1) == 0)
        return true;
    return odmietnut(this, Edit_SadzbaDPH, ui::formTexts().errorText(66) + QStringLiteral(" DPH!!"),
                     QStringLiteral("066"), false);
}

// The order matters. doplnit() gets its chance to fill in amounts before the checks that would
// refuse them empty, and the tolerance question comes once the fields hold their final texts. Each
// condition stops at the first refusal, so the user gets one message at a time.
bool TFAddEditJednotliveRozpisy::controllBeforePost()
{
    // A price still missing because the name came last is computed first.
    if (!controllDanTyp() || !controllNazov())
        return false;
    TextyJednotky t = texty();
    pravidla_.doplnit(t);
    zobrazit(t);
    if (!controllMnozstvo() || !controllJednotkovaCena() || !controllSadzba())
        return false;
    // Without VAT these two are overwritten, not checked, so that nothing the rules left in them
    // reaches the saved line or the tolerance question.
    if (!platca_) {
        Edit_SumaDPH->setText(QStringLiteral("0.00"));
        Edit_Tolerancia->setText(QStringLiteral("0.00"));
    } else if (prazdny(Edit_SumaDPH->text())) {
        Edit_SumaDPH->setText(QStringLiteral("0.00"));
    } else if (!controllSumaDPH()) {
        return false;
    }
    // A price that is still empty after doplnit() is saved as zero and not refused.
    if (prazdny(Edit_CenaBezDPH->text()))
        Edit_CenaBezDPH->setText(QStringLiteral("0.0000"));
    else if (!controllCenaBezDPH())
        return false;
    return controllTolerancie() && controllNulovaSadzba();
}

// Counts on controllBeforePost having put the texts in order. New and existing lines share one
// UPDATE, since the row is in the table either way; stateInsert only picks the name given in an
// error. Failure is reported by an exception, never by false.
bool TFAddEditJednotliveRozpisy::ulozitUdaje()
{
    try {
        auto cislo = [](const QString& s) { return worktable::valueFromText(s, ftFloat); };
        // Each text is read as whole ten-thousandths and divided back: 20.00 gives 200000 and so
        // 20.0, and with 100.00 the total is 120.0. A text that cannot be read adds 0.
        const double spolu = CService::desatinnyText(Edit_SumaDPH->text(), 4).value_or(0) / 10000.0
            + CService::desatinnyText(Edit_CenaBezDPH->text(), 4).value_or(0) / 10000.0;
        // set and values run side by side: a column added to one needs its value at the same place
        // in the other, and id_ stays last for the WHERE.
        QStringList set{QStringLiteral("NazovPolozky = ?"), QStringLiteral("Mnozstvo = ?"),
                        QStringLiteral("JednotkovaCena = ?"), QStringLiteral("SadzbaDPH = ?"),
                        QStringLiteral("SumaDPH = ?"), QStringLiteral("CenaBezDPH = ?"), QStringLiteral("SpoluDPH = ?"),
                        QStringLiteral("PrenesDanPov = ?"), QStringLiteral("DanTyp = ?")};
        QVariantList values{Edit_NazovPolozky->text(),
                            cislo(Edit_Mnozstvo->text()),
                            cislo(Edit_JednotkovaCena->text()),
                            cislo(Edit_SadzbaDPH->text()),
                            cislo(Edit_SumaDPH->text()),
                            cislo(Edit_CenaBezDPH->text()),
                            spolu,
                            CheckBox_PrenesDanPov->isChecked() ? 1 : 0,
                            platca_ ? danTyp() : QStringLiteral("00")};
        if (rozsirene_) {
            set << QStringLiteral("Druh = ?") << QStringLiteral("PovrchUpr = ?");
            values << Edit_Druh->text() << Edit_PovrchUpr->text();
        }
        values << id_;
        const qint64 n = connection().execute(
            {QStringLiteral("UPDATE temp.%1 SET %2 WHERE ID = ?")
                 .arg(db::quoteIdentifier(tbName_), set.join(QStringLiteral(", "))),
             values,
             {}});
        // The row may have gone since otvorit() found it. An UPDATE that hits nothing is no error
        // to the database, so the count is tested, and ulozil stays false.
        if (n != 1)
            throw Exception(QStringLiteral("Položka %1 sa nenašla").arg(id_));
        ulozil = true;
        return true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location(stateInsert ? "ulozitUdaje" : "ulozitUdaje2"));
    }
}
