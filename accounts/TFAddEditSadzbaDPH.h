#pragma once
#include "EditorDialog.h"

#include <QString>

// The editor of one VAT rate ("Edit-Sadzba DPH"). The type is the rate's ID
// and cannot be typed; the rate is a whole number, unique over every row of
// tbSadzDph, active or not, and stays as it is once a VAT breakdown line uses
// the rate. Every save makes the rate active.
class TFAddEditSadzbaDPH : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditSadzbaDPH(QWidget* parent = nullptr);

    // A new rate; the type shows the ID it is expected to get.
    void add();
    // An existing rate, its values as the list shows them.
    void edit(const QString& id, const QString& EditTypText, const QString& EditPopisText,
              const QString& EditSadzbaText);

    ui::FieldEdit* Edit_Typ = nullptr;    // "Typ", always disabled
    ui::FieldEdit* Edit_Popis = nullptr;  // "Popis", at most 40 characters
    ui::FieldEdit* Edit_Sadzba = nullptr; // "Sadzba", digits only

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;

private:
    bool controllTyp(QWidget* next);
    bool controllPopis(QWidget* next);
    bool controllSadzba(QWidget* next);
    bool refuse(QLineEdit* edit);
    bool controllIsUsed(const QString& id) const;

    bool stateInsert = false;
    QString globalId;
};
