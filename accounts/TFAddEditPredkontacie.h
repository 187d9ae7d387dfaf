#pragma once
#include "EditorDialog.h"

#include <QString>

class QPushButton;

// The editor of one pre-set posting ("Predkontácie - Editácia"): its code,
// description and the debit ("MáDať") and credit ("Dal") accounts, typed as
// synthetic and analytic numbers or picked from the chart of accounts. What
// is saved as accounts are the chart rows the numbers were accepted as.
class TFAddEditPredkontacie : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditPredkontacie(QWidget* parent = nullptr);

    // A new pre-set posting (the list passes -1).
    void insert(int parID);
    // An existing one; the code box is disabled when a journal entry of any
    // year carries the code.
    void edit(int ID, int Uct_UctOsn_FK, int Pr_UctOsn_FK, const QString& Typ, const QString& Popis,
              const QString& MaDatSU, const QString& MaDatAU, const QString& DalSU, const QString& DalAU);

    ui::FieldEdit* Edit_Typ = nullptr;    // "Typ", at most 10 characters
    ui::FieldEdit* Edit_Popis = nullptr;  // "Popis", at most 25 characters
    ui::FieldEdit* Edit_SU = nullptr;     // debit synthetic number
    ui::FieldEdit* Edit_AU = nullptr;     // debit analytic number
    QPushButton* BitBtn1 = nullptr;       // debit picker, no tab stop
    ui::FieldEdit* Edit_SUPrt = nullptr;  // credit synthetic number
    ui::FieldEdit* Edit_AUPrt = nullptr;  // credit analytic number
    QPushButton* BitBtn2 = nullptr;       // credit picker, no tab stop

    // The chart row IDs accepted for the debit and credit side; -1 none.
    int getUct_UctOsnFK() const { return Uct_UctOsnFK; }
    int getPrt_UctOsnFK() const { return Prt_UctOsnFK; }

    // The pickers over the chart of accounts.
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One side of the posting: its two edits, its picker and its accepted ID.
    struct Strana {
        ui::FieldEdit* SU;
        ui::FieldEdit* AU;
        QPushButton* picker;
        int* id;
        bool debit;
    };
    Strana madat();
    Strana dal();

    bool controllTyp(QWidget* next);
    bool controllSU(const Strana& s, QWidget* next);
    bool controllAU(const Strana& s, QWidget* next);
    // The account typed on a side, looked up in the chart: its ID is
    // accepted, or "025" is shown and the focus goes to the side's picker.
    bool controllUcet(const Strana& s);
    bool controllTypExsist(const QString& typ) const;
    bool controllIsUctovane(const QString& typ) const;
    void setStranaState(const Strana& s, ui::FieldEdit::State state);
    void picked(const Strana& s);
    // After the first Esc: the side whose picker had the focus last loses its red.
    void afterEscape();

    int globalID = -1;
    int Uct_UctOsnFK = -1;
    int Prt_UctOsnFK = -1;
    QString EditTypText;
    QString EditPopisText;
    QString EditSUText;
    QString EditAUText;
    QString EditSUPrtText;
    QString EditAUPrtText;
    QString lastButton_; // objectName of the button that had the focus last
};
