#pragma once
// Runs the real game binary as a child process, in a given working folder.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class GameProcess {
public:
    // Starts the game with the working directory `folder`; extra environment
    // entries ("NAME=value") are added to the inherited ones.
    GameProcess(const std::string& folder, const std::vector<std::string>& extraEnvironment = {});
    ~GameProcess();  // kills the game if it is still running

    bool Running();
    // The exit status, once the game has ended within the time given.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    void Signal(int signal);
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a shell command, returning its exit status.
int Shell(const std::string& command);

}  // namespace e2e
