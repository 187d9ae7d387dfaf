#pragma once
#include "EditorDialog.h"

#include <QString>

// The editor of one constant symbol ("Editácia-Konštantný symbol").
class TFAddEditCiselnikKonSymb : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditCiselnikKonSymb(QWidget* parent = nullptr);

    // A new symbol (the list passes -1).
    void insert(int parID);
    // An existing one; the symbol box is disabled when an invoice uses the symbol.
    void edit(int ID, const QString& KonSymb, const QString& Popis);

    ui::FieldEdit* Edit_KonSymb = nullptr; // "Konš.symbol", at most 4 characters
    ui::FieldEdit* Edit_Popis = nullptr;   // "Popis", at most 50 characters

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;

private:
    bool controllKonSymb(QWidget* next);
    bool controllPopis(QWidget* next);
    bool controllKonSymbExsist(const QString& konSymb) const;
    bool controllIsUctovane(const QString& konSymb) const;

    int globalID = -1;
    QString EditKonSymbText;
    QString EditPopisText;
};
