#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;
class WorkTable;

// The save dialog of the control statement's XML file for eDane: proposes
// the path chosen last (INI/DialogInitialDir.ini, [lastdirKontVykDPH] value;
// without one "kvdph.xml" in the program folder), lets the bookkeeper choose
// another, writes the version of the year, says "Uložený" and closes. A
// failure is shown and the dialog stays open; the old file stays whole.
class TFKontVykDPHCreateXML : public QDialog {
    Q_OBJECT
public:
    explicit TFKontVykDPHCreateXML(QWidget* parent = nullptr);
    ~TFKontVykDPHCreateXML() override;

    // The thirteen header texts, the ten section tables A1 ... D2 (borrowed)
    // and the year that chooses the version.
    void setParams(const QStringList& hlavicka, const QList<WorkTable*>& tabulky, int rok);
    // Shown modally through the message service (kind "TFKontVykDPHCreateXML").
    int execModal();
    const QString& cesta() const { return cestaStr; }

    QLabel* Label1 = nullptr;               // "Cesta:"
    QLineEdit* Edit1 = nullptr;             // the path, shortened; disabled
    QPushButton* Button2 = nullptr;         // "Uložiť"
    QPushButton* BitBtn_Predkont = nullptr; // the save-file dialog
    QTimer* Timer1 = nullptr;

    void Button2Click();
    void BitBtn_PredkontClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void Timer1Timer();
    void zobrazitCestu();

    QStringList hlavicka_;
    QList<WorkTable*> tabulky_;
    int globRok = 0;
    QString cestaStr;
    bool activated_ = false;
};
