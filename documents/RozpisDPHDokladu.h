#pragma once
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "DbStatement.h"
#include "UctKnihaDanoveRiadky.h"
#include "WorkTableU.h"

class QObject;

// The VAT breakdown of the document an editor has open (a received invoice,
// a cash document, an issued invoice through JednotkyFaktury): the shared
// work table that the breakdown forms edit, registered in CGlobalVar, and
// beside it the rows as they were loaded. Rows added while the document is
// open carry provisional IDs below zero; nothing reaches tbRozpisDPH before
// the document's save. The editor owns one object from its loading to its
// closing; the tables go with the object.
class RozpisDPHDokladu {
public:
    // The tables are made on the year connection (TDM_AdsConn) and owned by owner.
    explicit RozpisDPHDokladu(QObject* owner);
    ~RozpisDPHDokladu(); // zatvorit()
    RozpisDPHDokladu(const RozpisDPHDokladu&) = delete;
    RozpisDPHDokladu& operator=(const RozpisDPHDokladu&) = delete;

    // Loads document TableInID of book TableID ("50", "17") into a new
    // shared table (its name stamped, kept by
    // CGlobalVar::setTempZoznamRozpisDPHAdsTableName, the table registered
    // by CGlobalVar::setAdsTableZoznamRozpisDPH); a table registered before
    // is dropped first. Nothing in tbRozpisDPH changes. "-1": a new
    // document, no rows.
    void openZoznamRozpisDPH(const QString& TableID, const QString& TableInID);
    // The as-loaded copy ("#TempZoznamRozpisDPHPovodAdsTableName") of the
    // same rows; "-1" leaves it empty (a new or duplicated document).
    void openAdsTableZoznamRozpisDPHPovod(const QString& TableID, const QString& TableInID);
    // Both of the above for an editor opening the document, from one view of
    // the database: a save by another user meanwhile reaches both tables or
    // neither, so the as-loaded copy is what the shared table was filled from.
    void otvorit(const QString& TableID, const QString& TableInID);
    // Instead of openZoznamRozpisDPH for a copy of document sourceID: each
    // of its rows, in the source's order, under a provisional ID and
    // (TableID, newID) in the shared table; nothing is written before the save.
    void duplovatZoznamRozpisDPH(const QString& TableID, const QString& sourceID, const QString& newID);
    // True when the shared table differs from the as-loaded copy: a row
    // added or removed, or a row whose Popis, ZakladDane, SadzdbaDane,
    // SumaDPH, DanTyp, PrenesDanPov, OdpDan or SadzbaDPHID changed.
    bool hasonlitasZoznamRozpisDPHZoznamRozpisDPHPovod() const;
    // Appends the write-back to the document's save script, with TableInID =
    // the saved document's ID (the document may get another ID than the one
    // shown when it was opened): a loaded row (nacitanyRiadok) is updated by
    // its ID (failing when it is gone), any other row inserted under a new
    // ID, in table order; then the delete of every loaded row that is
    // no longer in the shared table. Nothing when no table is open.
    void AdsTableZoznamRozpisDPHPost(db::Script& script, const QString& TableInID) const;

    // The sums the editors and the posting hand-off take from the rows.
    using Sumy = uctkniha::SumyRozpisu;
    // Over the shared table (uctkniha::sumyRozpisu). Zero sums when none is open.
    Sumy sumy() const;
    // True when an amount on cents (a stored header figure) is a rounding to
    // the cent of an exact sum: no more than half a cent from it. A sum that
    // lies on a half cent has two such roundings; a figure stored by either
    // rule is kept as it is.
    static bool jeZaokruhlenim(double naCentoch, double presna);
    // The rows of the shared table in its order, field -> value (ZakladDane
    // and SumaDPH as their texts).
    QList<QVariantMap> riadky() const;

    // A row added while the document is open, under a provisional ID
    // (below zero, never one of tbRozpisDPH); its ID.
    qint64 pridatRiadok(const QVariantMap& hodnoty);
    // Sets the given fields of row id; false when the row is not there.
    bool upravitRiadok(qint64 id, const QVariantMap& hodnoty);
    // Removes row id from the shared table; false when it is not there.
    bool vymazatRiadok(qint64 id);

    // The next provisional ID of a work table: one below its lowest ID
    // and below zero. The write-back inserts such rows under new IDs.
    static qint64 dalsieDocasneID(const WorkTable* tb);
    // SQL of a work-table row z that came from the database: in the
    // as-loaded copy povod, or, when that copy is not there, any row above 0.
    static QString nacitanyRiadok(const WorkTable* povod);

    // Drops both tables and clears the registration.
    void zatvorit();

    WorkTable* zoznam() const { return zoznam_; }
    WorkTable* povod() const { return povod_; }

private:
    QObject* owner_;
    QPointer<WorkTable> zoznam_;
    QPointer<WorkTable> povod_;
};

// The day whose period's return takes a document's lines: its posting date
// ("dd.MM.yyyy") when it is posted, else the first day of the open month, in
// which its posting will be; no day without either.
QDate denObdobiaDokladu(const QString& datumZauct);
// The refusal of the first of the rows (as RozpisDPHDokladu::riadky gives
// them) whose VAT type the return of den's period does not have yet (a type
// of July 2025 before it): its text, naming the type and the type to choose
// for the row's kind and rate (datamodule::typPreSadzbu, else the row that
// took that type's lines, datamodule::riadokTypu), ending "!!!"; empty when
// every type is in force or there is no day.
QString typMimoObdobia(const QList<QVariantMap>& riadky, const QDate& den);

// Leaves a document's values for the journal's posting in CGlobalVar: every
// posting value cleared first (CGlobalVar::clearPostingValues), then what
// uctkniha::danovyDoklad gives for a VAT payer or not
// (CGlobalVar::getIsPlatcaDPH): the base, the foreign flag, SumaDPH S - P,
// SumaDphPdp P, GloSumDphPriZaUct E, GloSumOdpDan O and the two flags.
void odovzdatNaZauctovanie(double zakladDane, bool zahranicne, const RozpisDPHDokladu::Sumy& sumy);
