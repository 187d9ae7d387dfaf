#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// The received invoices to pay and the recipients of a batch payment order:
// one table shape for the list of unpaid received invoices
// ("#TempNehradenePrijateFakturAdsTableName") and the payment order
// ("#TempTbPrevodnyPrikaz"). Every method reports a failure in the error box
// with its location ("CControlTempTable.<method>>> ").
class WorkTablesPrevodnyPrikaz {
public:
    // SelectZoznam, ID, Cislo (10), Nazov (200), Account (26), Code (4),
    // Iban (34), Bic (12), SumBezDph and SumaDph ("#0.00"), SumSDph (15, a
    // text), VarSymb (10), SpecSymb (10), KonsSymb (4), RefPlat (34),
    // Comment (140), ObchPartn_FK.
    WorkTable* CreateAdsTablePrevodnyPrikaz(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // One row per row of ds (opened and rewound): SelectZoznam false, the
    // invoice and partner columns by name, RefPlat "/VS" + VarSymb + "/SS" +
    // SpecSymb + "/KS" + KonsSymb, Comment empty. Each row's SumSDph, read as
    // a number (0 when it is none) and rounded to the cent, is added to
    // celkomSum. refPlat is not used. Returns false after a failure (shown).
    bool setAdsTablePrevodnyPrikaz(db::Query& ds, WorkTable* tb1, double& celkomSum, const QString& refPlat);
    // Rewrites the invoice and partner columns of the rows whose ID is ds's
    // current row's; SelectZoznam, RefPlat and Comment keep their values.
    void updateAdsTablePrevodnyPrikaz(db::Query& ds, WorkTable* tb1);

    static QList<WorkColumn> prevodnyPrikazColumns();
};
