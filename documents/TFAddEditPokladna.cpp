/*
 * Runs the editor for one cash-desk document, a receipt or a payment, with its optional VAT
 * breakdown. One of add, edit and setDuplovat has to fill it before it is shown, because the mode,
 * book and ID they store steer the number checks, the breakdown and the save. The rows live in the
 * breakdown object's work tables; controllDPH brings their VAT into the form and setSpoluZaDoklad
 * then derives the total. Single fields are checked as they are left and all together in
 * controllBeforePost, and ulozitUdaje writes document and rows in one transaction. A newly saved
 * document then goes on to the journal and, if so set, to printing.
 */
#include "TFAddEditPokladna.h"

#include "CislovanieDokladovU.h"
#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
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
#include "UctKnihaPravidla.h"
#include "WorkTableU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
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

const QString kFormat = QStringLiteral("dd.MM.yyyy");

// An amount edit's text in cents, read as a decimal; none when it is no number.
std::optional<qint64> centy(const QLineEdit* edit)
{
    return CService::desatinnyText(edit->text(), 2);
}

// "12.34" of a number of cents, "-0.50" with its sign.
QString textCentov(qint64 c)
{
    // The sign is taken off first because -50 / 100 is 0 in C++ and the minus would be lost: for
    // -50, a is 50 and the parts "-", 0 and "50" give "-0.50". The remainder is padded to two
    // digits, so 1205 becomes "12.05" and not "12.5".
    const qint64 a = c < 0 ? -c : c;
    return QStringLiteral("%1%2.%3")
        .arg(c < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// A stored amount as the edits show it, with two decimals; a text that is
// no number stays as it is.
QString castka(const QString& text)
{
    // An empty result is the sign of a text that is no number. Showing such a text unchanged lets
    // controllSumaBezDph refuse it later instead of hiding it behind a blank edit.
    const QString t = CService::desatinnyTextZaokruhleny(text.trimmed(), 2);
    return t.isEmpty() ? text : t;
}

// Case and outer spaces do not matter; any other text, the empty one included, counts as no, which
// setComboBoxPrijemVydaj turns into a payment.
bool jeAno(const QString& text)
{
    return text.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace

TFAddEditPokladna::TFAddEditPokladna(QWidget* parent)
    : ui::EditorDialog(parent), rozpis(std::make_unique<RozpisDPHDokladu>(this))
{
    setObjectName(QStringLiteral("TFAddEditPokladna"));
    setWindowTitle(QStringLiteral("Pokladňa - Editácia"));
    checks().setSparingExits(true);

    ComboBox_PrijemVydaj = new QComboBox(Panel_Main);
    ComboBox_PrijemVydaj->setObjectName(QStringLiteral("ComboBox_PrijemVydaj"));
    ComboBox_PrijemVydaj->addItems({QStringLiteral("Príjem"), QStringLiteral("Výdaj")});
    fieldsLayout()->addRow(QString(), ComboBox_PrijemVydaj);
    watch(ComboBox_PrijemVydaj);

    // The object name is also the key under which controllByName finds the field's rule, so
    // renaming an edit here without changing it there would silently drop its check. A limit of 0
    // installs no length validator; the date, IČO and amount edits get their own right after the
    // call.
    const auto pole = [this](const char* name, const QString& caption, int limit) {
        const QString meno = QString::fromLatin1(name);
        ui::FieldEdit* e = addEdit(meno, caption, 0, [this, meno](QWidget* next) {
            return controllByName(meno, next);
        });
        if (limit > 0)
            e->setValidator(new ui::LimitValidator(e, ui::LimitValidator::Chars::Any, limit));
        return e;
    };
    Edit_Cislo = pole("Edit_Cislo", QStringLiteral("Číslo:"), 0);
    Edit_Cislo->setEnabled(false);
    Edit_DatumZaknihavania = pole("Edit_DatumZaknihavania", QStringLiteral("Zo dňa:"), 0);
    Edit_DatumZaknihavania->setValidator(new ui::DateValidator(Edit_DatumZaknihavania));
    Edit_DatumZauct = pole("Edit_DatumZauct", QStringLiteral("Dátum zaúčtovania"), 0);
    Edit_DatumZauct->setEnabled(false);
    Edit_Ico = pole("Edit_Ico", QStringLiteral("IČO:"), 0);
    // Up to 15 digits can be typed; controllIco and the partner lookup later pad shorter ones with
    // zeros to 8.
    Edit_Ico->setValidator(new ui::LimitValidator(Edit_Ico, ui::LimitValidator::Chars::Digits, 15));
    BitBtn1 = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Tab passes this button by, so typing runs on from the IČO to the next edit. Switching
    // autoDefault off keeps Qt from pressing the button when Enter is hit, which has its own
    // lookup in eventFilter.
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setAutoDefault(false);
    fieldsLayout()->addRow(QString(), BitBtn1);
    Edit_IcDph = pole("Edit_IcDph", QStringLiteral("IČDPH:"), 17);
    Edit_Firma = pole("Edit_Firma", QStringLiteral("Firma:"), 0);
    Edit_Osoba = pole("Edit_Osoba", QStringLiteral("Osoba:"), 0);
    Edit_Ucel = pole("Edit_Ucel", QStringLiteral("Účel:"), 30);
    Edit_SumaBezDph = pole("Edit_SumaBezDph", QStringLiteral("Suma:"), 0);
    Edit_SumaBezDph->setValidator(new ui::AmountValidator(Edit_SumaBezDph));
    Edit_SumaBezDph->setAlignment(Qt::AlignRight);

    BitBtn_Dph = new QPushButton(QStringLiteral("Rozpis DPH"), Panel_Main);
    BitBtn_Dph->setObjectName(QStringLiteral("BitBtn_Dph"));
    BitBtn_Dph->setAutoDefault(false);
    fieldsLayout()->addRow(QString(), BitBtn_Dph);
    Edit_Dph = pole("Edit_Dph", QStringLiteral("DPH:"), 0);
    // The form layout made the label, so it is fetched back here; setViditelnostDPH needs it to
    // hide the caption together with its edit.
    Label_Dph = qobject_cast<QLabel*>(fieldsLayout()->labelForField(Edit_Dph));
    if (Label_Dph)
        Label_Dph->setObjectName(QStringLiteral("Label_Dph"));
    Edit_Dph->setEnabled(false);
    Edit_Dph->setAlignment(Qt::AlignRight);
    Edit_SpoluZaDoklad = pole("Edit_SpoluZaDoklad", QStringLiteral("Spolu za doklad :"), 0);
    Edit_SpoluZaDoklad->setEnabled(false);
    Edit_SpoluZaDoklad->setAlignment(Qt::AlignRight);
    CheckBox_NezdanPolozka = new QCheckBox(QStringLiteral("Nezdaniteľná položka"), Panel_Main);
    CheckBox_NezdanPolozka->setObjectName(QStringLiteral("CheckBox_NezdanPolozka"));
    fieldsLayout()->addRow(QString(), CheckBox_NezdanPolozka);
    watch(CheckBox_NezdanPolozka);
    QWidget::setTabOrder(Edit_SumaBezDph, BitBtn_Dph);

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { guarded([this] { selectObchPart(); }, location("BitBtn1Click")); });
    connect(BitBtn_Dph, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn_DphClick(); }, location("BitBtn_DphClick")); });
    // The clicked signal comes from the user only, unlike toggled. The setChecked calls here and
    // in otvorit therefore do not run the handler while the form is still half filled.
    connect(CheckBox_NezdanPolozka, &QCheckBox::clicked, this, [this] {
        guarded([this] { CheckBox_NezdanPolozkaClick(); }, location("CheckBox_NezdanPolozkaClick"));
    });
    Edit_Ico->installEventFilter(this);
    // Qt emits finished for an accepted and a rejected dialog alike, so the breakdown is closed
    // whichever way the editor ends.
    connect(this, &QDialog::finished, this,
            [this] { guarded([this] { rozpis->zatvorit(); }, location("FormClose")); });

    const CGlobalVar& gv = CGlobalVar::instance();
    // This remembered tick matters for a document made by add; otvorit overwrites it from the rows
    // it loads. For that reason add must not assume that the box is clear.
    CheckBox_NezdanPolozka->setChecked(CSettings::readFor(settings::CheckBoxNezdanPolozkaChecked, gv.getTxtIco())
                                       == QLatin1String("True"));
    adjustSize();
    umiestnit(50);
}

TFAddEditPokladna::~TFAddEditPokladna()
{
    try {
        rozpis.reset();
    } catch (...) {
        // The year connection drops temporary tables when it closes.
    }
}

// Centres the dialog across the primary screen and clamps its top so that the bottom edge stays
// visible. With a screen from 0 to 1039 and a dialog 600 high, formTop 700 becomes 1039 - 600 =
// 439. It uses the current size, so the constructor calls adjustSize first.
void TFAddEditPokladna::umiestnit(int formTop)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, qBound(r.y(), formTop, r.bottom() - height()));
    }
}

// ---- opening ----------------------------------------------------------------------------------

void TFAddEditPokladna::setIdPokladna()
{
    // Only what the save is expected to give: the insert assigns the ID.
    idForm = sqlcmd::scalar(connection(), CSQLCommand::instance().getTbPokladnaMaxID()).toInt();
}

void TFAddEditPokladna::setCisloFaktura()
{
    Edit_Cislo->setText(
        sqlcmd::scalar(connection(), CSQLCommand::instance().getCislovaniePokladna(dennikCisloForm)).toString());
    // The proposal is kept in the padded form, since medzitym compares it as text with a number
    // that controllCislo has already padded. A proposal of 57 is remembered as "0000000057"; kept
    // as "57" it would never match.
    navrhnuteCislo = CService::fillOustartText(QStringLiteral("0"), Edit_Cislo->text().trimmed(), 10);
}

cislovanie::Rad TFAddEditPokladna::rad() const
{
    return cislovanie::pokladna(dennikCisloForm.toInt());
}

// The row that the number searches pass over. An edited document may keep its own number, so its
// ID is given; a new or duplicated one has only an expected ID, which must not hide a row another
// user has stored under it meanwhile, hence 0.
qint64 TFAddEditPokladna::okrem() const
{
    return rezim == Rezim::Editovat ? idForm : 0;
}

std::optional<QString> TFAddEditPokladna::medzitym(const QString& cislo)
{
    // Only the number this editor proposed can have been taken by another
    // user; one typed is the user's own choice.
    if (navrhnuteCislo.isEmpty() || cislo != navrhnuteCislo)
        return std::nullopt;
    // The search leaves out the document's own row through okrem, and navrhnut shows the result at
    // once, so the edit already holds the number that is returned to the caller.
    navrhnut(cislovanie::dalsieVolneCislo(connection(), rad(), okrem()));
    return navrhnuteCislo;
}

// The edit and the remembered proposal have to change together. If only the edit moved on, the new
// number would look like one typed by the user, and medzitym would not replace it when it is taken
// in turn.
void TFAddEditPokladna::navrhnut(const QString& cislo)
{
    navrhnuteCislo = cislo;
    Edit_Cislo->setText(cislo);
}

// The condition for the whole VAT path. When it is false, controllDPH leaves the sums empty, the
// total is the base alone, and the checks for a filled VAT and a matching base let the document
// pass.
bool TFAddEditPokladna::platcaBezNezdan() const
{
    return CGlobalVar::instance().getIsPlatcaDPH() && !CheckBox_NezdanPolozka->isChecked();
}

void TFAddEditPokladna::setViditelnostDPH(bool zobrazit)
{
    // Hiding the box does not clear its tick, so code that acts on the tick may have to ask for
    // its visibility too, as ulozitUdaje does.
    for (QWidget* w : {static_cast<QWidget*>(Edit_Dph), static_cast<QWidget*>(BitBtn_Dph),
                       static_cast<QWidget*>(CheckBox_NezdanPolozka)})
        w->setVisible(zobrazit);
    if (Label_Dph)
        Label_Dph->setVisible(zobrazit);
}

// Index 0 is the receipt and 1 the payment, and the checks, the save and the printing read the
// kind from this index. The query needs dennikCisloForm and idForm, so both must be set before the
// call.
void TFAddEditPokladna::setComboBoxPrijemVydaj(const QString& prijem)
{
    ComboBox_PrijemVydaj->setCurrentIndex(jeAno(prijem) ? 0 : 1);
    // An entry naming the document on either side ties it to its kind.
    const qint64 zaznamy =
        sqlcmd::scalar(connection(), CSQLCommand::instance().isZauctovaFaktura(dennikCisloForm, QString::number(idForm)))
            .toLongLong();
    ComboBox_PrijemVydaj->setEnabled(zaznamy == 0);
}

void TFAddEditPokladna::add(const QString& dennikCislo, const QString& znak, int /*formleft*/, int formTop)
{
    try {
        umiestnit(formTop);
        rezim = Rezim::Pridat;
        // The book has to be stored before setCisloFaktura, whose query picks the series by it,
        // and before the breakdown tables are opened.
        dennikCisloForm = dennikCislo;
        znakForm = znak;
        ObchPartnFK = 0;
        ComboBox_PrijemVydaj->setCurrentIndex(0);
        setIdPokladna();
        setCisloFaktura();
        Edit_DatumZaknihavania->clear();
        Edit_Ucel->clear();
        CGlobalVar& gv = CGlobalVar::instance();
        // With remembering switched on, date, kind and purpose start from what ulozitUdaje noted
        // at the last save. Any stored kind other than 1 falls back to the receipt.
        if (gv.getZapamatatSiPosledneUdaje()) {
            Edit_DatumZaknihavania->setText(
                uctkniha::navrhDatumu(gv.getLastPklDt(gv.getUctovanyRok(), QDate())).toString(kFormat));
            ComboBox_PrijemVydaj->setCurrentIndex(gv.getLastPklDoklad() == 1 ? 1 : 0);
            Edit_Ucel->setText(gv.getUcelPokl());
        }
        // No stored ID exists yet, so the working rows and the set they are compared with are both
        // opened under -1. Opening them under different IDs could make an untouched document look
        // changed.
        rozpis->openZoznamRozpisDPH(dennikCisloForm, QStringLiteral("-1"));
        rozpis->openAdsTableZoznamRozpisDPHPovod(dennikCisloForm, QStringLiteral("-1"));
        setViditelnostDPH(gv.getIsPlatcaDPH());
        BitBtn_Dph->setEnabled(!CheckBox_NezdanPolozka->isChecked());
        if (CheckBox_NezdanPolozka->isChecked())
            Edit_Dph->setText(QStringLiteral("0.00"));
        zmenaRozpisu();
        startChangeTimer(100);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("add"));
    }
}

void TFAddEditPokladna::edit(const QString& dennikCislo, const QString& ID, const QString& Prijem,
                             const QString& EditCisloText, const QString& EditDatumZaknihavaniaText,
                             const QString& EditDatumZauctText, const QString& EditIcoText,
                             const QString& EditIcDphText, const QString& EditFirmaText,
                             const QString& EditOsobaText, const QString& EditUcelText,
                             const QString& EditSumBezDphText, const QString& EditSumaDphText,
                             const QString& EditSumSDphText, int /*formleft*/, int formTop, int ObchPartnFK_)
{
    try {
        umiestnit(formTop);
        // The braces fill Texty by position and its values are plain strings, so two swapped
        // arguments would still compile and end up in each other's fields.
        otvorit(Rezim::Editovat, dennikCislo, ID,
                {Prijem, EditCisloText, EditDatumZaknihavaniaText, EditDatumZauctText, EditIcoText, EditIcDphText,
                 EditFirmaText, EditOsobaText, EditUcelText, EditSumBezDphText, EditSumaDphText, EditSumSDphText},
                ObchPartnFK_);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("edit"));
    }
}

void TFAddEditPokladna::setDuplovat(const QString& dennikCislo, const QString& ID, const QString& Prijem,
                                    const QString& EditCisloText, const QString& EditDatumZaknihavaniaText,
                                    const QString& EditDatumZauctText, const QString& EditIcoText,
                                    const QString& EditIcDphText, const QString& EditFirmaText,
                                    const QString& EditOsobaText, const QString& EditUcelText,
                                    const QString& EditSumBezDphText, const QString& EditSumaDphText,
                                    const QString& EditSumSDphText, int /*formleft*/, int formTop,
                                    int ObchPartnFK_)
{
    try {
        umiestnit(formTop);
        otvorit(Rezim::Duplovat, dennikCislo, ID,
                {Prijem, EditCisloText, EditDatumZaknihavaniaText, EditDatumZauctText, EditIcoText, EditIcDphText,
                 EditFirmaText, EditOsobaText, EditUcelText, EditSumBezDphText, EditSumaDphText, EditSumSDphText},
                ObchPartnFK_);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setDuplovat"));
    }
}

// Opens a stored document or a copy of one. The steps depend on each other: book and ID come
// first, then the edits, then the rows, and the untaxed box is set from those rows. Only then can
// controllDPH and setSpoluZaDoklad run, as they read the box, the rows and the VAT already shown.
void TFAddEditPokladna::otvorit(Rezim r, const QString& dennikCislo, const QString& ID, const Texty& t,
                                int ObchPartnFK_)
{
    rezim = r;
    dennikCisloForm = dennikCislo;
    znakForm.clear();
    ObchPartnFK = ObchPartnFK_;
    const bool duplikat = r == Rezim::Duplovat;
    // A copy gets an expected ID and the next number of the series and does not take over the
    // source's posting date, because the copy itself has not been posted.
    if (duplikat) {
        setIdPokladna();
        setCisloFaktura();
    } else {
        idForm = ID.toInt();
        Edit_Cislo->setText(t.Cislo);
        Edit_DatumZauct->setText(t.DatumZauct);
    }
    // Noted once at opening, since the edit may receive a date later from the journal. It stays
    // false for a copy, and BitBtn_DphClick hands its opposite to the breakdown dialog.
    zauctovanyPriOtvoreni = !Edit_DatumZauct->text().trimmed().isEmpty();
    Edit_DatumZaknihavania->setText(t.DatumZaknihavania);
    Edit_Ico->setText(t.Ico);
    Edit_IcDph->setText(t.IcDph);
    Edit_Firma->setText(t.Firma);
    Edit_Osoba->setText(t.Osoba);
    Edit_Ucel->setText(t.Ucel);
    Edit_SumaBezDph->setText(castka(t.SumBezDph));
    Edit_Dph->setText(castka(t.SumaDph));
    Edit_SpoluZaDoklad->setText(castka(t.SumSDph));

    if (duplikat) {
        // The rows are read under the source's ID and placed under the copy's. The comparison set
        // is opened under -1 and not under the source, because the copied rows have still to be
        // stored for the new document.
        rozpis->duplovatZoznamRozpisDPH(dennikCisloForm, ID, QString::number(idForm));
        rozpis->openAdsTableZoznamRozpisDPHPovod(dennikCisloForm, QStringLiteral("-1"));
    } else {
        rozpis->otvorit(dennikCisloForm, ID);
        // A document of a non-payer still shows the VAT fields if rows are stored with it; without
        // the second condition nobody could see or open them here.
        setViditelnostDPH(CGlobalVar::instance().getIsPlatcaDPH() || rozpis->sumy().riadkov > 0);
    }
    // Untaxed: no rows, or the one row of type "00" the box writes.
    const QList<QVariantMap> riadky = rozpis->riadky();
    // Two rows, or one row of another type, leave the box clear. For a payer's document without
    // rows the tick has an effect: the next save adds the "00" row to it.
    const bool nezdan = riadky.isEmpty()
        || (riadky.size() == 1 && riadky.first().value(QStringLiteral("DanTyp")).toString().trimmed() == QLatin1String("00"));
    CheckBox_NezdanPolozka->setChecked(nezdan);
    BitBtn_Dph->setEnabled(!nezdan);
    controllDPH();
    setSpoluZaDoklad();
    setComboBoxPrijemVydaj(t.Prijem);
    zmenaRozpisu();
    startChangeTimer(100);
}

// ---- checks --------------------------------------------------------------------------------------

bool TFAddEditPokladna::chyba(const QString& sprava, const QString& kod, QWidget* edit)
{
    return hlavicka::chyba(this, sprava, kod, edit);
}

// Runs the rule of a single field as it is left. The number is not listed, as its edit is
// disabled, and is checked in controllBeforePost. A rule that must also hold at the save has to be
// added there as well.
bool TFAddEditPokladna::controllByName(const QString& name, QWidget* /*next*/)
{
    if (name == QLatin1String("Edit_DatumZaknihavania"))
        return controllDatumZaknihavania();
    if (name == QLatin1String("Edit_Ico"))
        return controllIco();
    if (name == QLatin1String("Edit_SumaBezDph"))
        return controllSumaBezDph();
    return true; // the fields without a rule
}

// Refuses a text that kladneCislo does not accept or that is longer than 10 characters, then pads
// it and looks for another document with the same number in the book: "57" is searched as
// "0000000057". Passing medzitym lets a proposal taken by another user be replaced by the next
// free number.
bool TFAddEditPokladna::controllCislo()
{
    const QString text = Edit_Cislo->text().trimmed();
    const std::optional<qint64> n = uctkniha::kladneCislo(text);
    if (!n || text.size() > 10)
        return chyba(QStringLiteral("Čislo: ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                     QStringLiteral("001"), Edit_Cislo);
    const QString cislo = CService::fillOustartText(QStringLiteral("0"), text, 10);
    Edit_Cislo->setText(cislo);
    return hlavicka::cisloVolne(
        this, CSQLCommand::instance().getDatumVystavByCisloPokladna(dennikCisloForm, cislo, QString::number(idForm)),
        Edit_Cislo, [this](const QString& c) { return medzitym(c); });
}

bool TFAddEditPokladna::controllDatumZaknihavania()
{
    QString text = Edit_DatumZaknihavania->text().trimmed();
    CGlobalVar& gv = CGlobalVar::instance();
    if (text.isEmpty() && gv.getZapamatatSiPosledneUdaje()) {
        text = uctkniha::navrhDatumu(gv.getLastPklDt(gv.getUctovanyRok(), QDate())).toString(kFormat);
    }
    std::optional<uctkniha::Chyba> ch = uctkniha::kontrolaDatumuDokladu(text);
    // The text is written back even when it is refused, so the user sees exactly what was checked,
    // including a date that was filled in for an empty edit.
    Edit_DatumZaknihavania->setText(text);
    if (!ch)
        return true;
    // The refusal names the caption the field shows.
    if (ch->kod == QLatin1String("004"))
        ch->sprava.prepend(QStringLiteral("Zo dňa: "));
    return chyba(ch->sprava, ch->kod, Edit_DatumZaknihavania);
}

bool TFAddEditPokladna::controllIco()
{
    // The IČO is optional, so an empty one passes. Otherwise it is padded to 8 digits, "123456"
    // becoming "00123456", the same form selectObchPartByIco searches for.
    const QString text = Edit_Ico->text().trimmed();
    if (text.isEmpty())
        return true;
    // Only digits are typed; a text set otherwise is refused here.
    if (!CService::IsDigit(text))
        return chyba(QStringLiteral("IČO: ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                     QStringLiteral("001"), Edit_Ico);
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), text, 8));
    return true;
}

bool TFAddEditPokladna::controllSumaBezDph()
{
    const QString text = CService::desatinnyTextZaokruhleny(Edit_SumaBezDph->text(), 2);
    if (text.isEmpty())
        return chyba(QStringLiteral("Suma: ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                     QStringLiteral("001"), Edit_SumaBezDph);
    // The rounded text must be in the edit before the total is computed, because setSpoluZaDoklad
    // reads the edit again. With 10.005 left there, the total and the stored base could part by a
    // cent.
    Edit_SumaBezDph->setText(text);
    setSpoluZaDoklad();
    return true;
}

bool TFAddEditPokladna::controllSpolu()
{
    // The edit for the total is disabled and cannot take the focus, so the refusal is given no
    // edit to return to.
    if (!centy(Edit_SpoluZaDoklad))
        return chyba(QStringLiteral("Spolu: ") + err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                     QStringLiteral("001"), nullptr);
    return true;
}

bool TFAddEditPokladna::controllDphVyplnena()
{
    if (platcaBezNezdan() && Edit_Dph->text().trimmed().isEmpty())
        return chyba(err(1) + QStringLiteral(" - DPH!!"), QStringLiteral("001"), nullptr);
    return true;
}

// The amount typed has to agree with the bases of the breakdown rows. Rows of 10.00 and 2.50 need
// 12.50 in the edit: that is 1250 cents on both sides, while 12.51 is refused. A payer's taxed
// document without rows has a base sum of 0.
bool TFAddEditPokladna::controllZakladDaneSumBezDPH()
{
    if (!platcaBezNezdan())
        return true;
    const std::optional<qint64> zaklad = centy(Edit_SumaBezDph);
    // The rows' base rounded once, or a figure stored by the other rounding
    // of a sum that lies on a half cent.
    const RozpisDPHDokladu::Sumy sumy = rozpis->sumy();
    if (!zaklad
        || (CService::centyDesatinne(sumy.zakladDane) != *zaklad
            && !RozpisDPHDokladu::jeZaokruhlenim(double(*zaklad) / 100.0, sumy.zakladDanePresne)))
        return chyba(err(33), QStringLiteral("033"), nullptr);
    return true;
}

bool TFAddEditPokladna::controllDanTyp()
{
    const QList<QVariantMap> riadky = rozpis->riadky();
    if (!CGlobalVar::instance().getIsPlatcaDPH() && riadky.isEmpty())
        return true;
    // A type the return of the document's period does not have yet lands in
    // no row of it, on a receipt as on a payment: named when the rows were
    // entered or changed here; rows stored before are the return check's.
    if (rozpis->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod())
        if (const QString mimoObdobia = typMimoObdobia(riadky, denObdobiaDokladu(Edit_DatumZauct->text()));
            !mimoObdobia.isEmpty())
            return chyba(mimoObdobia, QStringLiteral("056"), nullptr);
    if (ComboBox_PrijemVydaj->currentIndex() == 0)
        return true; // receipts carry any type in force
    static const QStringList tuzemske = {QStringLiteral("20"),  QStringLiteral("20a"), QStringLiteral("21"),
                                         QStringLiteral("22"),  QStringLiteral("22a"), QStringLiteral("23"),
                                         QStringLiteral("23a"), QStringLiteral("23b"), QStringLiteral("23c")};
    // On a payment, a row with VAT must have a listed type and a row without VAT must be "00". So
    // "21" with 4.20 passes, "21" with 0.00 is refused under 057 and "00" with 4.20 under 056. A
    // VAT text that cannot be read counts as 0.
    for (const QVariantMap& r : riadky) {
        const QString typ = r.value(QStringLiteral("DanTyp")).toString().trimmed();
        const std::optional<qint64> dph = CService::desatinnyText(r.value(QStringLiteral("SumaDPH")).toString(), 2);
        if (dph.value_or(0) != 0) {
            if (!tuzemske.contains(typ))
                return chyba(err(56) + QStringLiteral("!!!"), QStringLiteral("056"), nullptr);
        } else if (typ != QLatin1String("00")) {
            return chyba(err(57) + QStringLiteral("!!!"), QStringLiteral("057"), nullptr);
        }
    }
    return true;
}

// The kind can be switched after the rows were entered, so the pair of odpDan and a receipt is
// tested at the save, when both are final.
bool TFAddEditPokladna::conOdpDan()
{
    if (rozpis->sumy().odpDan && ComboBox_PrijemVydaj->currentIndex() == 0)
        return chyba(err(73) + QStringLiteral("!!"), QStringLiteral("073"), nullptr);
    return true;
}

bool TFAddEditPokladna::controllBeforePost()
{
    // The VAT of an untaxed document is written again here, so it is stored as 0.00 whatever the
    // edit held before.
    if (CheckBox_NezdanPolozka->isChecked())
        Edit_Dph->setText(QStringLiteral("0.00"));
    const auto krok = [](bool ok, QLineEdit* edit) {
        if (!ok && edit)
            ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Failed);
        return ok;
    };
    // The chain stops at the first refusal, so the user gets one error at a time. The order
    // counts: controllSumaBezDph rounds the base and refreshes the total, which controllSpolu and
    // controllZakladDaneSumBezDPH then read. Checks without krok concern values the user does not
    // type into an edit.
    return krok(controllCislo(), Edit_Cislo) && krok(controllDatumZaknihavania(), Edit_DatumZaknihavania)
        && krok(controllIco(), Edit_Ico) && krok(controllSumaBezDph(), Edit_SumaBezDph) && controllSpolu()
        && controllDphVyplnena() && controllZakladDaneSumBezDPH() && controllDanTyp() && conOdpDan();
}

// ---- amounts ---------------------------------------------------------------------------------------

void TFAddEditPokladna::controllDPH()
{
    // The sums are cleared first, so an untaxed or non-payer's document cannot keep those of an
    // earlier call. Only the VAT edit is changed here; a caller that shows the total has to call
    // setSpoluZaDoklad afterwards.
    gloSumy = RozpisDPHDokladu::Sumy{};
    if (!platcaBezNezdan())
        return;
    gloSumy = rozpis->sumy();
    // No rows: no VAT yet, which the full check asks for. Rows nobody
    // changed keep the VAT the document stores where it is a rounding of
    // theirs (a sum on a half cent stored by the older binary rule), so an
    // untouched document saves it back.
    if (gloSumy.riadkov == 0)
        Edit_Dph->clear();
    else if (const std::optional<qint64> zobrazena = centy(Edit_Dph);
             !zobrazena || rozpis->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod()
             || !RozpisDPHDokladu::jeZaokruhlenim(double(*zobrazena) / 100.0, gloSumy.sumaDPHPresne))
        Edit_Dph->setText(textCentov(CService::centyDesatinne(gloSumy.sumaDPH)));
}

void TFAddEditPokladna::setSpoluZaDoklad()
{
    // The addition is done in whole cents to avoid binary fractions: 100.10 and 23.02 are 10010 +
    // 2302 = 12312, shown as "123.12". An amount that cannot be read counts as 0 here, and
    // refusing it is left to the checks.
    const std::optional<qint64> zaklad = centy(Edit_SumaBezDph);
    qint64 spolu = zaklad.value_or(0);
    if (platcaBezNezdan())
        spolu += centy(Edit_Dph).value_or(0);
    Edit_SpoluZaDoklad->setText(textCentov(spolu));
}

// ---- partner ------------------------------------------------------------------------------------------

bool TFAddEditPokladna::naplnitObchPart(const db::Statement& statement)
{
    // Nothing is changed until a row with a positive ID is found, so a lookup without a result
    // leaves the typed company and person in place.
    db::Query q = sqlcmd::openQuery(connection(), statement);
    if (!q.next())
        return false;
    const int partnerID = q.asInt("ID");
    if (partnerID <= 0)
        return false;
    ObchPartnFK = partnerID;
    Edit_Firma->setText(q.asString(QStringLiteral("Nazov")));
    Edit_Ico->setText(q.asString(QStringLiteral("Ico")));
    Edit_IcDph->setText(q.asString(QStringLiteral("DicDph")));
    Edit_Osoba->setText(q.asString(QStringLiteral("Zastupca")));
    return true;
}

void TFAddEditPokladna::selectObchPart()
{
    // A result of -1 means that no partner was picked, and the fields stay as they were.
    const int vybrane = hlavicka::vybratObchPartID(this, Edit_Ico->text());
    if (vybrane != -1)
        naplnitObchPart(CSQLCommand::instance().gettbObchPartByID(QString::number(vybrane)));
}

void TFAddEditPokladna::selectObchPartByIco()
{
    const QString text = Edit_Ico->text().trimmed();
    if (text.isEmpty())
        return;
    // Padding comes before the query, so that "123456" finds a partner kept as "00123456". The
    // text is tested for digits because it can also come from a loaded document, past the
    // validator.
    Edit_Ico->setText(CService::fillOustartText(QStringLiteral("0"), text, 8));
    if (CService::IsDigit(Edit_Ico->text()))
        naplnitObchPart(CSQLCommand::instance().gettbObchPartByIco(Edit_Ico->text()));
}

bool TFAddEditPokladna::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the IČO looks the partner up before the focus moves on.
    if (watched == Edit_Ico && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main and the keypad Enter count, but not with Shift, Ctrl or Alt. The key is
        // not swallowed: the base class still gets it below, after the partner's fields have been
        // filled.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            guarded([this] { selectObchPartByIco(); }, location("selectObchPartByIco"));
    }
    return ui::EditorDialog::eventFilter(watched, event);
}

// ---- breakdown -------------------------------------------------------------------------------------------

void TFAddEditPokladna::BitBtn_DphClick()
{
    {
        TFZoznamRozpisDPH form(this);
        const QPoint p = BitBtn_Ulozit->mapToGlobal(QPoint(0, 0));
        form.setFromPokladna(dennikCisloForm, QString::number(idForm), Edit_Cislo->text(), p.x(), p.y(),
                             !zauctovanyPriOtvoreni);
        form.execModal();
    }
    // The dialog is already destroyed here, so its outcome is read from a static method and the
    // rows through rozpis. The order below matters: zmenaRozpisu reads the two flags, controllDPH
    // takes the VAT from the new rows, and setSpoluZaDoklad adds that VAT to the base.
    ulozilRozpisDPH = TFZoznamRozpisDPH::getUlozil();
    ZoznamRozpisDPHChanged = rozpis->hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod();
    zmenaRozpisu();
    controllDPH();
    setSpoluZaDoklad();
    if (BitBtn_Ulozit->isEnabled())
        BitBtn_Ulozit->setFocus(Qt::OtherFocusReason);
}

void TFAddEditPokladna::CheckBox_NezdanPolozkaClick()
{
    // Ticking the box leaves the rows in the work table, so clearing it again brings their VAT
    // back through controllDPH. They are replaced only when an untaxed document is saved.
    const bool nezdan = CheckBox_NezdanPolozka->isChecked();
    BitBtn_Dph->setEnabled(!nezdan);
    if (nezdan)
        Edit_Dph->setText(QStringLiteral("0.00"));
    else
        controllDPH();
}

void TFAddEditPokladna::zmenaRozpisu()
{
    // The rows are not edits of this form, so a change in them has to be reported here. A
    // duplicate counts as new but not as offered, since it already carries the contents of another
    // document.
    setNewRecord(rezim != Rezim::Editovat || ZoznamRozpisDPHChanged || ulozilRozpisDPH);
    // A new document nobody has touched closes without the question.
    setOfferedRecord(rezim == Rezim::Pridat && !ZoznamRozpisDPHChanged && !ulozilRozpisDPH);
}

// ---- the save ---------------------------------------------------------------------------------------------

void TFAddEditPokladna::setNezdanPolozkToRozpisDPH(const QString& sadzbaID)
{
    // Runs inside the save's transaction: the work table's rows go back with
    // it when the save fails. A row made here is new, so its ID is provisional.
    WorkTable* zoznam = rozpis->zoznam();
    if (!zoznam)
        return;
    const QList<QVariantMap> riadky = rozpis->riadky();
    // The ID has to be read before the delete below empties the table. A single existing row hands
    // its ID on to the untaxed row; with none or several, a provisional ID is made.
    const QString id = riadky.size() == 1
        ? riadky.first().value(QStringLiteral("ID")).toString()
        : QString::number(RozpisDPHDokladu::dalsieDocasneID(zoznam));
    connection().exec(QStringLiteral("DELETE FROM ") + zoznam->sqlName());
    CControlTempTable::instance().setAdsTableZoznamRozpisDPH3(
        id, QString(), dennikCisloForm, QString::number(idForm), Edit_SumaBezDph->text(), QStringLiteral("0"),
        QStringLiteral("0"), sadzbaID, QStringLiteral("00"), QStringLiteral("False"), QStringLiteral("False"),
        zoznam);
}

bool TFAddEditPokladna::ulozitUdaje()
{
    const bool novy = rezim != Rezim::Editovat;
    // A hidden box (a non-payer's document without rows) writes no row.
    const bool nezdan = CheckBox_NezdanPolozka->isChecked() && !CheckBox_NezdanPolozka->isHidden();
    const CSQLCommand& sql = CSQLCommand::instance();
    db::Connection& conn = connection();
    TDM_AdsConn& dm = TDM_AdsConn::instance();

    QString sadzbaID;
    if (nezdan) {
        // The zero rate is looked up before the transaction starts, so a missing one stops the
        // save with nothing to undo.
        const QVariant nulova = sqlcmd::scalar(conn, sql.getNulovaSadzbaDPHID());
        if (!nulova.isValid() || nulova.isNull()) {
            ui::MessageService::instance().information(
                this, windowTitle(),
                QStringLiteral("V číselníku sadzieb DPH chýba sadzba 0 %. Doklad nebol uložený."));
            return false;
        }
        sadzbaID = nulova.toString();
    }

    // The old total must be read before the document is overwritten; it is needed after the save
    // for the warning about its postings. A new document has no earlier total.
    const std::optional<double> sumaPred =
        novy ? std::nullopt : hlavicka::ulozenaSuma(sql.getSumSDphPokladna(QString::number(idForm)));
    const bool prijem = ComboBox_PrijemVydaj->currentIndex() == 0;
    // An empty ID stands for a new document. The texts are taken straight from the edits, so they
    // rely on controllBeforePost having padded and rounded them.
    const db::Script doklad = sql.getInsertIntoPokladna(
        novy ? QString() : QString::number(idForm), dennikCisloForm,
        prijem ? QStringLiteral("True") : QStringLiteral("False"), Edit_Cislo->text(), Edit_Ico->text(),
        Edit_IcDph->text(), Edit_Firma->text(), Edit_Osoba->text(), Edit_Ucel->text(),
        Edit_DatumZaknihavania->text(), Edit_DatumZauct->text(), Edit_SumaBezDph->text(),
        Edit_SpoluZaDoklad->text(), Edit_Dph->text(), QString::number(ObchPartnFK));

    // The untaxed row, the document with its series and the breakdown rows
    // and removals: all of it or nothing.
    qint64 ulozene = idForm;
    std::optional<cislovanie::Drzitel> obsadene;
    QString navrh;
    {
        db::Transaction transaction(conn);
        // The number once more, where the write sees every other user's save.
        obsadene = cislovanie::drzitel(conn, rad(), Edit_Cislo->text(), okrem());
        if (obsadene) {
            navrh = cislovanie::dalsieVolneCislo(conn, rad(), okrem());
        } else {
            if (nezdan)
                setNezdanPolozkToRozpisDPH(sadzbaID);
            dm.adsConnExecute2(doklad);
            // The ID is taken before the breakdown is written, because inserting its rows would
            // change the last row ID. It replaces the expected idForm, which another user's save
            // may have made wrong, and the rows are stored under it.
            if (novy)
                ulozene = conn.lastInsertRowId();
            db::Script rozpisSkript;
            rozpis->AdsTableZoznamRozpisDPHPost(rozpisSkript, QString::number(ulozene));
            if (!rozpisSkript.isEmpty())
                dm.adsConnExecute2(rozpisSkript);
            transaction.commit();
        }
    }
    // The refusal is shown after the transaction's block has ended, so an open message box does
    // not hold the database.
    if (obsadene) {
        // Nothing is written; the next "Uložiť" saves under the number proposed.
        navrhnut(navrh);
        return hlavicka::odmietnutMedzitym(this, obsadene->datumVystav, navrh);
    }
    // The state changes only after the commit. If the write throws, the editor still has its old
    // mode and ID, and a second attempt inserts the document again.
    idForm = int(ulozene);
    rezim = Rezim::Editovat; // saved: a second save updates it
    setOfferedRecord(false);

    CGlobalVar& gv = CGlobalVar::instance();
    gv.setLastPklDt(CService::parseDate(Edit_DatumZaknihavania->text()));
    gv.setLastPklDoklad(ComboBox_PrijemVydaj->currentIndex());
    gv.setUcelPokl(Edit_Ucel->text());

    // The document is saved: a failure from here on is shown and the
    // editor still closes, so that it is not saved twice.
    guarded(
        [this, &sumaPred] {
            hlavicka::upozornitNaZauctovanie(this, sumaPred,
                                             CSQLCommand::instance().getNezhodneZauctovaniePokladne(idForm));
        },
        location("ulozitUdaje"));
    // The flag was taken at the start, since rezim already says Editovat here. Posting and
    // printing are guarded separately, so a failure in the first does not prevent the second.
    if (novy) {
        guarded([this] { uctovanieVystavenaFaktura(); }, location("uctovanieVystavenaFaktura"));
        guarded([this] { tlacPriZakn(); }, location("tlacPriZakn"));
    }
    return true;
}

void TFAddEditPokladna::uctovanieVystavenaFaktura()
{
    CGlobalVar& gv = CGlobalVar::instance();
    const bool prijem = ComboBox_PrijemVydaj->currentIndex() == 0;
    gv.setPokladnaPrijemVydaj(prijem);
    // The book itself decides whether its documents go on to the journal; no value, or any other
    // than 1, ends the step here.
    const QVariant so = sqlcmd::scalar(connection(), CSQLCommand::instance().getSoZaUctovanimPokladna(dennikCisloForm));
    if (!so.isValid() || so.toInt() != 1)
        return;
    const double zaklad = double(centy(Edit_SumaBezDph).value_or(0)) / 100.0;
    // The sums are taken afresh, since the save may have replaced the rows. They go over together
    // with the base before the journal opens, because setFromPokladna has no amounts among its
    // arguments.
    controllDPH();
    odovzdatNaZauctovanie(zaklad, false, platcaBezNezdan() ? gloSumy : RozpisDPHDokladu::Sumy{});
    gv.setGloPokUce(Edit_Ucel->text());
    {
        const QPoint p = BitBtn_Ulozit->mapToGlobal(QPoint(0, 0));
        TFUctKniha journal(this);
        journal.setFromPokladna(idForm, dennikCisloForm.toInt(), QStringLiteral("Pokladňa "), Edit_Cislo->text(),
                                znakForm, Edit_DatumZaknihavania->text(), p.x(), p.y(), prijem,
                                QStringLiteral("TFAddEditPokladna"));
        journal.execModal(this);
    }
    // The date is read back from what the journal stored. If the user closed it without posting,
    // no valid date comes back and the edit is left alone.
    const QDate zauctovane = TFUctKniha::datumZauctovania(dennikCisloForm.toInt(), idForm);
    if (zauctovane.isValid())
        Edit_DatumZauct->setText(zauctovane.toString(kFormat));
}

// The same key is used to ask whether the print exists and to open it, so both have to come from
// here.
QString tlacKlucPokladne(bool prijem)
{
    return prijem ? QStringLiteral("PokladnaPrijmovy") : QStringLiteral("PokladnaVydavkovy");
}

// The values are told apart by position alone, so the empty third one has to stay; without it the
// ID, book and number would each move up a place.
QStringList parametreTlacePokladne(bool prijem, const QString& id, const QString& pokladna, const QString& cislo)
{
    return {tlacKlucPokladne(prijem), prijem ? QStringLiteral("Pokladňa-príjmový") : QStringLiteral("Pokladňa-Výdavkový"),
            QString(), id, pokladna, cislo};
}

void TFAddEditPokladna::tlacPriZakn()
{
    // Printing after the save happens only if the setting is exactly "True"; a missing one reads
    // as "False".
    if (CSettings::read(settings::TlacZaknPriPokladni, QStringLiteral("False")) != QLatin1String("True"))
        return;
    const bool prijem = ComboBox_PrijemVydaj->currentIndex() == 0;
    if (!ui::printAvailable(tlacKlucPokladne(prijem)))
        return;
    ui::FormOpeners::instance().open(
        QStringLiteral("TFTlacoveZostavy"), this,
        parametreTlacePokladne(prijem, QString::number(idForm), dennikCisloForm, Edit_Cislo->text()));
}
