#pragma once
#include "ListForm.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class WorkTable;
namespace db {
class Condition;
struct Statement;
} // namespace db

// "Kniha faktúr": the documents of one invoice book, shown modally and
// maximised by the list of books, which creates it, calls
// setFakturDobropPrijVystav, runs execModal and frees it; the book, cash
// desk or journal chosen in its book box is left in
// CGlobalVar::getZoznamFaktPoklUctDen.
//
// The list is the book's rows copied into the work table
// "#TempViewDataKnihaFaktur" (one row per document); a full load builds it,
// and after an add or an edit only the new rows or the one row are merged
// into it again.
class TFKnihaFaktur : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFKnihaFaktur(QWidget* parent = nullptr);
    ~TFKnihaFaktur() override;

    // Book 50 to 53; zalohova with 51: the advance invoices.
    void setFakturDobropPrijVystav(int DennikCislo, bool zalohova);

    // ---- forms of other modules, opened by name -------------------------------
    // Each command below waits, disabled, until its form is registered in
    // ui::FormOpeners; the arguments it hands over are the texts of the
    // form's own set-up call, in order.
    //
    // kVysleFaktury, the issued-invoice editor (books 51, 53 and the advance
    // invoices; P, E, D, Enter, double click, "Vystaviť VF" and K): the
    // first text names the call, then its arguments:
    //   {"setIDFaktura", "-1", book, advance "True"/"False"}
    //   {"setEditFaktura" | "setDuplovat" | "pridelitKF", ID, Cislo,
    //    DatumZaknihovania, DatumVystav, DatumDodania, DatVyhot, DatumZauct,
    //    VarSymb, KonsSymb, DatumPrian, DatumSplat, SpecSymb, Popis,
    //    CisloObjednavky, CisloDokladu, Nazov, Ico, Dic, DicDph, Account, Code,
    //    Bic, Iban, Zastupca, Ulica, OrientacneCislo, SupisneCislo, Psc,
    //    SumBezDph, SumSDph, SumaDph, Obec, DodaciListCislo, FormaUhrady,
    //    HoreText, DoleText, VystavilPriezviskoMeno, VystavilTelefon, OldYear,
    //    ObchPartn_FK, DennikCislo, advance "True"/"False" ("False" for
    //    pridelitKF)}
    // kFakturaVlastnost (V, "Vlastnosť"): {book, ID}
    // kBuducorocneFaktury (B): {}
    // kUpomienky (U): {ID, partner's Ico}
    // kNeuhradPrijateFakt ("Neuhra.faktur.", book 50): {}
    // kHromadnaTlacRozsah ("Faktúra-hromadná"): {book, 54 for the advance
    //   invoices; "True"/"False" for "Aj staré faktúry"}
    // kHromadnaTlac ("Faktúra" with more than one row marked): {report key,
    //   caption, the parameter texts (the second is the book)...,
    //   "FKnihaFaktur"}; the rows are the marked-row list of CGlobalVar.
    // kTlacoveZostavy, the print dialog: {report key, caption, "", ID, book}.
    static inline const QString kVysleFaktury = QStringLiteral("TFAddEditVysleFakturyRozpis");
    static inline const QString kFakturaVlastnost = QStringLiteral("TFFakturaVlastnost");
    static inline const QString kBuducorocneFaktury = QStringLiteral("TFBuducorocneFaktury");
    static inline const QString kUpomienky = QStringLiteral("TFUpomienky");
    static inline const QString kNeuhradPrijateFakt = QStringLiteral("TFNeuhradPrijateFakt");
    static inline const QString kHromadnaTlacRozsah = QStringLiteral("TFTlacoveZostavyHromadnaTlac");
    static inline const QString kHromadnaTlac = QStringLiteral("TFHromadnaTlac");
    static inline const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");
    // Whether the form of that name can be opened now: the one test behind
    // every waiting item.
    static bool formularDostupny(const QString& name);

    // The arguments of each call above, taken from the current row.
    QStringList parametreVysleFaktury(const QString& volanie) const;
    QStringList parametreFakturaVlastnost() const;
    QStringList parametreUpomienky() const;
    QStringList parametreHromadnaTlacRozsah() const;
    // The print of the current row: "PrijataFaktura", "VyslaFaktura",
    // "VyslaZalohovaFaktura" or "VysFakQrCod" with caption, "", ID, book.
    QStringList parametreTlac(const QString& kluc) const;
    // "Faktúra" with several rows marked.
    QStringList parametreHromadnaTlac() const;

    // ---- the list as shown ------------------------------------------------------
    int getDennikCislo() const { return globalDennikCislo; }
    bool getZalohova() const { return globalZalohova; }
    // The background a row is painted with, by the list's colour rules
    // (selected, marked, old year, unpaid before and after its due date);
    // an invalid colour keeps the grid's own.
    QColor farbaRiadku(int row) const;
    // The rows marked with the space key since the last full load: the
    // shared marked-row list of CGlobalVar, which holds their IDs.
    static int getPocetOznacenych();
    // The two totals as shown ("#0.00").
    QString getSumSDphText() const;
    QString getUhradaText() const;

    // Besides the base's BitBtn_Pridat "Pridať", BitBtn_Edit "Edit",
    // BitBtn_Vymazat "Vymazať", Button_Prisposobit "Prispôsobiť" and
    // SpeedButton_Tlac "Tlač" (books 50, 51, 53):
    QComboBox* ComboBox_ZnakFakt = nullptr;  // the book box
    QCheckBox* CheckBox_StareFaktury = nullptr; // "Aj staré faktúry"
    QComboBox* ComboBox_FilterBy = nullptr;  // hidden
    QWidget* Panel_Sumy = nullptr;
    QLabel* Label_Spolu = nullptr;
    QLineEdit* Edit_SumSDph = nullptr;
    QLineEdit* Edit_Uhrada = nullptr;
    QWidget* Panel_Legenda = nullptr;
    QMenu* PopupMenu_Tlac = nullptr;
    QAction* MenuItem_Faktura = nullptr;
    QAction* MenuItem_FakturaHromadna = nullptr;
    QAction* MenuItem_FakturaQR = nullptr;
    QAction* MenuItem_VystavitVF = nullptr;
    QAction* MenuItem_NeuhradFaktur = nullptr;
    QAction* MenuItem_Vlastnost = nullptr;
    QAction* MenuItem_UlozNazovChr = nullptr;

protected:
    void fullLoad() override { createAdsTableKnihaFaktur(); }
    void releaseTable() override;
    void pridat() override;
    void editovat() override;
    void vymazat() override;
    void buttonsUpdated() override;
    bool formKey(QKeyEvent* event) override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What an order searches and filters, beside the base's order.
    enum class Filter { Prefix, UpperPrefix, Contains };
    struct Hladanie {
        QString hladat; // the column searched (and filtered)
        Filter filter = Filter::Prefix;
        bool limitOstava = false; // the edits keep the limit of the order before
    };

    // ---- the list ----------------------------------------------------------------
    void createAdsTableKnihaFaktur();
    db::Statement dotaz(const QString& lastId, bool insertEdit) const;
    void setDBGridKnihaFaktur();
    void setCmbBoxUDC();
    void ComboBox_ZnakFaktSelect(int index);
    void setSumy();
    void umiestnitSumy();
    // The refresh of the rows above the last known ID, and of one row.
    void setAdsTableKnihaFakturPriPridani();
    void setAdsTableKnihaFakturPriEdit(qint64 id);
    // Merges the statement's rows into the work table; true when any came.
    bool obnovitRiadky(const db::Statement& statement, const QVariant& ukazat);
    void CheckBox_StareFakturyClick();
    void prepnutOznacenie();
    void oznacenieZmenene(int row, bool checked);
    // Paid less than the total, to the cent.
    bool neuhradena(int row) const;
    void zmenaLimitu();

    // ---- commands ------------------------------------------------------------------
    bool vysleFaktury() const; // books 51, 53 and the advance invoices
    bool editorDostupny() const;
    void pridatZoznamDennika();
    void duplovat();
    void zauctovat();
    bool mozeZauctovat() const; // a row shown that is not posted yet
    void vystavitVF();
    void vlastnost();
    void buducorocne();
    void upomienka();
    void neuhradeneFaktury();
    void ulozNazovChr();
    void SpeedButton_TlacClick();
    void tlacitFakturu(const QString& kluc);
    void tlacitHromadne();
    void nastavitTlac();
    QStringList riadokVysleFaktury() const;
    QString text(const char* field) const;
    QString nazovKnihy() const;
    QString znakKnihy() const;

    WorkTable* AdsTableKnihaFaktur = nullptr;
    QList<Hladanie> hladanie_; // by order
    int globalDennikCislo = 50;
    bool globalZalohova = false;
    bool NeuhradFakturyOznacit = false;
    bool globUlozNazovChr = false;
    bool tlacPouzita_ = false;   // the print button of book 50 was used
    int poslednyLimit_ = 32767;  // QLineEdit's own limit
};

// The journal in which the documents of a book or cash desk are posted
// (tbZoznDennik, Cislo = the book's number): made with the name and the
// budget flag given ("False") when the journal list has none, so that the
// first document of a book gives it its journal once; the shared state then
// reads the journals' last ID anew.
void pridatZoznamDennika(const QString& cislo, const QString& nazov, const QString& rozpoctom);

// Fills a book switch: every journal ("D" + number), every cash desk (its
// mark), then the five invoice books, each item carrying its code as data;
// names of 15 or more characters are cut to 14 and a full stop.
struct PrepinacKnih {
    int prvaKniha = 0; // the index of "FaP"
    int pokladna = -1; // the index of the desk numbered pokladnaCislo, -1 when none
};
PrepinacKnih naplnitPrepinacKnih(QComboBox* box, const QString& pokladnaCislo = QString());
