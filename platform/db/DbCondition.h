#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {

// A filter held as data: terms "column operator value" joined by AND. It
// becomes SQL only through toSql, which checks every column against the names
// the caller allows and binds every value, so what a user types into a filter
// box is always a value and never SQL.
//
//   db::Condition c;
//   c.add("Dennik_FK", db::Condition::Op::Equal, 50).startsWith("Popis", typed);
//   const QString where = c.toSql(tableColumns, values, "ud"); // throws for an unknown column
class Condition {
public:
    enum class Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        IsNull,
        IsNotNull,
        StartsWith,       // the text begins with the value, case as typed
        StartsWithNoCase, // the same, Unicode case folded
        In,               // the value is a list of integer IDs
        StartsWithUpper,  // UPPER_SK of the text begins with UPPER_SK of the value
        ContainsUpper,    // UPPER_SK of the text holds UPPER_SK of the value anywhere
    };

    struct Term {
        QString column;
        Op op = Op::Equal;
        QVariant value;       // null for IsNull/IsNotNull
        QList<qint64> ids;    // In only
    };

    Condition& add(const QString& column, Op op, const QVariant& value = {});
    // The operator as a filter form offers it: "=", "<>", "<", "<=", ">",
    // ">=", "IS NULL", "IS NOT NULL", "STARTS", "STARTS NOCASE", "STARTS UPPER"
    // (any case).
    // Throws db::Error for any other text.
    Condition& add(const QString& column, const QString& op, const QVariant& value = {});
    Condition& startsWith(const QString& column, const QString& prefix, bool foldCase = true);
    // Both sides upper-cased by the connection's UPPER_SK (Unicode) before the
    // comparison: "škoda" finds "Škoda" and "ŠKODA".
    Condition& startsWithUpper(const QString& column, const QString& prefix);
    // The same comparison anywhere in the text, not only at its start.
    Condition& containsUpper(const QString& column, const QString& part);
    // An empty list matches no row.
    Condition& in(const QString& column, const QList<qint64>& ids);

    bool isEmpty() const { return terms_.isEmpty(); }
    const QList<Term>& terms() const { return terms_; }

    static Op opFromText(const QString& op);
    // The LIKE pattern StartsWithNoCase binds: the prefix with '%', '_' and
    // '\' escaped by '\', then '%' (for "LIKE ? ESCAPE '\'").
    static QString likePattern(const QString& prefix);

    // The terms as SQL ("(a = ?) AND (b LIKE ? ESCAPE '\')"), their values
    // appended to values in order. Columns are matched without case against
    // allowedColumns and written as spelled there, quoted, with "alias." in
    // front when an alias is given. An empty condition gives "". Throws
    // db::Error (SQLITE_ERROR) for a column not allowed and (SQLITE_MISMATCH)
    // for a prefix that is not text, before anything is appended.
    QString toSql(const QStringList& allowedColumns, QVariantList& values, const QString& alias = {}) const;

private:
    QList<Term> terms_;
};

} // namespace db
