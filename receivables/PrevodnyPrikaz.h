#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WorkTable;

namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// "Hromadný príkaz na úhradu ": the received invoices ticked in the list of
// unpaid ones (CGlobalVar::getSelectedDbGridRowList when it is created) as one
// SEPA credit transfer file (pain.001.001.03) for the bank, with the payer
// from the basic parameters and a message to each recipient. "Potvrdiť"
// writes the file and closes; "Zamietnuť" and Esc close. Nothing goes to the
// database. A file the bank's schema (XSD/ beside the program) refuses is not
// written.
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

    // ---- "Platiteľ " -------------------------------------------------------
    QGroupBox* GroupBox_Platitel = nullptr;
    QLineEdit* Edit_Meno = nullptr;       // read-only
    QLineEdit* Edit_Ico = nullptr;        // read-only
    QLineEdit* Edit_Account = nullptr;    // read-only
    QLineEdit* Edit_Code = nullptr;       // read-only
    QLineEdit* Edit_Bic = nullptr;        // read-only
    QLineEdit* Edit_Iban = nullptr;       // read-only
    QLineEdit* Edit_Mena = nullptr;       // "EUR", read-only
    QLineEdit* Edit_CelkomSuma = nullptr; // the total to pay, read-only
    QLineEdit* Edit_DtSplatnost = nullptr; // "dd.MM.yyyy"
    QLineEdit* Edit_DtVystav = nullptr;    // "dd.MM.yyyy"
    QLineEdit* Edit_Miesto = nullptr;

    // ---- "Príjemca" --------------------------------------------------------
    QGroupBox* GroupBox_Prijemca = nullptr;
    ui::ListGrid* DBGrid_Prijemca = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr; // Comment of the current row, at most 140 characters

    // ---- "XML súbor" -------------------------------------------------------
    QGroupBox* GroupBox_XmlSubor = nullptr;
    QLineEdit* Edit_CestaKSuboreXML = nullptr; // the folder, left-elided; the whole path as its tool tip
    QPushButton* BitBtn_Predkont = nullptr;    // chooses the folder
    QLineEdit* Edit_MenoSuboruXml = nullptr;   // "sct_<IČO>*.xml"

    QPushButton* BitBtn_Ulozit = nullptr; // "Potvrdiť"
    QPushButton* BitBtn_Cancel = nullptr; // "Zamietnuť"

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One recipient as the file takes it.
    struct Prijemca {
        QString cislo;
        QString nazov;
        QString obchPartner;
        QString iban; // electronic form
        QString bic;  // trimmed, upper case; empty when none
        qint64 centy = 0;
        QString varSymb;
        QString specSymb;
        QString konsSymb;
        QString sprava;
    };

    void buildWidgets();
    void FormCreate();
    void nacitatPlatitela();
    void naplnitPrijemcov();
    void nastavitGrid();
    void zrusitTabulku();
    void nacitatPriecinok();
    void zobrazitPriecinok();
    void BitBtn_PredkontClick();
    void BitBtn_UlozitClick();
    void FormClose();
    void riadokZmeneny();
    void spravaZmenena();

    QList<Prijemca> prijemcovia() const;
    QStringList chyby(const QList<Prijemca>& rows) const;
    QByteArray dokument(const QList<Prijemca>& rows) const;
    // The bank's schema on the order: its first fault as the form names
    // it, empty when the bank takes the file.
    QString chybaSchemy(const QByteArray& xml, const QList<Prijemca>& rows) const;

    WorkTable* tabulka_ = nullptr;
    ui::WorkTableModel* model_ = nullptr;
    QString EditCestaKSuboreXMLText; // the folder of the file
    QString EditMenoSuboruXmlText;   // "sct_" + IČO
    bool nacitavamSpravu_ = false;
    int zmenaPozicia_ = 0; // the last change of DBMemo1: where, and how much came in
    int zmenaPridane_ = 0;
    bool zatvoreny_ = false;
};
