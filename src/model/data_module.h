// The program's one database connection, its two transactions and the
// statements the windows share, with what keeps them usable when the
// connection is lost. No window: Form_Base is this with a creation step,
// and tests use it on a database of their own.
#pragma once

#include "db/database.h"
#include "db/query.h"
#include "db/stored_proc.h"
#include "db/transaction.h"
#include "common/terminal_error.h"

#include <chrono>
#include <functional>

// The server cannot be reached: attaching again failed, or the new
// attachment was lost at once as well.
class ServerUnreachable : public TerminalError {
public:
    ServerUnreachable();
};

class DataModule {
public:
    DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // After a database failure: when the server no longer serves the
    // attachment (it stopped, or shut the attachment down, or the network
    // broke), the attachment is given up with its transactions and
    // statements and true is returned.
    bool dropConnectionIfLost();
    // Attaches again when the attachment was given up, and opens the open
    // shift as the login did (keeping its menu, which sending writes) when it
    // is not open. ServerUnreachable when the server does not answer.
    void restoreConnection();
    // Goes back to QSmena's first row and keeps its KOD_MENU in
    // QSmenaKOD_MENU; false when no shift is open.
    bool firstShift();
    // Runs work on the database after the login. When it fails because the
    // attachment is gone (the server restarted, the network broke while the
    // terminal stood idle), attaches again and runs it once more; throws
    // ServerUnreachable when that cannot be done, or when the server left a
    // call unanswered (the network is down: attaching again would wait in
    // vain). Work that has written anything must not be run this way: its
    // writes went with the attachment.
    void runReconnecting(const std::function<void()>& work);
    // Whether the server has let go of the attachment with this id, asked
    // until it has or the wait is over. Until then a request that was on its
    // way over that attachment (a commit) may still complete.
    bool waitForAttachmentGone(qint64 attachmentId, std::chrono::milliseconds wait);
    // Whether the select, given its one integer parameter, yields a row when
    // read on a transaction of its own, which sees every commit up to now.
    bool rowExistsNow(const QString& sql, const QString& parameter, qint64 value);

    // Declared in destruction order: queries before their transactions,
    // transactions before the connection.
    Database MyDB;
    Transaction TransactionRead;
    Transaction TransactionWrite;
    Query QRead1;
    Query QWrite1;
    StoredProc MyStoredProc;
    Query QPerson;
    Query QSmena;
    Query QReadI;
    Query QReadI2;
    Query Q_Status;
    // One statement each, so that no reader closes another's cursor: the
    // section names of the order screens, the send's look at the open
    // shift, and the keys drawn from MY_GEN. QRead1 is the connection
    // start's, its statements one after another.
    Query QSections;
    Query QShiftCheck;
    Query QKeys;
    // The open shift's menu, read from QSmena's first row by the login (or
    // when an attachment made again opened QSmena anew); sending an order
    // writes it.
    qint32 QSmenaKOD_MENU = 0;
};

// Replaces the statement of a shared query: closed, its parameter values
// dropped, then the lines.
void setStatement(Query& query, const QStringList& lines);
