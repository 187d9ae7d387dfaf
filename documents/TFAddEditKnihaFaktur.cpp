/*
 * Edits one received invoice or credit note: it fills the fields, checks them and writes the
 * document together with its VAT breakdown. One of setID (new), setEdit (stored) or setduplovat
 * (copy) has to run before the dialog is shown, since they choose the book, open the breakdown
 * tables and start the change timer last. Leaving a field goes through controllByName; a save goes
 * through controllBeforePost and then ulozitUdaje, which writes in one transaction and afterwards
 * offers posting and printing. Amounts flow from the breakdown rows through controllDPH into
 * gloSumy and Edit_Dph, and from there through setSpoluVEuro into the total, so the two run in
 * that order. Until the first save id is -1, while idknihFaktur already holds the ID expected for
 * the row.
 */
#include "TFAddEditKnihaFaktur.h"

#include "CislovanieDokladovU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "GlobalVarU.h"
#include "HlavickaFaktury.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFUctKniha.h"
#include "TFZoznamRozpisDPH.h"
#include "UctKnihaDanoveRiadky.h"
#include "UctKnihaPravidla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

// On cents as a decimal, half away from zero: a typed 1.005 and a sum of
// 74.785 go up.
QString dvaDesatinne(double value)
{
    return CService::sumaText(value);
}

// A field's amount: empty or not a number counts as 0.
double suma(const QLineEdit* edit)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// Flags arrive as text. Whatever is not "true" in some mix of cases, an empty text included,
// counts as no.
bool jeAno(const QString& text)
{
    return text.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

const QString kFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

// Builds and wires the widgets; the document itself comes from the opener called next. The order
// of the pole calls is both the order of the rows and the tab order, so moving a call moves the
// field for the keyboard too.
TFAddEditKnihaFaktur::TFAddEditKnihaFaktur(QWidget* parent)
    : ui::EditorDialog(parent), rozpis(std::make_unique<RozpisDPHDokladu>(this))
{
    setObjectName(QStringLiteral("TFAddEditKnihaFaktur"));
    setWindowTitle(QStringLiteral("Kniha faktúr-Editácia"));

    GroupBox_Doklad = new QGroupBox(Panel_Main);
    GroupBox_Doklad->setObjectName(QStringLiteral("GroupBox_Doklad"));
    GroupBox_ObchPartner = new QGroupBox(Panel_Main);
    GroupBox_ObchPartner->setObjectName(QStringLiteral("GroupBox_ObchPartner"));
    auto* doklad = new QFormLayout(GroupBox_Doklad);
    auto* partner = new QFormLayout(GroupBox_ObchPartner);
    auto* stlpce = new QHBoxLayout;
    stlpce->addWidget(GroupBox_Doklad);
    stlpce->addWidget(GroupBox_ObchPartner);
    fieldsLayout()->addRow(stlpce);

    // What the user types comes first: empty fields wait for the save, a
    // refusal is said once, a click keeps its field.
    checks().setSparingExits(true);
    // An edit of a group; its check (if any) runs on leaving and its text
    // counts for "changed". The tab order is the order made here.
    const auto pole = [this](QFormLayout* layout, const char* name, const QString& caption) {
        // The group box becomes the parent of the edit and its label and frees them, so nothing
        // made here is deleted by hand.
        auto* e = new ui::FieldEdit(layout->parentWidget());
        e->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, layout->parentWidget());
        label->setBuddy(e);
        layout->addRow(label, e);
        // The check is stored and runs long after pole has returned, so it takes a copy of the
        // name. controllByName finds the rule by this text: a field renamed here but not there
        // would lose its check without a sign, because an unknown name passes.
        const QString meno = e->objectName();
        // An empty due date and document number are filled in when left;
        // any other empty field waits for the save.
        const bool doplna = meno == QLatin1String("Edit_DatumSplat") || meno == QLatin1String("Edit_CisloDoklad");
        checks().add(e, [this, meno](QWidget* next) { return controllByName(meno, next); },
                     doplna ? ui::FieldChecks::WhenEmpty::Check : ui::FieldChecks::WhenEmpty::Skip);
        watch(e);
        return e;
    };
    const auto cislice = [](QLineEdit* e, int limit) {
        e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Digits, limit));
    };
    const auto text = [](QLineEdit* e, int limit) {
        e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, limit));
    };

    Edit_Cislo = pole(doklad, "Edit_Cislo", QStringLiteral("Číslo:"));
    cislice(Edit_Cislo, 10);
    Edit_DatumZaknihavania = pole(doklad, "Edit_DatumZaknihavania", QStringLiteral("Zaknihovaný dňa:"));
    Edit_DatumVystav = pole(doklad, "Edit_DatumVystav", QStringLiteral("Dátum vystavenia:"));
    Edit_DatumSplat = pole(doklad, "Edit_DatumSplat", QStringLiteral("Dátum splatnosti:"));
    Edit_DatumZauct = pole(doklad, "Edit_DatumZauct", QStringLiteral("Dátum zaúčtovania:"));
    Edit_DatumPriat = pole(doklad, "Edit_DatumPriat", QStringLiteral("Dátum prijatia:"));
    for (QLineEdit* e : {Edit_DatumZaknihavania, Edit_DatumVystav, Edit_DatumSplat, Edit_DatumZauct, Edit_DatumPriat})
        e->setValidator(new ui::DateValidator(e));
    // The posting date is not typed: it comes from the stored document or, after a save, from the
    // journal in uctovaniePrijataFaktura.
    Edit_DatumZauct->setEnabled(false);
    // Hidden, yet still part of the save: controllDatumZaknihovania and ulozitUdaje copy the date
    // of issue into it.
    doklad->setRowVisible(Edit_DatumPriat, false);

    Edit_VarSymb = pole(doklad, "Edit_VarSymb", QStringLiteral("Variabilný symbol"));
    cislice(Edit_VarSymb, 10);
    Label_DupVarSym = new QLabel(GroupBox_Doklad);
    Label_DupVarSym->setObjectName(QStringLiteral("Label_DupVarSym"));
    QPalette cervena = Label_DupVarSym->palette();
    cervena.setColor(QPalette::WindowText, Qt::red);
    Label_DupVarSym->setPalette(cervena);
    doklad->addRow(QString(), Label_DupVarSym);
    Edit_KonsSymb = pole(doklad, "Edit_KonsSymb", QStringLiteral("Konštantný symbol"));
    cislice(Edit_KonsSymb, 4);
    BitBtn_KonsSymb = hlavicka::tlacidloVyberu(doklad, Edit_KonsSymb, "BitBtn_KonsSymb");
    // Qt does not support exceptions thrown through its signal delivery, so the button handlers
    // here run their work inside guarded.
    connect(BitBtn_KonsSymb, &QPushButton::clicked, this, [this] {
        guarded([this] { hlavicka::vybratKonsSymb(this, Edit_KonsSymb); }, location("BitBtn_KonsSymbClick"));
    });
    Edit_SpecSymb = pole(doklad, "Edit_SpecSymb", QStringLiteral("Špecifický symbol:"));
    cislice(Edit_SpecSymb, 10);
    // A hidden row keeps its text, so a symbol loaded from a stored document is still checked and
    // written back by the save.
    doklad->setRowVisible(Edit_SpecSymb, false);
    Edit_CisloDoklad = pole(doklad, "Edit_CisloDoklad", QStringLiteral("Číslo dokladu:"));
    text(Edit_CisloDoklad, 50);
    Edit_Popis = pole(doklad, "Edit_Popis", QStringLiteral("Popis:"));
    text(Edit_Popis, 30);
    Edit_SumBezDph = pole(doklad, "Edit_SumBezDph", QStringLiteral("Suma bez Dph:"));
    Edit_SumBezDph->setValidator(new ui::AmountValidator(Edit_SumBezDph));
    Edit_SumBezDph->setAlignment(Qt::AlignRight);

    BitBtn_Dph = new QPushButton(QStringLiteral("Rozpis DPH"), GroupBox_Doklad);
    BitBtn_Dph->setObjectName(QStringLiteral("BitBtn_Dph"));
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter in a
    // field could then open the breakdown.
    BitBtn_Dph->setAutoDefault(false);
    doklad->addRow(QString(), BitBtn_Dph);
    connect(BitBtn_Dph, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn_DphClick(); }, location("BitBtn_DphClick")); });

    Edit_Dph = pole(doklad, "Edit_Dph", QStringLiteral("DPH:"));
    // The lookup works because pole adds a real QLabel as the caption of the row. The pointer is
    // kept so that setViditelnostDPH can hide the caption together with its field.
    Label_Dph = qobject_cast<QLabel*>(doklad->labelForField(Edit_Dph));
    Label_Dph->setObjectName(QStringLiteral("Label_Dph"));
    // The VAT is the sum of the breakdown rows, put in by controllDPH; the way to change it is the
    // breakdown form.
    Edit_Dph->setEnabled(false);
    Edit_Dph->setAlignment(Qt::AlignRight);
    // Made without pole on purpose of its role: the total is derived by setSpoluVEuro, so it has
    // neither a check nor a part in the comparison for changes.
    Edit_SpoluVEuro = new ui::FieldEdit(GroupBox_Doklad);
    Edit_SpoluVEuro->setObjectName(QStringLiteral("Edit_SpoluVEuro"));
    Edit_SpoluVEuro->setEnabled(false);
    Edit_SpoluVEuro->setAlignment(Qt::AlignRight);
    doklad->addRow(QStringLiteral("Spolu za doklad v EUR:"), Edit_SpoluVEuro);

    CheckBox_Zahran = new QCheckBox(QStringLiteral("Faktúra zo zahraničia"), GroupBox_Doklad);
    CheckBox_Zahran->setObjectName(QStringLiteral("CheckBox_Zahran"));
    // Reached with the mouse and left out of the Tab chain.
    CheckBox_Zahran->setFocusPolicy(Qt::ClickFocus);
    doklad->addRow(QString(), CheckBox_Zahran);
    watch(CheckBox_Zahran);
    // clicked is emitted for the user's action and not for setChecked, so filling the box in an
    // opener does not start this recalculation.
    connect(CheckBox_Zahran, &QCheckBox::clicked, this, [this] {
        guarded(
            [this] {
                controllDPH(0);
                setSpoluVEuro();
            },
            location("CheckBox_ZahranClick"));
    });

    // These two boxes are not shown to the user. The first still carries state: its index, set by
    // setKniha, is what tableID turns into the ID of the breakdown tables.
    ComboBox_FakturaDobropis = new QComboBox(GroupBox_Doklad);
    ComboBox_FakturaDobropis->setObjectName(QStringLiteral("ComboBox_FakturaDobropis"));
    ComboBox_FakturaDobropis->addItems({QStringLiteral("Faktúra"), QStringLiteral("Dobropis")});
    ComboBox_PrijatVystav = new QComboBox(GroupBox_Doklad);
    ComboBox_PrijatVystav->setObjectName(QStringLiteral("ComboBox_PrijatVystav"));
    ComboBox_PrijatVystav->addItems({QStringLiteral("Prijatá"), QStringLiteral("Vystavená")});
    for (QComboBox* c : {ComboBox_FakturaDobropis, ComboBox_PrijatVystav}) {
        c->setEnabled(false);
        c->hide();
    }

    Edit_Ico = pole(partner, "Edit_Ico", QStringLiteral("IČO:"));
    text(Edit_Ico, 15);
    BitBtn1 = new QPushButton(QStringLiteral("..."), GroupBox_ObchPartner);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setAutoDefault(false);
    partner->addRow(QString(), BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { guarded([this] { selectObchPart(); }, location("selectObchPart")); });

    // Shown only: they come from the partner's row.
    const auto zobrazene = [&](const char* name, const QString& caption) {
        auto* e = new ui::FieldEdit(GroupBox_ObchPartner);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        partner->addRow(caption, e);
        watch(e);
        return e;
    };
    Edit_Nazov = zobrazene("Edit_Nazov", QStringLiteral("Názov:"));
    Edit_Dic = zobrazene("Edit_Dic", QStringLiteral("DIČ:"));
    Edit_DicDph = zobrazene("Edit_DicDph", QStringLiteral("DIČ-Dph:"));
    Edit_Account = zobrazene("Edit_Account", QStringLiteral("Číslo účtu:"));
    Edit_Code = zobrazene("Edit_Code", QStringLiteral("Kód banky:"));
    Edit_Iban = zobrazene("Edit_Iban", QStringLiteral("IBAN:"));
    Edit_Bic = zobrazene("Edit_Bic", QStringLiteral("BIC:"));
    Edit_Zastupca = zobrazene("Edit_Zastupca", QStringLiteral("Zástupca:"));
    Edit_Ulica = zobrazene("Edit_Ulica", QStringLiteral("Ulica:"));
    Edit_OrientacneCislo = zobrazene("Edit_OrientacneCislo", QStringLiteral("Orientačné čislo:"));
    Edit_SupisneCislo = zobrazene("Edit_SupisneCislo", QStringLiteral("Supisné číslo:"));
    Edit_Psc = zobrazene("Edit_Psc", QStringLiteral("PSČ:"));
    Edit_Obec = zobrazene("Edit_Obec", QStringLiteral("Sídlo:"));
    Edit_Nazov->setMinimumWidth(Edit_Nazov->fontMetrics().averageCharWidth() * 40);

    // The breakdown button follows the amount it explains.
    QWidget::setTabOrder(Edit_SumBezDph, BitBtn_Dph);
    QWidget::setTabOrder(BitBtn_Dph, Edit_Ico);

    // The number is the book's series; one organisation numbers by hand.
    const bool cisloRucne = CGlobalVar::instance().getTxtIco() == QLatin1String("61720548");
    // A disabled field still takes the number from setCisloFaktura and navrhnut, and the save
    // still checks it.
    Edit_Cislo->setEnabled(cisloRucne);
    Edit_Cislo->setFocusPolicy(cisloRucne ? Qt::StrongFocus : Qt::NoFocus);
    Edit_VarSymb->setEnabled(true);

    // The filter sees Enter before the field and the dialog do, which lets eventFilter hold the
    // focus back until the partner is found.
    Edit_Ico->installEventFilter(this);
    // Whenever the editor closes, its breakdown tables go.
    connect(this, &QDialog::finished, this,
            [this] { guarded([this] { rozpis->zatvorit(); }, location("FormClose")); });

    // The size has to be settled first, because the centring below uses width(). On a screen 1920
    // wide a dialog of 700 starts (1920 - 700) / 2 = 610 pixels from the left edge of the
    // available area.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + 50);
    }
}

TFAddEditKnihaFaktur::~TFAddEditKnihaFaktur()
{
    // Closing drops the breakdown tables already; this is for an editor
    // freed without being shown.
    try {
        rozpis.reset();
    } catch (...) {
        // The year connection drops temporary tables when it closes.
    }
}

// ---- opening ----------------------------------------------------------------------------------

void TFAddEditKnihaFaktur::setKniha(int DennikCislo, bool sCaption)
{
    // A book other than 52 is handled as invoices: index 0 and table ID "50", while
    // globalDennikCislo keeps the number as given. This has to come before the number is proposed
    // and the breakdown is opened, since both depend on it.
    globalDennikCislo = DennikCislo;
    const bool dobropis = DennikCislo == 52;
    ComboBox_FakturaDobropis->setCurrentIndex(dobropis ? 1 : 0);
    ComboBox_PrijatVystav->setCurrentIndex(0);
    if (sCaption)
        setWindowTitle(QStringLiteral("Kniha faktúr-Editácia")
                       + (dobropis ? QStringLiteral(" - Prijaté dobropisy") : QStringLiteral(" - Prijaté faktúry")));
}

// Answers from the hidden combo box and not from globalDennikCislo, so it is right only after
// setKniha.
QString TFAddEditKnihaFaktur::tableID() const
{
    return ComboBox_FakturaDobropis->currentIndex() == 1 ? QStringLiteral("52") : QStringLiteral("50");
}

// For a new document the two IDs differ on purpose: id stays -1 and marks it as unsaved, while
// idknihFaktur gives the breakdown an ID to work under until ulozitUdaje replaces both with the
// real one.
void TFAddEditKnihaFaktur::setIdknihFaktur()
{
    try {
        // Only what the save is expected to give: the save assigns the ID.
        idknihFaktur = sqlcmd::scalar(connection(), CSQLCommand::instance().getTbKnihaFakturMaxID(
                                                        QStringLiteral("tbKnihFaktur")))
                           .toInt();
    } catch (const Exception& e) {
        rethrowWrapped(e, location("setIdknihFaktur"));
    }
}

void TFAddEditKnihaFaktur::setCisloFaktura()
{
    try {
        Edit_Cislo->setText(sqlcmd::scalar(connection(), CSQLCommand::instance().getCislovanieKnihaFaktur(
                                                             QString::number(globalDennikCislo)))
                                .toString());
        // Kept in the form fillOustartText gives, because medzitym compares it with the checked
        // number character by character. Without this step a proposal still untouched could be
        // taken for a number typed by hand.
        navrhnuteCislo = CService::fillOustartText(QStringLiteral("0"), Edit_Cislo->text().trimmed(), 10);
    } catch (const Exception& e) {
        rethrowWrapped(e, location("setCisloFaktura"));
    }
}

// The search for a free number and the check of who holds one both take their series from here, so
// they cannot look into different books.
cislovanie::Rad TFAddEditKnihaFaktur::rad() const
{
    return cislovanie::prijataFaktura(globalDennikCislo);
}

// Gives a replacement for a number that is already taken, or nullopt when there is none to give.
// With "0000000007" proposed and the same text checked, the next free number goes into the field;
// with any other text the field is left alone.
std::optional<QString> TFAddEditKnihaFaktur::medzitym(const QString& cislo)
{
    // Only the number this editor proposed can have been taken by another
    // user; one typed by hand is the user's own choice.
    if (navrhnuteCislo.isEmpty() || cislo != navrhnuteCislo)
        return std::nullopt;
    // An unsaved document has no row of its own, so 0 is passed in place of its -1.
    navrhnut(cislovanie::dalsieVolneCislo(connection(), rad(), id == -1 ? 0 : id));
    return navrhnuteCislo;
}

// The field and the remembered proposal change together. If the field alone were set, medzitym
// would later take the number for the user's own choice and offer no replacement.
void TFAddEditKnihaFaktur::navrhnut(const QString& cislo)
{
    navrhnuteCislo = cislo;
    Edit_Cislo->setText(cislo);
}

// The callers pass true for a VAT payer and also when breakdown rows exist, so rows already stored
// can still be reached by an organisation that is not a payer. The visibility of CheckBox_Zahran
// matters to the save too: ulozitUdaje takes a hidden box as not foreign.
void TFAddEditKnihaFaktur::setViditelnostDPH(bool zobrazit)
{
    for (QWidget* w : {static_cast<QWidget*>(Label_Dph), static_cast<QWidget*>(Edit_Dph),
                       static_cast<QWidget*>(BitBtn_Dph), static_cast<QWidget*>(CheckBox_Zahran)})
        w->setVisible(zobrazit);
}

void TFAddEditKnihaFaktur::setReadOnly()
{
    // The flag is needed besides the disabled widgets, because zmenaRozpisu runs later and uses it
    // to keep the save button off. Fields inside a disabled group box stay unusable even if they
    // are enabled one by one afterwards.
    readOnly = true;
    for (QWidget* w : {static_cast<QWidget*>(GroupBox_Doklad), static_cast<QWidget*>(GroupBox_ObchPartner),
                       static_cast<QWidget*>(BitBtn_Ulozit), static_cast<QWidget*>(BitBtn1),
                       static_cast<QWidget*>(BitBtn_Dph)})
        w->setEnabled(false);
}

void TFAddEditKnihaFaktur::naplnitPolia(const Texty& t)
{
    // The amounts as the grid gives them, with two decimals.
    const auto castka = [](const QString& s) {
        // A text that is not a number passes unchanged, so an empty VAT stays empty instead of
        // becoming 0.00, and controllDphVyplnena can still tell that it is missing.
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        return ok ? dvaDesatinne(v) : s;
    };
    Edit_Cislo->setText(t.Cislo);
    Edit_DatumZaknihavania->setText(t.DatumZaknihavanie);
    Edit_DatumVystav->setText(t.DatumVystav);
    Edit_DatumZauct->setText(t.DatumZauct);
    Edit_VarSymb->setText(t.VarSymb);
    Edit_KonsSymb->setText(t.KonsSymb);
    Edit_DatumPriat->setText(t.DatumPriat);
    Edit_DatumSplat->setText(t.DatumSplat);
    Edit_SpecSymb->setText(t.SpecSymb);
    Edit_CisloDoklad->setText(t.CisloDoklad);
    Edit_Popis->setText(t.Popis);
    Edit_Nazov->setText(t.Nazov);
    Edit_Ico->setText(t.Ico);
    Edit_Dic->setText(t.Dic);
    Edit_DicDph->setText(t.DicDph);
    Edit_Account->setText(t.Account);
    Edit_Code->setText(t.Code);
    Edit_Bic->setText(t.Bic);
    Edit_Iban->setText(t.Iban);
    Edit_Zastupca->setText(t.Zastupca);
    Edit_Ulica->setText(t.Ulica);
    Edit_OrientacneCislo->setText(t.OrientacneCislo);
    Edit_SupisneCislo->setText(t.SupisneCislo);
    Edit_Psc->setText(t.Psc);
    Edit_Obec->setText(t.Obec);
    Edit_SumBezDph->setText(castka(t.SumBezDph));
    Edit_SpoluVEuro->setText(castka(t.SumSDph));
    Edit_Dph->setText(castka(t.SumaDph));
    // Remembers which IČO the chosen partner has. On a save controllIco compares the typed text
    // with it to see whether the partner must be looked up again.
    partnerIco = t.Ico;
}

void TFAddEditKnihaFaktur::setID(int /*id*/, int DennikCislo)
{
    try {
        // The book comes first: setCisloFaktura reads globalDennikCislo and the breakdown calls
        // below read tableID. The id argument is not used, as a new document has no row yet.
        setKniha(DennikCislo, false);
        stateInsert = true;
        ponuknuty = true;
        id = -1;
        setIdknihFaktur();
        setCisloFaktura();
        // The booking date as the other document editors propose theirs:
        // the last one of the year while it lies in the open month, else
        // today's day in the open month.
        const CGlobalVar& gv = CGlobalVar::instance();
        if (gv.getZapamatatSiPosledneUdaje())
            Edit_DatumZaknihavania->setText(
                uctkniha::navrhDatumu(gv.getLastPrFaktDt(gv.getUctovanyRok())).toString(kFormat));
        // Two tables are opened, the working rows and the baseline they are compared with. Both
        // take -1, the mark of an unsaved document.
        rozpis->openZoznamRozpisDPH(tableID(), QStringLiteral("-1"));
        rozpis->openAdsTableZoznamRozpisDPHPovod(tableID(), QStringLiteral("-1"));
        setViditelnostDPH(CGlobalVar::instance().getIsPlatcaDPH() || rozpis->sumy().riadkov > 0);
        EditVarSymbText.clear();
        zmenaRozpisu();
        // Started after the fields are filled, so the proposed number and date belong to the
        // starting state and do not count as changes made by the user.
        startChangeTimer(100);
    } catch (const Exception& e) {
        rethrowWrapped(e, location("setID"));
    }
}

void TFAddEditKnihaFaktur::setEdit(
    int id_, const QString& EditCisloText, const QString& EditDatumZaknihavanieText,
    const QString& EditDatumVystavText, const QString& EditDatumZauctText, const QString& EditVarSymbText_,
    const QString& EditKonsSymbText, const QString& EditDatumPriatText, const QString& EditDatumSplatText,
    const QString& EditSpecSymbText, const QString& EditCisloDokladText, const QString& EditPopisText,
    const QString& EditNazovText, const QString& EditIcoText, const QString& EditDicText,
    const QString& EditDicDphText, const QString& EditAccountText, const QString& EditCodeText,
    const QString& EditBicText, const QString& EditIbanText, const QString& EditZastupcaText,
    const QString& EditUlicaText, const QString& EditOrientacneCisloText, const QString& EditSupisneCisloText,
    const QString& EditPscText, const QString& EditSumBezDphText, const QString& EditSumSDphText,
    const QString& EditSumaDphText, const QString& EditObecText, const QString& parOldYear,
    const QString& Zahranicne, const QString& /*Nezdanitelna*/, int ObchPartnFK_, int DennikCislo)
{
    try {
        setKniha(DennikCislo, true);
        ponuknuty = false;
        zauctovanyPriOtvoreni = !EditDatumZauctText.trimmed().isEmpty();
        // Here stateInsert does not mean a new document but one without a posting date.
        // ulozitUdaje reads it to decide whether to go on to posting.
        stateInsert = !zauctovanyPriOtvoreni;
        // The amount of a posted document is locked, and BitBtn_DphClick passes the same condition
        // to the breakdown form.
        Edit_SumBezDph->setEnabled(!zauctovanyPriOtvoreni);
        // The texts are matched to the members of Texty by position alone. All of them are
        // strings, so a swapped pair would compile and put values into the wrong fields; change
        // this list, the one in setduplovat and the struct together.
        naplnitPolia({EditCisloText, EditDatumZaknihavanieText, EditDatumVystavText, EditDatumZauctText,
                      EditVarSymbText_, EditKonsSymbText, EditDatumPriatText, EditDatumSplatText, EditSpecSymbText,
                      EditCisloDokladText, EditPopisText, EditNazovText, EditIcoText, EditDicText, EditDicDphText,
                      EditAccountText, EditCodeText, EditBicText, EditIbanText, EditZastupcaText, EditUlicaText,
                      EditOrientacneCisloText, EditSupisneCisloText, EditPscText, EditSumBezDphText,
                      EditSumSDphText, EditSumaDphText, EditObecText});
        ObchPartnFK = ObchPartnFK_;
        id = id_;
        idknihFaktur = id_;
        // The rows must be open and the stored VAT must be in its field before controllDPH runs,
        // because it compares the two to decide whether the stored figure may stay.
        rozpis->otvorit(tableID(), QString::number(id));
        controllDPH(1);
        setSpoluVEuro();
        if (jeAno(parOldYear))
            setReadOnly();
        CheckBox_Zahran->setChecked(jeAno(Zahranicne));
        CheckBox_Zahran->setEnabled(!zauctovanyPriOtvoreni);
        setViditelnostDPH(CGlobalVar::instance().getIsPlatcaDPH() || rozpis->sumy().riadkov > 0);
        controllDuplicitaVarSymb(id);
        // The symbol as stored. UpdateVarSymbolInTbUctovDennik compares the field with it on a
        // save to see whether the journal entries must follow.
        EditVarSymbText = Edit_VarSymb->text();
        zmenaRozpisu();
        startChangeTimer(100);
    } catch (const Exception& e) {
        rethrowWrapped(e, location("setEdit"));
    }
}

void TFAddEditKnihaFaktur::setduplovat(
    int id_, const QString& /*EditCisloText*/, const QString& EditDatumZaknihavanieText,
    const QString& EditDatumVystavText, const QString& EditDatumZauctText, const QString& EditVarSymbText_,
    const QString& EditKonsSymbText, const QString& EditDatumPriatText, const QString& EditDatumSplatText,
    const QString& EditSpecSymbText, const QString& EditCisloDokladText, const QString& EditPopisText,
    const QString& EditNazovText, const QString& EditIcoText, const QString& EditDicText,
    const QString& EditDicDphText, const QString& EditAccountText, const QString& EditCodeText,
    const QString& EditBicText, const QString& EditIbanText, const QString& EditZastupcaText,
    const QString& EditUlicaText, const QString& EditOrientacneCisloText, const QString& EditSupisneCisloText,
    const QString& EditPscText, const QString& EditSumBezDphText, const QString& EditSumSDphText,
    const QString& EditSumaDphText, const QString& EditObecText, const QString& parOldYear,
    const QString& Zahranicne, const QString& /*Nezdanitelna*/, int ObchPartnFK_, int DennikCislo)
{
    try {
        setKniha(DennikCislo, true);
        stateInsert = true;
        ponuknuty = false;
        id = -1;
        setIdknihFaktur();
        // The number and the posting date are left out: the copy gets a number of its own and
        // starts unposted.
        naplnitPolia({QString(), EditDatumZaknihavanieText, EditDatumVystavText, QString(), EditVarSymbText_,
                      EditKonsSymbText, EditDatumPriatText, EditDatumSplatText, EditSpecSymbText,
                      EditCisloDokladText, EditPopisText, EditNazovText, EditIcoText, EditDicText, EditDicDphText,
                      EditAccountText, EditCodeText, EditBicText, EditIbanText, EditZastupcaText, EditUlicaText,
                      EditOrientacneCisloText, EditSupisneCisloText, EditPscText, EditSumBezDphText,
                      EditSumSDphText, EditSumaDphText, EditObecText});
        // Must follow naplnitPolia, which has just emptied the number field.
        setCisloFaktura();
        ObchPartnFK = ObchPartnFK_;
        // Copies the rows of the source document to the ID expected for the new one, which is why
        // setIdknihFaktur has to run earlier.
        rozpis->duplovatZoznamRozpisDPH(tableID(), QString::number(id_), QString::number(idknihFaktur));
        // The baseline is opened for -1 and not for the source document, so the copied rows are
        // measured against an unsaved document.
        rozpis->openAdsTableZoznamRozpisDPHPovod(tableID(), QStringLiteral("-1"));
        controllDPH(1);
        setSpoluVEuro();
        if (jeAno(parOldYear))
            setReadOnly();
        else
            CheckBox_Zahran->setChecked(jeAno(Zahranicne));
        CheckBox_Zahran->setEnabled(EditDatumZauctText.trimmed().isEmpty());
        controllDuplicitaVarSymb(id_);
        EditVarSymbText = Edit_VarSymb->text();
        zmenaRozpisu();
        startChangeTimer(100);
    } catch (const Exception& e) {
        rethrowWrapped(e, location("setduplovat"));
    }
}

// ---- field checks -----------------------------------------------------------------------------------

bool TFAddEditKnihaFaktur::chyba(const QString& sprava, const QString& kod, QWidget* edit)
{
    // The checks end with "return chyba(...)", so the result given here is the result of the check
    // itself. The edit is null where no single field can be blamed, as with the rules for the
    // breakdown rows.
    return hlavicka::chyba(this, sprava, kod, edit);
}

bool TFAddEditKnihaFaktur::chyba(const uctkniha::Chyba& ch, QWidget* edit)
{
    return chyba(ch.sprava, ch.kod, edit);
}

// next is the widget the focus is going to, and null when the save calls the checks directly. Of
// the checks below, controllIco is the one that reads it.
bool TFAddEditKnihaFaktur::controllByName(const QString& name, QWidget* next)
{
    if (name == QLatin1String("Edit_Cislo"))
        return controllCislo(next);
    if (name == QLatin1String("Edit_DatumZaknihavania"))
        return controllDatumZaknihovania(next);
    if (name == QLatin1String("Edit_DatumVystav"))
        return controllDatumVystav(next);
    if (name == QLatin1String("Edit_DatumSplat"))
        return controllDatumSplat(next);
    if (name == QLatin1String("Edit_SumBezDph"))
        return controllSumBezDph(next);
    if (name == QLatin1String("Edit_VarSymb"))
        return controllVarSymb(next);
    if (name == QLatin1String("Edit_SpecSymb"))
        return controllSpecSymb(next);
    if (name == QLatin1String("Edit_KonsSymb"))
        return controllKonsSymb(next);
    if (name == QLatin1String("Edit_CisloDoklad"))
        return controllCisloDoklad(next);
    if (name == QLatin1String("Edit_Ico"))
        return controllIco(next);
    return true; // the receipt date and the fields without a rule
}

bool TFAddEditKnihaFaktur::controllCislo(QWidget* /*next*/)
{
    // The shared check gets two callbacks: the query that looks the number up in this book, and
    // medzitym, which can supply another number when the proposed one was taken meanwhile.
    return hlavicka::controllCislo(
        this, Edit_Cislo,
        [this](const QString& cislo) {
            return CSQLCommand::instance().getDatumVystavByCisloKnihaFaktur(QString::number(globalDennikCislo),
                                                                             cislo, QString::number(idknihFaktur));
        },
        [this](const QString& cislo) { return medzitym(cislo); });
}

bool TFAddEditKnihaFaktur::controllDatumZaknihovania(QWidget* /*next*/)
{
    QString text = Edit_DatumZaknihavania->text().trimmed();
    // Keeps the hidden receipt date in step with the date of issue, whatever the outcome of the
    // check below.
    Edit_DatumPriat->setText(Edit_DatumVystav->text());
    const std::optional<uctkniha::Chyba> ch = uctkniha::kontrolaDatumuDokladu(text);
    // Written back before the result is looked at, so the field shows the text as the check left
    // it, trimmed at least, also when the date is refused.
    Edit_DatumZaknihavania->setText(text);
    return !ch || chyba(*ch, Edit_DatumZaknihavania);
}

bool TFAddEditKnihaFaktur::controllDatumVystav(QWidget* /*next*/)
{
    return hlavicka::tvarDatumu(this, Edit_DatumVystav);
}

bool TFAddEditKnihaFaktur::controllDatumSplat(QWidget* /*next*/)
{
    return hlavicka::controllDatumSplat(this, Edit_DatumVystav, Edit_DatumSplat);
}

bool TFAddEditKnihaFaktur::controllSumBezDph(QWidget* /*next*/)
{
    // A comma is accepted as the decimal mark: "1,005" becomes "1.005" and is then rounded to
    // 1.01. The field is rewritten after the text has passed, so a refused entry stays as it was
    // typed, and the total follows the new amount at once.
    const QString text = Edit_SumBezDph->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (text.isEmpty() || !CService::IsFloat(text) || !ok)
        return chyba(QStringLiteral("PlatbaEur alebo PlatbaSkk ") + err(10) + QStringLiteral(" a vyplnené!!"),
                     QStringLiteral("10"), Edit_SumBezDph);
    Edit_SumBezDph->setText(dvaDesatinne(v));
    setSpoluVEuro();
    return true;
}

bool TFAddEditKnihaFaktur::controllVarSymb(QWidget* /*next*/)
{
    const QString text = Edit_VarSymb->text();
    if (text.isEmpty() || !CService::IsDigit(text))
        return chyba(QStringLiteral("Variabilny symbol ") + err(10) + QStringLiteral(" a 10 miestné!!"),
                     QStringLiteral("10"), Edit_VarSymb);
    // A symbol used before is a warning and not a refusal: the label appears, and the check still
    // passes.
    controllDuplicitaVarSymb(id);
    return true;
}

void TFAddEditKnihaFaktur::controllDuplicitaVarSymb(int vociID)
{
    // Cleared first, so that an old warning disappears when the symbol has been emptied or is no
    // longer a duplicate.
    Label_DupVarSym->clear();
    const QString symbol = Edit_VarSymb->text();
    if (symbol.isEmpty())
        return;
    const qint64 pocet = sqlcmd::scalar(connection(), CSQLCommand::instance().getCountVarSymbKnihaFaktur(
                                                          QString::number(vociID), symbol))
                             .toLongLong();
    if (pocet > 0)
        Label_DupVarSym->setText(QStringLiteral("Variabilny symbol už existuje!"));
}

bool TFAddEditKnihaFaktur::controllSpecSymb(QWidget* /*next*/)
{
    return hlavicka::controllSpecSymb(this, Edit_SpecSymb);
}

bool TFAddEditKnihaFaktur::controllKonsSymb(QWidget* /*next*/)
{
    // Fills in the field and does not refuse, so this check cannot stop the user or the save.
    hlavicka::doplnitKonsSymb(Edit_KonsSymb);
    return true;
}

bool TFAddEditKnihaFaktur::controllCisloDoklad(QWidget* /*next*/)
{
    // An empty document number takes over the variable symbol. This is why the constructor
    // registers the field with WhenEmpty::Check: under Skip an empty field would not get here.
    if (Edit_CisloDoklad->text().isEmpty())
        Edit_CisloDoklad->setText(Edit_VarSymb->text());
    return true;
}

bool TFAddEditKnihaFaktur::partnerJePlatca() const
{
    return hlavicka::partnerJePlatca(ObchPartnFK);
}

bool TFAddEditKnihaFaktur::controllIco(QWidget* next)
{
    // On the way to the partner picker the typed text does not matter, and a refusal here would
    // keep the user from choosing a partner from the list.
    if (next && next == BitBtn1)
        return true;
    const QString typed = Edit_Ico->text().trimmed();
    // An empty IČO is allowed unless the chosen partner is a VAT payer.
    if (typed.isEmpty()) {
        if (partnerJePlatca())
            return chyba(uctkniha::chybaFormatu(), Edit_Ico);
        return true;
    }
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), typed, 8));
    // Leaving the field looks the partner up each time. A save, where next is null, does so only
    // when the typed text differs from the IČO of the chosen partner, so an unchanged partner is
    // not fetched again.
    if (next)
        return selectObchPartByIco();
    // A save: an IČO typed over the chosen partner's (and left through Esc)
    // names the partner that is saved.
    if (typed != partnerIco)
        return selectObchPartByIco();
    return true;
}

bool TFAddEditKnihaFaktur::controllObchPartnFK()
{
    // The partner row must still be there: an invoice whose partner was
    // deleted gets a partner again before it is saved.
    bool existuje = false;
    // Without a positive ID there is nothing to look for, and the document is refused without a
    // query.
    if (ObchPartnFK > 0) {
        db::Query q = sqlcmd::openQuery(connection(),
                                        CSQLCommand::instance().gettbObchPartByID(QString::number(ObchPartnFK)));
        existuje = q.next();
    }
    if (!existuje)
        return chyba(err(26), QStringLiteral("026"), Edit_Ico);
    return true;
}

bool TFAddEditKnihaFaktur::controllDphVyplnena()
{
    // No edit is passed for the message because the VAT field is disabled and cannot take the
    // focus; controllBeforePost still marks it as failed.
    if (CGlobalVar::instance().getIsPlatcaDPH() && Edit_Dph->text().trimmed().isEmpty())
        return chyba(err(1) + QStringLiteral(" - DPH!!"), QStringLiteral("001"), nullptr);
    return true;
}

bool TFAddEditKnihaFaktur::controllBeforePost()
{
    // The flags and sums as the rows stand now.
    controllDPH(0);
    // Uses the VAT that controllDPH has just put into its field. controllSumBezDph computes the
    // total once more below, after an amount typed with a comma has been turned into a readable
    // number.
    setSpoluVEuro();

    // Marks the field of a failed check and passes the result on. The checks on the breakdown rows
    // have no field and give null.
    const auto krok = [](bool ok, QLineEdit* edit) {
        if (!ok && edit)
            ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
        return ok;
    };
    // The chain stops at the first refusal, so the user gets one message at a time. The order
    // matters: the date of issue is checked before the due date that is judged with it, the amount
    // is brought into its final form before it is compared with the tax base, and controllIco may
    // change the partner whose row controllObchPartnFK then looks for.
    return krok(controllDatumZaknihovania(nullptr), Edit_DatumZaknihavania)
        && krok(controllDatumVystav(nullptr), Edit_DatumVystav)
        && krok(controllDatumSplat(nullptr), Edit_DatumSplat) && krok(controllSumBezDph(nullptr), Edit_SumBezDph)
        && krok(controllCislo(nullptr), Edit_Cislo) && krok(controllSpecSymb(nullptr), Edit_SpecSymb)
        && krok(controllKonsSymb(nullptr), Edit_KonsSymb) && krok(controllIco(nullptr), Edit_Ico)
        && krok(controllObchPartnFK(), Edit_Ico) && krok(controllDphVyplnena(), Edit_Dph)
        && krok(controllZakladDaneSumBezDPH(), nullptr) && krok(controllDanTyp(), nullptr);
}

// ---- totals and VAT types -----------------------------------------------------------------------------

void TFAddEditKnihaFaktur::controllDPH(int /*mode*/)
{
    // Taken anew each time: a row removed takes its flag along.
    gloSumy = RozpisDPHDokladu::Sumy{};
    // An organisation that is not a payer leaves with empty sums in gloSumy, and its VAT field is
    // not touched.
    if (!CGlobalVar::instance().getIsPlatcaDPH())
        return;
    gloSumy = rozpis->sumy();
    // Mode 1 (loading) needs no baseline of its own: the change timer
    // starts from the fields as loaded. Rows nobody changed keep the VAT the
    // document stores where it is a rounding of theirs (a sum on a half cent
    // stored by the older binary rule), so an untouched document saves it back.
    if (const std::optional<qint64> zobrazena = CService::desatinnyText(Edit_Dph->text(), 2);
        zobrazena && !rozpis->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod()
        && RozpisDPHDokladu::jeZaokruhlenim(double(*zobrazena) / 100.0,
                                            gloSumy.sumaDPHPresne - gloSumy.sumaDphPdpPresne))
        return;
    // VAT under reverse charge is not owed to the supplier and is taken off: rows with 46.00 of
    // VAT, 23.00 of it under reverse charge, show 23.00. On a half cent the early return above
    // matters: for rows giving 74.785 a stored 74.78 stays while they are unchanged, and becomes
    // 74.79 once they are edited.
    Edit_Dph->setText(dvaDesatinne(gloSumy.sumaDPH - gloSumy.sumaDphPdp));
}

void TFAddEditKnihaFaktur::setSpoluVEuro()
{
    // VAT is added for a payer's domestic invoice alone. A base of 100.00 with VAT of 23.00 gives
    // 123.00, and 100.00 once the foreign box is ticked or when the organisation is not a payer.
    double spolu = suma(Edit_SumBezDph);
    if (CGlobalVar::instance().getIsPlatcaDPH() && !CheckBox_Zahran->isChecked())
        spolu += suma(Edit_Dph);
    Edit_SpoluVEuro->setText(dvaDesatinne(spolu));
}

bool TFAddEditKnihaFaktur::controllZakladDaneSumBezDPH()
{
    if (!CGlobalVar::instance().getIsPlatcaDPH())
        return true;
    bool ok = false;
    double castka = Edit_SumBezDph->text().trimmed().toDouble(&ok);
    // An unreadable amount must not turn into 0, which would agree with the 0.00 of a document
    // without breakdown rows and let it pass.
    if (!ok)
        castka = -1;
    // The sums controllBeforePost had controllDPH take.
    // The rows' base rounded once, or a figure stored by the other rounding
    // of a sum that lies on a half cent.
    if (dvaDesatinne(gloSumy.zakladDane) != dvaDesatinne(castka)
        && !RozpisDPHDokladu::jeZaokruhlenim(castka, gloSumy.zakladDanePresne))
        return chyba(err(33), QStringLiteral("033"), nullptr);
    return true;
}

bool TFAddEditKnihaFaktur::controllDanTyp()
{
    // An organisation that is not a payer skips the rules only when there are no rows; rows that
    // exist are checked for it as well.
    const QList<QVariantMap> riadky = rozpis->riadky();
    if (!CGlobalVar::instance().getIsPlatcaDPH() && riadky.isEmpty())
        return true;
    // The types a domestic row with VAT may have when it is not under reverse charge.
    static const QStringList tuzemske = {QStringLiteral("20"),  QStringLiteral("20a"), QStringLiteral("21"),
                                         QStringLiteral("22"),  QStringLiteral("22a"), QStringLiteral("23"),
                                         QStringLiteral("23a"), QStringLiteral("23b"), QStringLiteral("23c")};
    const bool zahranicna = CheckBox_Zahran->isChecked();
    // A type the return of the document's period does not have yet lands in
    // no row of it: named before the rules of the document's kind, when the
    // rows were entered or changed here (a posted document's rows cannot be
    // changed here; the return's check names them).
    const QDate den = denObdobiaDokladu(Edit_DatumZauct->text());
    const QString mimoObdobia =
        rozpis->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod() ? typMimoObdobia(riadky, den) : QString();
    // The code follows the kind of the invoice, so the message carries the same code as the rule
    // that would refuse the type further down.
    if (!mimoObdobia.isEmpty())
        return chyba(mimoObdobia, zahranicna ? QStringLiteral("055") : QStringLiteral("056"), nullptr);
    // From July 2025 an acquisition at 19 % has a type of its own.
    const bool s05a = den.isValid() && datamodule::typPlatny(datamodule::rozlozenieSadzieb(den), QStringLiteral("05a"));
    // The first row that breaks a rule ends the check. On a domestic invoice a row without VAT
    // passes as "00" and is refused as "20" (057). A row with 19.00 of VAT passes as "20" and is
    // refused as "05" (056), unless it is marked as reverse charge, in which case its type is not
    // tested here.
    for (const QVariantMap& r : riadky) {
        const QString typ = r.value(QStringLiteral("DanTyp")).toString().trimmed();
        if (zahranicna) {
            // The flag covers the whole breakdown, not this row: reverse charge in the sums
            // refuses the foreign invoice at its first row. It comes from gloSumy, so controllDPH
            // must have run on the current rows.
            if (gloSumy.prenesDanPov)
                return chyba(err(68) + QStringLiteral("!!!"), QStringLiteral("068"), nullptr);
            if (typ != QLatin1String("05") && typ != QLatin1String("07") && !(s05a && typ == QLatin1String("05a")))
                return chyba(err(55) + QStringLiteral("!!!"), QStringLiteral("055"), nullptr);
            continue;
        }
        bool ok = false;
        const double dph = r.value(QStringLiteral("SumaDPH")).toString().trimmed().toDouble(&ok);
        // Judged in whole cents, so a remainder too small to make a cent counts as no VAT, and so
        // does a text that is not a number.
        const bool nulova = !ok || CService::centyDesatinne(dph) == 0;
        if (nulova) {
            if (typ != QLatin1String("00"))
                return chyba(err(57) + QStringLiteral("!!!"), QStringLiteral("057"), nullptr);
        } else if (!r.value(QStringLiteral("PrenesDanPov")).toBool() && !tuzemske.contains(typ)) {
            return chyba(err(56) + QStringLiteral("!!!"), QStringLiteral("056"), nullptr);
        }
    }
    return true;
}

// ---- partner ----------------------------------------------------------------------------------------

hlavicka::Partner TFAddEditKnihaFaktur::partner()
{
    // Bundles the partner's widgets and state for the shared helpers. The values are matched by
    // position and the edits are alike in type, so a swapped pair would compile and fill the wrong
    // fields.
    return {this, Edit_Nazov, Edit_Ico, Edit_Dic, Edit_DicDph, Edit_Account, Edit_Code, Edit_Bic, Edit_Iban,
            Edit_Zastupca, Edit_Ulica, Edit_OrientacneCislo, Edit_SupisneCislo, Edit_Psc, Edit_Obec, ObchPartnFK,
            partnerIco};
}

bool TFAddEditKnihaFaktur::naplnitObchPart(const db::Statement& statement)
{
    return hlavicka::naplnitObchPart(partner(), statement);
}

void TFAddEditKnihaFaktur::selectObchPart()
{
    hlavicka::vybratObchPart(partner());
    // A disabled button cannot take the focus, so on a read-only document the focus stays where it
    // is.
    if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
}

bool TFAddEditKnihaFaktur::selectObchPartByIco()
{
    return hlavicka::selectObchPartByIco(partner());
}

// ---- breakdown --------------------------------------------------------------------------------------

void TFAddEditKnihaFaktur::BitBtn_DphClick()
{
    {
        // The inner block destroys the form before its outcome is read. getUlozil is called on the
        // class, so the answer does not depend on the form still existing.
        TFZoznamRozpisDPH form(this);
        const QPoint p = BitBtn_Ulozit->mapToGlobal(QPoint(0, 0));
        // A document not saved yet passes the expected ID here, the same one its rows are kept
        // under. The last argument is false for a document that was already posted when it was
        // opened, which is when its rows may not be changed.
        form.setFromKnihaFaktur(tableID(), QString::number(idknihFaktur), Edit_Cislo->text(), p.x(), p.y(),
                                !zauctovanyPriOtvoreni);
        form.execModal();
    }
    ulozilRozpisDPH = TFZoznamRozpisDPH::getUlozil();
    // The flags are set before zmenaRozpisu reads them, and the sums are taken after that from the
    // rows as the form left them.
    ZoznamRozpisDPHChanged = rozpis->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod();
    zmenaRozpisu();
    controllDPH(0);
    setSpoluVEuro();
    if (Edit_Popis->isEnabled())
        Edit_Popis->setFocus(Qt::OtherFocusReason);
}

void TFAddEditKnihaFaktur::zmenaRozpisu()
{
    // A new document counts as changed, a read-only one never; a breakdown
    // changed or saved in its form counts as a change of the document.
    setNewRecord(!readOnly && (id == -1 || ZoznamRozpisDPHChanged || ulozilRozpisDPH));
    // A new document nobody has touched closes without the question.
    setOfferedRecord(!readOnly && id == -1 && ponuknuty && !ZoznamRozpisDPHChanged && !ulozilRozpisDPH);
    // Comes after both calls above, so the button ends up disabled whatever state they set.
    if (readOnly)
        BitBtn_Ulozit->setEnabled(false);
}

bool TFAddEditKnihaFaktur::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the IČO: the check and the partner lookup first; only when
    // both pass does the focus move on.
    if (watched == Edit_Ico && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Names the three modifiers instead of asking for none at all, because Enter on the
        // numeric keypad carries a modifier of its own and must work too.
        if (enter && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // Stays false if the check throws inside guarded, so the field is then marked as
            // failed and the focus does not move. Edit_Ico is passed as next because a value that
            // is neither null nor the picker button makes controllIco look the partner up.
            bool ok = false;
            guarded([this, &ok] { ok = controllIco(Edit_Ico); }, location("controllIco"));
            if (ok) {
                // The check has just passed. Without this, moving the focus would run it, and the
                // partner lookup, a second time.
                checks().skipNext();
                focusNextChild();
            } else {
                ui::FieldChecks::setEditState(Edit_Ico, ui::FieldEdit::State::Failed);
            }
            // The key is used up in both cases; passed on, it could reach the dialog and press its
            // default button.
            return true;
        }
    }
    return ui::EditorDialog::eventFilter(watched, event);
}

// ---- the save -------------------------------------------------------------------------------------------

bool TFAddEditKnihaFaktur::UpdateVarSymbolInTbUctovDennik(db::Script& script, const QString& ID)
{
    // Only an invoice that was there before has entries of its own, and a
    // symbol it never had is not looked for in the journal.
    if (id == -1 || EditVarSymbText.isEmpty() || Edit_VarSymb->text() == EditVarSymbText)
        return false;
    const CSQLCommand& sql = CSQLCommand::instance();
    const QString kniha = QString::number(globalDennikCislo);
    // Without entries in the journal nothing is added to the script and false is returned, so the
    // user gets no notice of a change that did not happen.
    if (sqlcmd::scalar(connection(), sql.getCountPrVarSymbUctovDennik(kniha, ID)).toLongLong() <= 0)
        return false;
    // Only added to the script here. The caller executes it inside its transaction, so the journal
    // and the invoice change together.
    script << sql.getUpdatePrVarSymbUctovDennik(kniha, ID, Edit_VarSymb->text());
    return true;
}

bool TFAddEditKnihaFaktur::ulozitUdaje()
{
    // Fixed at the start, because id gets its real value before this method ends.
    const bool novy = id == -1;
    // isHidden tells whether the box itself was hidden. isVisible would also be false when just a
    // parent is not on screen.
    zahranicne = !CheckBox_Zahran->isHidden() && CheckBox_Zahran->isChecked();
    // The receipt date is the date of vystavenia as it was checked.
    Edit_DatumPriat->setText(Edit_DatumVystav->text());

    const CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    db::Connection& conn = connection();
    // Read before the write replaces it: the warning about posting further down needs the total as
    // it was stored before this save.
    const std::optional<double> sumaPred =
        novy ? std::nullopt : hlavicka::ulozenaSuma(sql.getSumSDphKnihaFaktur(QString::number(id)));
    const QString nie = QStringLiteral("False");
    // The arguments are matched by position. A new document passes an empty ID, the database
    // assigns one, and it is read back after the insert.
    const db::Script faktura = sql.getInsertIntoKnihaFaktur(
        novy ? QString() : QString::number(id), QString::number(globalDennikCislo), Edit_Cislo->text(),
        Edit_DatumZaknihavania->text(), Edit_DatumPriat->text(), Edit_DatumVystav->text(), QString(), QString(),
        Edit_DatumSplat->text(), Edit_DatumZauct->text(), Edit_SumBezDph->text(), Edit_SpoluVEuro->text(),
        Edit_Dph->text(), Edit_VarSymb->text(), Edit_SpecSymb->text(), Edit_CisloDoklad->text(),
        Edit_KonsSymb->text(), QString(), Edit_Popis->text(), QString::number(ObchPartnFK), QString(), QString(),
        QString(), QString(), QString(), QString(), nie, nie, nie, zahranicne ? QStringLiteral("True") : nie, nie,
        QStringLiteral("tbKnihFaktur"), true);

    // The invoice, its number series, its breakdown rows and deletions and
    // the symbol in the journal: all of it or nothing.
    bool varSymbZmeneny = false;
    qint64 ulozene = id;
    std::optional<cislovanie::Drzitel> obsadene;
    QString navrh;
    {
        // Leaving the block without commit, by an exception or because the number is taken, leaves
        // the database as it was.
        db::Transaction transaction(conn);
        // The number once more, where the write sees every other user's save.
        obsadene = cislovanie::drzitel(conn, rad(), Edit_Cislo->text(), novy ? 0 : id);
        if (obsadene) {
            // Worked out inside the transaction but shown after the block, so no message box waits
            // for the user while the transaction is open.
            navrh = cislovanie::dalsieVolneCislo(conn, rad(), novy ? 0 : id);
        } else {
            dm.adsConnExecute2(faktura);
            // Has to be read directly after the invoice is inserted: the breakdown rows written
            // next could be inserts too and would change the last row ID.
            if (novy)
                ulozene = conn.lastInsertRowId();
            db::Script dalsie;
            // The rows are written under the ID really assigned, since the expected one in
            // idknihFaktur may have gone to another user's document.
            rozpis->AdsTableZoznamRozpisDPHPost(dalsie, QString::number(ulozene));
            varSymbZmeneny = UpdateVarSymbolInTbUctovDennik(dalsie, QString::number(ulozene));
            if (!dalsie.isEmpty())
                dm.adsConnExecute2(dalsie);
            transaction.commit();
        }
    }
    if (obsadene) {
        // Nothing is written; the next "Uložiť" saves under the number proposed.
        navrhnut(navrh);
        return hlavicka::odmietnutMedzitym(this, obsadene->datumVystav, navrh);
    }
    // From here on the form shows the saved document.
    id = int(ulozene);
    // The IDs move on only after the commit. If the transaction throws, id is still -1 and the
    // next attempt inserts the document instead of updating a row that does not exist.
    idknihFaktur = int(ulozene);
    ponuknuty = false;
    setOfferedRecord(false);
    // The next new invoice starts from this date when setID proposes its booking date.
    CGlobalVar::instance().setLastPrFaktDt(CService::parseDate(Edit_DatumZaknihavania->text()));

    // What follows is done with the document saved: a failure is shown and
    // the editor still closes, so the document is not saved twice.
    if (varSymbZmeneny)
        guarded(
            [this] {
                ui::MessageService::instance().information(
                    this, windowTitle(), QStringLiteral("Zmena variabilného symbolu!! Bude zmenený aj v denníku!!"));
            },
            location("UpdateVarSymbolInTbUctovDennik"));
    guarded(
        [this, &sumaPred] {
            hlavicka::upozornitNaZauctovanie(this, sumaPred, CSQLCommand::instance().getNezhodneZauctovanieFaktury(id));
        },
        location("ulozitUdaje"));
    guarded(
        [this] {
            // Unposted, or posted in part: the posting of what it lacks.
            if (stateInsert || uctkniha::nedozauctovany(connection(), true, idknihFaktur))
                uctovaniePrijataFaktura();
        },
        location("uctovaniePrijataFaktura"));
    // The settlement sheet belongs to invoices, so a credit note of book 52 gets none. It comes
    // after posting so that it is opened once the journal has been closed.
    if (globalDennikCislo == 50)
        guarded([this] { tlacitLikvidacnyList(); }, location("tlacitLikvidacnyList"));
    return true;
}

// ---- posting and print ------------------------------------------------------------------------------------

void TFAddEditKnihaFaktur::uctovaniePrijataFaktura()
{
    const QString kniha = QString::number(globalDennikCislo);
    const QVariant soZaUctovanim =
        sqlcmd::scalar(connection(), CSQLCommand::instance().getSoZaUctovanimKnihaFaktur(kniha));
    // Posting from here is a setting of the book. A missing row or a value other than 1 ends the
    // method, and the document stays saved without posting.
    if (!soZaUctovanim.isValid() || soZaUctovanim.toInt() != 1)
        return;
    // Taken once more from the rows as saved, since these sums are what the posting receives.
    controllDPH(0);
    // The amounts are handed over before the journal form is created below, so that they are in
    // place when it opens.
    odovzdatNaZauctovanie(suma(Edit_SumBezDph), zahranicne, gloSumy);
    {
        const bool dobropis = globalDennikCislo == 52;
        const QPoint p = BitBtn_Ulozit->mapToGlobal(QPoint(0, 0));
        TFUctKniha journal(this);
        journal.setFromKnihaFaktur(idknihFaktur, globalDennikCislo,
                                   dobropis ? QStringLiteral("Prijaté dobropisy") : QStringLiteral("Prijaté faktúry"),
                                   Edit_Cislo->text(), Edit_DatumZaknihavania->text(), Edit_Popis->text(),
                                   dobropis ? QStringLiteral("DoP") : QStringLiteral("FaP"), Edit_VarSymb->text(),
                                   p.x(), p.y(), QStringLiteral("TFAddEditKnihaFaktur"));
        journal.execModal(this);
    }
    const QDate zauctovane = TFUctKniha::datumZauctovania(globalDennikCislo, idknihFaktur);
    // After posting in part the date field stays as it was, because the document still lacks some
    // entries.
    if (zauctovane.isValid() && IsVsetkoZauctovany())
        Edit_DatumZauct->setText(zauctovane.toString(kFormat));
}

bool TFAddEditKnihaFaktur::IsVsetkoZauctovany() const
{
    // An empty result converts to 0 and so counts as not posted.
    return sqlcmd::scalar(connection(), CSQLCommand::instance().isZauctovaFaktura(
                                            QString::number(globalDennikCislo), QString::number(idknihFaktur)))
               .toLongLong()
        > 0;
}

void TFAddEditKnihaFaktur::tlacitLikvidacnyList()
{
    const QString kluc = QStringLiteral("PrijataFaktura");
    // The setting must read exactly "True"; a missing or different value means no print. Both
    // conditions end quietly, as the document is already saved.
    if (CSettings::read(settings::TlacitLikvidacnyList) != QLatin1String("True") || !ui::printAvailable(kluc))
        return;
    // The receiving form gets plain texts by position, so their order and number have to match
    // what it expects, the empty one included.
    ui::FormOpeners::instance().open(QStringLiteral("TFTlacoveZostavy"), this,
                                     {kluc, QStringLiteral("Prijatá faktúra"), QString(),
                                      QString::number(idknihFaktur), QString::number(globalDennikCislo),
                                      QStringLiteral("-1")});
}
