// What the floor programs share: the Firebird client library used directly,
// as lean as it allows, with the terminal's attachment parameters and read
// transaction.
#pragma once

#include <ibase.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace floor_client {

// Throws the status vector's texts when it holds an error.
void check(const ISC_STATUS* status);

struct FreeDescriptor {
    void operator()(XSQLDA* descriptor) const { std::free(descriptor); }
};
using Descriptor = std::unique_ptr<XSQLDA, FreeDescriptor>;
Descriptor makeDescriptor(short count);

// User, password and the terminal's character set.
std::vector<char> parameterBlock(const char* user, const char* password);

// The terminal's read transaction, and its write transaction.
extern const char ReadItems[4];
extern const char WriteItems[10];
void start(isc_db_handle* db, isc_tr_handle* transaction, const char* items, short length);

} // namespace floor_client
