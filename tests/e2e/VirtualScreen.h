#pragma once
// An X server of this test's own (Xvfb) with one screen of a given size, so
// runs at several screen sizes can go side by side. While it lives it is the
// process's DISPLAY, which the game and xdotool inherit. The server is killed
// with the test however the test ends, a crash or a kill included.
#include <sys/types.h>

#include <string>

namespace e2e {

class VirtualScreen {
public:
    VirtualScreen(int width, int height);
    ~VirtualScreen();  // stops the server and puts DISPLAY back
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool Up() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }
    // Why the server is not up ("" while it is).
    const std::string& Failure() const { return failure_; }
    pid_t ServerPid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string failure_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace e2e
