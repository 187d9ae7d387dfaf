#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The choice of the earlier invoice years whose unpaid invoices follow the
// closed year into the next one. Protocol: create, ope, show modally, free,
// then getUspVyb. The answer goes to CGlobalVar::setGloSelOldYeaInUza: the
// accounting year first, then every checked year, comma-separated without
// blanks. Closing the window without "Áno" is the refusal.
class TFRokZakVkniFak : public QDialog {
    Q_OBJECT
public:
    explicit TFRokZakVkniFak(QWidget* parent = nullptr);
    ~TFRokZakVkniFak() override;

    // Fills the list with the issue years of the invoice book, newest first,
    // without the accounting year and without invoices that carry no date;
    // every entry checked. A failure is raised as the program's exception.
    void ope();

    // Shows the form modally through the message service (kind
    // "TFRokZakVkniFak").
    int execModal();

    // Whether the form shown last was confirmed; false from the creation of a
    // form until its "Áno".
    static bool getUspVyb();

    // The whole step of the year closing: create, fill, show, free; the
    // verdict. A failure of the filling is raised.
    static bool vybrat(QWidget* owner);

    // ---- controls -----------------------------------------------------------
    QLabel* Label1 = nullptr;                        // "Vyberte rok, ktorý bude "
    QLabel* Label2 = nullptr;                        // "z knihy faktúr prenesené do dalšieho roka"
    QCheckBox* CheckBox_SelDesSelAll = nullptr;      // select all or none
    QListWidget* CheckListBox_RokZakVkniFak = nullptr; // the years, checkable
    QLabel* Label3 = nullptr;                        // "Dokončiť závierku obdobia?"
    QPushButton* BitBtn_Ulozit = nullptr;            // "Áno"

    // ---- handlers, callable as a user would ---------------------------------
    void FormCreate();
    void BitBtn_UlozitClick();
    void CheckBox_SelDesSelAllClick();

    // The years of the list, in order, and those checked.
    QStringList roky() const;
    QStringList zaskrtnuteRoky() const;
};
