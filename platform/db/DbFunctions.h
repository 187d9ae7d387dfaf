#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace db {

// A scalar SQL function. Arguments arrive as null QVariant (NULL), qlonglong,
// double, QString or QByteArray; the result is written back by the same rules
// as a bound value. An exception thrown by the function becomes an SQL error
// with its message.
using ScalarFunction = std::function<QVariant(const QVariantList& arguments)>;

// A collation: negative, zero or positive like QString::compare.
using CollationFunction = std::function<int(const QString& a, const QString& b)>;

// Registers a function (argCount -1: any number of arguments) for every
// connection opened afterwards. Registering a name and argument count again
// replaces the earlier function for later connections. Thread-safe.
void registerScalarFunction(const QString& name, int argCount, ScalarFunction function,
                            bool deterministic = true);

// Registers a collation for every connection opened afterwards. Thread-safe.
void registerCollation(const QString& name, CollationFunction compare);

// Every connection also gets, before the registered ones:
//   collation SLOVAK     - compareSlovak
//   collation NOCASE_SK  - compareNoCase
//   SLOVAK_KEY(x)        - an integer ordering x as SLOVAK does at its start
//     (slovakOrderKey for a text; NULL, numbers and blobs before and after
//     the texts as SQLite orders them), never NULL: ORDER BY SLOVAK_KEY(x),
//     x COLLATE SLOVAK is the order of x COLLATE SLOVAK. For the indexes of
//     work tables, which live as long as the connection: an index kept in a
//     file would outlive the program that computed its keys.
//   UPPER_SK(x), LOWER_SK(x) - Unicode upper and lower case of a text
//   like(pattern, text[, escape]) - the LIKE operator, folding Unicode case
//     (SQLite's own folds only ASCII); NULL when an argument is NULL.

} // namespace db
