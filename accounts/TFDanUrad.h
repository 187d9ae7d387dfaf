#pragma once
#include "ListForm.h"

#include <QString>
#include <QVariant>

class WorkTable;
namespace db { struct Statement; }

// The tax offices ("Daňové úrady"): the list of tbDanUrad, shown modally by
// the VAT return forms to pick the office whose place goes into the return;
// offices are added, changed and deleted there too. The list is built at
// creation, in selection mode. Enter and a double click pick; Esc closes it
// without a pick.
class TFDanUrad : public ui::ListForm {
    Q_OBJECT
public:
    // Builds the list and empties the picked place of the run.
    explicit TFDanUrad(QWidget* parent = nullptr);
    ~TFDanUrad() override;

    // The Miesto of the office picked in the last use; empty when none was.
    // Valid after the form is freed.
    static QString getSelectedMiesto();

protected:
    void fullLoad() override { createAdsTableZoznDanUrad(); }
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override;

private:
    void createAdsTableZoznDanUrad();
    // Brings the rows of source into the work table: an office the table has
    // is updated in place, another one is appended. Returns the rows that
    // came back; a failure is shown and the list keeps its rows.
    int mergeAdsTableZoznDanUrad(const db::Statement& source, const QVariant& idToShow, const char* method);
    void BitBtn_PridatClick();
    void BitBtn_EditClick();

    WorkTable* AdsTableZoznDanUrad = nullptr;
};
