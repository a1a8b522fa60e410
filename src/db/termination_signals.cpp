#include "db/termination_signals.h"

#include "common/file_descriptor.h"
#include "db/database_error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

namespace {

std::function<void()>& programEnding()
{
    static std::function<void()> ending;
    return ending;
}

// The pipe from the signal handlers to the event loop.
FileDescriptor& signalReader()
{
    static FileDescriptor reader;
    return reader;
}

FileDescriptor& signalWriter()
{
    static FileDescriptor writer;
    return writer;
}

// The writer's number, as the handler reads it: a plain int, set before any
// handler goes in.
int signalWriteEnd = -1;

void onTerminationSignal(int)
{
    // Only what is safe inside a signal handler: one byte into the pipe.
    const char byte = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = saved;
}

void installHandlers()
{
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// A signal that reaches the client in the moment between its handlers going
// in and the program's coming back: the client's shutdown is refused and the
// program's own ending queued. Called on the client's shutdown thread.
int refuseSignalShutdown(const int reason, const int, void*)
{
    if (reason != fb_shutrsn_signal)
        return 0;
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, programEnding(), Qt::QueuedConnection);
    return 1;
}

} // namespace

void endProgramOnTerminationSignal(std::function<void()> endProgram)
{
    programEnding() = std::move(endProgram);
    StatusVector status;
    fb_shutdown_callback(status.data(), refuseSignalShutdown, fb_shut_confirmation, nullptr);
    check(status);
    if (!signalReader().isValid()) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            throw DatabaseError(QStringLiteral("Не удалось подготовить завершение программы по сигналу"), 0);
        signalReader() = FileDescriptor(ends[0]);
        signalWriter() = FileDescriptor(ends[1]);
        signalWriteEnd = ends[1];
        auto* notifier = new QSocketNotifier(signalReader().get(), QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            while (::read(signalReader().get(), bytes, sizeof bytes) > 0) {
            }
            programEnding()();
        });
    }
    installHandlers();
}

void reclaimTerminationSignals()
{
    if (signalReader().isValid())
        installHandlers();
}
