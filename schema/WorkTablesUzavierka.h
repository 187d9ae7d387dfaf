#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The work table of the closing and opening of accounts: per chart row its
// ID, the account pair suct ("431/000"), the turnovers of periods 12, 13 and
// 14 by side and the final balance by side (zMaDat, zDal); every amount
// shown "#0.00". The creator reports a failure in the error box ("???") and
// returns the table all the same; the filler likewise.
class WorkTablesUzavierka {
public:
    WorkTable* CreateAdsTmpTbUzatOtvorUct(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // One row per row of ds (CSQLCommand::selectUzatOtvUct) from its first
    // row: ID and suct trimmed, MaDat12 and Dal12 as they are (null stays
    // null), the other six amounts "0.00" when empty. zMaDat and zDal are
    // added to szMaDat and szDal (never reset, not rounded). Returns tb1.
    WorkTable* setAdsTmpTbUzatOtvorUct(db::Query& ds, WorkTable* tb1, double& szMaDat, double& szDal);

    static QList<WorkColumn> uzatOtvorUctColumns();
};
