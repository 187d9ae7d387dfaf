#pragma once
#include "EditorDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;

// The editor of one business partner ("Obchodný partner-Editácia"): adds a
// row to tbObchPart or changes one. Only the partner list opens it, modally.
class TFAddEditObchodnePartnery : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditObchodnePartnery(QWidget* parent = nullptr);
    ~TFAddEditObchodnePartnery() override;

    // A new partner (the list passes -1): every field empty, "Firma:" ticked,
    // country SK.
    void setID(int id);
    // An existing partner with the values of its list row.
    void edit(int id, const QString& EditNazovText, const QString& EditIcoText, const QString& EditDicText,
              const QString& EditDicDphText, const QString& EditAccountText, const QString& EditCodeText,
              const QString& EditBicText, const QString& EditIbanText, const QString& EditZastupcaText,
              const QString& EditUlicaText, const QString& EditOrientacneCisloText,
              const QString& EditSupisneCisloText, const QString& EditPscText, const QString& EditObecText,
              const QString& EditTelCisloText, const QString& EditMobCisloText, const QString& EditEmailText,
              bool parIsPlatDph);

    // In tab order. The company box, the country list and the bank fields
    // take the focus only from the mouse.
    ui::FieldEdit* Edit_Nazov = nullptr;           // "Názov:"
    ui::FieldEdit* Edit_Ico = nullptr;             // "IČO:", digits, padded to 8
    ui::FieldEdit* Edit_Dic = nullptr;             // "DIČ:", digits, padded to 10
    ui::FieldEdit* Edit_DicDph = nullptr;          // "Dič-Dph:", at most 17
    QCheckBox* CheckBox_IsPlatDph = nullptr;       // "Firma:" "Áno" / "Nie"
    QComboBox* ComboBox_CountryCodes = nullptr;    // "Kód krajiny:", the 40 IBAN countries
    ui::FieldEdit* Edit_Account = nullptr;         // "Číslo účtu:", digits
    ui::FieldEdit* Edit_Code = nullptr;            // "Kód banky:", 4 digits
    ui::FieldEdit* Edit_Bic = nullptr;             // "BIC:", 8 or 11 letters and digits
    QLabel* Label_IbanInfo = nullptr;              // the red line with the country's rule
    ui::FieldEdit* Edit_Iban = nullptr;            // "IBAN:", at most 50
    ui::FieldEdit* Edit_Zastupca = nullptr;        // "Zástupca:"
    ui::FieldEdit* Edit_Ulica = nullptr;           // "Ulica:"
    ui::FieldEdit* Edit_Obec = nullptr;            // "Sídlo:"
    ui::FieldEdit* Edit_SupisneCislo = nullptr;    // "Súpis. číslo:", digits
    ui::FieldEdit* Edit_OrientacneCislo = nullptr; // "Orient. čislo:"
    ui::FieldEdit* Edit_Psc = nullptr;             // "PSČ:", digits, padded to 5
    ui::FieldEdit* Edit_TelCislo = nullptr;        // "Tel. číslo:"
    ui::FieldEdit* Edit_MobCislo = nullptr;        // "Mob. číslo:"
    ui::FieldEdit* Edit_Email = nullptr;           // "e-mail: "

protected:
    bool ulozitUdaje() override;

private:
    void CheckBox_IsPlatDphClick(bool checked);
    void selectCountry(const QString& code);
    void applyCountryRule();
    // The rule's line shows only once an account, a bank code or an IBAN is there.
    void showIbanInfo();
    QString countryCode() const;

    // Exit checks; next is the control taking the focus (null when saving).
    bool controllNazov(QWidget* next);
    bool controllIco(QWidget* next);
    bool controllDic(QWidget* next);
    bool controllAccount(QWidget* next);
    bool controllCode(QWidget* next);
    bool controllBic(QWidget* next);
    bool controllIban(QWidget* next);
    bool controllPsc(QWidget* next);

    bool controllIcoIsExsistInDB(const QString& ico) const;
    // The mod 11 weights of a Slovak account; false after its message.
    bool controllSlovakAccount(const QString& account);
    void bicLookup();
    // Account and bank code as a pair; builds the IBAN when leaving a field.
    bool controllBankData(QWidget* next, bool buildIban);

    int id = -1;
    // The company numbers the dialog was opened with: "Áno" brings them back.
    QString EditIcoText;
    QString EditDicText;
    QString EditDicDphText;
    // The national (BBAN) length of the selected country.
    int ibanLength = 20;
    ui::LimitValidator* accountValidator_ = nullptr;
};
