// A TCP proxy on 127.0.0.1 between terminals and the Firebird server, for
// making network faults on this machine: connections reset at a chosen
// moment or at random, replies lost on their way back, replies delayed,
// and connections stalled as over a dead cable.
// It forwards on a thread of its own; its controls may be called from any
// thread. The traffic is not parsed (the server encrypts it): a "request" is
// whatever the client writes until the server answers, and its reply
// whatever the server sends back before the client writes again.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

class FaultProxy {
public:
    // Listens on an ephemeral port of 127.0.0.1 and forwards to serverPort there.
    explicit FaultProxy(int serverPort = 3050);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const;
    // "127.0.0.1/<port>:<path>": a connection string through the proxy.
    QString connectionString(const QString& databasePath) const;

    // Resets every open connection on both sides, as a broken network
    // does; returns once they are gone.
    void resetAll();
    // Resets the terminals' side of every open connection and keeps the
    // server's side open and silent, as when a terminal's network dies
    // without the server noticing; what the server sends is thrown away.
    void abandonAll();
    // Resets the server's side of the connections abandonAll() kept.
    void resetAbandoned();

    // Replies from the server are thrown away (lost) while on.
    void loseReplies(bool on);

    // The n-th request from now (1 = the next one, counted over every
    // connection) reaches the server; its reply is lost, and the connection
    // is reset once the server has answered or after a short while.
    void resetAfterRequest(int n);
    // The number of requests forwarded so far.
    std::int64_t requests() const;

    // The cable dies (on) or comes back (off). While it is dead nothing is
    // forwarded either way and nothing is reset: the proxy reads nothing,
    // so the sides' kernels hold what was written, and new connections wait
    // unaccepted. When it comes back, everything held goes on, a close by
    // either side included.
    void stall(bool on);
    // The n-th request from now (1 = the next one, counted over every
    // connection) is forwarded, or held when forward is false, and then the
    // cable dies, as stall(true).
    void stallAfterRequest(int n, bool forward = true);

    // Random faults: each request is, with the given probability, either
    // not forwarded or forwarded with its reply lost, and its connection is
    // reset. Replies are held back by the delay. Probability 0 stops them.
    void setRandomFaults(double probability, std::chrono::milliseconds replyDelay, unsigned seed);
    // Random stalls beside them: each request is, with the given
    // probability, forwarded or held, and its connection alone then stalls
    // for the duration before it goes on. Probability 0 stops them.
    void setRandomStalls(double probability, std::chrono::milliseconds duration);
    // Resets made by resetAfterRequest() and the random faults.
    std::int64_t resetsInjected() const;
    // Stalls made by stallAfterRequest() and at random.
    std::int64_t stallsInjected() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
