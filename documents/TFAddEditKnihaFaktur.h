#pragma once
#include "CislovanieDokladovU.h"
#include "DbStatement.h"
#include "EditorDialog.h"
#include "HlavickaFaktury.h"
#include "RozpisDPHDokladu.h"

#include <QString>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace uctkniha {
struct Chyba;
}

// "Kniha faktúr-Editácia": a received invoice (book 50) or received credit
// note (book 52) with its VAT breakdown. The invoice book creates it, calls
// one of setID, setEdit and setduplovat, runs execModal and frees it.
class TFAddEditKnihaFaktur : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditKnihaFaktur(QWidget* parent = nullptr);
    ~TFAddEditKnihaFaktur() override;

    // A new document of book DennikCislo (the book passes id -1).
    void setID(int id, int DennikCislo);
    // Document id for editing, with the texts of its row in the book's grid.
    void setEdit(int id, const QString& EditCisloText, const QString& EditDatumZaknihavanieText,
                 const QString& EditDatumVystavText, const QString& EditDatumZauctText, const QString& EditVarSymbText,
                 const QString& EditKonsSymbText, const QString& EditDatumPriatText,
                 const QString& EditDatumSplatText, const QString& EditSpecSymbText,
                 const QString& EditCisloDokladText, const QString& EditPopisText, const QString& EditNazovText,
                 const QString& EditIcoText, const QString& EditDicText, const QString& EditDicDphText,
                 const QString& EditAccountText, const QString& EditCodeText, const QString& EditBicText,
                 const QString& EditIbanText, const QString& EditZastupcaText, const QString& EditUlicaText,
                 const QString& EditOrientacneCisloText, const QString& EditSupisneCisloText,
                 const QString& EditPscText, const QString& EditSumBezDphText, const QString& EditSumSDphText,
                 const QString& EditSumaDphText, const QString& EditObecText, const QString& parOldYear,
                 const QString& Zahranicne, const QString& Nezdanitelna, int ObchPartnFK, int DennikCislo);
    // A new document filled from row id (same arguments as setEdit).
    void setduplovat(int id, const QString& EditCisloText, const QString& EditDatumZaknihavanieText,
                     const QString& EditDatumVystavText, const QString& EditDatumZauctText,
                     const QString& EditVarSymbText, const QString& EditKonsSymbText,
                     const QString& EditDatumPriatText, const QString& EditDatumSplatText,
                     const QString& EditSpecSymbText, const QString& EditCisloDokladText,
                     const QString& EditPopisText, const QString& EditNazovText, const QString& EditIcoText,
                     const QString& EditDicText, const QString& EditDicDphText, const QString& EditAccountText,
                     const QString& EditCodeText, const QString& EditBicText, const QString& EditIbanText,
                     const QString& EditZastupcaText, const QString& EditUlicaText,
                     const QString& EditOrientacneCisloText, const QString& EditSupisneCisloText,
                     const QString& EditPscText, const QString& EditSumBezDphText, const QString& EditSumSDphText,
                     const QString& EditSumaDphText, const QString& EditObecText, const QString& parOldYear,
                     const QString& Zahranicne, const QString& Nezdanitelna, int ObchPartnFK, int DennikCislo);
    // The document, in tab order. Edit_Cislo takes input only in the
    // organisation 61720548; the dates complete a day or a day and month
    // inside the open period and read "," as ".".
    ui::FieldEdit* Edit_Cislo = nullptr;              // "Číslo:", 10 digits
    ui::FieldEdit* Edit_DatumZaknihavania = nullptr;  // "Zaknihovaný dňa:"
    ui::FieldEdit* Edit_DatumVystav = nullptr;        // "Dátum vystavenia:"
    ui::FieldEdit* Edit_DatumSplat = nullptr;         // "Dátum splatnosti:"
    ui::FieldEdit* Edit_DatumZauct = nullptr;         // "Dátum zaúčtovania:", shown only
    ui::FieldEdit* Edit_DatumPriat = nullptr;         // "Dátum prijatia:", hidden: the date of vystavenia
    ui::FieldEdit* Edit_VarSymb = nullptr;            // "Variabilný symbol", 10 digits
    QLabel* Label_DupVarSym = nullptr;                // "Variabilny symbol už existuje!"
    ui::FieldEdit* Edit_KonsSymb = nullptr;           // "Konštantný symbol", 4 digits
    QPushButton* BitBtn_KonsSymb = nullptr;           // "...": the constant-symbol picker
    ui::FieldEdit* Edit_SpecSymb = nullptr;           // "Špecifický symbol:", hidden, 10 digits
    ui::FieldEdit* Edit_CisloDoklad = nullptr;        // "Číslo dokladu:", 50
    ui::FieldEdit* Edit_Popis = nullptr;              // "Popis:", 30
    ui::FieldEdit* Edit_SumBezDph = nullptr;          // "Suma bez Dph:"
    QPushButton* BitBtn_Dph = nullptr;                // the VAT breakdown
    QLabel* Label_Dph = nullptr;                      // "DPH:"
    ui::FieldEdit* Edit_Dph = nullptr;                // the breakdown's VAT, shown only
    ui::FieldEdit* Edit_SpoluVEuro = nullptr;         // "Spolu za doklad v EUR:", shown only
    QCheckBox* CheckBox_Zahran = nullptr;             // "Faktúra zo zahraničia"
    // The partner: the IČO is typed or picked, the rest is shown only.
    ui::FieldEdit* Edit_Ico = nullptr;                // "IČO:", 15
    QPushButton* BitBtn1 = nullptr;                   // the partner picker
    ui::FieldEdit* Edit_Nazov = nullptr;
    ui::FieldEdit* Edit_Dic = nullptr;
    ui::FieldEdit* Edit_DicDph = nullptr;
    ui::FieldEdit* Edit_Account = nullptr;
    ui::FieldEdit* Edit_Code = nullptr;
    ui::FieldEdit* Edit_Iban = nullptr;
    ui::FieldEdit* Edit_Bic = nullptr;
    ui::FieldEdit* Edit_Zastupca = nullptr;
    ui::FieldEdit* Edit_Ulica = nullptr;
    ui::FieldEdit* Edit_OrientacneCislo = nullptr;
    ui::FieldEdit* Edit_SupisneCislo = nullptr;
    ui::FieldEdit* Edit_Psc = nullptr;
    ui::FieldEdit* Edit_Obec = nullptr;
    QGroupBox* GroupBox_Doklad = nullptr;
    QGroupBox* GroupBox_ObchPartner = nullptr;
    // The kind of document, hidden: "Faktúra"/"Dobropis", "Prijatá"/"Vystavená".
    QComboBox* ComboBox_FakturaDobropis = nullptr;
    QComboBox* ComboBox_PrijatVystav = nullptr;

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What setEdit and setduplovat share.
    struct Texty {
        QString Cislo, DatumZaknihavanie, DatumVystav, DatumZauct, VarSymb, KonsSymb, DatumPriat, DatumSplat,
            SpecSymb, CisloDoklad, Popis, Nazov, Ico, Dic, DicDph, Account, Code, Bic, Iban, Zastupca, Ulica,
            OrientacneCislo, SupisneCislo, Psc, SumBezDph, SumSDph, SumaDph, Obec;
    };
    void setKniha(int DennikCislo, bool sCaption);
    void naplnitPolia(const Texty& t);
    void setReadOnly();
    void setViditelnostDPH(bool zobrazit);

    // ---- opening ------------------------------------------------------------------------
    void setIdknihFaktur();
    void setCisloFaktura();
    QString tableID() const;
    // The book's series; the number another user took meanwhile and the next free one.
    cislovanie::Rad rad() const;
    std::optional<QString> medzitym(const QString& cislo);
    void navrhnut(const QString& cislo);

    // ---- field checks (next: the control taking the focus; null at a save) -------------
    bool controllByName(const QString& name, QWidget* next);
    bool controllCislo(QWidget* next);
    bool controllDatumZaknihovania(QWidget* next);
    bool controllDatumVystav(QWidget* next);
    bool controllDatumSplat(QWidget* next);
    bool controllSumBezDph(QWidget* next);
    bool controllVarSymb(QWidget* next);
    bool controllSpecSymb(QWidget* next);
    bool controllKonsSymb(QWidget* next);
    bool controllCisloDoklad(QWidget* next);
    bool controllIco(QWidget* next);
    bool controllObchPartnFK();
    bool controllDphVyplnena();
    void controllDuplicitaVarSymb(int vociID);

    // ---- totals and VAT types -------------------------------------------------------------
    void controllDPH(int mode);
    void setSpoluVEuro();
    bool controllZakladDaneSumBezDPH();
    bool controllDanTyp();

    // ---- partner ----------------------------------------------------------------------------
    hlavicka::Partner partner();
    void selectObchPart();
    bool selectObchPartByIco();
    // The partner's fields from its row (gettbObchPartBy...); false without one.
    bool naplnitObchPart(const db::Statement& statement);
    bool partnerJePlatca() const;

    // ---- breakdown --------------------------------------------------------------------------
    void BitBtn_DphClick();
    // Whether the document counts as changed beyond its fields.
    void zmenaRozpisu();

    // ---- the save and what follows it -------------------------------------------------------
    // Appends the rewrite of the symbol in the journal; true when there is one.
    bool UpdateVarSymbolInTbUctovDennik(db::Script& script, const QString& ID);
    void uctovaniePrijataFaktura();
    bool IsVsetkoZauctovany() const;
    void tlacitLikvidacnyList();

    // The error box; the focus back into edit when given.
    bool chyba(const QString& sprava, const QString& kod, QWidget* edit);
    bool chyba(const uctkniha::Chyba& ch, QWidget* edit);

    int idknihFaktur = -1;     // the ID shown: the expected one for a new document
    int id = -1;               // the loaded row; -1 for a new or duplicated document
    int globalDennikCislo = 50;
    bool stateInsert = true;   // hand the document to the journal after saving
    int ObchPartnFK = 0;
    bool ulozilRozpisDPH = false;
    bool ZoznamRozpisDPHChanged = false;
    // The breakdown's flags and sums as controllDPH last took them (a VAT
    // payer's only; none otherwise).
    RozpisDPHDokladu::Sumy gloSumy;
    bool readOnly = false;
    bool zauctovanyPriOtvoreni = false; // the loaded posting date was set
    bool ponuknuty = false;             // a new document: only the editor's proposals
    QString EditVarSymbText;            // the loaded symbol: its change goes to the journal
    QString navrhnuteCislo;             // the number the editor proposed (none typed or loaded)
    QString partnerIco;                 // the IČO shown when the partner was chosen
    bool zahranicne = false;            // as saved
    std::unique_ptr<RozpisDPHDokladu> rozpis;
};
