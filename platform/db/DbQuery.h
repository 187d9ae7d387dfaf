#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db::detail { class StatementCache; }

namespace db {

class Connection;

// One prepared statement. Positions of parameters and columns count from 0
// (parameter 0 is the first '?'); names of parameters are written as in the
// SQL (":name") or without the prefix. Column names are matched without
// regard to case; the first of equal names wins.
//
//   Query q(conn, "SELECT Nazov FROM tbX WHERE ID = :id");
//   q.bind(":id", 5);
//   while (q.next()) use(q.asString("Nazov"));
//
// For bulk work prepare once and, per row, bind and execute(): binding after
// a run starts the statement afresh and keeps the other values.
//
// Reading a field: NULL gives "", 0, 0.0, false, a null QDate/QDateTime or a
// null QVariant. Text that does not convert throws platform::ConvertError.
//
// The statement comes from the connection's statement cache and goes back to
// it, reset, when the query is destroyed or prepared again; SQL text with a
// '*' for a table's columns ("SELECT *", "t.*") is prepared afresh, since
// its columns follow the current schema.
class Query {
public:
    Query() = default;
    Query(const Connection& connection, const QString& sql);
    ~Query();
    Query(Query&& other) noexcept;
    Query& operator=(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Prepares exactly one statement (a trailing ';' is fine). Throws db::Error.
    void prepare(const Connection& connection, const QString& sql);
    bool isPrepared() const { return stmt_ != nullptr; }
    const QString& sql() const { return sql_; }

    int parameterCount() const;
    void bind(int position, const QVariant& value);
    void bind(const QString& name, const QVariant& value);
    // positional[i] to parameter i, or each name to its parameter; every
    // parameter must get a value.
    void bindAll(const QVariantList& positional);
    void bindAll(const QVariantMap& named);
    // Sets every parameter to NULL.
    void clearBindings();

    // Steps to the next row: true while there is one. After the last row the
    // statement is reset and next() stays false until reset() or a bind.
    bool next();
    // Runs the statement to its end and makes it ready to run again; returns
    // the rows inserted, updated or deleted by it (not by its triggers).
    qint64 execute();
    // Makes the statement ready to run again from the start; values stay bound.
    void reset();
    // True while a row is current.
    bool hasRow() const { return state_ == State::Row; }

    int columnCount() const;
    QStringList columnNames() const;
    // -1 when there is no such column.
    int columnIndex(const QString& name) const;

    bool isNull(int column) const;
    bool isNull(const QString& name) const;
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    QString asString(int column) const;
    QString asString(const QString& name) const;
    int asInt(int column) const;
    int asInt(const QString& name) const;
    qint64 asInt64(int column) const;
    qint64 asInt64(const QString& name) const;
    double asDouble(int column) const;
    double asDouble(const QString& name) const;
    // 0/1 and other numbers (non-zero is true); texts "T"/"F", "true"/"false", "1"/"0".
    bool asBool(int column) const;
    bool asBool(const QString& name) const;
    // Text "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss[.zzz]" (also with 'T'); the date part.
    QDate asDate(int column) const;
    QDate asDate(const QString& name) const;
    // The same texts; a date alone gives midnight.
    QDateTime asDateTime(int column) const;
    QDateTime asDateTime(const QString& name) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    enum class State { Ready, Row, Done };

    void finalize();
    void indexColumns();
    void buildColumnIndex() const;
    // The first column whose name folds as name does, -1 for none, looked
    // for column by column; kUndecided for a name that is not ASCII.
    int scanColumns(const QString& name) const;
    static constexpr int kUndecided = -2;
    static constexpr int kScans = 4; // names looked for so before the columns are indexed
    void makeReady();
    int requireColumn(int column) const;
    int requireColumn(const QString& name) const;
    [[noreturn]] void fail() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<detail::StatementCache> cache_; // null: finalized after use
    QString sql_;
    State state_ = State::Ready;
    mutable QHash<QString, int> columnIndex_; // case-folded name -> first column with it
    mutable QHash<QString, int> exactIndex_;  // a column's own name -> what columnIndex_ gives for it
    mutable bool indexed_ = false;
    mutable int scans_ = 0;
    int reprepares_ = 0;              // the engine's count when columnIndex_ was made
};

// A name as QString::toCaseFolded gives it, the ASCII ones without its tables.
QString foldedName(const QString& name);

// An engine value as Query::value gives a column's, for a caller that reads
// a statement's cells itself while it holds the connection.
QVariant valueOf(sqlite3_value* value);

} // namespace db
