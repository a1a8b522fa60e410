// Failures reported by the Firebird client library, with the server's own
// message text, and the one place that turns a status vector into one.
#pragma once

#include "common/terminal_error.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

class DatabaseError : public TerminalError {
public:
    DatabaseError(const QString& message, long code, std::vector<long> codes = {})
        : TerminalError(message), code_(code), codes_(std::move(codes)) {}
    // The library's first error code (an isc_* value), 0 when the layer
    // itself found the fault.
    long code() const { return code_; }
    // Whether the code is among every error code the library reported.
    bool has(long code) const { return code == code_ || std::ranges::find(codes_, code) != codes_.end(); }
    // A waiting transaction gave up on a lock held by another.
    bool lockTimedOut() const;

private:
    long code_;
    std::vector<long> codes_;
};

// The server sent nothing for so long that the attachment was aborted: the
// call failed as over a lost connection, and the attachment is gone.
class ServerSilent : public DatabaseError {
public:
    explicit ServerSilent(std::chrono::milliseconds waited);
};

// The client library's status vector; its words are the library's
// ISC_STATUS, which is intptr_t (checked where the library is included).
class StatusVector {
public:
    intptr_t* data() { return words_.data(); }
    const intptr_t* data() const { return words_.data(); }
    bool failed() const { return words_[0] == 1 && words_[1] != 0; }

private:
    std::array<intptr_t, 20> words_ {};
};

// Throws DatabaseError with the status vector's messages, decoded from code
// page 1251, one per line; does nothing when the call succeeded.
void check(const StatusVector& status);
