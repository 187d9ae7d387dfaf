#pragma once
#include "EditorDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QPushButton;

// The editor of one chart account ("Účtová osnova-Editácia").
class TFAddEditUctovaOsnova : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditUctovaOsnova(QWidget* parent = nullptr);

    // A new account (the list passes -1).
    void setID(int id);
    // An existing account; parDruh is the kind's letter (A, P, N, V, U).
    void edit(int parId, const QString& parEditSUText, const QString& parEditAUText, const QString& parEditNazovText,
              const QString& parDruh, const QString& EditMaDatText, const QString& EditDalText,
              const QString& parEditNazovFrText);
    // As edit; the list passes "-1", so the copy is saved as a new account.
    void duplovat(const QString& parId, const QString& parEditSUText, const QString& parEditAUText,
                  const QString& parEditNazovText, const QString& parDruh, const QString& EditMaDatText,
                  const QString& EditDalText, const QString& parEditNazovFrText);

    QGroupBox* GroupBox_Ucet = nullptr;         // "Účet"
    ui::FieldEdit* Edit_SU = nullptr;           // "Syn.ú.", 3 digits
    ui::FieldEdit* Edit_AU = nullptr;           // "Ana.ú.", 3 digits
    QPushButton* SpeedButton_UctOsnPod = nullptr; // the framework chart (no tab stop)
    ui::FieldEdit* Edit_Nazov = nullptr;        // "Názov položky:", at most 100 characters
    QComboBox* ComboBox_Druh = nullptr;         // "Aktíva" ... "Uzávierkový " = A, P, N, V, U
    QGroupBox* GroupBox_PocStav = nullptr;      // "Počiatočný stav"
    ui::FieldEdit* Edit_MaDat = nullptr;        // "Má dať"
    ui::FieldEdit* Edit_Dal = nullptr;          // "Dal"
    QGroupBox* GroupBox_NazovFr = nullptr;      // shown for the two firms with a second name
    ui::FieldEdit* Edit_NazovFr = nullptr;      // "Názov položky(Fr):", at most 100 characters

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;

private:
    void prepare(int parId, const QString& su, const QString& au, const QString& nazov, const QString& druh,
                 const QString& maDat, const QString& dal, const QString& nazovFr);
    void fillControls();
    void SpeedButton_UctOsnPodClick();

    // An exit check that must not judge: the picker is open or has the focus.
    bool nesudit(QWidget* next) const;
    bool controllSU(QWidget* next);
    bool controllAU(QWidget* next);
    bool controllNazov(QWidget* next);
    bool controllMaDat(QWidget* next);
    bool controllDal(QWidget* next);
    bool controllDuplicitaSUAU();
    // The pair of the numbers: the one in tbRozpocUcty, or a new one.
    qint64 cisloParu(const QString& su, const QString& au);

    int id = -1;
    QString EditSUText;
    QString EditAUText;
    QString EditNazovText;
    QString EditMaDatTextForm;
    QString EditDalTextForm;
    QString EditNazovFrText;
    int ComboBoxDruhItemIndex = 0;
    bool NazovPolozkyFrExsist = false;
    bool nazovFrShown = false;
    bool vyberOtvoreny = false;
};
