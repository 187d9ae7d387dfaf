#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// Payment reminders: the list of reminders ("#TempTbUpomienka"), the
// invoices of the reminder being edited ("#TemptbUpomFakt" and its opening
// copy) and the picker of a partner's overdue unpaid invoices
// ("#TemptbNeuhradeneVysleFaktrury"). Every method reports a failure in the
// error box with its location ("CControlTempTable.<method>>> "); a filler
// that fails drops its table, so that no part of a list or total is shown.
class WorkTablesReminders {
public:
    // The 17 columns of tbUpomienka.
    WorkTable* CreateAdsTableUpomienky(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Every row of ds (getUpomienky) by name, opened and rewound.
    bool setAdsTableUpomienky(db::Query& ds, WorkTable* tb1);

    // UpomID_FK, Cislo (10), SumSDph and Uhrada ("#0.00"), VarSymb (10),
    // DatumSplat, CisloDokladu (50), Nazov (25), and last the invoice's ID
    // (Fakt_FK, never shown; empty where the source has none).
    WorkTable* CreateAdsTableFakturaUpomienka(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // The stored invoice rows of a reminder (getTbUpomFakt: Fakt… columns);
    // dlh grows by SumSDph - Uhrada of each row (null as 0) only when every
    // row was written.
    bool setAdsTableFakturaUpomienka(db::Query& ds, WorkTable* tb1, double& dlh);
    // The rows of an offer by name, UpomID_FK set to id; dlh as above.
    bool setAdsTableFakturaUpomienkaByUpomID(const QString& id, db::Query& ds, WorkTable* tb1, double& dlh);
    // One row from the texts of a picked invoice (UpomID_FK from ID).
    bool setAdsTableFakturaUpomienkaByString(const QString& ID, const QString& Cislo, const QString& SumSDph,
                                             const QString& Uhrada, const QString& VarSymb,
                                             const QString& DatumSplat, const QString& CisloDokladu,
                                             const QString& Nazov, WorkTable* tb1,
                                             const QString& Fakt_FK = QString());

    // SelectZoznam in front of the invoice columns, ID where the reminder's
    // invoices have UpomID_FK.
    WorkTable* CreateAdsTableeuhradeneVysleFaktrury(db::Connection& ConnectionToAds, QObject* com,
                                                    const QString& tbName);
    // The offer by name, unticked, ID set to id in every row.
    bool setAdsTableeuhradeneVysleFaktrury(const QString& id, db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> upomienkyColumns();
    static QList<WorkColumn> fakturaUpomienkaColumns();
    static QList<WorkColumn> neuhradeneVysleFaktruryColumns();
};
