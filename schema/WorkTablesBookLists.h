#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// Work tables of the lists of books: the one list form (journals, invoice
// books or cash books, one kind at a time) and one layout per kind of book.
// Creators and updaters report in the error box, fillers by fixed text.
class WorkTablesBookLists {
public:
    WorkTable* CreateAdsTableZoznamFaktPoklUctDen(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableZoznamFaktPoklUctDen(db::Query& ds, WorkTable* tb1);
    // Nazov of the rows of the book ds is on.
    void updateAdsTableZoznamFaktPoklUctDen(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableZoznamKnihaFaktur(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableZoznamKnihaFaktur(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableZoznPokladna(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableZoznPokladna(db::Query& ds, WorkTable* tb1);
    void updateAdsTableZoznPokladna(db::Query& ds, WorkTable* tb1);

    WorkTable* CreateAdsTableZoznDenn(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableZoznDenn(db::Query& ds, WorkTable* tb1);
    // Nazov and Rozpoctom.
    void updateAdsTableZoznDenn(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> zoznamFaktPoklUctDenColumns();
    static QList<WorkColumn> zoznamKnihaFakturColumns();
    static QList<WorkColumn> zoznPokladnaColumns();
    static QList<WorkColumn> zoznDennColumns();
};
