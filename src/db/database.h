// The attachment to one Firebird database: the connection string and the
// connection parameter lines are set, then connect() attaches with SQL
// dialect 3. Transactions and queries on it are ended and released before
// it disconnects. Every call to the server runs on the database's line,
// which bounds how long it may go unanswered.
#pragma once

#include "db/client_handle.h"
#include "db/server_line.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

class Transaction;

class Database {
public:
    Database();
    // Disconnects; never throws.
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // "localhost:/path/x.fdb", "127.0.0.1:/path/x.fdb", or "host/port:path".
    void setDatabaseName(const QString& connectionString) { name_ = connectionString; }
    const QString& databaseName() const { return name_; }
    // "user_name=…", "password=…", "lc_ctype=WIN1251", in this order.
    void setParams(const QStringList& lines) { params_ = lines; }
    const QStringList& params() const { return params_; }

    // An attach that gets no answer within this is given up (ServerSilent).
    static constexpr std::chrono::milliseconds DefaultAttachLimit {10000};
    void setAttachLimit(std::chrono::milliseconds limit) { attachLimit_ = limit; }

    // Where the calls to the server run, and how the asking thread waits.
    ServerLine& line() { return line_; }

    // Attaches and notes the server's id of the attachment.
    void connect();
    // The server's id of the attachment made last (its CURRENT_CONNECTION),
    // kept after it is given up; 0 before the first.
    qint64 attachmentId() const { return attachmentId_; }
    // Rolls back the active transactions and frees the statements on this
    // database first.
    void disconnect();
    bool isConnected() const { return handle_.isValid(); }
    // Asks the server whether it still serves this attachment; false when
    // not connected, when the server went away or shut the attachment down,
    // or when the line aborted it. A round trip, so it is meant for telling
    // such a loss from other failures after one.
    bool isAlive();

    // Creates the database file named by databaseName() with the default
    // character set WIN1251 and stays connected to it.
    void createDatabase();
    // Removes the connected database file and disconnects.
    void dropDatabase();

private:
    friend class Transaction;
    friend class Query;

    FbHandle* handle();
    void releaseTransactions() noexcept;
    // Runs a release of handles on the line, or in place when the line
    // cannot take it; never throws.
    void releaseOnLine(const std::function<void()>& release) noexcept;
    // Takes the attachment a bounded attach made, and notes its id.
    void attached(FbHandle handle);
    // Ends the attachment's running call from another thread.
    void abortAttachment() noexcept;

    AttachmentHandle handle_;
    // The attachment's handle for aborting it from the asking thread, which
    // must not read handle_ while the line works with it.
    std::atomic<FbHandle> abortable_ {0};
    std::atomic<bool> aborted_ {false};
    std::chrono::milliseconds attachLimit_ = DefaultAttachLimit;
    ServerLine line_;
    qint64 attachmentId_ = 0;
    QString name_;
    QStringList params_;
    std::vector<Transaction*> transactions_;
};

// Whether an attach given up on is still waiting for the server. The client
// library's exit waits for it (minutes), so a program ends without that.
bool attachStillUnderWay();

// Runs a script of statements separated by ";" (SET TERM obeyed) on the
// database, each statement committed on its own, as schema scripts need.
void runScript(Database& database, const QString& script);
