/*
 * Builds a network namespace joined to this machine by a veth pair and drives everything in it
 * through ip(8) run as a child process. The constructor first clears leftovers, then builds the
 * namespace, cable and addresses step by step; cut and mend take either end down or up. The
 * reachability checks connect from inside the namespace, either to a throwaway listener on the
 * host end or to the server's port. The remaining helpers start the terminal inside the namespace
 * with its own config files, read its log, kill it and poll for a condition.
 */
#include "serial/cabled_namespace.h"

#include "common/codepages.h"
#include "common/file_descriptor.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "common/password_file.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cstdio>

namespace {

// Names of the two veth ends: the host end stays in this namespace, the terminal end is moved into
// CableNamespace.
const QString HostSide = QStringLiteral("ot-cable-h");
const QString TerminalSide = QStringLiteral("ot-cable-t");

} // namespace

int ip(const QStringList& arguments, bool quiet)
{
    QProcess process;
    // Merged channels let the failure report below show stderr as well as stdout.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ip"), arguments);
    // -1 marks an ip that never finished within waitForFinished's default 30 s or crashed, apart
    // from any exit code of its own.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (process.exitCode() != 0 && !quiet)
        std::fprintf(stderr, "ip %s: %s", qPrintable(arguments.join(u' ')), process.readAll().constData());
    return process.exitCode();
}

CabledNamespace::CabledNamespace()
{
    // An earlier run may have left the namespace or link, and "netns add" would then fail on the
    // existing name.
    remove();
    // The && chain stops at the first failing step and leaves ok_ false; a /30 holds exactly the
    // two end addresses, and lo is brought up inside the namespace too.
    ok_ = ip({"netns", "add", CableNamespace}) == 0
        && ip({"link", "add", HostSide, "type", "veth", "peer", "name", TerminalSide, "netns", CableNamespace}) == 0
        && ip({"addr", "add", HostAddress + "/30", "dev", HostSide}) == 0 && ip({"link", "set", HostSide, "up"}) == 0
        && ip({"-n", CableNamespace, "addr", "add", TerminalAddress + "/30", "dev", TerminalSide}) == 0
        && ip({"-n", CableNamespace, "link", "set", TerminalSide, "up"}) == 0
        && ip({"-n", CableNamespace, "link", "set", "lo", "up"}) == 0;
}

CabledNamespace::~CabledNamespace()
{
    remove();
}

bool CabledNamespace::cut(End end) const
{
    if (end == End::Terminal)
        return ip({"-n", CableNamespace, "link", "set", TerminalSide, "down"}) == 0;
    return ip({"link", "set", HostSide, "down"}) == 0;
}

bool CabledNamespace::mend(End end) const
{
    if (end == End::Terminal)
        return ip({"-n", CableNamespace, "link", "set", TerminalSide, "up"}) == 0;
    return ip({"link", "set", HostSide, "up"}) == 0;
}

namespace {

// Empty when a connection from the namespace to the port of this machine's
// end of the cable is answered within 5 s; otherwise what got in the way.
QString probe(quint16 port)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // Bash opens a TCP connection for the /dev/tcp redirection, so exec succeeds only if the
    // connect does; timeout kills it after 5 s.
    probe.start(QStringLiteral("ip"), {"netns", "exec", CableNamespace, "timeout", "5", "bash", "-c",
                                       QStringLiteral("exec 3<>/dev/tcp/%1/%2").arg(HostAddress).arg(port)});
    // The 10 s wait leaves room beyond the 5 s timeout for ip and bash to start.
    if (!probe.waitForFinished(10000))
        return QStringLiteral("the probe did not end");
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return {};
    // 124 is what timeout(1) exits with when it killed the command.
    if (probe.exitCode() == 124)
        return QStringLiteral("no answer within 5 s");
    return QStringLiteral("exit %1: %2").arg(probe.exitCode()).arg(QString::fromLocal8Bit(probe.readAll()).trimmed());
}

} // namespace

QString CabledNamespace::machineUnreachable() const
{
    // A listener of the probe's own: the kernel answers from its queue.
    const FileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Zeroed sin_port asks bind for any free port; getsockname reads back the one chosen, and
    // listen alone is enough because the kernel completes the handshake without accept.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    if (!listener.isValid() || ::inet_pton(AF_INET, qPrintable(HostAddress), &address.sin_addr) != 1
        || ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener.get(), 4) != 0
        || ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return QStringLiteral("no listener on %1: %2").arg(HostAddress, QString::fromLocal8Bit(std::strerror(errno)));
    return probe(ntohs(address.sin_port));
}

QString CabledNamespace::serverUnreachable() const
{
    const QString why = probe(3050);
    if (why.isEmpty())
        return why;
    QProcess ss;
    // -H drops the header, -l -t -n list listening TCP sockets numerically, filtered to source
    // port 3050.
    ss.start(QStringLiteral("ss"), {"-Hltn", "sport = :3050"});
    ss.waitForFinished();
    return why + QStringLiteral("; the server listens on:\n") + QString::fromLocal8Bit(ss.readAllStandardOutput());
}

void CabledNamespace::remove()
{
    // Quiet because on a clean run there is nothing to delete; either command removes the whole
    // veth pair.
    ip({"netns", "del", CableNamespace}, true);
    ip({"link", "del", HostSide}, true);
}

void startTerminalInNamespace(QProcess& process, const QString& folder, const QString& databasePath,
                              const QStringList& arguments)
{
    const QString program = folder + QStringLiteral("/program/");
    const QString runtime = folder + QStringLiteral("/runtime");
    QDir().mkpath(program);
    QDir().mkpath(runtime);
    // Owner-only permissions, as Qt expects of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeWholeFile(program + QStringLiteral("Net.txt"), "Net-IP\r\n" + (HostAddress + u':' + databasePath).toLocal8Bit() + "\r\n");
    Keystream keystream;
    // The server account's password is written in cp1251 through the password file routine.
    writePasswordFile(keystream, program + QStringLiteral("psw.txt"), encodeText(CodePage::Cp1251, serverAccount().password));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(folder + QStringLiteral("/log.txt"));
    process.start(QStringLiteral("ip"), QStringList {"netns", "exec", CableNamespace, QStringLiteral(LOAD_TERMINAL_BINARY), program} + arguments);
}

QString terminalLog(const QString& folder)
{
    QFile log(folder + QStringLiteral("/log.txt"));
    // Only the last 2000 bytes; empty when the log cannot be opened.
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000)) : QString();
}

void killTerminal(QProcess& process)
{
    // The process id is the terminal's own, since ip netns exec replaced itself, so SIGKILL
    // reaches it directly; waitForFinished then reaps it.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    // The condition is tested before the deadline, so a condition already true returns true even
    // with a zero limit.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}
