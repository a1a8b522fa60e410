// A terminal whose own network dies while it stands idle: the real terminal
// (load-terminal) in a network namespace of the test's own, reaching the
// server over a virtual cable whose far end the test takes down, so that
// nothing comes back and nothing is reset. The waiter presses "Заказать" on
// the order on screen and must get a message within 20 s; nothing is
// written while the cable is down; once it is back, the order is written
// exactly once.
#include "windows/order/order_fixture.h"
#include "serial/cabled_namespace.h"
#include "common/file_io.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

// How long the cable stays down after the waiter's first press.
constexpr auto Outage = std::chrono::seconds(25);

class CutCable : public OrderFixture {
protected:
    CutCable()
    {
        database.run(QStringLiteral("INSERT INTO PERSON (KOD, LOGIN, PASSW) VALUES (6, 'boris', '2');"));
        addSoupTeaAndWater();
        useMainLayout();
    }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "Network namespaces take root";
    }

    ~CutCable() override { killTerminal(terminal_); }

    QString file(const QString& name) const { return folder_.filePath(name); }

    CabledNamespace cable_;
    QTemporaryDir folder_;
    QProcess terminal_;
};

} // namespace

TEST_F(CutCable, AnIdleTerminalWhoseCableDiesTellsTheWaiterAndSendsOnceTheCableIsBack)
{
    ASSERT_TRUE(cable_.ok());
    if (const QString why = cable_.machineUnreachable(); !why.isEmpty())
        GTEST_SKIP() << "A network namespace does not reach this machine here: " << why.toStdString();
    ASSERT_EQ(cable_.serverUnreachable(), QString());
    // One order, riding out faults, sent once the word "go" is given.
    startTerminalInNamespace(terminal_, folder_.path(), database.path(),
                             {"boris", "2", "1", "11", "cut", file(QStringLiteral("result.txt")), file(QStringLiteral("go"))});
    ASSERT_TRUE(terminal_.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(file(QStringLiteral("result.txt.ready"))); }, std::chrono::seconds(60)))
        << "The terminal never logged in:\n"
        << terminalLog(folder_.path()).toStdString();

    // The far end goes dark while the terminal stands idle; then the waiter
    // composes the order and presses "Заказать".
    ASSERT_TRUE(cable_.cut(CabledNamespace::End::Host));
    QThread::sleep(1);
    writeWholeFile(file(QStringLiteral("go")), QByteArray());
    QThread::sleep(static_cast<unsigned long>(Outage.count()));
    EXPECT_TRUE(select(QStringLiteral("SELECT KOD FROM ZAKAZ"), {QStringLiteral("KOD")}).isEmpty());
    ASSERT_TRUE(cable_.mend(CabledNamespace::End::Host));

    ASSERT_TRUE(terminal_.waitForFinished(120000)) << terminalLog(folder_.path()).toStdString();
    EXPECT_EQ(terminal_.exitCode(), 0) << terminalLog(folder_.path()).toStdString();
    QFile faults(file(QStringLiteral("result.txt.faults")));
    ASSERT_TRUE(faults.open(QIODevice::ReadOnly));
    const QList<QByteArray> counts = faults.readAll().split(' ');
    const int messages = counts.value(0).toInt();
    const int longestSilenceMs = counts.value(2).toInt();
    std::printf("Cable cut while idle: %d messages while it was down for %lld s; the longest wait without one %.1f s\n",
                messages, static_cast<long long>(Outage.count()), longestSilenceMs / 1000.0);
    EXPECT_GE(messages, 1);
    EXPECT_LE(longestSilenceMs, 20000);
    EXPECT_EQ(select(QStringLiteral("SELECT INFO_ZAKAZ, MY_INFO FROM ZAKAZ"), {QStringLiteral("INFO_ZAKAZ"), QStringLiteral("MY_INFO")}),
              QStringList {QStringLiteral("boris|cut-o1")});
    EXPECT_EQ(select(QStringLiteral("SELECT COUNT(*) AS N FROM ZAKAZ_STR"), {QStringLiteral("N")}).value(0).toInt() > 0, true);
}
