#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// Work tables of cash documents: the cash book grid and the picker of cash
// documents (which adds the amount already posted). Both show the receipt
// flag as "Príjem" or "Výdaj".
class WorkTablesCash {
public:
    WorkTable* CreateAdsTablePokladna(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Fixed-text failure: "CControlTempTable.setAdsTablePokladna ".
    void setAdsTablePokladna(db::Query& ds, WorkTable* tb1);
    // The same rows from the select, copied in one statement (WorkTable::fillFrom).
    void setAdsTablePokladna(const db::Statement& select, WorkTable* tb1);
    // Every column, ID included, of the rows of the document ds is on.
    void updateAdsTablePokladna(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableVyberPokladna(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableVyberPokladna(db::Query& ds, WorkTable* tb1);

    // The cash book's sixteen columns, then the hidden yyyymmdd twins of
    // the two dates (DatumVystavInt, DatumZauctInt) that its date orders sort by.
    static QList<WorkColumn> pokladnaColumns();
    static QList<FillRule> pokladnaRules();
    static QList<WorkColumn> vyberPokladnaColumns();
};
