#pragma once
#include "DbConnection.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

// Another user of the same database file, on a connection of its own, whose
// save lands exactly while a transaction of the waiter's connection waits
// for the write lock: the constructor takes the lock; once the waiter begins
// a transaction and waits (its busy handler is asked), save runs on the
// other connection and commits, and the waiter's transaction begins after
// it, seeing what was saved. Without a waiting transaction the save never
// runs and the lock is let go when the object goes.
class SecondUser {
public:
    SecondUser(db::Connection& waiter, std::function<void(db::Connection&)> save);
    ~SecondUser();
    SecondUser(const SecondUser&) = delete;
    SecondUser& operator=(const SecondUser&) = delete;

    // Whether the save ran and committed.
    bool saved() const { return saved_.load(); }

private:
    static int busy(void* self, int count);

    db::Connection& waiter_;
    db::Connection own_;
    std::function<void(db::Connection&)> save_;
    std::mutex mutex_;
    std::condition_variable asked_;
    bool waiting_ = false;
    bool stop_ = false;
    std::atomic<bool> saved_{false};
    std::thread thread_;
};

} // namespace testsupport
