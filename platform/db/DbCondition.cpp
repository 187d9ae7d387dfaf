/*
 * Turns a list of filter terms into the text of a WHERE clause with placeholders, and the values
 * to bind to them. The building methods only append to terms_ and return the object for chaining;
 * they check neither the column nor the type of the value. That happens in toSql, which walks the
 * terms in order, so the n-th placeholder it writes belongs to the n-th value it collects. Plain
 * comparisons share one path there, and the other operators each have their own SQL form.
 */
#include "DbCondition.h"

#include "DbError.h"
#include "DbStatement.h"

#include <sqlite3.h>

namespace db {

namespace {

// A typed '%' or '_' is a character to find, not a wildcard.
QString likePrefix(const QString& prefix)
{
    QString escaped;
    escaped.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        // The backslash is escaped too, since it is the escape character of the LIKE that toSql
        // writes: typed 5%_a\b becomes 5\%\_a\\b%.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

// A null result sends toSql on to its switch, so a new operator needs a case either here or there
// to put a term into the SQL.
const char* comparison(Condition::Op op)
{
    switch (op) {
    case Condition::Op::Equal:          return "=";
    case Condition::Op::NotEqual:       return "<>";
    case Condition::Op::Less:           return "<";
    case Condition::Op::LessOrEqual:    return "<=";
    case Condition::Op::Greater:        return ">";
    case Condition::Op::GreaterOrEqual: return ">=";
    default:                            return nullptr;
    }
}

} // namespace

Condition& Condition::add(const QString& column, Op op, const QVariant& value)
{
    terms_.append(Term{column, op, value, {}});
    return *this;
}

Condition& Condition::add(const QString& column, const QString& op, const QVariant& value)
{
    // The text is resolved before the term is appended, so an unknown operator throws and leaves
    // the condition as it was.
    return add(column, opFromText(op), value);
}

Condition& Condition::startsWith(const QString& column, const QString& prefix, bool foldCase)
{
    return add(column, foldCase ? Op::StartsWithNoCase : Op::StartsWith, prefix);
}

Condition& Condition::startsWithUpper(const QString& column, const QString& prefix)
{
    return add(column, Op::StartsWithUpper, prefix);
}

Condition& Condition::containsUpper(const QString& column, const QString& part)
{
    return add(column, Op::ContainsUpper, part);
}

Condition& Condition::in(const QString& column, const QList<qint64>& ids)
{
    terms_.append(Term{column, Op::In, {}, ids});
    return *this;
}

QString Condition::likePattern(const QString& prefix)
{
    return likePrefix(prefix);
}

Condition::Op Condition::opFromText(const QString& op)
{
    // Outer blanks go and inner runs shrink to one space, so " is  not null" is found as "IS NOT
    // NULL".
    const QString t = op.simplified().toUpper();
    static const QList<std::pair<QString, Op>> known{
        {QStringLiteral("="), Op::Equal},
        {QStringLiteral("<>"), Op::NotEqual},
        {QStringLiteral("<"), Op::Less},
        {QStringLiteral("<="), Op::LessOrEqual},
        {QStringLiteral(">"), Op::Greater},
        {QStringLiteral(">="), Op::GreaterOrEqual},
        {QStringLiteral("IS NULL"), Op::IsNull},
        {QStringLiteral("IS NOT NULL"), Op::IsNotNull},
        {QStringLiteral("STARTS"), Op::StartsWith},
        {QStringLiteral("STARTS NOCASE"), Op::StartsWithNoCase},
        {QStringLiteral("STARTS UPPER"), Op::StartsWithUpper},
    };
    for (const auto& [text, value] : known)
        if (t == text)
            return value;
    throw Error(SQLITE_ERROR, QStringLiteral("unknown filter operator: %1").arg(op));
}

QString Condition::toSql(const QStringList& allowedColumns, QVariantList& values, const QString& alias) const
{
    QStringList parts;
    // Collected apart from values, so a throw at a later term leaves the caller's list untouched.
    QVariantList bound;
    const QString prefix = alias.isEmpty() ? QString() : quoteIdentifier(alias) + QLatin1Char('.');
    for (const Term& t : terms_) {
        QString name;
        for (const QString& allowed : allowedColumns) {
            if (allowed.compare(t.column, Qt::CaseInsensitive) == 0) {
                name = allowed;
                break;
            }
        }
        if (name.isEmpty())
            throw Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(t.column));
        const QString col = prefix + quoteIdentifier(name);

        if (const char* cmp = comparison(t.op)) {
            // Both markers are filled in one pass, so a column name that itself holds "%2" stays
            // intact. A value bound as NULL makes the comparison match no row, even with "<>";
            // IsNull is the term for that.
            parts << QStringLiteral("%1 %2 ?").arg(col, QLatin1String(cmp));
            bound << t.value;
            continue;
        }
        switch (t.op) {
        case Op::IsNull:
            parts << col + QStringLiteral(" IS NULL");
            break;
        case Op::IsNotNull:
            parts << col + QStringLiteral(" IS NOT NULL");
            break;
        case Op::StartsWith:
        case Op::StartsWithNoCase:
        case Op::StartsWithUpper:
        case Op::ContainsUpper: {
            // The type itself must be QString: a number such as 50 is refused, though it could be
            // converted.
            if (t.value.typeId() != QMetaType::QString)
                throw Error(SQLITE_MISMATCH, QStringLiteral("a prefix of %1 must be text").arg(t.column));
            const QString text = t.value.toString();
            if (t.op == Op::StartsWith) {
                // instr gives the first occurrence, so 1 means "begins with".
                parts << QStringLiteral("instr(%1, ?) = 1").arg(col);
                bound << text;
            } else if (t.op == Op::StartsWithUpper) {
                parts << QStringLiteral("instr(UPPER_SK(%1), UPPER_SK(?)) = 1").arg(col);
                bound << text;
            } else if (t.op == Op::ContainsUpper) {
                parts << QStringLiteral("instr(UPPER_SK(%1), UPPER_SK(?)) > 0").arg(col);
                bound << text;
            } else {
                // The connection's like() folds Unicode case on both sides.
                parts << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(col);
                bound << likePrefix(text);
            }
            break;
        }
        case Op::In:
            parts << QStringLiteral("%1 IN (%2)").arg(col, idPlaceholders(t.ids, bound));
            break;
        default:
            break;
        }
    }
    // Values already in the list stay in front, so their placeholders must come before this
    // condition in the statement.
    values += bound;
    if (parts.size() == 1)
        return parts.first();
    // With no terms this loop does nothing and the join gives empty text, so the caller must then
    // leave out the word WHERE.
    for (QString& p : parts)
        p = QLatin1Char('(') + p + QLatin1Char(')');
    return parts.join(QStringLiteral(" AND "));
}

} // namespace db
