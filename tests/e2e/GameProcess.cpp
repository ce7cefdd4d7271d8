/*
 * Starts a child with fork and exec, then follows it by polling waitpid. Running() does the
 * polling and keeps the exit status the first time it sees one, since a child can be reaped only
 * once; the other methods go through it before they signal or report.
 */
#include "tests/e2e/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/e2e/TiedChild.h"

extern char** environ;

namespace e2e {

GameProcess::GameProcess(const std::string& folder,
                         const std::vector<std::string>& extraEnvironment) {
    // Built before the fork; `env` must be full before pointers into it are taken, as growth could
    // move its strings.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::string binary = QUILLFEN_GAME_BINARY;
    char* argv[] = {binary.data(), nullptr};
    // A test that dies before its destructors run must not leave the game
    // running: it would hold the test's output open and stall the runner.
    pid_ = ForkTiedToThisProcess();
    if (pid_ == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        execve(binary.c_str(), argv, envp.data());
        // Reached only if execve fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool GameProcess::Running() {
    if (pid_ <= 0 || status_) {
        return false;
    }
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // A death by signal is kept as 128 plus its number, so SIGKILL (9) reads as 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return r == 0;
}

std::optional<int> GameProcess::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last poll catches an exit during the final sleep.
    Running();
    return status_;
}

void GameProcess::Signal(int signal) {
    if (Running()) {
        kill(pid_, signal);
    }
}

int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace e2e
