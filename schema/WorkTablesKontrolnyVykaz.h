#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The section tables of the VAT control statement ("#TempTbTable" + A1 ...
// D2) and the one-row header table of its print. Number columns are ftFloat
// with the display format "#0.00"; text widths are what the grids lay out,
// no value is cut.
//
// Creators: a failure is raised again with the trail "<message> - <class>"
// + the location "CControlTempTable.CreateAdsTableTbTableA1 " (and so on).
// Fillers continue from the query's current row (the caller has stepped it
// to its first row) and append one row per query row; a failure is raised
// with the fixed text "CControlTempTable.setAdsTableTbTableA1 " (B.3.2's with
// the trail ">>CControlTempTable.setAdsTableTbTableB32 "). KodOpr, the goods
// fields and OpZaDa stay empty. A rate that is no whole number fails.
class WorkTablesKontrolnyVykaz {
public:
    WorkTable* CreateAdsTableTbTableA1(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableA1(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableA2(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableA2(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableB1(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableB1(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableB2(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableB2(db::Query& ds, WorkTable* tb1);
    void setAdsTableTbTableB22025(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableB3(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableB3(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableB31(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableB31(db::Query& ds, WorkTable* tb1);
    void setAdsTableTbTableB312025(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableB32(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableB32(db::Query& ds, WorkTable* tb1);
    void setAdsTableTbTableB322025(db::Query& ds, WorkTable* tb1);
    // The same, handing each source row to poRiadku as its row is written, so
    // that a caller reads what the table does not keep (the documents of a
    // row) without running the query again.
    using PoRiadku = std::function<void(const SourceRow&)>;
    void setAdsTableTbTableB32(db::Query& ds, WorkTable* tb1, const PoRiadku& poRiadku);
    void setAdsTableTbTableB322025(db::Query& ds, WorkTable* tb1, const PoRiadku& poRiadku);
    WorkTable* CreateAdsTableTbTableC1(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableC1(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableC12021(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableC12021(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableC2(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableC2(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableC22021(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableC22021(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableD1(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableTbTableD1(db::Query& ds, WorkTable* tb1);
    WorkTable* CreateAdsTableTbTableD2(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);

    // The print's header row: DIC, the three kind flags, the period, name,
    // address, state, telephone, e-mail.
    WorkTable* CreateAdsTableTlacKvDanovepriznanie(db::Connection& ConnectionToAds, QObject* com,
                                                   const QString& tbName);

    // The columns of each section table, by section code "A1" ... "D2" (the
    // layouts from 2021: C1 and C2 with OpZaDa); empty for another code.
    static QList<WorkColumn> sekciaColumns(const QString& kod);
};
