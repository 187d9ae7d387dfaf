#pragma once
#include "ListForm.h"

#include <QString>
#include <QStringList>

class QAction;
class QPushButton;
class WorkTable;
namespace db { struct Statement; }
namespace worktable { struct MergeResult; }

// "Zoznam denníkov": the list of books from which a book is opened. One form
// serves three lists, chosen by the mode: the journals ("UctD",
// tbZoznDennik), the invoice books ("KnihFakt", tbZoznamKnihaFaktur) and the
// cash desks ("PKL", tbZoznamPokladna). The main window embeds it in pages
// 1, 3 and 5 and presses its buttons for the page keys.
//
// The invoice books, the cash books, the mutual offsets and the print dialog
// are forms of other modules, opened by name (ui::FormOpeners: "TFKnihaFaktur",
// "TFPokladna", "TFVzajomZapoc", "TFTlacoveZostavy"); their commands stay
// disabled until their names are registered.
class TFZoznamFaktPoklUctDen : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFZoznamFaktPoklUctDen(QWidget* parent = nullptr);
    ~TFZoznamFaktPoklUctDen() override;

    // Sets the mode ("UctD", "KnihFakt" or "PKL"), shows its controls and
    // loads its list.
    Q_INVOKABLE void setcreateAdsTableKnihaFaktur(const QString& znakDennik);
    QString getZnakDennik() const { return globZnakDennik; }

    // Opens the book of a code ("D05", "FaP", "FaZ", "P01") in the mode of
    // its kind, then, while the opened form leaves the code of another book
    // in CGlobalVar::getZoznamFaktPoklUctDen, that book. A code the reloaded
    // list lacks, or a book whose form is not there, opens nothing and ends
    // the chain.
    void openBook(const QString& code);

    // What "Tlač" hands the print dialog for the current cash desk: report
    // key, caption, text, the desk's number and its opening balance. Empty
    // without a cash desk row.
    QStringList tlacPokladKnihaParametre() const;

    // The rows added since the last-ID stamp of the mode, merged in.
    void setAdsTableZoznamFaktPoklUctDen();
    // The row of that ID read again after its editor closed.
    void updateAdsTableZoznamFaktPoklUctDen(int id);

    // Besides the base's BitBtn_Pridat "Pridať", BitBtn_Edit "Edit" and
    // BitBtn_Vymazat "Vymazať":
    QPushButton* BitBtn_Open = nullptr;         // "Otvoriť"
    QPushButton* SpeedButton_Tlac = nullptr;    // "Tlač", cash desks
    QPushButton* Button_VzajomZapoc = nullptr;  // "Vzájomný zápočet", invoice books
    // The grid's pop-up menu (popupMenu()).
    QAction* Otvorit1 = nullptr;  // "Otvoriť"
    QAction* Pridat1 = nullptr;   // "Pridať"
    QAction* Edit1 = nullptr;     // "Edit"
    QAction* Vymazat1 = nullptr;  // "Vymazať"

protected:
    void fullLoad() override { createAdsTableFaktPoklUctDen(); }
    void releaseTable() override;
    void pridat() override;
    void editovat() override;
    void vymazat() override;
    // Opening, printing and the mutual offsets follow the rows and the forms registered.
    void buttonsUpdated() override { nastavitTlacidla(); }

private:
    void setModeControls();
    void createAdsTableFaktPoklUctDen();
    worktable::MergeResult zlucitRiadky(const db::Statement& source);
    void nastavitTlacidla();
    // Opens one book; false when nothing was opened.
    bool otvoritKnihu(const QString& code);
    bool najstKnihu(const QString& code);
    void BitBtn_OpenClick();
    void tlacPokladKniha();
    void Button_VzajomZapocClick();

    QString globZnakDennik;
    WorkTable* AdsTableFaktPoklUctDen = nullptr;
};
