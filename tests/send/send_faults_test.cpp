// Network faults between the terminal and the server, made by a proxy of
// the test's own on 127.0.0.1: connections reset at every step of a send, a
// commit whose reply is lost, an old attachment the server still holds, a
// connection broken while the terminal stood idle, and the order tables
// held by another program. After the user's next press every order is in the
// database exactly once and whole, and the screen is ready for the next one.
#include "startup/tform_base.h"
#include "history/tform_period.h"
#include "history/tform_status.h"
#include "order/order_fixture.h"
#include "send/tform_info.h"
#include "send/send_messages.h"
#include "ui/application.h"
#include "common/file_io.h"
#include "ui/program_state.h"
#include "common/terminal_error.h"
#include "support/fault_proxy.h"

#include <QDateEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {


// The order every test composes: tiles 2, 1, 1, 3.
const QStringList Composed {"102 x 1", "101 x 2", "103 x 1"};
const QStringList ComposedLines {"101|2|150.5", "102|1|25", "103|1|1.5"};

class SendFaults : public OrderFixture {
protected:
    SendFaults()
    {
        // The commit of a transaction that wrote an order is held while
        // HOLD_GEN is above 0.
        addHold(QStringLiteral("ON TRANSACTION COMMIT"), QStringLiteral("RDB$GET_CONTEXT('USER_TRANSACTION', 'ORDER_WRITTEN') IS NOT NULL"));
        database.run(QStringLiteral(R"(
SET TERM ^ ;
CREATE TRIGGER ZAKAZ_MARK FOR ZAKAZ AFTER INSERT
AS
BEGIN
  RDB$SET_CONTEXT('USER_TRANSACTION', 'ORDER_WRITTEN', '1');
END^
SET TERM ; ^
INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', '1');
)"));
        addSoupTeaAndWater();
        useMainLayout();
        // The terminal reaches the server through the proxy.
        writeWholeFile(programFile(QStringLiteral("Net.txt")),
                       "Local\r\n" + proxy.connectionString(database.path()).toLocal8Bit() + "\r\n");
    }

    ~SendFaults() override
    {
        // A hold left armed by a failed test must not keep the server busy.
        try {
            generator(QStringLiteral("HOLD_GEN"), -generator(QStringLiteral("HOLD_GEN")));
        } catch (const std::exception&) {
        }
    }

    static void compose(const QString& note)
    {
        touch(2);
        touch(1);
        touch(1);
        touch(3);
        Form_Info->Memo1->setPlainText(note);
    }

    // The order as composed, still on screen and open.
    static void expectOrderKept(const QString& note)
    {
        EXPECT_FALSE(programEndRequested());
        EXPECT_TRUE(OrderOpen);
        EXPECT_EQ(orderRows(), Composed);
        EXPECT_EQ(Form_Main->Panel999->text(), QStringLiteral("327,50"));
        EXPECT_EQ(Form_Info->Memo1->toPlainText(), note);
    }

    // The screen after a send: empty and ready for the next order.
    static void expectScreenCleared()
    {
        EXPECT_FALSE(OrderOpen);
        EXPECT_TRUE(orderRows().isEmpty());
        EXPECT_TRUE(Form_Main->Panel999->text().isEmpty());
        EXPECT_TRUE(Form_Info->Memo1->toPlainText().isEmpty());
    }

    // How many orders carry the note; each must hold the composed lines,
    // priced once by ADD_ZAKAZ_STR.
    int copiesOf(const QString& note) const
    {
        const QStringList orders = select(QStringLiteral("SELECT KOD FROM ZAKAZ WHERE MY_INFO = '%1'").arg(note), {"KOD"});
        for (const QString& order : orders)
            EXPECT_EQ(select(QStringLiteral("SELECT KOD_BLUDO_CALC, KOLVO, CENA FROM ZAKAZ_STR WHERE KOD_ZAKAZ = %1 "
                                            "ORDER BY KOD_BLUDO_CALC")
                                 .arg(order),
                             {"KOD_BLUDO_CALC", "KOLVO", "CENA"}),
                      ComposedLines)
                << note.toStdString();
        return static_cast<int>(orders.size());
    }

    bool waitFor(const std::function<bool()>& condition) const
    {
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Runs the step on a thread of the test's own while the terminal, on
    // this one, is held up in a database call.
    class Beside {
    public:
        explicit Beside(std::function<void()> step) : thread_(QThread::create(std::move(step))) { thread_->start(); }
        ~Beside() { thread_->wait(); }
        Beside(const Beside&) = delete;
        Beside& operator=(const Beside&) = delete;

    private:
        std::unique_ptr<QThread> thread_;
    };

    FaultProxy proxy;
};

} // namespace

TEST_F(SendFaults, ACommitWhoseReplyIsLostIsFoundWrittenAtTheNextPress)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("lost reply"));
    generator(QStringLiteral("HOLD_GEN"), 1);
    bool committed = false;
    {
        // The commit reaches the server and is done there; its reply never
        // reaches the terminal, and then the connection breaks.
        const Beside network([&] {
            if (!waitFor([&] { return generator(QStringLiteral("REACHED_GEN")) > 0; }))
                return;
            proxy.loseReplies(true);
            generator(QStringLiteral("HOLD_GEN"), -1);
            committed = waitFor([&] { return !select(QStringLiteral("SELECT KOD FROM ZAKAZ"), {"KOD"}).isEmpty(); });
            proxy.resetAll();
            proxy.loseReplies(false);
        });
        pressSend();
    }
    ASSERT_TRUE(committed);
    EXPECT_EQ(ui.errors(), QStringList {UnconfirmedMessage});
    expectOrderKept(QStringLiteral("lost reply"));
    EXPECT_EQ(copiesOf(QStringLiteral("lost reply")), 1);

    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(ui.messages(), QStringList {AlreadyWrittenMessage});
    // Found, not sent again: neither the due date nor the amount was asked.
    EXPECT_EQ(ui.shown().size(), 1u);
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("lost reply")), 1);

    compose(QStringLiteral("next"));
    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("next")), 1);
}

TEST_F(SendFaults, AResetAfterAnyRequestOfASendLeavesTheOrderWrittenOnceAfterTheNextPress)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    // The k-th request of the send reaches the server, its reply is lost
    // and the connection is reset; k runs over every request a send makes,
    // from the shift check to the commit.
    int reconnectedWithinThePress = 0, notSent = 0, unconfirmedWritten = 0, unconfirmedNotWritten = 0;
    int k = 1;
    for (;; ++k) {
        ASSERT_LT(k, 500) << "the send never ran out of requests";
        const QString note = QStringLiteral("reset %1").arg(k);
        compose(note);
        const qint64 before = proxy.requests();
        proxy.resetAfterRequest(k);
        pressSend();
        const bool faulted = proxy.requests() - before >= k;
        proxy.resetAfterRequest(0);
        if (!faulted) {
            ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
            expectScreenCleared();
            EXPECT_EQ(copiesOf(note), 1);
            break;
        }
        if (ui.errors().isEmpty()) {
            ++reconnectedWithinThePress;
        } else {
            const QStringList errors = ui.errors();
            ASSERT_EQ(errors.size(), 1) << note.toStdString();
            const bool unconfirmed = errors[0] == UnconfirmedMessage;
            if (!unconfirmed) {
                EXPECT_EQ(errors[0], NoConnectionMessage) << note.toStdString();
            }
            expectOrderKept(note);
            const int writtenBefore = copiesOf(note);
            if (!unconfirmed) {
                EXPECT_EQ(writtenBefore, 0) << note.toStdString();
            }

            pressSend();
            EXPECT_TRUE(ui.errors().isEmpty()) << note.toStdString() << ": " << ui.errors().join(u'\n').toStdString();
            if (writtenBefore == 1) {
                EXPECT_EQ(ui.messages(), QStringList {AlreadyWrittenMessage}) << note.toStdString();
                ++unconfirmedWritten;
            } else {
                ++(unconfirmed ? unconfirmedNotWritten : notSent);
            }
        }
        expectScreenCleared();
        EXPECT_EQ(copiesOf(note), 1) << note.toStdString();
        if (HasFailure())
            break;
    }
    std::printf("A send of 3 lines made %d requests; after a reset: %d sent within the same press, %d not sent, "
                "%d unconfirmed and found written, %d unconfirmed and sent anew\n",
                k - 1, reconnectedWithinThePress, notSent, unconfirmedWritten, unconfirmedNotWritten);
    EXPECT_GT(reconnectedWithinThePress, 0);
    EXPECT_GT(notSent, 0);
    EXPECT_GT(unconfirmedWritten, 0);
}

TEST_F(SendFaults, ACommitStillInFlightOnTheOldAttachmentIsWaitedFor)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("in flight"));
    generator(QStringLiteral("HOLD_GEN"), 1);
    {
        // The terminal's side breaks while its commit is held on the
        // server, which does not notice: the old attachment lives on.
        const Beside network([&] {
            if (waitFor([&] { return generator(QStringLiteral("REACHED_GEN")) > 0; }))
                proxy.abandonAll();
        });
        pressSend();
    }
    EXPECT_EQ(ui.errors(), QStringList {UnconfirmedMessage});
    expectOrderKept(QStringLiteral("in flight"));

    // The next press waits for the old attachment, in vain.
    pressSend();
    EXPECT_EQ(ui.errors(), QStringList {OldAttachmentMessage});
    expectOrderKept(QStringLiteral("in flight"));
    EXPECT_EQ(copiesOf(QStringLiteral("in flight")), 0);

    {
        // While the press after it waits, the held commit completes on the
        // old attachment, and only then does the server let it go.
        const Beside network([&] {
            QThread::msleep(500);
            generator(QStringLiteral("HOLD_GEN"), -1);
            if (waitFor([&] { return copiesOf(QStringLiteral("in flight")) == 1; }))
                proxy.resetAbandoned();
        });
        pressSend();
    }
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(ui.messages(), QStringList {AlreadyWrittenMessage});
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("in flight")), 1);
}

TEST_F(SendFaults, AConnectionBrokenWhileIdleIsMadeAgainAtTheFirstPress)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("after idle"));
    proxy.resetAll();
    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("after idle")), 1);

    proxy.resetAll();
    ui.clear();
    ui.answerModal([](QDialog& dialog) {
        Form_Period->DateTimePicker1->setDate(QDate::currentDate());
        Form_Period->DateTimePicker2->setDate(QDate::currentDate());
        Form_Period->BitBtn1->click();
        return dialog.result();
    });
    int rowsShown = -1;
    ui.answerModal([&](QDialog&) {
        rowsShown = Form_Status->JvDBGrid1->model()->rowCount();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(Form_Main->Btn_Status, Qt::LeftButton);
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(rowsShown, 1);
}

TEST_F(SendFaults, OrderTablesHeldElsewhereMakeTheSendGiveUpAndTheNextSendWritesOnce)
{
    database.run(QStringLiteral("INSERT INTO ZAKAZ (KOD, KOD_KLIENT, STATUS, KOD_SMENA) VALUES (1, 9, 1, 10)"));
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("busy"));
    // A back-office program holds an uncommitted change of an order.
    Database backOffice;
    database.connect(backOffice);
    Transaction change(backOffice, {QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("nowait")});
    Query update(change);
    update.setSql({QStringLiteral("UPDATE ZAKAZ SET STATUS = 2 WHERE KOD = 1")});
    update.exec();

    QElapsedTimer waited;
    waited.start();
    pressSend();
    EXPECT_LT(waited.elapsed(), 15000);
    EXPECT_EQ(ui.errors(), QStringList {BusyMessage});
    expectOrderKept(QStringLiteral("busy"));
    EXPECT_FALSE(Form_Base->TransactionWrite.isActive());
    EXPECT_EQ(copiesOf(QStringLiteral("busy")), 0);

    change.commit();
    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("busy")), 1);
}
