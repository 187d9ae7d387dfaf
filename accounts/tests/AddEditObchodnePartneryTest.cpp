// The business partner editor: padding and typing rules, the company box,
// the IČO compared as a number, the bank data that build and split an IBAN
// (which depends on where the focus goes), the BIC, and the save that keeps
// every column and binds every value.
#include "TFAddEditObchodnePartnery.h"
#include "ErrorMsg.h"

#include "FormTestFixture.h"
#include "FormTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kSampleIban = QStringLiteral("SK31 1200 0000 1987 4263 7541");
const QString kSampleAccount = QStringLiteral("0000198742637541");

QString box(const QString& message, const char* code)
{
    return QStringLiteral("ErrorBox: ") + errorBoxText(message, QLatin1String(code));
}

// "<caption><text 1> a <text 8>!!", code 001.
QString fieldBox(const QString& caption = {})
{
    const ui::FormTexts& t = ui::formTexts();
    return box(caption + t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"), "001");
}

QString duplicateIcoBox()
{
    const ui::FormTexts& t = ui::formTexts();
    return box(t.errorText(15) + QStringLiteral(" IČO: ") + t.errorText(7) + QStringLiteral("!!"), "007");
}

QString info(const QString& text)
{
    return QStringLiteral("information: ") + text;
}

const QStringList kColumns{"ID",       "Nazov",    "Ico",   "Dic",   "Account",  "Code",      "Bic",
                           "Iban",     "DicDph",   "Zastupca", "Ulica", "OrientacneCislo", "SupisneCislo",
                           "Psc",      "Obec",     "TelCislo", "MobCislo", "EMail", "IsPlatDph"};

class AddEditObchodnePartneryTest : public testsupport::FormTest {
protected:
    // A partner with every column filled.
    void seedFull(int id, const QString& nazov, const QString& ico)
    {
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Account, Code, Bic, Iban, DicDph,"
                               " Zastupca, Ulica, OrientacneCislo, SupisneCislo, Psc, Obec, TelCislo, MobCislo,"
                               " EMail, IsPlatDph) VALUES (?, ?, ?, '2020123456', ?, '1200', 'TATRSKBX',"
                               " 'SK3112000000198742637541', 'SK2020123456', 'Ján Novák', 'Hlavná', '12A', 345,"
                               " '81101', 'Bratislava', '02/123 456', '0905 123 456', 'info@firma.sk', 1)"),
                {id, nazov, ico, kSampleAccount});
    }

    // Every column of a partner as text, by name.
    QStringList stored(int id)
    {
        QStringList out;
        const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM tbObchPart WHERE ID = ?"), {id});
        if (rows.isEmpty())
            return out;
        for (const QString& c : kColumns)
            out << c + QLatin1Char('=')
                    + (rows[0][c].isNull() ? QStringLiteral("<null>") : rows[0][c].toString());
        return out;
    }
    QString column(int id, const char* name)
    {
        const QVariant v = db.value(QStringLiteral("SELECT %1 FROM tbObchPart WHERE ID = ?").arg(QLatin1String(name)),
                                    {id});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // The editor on a partner as the list passes its row.
    void openStored(TFAddEditObchodnePartnery& d, int id)
    {
        const QVariantMap r = db.rows(QStringLiteral("SELECT * FROM tbObchPart WHERE ID = ?"), {id}).value(0);
        const auto s = [&r](const char* c) { return r.value(QLatin1String(c)).toString(); };
        d.edit(id, s("Nazov"), s("Ico"), s("Dic"), s("DicDph"), s("Account"), s("Code"), s("Bic"), s("Iban"),
               s("Zastupca"), s("Ulica"), s("OrientacneCislo"), s("SupisneCislo"), s("Psc"), s("Obec"),
               s("TelCislo"), s("MobCislo"), s("EMail"), r.value(QStringLiteral("IsPlatDph")).toBool());
    }

    // Shown and active, so that the focus moves as the user moves it. The
    // name, which has the focus first, is filled, so that leaving it passes.
    static void showActive(TFAddEditObchodnePartnery& d)
    {
        if (d.Edit_Nazov->text().isEmpty())
            d.Edit_Nazov->setText(QStringLiteral("Partner"));
        d.show();
        QApplication::setActiveWindow(&d);
    }
    // The user types text into an edit and clicks another control; the exit
    // check runs once the focus has arrived.
    static void typeAndLeave(QLineEdit* from, const QString& text, QWidget* to)
    {
        from->setFocus(Qt::MouseFocusReason);
        from->setText(text);
        to->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    static void selectCountry(TFAddEditObchodnePartnery& d, const char* code)
    {
        d.ComboBox_CountryCodes->setCurrentIndex(d.ComboBox_CountryCodes->findText(QLatin1String(code)));
    }
    // "Uložiť" as the user presses it; true when the dialog closed.
    static bool save(TFAddEditObchodnePartnery& d)
    {
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.BitBtn_Ulozit->setFocus(Qt::MouseFocusReason);
        d.requestClose(true);
        return closed;
    }
};

TEST_F(AddEditObchodnePartneryTest, ANewPartnerStartsAsACompanyInSlovakia)
{
    TFAddEditObchodnePartnery d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Obchodný partner-Editácia"));
    d.setID(-1);
    EXPECT_EQ(d.ComboBox_CountryCodes->count(), 40);
    EXPECT_EQ(d.ComboBox_CountryCodes->currentIndex(), 37);
    EXPECT_EQ(d.ComboBox_CountryCodes->currentText(), QStringLiteral("SK"));
    // The IBAN's whole length; an empty partner shows no red line.
    EXPECT_EQ(d.Label_IbanInfo->text(), QStringLiteral("IBAN štátu 'SK' musí obsahovať 24 znakov!"));
    EXPECT_TRUE(d.Label_IbanInfo->isHidden());
    EXPECT_TRUE(d.CheckBox_IsPlatDph->isChecked());
    EXPECT_EQ(d.CheckBox_IsPlatDph->text(), QStringLiteral("Áno"));
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    // It fits a 1280 x 800 screen.
    EXPECT_LE(d.sizeHint().height(), 760);
    EXPECT_LE(d.sizeHint().width(), 1280);
}

// Leaving a field pads it; the bank code is left toward the account, where
// the missing account is not yet an error.
TEST_F(AddEditObchodnePartneryTest, LeavingAFieldPadsIt)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* toward;
        const char* expected;
    };
    const Case cases[] = {
        {"Edit_Ico", "123", "Edit_Dic", "00000123"},
        {"Edit_Dic", "12345", "Edit_DicDph", "0000012345"},
        {"Edit_Psc", "811", "Edit_TelCislo", "00811"},
        {"Edit_Psc", "", "Edit_TelCislo", ""},
        {"Edit_Code", "123", "Edit_Account", "0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TFAddEditObchodnePartnery d;
        d.setID(-1);
        showActive(d);
        auto* from = d.findChild<QLineEdit*>(QLatin1String(c.field));
        typeAndLeave(from, QLatin1String(c.typed), d.findChild<QWidget*>(QLatin1String(c.toward)));
        EXPECT_EQ(from->text(), QLatin1String(c.expected));
        EXPECT_EQ(db.takeShown(), QStringList());
    }
}

// Typing and pasting obey the same rules; a BIC is upper-cased.
TEST_F(AddEditObchodnePartneryTest, TypedAndPastedTextFollowsEachFieldsRule)
{
    struct Case {
        const char* field;
        const char* pasted;
        const char* expected;
    };
    const Case cases[] = {
        {"Edit_Ico", "12a4", ""},
        {"Edit_Ico", "123456789012345", "123456789012345"},
        {"Edit_Ico", "1234567890123456", ""},
        {"Edit_Dic", "12 34", ""},
        {"Edit_Account", "1234567890123456", "1234567890123456"},
        {"Edit_Account", "12345678901234567", ""}, // SK: 20 - 4
        {"Edit_Code", "12345", ""},
        {"Edit_Code", "09a", ""},
        {"Edit_Bic", "tatrskbx", "TATRSKBX"},
        {"Edit_Bic", "TATR-SKBX", ""},
        {"Edit_Bic", "TATRSKBX1234", ""},
        {"Edit_Psc", "8110", "8110"},
        {"Edit_Psc", "8110123", ""},
        {"Edit_SupisneCislo", "12/3", ""},
        {"Edit_DicDph", "SK20201234567890X", "SK20201234567890X"},
        {"Edit_DicDph", "SK20201234567890XY", ""},
        {"Edit_Nazov", "O'Neil & syn, s.r.o.", "O'Neil & syn, s.r.o."},
    };
    TFAddEditObchodnePartnery d;
    d.setID(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.pasted);
        auto* e = d.findChild<QLineEdit*>(QLatin1String(c.field));
        e->clear();
        e->insert(QString::fromUtf8(c.pasted));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.expected));
    }
    // Too long for a Slovak account is fine for a Polish one.
    selectCountry(d, "PL");
    d.Edit_Account->clear();
    d.Edit_Account->insert(QStringLiteral("12345678901234567"));
    EXPECT_EQ(d.Edit_Account->text(), QStringLiteral("12345678901234567"));
    // A longer account stays whole when the country changes; it can be shortened.
    selectCountry(d, "SK");
    EXPECT_EQ(d.Edit_Account->text(), QStringLiteral("12345678901234567"));
    d.Edit_Account->backspace();
    EXPECT_EQ(d.Edit_Account->text(), QStringLiteral("1234567890123456"));
}

// The IČO is compared as a number, the partner's own IČO not counting.
TEST_F(AddEditObchodnePartneryTest, AnIcoAnotherPartnerHasIsRefused)
{
    seedFull(1, QStringLiteral("Prvá, s.r.o."), QStringLiteral("00000123"));
    seedFull(2, QStringLiteral("Druhá, s.r.o."), QStringLiteral("00000456"));
    struct Case {
        const char* name;
        int id; // -1 a new partner
        const char* ico;
        QString message; // empty: saved, the IČO padded
    };
    const Case cases[] = {
        {"new with a padded one's IČO typed short", -1, "123", duplicateIcoBox()},
        {"new with the same IČO padded", -1, "00000123", duplicateIcoBox()},
        {"edit to another's IČO", 2, "123", duplicateIcoBox()},
        {"edit keeping its own IČO", 1, "123", QString()},
        {"new with a free IČO", -1, "789", QString()},
        {"company without IČO", -1, "", fieldBox()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFAddEditObchodnePartnery d;
        if (c.id == -1)
            d.setID(-1);
        else
            openStored(d, c.id);
        d.Edit_Nazov->setText(QStringLiteral("Partner"));
        d.Edit_Ico->setText(QLatin1String(c.ico));
        const int before = db.value(QStringLiteral("SELECT count(*) FROM tbObchPart")).toInt();
        const bool closed = save(d);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(db.takeShown(), QStringList());
            const int id = c.id == -1 ? before + 1 : c.id;
            EXPECT_EQ(column(id, "Ico"), QString(QLatin1String(c.ico)).rightJustified(8, QLatin1Char('0')));
        } else {
            EXPECT_FALSE(closed);
            EXPECT_EQ(db.takeShown(), QStringList{c.message});
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbObchPart")).toInt(), before);
            EXPECT_EQ(d.Edit_Ico->state(), ui::FieldEdit::State::Failed);
        }
    }
}

// "Nie" empties and disables the company numbers, "Áno" brings back those
// the dialog was opened with; a non-company is saved without them.
TEST_F(AddEditObchodnePartneryTest, ANonCompanyIsSavedWithoutCompanyNumbers)
{
    seedFull(1, QStringLiteral("Firma, a.s."), QStringLiteral("00000123"));
    TFAddEditObchodnePartnery d;
    openStored(d, 1);
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    d.CheckBox_IsPlatDph->click();
    EXPECT_EQ(d.CheckBox_IsPlatDph->text(), QStringLiteral("Nie"));
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{d.Edit_Ico, d.Edit_Dic, d.Edit_DicDph}) {
        EXPECT_TRUE(e->text().isEmpty());
        EXPECT_FALSE(e->isEnabled());
    }
    d.Timer_ChangedRecordTimer();
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());

    d.CheckBox_IsPlatDph->click();
    EXPECT_EQ(d.CheckBox_IsPlatDph->text(), QStringLiteral("Áno"));
    EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("00000123"));
    EXPECT_EQ(d.Edit_Dic->text(), QStringLiteral("2020123456"));
    EXPECT_EQ(d.Edit_DicDph->text(), QStringLiteral("SK2020123456"));
    EXPECT_TRUE(d.Edit_Ico->isEnabled());

    d.CheckBox_IsPlatDph->click();
    EXPECT_TRUE(save(d));
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(column(1, "Ico"), QStringLiteral("<null>"));
    EXPECT_EQ(column(1, "Dic"), QStringLiteral("<null>"));
    EXPECT_EQ(column(1, "DicDph"), QStringLiteral("<null>"));
    EXPECT_EQ(column(1, "IsPlatDph"), QStringLiteral("0"));

    // Opened again it shows "Nie" with the numbers disabled.
    TFAddEditObchodnePartnery again;
    openStored(again, 1);
    EXPECT_FALSE(again.CheckBox_IsPlatDph->isChecked());
    EXPECT_EQ(again.CheckBox_IsPlatDph->text(), QStringLiteral("Nie"));
    EXPECT_FALSE(again.Edit_Ico->isEnabled());
}

// The bank code left last, after the account: the sample IBAN is built.
TEST_F(AddEditObchodnePartneryTest, AccountAndBankCodeBuildTheIban)
{
    TFAddEditObchodnePartnery d;
    d.setID(-1);
    showActive(d);
    typeAndLeave(d.Edit_Account, QStringLiteral("198742637541"), d.Edit_Code);
    EXPECT_EQ(d.Edit_Account->text(), kSampleAccount);
    EXPECT_TRUE(d.Edit_Iban->text().isEmpty());
    typeAndLeave(d.Edit_Code, QStringLiteral("1200"), d.Edit_Nazov);
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(d.Edit_Iban->text(), QStringLiteral("SK3112000000198742637541"));
    EXPECT_TRUE(d.Edit_Bic->text().isEmpty()); // 1200 is not in the bank table
    EXPECT_EQ(d.Edit_Code->state(), ui::FieldEdit::State::Normal);
}

// Leaving the bank code looks up its BIC, its leading zeros not counting.
TEST_F(AddEditObchodnePartneryTest, LeavingTheBankCodeFillsTheBic)
{
    struct Case {
        const char* code;
        const char* bic; // expected
    };
    const Case cases[] = {{"1100", "TATRSKBX"}, {"900", "GIBASKBX"}, {"0900", "GIBASKBX"}, {"1200", "OLDBIC11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TFAddEditObchodnePartnery d;
        d.setID(-1);
        showActive(d);
        d.Edit_Bic->setText(QStringLiteral("OLDBIC11"));
        typeAndLeave(d.Edit_Code, QLatin1String(c.code), d.Edit_Account);
        EXPECT_EQ(d.Edit_Bic->text(), QLatin1String(c.bic));
        EXPECT_EQ(db.takeShown(), QStringList());
    }
}

// The account is checked as a Slovak one, and as half of a pair whose other
// half may still be coming.
TEST_F(AddEditObchodnePartneryTest, LeavingTheAccountChecksIt)
{
    struct Case {
        const char* name;
        const char* account;
        const char* toward;
        QString shown;         // empty: nothing
        const char* focusedAt; // where the focus ends
        const char* accountAfter;
    };
    const Case cases[] = {
        {"bad prefix", "10000000000", "Edit_Nazov", info(QStringLiteral("Chyba!! Prvá časť čísla účtu (predčíslie)")),
         "Edit_Nazov", "10000000000"},
        {"bad basic number", "1", "Edit_Nazov", info(QStringLiteral("Chyba!! Druhá základná časť čísla účtu")),
         "Edit_Nazov", "1"},
        {"no bank code yet, toward the code", "198742637541", "Edit_Code", QString(), "Edit_Code",
         "0000198742637541"},
        {"no bank code, toward the name", "198742637541", "Edit_Nazov", fieldBox(QStringLiteral("Kód banky: ")),
         "Edit_Code", "0000198742637541"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFAddEditObchodnePartnery d;
        d.setID(-1);
        showActive(d);
        typeAndLeave(d.Edit_Account, QLatin1String(c.account), d.findChild<QWidget*>(QLatin1String(c.toward)));
        EXPECT_EQ(db.takeShown(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focusedAt));
        EXPECT_EQ(d.Edit_Account->text(), QLatin1String(c.accountAfter));
        EXPECT_EQ(d.Edit_Account->state(),
                  c.shown.isEmpty() ? ui::FieldEdit::State::Normal : ui::FieldEdit::State::Failed);
    }
}

// The country's national length rules the pair; CS has 14 characters here,
// and no IBAN is built with it.
TEST_F(AddEditObchodnePartneryTest, ThePairMustFitTheCountrysLength)
{
    struct Case {
        const char* country;
        const char* code;
        const char* account;
        const char* line;
        QString shown;
        const char* iban;
    };
    const Case cases[] = {
        {"CZ", "0800", "192000145399", "IBAN štátu 'CZ' musí obsahovať 24 znakov!", QString(), "CZ6508000000192000145399"},
        {"CS", "0800", "1920001453", "IBAN štátu 'CS' musí obsahovať 18 znakov!",
         info(QStringLiteral("Kód krajiny 'CS' sa už nepoužíva: IBAN nemožno vytvoriť!")), ""},
        // Kept whole from a longer country, the account does not fit Slovakia.
        {"SK", "1200", "00001987426375410", "IBAN štátu 'SK' musí obsahovať 24 znakov!",
         info(QStringLiteral("Štát 'SK musí obsahovať 20 znakov!")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        TFAddEditObchodnePartnery d;
        d.setID(-1);
        showActive(d);
        selectCountry(d, c.country);
        EXPECT_EQ(d.Label_IbanInfo->text(), QString::fromUtf8(c.line));
        EXPECT_FALSE(d.Label_IbanInfo->isVisible());
        const QRect ibanPred = d.Edit_Iban->geometry();
        d.Edit_Account->setText(QLatin1String(c.account));
        // Shown with the first digit, and nothing below it moves.
        EXPECT_TRUE(d.Label_IbanInfo->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Edit_Iban->geometry(), ibanPred);
        typeAndLeave(d.Edit_Code, QLatin1String(c.code), d.Edit_Nazov);
        EXPECT_EQ(db.takeShown(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(d.Edit_Iban->text(), QLatin1String(c.iban));
        // The line goes once the IBAN built is valid; it stays while there is none.
        EXPECT_EQ(d.Label_IbanInfo->isVisible(), *c.iban == '\0');
    }
}

// A valid IBAN left selects its country and fills the pair, without the BIC.
TEST_F(AddEditObchodnePartneryTest, LeavingAValidIbanSplitsIt)
{
    TFAddEditObchodnePartnery d;
    d.setID(-1);
    showActive(d);
    selectCountry(d, "CZ");
    typeAndLeave(d.Edit_Iban, QStringLiteral("SK09 1100 0000 1987 4263 7541"), d.Edit_Zastupca);
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(d.ComboBox_CountryCodes->currentText(), QStringLiteral("SK"));
    EXPECT_EQ(d.Label_IbanInfo->text(), QStringLiteral("IBAN štátu 'SK' musí obsahovať 24 znakov!"));
    // A valid IBAN needs no red line.
    EXPECT_FALSE(d.Label_IbanInfo->isVisible());
    EXPECT_EQ(d.Edit_Code->text(), QStringLiteral("1100"));
    EXPECT_EQ(d.Edit_Account->text(), kSampleAccount);
    EXPECT_TRUE(d.Edit_Bic->text().isEmpty());

    // A wrong check value is refused and keeps the focus.
    typeAndLeave(d.Edit_Iban, QStringLiteral("SK32 1200 0000 1987 4263 7541"), d.Edit_Zastupca);
    EXPECT_EQ(db.takeShown(),
              QStringList{box(QStringLiteral("IBAN: ") + ui::formTexts().errorText(13), "013")});
    EXPECT_TRUE(d.Edit_Iban->hasFocus());
    EXPECT_TRUE(d.Label_IbanInfo->isVisible());
}

// With SK selected a foreign IBAN's account part must pass the Slovak
// check; chosen first, its country accepts it, and the partner is saved with
// the parts it split into (a British bank code holds letters).
TEST_F(AddEditObchodnePartneryTest, AForeignIbanNeedsItsCountry)
{
    TFAddEditObchodnePartnery d;
    d.setID(-1);
    showActive(d);
    d.Edit_Nazov->setText(QStringLiteral("London Ltd"));
    d.CheckBox_IsPlatDph->setChecked(false);
    typeAndLeave(d.Edit_Iban, QStringLiteral("GB29 NWBK 6016 1331 9268 19"), d.Edit_Zastupca);
    EXPECT_EQ(db.takeShown(), QStringList{info(QStringLiteral("Chyba!! Prvá časť čísla účtu (predčíslie)"))});
    EXPECT_EQ(d.Edit_Iban->state(), ui::FieldEdit::State::Failed);
    EXPECT_EQ(d.ComboBox_CountryCodes->currentText(), QStringLiteral("SK"));
    EXPECT_TRUE(d.Edit_Code->text().isEmpty());

    selectCountry(d, "GB");
    typeAndLeave(d.Edit_Iban, d.Edit_Iban->text(), d.Edit_Zastupca);
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(d.Edit_Code->text(), QStringLiteral("NWBK"));
    EXPECT_EQ(d.Edit_Account->text(), QStringLiteral("60161331926819"));
    // The letters came with the IBAN; none can be typed.
    d.Edit_Code->end(false);
    d.Edit_Code->insert(QStringLiteral("X"));
    EXPECT_EQ(d.Edit_Code->text(), QStringLiteral("NWBK"));

    EXPECT_TRUE(save(d));
    EXPECT_EQ(db.takeShown(), QStringList());
    EXPECT_EQ(column(1, "Iban"), QStringLiteral("GB29NWBK60161331926819"));
    EXPECT_EQ(column(1, "Code"), QStringLiteral("NWBK"));
}

// Saving: the name is required, a BIC has 8 or 11 characters, the IBAN is
// written without blanks and "-".
TEST_F(AddEditObchodnePartneryTest, SavingChecksNameBicAndIban)
{
    struct Case {
        const char* name;
        const char* nazov;
        const char* bic;
        const char* iban;
        QString message;         // empty: saved
        const char* storedIban;
    };
    const Case cases[] = {
        {"empty name", "", "", "", fieldBox(), ""},
        {"short BIC", "Banka", "TATR", "", fieldBox(QStringLiteral("BIC: ")), ""},
        {"8-character BIC", "Banka", "TATRSKBX", "", QString(), "<null>"},
        {"11-character BIC", "Banka", "TATRSKBXXXX", "", QString(), "<null>"},
        {"bad IBAN", "Banka", "", "SK32 1200 0000 1987 4263 7541",
         box(QStringLiteral("IBAN: ") + ui::formTexts().errorText(13), "013"), ""},
        {"IBAN with blanks and dashes", "Banka", "", "SK31-1200 0000 1987-4263 7541", QString(),
         "SK3112000000198742637541"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM tbObchPart"));
        TFAddEditObchodnePartnery d;
        d.setID(-1);
        d.CheckBox_IsPlatDph->setChecked(false);
        d.Edit_Nazov->setText(QString::fromUtf8(c.nazov));
        d.Edit_Bic->setText(QLatin1String(c.bic));
        d.Edit_Iban->setText(QLatin1String(c.iban));
        const bool closed = save(d);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(db.takeShown(), QStringList());
            EXPECT_EQ(column(1, "Bic"), *c.bic ? QString::fromLatin1(c.bic) : QStringLiteral("<null>"));
            EXPECT_EQ(column(1, "Iban"), QLatin1String(c.storedIban));
        } else {
            EXPECT_FALSE(closed);
            EXPECT_EQ(db.takeShown(), QStringList{c.message});
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tbObchPart")).toInt(), 0);
        }
    }
}

// Saved without a change, a partner keeps every column; a new one gets the
// next ID, and an apostrophe is saved as typed.
TEST_F(AddEditObchodnePartneryTest, SavingKeepsEveryColumnAndNumbersNewPartners)
{
    seedFull(3, QStringLiteral("O'Neil, s.r.o."), QStringLiteral("12345678"));
    seedFull(7, QStringLiteral("Iná, a.s."), QStringLiteral("87654321"));
    const QStringList before = stored(3);
    {
        TFAddEditObchodnePartnery d;
        openStored(d, 3);
        EXPECT_EQ(d.ComboBox_CountryCodes->currentText(), QStringLiteral("SK"));
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
        EXPECT_TRUE(save(d));
        EXPECT_EQ(db.takeShown(), QStringList());
        EXPECT_EQ(stored(3), before);
    }
    {
        // Read by its ID, the same partner shows the same values.
        TFAddEditObchodnePartnery d;
        d.setID(3);
        EXPECT_EQ(d.Edit_TelCislo->text(), QStringLiteral("02/123 456"));
        EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("O'Neil, s.r.o."));
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    }
    TFAddEditObchodnePartnery d;
    d.setID(-1);
    testsupport::answerDialog({{"Edit_Nazov", "O'Neil & O'Brien"}, {"Edit_Ico", "55"}, {"Edit_Ulica", "Nám. SNP"}},
                              "BitBtn_Ulozit");
    EXPECT_EQ(d.execModal(), QDialog::Accepted);
    EXPECT_EQ(db.takeShown().filter(QStringLiteral("ErrorBox")), QStringList());
    EXPECT_EQ(column(8, "Nazov"), QStringLiteral("O'Neil & O'Brien"));
    EXPECT_EQ(column(8, "Ico"), QStringLiteral("00000055"));
    EXPECT_EQ(column(8, "Ulica"), QStringLiteral("Nám. SNP"));
    EXPECT_EQ(column(8, "IsPlatDph"), QStringLiteral("1"));
}

// Tab, Enter and the arrows pass over the company box, the country and the
// bank fields.
TEST_F(AddEditObchodnePartneryTest, KeysSkipTheBankFields)
{
    struct Case {
        const char* from;
        int key;
        const char* to;
    };
    const Case cases[] = {
        {"Edit_DicDph", Qt::Key_Tab, "Edit_Zastupca"},
        {"Edit_DicDph", Qt::Key_Return, "Edit_Zastupca"},
        {"Edit_DicDph", Qt::Key_Down, "Edit_Zastupca"},
        {"Edit_Zastupca", Qt::Key_Up, "Edit_DicDph"},
        {"Edit_Obec", Qt::Key_Return, "Edit_SupisneCislo"},
    };
    TFAddEditObchodnePartnery d;
    d.setID(-1);
    showActive(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        d.findChild<QWidget*>(QLatin1String(c.from))->setFocus(Qt::MouseFocusReason);
        testsupport::pressKey(QApplication::focusWidget(), c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.to));
    }
}

} // namespace
