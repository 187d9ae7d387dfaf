#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;
class WorkTable;
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// "Vybrať-Pokladňa": a cash document of one cash desk, with what the journal
// has posted of it (rows not fully posted are red). The choice outlives the
// form: read it through the static getters after freeing it.
class TFVybratZPokladne : public QDialog {
    Q_OBJECT
public:
    explicit TFVybratZPokladne(QWidget* parent = nullptr);
    ~TFVybratZPokladne() override;

    // The cash desk's book number and the document number to stand on;
    // loads the list.
    void setDennikCisloForm(const QString& DennikCislo, const QString& cislo);
    int execModal();

    // The chosen document: its number (empty: nothing chosen), ID and total
    // with VAT. Cleared when a picker is created.
    static QString getSelectedCislo();
    static int getSelectedID();
    static double getSelectedSumasdph();

    QTableView* DBGrid_Pokladna = nullptr;
    QPushButton* Button_Vybrat = nullptr; // "Vybrať"

    void Button_VybratClick();

protected:
    // Every close (a choice, Esc, the close box) keeps the widths and drops
    // the work table.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void createAdsTablePokladna();
    void setDBGridPokladnaVisualization();
    void zatvorit();
    void releaseTable();

    ui::ListGrid* grid_ = nullptr; // DBGrid_Pokladna
    ui::WorkTableModel* model_ = nullptr;
    WorkTable* AdsTablePokladna = nullptr;
    QString DennikCisloForm;
    QString CisloForm;
};
