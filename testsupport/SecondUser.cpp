/*
 * Holds the database's write lock on a second connection until the waiter runs into it, then saves
 * and commits from a thread of its own. The waiter's busy handler gives the signal through a
 * condition variable that also carries the end of the save and the order to stop. The mutex guards
 * the four flags.
 */
#include "SecondUser.h"
#include "WaitLimit.h"

#include <sqlite3.h>

#include <chrono>

namespace testsupport {

SecondUser::SecondUser(db::Connection& waiter, std::function<void(db::Connection&)> save)
    : waiter_(waiter), own_(waiter.path()), save_(std::move(save))
{
    // Taken before the constructor returns, so the waiter cannot begin a write transaction ahead
    // of it.
    own_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_busy_handler(waiter_.handle(), &SecondUser::busy, this);
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        asked_.wait(lock, [this] { return waiting_ || stop_; });
        // waiting_ is looked at before stop_: once the waiter has asked, the save runs even if the
        // object is already going.
        if (!waiting_) {
            own_.exec(QStringLiteral("ROLLBACK"));
            return;
        }
        // The busy handler takes this mutex on every retry, so holding it during the save would
        // block the waiter inside its handler.
        lock.unlock();
        bool saved = false;
        try {
            save_(own_);
            own_.exec(QStringLiteral("COMMIT"));
            saved = true;
        } catch (const std::exception&) {
            // Not saved: saved() tells the test.
            own_.exec(QStringLiteral("ROLLBACK"));
        }
        {
            std::lock_guard done(mutex_);
            done_ = true;
            saved_ = saved;
        }
        asked_.notify_all();
    });
}

bool SecondUser::saved()
{
    std::unique_lock lock(mutex_);
    // Without a waiter no save has begun, and waiting for done_ here would not end.
    if (!waiting_)
        return false;
    asked_.wait(lock, [this] { return done_; });
    return saved_;
}

SecondUser::~SecondUser()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    asked_.notify_all();
    // The thread uses the members, so it must end before they go. After that the timeout replaces
    // the handler, which holds a pointer to this object.
    thread_.join();
    sqlite3_busy_timeout(waiter_.handle(), db::Connection::busyTimeoutMs());
}

int SecondUser::busy(void* self, int count)
{
    auto* s = static_cast<SecondUser*>(self);
    {
        std::lock_guard lock(s->mutex_);
        s->waiting_ = true;
    }
    s->asked_.notify_all();
    // The other user commits in a moment; the tests' wait limit is a fault.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SQLite passes the number of earlier calls for the same lock. 1 makes it try again; 0 gives
    // up, and the waiter gets its busy error.
    return count < testsupport::kWaitLimitMs ? 1 : 0;
}

} // namespace testsupport
