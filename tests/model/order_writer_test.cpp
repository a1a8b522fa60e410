// Writing an order with no window: the order row and its lines from an
// order table and a header, the shift check, a write that fails half-way,
// the order tables held by another program, and a connection reset after
// each request of a send, which never leaves the order doubled, half-written
// or lost once the send is pressed again.
#include "common/terminal_error.h"
#include "db/database_error.h"
#include "localtable/local_table.h"
#include "localtable/prepare_local_tables.h"
#include "model/order_rows.h"
#include "model/order_writer.h"
#include "windows/send/send_messages.h"
#include "model/data_module.h"
#include "support/fault_proxy.h"
#include "support/restaurant_rows.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {


// Each test gets a fresh temporary folder for the local tables, an order built in them, and a
// header whose note, a CR LF included, is also the key that copiesOf uses to find the written
// order.
class OrderWriter : public ::testing::Test, public RestaurantRows {
protected:
    // The dishes and tiles go into the database before the local tables are prepared. The two
    // single soup portions merge into one line of 2, so the amount is 2 × 150.5 + 1.5 = 302.5.
    OrderWriter()
    {
        addSoupTeaAndWater();
        PrepareLocalTables(folder.path() + u'/', kassa, count, menu);
        const OrderDish soup {101, QStringLiteral("Борщ"), 150.5};
        order.addPortions(soup, 1);
        order.addPortions(soup, 1);
        order.addPortions({103, QStringLiteral("Вода"), 1.5}, 1);
        header.login = QStringLiteral("anna");
        header.note = QStringLiteral("у окна\r\nбез лука");
        header.person = 5;
        header.date = QDate(2026, 12, 31);
        header.time = QTime(18, 30, 15);
        header.amount = 302.5;
    }

    // How many orders carry the note; each must hold the order's lines, priced.
    int copiesOf(const QString& note)
    {
        // Every expected line is sorted by dish code, so any copy of the order, doubled or not,
        // must show the soup line of 2 and then the water line of 1.
        const QStringList orders = select(QStringLiteral("SELECT KOD FROM ZAKAZ WHERE MY_INFO = '%1'").arg(note), {"KOD"});
        for (const QString& kod : orders)
            EXPECT_EQ(select(QStringLiteral("SELECT KOD_BLUDO_CALC, KOLVO, CENA FROM ZAKAZ_STR WHERE KOD_ZAKAZ = %1 "
                                            "ORDER BY KOD_BLUDO_CALC")
                                 .arg(kod),
                             {"KOD_BLUDO_CALC", "KOLVO", "CENA"}),
                      QStringList({"101|2|150.5", "103|1|1.5"}))
                << note.toStdString();
        // Zero means the order was not written, and 2 means it was doubled; callers compare
        // against exactly 1.
        return static_cast<int>(orders.size());
    }

    // Runs the step and returns the TerminalError's message, or an empty string when the step
    // returns normally. Exceptions of other types pass through to the test.
    static QString failureOf(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const TerminalError& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir folder;
    LocalTable kassa;
    LocalTable count;
    LocalTable menu;
    // The order is built on kassa and count, so it must be declared after them; members are
    // initialised in declaration order.
    OrderRows order {kassa, count};
    OrderHeader header;
    DataModule data;
    OrderSender sender;
};

} // namespace

TEST_F(OrderWriter, WritesTheHeaderAndEachLineInOneCommit)
{
    attachAsLoggedIn(data, database.connectionString());
    // ASSERT stops the test here, so the row checks below never run against a missing order.
    ASSERT_EQ(sender.send(data, kassa, header), OrderSender::Outcome::Sent);
    EXPECT_FALSE(data.TransactionWrite.isActive());
    // SUMMA, NEW_SUMMA and KASSA all carry the header amount with a zero markup. TIME_OPEN reads
    // back with milliseconds, and the note keeps its CR LF.
    EXPECT_EQ(select(QStringLiteral("SELECT INFO_ZAKAZ, KOD_SMENA, KOD_MENU, KOD_KLIENT, STATUS, DATE_OPEN, TIME_OPEN, SUMMA, "
                                    "NEW_SUMMA, PERCENT_NACENKA, NAME_NACENKA, MY_INFO, KOD_PERSON, KASSA FROM ZAKAZ"),
                     {"INFO_ZAKAZ", "KOD_SMENA", "KOD_MENU", "KOD_KLIENT", "STATUS", "DATE_OPEN", "TIME_OPEN", "SUMMA",
                      "NEW_SUMMA", "PERCENT_NACENKA", "NAME_NACENKA", "MY_INFO", "KOD_PERSON", "KASSA"}),
              QStringList({QStringLiteral("anna|1|1|5|1|2026-12-31|18:30:15.000|302.5|302.5|0||у окна\r\nбез лука|5|302.5")}));
    EXPECT_EQ(copiesOf(header.note), 1);
    // Keys from MY_GEN: the order's first, then one per line in the table's order.
    EXPECT_EQ(select(QStringLiteral("SELECT Z.KOD - S.KOD_ZAKAZ AS SAME, S.KOD - Z.KOD AS STEP FROM ZAKAZ Z "
                                    "JOIN ZAKAZ_STR S ON S.KOD_ZAKAZ = Z.KOD ORDER BY S.KOD"),
                     {"SAME", "STEP"}),
              QStringList({"0|1", "0|2"}));
}

TEST_F(OrderWriter, NoOpenShiftWritesNothing)
{
    attachAsLoggedIn(data, database.connectionString());
    // Status 10 closes every shift. The send then reports ShiftClosed as an outcome rather than
    // throwing.
    database.run(QStringLiteral("UPDATE SMENA SET STATUS = 10"));
    EXPECT_EQ(sender.send(data, kassa, header), OrderSender::Outcome::ShiftClosed);
    EXPECT_FALSE(data.TransactionWrite.isActive());
    EXPECT_TRUE(select(QStringLiteral("SELECT KOD FROM ZAKAZ"), {"KOD"}).isEmpty());
}

TEST_F(OrderWriter, AWriteThatFailsHalfWayIsRolledBackAndTheNextSendWritesItWhole)
{
    attachAsLoggedIn(data, database.connectionString());
    // The trigger lets the soup line in and refuses the water line, so the send fails after part
    // of the order is already inserted.
    database.run(QStringLiteral(R"(
CREATE EXCEPTION NO_WATER 'no water today';
SET TERM ^ ;
CREATE TRIGGER REFUSE_WATER FOR ZAKAZ_STR BEFORE INSERT
AS
BEGIN
  IF (NEW.KOD_BLUDO_CALC = 103 AND RDB$GET_CONTEXT('USER_SESSION', 'WATER') IS NULL) THEN EXCEPTION NO_WATER;
END^
SET TERM ; ^
)"));
    try {
        // The server's refusal reaches the caller as a DatabaseError, not as a TerminalError.
        sender.send(data, kassa, header);
        ADD_FAILURE() << "the refused line did not stop the send";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no water today"))) << e.message().toStdString();
    }
    EXPECT_FALSE(data.TransactionWrite.isActive());
    // A refusal is a definite answer, so nothing is left unconfirmed and the rolled-back send
    // leaves no row.
    EXPECT_FALSE(sender.hasUnconfirmed());
    EXPECT_EQ(copiesOf(header.note), 0);

    // Session context belongs to the attachment, so this relies on the read and write transactions
    // sharing one connection for the trigger to see WATER.
    Query allowWater(data.TransactionRead);
    allowWater.setSql({QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'WATER', '1') AS DONE FROM RDB$DATABASE")});
    allowWater.open();
    allowWater.close();
    ASSERT_EQ(sender.send(data, kassa, header), OrderSender::Outcome::Sent);
    EXPECT_EQ(copiesOf(header.note), 1);
}

TEST_F(OrderWriter, OrderTablesHeldByAnotherProgramGiveUpAtTheLockTimeout)
{
    database.run(QStringLiteral("INSERT INTO ZAKAZ (KOD, STATUS) VALUES (1, 1)"));
    attachAsLoggedIn(data, database.connectionString());
    // With lock_timeout=1 the write waits about a second for the held tables before giving up,
    // instead of waiting without end.
    data.TransactionWrite.setParams({QStringLiteral("write"), QStringLiteral("consistency"), QStringLiteral("lock_timeout=1")});
    Database other;
    database.connect(other);
    // The update on row 1 stays uncommitted until the rollback below. That blocks the consistency
    // transaction, which takes the order tables for itself.
    Transaction holding(other, {QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("nowait")});
    Query update(holding);
    update.setSql({QStringLiteral("UPDATE ZAKAZ SET STATUS = 2 WHERE KOD = 1")});
    update.exec();

    EXPECT_EQ(failureOf([&] { sender.send(data, kassa, header); }), BusyMessage);
    EXPECT_FALSE(data.TransactionWrite.isActive());
    // Releasing the lock lets the same send go through once, which shows the timed-out attempt
    // left nothing behind.
    holding.rollback();
    ASSERT_EQ(sender.send(data, kassa, header), OrderSender::Outcome::Sent);
    EXPECT_EQ(copiesOf(header.note), 1);
}

TEST_F(OrderWriter, AResetAfterAnyRequestOfASendLeavesTheOrderWrittenOnceAfterTheNextSend)
{
    // The program's connection goes through the proxy, while copiesOf reads through the fixture's
    // direct connection, which the resets never touch.
    FaultProxy proxy;
    attachAsLoggedIn(data, proxy.connectionString(database.path()));
    // The k-th request of the send reaches the server, its reply is lost
    // and the connection is reset; k runs over every request of the send.
    int reconnectedWithinTheSend = 0, notSent = 0, unconfirmedWritten = 0;
    int k = 1;
    for (;; ++k) {
        ASSERT_LT(k, 500) << "the send never ran out of requests";
        // A new note for each k keeps each round's order apart from the orders of earlier rounds.
        header.note = QStringLiteral("reset %1").arg(k);
        const qint64 before = proxy.requests();
        proxy.resetAfterRequest(k);
        const QString failure = failureOf([&] { sender.send(data, kassa, header); });
        // If the send made fewer than k requests, it finished before the fault could fire. So k-1
        // is the number of requests a whole send makes, and the loop ends.
        const bool faulted = proxy.requests() - before >= k;
        // Faults are switched off before the checks, so the resend and earlierSendWritten below
        // run on a working connection.
        proxy.resetAfterRequest(0);
        if (!faulted) {
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            EXPECT_EQ(copiesOf(header.note), 1);
            break;
        }
        // The reset was absorbed: the sender reconnected and finished within the same call.
        if (failure.isEmpty()) {
            ++reconnectedWithinTheSend;
        } else {
            const bool unconfirmed = failure == UnconfirmedMessage;
            EXPECT_EQ(unconfirmed, sender.hasUnconfirmed()) << k;
            if (!unconfirmed) {
                // Any failure other than UnconfirmedMessage must be NoConnectionMessage with
                // nothing written.
                EXPECT_EQ(failure, NoConnectionMessage) << k;
                EXPECT_EQ(copiesOf(header.note), 0) << k;
            }
            // earlierSendWritten is asked only when the outcome is unconfirmed, and it clears that
            // state either way, as the next check requires.
            const bool written = sender.hasUnconfirmed() && sender.earlierSendWritten(data);
            EXPECT_FALSE(sender.hasUnconfirmed());
            EXPECT_EQ(written, copiesOf(header.note) == 1) << k;
            if (!written) {
                // A send that was not written is pressed again and must write the order exactly
                // once.
                EXPECT_EQ(sender.send(data, kassa, header), OrderSender::Outcome::Sent) << k;
            }
            ++(written ? unconfirmedWritten : notSent);
        }
        EXPECT_EQ(copiesOf(header.note), 1) << k;
        // Stops at the first failing k, so one fault does not repeat its errors for every later
        // request.
        if (HasFailure())
            break;
    }
    std::printf("A send of 2 lines made %d requests; after a reset: %d sent within the same send, %d not sent, "
                "%d unconfirmed and found written\n",
                k - 1, reconnectedWithinTheSend, notSent, unconfirmedWritten);
    // Each of the three outcomes must occur at least once, so the resets really hit a request
    // before, during and after the commit.
    EXPECT_GT(reconnectedWithinTheSend, 0);
    EXPECT_GT(notSent, 0);
    EXPECT_GT(unconfirmedWritten, 0);
}
