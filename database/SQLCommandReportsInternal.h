#pragma once
#include "DbStatement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

// SQL fragments the listing queries share; the chart row has the alias uo,
// the invoice fakt and the VAT breakdown row rdph.
namespace sqlcmd::reports {

// A chart-of-accounts amount; one never written counts as 0, so that an
// empty opening balance does not blank the balances computed from it.
QString amount(const QString& column);
// The signed balance of the chart row after month `month` (0: the opening
// balance), positive for a debit balance.
QString balanceAfter(int month);

// Numbered placeholders, so that a value used in several places of one
// statement (the period's bounds, a VAT type code) is bound once.
class Params {
public:
    explicit Params(db::Statement& st) : st_(st) {}

    QString value(const QVariant& v);
    QString code(const QString& typ);
    QString codes(const QStringList& types);

private:
    db::Statement& st_;
    QHash<QString, QString> codes_;
};

// Both bounds of a period, "dd.MM.yyyy", as ISO dates; false when either
// is empty or not a date.
bool periodBounds(const QString& from, const QString& to, QVariant& isoFrom, QVariant& isoTo);

// VAT type codes as a list.
QStringList types(std::initializer_list<const char*> codes);
// The types whose lines the given rows of the return up to June 2025 take:
// each row's own type and the types of July 2025 that land in it ("05"
// takes "05a", "09" takes "09a" and "09b"), as the return counts them.
QStringList typesUpToJune2025(std::initializer_list<const char*> rows);

// Invoices that count (alias fakt): neither old-year, advance nor cancelled.
extern const QString kValidInvoice;

// The VAT rows of each document summed per rate and type, with their class
// DanT; `byType` keeps the VAT types apart (the zero-rate rule reads them).
QString vatSelect(const QString& danT, const QString& rows, bool byType);

} // namespace sqlcmd::reports
