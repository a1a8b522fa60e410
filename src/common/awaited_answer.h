// Waiting for an answer that another thread delivers, and the interface
// through which a thread waits: plainly, or (a window) painting and
// showing that it waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using WaitClock = std::chrono::steady_clock;

// One answer, delivered once by the thread that works on it.
class AwaitedAnswer {
public:
    // From the working thread: wakes whoever waits.
    void deliver();
    bool delivered() const;
    // Blocks until the answer is delivered or the deadline passes; true
    // when delivered.
    bool waitUntil(WaitClock::time_point deadline);
    // Run on the delivering thread when the answer comes, or at once when it
    // has come already; an empty function takes the waker back.
    void setWaker(std::function<void()> waker);

private:
    mutable std::mutex mutex_;
    std::condition_variable delivery_;
    bool delivered_ = false;
    std::function<void()> waker_;
};

// How the asking thread passes the time until an answer comes.
class AnswerWait {
public:
    virtual ~AnswerWait() = default;
    // Returns when the answer is delivered (true) or the deadline has
    // passed (false). since is when the wait for this answer began; it may
    // be asked again, with a later deadline, for the same answer.
    virtual bool waitUntil(AwaitedAnswer& answer, WaitClock::time_point deadline, WaitClock::time_point since) = 0;
    // The answer came or was given up; whatever showed the wait goes.
    virtual void waitEnded() {}
};

// Blocks the asking thread.
class PlainAnswerWait final : public AnswerWait {
public:
    bool waitUntil(AwaitedAnswer& answer, WaitClock::time_point deadline, WaitClock::time_point) override
    {
        return answer.waitUntil(deadline);
    }
};
