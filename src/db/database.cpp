#include "db/database.h"

#include "db/database_error.h"
#include "db/parameter_blocks.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/termination_signals.h"
#include "db/transaction.h"
#include "common/codepages.h"

#include <ibase.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> attachesUnderWay {0};

// What an attach made on a thread of its own hands back.
struct AttachOutcome {
    std::mutex mutex;
    AwaitedAnswer answer;
    bool done = false;
    bool givenUp = false;
    FbHandle handle = 0;
    // Read on the attach's thread: the status vector's texts belong to it.
    std::exception_ptr failure;
};

using AttachCall = std::function<void(StatusVector&, FbHandle*)>;

// The attach's own thread: makes the attachment and hands it over, or
// detaches it when the asking thread has given up on it meanwhile.
void attachAndHandOver(AttachOutcome& outcome, const AttachCall& call)
{
    FbHandle handle = 0;
    StatusVector status;
    call(status, &handle);
    // The client's first attachment put its own signal handlers in.
    reclaimTerminationSignals();
    std::exception_ptr failure;
    try {
        check(status);
    } catch (...) {
        failure = std::current_exception();
    }
    bool givenUp = false;
    {
        const std::lock_guard lock(outcome.mutex);
        givenUp = outcome.givenUp;
        outcome.done = true;
        outcome.handle = handle;
        outcome.failure = failure;
    }
    if (givenUp && handle != 0) {
        StatusVector ignored;
        isc_detach_database(ignored.data(), &handle);
    }
    --attachesUnderWay;
    outcome.answer.deliver();
}

// Runs an attach (or a create) on a thread of its own and waits for it
// within the limit. The client library gives an attach no bound short of
// the kernel's connection retries (minutes), and an attachment that does
// not exist yet cannot be aborted; so an attach that takes too long is
// given up, and should it succeed later, its thread detaches it.
FbHandle attachWithin(const AttachCall& call, AnswerWait& wait, std::chrono::milliseconds limit)
{
    auto outcome = std::make_shared<AttachOutcome>();
    ++attachesUnderWay;
    try {
        std::thread([outcome, call] { attachAndHandOver(*outcome, call); }).detach();
    } catch (...) {
        --attachesUnderWay;
        throw;
    }
    const WaitClock::time_point since = WaitClock::now();
    wait.waitUntil(outcome->answer, since + limit, since);
    wait.waitEnded();
    const std::lock_guard lock(outcome->mutex);
    if (!outcome->done) {
        outcome->givenUp = true;
        throw ServerSilent(limit);
    }
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    return outcome->handle;
}

} // namespace

bool attachStillUnderWay()
{
    return attachesUnderWay.load() > 0;
}

Database::Database() : line_([this] { abortAttachment(); }) {}

Database::~Database()
{
    releaseOnLine([this] {
        releaseTransactions();
        handle_.reset();
    });
    abortable_ = 0;
    for (Transaction* transaction : transactions_)
        transaction->database_ = nullptr;
}

void Database::connect()
{
    if (isConnected())
        throw DatabaseError(QStringLiteral("База данных уже подключена"), 0);
    const QByteArray name = encodeTextExactly(CodePage::Cp1251, name_);
    const QByteArray block = connectionParameterBlock(params_);
    attached(attachWithin(
        [name, block](StatusVector& status, FbHandle* handle) {
            isc_attach_database(status.data(), 0, name.constData(), handle, static_cast<short>(block.size()),
                                block.constData());
        },
        line_.wait(), attachLimit_));
}

void Database::attached(FbHandle handle)
{
    *handle_.get() = handle;
    abortable_ = handle;
    aborted_ = false;
    attachmentId_ = 0;
    line_.run([this] {
        const char item = isc_info_attachment_id;
        char buffer[16] {};
        StatusVector status;
        isc_database_info(status.data(), handle_.get(), 1, &item, sizeof buffer, buffer);
        if (status.failed()) {
            abortable_ = 0;
            handle_.reset();
            check(status);
        }
        if (buffer[0] == isc_info_attachment_id) {
            const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
            attachmentId_ = isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer + 3), length);
        }
    });
}

void Database::abortAttachment() noexcept
{
    aborted_ = true;
    FbHandle handle = abortable_.load();
    if (handle == 0)
        return;
    StatusVector status;
    fb_cancel_operation(status.data(), &handle, fb_cancel_abort);
}

void Database::disconnect()
{
    if (!isConnected())
        return;
    line_.run([this] {
        releaseTransactions();
        StatusVector status;
        isc_detach_database(status.data(), handle_.get());
        if (status.failed())
            handle_.reset();
        abortable_ = 0;
        check(status);
    });
}

bool Database::isAlive()
{
    if (!isConnected() || aborted_)
        return false;
    bool alive = false;
    line_.run([&] {
        const char item = isc_info_attachment_id;
        char buffer[16];
        StatusVector status;
        isc_database_info(status.data(), handle_.get(), 1, &item, sizeof buffer, buffer);
        alive = !status.failed();
    });
    return alive;
}

void Database::createDatabase()
{
    if (isConnected())
        throw DatabaseError(QStringLiteral("База данных уже подключена"), 0);
    const QByteArray name = encodeTextExactly(CodePage::Cp1251, name_);
    QByteArray block = connectionParameterBlock(params_);
    const QByteArray charset("WIN1251");
    block.append(static_cast<char>(isc_dpb_set_db_charset));
    block.append(static_cast<char>(charset.size()));
    block.append(charset);
    attached(attachWithin(
        [name, block](StatusVector& status, FbHandle* handle) {
            isc_create_database(status.data(), 0, name.constData(), handle, static_cast<short>(block.size()),
                                block.constData(), 0);
        },
        line_.wait(), attachLimit_));
}

void Database::dropDatabase()
{
    if (!isConnected())
        throw DatabaseError(QStringLiteral("База данных не подключена"), 0);
    line_.run([this] {
        releaseTransactions();
        StatusVector status;
        isc_drop_database(status.data(), handle_.get());
        check(status);
        abortable_ = 0;
    });
}

FbHandle* Database::handle()
{
    if (!isConnected())
        throw DatabaseError(QStringLiteral("База данных не подключена"), 0);
    return handle_.get();
}

void Database::releaseOnLine(const std::function<void()>& release) noexcept
{
    try {
        line_.run(release);
    } catch (...) {
        // The line could not take it (no thread to be had); the handles
        // are released here all the same.
        release();
    }
}

void Database::releaseTransactions() noexcept
{
    for (Transaction* transaction : transactions_) {
        transaction->releaseStatements();
        transaction->handle_.reset();
    }
}

void runScript(Database& database, const QString& script)
{
    Transaction transaction(database);
    Query query(transaction);
    query.setParamCheck(false);
    for (const QString& statement : splitScript(script)) {
        query.setSql({statement});
        query.exec();
        transaction.commit();
    }
}
