/*
 * Relays TCP connections from a free loopback port to a server port on loopback, on one thread of
 * its own that polls every socket pair, and injects faults per request: an abortive reset, a stall
 * of every link or of one, lost replies and delayed replies. Each accepted client becomes a Link,
 * whose bytes owed to the server and timed reply chunks owed to the client wait in buffers, so a
 * stall or a delay only stops their flushing. What a client writes before the server answers
 * counts as one request, and injectFault decides its fate there, first from armed counts and then
 * from seeded random chances. Calls that change links go through command(), which queues work for
 * the proxy thread, wakes it through an eventfd and blocks until it has run; plain settings are
 * atomics or are taken under the mutex.
 */
#include "support/fault_proxy.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the server to answer any request that is not held up.
constexpr auto ReplyWait = std::chrono::milliseconds(300);

// Every socket the proxy thread polls is non-blocking, so a read or write with nothing to do
// returns EAGAIN instead of holding up every other link.
void nonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Closes with a reset instead of an orderly end.
void resetSocket(int fd)
{
    // Linger on with a zero timeout makes close() drop unsent data and send RST, so the peer sees
    // a connection reset rather than end of file.
    const linger abortive {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(fd);
}

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A chunk of server reply that may not be written to the client before due, which is arrival time
// plus the random-fault reply delay, or arrival time when none applies.
struct Delayed {
    std::string bytes;
    Clock::time_point due;
};

// One client connection paired with its own connection to the server; toServer holds client bytes
// the server has not yet taken.
struct Link {
    // -1 once abandoned: the server's side is kept, silent.
    int client = -1;
    int server = -1;
    std::string toServer;
    std::deque<Delayed> toClient;
    // The client has written since the server last answered: what it
    // writes now belongs to the same request.
    bool requesting = false;
    // Set by an injected fault: replies are dropped and the link is reset
    // on the first of them, or at the deadline. The faulty request goes on
    // to the server, or is dropped.
    std::optional<Clock::time_point> resetAt;
    bool forwardFaulty = false;
    // A stall of this connection alone, until then.
    std::optional<Clock::time_point> stalledUntil;
};

} // namespace

// Links and stalled are used only on the proxy thread while it runs; other threads reach them
// through command(), and the destructor touches links only after join.
struct FaultProxy::State {
    int serverPort = 0;
    int listener = -1;
    // An eventfd that other threads write to so that poll returns at once, for a queued command or
    // for stopping.
    int wake = -1;
    int port = 0;
    std::thread thread;
    std::list<Link> links;

    std::atomic<bool> stopping {false};
    std::atomic<bool> loseReplies {false};
    std::atomic<int> resetAfter {0};
    std::atomic<int> stallAfter {0};
    std::atomic<bool> stallForward {true};
    std::atomic<std::int64_t> requests {0};
    std::atomic<std::int64_t> resets {0};
    std::atomic<std::int64_t> stalls {0};
    // The cable is dead: set and cleared on the proxy's thread.
    bool stalled = false;

    std::mutex mutex;
    std::condition_variable commandDone;
    std::deque<std::function<void()>> commands;
    // command() waits until commandsDone reaches the ticket its work got when queued, so each
    // caller returns once its own work has run, in queue order.
    std::uint64_t commandsQueued = 0;
    std::uint64_t commandsDone = 0;
    double probability = 0;
    std::chrono::milliseconds delay {0};
    double stallProbability = 0;
    std::chrono::milliseconds stallDuration {0};
    std::mt19937 random;

    // Adding 1 to the eventfd counter makes it readable; run() drains it after poll, and a counter
    // already above zero wakes poll just as well.
    void signal() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    }

    // Runs the command on the proxy's thread and returns once it has run.
    void command(std::function<void()> work);
    void run();
    void accept();
    void close(std::list<Link>::iterator link, bool reset);
    void resetWhere(const std::function<bool(const Link&)>& chosen);
    bool isStalled(const Link& link, Clock::time_point now) const
    {
        return stalled || (link.stalledUntil && *link.stalledUntil > now);
    }
    bool fromClient(Link& link);
    // What to do with the request the client begins to write.
    enum class Fault { None, Reset, StallAll, StallLink };
    Fault injectFault(Link& link);
    // Takes an armed count down; true when it reaches this request.
    static bool countDown(std::atomic<int>& armed);
    bool fromServer(Link& link);
    void drainToServer(Link& link);
    bool flush(Link& link);
};

FaultProxy::FaultProxy(int serverPort) : d(std::make_unique<State>())
{
    d->serverPort = serverPort;
    d->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    d->wake = ::eventfd(0, EFD_NONBLOCK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back, so port() is
    // valid as soon as the constructor returns.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (d->listener < 0 || d->wake < 0 || ::bind(d->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(d->listener, 64) != 0 || ::getsockname(d->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the fault proxy cannot listen on 127.0.0.1");
    d->port = ntohs(address.sin_port);
    nonBlocking(d->listener);
    d->thread = std::thread([this] { d->run(); });
}

// stopping is checked at the top of the loop once signal() wakes poll; links are closed only after
// join, since until then the thread owns them, and the close here is orderly, not a reset.
FaultProxy::~FaultProxy()
{
    d->stopping = true;
    d->signal();
    d->thread.join();
    while (!d->links.empty())
        d->close(d->links.begin(), false);
    ::close(d->listener);
    ::close(d->wake);
}

int FaultProxy::port() const
{
    return d->port;
}

QString FaultProxy::connectionString(const QString& databasePath) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(d->port).arg(databasePath);
}

void FaultProxy::resetAll()
{
    // Resets only links that still have a client; abandoned ones keep their silent server side.
    d->command([this] { d->resetWhere([](const Link& link) { return link.client >= 0; }); });
}

// Each client sees a reset while its server side stays open and unanswered; pending replies and a
// pending fault reset are dropped, and later server replies are read and discarded because
// fromServer returns early for client -1.
void FaultProxy::abandonAll()
{
    d->command([this] {
        for (Link& link : d->links) {
            if (link.client >= 0)
                resetSocket(link.client);
            link.client = -1;
            link.toClient.clear();
            link.resetAt.reset();
        }
    });
}

// Ends the server side of abandoned links with a reset, so the server learns of the dead
// connection at once.
void FaultProxy::resetAbandoned()
{
    d->command([this] { d->resetWhere([](const Link& link) { return link.client < 0; }); });
}

void FaultProxy::loseReplies(bool on)
{
    d->loseReplies = on;
}

// Counts new requests across all links: with n = 3 the third one is forwarded and its link reset
// on the server's reply, or ReplyWait later; 0 disarms it.
void FaultProxy::resetAfterRequest(int n)
{
    d->resetAfter = n;
}

std::int64_t FaultProxy::requests() const
{
    return d->requests;
}

// Changed as a command, so the flag flips between two rounds of the loop; clearing it lets held
// bytes go out on the next flush.
void FaultProxy::stall(bool on)
{
    d->command([this, on] { d->stalled = on; });
}

// stallForward is stored before the count that arms it, so the request that triggers the stall
// reads the matching choice.
void FaultProxy::stallAfterRequest(int n, bool forward)
{
    d->stallForward = forward;
    d->stallAfter = n;
}

// Consulted only when no count is armed and no random reset hit the request; each hit holds that
// one link for duration.
void FaultProxy::setRandomStalls(double probability, std::chrono::milliseconds duration)
{
    const std::lock_guard lock(d->mutex);
    d->stallProbability = probability;
    d->stallDuration = duration;
}

std::int64_t FaultProxy::stallsInjected() const
{
    return d->stalls;
}

// The seed makes the draws repeat for the same order of requests; the reply delay applies only
// while probability is above 0.
void FaultProxy::setRandomFaults(double probability, std::chrono::milliseconds replyDelay, unsigned seed)
{
    const std::lock_guard lock(d->mutex);
    d->probability = probability;
    d->delay = replyDelay;
    d->random.seed(seed);
}

std::int64_t FaultProxy::resetsInjected() const
{
    return d->resets;
}

// Must not be called on the proxy thread, which would wait for work only it can run.
void FaultProxy::State::command(std::function<void()> work)
{
    std::unique_lock lock(mutex);
    commands.push_back(std::move(work));
    const std::uint64_t ticket = ++commandsQueued;
    signal();
    commandDone.wait(lock, [&] { return commandsDone >= ticket; });
}

void FaultProxy::State::run()
{
    std::vector<pollfd> fds;
    while (!stopping) {
        {
            // Queued work runs with the mutex held, so it must not lock the mutex again.
            std::unique_lock lock(mutex);
            while (!commands.empty()) {
                commands.front()();
                commands.pop_front();
                ++commandsDone;
            }
            commandDone.notify_all();
        }

        // Links whose reset deadline passed are reset here, and next becomes the earliest deadline
        // or reply due time, at most 100 ms away, so poll wakes for timers no socket signals.
        const Clock::time_point now = Clock::now();
        auto next = now + std::chrono::milliseconds(100);
        for (auto link = links.begin(); link != links.end();) {
            // A held link's reset deadline is neither acted on nor waited for until its stall
            // ends.
            if (link->stalledUntil && *link->stalledUntil > now) {
                next = std::min(next, *link->stalledUntil);
                ++link;
                continue;
            }
            if (link->resetAt && *link->resetAt <= now) {
                ++resets;
                close(link++, true);
                continue;
            }
            if (link->resetAt)
                next = std::min(next, *link->resetAt);
            if (!link->toClient.empty())
                next = std::min(next, link->toClient.front().due);
            ++link;
        }

        // Two entries per link, client then server, in list order; the second pass walks i from 2
        // in steps of 2, so a held link gets two -1 entries to keep the alignment.
        fds.clear();
        // While the cable is dead new connections wait in the listener's queue.
        fds.push_back({stalled ? -1 : listener, POLLIN, 0});
        fds.push_back({wake, POLLIN, 0});
        for (const Link& link : links) {
            if (isStalled(link, now)) {
                fds.push_back({-1, 0, 0});
                fds.push_back({-1, 0, 0});
                continue;
            }
            const bool clientDue = !link.toClient.empty() && link.toClient.front().due <= now;
            // A negative descriptor is left out by poll().
            fds.push_back({link.client, static_cast<short>(POLLIN | (clientDue ? POLLOUT : 0)), 0});
            fds.push_back({link.server, static_cast<short>(POLLIN | (link.toServer.empty() ? 0 : POLLOUT)), 0});
        }
        // One millisecond is added so poll does not return just before a due time and spin: a
        // deadline 40 ms away waits 41, one already passed waits 1.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0) + 1)) < 0 && errno != EINTR)
            return;

        // Draining the counter keeps the eventfd from staying readable and waking every poll.
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wake, &count, sizeof count);
        }
        size_t i = 2;
        for (auto link = links.begin(); link != links.end(); i += 2) {
            // Skipped only while still held; a link whose entries were filled in is handled even
            // if a stall began earlier in this pass, and flush then holds its output.
            if (fds[i].fd < 0 && fds[i + 1].fd < 0 && isStalled(*link, now)) {
                ++link;
                continue;
            }
            const short client = fds[i].revents;
            const short server = fds[i + 1].revents;
            bool open = true;
            if (client & (POLLIN | POLLHUP | POLLERR))
                open = fromClient(*link);
            if (open && (server & (POLLIN | POLLHUP | POLLERR)))
                open = fromServer(*link);
            // A stall that this request began holds what else is on its way.
            if (open && !link->resetAt.has_value() && !isStalled(*link, Clock::now()))
                open = flush(*link);
            if (!open) {
                close(link++, false);
                continue;
            }
            // A faulty request answered in this pass had resetAt set to now by fromServer, so its
            // link is reset without waiting a round.
            if (link->resetAt && *link->resetAt <= Clock::now()) {
                ++resets;
                close(link++, true);
                continue;
            }
            ++link;
        }
        // Accepted only after the walk, since new links have no entries in fds; they are polled
        // from the next round on.
        if (fds[0].revents & POLLIN)
            accept();
    }
}

// Loops until accept fails, as several clients may be queued; the server connect is still blocking
// here, and a refused connect resets the client so it fails at once.
void FaultProxy::State::accept()
{
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(serverPort);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (server >= 0)
                ::close(server);
            resetSocket(client);
            continue;
        }
        // TCP_NODELAY on both sides keeps small requests and replies from being held back by
        // Nagle's algorithm.
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        nonBlocking(client);
        nonBlocking(server);
        Link& link = links.emplace_back();
        link.client = client;
        link.server = server;
    }
}

// The iterator is invalid afterwards, so callers pass link++; an abandoned client's -1 is skipped.
void FaultProxy::State::close(std::list<Link>::iterator link, bool reset)
{
    for (const int fd : {link->client, link->server}) {
        if (fd < 0)
            continue;
        if (reset)
            resetSocket(fd);
        else
            ::close(fd);
    }
    links.erase(link);
}

void FaultProxy::State::resetWhere(const std::function<bool(const Link&)>& chosen)
{
    for (auto link = links.begin(); link != links.end();) {
        if (chosen(*link))
            close(link++, true);
        else
            ++link;
    }
}

// Returns false when the client closed or failed, and the caller then closes the link; a partial
// write leaves the rest in toServer for flush.
bool FaultProxy::State::fromClient(Link& link)
{
    char buffer[65536];
    const ssize_t n = ::read(link.client, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        // What the client wrote before it went still reaches the server,
        // as a kernel delivers a closed socket's data.
        drainToServer(link);
        return false;
    }
    if (n < 0)
        return true;
    // A request may reach the proxy in several pieces, and the client may
    // send a deferred request with the next one; what it writes before the
    // server answers counts as one.
    Fault fault = Fault::None;
    // Only the first read since the last reply counts: 10 bytes then 20 before any reply make one
    // request, and nothing is counted or faulted while a reset is pending.
    if (!link.requesting && !link.resetAt) {
        ++requests;
        fault = injectFault(link);
    }
    link.requesting = true;
    // A dropped faulty request is read and thrown away until the link is reset.
    if (link.resetAt && !link.forwardFaulty)
        return true;
    link.toServer.append(buffer, static_cast<size_t>(n));
    if (fault == Fault::StallAll || fault == Fault::StallLink) {
        ++stalls;
        if (fault == Fault::StallAll)
            stalled = true;
        // A request held goes out when the stall ends.
        if (!link.forwardFaulty)
            return true;
    }
    // The request goes out even when the link is about to be reset.
    const ssize_t written = ::write(link.server, link.toServer.data(), link.toServer.size());
    if (written > 0)
        link.toServer.erase(0, static_cast<size_t>(written));
    return true;
}

// Only the proxy thread takes the count down; compare-exchange keeps a concurrent store by a
// setter from being overwritten by a stale decrement.
bool FaultProxy::State::countDown(std::atomic<int>& armed)
{
    int count = armed.load();
    while (count > 0 && !armed.compare_exchange_weak(count, count - 1)) {
    }
    return count == 1;
}

// While either count is armed, random faults stay off so that the armed one hits exactly the
// request the test counted.
FaultProxy::State::Fault FaultProxy::State::injectFault(Link& link)
{
    const bool resetArmed = resetAfter.load() > 0;
    const bool stallArmed = stallAfter.load() > 0;
    if (countDown(resetAfter)) {
        link.resetAt = Clock::now() + ReplyWait;
        link.forwardFaulty = true;
        return Fault::Reset;
    }
    if (countDown(stallAfter)) {
        link.forwardFaulty = stallForward;
        return Fault::StallAll;
    }
    if (resetArmed || stallArmed)
        return Fault::None;
    const std::lock_guard lock(mutex);
    std::uniform_real_distribution<double> chance(0, 1);
    if (probability > 0 && chance(random) < probability) {
        const bool forward = std::bernoulli_distribution(0.5)(random);
        // A forwarded request waits ReplyWait for its reply; a dropped one has resetAt now and is
        // reset in the next round.
        link.resetAt = Clock::now() + (forward ? ReplyWait : std::chrono::milliseconds(0));
        link.forwardFaulty = forward;
        return Fault::Reset;
    }
    if (stallProbability > 0 && chance(random) < stallProbability) {
        link.forwardFaulty = std::bernoulli_distribution(0.5)(random);
        link.stalledUntil = Clock::now() + stallDuration;
        return Fault::StallLink;
    }
    return Fault::None;
}

// A server close ends the link; any reply ends the current request, so the client's next write is
// a new one.
bool FaultProxy::State::fromServer(Link& link)
{
    char buffer[65536];
    const ssize_t n = ::read(link.server, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (n < 0 || link.client < 0)
        return true;
    link.requesting = false;
    if (link.resetAt) {
        // The server has answered the faulty request: its reply is lost.
        link.resetAt = Clock::now();
        return true;
    }
    if (loseReplies)
        return true;
    std::chrono::milliseconds hold;
    {
        const std::lock_guard lock(mutex);
        hold = probability > 0 ? delay : std::chrono::milliseconds(0);
    }
    link.toClient.push_back({std::string(buffer, static_cast<size_t>(n)), Clock::now() + hold});
    return true;
}

// Blocks the proxy thread up to a second per wait for the server to take the rest, giving up on
// timeout or error.
void FaultProxy::State::drainToServer(Link& link)
{
    while (!link.toServer.empty()) {
        pollfd writable {link.server, POLLOUT, 0};
        if (::poll(&writable, 1, 1000) <= 0)
            return;
        const ssize_t written = ::write(link.server, link.toServer.data(), link.toServer.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (written > 0)
            link.toServer.erase(0, static_cast<size_t>(written));
    }
}

// Writes what the server takes, then due reply chunks in order; a partial write leaves the rest at
// the front for the next round, and an abandoned link writes nothing, not even bytes owed to the
// server.
bool FaultProxy::State::flush(Link& link)
{
    if (link.client < 0)
        return true;
    if (!link.toServer.empty()) {
        const ssize_t written = ::write(link.server, link.toServer.data(), link.toServer.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (written > 0)
            link.toServer.erase(0, static_cast<size_t>(written));
    }
    const Clock::time_point now = Clock::now();
    while (!link.toClient.empty() && link.toClient.front().due <= now) {
        std::string& bytes = link.toClient.front().bytes;
        const ssize_t written = ::write(link.client, bytes.data(), bytes.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (written <= 0)
            break;
        bytes.erase(0, static_cast<size_t>(written));
        if (!bytes.empty())
            break;
        link.toClient.pop_front();
    }
    return true;
}
