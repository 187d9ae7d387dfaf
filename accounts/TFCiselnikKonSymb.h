#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// The constant symbols ("Konštantný symbol"): the list of tbKonSymb, shown
// modally by the invoice editors to pick a symbol; rows are added, changed
// and deleted there too. The list is built at creation; Enter does nothing,
// a double click picks and, in the picker, Esc closes it without a pick.
class TFCiselnikKonSymb : public ui::ListForm {
    Q_OBJECT
public:
    // Builds the list and empties the picked symbol of the run.
    explicit TFCiselnikKonSymb(QWidget* parent = nullptr);
    ~TFCiselnikKonSymb() override;

    // The picker: selection mode on, "Vybrať" shown; then execModal().
    Q_INVOKABLE void open();

    // The last pick of the run, empty when none; valid after the form is freed.
    static QString getSelectedKonSymb();

    // The merge of the rows changed by an add or an edit.
    void setAdsTableKonSymb(const QVariant& idToShow = {});

protected:
    void fullLoad() override;
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override { Button_VybratClick(); }

private:
    void createAdsTableKonSymb();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    void Button_VybratClick();

    WorkTable* AdsTableKonSymb = nullptr;
};
