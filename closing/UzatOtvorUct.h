#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkTable;
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// The closing and opening of the accounts at the year's end: the closing
// entries (journal 97) against 702 and 710, the opening entries (journal 98)
// against 701 with the year's result on 431, per account its balances, and
// the period-13 and period-14 columns stored in the chart of accounts. The
// verdict outlives the form.
//
// The computation runs once, when the form is first shown. It reads the
// chart first and writes it last: the cleared columns of 701, 702 and 710
// and the period-13 and period-14 columns of every account are committed
// together, or, when any step fails, nothing is (the failure is shown, the
// form stays open and "Pokračovať" and the prints stay disabled). 431 opens
// with its own year-end balance plus the year's result.
class TFUzatOtvorUct : public QDialog {
    Q_OBJECT
public:
    explicit TFUzatOtvorUct(QWidget* parent = nullptr);
    ~TFUzatOtvorUct() override;

    // Shows the form modally through the message service (kind
    // "TFUzatOtvorUct"); the computation runs when it is first shown.
    int execModal();

    // The verdict of the form shown last.
    static bool getZavierkaUspesna();

    // ---- controls -----------------------------------------------------------
    QFrame* Panel_Main = nullptr;
    QFrame* Panel_DBGrid = nullptr;
    ui::ListGrid* DBGrid_UzatOtvUct = nullptr;
    QLabel* Label1 = nullptr;          // "Rozdiel:"
    QLineEdit* Edit_Rozdiel = nullptr; // the remaining difference, "#0.00"
    QPushButton* BitBtn_Ulozit = nullptr; // "Pokračovať"
    QPushButton* BitBtn_Cancel = nullptr; // "Prerušiť"
    QPushButton* Button1 = nullptr; // journal 97
    QPushButton* Button2 = nullptr; // trial balance of period 13
    QPushButton* Button3 = nullptr; // journal 98
    QPushButton* Button4 = nullptr; // trial balance of period 14

    // ---- handlers, callable as a user would ---------------------------------
    // The first activation: the verdict false and the computation; a later
    // one (after a print dialog) does nothing.
    void FormActivate();
    void BitBtn_UlozitClick();
    void BitBtn_CancelClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormResize();

    // Whether the last computation ended with the chart written.
    bool vypocitane() const { return vypocitane_; }

    // The work tables of the computation; null before it (or after a
    // failure before they were made).
    WorkTable* AdsTableUzatOtvorUct = nullptr; // the grid
    WorkTable* tb1 = nullptr;                  // the snapshot of the chart
    WorkTable* tb2 = nullptr;                  // journal 97
    WorkTable* tb3 = nullptr;                  // journal 98
    ui::WorkTableModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // The IDs of the closing accounts in the chart.
    struct Ucty {
        qint64 u431 = 0;
        qint64 u701 = 0;
        qint64 u702 = 0;
        qint64 u710 = 0;
    };

    void buildWidgets();
    bool createAdsTableUzatOtvorUct();
    void zrusitTabulky();
    Ucty najstUcty() const;
    bool naplnitTabulkuUctov(WorkTable*& table, const QString& name, const Ucty& ucty);
    void setGridUzatOtvorUct();
    bool createAdsTableTb1(const Ucty& ucty);
    bool createAdsTableTb2(const Ucty& ucty);
    bool createAdsTableTb3(const Ucty& ucty);
    void vypocRozdiel();
    double vypocMD(WorkTable* tb, qint64 ucet) const;
    double vypocD(WorkTable* tb, qint64 ucet) const;
    double obratUctu(WorkTable* tb, qint64 ucet, const char* stlpec, const char* nazov) const;
    void updateUctOsn(const Ucty& ucty);
    void tlac(const QString& kluc, const QString& caption, const QStringList& parametre);
    void FormClose();

    ui::WorkTableModel* model_ = nullptr;
    bool aktivovany_ = false;
    bool aktivaciaNaplanovana_ = false;
    bool vypocitane_ = false;
    bool zatvoreny_ = false;
};
