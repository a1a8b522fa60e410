// SIGINT and SIGTERM while the Firebird client is loaded. The client puts
// handlers of its own in at its first attachment and, left alone, shuts
// every attachment down and lets the program run on without them; under
// load it was also seen to drop the signal altogether. The program keeps
// its own handlers instead: a signal is written to a pipe that the
// application's event loop watches, and the program ends in its own order.
#pragma once

#include <functional>

// Installs the handlers; `endProgram` runs on the application's thread, from
// its event loop, after such a signal. The application must exist.
void endProgramOnTerminationSignal(std::function<void()> endProgram);

// Puts the program's handlers back after an attachment, in place of those
// the client put in; nothing when the program installed none.
void reclaimTerminationSignals();
