#pragma once
// Keys and the mouse as a player gives them, through xdotool on the X
// display the game runs on (DISPLAY).
#include <map>
#include <optional>
#include <string>

#include "tests/e2e/ScreenGeometry.h"

namespace e2e {

class XInput {
public:
    ~XInput();  // lets go of everything still held

    // Moves the mouse there, waits for the game to see it, and presses the
    // left button for less time than a clicked frame sleeps (so the press
    // does not reach the next screen).
    void Click(Pixel at);
    // A key pressed for a few frames.
    void Tap(const std::string& key);
    // Holds or releases keys (xdotool names: "w", "space", ...) and moves the
    // mouse, all in one go; only what changes is sent.
    void Set(const std::map<std::string, bool>& keys, std::optional<Pixel> mouse = std::nullopt);
    void LetGo();

private:
    std::map<std::string, bool> held_;
};

}  // namespace e2e
