#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// "Výber roka": asks for the first accounting year of a new master database.
// The year starts at CGlobalVar::getZakladneUctovnyRok and never goes below it;
// it is set with the arrows or typed.
class TFVyberRoka : public QDialog {
    Q_OBJECT
public:
    explicit TFVyberRoka(QWidget* parent = nullptr);

    // The year shown when the last dialog closed; it outlives the dialog.
    static int getEnterYear();

    // Shows the dialog. year is the year shown when it closed, in every case:
    // closing it without "Uložiť" keeps the year shown as well. Returns
    // whether "Uložiť" closed it.
    static bool chooseYear(QWidget* parent, int& year);

    // The up-down buttons: up adds a year; down takes one away while the year
    // is above the first allowed one.
    void UpDown1Click(bool up);

    QLineEdit* Edit_Rok = nullptr;
    QWidget* UpDown1 = nullptr;
    QToolButton* UpDown1Up = nullptr;
    QToolButton* UpDown1Down = nullptr;
    QPushButton* BitBtn_Ulozit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showYear();
    void takeTypedYear();
};
