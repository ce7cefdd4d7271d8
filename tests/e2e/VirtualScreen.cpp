#include "tests/e2e/VirtualScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/e2e/TiedChild.h"

namespace e2e {
namespace {

// How long a server may take to report its display number before the
// test takes it for one that cannot start.
constexpr int kStartTimeoutMs = 15000;

// Why a server wrote no display number; reaps it when it has ended (a
// closed pipe means it is ending: give it a moment).
std::string WhyNotUp(pid_t& pid, bool timedOut) {
    int status = 0;
    for (int wait = 0; wait < (timedOut ? 1 : 100); ++wait) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
                return "Xvfb could not be run (is it installed?)";
            }
            if (WIFEXITED(status)) {
                return "Xvfb exited with status " + std::to_string(WEXITSTATUS(status));
            }
            return "Xvfb ended by signal " + std::to_string(WTERMSIG(status));
        }
        usleep(20000);
    }
    return timedOut ? "Xvfb gave no display number within " +
                          std::to_string(kStartTimeoutMs / 1000) + " s"
                    : "Xvfb closed its display-number pipe";
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = "no pipe for Xvfb's display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    // The server goes with the test, however the test ends.
    pid_ = ForkTiedToThisProcess();
    if (pid_ == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        // -displayfd picks a free display and writes its number when ready.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        failure_ = "could not fork for Xvfb";
        return;
    }
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    bool timedOut = false;
    for (;;) {
        const int polled = poll(&ready, 1, kStartTimeoutMs);
        if (polled != 1) {
            timedOut = polled == 0;
            break;
        }
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        failure_ = WhyNotUp(pid_, timedOut);
        return;
    }
    name_ = ":" + number;
    if (const char* display = std::getenv("DISPLAY")) {
        previous_ = display;
        hadPrevious_ = true;
    }
    setenv("DISPLAY", name_.c_str(), 1);
}

VirtualScreen::~VirtualScreen() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!name_.empty()) {
        if (hadPrevious_) {
            setenv("DISPLAY", previous_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
}

}  // namespace e2e
