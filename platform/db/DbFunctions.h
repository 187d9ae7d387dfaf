#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <string_view>

struct sqlite3_context;
struct sqlite3_value;

namespace db {

// A scalar SQL function. Arguments arrive as null QVariant (NULL), qlonglong,
// double, QString or QByteArray; the result is written back by the same rules
// as a bound value. An exception thrown by the function becomes an SQL error
// with its message.
using ScalarFunction = std::function<QVariant(const QVariantList& arguments)>;

// One call of a lean function: its arguments and its result as SQLite holds
// them, without a QVariant or QString on the way. For the functions a
// listing calls on every row; the rest use ScalarFunction.
class FunctionCall {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    FunctionCall(sqlite3_context* context, int argc, sqlite3_value** argv)
        : context_(context), argc_(argc), argv_(argv)
    {
    }

    int argumentCount() const { return argc_; }
    Type type(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    // The UTF-8 bytes of a text argument; valid until the call returns.
    std::string_view text(int i) const;
    // The arguments as a ScalarFunction receives them.
    QVariantList arguments() const;

    void setNull();
    void setReal(double value);
    // Copies the UTF-8 bytes.
    void setText(std::string_view utf8);
    // A result by the rules of a ScalarFunction's result.
    void setResult(const QVariant& value);

private:
    sqlite3_context* context_;
    int argc_;
    sqlite3_value** argv_;
};

// Reads its arguments from the call and sets its result there; an exception
// becomes an SQL error with its message, as with ScalarFunction.
using LeanFunction = void (*)(FunctionCall& call);

// A collation: negative, zero or positive like QString::compare.
using CollationFunction = std::function<int(const QString& a, const QString& b)>;

// Registers a function (argCount -1: any number of arguments) for every
// connection opened afterwards. Registering a name and argument count again
// replaces the earlier function for later connections. Thread-safe.
void registerScalarFunction(const QString& name, int argCount, ScalarFunction function,
                            bool deterministic = true);

// The same for a lean function; it replaces a function of either kind with
// the same name and argument count.
void registerLeanFunction(const QString& name, int argCount, LeanFunction function, bool deterministic = true);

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
