#pragma once
#include "ListForm.h"

class WorkTable;

// The VAT rates ("Sadzba DPH"): the active rows of tbSadzDph, kept in page 12
// of the main window. The list is built at creation and again after every
// add, edit and delete, each time on the default rate of the settings.
class TFCiselnikSadzbaDPH : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFCiselnikSadzbaDPH(QWidget* parent = nullptr);
    ~TFCiselnikSadzbaDPH() override;

protected:
    void fullLoad() override { createAdsTabSadDph(); }
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;

private:
    void createAdsTabSadDph();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();

    WorkTable* AdsTabSadDph = nullptr;
};
