#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;
class WorkTable;

// The save dialog of the VAT return's XML file for electronic filing: asks
// for the path (kept in INI/DialogInitialDir.ini, [lastdirDPDPH] value),
// writes the first record of the return's table in the layout version the
// year and month choose, says "Uložený" and closes. It reads and changes no
// database. A failure while writing is shown and the dialog stays open; the
// file is written whole or not at all.
class TFDPDPHCreateXML : public QDialog {
    Q_OBJECT
public:
    explicit TFDPDPHCreateXML(QWidget* parent = nullptr);
    ~TFDPDPHCreateXML() override;

    // The table stays the caller's; year and month choose the version.
    void setParams(WorkTable* tableStr1, int parRok, int parMes);
    // Shown modally through the message service (kind "TFDPDPHCreateXML").
    int execModal();

    // The layout version for a year and month: 4 from June 2025 and from
    // 2026, 3 from 2021, 2 from 2018, 1 before.
    static int verzia(int rok, int mes);

    // The full output path the dialog would write.
    const QString& cesta() const { return cestaStr; }

    QLabel* Label1 = nullptr;          // "Cesta:"
    QLineEdit* Edit1 = nullptr;        // the path, shortened; disabled
    QPushButton* Button2 = nullptr;    // "Uložiť"
    QPushButton* BitBtn_Predkont = nullptr; // the save dialog
    QTimer* Timer1 = nullptr;

    void Button2Click();
    void BitBtn_PredkontClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void Timer1Timer();
    // Edit1 shows cestaStr, its leading folders elided to fit.
    void zobrazitCestu();
    void generateXMLVer1();
    void generateXMLVer2();
    void generateXMLVer3();
    void generateXMLVer4();

    WorkTable* tableStr1 = nullptr;
    int Rok = 0;
    int Mes = 0;
    QString cestaStr;
    bool activated_ = false;
};
