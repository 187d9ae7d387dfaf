#pragma once
#include "EditorDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Rozpis DPH-Editácia": one row of the shared VAT breakdown table of the
// document being edited. The VAT follows base and rate; the VAT type decides
// which flags the row may carry; a VAT that differs from rate × base / 100
// by more than the allowed tolerance is saved only when the user agrees.
// The row is written to the work table only; tbRozpisDPH follows when the
// document is saved.
class TFAddEditRozpisDPH : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditRozpisDPH(QWidget* parent = nullptr);
    ~TFAddEditRozpisDPH() override;

    // Opens the row with that ID of the shared table.
    void setID2(int id);
    // The row was saved (read before the editor is freed).
    bool getUlozil() const { return isSaved(); }

    QComboBox* DBLookupComboBox1 = nullptr;        // "Typ dane:", the Typ of tbDanPolozky
    QLabel* Label_DanTypPopis = nullptr;           // the chosen type's Popis
    ui::FieldEdit* DBEdit_ZakladDane = nullptr;    // "Základ dane:"
    ui::FieldEdit* DBEdit_Sadzba = nullptr;        // "Sadzba:", set by the rate picker only
    QPushButton* BitBtn_Sadzba = nullptr;          // the rate picker
    ui::FieldEdit* DBEdit_DPH = nullptr;           // "DPH:", out of the tab order
    ui::FieldEdit* Edit_Tolerancia = nullptr;      // "Tolerancia:", shown only
    QCheckBox* DBCheckBox_PrenesDanPov = nullptr;  // "Prenesená daňová povinnosť (PDP)"
    QCheckBox* DBCheckBox_OdpDan = nullptr;        // "Odpočítateľná daň"
    ui::FieldEdit* DBEdit_Popis = nullptr;         // hidden, at most 30 characters

    // The rate picker's command.
    void vybratSadzbu();
    // VAT := rate × base / 100, unrounded; then the difference.
    void vypocitatDph();
    // The difference VAT - rate × base / 100 on cents, when base and rate are given.
    void vypocitatToleranciu();
    // The rules of the chosen VAT type.
    void nezdanPolozka();
    // The rules of an arrow key in the type list, by the type shown before it.
    void nezdanPolozkaFromKeyboard(int key);

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString danTyp() const;
    bool controllDanTyp();
    bool controllZakladDane(int mode);
    bool controllSadzba();
    bool controllDPH();
    bool controllTolerancie();
    // The active 0 % rate: its ID into the row, rate "0", the VAT again,
    // the rate button off. False (and a message) when the year has none.
    bool nulovaSadzba();
    void nastavitBox(QCheckBox* box, bool enabled);

    QLineEdit* sadzbaDPHID_ = nullptr; // the row's SadzbaDPHID (hidden, counts as a change)
    QString tbName_;
    QString id_;
    QString tableID_;
    QString tableInID_;
    QString DBEditZakladDaneText;
    bool chybaNulovejSadzbyHlasena_ = false;
};
