#include "DbStatement.h"
#include "DbInternal.h"

#include <QHash>
#include <cmath>

namespace db {

namespace {

bool isIdentifierChar(QChar c)
{
    // SQLite takes every non-ASCII character as part of an identifier.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// Index of the first character after a quoted run that starts at i with the
// quote character `close` (doubled quotes stay inside the run).
qsizetype skipQuoted(const QString& sql, qsizetype i, QChar close)
{
    ++i;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (close != QLatin1Char(']') && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString idPlaceholders(const QList<qint64>& ids, QVariantList& values)
{
    if (ids.isEmpty())
        return QStringLiteral("NULL");
    QString marks;
    marks.reserve(ids.size() * 2);
    for (qint64 id : ids) {
        if (!marks.isEmpty())
            marks += QLatin1Char(',');
        marks += QLatin1Char('?');
        values << id;
    }
    return marks;
}

QString sqlLiteral(const QVariant& value)
{
    const detail::SqlValue v = detail::toSqlValue(value);
    switch (v.kind) {
    case detail::SqlValue::Null:
        return QStringLiteral("NULL");
    case detail::SqlValue::Integer:
        return QString::number(v.integer);
    case detail::SqlValue::Real: {
        if (std::isnan(v.real))
            return QStringLiteral("NULL");
        if (std::isinf(v.real))
            return v.real > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
        QString text = QString::number(v.real, 'g', QLocale::FloatingPointShortest);
        // Keep it a REAL literal when the value is whole.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QStringLiteral(".0");
        return text;
    }
    case detail::SqlValue::Text: {
        QString text = v.text;
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    case detail::SqlValue::Blob:
        return QStringLiteral("X'") + QString::fromLatin1(v.blob.toHex().toUpper()) + QLatin1Char('\'');
    }
    return QStringLiteral("NULL");
}

QString Statement::toLiteralSql() const
{
    if (!hasValues())
        return sql;

    QString out;
    out.reserve(sql.size() + 24 * (positional.size() + named.size()));
    int largestIndex = 0;
    QHash<QString, int> namedIndex; // SQLite's number of each name, for positional values

    auto valueForIndex = [&](int index, QStringView placeholder) {
        if (index >= 1 && index <= positional.size())
            out += sqlLiteral(positional.at(index - 1));
        else
            out += placeholder;
    };
    auto valueForName = [&](QStringView placeholder) {
        auto it = named.constFind(placeholder.toString());
        if (it == named.constEnd())
            it = named.constFind(placeholder.mid(1).toString());
        if (it == named.constEnd())
            out += placeholder;
        else
            out += sqlLiteral(it.value());
    };

    const QStringView text(sql);
    const qsizetype n = sql.size();
    qsizetype copied = 0; // the text up to here is in out already
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            end = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('[')) {
            end = skipQuoted(sql, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (isIdentifierChar(c) && c != QLatin1Char('$')) {
            // A whole word, so that a '$' inside an identifier is not taken for a placeholder.
            while (end < n && isIdentifierChar(sql[end]))
                ++end;
        } else if (c == QLatin1Char('?')) {
            while (end < n && sql[end].isDigit())
                ++end;
            const QStringView placeholder = text.mid(i, end - i);
            const int index = end > i + 1 ? placeholder.mid(1).toInt() : largestIndex + 1;
            largestIndex = qMax(largestIndex, index);
            out += text.mid(copied, i - copied);
            if (positional.isEmpty())
                valueForName(placeholder);
            else
                valueForIndex(index, placeholder);
            i = copied = end;
            continue;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
                   && i + 1 < n && isIdentifierChar(sql[i + 1])) {
            while (end < n && isIdentifierChar(sql[end]))
                ++end;
            const QStringView placeholder = text.mid(i, end - i);
            out += text.mid(copied, i - copied);
            if (positional.isEmpty()) {
                valueForName(placeholder);
            } else {
                const QString name = placeholder.toString();
                int index = namedIndex.value(name);
                if (index == 0) {
                    index = ++largestIndex;
                    namedIndex.insert(name, index);
                }
                valueForIndex(index, placeholder);
            }
            i = copied = end;
            continue;
        }
        i = end;
    }
    out += text.mid(copied);
    return out;
}

} // namespace db
