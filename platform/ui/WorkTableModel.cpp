/*
 * Shows a temp table as a sorted, filtered and editable grid while keeping only its rowids in
 * display order; values are read in blocks when asked for. readOrder() fills that list, by a sort
 * in memory where it can match SQLite's order, else by ORDER BY. One row at a time may sit in an
 * edit buffer, which hides the stored values until post() or cancel(). Blocks, rowid lookup and
 * search texts go by row number, so a change to the rowid list must drop or shift them. Held rows
 * live in the blocks alone, and methods that run SQL refuse them.
 */
#include "WorkTableModel.h"

#include "DbCollation.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "GridRoles.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace ui {

namespace {

// Blocks kept in memory; a view shows a few at a time.
constexpr int kMaxBlocks = 64;

// A stored logical: 0/1, or the texts a fill may have left.
bool truthy(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Only "True" is matched without case: " true ", "T" and "1" count as ticked, while "t", "yes"
    // and "2" do not.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("T")
            || t == QLatin1String("1");
    }
    return v.toLongLong() != 0;
}

// Steps the query to its end in one hold of the connection, not one per row
// as Query::next takes it: a large table's order and blocks are most of what
// showing it reads. row(stmt) is called for each row; false stops the walk,
// and so does stepHeld. The query is reset after; a failed step throws.
template <typename Row>
bool stepHeld(db::Connection& connection, db::Query& query, Row&& row)
{
    sqlite3* const db = connection.handle();
    sqlite3_stmt* const stmt = query.handle();
    sqlite3_mutex* const mutex = sqlite3_db_mutex(db);
    // The connection's mutex is recursive, so the SQLite calls made during the walk can take it
    // again without a deadlock. Where SQLite runs without mutexes the pointer is null, and
    // entering or leaving does nothing.
    sqlite3_mutex_enter(mutex);
    // Runs on each way out, an exception from row() included. Without the reset a walk stopped
    // halfway would keep its read open, and a later DROP of the table would find it locked.
    const auto leave = qScopeGuard([mutex, stmt] {
        sqlite3_reset(stmt);
        sqlite3_mutex_leave(mutex);
    });
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (!row(stmt))
            return false;
    // Code and message are read while the mutex is still held; another thread's call on this
    // connection could otherwise replace them first.
    if (rc != SQLITE_DONE)
        throw db::Error(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), query.sql());
    return true;
}

} // namespace

WorkTableModel::WorkTableModel(db::Connection& connection, const QString& tableName, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection), tableName_(tableName)
{
    readColumns();
    readOrder();
}

WorkTableModel::WorkTableModel(db::Connection& connection, const QString& tableName,
                               const QList<OrderTerm>& order, QObject* parent)
    : WorkTableModel(connection, tableName, order, OrderIndex(), parent)
{
}

// Without a callback there is no index to wait for, so orderIndexed_ starts true and readOrder()
// goes straight to SQL. With one it starts false: the sort in memory is tried first, and the
// callback runs only when a query needs the index.
WorkTableModel::WorkTableModel(db::Connection& connection, const QString& tableName,
                               const QList<OrderTerm>& order, OrderIndex orderIndex, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection), tableName_(tableName),
      orderIndex_(std::move(orderIndex)), orderIndexed_(!orderIndex_)
{
    readColumns();
    orderBy(order); // an unknown column fails here
    order_ = order;
    sortColumn_ = order.isEmpty() ? -1 : fieldIndex(order.first().column);
    sortOrder_ = !order.isEmpty() && order.first().descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    readOrder();
}

WorkTableModel::~WorkTableModel() = default;

// Reads neither columns nor order, as there may be no table yet. ofHeldRows() has to fill the
// fields and the rows before anyone uses the model.
WorkTableModel::WorkTableModel(db::Connection& connection, const QString& tableName, Held, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection), tableName_(tableName), held_(true)
{
}

// Gives null when heldTerms() refuses the order or a row. The collation comes from the caller,
// because there is no table to read it from.
std::unique_ptr<WorkTableModel> WorkTableModel::ofHeldRows(db::Connection& connection, const QString& tableName,
                                                           const QList<HeldColumn>& columns,
                                                           QVector<QVector<QVariant>> rows,
                                                           const QList<OrderTerm>& order, QObject* parent)
{
    std::unique_ptr<WorkTableModel> m(new WorkTableModel(connection, tableName, Held{}, nullptr));
    for (const HeldColumn& c : columns) {
        Field f{display::carriedOver({}, c.name), c.collation};
        f.kind = display::kindOfDeclaredType(c.type);
        m->fields_.append(f);
    }
    QVector<int> terms;
    if (!m->heldTerms(rows, order, terms))
        return nullptr;
    m->holdRows(std::move(rows), order, terms);
    // The parent is set only on a finished model, so a refused one never shows up among its
    // children. With a parent given, the caller must release the pointer before the parent goes,
    // or the model would be deleted twice.
    m->setParent(parent);
    return m;
}

// Turns the order into column numbers and checks that holdRows() can sort by them: ascending
// SLOVAK text terms only, every row as wide as the fields, every ordering value a string or null.
// An empty order passes and leaves the rows in the sequence given. On false, terms may be partly
// filled.
bool WorkTableModel::heldTerms(const QVector<QVector<QVariant>>& rows, const QList<OrderTerm>& order,
                               QVector<int>& terms) const
{
    // The order the table's index gives: SLOVAK_KEY, the text in the SLOVAK
    // collation, the rowid (the rows' own order); a null first.
    terms.clear();
    for (const OrderTerm& t : order) {
        const int c = fieldIndex(t.column);
        if (c < 0 || t.numeric || t.descending || !keyed(c))
            return false;
        terms << c;
    }
    for (const QVector<QVariant>& row : rows) {
        if (row.size() != fields_.size())
            return false;
        for (int c : terms)
            if (!row[c].isNull() && row[c].typeId() != QMetaType::QString)
                return false;
    }
    return true;
}

// Sorts row numbers instead of rows, then moves each row into its block. A row's rowid is its
// place in the input plus 1, as a table filled in that sequence would number it: for the input C,
// A, B sorted by that text, shown becomes 1, 2, 0 and rowids_ becomes 2, 3, 1.
void WorkTableModel::holdRows(QVector<QVector<QVariant>> rows, const QList<OrderTerm>& order,
                              const QVector<int>& terms)
{
    QVector<int> shown(rows.size());
    // Each row's keys once: -1 for a null, which comes first.
    QVector<qint64> keys(rows.size() * terms.size());
    for (int i = 0; i < shown.size(); ++i) {
        shown[i] = i;
        // The keys lie row by row: with 2 terms, the keys of row 3 are at 6 and 7. Computing them
        // here spares the comparison from doing it again for each pair.
        for (int t = 0; t < terms.size(); ++t) {
            const QVariant& v = rows[i][terms[t]];
            keys[i * terms.size() + t] = v.isNull() ? -1 : db::slovakOrderKey(v.toString());
        }
    }
    const int n = int(terms.size());
    // Stable, so rows equal in every term keep their input sequence, which is also the sequence of
    // their rowids.
    std::stable_sort(shown.begin(), shown.end(), [&rows, &terms, &keys, n](int a, int b) {
        for (int t = 0; t < n; ++t) {
            const qint64 kx = keys[a * n + t];
            const qint64 ky = keys[b * n + t];
            if (kx != ky)
                return kx < ky;
            if (kx < 0)
                continue; // both null
            // Equal keys do not mean equal texts, so the full comparison has the last word.
            const int byText = db::compareSlovak(rows[a][terms[t]].toString(), rows[b][terms[t]].toString());
            if (byText != 0)
                return byText < 0;
        }
        return false;
    });
    order_ = order;
    sortColumn_ = terms.isEmpty() ? -1 : terms.first();
    forgetSearch();
    rowids_.clear();
    blocks_.clear();
    lookupBuilt_ = false;
    rowids_.reserve(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        rowids_.append(shown[i] + 1);
        // Each block must be present from the start: for held rows rowValues() has nowhere to read
        // a missing one from and would give null.
        if (i % kBlockRows == 0)
            blocks_.insert(i / kBlockRows, {});
        blocks_[i / kBlockRows].append(std::move(rows[shown[i]]));
    }
}

bool WorkTableModel::setHeldRows(QVector<QVector<QVariant>> rows, const QList<OrderTerm>& order)
{
    // Everything is checked before the reset begins, so false leaves the model and its views as
    // they were. The columns stay those given to ofHeldRows(), and the new rows must match them in
    // width.
    QVector<int> terms;
    if (!held_ || !heldTerms(rows, order, terms))
        return false;
    beginResetModel();
    holdRows(std::move(rows), order, terms);
    endResetModel();
    return true;
}

void WorkTableModel::requireTable() const
{
    if (held_)
        throw db::Error(SQLITE_MISUSE, QStringLiteral("the rows are not in their table yet"), tableName_);
}

QString WorkTableModel::quotedTable() const
{
    // The schema is spelled out because a bare name would fall through to a table of the same name
    // in the main database once the temp one is gone.
    return QStringLiteral("temp.") + db::quoteIdentifier(tableName_);
}

QStringList WorkTableModel::fieldNames() const
{
    QStringList names;
    names.reserve(fields_.size());
    for (const Field& f : fields_)
        names << f.name;
    return names;
}

void WorkTableModel::readColumns()
{
    // Works on locals until the block statement is prepared, so a missing table or a failing
    // statement leaves the former columns and statements in use.
    const QList<db::ColumnInfo> columns = connection_.columns(tableName_, QStringLiteral("temp"));
    if (columns.isEmpty())
        throw db::Error(1, QStringLiteral("no such table: %1").arg(tableName_));
    // Formats, titles and alignment the form set stay with their columns.
    const QHash<QString, display::Column> previous = display::byFoldedName(fields_);
    QList<Field> fields;
    for (const db::ColumnInfo& c : columns) {
        Field f{display::carriedOver(previous, c.name), {}};
        f.kind = display::kindOfDeclaredType(c.type);
        f.collation = declaredCollation(connection_, tableName_, c.name);
        fields.append(f);
    }
    // The rowid is column 0 of both block statements, so field c is their column c + 1;
    // rowValues() counts on that.
    QStringList cols{QStringLiteral("rowid")};
    for (const Field& f : fields)
        cols << db::quoteIdentifier(f.name);
    // The number of marks is fixed, so one prepared statement serves each block; rowValues() fills
    // the marks a short last block leaves over.
    QStringList marks;
    for (int i = 0; i < kBlockRows; ++i)
        marks << QStringLiteral("?");
    auto query = std::make_unique<db::Query>(
        connection_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                         .arg(cols.join(QStringLiteral(", ")), quotedTable(), marks.join(QLatin1Char(','))));
    fields_ = std::move(fields);
    blockQuery_ = std::move(query);
    // The range statement is prepared at its first use from rangeSql_. It and the prefix
    // statements name the old columns, so they go now.
    rangeQuery_.reset();
    rangeSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid BETWEEN ? AND ?")
                    .arg(cols.join(QStringLiteral(", ")), quotedTable());
    prefixQuery_ = {};
}

// Throws on an unknown column, and for that reason callers also use it as a check before they
// change anything.
QString WorkTableModel::orderBy(const QList<OrderTerm>& terms) const
{
    QStringList spelled;
    QList<bool> keyed;
    for (const OrderTerm& t : terms) {
        const int c = fieldIndex(t.column);
        if (c < 0)
            throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(t.column), tableName_);
        spelled << fields_[c].name;
        // A numeric term is ordered by value, so the text key does not apply to it. The this-> is
        // needed because the local list hides the method of the same name.
        keyed << (!t.numeric && this->keyed(c));
    }
    return orderByList(terms, spelled, keyed);
}

QString WorkTableModel::orderQuery() const
{
    // Only the text is returned: the filter's values are dropped here, so its marks stay in the
    // text unbound.
    needOrderIndex();
    QVariantList values;
    return orderSql(values);
}

QString WorkTableModel::orderSql(QVariantList& values) const
{
    QString sql = QStringLiteral("SELECT rowid FROM ") + quotedTable();
    if (!filter_.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter_.toSql(fieldNames(), values);
    return sql + QStringLiteral(" ORDER BY ") + orderBy(order_);
}

// Calls the owner's callback at most once for an order. The flag is set after the call, so a
// callback that throws is tried again at the next need; an empty order needs no index and only
// sets the flag.
void WorkTableModel::needOrderIndex() const
{
    if (orderIndexed_)
        return;
    if (orderIndex_ && !order_.isEmpty())
        orderIndex_(order_);
    orderIndexed_ = true;
}

namespace {

// A term's value in one row, as SQLite orders it: its class (null, number,
// text), an integer, a real or a SLOVAK key, and a text kept in the arena.
// Sixteen bytes: a large table's cells are most of what the sort holds.
struct SortCell {
    // The numbers follow SQLite's order of the classes, null before number before text, so classes
    // can be compared as integers. They fit in the two lowest bits of meta.
    enum Class : quint32 { Null = 0, Number = 1, Text = 3 };
    static constexpr quint32 kReal = 4;
    static constexpr int kSizeShift = 3;
    // The size gets the 29 bits above the class and the real flag, so a text may have at most
    // 536870911 bytes; sortHere() gives up on a longer one.
    static constexpr qint64 kMaxSize = (qint64(1) << (32 - kSizeShift)) - 1;
    union {
        qint64 integer = 0; // an integer, or the key of a SLOVAK term
        double real;
    };
    quint32 offset = 0;
    // A text of 5 bytes has the meta 5 << 3 | 3 = 43; size() gives 43 >> 3 = 5 and cls() gives 43
    // & 3 = 3.
    quint32 meta = Null; // size << kSizeShift | kReal | class

    Class cls() const { return Class(meta & 3); }
    bool isReal() const { return meta & kReal; }
    quint32 size() const { return meta >> kSizeShift; }
};
static_assert(sizeof(SortCell) == 16);

// The arrays of a sort, kept for the next one on this thread: arrays of a
// large list come fresh from the system each time, and touching their
// pages again costs more than sorting. Kept up to a bound.
struct SortScratch {
    static constexpr size_t kKeptBytes = size_t(8) << 20;
    std::vector<qint64> rowids;
    std::vector<SortCell> cells;
    std::string arena;
    std::vector<std::pair<qint64, int>> rows;

    // One instance serves all sorts of a thread, and clear() keeps the arrays' memory. The
    // reference is shared, so a sort has to be done with it before another starts on the same
    // thread.
    static SortScratch& take()
    {
        thread_local SortScratch scratch;
        scratch.rowids.clear();
        scratch.cells.clear();
        scratch.arena.clear();
        scratch.rows.clear();
        return scratch;
    }
    // Called when the sort is done, also when it gave up.
    void keep()
    {
        // Counts capacity, not size, since that is the memory held while nothing is sorted. Above
        // 8 MiB in all, the fresh instance assigned below frees the arrays.
        const size_t bytes = rowids.capacity() * sizeof(qint64) + cells.capacity() * sizeof(SortCell)
            + arena.capacity() + rows.capacity() * sizeof(rows[0]);
        if (bytes > kKeptBytes)
            *this = SortScratch();
    }
};

} // namespace

// Gives the rowids in the order ORDER BY would, reading the table once and using no index. False
// means a case it does not reproduce: no order, an unknown column, another collation, a blob, a
// number in a SLOVAK term, a text in a numeric one, a plain term mixing integers and reals, or a
// text too large for a cell. ids and firstTexts are then untouched, and readOrder() turns to SQL.
// A failing statement throws instead.
bool WorkTableModel::sortHere(QVector<qint64>& ids, SearchColumn& firstTexts) const
{
    if (order_.isEmpty())
        return false;
    enum class Way { Number, Keyed, Plain };
    struct Term {
        Way way;
        int value; // its column in the query
        bool descending;
        bool integers = false;
        bool reals = false;
    };
    QVector<Term> terms;
    QStringList selected{QStringLiteral("rowid")};
    bool texts = false;
    bool allDescending = true;
    for (const OrderTerm& t : order_) {
        const int c = fieldIndex(t.column);
        if (c < 0)
            return false;
        Way way = Way::Plain;
        // The numeric flag is tested before the collation, so a SLOVAK column ordered as a number
        // is compared by value. Columns with any other collation are left to SQLite.
        if (t.numeric)
            way = Way::Number;
        else if (keyed(c))
            way = Way::Keyed;
        else if (!fields_[c].collation.isEmpty())
            return false;
        texts = texts || way != Way::Number;
        allDescending = allDescending && t.descending;
        terms << Term{way, int(selected.size()), t.descending};
        selected << db::quoteIdentifier(fields_[c].name);
    }
    // Asked once for a model: negative means not asked yet, and the answer 0 or 1 is kept. The C++
    // key must equal what the connection's SLOVAK_KEY gives, or the order made here would differ
    // from that of the index. A purely numeric order skips the question.
    if (texts && textsSortHere_ < 0) {
        // Keys of another SLOVAK collation are all 0; UTF-16 text compares
        // in other bytes.
        db::Query key(connection_, QStringLiteral("SELECT SLOVAK_KEY('a') < SLOVAK_KEY('b'), SLOVAK_KEY('b')"));
        db::Query encoding(connection_, QStringLiteral("PRAGMA encoding"));
        textsSortHere_ = key.next() && key.asInt64(0) == 1 && key.asInt64(1) == db::SlovakUtf8Order::key("b", 1)
                && encoding.next() && encoding.asString(0) == QLatin1String("UTF-8")
            ? 1
            : 0;
    }
    if (texts && textsSortHere_ != 1)
        return false;

    QVariantList values;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), quotedTable());
    if (!filter_.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter_.toSql(fieldNames(), values);
    db::Query q(connection_, sql);
    q.bindAll(values);
    const int n = int(terms.size());
    // Sized once: a large table's arrays come fresh from the system, and
    // each doubling would touch their pages again.
    qint64 expected = rowids_.size();
    // Without a filter the count is exact. With one, the former number of rows serves as a guess;
    // a wrong guess costs memory or a reallocation, not correctness.
    if (filter_.isEmpty()) {
        db::Query count(connection_, QStringLiteral("SELECT count(*) FROM ") + quotedTable());
        if (count.next())
            expected = count.asInt64(0);
    }
    SortScratch& scratch = SortScratch::take();
    const auto kept = qScopeGuard([&scratch] { scratch.keep(); });
    std::vector<qint64>& rowids = scratch.rowids;
    std::vector<SortCell>& cells = scratch.cells;
    std::string& arena = scratch.arena;
    rowids.reserve(size_t(expected));
    cells.reserve(size_t(expected) * size_t(n));
    // Cells are laid out row by row: the cell of term t in row r is at r * n + t. A false from the
    // function ends the walk and the whole attempt, so a half-filled scratch is never sorted.
    const bool read = stepHeld(connection_, q, [&](sqlite3_stmt* stmt) {
        // sqlite3_column_value() gives a value that may be read this way only while the
        // connection's mutex is held, which stepHeld() sees to.
        rowids.push_back(sqlite3_value_int64(sqlite3_column_value(stmt, 0)));
        for (Term& t : terms) {
            SortCell cell;
            sqlite3_value* const v = sqlite3_column_value(stmt, t.value);
            const int type = sqlite3_value_type(v);
            switch (type) {
            case SQLITE_NULL:
                // SLOVAK_KEY of a null comes before every text's.
                cell.integer = std::numeric_limits<qint64>::min();
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                // SLOVAK_KEY is mirrored here for texts and nulls only; what it gives for a number
                // is left to SQLite.
                if (t.way == Way::Keyed)
                    return false;
                cell.meta = SortCell::Number;
                if (t.way == Way::Number || type == SQLITE_FLOAT) {
                    // CAST(x AS REAL) of an integer is its double.
                    cell.meta |= SortCell::kReal;
                    cell.real = sqlite3_value_double(v);
                    t.reals = true;
                } else {
                    cell.integer = sqlite3_value_int64(v);
                    t.integers = true;
                }
                break;
            case SQLITE_TEXT: {
                // A text in a numeric term would have to be read as a number by SQLite's own
                // rules, so the sort gives up.
                if (t.way == Way::Number)
                    return false;
                // The text has to be asked for before its size: the call may convert the value,
                // and sqlite3_value_bytes() then counts the bytes of the converted form. The
                // pointer lasts only until the next step, so the bytes are copied into the arena.
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                const int bytes = sqlite3_value_bytes(v);
                if (bytes > SortCell::kMaxSize
                    || arena.size() + size_t(bytes) > size_t(std::numeric_limits<quint32>::max()))
                    return false;
                // The shift binds tighter than the bar, so the size goes above the flag bits and
                // the class below it. The checks just made keep both size and offset within their
                // 32-bit fields.
                cell.meta = SortCell::Text | quint32(bytes) << SortCell::kSizeShift;
                cell.offset = quint32(arena.size());
                if (t.way == Way::Keyed)
                    cell.integer = db::SlovakUtf8Order::key(text, bytes);
                arena.append(text, size_t(bytes));
                break;
            }
            default:
                return false; // a blob
            }
            cells.push_back(cell);
        }
        return true;
    });
    if (!read)
        return false;
    // SQLite compares an integer with a real exactly; a plain term holding
    // both is left to it.
    for (const Term& t : terms)
        if (t.way == Way::Plain && t.integers && t.reals)
            return false;

    db::SlovakUtf8Order slovak;
    const char* const text = arena.data();
    // Compares ascending; before() turns the result round for a descending term. In a keyed term
    // the key decides first, and a null's key, the smallest integer, puts it ahead without a look
    // at the class.
    const auto compareCells = [&](const Term& t, const SortCell& x, const SortCell& y) -> int {
        if (t.way == Way::Keyed && x.integer != y.integer)
            return x.integer < y.integer ? -1 : 1;
        if (x.cls() != y.cls())
            return x.cls() < y.cls() ? -1 : 1;
        switch (x.cls()) {
        case SortCell::Null:
            return 0;
        case SortCell::Number:
            // Looking at x alone is enough: a numeric term stores reals only, and a plain term
            // with both kinds was refused after the read, so y is of the same kind.
            if (x.isReal())
                return x.real < y.real ? -1 : x.real > y.real ? 1 : 0;
            return x.integer < y.integer ? -1 : x.integer > y.integer ? 1 : 0;
        case SortCell::Text: {
            const quint32 xs = x.size();
            const quint32 ys = y.size();
            if (t.way == Way::Keyed)
                return slovak.compare(text + x.offset, xs, text + y.offset, ys);
            // Byte order, as SQLite's default collation has it: the first differing byte decides,
            // and of two texts equal so far the shorter comes first, "ab" before "abc".
            if (const int c = std::memcmp(text + x.offset, text + y.offset, std::min(xs, ys)))
                return c < 0 ? -1 : 1;
            return xs < ys ? -1 : xs > ys ? 1 : 0;
        }
        }
        return 0;
    };
    const auto before = [&](int a, int b) {
        const SortCell* x = &cells[size_t(a) * n];
        const SortCell* y = &cells[size_t(b) * n];
        for (int i = 0; i < n; ++i) {
            const Term& t = terms[i];
            if (const int c = compareCells(t, x[i], y[i]))
                return t.descending ? c > 0 : c < 0;
        }
        // A tie falls to the rowid, so no two rows compare equal and std::sort, which is not
        // stable, still gives one definite order. The rowid descends only when every term does.
        return allDescending ? rowids[size_t(a)] > rowids[size_t(b)] : rowids[size_t(a)] < rowids[size_t(b)];
    };
    // The first term as one integer that never orders against it (a key,
    // a real's bits in order): most pairs are told apart by it alone.
    const Term& first = terms.first();
    // Most comparisons are settled by this one integer, without touching cells or arena. It may be
    // equal for values that differ, and before() then decides; it must never put two values the
    // wrong way round. A plain term always gives 0 and so leaves everything to before().
    const auto lead = [&](const SortCell& c) -> qint64 {
        qint64 v = 0;
        if (first.way == Way::Keyed) {
            v = c.integer;
        } else if (first.way == Way::Number) {
            if (c.cls() == SortCell::Null) {
                v = std::numeric_limits<qint64>::min();
            } else {
                const double d = c.real == 0 ? 0.0 : c.real; // -0.0 equals 0.0
                // The bits of a double from 0 up, read as an integer, grow with its value, so they
                // can be compared directly.
                std::memcpy(&v, &d, sizeof v);
                // Bits of negative doubles grow the wrong way: -2.0 would come out above -1.0.
                // Flipping all bits but the sign turns them round and keeps them below every
                // positive value.
                if (v < 0)
                    v ^= std::numeric_limits<qint64>::max();
                // The smallest integer stands for a null; this keeps a number from sharing it.
                v = std::max(v, std::numeric_limits<qint64>::min() + 1);
            }
        }
        // Inverting the bits reverses the order for every value: 5 and 7 become -6 and -8, so 7
        // comes first. A minus sign would overflow on the smallest integer, which stands for a
        // null.
        return first.descending ? ~v : v;
    };
    std::vector<std::pair<qint64, int>>& rows = scratch.rows;
    rows.resize(rowids.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {lead(cells[i * size_t(n)]), int(i)};
    std::sort(rows.begin(), rows.end(), [&](const std::pair<qint64, int>& a, const std::pair<qint64, int>& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return before(a.second, b.second);
    });
    // Nothing is refused from here on, so the caller's list may now be overwritten.
    ids.clear();
    ids.reserve(qsizetype(rows.size()));
    for (const auto& r : rows)
        ids.append(rowids[size_t(r.second)]);
    // The first term's texts stay for the searches, in the order of the rows
    // (a number would need SQLite's text of it).
    firstTexts = SearchColumn();
    // Here the term holds texts and nulls only, the values whose stored bytes a prefix search can
    // compare as they are.
    if (first.way != Way::Number && !first.integers && !first.reals) {
        firstTexts.column = fieldIndex(order_.first().column);
        // Only ascending keys can be searched by halves, so a descending order keeps its texts but
        // is not marked as keyed.
        firstTexts.keyed = first.way == Way::Keyed && !first.descending;
        // The arena is copied whole, the texts of the other terms included, so the cells' offsets
        // stay right and the scratch keeps its memory.
        firstTexts.arena = arena;
        firstTexts.cells.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // rows is in display order, so cell i belongs to shown row i. A null gets the size
            // kNull, which tells it from an empty text of size 0.
            const SortCell& c = cells[size_t(rows[i].second) * n];
            firstTexts.cells[i] = {c.integer, c.offset, c.cls() == SortCell::Text ? c.size() : SearchColumn::kNull};
        }
    }
    return true;
}

// Fills rowids_ without telling any view, so callers wrap it in a reset, a layout change or row
// signals. The sort in memory is tried only while a callback's index has not been built; once the
// index exists the query walks it. A failure throws before setRowIds(), so the former list stays.
void WorkTableModel::readOrder()
{
    QVector<qint64> sorted;
    SearchColumn firstTexts;
    if (!orderIndexed_ && sortHere(sorted, firstTexts)) {
        setRowIds(std::move(sorted));
        // Set after setRowIds(), which clears it. It lets locatePrefix() search in memory instead
        // of asking for the order's index.
        searchHere_ = true;
        if (firstTexts.column >= 0)
            searchColumns_.push_back(std::move(firstTexts));
        return;
    }
    needOrderIndex();
    QVariantList values;
    const QString sql = orderSql(values);
    db::Query q(connection_, sql);
    q.bindAll(values);
    QVector<qint64> ids;
    ids.reserve(rowids_.size());
    stepHeld(connection_, q, [&ids](sqlite3_stmt* stmt) {
        ids.append(sqlite3_column_int64(stmt, 0));
        return true;
    });
    setRowIds(std::move(ids));
}

// Replaces the row list together with all that is derived from it: search texts, prefix
// statements, rowid lookup and blocks. A part left behind would answer for rows now standing
// elsewhere.
void WorkTableModel::setRowIds(QVector<qint64> ids)
{
    rowids_ = std::move(ids);
    forgetSearch();
    prefixQuery_ = {};
    lookupBuilt_ = false;
    rowOfDense_.clear();
    rowOfSparse_.clear();
    blocks_.clear();
    blocksRead_ = 0;
}

void WorkTableModel::select()
{
    // Reads columns and rows anew. With the same columns the views see the rows removed and
    // inserted; with other columns they see a reset.
    requireTable();
    // The rows are read afresh: a pending edit is dropped.
    cancel();
    const QStringList before = fieldNames();
    // A dropped table throws here, while the old rows are still in place.
    readColumns();
    if (fieldNames() != before) {
        beginResetModel();
        try {
            readOrder();
        } catch (...) {
            // The old rowids do not fit the new columns, so after a failed read the model is left
            // empty, and the reset is ended all the same so that views are not stuck in it.
            rowids_.clear();
            forgetSearch();
            lookupBuilt_ = false;
            blocks_.clear();
            endResetModel();
            throw;
        }
        endResetModel();
        return;
    }
    // The same columns: only the rows are replaced, so that a view keeps its
    // column widths and hidden columns (a reset would lay them out afresh).
    if (!rowids_.isEmpty()) {
        // The removal is announced and finished before anything is read. If readOrder() then
        // throws, views and model agree on an empty table.
        beginRemoveRows({}, 0, int(rowids_.size()) - 1);
        rowids_.clear();
        lookupBuilt_ = false;
        blocks_.clear();
        endRemoveRows();
    }
    readOrder();
    if (!rowids_.isEmpty()) {
        QVector<qint64> rows;
        // readOrder() has filled rowids_ already, but Qt expects the old row count while
        // beginInsertRows() runs. The list is set aside, so rowCount() is 0 at that moment, and
        // put back before endInsertRows().
        std::swap(rows, rowids_);
        beginInsertRows({}, 0, int(rows.size()) - 1);
        rowids_ = std::move(rows);
        // A view may have asked for a row during the signal and so built the lookup from the empty
        // list; it has to be built again.
        lookupBuilt_ = false;
        endInsertRows();
    }
}

void WorkTableModel::refreshRows()
{
    refreshColumn(-1);
}

void WorkTableModel::refreshColumn(int column)
{
    // Held rows exist only in the blocks, so clearing these would lose them. For a table the
    // blocks are merely a cache and are read again on demand.
    if (!held_) {
        blocks_.clear();
        blocksRead_ = 0;
        forgetTexts(column);
    }
    // All columns are announced although one may have changed, because a tick decides the
    // background of its whole row.
    if (!rowids_.isEmpty() && !fields_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rowids_.size()) - 1, int(fields_.size()) - 1));
}

// Drops the search texts a change of the column has made stale; -1 stands for all columns. A
// column that takes part in the order drops everything, since the held texts lie in row order and
// the search by halves relies on ascending keys.
void WorkTableModel::forgetTexts(int column) const
{
    bool ordered = column < 0;
    for (const OrderTerm& t : order_)
        ordered = ordered || fieldIndex(t.column) == column;
    if (ordered) {
        forgetSearch(); // the order itself may be out of date
        return;
    }
    searchColumns_.erase(std::remove_if(searchColumns_.begin(), searchColumns_.end(),
                                        [column](const SearchColumn& s) { return s.column == column; }),
                         searchColumns_.end());
}

void WorkTableModel::setDisplayFormats(const QHash<QString, QString>& formats)
{
    for (auto it = formats.constBegin(); it != formats.constEnd(); ++it)
        setDisplayFormat(it.key(), it.value());
}

void WorkTableModel::setDisplayFormat(const QString& field, const QString& format)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return;
    fields_[c].format = format;
    if (!rowids_.isEmpty())
        emit dataChanged(index(0, c), index(int(rowids_.size()) - 1, c), {Qt::DisplayRole});
}

void WorkTableModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    setHeaderData(column, Qt::Horizontal, alignment ? QVariant(int(alignment)) : QVariant(),
                  Qt::TextAlignmentRole);
}

void WorkTableModel::setFilter(const db::Condition& condition)
{
    requireTable();
    // An unknown column is refused before the model is touched.
    QVariantList unused;
    condition.toSql(fieldNames(), unused);

    // The old filter is put back and read again when the new one fails, so the caller gets the
    // exception and a model still showing the former rows. post() and setAllChecked() rely on
    // filter_ matching what is shown.
    const db::Condition old = filter_;
    filter_ = condition;
    try {
        select();
    } catch (...) {
        filter_ = old;
        select();
        throw;
    }
}

void WorkTableModel::reorder(const QList<OrderTerm>& terms)
{
    requireTable();
    orderBy(terms); // an unknown column is refused before anything changes
    // A row being inserted has no rowid yet, so it could not be found again in the new order.
    cancel();
    relayout(terms);
}

// Reads the rows in a new order and moves the views' persistent indexes along by rowid: if the
// current row 2 has rowid 17 and rowid 17 lands at row 5, the current index becomes row 5. Also
// used by post() with an unchanged order to let a changed row find its place.
void WorkTableModel::relayout(const QList<OrderTerm>& terms)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<qint64> beforeIds;
    beforeIds.reserve(before.size());
    for (const QModelIndex& i : before)
        beforeIds.append(rowIdAt(i.row()));
    // Copied first, because post() passes order_ itself as terms.
    const QList<OrderTerm> old = order_;
    const bool oldIndexed = orderIndexed_;
    order_ = terms;
    // A different order needs an index of its own, so the callback becomes due again; the same
    // order keeps the one it has.
    if (terms != old)
        orderIndexed_ = !orderIndex_;
    try {
        readOrder();
    } catch (...) {
        order_ = old;
        orderIndexed_ = oldIndexed;
        // Falls back to the former order and ends the layout change, since views wait for
        // layoutChanged once it was announced.
        readOrder();
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        throw;
    }
    const int first = terms.isEmpty() ? -1 : fieldIndex(terms.first().column);
    sortColumn_ = first;
    sortOrder_ = !terms.isEmpty() && terms.first().descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        // A row no longer there gives an invalid index, which takes it out of selections instead
        // of pointing them at a stranger.
        const int row = rowOfRowId(beforeIds[i]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void WorkTableModel::setOrder(const QList<OrderTerm>& terms)
{
    // The same order does nothing here: no read, and a pending edit stays. sort() goes to
    // reorder() directly and reads the rows again even for an unchanged order.
    if (terms == order_)
        return;
    reorder(terms);
}

void WorkTableModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes -1 to take the sorting away. The direction is stored after reorder(), which sets
    // it to ascending for an empty order.
    if (column < 0 || column >= fields_.size()) {
        reorder({});
        sortOrder_ = order;
        return;
    }
    reorder({OrderTerm{fields_[column].name, false, order == Qt::DescendingOrder}});
}

QString WorkTableModel::fieldName(int column) const
{
    return column >= 0 && column < fields_.size() ? fields_[column].name : QString();
}

int WorkTableModel::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 WorkTableModel::rowIdAt(int row) const
{
    // Gives -1 both for a row number out of range and for the row being inserted, which is not in
    // the table yet.
    return row >= 0 && row < rowids_.size() && rowids_[row] != kInsertRowId ? rowids_[row] : -1;
}

void WorkTableModel::buildRowLookup() const
{
    rowOfDense_.clear();
    rowOfSparse_.clear();
    const int n = int(rowids_.size());
    qint64 lo = 0;
    qint64 hi = -1;
    if (n > 0) {
        const auto [mn, mx] = std::minmax_element(rowids_.cbegin(), rowids_.cend());
        lo = *mn;
        hi = *mx;
    }
    // Rowids close together go into a plain array indexed by rowid, others into a hash. With 1000
    // rows the array is used while the highest rowid is below 5024, which wastes a few thousand
    // entries at most; a rowid of a million among them calls for the hash, and so does a negative
    // one.
    if (lo >= 0 && hi < 4 * qint64(n) + 1024) {
        rowOfDense_.fill(-1, int(hi + 1));
        for (int r = 0; r < n; ++r)
            rowOfDense_[int(rowids_[r])] = r;
    } else {
        rowOfSparse_.reserve(n);
        for (int r = 0; r < n; ++r)
            rowOfSparse_.insert(rowids_[r], r);
    }
    lookupBuilt_ = true;
}

int WorkTableModel::rowOfRowId(qint64 rowid) const
{
    // Built at the first question after a change, so a run of changes pays for it once. A filled
    // hash means the hash was chosen; otherwise the array answers, and a rowid outside it is not
    // shown.
    if (!lookupBuilt_)
        buildRowLookup();
    if (!rowOfSparse_.isEmpty())
        return rowOfSparse_.value(rowid, -1);
    return rowid >= 0 && rowid < rowOfDense_.size() ? rowOfDense_[int(rowid)] : -1;
}

bool WorkTableModel::prefixBounded(int c) const
{
    // Every text that begins with the prefix in some case sorts at or after
    // the lower-cased prefix in these collations (lower case first, a longer
    // text after its beginning, "ch" after "h"), so the walk of the index may
    // start there; the LIKE test still decides, and the walk goes on until it
    // matches, so the row found is the first match in order whatever the bound.
    return !order_.isEmpty() && fieldIndex(order_.first().column) == c && !order_.first().numeric
           && !order_.first().descending
           && (fields_[c].collation == QLatin1String("SLOVAK") || fields_[c].collation == QLatin1String("NOCASE_SK"));
}

bool WorkTableModel::keyed(int c) const
{
    // Needs a valid column number. NOCASE_SK columns can be bounded by prefixBounded() but have no
    // key, so their bound is a text.
    return fields_[c].collation == QLatin1String("SLOVAK");
}

QVariant WorkTableModel::prefixBound(int c, const QString& prefix) const
{
    // The key of a SLOVAK column (case does not change a key), else the
    // lower-cased prefix.
    return keyed(c) ? QVariant(db::slovakOrderKey(prefix)) : QVariant(prefix.toLower());
}

QString WorkTableModel::prefixSql(int c, const QString& prefix, bool like, const QString& selected,
                                  QVariantList& values) const
{
    // The marks come in a fixed sequence: the filter's values, then the LIKE pattern if asked for,
    // then the bound if there is one. locatePrefix() binds by these positions, so a term added
    // here has to be counted there.
    db::Condition condition = filter_;
    if (like)
        condition.startsWith(fields_[c].name, prefix, true);
    const bool bounded = prefixBounded(c);
    if (bounded && !keyed(c))
        condition.add(fields_[c].name, db::Condition::Op::GreaterOrEqual, prefixBound(c, prefix));
    QStringList where;
    if (!condition.isEmpty())
        where << condition.toSql(fieldNames(), values);
    if (bounded && keyed(c)) {
        // The order's index starts with the key, which never goes against the
        // collation: the walk starts at the key of the bound.
        where << QStringLiteral("SLOVAK_KEY(%1) >= ?").arg(db::quoteIdentifier(fields_[c].name));
        values << prefixBound(c, prefix);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selected, quotedTable());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY ") + orderBy(order_) + QStringLiteral(" LIMIT 1");
}

QString WorkTableModel::locatePrefixQuery(const QString& field, const QString& prefix, QVariantList& values) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(field), tableName_);
    needOrderIndex();
    return prefixSql(c, prefix, true, QStringLiteral("rowid"), values);
}

int WorkTableModel::locatePrefix(const QString& field, const QString& prefix) const
{
    // Finds the first shown row whose field begins with the prefix, in up to three ways: in the
    // texts kept in memory, else by testing the first row at or after the bound, else by a LIKE
    // query. Empty prefix, no rows or no match all give -1.
    requireTable();
    if (prefix.isEmpty() || rowids_.isEmpty())
        return -1;
    const int c = fieldIndex(field);
    if (c < 0)
        throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(field), tableName_);
    if (searchHere_)
        if (const SearchColumn* held = searchColumn(c))
            return locateHere(*held, prefix);
    needOrderIndex();
    // A keystroke binds its values to the statements made at the first one.
    if (prefixQuery_.column != c) {
        PrefixQuery made;
        made.column = c;
        made.bounded = prefixBounded(c);
        QVariantList values;
        made.sql = prefixSql(c, prefix, true, QStringLiteral("rowid"), values);
        // Cuts the pattern and the bound off the end and keeps the filter's values, which stay the
        // same from key to key. With 2 filter values and a bound there are 4 values, and 4 - 2 = 2
        // remain.
        values.resize(values.size() - (made.bounded ? 2 : 1));
        made.filterValues = values;
        made.query = std::make_unique<db::Query>(connection_, made.sql);
        if (made.bounded) {
            QVariantList unused;
            made.first = std::make_unique<db::Query>(
                connection_, prefixSql(c, prefix, false, QStringLiteral("rowid, ") + db::quoteIdentifier(fields_[c].name),
                                       unused));
        }
        // Stored only when every statement has been prepared, so an exception above does not leave
        // a half-made set that looks ready for this column.
        prefixQuery_ = std::move(made);
    }
    const QVariantList& filterValues = prefixQuery_.filterValues;
    const int n = int(filterValues.size());
    const QVariant bound = prefixQuery_.bounded ? prefixBound(c, prefix) : QVariant();
    if (prefixQuery_.first) {
        // The first row from the bound on is nearly always the one: its text
        // is matched here as like() matches it, and only when it does not
        // match does the walk go on in SQL.
        db::Query& first = *prefixQuery_.first;
        for (int i = 0; i < n; ++i)
            first.bind(i, filterValues[i]);
        first.bind(n, bound);
        qint64 rowid = -1;
        // Only a real text is matched here. A null or a number leaves rowid at -1, and the LIKE
        // query below decides.
        if (first.next() && sqlite3_column_type(first.handle(), 1) == SQLITE_TEXT
            && db::startsWithNoCase(first.asString(1), prefix))
            rowid = first.asInt64(0);
        // Ends the read before returning; a statement kept for the next keystroke would otherwise
        // hold the table open meanwhile.
        first.reset();
        if (rowid >= 0)
            return rowOfRowId(rowid);
    }
    db::Query& q = *prefixQuery_.query;
    for (int i = 0; i < n; ++i)
        q.bind(i, filterValues[i]);
    q.bind(n, db::Condition::likePattern(prefix));
    if (prefixQuery_.bounded)
        q.bind(n + 1, bound);
    const qint64 rowid = q.next() ? q.asInt64(0) : -1;
    q.reset();
    // A row written to the table since the rows were last read matches in SQL but is not shown,
    // and rowOfRowId() gives -1 for it.
    return rowid < 0 ? -1 : rowOfRowId(rowid);
}

void WorkTableModel::forgetSearch() const
{
    // With the flag off, locatePrefix() uses SQL until the rows are next sorted in memory.
    searchHere_ = false;
    searchColumns_.clear();
}

const WorkTableModel::SearchColumn* WorkTableModel::searchColumn(int c) const
{
    // The pointer returned leads into searchColumns_ and lasts only until that list changes. Null
    // means the search has to go through SQL.
    for (const SearchColumn& s : searchColumns_)
        if (s.column == c)
            return &s;
    // The walk from a bound needs the keys the sort kept; without them, SQL.
    if (prefixBounded(c))
        return nullptr;
    // Read once: every row of the table, the rows not shown left out by
    // their rowid; the text of a value as LIKE takes it.
    SearchColumn s;
    s.column = c;
    // One cell for each shown row, in display order. Cells not filled below, for a null or a row
    // the read does not meet, keep their default and match nothing.
    s.cells.resize(size_t(rowids_.size()));
    db::Query q(connection_, QStringLiteral("SELECT rowid, %1 FROM %2").arg(db::quoteIdentifier(fields_[c].name), quotedTable()));
    const bool read = stepHeld(connection_, q, [&](sqlite3_stmt* stmt) {
        const int row = rowOfRowId(sqlite3_value_int64(sqlite3_column_value(stmt, 0)));
        sqlite3_value* const v = sqlite3_column_value(stmt, 1);
        if (row < 0 || sqlite3_value_type(v) == SQLITE_NULL)
            return true;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int bytes = sqlite3_value_bytes(v);
        // Offsets have 32 bits and kNull is reserved as a mark, so a column with more text than
        // that is searched in SQL instead.
        if (!text || s.arena.size() + size_t(bytes) >= size_t(SearchColumn::kNull))
            return false;
        s.cells[size_t(row)].offset = quint32(s.arena.size());
        s.cells[size_t(row)].size = quint32(bytes);
        s.arena.append(text, size_t(bytes));
        return true;
    });
    if (!read)
        return nullptr;
    searchColumns_.push_back(std::move(s));
    return &searchColumns_.back();
}

namespace {

// The code point a well-formed UTF-8 sequence of at most left bytes begins
// with, and its length; 0 for anything a decoder may read in its own way
// (an ill-formed sequence, a noncharacter, a byte order mark).
int codePoint(const unsigned char* s, quint32 left, char32_t& c)
{
    const unsigned char b = s[0];
    int n = 0;
    char32_t least = 0;
    // 0xc2 is the lowest start of a two-byte sequence, as 0xc0 and 0xc1 could only begin overlong
    // forms. Continuation bytes and anything above 0xf4 fall through to 0; plain ASCII is dealt
    // with by the caller.
    if (b >= 0xc2 && b <= 0xdf) {
        n = 2;
        c = b & 0x1f;
        least = 0x80;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        c = b & 0x0f;
        least = 0x800;
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (left < quint32(n))
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((s[k] & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: c4 8d gives 0x04, then 0x04 << 6 | 0x0d = 0x10d,
        // the letter "č".
        c = (c << 6) | (s[k] & 0x3f);
    }
    // The least value refuses overlong forms: e0 80 80 would decode to 0, below 0x800. The mask
    // test catches the last two code points of every plane.
    if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || (c & 0xfffe) == 0xfffe
        || (c >= 0xfdd0 && c <= 0xfdef) || c == 0xfeff)
        return 0;
    return n;
}

// What LIKE with the prefix's pattern gives for a UTF-8 text (the prefix
// folded, as code points): well-formed text compared here, anything else
// as the connection's LIKE reads it.
bool beginsWith(const char* text, quint32 bytes, const std::vector<char32_t>& folded, const QString& prefix)
{
    // Walks text and prefix code point by code point, because folding can change the number of
    // bytes. A text that ends before the prefix does not match; an empty prefix would match every
    // text, but locatePrefix() turns it away.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    quint32 i = 0;
    for (const char32_t f : folded) {
        if (i >= bytes)
            return false;
        char32_t c = s[i];
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            ++i;
        } else {
            const int n = codePoint(s + i, bytes - i, c);
            // The whole text is handed over, not just the rest, so what matched so far does not
            // matter.
            if (n == 0)
                return db::startsWithNoCase(QString::fromUtf8(text, bytes), prefix);
            c = QChar::toCaseFolded(c);
            i += quint32(n);
        }
        if (c != f)
            return false;
    }
    return true;
}

} // namespace

int WorkTableModel::locateHere(const SearchColumn& held, const QString& prefix) const
{
    // Refused as the statement's binding refuses it.
    if (!QStringView(prefix).isValidUtf16())
        throw db::Error(SQLITE_MISMATCH, QStringLiteral("A text holds an unpaired UTF-16 surrogate"), tableName_);
    std::vector<char32_t> folded;
    for (const char32_t c : prefix.toUcs4())
        folded.push_back(QChar::toCaseFolded(c));
    auto at = held.cells.cbegin();
    // Without ascending keys the scan starts at the first row instead.
    if (held.keyed) {
        // Where the walk of the index starts: at the prefix's key.
        const qint64 bound = db::slovakOrderKey(prefix);
        // Halving needs the keys in ascending order; nulls carry the smallest key and lie in
        // front. For keys 5, 9, 9, 12 and the bound 9 the scan starts at index 1.
        at = std::partition_point(held.cells.cbegin(), held.cells.cend(),
                                  [bound](const SearchColumn::Cell& cell) { return cell.key < bound; });
    }
    const char* const arena = held.arena.data();
    // Cells are in display order, so the distance from the beginning is the row number. The scan
    // runs to the end if nothing matches, since the bound says only where matches may begin.
    for (; at != held.cells.cend(); ++at)
        if (at->size != SearchColumn::kNull && beginsWith(arena + at->offset, at->size, folded, prefix))
            return int(at - held.cells.cbegin());
    return -1;
}

int WorkTableModel::locateValue(const QString& field, const QVariant& value) const
{
    // Gives the lowest shown row whose field equals the value. Null equals nothing here, as in
    // SQL, and gives -1.
    const int c = fieldIndex(field);
    if (c < 0)
        throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(field), tableName_);
    if (rowids_.isEmpty() || !value.isValid() || value.isNull())
        return -1;
    if (held_) {
        // Numbers equal by value, texts by their characters, as the table's
        // typed columns compare them.
        const auto numeric = [](const QVariant& v) {
            const int t = v.typeId();
            return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt
                || t == QMetaType::ULongLong || t == QMetaType::Double;
        };
        // Goes through value() in display order, so the first hit is already the lowest row.
        for (int row = 0; row < rowids_.size(); ++row) {
            const QVariant v = this->value(row, c);
            if (v.isNull())
                continue;
            if (numeric(v) && numeric(value)) {
                // Two integers are compared as integers, because doubles cannot tell neighbours
                // apart beyond 2 to the 53rd.
                const bool whole = v.typeId() != QMetaType::Double && value.typeId() != QMetaType::Double;
                if (whole ? v.toLongLong() == value.toLongLong() : v.toDouble() == value.toDouble())
                    return row;
            } else if (v.typeId() == QMetaType::QString && value.typeId() == QMetaType::QString) {
                if (v.toString() == value.toString())
                    return row;
            } else {
                // What equals what across types depends on the table's column, so a pair such as a
                // number and a text is refused rather than guessed.
                throw db::Error(SQLITE_MISUSE, QStringLiteral("the rows are not in their table yet"), tableName_);
            }
        }
        return -1;
    }
    db::Condition condition = filter_;
    condition.add(fields_[c].name, db::Condition::Op::Equal, value);
    QVariantList values;
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                            .arg(quotedTable(), condition.toSql(fieldNames(), values));
    db::Query q(connection_, sql);
    q.bindAll(values);
    int best = -1;
    // The query has no ORDER BY and so needs no index; its rows come in any sequence, and the
    // lowest row number among them is kept. A match that is not shown gives -1 and is passed over.
    while (q.next()) {
        const int row = rowOfRowId(q.asInt64(0));
        if (row >= 0 && (best < 0 || row < best))
            best = row;
    }
    return best;
}

int WorkTableModel::locateFirst(const db::Condition& condition) const
{
    requireTable();
    if (rowids_.isEmpty())
        return -1;
    // The condition's terms are added to the filter's, so only rows that pass both are found. An
    // In term carries a list of ids instead of one value and is copied by its own call.
    db::Condition where = filter_;
    for (const db::Condition::Term& t : condition.terms()) {
        if (t.op == db::Condition::Op::In)
            where.in(t.column, t.ids);
        else
            where.add(t.column, t.op, t.value);
    }
    QVariantList values;
    QString sql = QStringLiteral("SELECT rowid FROM ") + quotedTable();
    const QString terms = where.toSql(fieldNames(), values);
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms;
    sql += QStringLiteral(" ORDER BY ") + orderBy(order_) + QStringLiteral(" LIMIT 1");
    // Called before the statement is prepared, so that SQLite can already plan with the index.
    needOrderIndex();
    db::Query q(connection_, sql);
    q.bindAll(values);
    return q.next() ? rowOfRowId(q.asInt64(0)) : -1;
}

// ---- the tick column ----------------------------------------------------------------

void WorkTableModel::setCheckColumn(const QString& field, const QColor& rowColour)
{
    // An empty name is let through and switches the tick column off; an unknown one is refused
    // before anything changes.
    if (!field.isEmpty() && fieldIndex(field) < 0)
        throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(field), tableName_);
    checkField_ = field;
    checkedRowColour_ = rowColour;
    if (!rowids_.isEmpty() && !fields_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rowids_.size()) - 1, int(fields_.size()) - 1));
}

bool WorkTableModel::isChecked(int row) const
{
    const int c = checkColumn();
    return c >= 0 && truthy(value(row, c));
}

void WorkTableModel::setAllChecked(bool checked)
{
    requireTable();
    const int c = checkColumn();
    if (c < 0)
        return;
    // The tick's value comes first because the mark in SET stands before those of the filter,
    // whose toSql() appends its own. Only rows that pass the filter are changed.
    QVariantList values{checked ? 1 : 0};
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(quotedTable(), db::quoteIdentifier(fields_[c].name));
    if (!filter_.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter_.toSql(fieldNames(), values);
    connection_.execute(db::Statement{sql, values, {}});
    refreshColumn(c);
}

void WorkTableModel::setTickColumns(const QStringList& fields)
{
    // All names are checked before any is taken over, so a refused list leaves the former one in
    // force.
    for (const QString& field : fields)
        if (fieldIndex(field) < 0)
            throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(field), tableName_);
    tickFields_ = fields;
    if (!rowids_.isEmpty() && !fields_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rowids_.size()) - 1, int(fields_.size()) - 1));
}

bool WorkTableModel::isTickColumn(int column, int check) const
{
    if (column < 0 || column >= fields_.size())
        return false;
    return column == check
        || (!tickFields_.isEmpty() && tickFields_.contains(fields_[column].name, Qt::CaseInsensitive));
}

Qt::ItemFlags WorkTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isTickColumn(index.column(), checkColumn()))
        f |= Qt::ItemIsUserCheckable;
    if (index.isValid() && editingEnabled_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool WorkTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Two kinds of change arrive here: a typed value goes into the edit buffer and waits for
    // post(), while a tick is written to the table at once.
    if (held_)
        return false;
    if (editingEnabled_ && role == Qt::EditRole && index.isValid() && index.row() < rowids_.size()
        && index.column() < fields_.size()) {
        // edit() may first post another row, which can move the rows. From here on only the column
        // of index is used; the row is the one edit() has put into the buffer.
        if (!edit(index.row()))
            return false;
        return setBufferValue(fields_[index.column()].name, value);
    }
    const int c = index.column();
    const int check = checkColumn();
    if (role != Qt::CheckStateRole || !index.isValid() || !isTickColumn(c, check) || index.row() >= rowids_.size())
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    const int row = index.row();
    const qint64 rowid = rowids_[row];
    connection_.execute(db::Statement{QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                          .arg(quotedTable(), db::quoteIdentifier(fields_[c].name)),
                                      {checked ? 1 : 0, rowid},
                                      {}});
    forgetTexts(c);
    // The block read keeps its other values; only the tick changed.
    const auto it = blocks_.find(row / kBlockRows);
    if (it != blocks_.end()) {
        // The difference is the row's place within its block: with blocks of 100, row 250 is entry
        // 50 of block 2. The size test covers an entry left empty because its row was gone when
        // the block was read.
        QVector<QVariant>& values = (*it)[row - (row / kBlockRows) * kBlockRows];
        if (c < values.size())
            values[c] = checked ? 1 : 0;
    }
    // The whole row is announced, since its background may depend on the tick.
    emit dataChanged(this->index(row, 0), this->index(row, int(fields_.size()) - 1));
    if (c == check)
        emit checkChanged(row, checked);
    return true;
}

const QVector<QVariant>* WorkTableModel::rowValues(int row) const
{
    // Gives the stored values of a shown row, reading its block if need be, or null when there is
    // no such row. The pointer leads into the cache and lasts only until blocks_ changes, so
    // callers copy what they keep.
    if (row < 0 || row >= rowids_.size() || (!blockQuery_ && !held_))
        return nullptr;
    const int block = row / kBlockRows;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        if (held_)
            return nullptr;
        // The whole cache is dropped when full rather than one block picked out; the few blocks in
        // view are soon read again.
        if (blocks_.size() >= kMaxBlocks)
            blocks_.clear();
        const int first = block * kBlockRows;
        const int count = std::min(kBlockRows, int(rowids_.size()) - first);
        qint64 low = std::numeric_limits<qint64>::max();
        qint64 high = std::numeric_limits<qint64>::min();
        for (int i = 0; i < count; ++i) {
            low = std::min(low, rowids_[first + i]);
            high = std::max(high, rowids_[first + i]);
        }
        // The rowids are distinct: a block holding every rowid of its range
        // (a table filled once, shown in about the order of its fill) is
        // read by the range, with no list of rowids to look up one by one.
        const bool range = count > 0 && high - low == count - 1;
        db::Query* query = blockQuery_.get();
        QHash<qint64, int> position;
        QVector<int> offset;
        if (range) {
            if (!rangeQuery_)
                rangeQuery_ = std::make_unique<db::Query>(connection_, rangeSql_);
            query = rangeQuery_.get();
            query->bind(0, low);
            query->bind(1, high);
            // Maps a rowid to its place in the block: for the rowids 12, 10, 11 low is 10 and high
            // 12, so the range holds, and offset becomes 1, 2, 0.
            offset.resize(count);
            for (int i = 0; i < count; ++i)
                offset[int(rowids_[first + i] - low)] = i;
        } else {
            position.reserve(count);
            // Every mark is bound anew, because SQLite keeps bindings over a reset and a short
            // block would otherwise fetch rows of the one before. A row with rowid -1 would be
            // ignored, as position does not know it.
            for (int i = 0; i < kBlockRows; ++i) {
                const qint64 id = i < count ? rowids_[first + i] : -1;
                query->bind(i, id);
                if (i < count)
                    position.insert(id, i);
            }
        }
        QVector<QVector<QVariant>> rows(count);
        const int n = int(fields_.size());
        stepHeld(connection_, *query, [&](sqlite3_stmt* stmt) {
            const qint64 id = sqlite3_column_int64(stmt, 0);
            // SQLite returns the rows in a sequence of its own; this puts each at its display
            // place. An entry no row arrives for stays empty, which marks it as deleted.
            const int at = range ? (id >= low && id <= high ? offset[int(id - low)] : -1) : position.value(id, -1);
            if (at < 0)
                return true;
            QVector<QVariant> values;
            values.reserve(n);
            for (int c = 0; c < n; ++c)
                values.append(db::valueOf(sqlite3_column_value(stmt, c + 1)));
            rows[at] = std::move(values);
            return true;
        });
        ++blocksRead_;
        // Reached only after a complete read: if a step throws, no half-filled block gets into the
        // cache.
        it = blocks_.insert(block, std::move(rows));
    }
    const QVector<QVariant>& r = (*it)[row - block * kBlockRows];
    return r.isEmpty() ? nullptr : &r; // a row deleted since the last select
}

QVariant WorkTableModel::value(int row, int column) const
{
    // The buffer goes before the table, so painting and isChecked() see the pending values of the
    // row in edit. rowValues() does not look at the buffer and always gives what is stored.
    if (isEditing() && row == editRow_)
        return column >= 0 && column < buffer_.size() ? buffer_[column] : QVariant();
    const QVector<QVariant>* r = rowValues(row);
    if (!r || column < 0 || column >= r->size())
        return {};
    return (*r)[column];
}

QVariant WorkTableModel::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

int WorkTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rowids_.size());
}

int WorkTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant WorkTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= fields_.size())
        return {};
    const Field& f = fields_[index.column()];
    // Looked up once here and handed to isTickColumn(), which is asked for each cell and role.
    const int check = checkField_.isEmpty() ? -1 : checkColumn();
    const bool tick = isTickColumn(index.column(), check);
    if (check >= 0 || tick) {
        try {
            if (check >= 0 && role == Qt::BackgroundRole)
                return isChecked(index.row()) ? QVariant(checkedRowColour_) : QVariant();
            if (tick) {
                if (role == Qt::CheckStateRole)
                    return truthy(value(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
                // No text for a tick column, or its 0 or 1 would stand beside the box.
                if (role == Qt::DisplayRole)
                    return {};
            }
        } catch (const std::exception&) {
            return {};
        }
    }
    // A view asks from its paint events: a failure to read (the table was
    // dropped under the model) shows an empty cell instead of leaving Qt.
    try {
        // A value is fetched only for the two roles that show it, so questions about alignment and
        // the like do not read a block.
        return f.cell(role == Qt::DisplayRole || role == Qt::EditRole ? value(index.row(), index.column()) : QVariant(),
                      role);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= fields_.size())
        return {};
    return fields_[section].header(role);
}

bool WorkTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size()
        || !fields_[section].setHeader(value, role))
        return false;
    if (role == Qt::TextAlignmentRole && !rowids_.isEmpty())
        emit dataChanged(index(0, section), index(int(rowids_.size()) - 1, section), {Qt::TextAlignmentRole});
    emit headerDataChanged(orientation, section, section);
    return true;
}

// ---- the edit buffer ------------------------------------------------------------------

void WorkTableModel::setEditingEnabled(bool on)
{
    // Turning editing off drops a pending edit without saving it. The switch governs what a view
    // may do through setData(); insert() and edit() do not ask it.
    if (!on)
        cancel();
    editingEnabled_ = on;
}

QVariant WorkTableModel::storedValueFor(int column, const QVariant& value) const
{
    // What a typed text means in a column that is not text: nothing typed is null.
    if (fields_[column].kind != Kind::Text && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return {};
    // Other text is passed on as typed, and a Text column keeps even an empty string.
    return value;
}

void WorkTableModel::leaveEditState()
{
    // Sends no signal, as the rows may not be consistent yet; callers emit editStateChanged() when
    // they are.
    editRow_ = -1;
    buffer_.clear();
}

void WorkTableModel::removeRowAt(int row)
{
    // Takes the row out of the model only; deleting from the table is up to the caller. The search
    // texts are shifted along rather than dropped, so a long column is not read again after each
    // deletion.
    beginRemoveRows({}, row, row);
    rowids_.remove(row);
    for (SearchColumn& s : searchColumns_)
        if (size_t(row) < s.cells.size())
            s.cells.erase(s.cells.begin() + row);
    lookupBuilt_ = false;
    blocks_.clear(); // blocks are by row number
    endRemoveRows();
}

bool WorkTableModel::insert(int row)
{
    requireTable();
    // Opens an empty row at the given place; nothing reaches the table before post(). A row
    // already in edit is posted first, and if that is refused no row is opened.
    if (isEditing()) {
        const qint64 at = rowIdAt(row);
        if (!post())
            return false;
        // The post may have moved the rows: the new row goes where that row is now.
        if (at >= 0)
            row = rowOfRowId(at);
    }
    if (hooks_.beforeInsert && !hooks_.beforeInsert())
        return false;
    // Brings any number into range: past the end means append, and -1, for a row the filter has
    // hidden after the post, means the top.
    row = std::clamp(row, 0, int(rowids_.size()));
    beginInsertRows({}, row, row);
    rowids_.insert(row, kInsertRowId);
    for (SearchColumn& s : searchColumns_) {
        // Not in the table, so found by no search; its key keeps the keys ascending.
        SearchColumn::Cell none;
        if (row > 0 && size_t(row) <= s.cells.size())
            none.key = s.cells[size_t(row) - 1].key;
        s.cells.insert(s.cells.begin() + std::min(size_t(row), s.cells.size()), none);
    }
    lookupBuilt_ = false;
    blocks_.clear(); // blocks are by row number
    // Set before endInsertRows(), because views read the new row during that signal and value()
    // must find it in the buffer; the table has no such row.
    editRow_ = row;
    buffer_ = QVector<QVariant>(fields_.size());
    endInsertRows();
    emit editStateChanged();
    // The row is in edit by now, so the hook can fill in defaults with setBufferValue().
    if (hooks_.afterInsert)
        hooks_.afterInsert();
    return true;
}

bool WorkTableModel::edit(int row)
{
    requireTable();
    // Asking for the row already in edit keeps its buffer with the changes made so far.
    if (isEditing() && editRow_ == row)
        return true;
    if (isEditing()) {
        const qint64 at = rowIdAt(row);
        if (!post())
            return false;
        // The post may have moved the row or hidden it; in the second case the number is -1,
        // rowValues() gives null and the method returns false.
        row = rowOfRowId(at);
    }
    const QVector<QVariant>* values = rowValues(row);
    if (!values)
        return false;
    // A copy, since the cached block may be dropped at any time while the edit goes on.
    buffer_ = *values;
    editRow_ = row;
    emit editStateChanged();
    return true;
}

QVariant WorkTableModel::bufferValue(const QString& field) const
{
    const int c = fieldIndex(field);
    return isEditing() && c >= 0 && c < buffer_.size() ? buffer_[c] : QVariant();
}

bool WorkTableModel::setBufferValue(const QString& field, const QVariant& value)
{
    const int c = fieldIndex(field);
    if (!isEditing() || c < 0 || c >= buffer_.size())
        return false;
    // Changes the buffer only; the table and the row's place in the order stay as they are until
    // post().
    buffer_[c] = storedValueFor(c, value);
    emit dataChanged(index(editRow_, c), index(editRow_, c));
    return true;
}

bool WorkTableModel::post()
{
    // Writes the buffer to the table, then lets the row find its place. True means nothing is left
    // in edit. False from the hook, or an exception from the statement or afterPost, leaves the
    // row in edit with its buffer, since the edit state is left only after the commit.
    if (!isEditing())
        return true;
    if (hooks_.beforePost && !hooks_.beforePost())
        return false;
    if (!isEditing()) // the hook dropped the row
        return false;
    const bool inserting = editState() == EditState::Insert;
    qint64 rowid = inserting ? -1 : rowids_[editRow_];
    {
        QStringList names;
        QVariantList values;
        // All columns are written, changed or not, so values and names stay paired by position.
        for (int c = 0; c < fields_.size(); ++c) {
            names << db::quoteIdentifier(fields_[c].name);
            values << buffer_[c];
        }
        db::Transaction transaction(connection_);
        if (inserting) {
            QStringList marks;
            for (int c = 0; c < names.size(); ++c)
                marks << QStringLiteral("?");
            connection_.execute(db::Statement{QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(quotedTable(), names.join(QStringLiteral(", ")),
                                                       marks.join(QStringLiteral(", "))),
                                              values,
                                              {}});
            rowid = connection_.lastInsertRowId();
        } else {
            QStringList sets;
            for (const QString& n : std::as_const(names))
                sets << n + QStringLiteral(" = ?");
            // The rowid goes last, as the mark in WHERE follows all those in SET.
            values << rowid;
            const qint64 changed = connection_.execute(
                db::Statement{QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                  .arg(quotedTable(), sets.join(QStringLiteral(", "))),
                              values,
                              {}});
            // SQLite counts a matched row even when its values stay the same, so 0 means the row
            // itself is gone.
            if (changed == 0)
                throw db::Error(SQLITE_NOTFOUND, QStringLiteral("the row in edit is no longer in the table"), tableName_);
        }
        if (hooks_.afterPost)
            hooks_.afterPost(rowid);
        transaction.commit();
    }
    // The real rowid replaces the placeholder before the rows are read again, so that relayout()
    // can carry a view's current index from this row to its new place.
    if (inserting)
        rowids_[editRow_] = rowid;
    // Has to come before the rows are read again: select() calls cancel(), which would take a row
    // still in the insert state out of the model.
    leaveEditState();
    // The row takes its place in the order; a view's current row goes with
    // it. Under a filter the row may drop out: the rows are read afresh.
    if (filter_.isEmpty())
        relayout(order_);
    else
        select();
    // Is -1 when the filter hides the row just written, and posted() then carries that.
    const int at = rowOfRowId(rowid);
    emit editStateChanged();
    emit posted(at);
    return true;
}

void WorkTableModel::cancel()
{
    if (!isEditing())
        return;
    const int row = editRow_;
    const bool inserting = editState() == EditState::Insert;
    // Row and state are noted first, then the edit ends, so that the signals below make views read
    // stored values and not the buffer. An inserted row disappears; an existing one shows its
    // stored values again.
    leaveEditState();
    if (inserting) {
        removeRowAt(row);
    } else if (!fields_.isEmpty()) {
        emit dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
    }
    emit editStateChanged();
}

bool WorkTableModel::deleteRow(int row)
{
    requireTable();
    if (row < 0 || row >= rowids_.size())
        return false;
    // A row not yet in the table is simply cancelled; the delete hooks are not called for it.
    if (row == editRow_ && editState() == EditState::Insert) {
        cancel();
        return true;
    }
    // Another row in edit is posted first, and the row to delete is found again by its rowid,
    // since its number may have changed.
    if (isEditing() && row != editRow_) {
        const qint64 at = rowIdAt(row);
        if (!post())
            return false;
        row = rowOfRowId(at);
        if (row < 0)
            return false;
    }
    if (hooks_.beforeDelete && !hooks_.beforeDelete(row))
        return false;
    const qint64 rowid = rowIdAt(row);
    // Read before the DELETE, because afterDelete gets the old values and they cannot be fetched
    // any more by then. These are the stored values, not changes pending in the buffer.
    const QVector<QVariant>* stored = rowValues(row);
    if (rowid < 0 || !stored)
        return false;
    QVariantMap values;
    for (int c = 0; c < fields_.size() && c < stored->size(); ++c)
        values.insert(fields_[c].name, (*stored)[c]);
    {
        db::Transaction transaction(connection_);
        connection_.execute(
            db::Statement{QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable()), {rowid}, {}});
        // Runs before the commit: if the hook throws, the commit is not reached and the model
        // keeps the row.
        if (hooks_.afterDelete)
            hooks_.afterDelete(values);
        transaction.commit();
    }
    const bool wasEditing = isEditing();
    // If the deleted row was the one in edit, its buffer goes with it. This comes before
    // removeRowAt(), so that views reading during the removal do not get the buffer for the row
    // that moved up.
    leaveEditState();
    removeRowAt(row);
    if (wasEditing)
        emit editStateChanged();
    return true;
}

void WorkTableModel::setStoredValue(qint64 rowid, const QString& field, const QVariant& value)
{
    requireTable();
    const int c = fieldIndex(field);
    if (c < 0)
        throw db::Error(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(field), tableName_);
    // Writes straight to the table, past the edit buffer and its hooks, and works for a row the
    // filter hides too. The row keeps its place even if the column belongs to the order; the next
    // select() or reorder() moves it.
    connection_.execute(db::Statement{QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                          .arg(quotedTable(), db::quoteIdentifier(fields_[c].name)),
                                      {storedValueFor(c, value), rowid},
                                      {}});
    blocks_.clear();
    forgetTexts(c);
    // A row not shown gives -1, and there is nothing to repaint.
    const int row = rowOfRowId(rowid);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
}

} // namespace ui
