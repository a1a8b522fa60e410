// Program entry: the single-instance guard, the windows in their fixed
// order, then the event loop until the main window closes. The exit status
// is 0 when the user left through the exit button (or another copy runs
// already), and 1 after any other end.
#include "db/database.h"
#include "db/termination_signals.h"
#include "ui/application.h"
#include "ui/environment.h"
#include "windows/forms.h"
#include "ui/interaction.h"
#include "ui/touch_keyboard.h"
#include "common/single_instance.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int runTerminal(int argc, char** argv)
{
    // A Wayland session ignores where a window asks to stand; through its
    // XWayland the windows and the on-screen keyboard stand where they are put.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    Application app(argc, argv);
    // SIGINT and SIGTERM end the program as closing the main window does.
    endProgramOnTerminationSignal([] { requestProgramEnd(); });
    WidgetInteraction interaction;
    setEnvironment(productionEnvironment(interaction, QString::fromLocal8Bit(argv[0])));

    // For a touch-only PC; a PC with a hardware keyboard turns it off.
    std::unique_ptr<TouchKeyboard> keyboard;
    if (touchKeyboardWanted())
        keyboard = std::make_unique<TouchKeyboard>();
    Forms forms;
    forms.start();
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
