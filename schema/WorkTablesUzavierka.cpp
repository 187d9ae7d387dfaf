/*
 * Builds the account-closing work table and fills it from a query while totalling the final
 * balances. The creator and the filler depend on the same column names: uzatOtvorUctColumns lays
 * them out, and the filler holds one rule per column, which the fill applies to each source row.
 * The totals are a side effect of the rules for zMaDat and zDal, so reading a row and summing it
 * happen in one pass.
 */
#include "WorkTablesUzavierka.h"

#include "DbQuery.h"

using worktable::Failure;
using worktable::requireTable;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The period and final columns that are never left empty.
const char* const kNeverEmpty[] = {"MaDat13", "Dal13", "MaDat14", "Dal14", "zMaDat", "zDal"};

// The result always holds a value, so ID and suct never reach the table as an absent one.
std::optional<QString> trimmedText(const SourceRow& row, const QString& column)
{
    return row.text(column).trimmed();
}

} // namespace

QList<WorkColumn> WorkTablesUzavierka::uzatOtvorUctColumns()
{
    const QString money = QStringLiteral("#0.00");
    return {wcInteger(s("ID")),           wcString(s("suct"), 7),      wcFloat(s("MaDat12"), money),
            wcFloat(s("Dal12"), money),   wcFloat(s("MaDat13"), money), wcFloat(s("Dal13"), money),
            wcFloat(s("MaDat14"), money), wcFloat(s("Dal14"), money),  wcFloat(s("zMaDat"), money),
            wcFloat(s("zDal"), money)};
}

WorkTable* WorkTablesUzavierka::CreateAdsTmpTbUzatOtvorUct(db::Connection& ConnectionToAds, QObject* com,
                                                           const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, uzatOtvorUctColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTmpTbUzatOtvorUct>> "));
}

WorkTable* WorkTablesUzavierka::setAdsTmpTbUzatOtvorUct(db::Query& ds, WorkTable* tb1, double& szMaDat,
                                                        double& szDal)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTmpTbUzatOtvorUct>> "), [&] {
        requireTable(tb1);
        QList<FillRule> rules{
            computed(s("ID"), [](const SourceRow& r) { return trimmedText(r, s("ID")); }),
            computed(s("suct"), [](const SourceRow& r) { return trimmedText(r, s("suct")); }),
            // Period 12 as it is: an account the check left without a
            // balance shows none.
            copy(s("MaDat12")),
            copy(s("Dal12")),
        };
        // The sums take each row's balance as it is read, so that after a
        // failure they hold the rows read before it.
        for (const char* c : kNeverEmpty) {
            const QString column = s(c);
            // The four period columns get a null pointer and are filled without being summed.
            double* sum = column == QLatin1String("zMaDat") ? &szMaDat
                          : column == QLatin1String("zDal") ? &szDal
                                                             : nullptr;
            // Column and sum are captured by value because both loop variables are gone when the
            // fill runs the rule. The pointer stays valid, since it leads to the caller's own
            // double. An empty zDal adds 0 to szDal and is stored as "0.00".
            rules << computed(column, [column, sum](const SourceRow& r) -> std::optional<QString> {
                if (sum)
                    *sum += r.number(column);
                const QString text = r.text(column);
                return text.isEmpty() ? QStringLiteral("0.00") : text;
            });
        }
        tb1->fill(ds, rules, FillStart::OpensAndRewinds);
    });
    return tb1;
}
