#pragma once
#include "ListForm.h"

#include <QList>
#include <QString>

class WorkTable;

// What the VAT rate list (TFCiselnikSadzbaDPH) and the VAT rate picker share:
// the source rows, the orders, the width file and the row a list opens on.
namespace sadzbadph {

// Widths of columns 0 to 3, the same file for the list and the picker.
QString widthFile();
// Typ, Popis and Sadzba, each chosen by a press on its title.
QList<ui::ListOrder> orders();
// A new work table of that name on the year connection (owned by owner),
// holding the active rates by Typ.
WorkTable* createTable(QObject* owner, const QString& tableName);
// The last row, then the row whose rate is the default rate of the
// settings ([ImpSadDph] Value, "20" when absent); without such a row the
// last row stays current.
void goToDefaultRate(ui::ListForm& form);
// The row of the rate given as text ("23", "10.5", "5,0"); false when the
// text is no number or no row has that rate.
bool goToRate(ui::ListForm& form, const QString& rate);
// A press on a title without an order only takes the sort mark away.
void clearMarkOnOtherTitles(ui::ListForm& form);

} // namespace sadzbadph

// The VAT rate picker ("Sadzba DPH"): the active rates of tbSadzDph, opened
// by the editors that need a rate. The list is built at creation, on the
// rate in the caller's field, else on the default rate, else on the first
// row; "Vybrať", Enter and a double click pick. Usage: create, execModal,
// free, then read getGlobSadzba (and getglobID).
class TFSadzbaDPH : public ui::ListForm {
    Q_OBJECT
public:
    // Resets the picked rate and ID, builds the list; sadzbaVPoli is the
    // text of the caller's rate field.
    explicit TFSadzbaDPH(QWidget* parent = nullptr, const QString& sadzbaVPoli = QString());
    ~TFSadzbaDPH() override;

    // The rate picked in the last use, -1 when nothing was picked; valid
    // after the form is freed.
    static double getGlobSadzba();
    // Its ID, 0 when nothing was picked.
    static int getglobID();

protected:
    void fullLoad() override { createAdsTabSadDph(); }
    void releaseTable() override;
    void vybrat() override;

private:
    void createAdsTabSadDph();

    WorkTable* AdsTabSadDph = nullptr;
    QString sadzbaVPoli_;
};
