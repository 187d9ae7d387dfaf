#pragma once
#include "EditorDialog.h"
#include "UctKnihaDanoveRiadky.h"
#include "UctKnihaPravidla.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class WorkTable;
namespace ui { class WorkTableModel; }

// "Účtovný denník-Editácia": one journal entry (a row of tbUctovDennik), an
// amount moved from the debit account ("MáDať") to the credit account
// ("Dal"), each side with an optional link to an invoice or a cash document
// (book, variable symbol, document ID). Opened by the journal for a new, an
// edited or a duplicated entry; every field is checked when it is left and
// all of them, in a fixed order, before the save.
class TFAddEditUctKniha : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditUctKniha(QWidget* parent);
    ~TFAddEditUctKniha() override;

    // A new entry of journal DennikFKTemp with the number and date the
    // journal remembers (id -1).
    void setID(int id, int DennikFKTemp, const QString& parActiveContrcolFormName, const QString& parEditCislo,
               const QString& parEditDatum);
    // The entry id with its values; id -1 opens a duplicate, saved as a new
    // entry with the same links.
    void editUctovnaKniha(const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
                          const QString& EditPredkTypText, const QString& EditFaktKnihaText,
                          const QString& EditVarSymbText, const QString& EditPrFaktKnihaText,
                          const QString& EditPrVarSymbText, const QString& EditSUText, const QString& EditAUText,
                          const QString& EditSUPrtText, const QString& EditAUPrtText,
                          const QString& EditHospStredText, const QString& EditCiastkaText,
                          const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK, int id, int DennikFKTemp,
                          int FaktKnih, int FaktKnih_FK, int Pr_FaktKnih, int PrFaktKnih_FK,
                          const QString& parActiveContrcolFormName);

    // Posting a document (the journal in a posting mode opens these): a new
    // entry (id -1) of the invoice FaktKnih_FK of book DennikFKTemp (50-53),
    // numbered like it and dated as uctkniha::navrhDatumuZauctovania
    // proposes, the remaining tax base as its amount (following the other
    // side to the VAT account, as a typed symbol's proposal does) and the
    // invoice linked on its side; parFirstInsertDanUcty lets this entry
    // write what the document's VAT lines lack once the base is posted. A
    // save of such an entry with 0.00 writes no entry, only those lines.
    // With the base posted whole, such an entry proposes the VAT line the
    // document lacks instead (accounts and amount), and its save as
    // proposed writes exactly the lines it lacks.
    void setDennikFromKnihaFaktur(int id, int FaktKnih_FK, int DennikFKTemp, const QString& cisloFaktura,
                                  const QString& datumZaknihavania, const QString& popis, const QString& faktKniha,
                                  const QString& varSymbol, const QString& parActiveContrcolFormName,
                                  bool parFirstInsertDanUcty);
    // ... of the cash document FaktKnih_FK of cash desk DennikFKTemp;
    // prijemVydaj true for a receipt.
    void setDennikFromPokladna(int id, int FaktKnih_FK, int DennikFKTemp, const QString& cisloDokladu,
                               const QString& zoDna, const QString& faktKniha, const QString& varSymbol,
                               bool prijemVydaj, const QString& parActiveContrcolFormName,
                               bool parFirstInsertDanUcty = true);
    // Editing an entry while the journal posts an invoice or a cash document:
    // as editUctovnaKniha, the book DennikFKTemp taken as it is.
    void editUctovnaKnihaFromKnihaFaktur(
        const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
        const QString& EditPredkTypText, const QString& EditFaktKnihaText, const QString& EditVarSymbText,
        const QString& EditPrFaktKnihaText, const QString& EditPrVarSymbText, const QString& EditSUText,
        const QString& EditAUText, const QString& EditSUPrtText, const QString& EditAUPrtText,
        const QString& EditHospStredText, const QString& EditCiastkaText, const QString& Uct_UctOsn_FK,
        const QString& Pr_UctOsn_FK, int id, int DennikFKTemp, int FaktKnih, int FaktKnih_FK, int Pr_FaktKnih,
        int PrFaktKnih_FK, const QString& parActiveContrcolFormName);
    void editUctovnaKnihaFromPokladna(
        const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
        const QString& EditPredkTypText, const QString& EditFaktKnihaText, const QString& EditVarSymbText,
        const QString& EditPrFaktKnihaText, const QString& EditPrVarSymbText, const QString& EditSUText,
        const QString& EditAUText, const QString& EditSUPrtText, const QString& EditAUPrtText,
        const QString& EditHospStredText, const QString& EditCiastkaText, const QString& Uct_UctOsn_FK,
        const QString& Pr_UctOsn_FK, int id, int DennikFKTemp, int FaktKnih, int FaktKnih_FK, int Pr_FaktKnih,
        int PrFaktKnih_FK, const QString& parActiveContrcolFormName);

    // Read by the journal after the form is freed: the number and date given
    // to setID or saved last, and whether the user declined to save.
    static QString getGlobCislo();
    static QString getGlobDatum();
    static bool getNeulozit();

    // Every check in the order of the save; the first failure shows its box,
    // puts the focus on its field and ends the run.
    bool controllBeforePost() override;
    // The check run when the named edit is left (the focus as it is now).
    bool controllField(const QString& name);
    // The overpayment warning: shows Label_NadmernaUhrada when the payments
    // of the linked document exceed its total (the entry still saves).
    bool controlaZauctovanieCiastky();

    ui::FieldEdit* Edit_Cislo = nullptr;      // "Číslo", digits only
    ui::FieldEdit* Edit_Datum = nullptr;      // "Dátum"
    ui::FieldEdit* Edit_Popis = nullptr;      // "Popis"
    ui::FieldEdit* Edit_PredkTyp = nullptr;   // pre-set posting type
    ui::FieldEdit* Edit_PredkPopis = nullptr; // its description, shown only
    ui::FieldEdit* Edit_SU = nullptr;         // debit synthetic account
    ui::FieldEdit* Edit_AU = nullptr;         // debit analytic account
    ui::FieldEdit* Edit_FaktKniha = nullptr;  // debit book mark
    ui::FieldEdit* Edit_VarSymb = nullptr;    // debit variable symbol
    ui::FieldEdit* Edit_SUPrt = nullptr;      // credit synthetic account
    ui::FieldEdit* Edit_AUPrt = nullptr;      // credit analytic account
    ui::FieldEdit* Edit_PrFaktKniha = nullptr;
    ui::FieldEdit* Edit_PrVarSymb = nullptr;
    ui::FieldEdit* Edit_HospStred = nullptr;  // cost centre code (none in the multiple edit)
    ui::FieldEdit* Edit_Ciastka = nullptr;    // amount
    QCheckBox* CheckBox_BezUcty = nullptr;    // without-accounts mode; never shown
    QLabel* Label_NadmernaUhrada = nullptr;   // none in the multiple edit
    QListView* DBLookupListBox_Typ = nullptr; // type-ahead list of the type and the cost centre

    QPushButton* BitBtn1 = nullptr;             // debit account picker
    QPushButton* BitBtn2 = nullptr;             // credit account picker
    QPushButton* BitBtn_FaktKnhUct = nullptr;   // debit book picker
    QPushButton* BitBtn_FaktKnhPrUct = nullptr; // credit book picker
    QPushButton* BitBtn_VarSymbUct = nullptr;   // debit document picker
    QPushButton* BitBtn_VarSymbPrUct = nullptr; // credit document picker
    QPushButton* BitBtn_Predkont = nullptr;     // pre-set posting picker
    QPushButton* BitBtn_HospStred = nullptr;    // cost centre picker (none in the multiple edit)

    QGroupBox* GroupBox2 = nullptr;  // "MáDať": debit accounts
    QGroupBox* GroupBox3 = nullptr;  // cost centre (none in the multiple edit)
    QGroupBox* GroupBox4 = nullptr;  // "Dal": credit accounts
    QGroupBox* GroupBox7 = nullptr;  // credit book and symbol
    QGroupBox* GroupBox8 = nullptr;  // "Účtovná kniha": debit book and symbol
    QGroupBox* GroupBox9 = nullptr;  // the debit side
    QGroupBox* GroupBox10 = nullptr; // the credit side
    QGroupBox* GroupBox11 = nullptr; // "Predkontácia"

    // The entry as it stands: row ID (-1 new), chart rows of both accounts,
    // book numbers and document IDs of both sides.
    int getGlobalId() const { return globalId; }
    int getUct_UctOsnFK() const { return Uct_UctOsnFK; }
    int getPrt_UctOsnFK() const { return Prt_UctOsnFK; }
    int getFaktKnih() const { return FaktKnih; }
    int getFaktKnih_FKForm() const { return FaktKnih_FKForm; }
    int getPr_FaktKnih() const { return Pr_FaktKnih; }
    int getPr_FaktKnih_FKForm() const { return Pr_FaktKnih_FKForm; }

protected:
    // The body shared with the multiple-entry editor (viacZaznamov): that
    // one has no cost centre, no overpayment label, no without-accounts
    // click, never opens TFNezauctovaneUdaje, pads every numeric symbol and
    // does not stand for this editor's neulozit.
    TFAddEditUctKniha(QWidget* parent, bool viacZaznamov);

    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // A field whose value differs between the edited entries (nullptr: any
    // field): its checks pass over it, nothing rewrites it, and it counts as
    // a change. Never in this editor.
    virtual bool zmiesane(const QWidget* /*pole*/) const { return false; }
    // A picker, or a check from what was typed, has filled the field.
    virtual void vyplnene(QWidget* /*pole*/) {}

    const bool viac_ = false;

    // One side of the entry with its controls and state.
    struct Strana {
        uctkniha::Strana strana;
        ui::FieldEdit* SU;
        ui::FieldEdit* AU;
        ui::FieldEdit* kniha;
        ui::FieldEdit* varSymb;
        QPushButton* ucetBtn;
        QPushButton* knihaBtn;
        QPushButton* dokladBtn;
        int* uctOsnFK;
        int* faktKnih;
        int* doklad;
    };
    Strana madat();
    Strana dal();
    Strana strana(uctkniha::Strana s) { return s == uctkniha::Strana::MaDat ? madat() : dal(); }

    // ---- set-up -------------------------------------------------------------------
    void vytvoritStranu(QGroupBox* box, QGroupBox*& ucty, QGroupBox*& kniha, const QString& caption,
                        const char* uctyName, const char* knihaBoxName, const char* suName, const char* auName,
                        const char* btnName, const char* knihaName, const char* knihaBtnName,
                        const char* varSymbName, const char* varSymbBtnName, ui::FieldEdit*& su,
                        ui::FieldEdit*& au, QPushButton*& btn, ui::FieldEdit*& knihaEdit, QPushButton*& knihaBtn,
                        ui::FieldEdit*& varSymb, QPushButton*& varSymbBtn);
    ui::FieldEdit* pole(QWidget* parent, const char* name, int maxLength);
    void nastavitPoradie();
    void vycistit();
    void otvorit(const QString& formName);

    // ---- focus and field checks ------------------------------------------------
    ui::FieldChecks::Check kontrolaPriOdchode(ui::FieldEdit* edit);
    bool kontrolaPola(QWidget* edit, QWidget* fokus);
    bool preskocitKontrolu(QWidget* fokus) const;
    // One of this form's edits.
    bool checksContain(QWidget* w) const;
    void vstup(QWidget* w, Qt::FocusReason reason);
    void vystup(QWidget* w);
    // klik: the user clicked ciel, which then keeps the focus.
    void skontrolovatUcetPoTlacidle(uctkniha::Strana s, QPointer<QWidget> ciel, bool klik);
    void chyba(const uctkniha::Chyba& c, QWidget* fokus);
    void nastavitStav(const Strana& s, ui::FieldEdit::State state);

    bool bezUcty() const;
    bool controllCislo();
    bool controllDatum();
    bool controllPredkTyp(QWidget* fokus, bool ulozenie);
    bool controllKniha(const Strana& s);
    bool controllVarSymb(const Strana& s, bool ulozenie);
    bool controllSU(const Strana& s, QWidget* fokus);
    bool controllAU(const Strana& s, QWidget* fokus, bool ulozenie);
    bool controllUctOsnova(const Strana& s);
    bool controllRovnakyUcet();
    bool controllUcet311321(const Strana& s);
    bool controllMaDatPreKnihu();
    bool controllPrepojenieDokladu();
    // A credit note refunded on the side where the refund would not count.
    void controllHospStred(QWidget* fokus);
    bool controllAmount();
    // The amount before a save: a number, never empty.
    bool controllCiastka();
    // True when the side is a cash side; then its book and mark are the cash desk's.
    bool controllUctySuvisiacPokladnaUcet(const Strana& s);
    bool jeUcetFaktur(const Strana& s) const;
    // True when the invoice is missing.
    bool IsFakturaExsistWithVarSymbol(const Strana& s, bool ulozenie);
    bool IsPokladnaExsistWithVarSymbol(const Strana& s);
    void nastavitUctyPodlaTypu();
    void skrytUctyAkPrazdne();
    void CheckBox_BezUctyClick();

    // ---- pickers ------------------------------------------------------------------
    void openFromUctOsnova(const Strana& s);
    void openFromZoznamKnih(const Strana& s);
    void openFromKnihaFaktur(const Strana& s);
    void openFromPokladna(const Strana& s);
    void openFromPredkontacia();
    void openFromHospStredisko();
    void doplnitVarSymbol(const Strana& s);
    void nastavitCiastku(double ciastka);
    // The amount a fill from an invoice of the side puts in: ciastka, or,
    // when the entry pays that invoice, what is still open on it.
    double ciastkaNaUhradu(const Strana& s, double ciastka);
    // Of those, when the entry posts the invoice of side s: what its base
    // lacks, or what the VAT line the other side's account makes of it.
    std::optional<double> navrhZauctovania(const Strana& s, double ciastka);
    // Puts ciastkaNaUhradu into the amount; a posting's proposal is kept and
    // follows the other side's account while the amount shows it.
    void navrhnut(const Strana& s, double ciastka);
    // The account of side s was entered or picked.
    void poZmeneUctu(const Strana& s);
    // The entry as the overpayment check sees it, with amount ciastka.
    uctkniha::Uhrada uhrada(double ciastka) const;

    // ---- type-ahead list ------------------------------------------------------------
    void zmenaZoznamu(ui::FieldEdit* edit);
    void zrusitZoznam();
    void skrytZoznam();
    void vybratZoZoznamu(ui::FieldEdit* edit);
    bool klucZoznamu(QWidget* w, QKeyEvent* event);
    bool klucFormulara(QWidget* w, QKeyEvent* event);
    void poEscape();

    // ---- opening for editing --------------------------------------------------------
    // editUctovnaKniha with the book the entry is made through given;
    // knihaZoZnaku: the debit book number follows the debit mark (a cash
    // posting, whose mark may be a cash desk's).
    void otvoritNaUpravu(const QString& EditCisloText, const QString& EditDatumText, const QString& EditPopisText,
                         const QString& EditPredkTypText, const QString& EditFaktKnihaText,
                         const QString& EditVarSymbText, const QString& EditPrFaktKnihaText,
                         const QString& EditPrVarSymbText, const QString& EditSUText, const QString& EditAUText,
                         const QString& EditSUPrtText, const QString& EditAUPrtText,
                         const QString& EditHospStredText, const QString& EditCiastkaText,
                         const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK, int id, int DennikFKTemp,
                         int FaktKnihArg, int FaktKnih_FK, int Pr_FaktKnihArg, int PrFaktKnih_FK,
                         const QString& parActiveContrcolFormName, int cezKniha, bool knihaZoZnaku);
    // The remaining tax base of the document being posted, "#0.00".
    void predvyplnitCiastku();
    // With the document's base posted whole: the VAT line it lacks, its
    // accounts and amount (uctkniha::navrhChybajucejDph), in place of 0.00.
    void navrhnutChybajucuDph();
    // The entry stands as navrhnutChybajucuDph proposed it: accounts and amount.
    bool podlaNavrhuDph() const;
    // The account side s shows is the proposal's VAT or deduction account,
    // which the save makes when the chart lacks it.
    bool ucetNavrhuDph(const Strana& s) const;

    // ---- change and save ------------------------------------------------------------
    void setDoklad(const Strana& s, int id);
    void obnovitZmenu();
    // The VAT lines a document of book kniha with the values doklad calls
    // for, with this entry's accounts; nothing when the save is refused (the
    // box is shown): a deduction whose credit account is not in the chart.
    std::optional<QList<uctkniha::DanovyRiadok>> danoveRiadky(int kniha, const uctkniha::DanovyDoklad& doklad);
    // Writes, in one transaction, what zapis writes; zapis hands the
    // payments of the documents its entries pay to overit, before or after
    // its writes, each with what the document was paid before them. An
    // overpayment the save raises (Preplatok::zvysuje) that the user has not
    // agreed to ends the write undone and is asked, outside it, one
    // question for each document:
    // "Nie" ends with false and nothing written, "Áno" to every one writes
    // again.
    using OverenieUhrad = std::function<void(const QList<uctkniha::Preplatok>&)>;
    bool zapisatSPreplatkami(const std::function<void(db::Connection&, const OverenieUhrad& overit)>& zapis);
    void zatvorene();

    QString DennikFK = QStringLiteral("-1");
    int globalCezForm = 0;
    int globalId = -1;
    int FaktKnih = 0;
    int FaktKnih_FKForm = 0;
    int Pr_FaktKnih = 0;
    int Pr_FaktKnih_FKForm = 0;
    int FaktKnih_FKFormFirst = 0;
    int Pr_FaktKnih_FKFormFirst = 0;
    int Uct_UctOsnFK = -1;
    int Prt_UctOsnFK = -1;
    int RozpPlan_FK = -1;
    bool CheckBox_BezUctyChanged = false;
    bool enableFormNezauctovaneUdaje = false;
    bool firstInsertDanUcty = false;
    // The document a posting opener handed over: its book, ID and posting
    // side (the credit side for dokladDal_); ID 0 outside a posting.
    int dokladKniha_ = 0;
    int dokladId_ = 0;
    bool dokladDal_ = false;
    // The amount proposed for the invoice of a side: the side, the figure
    // it was proposed from and what it proposed.
    struct Navrh {
        uctkniha::Strana strana;
        double ciastka;
        double navrh;
    };
    std::optional<Navrh> navrh_;
    // The VAT line proposed for a document whose base is posted whole.
    std::optional<uctkniha::NavrhDph> navrhDph_;
    // The overpayments the user agreed to save (the documents and the
    // figures asked about).
    QList<uctkniha::Preplatok> potvrdeneUhrady_;
    QString globalActiveContrcolFormName;
    QString VarSymbEdit;   // Edit_VarSymb's text when it was entered
    QString PrVarSymbEdit; // Edit_PrVarSymb's text when it was entered

    QString lastEnteredControl;
    bool insertMode = false;
    bool escPressed = false;
    bool accountCheckedOnEnter = false;
    QSet<QWidget*> bezKontroly_; // edits whose next exit check is skipped

    WorkTable* tbPredkontacieListSource = nullptr;
    ui::WorkTableModel* zoznamModel_ = nullptr;
    QPointer<ui::FieldEdit> zoznamPre_; // the edit the list was built for
};
