#pragma once
#include "CislovanieDokladovU.h"
#include "EditorDialog.h"
#include "FormOpeners.h"
#include "HlavickaFaktury.h"
#include "JednotkyFaktury.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui
namespace uctkniha {
struct Chyba;
}

// "Kniha faktúr-Editácia" of an issued document with line items: an issued
// invoice (book 51), an issued credit note (book 53) or an advance invoice
// (book 51 flagged Zalohova, numbered and posted by book 54). The invoice
// book opens it by name (TFKnihaFaktur::kVysleFaktury) through otvorit;
// the lines and their VAT rows are kept by JednotkyFaktury and reach the
// database only with the document's save, in one transaction.
class TFAddEditVysleFakturyRozpis : public ui::EditorDialog {
    Q_OBJECT
public:
    // Without a line editor the line editor form runs (tests script it).
    explicit TFAddEditVysleFakturyRozpis(QWidget* parent = nullptr, JednotkyFaktury::Editor editor = {});
    ~TFAddEditVysleFakturyRozpis() override;

    // The texts of a document's row as the invoice book hands them over,
    // in its order (see TFKnihaFaktur.h).
    struct Udaje {
        QString Cislo, DatumZaknihovania, DatumVystav, DatumDodania, DatVyhot, DatumZauct, VarSymb, KonsSymb,
            DatumPrian, DatumSplat, SpecSymb, Popis, CisloObjednavky, CisloDokladu, Nazov, Ico, Dic, DicDph,
            Account, Code, Bic, Iban, Zastupca, Ulica, OrientacneCislo, SupisneCislo, Psc, SumBezDph, SumSDph,
            SumaDph, Obec, DodaciListCislo, FormaUhrady, HoreText, DoleText, VystavilPriezviskoMeno,
            VystavilTelefon, OldYear;
    };

    // The opener registered under TFKnihaFaktur::kVysleFaktury: the first
    // argument names the entry, the rest are its arguments. The line editor
    // as in the constructor.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args, JednotkyFaktury::Editor editor = {});

    // A new document of book DennikCislo (51, 53; 51 with zalohova for an
    // advance invoice); the book passes -1.
    void setIDFaktura(int id, int DennikCislo, bool zalohova);
    // Document id with its row's texts.
    void setEditFaktura(int id, const Udaje& u, int ObchPartnFK, int DennikCislo, bool zalohova);
    // A new document copied from document id, lines and VAT rows included.
    void setDuplovat(int id, const Udaje& u, int ObchPartnFK, int DennikCislo, bool zalohova);
    // "Vystaviť VF": advance invoice id becomes a regular invoice of book
    // 51 under its own ID with the next number of book 51, issued, made out
    // and delivered today in the open month (the due date kept unless it
    // falls before).
    void pridelitKF(int id, const Udaje& u, int ObchPartnFK, int DennikCislo, bool zalohova);

    // The lines' total without VAT as last computed.
    QString getSadzbaBezDPH() const;
    bool getNewData() const { return newData; }
    bool getStateInsert() const { return stateInsert; }
    int getIdknihFaktur() const { return idknihFaktur; }

    // The document.
    ui::FieldEdit* Edit_Cislo = nullptr;             // "Číslo:", the series unless typed by 61720548
    ui::FieldEdit* Edit_DatumZaknihavania = nullptr; // hidden: the issue date
    ui::FieldEdit* Edit_DatumVystav = nullptr;       // "Dátum vystavenia:"
    ui::FieldEdit* Edit_DatumDodania = nullptr;      // "Dátum dodania:"
    ui::FieldEdit* Edit_DatVyhot = nullptr;          // "Dátum vyhotovenia:"
    ui::FieldEdit* Edit_DatumSplat = nullptr;        // "Dátum splatnosti:"
    ui::FieldEdit* Edit_DatumZauct = nullptr;        // shown only
    ui::FieldEdit* Edit_VarSymb = nullptr;           // "Variabilný Symbol"
    QLabel* Label_DupVarSym = nullptr;               // "Variabilny symbol už existuje!"
    ui::FieldEdit* Edit_KonsSymb = nullptr;
    QPushButton* BitBtn_KonsSymb = nullptr;          // "...": the constant-symbol picker
    ui::FieldEdit* Edit_SpecSymb = nullptr;
    ui::FieldEdit* Edit_CisloObjednavky = nullptr;   // "Číslo objednávky:"
    ui::FieldEdit* Edit_Popis = nullptr;
    QLabel* Label_CisloPovDokl = nullptr;
    ui::FieldEdit* Edit_CisloPovDokl = nullptr;      // "Číslo pôvod. dokladu:", book 53 only
    ui::FieldEdit* Edit_SumBezDph = nullptr;         // the header totals, shown only
    QLabel* Label_SumaDPH = nullptr;
    ui::FieldEdit* Edit_SumaDPH = nullptr;
    ui::FieldEdit* Edit_SpoluVEuro1 = nullptr;
    QPushButton* BitBtn_Dph = nullptr;               // never shown: the VAT rows follow the lines
    // The partner.
    ui::FieldEdit* Edit_Ico = nullptr;
    QPushButton* BitBtn1 = nullptr;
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
    // The issuer and the texts of the print.
    ui::FieldEdit* Edit_VystavilPriezviskoMeno = nullptr; // "Vystavil: "
    ui::FieldEdit* Edit_VystavilTelefon = nullptr;        // "Telefon: "
    ui::FieldEdit* Edit_FormaUhrady = nullptr;            // "Forma úhrady: "
    ui::FieldEdit* Edit_DodaciListCislo = nullptr;        // "Dodací list číslo: "
    QPlainTextEdit* Memo_HoreText = nullptr;              // "Hore text:"
    QPlainTextEdit* Memo_DoleText = nullptr;              // "Dole text:"
    // The lines and their totals.
    ui::ListGrid* DBGrid_JednotkyPreRozpis = nullptr;
    QPushButton* BitBtn_Pridat = nullptr;
    QPushButton* BitBtn_Edit = nullptr;
    QPushButton* BitBtn_Vymazat = nullptr;
    QPushButton* Button1 = nullptr; // the lines in a large grid
    QLabel* Label_SpoluBezDph = nullptr;
    ui::FieldEdit* Edit_SpoluBezDph = nullptr;
    QLabel* Label_DPH = nullptr;
    ui::FieldEdit* Edit_DPH = nullptr;
    ui::FieldEdit* Edit_SpoluVEuro2 = nullptr;
    QGroupBox* GroupBox_Doklad = nullptr;
    QGroupBox* GroupBox_ObchPartner = nullptr;
    QWidget* Panel_Dolny = nullptr;

    JednotkyFaktury& jednotky() { return *jednotky_; }

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A document being issued whose IČO is filled opens on the IČO.
    void showEvent(QShowEvent* event) override;

private:
    enum class Vstup { Novy, Edit, Duplikat, Pridelit };
    void setKniha(int DennikCislo, bool zalohova);
    void naplnitPolia(const Udaje& u);
    void setReadOnly();
    void setIdknihFaktur();
    // The document's series and the row it rewrites (0 for a new one).
    cislovanie::Rad rad() const;
    qint64 okrem() const;
    // The series' next free number as the number and the symbol.
    void cisloZoSerieDoPoli();
    // The number proposed; the symbol given with the number before follows it.
    void navrhnut(const QString& cislo);
    // The next free number when the one proposed was taken meanwhile.
    std::optional<QString> medzitym(const QString& cislo);
    // The number and the symbol are as the editor proposed them.
    bool varSymbZRadu() const;
    void controllDuplicitaVarSymb();
    // The symbol given with the number is still free, else the next number proposed.
    bool controllVarSymbMedzitym();
    // The lines and VAT rows of document doklad ("-1": none yet), with their originals.
    void otvoritJednotky(const QString& doklad);
    // The lines shown, a document of a past year read only, the change timer started.
    void dokoncitOtvorenie(bool minulyRok);
    QString kniha() const { return QString::number(globalDennikCislo); }
    // The default dates of a new document.
    void predvoleneDatumy();
    // "Vystaviť VF": the dates of the invoice issued from an advance invoice.
    void datumyVyuctovania();
    // What to do when that invoice's issue date datum is outside the open month.
    QString radaVystavenia(const QString& datum) const;
    // [VysleFakturyVystavil<IČO>], else the general section.
    void setVystavilZIni();
    void ulozitVystavilDoIni();

    // ---- lines ----------------------------------------------------------------------------------
    void obnovitJednotky();
    void prepocitat();
    void zmena();
    void pridat();
    void editovat();
    void vymazat();
    void zoznamJednotiek();
    bool prikaz(QPushButton* button, void (TFAddEditVysleFakturyRozpis::*command)(), const char* method);
    qint64 aktualnaJednotka() const;

    // ---- checks ---------------------------------------------------------------------------------
    bool controllByName(const QString& name, QWidget* next);
    bool controllCislo();
    bool controllDatumVystav();
    bool tvarDatumu(QLineEdit* edit, const QString& predpona);
    bool controllDatumSplat();
    bool controllSumBezDph();
    bool controllSpecSymb();
    bool controllKonsSymb();
    bool controllIco(QWidget* next);
    bool controllPovinne(QLineEdit* edit);
    bool controllDodaciList();
    bool controllHoreText();
    bool controllJednotky();
    bool controllDph();
    bool controllDanTyp();
    bool controllZakladDane();
    bool controllPrenesDanPov();
    bool controllCisloPovDokl();
    bool chyba(const QString& sprava, const QString& kod, QWidget* edit);
    bool chyba(const uctkniha::Chyba& ch, QWidget* edit);

    // ---- partner --------------------------------------------------------------------------------
    hlavicka::Partner partner();
    void selectObchPart();
    bool selectObchPartByIco();
    bool naplnitObchPart(const db::Statement& statement);
    bool partnerJePlatca() const;

    // ---- after the save -------------------------------------------------------------------------
    void uctovanieVystavenaFaktura();
    void tlacit();

    std::unique_ptr<JednotkyFaktury> jednotky_;
    ui::WorkTableModel* model_ = nullptr;
    Vstup vstup = Vstup::Novy;
    int globalDennikCislo = 51;
    bool globalZalohova = false;
    int idknihFaktur = -1;
    int fakturaID = -1;
    bool stateInsert = true;
    bool newData = false;
    bool readOnly = false;
    bool otvoreny = false; // shown once: the opening focus is set
    int ObchPartnFK = 0;
    QString partnerIco;
    QString sadzbaBezDPH;
    QString navrhnuteCislo; // the number the editor proposed (none typed or loaded)
    // The totals a loaded document stores ("0.00"): kept while its lines
    // and VAT rows are those it was opened with.
    struct UlozeneSucty {
        QString sumBezDph, sumaDph, sumSDph;
    };
    std::optional<UlozeneSucty> ulozeneSucty_;
    static UlozeneSucty ulozeneSucty(const Udaje& u);
    bool ulozeneSuctyPlatia(const JednotkyFaktury::Sucty& s) const;
};
