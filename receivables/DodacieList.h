#pragma once
#include "ListForm.h"

#include <QString>

class QAction;
class QMenu;
class WorkTable;

// "Dodacie listy": the delivery notes of the year with their partners. New
// notes (empty, or from an issued invoice), edits and deletes go through the
// note editor (TFFAddEditRozpisDodacieList); after a save only that note's
// row is read again. The main window opens it modally, maximised.
class TFDodacieList : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFDodacieList(QWidget* parent = nullptr);
    ~TFDodacieList() override;

    // Shown modally and maximised.
    int execModal(QWidget* owner);
    // The print dialog "Tlač" opens with ("DodaciList", "Dodací list", "")
    // and the current note's ID.
    void setTlacDodacieho(TlacoveZostavy open);

    QMenu* PopupMenu_Pridat = nullptr;
    QAction* Novy1 = nullptr;          // "Nový"
    QAction* VyslychFaktur1 = nullptr; // "Vyšlých faktúr"

    // "Nový" and "Vyšlých faktúr".
    void novy();
    void zVyslejFaktury();

protected:
    void fullLoad() override { createAdsTableDodacieList(); }
    void releaseTable() override;
    void pridat() override;
    void editovat() override;
    void vymazat() override;
    void buttonsUpdated() override;
    bool formKey(QKeyEvent* event) override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;

private:
    void createAdsTableDodacieList();
    void setAdsTableDodacieListPriEdit(int id);

    WorkTable* AdsTableDodacieList = nullptr;
    TlacoveZostavy tlac_;
};
