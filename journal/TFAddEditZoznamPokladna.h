#pragma once
#include "EditorDialog.h"

#include <QString>

// The editor of one cash desk ("Zoznam pokladňa"): its number (31 to 40,
// CGlobalVar::getPokladnaCislo), fixed once the desk exists, and its name. A
// new desk is marked "P" and its ID in two digits.
class TFAddEditZoznamPokladna : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditZoznamPokladna(QWidget* parent = nullptr);

    // A new cash desk.
    void insertInto();
    // An existing one with its mark, number and name.
    void editInot(int ID, const QString& Znak, const QString& EditCisloText, const QString& EditNazovText);

    // What the name of a new cash desk starts with, by its number.
    static QString predponaNazvu(int cislo);

    ui::FieldEdit* Edit_Cislo = nullptr; // "Číslo", two digits
    ui::FieldEdit* Edit_Nazov = nullptr; // "Názov"

protected:
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool controllCislo(QWidget* next);
    bool controllNazov(QWidget* next);

    bool insertMode = false;
    int id = -1;
    QString znakForm;
    QString EditCisloText;
    QString EditNazovText;
};
