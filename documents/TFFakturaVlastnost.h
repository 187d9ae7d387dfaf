#pragma once
#include "FormOpeners.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class WorkTable;
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// The properties of one invoice in three read-only grids: the invoice
// ("Údaje - Zaknihovanie"), the entries that posted it ("Údaje -
// Zaúčtovanie") and those that paid or settled it ("Údaje - Úhrada"). The
// invoice book creates it, calls setDennikCisloID, shows it modally and
// frees it.
class TFFakturaVlastnost : public QDialog {
    Q_OBJECT
public:
    explicit TFFakturaVlastnost(QWidget* parent = nullptr);
    ~TFFakturaVlastnost() override;

    // Book 50 to 53 and the invoice's ID; loads the three grids. An invoice
    // without a partner shows too; an ID that is no number, or a book that
    // is none of the four, shows nothing.
    void setDennikCisloID(int dennikCislo, const QString& ID);

    // Opened by name: {book, ID}.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);

    ui::ListGrid* DBGrid_Faktura = nullptr;
    ui::ListGrid* DBGrid_Zauctovanie = nullptr;
    ui::ListGrid* DBGrid_Uhrada = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void createAdsTableKnihaFaktur();
    void createAdsTableUctDennik();
    void createAdsTableUhrada();
    // Drops a grid's model and its work table.
    void uvolnit(ui::ListGrid* grid, WorkTable*& table, const QString& indexFile);
    void setJournalGrid(ui::ListGrid* grid, WorkTable* table, const QString& indexFile, const QString& widthFile,
                        bool platby);
    void zatvorit();

    int globaldennikCislo = 0;
    QString globalID;
    WorkTable* AdsTableKnihaFaktur = nullptr;
    WorkTable* AdsTableZauctovanie = nullptr;
    WorkTable* AdsTableUhrada = nullptr;
    bool zatvorene_ = false;
};
