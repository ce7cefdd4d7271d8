// What a player sees from the moment the game starts, on screens of two
// sizes: black until the window shows its first frame, and from then on a
// picture scaled to the screen: as tall as the screen, centred, the same
// span on every row. Never the start-up art at its design size where the
// window was made, nor a frame drawn at a size the window has left.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/OwnScreen.h"
#include "tests/support/TestContent.h"

namespace {

using namespace std::chrono_literals;

// Three rows of the screen, read at one instant.
struct Rows {
    int width = 0;
    int height = 0;
    std::vector<int> y;
    std::vector<std::vector<uint32_t>> pixels;  // 0xRRGGBB
};

Rows Sample(Display* display) {
    Rows rows;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    rows.width = attributes.width;
    rows.height = attributes.height;
    rows.y = {rows.height / 20, rows.height / 2, rows.height - 1 - rows.height / 20};
    // Nothing draws while the rows are read.
    XGrabServer(display);
    for (int y : rows.y) {
        std::vector<uint32_t> row(rows.width);
        if (XImage* image = XGetImage(display, root, 0, y, rows.width, 1, AllPlanes, ZPixmap)) {
            for (int x = 0; x < rows.width; ++x) {
                row[x] = static_cast<uint32_t>(XGetPixel(image, x, 0) & 0xFFFFFF);
            }
            XDestroyImage(image);
        }
        rows.pixels.push_back(std::move(row));
    }
    XUngrabServer(display);
    XSync(display, False);
    return rows;
}

bool Dark(uint32_t c) {
    return ((c >> 16) & 0xFF) <= 4 && ((c >> 8) & 0xFF) <= 4 && (c & 0xFF) <= 4;
}

// Black, or a picture as tall as the screen and centred on it: every row
// lit from the same first to the same last column, with as much dark
// either side. A row may still be black where a swap has not reached it.
struct Look {
    bool black = true;
    bool scaled = true;
    std::string why;
};

Look Judge(const Rows& rows) {
    Look look;
    std::optional<std::pair<int, int>> span;
    for (size_t r = 0; r < rows.pixels.size(); ++r) {
        const std::vector<uint32_t>& row = rows.pixels[r];
        int first = -1, last = -1;
        for (int x = 0; x < rows.width; ++x) {
            if (!Dark(row[x])) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first < 0) {
            continue;
        }
        look.black = false;
        const std::string at = "row " + std::to_string(rows.y[r]) + " lit from " +
                               std::to_string(first) + " to " + std::to_string(last);
        if (std::abs(first - (rows.width - 1 - last)) > 8 || last - first < rows.width / 2) {
            look.scaled = false;
            look.why = at + ": not a centred picture";
        } else if (span &&
                   (std::abs(span->first - first) > 8 || std::abs(span->second - last) > 8)) {
            look.scaled = false;
            look.why = at + ", another row from " + std::to_string(span->first) + " to " +
                       std::to_string(span->second);
        }
        if (!span) {
            span = {first, last};
        }
    }
    return look;
}

// Each run has an X server of its own, which the game inherits as its display.
class FirstFrames : public e2e::OwnScreen {
protected:
    void SetUp() override {
        e2e::OwnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const char* path : {"Assets", "Graphics"}) {
            content.CopyFromRepository(path);
        }
        content.CopyFromRepository("Assets/Art/Quillfen.ttf");
        // A long texture list keeps the loading screen up for a while.
        std::string list;
        for (int i = 0; i < 200; ++i) {
            list += "Load1.png Load2.png\n";
        }
        content.Write("Assets/Assets.txt", list);
    }
    testing_support::ScratchContent content;
};

TEST_P(FirstFrames, AreBlackThenScaledToTheScreen) {
    const auto [width, height, name] = GetParam();
    Display* display = XOpenDisplay(screen_->Name().c_str());
    ASSERT_NE(display, nullptr);
    e2e::GameProcess game(content.Root().string(), {"SDL_AUDIODRIVER=dummy"});

    // Watch from the start until a second of scaled frames has gone by.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::optional<std::chrono::steady_clock::time_point> firstPicture;
    int samples = 0;
    while (std::chrono::steady_clock::now() < deadline && game.Running()) {
        const Rows rows = Sample(display);
        ++samples;
        const Look look = Judge(rows);
        ASSERT_TRUE(look.black || look.scaled)
            << "sample " << samples << " at " << name << ": " << look.why;
        if (!look.black && !firstPicture) {
            firstPicture = std::chrono::steady_clock::now();
        }
        if (firstPicture && std::chrono::steady_clock::now() - *firstPicture > 1s) {
            break;
        }
    }
    EXPECT_TRUE(firstPicture.has_value()) << "the screen stayed black";
    EXPECT_TRUE(game.Running());
    game.Signal(SIGKILL);
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstFrames,
                         ::testing::Values(e2e::ScreenSize{1920, 1080, "1920x1080"},
                                           e2e::ScreenSize{1366, 768, "1366x768"}),
                         e2e::SizeName);

}  // namespace
