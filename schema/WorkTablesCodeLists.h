#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// Work tables of the code lists other forms pick from: budget accounts, the
// chart of accounts (and its choice of analytic accounts for a statement
// row), business partners, pre-set postings with the completion list of their
// types, cost centres and constant symbols; tax offices, SK NACE codes, item
// kinds and VAT rates; the documents that fail a VAT-type check. Every column
// is filled from the source column of the same name.
class WorkTablesCodeLists {
public:
    // ---- budget accounts -----------------------------------------------------
    WorkTable* CreateAdsTableRozpocUcty(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableRozpocUcty(db::Query& ds, WorkTable* tb1);

    // ---- chart of accounts ---------------------------------------------------
    WorkTable* CreateAdsTableUctOsnova(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Fixed-text failure: "CControlTempTable.setAdsTableUctOsnova ".
    void setAdsTableUctOsnova(db::Query& ds, WorkTable* tb1);
    void updateAdsTableUctOsnova(db::Query& ds, WorkTable* tb1);

    // The chart with a tick on each account whose analytic number occurs in
    // AnalitikaVykazZiskovAStratRiadok02 (a case-sensitive substring search;
    // an empty analytic number is never ticked).
    WorkTable* CreateAdsTableVybratAnalitikuNaVykaz(db::Connection& ConnectionToAds, QObject* com,
                                                    const QString& tbName);
    void setAdsTableVybratAnalitikuNaVykaz(const QString& AnalitikaVykazZiskovAStratRiadok02, db::Query& ds,
                                           WorkTable* tb1);

    // ---- business partners ---------------------------------------------------
    WorkTable* CreateAdsTableObchPart(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableObchPart(db::Query& ds, WorkTable* tb1);
    void updateAdsTableObchPart(db::Query& ds, WorkTable* tb1);

    // ---- pre-set postings ----------------------------------------------------
    WorkTable* CreateAdsTablePredkontacie(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // From the first row of an open query; a query that is not open fails
    // with the fixed text "CControlTempTable.setAdsTablePredkontacie ".
    void setAdsTablePredkontacie(db::Query& ds, WorkTable* tb1);
    void updateAdsTablePredkontacie(db::Query& ds, WorkTable* tb1);

    // The completion list of the type field (also of the cost-centre field).
    // Sets CGlobalVar's PredkontacieListSourceCreated, after a failure too.
    WorkTable* CreateAdsTablePredkontacieListSource(db::Connection& ConnectionToAds, QObject* com,
                                                    const QString& tbName);
    // From ds's current row on.
    void setAdsTablePredkontacieListSource(db::Query& ds, WorkTable* tb1);

    // ---- cost centres and constant symbols (fillers copy from the current row on)
    WorkTable* CreateAdsTableHospStredisko(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableHospStredisko(db::Query& ds, WorkTable* tb1);
    void updateAdsTableHospStredisko(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableKonSymb(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableKonSymb(db::Query& ds, WorkTable* tb1);
    void updateAdsTableKonSymb(db::Query& ds, WorkTable* tb1);

    // ---- tax offices, SK NACE codes, item kinds, VAT rates --------------------
    // The tax-office and SK NACE creators raise their failure (the caught
    // message, its class name and "CControlTempTable.<method> ").
    WorkTable* CreateAdsTableZoznDanUrad(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // From ds's current row on.
    void setAdsTableZoznDanUrad(db::Query& ds, WorkTable* tb1);
    // The current work row takes every column of ds's current row, ID too.
    void updateAdsTableZoznDanUrad(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableZoznSKNace(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // From ds's current row on.
    void setAdsTableZoznSKNace(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableDruh(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableDruh(db::Query& ds, WorkTable* tb1);
    // Every row of ds changes the work row of its ID (Druh only), or is
    // appended when the work table has no such row.
    void updateAdsTableDruh(db::Query& ds, WorkTable* tb1);

    // Sadzba is a number: a stored rate with a decimal part is kept as it is.
    WorkTable* CreAdsTabSadDph(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTabSadDph(db::Query& ds, WorkTable* tb1);

    // ---- documents failing a VAT-type check ----------------------------------
    // tbName: worktable::stampedName of "#tlacControllDanTyp0705", ...2225 or ...00.
    WorkTable* CreateAdsTableControllDanTypInDPH(db::Connection& ConnectionToAds, QObject* com,
                                                 const QString& tbName);
    // DatumVystav is written as "dd.MM.yyyy".
    void setAdsTableControllDanTypInDPH(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> rozpocUctyColumns();
    static QList<WorkColumn> uctOsnovaColumns();
    static QList<WorkColumn> vybratAnalitikuNaVykazColumns();
    static QList<WorkColumn> obchPartColumns();
    static QList<WorkColumn> predkontacieColumns();
    static QList<WorkColumn> predkontacieListSourceColumns();
    static QList<WorkColumn> hospStrediskoColumns();
    static QList<WorkColumn> konSymbColumns();
    static QList<WorkColumn> zoznDanUradColumns();
    static QList<WorkColumn> zoznSKNaceColumns();
    static QList<WorkColumn> druhColumns();
    static QList<WorkColumn> sadDphColumns();
    static QList<WorkColumn> controllDanTypInDPHColumns();
};
