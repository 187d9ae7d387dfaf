#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// The SK NACE codes ("SKNace"): a read-only list of tbSKNace, ordered by the
// code, from which the financial statements pick their activity code. The
// list is built at creation, in selection mode; "Vybrať", Enter and a double
// click pick. The grid has the focus, so that typing the beginning of a code
// goes to it, as in the framework chart's picker.
class TFSKNace : public ui::ListForm {
    Q_OBJECT
public:
    // Builds the list and empties the picked code of the run.
    explicit TFSKNace(QWidget* parent = nullptr);
    ~TFSKNace() override;

    // The Code picked in the last use; empty when none was. Valid after the
    // form is freed.
    static QString getSelectedCode();

protected:
    void fullLoad() override { createAdsTableZoznSKNace(); }
    void releaseTable() override;
    void vybrat() override;
    void showEvent(QShowEvent* event) override;

private:
    void createAdsTableZoznSKNace();

    WorkTable* AdsTableZoznSKNace = nullptr;
};
