#pragma once
#include "ListForm.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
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
    // deleted passes through this hook with the query row it came from; the
    // posting of documents keeps the document's posting date there. A delete
    // and its hook run in one transaction.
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

    void showUcovaneStranyByMDD();
    void zaskrtnutieZmenene(int row, bool checked);
    void prepnutZaskrtnutie();
    void oznacitVsetky();
    void aktivovanyRiadok(int row);
    QList<qint64> zaskrtnute() const;
    bool escape(QLineEdit* edit);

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
};
