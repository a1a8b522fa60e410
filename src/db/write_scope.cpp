#include "db/write_scope.h"

#include "db/database_error.h"
#include "db/transaction.h"

WriteScope::WriteScope(Transaction& transaction) : transaction_(transaction)
{
    if (transaction_.isActive())
        transaction_.rollback();
    transaction_.start();
}

WriteScope::~WriteScope()
{
    if (!transaction_.isActive())
        return;
    try {
        transaction_.rollback();
    } catch (const DatabaseError&) {
        // Left by a failure that is the one reported; the next scope
        // begins by rolling back a transaction still active.
    }
}

void WriteScope::commit()
{
    transaction_.commit();
}
