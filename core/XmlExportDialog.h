#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;

// A file the export cannot write at cesta (a missing folder, one without the
// right to write, a full disk): thrown as platform::Refusal, whose message
// names the file, says why as far as the folder tells and asks for another
// folder. The writers call it when the temporary file cannot be made,
// written or put in the target's place.
[[noreturn]] void nedaSaZapisat(const QString& cesta);

// The small save dialog of an XML file for electronic filing: it proposes
// the path chosen last (INI/DialogInitialDir.ini, key "value" of the given
// section; without one the default file in the program folder), lets the
// bookkeeper choose another through the save-file dialog, writes the file
// (zapisat of the subclass), says "Uložený" (titled "Export do XML
// (eDane)", the command that opened it) and closes. A refused file
// (platform::Refusal) is shown in the error box by its message alone, as is
// a file the chosen folder does not take (nedaSaZapisat); any other failure
// with its error trail, after the message, as "???". The dialog stays open
// either way.
class XmlExportDialog : public QDialog {
    Q_OBJECT
public:
    // className names the dialog in error trails and in the message
    // service; the save-file dialog shows titulok.
    XmlExportDialog(QWidget* parent, const QString& className, const QString& iniSection,
                    const QString& defaultName, const QString& titulok);
    ~XmlExportDialog() override;

    // Shown modally through the message service (kind className).
    int execModal();
    // The full output path the dialog would write.
    const QString& cesta() const { return cestaStr; }

    QLabel* Label1 = nullptr;               // "Cesta:"
    QLineEdit* Edit1 = nullptr;             // the path, shortened; disabled
    QPushButton* Button2 = nullptr;         // "Uložiť"
    QPushButton* BitBtn_Predkont = nullptr; // the save-file dialog
    QTimer* Timer1 = nullptr;

    void Button2Click();
    void BitBtn_PredkontClick();

protected:
    // Writes the file to cesta(); throws on failure (the old file stays).
    virtual void zapisat() = 0;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void Timer1Timer();
    void zobrazitCestu();
    void ukazatChybu(const char* method, const std::exception& e);

    QString className_;
    QString iniSection_;
    QString defaultName_;
    QString titulok_;
    QString cestaStr;
    bool activated_ = false;
};
