/*
 * Runs server work on a thread of the line's own, started by the first run, while the asking
 * thread waits, aborting the attachment when nothing is heard within the answer limit. run() posts
 * the work and an AwaitedAnswer under the mutex and wakes serve(); serve() runs the work, records
 * when it was heard and what it threw, then delivers the answer. await() waits with deadlines
 * counted from the last answer. Only one run may be in flight at a time.
 */
#include "db/server_line.h"

#include "db/database_error.h"

namespace {

// After an abort the call ends at once; should it not, the abort is made again.
constexpr std::chrono::seconds AbortRepeat {2};

} // namespace

ServerLine::ServerLine(std::function<void()> abort) : abort_(std::move(abort)) {}

ServerLine::~ServerLine()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    posted_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

AnswerWait& ServerLine::wait()
{
    return wait_ ? *wait_ : plainWait_;
}

void ServerLine::run(const std::function<void()>& work)
{
    if (onLine()) {
        work();
        // Work run in place also counts as an answer.
        heard();
        return;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { serve(); });
        lineThread_ = thread_.get_id();
    }
    // A window that waits keeps handling events; none of them may ask the
    // line while it works for another.
    if (asking_)
        throw DatabaseError(QStringLiteral("Сервер ещё не ответил на прежний запрос"), 0);
    asking_ = true;
    // Resets asking_ on every way out, including a throw from await.
    const struct Asked {
        bool& asking;
        ~Asked() { asking = false; }
    } asked {asking_};
    AwaitedAnswer answer;
    {
        const std::lock_guard lock(mutex_);
        work_ = &work;
        answer_ = &answer;
        failure_ = nullptr;
    }
    posted_.notify_one();
    const WaitClock::time_point posted = WaitClock::now();
    const bool aborted = await(answer);
    longestRun_ = std::max<std::chrono::nanoseconds>(longestRun_, WaitClock::now() - posted);
    std::exception_ptr failure;
    {
        const std::lock_guard lock(mutex_);
        failure = std::exchange(failure_, nullptr);
    }
    // After an abort, the work's own failure is replaced by ServerSilent carrying the limit.
    if (failure && aborted)
        throw ServerSilent(limit_);
    if (failure)
        std::rethrow_exception(failure);
}

void ServerLine::serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return work_ != nullptr || stopping_; });
        // Woken without work only when the destructor has set stopping_.
        if (!work_)
            return;
        const std::function<void()>* work = std::exchange(work_, nullptr);
        AwaitedAnswer* answer = std::exchange(answer_, nullptr);
        // The mutex is not held while work runs, so the destructor can take it in the meantime.
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*work)();
        } catch (...) {
            failure = std::current_exception();
        }
        heard();
        lock.lock();
        // failure_ is set before the answer is delivered, so run reads it only after await
        // returns.
        failure_ = failure;
        lock.unlock();
        answer->deliver();
        lock.lock();
    }
}

bool ServerLine::await(AwaitedAnswer& answer)
{
    AnswerWait& waiting = wait();
    const WaitClock::time_point since = WaitClock::now();
    bool aborted = false;
    for (;;) {
        const WaitClock::time_point heardLast = std::max(since, lastAnswer());
        // With a 15 s limit and the last answer 10 s after since, the deadline is since plus 25 s;
        // after an abort, the deadline is 2 s from now.
        const WaitClock::time_point deadline = aborted ? WaitClock::now() + AbortRepeat : heardLast + limit_;
        if (waiting.waitUntil(answer, deadline, since))
            break;
        // A long piece of work whose own calls keep being answered goes on.
        if (!aborted && lastAnswer() > heardLast)
            continue;
        abort_();
        aborted = true;
    }
    waiting.waitEnded();
    return aborted;
}
