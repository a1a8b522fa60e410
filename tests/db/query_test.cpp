// Statements against the real server: parameters and fields of every type,
// code page 1251, BLOBs, column names of expressions and error texts.
#include "db/database_error.h"
#include "db_test.h"

#include <QDate>
#include <QTime>
#include <limits>

namespace {

class DbQuery : public DbTest {
protected:
    DbQuery()
    {
        server.run("CREATE TABLE T (K INTEGER, I BIGINT, S SMALLINT, D DOUBLE PRECISION, N NUMERIC(9,2),"
                   " V VARCHAR(50), C CHAR(4), DT DATE, TM TIME, TS TIMESTAMP,"
                   " B BLOB SUB_TYPE BINARY, X BLOB SUB_TYPE TEXT)");
    }

    // Writes one row with the value set by setter into column, and reads it back.
    template <typename Set>
    void writeRow(const char* column, Set set)
    {
        // Each call builds a new Query on the write transaction; the column name is spliced into
        // the SQL text, while the value itself goes through the :V parameter that the setter
        // callback fills.
        Query insert(write);
        insert.setSql({QStringLiteral("INSERT INTO T (K, %1) VALUES (1, :V)").arg(QLatin1String(column))});
        set(insert);
        insert.exec();
        // The commit is what lets the fixture's separate read transaction see the row, since
        // readers see only committed rows.
        write.commit();
    }

    // Expects the single row with K = 1 written before; the assertion stops only this helper, so
    // callers go on to read fields regardless.
    void openRow(Query& q)
    {
        q.setSql({"SELECT * FROM T WHERE K = 1"});
        q.open();
        ASSERT_FALSE(q.eof());
    }
};

} // namespace

TEST_F(DbQuery, EveryTypeTravelsBothWays)
{
    const QDate date(2024, 2, 29);
    const QTime time(23, 59, 58, 123);
    Query insert(write);
    insert.setSql({"INSERT INTO T (K, I, S, D, N, V, C, DT, TM)",
                   "VALUES (:K, :I, :S, :D, :N, :V, :C, :DT, :TM)"});
    insert.setInt32("K", 1);
    // The lowest 64-bit value checks that the full range survives the round trip, and 32768 below
    // zero is the lowest SMALLINT.
    insert.setInt64("I", std::numeric_limits<qint64>::min());
    insert.setInt32("S", -32768);
    insert.setDouble("D", 0.1);
    // N is NUMERIC(9,2) but is set from a double; 150.5 has two decimals at most, so it reads back
    // exactly.
    insert.setDouble("N", 150.5);
    insert.setString("V", "text");
    insert.setString("C", "ab");
    insert.setDate("DT", date);
    insert.setTime("TM", time);
    insert.exec();
    write.commit();

    Query q(read);
    openRow(q);
    EXPECT_EQ(q.asInt64("I"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(q.asInt32("S"), -32768);
    EXPECT_EQ(q.asDouble("D"), 0.1);
    EXPECT_EQ(q.asDouble("N"), 150.5);
    EXPECT_EQ(q.asString("V"), "text");
    // C is CHAR(4), so the two-character value comes back padded with two spaces to the column's
    // width.
    EXPECT_EQ(q.asString("C"), "ab  ");
    EXPECT_EQ(q.asDate("DT"), date);
    EXPECT_EQ(q.asTime("TM"), time);
    EXPECT_FALSE(q.isNull("V"));
    // TS was never named in the INSERT, so the server leaves it null while V, which was set, is
    // not.
    EXPECT_TRUE(q.isNull("TS"));
}

TEST_F(DbQuery, NullReadsAsZeroOrEmptyAndCanBeWritten)
{
    // Only V is set to null explicitly; every other column read below is null because the INSERT
    // leaves it out.
    writeRow("V", [](Query& q) { q.setNull("V"); });
    Query q(read);
    openRow(q);
    for (const char* column : {"I", "D", "V", "DT", "TM", "B", "X"})
        EXPECT_TRUE(q.isNull(column)) << column;
    // Reading a null gives the type's empty value rather than throwing: zero, an empty string, an
    // invalid date or time, or no bytes.
    EXPECT_EQ(q.asInt32("I"), 0);
    EXPECT_EQ(q.asDouble("D"), 0.0);
    EXPECT_EQ(q.asString("V"), QString());
    EXPECT_FALSE(q.asDate("DT").isValid());
    EXPECT_FALSE(q.asTime("TM").isValid());
    EXPECT_TRUE(q.asBytes("B").isEmpty());
}

// asInt32 keeps the low 32 bits in two's complement: 2147483648 is 2^31 and reads as -2^31,
// 4294967297 is 2^32 + 1 and reads as 1, and -2147483649 wraps to 2147483647.
TEST_F(DbQuery, SixtyFourBitValuesReadThroughTheirLowThirtyTwoBits)
{
    const struct {
        qint64 stored;
        qint32 read;
    } cases[] = {
        {0, 0},
        {2147483647, 2147483647},
        {2147483648LL, -2147483648LL},
        {4294967295LL, -1},
        {4294967297LL, 1},
        {-1, -1},
        {-2147483649LL, 2147483647},
    };
    Query insert(write);
    insert.setSql({"INSERT INTO T (I) VALUES (:I)"});
    for (const auto& c : cases) {
        insert.setInt64("I", c.stored);
        insert.exec();
    }
    write.commit();

    Query q(read);
    q.setSql({"SELECT I FROM T WHERE I = :I"});
    for (const auto& c : cases) {
        q.setInt64("I", c.stored);
        // The same statement is reopened for each case with a new parameter value, without
        // changing the SQL text.
        q.open();
        ASSERT_FALSE(q.eof()) << c.stored;
        EXPECT_EQ(q.asInt32("I"), c.read) << c.stored;
        EXPECT_EQ(q.asInt64("I"), c.stored);
    }
}

TEST_F(DbQuery, TextTravelsInCodePage1251BothWays)
{
    // Every character here, including the guillemets, the numero sign and the dash, has a place in
    // code page 1251.
    const QString text = QStringLiteral("Борщ «Украинский» №1 — 150р");
    const QString note = QStringLiteral("Без лука.\nПодать к 19:00, стол №5");
    Query insert(write);
    insert.setSql({"INSERT INTO T (K, V, X) VALUES (1, :V, :X)"});
    insert.setString("V", text);
    insert.setString("X", note);
    insert.exec();
    write.commit();

    Query q(read);
    // The literal in the WHERE clause is converted along with the SQL text; finding the row shows
    // that the literal and the bound parameter encode the same way.
    q.setSql({"SELECT V, X, CHAR_LENGTH(V) AS LEN, OCTET_LENGTH(V) AS BYTES FROM T WHERE V = 'Борщ «Украинский» №1 — 150р'"});
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("V"), text);
    EXPECT_EQ(q.asString("X"), note);
    // One byte per character: stored as 1251, not as UTF-8.
    EXPECT_EQ(q.asInt32("LEN"), text.size());
    EXPECT_EQ(q.asInt32("BYTES"), text.size());
}

TEST_F(DbQuery, TextCodePage1251CannotHoldIsRefusedBeforeSending)
{
    Query insert(write);
    insert.setSql({"INSERT INTO T (K, V) VALUES (1, :V)"});
    // The emoji has no 1251 form, so binding it throws at once, before anything reaches the
    // server.
    EXPECT_THROW(insert.setString("V", QStringLiteral("Пицца 🍕")), TerminalError);
    insert.setSql({QStringLiteral("INSERT INTO T (K, V) VALUES (1, '中')")});
    // A character with no 1251 form inside the SQL text itself is refused at exec; afterwards the
    // statement stays unprepared and the write transaction never starts.
    EXPECT_THROW(insert.exec(), TerminalError);
    EXPECT_FALSE(insert.isPrepared());
    EXPECT_FALSE(write.isActive());
}

TEST_F(DbQuery, BinaryAndTextBlobs)
{
    // The picture is 100002 bytes in all, the two leading letters followed by the byte values 0 to
    // 255 repeated over and over.
    QByteArray picture("BM");
    for (int i = 0; i < 100000; ++i)
        picture.append(static_cast<char>(i % 256));
    Query insert(write);
    insert.setSql({"INSERT INTO T (K, B, X) VALUES (:K, :B, :X)"});
    insert.setInt32("K", 1);
    insert.setBytes("B", picture);
    // At 70000 characters the text must travel as a BLOB, and the X column is a text BLOB.
    insert.setString("X", QString(70000, QChar(u'ж')));
    insert.exec();
    insert.setInt32("K", 2);
    // Row 2 binds an empty byte array and an empty string; these are stored as empty values, not
    // as nulls.
    insert.setBytes("B", QByteArray());
    insert.setString("X", QString());
    insert.exec();
    // Short values go as CHAR, which the server writes into the BLOB.
    const QByteArray small("\0\x01BM\xff\0", 6);
    insert.setInt32("K", 3);
    insert.setBytes("B", small);
    insert.setString("X", QStringLiteral("Щи да каша\r\nпища наша"));
    insert.exec();
    write.commit();

    Query q(read);
    q.setSql({"SELECT K, B, X FROM T ORDER BY K"});
    q.open();
    EXPECT_EQ(q.asBytes("B"), picture);
    EXPECT_EQ(q.asString("X"), QString(70000, QChar(u'ж')));
    q.next();
    // Empty, but not null.
    EXPECT_FALSE(q.isNull("B"));
    EXPECT_TRUE(q.asBytes("B").isEmpty());
    EXPECT_FALSE(q.isNull("X"));
    EXPECT_EQ(q.asString("X"), QString(""));
    q.next();
    EXPECT_EQ(q.asBytes("B"), small);
    EXPECT_EQ(q.asString("X"), QStringLiteral("Щи да каша\r\nпища наша"));
}

TEST_F(DbQuery, ExpressionColumnsCarryTheServersNames)
{
    Query q(read);
    q.setSql({"SELECT MAX(NUMBER_VER) FROM MY_VERSION"});
    q.open();
    // An unaliased aggregate takes the function's name as its column name.
    EXPECT_EQ(q.fieldNames(), QStringList {"MAX"});
    EXPECT_EQ(q.asInt32("MAX"), 59);

    // clear followed by addLine builds the SQL text one line at a time, in place of setSql.
    q.clear();
    q.addLine("SELECT GEN_ID(MY_GEN, 1) FROM RDB$DATABASE");
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList {"GEN_ID"});
    const qint32 key = q.asInt32("GEN_ID");
    q.close();
    q.open();
    // Field lookup ignores case, and each open runs GEN_ID once more, so the second value is one
    // above the first.
    EXPECT_EQ(q.asInt32("gen_id"), key + 1);

    server.run("DELETE FROM MY_VERSION");
    q.setSql({"SELECT MAX(NUMBER_VER) FROM MY_VERSION"});
    q.open();
    // With no rows left, MAX gives one row holding null, which asInt32 reads as 0.
    EXPECT_TRUE(q.isNull("MAX"));
    EXPECT_EQ(q.asInt32("MAX"), 0);
}

TEST_F(DbQuery, RepeatedNameAndLiteralsAgainstTheServer)
{
    server.run("INSERT INTO T (K, V) VALUES (1, ':N');"
               "INSERT INTO T (K, V) VALUES (2, 'b');"
               "INSERT INTO T (K, V) VALUES (3, 'c')");
    Query q(read);
    // The names in the line comment, in the string literal and in the block comment are not
    // parameters; only the two uses of :N outside them are, and one value fills both.
    q.setSql({"SELECT K FROM T -- :COMMENT",
              "WHERE (K = :N OR K = :N + 1 OR V = ':N') /* :M */",
              "ORDER BY K"});
    // The name is matched without regard to case; with N = 2 the clause picks K = 2, K = 3 and the
    // row whose V is the literal ':N', three rows in all.
    q.setInt32("n", 2);
    q.open();
    q.fetchAll();
    ASSERT_EQ(q.recordCount(), 3);
    // COMMENT appears only inside a comment, so it is no parameter and naming it throws.
    EXPECT_THROW(q.setInt32("COMMENT", 1), DatabaseError);
}

TEST_F(DbQuery, RowsStayInMemoryAndCanBeScannedAgain)
{
    server.run("INSERT INTO T (K) VALUES (1); INSERT INTO T (K) VALUES (2); INSERT INTO T (K) VALUES (3)");
    Query q(read);
    q.setSql({"SELECT K FROM T ORDER BY K"});
    q.open();
    // fetchAll loads every row into memory, so recordCount holds the full count and first can
    // rewind for a second pass.
    q.fetchAll();
    EXPECT_EQ(q.recordCount(), 3);
    for (int pass = 0; pass < 2; ++pass) {
        QList<int> keys;
        for (q.first(); !q.eof(); q.next())
            keys << q.asInt32("K");
        EXPECT_EQ(keys, QList<int>({1, 2, 3}));
        // Past the end the last row stays current.
        EXPECT_EQ(q.asInt32("K"), 3);
    }

    q.close();
    EXPECT_FALSE(q.isOpen());
    q.setSql({"SELECT K FROM T WHERE K > 10"});
    q.open();
    EXPECT_TRUE(q.isOpen());
    EXPECT_TRUE(q.eof());
    // An empty result is open yet at eof from the start, and with no row current every field reads
    // as null.
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.isNull("K"));
}

TEST_F(DbQuery, MisuseIsReportedWithoutReachingTheServer)
{
    Query q(read);
    q.setSql({"SELECT K FROM T WHERE K = :K"});
    EXPECT_THROW(q.setInt32("X", 1), DatabaseError);
    // Opening fails while a parameter of the statement still has no value.
    EXPECT_THROW(q.open(), DatabaseError) << "K has no value";
    q.setInt32("K", 1);
    q.open();
    EXPECT_THROW(q.asInt32("NOPE"), DatabaseError);
    // exec is refused on a statement that has been opened as a select.
    EXPECT_THROW(q.exec(), DatabaseError) << "a select is opened";

    Query insert(write);
    insert.setSql({"INSERT INTO T (K) VALUES (1)"});
    // open is refused on a statement that returns no rows, and the unnamed ? marker below is
    // refused as well.
    EXPECT_THROW(insert.open(), DatabaseError);
    insert.setSql({"INSERT INTO T (K) VALUES (?)"});
    EXPECT_THROW(insert.exec(), DatabaseError) << "unnamed parameter";
}

TEST_F(DbQuery, ServerErrorsCarryTheServersText)
{
    Query q(read);
    q.setSql({"SELECT * FROM NO_SUCH_TABLE"});
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Table unknown")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
        EXPECT_NE(e.code(), 0);
    }
    // A failed prepare leaves the query unprepared, so the next setSql starts afresh.
    EXPECT_FALSE(q.isPrepared());

    // The same query works after the failure.
    q.setSql({"SELECT COUNT(*) FROM T"});
    q.open();
    EXPECT_EQ(q.asInt32("COUNT"), 0);

    Query insert(write);
    insert.setSql({"INSERT INTO T (K, V) VALUES (1, :V)"});
    // 51 characters is one more than VARCHAR(50) holds, and the server reports the overflow.
    insert.setString("V", QString(51, QChar(u'я')));
    try {
        insert.exec();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("string right truncation")) << e.message().toStdString();
    }
}

TEST_F(DbQuery, TheSameTextAgainStaysPreparedButNeedsItsValuesAgain)
{
    Query q(read);
    q.setSql({"SELECT CAST(:N AS INTEGER) AS V FROM RDB$DATABASE"});
    q.setInt32("N", 7);
    q.open();
    EXPECT_EQ(q.asInt32("V"), 7);
    // Setting identical text keeps the prepared statement but closes it and drops the bound
    // values, so open throws until N is set again.
    q.setSql({"SELECT CAST(:N AS INTEGER) AS V FROM RDB$DATABASE"});
    EXPECT_TRUE(q.isPrepared());
    EXPECT_FALSE(q.isOpen());
    EXPECT_THROW(q.open(), TerminalError);
    q.setInt32("N", 8);
    q.open();
    EXPECT_EQ(q.asInt32("V"), 8);
    q.setSql({"SELECT CAST(:N AS INTEGER) + 1 AS V FROM RDB$DATABASE"});
    // Any change in the text, even an added "+ 1", discards the preparation.
    EXPECT_FALSE(q.isPrepared());
}

TEST_F(DbQuery, TextsTakenInTurnStayPreparedUntilTheConnectionGoes)
{
    const QStringList first {"SELECT CAST(:N AS INTEGER) AS V FROM RDB$DATABASE"};
    const QStringList second {"SELECT CAST(:N AS INTEGER) + 1 AS V FROM RDB$DATABASE"};
    Query q(read);
    for (int turn = 1; turn <= 3; ++turn) {
        for (const int plus : {0, 1}) {
            q.setSql(plus == 0 ? first : second);
            // Turn 1 prepares each text for the first time, while turns 2 and 3 find both still
            // prepared even though they alternate; in turn 3 the second text gives 3 + 1 = 4.
            EXPECT_EQ(q.isPrepared(), turn > 1) << turn;
            q.setInt32("N", turn);
            q.open();
            EXPECT_EQ(q.asInt32("V"), turn + plus);
        }
    }
    db.disconnect();
    server.connect(db);
    q.setSql(first);
    // Reconnecting the database drops every preparation that was made on the old attachment.
    EXPECT_FALSE(q.isPrepared());
    q.setInt32("N", 5);
    q.open();
    EXPECT_EQ(q.asInt32("V"), 5);
}

TEST_F(DbQuery, AQueryWhoseFirstFetchFailsIsNotOpen)
{
    // The division is made when the row is fetched, not when the statement runs.
    server.run("INSERT INTO T (K) VALUES (0)");
    Query q(read);
    q.setSql({"SELECT 1 / K AS X FROM T"});
    // The division by zero surfaces only on the first fetch, inside open, which then leaves the
    // query closed.
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.isOpen());
    server.run("UPDATE T SET K = 2");
    q.open();
    EXPECT_TRUE(q.isOpen());
    // After K is set to 2, 1 / K is an integer division and gives 0.
    EXPECT_EQ(q.asInt32("X"), 0);
}
