// The floor of a send: the terminal's statements for an order of n lines,
// in the terminal's order, run on the client library directly, as lean as
// the library allows: one open attachment, each statement prepared once,
// the key select answered in one round trip, the terminal's two
// transactions, one commit. Every order is written like the terminal's.
//
//   send-floor CONNECTION              (the account: ISC_USER, ISC_PASSWORD)
//
// Reads a count of lines per input line and sends an order of that many
// lines for each, answering "lines <n> <ms>" at once, so that the
// benchmark can time it right beside the terminal's own send. The time runs
// from the shift check to the commit answered.
#include "floor_client.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace floor_client;

// Parameter values set by position; the library converts them to the
// statement's types as the terminal's values are converted.
class Parameters {
public:
    explicit Parameters(short count) : descriptor_(makeDescriptor(count)), data_(count), nulls_(count, 0)
    {
        descriptor_->sqld = count;
    }

    void setInt(short i, ISC_LONG value) { set(i, SQL_LONG, &value, sizeof value); }
    void setDouble(short i, double value) { set(i, SQL_DOUBLE, &value, sizeof value); }
    void setDate(short i, ISC_DATE value) { set(i, SQL_TYPE_DATE, &value, sizeof value); }
    void setTime(short i, ISC_TIME value) { set(i, SQL_TYPE_TIME, &value, sizeof value); }
    void setText(short i, const std::string& value) { set(i, SQL_TEXT, value.data(), value.size()); }

    XSQLDA* get() { return descriptor_.get(); }

private:
    void set(short i, short type, const void* value, std::size_t size)
    {
        data_[i].assign(static_cast<const char*>(value), static_cast<const char*>(value) + size);
        // An empty text still needs somewhere to point.
        data_[i].push_back(0);
        XSQLVAR& var = descriptor_->sqlvar[i];
        var.sqltype = static_cast<short>(type | 1);
        var.sqlscale = 0;
        var.sqlsubtype = 0;
        var.sqllen = static_cast<short>(size);
        var.sqldata = data_[i].data();
        var.sqlind = &nulls_[i];
    }

    Descriptor descriptor_;
    std::vector<std::vector<char>> data_;
    std::vector<short> nulls_;
};

class Statement {
public:
    Statement(isc_db_handle* db, isc_tr_handle* transaction, const char* sql)
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_allocate_statement(status, db, &handle_);
        check(status);
        output_ = makeDescriptor(1);
        isc_dsql_prepare(status, transaction, &handle_, 0, sql, SQL_DIALECT_V6, output_.get());
        check(status);
        for (short i = 0; i < output_->sqld; ++i) {
            XSQLVAR& var = output_->sqlvar[i];
            var.sqltype = SQL_INT64 | 1;
            var.sqlscale = 0;
            var.sqllen = sizeof(ISC_INT64);
            var.sqldata = reinterpret_cast<char*>(&value_);
            var.sqlind = &null_;
        }
    }

    ~Statement()
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &handle_, DSQL_drop);
    }

    // A select that yields one row, answered in one round trip; its one
    // integer column.
    ISC_INT64 singleton(isc_tr_handle* transaction)
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_execute2(status, transaction, &handle_, SQLDA_VERSION1, nullptr, output_.get());
        check(status);
        return value_;
    }

    // A select read to its end; whether it yielded a row.
    bool anyRow(isc_tr_handle* transaction)
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_execute(status, transaction, &handle_, SQLDA_VERSION1, nullptr);
        check(status);
        bool found = false;
        while (isc_dsql_fetch(status, &handle_, SQLDA_VERSION1, output_.get()) == 0)
            found = true;
        isc_dsql_free_statement(status, &handle_, DSQL_close);
        check(status);
        return found;
    }

    void execute(isc_tr_handle* transaction, Parameters& parameters)
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_execute(status, transaction, &handle_, SQLDA_VERSION1, parameters.get());
        check(status);
    }

private:
    isc_stmt_handle handle_ = 0;
    Descriptor output_;
    ISC_INT64 value_ = 0;
    short null_ = 0;
};

// Prepares the statements and sends an order for every count of lines read,
// until the input ends; the statements are freed before the attachment goes.
void serve(isc_db_handle* db, isc_tr_handle* read, isc_tr_handle* write)
{
    ISC_STATUS_ARRAY status;
    Statement shift(db, read, "SELECT KOD FROM SMENA WHERE STATUS < 10");
    Statement key(db, read, "SELECT GEN_ID(MY_GEN, 1) FROM RDB$DATABASE");
    Statement insertOrder(db, write,
                          "INSERT INTO ZAKAZ (INFO_ZAKAZ, KOD, KOD_SMENA, KOD_MENU, KOD_KLIENT, STATUS, DATE_OPEN, TIME_OPEN, "
                          "SUMMA, NEW_SUMMA, PERCENT_NACENKA, NAME_NACENKA, MY_INFO, KOD_PERSON)\n"
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement insertLine(db, write, "INSERT INTO ZAKAZ_STR (KOD, KOD_ZAKAZ, KOD_BLUDO_CALC, KOLVO) VALUES (?, ?, ?, ?)");
    Statement addLine(db, write, "EXECUTE PROCEDURE ADD_ZAKAZ_STR ?");
    Statement menu(db, read, "SELECT KOD_MENU FROM SMENA WHERE STATUS < 10");
    const auto menuKey = static_cast<ISC_LONG>(menu.singleton(read));
    Statement firstDish(db, read,
                        "SELECT FIRST 1 KOD_BLUDO_CALC_PROGRAM FROM MENU_STR JOIN SMENA ON SMENA.KOD_MENU = MENU_STR.KOD_MENU "
                        "WHERE SMENA.STATUS < 10");
    const auto dish = static_cast<ISC_LONG>(firstDish.singleton(read));
    isc_commit_transaction(status, write);
    check(status);

    std::time_t today = std::time(nullptr);
    tm date = *std::localtime(&today);
    ISC_DATE dueDate;
    isc_encode_sql_date(&date, &dueDate);
    ISC_TIME dueTime;
    isc_encode_sql_time(&date, &dueTime);

    Parameters order(14);
    Parameters line(4);
    Parameters added(1);
    int lines = 0;
    while (std::scanf("%d", &lines) == 1) {
        const auto begin = std::chrono::steady_clock::now();
        if (!shift.anyRow(read))
            throw std::runtime_error("no open shift");
        start(db, write, WriteItems, sizeof WriteItems);
        const auto orderKey = static_cast<ISC_LONG>(key.singleton(read));
        order.setText(0, "floor");
        order.setInt(1, orderKey);
        order.setInt(2, 1);
        order.setInt(3, menuKey);
        order.setInt(4, 1);
        order.setInt(5, 1);
        order.setDate(6, dueDate);
        order.setTime(7, dueTime);
        order.setDouble(8, 10.0 * lines);
        order.setDouble(9, 10.0 * lines);
        order.setInt(10, 0);
        order.setText(11, "");
        order.setText(12, "");
        order.setInt(13, 1);
        insertOrder.execute(write, order);
        for (int l = 0; l < lines; ++l) {
            const auto lineKey = static_cast<ISC_LONG>(key.singleton(read));
            line.setInt(0, lineKey);
            line.setInt(1, orderKey);
            line.setInt(2, dish);
            line.setDouble(3, 1.0);
            insertLine.execute(write, line);
            added.setInt(0, lineKey);
            addLine.execute(write, added);
        }
        isc_commit_transaction(status, write);
        check(status);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("lines %d %.3f\n", lines, ms);
        std::fflush(stdout);
    }
}

int run(int argc, char** argv)
{
    if (argc != 2)
        throw std::runtime_error("usage: ISC_USER=… ISC_PASSWORD=… send-floor CONNECTION");
    isc_db_handle db = attach(argv[1]);
    isc_tr_handle read = 0;
    isc_tr_handle write = 0;
    start(&db, &read, ReadItems, sizeof ReadItems);
    start(&db, &write, WriteItems, sizeof WriteItems);

    serve(&db, &read, &write);
    detach(&db, &read);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return floor_client::runMain("send-floor", run, argc, argv);
}
