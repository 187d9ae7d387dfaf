#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// "Zoznam upomienok": the payment reminders of the year. New reminders,
// edits and deletes go through the reminder editor (TFAddEditUpomienka);
// after each the list is built again, sorted by name. The main window and
// the issued invoices' book open it modally, maximised; the book first asks
// for a reminder of one overdue invoice (upomienkaFromKnihFaktur), whose
// editor opens once when the list is first shown.
class TFUpomienky : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFUpomienky(QWidget* parent = nullptr);
    ~TFUpomienky() override;

    // A year file without the reminders' invoice column gets it here when
    // the start-up could not add it (another user was writing);
    // false, told to the user, while that is still so.
    static bool pripravitSubor(QWidget* owner);

    // Shown modally and maximised; the invoice book's request is run once
    // it is up.
    int execModal(QWidget* owner);
    // The print dialog "Tlač" opens with ("Upomienka", "Upomienka", "") and
    // the current reminder's ID.
    void setTlacUpomienky(TlacoveZostavy open);

    // The invoice book's request: a reminder of the invoice faktID of the
    // partner ico.
    void upomienkaFromKnihFaktur(int faktID, const QString& ico);
    // Opens the editor for that request, once; nothing without one.
    void spracovatZKnihyFaktur();

protected:
    void fullLoad() override { createAdsTableUpomienky(); }
    void releaseTable() override;
    void pridat() override;
    void editovat() override;
    void vymazat() override;
    void buttonsUpdated() override;
    bool formKey(QKeyEvent* event) override;
    db::Condition filterCondition(const QString& text) const override;

private:
    void createAdsTableUpomienky();
    // The list built again, sorted by name, on the reminder id.
    void obnovit(const QVariant& id);

    WorkTable* AdsTableUpomienka = nullptr;
    TlacoveZostavy tlac_;
    bool fromFormKnihFaktur = false;
    int globalfaktID = 0;
    QString globalFaktIco;
};
