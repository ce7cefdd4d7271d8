#pragma once
// Fonts on GL through SDL_ttf.
#include <memory>
#include <string>

#include "platform/gl/GLState.h"

namespace gl::detail {

Result LoadFont(std::shared_ptr<State> state, int height, const std::string& face, Font** font);

}  // namespace gl::detail
