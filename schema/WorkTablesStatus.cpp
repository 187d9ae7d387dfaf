#include "WorkTablesStatus.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"

using worktable::Failure;
using worktable::requireTable;

namespace {

const QString kFormat = QStringLiteral("#0.00");

struct Labels {
    const char* first;
    const char* second;
};
const Labels kStavPohlZavaz{"Stav pohľadávok", "Stav záväzkov"};
// The second label is spelled as the main window has always shown it.
const Labels kVynosNaklad{"Výnosy", "Náklay"};

// The amount of a row of the summary's query: its Suma read as a number (0
// for null, an empty text or no number); 0 when the query has no such row.
double amountOf(const db::Query& ds)
{
    if (!ds.hasRow())
        return 0.0;
    return SourceRow(ds).number(QStringLiteral("Suma"));
}

struct Amounts {
    double x1 = 0;
    double x2 = 0;
};

// The first amount from the current row, the second from the next one.
Amounts readAmounts(db::Query& ds)
{
    Amounts a;
    a.x1 = amountOf(ds);
    ds.next();
    a.x2 = amountOf(ds);
    return a;
}

// The two amounts as the display format rounds them, the difference of the
// unrounded ones as plain decimal text.
QStringList sumaTexts(const Amounts& a)
{
    return {worktable::formatFloat(a.x1, kFormat), worktable::formatFloat(a.x2, kFormat),
            worktable::numberText(a.x1 - a.x2)};
}

void appendRows(WorkTable& tb1, const Labels& labels, const QStringList& sums)
{
    const QString popis[] = {QString::fromUtf8(labels.first), QString::fromUtf8(labels.second),
                             QStringLiteral("Rozdiel")};
    WorkTableAppender rows(tb1, {QStringLiteral("Popis"), QStringLiteral("Suma")});
    for (int i = 0; i < 3; ++i) {
        rows.insert();
        rows.setText(QStringLiteral("Popis"), popis[i]);
        rows.setText(QStringLiteral("Suma"), sums.at(i));
        rows.post();
    }
    rows.finish();
}

void fillStatus(db::Query& ds, WorkTable& tb1, const Labels& labels)
{
    appendRows(tb1, labels, sumaTexts(readAmounts(ds)));
}

// The three amounts in place, in the table's order. A table that does not
// hold exactly its three rows has them written again, labels included, so
// that the grid never shows a summary without them.
void updateStatus(db::Query& ds, WorkTable& tb1, const Labels& labels)
{
    if (!ds.hasRow())
        ds.next();
    const QStringList sums = sumaTexts(readAmounts(ds));
    db::Connection& c = tb1.connection();
    db::Transaction transaction(c);
    QList<qint64> rowids;
    {
        db::Query q(c, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(tb1.sqlName()));
        while (q.next())
            rowids << q.asInt64(0);
    }
    if (rowids.size() == 3) {
        for (int i = 0; i < 3; ++i)
            c.execute(db::Statement{QStringLiteral("UPDATE %1 SET Suma = ? WHERE rowid = ?").arg(tb1.sqlName()),
                                    {worktable::valueFromText(sums.at(i), ftFloat), rowids.at(i)},
                                    {}});
    } else {
        c.exec(QStringLiteral("DELETE FROM ") + tb1.sqlName());
        appendRows(tb1, labels, sums);
    }
    transaction.commit();
}

} // namespace

QList<WorkColumn> WorkTablesStatus::statusColumns()
{
    return {wcString(QStringLiteral("Popis"), 20), wcFloat(QStringLiteral("Suma"), kFormat)};
}

QList<WorkColumn> WorkTablesStatus::suvahaColumns()
{
    return {
        wcInteger(QStringLiteral("ID")),
        wcString(QStringLiteral("Text"), 200),
        wcString(QStringLiteral("RiadokCislo"), 3),
        wcString(QStringLiteral("PridelenieSUAU"), 300),
    };
}

WorkTable* WorkTablesStatus::CreateAdsTableStavPohlZavaz(db::Connection& ConnectionToAds, QObject* com,
                                                         const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, statusColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableStavPohlZavaz>> "));
}

void WorkTablesStatus::setAdsTableStavPohlZavaz(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableStavPohlZavaz "), [&] {
        requireTable(tb1);
        fillStatus(ds, *tb1, kStavPohlZavaz);
    });
}

void WorkTablesStatus::updateAdsTableStavPohlZavaz(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableStavPohlZavaz>> "), [&] {
        requireTable(tb1);
        updateStatus(ds, *tb1, kStavPohlZavaz);
    });
}

WorkTable* WorkTablesStatus::CreateAdsTableVynosNaklad(db::Connection& ConnectionToAds, QObject* com,
                                                       const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, statusColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableVynosNaklad>> "));
}

void WorkTablesStatus::setAdsTableVynosNaklad(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableVynosNaklad "), [&] {
        requireTable(tb1);
        fillStatus(ds, *tb1, kVynosNaklad);
    });
}

void WorkTablesStatus::updateAdsTableVynosNaklad(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableVynosNaklad>> "), [&] {
        requireTable(tb1);
        updateStatus(ds, *tb1, kVynosNaklad);
    });
}

WorkTable* WorkTablesStatus::CreateAdsTableSuvaha(db::Connection& ConnectionToAds, QObject* com,
                                                  const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, suvahaColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableSuvaha>> "));
}

void WorkTablesStatus::setAdsTableSuvaha(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::FixedText, QStringLiteral("CControlTempTable.setAdsTableSuvaha "), [&] {
        requireTable(tb1);
        tb1->fill(ds,
                  {copy(QStringLiteral("ID")), copy(QStringLiteral("Text")), copy(QStringLiteral("RiadokCislo")),
                   copy(QStringLiteral("PridelenieSUAU"))},
                  FillStart::Continues);
    });
}
