#pragma once
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "UctyVykazu.h"

namespace db {
class Connection;
struct Statement;
} // namespace db

// The profit and loss statement (layout from December 2014) without its
// window: which accounts feed each row, the sixteen total rows, the sums of
// the value queries and of the accounts assigned to a row in tbVykaz "VZS".
// Rows are 1 ... 61; a column is a map row -> box text.
namespace vzs {

// The sixteen total rows: 02, 10, 15, 21, 27, 28, 29, 31, 35, 39, 45, 49,
// 55, 56, 57, 61.
bool jeSucet(int riadok);
// The totals in the order in which each one finds its operands done:
// 02, 15, 21, 10, 27, 28, 31, 35, 39, 29, 49, 45, 55, 56, 57, 61.
const QList<int>& poradieSuctov();

// A box's value: its text as a number with "." (empty or no number: 0).
long double hodnota(const QString& text);
// "0.00": two decimals, half away from zero, "." and no thousands
// separator; never "-0.00".
QString format00(long double value);
// The text of a box as it shows after leaving: format00 of its value.
QString naFormat00(const QString& text);
// What an amount box takes, typed or pasted: a lone "-", or an optional "-"
// and digits with at most one "." ("12", "1.5", "7.", ".5", "-3"); not "",
// ".", "1e308", "+5", " 5", "1,5" or "nan".
bool jeZapisSumy(const QString& text);
// The shortest text of a number, up to 15 significant digits, "." ("0"
// for zero; "12.5", "-3").
QString textCisla(double value);

// One total of a column from its operands' texts (each read as format00
// shows it, so a typed 10.555 counts 10.56), added in long double, as
// "0.00".
QString sucet(int riadok, const std::function<QString(int riadok)>& text);
// Every total of the column again, in poradieSuctov order, written into
// the map (which holds the texts of the other rows).
void prepocitatSucty(QMap<int, QString>& stlpec);

// The codes of a PridelenieSUAU text: split at commas and line breaks,
// blanks around a code trimmed, empty pieces dropped.
QStringList kodyPridelenia(const QString& pridelenie);

// Whether an assigned code counts for an account prefix as getSumBySU
// takes it (three characters: the code's first three; two: its first two
// and no exclusion in it, case ignored; empty: every code; else none).
bool kodPatriPredpone(const QString& kod, const QString& predpona, const QString& vylucenie);
// The accounts a code selects, as getSumBySU's value query selects them
// (SSS, SSSAAA, SSS-SSS, SSSAAA-AAA; anything else none).
vykazy::Vyber vyberKodu(const QString& kod);

// The sum of column Vysledok over the statement's rows as textCisla ("0"
// without rows; a null or no number counts 0). An empty statement or a
// failure raises platform::PlainException "<message> - <class>
// >>TFVykazZiskovAStrat2015.getSumFromDB".
// location: another form's "<class>.getSumFromDB" for the trail.
QString getSumFromDB(const db::Statement& sql, db::Connection& connection, const QString& location = QString());

// The value of the codes assigned to a row (tbVykaz "VZS", RiadokCislo =
// row, read on pravidla, this year's connection) whose first three
// characters equal a three-character prefix (two characters: the first two,
// and the code must not contain exclusion, case ignored; empty: every code;
// other lengths: none). Each code by its length: 3 SSS, 6 SSSAAA, 7 SSS-SSS,
// 10 SSSAAA-AAA (analytic range as integers); another length counts 0.
// Value: turnovers of the months firstMonth..lastMonth on hodnoty (this or
// last year), VMaDat - VDal when debitSide, else VDal - VMaDat; opening
// balances not counted. A row without codes and a three-character prefix
// takes the whole prefix account when the default "32-665" lists it; else
// "0". Result as textCisla. A failure raises platform::PlainException
// "<message> - <class> >>TFVykazZiskovAStrat2015.getSumBySU" (or >>location).
QString getSumBySU(const QString& exclusion, const QString& row, const QString& prefix, bool debitSide,
                   db::Connection& hodnoty, db::Connection& pravidla, const QString& firstMonth,
                   const QString& lastMonth, const QString& location = QString());

// The detail rows of one column (every row that is no total) from the books
// of the whole year: fixed account lists and groups (balance of the twelve
// months plus the opening balance, credit or debit side), and the rows fed by
// tbVykaz (32-34 of 665, 36-38 of 666, 40 of 662, 50-51 of 562; turnovers
// only). Each account counts in one row only: an account assigned to two
// rows counts in the first; what the assigned codes leave of 665, 666, 662
// and 562 goes to rows 32, 38, 41 and 51. So row 61 is the year's result of
// classes 5 and 6. Values from hodnoty, rules from pravidla. Raises
// platform::PlainException on a failure (with its trail).
QMap<int, double> hodnotyRiadkov(db::Connection& hodnoty, db::Connection& pravidla);

} // namespace vzs
