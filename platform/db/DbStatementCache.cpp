#include "DbStatementCache.h"
#include "DbInternal.h"

#include <sqlite3.h>

namespace db::detail {

StatementCache::StatementCache(sqlite3* db, int capacity)
    : db_(db), capacity_(capacity < 1 ? 1 : capacity)
{
}

StatementCache::~StatementCache()
{
    finalizeAll();
}

sqlite3_stmt* StatementCache::take(const QString& sql)
{
    const auto found = index_.find(sql);
    if (found == index_.end())
        return nullptr;
    sqlite3_stmt* stmt = found.value()->stmt;
    entries_.erase(found.value());
    index_.erase(found);
    return stmt;
}

void StatementCache::give(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    sqlite3_stmt* surplus = nullptr;
    {
        // The statement keeps the handle alive, even a closed one, until it
        // is finalized; the finalize waits until the lock is left, since the
        // last finalize of a closed handle frees the mutex.
        ConnectionLock lock(db_);
        sqlite3_reset(stmt); // a failure was reported by the run itself
        sqlite3_clear_bindings(stmt);
        if (!open_ || index_.contains(sql)) {
            surplus = stmt;
        } else {
            entries_.push_front(Entry{sql, stmt});
            index_.insert(sql, entries_.begin());
            if (int(entries_.size()) > capacity_) {
                surplus = entries_.back().stmt;
                index_.remove(entries_.back().sql);
                entries_.pop_back();
            }
        }
    }
    sqlite3_finalize(surplus); // harmless on null
}

void StatementCache::close()
{
    open_ = false;
    finalizeAll();
}

void StatementCache::finalizeAll()
{
    for (const Entry& e : entries_)
        sqlite3_finalize(e.stmt);
    entries_.clear();
    index_.clear();
}

CachedStatement::~CachedStatement()
{
    if (keep_)
        cache_.give(sql_, stmt_);
    else
        sqlite3_finalize(stmt_);
}

} // namespace db::detail
