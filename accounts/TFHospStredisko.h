#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// The cost centres ("Hospodárske stredisko"): the list of tbHospStred, kept
// in page 14 of the main window and picked from by the journal entry editor.
// The list is built by open() (the page) or vybratHospStredisko() (the
// picker), not at creation.
class TFHospStredisko : public ui::ListForm {
    Q_OBJECT
public:
    // Clears the picked code and flag of the run.
    explicit TFHospStredisko(QWidget* parent = nullptr);
    ~TFHospStredisko() override;

    // The page: builds the list.
    Q_INVOKABLE void open();
    // The picker: key preview and selection mode on, "Vybrať" shown, the list
    // built; then execModal().
    void vybratHospStredisko();

    // The last pick of the run; valid after the form is freed.
    static bool getVybral();
    static QString getKod();

    // The merge of the rows changed by an add or an edit.
    void setAdsTableHospStredisko(const QVariant& idToShow = {});

protected:
    void fullLoad() override;
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override { Button_VybratClick(); }

private:
    void createAdsTableHospStredisko();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    void Button_VybratClick();

    WorkTable* AdsTableHospStredisko = nullptr;
};
