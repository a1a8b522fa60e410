// Network faults between the terminal and the server, made by a proxy of
// the test's own on 127.0.0.1: connections reset at every step of a send, a
// commit whose reply is lost, an old attachment the server still holds, a
// connection broken while the terminal stood idle, the order tables held by
// another program, and a dead cable (the proxy stalled) while idle, at every
// step of a send, in "Статус" and at the login. After the user's next press
// every order is in the database exactly once and whole, and the screen is
// ready for the next one; no press waits more than 20 s for its message.
#include "windows/startup/tform_base.h"
#include "windows/startup/tform_vhod.h"
#include "windows/history/tform_period.h"
#include "windows/history/tform_status.h"
#include "windows/order/order_fixture.h"
#include "windows/send/tform_info.h"
#include "windows/send/send_messages.h"
#include "ui/application.h"
#include "common/file_io.h"
#include "common/terminal_error.h"
#include "support/fault_proxy.h"
#include "ui/server_wait_banner.h"

#include <QApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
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

    void compose(const QString& note)
    {
        touch(2);
        touch(1);
        touch(1);
        touch(3);
        forms->Form_Info->Memo1->setPlainText(note);
    }

    // The order as composed, still on screen and open.
    void expectOrderKept(const QString& note)
    {
        EXPECT_FALSE(programEndRequested());
        EXPECT_TRUE(forms->session.OrderOpen);
        EXPECT_EQ(orderRows(), Composed);
        EXPECT_EQ(forms->Form_Main->Panel999->text(), QStringLiteral("327,50"));
        EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), note);
    }

    // The screen after a send: empty and ready for the next order.
    void expectScreenCleared()
    {
        EXPECT_FALSE(forms->session.OrderOpen);
        EXPECT_TRUE(orderRows().isEmpty());
        EXPECT_TRUE(forms->Form_Main->Panel999->text().isEmpty());
        EXPECT_TRUE(forms->Form_Info->Memo1->toPlainText().isEmpty());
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

    // Seconds from the press, or from its confirmation when one is asked,
    // to the first message it shows; -1 when it shows none.
    double secondsToMessage(const std::function<void()>& press)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 from = 0;
        qint64 message = -1;
        ui.onShown = [&](const Shown& shown) {
            if (shown.kind == Shown::Kind::Confirmation)
                from = clock.elapsed();
            else if ((shown.kind == Shown::Kind::Error || shown.kind == Shown::Kind::Information) && message < 0)
                message = clock.elapsed();
        };
        press();
        ui.onShown = nullptr;
        return message < 0 ? -1 : static_cast<double>(message - from) / 1000;
    }

    // Answers the period dialog for today through its OK button.
    void answerPeriodForToday()
    {
        ui.answerModal([this](QDialog& dialog) {
            forms->Form_Period->DateTimePicker1->setDate(QDate::currentDate());
            forms->Form_Period->DateTimePicker2->setDate(QDate::currentDate());
            QTest::mouseClick(forms->Form_Period->BitBtn1, Qt::LeftButton);
            return dialog.result();
        });
    }

    // Presses "Статус" for today; the rows the status window showed, or -1
    // when it was not shown.
    int statusRowsForToday()
    {
        ui.clear();
        answerPeriodForToday();
        int rowsShown = -1;
        ui.answerModal([&](QDialog&) {
            rowsShown = forms->Form_Status->JvDBGrid1->model()->rowCount();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(forms->Form_Main->Btn_Status, Qt::LeftButton);
        return rowsShown;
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

    // A back-office program holding an uncommitted change of an order: no
    // send can reserve the order tables until it ends.
    class HeldOrder {
    public:
        HeldOrder(const TestDatabase& database, int key)
            : change_(backOffice_, {QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("nowait")})
        {
            database.connect(backOffice_);
            Query update(change_);
            update.setSql({QStringLiteral("UPDATE ZAKAZ SET STATUS = 2 WHERE KOD = %1").arg(key)});
            update.exec();
        }
        void commit() { change_.commit(); }

    private:
        Database backOffice_;
        Transaction change_;
    };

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
    const int rowsShown = statusRowsForToday();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(rowsShown, 1);
}

TEST_F(SendFaults, OrderTablesHeldElsewhereMakeTheSendGiveUpAndTheNextSendWritesOnce)
{
    database.run(QStringLiteral("INSERT INTO ZAKAZ (KOD, KOD_KLIENT, STATUS, KOD_SMENA) VALUES (1, 9, 1, 10)"));
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("busy"));
    HeldOrder change(database, 1);

    QElapsedTimer waited;
    waited.start();
    pressSend();
    EXPECT_LT(waited.elapsed(), 15000);
    EXPECT_EQ(ui.errors(), QStringList {BusyMessage});
    expectOrderKept(QStringLiteral("busy"));
    EXPECT_FALSE(forms->Form_Base->TransactionWrite.isActive());
    EXPECT_EQ(copiesOf(QStringLiteral("busy")), 0);

    change.commit();
    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("busy")), 1);
}

TEST_F(SendFaults, AStallWhileIdleEndsTheSendWithAMessageAndTheNextPressWritesOnce)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("dead cable"));
    // The cable dies while the terminal stands idle: nothing comes back,
    // nothing is reset.
    proxy.stall(true);
    const double waited = secondsToMessage([&] { pressSend(); });
    std::printf("Dead cable while idle: the send's message %.1f s after the confirmation\n", waited);
    EXPECT_EQ(ui.errors(), QStringList {NoConnectionMessage});
    EXPECT_GT(waited, 0);
    EXPECT_LE(waited, 20);
    expectOrderKept(QStringLiteral("dead cable"));
    EXPECT_EQ(copiesOf(QStringLiteral("dead cable")), 0);

    proxy.stall(false);
    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    expectScreenCleared();
    EXPECT_EQ(copiesOf(QStringLiteral("dead cable")), 1);
}

// The k-th request of the send reaches the server and the cable dies with
// its reply on the way back (Forwarded); or the cable dies with the request
// itself on its way, to be delivered when the cable comes back (Held).
enum class Stalled { Forwarded, Held };

void PrintTo(Stalled stalled, std::ostream* out)
{
    *out << (stalled == Stalled::Forwarded ? "Forwarded" : "Held");
}

class SendStalls : public SendFaults, public ::testing::WithParamInterface<Stalled> {};

TEST_P(SendStalls, AStallAtAnyRequestOfASendLeavesTheOrderWrittenOnceAfterTheNextPress)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    // Short bounds keep the sweep quick; the terminal's own are the other
    // stall tests' business.
    forms->Form_Base->MyDB.line().setAnswerLimit(std::chrono::seconds(2));
    forms->Form_Base->MyDB.setAttachLimit(std::chrono::seconds(2));
    const bool forwarded = GetParam() == Stalled::Forwarded;
    int stalledSends = 0, foundWritten = 0;
    double longestWait = 0;
    for (int k = 1;; ++k) {
        ASSERT_LT(k, 500) << "the send never ran out of requests";
        const QString note = QStringLiteral("stall %1").arg(k);
        compose(note);
        const qint64 stallsBefore = proxy.stallsInjected();
        proxy.stallAfterRequest(k, forwarded);
        const double waited = secondsToMessage([&] { pressSend(); });
        const bool stalled = proxy.stallsInjected() > stallsBefore;
        proxy.stallAfterRequest(0);
        proxy.stall(false);
        if (!stalled) {
            ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
            expectScreenCleared();
            EXPECT_EQ(copiesOf(note), 1);
            break;
        }
        ++stalledSends;
        ASSERT_EQ(ui.errors().size(), 1) << note.toStdString();
        const bool unconfirmed = ui.errors()[0] == UnconfirmedMessage;
        if (!unconfirmed) {
            EXPECT_EQ(ui.errors()[0], NoConnectionMessage) << note.toStdString();
        }
        EXPECT_LE(waited, 20) << note.toStdString();
        longestWait = std::max(longestWait, waited);
        expectOrderKept(note);

        pressSend();
        EXPECT_TRUE(ui.errors().isEmpty()) << note.toStdString() << ": " << ui.errors().join(u'\n').toStdString();
        if (!ui.messages().isEmpty()) {
            EXPECT_TRUE(unconfirmed) << note.toStdString();
            EXPECT_EQ(ui.messages(), QStringList {AlreadyWrittenMessage}) << note.toStdString();
            ++foundWritten;
        }
        expectScreenCleared();
        EXPECT_EQ(copiesOf(note), 1) << note.toStdString();
        if (HasFailure())
            return;
    }
    std::printf("Stalls %s each request of a send: %d sends stalled, the longest %.1f s to the message; "
                "%d found written at the next press\n",
                forwarded ? "after" : "at", stalledSends, longestWait, foundWritten);
    // The commit, delivered before or after the terminal gave up on it.
    EXPECT_GT(foundWritten, 0);
}

INSTANTIATE_TEST_SUITE_P(, SendStalls, ::testing::Values(Stalled::Forwarded, Stalled::Held),
                         [](const ::testing::TestParamInfo<Stalled>& info) {
                             return std::string(info.param == Stalled::Forwarded ? "Forwarded" : "Held");
                         });

TEST_F(SendFaults, AStallDuringStatusEndsWithAMessageAndTheNextPressShowsTheOrders)
{
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    compose(QStringLiteral("for status"));
    pressSend();
    ASSERT_EQ(copiesOf(QStringLiteral("for status")), 1);

    ui.clear();
    proxy.stall(true);
    answerPeriodForToday();
    const double waited = secondsToMessage([&] { QTest::mouseClick(forms->Form_Main->Btn_Status, Qt::LeftButton); });
    std::printf("Dead cable in \"Статус\": the message %.1f s after the period's OK\n", waited);
    EXPECT_EQ(ui.errors(), QStringList {QStringLiteral("Нет связи с сервером! Проверьте связь и повторите.")});
    EXPECT_GT(waited, 0);
    EXPECT_LE(waited, 20);

    proxy.stall(false);
    const int rowsShown = statusRowsForToday();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(rowsShown, 1);
}

TEST_F(SendFaults, AStallAtTheLoginEndsWithAMessageAndTheNextPressLogsIn)
{
    double waited = -1;
    QStringList afterStall;
    ui.answerModal([&](QDialog& dialog) {
        forms->Form_Vhod->ELogin->setText(QStringLiteral("anna"));
        forms->Form_Vhod->EPassword->setText(QStringLiteral("1"));
        proxy.stall(true);
        waited = secondsToMessage([this] { QTest::mouseClick(forms->Form_Vhod->BitBtn1, Qt::LeftButton); });
        afterStall = ui.messages();
        proxy.stall(false);
        QTest::mouseClick(forms->Form_Vhod->BitBtn1, Qt::LeftButton);
        return dialog.result();
    });
    start();
    std::printf("Dead cable at the login: the message %.1f s after OK\n", waited);
    EXPECT_EQ(afterStall, QStringList {QStringLiteral("Проверте настройки подключения к серверу !!!")});
    EXPECT_GT(waited, 0);
    EXPECT_LE(waited, 20);
    EXPECT_EQ(forms->session.CurrentLogin, QStringLiteral("anna"));
    EXPECT_TRUE(forms->Form_Main->isVisible());
}

TEST_F(SendFaults, ASendWaitingOnAHeldOrderRowShowsTheWaitBannerUntilTheAnswer)
{
    database.run(QStringLiteral("INSERT INTO ZAKAZ (KOD, KOD_KLIENT, STATUS, KOD_SMENA) VALUES (900000, 9, 1, 10)"));
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    QWidget* banner = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("ServerWaitBanner"))
            banner = window;
    ASSERT_NE(banner, nullptr);
    int showings = 0;
    struct ShowCounter : QObject {
        int& count;
        explicit ShowCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                ++count;
            return false;
        }
    } counter(showings);
    banner->installEventFilter(&counter);

    // A quick send shows nothing.
    compose(QStringLiteral("quick"));
    pressSend();
    ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_EQ(showings, 0);

    // A back-office program holds an uncommitted change of an order, so the
    // send waits on the lock for its 10 s.
    compose(QStringLiteral("held"));
    const HeldOrder change(database, 900000);
    bool shownAt2s = false;
    int bannerTextPixels = 0;
    // Fires in the event loop the waiting window keeps running.
    QTimer::singleShot(std::chrono::seconds(2), banner, [&] {
        shownAt2s = banner->isVisible();
        const QImage screen = banner->screen()->grabWindow(0).toImage();
        const QRect area = banner->frameGeometry().intersected(screen.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (screen.pixelColor(x, y) == QColor(0, 0, 128))
                    ++bannerTextPixels;
    });
    pressSend();
    EXPECT_EQ(ui.errors(), QStringList {BusyMessage});
    EXPECT_TRUE(shownAt2s);
    // The navy text of «Ожидание ответа сервера…» is on the screen.
    EXPECT_GT(bannerTextPixels, 100);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(showings, 1);
    expectOrderKept(QStringLiteral("held"));
}
