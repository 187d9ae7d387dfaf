#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QWidget;
namespace ui {
class ListGrid;
class QueryModel;
} // namespace ui

// The framework chart of accounts for businesses: a read-only picker of an
// account template ("RÁMCOVÁ  ÚČTOVÁ  OSNOVA  PRE  PODNIKATEĽOV").
class TFCiselnikUctOsnPod : public QDialog {
    Q_OBJECT
public:
    explicit TFCiselnikUctOsnPod(QWidget* parent = nullptr);
    ~TFCiselnikUctOsnPod() override;

    // The row picked in the last use of the form, valid after it was freed;
    // an empty SU means nothing was picked.
    static QString getSelectedSU();
    static QString getSelectedNazov();
    static QString getSelectedDruh();

    // Shows the form modally through ui::MessageService::execDialog (kind =
    // objectName()); Enter or a double click picks the current row, Esc
    // closes without a pick.
    int execModal();

    QWidget* Panel_Buttons = nullptr;
    QPushButton* Button_Hladat = nullptr; // "Hľadať ", hidden
    QWidget* Panel_Grid = nullptr;
    ui::ListGrid* DBGrid1 = nullptr;

private:
    void vybrat(int row);

    ui::QueryModel* model_ = nullptr;
};
