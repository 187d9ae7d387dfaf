#pragma once
#include "EditorDialog.h"

#include <QString>

// The editor of one tax office (tbDanUrad).
class TFAddEditZoznamDanUrad : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditZoznamDanUrad(QWidget* parent = nullptr);

    // A new office.
    void insertInto();
    // An existing office; Fax is accepted and ignored (the column is never written).
    void editInot(int ID, const QString& Nazov, const QString& Ulica, const QString& PSC, const QString& Miesto,
                  const QString& Fax);

    ui::FieldEdit* Edit_Nazov = nullptr;  // "Názov:", 1-50 characters
    ui::FieldEdit* Edit_Ulica = nullptr;  // "Ulica:", at most 50
    ui::FieldEdit* Edit_PSC = nullptr;    // "PSČ:", at most 6
    ui::FieldEdit* Edit_Miesto = nullptr; // "Miesto:", 1-50 characters

protected:
    bool ulozitUdaje() override;

private:
    bool controllNazov();
    bool controllMiesto();
    // "<caption> " + error text 1 + "!!!" with code 001 unless the text has 1 to 50 characters.
    bool controllDlzka(ui::FieldEdit* edit, const QString& caption);

    int globID = -1; // -1 for a new office
};
