#pragma once
#include "ListForm.h"

#include <QString>

class WorkTable;

// The pre-set postings ("Predkontácia"): the list of tbPredkontacie with the
// numbers of both accounts, kept in page 13 of the main window and picked
// from by the journal entry editors. The list is built by open() (the page)
// or vybratPredkontaciu() (the picker), not at creation.
class TFPredkontacia : public ui::ListForm {
    Q_OBJECT
public:
    // Clears the picked values and flag of the run.
    explicit TFPredkontacia(QWidget* parent = nullptr);
    ~TFPredkontacia() override;

    // The page: builds the list.
    Q_INVOKABLE void open();
    // The picker: key preview and selection mode on, "Vybrať" shown, the list
    // built; then execModal().
    void vybratPredkontaciu();

    // The last pick of the run; valid after the form is freed. The account
    // IDs are texts, as the journal editors take them.
    static bool getVybral();
    static QString getTyp();
    static QString getPopis();
    static QString getUct_UctOsn_FK();
    static QString getPr_UctOsn_FK();
    static QString getMaDatSyntUcet();
    static QString getMaDatAnalyUcet();
    static QString getDalSyntUcet();
    static QString getDalAnalyUcet();

    // The merge of the rows added since the last known ID.
    void setAdsTablePredkontacie();
    // The reload of one row after an edit.
    void reloadPredkontacia(int id);

protected:
    void fullLoad() override;
    void releaseTable() override;
    void pridat() override { BitBtn_PridatClick(); }
    void editovat() override { BitBtn_EditClick(); }
    void vymazat() override;
    void vybrat() override { Button_VybratClick(); }

private:
    void createAdsTablePredkontacie();
    void BitBtn_PridatClick();
    void BitBtn_EditClick();
    void Button_VybratClick();

    WorkTable* AdsTablePredkontacie = nullptr;
};
