#pragma once
// One image file loaded onto the device. The size is the one the created
// texture reports, which animation sets divide their cells by.
#include <string>

namespace gl {
class Device;
class Texture;
}  // namespace gl

class Texture {
public:
    Texture() = default;
    // Leaves the device texture alone: the window releases the ones it lists,
    // and the device sweeps the rest when it goes.
    ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // 0, or -1 when there is no device or the file does not load.
    int Load(const std::string& path);
    std::string GetName() const { return {}; }

    gl::Texture* texture = nullptr;
    int width = 0;
    int height = 0;

    // The device every texture is made on; set with the device and after resets.
    static gl::Device* pMainDevice;
};
