#pragma once
// Reading a render target back on the CPU, for tests.
#include "platform/gl/Device.h"

namespace gl {

// The pixels of a target (null: the back buffer) of the GL device, or of the
// real device behind a scripted one; false for anything else.
bool ReadPixels(Device& device, Surface* target, Image& image);

}  // namespace gl
