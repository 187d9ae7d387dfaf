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

} // namespace db
