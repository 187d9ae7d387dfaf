#pragma once
#include "ListForm.h"

#include <QElapsedTimer>
#include <QString>

class QLineEdit;
class WorkTable;

// The chart of accounts ("Účtová osnova"): page 0 of the main window and the
// account picker of the editors. Created in selection mode with the list
// loaded; setFromWidthHeight (embedding) turns selection mode off.
class TFUctOsnova : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFUctOsnova(QWidget* parent = nullptr);
    ~TFUctOsnova() override;

    // Picker positioning before execModal: the row of SU and AU, else the
    // first row of SU (prefixes, any case).
    void setSelSUSelAU(const QString& selSU, const QString& selAU);
    // The tbUctOsnova ID picked in the last use of the form; -1 without a pick.
    static int getSelectedID();
    // Duplicates the current row (key D; the main window calls it on page 0).
    Q_INVOKABLE void duplovat();

    // The sums of the opening balances, under their columns.
    QLineEdit* Edit_MaDatSpolu = nullptr;
    QLineEdit* Edit_DalSpolu = nullptr;

protected:
    void fullLoad() override { createAdsTableUctOsnova(); }
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;
    bool formKey(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createAdsTableUctOsnova();
    // The merge of the rows above the last ID (after an add or a duplicate).
    void setAdsTableUctOsnova();
    // The reload of one row after an edit.
    void updateAdsTableUctOsnova(int id);
    // Amounts as "#0.00" texts, 0 for what is no number.
    void formatovatCiastky();
    void vypocitatSumy();
    void umiestnitSumy();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    // The second name of the two firms that keep one; empty otherwise.
    QString nazovPolozkyFr(const QString& id) const;
    // The first row shown with both prefixes; -1 for none.
    int najstSUAU(const QString& su, const QString& au) const;
    // Type-ahead over the list; true when the key was a digit for it.
    bool napisaneCislice(QKeyEvent* event);

    WorkTable* AdsTableUctOsnova = nullptr;
    QWidget* Panel_Spolu = nullptr;
    QString selSU;
    QString selAU;
    QElapsedTimer napisane_; // since the last digit typed over the list
    QString napisaneText_;
};
