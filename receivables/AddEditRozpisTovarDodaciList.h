#pragma once
#include "EditorDialog.h"

#include <QString>

class QLabel;
class QPushButton;
class WorkTable;

// "Tovar - Editácia": one goods line of a delivery note, written into the
// note editor's goods-line work table (CGlobalVar::getAdsTableDodacieListRozpis)
// and nowhere else; the note's save stores it. The VAT follows count, unit
// price and rate for a VAT payer; the organisations that deliver without
// prices see no price, rate or VAT.
class TFAddEditRozpisTovarDodaciList : public ui::EditorDialog {
    Q_OBJECT
public:
    // Resets the module's saved flag.
    explicit TFAddEditRozpisTovarDodaciList(QWidget* parent = nullptr);
    ~TFAddEditRozpisTovarDodaciList() override;

    // A new line with this ID in this note.
    void add(int parID, int parDodacList_FK_PK);
    // The line with this ID, its seven texts as the goods table holds them.
    void edit(int parID, int parDodacList_FK_PK, const QString& parEditKodTovaruText,
              const QString& parEditNazovText, const QString& parEditPocetText,
              const QString& parEditMernJednText, const QString& parEditJednotkovaCenaText,
              const QString& parEditSadzbaDPHText, const QString& parEditSumaDPHText);
    // The last window of this kind saved its line; valid after it is freed.
    static bool getUlozil();

    ui::FieldEdit* Edit_KodTovaru = nullptr;      // "Kód tovaru:"
    ui::FieldEdit* Edit_Nazov = nullptr;          // "Názov tovaru/text:"
    ui::FieldEdit* Edit_Pocet = nullptr;          // "Počet:"
    ui::FieldEdit* Edit_MernJedn = nullptr;       // "Merná jednotka:"
    ui::FieldEdit* Edit_JednotkovaCena = nullptr; // "Jedn. cena:"
    ui::FieldEdit* Edit_SadzbaDPH = nullptr;      // "DPH(%):", set by the rate button only
    QPushButton* BitBtn_Dph = nullptr;            // the rate picker
    ui::FieldEdit* Edit_SumaDPH = nullptr;        // "DPH(Eur):"

    // The rate button's command.
    void vybratSadzbu();

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;

private:
    // A last accepted text and the one accepted before it.
    struct Par {
        QString posledny;
        QString predtym;
        void posunut(const QString& novy)
        {
            predtym = posledny;
            posledny = novy;
        }
        bool rovnake() const { return posledny == predtym; }
    };

    void nacitat(const QString& kod, const QString& nazov, const QString& pocet, const QString& mernJedn,
                 const QString& cena, const QString& sadzba, const QString& dph);
    bool controllPovinny(QLineEdit* edit, const QString& nazovPola);
    bool controllPocet();
    bool controllJednotkovaCena();
    bool controllSumaDPH();
    void vypocitatDph();
    WorkTable* tabulka() const;

    int globID = 0;
    int globDodacList_FK_PK = 0;
    Par pocetList;
    Par jednotkovaCenaList;
    Par sadzbaDPHList;
};
