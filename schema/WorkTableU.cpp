#include "WorkTableU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ErrorMsg.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "TableDef.h"
#include "WorkTableOrder.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sqlite3.h>

// ---- Columns and rules ------------------------------------------------------

WorkColumn wcString(const QString& name, int width) { return {name, ftString, width, {}}; }
WorkColumn wcInteger(const QString& name) { return {name, ftInteger, 0, {}}; }
WorkColumn wcFloat(const QString& name, const QString& displayFormat) { return {name, ftFloat, 0, displayFormat}; }
WorkColumn wcBoolean(const QString& name) { return {name, ftBoolean, 0, {}}; }
WorkColumn wcDate(const QString& name) { return {name, ftDate, 0, {}}; }

FillRule copy(const QString& target, const QString& source)
{
    FillRule r;
    r.target = target;
    r.kind = FillRule::Kind::Copy;
    r.source = source.isEmpty() ? target : source;
    return r;
}

FillRule copyLogical(const QString& target, const QString& source)
{
    FillRule r = copy(target, source);
    r.sourceKind = SourceKind::Logical;
    return r;
}

FillRule copyDate(const QString& target, const QString& source)
{
    FillRule r = copy(target, source);
    r.sourceKind = SourceKind::Date;
    return r;
}

FillRule writtenAs(FillRule rule, const QString& sql)
{
    if (sql.count(QLatin1Char('?')) != 1)
        throw db::Error(SQLITE_MISUSE, QStringLiteral("Field '%1': one '?' expected in %2").arg(rule.target, sql));
    rule.writtenAs = sql;
    return rule;
}

FillRule dateInt(const QString& target, const QString& source)
{
    FillRule r = copy(target, source);
    r.kind = FillRule::Kind::DateInt;
    r.sourceKind = SourceKind::Date;
    return r;
}

FillRule computedSql(FillRule rule, const QString& sql)
{
    rule.sql = sql;
    return rule;
}

FillRule fixedText(const QString& target, const QString& text)
{
    FillRule r;
    r.target = target;
    r.kind = FillRule::Kind::Text;
    r.text = text;
    return r;
}

FillRule computed(const QString& target, std::function<std::optional<QString>(const SourceRow&)> compute)
{
    FillRule r;
    r.target = target;
    r.kind = FillRule::Kind::Compute;
    r.compute = std::move(compute);
    return r;
}

// ---- Conversions --------------------------------------------------------------

namespace {

[[noreturn]] void notValid(const QString& text, const char* what, const QString& column = {})
{
    QString msg = QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what));
    if (!column.isEmpty())
        msg += QStringLiteral(" (field %1)").arg(column);
    throw platform::ConvertError(msg);
}

std::optional<bool> logicalFromText(const QString& raw)
{
    const QString t = raw.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "True"/"False" and their starts, as a logical field takes them.
    if (QStringLiteral("true").startsWith(t, Qt::CaseInsensitive) || t == QLatin1String("1"))
        return true;
    if (QStringLiteral("false").startsWith(t, Qt::CaseInsensitive) || t == QLatin1String("0"))
        return false;
    notValid(raw, "boolean value");
}

// The value of n ASCII digits from position at; -1 when one is not a digit.
int digitsAt(const QString& t, int at, int n)
{
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// ISO of "dd.MM.yyyy" or of "yyyy-MM-dd[ time]"; invalid QDate otherwise.
// Read by hand: a work table converts every date of every row it fills.
QDate parseDate(const QString& raw)
{
    const QString t = raw.trimmed();
    int d = -1, m = -1, y = -1;
    if (t.size() == 10 && t[2] == QLatin1Char('.') && t[5] == QLatin1Char('.')) {
        d = digitsAt(t, 0, 2);
        m = digitsAt(t, 3, 2);
        y = digitsAt(t, 6, 4);
    } else if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        y = digitsAt(t, 0, 4);
        m = digitsAt(t, 5, 2);
        d = digitsAt(t, 8, 2);
    }
    if (d < 0 || m < 0 || y < 0)
        return {};
    return QDate(y, m, d); // invalid for a day that does not exist
}

// "dd.MM.yyyy" or "yyyy-MM-dd" of a valid date of years 1 to 9999.
QString dateText(const QDate& date, bool iso)
{
    char buf[10];
    const auto put = [&buf](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            buf[at + i] = char('0' + value % 10);
    };
    if (iso) {
        put(0, date.year(), 4);
        buf[4] = buf[7] = '-';
        put(5, date.month(), 2);
        put(8, date.day(), 2);
    } else {
        put(0, date.day(), 2);
        buf[2] = buf[5] = '.';
        put(3, date.month(), 2);
        put(6, date.year(), 4);
    }
    return QString::fromLatin1(buf, 10);
}

QString sourceColumnName(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(sqlite3_column_name(stmt, column));
}

// Values are read through the column's sqlite3_value: one call that takes
// the connection's lock per column instead of one per question asked.
QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The date of a source value; an invalid QDate for null or an empty text.
// Throws for a text that is no date.
QDate valueDate(sqlite3_value* v, const std::function<QString()>& columnName)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const QString t = rawText(v);
    if (t.trimmed().isEmpty())
        return {};
    const QDate d = parseDate(t);
    if (!d.isValid())
        notValid(t, "date", columnName ? columnName() : QString());
    return d;
}

QDate sourceDate(sqlite3_stmt* stmt, int column)
{
    return valueDate(sqlite3_column_value(stmt, column), [stmt, column] { return sourceColumnName(stmt, column); });
}

// The text form of a value.
QString textFormOf(sqlite3_value* value, SourceKind kind, const std::function<QString()>& columnName)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    switch (kind) {
    case SourceKind::Value:
        if (type == SQLITE_INTEGER)
            return QString::number(sqlite3_value_int64(value));
        if (type == SQLITE_FLOAT)
            return worktable::numberText(sqlite3_value_double(value));
        return rawText(value);
    case SourceKind::Logical: {
        bool v = false;
        if (type == SQLITE_INTEGER)
            v = sqlite3_value_int64(value) != 0;
        else if (type == SQLITE_FLOAT)
            v = sqlite3_value_double(value) != 0.0;
        else {
            const auto parsed = logicalFromText(rawText(value));
            if (!parsed)
                return {};
            v = *parsed;
        }
        return v ? QStringLiteral("True") : QStringLiteral("False");
    }
    case SourceKind::Date: {
        const QDate d = valueDate(value, columnName);
        return d.isValid() ? dateText(d, false) : QString();
    }
    }
    return {};
}

// The text form of a source value.
QString textForm(sqlite3_stmt* stmt, int column, SourceKind kind)
{
    return textFormOf(sqlite3_column_value(stmt, column), kind,
                      [stmt, column] { return sourceColumnName(stmt, column); });
}

// SourceRow::number of a value.
double numberOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return 0.0;
    default: {
        bool ok = false;
        const double d = rawText(v).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    }
}

int sourceColumn(const db::Query& query, const QString& name)
{
    const int c = query.columnIndex(name);
    if (c < 0)
        throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(name), query.sql());
    return c;
}

void bindVariant(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

void bindUtf8(sqlite3_stmt* stmt, int index, const char* data, int size)
{
    sqlite3_bind_text(stmt, index, data, size, SQLITE_TRANSIENT);
}

void bindText(sqlite3_stmt* stmt, int index, const QString& text, TFieldType type)
{
    if (type == ftString) {
        const QByteArray utf8 = text.toUtf8();
        bindUtf8(stmt, index, utf8.constData(), int(utf8.size()));
        return;
    }
    bindVariant(stmt, index, worktable::valueFromText(text, type));
}

// The plain decimal text of a number into buf (at least 64 bytes); the same
// text as worktable::numberText. Returns its length, -1 when it is longer.
int numberTextInto(double v, char* buf)
{
    if (v == 0.0) {
        buf[0] = '0';
        return 1;
    }
    // An amount has at most two decimals: its 15 significant digits are
    // those of its cents, which are written without the general conversion.
    if (std::fabs(v) < 1e13) {
        const double cents = std::nearbyint(v * 100);
        if (cents / 100 == v) {
            const qint64 c = qint64(std::fabs(cents));
            char* p = buf;
            if (v < 0)
                *p++ = '-';
            p = std::to_chars(p, buf + 63, c / 100).ptr;
            const int fraction = int(c % 100);
            if (fraction != 0) {
                *p++ = '.';
                *p++ = char('0' + fraction / 10);
                if (fraction % 10 != 0)
                    *p++ = char('0' + fraction % 10);
            }
            return int(p - buf);
        }
    }
    if (std::isfinite(v)) {
        const auto res = std::to_chars(buf, buf + 63, v, std::chars_format::general, 15);
        const int n = int(res.ptr - buf);
        if (res.ec == std::errc() && !std::memchr(buf, 'e', size_t(n)))
            return n;
    }
    const QByteArray t = worktable::numberText(v).toLatin1();
    if (t.size() > 63)
        return -1; // a huge number's digits do not fit
    std::memcpy(buf, t.constData(), size_t(t.size()));
    return int(t.size());
}

bool twoDigits(const unsigned char* p, int& out)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return false;
    out = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

// "dd.MM.yyyy" of a stored ISO date without going through the date parser;
// false when the text is not a plain valid ISO date.
bool isoToDisplayDate(const unsigned char* p, int size, char* out)
{
    if (size < 10 || p[4] != '-' || p[7] != '-' || (size > 10 && p[10] != ' ' && p[10] != 'T'))
        return false;
    int c = 0, y2 = 0, m = 0, d = 0;
    if (!twoDigits(p, c) || !twoDigits(p + 2, y2) || !twoDigits(p + 5, m) || !twoDigits(p + 8, d))
        return false;
    if (!QDate::isValid(c * 100 + y2, m, d))
        return false;
    const char chars[10] = {char(p[8]), char(p[9]), '.', char(p[5]), char(p[6]), '.',
                            char(p[0]), char(p[1]), char(p[2]), char(p[3])};
    std::memcpy(out, chars, 10);
    return true;
}

// One rule resolved against a source and a target statement.
struct Bound {
    const FillRule* rule = nullptr;
    TFieldType type;
    QString target;
    int param;  // 1-based parameter of the write statement
    int source; // source column, -1 for Text/Compute
    QVariant fixed; // Text: the converted value, made once
    // Text bound for one row without a copy: it lives until the row is written.
    mutable char buf[64];
    mutable QByteArray bytes;
    // What the parameter holds from the row before, when it is a value that
    // rows repeat (empty text, null, a number): a reset keeps the bindings,
    // so the same value is not bound again. Many columns are empty on most rows.
    enum class Held { Other, Empty, Null, Integer, Real };
    mutable Held held = Held::Other;
    mutable qint64 heldInteger = 0;
    mutable double heldReal = 0;
};

void bindRowText(const Bound& b, sqlite3_stmt* dst, const char* data, int size)
{
    b.held = Bound::Held::Other;
    sqlite3_bind_text(dst, b.param, data, size, SQLITE_STATIC);
}

void bindEmpty(const Bound& b, sqlite3_stmt* dst)
{
    if (b.held == Bound::Held::Empty)
        return;
    sqlite3_bind_text(dst, b.param, "", 0, SQLITE_STATIC);
    b.held = Bound::Held::Empty;
}

void bindNull(const Bound& b, sqlite3_stmt* dst)
{
    if (b.held == Bound::Held::Null)
        return;
    sqlite3_bind_null(dst, b.param);
    b.held = Bound::Held::Null;
}

void bindInt64(const Bound& b, sqlite3_stmt* dst, qint64 v)
{
    if (b.held == Bound::Held::Integer && b.heldInteger == v)
        return;
    sqlite3_bind_int64(dst, b.param, v);
    b.held = Bound::Held::Integer;
    b.heldInteger = v;
}

void bindReal(const Bound& b, sqlite3_stmt* dst, double v)
{
    // By the bits, so that -0.0 after 0.0 is still bound as read.
    if (b.held == Bound::Held::Real && std::memcmp(&b.heldReal, &v, sizeof v) == 0)
        return;
    sqlite3_bind_double(dst, b.param, v);
    b.held = Bound::Held::Real;
    b.heldReal = v;
}

void checkInteger(qint64 v, const QString& column)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        notValid(QString::number(v), "integer value", column);
}

void bindRowText(const Bound& b, sqlite3_stmt* dst, const QString& text)
{
    // Computed texts are mostly short and ASCII (marks, account numbers):
    // those need no conversion of their own.
    const qsizetype n = text.size();
    if (n <= qsizetype(sizeof b.buf)) {
        const QChar* u = text.constData();
        qsizetype i = 0;
        for (; i < n && u[i].unicode() < 0x80; ++i)
            b.buf[i] = char(u[i].unicode());
        if (i == n) {
            bindRowText(b, dst, b.buf, int(n));
            return;
        }
    }
    b.bytes = text.toUtf8();
    bindRowText(b, dst, b.bytes.constData(), int(b.bytes.size()));
}

// Assigns one rule's value from the current source row.
void assign(const Bound& b, sqlite3_stmt* src, sqlite3_stmt* dst, const SourceRow& row)
{
    const FillRule& r = *b.rule;
    switch (r.kind) {
    case FillRule::Kind::Text:
        b.held = Bound::Held::Other;
        bindVariant(dst, b.param, b.fixed);
        return;
    case FillRule::Kind::Compute: {
        const std::optional<QString> t = r.compute(row);
        if (t && b.type == ftString) {
            bindRowText(b, dst, *t);
        } else if (t) {
            b.held = Bound::Held::Other;
            bindText(dst, b.param, *t, b.type);
        } else {
            bindNull(b, dst);
        }
        return;
    }
    case FillRule::Kind::DateInt: {
        const QDate date = sourceDate(src, b.source);
        const QVariant v = date.isValid() ? QVariant(qlonglong(date.year() * 10000 + date.month() * 100 + date.day()))
                                          : QVariant();
        b.held = Bound::Held::Other;
        if (b.type == ftInteger || v.isNull())
            bindVariant(dst, b.param, v);
        else
            bindText(dst, b.param, v.toString(), b.type);
        return;
    }
    case FillRule::Kind::Copy:
        break;
    }

    // One read of the column; the value functions take no lock.
    sqlite3_value* v = sqlite3_column_value(src, b.source);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        if (b.type == ftString)
            bindEmpty(b, dst);
        else
            bindNull(b, dst);
        return;
    }
    if (r.sourceKind == SourceKind::Date && b.type == ftString && type == SQLITE_TEXT) {
        if (isoToDisplayDate(sqlite3_value_text(v), sqlite3_value_bytes(v), b.buf)) {
            bindRowText(b, dst, b.buf, 10);
            return;
        }
    }
    if (r.sourceKind == SourceKind::Value) {
        // Same kinds pass straight through; the result equals the text round trip.
        switch (b.type) {
        case ftString:
            if (type == SQLITE_TEXT) {
                // The source's text stays valid until the source steps on.
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                bindRowText(b, dst, text, sqlite3_value_bytes(v));
                return;
            }
            if (type == SQLITE_INTEGER) {
                const auto res = std::to_chars(b.buf, b.buf + sizeof b.buf, sqlite3_value_int64(v));
                bindRowText(b, dst, b.buf, int(res.ptr - b.buf));
                return;
            }
            if (type == SQLITE_FLOAT) {
                const double d = sqlite3_value_double(v);
                const int n = numberTextInto(d, b.buf);
                if (n >= 0)
                    bindRowText(b, dst, b.buf, n);
                else
                    bindRowText(b, dst, worktable::numberText(d));
                return;
            }
            break;
        case ftInteger:
            if (type == SQLITE_INTEGER) {
                const qint64 n = sqlite3_value_int64(v);
                checkInteger(n, b.target);
                bindInt64(b, dst, n);
                return;
            }
            if (type == SQLITE_FLOAT) {
                const double d = sqlite3_value_double(v);
                if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
                    checkInteger(qint64(d), b.target);
                    bindInt64(b, dst, qint64(d));
                    return;
                }
                notValid(worktable::numberText(d), "integer value", b.target);
            }
            break;
        case ftFloat:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                bindReal(b, dst, sqlite3_value_double(v));
                return;
            }
            break;
        default:
            break;
        }
    }
    b.held = Bound::Held::Other;
    bindText(dst, b.param, textForm(src, b.source, r.sourceKind), b.type);
}

QString quoted(const QString& name)
{
    return quoteIdentifier(name);
}

QString declaredType(const WorkColumn& c, const QString& collation)
{
    switch (c.type) {
    case ftString: {
        QString t = c.width > 0 ? QStringLiteral("CHAR(%1)").arg(c.width) : QStringLiteral("TEXT");
        if (!collation.isEmpty())
            t += QStringLiteral(" COLLATE ") + collation;
        return t;
    }
    case ftInteger: return QStringLiteral("INTEGER");
    case ftFloat:   return QStringLiteral("DOUBLE");
    case ftBoolean: return QStringLiteral("LOGICAL");
    case ftDate:    return QStringLiteral("DATE");
    }
    return QStringLiteral("TEXT");
}

// A savepoint: a deferred transaction of its own, or a part of the caller's.
// Temp tables need no lock on the database file, so none is taken up front.
// Left by a failure it keeps what was written, or with Undo takes it back.
class Savepoint {
public:
    enum class OnFailure { Keep, Undo };

    explicit Savepoint(db::Connection& c, OnFailure onFailure = OnFailure::Keep) : c_(c), onFailure_(onFailure)
    {
        c_.exec(QStringLiteral("SAVEPOINT worktable_write"));
    }
    ~Savepoint()
    {
        if (!open_)
            return;
        // The failure that unwinds is the one to report. An engine that has
        // rolled the transaction back itself has no savepoint left to undo.
        if (onFailure_ == OnFailure::Undo) {
            try {
                c_.exec(QStringLiteral("ROLLBACK TO worktable_write"));
            } catch (...) {
            }
        }
        try {
            release();
        } catch (...) {
        }
    }
    void release()
    {
        open_ = false;
        c_.exec(QStringLiteral("RELEASE worktable_write"));
    }

private:
    db::Connection& c_;
    const OnFailure onFailure_;
    bool open_ = true;
};

// Which object holds the table of a name on a connection: only the holder
// drops the table when it is freed. Made on first use and never freed: a
// holder that is itself a static may be freed at exit after any static of
// this file.
QMutex& holdersMutex()
{
    static auto* m = new QMutex;
    return *m;
}

QHash<QString, const WorkTable*>& holders()
{
    static auto* h = new QHash<QString, const WorkTable*>;
    return *h;
}

QString holderKey(const db::Connection& c, const QString& name)
{
    return QString::number(quintptr(&c)) + QLatin1Char('\n') + name.toCaseFolded();
}

} // namespace

namespace worktable {

QVariant valueFromText(const QString& text, TFieldType type)
{
    if (type == ftString)
        return text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (type) {
    case ftInteger: {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            notValid(text, "integer value");
        return QVariant(qlonglong(v));
    }
    case ftFloat: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            notValid(text, "floating point value");
        return QVariant(v);
    }
    case ftBoolean:
        return QVariant(qlonglong(*logicalFromText(t) ? 1 : 0));
    case ftDate: {
        const QDate d = parseDate(t);
        if (!d.isValid())
            notValid(text, "date");
        return QVariant(dateText(d, true));
    }
    case ftString:
        break;
    }
    return text;
}

namespace {

// The shortest text that reads back as the value, when it has at most 15
// significant digits and 'g' would not use an exponent: then it is exactly
// what rounding to 15 digits gives (a double's error is far below half a
// 15th digit), found without the slow exact rounding: its characters into
// buffer and their count, or -1 for no such text.
int shortestFixedChars(double value, char (&buffer)[48])
{
    const double a = std::fabs(value);
    if (a < 1e-4 || a >= 1e15)
        return -1;
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return -1;
    int digits = 0;
    bool significant = false;
    for (const char* c = buffer; c != end; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        significant = significant || *c != '0';
        digits += significant ? 1 : 0;
    }
    if (digits > 15)
        return -1;
    return int(end - buffer);
}

// The same as a text; empty for no such text.
QString shortestFixedText(double value)
{
    char buffer[48];
    const int length = shortestFixedChars(value, buffer);
    return length < 0 ? QString() : QString::fromLatin1(buffer, length);
}

// What sqlcmd::toValue makes of numberText(value) as a number, without the
// text where the shortest one is it: a whole number reads back as an
// integer, any other as the very double; nullopt elsewhere.
std::optional<QVariant> numberValueOf(double value)
{
    if (value == 0.0)
        return QVariant(qlonglong(0));
    // An amount in whole cents below 1e13 has a text of at most 15 digits
    // that reads back as it: its shortest one is no longer.
    const double cents = std::nearbyint(value * 100);
    if (std::fabs(value) < 1e13 && cents / 100 == value) {
        const qint64 whole = qint64(cents);
        if (whole % 100 == 0)
            return QVariant(qlonglong(whole / 100));
        return QVariant(value);
    }
    char buffer[48];
    const int length = shortestFixedChars(value, buffer);
    if (length < 0)
        return std::nullopt;
    if (std::memchr(buffer, '.', size_t(length)))
        return QVariant(value);
    return QVariant(qlonglong(value));
}

// An amount in whole cents in two decimals into buf (32 bytes): its cents,
// which is what the exact rounding gives too, without the sign of a zero.
// The length, or -1 for another amount.
int wholeCentsText(double v, char* buf)
{
    if (!(std::fabs(v) < 1e13))
        return -1;
    const double cents = std::nearbyint(v * 100);
    if (cents / 100 != v)
        return -1;
    char* p = buf;
    const qint64 c = qint64(std::fabs(cents));
    if (c != 0 && v < 0)
        *p++ = '-';
    p = std::to_chars(p, buf + 28, c / 100).ptr;
    *p++ = '.';
    *p++ = char('0' + c % 100 / 10);
    *p++ = char('0' + c % 10);
    return int(p - buf);
}

} // namespace

QString numberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    if (QString fast = shortestFixedText(value); !fast.isEmpty())
        return fast;
    QString s = QString::number(value, 'g', 15);
    if (!s.contains(QLatin1Char('e')))
        return s;
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - exponent, 0, 330);
    s = QString::number(value, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QVariant dateIntFromText(const QString& ddMMyyyy)
{
    if (ddMMyyyy.trimmed().isEmpty())
        return {};
    const QString joined = ddMMyyyy.mid(6, 4) + ddMMyyyy.mid(3, 2) + ddMMyyyy.mid(0, 2);
    bool ok = false;
    const int v = joined.toInt(&ok);
    if (!ok)
        notValid(joined, "integer value");
    return QVariant(qlonglong(v));
}

QString formatFloat(double value, const QString& displayFormat)
{
    const int dot = displayFormat.indexOf(QLatin1Char('.'));
    if (displayFormat.isEmpty() || dot < 0)
        return displayFormat.isEmpty() ? numberText(value) : QString::number(value, 'f', 0);
    const int decimals = int(displayFormat.size()) - dot - 1;
    if (decimals == 2) {
        char buf[32];
        if (const int n = wholeCentsText(value, buf); n > 0)
            return QString::fromLatin1(buf, n);
    }
    const QString s = QString::number(value, 'f', decimals);
    // A value that rounds to zero is shown without a sign ("0.00", not "-0.00").
    if (s.startsWith(QLatin1Char('-')) && s.mid(1) == QString::number(0.0, 'f', decimals))
        return s.mid(1);
    return s;
}

QString stampedName(const QString& stem)
{
    static QMutex mutex;
    static QString lastStamp;
    static int counter = 0;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"));
    QMutexLocker lock(&mutex);
    if (stamp == lastStamp) {
        ++counter;
        return stem + stamp + QLatin1Char('_') + QString::number(counter);
    }
    lastStamp = stamp;
    counter = 1;
    return stem + stamp;
}

} // namespace worktable

// ---- SourceRow ----------------------------------------------------------------

int SourceRow::columnOf(const QString& column) const
{
    // Rules ask by the same few names on every row, mostly the very same
    // strings and in the same order: the kept copy shares their text, so
    // equal data means equal names, and the one after the last is tried first.
    const auto same = [&column](const QString& name) {
        return name.constData() == column.constData() && name.size() == column.size();
    };
    if (next_ < columns_.size() && same(columns_[next_].first))
        return columns_[next_++].second;
    for (size_t i = 0; i < columns_.size(); ++i)
        if (same(columns_[i].first)) {
            next_ = i + 1;
            return columns_[i].second;
        }
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].first == column) {
            next_ = i + 1;
            return columns_[i].second;
        }
    const int c = sourceColumn(query_, column);
    columns_.emplace_back(column, c);
    next_ = columns_.size();
    return c;
}

QString SourceRow::text(const QString& column, SourceKind kind) const
{
    const int c = columnOf(column);
    if (!query_.hasRow())
        throw db::Error(SQLITE_MISUSE, QStringLiteral("There is no current row"), query_.sql());
    return textForm(query_.handle(), c, kind);
}

std::optional<QVariant> SourceRow::value(const QString& column, sqlcmd::Kind kind) const
{
    const int c = columnOf(column);
    if (!query_.hasRow())
        throw db::Error(SQLITE_MISUSE, QStringLiteral("There is no current row"), query_.sql());
    sqlite3_value* v = sqlite3_column_value(query_.handle(), c);
    const int type = sqlite3_value_type(v);
    // The kinds of stored values a work table holds are converted straight
    // away; anything else takes the way of the text.
    switch (kind) {
    case sqlcmd::Kind::Logical:
        if (type == SQLITE_NULL)
            return QVariant(0);
        if (type == SQLITE_INTEGER)
            return QVariant(sqlite3_value_int64(v) != 0 ? 1 : 0);
        if (type == SQLITE_FLOAT)
            return QVariant(sqlite3_value_double(v) != 0.0 ? 1 : 0);
        return sqlcmd::colValue(text(column, SourceKind::Logical), kind);
    case sqlcmd::Kind::Number:
    case sqlcmd::Kind::Text:
        if (type == SQLITE_NULL)
            return std::nullopt;
        // A stored text is its own text form.
        if (type == SQLITE_TEXT) {
            if (sqlite3_value_bytes(v) == 0)
                return std::nullopt;
            return sqlcmd::toValue(rawText(v), kind);
        }
        if (kind == sqlcmd::Kind::Text)
            break;
        if (type == SQLITE_INTEGER)
            return QVariant(qlonglong(sqlite3_value_int64(v)));
        if (type == SQLITE_FLOAT) {
            if (std::optional<QVariant> number = worktable::numberValueOf(sqlite3_value_double(v)))
                return number;
        }
        break;
    default:
        break;
    }
    return sqlcmd::colValue(text(column), kind);
}

bool SourceRow::isNull(const QString& column) const
{
    return query_.isNull(columnOf(column));
}

std::optional<QByteArrayView> SourceRow::storedText(const QString& column) const
{
    sqlite3_value* v = sqlite3_column_value(query_.handle(), columnOf(column));
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(text, sqlite3_value_bytes(v));
}

std::optional<qint64> SourceRow::integer(const QString& column) const
{
    sqlite3_value* v = sqlite3_column_value(query_.handle(), columnOf(column));
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return qint64(d);
        return std::nullopt;
    }
    case SQLITE_NULL:
        return std::nullopt;
    default: {
        bool ok = false;
        const qint64 n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v))
                             .trimmed()
                             .toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    }
}

double SourceRow::number(const QString& column) const
{
    return numberOf(sqlite3_column_value(query_.handle(), columnOf(column)));
}

// ---- WorkTable ------------------------------------------------------------------

WorkTable::WorkTable(db::Connection& connection, const QString& tableName, QList<WorkColumn> columns,
                     QObject* owner)
    : QObject(owner), connection_(connection), tableName_(tableName), columns_(std::move(columns))
{
}

WorkTable::~WorkTable()
{
    if (!created_)
        return;
    bool holder = false;
    {
        QMutexLocker lock(&holdersMutex());
        const QString key = holderKey(connection_, tableName_);
        holder = holders().value(key) == this;
        if (holder)
            holders().remove(key);
    }
    if (holder && connection_.isOpen()) {
        try {
            connection_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + sqlName());
        } catch (const std::exception&) {
            // A table left behind goes with the connection.
        }
    }
}

QString WorkTable::sqlName() const
{
    return QStringLiteral("temp.") + quoted(tableName_);
}

QStringList WorkTable::columnNames() const
{
    QStringList names;
    for (const WorkColumn& c : columns_)
        names << c.name;
    return names;
}

int WorkTable::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const WorkColumn* WorkTable::column(const QString& name) const
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &columns_[i];
}

QHash<QString, QString> WorkTable::displayFormats() const
{
    QHash<QString, QString> formats;
    for (const WorkColumn& c : columns_)
        if (!c.displayFormat.isEmpty())
            formats.insert(c.name, c.displayFormat);
    return formats;
}

void WorkTable::create()
{
    keyIndexes_.clear();
    QStringList defs;
    for (const WorkColumn& c : columns_)
        defs << quoted(c.name) + QLatin1Char(' ') + declaredType(c, textCollation_);
    connection_.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoted(tableName_), defs.join(QStringLiteral(", "))));
    created_ = true;
    QMutexLocker lock(&holdersMutex());
    holders().insert(holderKey(connection_, tableName_), this);
}

bool WorkTable::exists() const
{
    return connection_.tables(QStringLiteral("temp")).contains(tableName_, Qt::CaseInsensitive);
}

void WorkTable::drop()
{
    connection_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + sqlName());
    keyIndexes_.clear();
    QMutexLocker lock(&holdersMutex());
    const QString key = holderKey(connection_, tableName_);
    if (holders().value(key) == this)
        holders().remove(key);
}

void WorkTable::rename(const QString& newName)
{
    if (newName.compare(tableName_, Qt::CaseInsensitive) == 0) {
        tableName_ = newName; // SQLite names compare without case: the table stays as it is
        return;
    }
    // Throws when a table (or an index) of the new name is there; the name stays then.
    connection_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sqlName(), quoted(newName)));
    const QString oldName = tableName_;
    tableName_ = newName;
    created_ = true;
    QMutexLocker lock(&holdersMutex());
    // Nothing of the former name is left for its holder to drop; this object
    // now holds the table under its new name.
    holders().remove(holderKey(connection_, oldName));
    holders().insert(holderKey(connection_, newName), this);
}

namespace {

// Rules resolved against the work table and the source.
QList<Bound> resolve(const WorkTable& table, const db::Query* source, const QList<FillRule>& rules)
{
    QList<Bound> bound;
    bound.reserve(rules.size());
    for (const FillRule& r : rules) {
        const WorkColumn* c = table.column(r.target);
        if (!c)
            throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(r.target), table.tableName());
        int src = -1;
        if (r.kind == FillRule::Kind::Copy || r.kind == FillRule::Kind::DateInt) {
            if (!source)
                throw db::Error(SQLITE_MISUSE, QStringLiteral("No source for field '%1'").arg(r.target));
            src = sourceColumn(*source, r.source);
        }
        Bound b;
        b.rule = &r;
        b.type = c->type;
        b.target = c->name;
        b.param = int(bound.size()) + 1;
        b.source = src;
        if (r.kind == FillRule::Kind::Text)
            b.fixed = worktable::valueFromText(r.text, c->type);
        bound.append(b);
    }
    return bound;
}

// Where a bound value goes in the write statement.
QString placeOf(const Bound& b)
{
    return b.rule->writtenAs.isEmpty() ? QStringLiteral("?") : b.rule->writtenAs;
}

QString insertSql(const WorkTable& table, const QList<Bound>& bound)
{
    QStringList cols, marks;
    for (const Bound& b : bound) {
        cols << quoted(b.target);
        marks << placeOf(b);
    }
    if (cols.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.sqlName());
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.sqlName(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

int WorkTable::appendFrom(db::Query& source, const QList<FillRule>& rules, FillStart start)
{
    if (!source.isPrepared())
        throw db::Error(SQLITE_MISUSE, QStringLiteral("The dataset is not open"));
    const QList<Bound> bound = resolve(*this, &source, rules);
    db::Query insert(connection_, insertSql(*this, bound));
    sqlite3_stmt* dst = insert.handle();
    sqlite3_stmt* src = source.handle();
    const SourceRow row(source);

    bool have = false;
    if (start == FillStart::Continues) {
        have = source.hasRow();
    } else {
        source.reset();
        have = source.next();
    }
    // Fixed texts are bound once: a reset keeps the bindings for the next row.
    std::vector<const Bound*> perRow;
    perRow.reserve(size_t(bound.size()));
    for (const Bound& b : bound) {
        if (b.rule->kind == FillRule::Kind::Text)
            bindVariant(dst, b.param, b.fixed);
        else
            perRow.push_back(&b);
    }
    int appended = 0;
    sqlite3* db = connection_.handle();
    // Held for the whole copy: the many calls per row then re-enter the
    // connection's recursive mutex instead of taking it each time.
    struct Held {
        sqlite3_mutex* m;
        explicit Held(sqlite3* db) : m(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(m); }
        ~Held() { sqlite3_mutex_leave(m); }
    } held(db);
    while (have) {
        for (const Bound* b : perRow)
            assign(*b, src, dst, row);
        if (sqlite3_step(dst) != SQLITE_DONE) {
            const db::Error error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), insert.sql());
            sqlite3_reset(dst);
            throw error;
        }
        sqlite3_reset(dst);
        ++appended;
        have = source.next();
    }
    return appended;
}

int WorkTable::fill(db::Query& source, const QList<FillRule>& rules, FillStart start)
{
    Savepoint sp(connection_);
    const int n = appendFrom(source, rules, start); // rows before a failure stay: the savepoint is released
    sp.release();
    return n;
}

namespace {

// ---- the fill in one statement ----------------------------------------------------

// The conversions of assign as SQL functions, so that an INSERT ... SELECT
// writes what the row-by-row fill binds. A value they cannot convert fails
// the statement; the caller then copies row by row, which reports it.
const char* const kValueFunction = "worktable_value";   // (value, code): a Copy or DateInt rule
const char* const kNumberFunction = "worktable_number"; // (value): SourceRow::number
const char* const kFormatFunction = "worktable_format"; // (number, format): formatFloat

constexpr int kDateIntCode = 64;

int conversionCode(SourceKind kind, TFieldType type, bool dateInt)
{
    return int(kind) + 4 * int(type) + (dateInt ? kDateIntCode : 0);
}

// A text result, copied.
void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// What bindVariant binds, handed to a sink of worktable_value's results.
template <typename Sink>
void giveVariant(Sink& sink, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sink.null();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        sink.integer(v.toLongLong());
        return;
    case QMetaType::Double:
        sink.real(v.toDouble());
        return;
    default:
        sink.text(v.toString());
    }
}

// worktable_value's conversion of one value, its result handed to a sink:
// the SQL function's result, or the value a held row keeps.
template <typename Sink>
void convertValue(sqlite3_value* v, int code, Sink& context)
{
    const auto kind = SourceKind(code & 3);
    const auto type = TFieldType((code & (kDateIntCode - 1)) / 4);
    const int valueType = sqlite3_value_type(v);
    // The common values straight, as assign's fast paths take them.
    if (valueType == SQLITE_TEXT && (kind == SourceKind::Date || (code & kDateIntCode))) {
        char display[10];
        const auto* p = sqlite3_value_text(v);
        if (isoToDisplayDate(p, sqlite3_value_bytes(v), display)) {
            if (!(code & kDateIntCode)) {
                if (type == ftString) {
                    context.text(display, 10);
                    return;
                }
            } else if (type == ftInteger) {
                const auto digits = [p](int at, int n) {
                    int value = 0;
                    for (int i = at; i < at + n; ++i)
                        value = value * 10 + (p[i] - '0');
                    return value;
                };
                context.integer(digits(0, 4) * 10000 + digits(5, 2) * 100 + digits(8, 2));
                return;
            }
        }
    }
    if (kind == SourceKind::Value && !(code & kDateIntCode)) {
        if (type == ftString && valueType == SQLITE_INTEGER) {
            // QString::number's digits.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr;
            context.text(digits, int(end - digits));
            return;
        }
        if (type == ftInteger && valueType == SQLITE_INTEGER) {
            const qint64 n = sqlite3_value_int64(v);
            if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()) {
                context.integer(n);
                return;
            }
        } else if (type == ftFloat && (valueType == SQLITE_INTEGER || valueType == SQLITE_FLOAT)) {
            context.real(sqlite3_value_double(v));
            return;
        } else if (type == ftString && valueType == SQLITE_TEXT) {
            context.text(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            return;
        }
    }
    if (kind == SourceKind::Logical && valueType == SQLITE_INTEGER && !(code & kDateIntCode)) {
        const bool on = sqlite3_value_int64(v) != 0;
        if (type == ftBoolean) {
            context.integer(on ? 1 : 0);
            return;
        }
        if (type == ftString) {
            context.text(on ? "True" : "False", on ? 4 : 5);
            return;
        }
    }
    try {
        if (code & kDateIntCode) {
            const QDate date = valueDate(v, {});
            if (!date.isValid()) {
                context.null();
                return;
            }
            const qlonglong n = date.year() * 10000 + date.month() * 100 + date.day();
            if (type == ftInteger)
                context.integer(n);
            else if (type == ftString)
                context.text(QString::number(n));
            else
                giveVariant(context, worktable::valueFromText(QString::number(n), type));
            return;
        }
        if (sqlite3_value_type(v) == SQLITE_NULL) {
            if (type == ftString)
                context.text("", 0);
            else
                context.null();
            return;
        }
        const QString text = textFormOf(v, kind, {});
        if (type == ftString)
            context.text(text);
        else
            giveVariant(context, worktable::valueFromText(text, type));
    } catch (...) {
        context.error();
    }
}

// The SQL function's result.
struct ResultSink {
    sqlite3_context* context;
    void null() { sqlite3_result_null(context); }
    void integer(qint64 n) { sqlite3_result_int64(context, n); }
    void real(double d) { sqlite3_result_double(context, d); }
    void text(const char* p, int n) { sqlite3_result_text(context, p, n, SQLITE_TRANSIENT); }
    void text(const QString& t) { resultText(context, t); }
    void error() { sqlite3_result_error(context, "worktable_value: the value does not convert", -1); }
};

void valueFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    ResultSink sink{context};
    convertValue(argv[0], sqlite3_value_int(argv[1]), sink);
}

// The value a held row keeps: what reading the SQL function's result gives
// (an integer, a real, a text as UTF-8 reads back, or none).
struct HeldSink {
    QVariant& out;
    bool failed = false;
    void null() { out = QVariant(); }
    void integer(qint64 n) { out = QVariant(qlonglong(n)); }
    void real(double d) { out = QVariant(d); }
    void text(const char* p, int n) { out = QVariant(QString::fromUtf8(p, n)); }
    void text(const QString& t)
    {
        // Only a lone surrogate reads back otherwise (as U+FFFD).
        for (const QChar c : t)
            if (c.isSurrogate()) {
                out = QVariant(QString::fromUtf8(t.toUtf8()));
                return;
            }
        out = QVariant(t);
    }
    void error() { failed = true; }
};

void numberFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_result_double(context, numberOf(argv[0]));
}

void formatFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // An amount in whole cents in two decimals: its cents, which is what
    // the exact rounding gives too.
    const double v = sqlite3_value_double(argv[0]);
    if (sqlite3_value_bytes(argv[1]) == 5 && std::memcmp(sqlite3_value_text(argv[1]), "#0.00", 5) == 0) {
        char buf[32];
        if (const int n = worktable::wholeCentsText(v, buf); n > 0) {
            sqlite3_result_text(context, buf, n, SQLITE_TRANSIENT);
            return;
        }
    }
    try {
        resultText(context, worktable::formatFloat(sqlite3_value_double(argv[0]), rawText(argv[1])));
    } catch (...) {
        sqlite3_result_error(context, "worktable_format failed", -1);
    }
}

void registerFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, kValueFunction, 2, flags, nullptr, valueFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kNumberFunction, 1, flags, nullptr, numberFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kFormatFunction, 2, flags, nullptr, formatFunction, nullptr, nullptr, nullptr);
}

QString valueCall(const QString& quotedColumn, SourceKind kind, TFieldType type, bool dateInt)
{
    return QStringLiteral("%1(%2, %3)")
        .arg(QLatin1String(kValueFunction), quotedColumn)
        .arg(conversionCode(kind, type, dateInt));
}

// A copy into a text column from a column of text affinity: such a column
// holds texts (a number stored there became its text), taken as they are.
bool copiesText(const FillRule& r, const WorkColumn& target, bool textSource)
{
    return r.kind == FillRule::Kind::Copy && r.sourceKind == SourceKind::Value && target.type == ftString
        && textSource;
}

// The SQL of one rule's value over the source's column; the common kinds
// pass straight through, as assign's fast paths do. Empty when the rule has
// no SQL form.
QString ruleSql(const FillRule& r, const WorkColumn& target, const QString& source, bool textSource)
{
    QString e;
    switch (r.kind) {
    case FillRule::Kind::Text:
        return {};
    case FillRule::Kind::Compute:
        if (r.sql.isEmpty() || target.type != ftString)
            return {};
        e = QStringLiteral("(") + r.sql + QStringLiteral(")");
        break;
    case FillRule::Kind::DateInt:
        e = valueCall(source, SourceKind::Date, target.type, true);
        break;
    case FillRule::Kind::Copy:
        e = copiesText(r, target, textSource) ? QStringLiteral("ifnull(CAST(%1 AS TEXT), '')").arg(source)
                                              : valueCall(source, r.sourceKind, target.type, false);
        break;
    }
    if (!r.writtenAs.isEmpty())
        e = QString(r.writtenAs).replace(QLatin1Char('?'), e);
    return e;
}

// The select's columns by their folded names (a name given twice is no
// source), and whether a column is a table's column of text affinity.
class SelectColumns {
public:
    explicit SelectColumns(const db::Query& source) : source_(source)
    {
        const QStringList names = source.columnNames();
        byName_.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString folded = names[i].toCaseFolded();
            byName_.insert(folded, byName_.contains(folded) ? -1 : i);
        }
    }
    int find(const QString& name) const { return byName_.value(name.toCaseFolded(), -1); }
    bool textAffinity(int column) const
    {
        const char* declared = sqlite3_column_decltype(source_.handle(), column);
        if (!declared)
            return false;
        const QByteArray t = QByteArray(declared).toUpper();
        return !t.contains("INT") && (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"));
    }

private:
    const db::Query& source_;
    QHash<QString, int> byName_;
};

} // namespace

namespace worktable {

QString sqlText(const QString& column, SourceKind kind)
{
    // A null value reads as no text: NULL, which no text equals.
    return QStringLiteral("iif(%1 IS NULL, NULL, %2)")
        .arg(quoted(column), valueCall(quoted(column), kind, ftString, false));
}

QString sqlNumber(const QString& column)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(kNumberFunction), quoted(column));
}

QString sqlFormatFloat(const QString& numberSql, const QString& displayFormat)
{
    // The format is one of the program's own, never a value typed.
    QString format = displayFormat;
    format.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("%1(%2, '%3')").arg(QLatin1String(kFormatFunction), numberSql, format);
}

} // namespace worktable

bool WorkTable::sqlOfRules(const db::Query& source, const QList<FillRule>& rules, QStringList& targets,
                           QStringList& values) const
{
    // Each rule's SQL over the select's columns, every column it reads named
    // once in the select.
    if (rules.isEmpty())
        return false;
    const SelectColumns select(source);
    for (const FillRule& r : rules) {
        const WorkColumn* c = column(r.target);
        QString from;
        bool text = false;
        if (c && (r.kind == FillRule::Kind::Copy || r.kind == FillRule::Kind::DateInt)) {
            const int found = select.find(r.source);
            if (found < 0)
                return false;
            text = select.textAffinity(found);
            from = quoted(r.source);
        }
        const QString e = c ? ruleSql(r, *c, from, text) : QString();
        if (e.isEmpty())
            return false;
        targets << quoted(c->name);
        values << e;
    }
    return true;
}

namespace {

// What held steps are worked out from on the select's side: its columns'
// names and declared types as the engine gives them, one after another.
QByteArray selectShape(sqlite3_stmt* stmt)
{
    QByteArray shape;
    const int count = stmt ? sqlite3_column_count(stmt) : 0;
    shape.reserve(count * 24);
    for (int i = 0; i < count; ++i) {
        shape.append(sqlite3_column_name(stmt, i)).append('\0');
        if (const char* declared = sqlite3_column_decltype(stmt, i))
            shape.append(declared).append('\0');
        else
            shape.append('\1');
    }
    return shape;
}

// The same names and types: what held steps read of a table's columns.
bool sameColumnTypes(const QList<WorkColumn>& a, const QList<WorkColumn>& b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].name != b[i].name)
            return false;
    return true;
}

// The same in all that held steps read of the rules (a computed rule's
// function is called from the rules given, not kept).
bool sameRuleShapes(const QList<FillRule>& a, const QList<FillRule>& b)
{
    if (a.size() != b.size())
        return false;
    // One list shared with the kept copy holds what that copy holds.
    if (a.constData() == b.constData())
        return true;
    for (int i = 0; i < a.size(); ++i) {
        const FillRule& x = a[i];
        const FillRule& y = b[i];
        if (x.kind != y.kind || x.sourceKind != y.sourceKind || bool(x.compute) != bool(y.compute)
            || x.writtenAs.isEmpty() != y.writtenAs.isEmpty() || x.sql.isEmpty() != y.sql.isEmpty()
            || x.target != y.target || x.source != y.source)
            return false;
    }
    return true;
}

} // namespace

bool WorkTable::heldSteps(const db::Query& source, const QList<FillRule>& rules, QVector<HeldStep>& steps) const
{
    // The rules sqlOfRules gives an SQL form, but none written through SQL
    // of their own: their values are the conversions the fill's SQL runs.
    if (rules.isEmpty())
        return false;
    // A list opened again reads the same statement into the same table by
    // the same rules: the steps are kept for them, since working them out
    // folds every name of both sides.
    struct Kept {
        QByteArray shape;
        QList<WorkColumn> columns;
        QList<FillRule> rules;
        bool held;
        QVector<HeldStep> steps;
    };
    static QMutex keptMutex;
    static std::vector<Kept> kept; // the last used first
    constexpr size_t kKept = 8;
    const QByteArray shape = selectShape(source.handle());
    {
        QMutexLocker lock(&keptMutex);
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].shape != shape || !sameColumnTypes(kept[i].columns, columns_)
                || !sameRuleShapes(kept[i].rules, rules))
                continue;
            std::rotate(kept.begin(), kept.begin() + i, kept.begin() + i + 1);
            steps = kept.front().steps;
            return kept.front().held;
        }
    }
    QVector<HeldStep> found;
    const bool held = workOutHeldSteps(source, rules, found);
    QMutexLocker lock(&keptMutex);
    kept.insert(kept.begin(), Kept{shape, columns_, rules, held, found});
    if (kept.size() > kKept)
        kept.pop_back();
    steps = std::move(found);
    return held;
}

bool WorkTable::workOutHeldSteps(const db::Query& source, const QList<FillRule>& rules,
                                 QVector<HeldStep>& steps) const
{
    const SelectColumns select(source);
    // The table's columns by their folded names, the first of a name as columnIndex finds it.
    QHash<QString, int> targets;
    targets.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i)
        if (const QString key = columns_[i].name.toCaseFolded(); !targets.contains(key))
            targets.insert(key, i);
    steps.reserve(rules.size());
    for (const FillRule& r : rules) {
        const int target = targets.value(r.target.toCaseFolded(), -1);
        if (target < 0 || !r.writtenAs.isEmpty())
            return false;
        const WorkColumn& c = columns_[target];
        HeldStep step{HeldStep::Way::Convert, -1, -1, target};
        switch (r.kind) {
        case FillRule::Kind::Text:
            return false;
        case FillRule::Kind::Compute:
            if (r.sql.isEmpty() || c.type != ftString || !r.compute)
                return false;
            step.way = HeldStep::Way::Compute;
            break;
        case FillRule::Kind::Copy:
        case FillRule::Kind::DateInt: {
            step.column = select.find(r.source);
            if (step.column < 0)
                return false;
            const bool dateInt = r.kind == FillRule::Kind::DateInt;
            if (!dateInt && copiesText(r, c, select.textAffinity(step.column)))
                step.way = HeldStep::Way::Text;
            else
                step.code = conversionCode(dateInt ? SourceKind::Date : r.sourceKind, c.type, dateInt);
            break;
        }
        }
        steps << step;
    }
    return true;
}

namespace {

void bindSelect(db::Query& q, const db::Statement& select)
{
    if (!select.named.isEmpty())
        q.bindAll(select.named);
    else if (!select.positional.isEmpty())
        q.bindAll(select.positional);
}

void prepareWithFunctions(db::Connection& connection, db::Query& q, const QString& sql)
{
    try {
        q.prepare(connection, sql);
    } catch (const db::Error&) {
        // The functions are the connection's once asked for.
        registerFunctions(connection.handle());
        q.prepare(connection, sql);
    }
}

} // namespace

int WorkTable::fillFrom(const db::Statement& select, const QList<FillRule>& rules)
{
    db::Query source(connection_, select.sql);
    bindSelect(source, select);
    QStringList targets;
    QStringList values;
    if (sqlOfRules(source, rules, targets, values)) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4)")
                                .arg(sqlName(), targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                                     select.sql);
        Savepoint sp(connection_);
        try {
            db::Query insert;
            prepareWithFunctions(connection_, insert, sql);
            bindSelect(insert, select);
            const qint64 n = insert.execute();
            sp.release();
            return int(n);
        } catch (const db::Error&) {
            // The failed statement left nothing; the copy row by row tells why.
        }
    }
    return fill(source, rules);
}

std::optional<QVector<QVector<QVariant>>> WorkTable::heldRows(const db::Statement& select,
                                                              const QList<FillRule>& rules) const
{
    try {
        db::Query source(connection_, select.sql);
        QVector<HeldStep> steps;
        if (!heldSteps(source, rules, steps))
            return std::nullopt;
        bindSelect(source, select);
        const SourceRow sourceRow(source);
        QVector<QVector<QVariant>> rows;
        while (source.next()) {
            QVector<QVariant> row(columns_.size());
            sqlite3_stmt* const stmt = source.handle();
            // The row's cells in one hold of the connection, read as db::Query::value reads them.
            struct Hold {
                sqlite3_mutex* m;
                explicit Hold(sqlite3* db) : m(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(m); }
                ~Hold() { sqlite3_mutex_leave(m); }
            } hold(connection_.handle());
            for (int i = 0; i < steps.size(); ++i) {
                const HeldStep& step = steps[i];
                HeldSink sink{row[step.target]};
                switch (step.way) {
                case HeldStep::Way::Convert:
                    convertValue(sqlite3_column_value(stmt, step.column), step.code, sink);
                    break;
                case HeldStep::Way::Text: {
                    // What CAST(... AS TEXT) gives, no value an empty text.
                    sqlite3_value* const v = sqlite3_column_value(stmt, step.column);
                    if (sqlite3_value_type(v) == SQLITE_NULL)
                        sink.text("", 0);
                    else
                        sink.text(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
                    break;
                }
                case HeldStep::Way::Compute:
                    // The function the fill's SQL twin stands for.
                    try {
                        if (const std::optional<QString> text = rules[i].compute(sourceRow))
                            sink.text(*text);
                        else
                            sink.null();
                    } catch (...) {
                        sink.error();
                    }
                    break;
                }
                if (sink.failed)
                    return std::nullopt;
            }
            rows << std::move(row);
        }
        return rows;
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

QString WorkTable::declaredTypeOf(const WorkColumn& c) const
{
    return declaredType(c, textCollation_);
}

QString WorkTable::collationOf(const WorkColumn& c) const
{
    const QString collation = textCollation_.toUpper();
    return c.type == ftString && collation != QLatin1String("BINARY") ? collation : QString();
}

int WorkTable::update(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn)
{
    return updateRows(source, rules, keyColumn, false);
}

int WorkTable::updateAll(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn)
{
    return updateRows(source, rules, keyColumn, true);
}

int WorkTable::updateAll(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn,
                         const std::function<void(int changed)>& afterRow)
{
    return updateRows(source, rules, keyColumn, true, afterRow);
}

int WorkTable::updateRows(db::Query& source, const QList<FillRule>& rules, const QString& keyColumn, bool all,
                          const std::function<void(int changed)>& afterRow)
{
    if (!source.isPrepared())
        throw db::Error(SQLITE_MISUSE, QStringLiteral("The dataset is not open"));
    if (!source.hasRow() && !source.next())
        return 0;
    const QList<Bound> bound = resolve(*this, &source, rules);
    const WorkColumn* key = column(keyColumn);
    if (!key)
        throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(keyColumn), tableName_);
    if (bound.isEmpty())
        return 0;
    indexKey(key->name);
    // A column an index reads is written by a statement of its own, only
    // where its value changes: assigned, even unchanged, it would make every
    // row's index entries be taken out and put back.
    QList<Bound> plain;
    QList<Bound> guarded;
    const QSet<QString> indexed = indexedColumns();
    for (const Bound& b : bound)
        (indexed.contains(b.target.toLower()) ? guarded : plain) << b;
    if (plain.isEmpty()) {
        plain = guarded;
        guarded.clear();
    }
    const auto numbered = [](QList<Bound>& list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].param = int(i) + 1;
    };
    numbered(plain);
    numbered(guarded);
    // Each row is found by its key first and written by its rowid: a write
    // of one row by rowid needs no statement journal, one by key would. The
    // search also tells whether a row's indexed columns change; its own
    // bindings of their values (each statement keeps its own), placed before
    // the key.
    QList<Bound> compared = guarded;
    numbered(compared);
    QStringList differs;
    for (const Bound& b : compared) {
        // Numbered places: a value may be read more than once. Compared byte
        // for byte, after the column's own conversion.
        const QString place = placeOf(b).replace(QLatin1Char('?'), QStringLiteral("?%1").arg(b.param));
        differs << quoted(b.target) + QStringLiteral(" IS NOT (") + place + QStringLiteral(") COLLATE BINARY");
    }
    const int keyParam = int(compared.size()) + 1;
    db::Query rowids(connection_, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 = ?%4")
                                      .arg(differs.isEmpty() ? QStringLiteral("0") : differs.join(QStringLiteral(" OR ")),
                                           sqlName(), quoted(key->name))
                                      .arg(keyParam));
    QStringList sets;
    for (const Bound& b : plain)
        sets << quoted(b.target) + QStringLiteral(" = ") + placeOf(b);
    db::Query upd(connection_,
                  QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(sqlName(), sets.join(QStringLiteral(", "))));
    std::optional<db::Query> updIndexed;
    if (!guarded.isEmpty()) {
        QStringList isets;
        for (const Bound& b : guarded)
            isets << quoted(b.target) + QStringLiteral(" = ") + placeOf(b);
        updIndexed.emplace(connection_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                            .arg(sqlName(), isets.join(QStringLiteral(", "))));
    }
    const SourceRow row(source);
    const auto keyType = key->type == ftString ? ftString : ftInteger;
    const int keySource = source.columnIndex(keyColumn);
    int changed = 0;
    struct Found {
        qint64 rowid;
        bool indexedChange;
    };
    QVarLengthArray<Found, 4> found;
    do {
        // A stored whole number is the key as it stands; anything else by its text.
        QVariant keyValue;
        if (keyType == ftInteger && keySource >= 0
            && sqlite3_column_type(source.handle(), keySource) == SQLITE_INTEGER) {
            const qint64 v = sqlite3_column_int64(source.handle(), keySource);
            if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
                keyValue = QVariant(qlonglong(v));
        }
        if (!keyValue.isValid())
            keyValue = worktable::valueFromText(row.text(keyColumn), keyType);
        found.clear();
        for (const Bound& b : compared)
            assign(b, source.handle(), rowids.handle(), row);
        bindVariant(rowids.handle(), keyParam, keyValue);
        bool indexedChange = false;
        while (rowids.next()) {
            found.append({rowids.asInt64(0), sqlite3_column_int(rowids.handle(), 1) != 0});
            indexedChange = indexedChange || found.back().indexedChange;
        }
        rowids.reset();
        int n = 0;
        if (!found.isEmpty()) {
            if (indexedChange)
                for (const Bound& b : guarded)
                    assign(b, source.handle(), updIndexed->handle(), row);
            for (const Bound& b : plain)
                assign(b, source.handle(), upd.handle(), row);
            for (const Found& f : found) {
                // A row whose indexed columns change takes two writes: both
                // or neither.
                std::optional<Savepoint> both;
                if (f.indexedChange) {
                    both.emplace(connection_, Savepoint::OnFailure::Undo);
                    sqlite3_bind_int64(updIndexed->handle(), int(guarded.size()) + 1, f.rowid);
                    updIndexed->execute();
                    updIndexed->reset();
                }
                sqlite3_bind_int64(upd.handle(), int(plain.size()) + 1, f.rowid);
                n += int(upd.execute());
                upd.reset();
                if (both)
                    both->release();
            }
        }
        changed += n;
        if (afterRow)
            afterRow(n);
    } while (all && source.next());
    return changed;
}

int WorkTable::reloadAbove(db::Query& source, const QList<FillRule>& rules, qint64 lastId, const QString& keyColumn)
{
    const WorkColumn* key = column(keyColumn);
    if (!key)
        throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(keyColumn), tableName_);
    Savepoint sp(connection_);
    connection_.execute({QStringLiteral("DELETE FROM %1 WHERE %2 > ?").arg(sqlName(), quoted(key->name)),
                         {QVariant(lastId)}, {}});
    const int n = appendFrom(source, rules, FillStart::OpensAndRewinds);
    sp.release();
    return n;
}

qint64 WorkTable::appendRow(const QList<QPair<QString, QString>>& texts)
{
    WorkTableAppender appender(*this, [&] {
        QStringList cols;
        for (const auto& t : texts)
            cols << t.first;
        return cols;
    }());
    appender.insert();
    for (const auto& t : texts)
        appender.setText(t.first, t.second);
    const qint64 rowid = appender.post();
    appender.finish();
    return rowid;
}

int WorkTable::updateRowTexts(qint64 key, const QList<QPair<QString, QString>>& texts, const QString& keyColumn)
{
    QStringList sets;
    QVariantList values;
    for (const auto& [name, text] : texts) {
        sets << quoted(name) + QStringLiteral(" = ?");
        values << worktable::valueFromText(text, column(name)->type);
    }
    db::Query q(connection_, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                 .arg(sqlName(), sets.join(QStringLiteral(", ")), quoted(keyColumn)));
    q.bindAll(values << key);
    return int(q.execute());
}

void WorkTable::indexKey(const QString& keyColumn) const
{
    const WorkColumn* key = column(keyColumn);
    if (!key || keyIndexes_.contains(key->name))
        return;
    // Numbered, so that the name stays free for a table made under this
    // table's name after a rename (the index goes along with the table).
    static std::atomic<quint64> made{0};
    const QString name = tableName_ + QLatin1Char('#') + key->name + QLatin1Char('#') + QString::number(++made);
    try {
        connection_.exec(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)")
                             .arg(quoted(name), quoted(tableName_), quoted(key->name)));
        keyIndexes_ << key->name;
    } catch (const db::Error&) {
        // The lookup finds its rows without the index too.
    }
}

QSet<QString> WorkTable::indexedColumns() const
{
    QSet<QString> names;
    QStringList lower;
    for (const WorkColumn& c : columns_)
        lower << c.name.toLower();
    db::Query indexes(connection_, QStringLiteral("SELECT name, coalesce(sql, '') FROM temp.sqlite_master"
                                                  " WHERE type = 'index' AND tbl_name = ?"));
    indexes.bind(0, tableName_);
    while (indexes.next()) {
        db::Query info(connection_, QStringLiteral("SELECT cid, name FROM pragma_index_xinfo(?, 'temp') WHERE key"));
        info.bind(0, indexes.asString(0));
        bool expression = false;
        while (info.next()) {
            if (info.isNull(1))
                expression = true;
            else
                names.insert(info.asString(1).toLower());
        }
        // What an expression reads is named in the index's text: every
        // column named there counts (a longer name holding it too, which
        // only costs a compare).
        if (expression) {
            const QString sql = indexes.asString(1).toLower();
            for (const QString& c : std::as_const(lower))
                if (sql.contains(c))
                    names.insert(c);
        }
    }
    return names;
}

bool WorkTable::containsKey(qint64 value, const QString& keyColumn) const
{
    indexKey(keyColumn);
    db::Query q(connection_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(sqlName(), quoted(keyColumn)));
    q.bind(0, value);
    return q.next();
}

qint64 WorkTable::rowCount() const
{
    db::Query q(connection_, QStringLiteral("SELECT COUNT(*) FROM ") + sqlName());
    return q.next() ? q.asInt64(0) : 0;
}

void WorkTable::addIndex(const QString& indexFile, const QString& tag, const QStringList& columns)
{
    // The naming rule and the index itself are the list forms' (ui::createIndex).
    QList<ui::OrderTerm> terms;
    for (const QString& c : columns) {
        if (!column(c))
            throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(c), tableName_);
        terms << ui::OrderTerm{column(c)->name, false, false};
    }
    ui::createIndex(connection_, tableName_, indexFile, tag, terms);
}

QStringList WorkTable::indexTags(const QString& indexFile) const
{
    const QString prefix = ui::indexName(indexFile, QString());
    db::Query q(connection_, QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'index'"
                                            " AND tbl_name = ? AND substr(name, 1, ?) = ? ORDER BY name"));
    q.bindAll(QVariantList{tableName_, qlonglong(prefix.size()), prefix});
    QStringList tags;
    while (q.next())
        tags << q.asString(0).mid(prefix.size());
    return tags;
}

void WorkTable::deleteIndexFile(const QString& indexFile)
{
    for (const QString& tag : indexTags(indexFile))
        connection_.exec(QStringLiteral("DROP INDEX IF EXISTS temp.") + quoted(ui::indexName(indexFile, tag)));
}

// ---- WorkTableAppender ------------------------------------------------------------

struct WorkTableAppender::Impl {
    WorkTable& table;
    Savepoint savepoint;
    db::Query insert;
    QHash<QString, QPair<int, TFieldType>> params; // case-folded column -> (1-based parameter, type)
    bool finished = false;

    Impl(WorkTable& t) : table(t), savepoint(t.connection()) {}
};

WorkTableAppender::WorkTableAppender(WorkTable& table, const QStringList& columns)
    : d(new Impl(table))
{
    try {
        QList<FillRule> rules;
        for (const QString& c : columns)
            rules << fixedText(c, QString());
        const QList<Bound> bound = resolve(table, nullptr, rules);
        d->insert.prepare(table.connection(), insertSql(table, bound));
        for (const Bound& b : bound)
            d->params.insert(b.target.toCaseFolded(), {b.param, b.type});
    } catch (...) {
        delete d;
        throw;
    }
}

WorkTableAppender::~WorkTableAppender()
{
    delete d; // the savepoint is released: rows posted stay
}

void WorkTableAppender::insert()
{
    d->insert.clearBindings();
}

void WorkTableAppender::setText(const QString& column, const QString& text)
{
    const auto it = d->params.constFind(column.toCaseFolded());
    if (it == d->params.constEnd())
        throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(column), d->table.tableName());
    bindText(d->insert.handle(), it->first, text, it->second);
}

void WorkTableAppender::setNull(const QString& column)
{
    const auto it = d->params.constFind(column.toCaseFolded());
    if (it == d->params.constEnd())
        throw db::Error(SQLITE_ERROR, QStringLiteral("Field '%1' not found").arg(column), d->table.tableName());
    sqlite3_bind_null(d->insert.handle(), it->first);
}

qint64 WorkTableAppender::post()
{
    d->insert.execute();
    return d->table.connection().lastInsertRowId();
}

void WorkTableAppender::finish()
{
    if (!d->finished) {
        d->finished = true;
        d->savepoint.release();
    }
}

// ---- Failure ways ---------------------------------------------------------------------

namespace worktable {

bool isOpen(const WorkTable* table)
{
    return table && table->exists();
}

void dropAndDelete(QPointer<WorkTable>& table)
{
    if (!table)
        return;
    WorkTable* t = table.data();
    table.clear();
    t->drop();
    delete t;
}

void reportInErrorBox(const QString& location, const platform::PlainException& e)
{
    showErrorBox(location + e.className() + QStringLiteral(" - ") + e.message(), QStringLiteral("???"));
}

void raiseFixedText(const QString& location)
{
    throw platform::PlainException(location);
}

void raiseTrail(const QString& location, const platform::PlainException& e)
{
    throw platform::PlainException(e.message() + QStringLiteral(" - ") + e.className() + location);
}

bool guarded(Failure way, const QString& location, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const platform::PlainException& e) {
        switch (way) {
        case Failure::ErrorBox:
            reportInErrorBox(location, e);
            return false;
        case Failure::FixedText:
            raiseFixedText(location);
        case Failure::Trail:
            raiseTrail(location, e);
        }
    }
    return false;
}

WorkTable* createGuarded(db::Connection& connection, QObject* owner, const QString& tbName,
                         const QList<WorkColumn>& columns, const QString& location)
{
    auto* table = new WorkTable(connection, tbName, columns, owner);
    guarded(Failure::ErrorBox, location, [&] { table->create(); });
    return table;
}

WorkTable* createRaising(db::Connection& connection, QObject* owner, const QString& tbName,
                         const QList<WorkColumn>& columns, const QString& location)
{
    auto* table = new WorkTable(connection, tbName, columns, owner);
    try {
        guarded(Failure::Trail, location, [&] { table->create(); });
    } catch (...) {
        if (!owner)
            delete table;
        throw;
    }
    return table;
}

void requireTable(const WorkTable* tb1)
{
    if (!tb1)
        throw db::Error(1, QStringLiteral("The work table does not exist"));
}

} // namespace worktable
