#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// The business partners ("Obchodní partneri"): the list of tbObchPart, kept
// in page 4 of the main window and the partner picker of the document
// editors. Created in selection mode with the list built; setFromWidthHeight
// (embedding) turns selection mode off.
class TFObchodnePartnery : public ui::ListForm {
    Q_OBJECT
public:
    // Clears the picked ID of the run.
    explicit TFObchodnePartnery(QWidget* parent = nullptr);
    ~TFObchodnePartnery() override;

    // The picker: the form takes the keys first; then setIco and execModal().
    void selectModeF();
    // Stands on the first partner whose IČO begins with parIco (any case);
    // the first row when none does.
    void setIco(const QString& parIco);
    // The ID of the partner picked in the last use of the form; -1 without a pick.
    static int getSelectedID();

    // The merge of the partners above the last known ID (after an add).
    void setAdsTableObchPart();
    // The reload of one partner after an edit.
    void updateAdsTableObchPart(int id);

protected:
    void fullLoad() override { createAdsTableObchPart(); }
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;

private:
    void createAdsTableObchPart();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    // The land-register number is found, not filtered: the filter text
    // positions the grid as the search does.
    void Edit_FilterChange(const QString& text);

    WorkTable* AdsTableObchPart = nullptr;
};
