#pragma once
#include <QDialog>
#include <QString>

class JednotkyFaktury;
class QPushButton;
class QTableView;
class QWidget;
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// The line grid of an issued invoice (DBGrid_JednotkyPreRozpis) over the
// shared line table: titles, the columns a VAT payer sees, the widths of
// INI/TbAddEditVysleFakturyRozpisColmunwidth.ini (col0 to col11, read only)
// and the reverse-charge flag ticked in place. The invoice's editor lays
// out its own grid with it too.
void setDBGridJednotkyPreRozpis(QTableView* grid, ui::WorkTableModel* model);

// "Položky faktúry": the lines of the issued invoice being edited in a large
// grid, added, changed and deleted through the invoice's lines machinery,
// which keeps each line's VAT row in step. The opener creates it on its
// machinery, calls open, runs execModal and frees it.
class TFJednotliveRozpisy : public QDialog {
    Q_OBJECT
public:
    explicit TFJednotliveRozpisy(JednotkyFaktury& jednotky, QWidget* parent = nullptr);
    ~TFJednotliveRozpisy() override;

    // Book number and invoice ID; binds the grid to the shared line table.
    void open(int parDennikCislo, int parIdknihFaktur);
    // Shows the form through ui::MessageService::execDialog (kind "TFJednotliveRozpisy").
    int execModal();

    QWidget* Panel_Buttons = nullptr;
    QPushButton* BitBtn_Pridat = nullptr;  // "Pridať", key P
    QPushButton* BitBtn_Edit = nullptr;    // "Edit", key E, a double click
    QPushButton* BitBtn_Vymazat = nullptr; // "Vymazať", key Delete
    QWidget* Panel_Main = nullptr;
    ui::ListGrid* DBGrid_JednotkyPreRozpis = nullptr;

    void pridat();
    void editovat();
    void vymazat();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reopens the grid on the shared table; the line id becomes current
    // (else the row `row`, else the first).
    void znovuOtvorit(qint64 id = 0, int row = 0);
    qint64 currentID() const;
    bool prikaz(QPushButton* button, void (TFJednotliveRozpisy::*command)(), const char* method);
    void escape();

    JednotkyFaktury& jednotky_;
    ui::WorkTableModel* model_ = nullptr;
    int globalDennikCislo = 0;
    int idknihFaktur = -1;
};
