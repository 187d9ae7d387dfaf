#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The delivery notes: the list of notes with their partners
// ("#TempDodacieListAdsTableName") and the goods lines of the note being
// edited ("#TempTbDodacieListRozpisAdsTableName", and its snapshot). Every
// method reports a failure in the error box with its location
// ("CControlTempTable.<method>>> ").
class WorkTablesDeliveryNotes {
public:
    // Id, ObchPartn_FK, Cislo (10), ZakazCislo (4), Datum (10, "dd.MM.yyyy"),
    // Nazov (200), Ico (15), Dic (15), DicDph (17), Ulica (200),
    // OrientacneCislo (12), SupisneCislo, Psc (6), Obec (200), and DatumInt
    // (yyyymmdd of Datum), which orders the list by date.
    WorkTable* CreateAdsTableTbDodacieList(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // One row per row of ds (a loader of getTbDodacieList's shape), opened and
    // rewound. False after a failure (shown).
    bool setAdsTableTbDodacieList(db::Query& ds, WorkTable* tb1);
    // Rewrites every column but Id of the rows whose Id is ds's current row's ID.
    WorkTable* updateAdsTmpTbDodacieList(db::Query& ds, WorkTable* tb1);

    // ID, DodacList_FK_PK, KodTovaru (20), Nazov (80), Pocet ("#0.00"),
    // MernJedn (6), JednotkovaCena ("#0.0000"), SadzbaDPH (whole per cent),
    // SumaDPH ("#0.0000").
    WorkTable* CreateAdsTmpTbDodacieListRozpis(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // The nine columns from ds by name, opened and rewound; a rate with a
    // decimal part fails (shown), the rows before it stay.
    WorkTable* setAdsTmpTbDodacieListRozpis(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> dodacieListColumns();
    static QList<WorkColumn> dodacieListRozpisColumns();
};
