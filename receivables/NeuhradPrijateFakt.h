#pragma once
#include "ListForm.h"

#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class WorkTable;

// "Neuhradené prijaté faktury": the received invoices of book 50 still to be
// paid (the amount still open), with the partner's bank data. The user ticks
// some of them and starts the batch payment order for the ticked ones that
// the filter shows; their IDs go to CGlobalVar::getSelectedDbGridRowList in
// grid order. The invoice book opens it modally ("Neuhra.faktur."). Esc
// closes it; closing empties the selected IDs, writes the column widths and
// drops the work table. Failures are raised as the program's Exception with
// the location appended and shown by the handler's guard.
class TFNeuhradPrijateFakt : public ui::ListForm {
    Q_OBJECT
public:
    // Builds the list. A fill that fails is shown in the error box and
    // leaves no table behind: the form then does not open.
    explicit TFNeuhradPrijateFakt(QWidget* parent = nullptr);
    ~TFNeuhradPrijateFakt() override;

    // Shown modally (kind "FNeuhradPrijateFakt"); Rejected at once, without
    // showing anything more, when the list could not be built.
    int execModal(QWidget* owner);

    QCheckBox* CheckBox_OznVsetky = nullptr; // "označ/odoznač všetky"
    QPushButton* Button_Akcie = nullptr;     // "Akcie": PopupMenu_NeuhrPrijFakt
    QMenu* PopupMenu_NeuhrPrijFakt = nullptr;
    QAction* Hromprkaznahr2 = nullptr;       // "Hrom. príkaz na úhr."
    QAction* Filter2 = nullptr;              // "Filter"
    QWidget* Panel_hladat = nullptr;
    QLabel* Label_hladat = nullptr;          // "Filter podľa:"
    QComboBox* ComboBox_SearchBy = nullptr;  // "Názov", "Kód banky", "Konš. symb."
    QLineEdit* Edit_hladat = nullptr;
    QPushButton* Button_Hladat = nullptr;    // closes the filter panel

protected:
    void fullLoad() override { createAdsTableNeuhradenePrijateFaktrury(); }
    void releaseTable() override;

private:
    void createAdsTableNeuhradenePrijateFaktrury();
    void dropAdsTable();
    void CheckBox_OznVsetkyClick();
    void Hromprkaznahr2Click();
    void Filter2Click();
    void Edit_hladatChange(const QString& text);
    void Button_HladatClick();

    WorkTable* AdsTableNeuhradenePrijateFaktrury = nullptr;
};
