#pragma once
#include "EditorDialog.h"

#include <QString>

class QPushButton;
class WorkTable;

// "Pohľadávky - Editácia" / "Záväzky - Editácia": one document of a mutual
// offset, an issued (book 51) or a received invoice (book 50) and the amount
// set off against it. The row goes into the offset editor's line table of
// that book (CGlobalVar::getAdsTableRozpisPoh / …Zav) and nowhere else; the
// offset's save stores it. A new line is appended only when it is saved.
class TFAddEditVzjZpPohZav : public ui::EditorDialog {
    Q_OBJECT
public:
    // Resets the module's saved flag.
    explicit TFAddEditVzjZpPohZav(QWidget* parent = nullptr);
    ~TFAddEditVzjZpPohZav() override;

    // A new line with the ID idPar in the offset vzajomZapocIdPar, book "50" or "51".
    void add(const QString& idPar, const QString& vzajomZapocIdPar, const QString& parDennikCislo);
    // The line idPar of the line table, its invoice parKnihFaktID.
    void edit(const QString& idPar, const QString& vzajomZapocIdPar, const QString& parDennikCislo,
              const QString& parKnihFaktID);
    // The last window of this kind wrote its line; valid after it is freed.
    static bool getUlozil();

    ui::FieldEdit* DBEdit_Cislo = nullptr;       // "Číslo:"
    QPushButton* BitBtn_FaktVybr = nullptr;      // the invoice picker
    ui::FieldEdit* DBEdit_DatumVystav = nullptr; // "Dátum vystavenia:"
    ui::FieldEdit* DBEdit_VarSymb = nullptr;     // "Variabilný symbol:"
    ui::FieldEdit* DBEdit_SumSDph = nullptr;     // "Spolu za doklad v EUR:"
    ui::FieldEdit* DBEdit_Zapoc = nullptr;       // "Započítané v EUR:"

    // The picker button's command: the book's invoices from the typed number on.
    void selectFakturByCislo();

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void otvorit(const QString& idPar, const QString& vzajomZapocIdPar, const QString& parDennikCislo);
    bool controllCislo();
    bool controllZapoc();
    bool IsFakturaExsistWithCislo(const QString& cislo);
    // The invoice's number, date, variable symbol and total into the fields.
    bool prevziatFakturu(int faktId);
    int vybratFakturu(int odId);
    WorkTable* tabulka() const;

    QString globalId;
    QString globVzajomZapocIdPar;
    QString globDennikCislo;
    int knihFaktID = -1;
    bool stateInsert = false;
    QString poslednaZmenaEditCisloText;
};
