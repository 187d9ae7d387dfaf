#pragma once
#include "EditorDialog.h"
#include "PravidlaJednotky.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;

// "Položka faktúry": one line of the shared line table of the issued
// invoice being edited, read and written by its ID. Price without VAT, VAT
// and tolerance follow quantity, unit price and rate (PravidlaJednotky); the
// VAT type decides the rate of "00" and the reverse-charge box. Nothing
// reaches the database: the invoice's save writes the table.
class TFAddEditJednotliveRozpisy : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddEditJednotliveRozpisy(QWidget* parent = nullptr);
    ~TFAddEditJednotliveRozpisy() override;

    // A new line: its empty row with that ID stands in the table.
    void newRecord2(qint64 id, qint64 FakturaID_FK);
    // An existing line; FakturaID_FK is kept only.
    void EditRecord2(qint64 FakturaID_FK, qint64 id);

    // True when the last editor saved its line; readable after it is freed.
    static bool getulozil();
    // The next exit check of a line editor is skipped (the line grid's Esc).
    static void setPreskocitKontrolu(bool preskocit);

    // Creates the editor on line id, shows it modally and tells whether it saved.
    static bool spustit(QWidget* parent, qint64 id, const QString& FakturaID_FK, bool novy);

    QComboBox* DBLookupComboBox1 = nullptr;      // "Typ dane:"
    QLabel* DBText1 = nullptr;                   // the type's Popis
    ui::FieldEdit* Edit_NazovPolozky = nullptr;  // "Názov položky:", 80
    ui::FieldEdit* Edit_Mnozstvo = nullptr;      // "Množstvo:"
    ui::FieldEdit* Edit_JednotkovaCena = nullptr;// "Jednotková cena:"
    ui::FieldEdit* Edit_SadzbaDPH = nullptr;     // "Sadzba DPH%:", read-only
    QPushButton* BitBtn_Dph = nullptr;           // the rate picker
    ui::FieldEdit* Edit_SumaDPH = nullptr;       // "Suma DPH:"
    ui::FieldEdit* Edit_CenaBezDPH = nullptr;    // "Cena bez DPH:" ("Spolu:" for a non-payer)
    QLabel* Label_CenaBezDPH = nullptr;
    ui::FieldEdit* Edit_Tolerancia = nullptr;    // "Tolerancia:", read-only
    ui::FieldEdit* Edit_Druh = nullptr;          // "Druh:", 30
    QPushButton* BitBtn_Druh = nullptr;          // the kind picker
    ui::FieldEdit* Edit_PovrchUpr = nullptr;     // "Povrch. úpr.:", 20
    QCheckBox* CheckBox_PrenesDanPov = nullptr;  // "Prenesená daňová povinnosť (PDP)"

    // The rule of the VAT type shown (run on each change of the type and
    // once after opening).
    void typDane();
    void vybratSadzbu();
    void vybratDruh();

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;

private:
    void otvorit(qint64 id);
    TextyJednotky texty() const;
    void zobrazit(const TextyJednotky& t);
    QString danTyp() const;
    bool cenaEditovatelna() const;
    bool preskocit();

    bool controllDanTyp();
    bool controllNazov();
    bool controllMnozstvo();
    bool controllJednotkovaCena();
    bool controllSadzba();
    bool controllTolerancie();
    bool controllNulovaSadzba();
    bool controllSumaDPH();
    bool controllCenaBezDPH();
    bool exitSumaDPH();
    bool exitCenaBezDPH();

    PravidlaJednotky pravidla_;
    bool platca_ = false;
    bool rozsirene_ = false; // the organisation with kind and finish
    bool stateInsert = false;
    QString tbName_;
    qint64 id_ = 0;
    qint64 fakturaID_ = -1;
    // Type 00 puts in 0 %; the rate the line had before comes back with
    // another type.
    bool sadzbaTypu00_ = false;
    QString sadzbaPredTypom00_;
};
