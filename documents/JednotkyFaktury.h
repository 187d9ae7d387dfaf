#pragma once
#include <QPointer>
#include <QString>

#include <functional>

#include "DbStatement.h"
#include "RozpisDPHDokladu.h"

class QObject;
class WorkTable;

// The lines of the issued invoice an editor has open and the VAT row of each
// line: the shared line table that the line editor and the line grid edit
// (registered in CGlobalVar), its as-loaded copy, and the VAT rows through
// RozpisDPHDokladu. Nothing reaches the database before the document's save:
// a line added while the document is open has a provisional ID below zero,
// and the save inserts it under a new one. Each line keeps the ID of its VAT
// row in the hidden column RozpisDPHID; adding, changing, deleting a line and
// its reverse-charge flag act on that row only. An opened document's lines
// and VAT rows keep what they store, a price without VAT with a part of a
// cent included, so that a save of lines nobody changed writes the same
// figures; once a line is added, changed or removed, every line and VAT row
// takes its price (base) on cents, as a copied line does and as the line
// editor gives every line it saves.
class JednotkyFaktury {
public:
    // Runs the line editor on line id of the shared table (novy: a line just
    // added, still empty); true when the editor saved the line.
    using Editor = std::function<bool(qint64 id, const QString& FakturaID_FK, bool novy)>;

    // The line table's hidden column with the ID of the line's VAT row.
    static const QString kRozpisDPHID;

    // The tables are made on the year connection and owned by owner. Without
    // an editor the line editor TFAddEditJednotliveRozpisy runs.
    explicit JednotkyFaktury(QObject* owner, Editor editor = {});
    ~JednotkyFaktury(); // zatvorit()
    JednotkyFaktury(const JednotkyFaktury&) = delete;
    JednotkyFaktury& operator=(const JednotkyFaktury&) = delete;

    // The lines of document FakturaID ("-1": none) into a new shared line
    // table ("#TempViewDataJednotkyPreRozpis", registered in CGlobalVar with
    // its index tag "ID"); a table registered before is dropped first.
    void createAdsTableJednotkyPreRozpis(const QString& FakturaID);
    // Instead, for a copy of document sourceID saved as newFakturaID: its
    // lines in ID order, each under a provisional ID, with its own kind and
    // finish where the organisation has them; the table's name is stamped.
    void duplovatJednotkyPreRozpis(const QString& sourceID, const QString& newFakturaID);
    // The as-loaded copy of the lines ("-1": empty).
    void openAdsTableJednotkyPreRozpisPovod(const QString& FakturaID);

    // The VAT rows of (book TableID, document); see RozpisDPHDokladu. Once
    // both the lines and the VAT rows are there, each line is linked to its
    // VAT row: the first row in table order, not linked yet, whose base,
    // rate, VAT and type equal the line's price without VAT, rate, VAT and
    // type exactly.
    void openZoznamRozpisDPH(const QString& TableID, const QString& FakturaID);
    void duplovatZoznamRozpisDPH(const QString& TableID, const QString& sourceID, const QString& newFakturaID);
    void openAdsTableZoznamRozpisDPHPovod(const QString& TableID, const QString& FakturaID);

    // What an editor opening document FakturaID ("-1": none) of book TableID
    // reads: its lines, their as-loaded copy, its VAT rows and theirs, all
    // from one view of the database. A save by another user meanwhile
    // reaches either all of them or none, so the as-loaded copies are what
    // the tables were filled from and a later save deletes or keeps the
    // right rows.
    void otvorit(const QString& TableID, const QString& FakturaID);
    // The same for a copy of document sourceID saved as newFakturaID: its
    // lines and VAT rows from one view, empty as-loaded copies.
    void duplovat(const QString& TableID, const QString& sourceID, const QString& newFakturaID);

    // Adds a line through the editor; when it saved, the line's VAT row is
    // added and linked; otherwise the work row goes. True when it saved.
    bool pridat();
    // Changes line id through the editor; when it saved, its linked VAT row
    // (when there is one) takes the line's values. True when it saved.
    bool Edit(qint64 id);
    // Removes line id and its linked VAT row from the tables (the database
    // rows go with the save). The caller has asked the user.
    bool vymazatJednotku(qint64 id);
    // The reverse-charge flag of line id and of its linked VAT row.
    void nastavitPrenesDanPov(qint64 id, bool prenesDanPov);

    // The line totals, each line's amounts on cents as its print shows them,
    // added in whole cents, each as the editor shows it ("0.00").
    struct Sucty {
        QString spoluBezDph; // Σ CenaBezDPH
        QString dph;         // Σ SumaDPH
        QString spoluVEuro2; // the two texts above added
        bool isPrenesDanPov = false;
        double zakladPresne = 0; // Σ CenaBezDPH as the lines hold it
        double dphPresne = 0;    // Σ SumaDPH as the lines hold it
    };
    // Also keeps the base text for getSadzbaBezDPH().
    Sucty setVypocitaneUdaje() const;

    // True when the lines differ from the as-loaded copy: a line added or
    // removed, or one whose name, quantity, prices, rate, VAT, type, flag
    // (kind and finish where the organisation has them) changed.
    bool hasonlitasAdsTableJednotkyPreRozpisAdsTableJednotkyPreRozpisPovod() const;
    bool hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod() const;

    // Appends the write-back of the lines to the document's save script with
    // FakturaID_FK = the saved document's ID: a loaded line (see
    // RozpisDPHDokladu::nacitanyRiadok) updated by its ID, any other inserted
    // under a new ID in table order, then the delete of each loaded line no
    // longer there.
    void AdsTableJednotkyPreRozpisPost(db::Script& script, const QString& FakturaID) const;
    // The same for the VAT rows.
    void AdsTableZoznamRozpisDPHPost(db::Script& script, const QString& FakturaID) const;

    // The reverse-charge rule over the VAT rows: "" when it passes, else
    // the code of the error text ("066", "070"). A row without reverse
    // charge is refused ("066", unless a reverse-charge row came first) only
    // when its type is no type of an issued document by tbDanPolozky: "00"
    // and the output types ("VY") pass.
    QString controllPrenesDanPov() const;

    void zatvorit();

    WorkTable* jednotky() const { return jednotky_; }
    WorkTable* povod() const { return povod_; }
    RozpisDPHDokladu& rozpis() { return rozpis_; }
    const RozpisDPHDokladu& rozpis() const { return rozpis_; }
    // The VAT row linked to line id; 0 when none.
    qint64 rozpisDPHID(qint64 id) const;

private:
    void prepojit();
    // After a line was added, changed or removed: when the lines differ
    // from the as-loaded copy, every line's price and every VAT row's base
    // on cents.
    void poZmene();
    void novaTabulka(const QString& name);
    bool spustitEditor(qint64 id, bool novy);
    // The line's values its VAT row takes.
    QVariantMap hodnotyPreRozpis(qint64 id) const;

    QObject* owner_;
    Editor editor_;
    bool canAddDatas_ = false;
    QString kniha_;
    QString faktura_ = QStringLiteral("-1");
    QPointer<WorkTable> jednotky_;
    QPointer<WorkTable> povod_;
    RozpisDPHDokladu rozpis_;
};

// The base text of the last line totals ("0.00"), kept for the editor's
// document total.
QString getSadzbaBezDPH();
