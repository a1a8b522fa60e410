// A terminal that vanishes in the middle of a send (its cable pulled, its
// power cut) holds the order tables on the server until the server notices
// its connection is dead. That terminal runs here in a network namespace of
// the test's own, joined to this machine by a virtual cable that the test
// takes down: its traffic is dropped without a reset. Meanwhile another
// terminal, in this process, gets a plain message instead of a frozen
// screen, and once the server has let go of the vanished one (within two
// minutes, with the server host's settings of
// scripts/configure-server-host.sh) it sends as usual.
//
// Two ways to vanish: while the server still had a reply on its way to the
// terminal (retransmissions time out), and while the connection stood idle
// with everything acknowledged (keepalive gives up).
#include "serial/cabled_namespace.h"
#include "windows/startup/tform_base.h"
#include "windows/send/send_messages.h"
#include "windows/order/order_fixture.h"
#include "windows/send/tform_info.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The server must notice within this time.
constexpr auto Bound = std::chrono::seconds(120);

int sysctl(const char* name)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : -1;
}

enum class Vanish { ReplyUnacknowledged, ConnectionIdle };

void PrintTo(Vanish vanish, std::ostream* out)
{
    *out << (vanish == Vanish::ReplyUnacknowledged ? "ReplyUnacknowledged" : "ConnectionIdle");
}

class VanishedTerminal : public OrderFixture, public ::testing::WithParamInterface<Vanish> {
protected:
    VanishedTerminal()
    {
        // An order line's insert is held while HOLD_GEN is above 0.
        addHold(QStringLiteral("FOR ZAKAZ_STR BEFORE INSERT"));
        database.run(QStringLiteral(R"(
INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (5, 'anna', '1');
INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (6, 'boris', '2');
)"));
        addDish(101, QStringLiteral("Борщ"), 150.5);
        addDish(102, QStringLiteral("Чай"), 25);
        addTileRow(QStringLiteral("2anel1"), 1, 101);
        addTileRow(QStringLiteral("2anel2"), 2, 102);
        useMainLayout();
    }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "Network namespaces take root";
        ASSERT_TRUE(sysctl("tcp_keepalive_time") + sysctl("tcp_keepalive_intvl") * sysctl("tcp_keepalive_probes") < 120
                    && sysctl("tcp_retries2") <= 8)
            << "The server host is not set up for order terminals: run scripts/configure-server-host.sh";
    }

    ~VanishedTerminal() override
    {
        killTerminal(vanishing_);
        try {
            generator(QStringLiteral("HOLD_GEN"), -generator(QStringLiteral("HOLD_GEN")));
        } catch (const std::exception&) {
        }
    }

    // The terminal in the namespace: logged in as boris, sending one order.
    void startVanishingTerminal()
    {
        startTerminalInNamespace(vanishing_, folder_.path(), database.path(),
                                 {"boris", "2", "1", "7", "vanishing", folder_.filePath(QStringLiteral("result.txt"))});
        ASSERT_TRUE(vanishing_.waitForStarted());
    }

    // The vanishing terminal's attachments, as the server sees them.
    QStringList vanishingAttachments() const
    {
        return select(QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$REMOTE_ADDRESS STARTING WITH '%1'")
                          .arg(TerminalAddress),
                      {QStringLiteral("MON$ATTACHMENT_ID")});
    }

    CabledNamespace cable_;
    QTemporaryDir folder_;
    QProcess vanishing_;
};

} // namespace

TEST_P(VanishedTerminal, TheServerLetsGoOfItsOrderTablesWithinTwoMinutes)
{
    ASSERT_TRUE(cable_.ok());
    if (const QString why = cable_.machineUnreachable(); !why.isEmpty())
        GTEST_SKIP() << "A network namespace does not reach this machine here: " << why.toStdString();
    ASSERT_EQ(cable_.serverUnreachable(), QString());
    startLoggedIn(QStringLiteral("anna"), QStringLiteral("1"));
    touch(1);

    generator(QStringLiteral("HOLD_GEN"), 1);
    startVanishingTerminal();
    ASSERT_TRUE(waitFor([&] { return generator(QStringLiteral("REACHED_GEN")) > 0; }, std::chrono::seconds(60)))
        << "The terminal in the namespace never reached its send:\n"
        << terminalLog(folder_.path()).toStdString();
    ASSERT_EQ(vanishingAttachments().size(), 1);

    QElapsedTimer sinceCut;
    if (GetParam() == Vanish::ReplyUnacknowledged) {
        ASSERT_TRUE(cable_.cut(CabledNamespace::End::Terminal));
        sinceCut.start();
        generator(QStringLiteral("HOLD_GEN"), -1);
    } else {
        // Stopped, the terminal sends nothing more, while its machine still
        // acknowledges the reply the server sends once the line is written.
        ::kill(static_cast<pid_t>(vanishing_.processId()), SIGSTOP);
        generator(QStringLiteral("HOLD_GEN"), -1);
        QThread::sleep(1);
        ASSERT_TRUE(cable_.cut(CabledNamespace::End::Terminal));
        sinceCut.start();
    }

    // Meanwhile this terminal's send gives up with a message instead of freezing.
    QElapsedTimer busy;
    busy.start();
    pressSend();
    const qint64 busyMs = busy.elapsed();
    EXPECT_EQ(ui.errors(), QStringList {BusyMessage});
    EXPECT_TRUE(forms->session.OrderOpen);

    const bool noticed = waitFor([&] { return vanishingAttachments().isEmpty(); }, std::chrono::seconds(180));
    const double noticedAfter = static_cast<double>(sinceCut.elapsed()) / 1000;
    std::printf("Vanished terminal (%s): the other terminal's send gave up after %.1f s; the server let go of the vanished "
                "terminal %.1f s after its cable was cut\n",
                GetParam() == Vanish::ReplyUnacknowledged ? "reply unacknowledged" : "connection idle",
                static_cast<double>(busyMs) / 1000, noticedAfter);
    ASSERT_TRUE(noticed);
    EXPECT_LT(noticedAfter, std::chrono::duration<double>(Bound).count());

    pressSend();
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();
    EXPECT_FALSE(forms->session.OrderOpen);
    EXPECT_EQ(select(QStringLiteral("SELECT INFO_ZAKAZ FROM ZAKAZ"), {QStringLiteral("INFO_ZAKAZ")}), QStringList {"anna"});
}

INSTANTIATE_TEST_SUITE_P(, VanishedTerminal, ::testing::Values(Vanish::ReplyUnacknowledged, Vanish::ConnectionIdle),
                         [](const ::testing::TestParamInfo<Vanish>& info) {
                             return std::string(info.param == Vanish::ReplyUnacknowledged ? "ReplyUnacknowledged" : "ConnectionIdle");
                         });
