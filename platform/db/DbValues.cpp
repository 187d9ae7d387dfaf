/*
 * Carries values between QVariant and SQLite in both directions, next to small helpers for
 * locking, errors, names and paths. On the way in, bindStatementValues matches the values to the
 * statement's parameters and hands them to bindValue, which binds the frequent types directly and
 * sends the rest through toSqlValue. setResult uses that same conversion for function results.
 * fromSqliteValue goes back by SQLite's storage class alone, so a date that was bound as text
 * returns as a string. Failures surface as Error, with the statement's text where the caller
 * supplied it.
 */
#include "DbError.h"
#include "DbInternal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <limits>
#include <sqlite3.h>

namespace db::detail {

namespace {

// UTF-8 cannot carry a lone surrogate; toUtf8 would store '?' instead.
const char* const kUnpairedSurrogate = "A text holds an unpaired UTF-16 surrogate";

void requireWholeUtf16(const QString& text)
{
    if (!QStringView(text).isValidUtf16())
        throw Error(SQLITE_MISMATCH, QString::fromLatin1(kUnpairedSurrogate));
}

// The kinds a save binds most, bound straight from the variant (a bulk save
// binds tens of thousands of values); false for any other, which goes
// through toSqlValue. Binds as toSqlValue's form of the value would.
bool bindCommon(sqlite3_stmt* stmt, int sqliteIndex, const QVariant& value, const QString& sql, int& rc)
{
    // The casts below are valid because typeId names the exact stored type, so constData points at
    // that type and no conversion or copy is made.
    switch (value.typeId()) {
    case QMetaType::Int:
        rc = sqlite3_bind_int64(stmt, sqliteIndex, *static_cast<const int*>(value.constData()));
        return true;
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(stmt, sqliteIndex, *static_cast<const qlonglong*>(value.constData()));
        return true;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, sqliteIndex, *static_cast<const double*>(value.constData()));
        return true;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        constexpr qsizetype kShort = 256;
        // A null string and a text too long for the stack buffer take the general path.
        if (text.isNull() || text.size() > kShort)
            return false;
        // One UTF-16 unit needs at most three bytes, and a surrogate pair spends two units on
        // four, so 256 units fit in 768 bytes. No terminator is written; the length is passed
        // instead.
        char utf8[3 * kShort];
        const qsizetype bytes = utf8Of(text, utf8);
        if (bytes < 0)
            throw Error(SQLITE_MISMATCH, QString::fromLatin1(kUnpairedSurrogate), sql);
        // SQLITE_TRANSIENT makes SQLite copy the bytes now; the buffer is gone when this block
        // ends.
        rc = sqlite3_bind_text64(stmt, sqliteIndex, utf8, sqlite3_uint64(bytes), SQLITE_TRANSIENT, SQLITE_UTF8);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Writes no terminator and checks no bounds: out must have room for three bytes per UTF-16 unit.
// Returns the number of bytes written, or -1 at an unpaired surrogate, when out may already hold
// the start of the text.
qsizetype utf8Of(QStringView text, char* out)
{
    char* p = out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3f));
        } else if (!QChar::isSurrogate(c)) {
            *p++ = char(0xe0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3f));
            *p++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The increment consumes the low half, so the loop goes on after the pair. D83D DE00
            // becomes U+1F600 and is written as F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
            *p++ = char(0xf0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3f));
            *p++ = char(0x80 | ((u >> 6) & 0x3f));
            *p++ = char(0x80 | (u & 0x3f));
        } else {
            // Reached by a high surrogate at the end or before anything but a low one, and by a
            // low surrogate with no high one before it.
            return -1;
        }
    }
    return p - out;
}

// Throws Error without a statement text, since none is known here; bindValue adds it. An invalid
// date or date-time gives the same untouched SqlValue as a null variant, not an error.
SqlValue toSqlValue(const QVariant& value)
{
    SqlValue v;
    if (!value.isValid() || value.isNull())
        return v;
    switch (value.typeId()) {
    case QMetaType::Bool:
        v.kind = SqlValue::Integer;
        v.integer = value.toBool() ? 1 : 0;
        return v;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        v.kind = SqlValue::Integer;
        v.integer = value.toLongLong();
        return v;
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // SQLite integers are signed 64-bit, so a larger value would turn negative. It is kept as
        // a double at the cost of exact digits: 18446744073709551615 becomes
        // 18446744073709551616.0.
        if (u > qulonglong(std::numeric_limits<qint64>::max())) {
            v.kind = SqlValue::Real;
            v.real = double(u);
        } else {
            v.kind = SqlValue::Integer;
            v.integer = qint64(u);
        }
        return v;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        v.kind = SqlValue::Real;
        v.real = value.toDouble();
        return v;
    case QMetaType::QString:
        v.kind = SqlValue::Text;
        v.text = value.toString();
        requireWholeUtf16(v.text);
        return v;
    case QMetaType::QByteArray:
        v.kind = SqlValue::Blob;
        v.blob = value.toByteArray();
        return v;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (d.isValid()) {
            v.kind = SqlValue::Text;
            v.text = d.toString(QLatin1String(kDateFormat));
        }
        return v;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid()) {
            v.kind = SqlValue::Text;
            v.text = dt.toString(QLatin1String(kDateTimeFormat));
        }
        return v;
    }
    default:
        break;
    }
    // canConvert looks at the type only, so any other type with a string conversion, such as
    // QUuid, is stored as its text.
    if (value.canConvert<QString>()) {
        v.kind = SqlValue::Text;
        v.text = value.toString();
        requireWholeUtf16(v.text);
        return v;
    }
    throw Error(SQLITE_MISMATCH,
                QStringLiteral("A value of type %1 has no SQL form").arg(QString::fromLatin1(value.typeName())));
}

// sqliteIndex counts from 1, as SQLite does. sql serves only the error report.
void bindValue(sqlite3* db, sqlite3_stmt* stmt, int sqliteIndex, const QVariant& value, const QString& sql)
{
    if (int rc = SQLITE_OK; bindCommon(stmt, sqliteIndex, value, sql, rc)) {
        if (rc != SQLITE_OK)
            throwLastError(db, sql);
        return;
    }
    SqlValue v;
    try {
        v = toSqlValue(value);
    } catch (const Error& e) {
        // Rethrown to add the statement, keeping the code and message.
        throw Error(e.code(), e.engineMessage(), sql);
    }
    int rc = SQLITE_OK;
    switch (v.kind) {
    case SqlValue::Null:
        rc = sqlite3_bind_null(stmt, sqliteIndex);
        break;
    case SqlValue::Integer:
        rc = sqlite3_bind_int64(stmt, sqliteIndex, v.integer);
        break;
    case SqlValue::Real:
        rc = sqlite3_bind_double(stmt, sqliteIndex, v.real);
        break;
    case SqlValue::Text: {
        // The converted bytes live only to the end of this case, hence the transient copy. Their
        // explicit length keeps a NUL inside the text from ending it.
        const QByteArray utf8 = v.text.toUtf8();
        rc = sqlite3_bind_text64(stmt, sqliteIndex, utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case SqlValue::Blob:
        // A null data pointer would bind NULL; an empty blob stays a blob.
        rc = v.blob.isEmpty()
            ? sqlite3_bind_zeroblob(stmt, sqliteIndex, 0)
            : sqlite3_bind_blob64(stmt, sqliteIndex, v.blob.constData(), sqlite3_uint64(v.blob.size()),
                                  SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        throwLastError(db, sql);
}

QVariant fromSqliteValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // The text must be fetched before its length: this call may convert from UTF-16, and the
        // byte count has to be that of the UTF-8 form. In a UTF-16 database "a" takes two bytes,
        // here one.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return QVariant();
    }
}

// May throw through toSqlValue, so a callback invoked by SQLite has to catch the Error before
// returning into the C code.
void setResult(sqlite3_context* context, const QVariant& value)
{
    const SqlValue v = toSqlValue(value);
    switch (v.kind) {
    case SqlValue::Null:
        sqlite3_result_null(context);
        break;
    case SqlValue::Integer:
        sqlite3_result_int64(context, v.integer);
        break;
    case SqlValue::Real:
        sqlite3_result_double(context, v.real);
        break;
    case SqlValue::Text: {
        const QByteArray utf8 = v.text.toUtf8();
        sqlite3_result_text64(context, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
        break;
    }
    case SqlValue::Blob:
        if (v.blob.isEmpty())
            sqlite3_result_zeroblob(context, 0);
        else
            sqlite3_result_blob64(context, v.blob.constData(), sqlite3_uint64(v.blob.size()), SQLITE_TRANSIENT);
        break;
    }
}

// SQLite keeps only the latest error of a connection, so call this right after the failing call,
// with no other use of the handle between. A null handle is reported as a connection that is not
// open.
void throwLastError(sqlite3* db, const QString& sql)
{
    if (!db)
        throw Error(SQLITE_MISUSE, QStringLiteral("The database connection is not open"), sql);
    Error e(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), sql);
    attachRefusal(e);
    throw e;
}

// Connection mutexes are recursive, so a thread holding this lock may call functions that take it
// again. SQLite gives no mutex when built or opened without serialized threading; the lock then
// does nothing.
ConnectionLock::ConnectionLock(sqlite3* db)
    : mutex_(db ? sqlite3_db_mutex(db) : nullptr)
{
    sqlite3_mutex_enter(mutex_); // no-op for a null mutex
}

ConnectionLock::~ConnectionLock()
{
    sqlite3_mutex_leave(mutex_);
}

namespace {

// Accepts a name with or without its prefix and returns 0 when the statement has no such
// parameter.
int parameterIndex(sqlite3_stmt* stmt, const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QChar first = name[0];
    if (first == QLatin1Char(':') || first == QLatin1Char('@') || first == QLatin1Char('$')
        || first == QLatin1Char('?'))
        return sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
    // The first match wins: if a statement has both :id and @id, the bare name "id" reaches only
    // :id.
    for (const char* prefix : {":", "@", "$"}) {
        const int index = sqlite3_bind_parameter_index(stmt, (prefix + name).toUtf8().constData());
        if (index > 0)
            return index;
    }
    return 0;
}

} // namespace

int namedParameterIndex(sqlite3_stmt* stmt, const QString& name)
{
    return parameterIndex(stmt, name);
}

void bindStatementValues(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& positional,
                         const QVariantMap& named, const QString& sql)
{
    if (!positional.isEmpty() && !named.isEmpty())
        throw Error(SQLITE_MISUSE, QStringLiteral("A statement takes positional or named values, not both"), sql);
    // This is the highest parameter index, not the number of places: a name used twice counts
    // once, and ?3 alone gives 3.
    const int count = sqlite3_bind_parameter_count(stmt);
    // With both lists empty the count must be 0, so a statement with parameters cannot run without
    // its values.
    if (named.isEmpty()) {
        if (positional.size() != count)
            throw Error(SQLITE_RANGE,
                        QStringLiteral("The statement has %1 parameters but %2 values were given")
                            .arg(count).arg(positional.size()),
                        sql);
        for (int i = 0; i < count; ++i)
            bindValue(db, stmt, i + 1, positional.at(i), sql);
        return;
    }
    // One slot more than there are parameters, so SQLite's 1-based index is used as it is and slot
    // 0 stays unused.
    QList<bool> bound(count + 1, false);
    for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
        const int index = parameterIndex(stmt, it.key());
        if (index == 0)
            throw Error(SQLITE_RANGE, QStringLiteral("The statement has no parameter %1").arg(it.key()), sql);
        bindValue(db, stmt, index, it.value(), sql);
        // Two keys may reach one parameter: ":id" sorts before "id" in the map, so the value under
        // "id" is bound last and stays.
        bound[index] = true;
    }
    // SQLite would read a parameter never bound as NULL, and a reused statement keeps earlier
    // bindings, so a gap is an error here. A bare ? has no name and is reported by its number.
    for (int i = 1; i <= count; ++i) {
        if (!bound[i]) {
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            throw Error(SQLITE_RANGE,
                        QStringLiteral("No value for parameter %1")
                            .arg(name ? QString::fromUtf8(name) : QString::number(i)),
                        sql);
        }
    }
}

bool isPlainIdentifier(const QString& name)
{
    // \z: '$' would also match before a final line break.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\z"));
    // Accepts ASCII only, and an empty name fails for want of a first character: "a1" passes, "1a"
    // and "a-b" do not.
    return name.size() <= 128 && pattern.match(name).hasMatch();
}

QString plainFilePath(const QString& path)
{
    // SQLite can take a name starting with "file:" as a URI, where parts such as ?mode= have a
    // meaning. The prefix makes it a relative path to the same file: "file:a.db" becomes
    // "./file:a.db".
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QStringLiteral("./") + path;
    return path;
}

} // namespace db::detail
