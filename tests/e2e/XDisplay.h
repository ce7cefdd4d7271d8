#pragma once
// What the X server shows: finding the game window and reading its pixels.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first
    // Colour at (x, y) as 0xRRGGBB.
    uint32_t At(int x, int y) const;
    // Writes a PNG when QUILLFEN_E2E_SHOTS names a folder (for looking at failures).
    void SaveIfAsked(const std::string& name) const;
};

class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    bool Open() const { return display_ != nullptr; }

    // The id of a mapped window with this title, waiting up to `timeout`.
    std::optional<unsigned long> WaitForWindow(const std::string& title,
                                               std::chrono::milliseconds timeout);
    bool Viewable(unsigned long window);
    // Asks the window to close, as a window manager's close button does.
    bool RequestClose(unsigned long window);
    Screenshot Capture();  // the whole root window

private:
    std::optional<unsigned long> Find(unsigned long window, const std::string& title);
    void* display_ = nullptr;
};

}  // namespace e2e
