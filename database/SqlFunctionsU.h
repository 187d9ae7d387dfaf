#pragma once
#include <QString>
#include <QVariant>

// The SQL functions that the program's queries call, registered for every
// connection opened afterwards. Registered once; later calls do nothing.
void registerProgramSqlFunctions();

// The functions themselves, for C++ callers and tests. NULL in gives NULL out.

// FloatToChar(x, width, decimals): x rounded with CService::RoundD to
// `decimals` places, '.' as decimal separator, no group separators, no
// padding (width is accepted and not used). A text that is no number raises.
QVariant FloatToChar(const QVariant& x, const QVariant& width, const QVariant& decimals);
// CentyDesatinne(x): x in whole cents, rounded on its decimal value half
// away from zero (CService::centyDesatinne: 49.975 gives 4998), an integer;
// NULL for a text that is no number. Sums of amounts taken on cents add
// these and divide by 100.
QVariant CentyDesatinne(const QVariant& x);
// NaCentyDesatinne(x): x rounded to the cent on its decimal value, half away
// from zero (CService::naCentyDesatinne: 1.005 gives 1.01, never -0). A text
// that is no number raises.
QVariant NaCentyDesatinne(const QVariant& x);
// GetDateInCHAR(date): "dd.MM.yyyy" of an ISO date or time stamp; NULL for
// a text that is no date.
QVariant GetDateInCHAR(const QVariant& date);
// GetDateTimeInCHAR(ts): the time stamp as "yyyy-MM-dd HH:mm:ss.zzz", which
// orders as text in time order; NULL for a text that is no time stamp.
QVariant GetDateTimeInCHAR(const QVariant& timestamp);
