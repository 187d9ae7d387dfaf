#include "DbStatement.h"
#include "DbInternal.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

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

namespace {

// A placeholder of a statement's text: where it is, and the number SQLite
// gives it when values are positional.
struct Placeholder {
    qsizetype from;
    qsizetype length;
    int index;
};

// The placeholders of a text in order; quoted runs and comments have none.
std::vector<Placeholder> placeholdersOf(const QString& sql)
{
    std::vector<Placeholder> found;
    int largestIndex = 0;
    QHash<QString, int> namedIndex; // SQLite's number of each name
    const QStringView text(sql);
    const qsizetype n = sql.size();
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
            const int index = end > i + 1 ? text.mid(i + 1, end - i - 1).toInt() : largestIndex + 1;
            largestIndex = qMax(largestIndex, index);
            found.push_back({i, end - i, index});
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
                   && i + 1 < n && isIdentifierChar(sql[i + 1])) {
            while (end < n && isIdentifierChar(sql[end]))
                ++end;
            const QString name = sql.mid(i, end - i);
            int index = namedIndex.value(name);
            if (index == 0) {
                index = ++largestIndex;
                namedIndex.insert(name, index);
            }
            found.push_back({i, end - i, index});
        }
        i = end;
    }
    return found;
}

// A statement's text read for its placeholders, with its bytes when it is
// ASCII (a character's index is then its byte's).
struct ParsedText {
    std::vector<Placeholder> placeholders;
    QByteArray ascii; // empty unless the text is ASCII
};

ParsedText parse(const QString& sql)
{
    ParsedText parsed{placeholdersOf(sql), {}};
    if (std::all_of(sql.begin(), sql.end(), [](QChar c) { return c.unicode() < 0x80; }))
        parsed.ascii = sql.toLatin1();
    return parsed;
}

// A bulk save logs thousands of statements of a few texts: each text is
// read once per thread, and the one read last is found by its buffer.
const ParsedText& parsedText(const QString& sql)
{
    thread_local QHash<QString, std::shared_ptr<const ParsedText>> cache;
    thread_local QString lastText;
    thread_local std::shared_ptr<const ParsedText> last;
    if (last && detail::sameBuffer(lastText, sql))
        return *last;
    auto it = cache.constFind(sql);
    if (it == cache.constEnd()) {
        if (cache.size() >= 256)
            cache.clear();
        it = cache.insert(sql, std::make_shared<const ParsedText>(parse(sql)));
    }
    lastText = sql;
    last = *it;
    return *last;
}

// UTF-8 of a text appended to out, as QString::toUtf8 writes it.
void appendUtf8(QByteArray& out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + 3 * text.size());
    const qsizetype bytes = detail::utf8Of(text, out.data() + at);
    if (bytes >= 0) {
        out.resize(at + bytes);
        return;
    }
    // A lone surrogate: Qt's own form of it.
    out.resize(at);
    out += text.toUtf8();
}

// Where a statement's literal text goes: a QString, or UTF-8 bytes.
// piece() writes characters [from, from + n) of a statement's own text.
struct TextOut {
    QString& out;
    void text(QStringView t) { out += t; }
    void ascii(const char* p, qsizetype n) { out += QLatin1String(p, n); }
    void piece(const QString& sql, const ParsedText&, qsizetype from, qsizetype n)
    {
        out += QStringView(sql).mid(from, n);
    }
};

// The pieces of a statement gathered in a buffer of its own and appended
// to out a buffer at a time (finish() the last): a bulk save's log is
// made of tens of thousands of short pieces.
struct Utf8Out {
    QByteArray& out;
    char buffer[1024];
    qsizetype used = 0;

    void finish()
    {
        if (used > 0)
            out.append(buffer, used);
        used = 0;
    }
    void text(QStringView t)
    {
        if (3 * t.size() <= qsizetype(sizeof buffer) - used) {
            const qsizetype bytes = detail::utf8Of(t, buffer + used);
            if (bytes >= 0) {
                used += bytes;
                return;
            }
        }
        finish();
        appendUtf8(out, t);
    }
    void ascii(const char* p, qsizetype n)
    {
        if (n > qsizetype(sizeof buffer) - used) {
            finish();
            if (n > qsizetype(sizeof buffer)) {
                out.append(p, n);
                return;
            }
        }
        std::memcpy(buffer + used, p, size_t(n));
        used += n;
    }
    void piece(const QString& sql, const ParsedText& parsed, qsizetype from, qsizetype n)
    {
        if (!parsed.ascii.isEmpty())
            ascii(parsed.ascii.constData() + from, n);
        else
            text(QStringView(sql).mid(from, n));
    }
};

// Appends sqlLiteral(value) to out. A bulk save's log writes thousands of
// numbers and texts: those are written without a text of their own.
template <typename Out>
void appendLiteral(Out& out, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        out.ascii("NULL", 4);
        return;
    }
    char digits[32];
    switch (value.typeId()) {
    // The stored values read in place: a bulk save's log writes thousands.
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong whole = value.typeId() == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                                 : *static_cast<const qlonglong*>(value.constData());
        const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        out.ascii(digits, end - digits);
        return;
    }
    case QMetaType::Double: {
        const double real = *static_cast<const double*>(value.constData());
        // Below 1e15 the shortest digits are QString::number's 'g' form;
        // zero (either sign) and larger values take the general path.
        if (real == 0.0 || !(std::fabs(real) < 1e15))
            break;
        char* end = digits;
        const double cents = std::nearbyint(real * 100);
        if (std::fabs(real) < 1e13 && cents / 100 == real && qint64(cents) % 100 != 0) {
            // An amount in cents: those digits are its shortest form, and
            // with a fraction the plain one is the shorter.
            const qint64 whole = qint64(std::fabs(cents));
            if (real < 0)
                *end++ = '-';
            end = std::to_chars(end, digits + sizeof digits, whole / 100).ptr;
            const int fraction = int(whole % 100);
            *end++ = '.';
            *end++ = char('0' + fraction / 10);
            if (fraction % 10 != 0)
                *end++ = char('0' + fraction % 10);
        } else {
            end = std::to_chars(digits, digits + sizeof digits - 2, real).ptr;
            // Kept a REAL literal when the value is whole.
            if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
                *end++ = '.';
                *end++ = '0';
            }
        }
        out.ascii(digits, end - digits);
        return;
    }
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (!QStringView(text).isValidUtf16())
            break; // refused by the general path
        out.ascii("'", 1);
        qsizetype from = 0;
        for (qsizetype quote = text.indexOf(QLatin1Char('\'')); quote >= 0;
             quote = text.indexOf(QLatin1Char('\''), from)) {
            out.text(QStringView(text).mid(from, quote + 1 - from));
            out.ascii("'", 1);
            from = quote + 1;
        }
        out.text(QStringView(text).mid(from));
        out.ascii("'", 1);
        return;
    }
    default:
        break;
    }
    out.text(sqlLiteral(value));
}

template <typename Out>
void writeLiteralSql(const Statement& statement, Out& out)
{
    const QStringView text(statement.sql);
    const ParsedText& parsed = parsedText(statement.sql);
    qsizetype copied = 0; // the text up to here is in out already
    for (const Placeholder& p : parsed.placeholders) {
        const QStringView placeholder = text.mid(p.from, p.length);
        out.piece(statement.sql, parsed, copied, p.from - copied);
        copied = p.from + p.length;
        if (!statement.positional.isEmpty()) {
            if (p.index >= 1 && p.index <= statement.positional.size())
                appendLiteral(out, statement.positional.at(p.index - 1));
            else
                out.text(placeholder);
            continue;
        }
        auto it = statement.named.constFind(placeholder.toString());
        if (it == statement.named.constEnd())
            it = statement.named.constFind(placeholder.mid(1).toString());
        if (it == statement.named.constEnd())
            out.text(placeholder);
        else
            appendLiteral(out, it.value());
    }
    out.piece(statement.sql, parsed, copied, text.size() - copied);
}

} // namespace

QString Statement::toLiteralSql() const
{
    if (!hasValues())
        return sql;
    QString out;
    out.reserve(sql.size() + 24 * (positional.size() + named.size()));
    TextOut sink{out};
    writeLiteralSql(*this, sink);
    return out;
}

void Statement::appendLiteralSql(QByteArray& utf8) const
{
    if (!hasValues()) {
        appendUtf8(utf8, sql);
        return;
    }
    // A value refused half-way leaves nothing behind.
    const qsizetype at = utf8.size();
    try {
        Utf8Out sink{utf8, {}, 0};
        writeLiteralSql(*this, sink);
        sink.finish();
    } catch (...) {
        utf8.truncate(at);
        throw;
    }
}

} // namespace db
