// A network namespace of the test's own, joined to this machine by a
// virtual cable: a terminal started in it reaches the local server over a
// real network, whose cable the test can take down at either end and put
// back. Taking it down drops the traffic without a reset.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

class QProcess;

inline const QString CableNamespace = QStringLiteral("ot-cable");
// This machine's end of the cable and the terminal's.
inline const QString HostAddress = QStringLiteral("10.213.77.1");
inline const QString TerminalAddress = QStringLiteral("10.213.77.2");

// Runs ip(8); what it prints goes to the test's output only when it fails.
int ip(const QStringList& arguments, bool quiet = false);

// Made with the cable up, torn down with everything in it when the object goes.
class CabledNamespace {
public:
    CabledNamespace();
    ~CabledNamespace();
    CabledNamespace(const CabledNamespace&) = delete;
    CabledNamespace& operator=(const CabledNamespace&) = delete;

    bool ok() const { return ok_; }
    // Empty when a connection from the namespace reaches this machine's end
    // of the cable within a few seconds; otherwise what got in the way. Some
    // sandboxes give a namespace no path to the machine itself.
    QString machineUnreachable() const;
    // The same for the local server's port, with where the server listens.
    QString serverUnreachable() const;

    enum class End { Terminal, Host };
    // Takes the cable down at that end: at the terminal's, whatever the
    // server sends is dropped and nothing comes back; at this machine's, the
    // terminal's side stays up but its packets go nowhere, as when the far
    // end goes dark.
    bool cut(End end) const;
    bool mend(End end) const;

private:
    // What an earlier run may have left, too.
    static void remove();
    bool ok_ = false;
};

// Starts load-terminal in the namespace as a terminal in network mode
// (Net-IP) reaching the database at databasePath over the cable, with a
// program folder and a runtime folder of its own under folder, and its
// output in folder/log.txt; arguments follow the program folder. "ip netns
// exec" runs the program in place of itself, under the same process id.
void startTerminalInNamespace(QProcess& process, const QString& folder, const QString& databasePath,
                              const QStringList& arguments);
// The end of folder/log.txt.
QString terminalLog(const QString& folder);
// Kills a terminal still running in the namespace and waits for its end.
void killTerminal(QProcess& process);
// Polls the condition while a terminal in the namespace works; false when
// it did not come true within the limit.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);
