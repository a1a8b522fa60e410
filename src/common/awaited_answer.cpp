/*
 * A one-shot flag under a mutex: deliver sets it, wakes blocked waiters and runs the waker, which
 * setWaker also runs at once when delivery came first.
 */
#include "common/awaited_answer.h"

void AwaitedAnswer::deliver()
{
    const std::lock_guard lock(mutex_);
    delivered_ = true;
    delivery_.notify_all();
    // The waker runs with mutex_ held, so it must not call back into this object.
    if (waker_)
        waker_();
}

bool AwaitedAnswer::delivered() const
{
    const std::lock_guard lock(mutex_);
    return delivered_;
}

bool AwaitedAnswer::waitUntil(WaitClock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return delivery_.wait_until(lock, deadline, [this] { return delivered_; });
}

void AwaitedAnswer::setWaker(std::function<void()> waker)
{
    const std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
    if (delivered_ && waker_)
        waker_();
}
