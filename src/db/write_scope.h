// A write transaction held for one piece of work. Entering rolls back what
// an earlier piece left active and starts the transaction; the work commits
// it explicitly; leaving without the commit rolls back, so that a failed
// write never keeps its locks.
#pragma once

class Transaction;

class WriteScope {
public:
    explicit WriteScope(Transaction& transaction);
    // Rolls back when still active; never throws.
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    void commit();

private:
    Transaction& transaction_;
};
