#pragma once
#include "EditorDialog.h"

#include <QString>

class QGroupBox;
class QPushButton;
class QWidget;
class WorkTable;
namespace db { struct Statement; }
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// "Dodací list - Editácia": one delivery note, its header and its goods
// lines. The lines are edited in a work table shared with the goods-line
// editor (CGlobalVar::setAdsTableDodacieListRozpis) beside a snapshot of them
// as loaded; nothing reaches the database before "Uložiť", which writes the
// note, inserts the new lines under its ID, updates the changed ones and
// deletes the removed ones in one transaction. A new note edits with ID 0,
// new lines with -1, -2, ...; the database gives the IDs at the save.
class TFFAddEditRozpisDodacieList : public ui::EditorDialog {
    Q_OBJECT
public:
    // Resets the module's saved flag.
    explicit TFFAddEditRozpisDodacieList(QWidget* parent = nullptr);
    ~TFFAddEditRozpisDodacieList() override;

    // A new note ("0") or the lines already under parId; no partner yet.
    void add(const QString& parId, const QString& parObchPartn);
    // The note parId with its partner, number, date and customer number.
    void edit(const QString& parId, const QString& parObchPartn, const QString& parCislo,
              const QString& parDatumVystavenia, const QString& parEditZakCisloText);
    // A new note ("0") with the partner and the items of the issued invoice
    // parFaktID; an invoice not found gives an empty note.
    void vystavitZvyslejFakturi(const QString& parId, const QString& parFaktID);
    // The last editor of this kind saved its note; valid after it is freed.
    static bool getUlozil();
    // The ID of the note it saved.
    static int getUlozeneID();

    // The goods lines differ from the snapshot: a line added, removed, or
    // any of its values changed.
    bool rozpisDodacieListChanged() const;

    ui::FieldEdit* Edit_Cislo = nullptr;
    ui::FieldEdit* Edit_DatumVystav = nullptr;
    ui::FieldEdit* Edit_ZakCislo = nullptr;
    ui::FieldEdit* Edit_Ico = nullptr;
    QPushButton* BitBtn1 = nullptr; // the partner picker
    ui::FieldEdit* Edit_Nazov = nullptr;
    ui::FieldEdit* Edit_Dic = nullptr;
    ui::FieldEdit* Edit_DicDph = nullptr;
    ui::FieldEdit* Edit_Ulica = nullptr;
    ui::FieldEdit* Edit_SupisneCislo = nullptr;
    ui::FieldEdit* Edit_OrientacneCislo = nullptr;
    ui::FieldEdit* Edit_Psc = nullptr;
    ui::FieldEdit* Edit_Obec = nullptr;
    QWidget* Panel_RozpisPoh = nullptr;
    QGroupBox* GroupBox_Faktur = nullptr;
    ui::ListGrid* DBGrid_RozpisFaktur = nullptr;
    QPushButton* BitBtn_PridatPoh = nullptr;
    QPushButton* BitBtn_EditPoh = nullptr;
    QPushButton* BitBtn_VymazatPoh = nullptr;

    // The line commands.
    void pridatPoh();
    void editPoh();
    void vymazatPoh();
    // The partner picker on the typed IČO.
    void selectObchPart();

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nacitatId(const QString& parId, const QString& parObchPartn);
    void vycistitHlavicku();
    void createTempTbRozpisFaktur();
    void pripravitGrid();
    void obnovitGrid(const QVariant& idToShow = {});
    void tlacidlaRiadkov();
    void zmenaRiadkov();
    bool zobrazitPartnera(const db::Statement& statement);
    void vycistitPartnera();
    bool selectObchPartByIco(bool sHlasenim);
    void vyhodnotitPanel(QWidget* odkial);
    bool controllCislo();
    // The number found free before was saved by another user meanwhile: told, navrh proposed.
    bool odmietnutMedzitym(const QString& navrh);
    bool controllDatum();
    bool controllZakCislo();
    bool controllIcoFormat();
    bool controllRozpis();
    bool chyba(QLineEdit* edit, const QString& text, const QString& code);
    int dalsieNoveId() const;
    void ulozitSirky();
    void uvolnitTabulky();

    int globDodacieListId = 0;
    int globObchPartnFK = -1;
    WorkTable* rozpis_ = nullptr;
    WorkTable* AdsTableDodacieListRozpisPovod = nullptr;
    ui::WorkTableModel* model_ = nullptr;
    QString indexFile_;
    QString overeneCislo_; // the number last found free
};
