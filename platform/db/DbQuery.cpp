/*
 * Runs single SQLite statements and converts the cells of their rows to Qt values. A Query obtains
 * its statement in prepare(), from the connection's cache or freshly compiled, takes values
 * through bind(), and is driven by next() or execute(); finalize() gives the statement back or
 * frees it. The state Ready, Row or Done ties these together: binding first returns the statement
 * to Ready, and cells can be read only in Row. Reads by name resolve to a position through
 * columnIndex(), then share the readers by position. The column lookup is built lazily and dropped
 * when SQLite's count of re-preparations shows that the statement was compiled again.
 */
#include "DbQuery.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbInternal.h"
#include "DbStatementCache.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace db {

namespace {

// Prepares the first statement of sql and refuses text that holds another one.
sqlite3_stmt* prepareSingle(sqlite3* db, const QString& sql)
{
    if (!db)
        throw Error(SQLITE_MISUSE, QStringLiteral("The database connection is not open"), sql);
    const QByteArray utf8 = sql.toUtf8();
    const char* end = utf8.constData() + utf8.size();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // The error code and message belong to the connection, not to the call, so the lock covers
    // both the prepare and the reading of its error.
    detail::ConnectionLock lock(db);
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        detail::throwLastError(db, sql);
    // SQLite reports success with a null statement for text that is empty or holds just blanks and
    // comments.
    if (!stmt)
        throw Error(SQLITE_MISUSE, QStringLiteral("The SQL text holds no statement"), sql);
    // The rest is compiled rather than searched for ';', so the engine decides what counts as a
    // statement. For "SELECT 1; -- done" it yields no statement and passes; for "SELECT 1; SELECT
    // 2" extra is set. A rest that does not compile is refused as well, and both handles are
    // released before the throw.
    if (tail && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &extra, nullptr);
        if (rc != SQLITE_OK || extra) {
            sqlite3_finalize(extra);
            sqlite3_finalize(stmt);
            throw Error(SQLITE_MISUSE, QStringLiteral("The SQL text holds more than one statement"), sql);
        }
    }
    return stmt;
}

// True when a '*' of the text stands for a table's columns ("SELECT *",
// "t.*", ", *", "RETURNING *"): such a statement's columns follow the
// schema. A product or count(*) is no such star; quoted runs and comments
// are skipped, and a star whose place is unclear counts as columns.
bool hasColumnStar(const QString& sql)
{
    if (!sql.contains(QLatin1Char('*')))
        return false;
    // What stands just before the current position. Operand makes a following '*' a product,
    // OpenParen makes it the star of count(*), and Other, also the state at the start and after a
    // comma, dot or operator, makes it a column star.
    enum class Before { Other, OpenParen, Operand };
    Before before = Before::Other;
    QStringView word; // the last word, while nothing but blanks and comments followed it
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
                   || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype end = sql.indexOf(close, i + 1);
            // A doubled quote stays inside the run.
            while (end >= 0 && close != QLatin1Char(']') && end + 1 < n && sql[end + 1] == close)
                end = sql.indexOf(close, end + 2);
            i = end < 0 ? n : end + 1;
            // A quoted name or string is an operand, and clearing word keeps a quoted "select"
            // from being taken for the keyword.
            before = Before::Operand;
            word = {};
        } else if (isWordChar(c)) {
            qsizetype end = i + 1;
            while (end < n && isWordChar(sql[end]))
                ++end;
            word = QStringView(sql).mid(i, end - i);
            before = Before::Operand;
            // In "t.*" the word t sets Operand, but the dot then sets Other, so the star is
            // reported. In "a * b" the word a is still the last thing seen and is no keyword, so
            // the scan goes on.
            i = end;
        } else if (c == QLatin1Char('*')) {
            // The words a column list follows; any other word ends an operand.
            if (before == Before::Operand && !word.isEmpty())
                for (const char* keyword : {"SELECT", "DISTINCT", "ALL", "RETURNING"})
                    if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
                        return true;
            if (before != Before::Operand && before != Before::OpenParen)
                return true;
            before = Before::Other;
            word = {};
            ++i;
        } else {
            // A placeholder is an operand; its name, if any, follows as a word.
            if (c == QLatin1Char('('))
                before = Before::OpenParen;
            else if (c == QLatin1Char(')') || c == QLatin1Char('?'))
                before = Before::Operand;
            else
                before = Before::Other;
            word = {};
            ++i;
        }
    }
    return false;
}

// Whether a text has a column star, as hasColumnStar tells, remembered for
// the last few texts of this thread: a statement run again and again is
// then matched, not scanned (a long one holding a product is scanned to
// its end).
bool hasColumnStarKept(const QString& sql)
{
    if (!sql.contains(QLatin1Char('*')))
        return false;
    struct Known {
        QString sql;
        bool star = false;
    };
    constexpr int kKnown = 8;
    // One ring per thread, so no lock is needed. The unused entries hold an empty text and cannot
    // match, because a text without '*' has already returned.
    thread_local Known known[kKnown];
    thread_local int next = 0;
    for (const Known& k : known)
        if (k.sql.size() == sql.size() && (k.sql.constData() == sql.constData() || k.sql == sql))
            return k.star;
    const bool star = hasColumnStar(sql);
    known[next] = Known{sql, star};
    // The oldest entry is overwritten: the ninth different text takes the place of the first.
    next = (next + 1) % kKnown;
    return star;
}

// Gives the shortest digits that read back as the same double, so 0.1 becomes "0.1" and not a long
// run of digits.
QString doubleText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Splits a stored timestamp into date and time, and returns false for text of another form.
// "2024-03-05T07:08:09.250" gives 2024-03-05 and 07:08:09.250. The outputs may already be changed
// when it returns false, so they count only after true.
bool parseTimestamp(const QString& raw, QDate& date, QTime& time)
{
    const QString text = raw.trimmed();
    if (text.size() < 10)
        return false;
    // The stored form read straight away (a year's listing reads thousands);
    // anything else goes through the general parser.
    const auto digit = [&text](int i) { return text[i].unicode() >= '0' && text[i].unicode() <= '9'; };
    if (digit(0) && digit(1) && digit(2) && digit(3) && text[4] == QLatin1Char('-') && digit(5) && digit(6)
        && text[7] == QLatin1Char('-') && digit(8) && digit(9)) {
        const auto number = [&text](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i)
                n = n * 10 + (text[i].unicode() - '0');
            return n;
        };
        date = QDate(number(0, 4), number(5, 2), number(8, 2));
    } else {
        date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    }
    // Digits in the right places are not yet a date: "2024-02-30" passes the pattern and is
    // refused here.
    if (!date.isValid())
        return false;
    if (text.size() == 10) {
        time = QTime(0, 0);
        return true;
    }
    // Position 10 must hold the separator; the time is then read from position 11 on.
    if (text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T'))
        return false;
    time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    return time.isValid();
}

} // namespace

QString foldedName(const QString& name)
{
    // The names of the schema are ASCII: folded letter by letter, a name
    // without capitals shared as it is.
    const QChar* p = name.constData();
    const qsizetype n = name.size();
    qsizetype i = 0;
    // Looks for the first capital. Without one the original string is returned and nothing is
    // allocated.
    for (; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u >= 0x80)
            return name.toCaseFolded();
        if (u >= u'A' && u <= u'Z')
            break;
    }
    if (i == n)
        return name;
    // The copy starts again from the first letter, and a letter outside ASCII may still come after
    // the capital that ended the first loop, hence the second test for it. "Nazov" becomes
    // "nazov".
    QString folded(n, Qt::Uninitialized);
    char16_t* q = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype j = 0; j < n; ++j) {
        const char16_t u = p[j].unicode();
        if (u >= 0x80)
            return name.toCaseFolded();
        q[j] = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    }
    return folded;
}

Query::Query(const Connection& connection, const QString& sql)
{
    prepare(connection, sql);
}

Query::~Query()
{
    finalize();
}

// Leaves the other query unprepared: with its statement and cache pointers null, its destructor
// has nothing to give back, and the statement has one owner.
Query::Query(Query&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      cache_(std::move(other.cache_)), sql_(std::move(other.sql_)),
      state_(std::exchange(other.state_, State::Ready)), columnIndex_(std::move(other.columnIndex_)),
      exactIndex_(std::move(other.exactIndex_)), indexed_(std::exchange(other.indexed_, false)),
      scans_(std::exchange(other.scans_, 0)), reprepares_(other.reprepares_)
{
}

Query& Query::operator=(Query&& other) noexcept
{
    // Without this test a self-assignment would give away the statement that it is about to keep.
    // The statement held so far is released before the members are overwritten.
    if (this != &other) {
        finalize();
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        cache_ = std::move(other.cache_);
        sql_ = std::move(other.sql_);
        state_ = std::exchange(other.state_, State::Ready);
        columnIndex_ = std::move(other.columnIndex_);
        exactIndex_ = std::move(other.exactIndex_);
        indexed_ = std::exchange(other.indexed_, false);
        scans_ = std::exchange(other.scans_, 0);
        reprepares_ = other.reprepares_;
    }
    return *this;
}

// Ends the ownership of the statement and leaves the query unprepared. It needs sql_ as it was at
// prepare time, since the cache is handed the statement under that text.
void Query::finalize()
{
    if (cache_)
        cache_->give(sql_, stmt_);
    else
        sqlite3_finalize(stmt_); // harmless on null
    cache_.reset();
    stmt_ = nullptr;
    db_ = nullptr;
    state_ = State::Ready;
    columnIndex_.clear();
    exactIndex_.clear();
    indexed_ = false;
}

void Query::prepare(const Connection& connection, const QString& sql)
{
    // The old statement goes back first, while sql_ still names it. If the new text then fails to
    // compile, the query stays unprepared, with sql_ holding the text that failed.
    finalize();
    sql_ = sql;
    sqlite3* db = connection.handle();
    // A cached statement prepared before a change of the schema would show
    // the columns of "*" as they were until its next step.
    const bool cacheable = db && connection.cache_ && !hasColumnStarKept(sql);
    if (cacheable) {
        detail::ConnectionLock lock(db);
        stmt_ = connection.cache_->take(sql);
    }
    // Reached with null when the text is not cacheable, when the cache has no statement for it, or
    // when the connection is closed; prepareSingle throws in the last case.
    if (!stmt_)
        stmt_ = prepareSingle(db, sql);
    // Set only once a statement is held: had prepareSingle thrown with cache_ already set,
    // finalize() would hand a null statement to the cache.
    if (cacheable)
        cache_ = connection.cache_;
    db_ = db;
    indexColumns();
}

void Query::indexColumns()
{
    // Made when a column is first asked for by name: many queries never are.
    columnIndex_.clear();
    exactIndex_.clear();
    indexed_ = false;
    scans_ = 0;
    // The last argument 0 reads the counter without clearing it. A statement from the cache may
    // come with a count above zero, so later steps compare with this value and not with zero.
    reprepares_ = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

// Fills both lookups so that they agree on equal names. With the columns "ID", "Name", "id", the
// third folds to "id", which already maps to 0, so the exact name "id" is stored with 0 too and
// the first column wins either way.
void Query::buildColumnIndex() const
{
    const int count = stmt_ ? sqlite3_column_count(stmt_) : 0;
    columnIndex_.reserve(count);
    exactIndex_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
        const QString key = foldedName(name);
        const int first = columnIndex_.value(key, i);
        if (first == i)
            columnIndex_.insert(key, i);
        if (!exactIndex_.contains(name))
            exactIndex_.insert(name, first);
    }
    indexed_ = true;
}

void Query::fail() const
{
    throw Error(SQLITE_MISUSE, QStringLiteral("The query is not prepared"), sql_);
}

// Brings the statement back to its start before a bind or a new run, because SQLite refuses to
// bind to a statement that has been stepped and not reset. The bound values survive the reset.
void Query::makeReady()
{
    if (!stmt_)
        fail();
    if (state_ != State::Ready) {
        sqlite3_reset(stmt_); // a failure of the last run was reported by that run
        state_ = State::Ready;
    }
}

int Query::parameterCount() const
{
    return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0;
}

void Query::bind(int position, const QVariant& value)
{
    makeReady();
    if (position < 0 || position >= parameterCount())
        throw Error(SQLITE_RANGE, QStringLiteral("The statement has no parameter at position %1").arg(position),
                    sql_);
    // Positions count from 0 here and from 1 in SQLite, so position 0 is bound as parameter 1.
    detail::bindValue(db_, stmt_, position + 1, value, sql_);
}

void Query::bind(const QString& name, const QVariant& value)
{
    makeReady();
    const int index = detail::namedParameterIndex(stmt_, name);
    // SQLite numbers parameters from 1, which leaves 0 free to mean that there is none of this
    // name.
    if (index == 0)
        throw Error(SQLITE_RANGE, QStringLiteral("The statement has no parameter %1").arg(name), sql_);
    detail::bindValue(db_, stmt_, index, value, sql_);
}

void Query::bindAll(const QVariantList& positional)
{
    makeReady();
    detail::bindStatementValues(db_, stmt_, positional, {}, sql_);
}

void Query::bindAll(const QVariantMap& named)
{
    makeReady();
    detail::bindStatementValues(db_, stmt_, {}, named, sql_);
}

void Query::clearBindings()
{
    makeReady();
    sqlite3_clear_bindings(stmt_);
}

bool Query::next()
{
    if (!stmt_)
        fail();
    // Needed because the statement was reset at its end: another sqlite3_step would silently run
    // it again from the first row.
    if (state_ == State::Done)
        return false;
    detail::ConnectionLock lock(db_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        state_ = State::Row;
        // The engine prepared the statement again after a change of the schema.
        if (sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) != reprepares_)
            indexColumns();
        return true;
    }
    if (rc == SQLITE_DONE) {
        // A run that yields no rows can also have compiled the statement again, so the check is
        // repeated here.
        if (sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) != reprepares_)
            indexColumns();
        sqlite3_reset(stmt_); // ends the read at once
        state_ = State::Done;
        return false;
    }
    // Code and message are copied before the reset, since a later call on the connection may
    // replace them. The query returns to Ready, so calling next() again starts the statement over.
    const Error error(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), sql_);
    sqlite3_reset(stmt_);
    state_ = State::Ready;
    throw error;
}

// Runs from the start even if next() was halfway through the rows, and discards rows the statement
// yields. Both exits reset the statement, so the state stays Ready as makeReady() left it.
qint64 Query::execute()
{
    makeReady();
    detail::ConnectionLock lock(db_);
    const qint64 before = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const Error error(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), sql_);
        sqlite3_reset(stmt_);
        throw error;
    }
    // changes() keeps the count of the last INSERT/UPDATE/DELETE, so it counts
    // only when this statement changed something.
    const qint64 changed = sqlite3_total_changes64(db_) != before ? sqlite3_changes64(db_) : 0;
    sqlite3_reset(stmt_);
    return changed;
}

void Query::reset()
{
    makeReady();
}

int Query::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QStringList Query::columnNames() const
{
    QStringList names;
    const int count = columnCount();
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(stmt_, i)));
    return names;
}

int Query::scanColumns(const QString& name) const
{
    const QChar* n = name.constData();
    const qsizetype length = name.size();
    // Folding beyond ASCII needs the Unicode tables, so such a name is left to the index.
    for (qsizetype j = 0; j < length; ++j)
        if (n[j].unicode() >= 0x80)
            return kUndecided;
    const auto lower = [](char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u; };
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        const char* column = sqlite3_column_name(stmt_, i);
        const char* c = column ? column : "";
        qsizetype j = 0;
        bool ascii = true;
        bool same = true;
        for (; c[j]; ++j) {
            const auto b = static_cast<unsigned char>(c[j]);
            if (b >= 0x80) {
                ascii = false;
                break;
            }
            // A mismatch does not end the loop, because a byte outside ASCII further on would
            // still call for the full folding. The test j >= length also keeps n[j] within the
            // name.
            if (same && (j >= length || lower(b) != lower(n[j].unicode())))
                same = false;
        }
        // A name of other letters may still fold to this one.
        if (ascii ? same && j == length : foldedName(QString::fromUtf8(c)) == foldedName(name))
            return i;
    }
    return -1;
}

int Query::columnIndex(const QString& name) const
{
    // The first names asked for are looked for column by column: a
    // statement asked for a name or two does not index all its columns.
    if (!indexed_ && scans_ < kScans) {
        ++scans_;
        if (const int found = scanColumns(name); found != kUndecided)
            return found;
    }
    if (!indexed_)
        buildColumnIndex();
    // A name written as the statement names it is found without folding.
    const auto exact = exactIndex_.constFind(name);
    if (exact != exactIndex_.cend())
        return exact.value();
    return columnIndex_.value(foldedName(name), -1);
}

// The gate before the cell reads: SQLite leaves the result undefined when a column is read without
// a current row or out of range, so both are turned into errors here.
int Query::requireColumn(int column) const
{
    if (!stmt_)
        fail();
    if (state_ != State::Row)
        throw Error(SQLITE_MISUSE, QStringLiteral("There is no current row"), sql_);
    if (column < 0 || column >= columnCount())
        throw Error(SQLITE_RANGE, QStringLiteral("There is no column at position %1").arg(column), sql_);
    return column;
}

int Query::requireColumn(const QString& name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw Error(SQLITE_RANGE, QStringLiteral("Field '%1' not found").arg(name), sql_);
    return requireColumn(column);
}

namespace {

// Throws in every case, and [[noreturn]] lets the readers below end a switch branch with it
// without returning a value.
[[noreturn]] void notValid(sqlite3_stmt* stmt, int column, const QString& text, const char* what)
{
    throw platform::ConvertError(QStringLiteral("'%1' is not a valid %2 (field %3)")
                                     .arg(text, QLatin1String(what),
                                          QString::fromUtf8(sqlite3_column_name(stmt, column))));
}

QString columnText(sqlite3_stmt* stmt, int column)
{
    // The length is passed along, so text with a zero character inside is read to its end.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

} // namespace

bool Query::isNull(int column) const
{
    return sqlite3_column_type(stmt_, requireColumn(column)) == SQLITE_NULL;
}

QVariant Query::value(int column) const
{
    requireColumn(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(columnText(stmt_, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        // QByteArray copies the bytes, which it must, as SQLite's pointer holds only until the
        // next step, reset or conversion of the cell.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return QVariant();
    }
}

QString Query::asString(int column) const
{
    requireColumn(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        // Numbers are formatted from their own value. Asking sqlite3_column_text for them would
        // convert the cell, after which SQLite no longer defines the type it reports for it.
        return QString::number(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
        return doubleText(sqlite3_column_double(stmt_, column));
    default: // text, and a blob read as UTF-8
        return columnText(stmt_, column);
    }
}

qint64 Query::asInt64(int column) const
{
    requireColumn(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, column);
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt_, column);
        // The limit lies just under 2^63, about 9.223e18, so llround cannot overflow; infinities
        // and NaN are refused too.
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
            notValid(stmt_, column, doubleText(v), "integer value");
        return std::llround(v); // 2.9999999999 is meant as 3
    }
    case SQLITE_TEXT: {
        const QString text = columnText(stmt_, column).trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        // The integer reading comes first because it is exact: 9223372036854775807 would lose its
        // last digits as a double. Text such as "3.7" or "1e3" fails here and is read as a double,
        // giving 4 and 1000.
        const qint64 v = text.toLongLong(&ok);
        if (ok)
            return v;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18)
            return std::llround(d);
        notValid(stmt_, column, text, "integer value");
    }
    default:
        notValid(stmt_, column, QStringLiteral("(BLOB)"), "integer value");
    }
}

int Query::asInt(int column) const
{
    const qint64 v = asInt64(column);
    // 2147483648 throws here instead of wrapping to a negative number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        notValid(stmt_, column, QString::number(v), "32-bit integer value");
    return int(v);
}

double Query::asDouble(int column) const
{
    requireColumn(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // An integer beyond 2^53 may be rounded to the nearest double.
        return sqlite3_column_double(stmt_, column);
    case SQLITE_TEXT: {
        const QString text = columnText(stmt_, column).trimmed();
        if (text.isEmpty())
            return 0.0;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            notValid(stmt_, column, text, "floating point value");
        return v;
    }
    default:
        notValid(stmt_, column, QStringLiteral("(BLOB)"), "floating point value");
    }
}

bool Query::asBool(int column) const
{
    requireColumn(column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, column) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column) != 0.0;
    case SQLITE_TEXT: {
        const QString text = columnText(stmt_, column).trimmed();
        for (const char* yes : {"T", "true", "1"})
            if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                return true;
        // The empty entry makes blank text false. Other text throws, even a number: the text "2"
        // is an error while the integer 2 is true.
        for (const char* no : {"F", "false", "0", ""})
            if (text.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                return false;
        notValid(stmt_, column, text, "boolean value");
    }
    default:
        notValid(stmt_, column, QStringLiteral("(BLOB)"), "boolean value");
    }
}

QDateTime Query::asDateTime(int column) const
{
    requireColumn(column);
    const int type = sqlite3_column_type(stmt_, column);
    if (type == SQLITE_NULL)
        return QDateTime();
    // For a number or a blob the text serves just the error message: the test below refuses
    // whatever is not stored as text, so a numeric day count is not taken for a date.
    const QString text = type == SQLITE_TEXT ? columnText(stmt_, column) : asString(column);
    if (type == SQLITE_TEXT && text.trimmed().isEmpty())
        return QDateTime();
    QDate date;
    QTime time;
    if (type != SQLITE_TEXT || !parseTimestamp(text, date, time))
        notValid(stmt_, column, text, "date");
    // The stored text carries no zone, and this constructor takes it as local time.
    return QDateTime(date, time);
}

QDate Query::asDate(int column) const
{
    // As asDateTime, without building a date-time in the local zone.
    requireColumn(column);
    const int type = sqlite3_column_type(stmt_, column);
    if (type == SQLITE_NULL)
        return QDate();
    const QString text = type == SQLITE_TEXT ? columnText(stmt_, column) : asString(column);
    if (type == SQLITE_TEXT && text.trimmed().isEmpty())
        return QDate();
    QDate date;
    QTime time;
    // The time part must be valid although it is dropped: "2024-03-05 xx" throws here as it does
    // in asDateTime.
    if (type != SQLITE_TEXT || !parseTimestamp(text, date, time))
        notValid(stmt_, column, text, "date");
    return date;
}

// The readers by name find the position and pass it to the overload by position, so conversions
// and errors are the same both ways. In a loop over many rows, a position taken once from
// columnIndex() saves the lookup per row.
bool Query::isNull(const QString& name) const { return isNull(requireColumn(name)); }
QVariant Query::value(const QString& name) const { return value(requireColumn(name)); }

QVariant valueOf(sqlite3_value* value) { return detail::fromSqliteValue(value); }
QString Query::asString(const QString& name) const { return asString(requireColumn(name)); }
int Query::asInt(const QString& name) const { return asInt(requireColumn(name)); }
qint64 Query::asInt64(const QString& name) const { return asInt64(requireColumn(name)); }
double Query::asDouble(const QString& name) const { return asDouble(requireColumn(name)); }
bool Query::asBool(const QString& name) const { return asBool(requireColumn(name)); }
QDate Query::asDate(const QString& name) const { return asDate(requireColumn(name)); }
QDateTime Query::asDateTime(const QString& name) const { return asDateTime(requireColumn(name)); }

} // namespace db
