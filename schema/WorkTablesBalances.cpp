/*
 * Defines, creates, fills and updates three work tables of account balances: opening balances,
 * month-by-month states of an account, and account lists that carry their amounts as texts too.
 * For each table a column function feeds the creator; the filler and the updater take a query and
 * the table made earlier, so creation has to come first. The monthly states are the one table
 * whose rows are worked out in code, through a WorkTableAppender; the other two are filled by
 * rules. Every body runs inside worktable::guarded or createGuarded, and the failure way chosen
 * there decides whether the caller sees an exception or the user an error box.
 */
#include "WorkTablesBalances.h"

#include "DbQuery.h"
#include "SQLCommandBase.h"
#include "ServiceU.h"
#include "WorkTableMerge.h"

using worktable::Failure;
using worktable::requireTable;

namespace {

// Shared by the float columns and by the texts computed for the account lists, so that a text to
// filter by reads the same as the amount shown beside it.
const QString kFormat = QStringLiteral("#0.00");

// Turns each source row, which holds twelve months side by side, into twelve table rows with a
// running balance. UctOsn_FK and UctObdMesi_FK are not among the appender's columns and stay null.
void fillStavy(db::Query& ds, WorkTable& tb1, double ZMaDat, double ZDal)
{
    const QStringList mesiace = WorkTablesBalances::nazvyMesiacov();
    const QStringList columns{QStringLiteral("UctMesiacNazov"), QStringLiteral("MaDat"), QStringLiteral("Dal"),
                              QStringLiteral("ZMaDat"), QStringLiteral("ZDal")};
    // The setText calls below address this list by position, so its order and their indexes must
    // change together.
    WorkTableAppender rows(tb1, columns);
    ds.reset();
    while (ds.next()) {
        const SourceRow row(ds);
        // Kept to the cent at every step: summed as binary fractions, a
        // balance back at zero would show as -0.00 or on the wrong side.
        double b = CService::naCenty(ZMaDat - ZDal);
        // With an opening balance of 100, a January of MaDat 50 and Dal 200 gives b = -50, stored
        // as ZMaDat 0.00 and ZDal 50; February then starts from -50.
        for (int m = 1; m <= 12; ++m) {
            const QString maDat = sqlcmd::maDatColumn(m);
            const QString dal = sqlcmd::dalColumn(m);
            b = CService::naCenty(b + row.number(maDat) - row.number(dal));
            rows.insert();
            rows.setText(columns[0], mesiace.at(m - 1));
            // A month without an amount counts as 0 in the balance above, but its empty text
            // leaves this float column null.
            rows.setText(columns[1], row.text(maDat));
            rows.setText(columns[2], row.text(dal));
            // The sign picks the side: a positive balance goes to ZMaDat, a negative one to ZDal
            // with its sign turned. Zero takes the second branch.
            rows.setText(columns[3], b > 0 ? worktable::numberText(b) : QStringLiteral("0.00"));
            rows.setText(columns[4], b > 0 ? QStringLiteral("0.00") : worktable::numberText(CService::naCenty(-b)));
            rows.post();
        }
    }
    rows.finish();
}

} // namespace

// The order is the calendar's, since fillStavy takes the name at month - 1. The names are also the
// key the monthly update looks rows up by, so a changed spelling must match what its source
// delivers.
QStringList WorkTablesBalances::nazvyMesiacov()
{
    return {QStringLiteral("Január"), QStringLiteral("Február"), QStringLiteral("Marec"),
            QStringLiteral("Apríl"), QStringLiteral("Máj"), QStringLiteral("Jún"),
            QStringLiteral("Júl"), QStringLiteral("August"), QStringLiteral("September"),
            QStringLiteral("Október"), QStringLiteral("November"), QStringLiteral("December")};
}

// MaDat and Dal are text columns here, so an empty amount stays an empty text instead of becoming
// null.
QList<WorkColumn> WorkTablesBalances::uctOsnovaPocStavColumns()
{
    return {wcInteger(QStringLiteral("ID")),          wcString(QStringLiteral("SyntUcet"), 3),
            wcString(QStringLiteral("AnalyUcet"), 3), wcString(QStringLiteral("NazovPolozky"), 40),
            wcString(QStringLiteral("MaDat"), 15),    wcString(QStringLiteral("Dal"), 15)};
}

QList<WorkColumn> WorkTablesBalances::uctOsnovaStavyNaUctochColumns()
{
    return {wcString(QStringLiteral("UctMesiacNazov"), 12), wcFloat(QStringLiteral("MaDat"), kFormat),
            wcFloat(QStringLiteral("Dal"), kFormat),         wcFloat(QStringLiteral("ZMaDat"), kFormat),
            wcFloat(QStringLiteral("ZDal"), kFormat),        wcInteger(QStringLiteral("UctOsn_FK")),
            wcInteger(QStringLiteral("UctObdMesi_FK"))};
}

WorkTable* WorkTablesBalances::CreateAdsTableUctOsnovaPocStav(db::Connection& ConnectionToAds, QObject* com,
                                                              const QString& tbName)
{
    // A failed creation still returns an object, so a non-null result does not prove that the
    // table exists; worktable::isOpen tells.
    return worktable::createGuarded(ConnectionToAds, com, tbName, uctOsnovaPocStavColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableUctOsnovaPocStav>> "));
}

void WorkTablesBalances::setAdsTableUctOsnovaPocStav(db::Query& ds, WorkTable* tb1)
{
    // The exception raised on failure carries this location alone; the message of the original one
    // is not passed on.
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableUctOsnovaPocStav "), [&] {
        requireTable(tb1);
        tb1->fill(ds, worktable::sameNameRules(uctOsnovaPocStavColumns()), FillStart::OpensAndRewinds);
    });
}

void WorkTablesBalances::updateAdsTableUctOsnovaPocStav(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableUctOsnovaPocStav>> "), [&] {
        requireTable(tb1);
        // Rows are matched by the default key column, ID. The result of guarded is dropped, so the
        // caller does not learn of a failure shown in the box.
        tb1->update(ds, worktable::sameNameRules(uctOsnovaPocStavColumns()));
    });
}

WorkTable* WorkTablesBalances::CreateAdsTableUctOsnovaStavyNaUctoch(db::Connection& ConnectionToAds, QObject* com,
                                                                    const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, uctOsnovaStavyNaUctochColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableUctOsnovaStavyNaUctoch>> "));
}

void WorkTablesBalances::setAdsTableUctOsnovaStavyNaUctoch(db::Query& ds, WorkTable* tb1, double ZMaDat, double ZDal)
{
    // The location is appended after the original message and class name, hence its leading
    // separator.
    worktable::guarded(Failure::Trail, QStringLiteral(" >>CControlTempTable.setAdsTableUctOsnovaStavyNaUctoch "), [&] {
        requireTable(tb1);
        fillStavy(ds, *tb1, ZMaDat, ZDal);
    });
}

void WorkTablesBalances::updateAdsTableUctOsnovaStavyNaUctoch(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox,
                       QStringLiteral("CControlTempTable.updateAdsTableUctOsnovaStavyNaUctoch>> "), [&] {
                           requireTable(tb1);
                           // The key is named because this table has no ID column for the default
                           // to find.
                           tb1->update(ds, worktable::sameNameRules(uctOsnovaStavyNaUctochColumns()),
                                       QStringLiteral("UctMesiacNazov"));
                       });
}

QList<WorkColumn> WorkTablesBalances::uctOsnovaStavyNaUctochLenUctyColumns()
{
    return {wcInteger(QStringLiteral("ID")),          wcString(QStringLiteral("SyntUcet"), 3),
            wcString(QStringLiteral("AnalyUcet"), 3), wcString(QStringLiteral("NazovPolozky"), 200),
            wcFloat(QStringLiteral("MaDat"), kFormat), wcFloat(QStringLiteral("Dal"), kFormat),
            wcString(QStringLiteral("MaDatText"), 15), wcString(QStringLiteral("DalText"), 15)};
}

WorkTable* WorkTablesBalances::CreateAdsTableUctOsnovaStavyNaUctochLenUcty(db::Connection& ConnectionToAds,
                                                                           QObject* com, const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, uctOsnovaStavyNaUctochLenUctyColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableUctOsnovaStavyNaUctochLenUcty>> "));
}

void WorkTablesBalances::setAdsTableUctOsnovaStavyNaUctochLenUcty(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableUctOsnovaStavyNaUctochLenUcty "),
                       [&] {
                           requireTable(tb1);
                           // An amount never written counts as 0.00, as the grid shows it.
                           const auto text = [](const char* column) {
                               // Makes the rule for one text column: "MaDat" fills MaDatText, 12.5
                               // giving "12.50" and null "0.00", while the copied MaDat itself
                               // stays null. The lambda keeps only the pointer, which is sound for
                               // string literals as passed below, not for a temporary buffer.
                               return computed(QLatin1String(column) + QStringLiteral("Text"),
                                               [column](const SourceRow& row) -> std::optional<QString> {
                                                   return worktable::formatFloat(row.number(QLatin1String(column)),
                                                                                 kFormat);
                                               });
                           };
                           tb1->fill(ds,
                                     {copy(QStringLiteral("ID")), copy(QStringLiteral("SyntUcet")),
                                      copy(QStringLiteral("AnalyUcet")), copy(QStringLiteral("NazovPolozky")),
                                      copy(QStringLiteral("MaDat")), copy(QStringLiteral("Dal")), text("MaDat"),
                                      text("Dal")},
                                     FillStart::OpensAndRewinds);
                       });
}
