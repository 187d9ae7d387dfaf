#pragma once
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;

// Two pages of "Základné nastavenia" that keep options of INI/Settings.ini.
// Each page reads its values with load(), tells whether the user changed
// them (isChanged), checks and normalises them (check, checkField) and writes
// them with save(). The dialog owns the focus handling: on leaving an edit it
// calls checkField and colours the edit; check() is its full check.

// A failed check gives the text for the error box (msg), its solution code
// and, through field, the edit that takes the focus when its page is the
// current one.

// "Predkontačne účty": the accounts of the VAT lines and of the deductible item.
class TPredkontacneUctyPage : public QWidget {
    Q_OBJECT
public:
    explicit TPredkontacneUctyPage(QWidget* parent = nullptr);

    void load();
    bool isChanged() const;
    // All six accounts in the dialog's order: output VAT, input VAT, the
    // deductible item; stops at the first failure.
    bool check(QString& msg, QString& code, QLineEdit** field = nullptr);
    // The exit check of one of this page's edits; true for an edit that is
    // not this page's. Normalises the edit's text ("5" -> "005").
    bool checkField(QLineEdit* edit, QString& msg, QString& code);
    bool hasCheck(const QWidget* edit) const;
    // Raises platform::InOutError when the file cannot be written.
    void save();

    // One check of the dialog's order: output VAT, input VAT, deductible item.
    bool checkVystup(QString& msg, QString& code);
    bool checkVstup(QString& msg, QString& code);
    bool checkOdpPol(QString& msg, QString& code);

    QLineEdit* Edit_VstupSU = nullptr;
    QLineEdit* Edit_VstupAU = nullptr;
    QLineEdit* Edit_VystupSU = nullptr;
    QLineEdit* Edit_VystupAU = nullptr;
    QLineEdit* Edit_OdpPolSu = nullptr;
    QLineEdit* Edit_OdpPolAu = nullptr;

private:
    QLineEdit* accountEdit(const QString& name);

    QString loaded_[6];
};

// "Nastavenia": due days, tolerance, print and entry switches, default VAT rate.
class TNastaveniaPage : public QWidget {
    Q_OBJECT
public:
    explicit TNastaveniaPage(QWidget* parent = nullptr);

    void load();
    bool isChanged() const;
    // Tolerance, due days and the default VAT rate; only the rate can fail.
    bool check(QString& msg, QString& code, QLineEdit** field = nullptr);
    bool checkField(QLineEdit* edit, QString& msg, QString& code);
    bool hasCheck(const QWidget* edit) const;
    void save();

    void checkTolerancia();
    void checkSplatnost();
    bool checkImpSadDph(QString& msg, QString& code);
    // Esc in the due-days or tolerance edit: its loaded text comes back.
    // False for any other widget.
    bool revertField(QWidget* edit);

    QLineEdit* Edit_SpatnostOdDatumuVystav = nullptr;
    QLineEdit* Edit_PolovTolerancia = nullptr;
    QCheckBox* CheckBox_NeuhradFakturyOznacit = nullptr;
    QCheckBox* CheckBox_TlacitLikvidacnyList = nullptr;
    QCheckBox* CheckBox_TlacVysluFaktPriZakn = nullptr;
    QCheckBox* CheckBox_TlacZaknPriPokladni = nullptr;
    QCheckBox* CheckBox_zapamatatSiPosledneUdaje = nullptr;
    QCheckBox* CheckBox_DopPokUceZuctKni = nullptr;
    QLineEdit* Edit_ImpSadDph = nullptr;
    QDateEdit* DTPSystemDatum = nullptr;                  // hidden
    QCheckBox* CheckBox_ZalohaAktualObdobie = nullptr;    // hidden

private:
    QCheckBox* yesNoBox(const QString& name);

    QString loadedSplatnost_;
    QString loadedTolerancia_;
    QString loadedImpSadDph_;
    bool loadedBoxes_[7] = {};
    QString loadedDatum_;
};

// The dialog's full check of both pages in its order: tolerance, due days,
// output VAT, input VAT, default VAT rate, deductible item. Stops at the
// first failure.
bool checkProgramOptions(TPredkontacneUctyPage& ucty, TNastaveniaPage& nastavenia,
                         QString& msg, QString& code, QLineEdit** field = nullptr);
