#pragma once
#include "EditorDialog.h"
#include "VzajomZapocPravidla.h"

#include <QString>

#include <optional>

class QGroupBox;
class QPushButton;
class QWidget;
class WorkTable;
namespace db { struct Statement; }
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// "Vzájomný zápočet pohľadávok a záväzkov - Editácia": one mutual offset with
// a partner, the partner's issued invoices set off (receivables, book 51) and
// his received invoices set off (payables, book 50). Each side is edited in a
// work table shared with the line editor (CGlobalVar::setAdsTableRozpisPoh /
// …Zav) beside a copy of it as loaded; nothing reaches the database before
// "Uložiť", which writes the offset and the lines of both sides in one
// transaction. A new offset edits with ID 0, new lines with -1, -2, ...; the
// database gives the IDs at the save.
class TFVzajomZapocRozpis : public ui::EditorDialog {
    Q_OBJECT
public:
    // Resets the module's saved flag.
    explicit TFVzajomZapocRozpis(QWidget* parent = nullptr);
    ~TFVzajomZapocRozpis() override;

    // A new offset ("0") without a partner ("-1").
    void add(const QString& parId, const QString& parObchPartn);
    // The offset parId with its partner, totals and number, as the list shows them.
    void edit(const QString& parId, const QString& parObchPartn, const QString& SumPoh, const QString& SumZav,
              const QString& cisloPar);
    // The last editor of this kind saved its offset; valid after it is freed.
    static bool getUlozil();
    // The ID of the offset it saved.
    static int getUlozeneID();

    // A side's lines differ from their copy as loaded.
    bool rozpisPohChanged() const;
    bool rozpisZavChanged() const;

    ui::FieldEdit* Edit_Cislo = nullptr;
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
    QGroupBox* GroupBox_Poh = nullptr;
    ui::ListGrid* DBGrid_RozpisPoh = nullptr;
    QPushButton* BitBtn_PridatPoh = nullptr;
    QPushButton* BitBtn_EditPoh = nullptr;
    QPushButton* BitBtn_VymazatPoh = nullptr;
    QLineEdit* Edit_CelkomPoh = nullptr;

    QWidget* Panel_RozpisZav = nullptr;
    QGroupBox* GroupBox_Zav = nullptr;
    ui::ListGrid* DBGrid_RozpisZav = nullptr;
    QPushButton* BitBtn_PridatZav = nullptr;
    QPushButton* BitBtn_EditZav = nullptr;
    QPushButton* BitBtn_VymazatZav = nullptr;
    QLineEdit* Edit_CelkomZav = nullptr;

    // The line commands of each side.
    void pridat();
    void editPoh();
    void deletePoh();
    void pridatZav();
    void editZav();
    void deleteZav();
    // The totals of the amounts set off.
    void setCelkomPoh();
    void setCelkomZav();
    // The partner picker on the typed IČO.
    void selectObchPart();

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One side of the offset: its book, widgets and tables.
    struct Strana {
        QString kniha;      // "51" or "50"
        QString nadpis;     // "Pohľadávky" or "Záväzky"
        QString sirky;      // the column-width file
        ui::ListGrid* grid = nullptr;
        QPushButton* pridat = nullptr;
        QPushButton* edit = nullptr;
        QPushButton* vymazat = nullptr;
        QLineEdit* celkom = nullptr;
        WorkTable* rozpis = nullptr;
        WorkTable* povod = nullptr;
        ui::WorkTableModel* model = nullptr;
        QString indexFile;
        bool zmenena = false;
    };

    QWidget* vytvoritStranu(Strana& s, const char* panel, QWidget*& panelOut, const char* group,
                            QGroupBox*& groupOut, const char* grid, const char* pridat, const char* edit,
                            const char* vymazat, const char* celkom, const QString& celkomPopis);
    void nacitatId(const QString& parId, const QString& parObchPartn);
    void createTempTbRozpis();
    void createStrana(Strana& s);
    void uvolnitStranu(Strana& s);
    void pripravitGrid(Strana& s);
    void obnovitGrid(Strana& s, const QVariant& idToShow = {});
    void tlacidla(Strana& s);
    void setCelkom(Strana& s);
    bool rozpisChanged(const Strana& s) const;
    void zmenaRiadkov(Strana& s);
    void pridatRiadok(Strana& s);
    void editRiadok(Strana& s);
    void vymazatRiadok(Strana& s);
    int dalsieNoveId(const Strana& s) const;
    void zapisatStranu(Strana& s, const QString& idText);
    void ulozitSirky();

    bool zobrazitPartnera(const db::Statement& statement);
    void vycistitPartnera();
    void ulozitTextyPartnera();
    void vyhodnotitPanely();
    void vyhodnotitZmenu();
    bool controllCislo();
    // The number found free before was saved by another user meanwhile: told, navrh proposed.
    bool odmietnutMedzitym(const QString& navrh);
    bool controllIcoFormat();
    // The partner the lines are taken for: the one shown for the IČO in the
    // field, 0 while the IČO is not looked up yet.
    int partnerRiadkov() const;
    // Whether the offset may be saved as it stands, by what is stored now:
    // each side's new or changed lines only on open, uncancelled invoices of
    // the offset's partner and no more than is open on each, and both sides
    // equal to the cent. The refusal names the side and the invoice.
    std::optional<vzajomzapocet::Odmietnutie> odmietnutieZapoctu(db::Connection& conn) const;
    // The lines of both sides as the save would store them: cents by invoice ID.
    QMap<int, qint64> riadkyNaUlozenie() const;
    // After a save: the invoices its entries now post beyond what the offsets set off.
    void upozornitNaZauctovanie(const QList<vzajomzapocet::Prezauctovana>& faktury);
    std::optional<vzajomzapocet::Odmietnutie> odmietnutieStrany(db::Connection& conn, const Strana& s) const;
    bool selectObchPartByIco();
    // The offset's date "dd.MM.yyyy" for a save: as stored, else today's day
    // in the open month.
    QString datumZapoctu(db::Connection& conn, int id) const;
    bool chyba(QLineEdit* edit, const QString& text, const QString& code);

    int globVzajomZapocId = 0;
    int globObchPartnFK = -1;
    int nacitanyPartner_ = -1; // the partner as the offset was opened
    QStringList ulozenePartner_; // the IČO and the partner texts as last shown
    Strana poh_;
    Strana zav_;
    QString overeneCislo_; // the number last found free
};
