#pragma once
// Shared by the sources of this folder only; not part of the public API.
#include <QHash>
#include <QString>

#include <atomic>
#include <list>

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

// The prepared statements of one connection, by their SQL text, the least
// recently used dropped first. Preparing a write compiles every trigger it
// may fire, so a statement run again and again is prepared once.
//
// A statement taken out belongs to its taker until it is given back (its
// entry waits for it, empty); the same text asked for meanwhile is prepared
// afresh, so no statement is ever stepped by two users. What the cache holds
// is reset and without values: it keeps no table lock and no read
// transaction open. A change of the schema in between is the engine's
// business (prepare_v2 prepares again on the next step).
//
// take() and close() expect the connection's lock to be held; give() takes
// it itself. Shared with the queries still holding a statement, so that one
// given back after the connection closed is finalized instead of kept.
class StatementCache {
public:
    static constexpr int kCapacity = 100;

    explicit StatementCache(sqlite3* db, int capacity = kCapacity);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The cached statement for sql, taken out of the cache; null when none.
    sqlite3_stmt* take(const QString& sql);
    // Resets a statement after its use, clears its values and keeps it under
    // sql, or finalizes it when the text is cached already or the
    // connection closed.
    void give(const QString& sql, sqlite3_stmt* stmt);
    // Finalizes what the cache holds; statements given back later are
    // finalized.
    void close();

private:
    struct Entry {
        QString sql;
        sqlite3_stmt* stmt; // null while taken out
    };
    using Entries = std::list<Entry>;

    Entries::iterator find(const QString& sql);
    void finalizeAll();

    sqlite3* db_;
    const int capacity_;
    std::atomic<bool> open_{true};
    Entries entries_; // most recently used first
    QHash<QString, Entries::iterator> index_;
};

// A statement taken from the cache or prepared for it, for one run: given
// back when it goes out of scope after keep(), otherwise finalized (a failed
// run is not kept).
class CachedStatement {
public:
    CachedStatement(StatementCache& cache, const QString& sql, sqlite3_stmt* stmt)
        : cache_(cache), sql_(sql), stmt_(stmt)
    {
    }
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    const QString& sql() const { return sql_; }
    void keep() { keep_ = true; }
    void drop() { keep_ = false; }

private:
    StatementCache& cache_;
    const QString sql_;
    sqlite3_stmt* stmt_;
    bool keep_ = false;
};

} // namespace db::detail
