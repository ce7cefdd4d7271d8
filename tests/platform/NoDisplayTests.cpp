// Without a display the game must end, not run unseen on one of SDL's
// drivers that show nothing; a driver the user names is still taken.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "tests/support/TestContent.h"

namespace {

// Sets or removes an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class NoDisplay : public ::testing::Test {
protected:
    // An empty runtime folder: no Wayland compositor can answer either.
    void SetUp() override {
        std::filesystem::permissions(runtime.Root(), std::filesystem::perms::owner_all);
    }
    testing_support::ScratchContent runtime;
};

TEST_F(NoDisplay, VideoStartsOnlyOnADisplayOrADriverTheUserNamed) {
    struct Case {
        std::optional<std::string> named;
        bool starts;
    };
    const Case cases[] = {{std::nullopt, false}, {"", false}, {"offscreen", true}, {"dummy", true}};
    ScopedEnv noX("DISPLAY", std::nullopt);
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", runtime.Root().string());
    for (const Case& c : cases) {
        ScopedEnv driver("SDL_VIDEODRIVER", c.named);
        const bool started = platform::Window::RegisterClass();
        EXPECT_EQ(started, c.starts) << c.named.value_or("(none)");
        if (started) {
            EXPECT_EQ(std::string(SDL_GetCurrentVideoDriver()), *c.named);
            platform::Window::UnregisterClass();
        }
    }
}

TEST_F(NoDisplay, TheGameEndsWithStatus255) {
    // Killed, not asked to stop, if it runs on: a running game would take a
    // termination request as a closed window and end with 255 all the same.
    const std::string command = "cd '" + testing_support::RepositoryRoot().string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"
                                " XDG_RUNTIME_DIR='" +
                                runtime.Root().string() + "' timeout -s KILL 20 '" +
                                QUILLFEN_GAME_BINARY + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

}  // namespace
