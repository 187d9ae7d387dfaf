#pragma once
#include <QDialog>
#include <QList>
#include <QString>

#include "OrganizacieU.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Výber organizácie": picks the organisation by its name; a new one is added
// by its IČO and name, which makes its master database.
class TFVyberOrganizacie : public QDialog {
    Q_OBJECT
public:
    explicit TFVyberOrganizacie(QWidget* parent = nullptr);

    // The results of the last dialog; they outlive it and are cleared when
    // the next one is created.
    static QString getNameOrganzacie();
    static QString getIco();
    static bool getPotvrdene();

    // Shows the dialog; true, with the chosen IČO and name, when an
    // organisation was chosen with "Vybrať". CGlobalVar is left as it was.
    static bool chooseOrganisation(QWidget* parent, QString& ico, QString& name);

    // The organisations below the database root, in Slovak order of their
    // names. An organisation whose record has no name is listed under its IČO;
    // a name that several carry is followed by " (<IČO>)" so that each name
    // finds one entry.
    static QList<TOrganizacia> zoznamOrganizacii();
    // The entry of the IČO in that list; false when it is not there.
    static bool najstOrganizaciu(const QString& ico, TOrganizacia* found = nullptr);

    // Shows the IČO and municipality code of the entry the text names;
    // "Vybrať" is enabled only while it names one.
    void ComboBox_OrganizaciaChange(const QString& text);
    // Takes the entry whose name the box shows; a text that names no entry
    // is refused with the error box and the dialog stays open.
    void Button_VybratClick();
    // Adds the organisation of Edit_NoveIco (exactly eight digits, not yet
    // present) and Edit_NovyNazov (not empty, not yet used): its master
    // database is created and carries the IČO and the name. The new entry is
    // then shown in the box.
    void Button_PridatClick();

    QComboBox* ComboBox_Organizacia = nullptr;
    QLabel* Label_ICO = nullptr;
    QLabel* Label_KodObce = nullptr;
    QPushButton* Button_Vybrat = nullptr;
    QLineEdit* Edit_NoveIco = nullptr;
    QLineEdit* Edit_NovyNazov = nullptr;
    QPushButton* Button_Pridat = nullptr;

private:
    void nacitatZoznam();
    const TOrganizacia* entryByName(const QString& name) const;

    QList<TOrganizacia> zoznam_;
};
