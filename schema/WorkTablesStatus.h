#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The two three-row summaries of the main window (receivables and payables,
// revenues and expenses, each with their difference) and the statement rows
// of tbVykaz that the basic settings edit.
class WorkTablesStatus {
public:
    // Popis (20) and Suma ("#0.00"), the layout of both summaries.
    WorkTable* CreateAdsTableStavPohlZavaz(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Three rows from ds's current row (the first amount) and the next one
    // (the second): "Stav pohľadávok", "Stav záväzkov", "Rozdiel". ds is
    // neither opened nor rewound. Fixed-text failure.
    void setAdsTableStavPohlZavaz(db::Query& ds, WorkTable* tb1);
    // Rewrites the three amounts; a table without its three rows gets them
    // written afresh. Error-box failure.
    void updateAdsTableStavPohlZavaz(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableVynosNaklad(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // As the receivables summary, labelled "Výnosy", "Náklay", "Rozdiel".
    void setAdsTableVynosNaklad(db::Query& ds, WorkTable* tb1);
    void updateAdsTableVynosNaklad(db::Query& ds, WorkTable* tb1);

    // ID, Text (200), RiadokCislo (3), PridelenieSUAU (300).
    WorkTable* CreateAdsTableSuvaha(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Continues: copies the rows from ds's current row on, so the caller
    // steps the query to its first row first. Fixed-text failure.
    void setAdsTableSuvaha(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> statusColumns();
    static QList<WorkColumn> suvahaColumns();
};
