/*
 * Edits one business partner: company numbers, bank data and address. setID() reads a row, or
 * takes blanks for -1, and passes everything to edit(), which fills the boxes. The bank boxes feed
 * one another: leaving the account or the bank code builds the IBAN, and leaving the IBAN splits
 * it back into country, code and account. The selected country sets ibanLength, on which the
 * typing limit, the zero padding and the length test depend. The checks receive the widget that
 * gets the focus next; with a null one the bank data are judged but no IBAN is built or split.
 */
#include "TFAddEditObchodnePartnery.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "IBANU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only ASCII counts: accented letters and lower case are refused, the same set that CIBAN::kiir
// accepts in a national part.
bool isUpperAlnum(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Text the dialog itself puts into an edit. The typing rule does not judge
// it, so that a value kept from the database or an IBAN (longer, or with
// letters) leaves the edit's rule working for what is typed next.
void putText(QLineEdit* edit, const QString& text)
{
    // The validator is only taken off and put back, not deleted, so the limit it holds at that
    // moment stays in force for typing.
    const QValidator* rule = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(rule);
}

// Fills up with zeros from the left and always returns true, so a check can end with it. An empty
// box stays empty instead of becoming all zeros, and a text already longer than length is not cut.
// "123" with length 8 becomes "00000123".
bool padded(QLineEdit* edit, int length)
{
    const QString text = edit->text();
    if (!text.isEmpty())
        putText(edit, text.rightJustified(length, QLatin1Char('0')));
    return true;
}

// A part of the bank data. Typed parts are digits; a foreign IBAN split into
// the fields may bring letters (a British bank code), which the IBAN itself
// holds too, so they count as well.
bool validBankPart(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isUpperAlnum(c))
            return false;
    return true;
}

// The standard wording of a field whose value is missing or malformed.
QString fieldMessage(const QString& caption)
{
    const ui::FormTexts& t = ui::formTexts();
    return caption + t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!");
}

// Fields that are not part of the Tab order (reached with the mouse).
void mouseOnly(QWidget* w)
{
    w->setFocusPolicy(Qt::ClickFocus);
}

// Upper bound for typing an account, whatever the country. Padding is not bound by it: for "FR"
// the account is filled up to 23 - 4 = 19 characters.
constexpr int kAccountTyping = 17;
// Position of "SK" in CIBAN::countryCodes(). A country added or removed in front of it in that
// table shifts the position, and this number has to follow.
constexpr int kSkIndex = 37;

} // namespace

TFAddEditObchodnePartnery::TFAddEditObchodnePartnery(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditObchodnePartnery"));
    setWindowTitle(QStringLiteral("Obchodný partner-Editácia"));

    using Chars = ui::LimitValidator::Chars;
    // Makes one edit with its exit check. The limit goes into the validator and not into addEdit,
    // which gets 0, so that putText can lift it for longer stored values. The validator has the
    // edit as its parent and is deleted with it.
    const auto field = [this](const char* name, const QString& caption, ui::FieldChecks::Check check,
                              Chars chars = Chars::Any, int limit = 0) {
        ui::FieldEdit* e = addEdit(QString::fromLatin1(name), caption, 0, std::move(check));
        if (chars != Chars::Any || limit > 0)
            e->setValidator(new ui::LimitValidator(e, chars, limit));
        return e;
    };
    // For widgets that are not made by addEdit and so need their caption row added by hand.
    const auto row = [this](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, Panel_Main);
        label->setBuddy(w);
        fieldsLayout()->addRow(label, w);
    };

    // The exit checks, in the order they are registered here, are also the
    // full check before saving.
    Edit_Nazov = field("Edit_Nazov", QStringLiteral("Názov:"), [this](QWidget* n) { return controllNazov(n); });
    Edit_Nazov->setMinimumWidth(Edit_Nazov->fontMetrics().averageCharWidth() * 50);
    Edit_Ico = field("Edit_Ico", QStringLiteral("IČO:"), [this](QWidget* n) { return controllIco(n); },
                     Chars::Digits, 15);
    Edit_Dic = field("Edit_Dic", QStringLiteral("DIČ:"), [this](QWidget* n) { return controllDic(n); },
                     Chars::Digits, 15);
    Edit_DicDph = field("Edit_DicDph", QStringLiteral("Dič-Dph:"), {}, Chars::Any, 17);

    CheckBox_IsPlatDph = new QCheckBox(QStringLiteral("Áno"), Panel_Main);
    CheckBox_IsPlatDph->setObjectName(QStringLiteral("CheckBox_IsPlatDph"));
    CheckBox_IsPlatDph->setChecked(true);
    mouseOnly(CheckBox_IsPlatDph);
    row(QStringLiteral("Firma:"), CheckBox_IsPlatDph);
    watch(CheckBox_IsPlatDph);
    connect(CheckBox_IsPlatDph, &QCheckBox::toggled, this, [this](bool on) {
        guarded([this, on] { CheckBox_IsPlatDphClick(on); }, location("CheckBox_IsPlatDphClick"));
    });

    // Not stored: the IBAN carries the country.
    ComboBox_CountryCodes = new QComboBox(Panel_Main);
    ComboBox_CountryCodes->setObjectName(QStringLiteral("ComboBox_CountryCodes"));
    ComboBox_CountryCodes->addItems(CIBAN::countryCodes());
    mouseOnly(ComboBox_CountryCodes);
    row(QStringLiteral("Kód krajiny:"), ComboBox_CountryCodes);

    Edit_Account = field("Edit_Account", QStringLiteral("Číslo účtu:"),
                         [this](QWidget* n) { return controllAccount(n); });
    // Kept in a member because its limit changes with the country, while the other edits keep the
    // limit they get here.
    accountValidator_ = new ui::LimitValidator(Edit_Account, Chars::Digits, kAccountTyping);
    Edit_Account->setValidator(accountValidator_);
    Edit_Code = field("Edit_Code", QStringLiteral("Kód banky:"), [this](QWidget* n) { return controllCode(n); },
                      Chars::Digits, 4);
    Edit_Bic = field("Edit_Bic", QStringLiteral("BIC:"), [this](QWidget* n) { return controllBic(n); },
                     Chars::UpperAlnum, 11);

    // The line's room is kept while it is hidden: the fields below it never move.
    auto* ibanInfo = new QWidget(Panel_Main);
    auto* ibanInfoLayout = new QVBoxLayout(ibanInfo);
    ibanInfoLayout->setContentsMargins(0, 0, 0, 0);
    Label_IbanInfo = new QLabel(ibanInfo);
    Label_IbanInfo->setObjectName(QStringLiteral("Label_IbanInfo"));
    QPalette red = Label_IbanInfo->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label_IbanInfo->setPalette(red);
    ibanInfoLayout->addWidget(Label_IbanInfo);
    ibanInfo->setMinimumHeight(Label_IbanInfo->fontMetrics().height());
    fieldsLayout()->addRow(ibanInfo);
    Edit_Iban = field("Edit_Iban", QStringLiteral("IBAN:"), [this](QWidget* n) { return controllIban(n); },
                      Chars::Any, 50);
    for (QWidget* w : {static_cast<QWidget*>(Edit_Account), static_cast<QWidget*>(Edit_Code),
                       static_cast<QWidget*>(Edit_Bic), static_cast<QWidget*>(Edit_Iban)})
        mouseOnly(w);

    Edit_Zastupca = field("Edit_Zastupca", QStringLiteral("Zástupca:"), {});
    Edit_Ulica = field("Edit_Ulica", QStringLiteral("Ulica:"), {});
    Edit_Obec = field("Edit_Obec", QStringLiteral("Sídlo:"), {});
    Edit_SupisneCislo = field("Edit_SupisneCislo", QStringLiteral("Súpis. číslo:"), {}, Chars::Digits);
    Edit_OrientacneCislo = field("Edit_OrientacneCislo", QStringLiteral("Orient. čislo:"), {});
    Edit_Psc = field("Edit_Psc", QStringLiteral("PSČ:"), [this](QWidget* n) { return controllPsc(n); },
                     Chars::Digits, 6);
    Edit_TelCislo = field("Edit_TelCislo", QStringLiteral("Tel. číslo:"), {});
    Edit_MobCislo = field("Edit_MobCislo", QStringLiteral("Mob. číslo:"), {});
    Edit_Email = field("Edit_Email", QStringLiteral("e-mail: "), {});

    // Chosen before the signal is connected, so the rule has to be applied by hand once. Both
    // calls need the account validator and the info label to exist already.
    ComboBox_CountryCodes->setCurrentIndex(kSkIndex);
    applyCountryRule();
    connect(ComboBox_CountryCodes, &QComboBox::currentIndexChanged, this, [this] { applyCountryRule(); });
    for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Account), static_cast<QLineEdit*>(Edit_Code),
                         static_cast<QLineEdit*>(Edit_Iban)})
        connect(e, &QLineEdit::textChanged, this, [this] { showIbanInfo(); });
    // Gives the info line its first state: with the three bank boxes empty it is hidden.
    showIbanInfo();
}

TFAddEditObchodnePartnery::~TFAddEditObchodnePartnery() = default;

// ---- preparation ------------------------------------------------------------------------

void TFAddEditObchodnePartnery::setID(int parId)
{
    // A new partner takes the same path as a stored one, with blank texts and the company box
    // ticked, so edit() alone decides how the dialog starts.
    if (parId == -1) {
        const QString e;
        edit(-1, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, e, true);
        return;
    }
    // An existing partner, read from the database.
    try {
        db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().gettbObchPartByID(QString::number(parId)));
        if (!q.next())
            throw Exception(QStringLiteral("Obchodný partner ID %1 neexistuje").arg(parId));
        // Reads a column of the current row as text. The values must follow the parameter order of
        // edit(): they are all strings, so two swapped columns would still compile.
        const auto s = [&q](const char* column) { return q.asString(QString::fromLatin1(column)); };
        edit(parId, s("Nazov"), s("Ico"), s("Dic"), s("DicDph"), s("Account"), s("Code"), s("Bic"), s("Iban"),
             s("Zastupca"), s("Ulica"), s("OrientacneCislo"), s("SupisneCislo"), s("Psc"), s("Obec"),
             s("TelCislo"), s("MobCislo"), s("EMail"), q.asBool(QStringLiteral("IsPlatDph")));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setID"));
    }
}

void TFAddEditObchodnePartnery::edit(int parId, const QString& parEditNazovText, const QString& parEditIcoText,
                                     const QString& parEditDicText, const QString& parEditDicDphText,
                                     const QString& parEditAccountText, const QString& parEditCodeText,
                                     const QString& parEditBicText, const QString& parEditIbanText,
                                     const QString& parEditZastupcaText, const QString& parEditUlicaText,
                                     const QString& parEditOrientacneCisloText,
                                     const QString& parEditSupisneCisloText, const QString& parEditPscText,
                                     const QString& parEditObecText, const QString& parEditTelCisloText,
                                     const QString& parEditMobCisloText, const QString& parEditEmailText,
                                     bool parIsPlatDph)
{
    // The three company numbers are only remembered here. They reach their boxes at the end,
    // through CheckBox_IsPlatDphClick, which needs these members already set.
    id = parId;
    EditIcoText = parEditIcoText;
    EditDicText = parEditDicText;
    EditDicDphText = parEditDicDphText;
    // Stored accounts may carry separators, while the checks accept digits and capital letters
    // only. "19-1234567890" becomes "191234567890"; padded to 16 places it is "0000191234567890",
    // which puts the prefix 000019 and the base number 1234567890 where the Slovak check looks for
    // them.
    const auto bankPart = [](QString text) {
        text.remove(QLatin1Char('-'));
        text.remove(QLatin1Char(' '));
        return text;
    };
    // The stored IBAN's country sets the rule before the account is shown.
    selectCountry(parEditIbanText.isEmpty() ? QStringLiteral("SK") : parEditIbanText.left(2));
    putText(Edit_Nazov, parEditNazovText);
    putText(Edit_Account, bankPart(parEditAccountText));
    putText(Edit_Code, bankPart(parEditCodeText));
    putText(Edit_Bic, parEditBicText);
    putText(Edit_Iban, parEditIbanText);
    putText(Edit_Zastupca, parEditZastupcaText);
    putText(Edit_Ulica, parEditUlicaText);
    putText(Edit_OrientacneCislo, parEditOrientacneCisloText);
    putText(Edit_SupisneCislo, parEditSupisneCisloText);
    putText(Edit_Psc, parEditPscText);
    putText(Edit_Obec, parEditObecText);
    putText(Edit_TelCislo, parEditTelCisloText);
    putText(Edit_MobCislo, parEditMobCisloText);
    putText(Edit_Email, parEditEmailText);
    // Both states applied (the company numbers included): toggled does not
    // fire when the box stays as it was.
    CheckBox_IsPlatDph->setChecked(parIsPlatDph);
    // When the tick did change, toggled has already run this handler, and the second run writes
    // the same values again.
    CheckBox_IsPlatDphClick(parIsPlatDph);
    setNewRecord(id == -1);
    startChangeTimer();
}

// Only a company has IČO, DIČ and IČ DPH.
void TFAddEditObchodnePartnery::CheckBox_IsPlatDphClick(bool checked)
{
    CheckBox_IsPlatDph->setText(checked ? QStringLiteral("Áno") : QStringLiteral("Nie"));
    // Unticking empties the three boxes. Ticking again brings back the values that edit()
    // received, not what was typed in the meantime.
    putText(Edit_Ico, checked ? EditIcoText : QString());
    putText(Edit_Dic, checked ? EditDicText : QString());
    putText(Edit_DicDph, checked ? EditDicDphText : QString());
    for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_Ico), static_cast<QLineEdit*>(Edit_Dic),
                         static_cast<QLineEdit*>(Edit_DicDph)}) {
        // A disabled box is not judged by the checks of IČO and DIČ, so a mark left by an earlier
        // check is reset too.
        e->setEnabled(checked);
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    }
}

// A code missing from the table, such as the start of a malformed IBAN, leaves the current country
// selected.
void TFAddEditObchodnePartnery::selectCountry(const QString& code)
{
    const int index = CIBAN::countryIndex(code);
    if (index < 0)
        return;
    // Qt sends currentIndexChanged only when the index really changes, so for the same country the
    // rule is applied directly.
    if (ComboBox_CountryCodes->currentIndex() == index)
        applyCountryRule();
    else
        ComboBox_CountryCodes->setCurrentIndex(index);
}

QString TFAddEditObchodnePartnery::countryCode() const
{
    return ComboBox_CountryCodes->currentText();
}

// Brings ibanLength, the text of the info line and the typing limit in step with the selected
// country. For "SK" ibanLength is 20, the line asks for 20 + 4 = 24 characters, and the account
// takes up to 20 - 4 = 16, the other four being the bank code.
void TFAddEditObchodnePartnery::applyCountryRule()
{
    const QString code = countryCode();
    // nationalLength differs from the table for "CS" only: 14, which leaves 10 places for the
    // account.
    ibanLength = CIBAN::nationalLength(code);
    // ibanLength counts the account and the bank code; the IBAN adds the
    // country and its two check digits.
    Label_IbanInfo->setText(QStringLiteral("IBAN štátu '") + code + QStringLiteral("' musí obsahovať ")
                            + QString::number(ibanLength + 4) + QStringLiteral(" znakov!"));
    // The typing limit only: an account already there is kept whole, and the
    // length rule reports it when it does not fit the new country.
    accountValidator_->setLimit(qMin(kAccountTyping, ibanLength - 4));
}

void TFAddEditObchodnePartnery::showIbanInfo()
{
    // The rule is told while the bank data are being typed; a valid IBAN
    // needs no red line.
    const bool pise = !Edit_Account->text().isEmpty() || !Edit_Code->text().isEmpty() || !Edit_Iban->text().isEmpty();
    // An IBAN typed with spaces or dashes can hide the line too, because CheckIBAN works on the
    // electronic form.
    Label_IbanInfo->setVisible(pise && !CIBAN::CheckIBAN(Edit_Iban->text(), false));
}

// ---- exit checks --------------------------------------------------------------------------

bool TFAddEditObchodnePartnery::controllNazov(QWidget* /*next*/)
{
    const ui::FormTexts& t = ui::formTexts();
    return ui::fieldcheck::requiredText(Edit_Nazov, QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"));
}

// The partner's own ID goes into the count with the number, -1 for a new partner. One row found is
// enough to call the number taken.
bool TFAddEditObchodnePartnery::controllIcoIsExsistInDB(const QString& ico) const
{
    try {
        return sqlcmd::scalar(connection(),
                              CSQLCommand::instance().getCountIcoInObchPart(ico, QString::number(id)))
                   .toLongLong()
            > 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllIcoIsExsistInDB"));
    }
}

// The steps are digits, then duplicate, then padding, so the box is changed only after the number
// has passed. A partner that is not a company skips them all, as its box is empty and disabled.
bool TFAddEditObchodnePartnery::controllIco(QWidget* /*next*/)
{
    if (!CheckBox_IsPlatDph->isChecked())
        return true;
    const QString ico = Edit_Ico->text();
    const ui::FormTexts& t = ui::formTexts();
    if (!CService::allDigits(ico)) {
        t.showErrorBox(this, fieldMessage(QString()), QStringLiteral("001"));
        Edit_Ico->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Compared as numbers: "123" is the partner stored as "00000123".
    if (controllIcoIsExsistInDB(ico)) {
        t.showErrorBox(this, t.errorText(15) + QStringLiteral(" IČO: ") + t.errorText(7) + QStringLiteral("!!"),
                       QStringLiteral("007"));
        Edit_Ico->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return padded(Edit_Ico, 8);
}

// Works like the IČO check but without a duplicate count, and fills up to ten places: "12345678"
// becomes "0012345678".
bool TFAddEditObchodnePartnery::controllDic(QWidget* /*next*/)
{
    if (!CheckBox_IsPlatDph->isChecked())
        return true;
    const QString dic = Edit_Dic->text();
    if (!CService::IsDigit(dic)) {
        ui::formTexts().showErrorBox(this, fieldMessage(QString()), QStringLiteral("001"));
        Edit_Dic->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return padded(Edit_Dic, 10);
}

// Tests the two parts of a Slovak account, the six-digit prefix and the ten-digit base number,
// each by a weighted sum that must divide by 11. Account "19" has a prefix of zeros with sum 0,
// and a base number with sum 1*2 + 9*1 = 11, so it passes; "18" gives 10 and is refused. Other
// countries and an empty account pass untested.
bool TFAddEditObchodnePartnery::controllSlovakAccount(const QString& account)
{
    if (countryCode() != QLatin1String("SK") || account.isEmpty())
        return true;
    // Only for the computation: 16 characters, anything but a digit as 0.
    const QString d = account.rightJustified(16, QLatin1Char('0')).right(16);
    // Sums as many characters as there are weights, beginning at from. The two calls cover 0-5 and
    // 6-15, which is why d has to be exactly 16 long.
    const auto weighted = [&d](int from, std::initializer_list<int> weights) {
        int sum = 0;
        int i = from;
        for (int w : weights) {
            const QChar c = d.at(i++);
            sum += (isAsciiDigit(c) ? c.digitValue() : 0) * w;
        }
        return sum;
    };
    QString message;
    if (weighted(0, {10, 5, 8, 4, 2, 1}) % 11 != 0)
        message = QStringLiteral("Chyba!! Prvá časť čísla účtu (predčíslie)");
    else if (weighted(6, {6, 3, 7, 9, 10, 5, 8, 4, 2, 1}) % 11 != 0)
        message = QStringLiteral("Chyba!! Druhá základná časť čísla účtu");
    if (message.isEmpty())
        return true;
    ui::MessageService::instance().information(this, QString(), message);
    return false;
}

// Fills in the BIC that belongs to the bank code. When the query yields no text, the BIC already
// in the box stays.
void TFAddEditObchodnePartnery::bicLookup()
{
    const QString code = Edit_Code->text();
    if (code.isEmpty())
        return;
    QString bic;
    try {
        bic = sqlcmd::scalar(connection(), CSQLCommand::instance().getBicByKodBanky(code)).toString();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("bicLookup"));
    }
    if (!bic.isEmpty())
        putText(Edit_Bic, bic);
}

// Shared check of account and bank code, which count only as a pair: both empty is accepted, and
// one without the other is an error once the focus leaves the two boxes. A complete pair must have
// the country's length, and with buildIban its IBAN is written into the IBAN box.
bool TFAddEditObchodnePartnery::controllBankData(QWidget* next, bool buildIban)
{
    const QString account = Edit_Account->text();
    const QString code = Edit_Code->text();
    if (account.isEmpty() && code.isEmpty())
        return true;

    const bool accountValid = validBankPart(account);
    const bool codeValid = validBankPart(code);
    // Moving between the two fields is still filling the pair.
    const bool withinPair = next && (next == Edit_Account || next == Edit_Code);
    // Stays true when one part is still to be filled in and the focus moves inside the pair: no
    // box is shown then, and no IBAN is built either.
    bool passed = true;
    if (accountValid && codeValid) {
        ui::FieldChecks::setEditState(Edit_Account, ui::FieldEdit::State::Normal);
        ui::FieldChecks::setEditState(Edit_Code, ui::FieldEdit::State::Normal);
    } else if (!withinPair && accountValid) {
        ui::formTexts().showErrorBox(this, fieldMessage(QStringLiteral("Kód banky: ")), QStringLiteral("001"));
        if (Edit_Code->isEnabled())
            Edit_Code->setFocus(Qt::OtherFocusReason);
        passed = false;
    } else if (!withinPair && codeValid) {
        ui::formTexts().showErrorBox(this, fieldMessage(QStringLiteral("Číslo účtu: ")), QStringLiteral("001"));
        if (Edit_Account->isEnabled())
            Edit_Account->setFocus(Qt::OtherFocusReason);
        passed = false;
    }

    // Padding comes before the length test, so a short account or code is completed and not
    // reported. For "SK", "900" becomes "0900" and the account grows to 16, together the required
    // 20.
    padded(Edit_Code, 4);
    padded(Edit_Account, ibanLength - 4);

    // Read again, because the texts taken at the start do not have the zeros.
    const QString a = Edit_Account->text();
    const QString c = Edit_Code->text();
    if (!passed || a.isEmpty() || c.isEmpty())
        return passed;
    const QString country = countryCode();
    // Padding never shortens, so this catches parts that are too long. An account of 16 digits
    // kept while the country changes to "NO" gives 16 + 4 = 20 against 11.
    if (a.size() + c.size() != ibanLength) {
        ui::MessageService::instance().information(this, QString(),
                                                   QStringLiteral("Štát '") + country
                                                       + QStringLiteral(" musí obsahovať ")
                                                       + QString::number(ibanLength) + QStringLiteral(" znakov!"));
        return false;
    }
    // The bank code goes first, as splitIBAN expects it when the IBAN is taken apart again. If
    // kiir refuses, as it does for "CS", it shows its own message and returns an empty text, which
    // empties the IBAN box.
    if (buildIban)
        putText(Edit_Iban, CIBAN::kiir(c, a, QString(), QString(), country));
    return true;
}

// The Slovak account test comes first, so no IBAN is built from an account that fails it.
bool TFAddEditObchodnePartnery::controllAccount(QWidget* next)
{
    if (!controllSlovakAccount(Edit_Account->text()))
        return false;
    return controllBankData(next, next != nullptr);
}

bool TFAddEditObchodnePartnery::controllCode(QWidget* next)
{
    // Only when the focus moves on: a check with a null next leaves the BIC in the box alone.
    if (next)
        bicLookup();
    return controllBankData(next, next != nullptr);
}

// A BIC is 8 or 11 letters and digits (ISO 9362).
bool TFAddEditObchodnePartnery::controllBic(QWidget* /*next*/)
{
    // Judged in upper case, and the box is rewritten that way only after the check has passed. An
    // empty BIC is allowed; one of 9 or 10 characters is not.
    const QString bic = Edit_Bic->text().toUpper();
    bool ok = bic.isEmpty() || bic.size() == 8 || bic.size() == 11;
    for (QChar c : bic)
        ok = ok && isUpperAlnum(c);
    if (!ok) {
        ui::formTexts().showErrorBox(this, fieldMessage(QStringLiteral("BIC: ")), QStringLiteral("001"));
        Edit_Bic->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (bic != Edit_Bic->text())
        putText(Edit_Bic, bic);
    return true;
}

// An empty IBAN passes. A valid one, when the focus moves on, overwrites country, bank code and
// account with its own parts; the text in the IBAN box itself stays as typed.
bool TFAddEditObchodnePartnery::controllIban(QWidget* next)
{
    const QString iban = Edit_Iban->text();
    if (iban.isEmpty())
        return true;
    if (!CIBAN::CheckIBAN(iban, false)) {
        ui::formTexts().showErrorBox(this, QStringLiteral("IBAN: ") + ui::formTexts().errorText(13),
                                     QStringLiteral("013"));
        if (Edit_Iban->isEnabled())
            Edit_Iban->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // With no next widget the IBAN is only validated, so this check does not replace the account
    // and the code.
    if (!next)
        return true;
    const RIbanParts parts = CIBAN::splitIBAN(iban);
    // Typed while SK is selected, the account part must be a Slovak one.
    if (!controllSlovakAccount(parts.account.left(16)))
        return false;
    // Sets ibanLength for the IBAN's own country, so that later checks of the two parts measure
    // with the right length. For "GB" it is 18: four characters of bank code and 14 of account.
    selectCountry(parts.countryCode);
    putText(Edit_Code, parts.bankCode);
    putText(Edit_Account, parts.account);
    return true;
}

bool TFAddEditObchodnePartnery::controllPsc(QWidget* /*next*/)
{
    // Never refuses: it only adds leading zeros, "1001" becoming "01001", and leaves an empty box
    // empty.
    return padded(Edit_Psc, 5);
}

// ---- save ---------------------------------------------------------------------------------

bool TFAddEditObchodnePartnery::ulozitUdaje()
{
    // Read once for the numbers and the stored flag, so that a partner saved as no company has no
    // company numbers either.
    const bool firma = CheckBox_IsPlatDph->isChecked();
    const QString ico = firma ? Edit_Ico->text() : QString();
    const QString dic = firma ? Edit_Dic->text() : QString();
    const QString dicDph = firma ? Edit_DicDph->text() : QString();
    // A new partner gets MAX(ID) + 1 inside its insert.
    const QString rowId = id == -1 ? QString() : QString::number(id);
    // The insert takes its values in another order than edit(): here dicDph follows the IBAN. The
    // IBAN is stored in electronic form, so "IBAN SK31 1200" typed in the box is written as
    // "SK311200".
    return TDM_AdsConn::instance().adsConnExecute2(CSQLCommand::instance().getInsertIntoObchPart(
        rowId, Edit_Nazov->text(), ico, dic, Edit_Account->text(), Edit_Code->text(), Edit_Bic->text(),
        CIBAN::electronicForm(Edit_Iban->text()), dicDph, Edit_Zastupca->text(), Edit_Ulica->text(),
        Edit_OrientacneCislo->text(), Edit_SupisneCislo->text(), Edit_Psc->text(), Edit_Obec->text(),
        Edit_TelCislo->text(), Edit_MobCislo->text(), Edit_Email->text(),
        firma ? QStringLiteral("True") : QStringLiteral("False")));
}
