// Program entry: the single-instance guard, the windows in their fixed
// order, then the event loop until the main window closes. The exit status
// is 0 when the user left through the exit button (or another copy runs
// already), and 1 after any other end.
#include "db/termination_signals.h"
#include "ui/application.h"
#include "ui/environment.h"
#include "startup/forms.h"
#include "ui/interaction.h"
#include "common/single_instance.h"

int main(int argc, char** argv)
{
    SingleInstanceGuard guard;
    if (!guard.isFirst())
        return 0;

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
