#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WorkTable;

namespace ui { class ListGrid; }

// "Hromadný príkaz na úhradu ": the received invoices ticked in the list of
// unpaid ones (CGlobalVar::getSelectedDbGridRowList when it is created) as one
// SEPA credit transfer file (pain.001.001.03) for the bank, with the payer
// from the basic parameters and a message to each recipient. "Potvrdiť"
// writes the file and closes; "Zamietnuť" and Esc close. Nothing goes to the
// database.
class TFPrevodnyPrikaz : public QDialog {
    Q_OBJECT
public:
    explicit TFPrevodnyPrikaz(QWidget* parent = nullptr);
    ~TFPrevodnyPrikaz() override;

    // Shown modally through the message service (kind "TFPrevodnyPrikaz").
    int execModal();
    // Checks the bank data and writes the file; true when it was written.
    // A fault is shown in the error box and nothing is written.
    bool generateXML();
};
