// Program entry: the single-instance guard, the windows in their fixed
// order, then the event loop until the main window closes. The exit status
// is 0 when the user left through the exit button (or another copy runs
// already), and 1 after any other end.
#include "db/database.h"
#include "db/termination_signals.h"
#include "ui/application.h"
#include "ui/environment.h"
#include "startup/forms.h"
#include "ui/interaction.h"
#include "common/single_instance.h"

#include <cstdio>
#include <cstdlib>

namespace {

int runTerminal(int argc, char** argv)
{
    Application app(argc, argv);
    // SIGINT and SIGTERM end the program as closing the main window does.
    endProgramOnTerminationSignal([] { requestProgramEnd(); });
    WidgetInteraction interaction;
    setEnvironment(productionEnvironment(interaction, QString::fromLocal8Bit(argv[0])));

    Forms forms;
    if (!programEndRequested())
        app.exec();
    return programExitStatus();
}

} // namespace

int main(int argc, char** argv)
{
    SingleInstanceGuard guard;
    if (!guard.isFirst())
        return 0;
    const int status = runTerminal(argc, argv);
    // The client library's exit would wait minutes for an attach given up
    // on; everything of the program's own has ended by now.
    if (attachStillUnderWay()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
