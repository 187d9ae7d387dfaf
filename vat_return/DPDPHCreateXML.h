#pragma once
#include "XmlExportDialog.h"

#include <QString>

class WorkTable;

// The save dialog of the VAT return's XML file for electronic filing: asks
// for the path (kept in INI/DialogInitialDir.ini, [lastdirDPDPH] value),
// writes the first record of the return's table in the layout version the
// year and month choose, says "Uložený" and closes. It reads and changes no
// database. A failure while writing is shown and the dialog stays open; the
// file is written whole or not at all. A file the office would refuse (by
// its schema in XSD/ where the program ships one, else by the same rules and
// those of page 1) or a header text with a control character is not written:
// the message names the part, the field and the fault.
class TFDPDPHCreateXML : public XmlExportDialog {
    Q_OBJECT
public:
    explicit TFDPDPHCreateXML(QWidget* parent = nullptr);
    ~TFDPDPHCreateXML() override;

    // The table stays the caller's; the year and the first month of the
    // period filed choose the version.
    void setParams(WorkTable* tableStr1, int parRok, int parMes);

    // The layout version for a year and month: 4 from July 2025 and from
    // 2026, 3 from 2021, 2 from 2018, 1 before.
    static int verzia(int rok, int mes);

protected:
    void zapisat() override;

private:
    void generateXMLVer1();
    void generateXMLVer2();
    void generateXMLVer3();
    void generateXMLVer4();

    WorkTable* tableStr1 = nullptr;
    int Rok = 0;
    int Mes = 0;
};
