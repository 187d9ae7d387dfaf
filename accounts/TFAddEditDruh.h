#pragma once
#include "EditorDialog.h"

#include <QString>

// The editor of one item kind ("Editácia-Druh"). A kind is unique in tbDruh.
class TFAddEditDruh : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditDruh(QWidget* parent = nullptr);

    // A new kind.
    void add();
    // An existing kind.
    void edit(int parID, const QString& parDruh);

    // True when no other kind has the text of the box; otherwise the error
    // box (error text 7, code 001) is shown and the focus goes back to the box.
    bool controllDublicita();

    ui::FieldEdit* Edit_Druh = nullptr; // "Druh", at most 30 characters

protected:
    bool ulozitUdaje() override;

private:
    bool controllDruh();

    int globalID = -1; // -1 for a new kind
};
