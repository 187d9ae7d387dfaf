#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TNastaveniaPage;
class TPredkontacneUctyPage;
class TVykazRiadkyPage;
namespace ui { class FieldChecks; }

// "Základné nastavenia": the organisation's basic parameters (the row of
// tbZakladParam in the master database), the accounting year and month, the
// number series of the invoice books and cash desks, the statement rows and
// the program options. Nothing is written before "Uložiť": the widgets hold
// the values, and the save writes the organisation row, the period switch and
// the book settings in one transaction. The statement rows are the exception:
// each row posted on pages 4, 5 and 7 is written at once.
class TFZakladneNastavenia : public QDialog {
    Q_OBJECT
public:
    explicit TFZakladneNastavenia(QWidget* parent = nullptr);
    ~TFZakladneNastavenia() override;

    // Creates the dialog, runs it through ui::MessageService::execDialog and
    // frees it. True when the settings were saved; ulozenyRok gets the year
    // a save made the organisation's active one, empty when none did.
    static bool openModal(QWidget* parent, QString* ulozenyRok = nullptr);

    // True once a save has gone through.
    bool isSaved() const { return saved_; }

    // ---- Pages ------------------------------------------------------------
    // The page a tree node stands for, by the node's state index.
    static int pageOfStateIndex(int stateIndex);
    void TVDblClick(QTreeWidgetItem* node);
    // A click or an arrow key in the tree: the node's page once the focus change is over.
    void showNodeLater(QTreeWidgetItem* node);

    // ---- Period ----------------------------------------------------------
    // Previous / next year or month; a year change then reads that year's months.
    void stepYear(int delta);
    void stepMonth(int delta);
    // Fills the month list from the chosen year's database, opened read-only;
    // nothing is switched before the save.
    void ComboBox_RokChange();

    // ---- Checks ----------------------------------------------------------
    // The exit check of one edit. focusNow is the widget the focus went to
    // (the account pair says nothing while the focus stays inside the pair).
    bool controllField(QWidget* edit, QWidget* focusNow = nullptr);
    // The full check before a save, in the dialog's order.
    bool controllBeforePost();
    bool isChanged() const;
    // The year chosen differs from the one stored or the one worked in.
    bool rokZmeneny() const;
    // The year or month chosen differs from those stored or worked in.
    bool obdobieZmenene() const;

    // ---- Save and close ----------------------------------------------------
    // Writes everything; raises with the dialog's location on a failure,
    // leaving nothing of the database half-written.
    void ulozitUdaje();
    // The change timer's work: "Uložiť" is enabled exactly when something changed.
    void Timer_ZmenaTimer();

    // ---- Controls (objectName = member name) --------------------------------
    QTreeWidget* TV = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* Panel_Buttons = nullptr;
    QPushButton* BitBtn_Ulozit = nullptr;
    QPushButton* BitBtn_Cancel = nullptr;

    // Page 0
    QLineEdit* Edit_Ico = nullptr;
    QLineEdit* Edit_Dic = nullptr;
    QLineEdit* Edit_IcDph = nullptr;
    QCheckBox* CheckBox_PlatcaDph = nullptr;
    QLineEdit* Edit_Nazov = nullptr;
    QLineEdit* Edit_ObchRegist = nullptr;
    QLineEdit* Edit_Ulica = nullptr;
    QLineEdit* Edit_OrientacneCislo = nullptr;
    QLineEdit* Edit_SupisneCislo = nullptr;
    QLineEdit* Edit_Psc = nullptr;
    QLineEdit* Edit_Obec = nullptr;
    QLineEdit* Edit_StatutZastup = nullptr;
    QLineEdit* Edit_Kraj = nullptr;
    QComboBox* ComboBox_BankUst = nullptr;
    QLineEdit* Edit_Pobocka = nullptr;
    QComboBox* ComboBox_KodKrajiny = nullptr;
    QLineEdit* Edit_Account = nullptr;
    QLineEdit* Edit_Code = nullptr;
    QLineEdit* Edit_Iban = nullptr;
    QLineEdit* Edit_Bic = nullptr;
    QComboBox* ComboBox_Rok = nullptr;
    QToolButton* Button_RokMinus = nullptr;
    QToolButton* Button_RokPlus = nullptr;
    QComboBox* ComboBox_Mesiac = nullptr;
    QToolButton* Button_MesiacMinus = nullptr;
    QToolButton* Button_MesiacPlus = nullptr;
    QPushButton* Button_KontrolaPriebehuRoka = nullptr;

    // Page 1 and 2
    QTableView* DBGrid_ZoznamKnihaFaktur = nullptr;
    QPushButton* Button_ElectricSign = nullptr;
    QTableView* DBGrid_ZoznamPokladna = nullptr;

    // Pages 3 and 6
    TPredkontacneUctyPage* PredkontacneUcty = nullptr;
    TNastaveniaPage* Nastavenia = nullptr;

    // Pages 4, 5 and 7: the statement rows of the profit and loss statement,
    // the balance sheet and the VAT return.
    TVykazRiadkyPage* VykazVZS = nullptr;
    TVykazRiadkyPage* VykazSVH = nullptr;
    TVykazRiadkyPage* VykazDP = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct BookGrid {
        QStandardItemModel* model = nullptr;
        QList<QVector<QVariant>> loaded; // editable cells of each row as loaded
        QList<int> editable;             // columns the user may change
        int idColumn = 0;
        int boolColumn = 0;
        int numberColumn = 0;
        int balanceColumn = -1;
        int znakColumn = 0;
    };

    void buildPage0(QWidget* page);
    void buildBookPage(QWidget* page, QTableView*& grid, const QString& name);
    TVykazRiadkyPage* vykazPage(const QString& znak, int pageIndex);
    void Button_ElectricSignClick();

    void fillTabSheet1();
    void fillTabSheet2();
    void fillTabSheet3();
    // The statement rows of pages 4, 5 and 7.
    void fillTabSheet5();
    void fillTabSheet6();
    void fillTabSheet8();
    // The close: the statement rows' work tables go.
    void zatvoritVykazy();
    void fillCountries();
    void selectCountry(const QString& code);
    void setPeriodButtons(QComboBox* combo, QAbstractButton* dec, QAbstractButton* inc);
    void snapshotOrganisation();

    // Page 0 checks; each shows its own message.
    bool checkIco();
    bool checkDic();
    bool checkIcDph();
    bool checkRequired(QLineEdit* edit, const QString& label);
    bool checkBank();
    bool accountPairRule(bool buildIban, QWidget* focusNow);
    bool checkIban(bool splitIntoFields);
    void failField(QWidget* field, const QString& msg, const QString& code);
    bool organisationChanged() const;
    bool gridChanged(const BookGrid& g) const;
    QVector<QVariant> editableValues(const BookGrid& g, int row) const;
    void onBookItemChanged(BookGrid& g, QStandardItem* item);

    void requestClose(bool withSave);
    bool checkAndSave();
    void setEditColor(QWidget* edit, int state);

    // Exit checks and focus colours of every edit.
    ui::FieldChecks* checks_ = nullptr;
    QTimer* Timer_Zmena = nullptr;
    BookGrid knihy_;
    BookGrid pokladne_;
    QList<QLineEdit*> orgEdits_;
    QStringList loadedOrg_;
    bool loadedPlatcaDph_ = false;
    QVariant loadedBank_;
    QVariant zakladParamId_;
    int globalComboboxRokItemIndex = -1;
    int globalComboboxMesiacItemIndex = -1;
    // The year and month this user works in; those stored unless another
    // user's closing moved the organisation on meanwhile.
    int pracovnyRokIndex_ = -1;
    int pracovnyMesiacIndex_ = -1;
    int ibanLength = 20;
    bool saved_ = false;
    QString ulozenyRok_; // the year a save switched to
    bool closing_ = false;
    bool loading_ = true;
};
