// What the display tests do when they cannot get their display, run as
// ctest runs them: by hand they skip and their program says "not run"; under
// test.sh (QUILLFEN_NO_SKIPS=1) they fail. And a test killed while it runs
// on an X server of its own leaves neither the server nor the game behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TiedChild.h"
#include "tests/support/TestContent.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct Environment {
    std::set<std::string> remove;  // names
    std::vector<std::string> add;  // "NAME=value"
};

std::vector<std::string> BuildEnvironment(const Environment& change) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = change.remove.count(name) > 0;
        for (const std::string& add : change.add) {
            replaced = replaced || add.substr(0, add.find('=')) == name;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), change.add.begin(), change.add.end());
    return env;
}

// A test program started as ctest starts it, its output gathered.
class Program {
public:
    Program(const std::string& path, const std::vector<std::string>& arguments,
            const Environment& change) {
        std::vector<std::string> env = BuildEnvironment(change);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> args = {path};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        pid_ = e2e::ForkTiedToThisProcess();
        if (pid_ == 0) {
            close(out[0]);
            dup2(out[1], 1);
            dup2(out[1], 2);
            execve(path.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Program() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }

    pid_t Pid() const { return pid_; }

    // Reads what the program said so far; true once it has ended.
    bool Poll() {
        char buffer[4096];
        ssize_t n = 0;
        while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0) {
            output_.append(buffer, static_cast<size_t>(n));
        }
        if (pid_ <= 0 || status_) {
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0) {
                output_.append(buffer, static_cast<size_t>(n));
            }
            return true;
        }
        return false;
    }

    // The exit status once the program has ended within the time given.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!Poll() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return status_;
    }

    // Kills the program; true when the kill ended it (it was still running).
    bool Kill() {
        if (pid_ <= 0 || status_) {
            return false;
        }
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::optional<int> status_;
    std::string output_;
};

// An executable shell script in `folder`.
void WriteScript(const std::filesystem::path& folder, const std::string& name,
                 const std::string& body) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// ------------------------------------------------ skip or fail, not pass

enum class Server { Missing, FailsToStart };

struct PolicyCase {
    const char* name;
    const char* program;
    const char* filter;
    Server server;
    bool noSkips;
    int status;        // what ctest reads: 77 not run, 1 failed
    const char* says;  // a line that names what happened
};

void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kNotRun = QUILLFEN_SKIP_EXIT_CODE;
constexpr int kFailed = 1;
constexpr const char* kFirstFramesAndBinary = "--gtest_filter=*FirstFrames*:GameBinary.*";
constexpr const char* kOneSize = "--gtest_filter=*/1024x768";
constexpr const char* kNoSkipsSays = "QUILLFEN_NO_SKIPS asks every test to run";

const PolicyCase kPolicyCases[] = {
    {"e2e_tests_no_display_no_xvfb_by_hand", E2E_TESTS_PROGRAM, kFirstFramesAndBinary,
     Server::Missing, false, kNotRun, "Xvfb could not be run"},
    {"e2e_tests_no_display_no_xvfb_test_sh", E2E_TESTS_PROGRAM, kFirstFramesAndBinary,
     Server::Missing, true, kFailed, kNoSkipsSays},
    {"e2e_tests_failing_xvfb_by_hand", E2E_TESTS_PROGRAM, kFirstFramesAndBinary,
     Server::FailsToStart, false, kNotRun, "Xvfb exited with status 1"},
    {"e2e_tests_failing_xvfb_test_sh", E2E_TESTS_PROGRAM, kFirstFramesAndBinary,
     Server::FailsToStart, true, kFailed, kNoSkipsSays},
    {"menu_no_xvfb_by_hand", E2E_MENU_PROGRAM, kOneSize, Server::Missing, false, kNotRun,
     "Xvfb could not be run"},
    {"menu_no_xvfb_test_sh", E2E_MENU_PROGRAM, kOneSize, Server::Missing, true, kFailed,
     kNoSkipsSays},
    {"menu_failing_xvfb_by_hand", E2E_MENU_PROGRAM, kOneSize, Server::FailsToStart, false, kNotRun,
     "Xvfb exited with status 1"},
    {"menu_failing_xvfb_test_sh", E2E_MENU_PROGRAM, kOneSize, Server::FailsToStart, true, kFailed,
     kNoSkipsSays},
    {"playthrough_no_xvfb_by_hand", E2E_PLAYTHROUGH_PROGRAM, kOneSize, Server::Missing, false,
     kNotRun, "Xvfb could not be run"},
    {"playthrough_failing_xvfb_test_sh", E2E_PLAYTHROUGH_PROGRAM, kOneSize, Server::FailsToStart,
     true, kFailed, kNoSkipsSays},
};

class WithoutTheirDisplay : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(WithoutTheirDisplay, DisplayTestsSkipByHandAndFailUnderTestSh) {
    const PolicyCase& c = GetParam();
    testing_support::ScratchContent scratch;
    // PATH holds only what the case puts there: no Xvfb, or one that fails
    // as a server does when it cannot make its screen.
    const std::filesystem::path bin = scratch.Root() / "bin";
    std::filesystem::create_directories(bin);
    if (c.server == Server::FailsToStart) {
        WriteScript(bin, "Xvfb", "echo '(EE) Fatal server error: no screen' >&2\nexit 1");
    }
    Environment env;
    env.remove = {"DISPLAY", "WAYLAND_DISPLAY", "QUILLFEN_NO_SKIPS"};
    env.add = {"PATH=" + bin.string(), "TMPDIR=" + scratch.Root().string()};
    if (c.noSkips) {
        env.add.push_back("QUILLFEN_NO_SKIPS=1");
    }

    Program program(c.program, {"--gtest_color=no", c.filter}, env);
    const std::optional<int> status = program.Wait(120s);
    ASSERT_TRUE(status.has_value()) << c.program << " did not end:\n" << program.Output();
    EXPECT_EQ(*status, c.status) << "ctest reads " << *status << " (" << kNotRun << " not run, "
                                 << kFailed << " failed, 0 passed):\n"
                                 << program.Output();
    EXPECT_NE(program.Output().find(c.says), std::string::npos)
        << "the output does not say \"" << c.says << "\":\n"
        << program.Output();
    EXPECT_EQ(program.Output().find("[       OK ]"), std::string::npos)
        << "a test passed without its display:\n"
        << program.Output();
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutTheirDisplay, ::testing::ValuesIn(kPolicyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------ nothing left behind

// The children of a process: pid and command name.
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
    std::vector<std::pair<pid_t, std::string>> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // pid (comm) state ppid ...; comm may hold spaces and parentheses.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != 'Z') {
            children.emplace_back(std::stoi(name), stat.substr(open + 1, close - open - 1));
        }
    }
    return children;
}

std::optional<pid_t> ChildNamed(pid_t parent, const std::string& comm) {
    for (const auto& [pid, name] : ChildrenOf(parent)) {
        if (name == comm) {
            return pid;
        }
    }
    return std::nullopt;
}

struct KilledCase {
    const char* name;
    const char* filter;
    std::vector<std::string> children;  // what must be running when the test is killed
};

void PrintTo(const KilledCase& c, std::ostream* os) {
    *os << c.name;
}

const KilledCase kKilledCases[] = {
    // Its game dies with the X server it runs on: the server is the point.
    {"first_frames_on_a_server_of_its_own",
     "--gtest_filter=*FirstFrames*1366x768",
     {"Xvfb", "quillfen"}},
    // Its game runs on the display the tests share, which stays.
    {"the_game_on_the_shared_display",
     "--gtest_filter=GameBinary.EscapeEndsTheGameWithStatus255",
     {"quillfen"}},
};

// Orphans of the killed test come to this process, so it can tell whether
// they end, and end them itself if they do not.
class KilledMidway : public ::testing::TestWithParam<KilledCase> {
protected:
    void SetUp() override { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    void TearDown() override {
        for (pid_t pid : survivors_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    // Whether an orphan ends (and is reaped here) within the time given.
    bool Ends(pid_t pid, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            const pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD && kill(pid, 0) != 0)) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        survivors_.push_back(pid);
        return false;
    }

    std::vector<pid_t> survivors_;
};

TEST_P(KilledMidway, ATestKilledWhileItRunsLeavesNothingBehind) {
    const KilledCase& c = GetParam();
    testing_support::ScratchContent scratch;  // the killed test's scratch copies go here too
    Environment env;
    env.remove = {"QUILLFEN_NO_SKIPS"};
    env.add = {"TMPDIR=" + scratch.Root().string()};
    Program program(E2E_TESTS_PROGRAM, {"--gtest_color=no", c.filter}, env);

    // Midway: everything it starts is running.
    std::vector<std::optional<pid_t>> children(c.children.size());
    auto allUp = [&] {
        for (size_t i = 0; i < children.size(); ++i) {
            children[i] = children[i] ? children[i] : ChildNamed(program.Pid(), c.children[i]);
            if (!children[i]) {
                return false;
            }
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool up = false;
    while (!(up = allUp()) && std::chrono::steady_clock::now() < deadline && !program.Poll()) {
        std::this_thread::sleep_for(10ms);
    }
    if (!up && program.Wait(0ms) == kNotRun) {
        GTEST_SKIP() << "the run could not get its display:\n" << program.Output();
    }
    ASSERT_TRUE(up) << "the run did not start all of its children:\n" << program.Output();

    // Had the run ended first, its own clean-up would have stopped them.
    ASSERT_TRUE(program.Kill()) << "the run ended before it was killed:\n" << program.Output();
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_TRUE(Ends(*children[i], 10s))
            << c.children[i] << " (pid " << *children[i] << ") outlived the test that started it";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledMidway, ::testing::ValuesIn(kKilledCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
