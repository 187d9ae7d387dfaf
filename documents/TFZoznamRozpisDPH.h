#pragma once
#include <QDialog>
#include <QString>
#include <QVariant>

class QPushButton;
class QTimer;
class QWidget;
class WorkTable;
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// "Zoznam rozpis DPH": the VAT breakdown rows of one document in the shared
// work table of its editor (RozpisDPHDokladu), with add, edit and delete.
// The opener creates it, calls one of the two setters, runs execModal,
// frees it and reads getUlozil.
class TFZoznamRozpisDPH : public QDialog {
    Q_OBJECT
public:
    explicit TFZoznamRozpisDPH(QWidget* parent = nullptr);
    ~TFZoznamRozpisDPH() override;

    // Caption "Rozpis DPH dokladu Prijatá faktúra č. " + fakturaCislo.
    // enabledButtons: "Pridať" and "Vymazať" usable (a document not yet posted).
    void setFromKnihaFaktur(const QString& parTableID, const QString& parTableInID, const QString& fakturaCislo,
                            int formleft, int formTop, bool enabledButtons);
    // Caption "Rozpis DPH dokladu Pokladňa č. " + fakturaCislo.
    void setFromPokladna(const QString& parTableID, const QString& parTableInID, const QString& fakturaCislo,
                         int formleft, int formTop, bool enabledButtons);
    // The last add or edit of the last showing saved its row; outlives the form.
    static bool getUlozil();
    // Shows the form through ui::MessageService::execDialog (kind "TFZoznamRozpisDPH").
    int execModal();

    QWidget* Panel_Buttons = nullptr;
    QPushButton* BitBtn_Pridat = nullptr;  // "Pridať", key P
    QPushButton* BitBtn_Edit = nullptr;    // "Edit", key E, Enter, a double click
    QPushButton* BitBtn_Vymazat = nullptr; // "Vymazať", key Delete
    QWidget* Panel_Grid = nullptr;
    ui::ListGrid* DBGrid1 = nullptr;
    QTimer* Timer_ButtonsEnabled = nullptr;

    // The commands of the three buttons.
    void pridat();
    void editovat();
    void vymazat();
    // The button timer's tick.
    void Timer_ButtonsEnabledTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void nastav(const QString& caption, const QString& parTableID, const QString& parTableInID, int formTop,
                bool enabledButtons);
    // Binds the grid to the shared table and lays out its columns; the row
    // with ID idToShow becomes current (else the first).
    void nastavitGrid(const QVariant& idToShow = {});
    void setDBGridColumns();
    void ulozitSirky();
    WorkTable* tabulka() const;
    bool hasRows() const;
    QVariant currentID() const;
    bool prikaz(QPushButton* button, void (TFZoznamRozpisDPH::*command)(), const char* method);

    ui::WorkTableModel* model_ = nullptr;
    QString globTableID;
    QString globTableInID;
    bool tlacidlaPovolene_ = false;
    bool sirkyNacitane_ = false;
};
