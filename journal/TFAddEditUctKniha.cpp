#include "TFAddEditUctKniha.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFHospStredisko.h"
#include "TFNezauctovaneUdaje.h"
#include "TFPredkontacia.h"
#include "TFUctOsnova.h"
#include "TFVybratKnihFaktur.h"
#include "TFVybratZPokladne.h"
#include "VyberFaktury.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// The editor's values that outlive it: the journal reads them after the
// form is freed.
QString globCislo;
QString globDatum;
bool neulozit = false;

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

const uctkniha::Strana kMaDat = uctkniha::Strana::MaDat;
const uctkniha::Strana kDal = uctkniha::Strana::Dal;

// An amount the user or a stored row holds; nothing for any other text.
std::optional<double> sumaZTextu(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "0.00": two decimals, halves away from zero as everywhere in the program.
QString sumaText(double v)
{
    double r = static_cast<double>(CService::RoundD(v, 2));
    if (r == 0)
        r = 0; // no "-0.00"
    return QString::number(r, 'f', 2);
}

// A chart row ID or document ID handed over as text; 0 when it is none.
int idZTextu(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok && v > 0 && v <= INT_MAX ? static_cast<int>(v) : 0;
}

bool leavesField(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// A book mark takes only what may still become "FaP", "FaV", "DoP" or "DoV".
class ZnakKnihyValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override
    {
        return uctkniha::mozeBytZnakomKnihy(input) ? Acceptable : Invalid;
    }
};

QString errorText(int code)
{
    return ui::formTexts().errorText(code);
}

uctkniha::Chyba chybaKatalogu(int code, const char* suffix = "!!")
{
    return {errorText(code) + QLatin1String(suffix), QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'))};
}

// "Účet neexistuje v účtovom rozvrhu: 518/001!!": the account looked for is named.
uctkniha::Chyba chybaUctu(const QString& su, const QString& au)
{
    return {errorText(25) + QStringLiteral(": ") + su + QLatin1Char('/') + au + QStringLiteral("!!"),
            QStringLiteral("025")};
}

} // namespace

// ---- set-up -------------------------------------------------------------------------

TFAddEditUctKniha::TFAddEditUctKniha(QWidget* parent)
    : TFAddEditUctKniha(parent, false)
{
}

TFAddEditUctKniha::TFAddEditUctKniha(QWidget* parent, bool viacZaznamov)
    : ui::EditorDialog(parent)
    , viac_(viacZaznamov)
{
    setObjectName(QStringLiteral("FAddEditUctKniha"));
    setWindowTitle(QStringLiteral("Účtovný denník-Editácia"));
    if (!viac_)
        neulozit = false;

    QFormLayout* form = fieldsLayout();

    Edit_Cislo = pole(Panel_Main, "Edit_Cislo", 10);
    Edit_Cislo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_Cislo));
    Edit_Datum = pole(Panel_Main, "Edit_Datum", 0);
    Edit_Datum->setValidator(new ui::DateValidator(Edit_Datum));
    {
        auto* row = new QHBoxLayout;
        row->addWidget(Edit_Cislo);
        auto* datum = new QLabel(QStringLiteral("Dátum"), Panel_Main);
        datum->setBuddy(Edit_Datum);
        row->addWidget(datum);
        row->addWidget(Edit_Datum);
        auto* cislo = new QLabel(QStringLiteral("Číslo"), Panel_Main);
        cislo->setBuddy(Edit_Cislo);
        form->addRow(cislo, row);
    }
    Edit_Popis = pole(Panel_Main, "Edit_Popis", 60);
    {
        auto* popis = new QLabel(QStringLiteral("Popis"), Panel_Main);
        popis->setBuddy(Edit_Popis);
        form->addRow(popis, Edit_Popis);
    }

    GroupBox11 = new QGroupBox(QStringLiteral("Predkontácia"), Panel_Main);
    GroupBox11->setObjectName(QStringLiteral("GroupBox11"));
    {
        auto* row = new QHBoxLayout(GroupBox11);
        Edit_PredkTyp = pole(GroupBox11, "Edit_PredkTyp", 10);
        Edit_PredkPopis = pole(GroupBox11, "Edit_PredkPopis", 60);
        Edit_PredkPopis->setReadOnly(true);
        BitBtn_Predkont = new QPushButton(QStringLiteral("..."), GroupBox11);
        BitBtn_Predkont->setObjectName(QStringLiteral("BitBtn_Predkont"));
        row->addWidget(new QLabel(QStringLiteral("Typ"), GroupBox11));
        row->addWidget(Edit_PredkTyp);
        row->addWidget(BitBtn_Predkont);
        row->addWidget(new QLabel(QStringLiteral("Popis"), GroupBox11));
        row->addWidget(Edit_PredkPopis, 1);
    }
    form->addRow(GroupBox11);

    GroupBox9 = new QGroupBox(Panel_Main);
    GroupBox9->setObjectName(QStringLiteral("GroupBox9"));
    GroupBox10 = new QGroupBox(Panel_Main);
    GroupBox10->setObjectName(QStringLiteral("GroupBox10"));
    vytvoritStranu(GroupBox9, GroupBox2, GroupBox8, QStringLiteral("MáDať"), "GroupBox2", "GroupBox8", "Edit_SU",
                   "Edit_AU", "BitBtn1", "Edit_FaktKniha", "BitBtn_FaktKnhUct", "Edit_VarSymb", "BitBtn_VarSymbUct",
                   Edit_SU, Edit_AU, BitBtn1, Edit_FaktKniha, BitBtn_FaktKnhUct, Edit_VarSymb, BitBtn_VarSymbUct);
    vytvoritStranu(GroupBox10, GroupBox4, GroupBox7, QStringLiteral("Dal"), "GroupBox4", "GroupBox7", "Edit_SUPrt",
                   "Edit_AUPrt", "BitBtn2", "Edit_PrFaktKniha", "BitBtn_FaktKnhPrUct", "Edit_PrVarSymb",
                   "BitBtn_VarSymbPrUct", Edit_SUPrt, Edit_AUPrt, BitBtn2, Edit_PrFaktKniha, BitBtn_FaktKnhPrUct,
                   Edit_PrVarSymb, BitBtn_VarSymbPrUct);
    Edit_FaktKniha->setMaxLength(4);
    {
        auto* sides = new QHBoxLayout;
        sides->addWidget(GroupBox9);
        sides->addWidget(GroupBox10);
        form->addRow(sides);
    }

    Edit_Ciastka = pole(Panel_Main, "Edit_Ciastka", 0);
    Edit_Ciastka->setValidator(new ui::AmountValidator(Edit_Ciastka));
    Edit_Ciastka->setAlignment(Qt::AlignRight);
    {
        auto* ciastka = new QLabel(QStringLiteral("Čiastka"), Panel_Main);
        ciastka->setBuddy(Edit_Ciastka);
        form->addRow(ciastka, Edit_Ciastka);
    }

    // Shown, so that a cost centre can be picked and not only kept.
    if (!viac_) {
        GroupBox3 = new QGroupBox(Panel_Main);
        GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
        {
            auto* row = new QHBoxLayout(GroupBox3);
            Edit_HospStred = pole(GroupBox3, "Edit_HospStred", 3);
            BitBtn_HospStred = new QPushButton(QStringLiteral("..."), GroupBox3);
            BitBtn_HospStred->setObjectName(QStringLiteral("BitBtn_HospStred"));
            row->addWidget(new QLabel(QStringLiteral("HS"), GroupBox3));
            row->addWidget(Edit_HospStred);
            row->addWidget(BitBtn_HospStred);
            row->addStretch(1);
        }
        form->addRow(GroupBox3);

        // Its room is kept while it is hidden: shown on leaving the amount,
        // it must not push "Uložiť" away from under the pointer.
        auto* nadmerna = new QWidget(Panel_Main);
        auto* nadmernaLayout = new QVBoxLayout(nadmerna);
        nadmernaLayout->setContentsMargins(0, 0, 0, 0);
        Label_NadmernaUhrada = new QLabel(QStringLiteral("Nadmerná úhrada"), nadmerna);
        Label_NadmernaUhrada->setObjectName(QStringLiteral("Label_NadmernaUhrada"));
        Label_NadmernaUhrada->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        nadmernaLayout->addWidget(Label_NadmernaUhrada);
        nadmerna->setMinimumHeight(Label_NadmernaUhrada->sizeHint().height());
        Label_NadmernaUhrada->hide();
        form->addRow(nadmerna);
    }

    CheckBox_BezUcty = new QCheckBox(Panel_Main);
    CheckBox_BezUcty->setObjectName(QStringLiteral("CheckBox_BezUcty"));
    CheckBox_BezUcty->setFocusPolicy(Qt::NoFocus);
    CheckBox_BezUcty->hide();
    if (!viac_)
        connect(CheckBox_BezUcty, &QCheckBox::toggled, this,
                [this] { guarded([this] { CheckBox_BezUctyClick(); }, location("CheckBox_BezUctyClick")); });

    // Floats over the form under the edit it serves.
    DBLookupListBox_Typ = new QListView(this);
    DBLookupListBox_Typ->setObjectName(QStringLiteral("DBLookupListBox_Typ"));
    DBLookupListBox_Typ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBLookupListBox_Typ->setFocusPolicy(Qt::ClickFocus);
    DBLookupListBox_Typ->hide();
    DBLookupListBox_Typ->installEventFilter(this);
    connect(DBLookupListBox_Typ, &QListView::doubleClicked, this, [this] {
        guarded(
            [this] {
                if (lastEnteredControl == Edit_PredkTyp->objectName())
                    vybratZoZoznamu(Edit_PredkTyp);
                else if (Edit_HospStred && lastEnteredControl == Edit_HospStred->objectName())
                    vybratZoZoznamu(Edit_HospStred);
            },
            location("DBLookupListBox_TypDblClick"));
    });

    // What the user types comes first: empty fields wait for the save, a
    // refusal is said once, a click keeps its field.
    checks().setSparingExits(true);
    // The exit checks; the edits whose value counts for "changed" are watched.
    QList<ui::FieldEdit*> kontrolovane{Edit_Cislo,       Edit_Datum,     Edit_Popis, Edit_PredkTyp, Edit_SU,
                                       Edit_AU,          Edit_FaktKniha, Edit_VarSymb, Edit_SUPrt,  Edit_AUPrt,
                                       Edit_PrFaktKniha, Edit_PrVarSymb, Edit_Ciastka};
    if (Edit_HospStred)
        kontrolovane << Edit_HospStred;
    for (ui::FieldEdit* e : kontrolovane) {
        // An empty analytic account is completed ("000", or the picker
        // offered) and an emptied type takes its accounts along when left;
        // every other empty field waits for the save.
        const bool doplna = e == Edit_AU || e == Edit_AUPrt || e == Edit_PredkTyp;
        checks().add(e, kontrolaPriOdchode(e),
                     doplna ? ui::FieldChecks::WhenEmpty::Check : ui::FieldChecks::WhenEmpty::Skip);
        watch(e);
        e->installEventFilter(this);
    }
    checks().add(Edit_PredkPopis, {});
    Edit_PredkPopis->installEventFilter(this);

    const auto on = [this](QPushButton* b, const char* name, std::function<void()> body) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this,
                [this, name, body = std::move(body)] { guarded(body, location(name)); });
    };
    on(BitBtn1, "BitBtn1Click", [this] { openFromUctOsnova(madat()); });
    on(BitBtn2, "BitBtn2Click", [this] { openFromUctOsnova(dal()); });
    on(BitBtn_FaktKnhUct, "BitBtn_FaktKnhUctClick", [this] { openFromZoznamKnih(madat()); });
    on(BitBtn_FaktKnhPrUct, "BitBtn_FaktKnhPrUctClick", [this] { openFromZoznamKnih(dal()); });
    const auto doklad = [this](const Strana& s) {
        if (jeUcetFaktur(s))
            openFromKnihaFaktur(s);
        if (uctkniha::jeUcetPokladne(s.SU->text()))
            openFromPokladna(s);
    };
    on(BitBtn_VarSymbUct, "BitBtn_VarSymbUctClick", [this, doklad] { doklad(madat()); });
    on(BitBtn_VarSymbPrUct, "BitBtn_VarSymbPrUctClick", [this, doklad] { doklad(dal()); });
    on(BitBtn_Predkont, "BitBtn_PredkontClick", [this] { openFromPredkontacia(); });
    if (BitBtn_HospStred)
        on(BitBtn_HospStred, "BitBtn_HospStredClick", [this] { openFromHospStredisko(); });
    BitBtn_Ulozit->setAutoDefault(false);
    BitBtn_Cancel->setAutoDefault(false);
    BitBtn_Ulozit->installEventFilter(this);
    BitBtn_Cancel->installEventFilter(this);
    setButtonNavigation(true);

    // Only what the user types opens the list: an entry opened with a cost
    // centre shows none.
    connect(Edit_PredkTyp, &QLineEdit::textEdited, this, [this] {
        if (lastEnteredControl == Edit_PredkTyp->objectName())
            guarded([this] { zmenaZoznamu(Edit_PredkTyp); }, location("Edit_PredkTypChange"));
    });
    if (Edit_HospStred)
        connect(Edit_HospStred, &QLineEdit::textEdited, this,
                [this] { guarded([this] { zmenaZoznamu(Edit_HospStred); }, location("Edit_HospStredChange")); });

    connect(this, &QDialog::finished, this, [this] { zatvorene(); });
    nastavitPoradie();
}

TFAddEditUctKniha::~TFAddEditUctKniha()
{
    // The edits lose the focus while the form goes: nothing of ours runs then.
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    try {
        zrusitZoznam();
    } catch (...) {
        // The work table goes with the connection's session anyway.
    }
}

ui::FieldEdit* TFAddEditUctKniha::pole(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new ui::FieldEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

void TFAddEditUctKniha::vytvoritStranu(QGroupBox* box, QGroupBox*& ucty, QGroupBox*& kniha, const QString& caption,
                                       const char* uctyName, const char* knihaBoxName, const char* suName,
                                       const char* auName, const char* btnName, const char* knihaName,
                                       const char* knihaBtnName, const char* varSymbName, const char* varSymbBtnName,
                                       ui::FieldEdit*& su, ui::FieldEdit*& au, QPushButton*& btn,
                                       ui::FieldEdit*& knihaEdit, QPushButton*& knihaBtn, ui::FieldEdit*& varSymb,
                                       QPushButton*& varSymbBtn)
{
    auto* column = new QVBoxLayout(box);
    ucty = new QGroupBox(caption, box);
    ucty->setObjectName(QLatin1String(uctyName));
    kniha = new QGroupBox(QStringLiteral("Účtovná kniha"), box);
    kniha->setObjectName(QLatin1String(knihaBoxName));
    column->addWidget(ucty);
    column->addWidget(kniha);

    auto* row = new QHBoxLayout(ucty);
    const auto ucet = [this, ucty](const char* name) {
        ui::FieldEdit* e = pole(ucty, name, 3);
        e->setValidator(new ui::AccountPartValidator(e));
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        return e;
    };
    su = ucet(suName);
    au = ucet(auName);
    btn = new QPushButton(QStringLiteral("..."), ucty);
    btn->setObjectName(QLatin1String(btnName));
    row->addWidget(new QLabel(QStringLiteral("Syn."), ucty));
    row->addWidget(su);
    row->addWidget(new QLabel(QStringLiteral("An."), ucty));
    row->addWidget(au);
    row->addWidget(btn);
    row->addStretch(1);

    auto* grid = new QGridLayout(kniha);
    knihaEdit = pole(kniha, knihaName, 0);
    knihaEdit->setValidator(new ZnakKnihyValidator(knihaEdit));
    knihaBtn = new QPushButton(QStringLiteral("..."), kniha);
    knihaBtn->setObjectName(QLatin1String(knihaBtnName));
    varSymb = pole(kniha, varSymbName, 10);
    varSymbBtn = new QPushButton(QStringLiteral("..."), kniha);
    varSymbBtn->setObjectName(QLatin1String(varSymbBtnName));
    grid->addWidget(new QLabel(QStringLiteral("Účt. knh."), kniha), 0, 0);
    grid->addWidget(knihaEdit, 0, 1);
    grid->addWidget(knihaBtn, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Var. symbol"), kniha), 1, 0);
    grid->addWidget(varSymb, 1, 1);
    grid->addWidget(varSymbBtn, 1, 2);
}

void TFAddEditUctKniha::nastavitPoradie()
{
    // Top to bottom, the debit side before the credit side.
    QList<QWidget*> order{Edit_Cislo,       Edit_Datum,          Edit_Popis,     Edit_PredkTyp,
                                BitBtn_Predkont,  Edit_PredkPopis,     Edit_SU,        Edit_AU,
                                BitBtn1,          Edit_FaktKniha,      BitBtn_FaktKnhUct, Edit_VarSymb,
                                BitBtn_VarSymbUct, Edit_SUPrt,         Edit_AUPrt,     BitBtn2,
                                Edit_PrFaktKniha, BitBtn_FaktKnhPrUct, Edit_PrVarSymb, BitBtn_VarSymbPrUct,
                                Edit_Ciastka,     Edit_HospStred,      BitBtn_HospStred, BitBtn_Ulozit,
                                BitBtn_Cancel};
    order.removeAll(nullptr);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

TFAddEditUctKniha::Strana TFAddEditUctKniha::madat()
{
    return {kMaDat,         Edit_SU,           Edit_AU,           Edit_FaktKniha,    Edit_VarSymb, BitBtn1,
            BitBtn_FaktKnhUct, BitBtn_VarSymbUct, &Uct_UctOsnFK, &FaktKnih,        &FaktKnih_FKForm};
}

TFAddEditUctKniha::Strana TFAddEditUctKniha::dal()
{
    return {kDal,               Edit_SUPrt,          Edit_AUPrt,     Edit_PrFaktKniha, Edit_PrVarSymb, BitBtn2,
            BitBtn_FaktKnhPrUct, BitBtn_VarSymbPrUct, &Prt_UctOsnFK, &Pr_FaktKnih,     &Pr_FaktKnih_FKForm};
}

// ---- opening ----------------------------------------------------------------------------

QString TFAddEditUctKniha::getGlobCislo()
{
    return globCislo;
}

QString TFAddEditUctKniha::getGlobDatum()
{
    return globDatum;
}

bool TFAddEditUctKniha::getNeulozit()
{
    return neulozit;
}

void TFAddEditUctKniha::vycistit()
{
    for (ui::FieldEdit* e : {Edit_Cislo, Edit_Datum, Edit_Popis, Edit_PredkTyp, Edit_PredkPopis, Edit_SU, Edit_AU,
                             Edit_FaktKniha, Edit_VarSymb, Edit_SUPrt, Edit_AUPrt, Edit_PrFaktKniha, Edit_PrVarSymb,
                             Edit_HospStred, Edit_Ciastka})
        e->clear();
    FaktKnih = 0;
    FaktKnih_FKForm = 0;
    Pr_FaktKnih = 0;
    Pr_FaktKnih_FKForm = 0;
    FaktKnih_FKFormFirst = 0;
    Pr_FaktKnih_FKFormFirst = 0;
    DennikFK = QStringLiteral("-1");
    Uct_UctOsnFK = -1;
    Prt_UctOsnFK = -1;
}

void TFAddEditUctKniha::otvorit(const QString& formName)
{
    globalActiveContrcolFormName = formName;
    obnovitZmenu();
    startChangeTimer(1000);
}

void TFAddEditUctKniha::setID(int id, int DennikFKTemp, const QString& parActiveContrcolFormName,
                              const QString& parEditCislo, const QString& parEditDatum)
{
    try {
        globalCezForm = uctkniha::cezKnihu(DennikFKTemp);
        insertMode = true;
        globalId = id;
        vycistit();
        globCislo = parEditCislo;
        // The last entry's date while it lies in the open month; the
        // journal's first entry, or one after the month changed, today's
        // day in the open month, as the document editors propose it.
        globDatum = uctkniha::navrhDatumu(CService::parseDate(parEditDatum)).toString(QStringLiteral("dd.MM.yyyy"));
        Edit_Cislo->setText(parEditCislo);
        Edit_Datum->setText(globDatum);
        DennikFK = QString::number(DennikFKTemp);
        otvorit(parActiveContrcolFormName);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setID"));
    }
}

void TFAddEditUctKniha::editUctovnaKniha(
    const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
    const QString& EditPredkTypText, const QString& EditFaktKnihaText, const QString& EditVarSymbText,
    const QString& EditPrFaktKnihaText, const QString& EditPrVarSymbText, const QString& EditSUText,
    const QString& EditAUText, const QString& EditSUPrtText, const QString& EditAUPrtText,
    const QString& EditHospStredText, const QString& EditCiastkaText, const QString& Uct_UctOsn_FK,
    const QString& Pr_UctOsn_FK, int id, int DennikFKTemp, int FaktKnihArg, int FaktKnih_FK, int Pr_FaktKnihArg,
    int PrFaktKnih_FK, const QString& parActiveContrcolFormName)
{
    try {
        otvoritNaUpravu(EditCisloText, EditDatumText, EditPopisText, EditPredkTypText, EditFaktKnihaText,
                        EditVarSymbText, EditPrFaktKnihaText, EditPrVarSymbText, EditSUText, EditAUText,
                        EditSUPrtText, EditAUPrtText, EditHospStredText, EditCiastkaText, Uct_UctOsn_FK,
                        Pr_UctOsn_FK, id, DennikFKTemp, FaktKnihArg, FaktKnih_FK, Pr_FaktKnihArg, PrFaktKnih_FK,
                        parActiveContrcolFormName, uctkniha::cezKnihu(DennikFKTemp), false);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("editUctovnaKniha"));
    }
}

void TFAddEditUctKniha::editUctovnaKnihaFromKnihaFaktur(
    const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
    const QString& EditPredkTypText, const QString& EditFaktKnihaText, const QString& EditVarSymbText,
    const QString& EditPrFaktKnihaText, const QString& EditPrVarSymbText, const QString& EditSUText,
    const QString& EditAUText, const QString& EditSUPrtText, const QString& EditAUPrtText,
    const QString& EditHospStredText, const QString& EditCiastkaText, const QString& Uct_UctOsn_FK,
    const QString& Pr_UctOsn_FK, int id, int DennikFKTemp, int FaktKnihArg, int FaktKnih_FK, int Pr_FaktKnihArg,
    int PrFaktKnih_FK, const QString& parActiveContrcolFormName)
{
    try {
        // The book of the posting as it is, without the journals' range rule.
        otvoritNaUpravu(EditCisloText, EditDatumText, EditPopisText, EditPredkTypText, EditFaktKnihaText,
                        EditVarSymbText, EditPrFaktKnihaText, EditPrVarSymbText, EditSUText, EditAUText,
                        EditSUPrtText, EditAUPrtText, EditHospStredText, EditCiastkaText, Uct_UctOsn_FK,
                        Pr_UctOsn_FK, id, DennikFKTemp, FaktKnihArg, FaktKnih_FK, Pr_FaktKnihArg, PrFaktKnih_FK,
                        parActiveContrcolFormName, DennikFKTemp, false);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("editUctovnaKnihaFromKnihaFaktur"));
    }
}

void TFAddEditUctKniha::editUctovnaKnihaFromPokladna(
    const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
    const QString& EditPredkTypText, const QString& EditFaktKnihaText, const QString& EditVarSymbText,
    const QString& EditPrFaktKnihaText, const QString& EditPrVarSymbText, const QString& EditSUText,
    const QString& EditAUText, const QString& EditSUPrtText, const QString& EditAUPrtText,
    const QString& EditHospStredText, const QString& EditCiastkaText, const QString& Uct_UctOsn_FK,
    const QString& Pr_UctOsn_FK, int id, int DennikFKTemp, int FaktKnihArg, int FaktKnih_FK, int Pr_FaktKnihArg,
    int PrFaktKnih_FK, const QString& parActiveContrcolFormName)
{
    try {
        otvoritNaUpravu(EditCisloText, EditDatumText, EditPopisText, EditPredkTypText, EditFaktKnihaText,
                        EditVarSymbText, EditPrFaktKnihaText, EditPrVarSymbText, EditSUText, EditAUText,
                        EditSUPrtText, EditAUPrtText, EditHospStredText, EditCiastkaText, Uct_UctOsn_FK,
                        Pr_UctOsn_FK, id, DennikFKTemp, FaktKnihArg, FaktKnih_FK, Pr_FaktKnihArg, PrFaktKnih_FK,
                        parActiveContrcolFormName, DennikFKTemp, true);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("editUctovnaKnihaFromPokladna"));
    }
}

void TFAddEditUctKniha::otvoritNaUpravu(
    const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
    const QString& EditPredkTypText, const QString& EditFaktKnihaText, const QString& EditVarSymbText,
    const QString& EditPrFaktKnihaText, const QString& EditPrVarSymbText, const QString& EditSUText,
    const QString& EditAUText, const QString& EditSUPrtText, const QString& EditAUPrtText,
    const QString& EditHospStredText, const QString& EditCiastkaText, const QString& Uct_UctOsn_FK,
    const QString& Pr_UctOsn_FK, int id, int DennikFKTemp, int FaktKnihArg, int FaktKnih_FK, int Pr_FaktKnihArg,
    int PrFaktKnih_FK, const QString& parActiveContrcolFormName, int cezKniha, bool knihaZoZnaku)
{
    globalCezForm = cezKniha;
    globalId = id;
    // A cash posting's debit mark may be the cash desk's: only an invoice
    // book's mark names a book here.
    FaktKnih = knihaZoZnaku ? uctkniha::cisloKnihy(EditFaktKnihaText) : FaktKnihArg;
    FaktKnih_FKForm = FaktKnih_FK;
    Pr_FaktKnih = Pr_FaktKnihArg;
    Pr_FaktKnih_FKForm = PrFaktKnih_FK;
    FaktKnih_FKFormFirst = FaktKnih_FK;
    Pr_FaktKnih_FKFormFirst = PrFaktKnih_FK;

    Edit_PredkPopis->setText(uctkniha::popisPredkontacie(connection(), EditPredkTypText).value_or(QString()));
    Uct_UctOsnFK = idZTextu(Uct_UctOsn_FK);
    Prt_UctOsnFK = idZTextu(Pr_UctOsn_FK);
    QString ciastka = EditCiastkaText;
    if (!ciastka.isEmpty())
        ciastka = sumaText(sumaZTextu(ciastka).value_or(0));
    DennikFK = QString::number(DennikFKTemp);

    Edit_Cislo->setText(EditCisloText);
    Edit_Datum->setText(EditDatumText);
    Edit_Popis->setText(EditPopisText);
    Edit_PredkTyp->setText(EditPredkTypText);
    Edit_FaktKniha->setText(EditFaktKnihaText);
    Edit_VarSymb->setText(EditVarSymbText);
    Edit_PrFaktKniha->setText(EditPrFaktKnihaText);
    Edit_PrVarSymb->setText(EditPrVarSymbText);
    Edit_SU->setText(EditSUText);
    Edit_AU->setText(EditAUText);
    Edit_SUPrt->setText(EditSUPrtText);
    Edit_AUPrt->setText(EditAUPrtText);
    Edit_HospStred->setText(EditHospStredText);
    Edit_Ciastka->setText(ciastka);

    skrytUctyAkPrazdne();
    nastavitUctyPodlaTypu();
    controlaZauctovanieCiastky();
    otvorit(parActiveContrcolFormName);
}

// ---- posting a document ------------------------------------------------------------------

void TFAddEditUctKniha::predvyplnitCiastku()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    nastavitCiastku(gv.getGlobalZakladDane() - gv.getGlobalZauctovZakladDane());
}

void TFAddEditUctKniha::navrhnutChybajucuDph()
{
    navrhDph_.reset();
    const CGlobalVar& gv = CGlobalVar::instance();
    if (!firstInsertDanUcty || dokladId_ <= 0
        || !uctkniha::zakladZauctovany(gv.getGlobalZauctovZakladDane(), gv.getGlobalZakladDane()))
        return;
    const auto n = uctkniha::navrhChybajucejDph(connection(), dokladKniha_, dokladId_, dokladDal_,
                                                uctkniha::danovyDoklad(), uctkniha::danoveUcty());
    if (!n)
        return;
    navrhDph_ = n;
    Edit_SU->setText(n->maDat.su);
    Edit_AU->setText(n->maDat.au);
    Edit_SUPrt->setText(n->dal.su);
    Edit_AUPrt->setText(n->dal.au);
    Uct_UctOsnFK = uctkniha::idUctu(connection(), n->maDat.su, n->maDat.au).value_or(-1);
    Prt_UctOsnFK = uctkniha::idUctu(connection(), n->dal.su, n->dal.au).value_or(-1);
    nastavitCiastku(n->riadok.ciastka);
    if (n->riadok.prepojenia) {
        // Back on another account the proposal is what the base lacks, as
        // a posting's proposal follows the other side.
        if (navrh_)
            navrh_->navrh = n->riadok.ciastka;
        return;
    }
    // A self-assessment or reverse-charge line names no document.
    navrh_.reset();
    const Strana s = strana(dokladDal_ ? kDal : kMaDat);
    s.kniha->clear();
    s.varSymb->clear();
    *s.faktKnih = 0;
    *s.doklad = 0;
    FaktKnih_FKFormFirst = FaktKnih_FKForm;
    Pr_FaktKnih_FKFormFirst = Pr_FaktKnih_FKForm;
}

bool TFAddEditUctKniha::podlaNavrhuDph() const
{
    if (!navrhDph_)
        return false;
    const auto suma = sumaZTextu(Edit_Ciastka->text());
    return Edit_SU->text() == navrhDph_->maDat.su && Edit_AU->text() == navrhDph_->maDat.au
        && Edit_SUPrt->text() == navrhDph_->dal.su && Edit_AUPrt->text() == navrhDph_->dal.au && suma
        && CService::centy(*suma) == CService::centy(navrhDph_->riadok.ciastka);
}

bool TFAddEditUctKniha::ucetNavrhuDph(const Strana& s) const
{
    if (!navrhDph_)
        return false;
    const bool maDat = s.strana == kMaDat;
    const uctkniha::UcetRiadku& u = maDat ? navrhDph_->riadok.maDat : navrhDph_->riadok.dal;
    const uctkniha::CisloUctu& c = maDat ? navrhDph_->maDat : navrhDph_->dal;
    return u.druh != uctkniha::UcetRiadku::Druh::Zaznamu && s.SU->text() == c.su && s.AU->text() == c.au;
}

void TFAddEditUctKniha::setDennikFromKnihaFaktur(int id, int FaktKnih_FK, int DennikFKTemp,
                                                 const QString& cisloFaktura, const QString& datumZaknihavania,
                                                 const QString& popis, const QString& faktKniha,
                                                 const QString& varSymbol, const QString& parActiveContrcolFormName,
                                                 bool parFirstInsertDanUcty)
{
    try {
        globalCezForm = DennikFKTemp;
        insertMode = true;
        globalId = id;
        vycistit();
        Edit_Cislo->setText(cisloFaktura);
        Edit_Datum->setText(
            uctkniha::navrhDatumuZauctovania(connection(), DennikFKTemp, FaktKnih_FK, datumZaknihavania, cisloFaktura));
        Edit_Popis->setText(popis);
        // Received documents are owed to the supplier (credit), issued ones
        // by the customer (debit); an unknown mark links no book.
        if (DennikFKTemp == 50 || DennikFKTemp == 52) {
            Pr_FaktKnih_FKForm = FaktKnih_FK;
            Edit_PrFaktKniha->setText(faktKniha);
            Edit_PrVarSymb->setText(varSymbol);
            const int kniha = uctkniha::cisloKnihy(faktKniha);
            Pr_FaktKnih = kniha > 0 ? kniha : -1;
        } else if (DennikFKTemp == 51 || DennikFKTemp == 53) {
            FaktKnih_FKForm = FaktKnih_FK;
            Edit_FaktKniha->setText(faktKniha);
            Edit_VarSymb->setText(varSymbol);
            FaktKnih = uctkniha::cisloKnihy(faktKniha);
        }
        FaktKnih_FKFormFirst = FaktKnih_FKForm;
        Pr_FaktKnih_FKFormFirst = Pr_FaktKnih_FKForm;
        DennikFK = QString::number(DennikFKTemp);
        firstInsertDanUcty = parFirstInsertDanUcty;
        dokladKniha_ = DennikFKTemp;
        dokladId_ = FaktKnih_FK;
        dokladDal_ = DennikFKTemp == 50 || DennikFKTemp == 52;
        predvyplnitCiastku();
        // The proposal follows the other side's account as a typed symbol's
        // does: against the VAT account of that side it is what the VAT line
        // lacks, and back on any other account what the base lacks.
        if (FaktKnih_FK > 0 && DennikFKTemp >= 50 && DennikFKTemp <= 53)
            navrh_ = Navrh{dokladDal_ ? kDal : kMaDat, CGlobalVar::instance().getGlobalZakladDane(),
                           sumaZTextu(Edit_Ciastka->text()).value_or(0)};
        navrhnutChybajucuDph();
        otvorit(parActiveContrcolFormName);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setDennikFromKnihaFaktur"));
    }
}

void TFAddEditUctKniha::setDennikFromPokladna(int id, int FaktKnih_FK, int DennikFKTemp, const QString& cisloDokladu,
                                              const QString& zoDna, const QString& faktKniha,
                                              const QString& varSymbol, bool prijemVydaj,
                                              const QString& parActiveContrcolFormName, bool parFirstInsertDanUcty)
{
    try {
        const bool ucelAkoPopis = CSettings::readBool(settings::DopPokUceZuctKni);
        globalCezForm = DennikFKTemp;
        insertMode = true;
        globalId = id;
        vycistit();
        Edit_Cislo->setText(cisloDokladu);
        Edit_Datum->setText(
            uctkniha::navrhDatumuZauctovania(connection(), DennikFKTemp, FaktKnih_FK, zoDna, cisloDokladu));
        predvyplnitCiastku();
        if (ucelAkoPopis)
            Edit_Popis->setText(CGlobalVar::instance().getGloPokUce());
        // A receipt debits the cash account, a payment credits it.
        if (prijemVydaj) {
            FaktKnih = DennikFKTemp;
            FaktKnih_FKForm = FaktKnih_FK;
            Edit_FaktKniha->setText(faktKniha);
            Edit_VarSymb->setText(varSymbol);
        } else {
            Pr_FaktKnih = DennikFKTemp;
            Pr_FaktKnih_FKForm = FaktKnih_FK;
            Edit_PrFaktKniha->setText(faktKniha);
            Edit_PrVarSymb->setText(varSymbol);
        }
        FaktKnih_FKFormFirst = FaktKnih_FKForm;
        Pr_FaktKnih_FKFormFirst = Pr_FaktKnih_FKForm;
        DennikFK = QString::number(DennikFKTemp);
        firstInsertDanUcty = parFirstInsertDanUcty;
        dokladKniha_ = DennikFKTemp;
        dokladId_ = FaktKnih_FK;
        dokladDal_ = !prijemVydaj;
        navrhnutChybajucuDph();
        otvorit(parActiveContrcolFormName);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setDennikFromPokladna"));
    }
}

void TFAddEditUctKniha::skrytUctyAkPrazdne()
{
    CheckBox_BezUcty->hide();
    const bool prazdne = Edit_SU->text().isEmpty() && Edit_AU->text().isEmpty() && Edit_SUPrt->text().isEmpty()
        && Edit_AUPrt->text().isEmpty() && Edit_VarSymb->text().isEmpty() && Edit_FaktKniha->text().isEmpty()
        && Edit_HospStred->text().isEmpty();
    if (prazdne)
        CheckBox_BezUcty->setChecked(true);
}

void TFAddEditUctKniha::CheckBox_BezUctyClick()
{
    CheckBox_BezUctyChanged = !CheckBox_BezUctyChanged;
    const bool bez = CheckBox_BezUcty->isChecked();
    GroupBox9->setVisible(!bez);
    GroupBox10->setVisible(!bez);
    GroupBox11->setVisible(!bez);
    obnovitZmenu();
}

bool TFAddEditUctKniha::bezUcty() const
{
    return CheckBox_BezUcty->isChecked();
}

void TFAddEditUctKniha::nastavitUctyPodlaTypu()
{
    const bool bezTypu = Edit_PredkTyp->text().isEmpty();
    if (bezTypu)
        Edit_PredkPopis->clear();
    GroupBox2->setEnabled(bezTypu);
    GroupBox4->setEnabled(bezTypu);
}

// ---- change detection -------------------------------------------------------------------

void TFAddEditUctKniha::setDoklad(const Strana& s, int id)
{
    *s.doklad = id;
    obnovitZmenu();
}

void TFAddEditUctKniha::obnovitZmenu()
{
    // What the watched edits do not show counts as well: a new row, the
    // without-accounts mode and the document links.
    setNewRecord(globalId == -1 || CheckBox_BezUctyChanged || FaktKnih_FKForm != FaktKnih_FKFormFirst
                 || Pr_FaktKnih_FKForm != Pr_FaktKnih_FKFormFirst || zmiesane(nullptr));
    if (Timer_ChangedRecord->isActive())
        Timer_ChangedRecordTimer();
}

// ---- focus --------------------------------------------------------------------------------

ui::FieldChecks::Check TFAddEditUctKniha::kontrolaPriOdchode(ui::FieldEdit* edit)
{
    return [this, edit](QWidget* next) {
        if (bezKontroly_.remove(edit))
            return true;
        if (preskocitKontrolu(next))
            return true;
        // The document of a side waits while the side's account is changed.
        for (const Strana& s : {madat(), dal()})
            if ((edit == s.kniha || edit == s.varSymb) && next
                && (next == s.SU || next == s.AU || next == s.ucetBtn))
                return true;
        return kontrolaPola(edit, next);
    };
}

bool TFAddEditUctKniha::preskocitKontrolu(QWidget* fokus) const
{
    // On the way to "Koniec" or to a picker of this side the field waits.
    return fokus
        && (fokus == BitBtn_Cancel || fokus == BitBtn_FaktKnhUct || fokus == BitBtn_VarSymbUct
            || fokus == BitBtn_FaktKnhPrUct || fokus == BitBtn_VarSymbPrUct || fokus == BitBtn_HospStred);
}

bool TFAddEditUctKniha::kontrolaPola(QWidget* edit, QWidget* fokus)
{
    if (edit == Edit_Cislo)
        return controllCislo();
    if (edit == Edit_Datum)
        return controllDatum();
    if (edit == Edit_PredkTyp)
        return controllPredkTyp(fokus, false);
    if (edit == Edit_SU)
        return controllSU(madat(), fokus);
    if (edit == Edit_SUPrt)
        return controllSU(dal(), fokus);
    if (edit == Edit_AU)
        return controllAU(madat(), fokus, false);
    if (edit == Edit_AUPrt)
        return controllAU(dal(), fokus, false);
    if (edit == Edit_FaktKniha)
        return controllKniha(madat());
    if (edit == Edit_PrFaktKniha)
        return controllKniha(dal());
    if (edit == Edit_VarSymb)
        return controllVarSymb(madat(), false);
    if (edit == Edit_PrVarSymb)
        return controllVarSymb(dal(), false);
    if (edit == Edit_Ciastka)
        return controllAmount();
    if (edit == Edit_HospStred)
        controllHospStred(fokus);
    return true;
}

bool TFAddEditUctKniha::controllField(const QString& name)
{
    try {
        auto* edit = findChild<ui::FieldEdit*>(name);
        return !edit || kontrolaPola(edit, QApplication::focusWidget());
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllField"));
    }
}

void TFAddEditUctKniha::vstup(QWidget* w, Qt::FocusReason reason)
{
    if (DBLookupListBox_Typ->isVisible() && w != DBLookupListBox_Typ && w != zoznamPre_.data())
        skrytZoznam();

    auto* edit = qobject_cast<ui::FieldEdit*>(w);
    if (edit && checksContain(edit)) {
        bezKontroly_.remove(edit);
        if (edit == Edit_VarSymb)
            VarSymbEdit = edit->text();
        else if (edit == Edit_PrVarSymb)
            PrVarSymbEdit = edit->text();
        // Leaving a side's account picker for anything but its account edits
        // checks the account at once.
        std::optional<uctkniha::Strana> po;
        if (!escPressed && lastEnteredControl == BitBtn1->objectName() && edit != Edit_SU && edit != Edit_AU)
            po = kMaDat;
        else if (!escPressed && lastEnteredControl == BitBtn2->objectName() && edit != Edit_SUPrt
                 && edit != Edit_AUPrt)
            po = kDal;
        if (po) {
            accountCheckedOnEnter = true;
            const uctkniha::Strana side = *po;
            const QPointer<QWidget> ciel(edit);
            const bool klik = reason == Qt::MouseFocusReason;
            QMetaObject::invokeMethod(
                this, [this, side, ciel, klik] { skontrolovatUcetPoTlacidle(side, ciel, klik); },
                Qt::QueuedConnection);
            return;
        }
        accountCheckedOnEnter = false;
        lastEnteredControl = edit->objectName();
        return;
    }
    if (qobject_cast<QPushButton*>(w))
        lastEnteredControl = w->objectName();
}

void TFAddEditUctKniha::skontrolovatUcetPoTlacidle(uctkniha::Strana side, QPointer<QWidget> ciel, bool klik)
{
    guarded(
        [&] {
            const Strana s = strana(side);
            // Not found: the error box has sent the focus back to the picker.
            if (!controllUctOsnova(s))
                return;
            poZmeneUctu(s);
            if (ciel)
                lastEnteredControl = ciel->objectName();
            // A field the user clicked keeps the focus; Tab moves on to the book.
            if (ciel.data() == s.kniha || (klik && ciel))
                accountCheckedOnEnter = false;
            else
                s.kniha->setFocus(Qt::OtherFocusReason);
        },
        location("FormEnter"));
}

void TFAddEditUctKniha::vystup(QWidget* w)
{
    auto* edit = qobject_cast<ui::FieldEdit*>(w);
    if (!edit || !checksContain(edit))
        return;
    if (edit == Edit_Ciastka && Label_NadmernaUhrada)
        controlaZauctovanieCiastky();
    // In the multiple edit a typed symbol never takes its invoice's amount.
    if (!viac_ && edit == Edit_VarSymb)
        enableFormNezauctovaneUdaje = edit->text() != VarSymbEdit;
    else if (!viac_ && edit == Edit_PrVarSymb)
        enableFormNezauctovaneUdaje = edit->text() != PrVarSymbEdit;
    if (escPressed) {
        escPressed = false;
        bezKontroly_.insert(edit);
    } else if (accountCheckedOnEnter && !viac_) {
        // The multiple edit checks the next field all the same.
        bezKontroly_.insert(edit);
    }
}

bool TFAddEditUctKniha::checksContain(QWidget* w) const
{
    return w && w->window() == this && qobject_cast<const ui::FieldEdit*>(w);
}

void TFAddEditUctKniha::chyba(const uctkniha::Chyba& c, QWidget* fokus)
{
    ui::formTexts().showErrorBox(this, c.sprava, c.kod);
    if (!fokus)
        return;
    if (fokus->isEnabled())
        fokus->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<ui::FieldEdit*>(fokus))
        e->setState(ui::FieldEdit::State::Failed);
}

void TFAddEditUctKniha::nastavitStav(const Strana& s, ui::FieldEdit::State state)
{
    for (ui::FieldEdit* e : {s.SU, s.AU}) {
        // The edit being typed in stays yellow.
        if (state == ui::FieldEdit::State::Normal && e->hasFocus())
            continue;
        e->setState(state);
    }
}

// ---- checks -------------------------------------------------------------------------------

bool TFAddEditUctKniha::controllBeforePost()
{
    try {
        const Strana md = madat();
        const Strana d = dal();
        return controllCislo()                // 1
            && controllDatum()                // 2, the description (3) needs nothing
            && controllPredkTyp(nullptr, true) // 4
            && controllKniha(md)              // 5
            && controllKniha(d)               // 6
            && controllVarSymb(md, true)      // 7
            && controllVarSymb(d, true)       // 8
            && controllSU(md, nullptr)        // 9
            && controllAU(md, nullptr, true)  // 10
            && controllSU(d, nullptr)         // 11
            && controllAU(d, nullptr, true)   // 12
            && controllRovnakyUcet()          // 13
            && controllUctOsnova(md)          // 14
            && controllUctOsnova(d)           // 15
            && controllUcet311321(md)         // 16
            && controllUcet311321(d)          // 17
            && controllMaDatPreKnihu()        // 18-21
            && controllPrepojenieDokladu()    // 22
            && controllCiastka();             // an amount is never saved empty
    } catch (const std::exception& e) {
        try {
            ui::formTexts().showErrorBox(this,
                                         location("controllBeforePost") + QStringLiteral(">> ")
                                             + platform::exceptionClassName(e) + QStringLiteral(" - ")
                                             + platform::exceptionMessage(e),
                                         QStringLiteral("???"));
        } catch (...) {
            // The check has failed either way.
        }
        return false;
    }
}

bool TFAddEditUctKniha::controllCislo()
{
    // Entries of different numbers show none: the refusal names the field,
    // as the amount's does.
    if (zmiesane(Edit_Cislo)) {
        chyba({errorText(1) + QStringLiteral(" \"Číslo\" a ") + errorText(8) + QStringLiteral("!!"),
               QStringLiteral("001")},
              Edit_Cislo);
        return false;
    }
    if (const auto c = uctkniha::kontrolaCisla(Edit_Cislo->text())) {
        chyba(*c, Edit_Cislo);
        return false;
    }
    return true;
}

bool TFAddEditUctKniha::controllDatum()
{
    QString text = Edit_Datum->text();
    auto c = uctkniha::kontrolaDatumu(connection(), text, globalCezForm, Edit_Cislo->text());
    if (text != Edit_Datum->text())
        Edit_Datum->setText(text);
    if (c) {
        // The posting of a document of an earlier month says how to go on.
        if (dokladId_ > 0 && c->kod == QLatin1String("028"))
            if (const QString rada = uctkniha::radaDatumuDokladu(connection(), dokladKniha_, dokladId_, text);
                !rada.isEmpty())
                c->sprava += QLatin1Char(' ') + rada;
        chyba(*c, Edit_Datum);
        return false;
    }
    return true;
}

bool TFAddEditUctKniha::controllPredkTyp(QWidget* fokus, bool ulozenie)
{
    const QString typ = Edit_PredkTyp->text();
    bool ok = true;
    if (!bezUcty() && !typ.isEmpty() && fokus != DBLookupListBox_Typ) {
        const auto u = uctkniha::uctyPredkontacie(connection(), typ);
        if (u && u->uplne()) {
            Uct_UctOsnFK = u->maDatId;
            Edit_SU->setText(u->maDatSU);
            Edit_AU->setText(u->maDatAU);
            Prt_UctOsnFK = u->dalId;
            Edit_SUPrt->setText(u->dalSU);
            Edit_AUPrt->setText(u->dalAU);
            Edit_PredkPopis->setText(u->popis);
            vyplnene(Edit_PredkTyp);
            vyplnene(Edit_SU);
            vyplnene(Edit_SUPrt);
            if (!ulozenie) {
                poZmeneUctu(madat());
                poZmeneUctu(dal());
            }
            // A receivable or payable with its document already given: done.
            const auto hotovo = [](const Strana& s) {
                const QString su = s.SU->text();
                return (su == QLatin1String("311") || su == QLatin1String("321")) && !s.kniha->text().isEmpty()
                    && !s.varSymb->text().isEmpty();
            };
            if (hotovo(madat()) || hotovo(dal()))
                BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
        } else {
            chyba(chybaKatalogu(40, ""), Edit_PredkTyp);
            ok = false;
        }
    } else if (!ulozenie && !bezUcty() && typ.isEmpty() && insertMode && !Edit_PredkPopis->text().isEmpty()) {
        // A type emptied on a new entry takes its accounts along; accounts
        // typed by hand stay when the focus only passes the empty type.
        Uct_UctOsnFK = 0;
        Prt_UctOsnFK = 0;
        for (ui::FieldEdit* e : {Edit_SU, Edit_AU, Edit_SUPrt, Edit_AUPrt, Edit_PredkPopis})
            e->clear();
    }
    nastavitUctyPodlaTypu();
    if (!controllUctySuvisiacPokladnaUcet(madat()))
        controllUctySuvisiacPokladnaUcet(dal());
    return ok;
}

bool TFAddEditUctKniha::jeUcetFaktur(const Strana& s) const
{
    return uctkniha::jeUcetFaktur(connection(), s.SU->text(), s.AU->text());
}

bool TFAddEditUctKniha::controllUctySuvisiacPokladnaUcet(const Strana& s)
{
    if (!uctkniha::jeUcetPokladne(s.SU->text()))
        return false;
    *s.faktKnih = globalCezForm;
    s.kniha->setText(uctkniha::znakPokladne(connection(), globalCezForm));
    vyplnene(s.kniha);
    return true;
}

bool TFAddEditUctKniha::controllKniha(const Strana& s)
{
    if (bezUcty() || zmiesane(s.kniha) || !jeUcetFaktur(s))
        return true;
    // A typed mark names the book as the picker does: otherwise the symbol
    // would be looked up, and the link saved, in the book chosen before.
    if (const int cislo = uctkniha::cisloKnihy(s.kniha->text()); cislo > 0) {
        s.kniha->setText(uctkniha::znakKnihy(cislo));
        *s.faktKnih = cislo;
        return true;
    }
    // 311 and 321 say which book they need.
    if (const auto c = uctkniha::kontrola311321(s.SU->text(), 0))
        chyba(*c, s.kniha);
    else
        chyba(chybaKatalogu(1), s.kniha);
    return false;
}

bool TFAddEditUctKniha::controllVarSymb(const Strana& s, bool ulozenie)
{
    if (bezUcty() || zmiesane(s.varSymb))
        return true;
    const QString vs = s.varSymb->text();
    const bool faktury = jeUcetFaktur(s);
    const bool pokladna = !faktury && uctkniha::jeUcetPokladne(s.SU->text());
    // No document given, or a cash side where this journal has no cash
    // desk: the box names the rule, once.
    if ((faktury || pokladna) && vs.trimmed().isEmpty()) {
        if (!ulozenie)
            return true;
        chyba(chybaKatalogu(faktury ? 62 : 63), s.varSymb);
        return false;
    }
    if (pokladna && *s.faktKnih <= 0) {
        setDoklad(s, 0);
        chyba(chybaKatalogu(63), s.varSymb);
        return false;
    }
    bool ok = true;
    if (faktury) {
        static const QRegularExpression cislice(QStringLiteral("^[0-9]{1,10}$"));
        ok = cislice.match(vs).hasMatch();
    } else if (pokladna) {
        ok = uctkniha::kladneCislo(vs).has_value();
    } else {
        setDoklad(s, 0);
    }
    if (!ok) {
        chyba(uctkniha::chybaFormatu(), s.varSymb);
        chyba(chybaKatalogu(44), s.varSymb);
        return false;
    }
    // The multiple edit pads for received documents too.
    const QString doplneny = uctkniha::doplnenyVarSymbol(vs, viac_ ? QString() : s.kniha->text());
    if (doplneny != vs)
        s.varSymb->setText(doplneny);
    bool chyba44 = false;
    if (faktury) {
        chyba44 = IsFakturaExsistWithVarSymbol(s, ulozenie);
        // Posted through its book under another number: the journal wants
        // that number, and the box says so.
        if (!chyba44)
            if (const auto c = uctkniha::chybaZauctovanejFaktury(connection(), globalCezForm, FaktKnih_FKForm,
                                                                 Pr_FaktKnih_FKForm, Edit_Cislo->text())) {
                chyba(*c, s.varSymb);
                return false;
            }
    } else if (pokladna) {
        chyba44 = IsPokladnaExsistWithVarSymbol(s);
    }
    if (chyba44) {
        chyba(chybaKatalogu(44), s.varSymb);
        return false;
    }
    return true;
}

bool TFAddEditUctKniha::IsFakturaExsistWithVarSymbol(const Strana& s, bool ulozenie)
{
    const QString vs = s.varSymb->text();
    const QList<uctkniha::Faktura> faktury = uctkniha::fakturySVarSymbolom(connection(), *s.faktKnih, vs);
    if (faktury.isEmpty())
        return true;
    if (faktury.size() == 1) {
        // A symbol changed in the edit links its invoice; leaving the symbol
        // also proposes the invoice's amount, where the user sees it. A save
        // stores the amount shown, however the symbol was left.
        const uctkniha::Faktura& f = faktury.first();
        if (enableFormNezauctovaneUdaje) {
            enableFormNezauctovaneUdaje = false;
            setDoklad(s, f.id);
            if (!ulozenie)
                if (const auto c = uctkniha::ciastkaFaktury(s.strana, s.SU->text(), f.sumSDph, f.sumBezDph))
                    navrhnut(s, *c);
        } else if (*s.doklad != f.id) {
            // The link follows the book and symbol shown: a side that was
            // briefly no invoice account has lost it, the amount stays.
            setDoklad(s, f.id);
        }
        // Only a number is written out: any other text is refused by the save.
        if (const auto suma = sumaZTextu(Edit_Ciastka->text()); suma && !zmiesane(Edit_Ciastka))
            nastavitCiastku(*suma);
        return false;
    }
    if (viac_) {
        // No picker here: the link stays only when it is one of them.
        for (const uctkniha::Faktura& f : faktury)
            if (f.id == *s.doklad)
                return false;
        return true;
    }
    if (!ulozenie && enableFormNezauctovaneUdaje) {
        {
            TFNezauctovaneUdaje picker(this);
            picker.setvybratKnihaFakturVarSymb(vs, *s.faktKnih, 1);
            picker.execModal();
        }
        if (!TFNezauctovaneUdaje::getVarSymb().isEmpty()) {
            enableFormNezauctovaneUdaje = false;
            s.varSymb->setText(TFNezauctovaneUdaje::getVarSymb());
            setDoklad(s, TFNezauctovaneUdaje::getID());
            const double bezDph = sumaZTextu(TFNezauctovaneUdaje::getSumaBezDPH()).value_or(0);
            if (const auto c =
                    uctkniha::ciastkaFaktury(s.strana, s.SU->text(), TFNezauctovaneUdaje::getSumaSDph(), bezDph))
                navrhnut(s, CService::Rounder(*c, 2));
        }
    }
    return false;
}

bool TFAddEditUctKniha::IsPokladnaExsistWithVarSymbol(const Strana& s)
{
    const int id = uctkniha::idDokladuPokladne(connection(), *s.faktKnih, s.varSymb->text());
    setDoklad(s, id);
    return id <= 0;
}

bool TFAddEditUctKniha::controllSU(const Strana& s, QWidget* fokus)
{
    if (bezUcty())
        return true;
    const QString su = s.SU->text();
    // On the way to the analytic account or the picker an empty one may wait.
    if (su.isEmpty() && fokus && (fokus == s.AU || fokus == s.ucetBtn))
        return true;
    if (!uctkniha::kladneCislo(su)) {
        chyba(uctkniha::chybaFormatu(), s.SU);
        return false;
    }
    s.SU->setText(su.rightJustified(3, QLatin1Char('0')));
    controllUctySuvisiacPokladnaUcet(s);
    return true;
}

bool TFAddEditUctKniha::controllAU(const Strana& s, QWidget* fokus, bool ulozenie)
{
    if (bezUcty())
        return true;
    // Before a save too an empty side sends the focus to its picker, and
    // the account-exists step reports it.
    QWidget* kam = ui::fieldcheck::completeAnalyticAccount(s.SU, s.AU, s.ucetBtn, fokus, true);
    if (kam && (kam == s.SU || kam == s.ucetBtn))
        return true;
    if (s.AU->text().isEmpty()) {
        chyba(uctkniha::chybaFormatu(), s.AU);
        return false;
    }
    if (ulozenie) {
        // The account is reported by its own step; here its row is only
        // looked up, so that the same-account step compares what is typed.
        *s.uctOsnFK = uctkniha::idUctu(connection(), s.SU->text(), s.AU->text()).value_or(-1);
        return true;
    }
    if (!controllUctOsnova(s))
        return false;
    poZmeneUctu(s);
    s.kniha->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFAddEditUctKniha::controllUctOsnova(const Strana& s)
{
    if (bezUcty())
        return true;
    if (const auto id = uctkniha::idUctu(connection(), s.SU->text(), s.AU->text())) {
        *s.uctOsnFK = *id;
        nastavitStav(s, ui::FieldEdit::State::Normal);
        return true;
    }
    *s.uctOsnFK = -1;
    // The proposed VAT line's own account: the save adds it to the chart.
    if (ucetNavrhuDph(s)) {
        nastavitStav(s, ui::FieldEdit::State::Normal);
        return true;
    }
    const uctkniha::Chyba c = chybaUctu(s.SU->text(), s.AU->text());
    ui::formTexts().showErrorBox(this, c.sprava, c.kod);
    nastavitStav(s, ui::FieldEdit::State::Failed);
    if (s.ucetBtn->isEnabled())
        s.ucetBtn->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditUctKniha::controllRovnakyUcet()
{
    if (bezUcty())
        return true;
    if (const auto c =
            uctkniha::rovnakyUcet(Uct_UctOsnFK, Prt_UctOsnFK, Edit_FaktKniha->text(), Edit_PrFaktKniha->text())) {
        chyba(*c, Edit_SUPrt);
        return false;
    }
    return true;
}

bool TFAddEditUctKniha::controllUcet311321(const Strana& s)
{
    if (zmiesane(s.kniha))
        return true;
    if (const auto c = uctkniha::kontrola311321(s.SU->text(), *s.faktKnih)) {
        chyba(*c, s.kniha);
        return false;
    }
    return true;
}

bool TFAddEditUctKniha::controllMaDatPreKnihu()
{
    if (const auto z = uctkniha::zakazPreKnihu(globalCezForm, Edit_SU->text(), Edit_SUPrt->text())) {
        chyba(z->chyba, z->strana == kMaDat ? Edit_SU : Edit_SUPrt);
        return false;
    }
    return true;
}

bool TFAddEditUctKniha::controllPrepojenieDokladu()
{
    for (const Strana& s : {madat(), dal()}) {
        if (*s.doklad > 0 || zmiesane(s.varSymb))
            continue;
        if (jeUcetFaktur(s)) {
            chyba(chybaKatalogu(62), s.varSymb);
            return false;
        }
        if (uctkniha::jeUcetPokladne(s.SU->text())) {
            chyba(chybaKatalogu(63), s.varSymb);
            return false;
        }
    }
    return true;
}

void TFAddEditUctKniha::controllHospStred(QWidget* fokus)
{
    const QString kod = Edit_HospStred->text();
    if (kod.isEmpty() || fokus == DBLookupListBox_Typ)
        return;
    if (const auto ulozeny = uctkniha::kodHospStrediska(connection(), kod)) {
        Edit_HospStred->setText(*ulozeny);
        return;
    }
    Edit_HospStred->clear();
    ui::formTexts().showErrorBox(this, errorText(43), QStringLiteral("043"));
}

bool TFAddEditUctKniha::controllAmount()
{
    // An empty amount stays empty: the save refuses it.
    if (!Edit_Ciastka->text().trimmed().isEmpty())
        Edit_Ciastka->setText(sumaText(sumaZTextu(Edit_Ciastka->text()).value_or(0)));
    return true;
}

bool TFAddEditUctKniha::controllCiastka()
{
    if (zmiesane(Edit_Ciastka) || sumaZTextu(Edit_Ciastka->text()))
        return true;
    chyba({errorText(1) + QStringLiteral(" \"Čiastka\" a ") + errorText(8) + QStringLiteral("!!"),
           QStringLiteral("001")},
          Edit_Ciastka);
    return false;
}

bool TFAddEditUctKniha::controlaZauctovanieCiastky()
{
    try {
        const auto p = uctkniha::uhradaDokladu(connection(), uhrada(sumaZTextu(Edit_Ciastka->text()).value_or(0)));
        const QString text = p ? uctkniha::textPreplatku(*p) : QString();
        if (text.isEmpty()) {
            Label_NadmernaUhrada->hide();
            return true;
        }
        Label_NadmernaUhrada->setText(text);
        Label_NadmernaUhrada->show();
        return false;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controlaZauctovanieCiastky"));
    }
}

uctkniha::Uhrada TFAddEditUctKniha::uhrada(double ciastka) const
{
    uctkniha::Uhrada u;
    u.cezKniha = globalCezForm;
    u.faktKnih = FaktKnih;
    u.faktId = FaktKnih_FKForm;
    u.prFaktKnih = Pr_FaktKnih;
    u.prFaktId = Pr_FaktKnih_FKForm;
    // The accounts as the sides show them: a side typed but not yet left
    // decides as well whether the entry refunds a document.
    const auto ucet = [this](const ui::FieldEdit* su, const ui::FieldEdit* au, int id) {
        return uctkniha::idUctu(connection(), su->text(), au->text()).value_or(id);
    };
    u.uctId = ucet(Edit_SU, Edit_AU, Uct_UctOsnFK);
    u.prUctId = ucet(Edit_SUPrt, Edit_AUPrt, Prt_UctOsnFK);
    u.idZaznamu = globalId;
    u.ciastka = ciastka;
    return u;
}

// ---- pickers --------------------------------------------------------------------------------

void TFAddEditUctKniha::nastavitCiastku(double ciastka)
{
    Edit_Ciastka->setText(sumaText(ciastka));
}

std::optional<double> TFAddEditUctKniha::navrhZauctovania(const Strana& s, double ciastka)
{
    if (viac_ || *s.doklad <= 0)
        return std::nullopt;
    // A posting of the invoice (on the side its book posts it): what its
    // base still lacks by its other postings, wherever they stand; against
    // the VAT account of that side it is a VAT line, and what that line lacks.
    const Strana ina = strana(s.strana == uctkniha::Strana::MaDat ? uctkniha::Strana::Dal : uctkniha::Strana::MaDat);
    // The other side's account as it shows: against money or another
    // settlement account the entry pays the invoice back instead.
    const int inyUcet = uctkniha::idUctu(connection(), ina.SU->text(), ina.AU->text()).value_or(*ina.uctOsnFK);
    const auto zaklad = uctkniha::zakladNaZauctovanie(connection(), globalCezForm, s.strana, *s.faktKnih, *s.doklad,
                                                      *ina.faktKnih, inyUcet, ciastka, globalId);
    if (!zaklad)
        return std::nullopt;
    const auto hodnoty = *s.faktKnih == dokladKniha_ && *s.doklad == dokladId_
        ? std::optional(uctkniha::danovyDoklad())
        : uctkniha::danovyDokladZRoka(connection(), *s.faktKnih, *s.doklad);
    const QString au = ina.AU->text().isEmpty() ? QStringLiteral("000") : ina.AU->text();
    if (hodnoty)
        if (const auto riadok = uctkniha::chybaRiadkuProti(connection(), *s.faktKnih, *s.doklad, s.strana == kDal,
                                                           *hodnoty, {ina.SU->text(), au}, globalId))
            return *riadok;
    return *zaklad;
}

double TFAddEditUctKniha::ciastkaNaUhradu(const Strana& s, double ciastka)
{
    // The multiple edit fills many entries at once: the figure as given.
    if (viac_ || *s.doklad <= 0)
        return ciastka;
    if (const auto zauctovanie = navrhZauctovania(s, ciastka))
        return *zauctovanie;
    // A payment (not a posting) of this very invoice: what is left to pay,
    // the other payments stored now; the first payment is the total. A
    // refund on its posting side: what it is paid beyond its total.
    const auto p = uctkniha::uhradaDokladu(connection(), uhrada(0), *s.doklad);
    if (!p)
        return ciastka;
    const bool vlastna = (s.strana == uctkniha::Strana::Dal) == (*s.faktKnih == 50 || *s.faktKnih == 52);
    return vlastna ? uctkniha::preplatenaSuma(*p) : uctkniha::otvorenaSuma(*p);
}

void TFAddEditUctKniha::navrhnut(const Strana& s, double ciastka)
{
    navrh_.reset();
    const auto zauctovanie = navrhZauctovania(s, ciastka);
    if (!zauctovanie) {
        nastavitCiastku(ciastkaNaUhradu(s, ciastka));
        return;
    }
    nastavitCiastku(*zauctovanie);
    navrh_ = Navrh{s.strana, ciastka, *zauctovanie};
}

void TFAddEditUctKniha::poZmeneUctu(const Strana& s)
{
    if (!navrh_ || s.strana == navrh_->strana)
        return;
    // Only a proposal still shown follows: an amount the user typed stays.
    if (Edit_Ciastka->text() != sumaText(navrh_->navrh)) {
        navrh_.reset();
        return;
    }
    navrhnut(strana(navrh_->strana), navrh_->ciastka);
}

void TFAddEditUctKniha::doplnitVarSymbol(const Strana& s)
{
    if (uctkniha::kladneCislo(s.varSymb->text()))
        s.varSymb->setText(s.varSymb->text().rightJustified(10, QLatin1Char('0')));
}

void TFAddEditUctKniha::openFromUctOsnova(const Strana& s)
{
    {
        TFUctOsnova picker(this);
        picker.setSelSUSelAU(s.SU->text(), s.AU->text());
        picker.execModal(this);
    }
    const int id = TFUctOsnova::getSelectedID();
    if (id != -1) {
        db::Query query = sqlcmd::openQuery(
            connection(), CSQLCommand::instance().getSelectFromtbUctOsnovaByID(QString::number(id)));
        if (query.next()) {
            const int ucet = query.asInt(QStringLiteral("ID"));
            const QString su = query.asString(QStringLiteral("SyntUcet"));
            const QString au = query.asString(QStringLiteral("AnalyUcet"));
            const auto rovnaky = s.strana == kDal
                ? uctkniha::rovnakyUcet(Uct_UctOsnFK, ucet, Edit_FaktKniha->text(), Edit_PrFaktKniha->text())
                : std::nullopt;
            if (rovnaky) {
                // One account on both sides: the credit side stays as it was.
                ui::formTexts().showErrorBox(this, rovnaky->sprava, rovnaky->kod);
            } else {
                *s.uctOsnFK = ucet;
                s.SU->setText(su);
                s.AU->setText(au);
                vyplnene(s.SU);
                poZmeneUctu(s);
                if (!su.isEmpty()) {
                    s.kniha->setFocus(Qt::OtherFocusReason);
                    nastavitStav(s, ui::FieldEdit::State::Normal);
                }
            }
        }
    }
    if (id != -1 || s.strana == kDal)
        controllUctySuvisiacPokladnaUcet(s);
}

void TFAddEditUctKniha::openFromZoznamKnih(const Strana& s)
{
    if (!jeUcetFaktur(s)) {
        if (s.strana == kDal)
            controllUctySuvisiacPokladnaUcet(s);
        return;
    }
    int kniha = -1;
    {
        TFVybratKnihFaktur picker(this);
        picker.selectButton(static_cast<int>(uctkniha::kladneCislo(s.SU->text()).value_or(0)));
        picker.execModal();
        kniha = picker.getselecetedID();
    }
    if (kniha <= 0)
        return;
    *s.faktKnih = kniha;
    s.kniha->setText(uctkniha::znakKnihy(kniha));
    vyplnene(s.kniha);
}

void TFAddEditUctKniha::openFromKnihaFaktur(const Strana& s)
{
    doplnitVarSymbol(s);
    QStringList args;
    const QString znak = s.kniha->text();
    if (uctkniha::jeZnakKnihyFaktur(znak))
        args = {QString::number(uctkniha::cisloKnihy(znak)), QString::number(qMax(*s.doklad, 0)),
                QStringLiteral("( Zalohova = False)")};
    // The invoice module registers its picker; without it nothing opens.
    const ui::FormResult vyber = ui::FormOpeners::instance().open(vyberfaktury::kFormular, this, args);
    const QString vs = vyber.value(QString::fromLatin1(vyberfaktury::kVarSymb)).toString();
    if (vs.isEmpty())
        return;
    s.varSymb->setText(vs);
    // The invoice is one of the book the picker listed, also when the mark
    // was typed and its edit left straight for the picker.
    if (uctkniha::jeZnakKnihyFaktur(znak))
        *s.faktKnih = uctkniha::cisloKnihy(znak);
    setDoklad(s, vyber.value(QString::fromLatin1(vyberfaktury::kID)).toInt());
    vyplnene(s.varSymb);
    if (const auto c = uctkniha::ciastkaFaktury(s.strana, s.SU->text(),
                                                vyber.value(QString::fromLatin1(vyberfaktury::kSumSDph)).toDouble(),
                                                vyber.value(QString::fromLatin1(vyberfaktury::kSumBezDph)).toDouble())) {
        navrhnut(s, *c);
        vyplnene(Edit_Ciastka);
        if (Label_NadmernaUhrada)
            controlaZauctovanieCiastky();
    }
}

void TFAddEditUctKniha::openFromPokladna(const Strana& s)
{
    doplnitVarSymbol(s);
    {
        TFVybratZPokladne picker(this);
        picker.setDennikCisloForm(QString::number(globalCezForm), s.varSymb->text());
        picker.execModal();
    }
    const QString cislo = TFVybratZPokladne::getSelectedCislo();
    if (cislo.isEmpty())
        return;
    s.varSymb->setText(cislo);
    setDoklad(s, TFVybratZPokladne::getSelectedID());
    nastavitCiastku(TFVybratZPokladne::getSelectedSumasdph());
    vyplnene(s.varSymb);
    vyplnene(Edit_Ciastka);
}

void TFAddEditUctKniha::openFromPredkontacia()
{
    {
        TFPredkontacia picker(this);
        picker.vybratPredkontaciu();
        picker.execModal(this);
    }
    const bool vybral = TFPredkontacia::getVybral();
    if (vybral) {
        Edit_PredkTyp->setText(TFPredkontacia::getTyp());
        Uct_UctOsnFK = idZTextu(TFPredkontacia::getUct_UctOsn_FK());
        Edit_SU->setText(TFPredkontacia::getMaDatSyntUcet());
        Edit_AU->setText(TFPredkontacia::getMaDatAnalyUcet());
        Prt_UctOsnFK = idZTextu(TFPredkontacia::getPr_UctOsn_FK());
        Edit_SUPrt->setText(TFPredkontacia::getDalSyntUcet());
        Edit_AUPrt->setText(TFPredkontacia::getDalAnalyUcet());
        Edit_PredkPopis->setText(TFPredkontacia::getPopis());
        for (QWidget* pole : {static_cast<QWidget*>(Edit_PredkTyp), static_cast<QWidget*>(Edit_SU),
                              static_cast<QWidget*>(Edit_SUPrt)})
            vyplnene(pole);
        poZmeneUctu(madat());
        poZmeneUctu(dal());
    }
    GroupBox2->setEnabled(!vybral);
    GroupBox4->setEnabled(!vybral);
    controllUctySuvisiacPokladnaUcet(madat());
    Edit_PredkPopis->setFocus(Qt::OtherFocusReason);
    skrytZoznam();
}

void TFAddEditUctKniha::openFromHospStredisko()
{
    {
        TFHospStredisko picker(this);
        picker.vybratHospStredisko();
        picker.execModal(this);
    }
    if (TFHospStredisko::getVybral())
        Edit_HospStred->setText(TFHospStredisko::getKod());
}

// ---- type-ahead list ---------------------------------------------------------------------------

void TFAddEditUctKniha::zrusitZoznam()
{
    DBLookupListBox_Typ->setModel(nullptr);
    delete zoznamModel_;
    zoznamModel_ = nullptr;
    if (tbPredkontacieListSource) {
        delete tbPredkontacieListSource; // drops its table
        tbPredkontacieListSource = nullptr;
        CGlobalVar::instance().setPredkontacieListSourceCreated(false);
    }
}

void TFAddEditUctKniha::skrytZoznam()
{
    DBLookupListBox_Typ->hide();
}

void TFAddEditUctKniha::zmenaZoznamu(ui::FieldEdit* edit)
{
    CGlobalVar& gv = CGlobalVar::instance();
    const QString nazov = gv.getTempPredkontacieListSourceAdsTableName();
    zrusitZoznam();
    if (gv.getPredkontacieListSourceCreated()) {
        // Left behind by another editor of this session.
        datamodule::dropWorkTable(connection(), nazov);
        gv.setPredkontacieListSourceCreated(false);
    }
    tbPredkontacieListSource =
        CControlTempTable::instance().CreateAdsTablePredkontacieListSource(connection(), this, nazov);
    zoznamPre_ = edit;
    const QString text = edit->text();
    if (text.isEmpty()) {
        skrytZoznam();
        return;
    }
    db::Query query = sqlcmd::openQuery(connection(), edit == Edit_PredkTyp ? uctkniha::typyPredkontacieOd(text)
                                                                             : uctkniha::kodyHospStrediskaOd(text));
    // The filler copies from the current row on.
    if (!query.next()) {
        skrytZoznam();
        return;
    }
    CControlTempTable::instance().setAdsTablePredkontacieListSource(query, tbPredkontacieListSource);
    zoznamModel_ = new ui::WorkTableModel(connection(), nazov, this);
    DBLookupListBox_Typ->setModel(zoznamModel_);
    const int stlpec = zoznamModel_->fieldIndex(QStringLiteral("Typ"));
    DBLookupListBox_Typ->setModelColumn(stlpec);
    DBLookupListBox_Typ->setCurrentIndex(zoznamModel_->index(0, stlpec));

    const QPoint pod = edit->mapTo(this, QPoint(0, edit->height()));
    const int riadok = DBLookupListBox_Typ->fontMetrics().height() + 4;
    const int riadkov = qMin(zoznamModel_->rowCount(), 8);
    DBLookupListBox_Typ->setGeometry(pod.x(), pod.y(), qMax(edit->width(), 120), riadok * riadkov + 6);
    DBLookupListBox_Typ->show();
    DBLookupListBox_Typ->raise();
}

void TFAddEditUctKniha::vybratZoZoznamu(ui::FieldEdit* edit)
{
    const QModelIndex i = DBLookupListBox_Typ->currentIndex();
    if (i.isValid()) {
        edit->setText(i.data().toString());
        vyplnene(edit);
    }
    edit->setFocus(Qt::OtherFocusReason);
    skrytZoznam();
}

// ---- keys ------------------------------------------------------------------------------------------

bool TFAddEditUctKniha::klucZoznamu(QWidget* w, QKeyEvent* event)
{
    const int k = event->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (w == DBLookupListBox_Typ) {
        ui::FieldEdit* pre = zoznamPre_.data();
        if (!pre)
            return false;
        if (k == Qt::Key_Left) {
            pre->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (enter) {
            vybratZoZoznamu(pre);
            return true;
        }
        if (k == Qt::Key_Escape) {
            skrytZoznam();
            pre->clear();
            pre->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    if ((w != Edit_PredkTyp && w != Edit_HospStred) || w != zoznamPre_.data() || !DBLookupListBox_Typ->isVisible())
        return false;
    auto* edit = static_cast<ui::FieldEdit*>(w);
    if (k == Qt::Key_Down) {
        DBLookupListBox_Typ->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (k == Qt::Key_Escape) {
        skrytZoznam();
        edit->clear();
        return true;
    }
    // The cost centre's Enter moves on as in any edit.
    if (enter && edit == Edit_PredkTyp) {
        skrytZoznam();
        focusNextChild();
        return true;
    }
    return false;
}

bool TFAddEditUctKniha::klucFormulara(QWidget* w, QKeyEvent* event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & Qt::ShiftModifier);
    if (!enter)
        return false;
    if ((w == Edit_VarSymb || w == Edit_PrVarSymb) && static_cast<QLineEdit*>(w)->text().isEmpty()) {
        const Strana s = w == Edit_VarSymb ? madat() : dal();
        if (jeUcetFaktur(s)) {
            openFromKnihaFaktur(s);
            return true;
        }
        if (uctkniha::jeUcetPokladne(s.SU->text())) {
            openFromPokladna(s);
            return true;
        }
        return false;
    }
    if ((w == Edit_FaktKniha || w == Edit_PrFaktKniha) && static_cast<QLineEdit*>(w)->text().isEmpty()) {
        const Strana s = w == Edit_FaktKniha ? madat() : dal();
        if (jeUcetFaktur(s)) {
            openFromZoznamKnih(s);
            return true;
        }
    }
    return false;
}

void TFAddEditUctKniha::poEscape()
{
    // The side whose account was being entered loses its red.
    const QString l = lastEnteredControl;
    if (l == BitBtn1->objectName() || l == Edit_SU->objectName() || l == Edit_AU->objectName())
        nastavitStav(madat(), ui::FieldEdit::State::Normal);
    else if (l == BitBtn2->objectName() || l == Edit_SUPrt->objectName() || l == Edit_AUPrt->objectName())
        nastavitStav(dal(), ui::FieldEdit::State::Normal);
}

bool TFAddEditUctKniha::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return ui::EditorDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        if (leavesField(static_cast<QFocusEvent*>(event))) {
            if (type == QEvent::FocusIn)
                guarded([&] { vstup(w, static_cast<QFocusEvent*>(event)->reason()); }, location("FormEnter"));
            else
                guarded([&] { vystup(w); }, location("FormExit"));
        }
        return ui::EditorDialog::eventFilter(watched, event);
    }
    if (type != QEvent::KeyPress)
        return ui::EditorDialog::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    bool handled = false;
    guarded([&] { handled = klucZoznamu(w, key) || klucFormulara(w, key); }, location("FormKeyDown"));
    if (handled)
        return true;
    if (key->key() != Qt::Key_Escape)
        return ui::EditorDialog::eventFilter(watched, event);
    // The first Esc leaves the field unchecked; the second closes.
    const bool parked = Panel_Main->hasFocus();
    if (!parked)
        escPressed = true;
    const bool done = ui::EditorDialog::eventFilter(watched, event);
    if (!parked && Panel_Main->hasFocus())
        poEscape();
    return done;
}

void TFAddEditUctKniha::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        ui::EditorDialog::keyPressEvent(event);
        return;
    }
    const bool parked = Panel_Main->hasFocus();
    if (!parked)
        escPressed = true;
    ui::EditorDialog::keyPressEvent(event);
    if (!parked && Panel_Main->hasFocus())
        poEscape();
}

// ---- save and close -----------------------------------------------------------------------------

std::optional<QList<uctkniha::DanovyRiadok>> TFAddEditUctKniha::danoveRiadky(int kniha,
                                                                             const uctkniha::DanovyDoklad& doklad)
{
    const uctkniha::DanoveUcty ucty = uctkniha::danoveUcty();
    QList<uctkniha::DanovyRiadok> out;
    for (const uctkniha::RezimDph rezim : uctkniha::rezimyDanovychRiadkov(kniha, doklad)) {
        auto r = uctkniha::danovyRiadok(rezim, kniha, doklad, ucty, Uct_UctOsnFK, Prt_UctOsnFK);
        if (!r)
            continue;
        if (rezim == uctkniha::Odpocet) {
            // The deduction credits the account the entry's credit numbers
            // name; without it there is no line to write, and no entry either.
            const auto dal = uctkniha::idUctu(connection(), Edit_SUPrt->text(), Edit_AUPrt->text());
            if (!dal) {
                const uctkniha::Chyba c = chybaUctu(Edit_SUPrt->text(), Edit_AUPrt->text());
                ui::formTexts().showErrorBox(this, c.sprava, c.kod);
                return std::nullopt;
            }
            r->dal.id = *dal;
        }
        out << *r;
    }
    return out;
}

bool TFAddEditUctKniha::ulozitUdaje()
{
    const bool bez = bezUcty();
    int kniha = FaktKnih;
    int doklad = FaktKnih_FKForm;
    QString vs = Edit_VarSymb->text();
    int prKniha = Pr_FaktKnih;
    int prDoklad = Pr_FaktKnih_FKForm;
    QString prVs = Edit_PrVarSymb->text();
    QString uct, prUct, faktKnih, prFaktKnih, ciastka, hs;
    double suma = 0;
    if (bez) {
        vs.clear();
        prVs.clear();
    } else {
        // Only receivables, payables, invoice accounts and the cash account
        // carry a document.
        const auto nesieDoklad = [this](const Strana& s) {
            const qint64 su = uctkniha::kladneCislo(s.SU->text()).value_or(0);
            return su == 311 || su == 321 || su == 211 || jeUcetFaktur(s);
        };
        if (!nesieDoklad(madat())) {
            kniha = 0;
            vs.clear();
            doklad = 0;
        }
        if (!nesieDoklad(dal())) {
            prKniha = 0;
            prVs.clear();
            prDoklad = 0;
        }
        uct = QString::number(Uct_UctOsnFK);
        prUct = QString::number(Prt_UctOsnFK);
        faktKnih = QString::number(kniha);
        prFaktKnih = QString::number(prKniha);
        hs = Edit_HospStred->text();
    }
    // Written in every mode: no entry is kept without its amount.
    suma = sumaZTextu(Edit_Ciastka->text()).value_or(0);
    ciastka = worktable::numberText(suma);

    const QString cislo = Edit_Cislo->text();
    const QString datum = Edit_Datum->text();
    // A new entry gets its ID inside the insert; the month is the
    // database's (the open month at the time of the insert).
    const auto zaznam = [&](const QString& u, const QString& pu) {
        return CSQLCommand::instance().getInsertIntoUctovDennik(
            globalId == -1 ? QString() : QString::number(globalId), DennikFK, cislo, datum, Edit_Popis->text(),
            Edit_PredkTyp->text(), u, pu, hs, ciastka, faktKnih, vs, QString::number(doklad), prFaktKnih, prVs,
            QString::number(prDoklad), RozpPlan_FK > 0 ? QString::number(RozpPlan_FK) : QString(), QString(),
            QStringLiteral("0"), QString::number(globalCezForm), QStringLiteral("False"));
    };
    CGlobalVar& gv = CGlobalVar::instance();
    // The VAT line proposed for a document whose base is posted whole,
    // saved as proposed: exactly the lines the document lacks, no entry
    // beside them, and nothing added to its base.
    const bool podlaNavrhu = !bez && podlaNavrhuDph();
    const double zaklad = gv.getGlobalZauctovZakladDane() + (podlaNavrhu ? 0 : suma);

    // The document's VAT lines go with the save that reaches its base, once
    // per editor, as far as they are missing; whatever they need is known
    // before anything is written. An entry on the VAT account itself is
    // the user's own VAT work: nothing is added to it.
    const auto postujeZaklad = [this](bool dal) {
        // The proposed VAT line's account, made by this save, is no base either.
        const Strana ina = dal ? madat() : this->dal();
        if (*ina.uctOsnFK <= 0 && ucetNavrhuDph(ina))
            return false;
        return uctkniha::zauctujeZaklad(connection(), dal, *ina.uctOsnFK, uctkniha::danoveUcty());
    };
    const bool sDanovymiRiadkami = podlaNavrhu
        || (firstInsertDanUcty && dokladId_ > 0 && uctkniha::zakladZauctovany(zaklad, gv.getGlobalZakladDane())
            && (bez || postujeZaklad(dokladDal_)));
    QList<uctkniha::DanovyRiadok> riadky;
    if (podlaNavrhu) {
        const uctkniha::CisloUctu& strana = navrhDph_->ucetStrany;
        riadky = uctkniha::danoveRiadkySUctom(dokladKniha_, uctkniha::danovyDoklad(), uctkniha::danoveUcty(),
                                              uctkniha::idUctu(connection(), strana.su, strana.au).value_or(-1));
    } else if (sDanovymiRiadkami) {
        const auto r = danoveRiadky(DennikFK.toInt(), uctkniha::danovyDoklad());
        if (!r)
            return false;
        riadky = *r;
    }
    // Any other new entry that posts a document, in whatever journal, writes
    // what its VAT lines lack once its base is posted, by the document's
    // values as its list hands them to its posting.
    struct DokladSRiadkami {
        uctkniha::Zauctovanie doklad;
        double zaklad;
        QList<uctkniha::DanovyRiadok> riadky;
    };
    QList<DokladSRiadkami> ineDoklady;
    // An edited entry writes none: whose base it completes is named after
    // the save, with what the document still lacks.
    QList<DokladSRiadkami> upraveneDoklady;
    if (!viac_ && !bez && (globalId != -1 || dokladId_ <= 0)) {
        const QVariantMap stlpce{{QStringLiteral("Dennik_FK"), DennikFK.toInt()},
                                 {QStringLiteral("Cislo"), cislo.toLongLong()},
                                 {QStringLiteral("Uct_UctOsn_FK"), Uct_UctOsnFK},
                                 {QStringLiteral("Pr_UctOsn_FK"), Prt_UctOsnFK},
                                 {QStringLiteral("Ciastka"), suma},
                                 {QStringLiteral("FaktKnih"), kniha},
                                 {QStringLiteral("VarSymb"), vs},
                                 {QStringLiteral("Fakt_FK"), doklad},
                                 {QStringLiteral("Pr_FaktKnih"), prKniha},
                                 {QStringLiteral("Pr_VarSymb"), prVs},
                                 {QStringLiteral("Pr_Fakt_FK"), prDoklad},
                                 {QStringLiteral("CezKniha"), globalCezForm}};
        for (const uctkniha::Zauctovanie& z : uctkniha::zauctovaneZaznamom(connection(), stlpce)) {
            if (!postujeZaklad(z.dal))
                continue;
            const auto hodnoty = uctkniha::danovyDokladZRoka(connection(), z.kniha, z.dokladId);
            if (!hodnoty)
                continue;
            if (globalId != -1) {
                // Amounts alone: the notice names the lines, it writes none.
                const auto r = uctkniha::danoveRiadkyDokladu(z.kniha, *hodnoty, uctkniha::danoveUcty());
                if (!r.isEmpty())
                    upraveneDoklady << DokladSRiadkami{z, hodnoty->zaklad, r};
                continue;
            }
            const auto r = danoveRiadky(z.kniha, *hodnoty);
            if (!r)
                return false;
            if (!r->isEmpty())
                ineDoklady << DokladSRiadkami{z, hodnoty->zaklad, *r};
        }
    }
    const uctkniha::ZaznamRiadku zapisany{DennikFK, cislo,   datum,    Edit_Popis->text(), Edit_HospStred->text(),
                                          globalCezForm, kniha, doklad, vs,                 prKniha,
                                          prDoklad,      prVs};
    // A line without a document (self-assessment, reverse charge) stands in
    // the book's journal under the document's number, where it is found.
    const auto zapisatRiadky = [&zapisany](db::Connection& conn, int kniha, qint64 id,
                                           const QList<uctkniha::DanovyRiadok>& chybajuce) {
        for (const uctkniha::DanovyRiadok& r : chybajuce) {
            uctkniha::ZaznamRiadku z = zapisany;
            if (r.rezim == uctkniha::Zahranicna || r.rezim == uctkniha::PrenesenaDan) {
                z.dennik = QString::number(kniha);
                z.cezKniha = kniha;
                z.cislo = uctkniha::cisloDokladuVDenniku(conn, kniha, id);
            }
            uctkniha::setPredkontacneUcty(r, z);
        }
    };
    // What the documents posted outside their posting journal still lack,
    // by their postings as they stand.
    const auto chybajuceInym = [&ineDoklady](db::Connection& conn) {
        QList<QPair<const DokladSRiadkami*, QList<uctkniha::DanovyRiadok>>> out;
        for (const DokladSRiadkami& d : ineDoklady) {
            const uctkniha::ZauctovanieDokladu z = uctkniha::zauctovanieDokladu(
                conn, d.doklad.kniha, d.doklad.dokladId, d.doklad.dal, uctkniha::danoveUcty());
            if (!uctkniha::zakladZauctovany(double(z.zaklad) / 100.0, d.zaklad))
                continue;
            const QList<uctkniha::DanovyRiadok> chybajuce = uctkniha::chybajuceDanoveRiadky(d.riadky, z);
            if (!chybajuce.isEmpty())
                out << qMakePair(&d, chybajuce);
        }
        return out;
    };

    // What the entry pays with the others stored at the moment of the
    // write: another user may have paid the document since it was picked.
    uctkniha::Uhrada platba = uhrada(suma);
    platba.faktKnih = kniha;
    platba.faktId = doklad;
    platba.prFaktKnih = prKniha;
    platba.prFaktId = prDoklad;
    // A new posting of the document handed over that posts nothing of its
    // base writes no entry of 0.00: only the VAT lines it still lacks.
    const bool bezZaznamu = podlaNavrhu || (firstInsertDanUcty && dokladId_ > 0 && CService::centy(suma) == 0);
    QList<uctkniha::Zauctovanie> prekrocene;
    // The documents the save leaves shorter of their VAT, their base posted whole.
    QList<uctkniha::NedostatokDph> skratene;
    QList<QPair<const DokladSRiadkami*, QList<uctkniha::DanovyRiadok>>> nedokoncene;
    // The lines written for documents this journal was not opened to post:
    // nobody typed them, so the save names them.
    QList<QPair<const DokladSRiadkami*, QList<uctkniha::DanovyRiadok>>> doplnene;
    // Whether the document's postings reach its base.
    const auto zakladDokladu = [](db::Connection& conn, const DokladSRiadkami& d) {
        const uctkniha::ZauctovanieDokladu z = uctkniha::zauctovanieDokladu(
            conn, d.doklad.kniha, d.doklad.dokladId, d.doklad.dal, uctkniha::danoveUcty());
        return std::make_pair(uctkniha::zakladZauctovany(double(z.zaklad) / 100.0, d.zaklad), z);
    };
    // The entry, the accounts made for its lines and the lines: all or nothing.
    const bool zapisane = zapisatSPreplatkami([&](db::Connection& conn, const OverenieUhrad& overit) {
        prekrocene.clear();
        skratene.clear();
        nedokoncene.clear();
        doplnene.clear();
        QList<bool> uplnyPred;
        for (const DokladSRiadkami& d : std::as_const(upraveneDoklady))
            uplnyPred << zakladDokladu(conn, d).first;
        if (!bez && !podlaNavrhu)
            if (auto p = uctkniha::uhradaDokladu(conn, platba)) {
                // Asked only where this save raises what the document is paid.
                p->povodne = uctkniha::uhradeneDokladu(conn, p->dokladId).value_or(0);
                overit({*p});
            }
        const QList<uctkniha::Zauctovanie> pred = uctkniha::zauctovanieDokladov(conn, kniha, doklad, prKniha, prDoklad);
        // The documents the entry names now and, edited, named before.
        const QList<uctkniha::Zauctovanie> menovane = uctkniha::zauctovanieZaznamov(
            conn, globalId == -1 ? QString() : QString::number(globalId), kniha, doklad, prKniha, prDoklad);
        const QList<uctkniha::NedostatokDph> dphPred = uctkniha::nedostatokDph(conn, menovane);
        // An entry of 0.00 adds nothing to what they lack: when it is all
        // that brings missing lines, they are written alone.
        const bool nula = CService::centy(suma) == 0;
        auto ineChybajuce = nula ? chybajuceInym(conn) : decltype(chybajuceInym(conn)){};
        if (!bezZaznamu && !(nula && !ineChybajuce.isEmpty())) {
            // An account of the proposed VAT line the chart lacks is made with the entry.
            const auto ucet = [this](const Strana& s, const uctkniha::UcetRiadku& u, const QString& id) {
                return *s.uctOsnFK <= 0 && ucetNavrhuDph(s) ? QString::number(uctkniha::idUctuRiadku(u)) : id;
            };
            TDM_AdsConn::instance().adsConnExecute2(
                bez ? zaznam(uct, prUct)
                    : zaznam(ucet(madat(), navrhDph_ ? navrhDph_->riadok.maDat : uctkniha::UcetRiadku{}, uct),
                             ucet(dal(), navrhDph_ ? navrhDph_->riadok.dal : uctkniha::UcetRiadku{}, prUct)));
            ineChybajuce = chybajuceInym(conn);
        }
        if (!riadky.isEmpty()) {
            // Only what the document's VAT lines still lack, by its
            // postings as they stand now, this entry among them.
            const uctkniha::ZauctovanieDokladu z = uctkniha::zauctovanieDokladu(
                conn, dokladKniha_, dokladId_, dokladDal_, uctkniha::danoveUcty());
            zapisatRiadky(conn, dokladKniha_, dokladId_, uctkniha::chybajuceDanoveRiadky(riadky, z));
        }
        for (const auto& [d, chybajuce] : std::as_const(ineChybajuce))
            zapisatRiadky(conn, d->doklad.kniha, d->doklad.dokladId, chybajuce);
        doplnene = ineChybajuce;
        prekrocene = uctkniha::prekroceneDoklady(pred,
                                                 uctkniha::zauctovanieDokladov(conn, kniha, doklad, prKniha, prDoklad));
        for (qsizetype i = 0; i < upraveneDoklady.size(); ++i) {
            const auto [uplny, z] = zakladDokladu(conn, upraveneDoklady.at(i));
            if (uplnyPred.at(i) || !uplny)
                continue;
            const QList<uctkniha::DanovyRiadok> chybajuce =
                uctkniha::chybajuceDanoveRiadky(upraveneDoklady.at(i).riadky, z);
            if (!chybajuce.isEmpty())
                nedokoncene << qMakePair(&upraveneDoklady.at(i), chybajuce);
        }
        // One whose base this edit completed is named by its own notice.
        for (const uctkniha::NedostatokDph& n : uctkniha::skratenaDph(dphPred, uctkniha::nedostatokDph(conn, menovane)))
            if (std::none_of(nedokoncene.cbegin(), nedokoncene.cend(),
                             [&n](const auto& d) { return d.first->doklad.tenIsty(n.doklad); }))
                skratene << n;
    });
    if (!zapisane)
        return false;
    // Saved: a document this save posted beyond its total is named, one it
    // left short of its VAT, and one whose base it completed without its
    // VAT lines.
    for (const uctkniha::Zauctovanie& z : std::as_const(prekrocene))
        ui::MessageService::instance().warning(this, windowTitle(), uctkniha::textPrekrocenia(connection(), z));
    for (const uctkniha::NedostatokDph& n : std::as_const(skratene))
        ui::MessageService::instance().warning(this, windowTitle(), uctkniha::textNedostatkuDph(connection(), n));
    for (const auto& [d, chybajuce] : std::as_const(nedokoncene))
        ui::MessageService::instance().warning(this, windowTitle(),
                                               uctkniha::textChybajucejDph(connection(), d->doklad, chybajuce));
    for (const auto& [d, chybajuce] : std::as_const(doplnene))
        ui::MessageService::instance().information(
            this, windowTitle(), uctkniha::textDoplnenejDph(connection(), d->doklad, chybajuce, zapisany));

    // Written: only now does the posting count.
    gv.setGlobalZauctovZakladDane(zaklad);
    if (sDanovymiRiadkami)
        firstInsertDanUcty = false;
    globCislo = cislo;
    globDatum = datum;
    FaktKnih = kniha;
    FaktKnih_FKForm = doklad;
    Pr_FaktKnih = prKniha;
    Pr_FaktKnih_FKForm = prDoklad;
    try {
        // The stamp covers the accounts the VAT lines may have created.
        gv.setLastIDTbUctOsnova();
    } catch (const std::exception& e) {
        // The entry is written; a stale stamp only delays the chart's merge.
        ui::formTexts().showErrorBox(this, ui::failureText(e, location("ulozitUdaje")), QStringLiteral("???"));
    }
    return true;
}

bool TFAddEditUctKniha::zapisatSPreplatkami(
    const std::function<void(db::Connection&, const OverenieUhrad& overit)>& zapis)
{
    struct Neodsuhlasene {
        QList<uctkniha::Preplatok> preplatky;
    };
    const OverenieUhrad overit = [this](const QList<uctkniha::Preplatok>& uhrady) {
        QList<uctkniha::Preplatok> nove;
        for (const uctkniha::Preplatok& p : uhrady)
            if (p.zvysuje() && !uctkniha::odsuhlasenyPreplatok(p, potvrdeneUhrady_))
                nove << p;
        if (!nove.isEmpty())
            throw Neodsuhlasene{nove};
    };
    for (;;) {
        try {
            sqlcmd::runOperation(connection(), [&](db::Connection& conn) { zapis(conn, overit); });
            return true;
        } catch (const Neodsuhlasene& e) {
            // Nothing is written while the user decides: the questions wait
            // outside the write, which runs again once all are agreed to.
            for (const uctkniha::Preplatok& p : e.preplatky) {
                if (Label_NadmernaUhrada) {
                    Label_NadmernaUhrada->setText(uctkniha::textPreplatku(p));
                    Label_NadmernaUhrada->show();
                }
                if (ui::MessageService::instance().question(this, windowTitle(),
                                                            uctkniha::otazkaPreplatku(connection(), p),
                                                            {ui::Answer::Yes, ui::Answer::No}, ui::Answer::No)
                    != ui::Answer::Yes)
                    return false;
            }
            potvrdeneUhrady_ << e.preplatky;
        }
    }
}

void TFAddEditUctKniha::zatvorene()
{
    // Closing a changed entry unsaved is the answer No.
    if (!viac_)
        neulozit = !isSaved() && isChanged();
    zrusitZoznam();
}
