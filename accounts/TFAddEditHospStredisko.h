#pragma once
#include "EditorDialog.h"

#include <QString>

// The editor of one cost centre ("Hospodárske stredisko - Editácia").
class TFAddEditHospStredisko : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditHospStredisko(QWidget* parent = nullptr);

    // A new cost centre (the list passes -1).
    void insert(int parID);
    // An existing one; the code box is disabled when a journal entry uses the code.
    void edit(int ID, const QString& Kod, const QString& Nazov);

    ui::FieldEdit* Edit_Kod = nullptr;   // "Kód", at most 3 characters
    ui::FieldEdit* Edit_Nazov = nullptr; // "Názov", at most 60 characters

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;

private:
    bool controllKod(QWidget* next);
    bool controllNazov(QWidget* next);
    bool controllKodExsist(const QString& kod) const;
    bool controllIsUctovane(const QString& kod) const;

    int globalID = -1;
    QString EditKodText;
    QString EditNazovText;
};
