/*
 * Holds the client library calls the floor programs share, used in this order: attach builds a
 * database parameter block from the ISC_USER and ISC_PASSWORD account, start opens a transaction
 * with one of the parameter byte arrays, statements run on descriptors from makeDescriptor, and
 * detach commits and detaches. check turns an error status vector into an exception carrying every
 * interpreted message, which runMain prints under the program's name before returning 1.
 */
#include "floor_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace floor_client {

void check(const ISC_STATUS* status)
{
    // An error vector holds 1 in its first element and a nonzero code in its second; anything else
    // returns quietly.
    if (status[0] != 1 || !status[1])
        return;
    char text[512];
    std::string message;
    const ISC_STATUS* vector = status;
    // fb_interpret advances vector to the next message and returns 0 after the last, so all
    // messages end up joined by "; ".
    while (fb_interpret(text, sizeof text, &vector))
        message += std::string(text) + "; ";
    throw std::runtime_error(message);
}

Descriptor makeDescriptor(short count)
{
    // calloc zeroes the block, so every sqlvar starts with no type, data or indicator;
    // FreeDescriptor releases it with the matching std::free.
    Descriptor descriptor(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count))));
    descriptor->version = SQLDA_VERSION1;
    descriptor->sqln = count;
    return descriptor;
}

namespace {

std::vector<char> parameterBlock(const char* user, const char* password)
{
    std::vector<char> block {isc_dpb_version1};
    const auto add = [&](char item, const char* text) {
        block.push_back(item);
        // Each item is its tag, a one-byte length and the bytes: user "ab" adds isc_dpb_user_name,
        // 2, 'a', 'b'.
        block.push_back(static_cast<char>(std::strlen(text)));
        block.insert(block.end(), text, text + std::strlen(text));
    };
    add(isc_dpb_user_name, user);
    add(isc_dpb_password, password);
    add(isc_dpb_lc_ctype, "WIN1251");
    return block;
}

} // namespace

isc_db_handle attach(const char* connection)
{
    const char* user = std::getenv("ISC_USER");
    const char* password = std::getenv("ISC_PASSWORD");
    if (!user || !password)
        throw std::runtime_error("no account: ISC_USER and ISC_PASSWORD");
    isc_db_handle db = 0;
    ISC_STATUS_ARRAY status;
    const std::vector<char> block = parameterBlock(user, password);
    // Length 0 tells the library to read the connection string up to its terminating zero.
    isc_attach_database(status, 0, connection, &db, static_cast<short>(block.size()), block.data());
    check(status);
    return db;
}

void detach(isc_db_handle* db, isc_tr_handle* read)
{
    ISC_STATUS_ARRAY status;
    // Neither status is checked, so detach never throws.
    isc_commit_transaction(status, read);
    isc_detach_database(status, db);
}

const char ReadItems[4] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
const char WriteItems[10] = {isc_tpb_version3, isc_tpb_write, isc_tpb_consistency, isc_tpb_wait, isc_tpb_lock_timeout, 4, 10, 0, 0, 0};

void start(isc_db_handle* db, isc_tr_handle* transaction, const char* items, short length)
{
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, transaction, 1, db, length, items);
    check(status);
}

int runMain(const char* program, int (*run)(int, char**), int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

} // namespace floor_client
