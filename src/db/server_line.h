// The thread a database's calls to the server run on, and the bound on how
// long any of them may go unanswered.
//
// The client library waits for a reply as long as the kernel keeps the
// connection, minutes on a dead cable. So the calls run on a thread of the
// line's own, while the asking thread waits through an AnswerWait (a
// window's keeps painting and shows the wait); when the server has sent
// nothing for the answer limit, the line aborts the attachment, which ends
// the call at once as a lost connection.
#pragma once

#include "common/awaited_answer.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class ServerLine {
public:
    // Longer than the write transaction's lock wait (10 s) and than any
    // statement the terminal runs.
    static constexpr std::chrono::milliseconds DefaultAnswerLimit {15000};

    // abort ends the attachment's calls; it is called from the asking thread.
    explicit ServerLine(std::function<void()> abort);
    // Ends the thread; no call may be running.
    ~ServerLine();
    ServerLine(const ServerLine&) = delete;
    ServerLine& operator=(const ServerLine&) = delete;

    void setAnswerLimit(std::chrono::milliseconds limit) { limit_ = limit; }
    std::chrono::milliseconds answerLimit() const { return limit_; }
    // How the asking thread waits; nullptr blocks it plainly.
    void setWait(AnswerWait* wait) { wait_ = wait; }
    AnswerWait& wait();

    // Runs work on the line's thread and returns when it has ended,
    // rethrowing what it threw; called on that thread, runs it in place.
    // Every call of work's that ends counts as an answer. When the line had
    // to abort the attachment and work failed, throws ServerSilent.
    void run(const std::function<void()>& work);
    bool onLine() const { return std::this_thread::get_id() == lineThread_.load(); }
    // The longest the asking thread has waited for one run, for telling how
    // far the terminal's longest statement stays from the answer limit.
    std::chrono::nanoseconds longestRun() const { return longestRun_; }

private:
    void serve();
    // True when the attachment had to be aborted.
    bool await(AwaitedAnswer& answer);
    void heard() { lastAnswer_ = WaitClock::now().time_since_epoch().count(); }
    WaitClock::time_point lastAnswer() const { return WaitClock::time_point(WaitClock::duration(lastAnswer_.load())); }

    std::function<void()> abort_;
    std::chrono::milliseconds limit_ = DefaultAnswerLimit;
    AnswerWait* wait_ = nullptr;
    PlainAnswerWait plainWait_;

    std::thread thread_;
    std::atomic<std::thread::id> lineThread_;
    std::atomic<WaitClock::rep> lastAnswer_ {0};
    std::mutex mutex_;
    std::condition_variable posted_;
    const std::function<void()>* work_ = nullptr;
    AwaitedAnswer* answer_ = nullptr;
    std::exception_ptr failure_;
    bool stopping_ = false;
    // Touched by the asking thread only.
    bool asking_ = false;
    std::chrono::nanoseconds longestRun_ {0};
};
