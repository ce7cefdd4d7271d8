/*
 * Turns clicks and key states into xdotool commands, run through Shell. held_ keeps the last state
 * recorded for each key, so Set sends only changes and LetGo knows what to release.
 */
#include "tests/e2e/XInput.h"

#include <chrono>
#include <thread>

#include "tests/e2e/GameProcess.h"

namespace e2e {
namespace {
void Xdotool(const std::string& arguments) {
    Shell("xdotool " + arguments + " >/dev/null 2>&1");
}
std::string Move(Pixel p) {
    return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y);
}
}  // namespace

XInput::~XInput() {
    LetGo();
}

void XInput::Click(Pixel at) {
    using namespace std::chrono_literals;
    Xdotool(Move(at));
    std::this_thread::sleep_for(250ms);
    Xdotool("mousedown 1");
    std::this_thread::sleep_for(100ms);
    Xdotool("mouseup 1");
}

void XInput::Tap(const std::string& key) {
    using namespace std::chrono_literals;
    Xdotool("keydown " + key);
    std::this_thread::sleep_for(120ms);
    Xdotool("keyup " + key);
    // Recorded as up, so that a later Set asking for this key presses it again.
    held_[key] = false;
}

void XInput::Set(const std::map<std::string, bool>& keys, std::optional<Pixel> mouse) {
    std::string command;
    if (mouse) {
        command += Move(*mouse) + " ";
    }
    for (const auto& [key, down] : keys) {
        // A key not seen before starts as up, so asking to release it sends nothing.
        if (held_[key] != down) {
            held_[key] = down;
            command += (down ? "keydown " : "keyup ") + key + " ";
        }
    }
    if (!command.empty()) {
        Xdotool(command);
    }
}

// Passes Set a separate map with each known key up; those already up add nothing to the command.
void XInput::LetGo() {
    std::map<std::string, bool> none;
    for (const auto& [key, down] : held_) {
        none[key] = false;
    }
    Set(none);
}

}  // namespace e2e
