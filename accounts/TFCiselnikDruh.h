#pragma once
#include "ListForm.h"

#include <QString>
#include <QVariant>

class WorkTable;

// The item kinds ("Druh"): the list of tbDruh, shown modally from the main
// menu as a plain list and from the invoice line editor as a picker (open).
// The list is built at creation with the last row current. Keys: P, E,
// Delete, Esc closes; a double click picks in the picker and edits otherwise.
class TFCiselnikDruh : public ui::ListForm {
    Q_OBJECT
public:
    // Builds the list and empties the picked kind of the run.
    explicit TFCiselnikDruh(QWidget* parent = nullptr);
    ~TFCiselnikDruh() override;

    // The picker: "Vybrať" shown, the first kind that begins with parDruh
    // (any case) made current; then execModal().
    void open(const QString& parDruh);

    // The kind picked in the last use; empty when none was. Valid after the
    // form is freed.
    static QString getSelectedDruh();

    // The merge of the kinds changed since the last load or merge (their
    // ModifyDate is later than the recorded stamp of tbDruh).
    void setAdsTableDruh(const QVariant& idToShow = {});

protected:
    void fullLoad() override { createAdsTableDruh(); }
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override;

private:
    void createAdsTableDruh();
    void goToLastRow();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();

    WorkTable* AdsTableDruh = nullptr;
};
