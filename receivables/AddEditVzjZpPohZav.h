#pragma once
#include "EditorDialog.h"
#include "VzajomZapocPravidla.h"

#include <QString>

#include <optional>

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

    // The offset's partner: only his invoices are taken (0: not known yet,
    // the offset's save checks the lines against its partner).
    void setObchPartn(int obchPartn) { obchPartnFK = obchPartn; }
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
    // The invoice picked in the book (0: none, or one the offset may not take,
    // which is told).
    int vybratFakturu(int odId);
    // The invoice picked in the book as it is (0: none).
    int vybratZKnihy(int odId);
    // Why the offset may not take the invoice; none when it may.
    std::optional<vzajomzapocet::Odmietnutie> odmietnutie(int faktId);
    void ukazatOdmietnutie(const vzajomzapocet::Odmietnutie& o);
    WorkTable* tabulka() const;
    // The offset of the line (0: a new one), left out of the other offsets.
    int zapocet() const;

    QString globalId;
    QString globVzajomZapocIdPar;
    QString globDennikCislo;
    int knihFaktID = -1;
    bool stateInsert = false;
    QString poslednaZmenaEditCisloText;
    int obchPartnFK = 0;
    // The invoice and amount the line was opened with: what stays as it was
    // is not checked against what is open now.
    int nacitanaFaktura_ = -1;
    QString nacitanaSuma_;
    // Why the last number looked up found no invoice to take.
    std::optional<vzajomzapocet::Odmietnutie> odmietnutieCisla_;
};
