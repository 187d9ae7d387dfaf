#pragma once
#include "EditorDialog.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;
class QTimer;
class WorkTable;
namespace db {
class Connection;
struct Statement;
} // namespace db
namespace ui {
class ListGrid;
class WorkTableModel;
} // namespace ui

// "Upomienka - Editácia -": one payment reminder, its header and the overdue
// invoices it lists. The invoices live in a work table beside a copy of them
// as opened; "Uložiť" writes the reminder, removes the rows of the copy and
// writes the list, all in one transaction. A new reminder edits with ID 0
// and gets its ID at the save. A list that differs from the copy counts as
// a change. The texts of a new reminder are proposed from INI/Upomienka.ini
// and written back there when the editor goes.
class TFAddEditUpomienka : public ui::EditorDialog {
    Q_OBJECT
public:
    // Resets the module's saved flag.
    explicit TFAddEditUpomienka(QWidget* parent = nullptr);
    ~TFAddEditUpomienka() override;

    void setNew();
    void setEdit(const QString& id, const QString& EditNameUpomText, const QString& EditCisloUpomText,
                 const QString& EditNazovText, const QString& EditIcoText, const QString& EditPscText,
                 const QString& EditObecText, const QString& MemoHoreTextLines, const QString& MemoDoleTextLines,
                 const QString& EditVybavujeText, const QString& EditTelText);
    // A new reminder for one overdue issued invoice of the invoice book:
    // numbered one above the latest reminder that holds it.
    void setFromKnihFaktur(int faktID, const QString& ico);

    // The last editor of this kind saved; valid after it is freed.
    static bool getUlozil();
    // The ID it saved.
    static int getUlozeneID();

    // The commands of the buttons.
    void pridat();
    void pridatAutomaticky();
    void vymazat();
    void selectObchPart();
    // Enter in the IČO: the check, then the partner by IČO; the focus moves on.
    bool icoEnter();

    // The invoice list differs from the copy taken when the editor opened.
    bool faktChanged() const;
    double dlhSpolu() const { return dlh_; }

    ui::FieldEdit* Edit_NameUpom = nullptr;
    ui::FieldEdit* Edit_CisloUpom = nullptr;
    ui::FieldEdit* Edit_Ico = nullptr;
    QPushButton* BitBtn1 = nullptr;
    ui::FieldEdit* Edit_Nazov = nullptr;
    ui::FieldEdit* Edit_Psc = nullptr;
    ui::FieldEdit* Edit_Obec = nullptr;
    QPlainTextEdit* Memo_HoreText = nullptr;
    QPlainTextEdit* Memo_DoleText = nullptr;
    ui::ListGrid* DBGrid_Fakt = nullptr;
    QLineEdit* Edit_DlhSpolu = nullptr;
    ui::FieldEdit* Edit_Vybavuje = nullptr;
    ui::FieldEdit* Edit_Tel = nullptr;
    QPushButton* BitBtn_Pridat = nullptr;
    QPushButton* BitBtn_Vymazat = nullptr;
    QPushButton* BitBtn_PridatAutomat = nullptr;
    QTimer* Timer_ButtonsEnabled = nullptr;

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void otvorit();
    void createTables();
    void pripravitGrid();
    void novaTabulka();
    void naplnitPonukou(const db::Statement& ponuka);
    void zFakturyKnihy();
    void obnovitGrid();
    void prepocitatDlh();
    void zmenaFaktur();
    void varovanie();
    void pravidloAutomat();
    void Timer_ButtonsEnabledTimer();
    bool zobrazitPartnera(const db::Statement& statement);
    bool controllName();
    // The name found free before was saved by another user meanwhile: told, navrh proposed.
    bool odmietnutMedzitym(const QString& navrh);
    bool controllCislo();
    bool controllIco();
    // The IČO's check and its partner looked up (leaving the field, Enter).
    bool controllIcoPartner();
    // Why the list cannot be saved as it stands, judged inside the save's
    // transaction by what is stored then; empty when it can. id: the
    // reminder's (0: a new one).
    QString odmietnutieFaktur(db::Connection& conn, int id) const;
    bool controllText(QWidget* field, const QString& text, const QString& nazov);
    bool chyba(QWidget* field, const QString& text, const QString& code);
    int cisloUpom(int inak) const;
    void nacitatIni();
    void ulozitIni();
    void uvolnitTabulky();

    int globalID = 0;
    bool newUpom = false;
    bool fromFormKnihFaktur = false;
    int globalFaktIDFromKnihFaktur = 0;
    bool canEditFaktur = true;
    int ObchPartnFK = 0;
    int fakturaObchPartID = 0;
    double dlh_ = 0;
    WorkTable* AdsTableFakturaUpomienka = nullptr;
    WorkTable* AdsTableFakturaUpomienkaPovod = nullptr;
    ui::WorkTableModel* model_ = nullptr;
    QString indexFile_;
    QString overenyNazov_; // the name last found free
};
