#pragma once

namespace db {

class Connection;

// Begins a transaction on construction (BEGIN IMMEDIATE, so the write lock is
// taken at once) or, inside an already open transaction, a savepoint. Rolls
// back in the destructor unless commit() or rollback() ran, also while an
// exception unwinds. The outermost one tells the connection's
// TransactionListener when it began and how it ended. Not copyable or
// movable; must not outlive the connection.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws db::Error; the transaction stays active after a failed commit,
    // so the destructor still rolls it back.
    void commit();
    void rollback();

    bool isActive() const { return active_; }
    bool isSavepoint() const { return savepoint_; }

private:
    Connection& connection_;
    bool savepoint_ = false; // inside an already open transaction
    bool active_ = false;
};

// One view of the database for several reads: begins a deferred transaction
// and takes its snapshot of main at once, so that what other connections
// commit meanwhile is seen by none of the reads until the object goes.
// Inside an already open transaction it does nothing (that one's view
// holds). It is meant for reads and for writes to work tables (temp), which
// it ends with COMMIT in any case, also while an exception unwinds: the work
// tables written meanwhile stay, as they would without it. Not reported to
// the TransactionListener. Not copyable; must not outlive the connection.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // Whether this object began the transaction.
    bool isOwn() const { return own_; }

private:
    Connection& connection_;
    bool own_ = false;
};

} // namespace db
