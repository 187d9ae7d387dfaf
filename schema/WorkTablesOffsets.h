#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The mutual offsets: the list of offsets with their partners
// ("#TempVzajomZapoc") and the receivable and payable lines of the offset
// being edited ("#TempRozpisPoh", "#TempRozpisZav", and their as-loaded
// copies). Every method reports a failure in the error box with its location
// ("CControlTempTable.<method>>> ").
class WorkTablesOffsets {
public:
    // Id, ObchPartn_FK, Datum (10, "dd.MM.yyyy"), Cislo (10), Nazov (200),
    // Ico (15), Dic (15), DicDph (17), Ulica (200), OrientacneCislo (12),
    // SupisneCislo, Psc (6), Obec (200), SumPoh (15) and SumZav (15); the two
    // sums are texts written "#0.00" (what is not a number counts as 0).
    WorkTable* CreateAdsTableVzajomZapoc(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // One row per row of ds (a loader of getTbVzajomZapoc's shape), opened and
    // rewound. False after a failure (shown).
    bool setAdsTableVzajomZapoc(db::Query& ds, WorkTable* tb1);
    // Rewrites every column but Id of the rows whose Id is ds's current row's ID.
    WorkTable* updateAdsTmpTbVzajomZapoc(db::Query& ds, WorkTable* tb1);

    // ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo (51 receivables, 50
    // payables), Cislo (10), DatumVystav (10, "dd.MM.yyyy"), VarSymb (10),
    // SumSDph and Zapocitane ("#0.00").
    WorkTable* CreateAdsTmpTbVzajomZapocRozpis(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // The nine columns from ds by name, opened and rewound.
    WorkTable* setAdsTmpTbVzajomZapocRozpis(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> vzajomZapocColumns();
    static QList<WorkColumn> vzajomZapocRozpisColumns();
    // The list's fill rules for every column but Id.
    static QList<FillRule> vzajomZapocRules();
};
