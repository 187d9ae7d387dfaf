#pragma once
#include "ListForm.h"
#include "UctKnihaPravidla.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkTable;
namespace db {
class Connection;
class Query;
struct Statement;
} // namespace db

// "Účtovná kniha": the entries of one accounting journal in the open month,
// searched, filtered and sorted, with the commands that add, edit,
// duplicate, tick and delete them. Created, shown modally (execModal) and
// freed by its opener; the book list opens it through setFromDennikFK.
class TFUctKniha : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFUctKniha(QWidget* parent = nullptr);
    ~TFUctKniha() override;

    // Plain mode: caption "Účtovný dennik - " + menoDennika; loads the
    // journal's entries of the open month.
    void setFromDennikFK(int dennikFKTemp, const QString& menoDennika, const QString& parActiveContrcolFormName);
    // Posting a document (the invoice and cash-document forms open these;
    // chooser hidden, not maximised): invoice knihFaktur_FK of journal
    // dennikFKTemp (50-53), or cash document knihFaktur_FK of cash desk
    // dennikCisloPar (prijemVydaj true for a receipt). formleft is not used.
    void setFromKnihaFaktur(int knihFaktur_FK, int dennikFKTemp, const QString& menoDennika,
                            const QString& cisloFaktura, const QString& datumVystavenia, const QString& popis,
                            const QString& knihaZnakPar, const QString& varSymbol, int formleft, int formTop,
                            const QString& parActiveContrcolFormName);
    void setFromPokladna(int knihFaktur_FK, int dennikCisloPar, const QString& menoDennika,
                         const QString& cisloDokladu, const QString& knihaZnakPar, const QString& zoDna,
                         int formleft, int formTop, bool prijemVydaj, const QString& parActiveContrcolFormName);
    // The posting date the document of book kniha (an invoice of 50 to 53,
    // else a cash document) and that ID has now, what its form shows once
    // its posting journal closes; invalid when it has none.
    static QDate datumZauctovania(int kniha, int id);
    // The posting loop: what the form runs when it becomes active (a
    // scripted test calls it, since its dialogs never become active).
    void FormActivate();
    // The posted-sum check of a posting journal: true when the sum posted
    // to the document equals its total or is 0 (or the journal has no such
    // check); otherwise shows error 065 with both sums and the form stays
    // open. Every close of a posting journal runs it first.
    bool controlaZauctovanieCiastky();

    // The code of the book chosen in the other-book chooser ("D05", "P01",
    // "FaP", "FaZ"); empty when none was chosen. Outlives the form.
    static QString getOpenOtherKnih();

    // What the print button hands the print dialog (opened by name,
    // "TFTlacoveZostavy"): report key, caption, text, then the parameters.
    QStringList tlacParametre() const;
    // The IDs of the ticked entries, comma-separated, in ticking order.
    QString getIdListString() const { return globIdListString; }
    // The bank-side sums label ("Číslo: 1  MáDať: 120.00 Dal: 0.00").
    QString getSumyText() const;

    // Every entry fetched into the grid after a change and every entry
    // deleted passes through this hook with the query row it came from,
    // after the form has kept the document's posting date from it (both in
    // any mode). A delete, the posting date and the hook run in one
    // transaction.
    using ZmenaZaznamu = std::function<void(db::Query& zaznam, bool vymazany)>;
    void setZmenaZaznamu(ZmenaZaznamu hook) { zmenaZaznamu_ = std::move(hook); }

    // The journal's orders by the program's numbers: -1 "Číslo a dátum"
    // (CisloSort, Datum), -2 "Číslo" (CisloSort), -3 "Čiastka" (by value),
    // any other the order of that grid column; a column without an order
    // changes nothing.
    void setTriedenie(int index);
    // Budget mode: the setting rozpoctom is anything but "False".
    static bool rozpoctovyRezim();

    // The journal's work table as the form loads it: made on the connection
    // (owned by owner), filled with the entries of the open month of journal
    // dennik and its amounts written "#0.00".
    static WorkTable* naplnitTabulku(db::Connection& connection, QObject* owner, const QString& tableName,
                                     int dennik);

    // Besides the base's BitBtn_Pridat "Pridať", BitBtn_Edit "Edit",
    // BitBtn_Vymazat "Vymazať" and Button_Prisposobit "Prispôsobiť":
    QPushButton* SpeedButton_Tlac = nullptr; // "Tlač"
    QPushButton* BitBtn_Zostatok = nullptr;  // "Zostatok"
    QComboBox* ComboBox_UDC = nullptr;       // the other-book chooser
    QLabel* Label_SumaMaDatDal = nullptr;    // the bank-side sums of the entry number

protected:
    void fullLoad() override { createAdsTableUctDennik(); }
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override { BitBtn_VymazatClick(); }
    void buttonsUpdated() override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;
    bool formKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // A posting journal closes only when the posted-sum check passes.
    bool mayClose() override;

    QString globIdListString;

private:
    // What an order searches and filters ("" nothing), beside the base's order.
    struct Hladanie {
        QString hladat;
        QString filter;
    };

    void createAdsTableUctDennik();
    void setDBGridUctKnihaVisualization(bool rozpocet);
    void setCmbBoxUDC();
    void ComboBox_UDCSelect(int index);

    // The three refreshes after a change: the rows above the last-ID stamp,
    // one entry, the listed entries; merged into the work table by ID.
    void setAdsTableUctDennik();
    void updateAdsTableUctDennik(qint64 id);
    void updateAdsTableUctDennikMulti(const QString& idList);
    // Merges the rows of the statement; the row to show afterwards, else
    // the last new row. False after a failure (shown in the error box).
    bool obnovitZaznamy(const db::Statement& statement, const QVariant& ukazat, const QString& metoda);

    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    void BitBtn_VymazatClick();
    void duplovat();
    void vymazatJeden();
    void vymazatViac(const QList<qint64>& ids);
    // One action-log line per deleted entry number.
    void zapisatVymazanie(const QStringList& cisla);
    void SpeedButton_TlacClick();
    void BitBtn_ZostatokClick();
    // Opens the entry editor on the current entry (id -1: its duplicate).
    void otvoritEditor(bool duplikat);
    void poZmene(QPushButton* fokus);

    // ---- posting a document ----------------------------------------------------------
    // The columns poZmeneZaznamu reads, found once for all rows of a query.
    struct StlpceZaznamu {
        explicit StlpceZaznamu(const db::Query& zaznam);
        int ID, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Uct_UctOsn_FK, Pr_UctOsn_FK, CezKniha;
    };
    // What every fetched and every deleted entry goes through.
    void poZmeneZaznamu(db::Query& zaznam, bool vymazany);
    void poZmeneZaznamu(db::Query& zaznam, const StlpceZaznamu& stlpce, bool vymazany);
    // The documents the entries name as stored now, read before an editor
    // changes them; after the change poZmeneDokladov gives each of them
    // the posting date its postings leave it.
    QList<uctkniha::ZaznamDokladov> udajeZaznamov(const QList<qint64>& ids);
    void poZmeneDokladov(const QList<uctkniha::ZaznamDokladov>& pred);
    // The posting date of each document the entry posts
    // (uctkniha::dokladyZaznamu, SQLJournalCommands::datumZauctDokladu), the
    // entry z.id being the one saved or deleted.
    void updateDatumZauct(const uctkniha::ZaznamDokladov& z);
    void zauctovat();
    // From what the document's postings hold: the base posted
    // (CGlobalVar::setGlobalZauctovZakladDane, never beyond the document's
    // base), and the VAT its lines still lack, in cents (chybaDph_).
    void zistitZauctovane();
    // An entry's number is the document's: the same text, or the same whole
    // number ("12" and "0000000012"); never a mere beginning of it.
    static bool jeCisloDokladu(const QString& cisloZaznamu, const QString& cisloDokladu);
    // True when the work table holds an entry numbered like the document.
    bool jeDokladVDenniku(const QString& cisloDokladu) const;
    void addEntryFromKnihaFaktur(bool parFirstInsertDanUcty);
    void addEntryFromPokladna(bool parFirstInsertDanUcty);
    void setFormPosition(int formTop);
    void umiestnitOkno(QWidget* okno);
    void sledovatOkno();

    void showUcovaneStranyByMDD();
    void zaskrtnutieZmenene(int row, bool checked);
    void prepnutZaskrtnutie();
    void oznacitVsetky();
    void aktivovanyRiadok(int row);
    QList<qint64> zaskrtnute() const;

    WorkTable* AdsTableUctKniha = nullptr;
    QList<Hladanie> hladanie_;     // by order
    QList<int> poradiaRozpoctu_;   // the orders of the budget columns
    ZmenaZaznamu zmenaZaznamu_;
    int dennikCisloForm = -1;
    bool fromKnihaFaktur = false;
    bool fromPokladna = false;
    QString globalActiveContrcolFormName;
    QString globaluctCislo;
    QString globalDatum;
    int setAllRowCheckboxInt = -1;
    QString globalPoslCislo;
    bool setEditDelPreshowUcovaneStranyByMDD = false;

    // The document of a posting mode.
    int FaktKnih_FKForm = -1;
    QString cisloFaktura;
    QString datumVystavenia;
    QString popis;
    QString knihaZnakForm;
    QString varSymbol;
    QString cisloDokladuform;
    QString zoDna;
    bool globalPrijemVydajPokladna = false;
    int formTop_ = 0;              // the top the opener asked for ...
    bool umiestnit_ = false;       // ... when it asked
    bool zauctovanieBezi_ = false; // one posting loop at a time
    // What the document's VAT lines lack together, in cents (without sign):
    // the entry that completes its base writes it, "Pridať"'s as well as
    // the loop's.
    qint64 chybaDph_ = 0;
    bool aktivovany_ = false;      // the window's first activation started the loop
    QPointer<QDialog> okno_;       // the dialog the form is shown in modally
};
