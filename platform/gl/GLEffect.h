#pragma once
// Effects on GL: our effect files compiled into one program per pass.
#include <memory>
#include <string>

#include "platform/gl/GLState.h"

namespace gl::detail {

Result LoadEffect(std::shared_ptr<State> state, const std::string& name, const std::string& text,
                  Effect** effect, std::string* errors);

}  // namespace gl::detail
