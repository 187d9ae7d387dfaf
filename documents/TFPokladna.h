#pragma once
#include "ListForm.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class WorkTable;
namespace db {
class Condition;
struct Statement;
} // namespace db

// "Pokladňa": the receipts and payments of one cash desk, shown modally and
// maximised by the list of books, which creates it, calls setDennikCislo,
// runs execModal and frees it; the book, cash desk or journal chosen in its
// book box is left in CGlobalVar::getZoznamFaktPoklUctDen.
//
// The list is the desk's documents up to the open month copied into the
// work table "#TempViewDataPokladna"; the totals count every document of
// the desk, whatever its month. After an add or a duplicate the rows above
// the last known ID, after an edit or a posting the one row, are merged in.
class TFPokladna : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFPokladna(QWidget* parent = nullptr);
    ~TFPokladna() override;

    // The desk's number (Cislo of tbZoznamPokladna), its name (the caption)
    // and its mark; loads the list.
    void setDennikCislo(const QString& DennikCislo, const QString& menoDennika, const QString& znak);

    // The print of the current row: {report key, caption, "", ID, desk,
    // number} for "TFTlacoveZostavy".
    QStringList parametreTlac() const;

    // Besides the base's BitBtn_Pridat "Pridať", BitBtn_Edit "Edit",
    // BitBtn_Vymazat "Vymazať", Button_Prisposobit "Prispôsobiť" and
    // SpeedButton_Tlac "Tlač":
    QComboBox* ComboBox_ZnakPkl = nullptr; // the book box
    QWidget* Panel_Obraty = nullptr;
    QLineEdit* Edit_PocStav = nullptr;     // "Poč. stav:"
    QLineEdit* Edit_Prijmy = nullptr;      // "Príjmy:"
    QLineEdit* Edit_Vydavky = nullptr;     // "Výdavky:"
    QLineEdit* Edit_Zostatok = nullptr;    // "Zostatok:"

protected:
    void fullLoad() override { createAdsTablePokladna(); }
    void releaseTable() override;
    void pridat() override;
    void editovat() override;
    void vymazat() override;
    void buttonsUpdated() override;
    bool formKey(QKeyEvent* event) override;
    int searchRow(const QString& text) const override;
    db::Condition filterCondition(const QString& text) const override;

private:
    void createAdsTablePokladna();
    void setDBGridPokladna();
    void updateObraty();
    void setCmbBoxUDC();
    void ComboBox_ZnakPklSelect(int index);
    // The refreshes: rows above the last known ID, and one row.
    void setAdsTablePokladnaPriPridani();
    void setAdsTablePokladnaPriEdit(qint64 id);
    bool obnovitRiadky(const db::Statement& statement, const QVariant& ukazat, const char* miesto);
    void zmenaLimitu();

    void duplovat();
    void zauctovat();
    bool mozeZauctovat() const;
    void tlac();
    QString tlacKluc() const;
    QString text(const char* field) const;

    WorkTable* AdsTablePokladna = nullptr;
    QString DennikCisloForm;
    QString menoDennikaForm;
    QString znakForm;
    bool nemameVzoznamDennikaDanuVysluPolozku = false;
    int poslednyLimit_ = 32767; // QLineEdit's own limit
};
