#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The opening balances of the chart and the month-by-month states of one
// account.
class WorkTablesBalances {
public:
    // ID, SyntUcet (3), AnalyUcet (3), NazovPolozky (40), MaDat and Dal (15,
    // the opening balance as text).
    WorkTable* CreateAdsTableUctOsnovaPocStav(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Every row of ds (opened and rewound). Fixed-text failure.
    void setAdsTableUctOsnovaPocStav(db::Query& ds, WorkTable* tb1);
    // The row of ds's ID rewritten. Error-box failure.
    void updateAdsTableUctOsnovaPocStav(db::Query& ds, WorkTable* tb1);

    // UctMesiacNazov (12), the month's MaDat and Dal, the balance after it
    // ZMaDat or ZDal ("#0.00"), UctOsn_FK and UctObdMesi_FK.
    WorkTable* CreateAdsTableUctOsnovaStavyNaUctoch(db::Connection& ConnectionToAds, QObject* com,
                                                    const QString& tbName);
    // Twelve rows, January to December, for every row of ds (opened and
    // rewound; its columns MaDatJan .. DalDec), each account starting from
    // the opening balance ZMaDat - ZDal. Each month's balance is kept to the
    // cent, so a balance back at zero is 0 on both sides. Trail failure; the
    // months posted before a failure stay.
    void setAdsTableUctOsnovaStavyNaUctoch(db::Query& ds, WorkTable* tb1, double ZMaDat, double ZDal);
    // The row of ds's month name (UctMesiacNazov) rewritten, all seven
    // columns. Error-box failure.
    void updateAdsTableUctOsnovaStavyNaUctoch(db::Query& ds, WorkTable* tb1);

    // The accounts of the account lists: ID, SyntUcet, AnalyUcet,
    // NazovPolozky, the opening MaDat and Dal ("#0.00") and the same amounts
    // as texts with two decimals (MaDatText, DalText), which the lists filter.
    WorkTable* CreateAdsTableUctOsnovaStavyNaUctochLenUcty(db::Connection& ConnectionToAds, QObject* com,
                                                           const QString& tbName);
    // Every row of ds (opened and rewound). Fixed-text failure.
    void setAdsTableUctOsnovaStavyNaUctochLenUcty(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> uctOsnovaPocStavColumns();
    static QList<WorkColumn> uctOsnovaStavyNaUctochLenUctyColumns();
    static QList<WorkColumn> uctOsnovaStavyNaUctochColumns();
    // "Január" .. "December".
    static QStringList nazvyMesiacov();
};
