// What the floor programs share: the Firebird client library used directly,
// as lean as it allows, with the terminal's attachment parameters and read
// transaction.
#pragma once

#include <ibase.h>

#include <cstdlib>
#include <memory>

namespace floor_client {

// Throws the status vector's texts when it holds an error.
void check(const ISC_STATUS* status);

struct FreeDescriptor {
    void operator()(XSQLDA* descriptor) const { std::free(descriptor); }
};
using Descriptor = std::unique_ptr<XSQLDA, FreeDescriptor>;
Descriptor makeDescriptor(short count);

// Attaches with the account of ISC_USER and ISC_PASSWORD, never taken from a
// command line, and the terminal's character set.
isc_db_handle attach(const char* connection);
// Commits the read transaction and detaches, as the program ends.
void detach(isc_db_handle* db, isc_tr_handle* read);

// The terminal's read transaction, and its write transaction.
extern const char ReadItems[4];
extern const char WriteItems[10];
void start(isc_db_handle* db, isc_tr_handle* transaction, const char* items, short length);

// A floor program's main: runs it and prints a failure under its name.
int runMain(const char* program, int (*run)(int, char**), int argc, char** argv);

} // namespace floor_client
