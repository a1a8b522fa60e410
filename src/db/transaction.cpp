/*
 * Wraps one server transaction of a Database. The object adds itself to the database's
 * transactions_ list when built and removes itself when destroyed. Every client call goes through
 * the database's line, which also decides where the destructor's release runs. The handle starts
 * either explicitly through start or lazily through activeHandle. Commit and rollback first close
 * the cursors of every query in queries_.
 */
#include "db/transaction.h"

#include "db/database.h"
#include "db/database_error.h"
#include "db/parameter_blocks.h"
#include "db/query.h"

#include <algorithm>
#include <ibase.h>

Transaction::Transaction(Database& database, const QStringList& params)
    : database_(&database), params_(params)
{
    // Registered at once, so the database can reach this transaction until the destructor erases
    // it.
    database.transactions_.push_back(this);
}

Transaction::~Transaction()
{
    // Statements are released before the handle is reset, so no query statement outlives the
    // handle it was prepared under.
    const auto release = [this] {
        releaseStatements();
        handle_.reset();
    };
    // With no database left, nothing can run the release on the line, so it runs here directly.
    if (database_)
        database_->releaseOnLine(release);
    else
        release();
    // Each query drops its pointer here, since after this loop the transaction is gone.
    for (Query* query : queries_)
        query->forgetTransaction();
    if (database_)
        std::erase(database_->transactions_, this);
}

void Transaction::start()
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Транзакция уже начата"), 0);
    // Built before entering the line, so a parameter list that cannot be turned into a block fails
    // without touching the client.
    const QByteArray block = transactionParameterBlock(params_);
    Database& db = database();
    db.line().run([&] {
        // Taken first: it throws when the database is not connected.
        FbHandle* attachment = db.handle();
        StatusVector status;
        isc_start_transaction(status.data(), handle_.get(), 1, attachment,
                              static_cast<unsigned short>(block.size()), block.constData());
        check(status);
    });
}

void Transaction::commit()
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Транзакция не начата"), 0);
    database().line().run([this] {
        // Cursors are closed before the commit or rollback; a query still holding one would
        // otherwise be left reading from an ended transaction.
        closeCursors();
        StatusVector status;
        isc_commit_transaction(status.data(), handle_.get());
        check(status);
    });
}

void Transaction::rollback()
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Транзакция не начата"), 0);
    database().line().run([this] {
        closeCursors();
        StatusVector status;
        isc_rollback_transaction(status.data(), handle_.get());
        check(status);
    });
}

Database& Transaction::database()
{
    if (!database_)
        throw DatabaseError(QStringLiteral("Базы данных транзакции больше нет"), 0);
    return *database_;
}

// Starts the transaction on first use, so a query can run without anyone calling start first.
FbHandle* Transaction::activeHandle()
{
    if (!isActive())
        start();
    return handle_.get();
}

void Transaction::closeCursors() noexcept
{
    for (Query* query : queries_)
        query->closeCursor();
}

void Transaction::releaseStatements() noexcept
{
    for (Query* query : queries_)
        query->releaseStatement();
}
