#pragma once
#include "DbConnection.h"

#include <QString>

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

    // Whether the save ran and committed. Once the waiter was asked to wait,
    // this waits for the save's outcome: the waiter's transaction may begin
    // the moment the commit lets the lock go, before the other thread has
    // said how its save ended.
    bool saved();

private:
    static int busy(void* self, int count);

    db::Connection& waiter_;
    db::Connection own_;
    std::function<void(db::Connection&)> save_;
    std::mutex mutex_;
    std::condition_variable asked_;
    bool waiting_ = false;
    bool stop_ = false;
    bool done_ = false;
    bool saved_ = false;
    std::thread thread_;
};

} // namespace testsupport
