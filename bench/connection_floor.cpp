// The floor of the connection start: the terminal's statements from the
// attach to the section names, in the terminal's order, on the client
// library directly and as lean as it allows: one attachment, the terminal's
// read transaction, every row fetched into buffers described once, every
// picture read whole. No window and no local table.
//
//   connection-floor CONNECTION        (the account: ISC_USER, ISC_PASSWORD)
//
// Prints "start <ns>" from before the attach to the section names read,
// then each step's share, one "name ns" a line.
#include "floor_client.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace floor_client;
using Clock = std::chrono::steady_clock;

// A select run once: its columns described and given buffers, its text
// parameters bound, every row fetched and every BLOB value read.
class Select {
public:
    // Prepares sql once on the given attachment and transaction; any texts become SQL_TEXT input
    // parameters, bound in order to the ? marks.
    Select(isc_db_handle* db, isc_tr_handle* transaction, const char* sql, std::vector<std::string> texts = {})
        : db_(db), transaction_(transaction), texts_(std::move(texts))
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_allocate_statement(status, db, &handle_);
        check(status);
        output_ = makeDescriptor(16);
        isc_dsql_prepare(status, transaction, &handle_, 0, sql, SQL_DIALECT_V6, output_.get());
        check(status);
        // The prepare sets sqld to the real column count even when it exceeds the 16 slots in
        // sqln, but describes only those 16, so a wider statement stops here.
        if (output_->sqld > output_->sqln)
            throw std::runtime_error("more columns than described");
        buffers_.resize(output_->sqld);
        nulls_.resize(output_->sqld);
        for (short i = 0; i < output_->sqld; ++i) {
            XSQLVAR& var = output_->sqlvar[i];
            // Two bytes beyond sqllen leave room for the length prefix ahead of VARCHAR data;
            // fetches write straight into these buffers and indicators, so buffers_ and nulls_
            // must not be resized afterwards.
            buffers_[i].resize(var.sqllen + 2);
            var.sqldata = buffers_[i].data();
            var.sqlind = &nulls_[i];
        }
        // One slot more than there are texts, so the descriptor has at least one entry even
        // without parameters; sqld says how many are used.
        input_ = makeDescriptor(static_cast<short>(texts_.size() + 1));
        input_->sqld = static_cast<short>(texts_.size());
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            XSQLVAR& var = input_->sqlvar[i];
            var.sqltype = SQL_TEXT;
            var.sqllen = static_cast<short>(texts_[i].size());
            // sqldata points into the member strings, so texts_ must stay unchanged while the
            // statement can run.
            var.sqldata = texts_[i].data();
        }
    }

    // The status is not checked, so destruction never throws; DSQL_drop releases the statement
    // handle.
    ~Select()
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &handle_, DSQL_drop);
    }

    // The rows fetched; the first column of the last row is kept as text.
    int run()
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_execute(status, transaction_, &handle_, SQLDA_VERSION1, texts_.empty() ? nullptr : input_.get());
        check(status);
        int rows = 0;
        // isc_dsql_fetch returns 0 for each row and 100 once the rows run out; every row
        // overwrites the same buffers.
        while (isc_dsql_fetch(status, &handle_, SQLDA_VERSION1, output_.get()) == 0) {
            ++rows;
            // The low bit of sqltype only marks a nullable column and is masked off; a
            // non-negative indicator means the buffer holds a BLOB id rather than NULL.
            for (short i = 0; i < output_->sqld; ++i)
                if ((output_->sqlvar[i].sqltype & ~1) == SQL_BLOB && nulls_[i] >= 0)
                    readBlob(reinterpret_cast<ISC_QUAD*>(buffers_[i].data()));
        }
        // DSQL_close closes the cursor but keeps the prepared statement until the destructor drops
        // it.
        isc_dsql_free_statement(status, &handle_, DSQL_close);
        check(status);
        return rows;
    }

private:
    // Reads every segment into a 32 KB scratch buffer and discards it, so the time covers bringing
    // the whole value to the client; isc_segment only reports a segment longer than the buffer.
    void readBlob(ISC_QUAD* id)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        isc_open_blob2(status, db_, transaction_, &blob, id, 0, nullptr);
        check(status);
        char segment[32768];
        unsigned short length = 0;
        while (isc_get_segment(status, &blob, &length, sizeof segment, segment) != isc_segstr_eof)
            if (status[1] && status[1] != isc_segment)
                check(status);
        isc_close_blob(status, &blob);
        check(status);
    }

    isc_db_handle* db_;
    isc_tr_handle* transaction_;
    std::vector<std::string> texts_;
    isc_stmt_handle handle_ = 0;
    Descriptor output_;
    Descriptor input_;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> nulls_;
};

// Writes the name range and highest tile number in as literals: tileStatement("Panel1",
// "Panel999", 405) keeps names from 'Panel1' to 'Panel999' with INTEGER_PARAM from 1 to 405.
std::string tileStatement(const char* from, const char* to, int lastTile)
{
    return std::string("SELECT MY_PARAM.NAME_PARAM, MY_PARAM.STRING_PARAM, MY_PARAM.IMAGE_PARAM, MY_PARAM.MEMO_PARAM,\n"
                       "MY_PARAM.INTEGER_PARAM, MY_PARAM.FLOAT_PARAM, MENU_STR.CENA, MENU_STR.NAME, MENU_STR.KOD_BLUDO_CALC_PROGRAM FROM MY_PARAM\n"
                       "JOIN MENU_STR ON CAST(MENU_STR.KOD_BLUDO_CALC_PROGRAM AS VARCHAR(25)) = MY_PARAM.STRING_PARAM\n"
                       "JOIN SPISOK_MENU ON SPISOK_MENU.KOD = MENU_STR.KOD_MENU\n"
                       "JOIN SMENA ON SMENA.KOD_MENU = SPISOK_MENU.KOD\n"
                       "WHERE NAME_PARAM >= '")
        + from + "' AND NAME_PARAM <= '" + to + "' \nAND INTEGER_PARAM >= 1 AND INTEGER_PARAM <= " + std::to_string(lastTile)
        + " AND SMENA.STATUS < 10";
}

int run(int argc, char** argv)
{
    if (argc != 2)
        throw std::runtime_error("usage: ISC_USER=… ISC_PASSWORD=… connection-floor CONNECTION");
    // Each step records the time since the previous one, so the shares add up to last minus begin,
    // the start figure printed first.
    std::vector<std::pair<const char*, long long>> steps;
    const auto begin = Clock::now();
    auto last = begin;
    const auto step = [&](const char* name) {
        const auto now = Clock::now();
        steps.emplace_back(name, std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count());
        last = now;
    };

    isc_db_handle db = attach(argv[1]);
    isc_tr_handle read = 0;
    start(&db, &read, ReadItems, sizeof ReadItems);
    step("attach");
    {
        // Each Select is a temporary dropped at the end of its statement, so the drop falls inside
        // that step's share.
        Select(&db, &read, "SELECT MAX(NUMBER_VER) FROM MY_VERSION").run();
        step("version");
        Select(&db, &read,
               "SELECT MENU_STR.KOD_BLUDO_CALC_PROGRAM, MENU_STR.NAME, MENU_STR.CENA FROM MENU_STR\n"
               "JOIN SPISOK_MENU ON SPISOK_MENU.KOD = MENU_STR.KOD_MENU\n"
               "JOIN SMENA ON SMENA.KOD_MENU = SPISOK_MENU.KOD\n"
               "WHERE SMENA.STATUS < 10 ORDER BY NAME")
            .run();
        step("menu");
        Select(&db, &read, "SELECT * FROM PERSON").run();
        step("staff");
        // A row named ff2 makes tiles24 true, picking the 2anel names with limit 216 and the
        // 2akladka section range; otherwise Panel with 405 and zakladka.
        const bool tiles24 = Select(&db, &read, "SELECT NAME_PARAM FROM MY_PARAM WHERE NAME_PARAM = ?", {"ff2"}).run() > 0;
        step("layout");
        const std::string tiles = tiles24 ? tileStatement("2anel1", "2anel999", 216) : tileStatement("Panel1", "Panel999", 405);
        Select(&db, &read, tiles.c_str()).run();
        step("tiles");
        Select(&db, &read, "SELECT NAME_PARAM, STRING_PARAM FROM MY_PARAM WHERE NAME_PARAM >= ? AND NAME_PARAM <= ?",
               tiles24 ? std::vector<std::string> {"2akladka1", "2akladka9"} : std::vector<std::string> {"zakladka1", "zakladka9"})
            .run();
        step("sections");
    }
    // The printing and the detach come after last, so neither is timed.
    std::printf("start %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(last - begin).count()));
    for (const auto& [name, ns] : steps)
        std::printf("%s %lld\n", name, ns);
    detach(&db, &read);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return floor_client::runMain("connection-floor", run, argc, argv);
}
