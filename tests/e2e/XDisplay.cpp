#include "tests/e2e/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <thread>

namespace e2e {
namespace {
Display* D(void* d) {
    return static_cast<Display*>(d);
}

// Windows come and go while we walk the tree (the game makes and drops
// helper windows as it starts); Xlib's default handler would end the test
// process on the first request about a window that has just gone.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// An X server starts afresh when its last client leaves (the game a test
// just ended, say) and refuses connections for a moment meanwhile: ask
// again before taking the display for missing.
Display* OpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    const int tries = name != nullptr && *name != '\0' ? 40 : 1;
    for (int attempt = 1;; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            return display;
        }
        if (attempt == tries) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
}  // namespace

// Rows are packed three bytes to a pixel with no padding: in a shot 100 wide, (2, 1) starts at
// byte (1 * 100 + 2) * 3 = 306. Bounds are not checked, so the point must lie inside the shot.
uint32_t Screenshot::At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

void Screenshot::SaveIfAsked(const std::string& name) const {
    const char* folder = std::getenv("QUILLFEN_E2E_SHOTS");
    if (!folder || rgb.empty()) {
        return;
    }
    std::string path = std::string(folder) + "/" + name + ".png";
    stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
}

XDisplay::XDisplay() : display_(OpenDisplay()) {
    XSetErrorHandler(IgnoreError);
}

XDisplay::~XDisplay() {
    if (display_) {
        XCloseDisplay(D(display_));
    }
}

// Searches depth first, the window itself before its children. A window with the right title that
// is not viewable does not end the search; its children and later siblings are still tried.
std::optional<unsigned long> XDisplay::Find(unsigned long window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(D(display_), window, &name) && name) {
        bool match = title == name;
        XFree(name);
        if (match && Viewable(window)) {
            return window;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails when the window has gone since its parent listed it; that branch then simply holds no
    // match.
    if (!XQueryTree(D(display_), window, &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<unsigned long> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = Find(children[i], title);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

bool XDisplay::Viewable(unsigned long window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(D(display_), window, &attributes) &&
           attributes.map_state == IsViewable;
}

bool XDisplay::RequestClose(unsigned long window) {
    Display* d = D(display_);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, window, False, NoEventMask, &close) != 0;
    XFlush(d);
    return sent;
}

std::optional<unsigned long> XDisplay::WaitForWindow(const std::string& title,
                                                     std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The time is checked before each search, so a zero timeout returns without looking even once.
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto w = Find(DefaultRootWindow(D(display_)), title)) {
            return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

Screenshot XDisplay::Capture() {
    Screenshot shot;
    Window root = DefaultRootWindow(D(display_));
    XWindowAttributes attributes;
    XGetWindowAttributes(D(display_), root, &attributes);
    XImage* image =
        XGetImage(D(display_), root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    // The caller gets an empty shot, 0 by 0, which SaveIfAsked skips.
    if (!image) {
        return shot;
    }
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    // The usual 24-bit server keeps 32-bit pixels: read them straight, as
    // XGetPixel per pixel takes a good part of a second for a large screen.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < shot.height; ++y) {
        // Rows are stepped by bytes_per_line, as the server may pad them beyond the pixels' own
        // width.
        const auto* row = reinterpret_cast<const uint8_t*>(image->data) +
                          static_cast<size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < shot.width; ++x) {
            size_t i = (static_cast<size_t>(y) * shot.width + x) * 3;
            if (direct) {
                // Least significant byte first, 0xRRGGBB lies in memory as blue, green, red and an
                // unused byte, hence offsets 2, 1, 0.
                shot.rgb[i] = row[4 * x + 2];
                shot.rgb[i + 1] = row[4 * x + 1];
                shot.rgb[i + 2] = row[4 * x];
                continue;
            }
            unsigned long p = XGetPixel(image, x, y);
            shot.rgb[i] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            shot.rgb[i + 1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            shot.rgb[i + 2] = static_cast<uint8_t>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return shot;
}

}  // namespace e2e
