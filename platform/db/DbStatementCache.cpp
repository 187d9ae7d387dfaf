#include "DbStatementCache.h"
#include "DbInternal.h"

#include <sqlite3.h>

#include <utility>

namespace db::detail {

StatementCache::StatementCache(sqlite3* db, int capacity)
    : db_(db), capacity_(capacity < 1 ? 1 : capacity)
{
}

StatementCache::~StatementCache()
{
    finalizeAll();
}

StatementCache::Entries::iterator StatementCache::find(const QString& sql)
{
    // A bulk run repeats one text, mostly one shared string: the entries
    // used last are first matched by the string's buffer, without hashing it.
    constexpr int kRecent = 4;
    auto it = entries_.begin();
    for (int k = 0; k < kRecent && it != entries_.end(); ++k, ++it)
        if (sameBuffer(it->sql, sql))
            return it;
    const auto found = index_.constFind(sql);
    return found == index_.cend() ? entries_.end() : found.value();
}

sqlite3_stmt* StatementCache::take(const QString& sql)
{
    const auto it = find(sql);
    if (it == entries_.end() || !it->stmt)
        return nullptr;
    entries_.splice(entries_.begin(), entries_, it);
    return std::exchange(it->stmt, nullptr);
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
        const auto it = open_ ? find(sql) : entries_.end();
        if (!open_) {
            surplus = stmt;
        } else if (it != entries_.end()) {
            // Its own entry, or one whose statement came back first.
            if (it->stmt)
                surplus = stmt;
            else
                it->stmt = stmt;
            entries_.splice(entries_.begin(), entries_, it);
        } else {
            entries_.push_front(Entry{sql, stmt});
            index_.insert(sql, entries_.begin());
            if (int(entries_.size()) > capacity_) {
                surplus = entries_.back().stmt; // null when taken out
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
        sqlite3_finalize(e.stmt); // harmless on null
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
