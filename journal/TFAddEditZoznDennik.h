#pragma once
#include "EditorDialog.h"

#include <QString>

class QCheckBox;
class QLabel;

// The editor of one accounting journal ("Zoznam denníkov-Editácia"): its
// number, stored with two digits ("07"), its name and, with budget
// accounting, its with-budget tick.
class TFAddEditZoznDennik : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditZoznDennik(QWidget* parent = nullptr);

    // A new journal with -1; with an ID > 0 the row is read from the
    // journals' work table and its number cannot be changed.
    void setID(int id);
    // An existing journal: its number, name and "Áno" for a journal with
    // budget ("Nie" without).
    void edit(int id, const QString& EditCisloText, const QString& EditNazovText, const QString& checkboxRozpoctom);

    // What the name of a new journal starts with, by its number.
    static QString predponaNazvu(int cislo);
    // Nothing but such a beginning (of any number), or nothing at all: a
    // name the user has not typed yet. The cash desks' editor asks it too.
    static bool lenPredpona(const QString& nazov);

    ui::FieldEdit* Edit_Cislo = nullptr;      // "Číslo", two digits
    ui::FieldEdit* Edit_Nazov = nullptr;      // "Názov"
    QCheckBox* CheckBox_Rozpoctom = nullptr;  // "Áno" ticked, "Nie" not
    QLabel* Label1 = nullptr;                 // "Rozpočtom"

protected:
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFormular();
    void zobrazitUdaje(bool rozpoctom);
    bool controllCislo(QWidget* next);
    bool controllNazov(QWidget* next);

    int id = -1;
    QString EditCisloText;
    QString EditNazovText;
};
