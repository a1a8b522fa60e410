// Test entry for the tests that need a real X server: an Xvfb of the
// program's own, 1920 x 1080, the Qt application on it through the xcb
// platform, then GoogleTest.
#include "db/database.h"
#include "ui/application.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts Xvfb on the display and returns its process id once it accepts
// clients; -1 when it could not (the display is taken).
pid_t startXvfb(const std::string& display)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    const pid_t server = ::fork();
    if (server == 0) {
        // The display goes with the test program, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Xvfb closes the descriptors it was not told of but the standard ones.
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    // Xvfb writes the number and the line's end apart, and gives up when the
    // second write finds the pipe closed: the whole line is read.
    std::string line;
    char c = 0;
    while (server > 0 && line.find('\n') == std::string::npos && ::read(ends[0], &c, 1) == 1)
        line += c;
    ::close(ends[0]);
    if (line.find('\n') == std::string::npos) {
        if (server > 0)
            ::waitpid(server, nullptr, 0);
        return -1;
    }
    return server;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A display of the program's own, numbered from its process id: test
    // programs run side by side; one whose display is taken tries the next.
    std::string display;
    pid_t server = -1;
    for (int attempt = 0; attempt < 50 && server <= 0; ++attempt) {
        display = ":" + std::to_string(100 + (::getpid() + attempt) % 900);
        server = startXvfb(display);
    }
    if (server <= 0) {
        std::fprintf(stderr, "Xvfb did not start; scripts/install-deps.sh installs it\n");
        return 1;
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 1;
    {
        Application app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    if (attachStillUnderWay()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
