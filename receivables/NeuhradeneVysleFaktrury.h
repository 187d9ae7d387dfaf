#pragma once
#include "ListForm.h"

#include <QString>

class QPushButton;
class WorkTable;

// "Upomienka - neuhradené vystavené faktúry": the picker of the invoices a
// payment reminder shall list. The reminder editor opens it modally after
// setObchPartIDCisloUpom; the rows ticked when "Vybrať" is pressed reach it
// as CGlobalVar::getRUpomFaktList, in invoice-number order; after "Koniec"
// the list is empty. Failures are raised as the program's Exception with the
// location appended.
class TFNeuhradeneVysleFaktrury : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFNeuhradeneVysleFaktrury(QWidget* parent = nullptr);
    ~TFNeuhradeneVysleFaktrury() override;

    // Empties the handed-over list and builds the offer of the reminder: a
    // new first reminder the invoices of the partner's reminders numbered 0
    // and the free overdue ones, a new reminder numbered N those of the
    // reminders numbered N-1 not taken over yet, a saved first reminder its
    // own and the free ones. "Vybrať" is enabled only with rows.
    void setObchPartIDCisloUpom(int obchPartID, int cisloUpom, bool parnewUpom, const QString& Ico,
                                const QString& id);

    QPushButton* BitBtn_Cancel = nullptr; // "Koniec"

protected:
    void fullLoad() override { createAdsTable(); }
    void releaseTable() override;
    void pridat() override; // "Vybrať"
    void buttonsUpdated() override;

private:
    void createAdsTable();

    WorkTable* AdsTableNeuhradeneVysleFaktrury = nullptr;
    int globalObchPartID = 0;
    int globalCisloUpom = 0;
    bool newUpom = false;
    QString globalIco;
    QString globalID;
    bool vybrat_ = false;
};
