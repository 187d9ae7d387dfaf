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

// Work tables of the accounting journal: the journal grid (also the posting
// and payment entries of an invoice, and the closing and opening entries of
// the year), the multi-edit layout, and the book marks shown in them.
// Creators and fillers report in the error box; the book-mark lookup raises
// its trail.
class WorkTablesJournal {
public:
    // The mark of a book number: the invoice books first, then the cash
    // books; empty when neither has the number. Only the whole number
    // matches (5 never finds 50). Without a connection: the year connection.
    QString getDennikZnakByCislo(int dennikCislo) const;
    QString getDennikZnakByCislo(db::Connection& connection, int dennikCislo) const;

    // How Ciastka and Plnenie are written: as the source gives them, or as
    // the "#0.00" texts the journal form shows (0.00 for none).
    enum class Sumy { AkoVZdroji, Zobrazene };

    WorkTable* CreateAdsTableUctDennik(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Rows of the journal grid query (getUctovDennik2, getUctovDennikPriEdit,
    // getZuctovanieAleboUhradaFakturFromUctovDennikBy), from its first row.
    void setAdsTableUctDennik(db::Query& ds, WorkTable* tb1, Sumy sumy = Sumy::AkoVZdroji);
    // The rows of the entry ds is on get its values again; ID and the tick stay.
    void updateAdsTableUctDennik(db::Query& ds, WorkTable* tb1);
    // The same for the entry ds is on and every one after it, at once, with
    // Ciastka and Plnenie written as "#0.00" texts (0.00 for none); each
    // entry, once written, goes to poRiadku with the rows it changed (see
    // WorkTable::updateAll).
    void updateAdsTableUctDennikVsetky(db::Query& ds, WorkTable* tb1,
                                       const std::function<void(int zmenene)>& poRiadku = {});
    // Closing rows of journal 97 from account balances (ID, MaDat, Dal)
    // against the counter account uct; i numbers the rows and goes on from
    // call to call.
    void setAdsTableUctDennikUzav(db::Query& ds, WorkTable* tb1, const QString& uct, int& i);
    // One closing or opening row from values.
    void setAdsTableUctDennikUzav2(const QString& Dennik_FK, const QString& MaDat, const QString& Dal,
                                   const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK, WorkTable* tb1,
                                   int& i);

    WorkTable* CreateAdsTableUctDennikMultiEdit(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    void setAdsTableUctDennikMultiEdit(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> uctDennikColumns();
    static QList<WorkColumn> uctDennikMultiEditColumns();
};
