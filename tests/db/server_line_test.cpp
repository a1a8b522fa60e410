// The line a database's calls run on: what a call left without an answer
// comes to, what a long piece of work whose own calls are answered does
// not, failures handed back as they were, and a second question asked
// while the line works for a first.
#include "db/database_error.h"
#include "db/server_line.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A call that waits on a server until the attachment is aborted.
class SilentServer {
public:
    void abort()
    {
        const std::lock_guard lock(mutex_);
        ++aborts_;
        aborted_.notify_all();
    }
    void waitForAbort()
    {
        std::unique_lock lock(mutex_);
        aborted_.wait(lock, [this] { return aborts_ > 0; });
        throw DatabaseError(QStringLiteral("Error reading data from the connection"), 0);
    }
    int aborts() const
    {
        const std::lock_guard lock(mutex_);
        return aborts_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable aborted_;
    int aborts_ = 0;
};

} // namespace

TEST(ServerLine, ACallLeftWithoutAnAnswerIsAbortedAfterTheLimitAndFailsAsSilent)
{
    SilentServer server;
    ServerLine line([&] { server.abort(); });
    line.setAnswerLimit(300ms);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_THROW(line.run([&] { server.waitForAbort(); }), ServerSilent);
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 5s);
    EXPECT_EQ(server.aborts(), 1);
    // The line takes the next call as before.
    int answered = 0;
    line.run([&] { ++answered; });
    EXPECT_EQ(answered, 1);
}

TEST(ServerLine, WorkWhoseOwnCallsKeepBeingAnsweredRunsPastTheLimit)
{
    SilentServer server;
    ServerLine line([&] { server.abort(); });
    line.setAnswerLimit(300ms);
    int calls = 0;
    line.run([&] {
        for (int i = 0; i < 8; ++i)
            line.run([&] {
                std::this_thread::sleep_for(100ms);
                ++calls;
            });
    });
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(server.aborts(), 0);
}

TEST(ServerLine, AFailureOfTheWorkComesBackAsItWas)
{
    ServerLine line([] {});
    EXPECT_THROW(line.run([] { throw DatabaseError(QStringLiteral("lock time-out"), 0); }), DatabaseError);
    try {
        line.run([] { throw std::runtime_error("not the server's"); });
        ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "not the server's");
    }
}

TEST(ServerLine, AQuestionAskedWhileTheLineWorksForAnotherIsRefused)
{
    // A wait that handles events, one of which asks the line again.
    class AskingAgain final : public AnswerWait {
    public:
        explicit AskingAgain(ServerLine& line) : line_(line) {}
        bool waitUntil(AwaitedAnswer& answer, WaitClock::time_point deadline, WaitClock::time_point) override
        {
            if (!askedAgain) {
                askedAgain = true;
                try {
                    line_.run([] {});
                } catch (const DatabaseError&) {
                    refused = true;
                }
            }
            return answer.waitUntil(deadline);
        }
        bool askedAgain = false;
        bool refused = false;

    private:
        ServerLine& line_;
    };
    ServerLine line([] {});
    AskingAgain wait(line);
    line.setWait(&wait);
    line.run([] { std::this_thread::sleep_for(50ms); });
    EXPECT_TRUE(wait.refused);
    line.setWait(nullptr);
}
