#pragma once
#include "FormOpeners.h"
#include "ListForm.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class WorkTable;
namespace db { struct Statement; }

// "Vybrať - Kniha faktúr": the invoices of one book in the invoice-book work
// table, to pick one; no editing, printing or book switching. A caller
// creates it, calls vybratZknihyFaktur, runs execModal and frees it, then
// reads the getters: the pick is kept per module and outlives the form; a
// new picker empties it.
class TFVybratZKnihaFaktur : public ui::ListForm {
    Q_OBJECT
public:
    explicit TFVybratZKnihaFaktur(QWidget* parent = nullptr);
    ~TFVybratZKnihaFaktur() override;

    // Book 50 to 53 (another lists nothing); zalohova the advance clause of
    // the issued books' query ("( Zalohova = False)"; the received books
    // ignore it); id the invoice to make current, -1 for none (then the last
    // row is current). A book of more than kPrvychRiadkov documents lists its
    // last ones at once and the rest when the event loop next runs (the
    // modal run of the picker); a preset ID outside them loads the whole
    // book at once.
    void vybratZknihyFaktur(int DennikCislo, int id, const QString& zalohova);
    // Before vybratZknihyFaktur: only the documents of these IDs ("12,15";
    // empty: none) are listed, all of them at once.
    void obmedzitNaDoklady(const QString& ids);

    static QString getSelectedVarSymb(); // empty: nothing picked
    static int getSelectedID();          // -1: nothing picked
    static double getSelectedSumasdph();
    static double getSelectedSumaBezDph();

    // Opened by name (journal/VyberFaktury.h): args book, ID, advance
    // clause and, when given, the IDs listed (obmedzitNaDoklady); a book
    // outside 50-53 or missing lists nothing, an ID that is no number
    // presets no row. The result: VarSymb, ID, SumSDph, SumBezDph of
    // the pick; empty when nothing was picked.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);
    static inline const QString kFormular = QStringLiteral("TFVybratZKnihaFaktur");

    // The titles of the invoice-book work table's columns (the invoice
    // book's title table), by field; the field itself when it has none.
    static QString titulStlpca(const QString& field);

    // The background of a row: red for an invoice of an old year, else the
    // grid's own (invalid).
    QColor farbaRiadku(int row) const;

    // The rows the list is first filled with: the book's last documents by
    // number, more than a maximised grid shows. The rest of a larger book
    // follows once the form is up (nacitane then tells).
    static constexpr int kPrvychRiadkov = 100;
    // True once the list holds the whole book.
    bool jeCelyZoznam() const { return celyZoznam; }

    QCheckBox* CheckBox_StareFaktury = nullptr; // "Aj staré faktúry"
    QComboBox* ComboBox_FilterBy = nullptr;     // "Číslo", "Celkom", "Var.Symbol", "Názov"
    QLabel* Label_BezKnihy = nullptr;           // shown while no book is given: what to choose first

signals:
    // The rest of the book has joined the first rows.
    void nacitane();

protected:
    void fullLoad() override { createAdsTableKnihaFaktur(); }
    void releaseTable() override;
    void tableNeeded() override { nacitatZvysok(); }
    void vybrat() override;
    db::Condition filterCondition(const QString& text) const override;
    bool mayClose() override;

private:
    void createAdsTableKnihaFaktur();
    // A large book's last documents, or the documents a caller allows,
    // shown from memory, their table made when the whole book comes or an
    // order or a filter needs it (nacitatZvysok); false when the book is
    // smaller or its rows cannot be held (then the table is filled at once).
    bool drzatPrveRiadky();
    // The book's query: its last kPrvychRiadkov documents, or all of them.
    db::Statement dotazKnihy(bool prveRiadky) const;
    // The whole book in place of the first rows (the table in place of the
    // rows held), the current row kept.
    void nacitatZvysok();
    // The rest of the book after the first rows: at once for a preset
    // document among the older ones, else on the event loop's next turn.
    void zvysokKnihy();
    // The grid's columns, with the table's rows or the rows held.
    void setDBGridKnihaFaktur(QVector<QVector<QVariant>>* drzane = nullptr, bool* ukazane = nullptr);
    void ComboBox_FilterByChange(int index);

    WorkTable* AdsTableKnihaFaktur = nullptr;
    int globalDennikCislo = 0;
    QString globalZalohova;
    int fromID = -1;
    bool selectMdoe = false;
    bool globalCheckBoxCreateAdsTableKnihaFakturAfterInicialize = false;
    bool nemameVzoznamDennikaDanuVysluPolozku = true;
    bool celyZoznam = true;
    bool vPamati = false; // the rows shown are held in memory, the table not made yet
    int naplnenie = 0; // counts the fills: a pending rest belongs to the last one
    std::optional<QString> doklady_; // the IDs a caller allows, as a JSON array; none: the whole book
    QList<ui::WorkTableModel::HeldColumn> drzane_; // the book's table's columns, for the rows held
};
