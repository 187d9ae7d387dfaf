#pragma once
#include <QString>

// SQL fragments the listing queries share; the chart row has the alias uo.
namespace sqlcmd::reports {

// A chart-of-accounts amount; one never written counts as 0, so that an
// empty opening balance does not blank the balances computed from it.
QString amount(const QString& column);
// The signed balance of the chart row after month `month` (0: the opening
// balance), positive for a debit balance.
QString balanceAfter(int month);

} // namespace sqlcmd::reports
