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
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts Xvfb and returns its process id; display gets its name once it
// accepts clients.
pid_t startXvfb(std::string& display)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    const pid_t server = ::fork();
    if (server == 0) {
        // Xvfb closes the descriptors it was not told of but the standard ones.
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    char number[16] {};
    const ssize_t read = server > 0 ? ::read(ends[0], number, sizeof number - 1) : -1;
    ::close(ends[0]);
    if (read <= 0)
        return -1;
    display = ":" + std::to_string(std::atoi(number));
    return server;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string display;
    const pid_t server = startXvfb(display);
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
